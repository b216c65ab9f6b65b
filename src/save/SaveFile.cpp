#include "save/SaveFile.h"

#include <string_view>
#include <system_error>

#include "foundation/FileReplace.h"
#include "foundation/SchemaSet.h"

namespace tdm::save {

namespace {

// The system's reason at the end of a replace's message.
std::string_view SystemReason(std::string_view message) {
    const std::size_t colon = message.rfind(": ");
    return colon == std::string_view::npos ? message : message.substr(colon + 2);
}

}  // namespace

std::string SaveFileText(const nlohmann::ordered_json& document) {
    std::string text = document.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
    text += '\n';
    return text;
}

bool WriteSaveFile(const nlohmann::ordered_json& document, const std::filesystem::path& path,
                   const json_schema::Registry& registry, std::string& error) {
    // The strict dump proves every text UTF-8 (or throws before anything is
    // touched), so the validation does not check them a second time.
    const std::string text = SaveFileText(document);
    if (!json_schema::ValidateAgainstSchema(registry, "tdm.save", document, error,
                                            json_schema::DocumentTexts::kStrictDumped)) {
        return false;
    }
    const std::filesystem::path parent = path.parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec) {
            error = "save: cannot make the folder " + parent.generic_string() + ": " + ec.message();
            return false;
        }
    }
    std::string reason;
    if (!foundation::ReplaceFileContents(path, text, reason)) {
        error = "cannot write " + path.generic_string() + ": " + std::string(SystemReason(reason));
        return false;
    }
    return true;
}

}  // namespace tdm::save
