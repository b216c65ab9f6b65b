/*
 * Exercises the PNG reader on files built byte by byte in memory and on files written by
 * ImageMagick. The hand-built ones are joined from a signature and chunks, each of which can be
 * damaged, moved or left out, and are checked for exact pixels or for the exact refusal message.
 * Others follow the row callbacks, the state of the outputs after a failure, and the memory used
 * when a header claims far more than its data holds. The last group compares decoded pixels with
 * ImageMagick's own reading of the same file.
 */
#include "image/PngReader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fstream>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include "render/ImageMagick.h"
#include "support/TestSupport.h"

namespace tdm::render {
namespace {

// ---- A small PNG writer for inline fixtures: chunks are put together by hand,
// so that each can be broken on purpose.

std::span<const std::uint8_t> Bytes(const std::string& s) {
    // This is a view and not a copy, so the string must outlive the span. A temporary passed
    // inside a call is fine, because it lives until that call's full expression ends.
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The casts keep the low byte of each shifted value, so 300 becomes 00 00 01 2C whatever the
// host's byte order.
std::string BigEndian32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// None of the eight bytes is zero, so building the string from a plain literal keeps them all.
const std::string kSignature = "\x89PNG\r\n\x1a\n";

// The CRC covers the type and the data but not the length in front of them. A chunk is therefore
// 12 bytes plus its data, and an empty one is the shortest possible; several truncation cases
// below depend on these sizes.
std::string Chunk(std::string_view type, std::string_view data) {
    std::string typeAndData = std::string(type) + std::string(data);
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()), static_cast<uInt>(typeAndData.size())));
    return BigEndian32(static_cast<std::uint32_t>(data.size())) + typeAndData + BigEndian32(crc);
}

// The header data is always 13 bytes. The last three default to 0, the only values the reader
// accepts for them here, so a case names them only to break one.
std::string Ihdr(std::uint32_t width, std::uint32_t height, int depth, int colourType, int compression = 0,
                 int filter = 0, int interlace = 0) {
    return Chunk("IHDR", BigEndian32(width) + BigEndian32(height) +
                             std::string{static_cast<char>(depth), static_cast<char>(colourType),
                                         static_cast<char>(compression), static_cast<char>(filter),
                                         static_cast<char>(interlace)});
}

// The buffer starts at zlib's worst-case size, and compress2 then stores the real length in size.
// Without the resize, zero bytes would follow the stream inside the chunk.
std::string Zlib(std::string_view raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                        reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 9),
              Z_OK);
    out.resize(size);
    return out;
}

// An end chunk with no data, 12 bytes long; the truncation cases use its size to count back from
// the end of a file.
const std::string kIend = Chunk("IEND", "");

// A whole 8-bit gray file from its filtered rows (filter byte first in each).
std::string GrayPng(std::uint32_t width, std::uint32_t height, std::string_view filteredRows) {
    // Nothing here checks that the rows hold height * (width + 1) bytes, which lets a refusal case
    // pass a stream that is too short.
    return kSignature + Ihdr(width, height, 8, 0) + Chunk("IDAT", Zlib(filteredRows)) + kIend;
}

// Builds the string value by value, so zero bytes are kept where a plain literal would end at the
// first one.
std::string Raw(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) {
        s.push_back(static_cast<char>(v));
    }
    return s;
}

// A 2 x 2 gray image, unfiltered: 1, 2 / 3, 4.
const std::string kRows2x2 = Raw({0, 1, 2, 0, 3, 4});

std::vector<std::uint8_t> Pixels(std::initializer_list<int> values) {
    std::vector<std::uint8_t> v;
    for (int x : values) {
        v.push_back(static_cast<std::uint8_t>(x));
    }
    return v;
}

// ---- Files that decode.

struct GoodCase {
    const char* what;
    std::string file;
    std::int32_t width, height, channels, bitDepth;
    bool indexed;
    std::vector<std::uint8_t> pixels;
    std::size_t paletteEntries;  // non-zero entries expected at the front; 0 with an empty palette
};

TEST(PngReaderTest, DecodesWellFormedVariants) {
    const std::string idat = Chunk("IDAT", Zlib(kRows2x2));
    // The same compressed stream without its chunk frame, so that it can be dealt out over three
    // IDAT chunks: bytes 0 to 2, bytes 3 to 6 and the rest. The reader has to join them before
    // inflating.
    const std::string z = Zlib(kRows2x2);
    std::string badCrc = idat;
    // The CRC is the end of the chunk, so this damages the checksum alone and leaves the pixel
    // data whole. The reader is expected to accept it.
    badCrc.back() ^= 0x55;
    const std::string palette3 = Chunk("PLTE", Raw({9, 8, 7}));
    // The filters work on bytes at a distance of one whole pixel. In the 16-bit case that is two
    // bytes, so 01 01 is added to 12 34 and gives 13 35. In the wrapping case 200 + 100 = 300 is
    // stored as 44, and in the next row 60 + 200 = 260 becomes 4 and 1 + 44 gives 45. The widest
    // row takes 16385 bytes because of its filter byte, and the tallest column takes two bytes a
    // row.
    const GoodCase cases[] = {
        {"plain", GrayPng(2, 2, kRows2x2), 2, 2, 1, 8, false, Pixels({1, 2, 3, 4}), 0},
        {"wrong CRC and bytes after IEND",
         kSignature + Ihdr(2, 2, 8, 0) + badCrc + kIend + "trailing garbage", 2, 2, 1, 8, false,
         Pixels({1, 2, 3, 4}), 0},
        {"IDAT split around other chunks",
         kSignature + Ihdr(2, 2, 8, 0) + Chunk("IDAT", z.substr(0, 3)) +
             Chunk("tEXt", std::string("Title\0Beach", 11)) + Chunk("IDAT", z.substr(3, 4)) +
             Chunk("gAMA", BigEndian32(45455)) + Chunk("IDAT", z.substr(7)) + kIend,
         2, 2, 1, 8, false, Pixels({1, 2, 3, 4}), 0},
        {"palette image without PLTE", kSignature + Ihdr(2, 2, 8, 3) + idat + kIend, 2, 2, 1, 8, true,
         Pixels({1, 2, 3, 4}), 0},
        {"PLTE of one entry, on a gray image", kSignature + Ihdr(2, 2, 8, 0) + palette3 + idat + kIend, 2, 2,
         1, 8, false, Pixels({1, 2, 3, 4}), 1},
        {"later PLTE replaces",
         kSignature + Ihdr(2, 2, 8, 3) + Chunk("PLTE", Raw({1, 1, 1, 2, 2, 2})) + palette3 + idat + kIend, 2,
         2, 1, 8, true, Pixels({1, 2, 3, 4}), 1},
        {"16-bit gray keeps the high byte first",
         kSignature + Ihdr(2, 1, 16, 0) + Chunk("IDAT", Zlib(Raw({1, 0x12, 0x34, 0x01, 0x01}))) + kIend, 2, 1,
         1, 16, false, Pixels({0x12, 0x34, 0x13, 0x35}), 0},
        {"widest row", GrayPng(16384, 1, std::string(16385, '\0')), 16384, 1, 1, 8, false,
         std::vector<std::uint8_t>(16384, 0), 0},
        {"tallest column", GrayPng(1, 16384, std::string(2 * 16384, '\0')), 1, 16384, 1, 8, false,
         std::vector<std::uint8_t>(16384, 0), 0},
        // Filter arithmetic on bytes, modulo 256. Sub: 200, 200+100. Up over row 0.
        {"sub and up wrap", GrayPng(2, 2, Raw({1, 200, 100, 2, 60, 1})), 2, 2, 1, 8, false,
         Pixels({200, 44, 4, 45}), 0},
        // Average: row 0 from the left only (floor((a + 0) / 2)); row 1 floor((a + b) / 2) without overflow.
        {"average", GrayPng(2, 2, Raw({3, 200, 0, 3, 1, 0})), 2, 2, 1, 8, false, Pixels({200, 100, 101, 100}),
         0},
        // Paeth ties. Row 0: 20, 10. Row 1, pixel 0: only b = 20 above, predictor 20, +20 = 40.
        // Pixel 1: a = 40, b = 10, c = 20: pa = pc = 10 < pb = 20, the left byte wins: 40 + 0.
        {"paeth: left wins a tie with the upper-left", GrayPng(2, 2, Raw({0, 20, 10, 4, 20, 0})), 2, 2, 1, 8,
         false, Pixels({20, 10, 40, 40}), 0},
        // Row 0: 10, 30. Row 1, pixel 0: predictor b = 10, 246 + 10 = 0. Pixel 1: a = 0, b = 30, c = 10:
        // pb = pc = 10 < pa = 20, the byte above wins: 30 + 5.
        {"paeth: above wins a tie with the upper-left", GrayPng(2, 2, Raw({0, 10, 30, 4, 246, 5})), 2, 2, 1,
         8, false, Pixels({10, 30, 0, 35}), 0},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.what);
        PngImage image;
        std::string error;
        ASSERT_TRUE(ReadPng(Bytes(c.file), image, error)) << error;
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.channels, c.channels);
        EXPECT_EQ(image.bitDepth, c.bitDepth);
        EXPECT_EQ(image.indexed, c.indexed);
        EXPECT_EQ(image.pixels, c.pixels);
        // The cases that expect a palette all end up with the single entry 9, 8, 7, so one
        // expected array serves them; the count only tells whether there is one.
        if (c.paletteEntries == 0) {
            EXPECT_TRUE(image.palette.empty());
        } else {
            // A palette is always 256 triples, with zeros after the entries the file gave. In the
            // replacement case this also proves that the second entry of the earlier PLTE is gone.
            std::vector<std::uint8_t> expected(768, 0);
            expected[0] = 9, expected[1] = 8, expected[2] = 7;
            EXPECT_EQ(image.palette, expected);
        }
    }
}

// ---- Files that are refused, each with its one line.

struct BadCase {
    const char* what;
    std::string file;
    const char* message;
};

TEST(PngReaderTest, RefusesBrokenAndUnsupportedFilesWithTheirMessage) {
    const std::string head = kSignature + Ihdr(2, 2, 8, 0);
    const std::string idat = Chunk("IDAT", Zlib(kRows2x2));
    // A whole, valid file that the truncation cases cut, so that the cut is the only thing wrong
    // with them.
    const std::string good = head + idat + kIend;
    std::string badLength = head + idat;
    badLength += BigEndian32(1) + "IEND";  // announces a byte that is not there
    // The sizes sit right at the edges. The header cut keeps 11 bytes after the signature, one
    // less than the shortest chunk; the body cut drops the end chunk and three of the four CRC
    // bytes before it. A width of 16385 is one above the widest row accepted earlier, and 771
    // bytes are 257 palette entries. The last case has two faults, a bad filter and a missing
    // byte, and must report the size: the inflated length is judged before any filter.
    const BadCase cases[] = {
        {"empty", "", "not a PNG file"},
        {"seven bytes of signature", kSignature.substr(0, 7), "not a PNG file"},
        {"wrong signature", "\x89PNG\r\n\x1a\r" + good.substr(8), "not a PNG file"},
        {"nothing after the signature", kSignature, "truncated PNG chunk"},
        {"chunk header cut", good.substr(0, 8 + 11), "truncated PNG chunk"},
        {"chunk body cut", good.substr(0, good.size() - kIend.size() - 3), "truncated PNG chunk"},
        {"length beyond the end", badLength, "truncated PNG chunk"},
        {"all data but no IEND", head + idat, "truncated PNG chunk"},
        {"IHDR of 12 bytes", kSignature + Chunk("IHDR", std::string(12, '\0')) + idat + kIend,
         "bad PNG header chunk"},
        {"second IHDR", head + Ihdr(2, 2, 8, 0) + idat + kIend, "bad PNG header chunk"},
        {"zero width", kSignature + Ihdr(0, 2, 8, 0) + idat + kIend, "PNG size out of range"},
        {"zero height", kSignature + Ihdr(2, 0, 8, 0) + idat + kIend, "PNG size out of range"},
        {"width 16385", kSignature + Ihdr(16385, 1, 8, 0) + idat + kIend, "PNG size out of range"},
        {"height 2^32-1", kSignature + Ihdr(1, 0xFFFFFFFF, 8, 0) + idat + kIend, "PNG size out of range"},
        {"4-bit gray", kSignature + Ihdr(2, 2, 4, 0) + idat + kIend,
         "unsupported PNG bit depth or colour type"},
        {"1-bit palette", kSignature + Ihdr(2, 2, 1, 3) + idat + kIend,
         "unsupported PNG bit depth or colour type"},
        {"16-bit RGB", kSignature + Ihdr(2, 2, 16, 2) + idat + kIend,
         "unsupported PNG bit depth or colour type"},
        {"16-bit gray+alpha", kSignature + Ihdr(2, 2, 16, 4) + idat + kIend,
         "unsupported PNG bit depth or colour type"},
        {"16-bit RGBA", kSignature + Ihdr(2, 2, 16, 6) + idat + kIend,
         "unsupported PNG bit depth or colour type"},
        {"colour type 5", kSignature + Ihdr(2, 2, 8, 5) + idat + kIend,
         "unsupported PNG bit depth or colour type"},
        {"Adam7 interlace", kSignature + Ihdr(2, 2, 8, 0, 0, 0, 1) + idat + kIend,
         "unsupported PNG compression, filter method or interlace"},
        {"compression method 1", kSignature + Ihdr(2, 2, 8, 0, 1, 0, 0) + idat + kIend,
         "unsupported PNG compression, filter method or interlace"},
        {"filter method 1", kSignature + Ihdr(2, 2, 8, 0, 0, 1, 0) + idat + kIend,
         "unsupported PNG compression, filter method or interlace"},
        {"PLTE before IHDR", kSignature + Chunk("PLTE", Raw({1, 2, 3})) + Ihdr(2, 2, 8, 3) + idat + kIend,
         "bad PNG palette"},
        {"empty PLTE", head + Chunk("PLTE", "") + idat + kIend, "bad PNG palette"},
        {"PLTE of 257 entries", head + Chunk("PLTE", std::string(771, '\1')) + idat + kIend,
         "bad PNG palette"},
        {"PLTE not of triples", head + Chunk("PLTE", "abcd") + idat + kIend, "bad PNG palette"},
        {"IDAT before IHDR", kSignature + idat + Ihdr(2, 2, 8, 0) + kIend,
         "PNG image data before the header"},
        {"IEND first", kSignature + kIend, "PNG without image data"},
        {"no IDAT", head + kIend, "PNG without image data"},
        {"empty IDAT", head + Chunk("IDAT", "") + kIend, "PNG without image data"},
        {"one byte short", head + Chunk("IDAT", Zlib(kRows2x2.substr(1))) + kIend,
         "PNG image data does not inflate to the image size"},
        {"one byte over", head + Chunk("IDAT", Zlib(kRows2x2 + '\0')) + kIend,
         "PNG image data does not inflate to the image size"},
        {"not a zlib stream", head + Chunk("IDAT", "\x01\x02\x03\x04\x05\x06") + kIend,
         "PNG image data does not inflate to the image size"},
        {"zlib stream cut", head + Chunk("IDAT", Zlib(kRows2x2).substr(0, 5)) + kIend,
         "PNG image data does not inflate to the image size"},
        {"filter 5 on the last row after a good one", GrayPng(2, 2, Raw({0, 1, 2, 5, 3, 4})),
         "unrecognized PNG filter"},
        {"filter 255 on the first row", GrayPng(2, 2, Raw({255, 1, 2, 0, 3, 4})), "unrecognized PNG filter"},
        {"bad filter in a stream one byte short", GrayPng(2, 2, Raw({9, 1, 2, 0, 3})),
         "PNG image data does not inflate to the image size"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        PngImage image;
        std::string error;
        EXPECT_FALSE(ReadPng(Bytes(c.file), image, error));
        // The whole message is compared, so a file that is refused for some other reason than the
        // intended one still fails the test.
        EXPECT_EQ(error, c.message);
    }
}

// The rows of ReadPngRows are ReadPng's pixels, in order; a refused header
// stops before any row, with the caller's error left alone.
TEST(PngReaderTest, RowsArriveInOrderAfterTheHeaderIsAccepted) {
    constexpr std::uint32_t kWidth = 37;
    constexpr std::uint32_t kHeight = 29;
    std::string rows;
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        // The bytes after it are taken as filtered data, so any values make a valid row and the
        // decoded ones are not known in advance. ReadPng's result serves as the expected image.
        rows.push_back(static_cast<char>(y % 5));  // every filter in turn
        for (std::uint32_t x = 0; x < kWidth * 3; ++x) {
            rows.push_back(static_cast<char>((x * 11 + y * 7 + (x * y >> 3)) & 0xFF));
        }
    }
    const std::string file = kSignature + Ihdr(kWidth, kHeight, 8, 2) + Chunk("IDAT", Zlib(rows)) + kIend;
    PngImage whole;
    std::string error;
    ASSERT_TRUE(ReadPng(Bytes(file), whole, error)) << error;

    std::vector<std::uint8_t> pixels;
    std::vector<std::int32_t> order;
    PngImage seen;
    // The header is copied here to show below that the size and channels are known at this point
    // while no pixels are.
    const auto accept = [&](const PngImage& header) {
        seen = header;
        return true;
    };
    const auto row = [&](std::int32_t y, const std::uint8_t* bytes) {
        order.push_back(y);
        // Each row is 37 * 3 = 111 bytes, already unfiltered and without its filter byte. They are
        // copied during the call, so the test does not depend on the pointer staying valid
        // afterwards.
        pixels.insert(pixels.end(), bytes, bytes + kWidth * 3);
    };
    ASSERT_TRUE(ReadPngRows(Bytes(file), accept, row, error)) << error;
    EXPECT_EQ(pixels, whole.pixels);
    EXPECT_EQ(order.size(), kHeight);
    // Sorted order alone would allow a repeated row; together with the row count and the pixel
    // comparison it means rows 0 to 28, once each.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()) && order.front() == 0);
    EXPECT_EQ(seen.width, 37);
    EXPECT_EQ(seen.channels, 3);
    EXPECT_TRUE(seen.pixels.empty());

    error = "the caller's";
    // The same row callback is used again, so the old numbers must go before an empty list can
    // prove that no row arrived.
    order.clear();
    EXPECT_FALSE(ReadPngRows(Bytes(file), [](const PngImage&) { return false; }, row, error));
    EXPECT_EQ(error, "the caller's");
    EXPECT_TRUE(order.empty());
}

// Every prefix of a good file is refused cleanly (and under the sanitizers,
// without reading past it).
TEST(PngReaderTest, EveryTruncationFailsCleanly) {
    // The three rows use filters 0, 1 and 2. Even the longest prefix, which lacks only the last
    // byte of the end chunk's CRC, has to be refused.
    const std::string file = GrayPng(3, 3, Raw({0, 1, 2, 3, 1, 4, 5, 6, 2, 7, 8, 9}));
    for (std::size_t size = 0; size < file.size(); ++size) {
        // A copy of exactly the prefix's size lets a sanitizer catch a read one byte past it; a
        // view into the full file would still have valid memory there.
        const std::vector<std::uint8_t> prefix(file.begin(),
                                               file.begin() + static_cast<std::ptrdiff_t>(size));
        PngImage image;
        std::string error;
        EXPECT_FALSE(ReadPng(prefix, image, error)) << size;
        EXPECT_FALSE(error.empty()) << size;
    }
}

// The record starts with leftovers of an earlier image. The input fails at the signature, so the
// fields can be empty afterwards only if they are reset before the first check.
TEST(PngReaderTest, ReadPngResetsTheRecordFirst) {
    PngImage image;
    image.width = 7;
    image.pixels = {1, 2, 3};
    image.palette = {4};
    image.indexed = true;
    std::string error;
    EXPECT_FALSE(ReadPng(Bytes(std::string("nope")), image, error));
    EXPECT_EQ(image.width, 0);
    EXPECT_TRUE(image.pixels.empty());
    EXPECT_TRUE(image.palette.empty());
    EXPECT_FALSE(image.indexed);
}

// An image whose rows outgrow the inflater's first output blocks many times
// over decodes to exactly its rows.
TEST(PngReaderTest, LargeImageDecodesWhileItsRowsGrow) {
    // Each row is 1200 pixel bytes and a filter byte, so the stream inflates to 300 * 1201 =
    // 360300 bytes.
    constexpr std::uint32_t kSide = 300;
    std::string rows;
    std::vector<std::uint8_t> expected;
    for (std::uint32_t y = 0; y < kSide; ++y) {
        // With filter 0 the stored bytes are the pixels themselves, so the expected values can be
        // gathered in the same loop.
        rows.push_back('\0');
        for (std::uint32_t x = 0; x < kSide * 4; ++x) {
            const auto value = static_cast<std::uint8_t>((x * 7 + y * 13 + (x * y >> 5)) & 0xFF);
            rows.push_back(static_cast<char>(value));
            expected.push_back(value);
        }
    }
    const std::string file = kSignature + Ihdr(kSide, kSide, 8, 6) + Chunk("IDAT", Zlib(rows)) + kIend;
    PngImage image;
    std::string error;
    ASSERT_TRUE(ReadPng(Bytes(file), image, error)) << error;
    EXPECT_EQ(image.pixels, expected);
}

// The resident size of this process in KiB, from /proc/self/statm.
long ResidentKib() {
    // The first two numbers are the total and the resident pages, and a 4096-byte page counts as 4
    // KiB. If the file cannot be read, the result is 0.
    std::ifstream statm("/proc/self/statm");
    long total_pages = 0;
    long resident_pages = 0;
    statm >> total_pages >> resident_pages;
    return resident_pages * (sysconf(_SC_PAGESIZE) / 1024);
}

// A 69-byte file that claims 16384 x 16384 RGBA is refused with its usual
// message without first costing the memory of such an image. The decode runs
// in a child process, whose peak resident size (from wait4) is compared with
// the size the child started from, this process's at the fork.
TEST(PngReaderTest, DeclaredSizeCostsMemoryOnlyAsItsDataArrives) {
    const std::string file =
        kSignature + Ihdr(16384, 16384, 8, 6) + Chunk("IDAT", Zlib(std::string(4, '\0'))) + kIend;
    // That is 8 bytes of signature, 25 of header, 24 of image data and 12 of end chunk. The
    // picture it claims would take 16384 * 16384 * 4 bytes, which is 1 GiB.
    ASSERT_EQ(file.size(), 69u);

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Taken just before the fork, because the child starts with these pages resident and its peak
    // includes them.
    const long resident_before = ResidentKib();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        PngImage image;
        std::string error;
        // The child cannot report through the test framework, whose state is a copy there, so it
        // sends its outcome back as text.
        const std::string report = ReadPng(Bytes(file), image, error) ? "decoded" : error;
        const ssize_t written = write(fds[1], report.data(), report.size());
        // _exit leaves without running exit handlers or flushing the output buffers copied from
        // the parent, which would print their contents twice.
        _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
    }
    // The parent has to close its own write end: while it stays open, the read loop below would
    // not see the end of the data and would wait for ever.
    close(fds[1]);
    std::string report;
    char buffer[256];
    // Ends on 0, when the child has closed its end, or on -1 after an error.
    for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) {
        report.append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child; getrusage for children would mix in others that ran
    // before.
    ASSERT_EQ(wait4(child, &status, 0, &usage), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(report, "PNG image data does not inflate to the image size");
    // On Linux ru_maxrss is in KiB, so the bound is 16 MiB, far below the 1 GiB the header claims.
    EXPECT_LT(usage.ru_maxrss - resident_before, 16 * 1024) << "peak KiB above the start";
}

TEST(PngReaderTest, IndexedReaderTakesOnlyEightBitGrayAndPalette) {
    const std::string idat = Chunk("IDAT", Zlib(kRows2x2));
    const std::string palette = kSignature + Ihdr(2, 2, 8, 3) + Chunk("PLTE", Raw({1, 2, 3})) + idat + kIend;
    std::int32_t width = -1;
    std::int32_t height = -1;
    // Longer than the four pixels to come, so the comparison also shows that the old contents are
    // replaced and not just overwritten at the front.
    std::vector<std::uint8_t> pixels = {9, 9, 9, 9, 9, 9, 9};
    std::string error;
    ASSERT_TRUE(ReadPngIndexed(Bytes(palette), width, height, pixels, error)) << error;
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(pixels, Pixels({1, 2, 3, 4}));

    // Both files are valid and inflate to the right size: 1 + 2 * 2 = 5 bytes for the 16-bit row,
    // and two rows of 1 + 2 bytes for gray with alpha. Only their pixel form is refused.
    const std::string refused[] = {
        kSignature + Ihdr(2, 1, 16, 0) + Chunk("IDAT", Zlib(Raw({0, 1, 2, 3, 4}))) + kIend,
        kSignature + Ihdr(1, 2, 8, 4) + idat + kIend,
    };
    for (const std::string& file : refused) {
        // Set back to -1 for each file, to show that a refusal leaves the size alone; the pixels
        // must still be those of the successful read above.
        width = height = -1;
        EXPECT_FALSE(ReadPngIndexed(Bytes(file), width, height, pixels, error));
        EXPECT_EQ(error, "PNG is not an 8-bit gray or palette image");
        EXPECT_EQ(width, -1);
        EXPECT_EQ(pixels, Pixels({1, 2, 3, 4}));
    }
    // A failure of the PNG reading itself keeps its own message and is not turned into the one
    // about the pixel form.
    EXPECT_FALSE(ReadPngIndexed(Bytes(kSignature), width, height, pixels, error));
    EXPECT_EQ(error, "truncated PNG chunk");
}

// ---- Agreement with an independent decoder on files an independent encoder wrote.

struct Kind {
    const char* name;
    std::vector<std::string> convertArguments;  // from the RGBA source to this kind
    std::int32_t channels;
    std::int32_t bitDepth;
    bool indexed;
    int lastFilter;  // the encoder writes palette images unfiltered whatever it is asked
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of Kind.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Kind& kind, std::ostream* os) {
    *os << kind.name;
}

class PngAgreesWithImageMagick : public testing::TestWithParam<Kind> {};

// Our decoded pixels as 8-bit RGBA, the form ImageMagick prints.
std::string AsRgba(const PngImage& image) {
    // This is for 8-bit images only: a 16-bit gray pixel is two bytes, and only the first would be
    // used. Forms without alpha get 255.
    std::string rgba;
    const std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = image.pixels.data() + i * static_cast<std::size_t>(image.channels);
        std::array<std::uint8_t, 4> out{};
        if (image.indexed) {
            // A pixel is an index of a triple: index 5 reads palette bytes 15, 16 and 17. The
            // largest index, 255, ends at byte 767, so the full 768-byte palette must be there.
            out = {image.palette[3 * p[0]], image.palette[3 * p[0] + 1], image.palette[3 * p[0] + 2], 255};
        } else if (image.channels == 1) {
            out = {p[0], p[0], p[0], 255};
        } else if (image.channels == 2) {
            out = {p[0], p[0], p[0], p[1]};
        } else if (image.channels == 3) {
            out = {p[0], p[1], p[2], 255};
        } else {
            out = {p[0], p[1], p[2], p[3]};
        }
        rgba.append(reinterpret_cast<const char*>(out.data()), 4);
    }
    return rgba;
}

TEST_P(PngAgreesWithImageMagick, PixelForPixelUnderEveryFilterChoice) {
    if (!test::HaveImageMagick()) {
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    }
    const Kind& kind = GetParam();
    const test::ScratchDirectory scratch("png");
    const std::string source = (scratch.path() / "source.png").string();
    std::string output;
    // A noisy colour image with a noisy alpha, odd-sized so rows do not align.
    ASSERT_TRUE(test::RunConvert({"-size",          "53x37",       "-seed",          "5",
                                  "plasma:fractal", "(",           "-size",          "53x37",
                                  "-seed",          "9",           "plasma:fractal", "-colorspace",
                                  "gray",           ")",           "-alpha",         "off",
                                  "-compose",       "CopyOpacity", "-composite",     "PNG32:" + source},
                                 output));
    // The quality's last digit picks the row filter: 0-4 one for all rows, 5 adaptive.
    for (int filter = 0; filter <= kind.lastFilter; ++filter) {
        SCOPED_TRACE(filter);
        const std::string file = (scratch.path() / ("kind" + std::to_string(filter) + ".png")).string();
        std::vector<std::string> arguments = {source};
        arguments.insert(arguments.end(), kind.convertArguments.begin(), kind.convertArguments.end());
        // convert applies its options in order to the image read before them, so the source comes
        // first, then the conversion, and the output file last.
        arguments.insert(arguments.end(), {"-quality", std::to_string(90 + filter), file});
        ASSERT_TRUE(test::RunConvert(arguments, output));

        const std::string bytes = test::ReadFileBytes(file);
        PngImage image;
        std::string error;
        ASSERT_TRUE(ReadPng(Bytes(bytes), image, error)) << error;
        // These are assertions because the comparison below walks the pixels by this size and
        // channel count.
        ASSERT_EQ(image.width, 53);
        ASSERT_EQ(image.height, 37);
        ASSERT_EQ(image.channels, kind.channels);
        ASSERT_EQ(image.bitDepth, kind.bitDepth);
        ASSERT_EQ(image.indexed, kind.indexed);
        std::string reference;
        // 16-bit gray is compared in raw form, since going through 8-bit RGBA would lose the low
        // bytes. MSB order matches the reader, which keeps the high byte first.
        if (kind.bitDepth == 16) {
            ASSERT_TRUE(test::RunConvert({file, "-depth", "16", "-endian", "MSB", "gray:-"}, reference));
            EXPECT_EQ(std::string(image.pixels.begin(), image.pixels.end()), reference);
        } else {
            ASSERT_TRUE(test::RunConvert({file, "-depth", "8", "rgba:-"}, reference));
            // The size is checked first, so that a wrong output form shows up as such and not as a
            // long pixel mismatch.
            ASSERT_EQ(reference.size(), 53u * 37u * 4u);
            EXPECT_EQ(AsRgba(image), reference);
        }
    }
}

// The png: defines fix the stored colour type and depth, which the encoder might otherwise choose
// from the image's content. The palette kind asks for 200 colours, too many for 4-bit indices and
// within the 256 that 8 bits can address.
const Kind kKinds[] = {
    {"gray",
     {"-alpha", "off", "-colorspace", "gray", "-define", "png:color-type=0", "-define", "png:bit-depth=8"},
     1,
     8,
     false,
     5},
    {"gray16",
     {"-alpha", "off", "-colorspace", "gray", "-depth", "16", "-define", "png:color-type=0", "-define",
      "png:bit-depth=16"},
     1,
     16,
     false,
     5},
    {"graya",
     {"-colorspace", "gray", "-define", "png:color-type=4", "-define", "png:bit-depth=8"},
     2,
     8,
     false,
     5},
    {"palette",
     {"-alpha", "off", "-colors", "200", "-define", "png:color-type=3", "-define", "png:bit-depth=8"},
     1,
     8,
     true,
     0},
    {"rgb", {"-alpha", "off", "-define", "png:color-type=2", "-define", "png:bit-depth=8"}, 3, 8, false, 5},
    {"rgba", {"-define", "png:color-type=6", "-define", "png:bit-depth=8"}, 4, 8, false, 5},
};

INSTANTIATE_TEST_SUITE_P(Kinds, PngAgreesWithImageMagick, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<Kind>& info) {
                             // googletest requires these names to be unique and made of letters,
                             // digits and underscores, so a new kind's name has to keep to that.
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tdm::render
