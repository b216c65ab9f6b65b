// Palette modifiers: people's 64-colour palettes re-coloured on the fly (a
// skin that tans and burns, a colour that fades towards another), and the
// 16-bit colour blend they use.
//
// The table (owned by the sprite bank) holds the pack's twelve rows of 64
// colours, three groups of four rows, in the renderer's pixel format, and a
// 64-entry scratch palette after them. A sprite's tone group picks the
// group; the tone values s and t pick two rows of it and their weight (s
// runs a gradient over rows 0-1-2 of the group as it goes from 0 to 2; t
// blends in row 3); the instance's palette number / 10 picks which palette
// entries are replaced. Build writes the instance's palette with those
// entries mixed into the scratch palette and returns it, valid until the
// next build. Main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "render/sprite/SpriteBank.h"

namespace tdm::render {

// First entry of the scratch palette in the table.
inline constexpr std::size_t kPaletteModifierScratch = 768;

// s is not exactly 1 (NaN included), or t > 0.
bool NeedsPaletteModifier(float s, float t);

// The blend of two 16-bit colours in the game context's pixel format: per
// channel a x x + b x (1 - x) in double precision, truncated (0 when out of
// range), its low 8 bits clamped to the channel's largest value. x = 1 gives
// a, x = 0 gives b. Counts "ui.color16-mix".
std::uint16_t Color16Mix(std::uint16_t a, std::uint16_t b, float x);

// Where the game context keeps the pixel-format fields that Color16Mix
// reads, for test probes: the low, middle and high channel masks, the
// middle and high channel shifts, and the largest middle channel value.
// SetPixelFormat fills them; the pointers stay valid for the process.
std::uint16_t* PixelFormatLowMask();
std::uint16_t* PixelFormatMiddleMask();
std::uint16_t* PixelFormatHighMask();
std::uint8_t* PixelFormatMiddleShift();
std::uint16_t* PixelFormatHighShift();
std::uint8_t* PixelFormatMiddleMax();

class PaletteModifiers {
public:
    // Installs the table and reads the pack's palette modifiers into its
    // first 768 entries in the renderer's format (the game context's 555
    // flag). A reader failure ends the program through FatalError
    // "Palette modifiers: <reader message>. Import the game data again".
    static PaletteModifierTable* Load(PaletteModifierTable* table);
    static void SetTable(PaletteModifierTable* table);
    static PaletteModifierTable* Table();
    static std::uint16_t* ScratchPalette(PaletteModifierTable& table);

    // The scratch palette holding the instance's palette with the selected
    // entries mixed, or null when the sprite has no tone group. Only the low
    // byte of `flag` counts. Both count "ui.palette-modifiers".
    static const std::uint16_t* Build(PaletteModifierTable& table, const SpriteInstance& instance, float s,
                                      float t);
    static const std::uint16_t* BuildWithFlag(PaletteModifierTable& table, const SpriteInstance& instance,
                                              float s, float t, std::int32_t flag);

    // Start-up step: installs the robustness drive of
    // "ui.palette-modifiers". Returns true.
    static bool InstallDriver();
};

}  // namespace tdm::render
