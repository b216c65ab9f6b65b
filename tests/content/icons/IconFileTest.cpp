// Icon and cursor files from the generator, decoded and compared with
// ImageMagick's reading of the same entries; the entry choice, hotspots, the
// pixel rules as a table, and damaged headers and bitmaps.
#include "content/icons/IconFile.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/FileRead.h"
#include "render/ImageMagick.h"

namespace tdm::content {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The directory comes from a macro that the build has to define; the tests read the icon files
// there and do not write to them.
const fs::path kIcons = TDM_ICON_FIXTURE_DIR;

// Uses EXPECT because the fatal ASSERT forms need a function returning void. A missing file is
// recorded as a failure and the test goes on with empty bytes.
Bytes File(const std::string& name) {
    std::optional<Bytes> bytes = foundation::ReadBinaryFile(kIcons / name);
    EXPECT_TRUE(bytes) << name;
    return bytes.value_or(Bytes());
}

// Reads a little-endian number: the bytes 28 01 00 00 give 0x128. The top byte is cast before its
// shift because it would otherwise be promoted to a signed int, where 0x80 and above reach the
// sign bit. Using at() makes a short fixture throw and not read past its end.
std::uint32_t Get32(const Bytes& bytes, std::size_t at) {
    return bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16 |
           static_cast<std::uint32_t>(bytes.at(at + 3)) << 24;
}

// Stores the low 16 bits, low byte first, and drops the rest. Put32 relies on this when it passes
// its whole value for the lower half: 0xFFFFFFF8 becomes F8 FF FF FF.
void Put16(Bytes& bytes, std::size_t at, std::uint32_t value) {
    bytes.at(at) = static_cast<std::uint8_t>(value);
    bytes.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
}

void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    Put16(bytes, at, value);
    Put16(bytes, at + 2, value >> 16);
}

TEST(IconFileTest, EveryEntryEqualsImageMagicksReading) {
    if (!test::HaveImageMagick()) {
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    }
    // Counts the entries compared, so that a file with fewer entries than expected can't pass by
    // looping less.
    std::size_t entries = 0;
    for (const char* name : {"depths.ico", "cursor.cur", "choose_256.ico", "choose_depth.ico", "choose_first.ico"}) {
        const Bytes file = File(name);
        const bool cursor = std::string(name).ends_with(".cur");
        ASSERT_TRUE(CheckIconHeader(file, cursor ? kCursorFileType : kIconFileType)) << name;
        // The entry count is the little-endian 16-bit number at offset 4. These index accesses are
        // unchecked, so the header check has to come first.
        const std::size_t count = file[4] | file[5] << 8;
        for (std::size_t i = 0; i < count; ++i) {
            SCOPED_TRACE(std::string(name) + "[" + std::to_string(i) + "]");
            IconImage image;
            ASSERT_TRUE(DecodeIconImage(file, i, cursor, image));
            std::string rgba;
            // The number in brackets after the file name selects one entry, and "rgba:-" writes
            // raw bytes to standard output, four per pixel at depth 8.
            ASSERT_TRUE(test::RunConvert({(kIcons / name).string() + "[" + std::to_string(i) + "]", "-depth", "8",
                                          "rgba:-"},
                                         rgba));
            ASSERT_EQ(rgba.size(), image.pixels.size() * 4);
            ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(image.width) * image.height);
            std::size_t opaque = 0;
            for (std::size_t p = 0; p < image.pixels.size(); ++p) {
                // The bytes arrive in a std::string, whose char may be signed; without the cast an
                // alpha of 255 could compare as -1.
                const auto channel = [&](std::size_t k) { return static_cast<std::uint8_t>(rgba[4 * p + k]); };
                const std::uint32_t pixel = image.pixels[p];
                ASSERT_EQ(pixel >> 24, channel(3)) << "alpha of pixel " << p;
                // Pixels are laid out as 0xAARRGGBB, so red 1, green 2 and blue 3 compare as
                // 0x010203. For a fully transparent pixel the converter's colour is ignored: our
                // decoder must store plain 0, whatever colour the file holds there.
                if (channel(3) != 0) {
                    ++opaque;
                    ASSERT_EQ(pixel & 0xFFFFFFu,
                              static_cast<std::uint32_t>(channel(0)) << 16 | channel(1) << 8 | channel(2))
                        << "colour of pixel " << p;
                } else {
                    ASSERT_EQ(pixel, 0u) << "pixel " << p;
                }
            }
            // Requires some visible and some fully transparent pixels in each entry, since an
            // image of one kind would not show that the transparency is read.
            EXPECT_GT(opaque, 0u);
            EXPECT_LT(opaque, image.pixels.size());
            ++entries;
        }
    }
    // The terms follow the order of the file names in the loop above.
    EXPECT_EQ(entries, 5u + 2u + 3u + 2u + 2u);
}

TEST(IconFileTest, CursorHotspotsAndIconChoice) {
    const Bytes cursor = File("cursor.cur");
    IconImage image;
    ASSERT_TRUE(DecodeCurFile(cursor, image));
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.hotspot_x, 5);
    EXPECT_EQ(image.hotspot_y, 9);
    // The second entry has its own hotspot, in the last column of the first row, so the values
    // can't be left over from entry 0.
    ASSERT_TRUE(DecodeIconImage(cursor, 1, true, image));
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(image.hotspot_x, 15);
    EXPECT_EQ(image.hotspot_y, 0);
    // The same entry read as an icon has hotspot 0. In an icon directory the two hotspot fields
    // have another meaning, so the flag and not the file type decides whether they are used.
    ASSERT_TRUE(DecodeIconImage(cursor, 1, false, image));
    EXPECT_EQ(image.hotspot_x, 0);
    EXPECT_FALSE(DecodeIcoLargest(cursor, image)) << "a cursor is no icon";
    EXPECT_FALSE(DecodeCurFile(File("depths.ico"), image)) << "an icon is no cursor";

    struct Case {
        const char* file;
        std::size_t chosen;
    };
    // Widest first (0 counting as 256), then deepest, then the first.
    const Case cases[] = {{"choose_256.ico", 2}, {"choose_depth.ico", 1}, {"choose_first.ico", 0}, {"png.ico", 1}};
    // The index counts directory entries from 0. In png.ico entry 0 holds a PNG, which
    // DecodeIconImage refuses, so the choice has to land on entry 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Bytes file = File(c.file);
        IconImage largest;
        IconImage expected;
        ASSERT_TRUE(DecodeIcoLargest(file, largest));
        ASSERT_TRUE(DecodeIconImage(file, c.chosen, false, expected));
        EXPECT_EQ(largest.width, expected.width);
        EXPECT_EQ(largest.pixels, expected.pixels);
        EXPECT_EQ(largest.hotspot_x, 0);
        EXPECT_EQ(largest.hotspot_y, 0);
    }
    IconImage first;
    IconImage second;
    const Bytes same_size = File("choose_first.ico");
    ASSERT_TRUE(DecodeIconImage(same_size, 1, false, second));
    ASSERT_TRUE(DecodeIcoLargest(same_size, first));
    EXPECT_NE(first.pixels, second.pixels) << "the two entries must differ for the choice to show";
}

TEST(IconFileTest, PixelRules) {
    struct Case {
        const char* file;
        bool cursor;
        // Expected pixels from left to right; these fixtures are one row high, so row order plays
        // no part here. The 0x07070809 below shows that a partial alpha is kept and the colour is
        // not scaled by it.
        std::vector<std::uint32_t> pixels;
    };
    const Case cases[] = {
        // 1 bit, (mask, index) = (0, 0) (0, 1) (1, 0) (1, 1), twice: a set mask
        // over index 1 is opaque black, over index 0 transparent.
        {"inverted.cur", true,
         {0xFFFF0000u, 0xFF00FF00u, 0, 0xFF000000u, 0xFFFF0000u, 0xFF00FF00u, 0, 0xFF000000u}},
        // 32 bits whose alpha bytes are all 0: the mask (0 1 0 1) decides.
        {"noalpha.ico", false, {0xFF010203u, 0, 0xFF070809u, 0}},
        // One alpha byte set: the alphas decide and the full mask is ignored.
        {"ownalpha.ico", false, {0, 0, 0x07070809u, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        IconImage image;
        const Bytes file = File(c.file);
        // The two decoders each refuse the other file type, so the flag has to match the fixture.
        ASSERT_TRUE(c.cursor ? DecodeCurFile(file, image) : DecodeIcoLargest(file, image));
        EXPECT_EQ(image.height, 1);
        EXPECT_EQ(image.pixels, c.pixels);
        if (c.cursor) {
            EXPECT_EQ(image.hotspot_x, 3);
        }
    }
}

TEST(IconFileTest, DamagedHeadersAndBitmapsAnswerFalse) {
    const Bytes good = File("choose_first.ico");  // two 8 x 8 4-bit entries
    // The directory starts after 6 bytes and its entries take 16 bytes each. Within an entry the
    // data size is at 8 and the data offset at 12, so for entry 0 they are at 14 and 18.
    const std::size_t image = Get32(good, 6 + 12);
    const std::uint32_t size = Get32(good, 6 + 8);
    IconImage decoded;
    // The undamaged file has to decode first; otherwise the refusals below would prove nothing.
    ASSERT_TRUE(DecodeIcoLargest(good, decoded));
    ASSERT_EQ(decoded.width, 8);

    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
    };
    // Offsets from image are fields of the 40-byte bitmap header: width 4, height 8, bit depth 14,
    // compression 16, colours used 32. The height covers colours and mask together, so it must be
    // even, and 514 means 257 rows. Three entries need 6 + 3 * 16 = 54 bytes, more than 50. With
    // the size 0xFFFFFFFF, a 32-bit sum of offset and size would wrap to just below the offset and
    // seem to fit. Height 18 asks for a ninth row, 8 bytes more than the entry has.
    const Case cases[] = {
        {"five bytes", [](Bytes& f) { f.resize(5); }},
        {"reserved 1", [](Bytes& f) { Put16(f, 0, 1); }},
        {"cursor type", [](Bytes& f) { Put16(f, 2, 2); }},
        {"no images", [](Bytes& f) { Put16(f, 4, 0); }},
        {"3 entries in 50 bytes", [](Bytes& f) { Put16(f, 4, 3); f.resize(50); }},
        {"offset past the end", [](Bytes& f) { Put32(f, 6 + 12, static_cast<std::uint32_t>(f.size() + 1)); }},
        {"size past the end", [&](Bytes& f) { Put32(f, 6 + 8, static_cast<std::uint32_t>(f.size() - image + 1)); }},
        {"huge size", [](Bytes& f) { Put32(f, 6 + 8, 0xFFFFFFFFu); }},
        {"size 39", [](Bytes& f) { Put32(f, 6 + 8, 39); }},
        {"truncated file", [&](Bytes& f) { f.resize(image + size - 1); }},
        {"header size 39", [&](Bytes& f) { Put32(f, image, 39); }},
        {"header beyond the image", [&](Bytes& f) { Put32(f, image, size + 1); }},
        {"width 0", [&](Bytes& f) { Put32(f, image + 4, 0); }},
        {"width 257", [&](Bytes& f) { Put32(f, image + 4, 257); }},
        {"negative width", [&](Bytes& f) { Put32(f, image + 4, 0xFFFFFFF8u); }},
        {"odd height 63", [&](Bytes& f) { Put32(f, image + 8, 63); }},
        {"height 0", [&](Bytes& f) { Put32(f, image + 8, 0); }},
        {"height 514", [&](Bytes& f) { Put32(f, image + 8, 514); }},
        {"negative height", [&](Bytes& f) { Put32(f, image + 8, 0xFFFFFFF0u); }},
        {"compression 1", [&](Bytes& f) { Put32(f, image + 16, 1); }},
        {"16 bits", [&](Bytes& f) { Put16(f, image + 14, 16); }},
        {"2 bits", [&](Bytes& f) { Put16(f, image + 14, 2); }},
        {"257 colours", [&](Bytes& f) { Put32(f, image + 32, 257); }},
        {"mask cut off", [&](Bytes& f) { Put32(f, 6 + 8, size - 1); }},
        {"taller than the bitmaps", [&](Bytes& f) { Put32(f, image + 8, 18); }},
        {"wider than the bitmaps", [&](Bytes& f) { Put32(f, image + 4, 64); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a fresh copy, so that damage does not add up from case to case.
        Bytes file = good;
        c.damage(file);
        // The damage is in the header or in entry 0, the entry chosen.
        IconImage out;
        EXPECT_FALSE(DecodeIcoLargest(file, out));
    }

    // An index outside the used colours fails, keeping what came before it.
    IconImage partial;
    // Decoding stops at pixel 2, after the size is set and pixel 1 is written. A false answer
    // therefore doesn't mean an untouched image; a caller that needs its old image must decode
    // into another one.
    EXPECT_FALSE(DecodeIcoLargest(File("index13.ico"), partial));
    EXPECT_EQ(partial.width, 4);
    EXPECT_EQ(partial.height, 1);
    ASSERT_EQ(partial.pixels.size(), 4u);
    EXPECT_NE(partial.pixels[1], 0u);
    EXPECT_EQ(partial.pixels[2], 0u);

    // An entry holding a PNG is refused; the next one is fine.
    const Bytes with_png = File("png.ico");
    EXPECT_FALSE(DecodeIconImage(with_png, 0, false, partial));
    EXPECT_TRUE(DecodeIconImage(with_png, 1, false, partial));
    EXPECT_FALSE(DecodeIconImage(with_png, 2, false, partial)) << "past the directory";
    // Empty input is refused like any short file, without reading a header that isn't there.
    EXPECT_FALSE(DecodeIconImage(Bytes(), 0, false, partial));
}

}  // namespace
}  // namespace tdm::content
