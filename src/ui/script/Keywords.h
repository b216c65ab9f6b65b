// The statements of the GUI script language: the 25 keywords in the order
// the reader compares them, each with its parser and the check name under
// which a parser that refuses its argument list stops the program.
//
// Keywords whose widget classes are not part of the library yet have no
// parser: the reader treats them as it treats any other unknown word (a
// defined container's name, else an error).
#pragma once

#include <array>
#include <string_view>

#include "ui/script/GuiScriptState.h"

namespace tdm::ui {

// False when the argument list is not one the parser handles.
using KeywordParser = bool (*)(GuiScriptState& state);

struct Keyword {
    std::string_view word;
    KeywordParser parser;  // null: not handled yet
    const char* check;     // null for TickerText and StartDebug
};

// In table order (matched exactly, case-sensitive).
const std::array<Keyword, 25>& KeywordTable();

// The first keyword equal to the word, or null.
const Keyword* FindKeyword(std::string_view word);

// The bracket commands after "<": "TAB" and "COL" (first three letters).
void ReadBracketCommand(GuiScriptState& state);

}  // namespace tdm::ui
