// The "Create Scenery" statements of a world script: which scenery item each
// places, under which name.
//
// A statement reads, word by word: "Create" "Scenery" <scenery>, then either
// "random" (any letter case) or two coordinates and, when the first one reads
// as a number of 0 or more, a direction; then a body of words, each "Number"
// with its count word or one plain word, the last plain word naming the
// placed item; then ";". Coordinates, directions and counts only have to be
// there; their values are not read. Everything outside the statements is
// skipped. Words are separated by blanks, tabs, CR and LF; ";" is a word of
// its own; a '/' where a word would begin starts a comment up to the line
// feed. The text is the script already turned back from its stored
// (inverted) form. No state; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::convert::maps {

struct SceneryScriptEntry {
    std::string name;     // the statement's last plain body word
    std::string scenery;  // the word after "Create Scenery", as written
};

// The next word from `position` on (empty at the end of the text); the
// position moves past it.
[[nodiscard]] std::string NextScriptToken(std::span<const std::uint8_t> text, std::size_t& position);

// Every statement in text order into `entries` (emptied first). False with
// one line in `error` at the first malformed statement: "missing scenery
// definition", "missing scenery coordinate", "missing scenery direction",
// "missing scenery count", "unterminated Create Scenery", "empty scenery
// name"; `entries` then holds the statements before it.
[[nodiscard]] bool ParseSceneryScript(std::span<const std::uint8_t> text, std::vector<SceneryScriptEntry>& entries,
                                      std::string& error);

}  // namespace tdm::convert::maps
