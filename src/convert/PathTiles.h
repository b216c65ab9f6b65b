// The path-tile table of the original game ("Data/pathtiles.lde"): for every
// combination of the eight neighbouring tiles that carry a path, the frame of
// the path-tile sprites to draw. The converted table becomes the "autotile"
// member of every path-tile sprite's document.
//
// The file is stored with every byte inverted (b is the character 255 - b).
// Its text is a sequence of tokens separated by tab, line feed, carriage
// return and space; a "/" where a token would begin starts a comment up to
// and including the next line feed; a token is a single ";" or a run of other
// characters up to a separator or ";". Every token reads as a signed 32-bit
// integer (one "+" skipped, an optional "-", the digits up to the first other
// character; no digits read as 0). Groups of nine tokens form records: eight
// neighbour bits (north, north-east, ... north-west: bit k of the mask) and
// the frame, kept as its low 8 bits; a later record for a mask replaces an
// earlier one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tdm::convert {

// The frame every fully surrounded path tile shows.
inline constexpr int kPathTileFullFrame = 67;

struct PathTileToken {
    std::size_t position = 0;
    std::size_t length = 0;
};

// The next token at or after `position` in the decoded text, separators and
// comments skipped; nothing when the text ends first (also inside a comment
// without a line feed after it).
[[nodiscard]] std::optional<PathTileToken> NextPathTileToken(std::string_view text, std::size_t position);

// Reads the inverted file into the table {"masks": 256 frames, -1 where the
// stored frame is 255 and 0 for masks no record names, "full": 67}. On false
// `table` is left as it was and `error` holds one line:
// "pathtiles.lde: incomplete nine-field record", "pathtiles.lde: integer
// overflow", "pathtiles.lde: neighbour is not a bit" or "pathtiles.lde: no
// records". Throws nothing for any input.
[[nodiscard]] bool ParsePathTiles(std::span<const std::uint8_t> bytes, nlohmann::ordered_json& table,
                                  std::string& error);

}  // namespace tdm::convert
