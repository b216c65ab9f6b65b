/*
 * Checks how Image keeps its pixels through InitEmpty and ReleasePixels. A 16-bit image uses
 * pixels16 and the other depths use pixelBytes; Pixels and PixelByteCount give a byte view of
 * whichever is in use. The tests fill an image, initialise it again or release it, and check that
 * nothing of the earlier content is left.
 */
#include "image/Image.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace tdm::render {
namespace {

TEST(ImageTest, InitEmptyGivesZeroedPixelsInTheStoreOfTheDepth) {
    struct Case {
        std::int32_t bits;
        bool withPalette;
    };
    for (const Case& c : {Case{8, true}, Case{16, false}, Case{24, false}, Case{32, true}}) {
        SCOPED_TRACE(c.bits);
        Image image;
        // Set beforehand so that the null check at the end of the loop proves InitEmpty drops an
        // old 16-bit palette.
        image.palette16 = std::make_unique<std::array<std::uint16_t, 256>>();
        EXPECT_EQ(&Image::InitEmpty(image, 5, 3, c.bits, c.withPalette), &image);
        EXPECT_EQ(image.width, 5);
        EXPECT_EQ(image.height, 3);
        EXPECT_EQ(image.bitsPerPixel, c.bits);
        EXPECT_EQ(image.bytesPerPixel, c.bits / 8);
        // For 5 x 3 at 16 bits this is 30 bytes, held as 15 values; at 24 bits it is 45 bytes.
        const std::size_t bytes = 5u * 3u * static_cast<std::size_t>(c.bits / 8);
        ASSERT_EQ(image.PixelByteCount(), bytes);
        EXPECT_EQ(image.pixels16.size(), c.bits == 16 ? 15u : 0u);
        EXPECT_EQ(image.pixelBytes.size(), c.bits == 16 ? 0u : bytes);
        ASSERT_NE(image.Pixels(), nullptr);
        EXPECT_TRUE(
            std::all_of(image.Pixels(), image.Pixels() + bytes, [](std::uint8_t b) { return b == 0; }));
        EXPECT_EQ(image.palette != nullptr, c.withPalette);
        if (image.palette) {
            EXPECT_TRUE(std::all_of(image.palette->begin(), image.palette->end(),
                                    [](std::uint8_t b) { return b == 0; }));
        }
        EXPECT_EQ(image.palette16, nullptr);
    }
}

TEST(ImageTest, InitEmptyReplacesWhatTheImageHeldAndReleaseFreesEverything) {
    Image image;
    Image::InitEmpty(image, 4, 4, 8, true);
    image.pixelBytes[3] = 7;
    (*image.palette)[0] = 9;
    // Changing from 8 to 16 bits moves the pixels to the other store, so the old one must be
    // emptied and the palette dropped.
    Image::InitEmpty(image, 2, 2, 16, false);
    EXPECT_TRUE(image.pixelBytes.empty());
    EXPECT_EQ(image.pixels16, std::vector<std::uint16_t>(4, 0));
    EXPECT_EQ(image.palette, nullptr);
    EXPECT_EQ(reinterpret_cast<const std::uint16_t*>(image.Pixels()), image.pixels16.data());

    Image::InitEmpty(image, 3, 1, 8, true);
    image.palette16 = std::make_unique<std::array<std::uint16_t, 256>>();
    Image::ReleasePixels(image);
    EXPECT_EQ(image.Pixels(), nullptr);
    EXPECT_EQ(image.PixelByteCount(), 0u);
    EXPECT_EQ(image.palette, nullptr);
    EXPECT_EQ(image.palette16, nullptr);
    // The size outlives the pixels, so a non-zero width does not prove that an image still has
    // any.
    EXPECT_EQ(image.width, 3);
}

TEST(ImageTest, EmptySizeHasNoPixels) {
    Image image;
    // One zero side is enough: 0 x 9 needs no bytes, and Pixels gives null.
    Image::InitEmpty(image, 0, 9, 32, false);
    EXPECT_EQ(image.Pixels(), nullptr);
    EXPECT_EQ(image.PixelByteCount(), 0u);
}

}  // namespace
}  // namespace tdm::render
