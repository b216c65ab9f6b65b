// The text language an installed copy of the original game was set up with.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "convert/source/ByteSource.h"

namespace tdm::convert {

// One installed text table: its file under Data/ and its language code.
struct TextTableFile {
    std::string_view file_name;
    std::string_view code;
};

// The tables in their fixed order; the index is the number Lidoria.ini
// stores for the language.
inline constexpr std::array<TextTableFile, 6> kTextTableFiles = {{
    {"text_uk.lde", "en"},
    {"text_french.lde", "fr"},
    {"text_italian.lde", "it"},
    {"text_german.lde", "de"},
    {"text_spanish.lde", "es"},
    {"text_polish.lde", "pl"},
}};

// The code of the table whose language word (the file name between "text_"
// and ".lde") begins with `word`, ASCII letters compared without regard to
// case, tried in table order; empty for a word of fewer than three
// characters or one no language word begins with ("uk" is too short to be
// reached). Never fails.
std::string TextTableLanguage(std::string_view word);

// The language code that the installation's "Lidoria.ini" (that exact name)
// names: inside the section line "[Language]" (exact, case-sensitive), the
// first line beginning "Language=" decides; its rest must be a whole decimal
// 32-bit integer (optional minus sign, digits only) from 0 to 5 for en, fr,
// it, de, es, pl, else the result is empty at once. Lines end at LF, one CR
// before it is dropped. Empty also when the file or the deciding line is
// missing, or the file is no regular file or above 1 MiB. Never fails.
std::string ReadInstalledLanguage(const ByteSource& source);

// Whether `code` is exactly one of the six codes and its table is installed.
bool InstalledTextLanguage(const ByteSource& source, std::string_view code);

// The language an import uses when the user prefers `preferred`: the
// installed game's own language when its table is there, else the preferred
// one when installed, else the first installed table's, else the empty text.
std::string ImportTextLanguage(const ByteSource& source, std::string_view preferred);

}  // namespace tdm::convert
