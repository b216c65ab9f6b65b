// The palette toning tables of the renderer: sprites/palette_modifiers.json
// ("tdm.palette_modifiers" version 1) and the image beside it,
// sprites/palette_modifiers.png, 64 x 12 RGB, one table of 64 colours per row.
//
// The document must say exactly what the importer writes ("image"
// "palette_modifiers.png", "colors" 64, "tables" 12; numbers compare by value,
// so 64.0 is 64); the image is always read under its fixed name. Both files
// are looked up in the mod overlay first. Pure apart from the two file reads;
// any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace tdm::content {

inline constexpr std::size_t kPaletteModifierColors = 64;
inline constexpr std::size_t kPaletteModifierTables = 12;
inline constexpr std::size_t kPaletteModifierEntries = kPaletteModifierColors * kPaletteModifierTables;

// Reads both files below `pack_root` and writes the 768 colours, index
// table * 64 + colour, in 5-6-5 when `rgb565` is set, else in 5-5-5. `colors`
// is written only on success. False with "<path of the file being read>: "
// and one of "cannot open (Import the game data again)", the JSON library's
// message, "invalid palette modifiers metadata", the PNG reader's message or
// "palette modifiers image must be 64 x 12 RGB8".
[[nodiscard]] bool ReadPaletteModifiers(const std::filesystem::path& pack_root, bool rgb565,
                                        std::array<std::uint16_t, kPaletteModifierEntries>& colors,
                                        std::string& error);

}  // namespace tdm::content
