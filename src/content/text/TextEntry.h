// One entry of a text table: a key and its text.
//
// The key is narrow text; keys read from documents are ASCII. The text is a
// wide string in the code-page units of the table's language, not plain
// UTF-16: every character of 128 or above that the language's code page holds
// is stored as that code-page byte (0x80-0xFF) widened to 16 bits, characters
// the code page lacks keep their UTF-16 unit, and characters below 128 are
// unchanged. The producers of entries (the text document reader and the
// built-in credit lines) do that folding.
#pragma once

#include <string>

namespace tdm::content {

struct TextEntry {
    std::string key;
    std::u16string text;

    friend bool operator==(const TextEntry&, const TextEntry&) = default;
};

}  // namespace tdm::content
