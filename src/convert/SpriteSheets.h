// One sprite of the original archive becomes what the game's sprite bank
// loads: a palettes image, the PNG sheets of every animation and the
// sprite's "tdm.sprite" document tying them together.
//
// File names are relative to the pack's "sprites" folder:
//   <name>.palettes.png          RGB, palette colours wide (64 for characters
//                                and object variants, else 256), one row per
//                                palette of the record
//   <name>/<key>.png             an animation's first sheet
//   <name>/<key>_p<s>.png        its further sheets, s = 1, 2, ...
// <name> is the record's name lower-cased, <key> the animation's lower-cased
// name, or that name + "_" + its position when an earlier animation of the
// sprite already has the key.
//
// A sheet holds the animation's stored frames left to right, then top down,
// at most 4096 pixels either way unless one frame is larger (SheetLayout);
// pixels are gray + alpha: the palette index, then 0 (transparent) or 255.
// The frame map is not applied to the sheets; the document carries it.
//
// ConvertSprite keeps all its state in the call, so several sprites convert
// at once on worker threads; the callables decide what is shared.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "convert/SpriteHeader.h"

namespace tdm::convert {

// Frames of width w, height h and u stored frames on sheets: c columns, R rows
// needed, r rows per sheet, f = c x r frames per sheet.
struct SheetLayout {
    std::uint64_t columns = 0;
    std::uint64_t rows_needed = 0;
    std::uint64_t rows = 0;
    std::uint64_t per_sheet = 0;
    std::uint64_t sheets = 0;
};

// The layout of an animation whose width, height and unique frames are all
// above 0.
[[nodiscard]] SheetLayout SpriteSheetLayout(std::uint64_t width, std::uint64_t height, std::uint64_t unique_frames);

// 64 for characters and object variants, 256 for the other types.
[[nodiscard]] int PaletteColorCount(const SpriteRecord& record);

// The building plane drawn by an animation of a lower-cased name: "color",
// "depth", "light", "pick" or "shadow"; empty for any other name.
[[nodiscard]] std::string_view SpritePlaneName(std::string_view animation);

// Reads an animation's frame block; false with one line in the error.
using AnimationBlockReader =
    std::function<bool(const SpriteAnimRecord& animation, std::vector<std::uint8_t>& block, std::string& error)>;

// Stores one file of the sprite under its name (relative to "sprites/").
using SpriteFileWriter =
    std::function<bool(const std::string& name, std::span<const std::uint8_t> bytes, std::string& error)>;

// Converts one record: writes its palettes image, then every animation's
// sheets in order, and builds its document (complete but for "autotile"). A
// `tone_group` of 0 writes no "tone_group". On false `error` holds one line
// starting with "sprite "; files written before stay written and the document
// is to be discarded. The writer's own errors pass unchanged. A sheet above
// 8 MiB of pixels is encoded in row bands on up to `jobs` threads of the
// call's own (RunConversionUnits' rule for `jobs`), with the same bytes for
// every `jobs`.
[[nodiscard]] bool ConvertSprite(const SpriteRecord& record, const AnimationBlockReader& read_block,
                                 const SpriteFileWriter& write_file, nlohmann::ordered_json& document,
                                 std::string& error, std::int32_t tone_group, int jobs);

}  // namespace tdm::convert
