// Reading the words of a converted script text, shared by the object-script
// and world-script compilers.
//
// A word ends before a blank (tab, line feed, carriage return, space) or a
// ";"; a ";" is a word of its own; a "/" at the start of a word starts a
// comment that runs to the end of its line. The compilers end their working
// copy of every script with a line feed, a line feed and ";", but these scans
// also stop at the end of the text they are given, so a text without that
// ending is never read past.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tdm::object {

// True for tab (9), line feed (10), carriage return (13) and space (32) only.
bool IsScriptBlank(char c);

// The number of characters that the comments at the start of `text` take: while
// the text there starts with "/", up to the next line feed and past the blanks
// after it. 0 when `text` does not start with "/".
std::size_t SkipScriptComments(std::string_view text);

// Reads the next word of `text` into `word` (emptied first): passes blanks and
// comments, then takes ";" alone or the characters up to the next blank or
// ";" (neither consumed). Returns the number of characters consumed from the
// start of `text`. At the end of the text the word is empty.
std::size_t NextScriptWord(std::string_view text, std::string& word);

// The deepest nesting of If and Switch blocks either compiler accepts. The
// game's own scripts nest a handful of levels; the compilers and the command
// runners walk blocks by recursion, so a limit well below what the stack
// holds (under the sanitizers too) keeps a hostile script a parse error.
inline constexpr int kMaxScriptBlockDepth = 200;

// The 1-based line of `text` that the character at `offset` lies on (the
// line after the last, for an offset at or past the end).
std::size_t ScriptLineAt(std::string_view text, std::size_t offset);

}  // namespace tdm::object
