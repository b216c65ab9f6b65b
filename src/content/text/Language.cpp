/*
 * Converts between language indexes, codes, document paths and code pages from one constant table,
 * with index 0 ("en") standing in for an index or code it does not know.
 */
#include "content/text/Language.h"

#include <array>
#include <string>

namespace tdm::content {

namespace {

// The position in this list is the language index, so reordering it would change what a stored
// number means; kPolishIndex must stay the position of "pl".
constexpr std::array<const char*, kLanguageCount> kLanguageCodes = {"en", "fr", "it", "de", "es", "pl"};
constexpr std::int32_t kPolishIndex = 5;

}  // namespace

const char* LanguageCode(std::int32_t index) {
    if (index < 0 || index >= kLanguageCount) {
        return kLanguageCodes[0];
    }
    return kLanguageCodes[static_cast<std::size_t>(index)];
}

std::int32_t LanguageIndex(std::string_view code) {
    for (std::int32_t index = 0; index < kLanguageCount; ++index) {
        if (code == kLanguageCodes[static_cast<std::size_t>(index)]) {
            return index;
        }
    }
    return 0;
}

std::filesystem::path TextTablePath(std::string_view code) {
    return std::filesystem::path("text") / (std::string(code) + ".json");
}

bool IsPolishLanguage(std::string_view code) { return code == kLanguageCodes[kPolishIndex]; }

foundation::CodePage LanguageCodePage(std::string_view code) {
    return IsPolishLanguage(code) ? foundation::CodePage::Windows1250 : foundation::CodePage::Windows1252;
}

}  // namespace tdm::content
