// The renderer's blit clipping and its dirty-rectangle list: random blits
// against python3's union, the conditions under which a blit is recorded,
// the clip area by mode and zoom, and the splitter's shapes.
#include "render/DirtyRects.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Pixel16.h"
#include "render/Renderer.h"

namespace tdm::render {
namespace {

using foundation::Rect;

// The coverage strings in the case file hold kWidth * kHeight characters, so these two sizes must
// agree with that file.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// A zero-filled renderer recording dirty rectangles on a 64 x 48 clip area.
void Record(Renderer& renderer) {
    // The clip rectangle is given as x, y, width and height, unlike Rect, which holds left, top,
    // right and bottom.
    renderer.clipRect = {0, 0, kWidth, kHeight};
    // In surface mode the clip rectangle is taken as it stands, so the zoom level set next does
    // not scale the area.
    renderer.surfaceMode = 1;
    renderer.zoomLevel = 1;
    // Recording needs the value 1 here; the flag test below expects 2 to record nothing.
    renderer.drawingWorld = 1;
    renderer.recordDirty = 1;
}

// Blits a w x h source to (x, y); the clipped values come back.
struct Blit {
    // x and y are the place on the target; left, top, right and bottom bound the part of the
    // source that is drawn, so its width is right - left.
    bool visible = false;
    std::int32_t x = 0, y = 0, left = 0, top = 0, right = 0, bottom = 0;
};
// ClipAndMarkDirty changes its six arguments in place, so they are passed as fields of a local
// Blit that starts with the whole source, (0, 0) to (w, h). Besides the returned values, a visible
// blit may add entries to renderer.dirtyRects.
Blit ClipBlit(Renderer& renderer, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    Blit b{false, x, y, 0, 0, w, h};
    b.visible = renderer.ClipAndMarkDirty(b.x, b.y, b.left, b.top, b.right, b.bottom);
    return b;
}

// Each input line holds a count, that many rectangles as left, top, right and bottom, and a string
// of '0' and '1' giving the expected union row by row. The test paints the recorded entries into a
// grid of the same shape and compares the two strings, so it checks which pixels are covered and
// not how the splitter divided them.
TEST(DirtyRectsTest, RandomBlitsGiveAListWithoutOverlapsCoveringPythonsUnion) {
    std::ifstream in(TDM_RENDERER_DIRTY_CASES);
    ASSERT_TRUE(in) << TDM_RENDERER_DIRTY_CASES;
    std::string line;
    int cases = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        int count = 0;
        fields >> count;
        // A new renderer for each line starts with an empty list, so no entry carries over from
        // the case before.
        Renderer renderer;
        Record(renderer);
        std::vector<Rect> blits(static_cast<std::size_t>(count));
        for (Rect& r : blits) {
            fields >> r.left >> r.top >> r.right >> r.bottom;
            ClipBlit(renderer, r.left, r.top, r.right - r.left, r.bottom - r.top);
        }
        std::string expected;
        fields >> expected;
        // A wrong length means the line was not read as intended, for example because the count
        // disagrees with the rectangles, so it stops the test before the pixels are compared.
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(kWidth * kHeight)) << "case " << cases;

        std::vector<int> cover(kWidth * kHeight, 0);
        for (const Rect& r : renderer.dirtyRects) {
            // Entries must have an extent and lie inside the area. This has to come before the
            // painting loop, which uses the coordinates as indexes into cover and would write
            // outside it for an entry beyond the area.
            ASSERT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= kWidth && r.bottom <= kHeight &&
                        r.left < r.right && r.top < r.bottom)
                << "case " << cases << ": " << r.left << " " << r.top << " " << r.right << " " << r.bottom;
            // Right and bottom are exclusive, so entries that merely share an edge do not count as
            // overlapping.
            for (int y = r.top; y < r.bottom; ++y) {
                for (int x = r.left; x < r.right; ++x) {
                    ++cover[static_cast<std::size_t>(y * kWidth + x)];
                }
            }
        }
        std::string got(kWidth * kHeight, '0');
        for (std::size_t i = 0; i < cover.size(); ++i) {
            // A count of 2 or more means two entries hold the same pixel. The index is turned back
            // into a position: 130, for example, is column 2 of row 2.
            ASSERT_LE(cover[i], 1) << "case " << cases << ": entries overlap at " << i % kWidth << ", "
                                   << i / kWidth;
            got[i] = cover[i] != 0 ? '1' : '0';
        }
        ASSERT_EQ(got, expected) << "case " << cases;
        ++cases;
    }
    // Without this count a case file that is empty or cut short would pass, since the loop would
    // simply end early.
    EXPECT_EQ(cases, 300);
}

TEST(DirtyRectsTest, ABlitIsRecordedOnlyWhileTheWorldIsDrawnWithoutAFullRedrawAndWithRecordingOn) {
    struct Case {
        std::uint8_t drawingWorld, redrawAll, recordDirty;
        bool recorded;
    };
    // The first row is the one combination that records; the next three change one flag each, and
    // the last shows that drawingWorld is compared with 1 and not merely tested for being
    // non-zero.
    const Case cases[] = {
        {1, 0, 1, true}, {0, 0, 1, false}, {1, 1, 1, false}, {1, 0, 0, false}, {2, 0, 1, false},
    };
    for (const Case& c : cases) {
        Renderer renderer;
        Record(renderer);
        renderer.drawingWorld = c.drawingWorld;
        renderer.redrawAll = c.redrawAll;
        renderer.recordDirty = c.recordDirty;
        // Clipping itself does not depend on the flags: the blit is reported visible in the cases
        // that record nothing too.
        EXPECT_TRUE(ClipBlit(renderer, 10, 10, 5, 5).visible);
        EXPECT_EQ(renderer.dirtyRects.size(), c.recorded ? 1u : 0u)
            << int{c.drawingWorld} << int{c.redrawAll} << int{c.recordDirty};
    }
}

// The clip area is the clip rectangle in surface mode; in world mode it is
// halved at zoom level 0 and doubled at level 2. A blit is cut to it, the
// source shortened by as much, and its visible part recorded.
TEST(DirtyRectsTest, BlitsAreClippedToTheAreaOfTheModeAndZoom) {
    struct Case {
        const char* name;
        std::uint8_t surfaceMode;
        std::int32_t zoom;
        std::int32_t x, y, w, h;
        // For a blit expected to be invisible just the visible flag and the empty list are
        // checked, so the other values in such a row have no effect.
        Blit clipped;
    };
    // clip rectangle (10, 20, 100, 60)
    const Case cases[] = {
        {"inside", 1, 0, 30, 30, 8, 8, {true, 30, 30, 0, 0, 8, 8}},
        {"left and top cut", 1, 1, 4, 16, 10, 10, {true, 10, 20, 6, 4, 10, 10}},
        {"surface zoom 0 whole", 1, 0, 100, 70, 20, 20, {true, 100, 70, 0, 0, 10, 10}},
        {"world zoom 0 halved", 0, 0, 50, 40, 20, 20, {true, 50, 40, 0, 0, 10, 10}},
        {"world zoom 0 outside", 0, 0, 70, 30, 4, 4, {false, 70, 30, 0, 0, 4, 4}},
        {"world zoom 1", 0, 1, 100, 70, 20, 20, {true, 100, 70, 0, 0, 10, 10}},
        {"world zoom 2 doubled", 0, 2, 200, 130, 20, 20, {true, 200, 130, 0, 0, 10, 10}},
        {"wholly left", 1, 1, -20, 30, 10, 10, {false, -20, 30, 0, 0, 10, 10}},
    };
    // In "left and top cut" a 10 x 10 blit at (4, 16) meets an area starting at (10, 20): it moves
    // to (10, 20) and its source starts at (6, 4), while right and bottom stay 10. Zoom scales the
    // size of the area but not its origin: at zoom 0 in world mode it spans columns 10 to 60, so a
    // 20 wide blit at 50 keeps 10 columns.
    for (const Case& c : cases) {
        Renderer renderer;
        Record(renderer);
        renderer.clipRect = {10, 20, 100, 60};
        renderer.surfaceMode = c.surfaceMode;
        renderer.zoomLevel = c.zoom;
        const Blit got = ClipBlit(renderer, c.x, c.y, c.w, c.h);
        EXPECT_EQ(got.visible, c.clipped.visible) << c.name;
        if (!c.clipped.visible) {
            EXPECT_TRUE(renderer.dirtyRects.empty()) << c.name;
            continue;
        }
        EXPECT_EQ((std::vector<std::int32_t>{got.x, got.y, got.left, got.top, got.right, got.bottom}),
                  (std::vector<std::int32_t>{c.clipped.x, c.clipped.y, c.clipped.left, c.clipped.top,
                                             c.clipped.right, c.clipped.bottom}))
            << c.name;
        ASSERT_EQ(renderer.dirtyRects.size(), 1u) << c.name;
        // The recorded size is the source extent left after the cut, not the right and bottom
        // values themselves. "left and top cut" records (10, 20, 14, 26), since 10 + 10 - 6 is 14
        // and 20 + 10 - 4 is 26.
        EXPECT_EQ(renderer.dirtyRects.front(),
                  (Rect{got.x, got.y, got.x + got.right - got.left, got.y + got.bottom - got.top}))
            << c.name;
    }
}

// Blits on and around every edge of the clip area, in each mode and zoom and
// from sources that start inside the frame, are cut exactly as the clip rule
// cuts them, and the visible ones are recorded as cut.
TEST(DirtyRectsTest, BlitsOnAndAroundTheEdgesAreCutAsTheClipRuleCutsThem) {
    struct Mode {
        std::uint8_t surfaceMode;
        std::int32_t zoom;
    };
    // Surface mode is run at several zoom levels as well, and world mode also at level 3, outside
    // the levels 0 to 2 of the test above.
    const Mode modes[] = {{1, 0}, {1, 1}, {1, 2}, {0, 0}, {0, 1}, {0, 2}, {0, 3}};
    // Doubled at zoom 2, this area ends at column 90 and row 80. The loops below start before its
    // origin and run past those ends, so a change of this rectangle needs a look at their bounds.
    const foundation::SizeRect clip{10, 20, 40, 30};
    int inside = 0;
    int cut = 0;
    for (const Mode& mode : modes) {
        for (std::int32_t y = -6; y <= 110; y += 3) {
            for (std::int32_t x = -6; x <= 100; x += 3) {
                // The four sources are a whole 8 x 6 frame, one starting inside the frame at (2,
                // 1), an empty one, and one whose right edge lies left of its left edge.
                for (const auto& [left, top, right, bottom] :
                     {std::array<std::int32_t, 4>{0, 0, 8, 6}, {2, 1, 8, 6}, {0, 0, 0, 0}, {5, 0, 3, 6}}) {
                    Renderer renderer;
                    Record(renderer);
                    renderer.clipRect = clip;
                    renderer.surfaceMode = mode.surfaceMode;
                    renderer.zoomLevel = mode.zoom;
                    std::int32_t got[6] = {x, y, left, top, right, bottom};
                    const bool visible = renderer.ClipAndMarkDirty(got[0], got[1], got[2], got[3], got[4], got[5]);

                    // The expected values come from foundation::ClipBlit, given the same
                    // rectangle, mode, zoom and blit. It works on its own copy, want, because the
                    // six values are changed in place.
                    foundation::ClipRegion region;
                    region.x = static_cast<std::uint32_t>(clip.x);
                    region.y = static_cast<std::uint32_t>(clip.y);
                    region.width = static_cast<std::uint32_t>(clip.width);
                    region.height = static_cast<std::uint32_t>(clip.height);
                    region.fixed = mode.surfaceMode != 0;
                    region.scale_mode = mode.zoom;
                    foundation::ClipResult result;
                    std::int32_t want[6] = {x, y, left, top, right, bottom};
                    foundation::ClipBlit(result, region, want[0], want[1], want[2], want[3], want[4], want[5]);

                    const std::string where = "mode " + std::to_string(mode.surfaceMode) + " zoom " +
                                              std::to_string(mode.zoom) + " at " + std::to_string(x) + "," +
                                              std::to_string(y) + " source " + std::to_string(left) + "," +
                                              std::to_string(top) + "-" + std::to_string(right) + "," +
                                              std::to_string(bottom);
                    // Visibility is compared first, since the coordinates are compared just for
                    // blits that both sides call visible.
                    ASSERT_EQ(visible, result.visible) << where;
                    if (!visible) {
                        EXPECT_TRUE(renderer.dirtyRects.empty()) << where;
                        continue;
                    }
                    ASSERT_EQ(std::vector<std::int32_t>(got, got + 6), std::vector<std::int32_t>(want, want + 6))
                        << where;
                    const Rect recorded{got[0], got[1], got[0] + got[4] - got[2], got[1] + got[5] - got[3]};
                    // A visible blit whose source is empty or reversed gives a rectangle without
                    // extent; what the list holds is left unchecked then.
                    if (recorded.right > recorded.left && recorded.bottom > recorded.top) {
                        ASSERT_EQ(renderer.dirtyRects.size(), 1u) << where;
                        EXPECT_EQ(renderer.dirtyRects.front(), recorded) << where;
                    }
                    const bool unchanged = got[0] == x && got[1] == y && got[2] == left && got[3] == top &&
                                           got[4] == right && got[5] == bottom;
                    // Tallies the visible blits by whether clipping changed any value, so that the
                    // totals below can show that the grid met both outcomes.
                    ++(unchanged ? inside : cut);
                }
            }
        }
    }
    // Both kinds of blit were met.
    EXPECT_GT(inside, 100);
    EXPECT_GT(cut, 100);
}

// The usual overlaps keep the splitter's shapes; the ones its shapes miss
// (shared edges, a cross) still come out without overlaps.
TEST(DirtyRectsTest, TheSplitterCutsANewRectangleAroundTheEntries) {
    struct Case {
        const char* name;
        std::vector<Rect> added;
        // The entries are compared in order, so this fixes the order in which the pieces are
        // appended as well as their shapes.
        std::vector<Rect> list;
    };
    const Case cases[] = {
        {"contained", {{0, 0, 10, 10}, {2, 2, 5, 5}}, {{0, 0, 10, 10}}},
        {"containing drops entries", {{2, 2, 5, 5}, {20, 0, 30, 4}, {0, 0, 10, 10}}, {{20, 0, 30, 4}, {0, 0, 10, 10}}},
        {"right and below", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 10, 10}, {10, 5, 15, 15}, {5, 10, 10, 15}}},
        {"left and above", {{5, 5, 15, 15}, {0, 0, 10, 10}}, {{5, 5, 15, 15}, {0, 0, 5, 10}, {5, 0, 10, 5}}},
        {"right past both rows",
         {{0, 4, 10, 8}, {5, 0, 15, 12}},
         {{0, 4, 10, 8}, {10, 4, 15, 8}, {5, 0, 15, 4}, {5, 8, 15, 12}}},
        {"below only", {{0, 0, 10, 10}, {2, 5, 8, 15}}, {{0, 0, 10, 10}, {2, 10, 8, 15}}},
        {"same columns", {{0, 0, 10, 10}, {0, 5, 10, 15}}, {{0, 0, 10, 10}, {0, 10, 10, 15}}},
        {"cross", {{0, 4, 12, 8}, {4, 0, 8, 12}}, {{0, 4, 12, 8}, {4, 0, 8, 4}, {4, 8, 8, 12}}},
        {"empty", {{3, 3, 3, 9}, {1, 1, 4, 1}}, {}},
    };
    // In "right and below" the new (5, 5, 15, 15) loses its overlap with (0, 0, 10, 10). The piece
    // to the right, (10, 5, 15, 15), keeps the full height, and the piece below, (5, 10, 10, 15),
    // stops at column 10 so that the two do not overlap.
    for (const Case& c : cases) {
        DirtyRectList list;
        for (const Rect& r : c.added) {
            // Rectangles go in one at a time because the outcome depends on the entries already
            // present: a contained one adds nothing, and a containing one removes the entries it
            // covers.
            AddDirtyRect(list, r);
        }
        EXPECT_EQ(std::vector<Rect>(list.begin(), list.end()), c.list) << c.name;
    }
}

TEST(DirtyRectsTest, PopDirtyRectTakesTheLastEntryUntilTheListIsEmpty) {
    Renderer renderer;
    Record(renderer);
    ClipBlit(renderer, 0, 0, 4, 4);
    ClipBlit(renderer, 10, 0, 4, 4);
    // Starts with values that neither blit has, so a match proves that the pop wrote them.
    Rect out{1, 2, 3, 4};
    ASSERT_TRUE(renderer.PopDirtyRect(out));
    EXPECT_EQ(out, (Rect{10, 0, 14, 4}));
    ASSERT_TRUE(renderer.PopDirtyRect(out));
    EXPECT_EQ(out, (Rect{0, 0, 4, 4}));
    // A pop from an empty list returns false and leaves the caller's rectangle as it was.
    EXPECT_FALSE(renderer.PopDirtyRect(out));
    EXPECT_EQ(out, (Rect{0, 0, 4, 4}));
}

}  // namespace
}  // namespace tdm::render
