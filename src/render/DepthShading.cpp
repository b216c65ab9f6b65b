/*
 * Recolours world buffer entries in place according to their depth, leaving the depth half of each
 * entry as it was, so later depth tests see the same scene. One path darkens whole rows against a
 * ground depth computed per row. The other turns a tile's corners into screen rows and a starting
 * depth, then hands each row of the diamond to HighlightSpan, which does the clipping and the
 * depth test.
 */
#include "render/DepthShading.h"

#include <cstddef>

namespace tdm::render {

namespace {

// Multiplies in double, since a float cannot hold every integer above 2^24.
std::int32_t Scaled(std::int32_t v, float scale) {
    return static_cast<std::int32_t>(DoubleToInt64OrZero(static_cast<double>(v) * static_cast<double>(scale)));
}

}  // namespace

void DarkenBelowRows(const WorldBufferView& view, std::int32_t camera_y, std::int32_t depth_offset,
                     std::int32_t depth_scale, std::uint16_t half_mask) {
    for (std::int32_t i = 0; i < view.height; ++i) {
        // The row is added unsigned, so a sum past the 32-bit range wraps instead of being
        // undefined. The depth is cut to 16 bits, the width of an entry's depth half.
        const auto limit = static_cast<std::uint32_t>(
            static_cast<std::uint16_t>(RowDepth(static_cast<std::int32_t>(static_cast<std::uint32_t>(camera_y) + i),
                                                depth_offset, depth_scale, 0)));
        std::uint32_t* row = view.pixels + static_cast<std::size_t>(i) * static_cast<std::size_t>(view.width);
        for (std::int32_t x = 0; x < view.width; ++x) {
            const std::uint32_t e = row[x];
            if ((e >> 16) <= limit) {
                // The mask has to clear the lowest bit of each channel, or the shift would move it
                // into the channel below. With a mask of 0xF7DE, colour 0xFFFF becomes 0x7BEF.
                row[x] = (e & 0xFFFF0000u) | ((e & half_mask) >> 1);
            }
        }
    }
}

void HighlightSpan(const WorldBufferView& view, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t depth,
                   std::uint16_t colour, HighlightCounters* counters) {
    const std::int32_t parity = a & 1;
    // The parity test drops empty spans, and also a span 1 wide on an odd row, which would have no
    // dot.
    if (a < 0 || a >= view.height || parity >= c) {
        return;
    }
    // g is twice the column, so a step of 4 moves two columns. For b = 100 and c = 5, row 10 gets
    // columns 99, 101 and 103 and row 11 gets 98 and 100: the parity gives the checkerboard.
    std::int64_t g = (static_cast<std::int64_t>(b) - c / 2 - parity) * 2 + 2;
    const std::int32_t dots = ((1 - parity) + c) / 2;
    std::uint32_t* row = view.pixels + static_cast<std::size_t>(a) * static_cast<std::size_t>(view.width);
    const std::int64_t end = 2 * static_cast<std::int64_t>(view.width);
    for (std::int32_t n = 0; n < dots; ++n, g += 4) {
        // Skips the dot without ending the row, as a span that starts left of the buffer can still
        // enter it.
        if (g < 0 || g >= end) {
            continue;
        }
        std::uint32_t& entry = row[g / 2];
        // An entry at exactly the same depth does not hide the dot.
        const bool hidden = static_cast<std::int64_t>(entry >> 16) > depth;
        if (counters != nullptr) {
            if (hidden) {
                ++counters->hidden;
                continue;
            }
            ++counters->drawn;
        } else if (hidden) {
            continue;
        }
        entry = (entry & 0xFFFF0000u) | colour;
    }
}

float DrawTileHighlight(const WorldBufferView& view, const HeightField& field, const TileHighlight& tile,
                        HighlightCounters* counters) {
    const IntPair top = TileToWorld(field, tile.cell_size, tile.tile.column, tile.tile.row);
    const IntPair middle = TileToWorld(field, tile.cell_size, tile.neighbour2.column, tile.neighbour2.row);
    const IntPair bottom = TileToWorld(field, tile.cell_size, tile.neighbour3.column, tile.neighbour3.row);
    const auto d = static_cast<std::int32_t>(FloatToIntOrZero(tile.top_point.x));
    const std::int64_t e = HalfFloatToIntOrZero(tile.top_point.y);
    std::int32_t depth = 0;
    // For a top point outside these map rows no terrain is read and the depth starts from 0.
    if (e >= 0 && e <= 4095) {
        const auto row = static_cast<std::int32_t>(e);
        const auto height = static_cast<std::int32_t>(DoubleToInt64OrZero(TerrainHeightAt(field, d, row)));
        depth = RowDepth(row, tile.depth_offset, tile.depth_scale, height);
    }
    // Larger is nearer, so the diamond lies 16 in front of the depth found at its top point.
    depth += 16;
    std::int32_t centre = top.x - tile.camera_x;
    std::int32_t top_row = top.y - tile.camera_y;
    std::int32_t middle_row = middle.y - tile.camera_y;
    std::int32_t bottom_row = bottom.y - tile.camera_y;
    if (tile.zoom_level == 2) {
        centre = Scaled(centre, tile.scale);
        top_row = Scaled(top_row, tile.scale);
        middle_row = Scaled(middle_row, tile.scale);
        bottom_row = Scaled(bottom_row, tile.scale);
    }
    // At scale 1 each row comes 16 nearer, at scale 2 only 8, since twice as many rows then cover
    // the same ground.
    const float step = 16.0f / tile.scale;
    const auto depth_step = static_cast<std::int32_t>(FloatToIntOrZero(step));
    std::int32_t width = 1;
    std::int32_t row = top_row;
    for (; row <= middle_row; ++row) {
        HighlightSpan(view, row, centre, width, depth, tile.colour, counters);
        width += 4;
        depth += depth_step;
    }
    // The loop has already widened past the middle row, so 8 is taken off to go on one step
    // narrower. Rows 10 to 14 with the middle at 12 get widths 1, 5, 9, 5 and 1.
    width -= 8;
    for (; row <= bottom_row; ++row) {
        HighlightSpan(view, row, centre, width, depth, tile.colour, counters);
        width -= 4;
        depth += depth_step;
    }
    return step;
}

}  // namespace tdm::render
