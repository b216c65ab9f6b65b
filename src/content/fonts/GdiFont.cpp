/*
 * Builds a font object by counting the construction, recording height and weight, and creating an
 * empty square glyph image whose side comes from the height.
 */
#include "content/fonts/GdiFont.h"

#include "content/fonts/FontCounters.h"
#include "foundation/Counter.h"

namespace tdm::content {
namespace {

foundation::Counter gConstructCounter(kCounterGdiFontConstruct);

}  // namespace

std::int32_t GdiFont::CacheSideForHeight(std::int32_t height) {
    // Taken as unsigned, so a negative height counts as a very large one.
    const auto h = static_cast<std::uint32_t>(height);
    // Height 20 gives 256, 21 and 40 give 512, 41 gives 1024; -12 becomes 4294967284 and so also
    // gives 1024.
    if (h > 40) {
        return 1024;
    }
    return h <= 20 ? 256 : 512;
}

std::unique_ptr<GdiFont> GdiFont::Construct(std::string_view /*faceName*/, std::int32_t height,
                                            std::int32_t weight) {
    gConstructCounter.Bump();
    auto font = std::make_unique<GdiFont>();
    font->height = height;
    font->weight = weight;
    const std::int32_t side = CacheSideForHeight(height);
    render::Image::InitEmpty(font->glyphCache, side, side, 8, true);
    return font;
}

}  // namespace tdm::content
