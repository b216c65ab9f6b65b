// The six text languages of the game and the code page each one uses.
//
// A language has an index (the number kept in the player's options) and a
// two-letter code (the name of its text document "text/<code>.json"):
// 0 "en", 1 "fr", 2 "it", 3 "de", 4 "es", 5 "pl". Polish, and only the code
// "pl" exactly, uses Windows-1250; every other language uses Windows-1252.
// Everything here is constant and may be called from any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "foundation/TextConversion.h"

namespace tdm::content {

inline constexpr std::int32_t kLanguageCount = 6;

// The code of a language index; any index outside 0-5 gives "en". The text
// is static.
const char* LanguageCode(std::int32_t index);

// The index of a code, compared exactly (case included); 0 for any other text.
std::int32_t LanguageIndex(std::string_view code);

// The pack-relative path of a language's text document: "text/<code>.json".
std::filesystem::path TextTablePath(std::string_view code);

// Whether texts of this language use the Polish code page (code exactly "pl").
bool IsPolishLanguage(std::string_view code);

// The code page of a language: Windows-1250 for "pl", else Windows-1252.
foundation::CodePage LanguageCodePage(std::string_view code);

}  // namespace tdm::content
