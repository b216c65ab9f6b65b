#include "render/TileMarker.h"

#include <algorithm>
#include <cstdint>

namespace tdm::render {

namespace {

// The x of the edge from a to b at row y (a.y <= y <= b.y), rounded toward a.
std::int32_t EdgeX(MarkerPoint a, MarkerPoint b, std::int32_t y) {
    if (b.y == a.y) {
        return b.x;
    }
    const std::int64_t dx = static_cast<std::int64_t>(b.x) - a.x;
    const std::int64_t dy = static_cast<std::int64_t>(b.y) - a.y;
    return static_cast<std::int32_t>(a.x + dx * (static_cast<std::int64_t>(y) - a.y) / dy);
}

// The edge through a middle corner: top to middle above it, middle to bottom below.
std::int32_t SideX(const TileMarkerShape& s, MarkerPoint middle, std::int32_t y) {
    return y <= middle.y ? EdgeX(s.top, middle, y) : EdgeX(middle, s.bottom, y);
}

}  // namespace

void FillTileMarker(std::uint32_t* frame, std::int32_t width, std::int32_t height, const TileMarkerShape& shape,
                    std::int32_t top_depth, float scale, std::uint16_t colour) {
    if (frame == nullptr || width <= 0 || height <= 0 || shape.bottom.y < shape.top.y) {
        return;
    }
    const std::int32_t step = scale > 0.0f ? static_cast<std::int32_t>(16.0f / scale) : 16;
    const std::int32_t first = std::max(shape.top.y, 0);
    const std::int32_t last = std::min(shape.bottom.y, height - 1);
    for (std::int32_t y = first; y <= last; ++y) {
        const std::int32_t r = y - shape.top.y;
        const std::int64_t depth = static_cast<std::int64_t>(top_depth) + 16 + static_cast<std::int64_t>(step) * r;
        const std::int32_t left = std::max(SideX(shape, shape.left, y), 0);
        const std::int32_t right = std::min(SideX(shape, shape.right, y), width - 1);
        // The first written pixel of the row has the parity of top.x + r.
        std::int32_t x = left;
        if (((x - shape.top.x - r) & 1) != 0) {
            ++x;
        }
        std::uint32_t* row = frame + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (; x <= right; x += 2) {
            const std::uint32_t cell = row[x];
            if (static_cast<std::int64_t>(cell >> 16) <= depth) {
                row[x] = (cell & 0xFFFF0000u) | colour;
            }
        }
    }
}

}  // namespace tdm::render
