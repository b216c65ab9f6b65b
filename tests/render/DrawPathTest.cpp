// The draw path and half-size choice of every sprite kind, zoom level and
// surface mode.
#include "render/DrawPath.h"

#include <string>

#include <gtest/gtest.h>

namespace tdm::render {
namespace {

TEST(DrawPathTest, EveryKindZoomAndSurfaceMode) {
    // expected[kind][zoom][surface] for animation 5 of a sprite named "palm".
    const std::int32_t expected[14][3][2] = {
        {{0, 0}, {0, 0}, {0, 0}},  // 0
        {{1, 2}, {1, 2}, {1, 2}},  // 1: surface mode draws onto the target
        {{3, 3}, {3, 3}, {3, 3}},  // 2
        {{4, 4}, {4, 4}, {4, 4}},  // 3
        {{5, 5}, {5, 5}, {5, 5}},  // 4
        {{5, 5}, {5, 5}, {6, 6}},  // 5: shadow, half size at zoom 2
        {{7, 7}, {7, 7}, {7, 7}},  // 6
        {{0, 0}, {0, 0}, {0, 0}},  // 7
        {{0, 0}, {0, 0}, {0, 0}},  // 8
        {{0, 0}, {0, 0}, {0, 0}},  // 9
        {{0, 0}, {0, 0}, {0, 0}},  // 10
        {{0, 0}, {0, 0}, {0, 0}},  // 11
        {{8, 8}, {8, 8}, {9, 9}},  // 12
        {{0, 0}, {0, 0}, {0, 0}},  // 13
    };
    // Rows written as {} are filled with false. Half size is thus expected for kinds 3, 5 and 12,
    // and just at zoom 2.
    const bool half[14][3][2] = {
        {}, {}, {}, {{false, false}, {false, false}, {true, true}}, {}, {{false, false}, {false, false}, {true, true}},
        {}, {}, {}, {}, {}, {}, {{false, false}, {false, false}, {true, true}}, {},
    };
    for (std::int32_t kind = 0; kind < 14; ++kind) {
        for (std::int32_t zoom = 0; zoom < 3; ++zoom) {
            // The flag doubles as the last index of both tables: false picks the first column and
            // true the second.
            for (const bool surface : {false, true}) {
                const std::string label = "kind " + std::to_string(kind) + " zoom " + std::to_string(zoom) +
                                          (surface ? " surface" : "");
                // Animation 5 and the name "palm" keep kind 5 clear of the cases that draw on top,
                // which the next test covers.
                const std::int32_t path = SelectDrawPath(kind, 5, "palm", zoom, surface);
                EXPECT_EQ(path, expected[kind][zoom][surface]) << label;
                EXPECT_EQ(IsHalfSizePath(path, zoom), half[kind][zoom][surface]) << label;
            }
        }
    }
    // A kind-5 shadow at a zoom level outside 0-2 is not drawn.
    EXPECT_EQ(SelectDrawPath(5, 5, "palm", 3, false), 0);
    EXPECT_EQ(SelectDrawPath(5, 5, "palm", -1, false), 0);
}

TEST(DrawPathTest, LightMapsAndFirstAnimationsOfKindFiveDrawOnTop) {
    const struct {
        std::int32_t animation;
        const char* name;
        std::int32_t zoom;
        std::int32_t path;
    } cases[] = {
        {0, "palm", 2, 1},      {1, "palm", 0, 1},       {2, "palm", 0, 5},       {2, "lightmap", 2, 1},
        {9, "LIGHTMAP", 0, 1},  {9, "LightMap", 1, 1},   {9, "lightmaps", 0, 5},  {9, "lightma", 2, 6},
        {9, "", 0, 5},          {-1, "palm", 2, 1},
    };
    // For kind 5, animations below 2 give path 1 at the zooms tried, and so does the name
    // "lightmap" in any of the spellings shown. The whole name has to match: "lightmaps" at zoom 0
    // stays on path 5, and "lightma" at zoom 2 on path 6.
    for (const auto& c : cases) {
        EXPECT_EQ(SelectDrawPath(5, c.animation, c.name, c.zoom, false), c.path) << c.animation << " " << c.name;
    }
    // Path 4 is half size depending on the zoom, whereas paths 6 and 9 are so even at zoom 0, and
    // path 8 is not even at zoom 2.
    EXPECT_TRUE(IsHalfSizePath(4, 2));
    EXPECT_FALSE(IsHalfSizePath(4, 1));
    EXPECT_TRUE(IsHalfSizePath(6, 0));
    EXPECT_TRUE(IsHalfSizePath(9, 0));
    EXPECT_FALSE(IsHalfSizePath(8, 2));
}

}  // namespace
}  // namespace tdm::render
