// The tile marker at every kernel width against a plain transcription of its
// rule (each row's edges by one division, every other pixel tested against
// the row's depth), on random diamonds in, across and outside small frames,
// with flat and steep edges, depths below 0 and above 65535 and both zooms'
// depth steps.
#include "render/TileMarker.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RenderTestSupport.h"

namespace tdm::render {
namespace {

using test::WidthPin;
using test::Widths;

// Gives the x where the line from a to b crosses row y. The division truncates the offset from a,
// so the order of the points matters: from (10,0) to (3,4), row 1 gives 10 + -7/4 = 9, while the
// reverse order gives 3 + 21/4 = 8. A flat edge returns b.x and so avoids dividing by zero.
std::int32_t EdgeAt(MarkerPoint a, MarkerPoint b, std::int32_t y) {
    if (b.y == a.y) {
        return b.x;
    }
    const std::int64_t dx = static_cast<std::int64_t>(b.x) - a.x;
    const std::int64_t dy = static_cast<std::int64_t>(b.y) - a.y;
    return static_cast<std::int32_t>(a.x + dx * (static_cast<std::int64_t>(y) - a.y) / dy);
}

// Each cell holds depth in its upper 16 bits and colour in its lower 16. A row's depth is
// top_depth + 16 plus one step per row: 16 at scale 1, 32 at scale 0.5, and 16 again when the
// scale is not positive.
void MarkAsWritten(std::vector<std::uint32_t>& frame, std::int32_t width, std::int32_t height,
                   const TileMarkerShape& s, std::int32_t top_depth, float scale, std::uint16_t colour) {
    if (s.bottom.y < s.top.y) {
        return;
    }
    const std::int32_t step = scale > 0.0f ? static_cast<std::int32_t>(16.0f / scale) : 16;
    // Clipping moves only the loop bounds. r still counts from the true top, so a marker starting
    // at y = -3 enters the frame with r = 3 and keeps its depth and pattern.
    for (std::int32_t y = std::max(s.top.y, 0); y <= std::min(s.bottom.y, height - 1); ++y) {
        const std::int32_t r = y - s.top.y;
        // Computed in 64 bits and never cut to 16, so a depth below 0 hides the whole row and one
        // of 65535 or more passes over every cell.
        const std::int64_t depth = static_cast<std::int64_t>(top_depth) + 16 + static_cast<std::int64_t>(step) * r;
        const std::int32_t left = y <= s.left.y ? EdgeAt(s.top, s.left, y) : EdgeAt(s.left, s.bottom, y);
        const std::int32_t right = y <= s.right.y ? EdgeAt(s.top, s.right, y) : EdgeAt(s.right, s.bottom, y);
        for (std::int32_t x = std::max(left, 0); x <= std::min(right, width - 1); ++x) {
            // Marks top.x in the first row, its odd neighbours in the next, and so on, which gives
            // a chequerboard fixed to the marker and not to the screen. The bit test also works
            // for negative differences, where % 2 would give -1.
            if (((x - s.top.x - r) & 1) != 0) {
                continue;
            }
            std::uint32_t& cell = frame[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x];
            // Equal depth still draws. The stored depth is kept and only the colour changes:
            // 0x00641234 at row depth 100 with colour 0xF800 becomes 0x0064F800.
            if (static_cast<std::int64_t>(cell >> 16) <= depth) {
                cell = (cell & 0xFFFF0000u) | colour;
            }
        }
    }
}

TEST(TileMarkerTest, EveryWidthWritesTheCellsOfThePlainRule) {
    // The fixed seed repeats the same cases on each run with the same standard library, so the
    // case number in a failure message can be found again.
    std::mt19937 random(20261217);
    const auto between = [&](std::int32_t low, std::int32_t high) {
        return std::uniform_int_distribution<std::int32_t>(low, high)(random);
    };
    std::int32_t drawn = 0;
    for (std::int32_t n = 0; n < 3000; ++n) {
        const std::int32_t width = between(1, 90);
        const std::int32_t height = between(1, 50);
        TileMarkerShape shape;
        if (n % 3 == 0) {
            // Any four corners, edges of any slope, flat or upside down.
            shape.top = {between(-40, 130), between(-20, 60)};
            shape.left = {between(-60, 130), between(-30, 70)};
            shape.right = {between(-40, 150), between(-30, 70)};
            shape.bottom = {between(-40, 130), between(-20, 80)};
        } else {
            // A ground diamond, often wider than 16 cells, somewhere around the frame.
            const std::int32_t half_width = between(0, 48);
            const std::int32_t half_height = between(0, 24);
            const MarkerPoint top{between(-30, width + 30), between(-half_height * 2 - 5, height + 5)};
            shape.top = top;
            shape.right = {top.x + half_width, top.y + half_height};
            // Moving the bottom by up to one row, and the left corner below by up to one column,
            // gives the edges unequal slopes. With half_height 0 the bottom may even lie above the
            // top, where nothing may be drawn.
            shape.bottom = {top.x, top.y + 2 * half_height + between(-1, 1)};
            shape.left = {top.x - half_width - between(0, 1), top.y + half_height};
        }
        const std::int32_t top_depth = n % 5 == 0 ? between(-3000, 70000) : between(0, 4000);
        // The first test wins, so case 28 gets 0.5 although it also divides by 7; case 7 gets 0,
        // which exercises the fallback step.
        const float scale = n % 4 == 0 ? 0.5f : (n % 7 == 0 ? 0.0f : 1.0f);
        const auto colour = static_cast<std::uint16_t>(between(0, 0xFFFF));
        std::vector<std::uint32_t> start(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (std::uint32_t& cell : start) {
            cell = static_cast<std::uint32_t>(between(0, 5000)) << 16 | static_cast<std::uint32_t>(between(0, 0xFFFF));
            // About one cell in ten gets the greatest depth, 65535, which only the very deep
            // markers can draw over.
            if (between(0, 9) == 0) {
                cell |= 0xFFFF0000u;
            }
        }
        std::vector<std::uint32_t> expected = start;
        MarkAsWritten(expected, width, height, shape, top_depth, scale, colour);
        drawn += expected != start ? 1 : 0;
        for (const KernelWidth kernels : Widths()) {
            const WidthPin pin(kernels);
            // Each width starts from an untouched copy, so one kernel's output cannot hide
            // another's mistake. The whole frame is compared, which also catches writes outside
            // the marker.
            std::vector<std::uint32_t> frame = start;
            FillTileMarker(frame.data(), width, height, shape, top_depth, scale, colour);
            ASSERT_EQ(frame, expected) << "case " << n << (kernels == KernelWidth::kWide ? " wide" : " baseline")
                                       << ": " << width << "x" << height << " top (" << shape.top.x << ","
                                       << shape.top.y << ") right (" << shape.right.x << "," << shape.right.y
                                       << ") bottom (" << shape.bottom.x << "," << shape.bottom.y << ") left ("
                                       << shape.left.x << "," << shape.left.y << ") depth " << top_depth;
        }
    }
    // The cases draw something most of the time, not only nothing.
    EXPECT_GT(drawn, 1000);
}

}  // namespace
}  // namespace tdm::render
