// Save contexts for the manager sections' tests: texts converted between
// UTF-8 and the Windows-1252 code page, nothing else.
#pragma once

#include <string>
#include <string_view>

#include "foundation/TextConversion.h"
#include "save/SaveContexts.h"

namespace tdm::world::testing {

inline world_save::ReadContext CodePageReadContext() {
    world_save::ReadContext context;
    context.to_engine_text = [](std::string_view utf8, std::string& out) {
        return foundation::WideToCodePage(foundation::CodePage::Windows1252, foundation::Utf8ToWide(utf8), out);
    };
    return context;
}

inline world_save::WriteContext CodePageWriteContext() {
    world_save::WriteContext context;
    context.to_utf8 = [](std::string_view text) {
        return foundation::EngineTextToUtf8(text, foundation::CodePage::Windows1252);
    };
    return context;
}

}  // namespace tdm::world::testing
