// Content keys: the lower-case names by which documents of the pack refer to
// each other ("sun_lounger_blue", "island_1"), made from the names the
// original game gives its objects, buildings and files.
//
// A key holds only a-z, 0-9 and "_". Making one from a name lowers A-Z, keeps
// digits, lower-case letters and underscores, and turns every run of other
// bytes (blanks, punctuation, code-page letters) into one "_" between kept
// characters, never at either end. A name that is already a key is its own
// key, so `MakeKey(text) == text` tests a text for being a key.
#pragma once

#include <string>
#include <string_view>

namespace tdm::save {

// The content key of `name`; empty when the name holds no kept character.
// When `clean` is given it is set to false as soon as a byte is dropped (and
// left as it was otherwise), so a caller can tell a name that only changed
// case from one that lost characters. Pure; any thread.
std::string MakeKey(std::string_view name, bool* clean = nullptr);

}  // namespace tdm::save
