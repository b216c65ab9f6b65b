// The bitmap font the GUI draws text with: a font of the active pack with its
// atlas image, glyph rectangles and kerning, addressed by code-page bytes.
//
// The GUI's font table builds one per font its scripts name (Construct) and
// owns it; the font lives until its owner drops it. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "content/fonts/Font.h"
#include "content/fonts/FontDescription.h"
#include "image/Image.h"

namespace tdm::content {

struct BitmapFont : Font {
    // 8-bit image of the atlas size with a (zero) palette, holding the
    // coverage bytes 0-3.
    render::Image atlas;
    std::array<GlyphRect, kFontGlyphCount> glyphs{};
    // kFontKerningSize deltas at KerningIndex (first, second).
    std::vector<std::int8_t> kerning;
    std::int32_t size = 0;
    std::int32_t bold = 0;

    // The font of a loaded description, with the description's code page.
    static std::unique_ptr<BitmapFont> FromDescription(const FontDescription& description);

    // Bumps "ui.bitmap-font-construct" and loads the font `name` of the active
    // pack (LoadFont). A font that cannot be loaded ends the program through
    // FatalError "Font: %s" with LoadFont's error text.
    static std::unique_ptr<BitmapFont> Construct(std::string_view name);
};

// Installs the self-test driver of "ui.bitmap-font-construct": for n cases it
// constructs the pack's fonts in turn (the stems of "fonts/*.json", mod overlay
// included, sorted) and drops each one again; nothing happens when the pack
// has no font. A start-up step; always true.
bool InstallBitmapFontDriver();

}  // namespace tdm::content
