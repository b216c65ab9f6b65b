/*
 * Turns a named font of the active pack into a drawable object. Construct counts the call and
 * loads a description, which FromDescription copies into a font with its own atlas image, so the
 * description can be dropped afterwards. Once installed, the driver runs this same path over the
 * pack's fonts.
 */
#include "content/fonts/BitmapFont.h"

#include <algorithm>
#include <string>

#include "content/fonts/FontCounters.h"
#include "foundation/Counter.h"
#include "foundation/DataPack.h"
#include "foundation/Fatal.h"

namespace tdm::content {
namespace {

foundation::Counter gConstructCounter(kCounterBitmapFontConstruct);

// Builds every font of the active pack in turn, `repeat` constructions in all,
// and drops each again; a font that fails ends the program like any other.
void DriveBitmapFontConstruct(std::int32_t repeat) {
    const std::vector<std::string> stems =
        foundation::ListPackFileStems(foundation::ActivePackRoot(), "fonts", ".json");
    // With no stems the modulo below would divide by zero.
    if (stems.empty()) {
        return;
    }
    for (std::int32_t i = 0; i < repeat; ++i) {
        // The index wraps: with 3 stems and a repeat of 5, the stems built are 0, 1, 2, 0, 1.
        const std::unique_ptr<BitmapFont> font =
            BitmapFont::Construct(stems[static_cast<std::size_t>(i) % stems.size()]);
    }
}

}  // namespace

std::unique_ptr<BitmapFont> BitmapFont::FromDescription(const FontDescription& description) {
    auto font = std::make_unique<BitmapFont>();
    font->codePage = description.codePage;
    font->size = description.size;
    font->bold = description.bold;
    font->glyphs = description.glyphs;
    font->kerning = description.kerning;
    render::Image::InitEmpty(font->atlas, description.atlasWidth, description.atlasHeight, 8, true);
    // Bounded by the shorter buffer, so a size mismatch neither reads past the description nor
    // writes past the atlas.
    std::copy_n(description.pixels.begin(),
                std::min(description.pixels.size(), font->atlas.pixelBytes.size()),
                font->atlas.pixelBytes.begin());
    return font;
}

std::unique_ptr<BitmapFont> BitmapFont::Construct(std::string_view name) {
    gConstructCounter.Bump();
    FontDescription description;
    std::string error;
    if (!LoadFont(foundation::ActivePackRoot(), name, description, error)) {
        foundation::FatalError("Font: %s", error.c_str());
    }
    return FromDescription(description);
}

bool InstallBitmapFontDriver() {
    foundation::SetCounterDriver(kCounterBitmapFontConstruct, DriveBitmapFontConstruct);
    return true;
}

}  // namespace tdm::content
