// The line-level steps of the INI-style file functions, for IniFile.cpp and its
// tests only. All of them work on borrowed text and never fail.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/IniFile.h"

namespace tdm::foundation {

// The text's lines in order. An empty text has none, and a text that ends with
// a line break has no empty last line.
std::vector<IniLineSpan> IniSplitLines(std::string_view text);

// The text without blanks (space, tab) at either end.
std::string_view IniTrim(std::string_view text);

// The trimmed name of a section header line (text after "[" up to the first
// "]", or to the end of the trimmed line); absent for any other line.
std::optional<std::string_view> IniParseSectionHeader(std::string_view line);

// The position of the first "=" in the line; absent for blank lines, comment
// lines (";") and lines without "=".
std::optional<std::size_t> IniKeyEnd(std::string_view line);

// Whether two section or key names are equal after trimming, A-Z equal to a-z.
bool IniSectionNameEquals(std::string_view a, std::string_view b);

// Where a key stands: the line index of the first header of the section, and
// the line index of the first line of the key inside that section.
struct IniKeyLocation {
    std::optional<std::size_t> header_line;
    std::optional<std::size_t> key_line;
};

IniKeyLocation IniLocateKey(std::string_view text, const std::vector<IniLineSpan>& lines, std::string_view section,
                            std::string_view key);

}  // namespace tdm::foundation
