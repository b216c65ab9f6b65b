/*
 * Exercises the two image helpers that produce 16-bit data: BuildPalette16, which turns an image's
 * byte palette into 256 packed values, and BuildHalfSizeChain, which reduces one 16-bit image into
 * a smaller one. Small cases with values worked by hand come first. The driver test then replays
 * logged hashes from a fixture file. Calls that are expected to end the process run as death
 * tests, so the rest of the suite goes on after them.
 */
#include "render/Image16.h"

#include <fstream>
#include <sstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "render/RenderCounters.h"
#include "render/RenderTestSupport.h"
#include "image/Image.h"

namespace tdm::render {
namespace {

using ::testing::ElementsAre;

// Three low bits go from every channel in 555; in 565 green loses only two. For {8, 4, 8}, 555
// gives 1, 0, 1, packed as 0x0400 + 0x0001 = 0x0401, while 565 gives 1, 1, 1, packed as 0x0800 +
// 0x0020 + 0x0001 = 0x0821.
TEST(Image16Test, Palette16DropsTheLowBitsOfEachChannelInBothFormats) {
    struct Case {
        std::uint8_t r, g, b;
        std::uint16_t rgb555, rgb565;
    };
    const Case cases[] = {
        {255, 255, 255, 0x7FFF, 0xFFFF}, {8, 8, 8, 0x0421, 0x0841}, {8, 4, 8, 0x0401, 0x0821},
        {7, 3, 7, 0x0000, 0x0000},       {7, 7, 7, 0x0000, 0x0020}, {0xF8, 0, 0, 0x7C00, 0xF800},
        {0, 0xFC, 0, 0x03E0, 0x07E0},    {0, 0, 0xF8, 0x001F, 0x001F},
    };
    Image image;
    Image::InitEmpty(image, 1, 1, 8, true);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        (*image.palette)[3 * i] = cases[i].r;
        (*image.palette)[3 * i + 1] = cases[i].g;
        (*image.palette)[3 * i + 2] = cases[i].b;
    }
    // Both passes use the same image, so the second also shows that a rebuild replaces the values
    // of the first.
    for (const bool rgb555 : {true, false}) {
        BuildPalette16(&image, rgb555);
        ASSERT_NE(image.palette16, nullptr);
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ((*image.palette16)[i], rgb555 ? cases[i].rgb555 : cases[i].rgb565) << rgb555;
        }
        // No case reaches entry 255, so it still has the zeros InitEmpty put in the palette.
        EXPECT_EQ((*image.palette16)[255], 0);
    }
}

TEST(Image16Test, ImageWithoutPaletteGetsZeros) {
    Image image;
    Image::InitEmpty(image, 2, 2, 16, false);
    BuildPalette16(&image, false);
    ASSERT_NE(image.palette16, nullptr);
    EXPECT_EQ(*image.palette16, (std::array<std::uint16_t, 256>{}));
}

TEST(Image16Test, ChainShrinksSixteenBitImagesAndRefusesOthers) {
    Image source;
    Image target;
    Image::InitEmpty(source, 8, 8, 16, false);
    Image::InitEmpty(target, 2, 2, 16, false);
    std::fill(source.pixels16.begin(), source.pixels16.end(), 0x7FFF);
    // Going from 8 x 8 to 2 x 2 takes two halvings. A source of one colour must come out as that
    // colour whichever pixels are combined.
    BuildHalfSizeChain(ImageScaler{true}, source, target);
    EXPECT_THAT(target.pixels16, ElementsAre(0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF));

    Image bytes;
    Image::InitEmpty(bytes, 2, 2, 8, false);
    // The source is still 16 bits deep here; only the 8-bit target breaks the rule.
    EXPECT_DEATH(BuildHalfSizeChain(ImageScaler{}, source, bytes), "");
}

// The hashes the drivers log, against tests/fixtures/image_drives.py.
TEST(Image16Test, DriversLogTheHashesOfTheIndependentTranscription) {
    ASSERT_TRUE(InstallImageDrivers());
    std::ifstream expected(TDM_IMAGE_DRIVE_HASHES);
    ASSERT_TRUE(expected) << TDM_IMAGE_DRIVE_HASHES;
    std::string kind;
    int count = 0;
    std::string hash;
    int lines = 0;
    // Extraction stops at the first incomplete triple or non-numeric count, so a short or empty
    // file would pass quietly without the line count checked after the loop.
    while (expected >> kind >> count >> hash) {
        SCOPED_TRACE(kind + " " + std::to_string(count));
        const char* label = kind == "chain" ? kCounterImageBuildHalfSizeChain : kCounterImageBuildPalette16;
        const std::vector<std::string> logged = test::CallDrive(label, count);
        ASSERT_FALSE(logged.empty());
        EXPECT_EQ(logged.front(), "autotest: image-scale-drive " + kind + " hash=" + hash);
        ++lines;
    }
    EXPECT_EQ(lines, 8);
}

TEST(Image16Test, PaletteOfNoImageNamesTheLastMissingFile) {
    // This style runs the test program again for each child, so "(none)" holds even if an earlier
    // test in this process failed to load a file.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            test::LogToStandardError();
            BuildPalette16(nullptr, false);
        },
        ::testing::ExitedWithCode(5),
        test::LiteralPattern("FatalError: Cannot build palette: no image; last missing file: (none)"));
    EXPECT_EXIT(
        {
            test::LogToStandardError();
            EXPECT_EQ(Image::LoadFile("Data/Screens/not_there.bmp"), nullptr);
            BuildPalette16(nullptr, true);
        },
        ::testing::ExitedWithCode(5),
        test::LiteralPattern("image: cannot load Data/Screens/not_there.bmp\n") + ".*" +
            test::LiteralPattern("FatalError: Cannot build palette: no image; last missing file: "
                                 "Data/Screens/not_there.bmp"));
}

}  // namespace
}  // namespace tdm::render
