// Sprite documents: the sprites of a pack's "sprites" directory and the plain
// record each one is read into.
//
// Every sprite of the engine is one JSON document, sprites/<name>.json
// ("tdm.sprite" version 1), with its PNG sheet pages and its palette PNG
// beside it, all written by the importer. ListConvertedSprites names the
// sprites of the directory (mod overlay included); ReadSpriteDocument reads
// one of them into a SpriteDocument: its kind, toning group, palettes in the
// renderer's 16-bit layout, the path-tile table and the layout of each
// animation on its sheet pages. The frame pixels stay on the pages until
// EncodeAnimationFrames (SpriteFrames.h) reads them, one animation at a time.
//
// The reader does not validate against the embedded schema: it makes its own
// checks and reports the first failure as one line, "<document path>: " and
// the text, except for a file that cannot be opened and an undecodable
// palette PNG, which name their own path. Numbers go through the engine
// number readers (a value outside its field's range is refused, never cut to
// its low bits). Paths in messages are the paths' own bytes. Whether a failure
// is fatal is the caller's decision.
//
// The functions keep no state and may run on any thread; the records are
// plain values owned by the caller.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/PackFileBytes.h"

namespace tdm::content {

// Sprite kinds, as the document's "kind" names them; 11 has no document name.
inline constexpr std::int32_t kSpriteKindUi = 1;
inline constexpr std::int32_t kSpriteKindSpecial = 2;
inline constexpr std::int32_t kSpriteKindCharacter = 3;
inline constexpr std::int32_t kSpriteKindBuilding = 5;
inline constexpr std::int32_t kSpriteKindObjectVariants = 6;
inline constexpr std::int32_t kSpriteKindUnnamed = 11;

// The longest run the frame encoder emits unless an animation says less.
inline constexpr std::int32_t kDefaultRunLength = 127;

// One entry of a sprite document's "animations".
struct SpriteDocumentAnimation {
    std::string name;
    // Empty for a plain animation; a building plane: "color", "depth",
    // "light", "pick" or "shadow".
    std::string plane;
    std::uint16_t frames = 0;  // frames per direction
    std::uint8_t directions = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::int16_t hotspot_x = 0;
    std::int16_t hotspot_y = 0;
    std::uint16_t unique_frames = 0;  // distinct frame pictures on the pages
    std::int32_t columns = 0;         // frames per sheet row
    std::int32_t frames_per_page = 0;  // columns x rows per page
    std::int32_t run_length = kDefaultRunLength;  // 1..127
    // One PNG per sheet page, relative to the sprite directory.
    std::vector<std::string> sheets;
    // Entry direction * frames + frame: the unique frame shown.
    std::vector<std::uint16_t> frame_map;
};

// One sprite document.
struct SpriteDocument {
    std::string name;
    std::int32_t kind = 0;
    std::int32_t tone_group = 0;  // palette toning group; 0 none
    // Per direction 0..3 (first in the lowest byte) the extent in pixels over
    // which a construction preview spreads the footprint's depth difference.
    std::uint32_t depth_extents = 0;
    std::int32_t palette_count = 0;
    // Path tilesets: the frame shown for each 8-neighbour mask (bits 0..7 =
    // N, NE, E, SE, S, SW, W, NW); 255 means no frame.
    std::array<std::uint8_t, 256> autotile_masks{};
    std::int32_t autotile_full = 0;  // frame of the fully surrounded tile
    bool has_autotile = false;
    // One list of palette_colors 16-bit colours per palette variant; empty
    // when palettes were not loaded.
    std::vector<std::vector<std::uint16_t>> palettes;
    std::vector<SpriteDocumentAnimation> animations;  // in document order
};

// The kind of a document's "kind": the whole text compared case-sensitively
// with "ui", "special", "character", "building" and "object_variants"; 0 for
// anything else.
std::int32_t SpriteKindFromName(std::string_view name);

// Palette colours of a kind: 64 for characters and object variants, 256 for
// the others of the kind table. Throws std::runtime_error "unsupported sprite
// type" for a kind outside the table.
std::int32_t SpritePaletteSize(std::int32_t kind);

// The sprite names of `directory` (a directory directly inside a pack root):
// the stems of its ".json" files, mod overlay included, without
// "palette_modifiers", unique and in ascending byte order. `names` is
// cleared first. False with "<directory>: no converted sprites (Import the
// game data again)" when none is left.
[[nodiscard]] bool ListConvertedSprites(const std::filesystem::path& directory, std::vector<std::string>& names,
                                        std::string& error);

// Reads <directory>/<name>.json (a copy in the mod overlay wins) into `out`.
// `rgb555` chooses the palettes' 16-bit layout (5-5-5 when set, else 5-6-5);
// with `load_palettes` clear only the metadata is read and `palettes` stays
// empty. The record is reset once the document's format is known, so after a
// failure it holds what was read up to the failing check. False with one line
// in `error` (see the file comment).
[[nodiscard]] bool ReadSpriteDocument(const std::filesystem::path& directory, std::string_view name, bool rgb555,
                                      SpriteDocument& out, std::string& error, bool load_palettes);

// Fills `out` from one animation object of a document and checks its counts,
// its page layout and its frame map. Throws std::runtime_error "animation
// <name>: <what is wrong>", or the JSON library's and the number readers'
// exceptions for a missing member or a value of the wrong type or range.
void ReadSpriteAnimation(const nlohmann::json& object, SpriteDocumentAnimation& out);

}  // namespace tdm::content
