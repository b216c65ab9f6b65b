// The sea's water frames: the run coding of a sheet made with ImageMagick,
// every decoded frame against ImageMagick's own crop of it, and the tiles.
#include "render/WaterAnimation.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/scenario/MapDocuments.h"
#include "render/ImageMagick.h"

namespace tdm::render {
namespace {

const std::string kPackRoot = std::string(TDM_ISLAND_MAP_DIR) + "/packs/base";

class WaterAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(content::ReadWaterAnimation(kPackRoot, "data/Scenario/Isle/wateranim1.bin", sheet_, error))
            << error;
        ASSERT_TRUE(animation_.EncodeFrames(sheet_));
    }
    std::vector<std::uint8_t> sheet_;
    WaterAnimation animation_;
};

TEST_F(WaterAnimationTest, AnAllDarkFrameIsFiveHundredSixteenLongRunsAndARest) {
    // Frame 3 of the sheet is dark: 65536 = 516 x 127 + 4.
    const auto& runs = animation_.runs();
    const std::int32_t offset = animation_.offsets()[3];
    ASSERT_EQ(animation_.counts()[3], 517);
    for (std::int32_t i = 0; i < 516; ++i) {
        ASSERT_EQ(runs[static_cast<std::size_t>(offset + i)], -127) << i;
    }
    EXPECT_EQ(runs[static_cast<std::size_t>(offset + 516)], -4);
    // Frame 7 is lit throughout.
    EXPECT_EQ(animation_.counts()[7], 517);
    EXPECT_EQ(runs[static_cast<std::size_t>(animation_.offsets()[7])], 127);
    EXPECT_EQ(runs[static_cast<std::size_t>(animation_.offsets()[7] + 516)], 4);
    // The frames follow one another.
    for (std::size_t i = 1; i < 15; ++i) {
        EXPECT_EQ(animation_.offsets()[i], animation_.offsets()[i - 1] + animation_.counts()[i - 1]) << i;
    }
    EXPECT_EQ(static_cast<std::int32_t>(runs.size()), animation_.offsets()[14] + animation_.counts()[14]);
}

TEST_F(WaterAnimationTest, EachDecodedFrameEqualsImageMagicksCrop) {
    if (!test::HaveImageMagick()) {
        GTEST_SKIP() << "ImageMagick is not installed";
    }
    const std::string sheet = kPackRoot + "/maps/water/1.png";
    for (int i = 0; i < kWaterFrames; ++i) {
        std::string crop;
        ASSERT_TRUE(test::RunConvert({sheet, "-crop", "128x512+" + std::to_string(128 * i) + "+0", "-depth", "8",
                                      "gray:-"},
                                     crop));
        ASSERT_EQ(crop.size(), static_cast<std::size_t>(kWaterFramePixels));
        ASSERT_TRUE(animation_.Update((i + 0.5) / 7.5)) << i;
        ASSERT_EQ(animation_.current_frame(), i);
        const auto& codes = animation_.codes();
        for (std::size_t j = 0; j < codes.size(); ++j) {
            ASSERT_EQ(codes[j], crop[j] != 0 ? 1 : 0) << "frame " << i << " pixel " << j;
        }
    }
}

TEST_F(WaterAnimationTest, UpdatesDecodeOnlyOnANewFrameIndex) {
    EXPECT_EQ(WaterFrameIndex(0.0), 0);
    EXPECT_EQ(WaterFrameIndex(1.0), 7);
    EXPECT_EQ(WaterFrameIndex(2.0), 0);  // 15 frames wrap
    EXPECT_EQ(WaterFrameIndex(-1.0), -7);
    EXPECT_EQ(WaterFrameIndex(1e300), std::numeric_limits<std::int32_t>::min() % 15);

    EXPECT_TRUE(animation_.Update(1.0));
    const auto after = animation_.codes();
    EXPECT_FALSE(animation_.Update(1.05));  // still frame 7
    EXPECT_FALSE(animation_.Update(-0.5));  // a negative index decodes nothing
    EXPECT_EQ(animation_.current_frame(), 7);
    EXPECT_EQ(animation_.codes(), after);
    EXPECT_TRUE(animation_.Update(0.5));
    EXPECT_EQ(animation_.current_frame(), 3);
    WaterAnimation empty;
    EXPECT_FALSE(empty.Update(1.0));
    EXPECT_EQ(empty.current_frame(), -1);
    EXPECT_FALSE(empty.EncodeFrames(std::vector<std::uint8_t>(1920 * 511)));
    EXPECT_FALSE(empty.loaded());
}

// The codes of a frame stay those of the runs it was chosen under: a new
// sheet or a reset after the frame change does not alter them.
TEST_F(WaterAnimationTest, TheCodesOfAFrameOutliveTheRunsItWasChosenUnder) {
    // Frame 7 of the sheet is lit throughout; an all-dark sheet replaces it.
    ASSERT_TRUE(animation_.Update(1.0));
    ASSERT_TRUE(animation_.EncodeFrames(std::vector<std::uint8_t>(sheet_.size(), 0)));
    EXPECT_EQ(animation_.codes()[0], 1);
    EXPECT_EQ(animation_.codes()[kWaterFramePixels - 1], 1);

    WaterAnimation reset;
    ASSERT_TRUE(reset.EncodeFrames(sheet_));
    ASSERT_TRUE(reset.Update(1.0));
    reset.Reset();
    EXPECT_EQ(reset.codes()[kWaterFramePixels / 2], 1);
    // The next frame change decodes the new runs: frame 0 of the dark sheet.
    ASSERT_TRUE(animation_.Update(0.0));
    EXPECT_EQ(std::count(animation_.codes().begin(), animation_.codes().end(), 1), 0);
}

TEST_F(WaterAnimationTest, NeighbouringBlocksTakeTheFourTilesInTurn) {
    ASSERT_TRUE(animation_.Update(0.0));
    const std::uint8_t* base = animation_.codes().data();
    EXPECT_EQ(animation_.TileCodes(0, 0), base);
    EXPECT_EQ(animation_.TileCodes(1, 0), base + 16384);
    EXPECT_EQ(animation_.TileCodes(0, 1), base + 32768);
    EXPECT_EQ(animation_.TileCodes(1, 1), base + 49152);
    EXPECT_EQ(animation_.TileCodes(5, 2), base + 16384);
    EXPECT_EQ(WaterTileForBlock(&animation_, 1, 1, 1), base + 49152);
    EXPECT_EQ(WaterTileForBlock(&animation_, 1, 1, 2), nullptr);
    EXPECT_EQ(WaterTileForBlock(nullptr, 1, 1, 1), nullptr);
    animation_.SetEnabled(false);
    EXPECT_EQ(animation_.TileCodes(0, 0), nullptr);
    EXPECT_EQ(WaterTileForBlock(&animation_, 0, 0, 1), nullptr);
    animation_.Reset();
    EXPECT_TRUE(animation_.enabled());
    EXPECT_FALSE(animation_.loaded());
    EXPECT_EQ(animation_.TileCodes(0, 0), nullptr);

    EXPECT_EQ(RectWithDefaultSize(WaterRect{1, 2, 3, 4}, 10, 20), (WaterRect{1, 2, 3, 4}));
    EXPECT_EQ(RectWithDefaultSize(WaterRect{1, 2, 0, 4}, 10, 20), (WaterRect{1, 2, 11, 22}));
    EXPECT_EQ(RectWithDefaultSize(WaterRect{1, 2, 3, 0}, 10, 20), (WaterRect{1, 2, 11, 22}));
}

}  // namespace
}  // namespace tdm::render
