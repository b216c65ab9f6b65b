// The empty debug font of the game core: a square glyph cache image and two
// zeroed tables whose use belongs to the debug-font code. Construction only
// sizes and clears them; the face name is not read.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "content/fonts/Font.h"
#include "image/Image.h"

namespace tdm::content {

struct GdiFont : Font {
    // 8-bit square image with a palette: 1024 pixels a side for a height above
    // 40, 256 for a height of at most 20, else 512 (heights taken as unsigned).
    render::Image glyphCache;
    std::array<std::uint8_t, 1024> glyphTable{};
    std::array<std::uint8_t, 16384> lookupTable{};
    std::int32_t height = 0;
    std::int32_t weight = 0;

    // Bumps "ui.gdi-font-construct" and builds the font; never fails.
    static std::unique_ptr<GdiFont> Construct(std::string_view faceName, std::int32_t height,
                                              std::int32_t weight);

    // The side of the glyph cache for a height.
    static std::int32_t CacheSideForHeight(std::int32_t height);
};

}  // namespace tdm::content
