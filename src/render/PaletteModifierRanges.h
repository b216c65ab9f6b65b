// Which palette ranges of a sprite a palette modifier blends, and between
// which rows of the palette-modifier table.
//
// A sprite draw builds the modifier record from its sprite's modifier type (0 none, 1-4)
// and variant (the instance's palette index divided by 10) and the
// instance's tone and override values; the renderer then copies the sprite's
// 64-entry palette and blends every listed range from the table's from row
// towards its to row with the weight. Pure; any thread.
#pragma once

#include <array>
#include <cstdint>

namespace tdm::render {

// An inclusive range of palette indices.
struct PaletteRange {
    std::int32_t first = 0;
    std::int32_t last = 0;

    friend bool operator==(const PaletteRange&, const PaletteRange&) = default;
};

struct PaletteModifierSpec {
    std::uint8_t active = 0;
    std::int32_t from_row = 0;  // 0-11
    std::int32_t to_row = 0;    // 0-11
    float weight = 0.0f;        // of the from row
    std::int32_t range_count = 0;
    std::array<PaletteRange, 4> ranges{};
};

// The five ranges a modifier draws from: A skin (1-24) and B-E (32-39,
// 40-47, 48-55, 56-63).
inline constexpr PaletteRange kPaletteRangeA{1, 24};
inline constexpr PaletteRange kPaletteRangeB{32, 39};
inline constexpr PaletteRange kPaletteRangeC{40, 47};
inline constexpr PaletteRange kPaletteRangeD{48, 55};
inline constexpr PaletteRange kPaletteRangeE{56, 63};

// Empties the modifier record (inactive, no ranges).
void ClearPaletteModifierSpec(PaletteModifierSpec& spec);
// Appends the ranges of the type and variant to the record (some only with the
// extra flag); at most four.
void AddPaletteRanges(PaletteModifierSpec& spec, std::int32_t type, std::int32_t variant, bool extra);
// The modifier record of a sprite draw; inactive for type 0. A tone above 1 (by more
// than 2^-23) moves to the next row pair; an override above 2^-23 blends
// towards row base + 3 with weight 1 - override.
PaletteModifierSpec BuildPaletteModifierSpec(std::int32_t type, std::int32_t variant, float tone, float override_value,
                                             bool extra);

}  // namespace tdm::render
