// The strict TGA and TIFF readers on every layout of the picture fixture:
// accepted files give ImageMagick's pixels, refused ones their exact message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "convert/graphics/IndexedTiff.h"
#include "convert/graphics/TgaRgba.h"
#include "render/ImageMagick.h"
#include "render/PictureLayouts.h"

namespace tdm::convert {
namespace {

using Bytes = std::vector<std::uint8_t>;

const std::filesystem::path kLayouts = TDM_PICTURE_LAYOUTS;

// The red channel of RGBA pixels: the index, in the fixture's colour maps.
Bytes Reds(const Bytes& rgba) {
    Bytes reds;
    for (std::size_t k = 0; k < rgba.size(); k += 4) {
        reds.push_back(rgba[k]);
    }
    return reds;
}

// The strict reader of the layout's kind on `bytes` (the layout's or a cut
// of them): RGBA for TGA, indices for TIFF (through DecodeFontTiff in font
// mode).
bool StrictDecode(const test::PictureLayout& layout, std::span<const std::uint8_t> bytes, Bytes& pixels,
                  std::string& error) {
    if (layout.tga) {
        int width = 0;
        int height = 0;
        return DecodeTgaRgba(bytes, layout.transparent0, width, height, pixels, error);
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    return layout.font ? DecodeFontTiff(bytes, width, height, pixels, error)
                       : DecodeIndexedTiff(bytes, width, height, pixels, error, false);
}

TEST(PictureReaders, EveryLayoutGivesImageMagicksPixelsOrItsExactRefusal) {
    if (!test::HaveImageMagick()) {
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    }
    for (const test::PictureLayout& layout : test::ReadPictureLayouts(kLayouts)) {
        SCOPED_TRACE(layout.file);
        std::string error;
        Bytes pixels;
        const bool ok = StrictDecode(layout, layout.bytes, pixels, error);
        if (layout.strict != "ok") {
            EXPECT_FALSE(ok);
            EXPECT_EQ(error, layout.strict);
            continue;
        }
        ASSERT_TRUE(ok) << error;
        const Bytes reference = test::ImageMagickRgba(kLayouts, layout);
        ASSERT_FALSE(reference.empty());
        if (!layout.tga) {
            EXPECT_EQ(pixels, Reds(reference));
        } else if (layout.bytes[16] == 16) {
            // 16-bit colours: ImageMagick scales 5 bits by 255 / 31 with its
            // own rounding where the reader repeats the top bits, so channels
            // may differ by one; alpha is exact.
            ASSERT_EQ(pixels.size(), reference.size());
            int worst = 0;
            for (std::size_t k = 0; k < pixels.size(); ++k) {
                const int difference = std::abs(pixels[k] - reference[k]);
                worst = std::max(worst, k % 4 == 3 ? 2 * difference : difference);
            }
            EXPECT_LE(worst, 1);
        } else if (!layout.transparent0) {
            EXPECT_EQ(pixels, reference);
        } else {
            ASSERT_EQ(pixels.size(), reference.size());
            for (std::size_t k = 0; k < pixels.size(); k += 4) {
                EXPECT_EQ(Bytes(pixels.begin() + k, pixels.begin() + k + 3),
                          Bytes(reference.begin() + k, reference.begin() + k + 3));
            }
        }
    }
}

// 2 x 1 colour-mapped TGA, first entry 16 with 16 entries, bottom row first.
Bytes MappedTga(std::uint8_t a, std::uint8_t b, bool transparentFirst = false) {
    Bytes file = {0, 1, 1, 16, 0, 16, 0, 24, 0, 0, 0, 0, 2, 0, 1, 0, 8, 0};
    if (transparentFirst) {
        file[3] = 0;
    }
    for (int j = 0; j < 16; ++j) {
        file.insert(file.end(), {static_cast<std::uint8_t>(j), 100, static_cast<std::uint8_t>(200 + j)});
    }
    file.push_back(a);
    file.push_back(b);
    return file;
}

TEST(PictureReaders, TgaIndexesCountFromTheFirstEntryAndOnlyIndexZeroTurnsTransparent) {
    int width = 0;
    int height = 0;
    Bytes pixels;
    std::string error;
    ASSERT_TRUE(DecodeTgaRgba(MappedTga(16, 31), false, width, height, pixels, error)) << error;
    EXPECT_EQ(pixels, (Bytes{200, 100, 0, 255, 215, 100, 15, 255}));
    EXPECT_FALSE(DecodeTgaRgba(MappedTga(15, 16), false, width, height, pixels, error));
    EXPECT_EQ(error, "TGA index outside palette");

    ASSERT_TRUE(DecodeTgaRgba(MappedTga(0, 1, true), true, width, height, pixels, error)) << error;
    EXPECT_EQ(pixels, (Bytes{200, 100, 0, 0, 201, 100, 1, 255}));
}

TEST(PictureReaders, TgaBothRowOrdersAndSixteenBitAlphaFollowTheDescriptor) {
    // 1 x 2, 16-bit: the stored first row is the bottom one unless bit 5 is
    // set; attribute bits 0 keep every pixel opaque, else bit 15 decides.
    const auto file = [](std::uint8_t descriptor, std::uint16_t first, std::uint16_t second) {
        return Bytes{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 16, descriptor,
                     static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(first >> 8),
                     static_cast<std::uint8_t>(second), static_cast<std::uint8_t>(second >> 8)};
    };
    struct Case {
        std::uint8_t descriptor;
        Bytes expected;
    };
    // Words 0x7C00 (red 31) and 0x03E1 (green 31, blue 1, bit 15 clear).
    const Case cases[] = {
        {0x00, {0, 255, 8, 255, 255, 0, 0, 255}},
        {0x20, {255, 0, 0, 255, 0, 255, 8, 255}},
        {0x01, {0, 255, 8, 0, 255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        int width = 0;
        int height = 0;
        Bytes pixels;
        std::string error;
        ASSERT_TRUE(DecodeTgaRgba(file(c.descriptor, 0xFC00, 0x03E1), false, width, height, pixels, error)) << error;
        EXPECT_EQ(pixels, c.expected) << int{c.descriptor};
    }
}

TEST(PictureReaders, TruncatedOrDamagedInputFailsCleanlyAtEveryLength) {
    for (const test::PictureLayout& layout : test::ReadPictureLayouts(kLayouts)) {
        if (layout.strict != "ok") {
            continue;
        }
        for (std::size_t n = 0; n < layout.bytes.size(); ++n) {
            const std::span<const std::uint8_t> cut(layout.bytes.data(), n);
            std::string error;
            Bytes pixels;
            if (!StrictDecode(layout, cut, pixels, error)) {
                EXPECT_FALSE(error.empty()) << layout.file << " cut to " << n;
            }
        }
    }
}

}  // namespace
}  // namespace tdm::convert
