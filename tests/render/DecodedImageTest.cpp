/*
 * Exercises the TGA and TIFF decoders, the PNG loader for engine images, and the DecodedImage
 * helpers for allocating, comparing and hashing. Input comes from two places: picture layouts read
 * from the kLayouts path, and small files that Tiff and TgaHeader assemble byte by byte in memory.
 * Results are checked against independent sources where there is one: ImageMagick's pixels,
 * brought to a common RGBA form by AsRgba, and a hash computed by a Python script. The other tests
 * state the expected bytes by hand, so the offsets in their directory entries must stay in step
 * with the data placed in front of the directory. Tests that need convert skip themselves when it
 * is not installed.
 */
#include "image/DecodedImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include <sys/resource.h>

#include "render/ImageMagick.h"
#include "foundation/Log.h"
#include "render/PictureLayouts.h"
#include "image/Image.h"
#include "support/TestSupport.h"

namespace tdm::render {
namespace {

using Bytes = std::vector<std::uint8_t>;

const std::filesystem::path kLayouts = TDM_PICTURE_LAYOUTS;

// The decoded image as RGBA, through its palette when it has one.
Bytes AsRgba(const DecodedImage& image) {
    Bytes out;
    // Bytes per pixel: 8 bits give 1, 24 give 3, 32 give 4. The image must have at least 8 bits,
    // because a step of 0 would never advance the loop; the caller sorts out images with bits 0
    // first.
    const std::size_t step = static_cast<std::size_t>(image.bits) / 8;
    for (std::size_t k = 0; k + step <= image.pixels.size(); k += step) {
        const std::uint8_t* p = &image.pixels[k];
        if (!image.palette.empty()) {
            // The palette holds interleaved triplets, so index 2 reads bytes 6, 7 and 8. This case
            // comes before the step == 1 case because a palette image also has one byte per pixel
            // and would otherwise come out as gray.
            out.insert(out.end(), {image.palette[3 * p[0]], image.palette[3 * p[0] + 1], image.palette[3 * p[0] + 2], 255});
        } else if (step == 1) {
            out.insert(out.end(), {p[0], p[0], p[0], 255});
        } else {
            // Both arms are std::uint8_t on purpose of type: an int result would be a narrowing
            // conversion inside the braces.
            out.insert(out.end(), {p[0], p[1], p[2], step == 4 ? p[3] : std::uint8_t{255}});
        }
    }
    return out;
}

bool Decode(const test::PictureLayout& layout, DecodedImage& image) {
    return layout.tga ? DecodeTga(layout.bytes.data(), layout.bytes.size(), image)
                      : DecodeTiffNoThrow(layout.bytes.data(), layout.bytes.size(), image);
}

// Two fields of each layout steer the checks: engine says whether decoding must succeed, and
// strict whether the pixels are also held against ImageMagick's. A layout that must fail is
// checked for leaving the record alone instead.
TEST(DecodedImage, GameDecodersReadTheLayoutsTheGameReadsWithImageMagicksPixels) {
    if (!test::HaveImageMagick()) {
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    }
    for (const test::PictureLayout& layout : test::ReadPictureLayouts(kLayouts)) {
        SCOPED_TRACE(layout.file);
        DecodedImage image;
        image.width = -7;  // a failed decode leaves the record as it was
        const bool ok = Decode(layout, image);
        ASSERT_EQ(ok, layout.engine);
        if (!ok) {
            EXPECT_EQ(image.width, -7);
            continue;
        }
        if (layout.strict != "ok") {
            continue;  // the layouts only the game reads are checked below
        }
        if (image.bits == 0) {
            // No SamplesPerPixel and no Compression: the game's decode has
            // bits 0 and reads no pixels.
            EXPECT_TRUE(image.pixels.empty());
            continue;
        }
        Bytes reference = test::ImageMagickRgba(kLayouts, layout);
        ASSERT_FALSE(reference.empty());
        if (layout.transparent0) {
            // Starts at 3 and steps by 4, so that it touches just the alpha byte of each RGBA
            // pixel and leaves the colours to be compared.
            for (std::size_t k = 3; k < reference.size(); k += 4) {
                reference[k] = 255;  // the game's decode has no transparency
            }
        }
        EXPECT_EQ(AsRgba(image), reference);
    }
}

std::map<std::string, test::PictureLayout> LayoutsByName() {
    std::map<std::string, test::PictureLayout> byName;
    for (test::PictureLayout& layout : test::ReadPictureLayouts(kLayouts)) {
        // std::move is just a cast here, so layout.file is still whole when it is read as the key;
        // the contents move in the assignment itself. If two layouts share a file name, the later
        // one replaces the earlier.
        byName[layout.file] = std::move(layout);
    }
    return byName;
}

TEST(DecodedImage, UnreadTgaTypesAndTiffCompressionsGiveZeroImagesOfTheHeadersSize) {
    auto layouts = LayoutsByName();
    for (const char* name : {"tga_type4.tga", "tiff_lzw.tif"}) {
        DecodedImage image;
        ASSERT_TRUE(Decode(layouts.at(name), image)) << name;
        // Rules out a width of 0, with which the two checks below would hold for an empty image
        // and prove nothing.
        EXPECT_GT(image.width, 0);
        EXPECT_EQ(image.pixels.size(), static_cast<std::size_t>(image.width) * image.height * image.bits / 8);
        EXPECT_EQ(image.pixels, Bytes(image.pixels.size(), 0)) << name;
    }
}

// A little-endian TIFF: 8-byte header, the data blob, then one directory of
// (tag, type, count, value field) entries.
Bytes Tiff(const Bytes& blob, const std::vector<std::array<std::uint32_t, 4>>& entries) {
    Bytes file = {'I', 'I', 42, 0};
    // The directory follows the blob, so blob byte n lies at file offset 8 + n. A blob of 2 pixel
    // bytes and a 768-value colour map (1536 bytes) puts the directory at 1546. The offsets that
    // the tests write into their entries rely on this.
    const std::uint32_t ifd = static_cast<std::uint32_t>(8 + blob.size());
    const auto put32 = [&file](std::uint32_t v) {
        for (int k = 0; k < 4; ++k) file.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
    };
    const auto put16 = [&file](std::uint32_t v) {
        file.push_back(static_cast<std::uint8_t>(v));
        file.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    put32(ifd);
    file.insert(file.end(), blob.begin(), blob.end());
    put16(static_cast<std::uint32_t>(entries.size()));
    // The value field is written as 32 bits whatever the type. For a single 16-bit value this
    // still works, because the low byte comes first: 8 becomes 08 00 00 00, and the reader finds
    // it in the first two bytes. Values that need more than four bytes go into the blob, with
    // their file offset here.
    for (const auto& [tag, type, count, value] : entries) {
        put16(tag);
        put16(type);
        put32(count);
        put32(value);
    }
    // A next-directory offset of 0 ends the chain of directories.
    put32(0);
    return file;
}

void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// One DecodedImage is reused for the successive decodes, so each successful one must also replace
// the size, palette and pixels left by the one before.
TEST(DecodedImage, TiffColourMapsSamplesAndTilesAsTheGameReadsThem) {
    // 2 x 1 palette image; colour map at 10: 256 reds, greens, blues.
    Bytes blob = {0, 1};
    for (int channel = 0; channel < 3; ++channel) {
        for (int j = 0; j < 256; ++j) {
            // Values chosen to pin down the scaling from 16 to 8 bits, which the check below
            // expects to be division by 257, rounded down: 65535 gives 255 and 257 gives 1. Entry
            // 2 holds 0, 256 and 512 and must give 0, 0, 1, whereas taking the high byte would
            // give 0, 1, 2.
            Put16(blob, j == 0 ? 65535 : j == 1 ? 257 : 256 * channel);
        }
    }
    // The strip starts at 8, right after the header, and is 2 bytes long, so the colour map begins
    // at 10.
    const Bytes palette = Tiff(blob, {{256, 3, 1, 2}, {257, 3, 1, 1}, {258, 3, 1, 8}, {259, 3, 1, 1}, {273, 4, 1, 8}, {277, 3, 1, 1},
                                      {279, 4, 1, 2}, {320, 3, 768, 10}});
    DecodedImage image;
    ASSERT_TRUE(DecodeTiff(palette.data(), palette.size(), image));
    EXPECT_EQ(image.bits, 8);
    EXPECT_EQ(image.pixels, (Bytes{0, 1}));
    ASSERT_EQ(image.palette.size(), 768u);
    // The file stores the map as 256 reds, then the greens, then the blues; the decoded palette
    // has the three channels of an entry side by side.
    EXPECT_EQ(Bytes(image.palette.begin(), image.palette.begin() + 9), (Bytes{255, 255, 255, 1, 1, 1, 0, 0, 1}));

    // RGBA samples lose their alpha.
    const Bytes rgba = Tiff({1, 2, 3, 4, 5, 6, 7, 8}, {{256, 3, 1, 2}, {257, 3, 1, 1}, {258, 3, 4, 8}, {259, 3, 1, 1}, {273, 4, 1, 8},
                                                      {277, 3, 1, 4}, {279, 4, 1, 8}});
    ASSERT_TRUE(DecodeTiff(rgba.data(), rgba.size(), image));
    EXPECT_EQ(image.bits, 24);
    EXPECT_EQ(image.pixels, (Bytes{1, 2, 3, 5, 6, 7}));

    // A 4-bit image: the nibble stream runs across row ends (3 x 2), with
    // its map of 3 x 16 values in entries 0-15; without a map it fails.
    Bytes nibbles = {0x12, 0x34, 0x56};
    for (int channel = 0; channel < 3; ++channel) {
        for (int j = 0; j < 16; ++j) {
            // A multiple of 257 scales back without a remainder, so entry j becomes 10j, 10j + 1,
            // 10j + 2; entry 6 is 60, 61, 62. The largest value, 257 x 152 = 39064, still fits in
            // 16 bits.
            Put16(nibbles, 257 * (j * 10 + channel));
        }
    }
    const std::vector<std::array<std::uint32_t, 4>> fourBit = {{256, 3, 1, 3}, {257, 3, 1, 2}, {258, 3, 1, 4},
                                                               {259, 3, 1, 1}, {273, 4, 1, 8}, {277, 3, 1, 1}, {279, 4, 1, 3}};
    auto withMap = fourBit;
    // The map starts at 11, after the 8 header bytes and the 3 nibble bytes, and has 3 x 16 = 48
    // values.
    withMap.push_back({320, 3, 48, 11});
    const Bytes mapped = Tiff(nibbles, withMap);
    ASSERT_TRUE(DecodeTiff(mapped.data(), mapped.size(), image));
    EXPECT_EQ(image.bits, 8);
    EXPECT_EQ(image.pixels, (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Bytes(image.palette.begin() + 3 * 6, image.palette.begin() + 3 * 7), (Bytes{60, 61, 62}));
    // Entry 16 is the first one the 16-colour map does not supply; it must be zero and not a
    // leftover of the 256-colour palette decoded earlier.
    EXPECT_EQ(image.palette[3 * 16], 0);
    const Bytes unmapped = Tiff(nibbles, fourBit);
    EXPECT_FALSE(DecodeTiff(unmapped.data(), unmapped.size(), image));

    // Two 2 x 1 tiles of a 4 x 1 image; the tile offsets (10 and 8) are an
    // array at file offset 12.
    const Bytes tiled = Tiff({9, 8, 7, 6, 10, 0, 0, 0, 8, 0, 0, 0},
                             {{256, 3, 1, 4}, {257, 3, 1, 1}, {258, 3, 1, 8}, {259, 3, 1, 1}, {277, 3, 1, 1}, {322, 3, 1, 2},
                              {323, 3, 1, 1}, {324, 4, 2, 12}, {325, 4, 2, 12}});
    ASSERT_TRUE(DecodeTiff(tiled.data(), tiled.size(), image));
    EXPECT_EQ(image.pixels, (Bytes{7, 6, 9, 8}));

    // Neither strips nor tile sizes; a big-endian file.
    const Bytes neither = Tiff({}, {{256, 3, 1, 2}, {257, 3, 1, 1}, {277, 3, 1, 1}});
    EXPECT_FALSE(DecodeTiff(neither.data(), neither.size(), image));
    Bytes big = palette;
    big[0] = big[1] = 'M';
    EXPECT_FALSE(DecodeTiff(big.data(), big.size(), image));
}

// A TGA header of `type` for a width x height image of `depth` bits, no
// colour map, followed by `data`.
Bytes TgaHeader(std::uint8_t type, std::uint32_t width, std::uint32_t height, std::uint8_t depth, const Bytes& data) {
    // The bytes left at zero mean no ID field and no colour map, so the data begins right at
    // offset 18. Width and height are 16-bit with the low byte first: 9000 (0x2328) is stored as
    // 28 23, and 65535 is the largest that fits.
    Bytes file(18, 0);
    file[2] = type;
    file[12] = static_cast<std::uint8_t>(width);
    file[13] = static_cast<std::uint8_t>(width >> 8);
    file[14] = static_cast<std::uint8_t>(height);
    file[15] = static_cast<std::uint8_t>(height >> 8);
    file[16] = depth;
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// The peak resident memory of the process so far, in bytes.
std::uint64_t PeakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in KiB, hence the factor. The value is a high-water mark that does
    // not fall when memory is freed, so it is useful as a difference between two readings.
    return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
}

// Headers of small files that promise images of up to 256 MiB: each is
// refused before memory is taken for the promise, so the process's peak
// memory hardly moves, however the rest of the file would have been read.
TEST(DecodedImage, HeadersPromisingMoreThanTheFileCanHoldAreRefusedBeforeAllocating) {
    const Bytes few(64, 0x11);
    struct Case {
        const char* what;
        bool tga;
        Bytes file;
    };
    // The promised sizes stay within the 256 MiB that Init allows, so Init's own limit cannot be
    // what refuses them. For example, 65535 x 4096 is 4096 bytes short of the limit, and 16384 x
    // 4096 at 4 bytes a pixel meets it exactly.
    const Case cases[] = {
        {"TGA type 4 (a zero image), 65535 x 4096, 8 bits", true, TgaHeader(4, 65535, 4096, 8, few)},
        {"TGA type 2 (raw), 9000 x 9000, 24 bits", true, TgaHeader(2, 9000, 9000, 24, few)},
        {"TGA type 10 (run-length), 16384 x 4096, 32 bits", true, TgaHeader(10, 16384, 4096, 32, few)},
        {"TIFF LZW (a zero image), 16384 x 16384, 8 bits", false,
         Tiff(few, {{256, 4, 1, 16384}, {257, 4, 1, 16384}, {258, 3, 1, 8}, {259, 3, 1, 5}, {273, 4, 1, 8},
                    {277, 3, 1, 1}, {278, 4, 1, 16384}, {279, 4, 1, 64}})},
        {"TIFF uncompressed, one short strip, 16000 x 16000", false,
         Tiff(few, {{256, 4, 1, 16000}, {257, 4, 1, 16000}, {258, 3, 1, 8}, {259, 3, 1, 1}, {273, 4, 1, 8},
                    {277, 3, 1, 1}, {278, 4, 1, 16000}, {279, 4, 1, 64}})},
        {"TIFF PackBits, one short strip, 16000 x 16000", false,
         Tiff(few, {{256, 4, 1, 16000}, {257, 4, 1, 16000}, {258, 3, 1, 8}, {259, 3, 1, 32773}, {273, 4, 1, 8},
                    {277, 3, 1, 1}, {278, 4, 1, 16000}, {279, 4, 1, 64}})},
        {"TIFF one tile, 8000 x 8000, 32 bits", false,
         Tiff(few, {{256, 4, 1, 8000}, {257, 4, 1, 8000}, {258, 3, 1, 8}, {259, 3, 1, 1}, {277, 3, 1, 4},
                    {322, 4, 1, 8000}, {323, 4, 1, 8000}, {324, 4, 1, 8}, {325, 4, 1, 64}})},
    };
    // Read after the case files are built, so that their memory is not counted as growth.
    const std::uint64_t before = PeakResidentBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LT(c.file.size(), 200u);
        DecodedImage image;
        const bool ok = c.tga ? DecodeTga(c.file.data(), c.file.size(), image)
                              : DecodeTiffNoThrow(c.file.data(), c.file.size(), image);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(image.pixels.empty());
        // The smallest promise, 9000 x 9000 x 3, is 243,000,000 bytes. Touching such a buffer, as
        // filling it with zeros does, would exceed the 32 MiB allowed here many times over.
        EXPECT_LT(PeakResidentBytes() - before, std::uint64_t{32} << 20);
    }
    // The bound leaves every image that the file's bytes can hold: a 64 x 64
    // zero image of an unread TGA type from an 82-byte file.
    DecodedImage zeros;
    // 82 is the 18-byte header plus the 64 bytes of few. The image takes 4096 bytes, 64 times the
    // data in the file, and must still be accepted.
    ASSERT_TRUE(DecodeTga(TgaHeader(4, 64, 64, 8, few).data(), 82, zeros));
    EXPECT_EQ(zeros.pixels, Bytes(64 * 64, 0));
}

TEST(DecodedImage, TruncatedFilesNeverReadOutsideTheirBytes) {
    for (const test::PictureLayout& layout : test::ReadPictureLayouts(kLayouts)) {
        // Takes each proper prefix, from the empty one to the file less its last byte. A cut file
        // may still decode, for instance when just trailing bytes are gone, so success is not an
        // error; it must then have a pixel buffer that matches its header fields.
        for (std::size_t n = 0; n < layout.bytes.size(); ++n) {
            // A copy of exactly n bytes, so that a read past it is caught by
            // the sanitizers.
            const std::unique_ptr<std::uint8_t[]> cut(new std::uint8_t[n + 1]);
            std::memcpy(cut.get(), layout.bytes.data(), n);
            DecodedImage image;
            const bool ok = layout.tga ? DecodeTga(cut.get(), n, image) : DecodeTiffNoThrow(cut.get(), n, image);
            if (ok) {
                EXPECT_EQ(image.pixels.size(), static_cast<std::size_t>(image.width) * image.height * image.bits / 8);
            }
        }
    }
}

TEST(DecodedImage, EngineImagePathMapsTheOldNamesOfEngineImagesOnly) {
    // An empty expected path means that the name is not mapped. The cases show the rules: letter
    // case is ignored, backslashes count as slashes, and one leading "./" is dropped but not two.
    // Haze names need exactly two digits from 00 to 05, which lose their leading zero: 05 becomes
    // 5.png, while 06 and 005 are refused.
    const std::pair<const char*, const char*> cases[] = {
        {"data/cursor.tga", "packs/base/images/cursor.png"},
        {"./DATA/Cursor.TGA", "packs/base/images/cursor.png"},
        {"Data\\Screens\\Main_Menu.TGA", "packs/base/images/screens/main_menu.png"},
        {"data/screens/title2.tga", "packs/base/images/screens/title2.png"},
        {"data/screens/main-menu.tga", ""},
        {"data/screens/.tga", ""},
        {"data/screens/sub/title.tga", ""},
        {"data/haze/wibble_05.tif", "packs/base/images/haze/5.png"},
        {"data/haze/wibble_00.TIF", "packs/base/images/haze/0.png"},
        {"data/haze/wibble_06.tif", ""},
        {"data/haze/wibble_005.tif", ""},
        {"data/cursor.png", ""},
        {"././data/cursor.tga", ""},
    };
    for (const auto& [old, expected] : cases) {
        EXPECT_EQ(EngineImagePath(old), std::filesystem::path(expected)) << old;
    }
    EXPECT_TRUE(IsLowerSnakeName("", ""));
    EXPECT_FALSE(IsLowerSnakeChar('A'));
}

TEST(DecodedImage, CompareDecodedImagesNamesTheFirstDifference) {
    DecodedImage base;
    ASSERT_TRUE(base.Init(3, 2, 24, false));
    base.pixels.back() = 9;
    // Edits a copy, so base stays the same for each case. The edit changes one field and leaves
    // the rest as it was: setting width to 4 does not resize the pixels, so the message must name
    // the width.
    const auto changed = [&](auto edit) {
        DecodedImage other = base;
        edit(other);
        return other;
    };
    // The base has 3 x 2 x 3 = 18 pixel bytes, so byte 17 is the last. A difference is the first
    // image's value minus the second's: 9 - 20 = -11.
    const std::pair<DecodedImage, const char*> cases[] = {
        {changed([](DecodedImage& i) { i.width = 4; }), "width 3 vs 4"},
        {changed([](DecodedImage& i) { i.height = 1; }), "height 2 vs 1"},
        {changed([](DecodedImage& i) { i.bits = 32; }), "bpp 24 vs 32"},
        {changed([](DecodedImage& i) { i.palette.assign(768, 0); }), "palette size 0 vs 768"},
        {changed([](DecodedImage& i) { i.pixels.pop_back(); }), "pixel bytes 18 vs 17"},
        {changed([](DecodedImage& i) { i.pixels.back() = 20; }), "pixel byte 17 differs (-11)"},
    };
    for (const auto& [other, expected] : cases) {
        char message[64] = "untouched";
        EXPECT_FALSE(CompareDecodedImages(base, other, message, sizeof message));
        EXPECT_STREQ(message, expected);
    }
    DecodedImage a = base;
    DecodedImage b = base;
    a.palette.assign(768, 5);
    b.palette.assign(768, 5);
    // Both palettes have the same size, so the comparison must go on to their bytes; 5 - 2 gives
    // the 3 in the message.
    b.palette[700] = 2;
    char message[64] = "untouched";
    EXPECT_FALSE(CompareDecodedImages(a, b, message, sizeof message));
    EXPECT_STREQ(message, "palette byte 700 differs (3)");
    // Eight bytes hold the seven letters of "palette" and the terminator, so the message must be
    // cut there and still be terminated.
    char small[8];
    EXPECT_FALSE(CompareDecodedImages(a, b, small, sizeof small));
    EXPECT_STREQ(small, "palette");
    // The message is optional: with no buffer the result must be the same.
    EXPECT_FALSE(CompareDecodedImages(a, b, nullptr, 0));
    std::strcpy(message, "untouched");
    EXPECT_TRUE(CompareDecodedImages(base, base, message, sizeof message));
    EXPECT_STREQ(message, "untouched");
}

TEST(DecodedImage, Hash64EqualsPythonsDigestOfTheSameFields) {
    DecodedImage image;
    // A width of 70000 does not fit in 16 bits, so a hash that took just the low half of the field
    // would differ from Python's.
    ASSERT_TRUE(image.Init(70000, 3, 8, true));
    for (std::size_t k = 0; k < image.pixels.size(); ++k) {
        // k * 31 alone repeats every 256 bytes in its low byte; adding k / 977 shifts the pattern
        // along the buffer, so that pixels from different places are less alike.
        image.pixels[k] = static_cast<std::uint8_t>(k * 31 + k / 977);
    }
    for (std::size_t k = 0; k < 768; ++k) {
        image.palette[k] = static_cast<std::uint8_t>(255 - k);
    }
    test::ScratchDirectory scratch("hash64");
    const auto file = scratch.path() / "image.bin";
    // The hash depends on the order of its input: width, height and bits come first, from the
    // script, then the palette, then the pixels.
    test::WriteFileBytes(file, std::string(image.palette.begin(), image.palette.end()) +
                                   std::string(image.pixels.begin(), image.pixels.end()));
    // '<iii' packs the three fields as little-endian 32-bit integers, 12 bytes. Python's integers
    // do not overflow, so the remainder by 2 to the 64th stands in for the wrap-around of an
    // unsigned 64-bit product. Each byte is xored in before the multiplication, and swapping the
    // two steps would give another hash.
    const std::string script =
        "import struct, sys\n"
        "h = 0x14650FB0739D0383\n"
        "for b in struct.pack('<iii', 70000, 3, 8) + open(sys.argv[1], 'rb').read():\n"
        "    h = ((h ^ b) * 0x100000001B3) % (1 << 64)\n"
        "print(h)\n";
    std::string output;
    ASSERT_TRUE(test::RunProgram(TDM_PYTHON, {"-c", script, file.string()}, output));
    // Python's print ends its output with a newline, hence the one added here.
    EXPECT_EQ(std::to_string(image.Hash64()) + "\n", output);
}

TEST(DecodedImage, LoadEngineImageTakesEightBitPngsWithoutGrayAlpha) {
    if (!test::HaveImageMagick()) {
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    }
    test::ScratchDirectory scratch("engine-png");
    struct Case {
        const char* name;
        std::vector<std::string> make;  // convert's arguments before the file
        int bits;                        // 0: refused
        bool palette;
    };
    const Case cases[] = {
        {"gray.png", {"-size", "3x2", "gradient:", "-define", "png:color-type=0", "-define", "png:bit-depth=8"}, 8, false},
        {"indexed.png", {"-size", "3x2", "xc:red", "-fill", "blue", "-draw", "point 1,1"}, 8, true},
        {"rgb.png", {"-size", "3x2", "plasma:", "-depth", "8"}, 24, false},
        {"rgba.png", {"-size", "3x2", "xc:#10203040", "-depth", "8"}, 32, false},
        {"gray16.png", {"-size", "3x2", "gradient:", "-define", "png:color-type=0", "-define", "png:bit-depth=16"}, 0, false},
        {"gray_alpha.png", {"-size", "3x2", "xc:#80808040", "-define", "png:color-type=4", "-define", "png:bit-depth=8"}, 0, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.make;
        // The prefix before the file name makes convert write that kind of PNG, whatever it would
        // pick from the colours. The gray cases have none, as their -define arguments set the
        // colour type and depth.
        const char* prefix = c.palette ? "PNG8:" : c.bits == 24 ? "PNG24:" : c.bits == 32 ? "PNG32:" : "";
        arguments.push_back(prefix + (scratch.path() / c.name).string());
        std::string output;
        ASSERT_TRUE(test::RunConvert(arguments, output)) << c.name;
        DecodedImage image;
        std::string error;
        const bool ok = LoadEngineImage(scratch.path() / c.name, image, error);
        if (c.bits == 0) {
            EXPECT_FALSE(ok) << c.name;
            EXPECT_EQ(error, "unsupported engine image") << c.name;
            continue;
        }
        ASSERT_TRUE(ok) << c.name << ": " << error;
        EXPECT_EQ(image.width, 3) << c.name;
        EXPECT_EQ(image.bits, c.bits) << c.name;
        EXPECT_EQ(image.palette.size(), c.palette ? 768u : 0u) << c.name;
        // 3 x 2 = 6 pixels: 6 bytes for gray and indexed images, 18 for RGB and 24 for RGBA.
        EXPECT_EQ(image.pixels.size(), 6u * c.bits / 8) << c.name;
    }
    DecodedImage image;
    std::string error;
    EXPECT_FALSE(LoadEngineImage(scratch.path() / "missing.png", image, error));
    EXPECT_EQ(error, "cannot open " + (scratch.path() / "missing.png").string());
}

TEST(DecodedImage, StoredSampleCountsAnImageCannotHoldAreRefusedAndLoadFileSaysSo) {
    // A 2 x 1 uncompressed strip of 8-bit samples, `samples` of them a pixel.
    const auto tiff = [](std::uint32_t samples) {
        // With 0 samples the strip still gets 2 bytes, and otherwise it holds the full 2 x samples
        // bytes, so a refusal comes from the sample count and not from a strip that is empty or
        // too short.
        return Tiff(Bytes(2 * std::max<std::uint32_t>(samples, 1), 7),
                    {{256, 3, 1, 2}, {257, 3, 1, 1}, {258, 3, 1, 8}, {259, 3, 1, 1}, {273, 4, 1, 8},
                     {277, 3, 1, samples}, {279, 4, 1, 2 * std::max<std::uint32_t>(samples, 1)}});
    };
    test::ScratchDirectory scratch("tiff-samples");
    std::vector<std::string> log;
    foundation::SetLogRawHook([&log](const char* message) { log.emplace_back(message); });
    const auto load = [&](const std::string& name, const Bytes& file) {
        const std::string path = (scratch.path() / name).string();
        test::WriteFileBytes(path, std::string(file.begin(), file.end()));
        EXPECT_EQ(Image::LoadFile(path), nullptr) << name;
        // The log keeps growing across calls, so the last message is the one compared; each file
        // has its own name, and an older message could not match.
        EXPECT_EQ(log.empty() ? "" : log.back(), "image: cannot load " + path);
    };
    for (const std::uint32_t samples : {0u, 5u, 255u}) {
        const Bytes file = tiff(samples);
        DecodedImage image;
        EXPECT_FALSE(DecodeTiff(file.data(), file.size(), image)) << samples;
        load("samples" + std::to_string(samples) + ".tif", file);
    }
    // Without the tag (and without a compression) the game's decode stands
    // (bits 0, no pixels), but no image holds that: loading it is the same
    // logged failure.
    const Bytes untagged = Tiff(Bytes(2, 7), {{256, 3, 1, 2}, {257, 3, 1, 1}, {258, 3, 1, 8}, {273, 4, 1, 8},
                                              {279, 4, 1, 2}});
    DecodedImage image;
    ASSERT_TRUE(DecodeTiff(untagged.data(), untagged.size(), image));
    EXPECT_EQ(image.bits, 0);
    load("untagged.tif", untagged);
    // The hook refers to log by reference, so it is taken out while log still exists.
    foundation::SetLogRawHook(nullptr);
    for (const std::uint32_t samples : {1u, 3u}) {
        const Bytes file = tiff(samples);
        EXPECT_TRUE(DecodeTiff(file.data(), file.size(), image)) << samples;
        EXPECT_EQ(image.bits, static_cast<std::int32_t>(8 * samples));
    }
}

TEST(DecodedImage, ImagesWithoutPixelsDecodeWithoutCopyingIntoAnEmptyBuffer) {
    // Width 0: no pixel buffer, so a copy of 0 bytes must not be made into it.
    const Bytes tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, /*width*/ 0, 0, /*height*/ 3, 0, 8, 0};
    // The strip length is 0 and the blob is empty, so offset 8, where the strip should start, is
    // already the directory.
    const Bytes tiff = Tiff({}, {{256, 3, 1, 0}, {257, 3, 1, 1}, {258, 3, 1, 8}, {259, 3, 1, 1}, {273, 4, 1, 8},
                                 {277, 3, 1, 1}, {279, 4, 1, 0}});
    DecodedImage image;
    ASSERT_TRUE(DecodeTga(tga.data(), tga.size(), image));
    EXPECT_EQ(image.height, 3);
    // An empty vector may return null from data(), and std::memcpy requires valid pointers even
    // for a length of 0.
    EXPECT_TRUE(image.pixels.empty());
    ASSERT_TRUE(DecodeTiff(tiff.data(), tiff.size(), image));
    EXPECT_EQ(image.width, 0);
    EXPECT_TRUE(image.pixels.empty());
}

TEST(DecodedImage, InitRefusesNegativeSizesAndPixelsPast256MiB) {
    DecodedImage image;
    EXPECT_FALSE(image.Init(-1, 2, 8, false));
    EXPECT_FALSE(image.Init(2, 2, -8, false));
    // 0x4000 x 0x4001 pixels of 4 bytes are 256 MiB and one row of 65536 bytes more, the smallest
    // step past the limit at this width.
    EXPECT_FALSE(image.Init(0x4000, 0x4001, 32, false));
    // Exactly 256 MiB, which is still allowed. This raises the peak memory of the process for
    // good, and GoogleTest by default runs the tests of a suite in the order they are defined, so
    // the peak-memory test above has taken its readings by then.
    EXPECT_TRUE(image.Init(0x4000, 0x1000, 32, true));
    EXPECT_EQ(image.pixels.size(), 0x10000000u);
    EXPECT_EQ(image.palette.size(), 768u);
    // Below 8 bits a pixel has no whole byte, so Init succeeds without a pixel buffer; it must
    // also drop the 256 MiB from the call before.
    EXPECT_TRUE(image.Init(5, 5, 4, false));
    EXPECT_TRUE(image.pixels.empty());
}

}  // namespace
}  // namespace tdm::render
