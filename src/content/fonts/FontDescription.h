// Bitmap fonts as the pack stores them, and their reader.
//
// A font is two pack files: "fonts/<name>.json" (kind "tdm.font": nominal
// size, bold flag, one glyph rectangle per character keyed by its Unicode code
// point as "%04x", kerning pairs) and "fonts/<name>.png", the atlas, an 8-bit
// gray+alpha image whose gray is a coverage level 0-3. Glyphs are addressed by
// the bytes of the font's 8-bit code page: Windows-1250 for fonts whose name
// contains "pol" (any case), Windows-1252 for all others. LoadFont turns the
// two files into a FontDescription; BitmapFont (BitmapFont.h) is what the GUI
// draws with.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/TextConversion.h"

namespace tdm::content {

// A glyph's rectangle in the atlas, in pixels; right and bottom are exclusive.
struct GlyphRect {
    std::uint16_t left = 0;
    std::uint16_t top = 0;
    std::uint16_t right = 0;
    std::uint16_t bottom = 0;

    friend bool operator==(const GlyphRect&, const GlyphRect&) = default;
};

inline constexpr std::size_t kFontGlyphCount = 256;
inline constexpr std::size_t kFontKerningSize = 65536;

// Where the kerning delta of the pair (first, second) is kept: first x 255 +
// second, not x 256. The stored layout of the game's kerning tables overlaps
// its rows by one byte, and the GUI's text layout reads it the same way; the
// only pairs that share a slot, (a, 255) and (a + 1, 0), never both occur
// because byte 0 ends a text.
constexpr std::size_t KerningIndex(std::uint8_t first, std::uint8_t second) {
    return std::size_t{first} * 255 + second;
}

// What LoadFont delivers.
struct FontDescription {
    std::int32_t size = 0;  // nominal size, never 0 once loaded
    std::int32_t bold = 0;  // 0 or 1
    std::array<GlyphRect, kFontGlyphCount> glyphs{};
    // kFontKerningSize signed deltas in pixels, at KerningIndex; all others 0.
    std::vector<std::int8_t> kerning;
    std::int32_t atlasWidth = 0;
    std::int32_t atlasHeight = 0;
    // One coverage byte (0-3) per atlas pixel, rows top to bottom.
    std::vector<std::uint8_t> pixels;
    // The code page the glyphs are addressed in (from the name, see above).
    foundation::CodePage codePage = foundation::CodePage::Windows1252;
};

// The code page of a font name: Windows-1250 when the name, lower-cased,
// contains "pol", else Windows-1252.
foundation::CodePage FontCodePageOfName(std::string_view name);

// Reads the font `name` of the pack at `packRoot` (through the mod overlay).
// The name is lower-cased (A-Z only) and must then be made of 0-9, '_' and
// a-z; otherwise false with "invalid font name". Every other failure is false
// with the path of the file at fault (the document, or from the atlas on the
// atlas), ": " and one line: "cannot open (Import the game data again)",
// "invalid font metadata", "invalid font size", "invalid glyph rectangle",
// "invalid glyph coordinate", "invalid kerning pair", "kerning glyph missing
// from the font", "invalid kerning delta", a PNG reader message, "font atlas
// must be gray+alpha8", "invalid font pixel bits", "glyph outside atlas", or
// the JSON library's text for a syntax error, a missing member or a wrong type.
// Bytes the code page leaves unassigned get the glyph of '?'. `out` is written
// only on success. Never ends the program; main thread.
[[nodiscard]] bool LoadFont(const std::filesystem::path& packRoot, std::string_view name,
                            FontDescription& out, std::string& error);

}  // namespace tdm::content
