// The PNG writer of 16-bit frames: the stored-block zlib layout, the channel
// widening and the refusals, byte for byte; random frames against pngcheck,
// python3's zlib and ImageMagick (png16_check.py).
#include "image/WritePng16.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/resource.h>

#include "image/PngChunks.h"
#include "image/PngChunks_internal.h"
#include "image/WritePng16_internal.h"
#include "support/TestScale.h"
#include "support/TestSupport.h"

namespace tdm::image {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t BigEndian(const Bytes& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// The IDAT data of a file the writer made (signature, IHDR of 25 bytes, IDAT).
Bytes ZlibStream(const Bytes& file) {
    const std::size_t at = 8 + 25;
    EXPECT_EQ(std::string(file.begin() + at + 4, file.begin() + at + 8), "IDAT");
    const std::uint32_t length = BigEndian(file, at);
    return Bytes(file.begin() + at + 8, file.begin() + at + 8 + length);
}

struct StoredBlock {
    bool final = false;
    std::size_t length = 0;
};

// The stored blocks of a zlib stream and the raw bytes they carry.
std::vector<StoredBlock> Blocks(const Bytes& zlib, Bytes& raw) {
    std::vector<StoredBlock> blocks;
    std::size_t at = 2;
    for (;;) {
        const std::size_t length = zlib[at + 1] | (zlib[at + 2] << 8);
        const std::size_t complement = zlib[at + 3] | (zlib[at + 4] << 8);
        EXPECT_EQ(length ^ 0xFFFF, complement);
        blocks.push_back({zlib[at] == 1, length});
        raw.insert(raw.end(), zlib.begin() + at + 5, zlib.begin() + at + 5 + length);
        at += 5 + length;
        if (zlib[at - 5 - length] != 0) {
            break;
        }
    }
    EXPECT_EQ(at + 4, zlib.size());
    return blocks;
}

Bytes RandomBytes(std::mt19937& random, std::size_t n) {
    Bytes bytes(n);
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

Bytes Encode(const std::vector<std::uint16_t>& pixels, int width, int height, int stride) {
    Bytes file;
    EXPECT_TRUE(EncodePng16(pixels.data(), width, height, stride, file)) << width << "x" << height;
    return file;
}

TEST(WritePng16, OneWhitePixelIsItsThreeFullBytesAfterFilterNone) {
    const Bytes file = Encode({0x7FFF}, 1, 1, 1);
    Bytes raw;
    const Bytes zlib = ZlibStream(file);
    EXPECT_EQ(zlib[0], 0x78);
    EXPECT_EQ(zlib[1], 0x01);
    Blocks(zlib, raw);
    EXPECT_EQ(raw, (Bytes{0x00, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(BigEndian(zlib, zlib.size() - 4), adler32(1, raw.data(), static_cast<uInt>(raw.size())));
    // Bit 15 is ignored.
    EXPECT_EQ(Encode({0xFFFF}, 1, 1, 1), file);
}

TEST(WritePng16, TheFileIsSignatureHeaderOneIdatAndIendWithTheirCrcs) {
    const Bytes file = Encode({0x1234, 0x4321, 0x0001, 0x7C00, 0x03E0, 0x001F}, 3, 2, 3);
    ASSERT_GE(file.size(), 8u + 25 + 12 + 12);
    EXPECT_TRUE(std::equal(kPngSignature.begin(), kPngSignature.end(), file.begin()));
    std::size_t at = 8;
    std::vector<std::string> kinds;
    while (at < file.size()) {
        const std::uint32_t length = BigEndian(file, at);
        kinds.emplace_back(file.begin() + at + 4, file.begin() + at + 8);
        const std::uint32_t crc = crc32(0, file.data() + at + 4, 4 + length);
        EXPECT_EQ(BigEndian(file, at + 8 + length), crc) << kinds.back();
        at += 12 + length;
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    EXPECT_EQ(Bytes(file.begin() + 16, file.begin() + 29),
              (Bytes{0, 0, 0, 3, 0, 0, 0, 2, 8, 2, 0, 0, 0}));
}

struct LayoutCase {
    const char* what;
    int width;
    int height;
    std::vector<std::size_t> blocks;  // the stored blocks' lengths
};

TEST(WritePng16, RawRowsAreSplitIntoStoredBlocksOfAtMost65535Bytes) {
    std::vector<std::size_t> eight_hundred(21, 65535);
    eight_hundred.push_back(64365);
    const std::vector<LayoutCase> cases = {
        {"800 x 600", 800, 600, eight_hundred},
        {"one block exactly", 28, 771, {65535}},  // 771 rows of 85 bytes
        {"one byte over a block", 1, 16384, {65535, 1}},  // 4 * 16384 = 65536
        {"height 0", 5, 0, {0}},
    };
    for (const LayoutCase& c : cases) {
        const std::vector<std::uint16_t> pixels(static_cast<std::size_t>(c.width) * c.height, 0x5555);
        const Bytes zlib = ZlibStream(Encode(pixels, c.width, c.height, c.width));
        Bytes raw;
        const std::vector<StoredBlock> blocks = Blocks(zlib, raw);
        std::vector<std::size_t> lengths;
        for (std::size_t k = 0; k < blocks.size(); ++k) {
            lengths.push_back(blocks[k].length);
            EXPECT_EQ(blocks[k].final, k + 1 == blocks.size()) << c.what << " block " << k;
        }
        EXPECT_EQ(lengths, c.blocks) << c.what;
        EXPECT_EQ(raw.size(), static_cast<std::size_t>(c.height) * (1 + 3 * c.width)) << c.what;
        uLongf size = static_cast<uLongf>(raw.size());
        Bytes inflated(raw.size() + 1);
        ASSERT_EQ(uncompress(inflated.data(), &size, zlib.data(), static_cast<uLong>(zlib.size())), Z_OK) << c.what;
        inflated.resize(size);
        EXPECT_EQ(inflated, raw) << c.what;
    }
}

TEST(WritePng16, HeightZeroIsOneEmptyFinalBlockAndAdlerOne) {
    const Bytes zlib = ZlibStream(Encode({}, 7, 0, 7));
    EXPECT_EQ(zlib, (Bytes{0x78, 0x01, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x01}));
}

TEST(WritePng16, EachFiveBitChannelBecomesEightBitsAndAStrideSkipsTheRowsTail) {
    // Red 16, green 1, blue 31, then red 0 green 31 blue 16; the stride's
    // extra pixel (0x7FFF) is never shown.
    const std::uint16_t a = (16 << 10) | (1 << 5) | 31;
    const std::uint16_t b = (0 << 10) | (31 << 5) | 16;
    const Bytes zlib = ZlibStream(Encode({a, b, 0x7FFF, b, a, 0x7FFF}, 2, 2, 3));
    Bytes raw;
    Blocks(zlib, raw);
    EXPECT_EQ(raw, (Bytes{0, 132, 8, 255, 0, 255, 132, 0, 0, 255, 132, 132, 8, 255}));
}

TEST(WritePng16, RefusedSizesWriteNothing) {
    test::ScratchDirectory scratch("png16");
    const std::vector<std::uint16_t> pixels(64, 0x1111);
    struct Refusal {
        const char* what;
        int width;
        int height;
        int stride;
    };
    const std::vector<Refusal> refusals = {
        {"negative width", -1, 4, 4},
        {"negative height", 4, -1, 4},
        {"stride below the width", 8, 2, 7},
        {"raw rows past 2^31 - 1 bytes", 65536, 10923, 65536},  // 10923 * 196609 > 2^31 - 1
        {"largest int sides", std::numeric_limits<std::int32_t>::max(), 2, std::numeric_limits<std::int32_t>::max()},
    };
    for (const Refusal& r : refusals) {
        const std::filesystem::path path = scratch.path() / "refused.png";
        Bytes out{1, 2, 3};
        EXPECT_FALSE(EncodePng16(pixels.data(), r.width, r.height, r.stride, out)) << r.what;
        EXPECT_EQ(out, (Bytes{1, 2, 3})) << r.what;
        EXPECT_FALSE(WritePng16(path, pixels.data(), r.width, r.height, r.stride)) << r.what;
        EXPECT_FALSE(std::filesystem::exists(path)) << r.what;
    }
}

TEST(WritePng16, WritesOverAnOlderFileAndAFailedOpenKeepsIt) {
    test::ScratchDirectory scratch("png16");
    const std::vector<std::uint16_t> pixels = {0x0421, 0x7C1F, 0x03E0, 0x2108};
    const std::filesystem::path path = scratch.path() / "frame.png";
    // A larger frame first: the smaller one written over it leaves no tail.
    const std::vector<std::uint16_t> large(40 * 30, 0x1234);
    ASSERT_TRUE(WritePng16(path, large.data(), 40, 30, 40));
    ASSERT_TRUE(WritePng16(path, pixels.data(), 2, 2, 2));
    const Bytes expected = Encode(pixels, 2, 2, 2);
    const std::string written = test::ReadFileBytes(path);
    EXPECT_EQ(Bytes(written.begin(), written.end()), expected);
    // Through a symbolic link the link stays and its target gets the bytes.
    const std::filesystem::path link = scratch.path() / "link.png";
    std::filesystem::create_symlink(path, link);
    ASSERT_TRUE(WritePng16(link, large.data(), 40, 30, 40));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    const Bytes large_file = Encode(large, 40, 30, 40);
    const std::string through = test::ReadFileBytes(path);
    EXPECT_EQ(Bytes(through.begin(), through.end()), large_file);
    ASSERT_TRUE(WritePng16(path, pixels.data(), 2, 2, 2));

    // A path below a regular file cannot be written.
    EXPECT_FALSE(WritePng16(path / "below.png", pixels.data(), 2, 2, 2));
    // A directory in the way: refused, the directory untouched.
    const std::filesystem::path folder = scratch.path() / "folder.png";
    std::filesystem::create_directory(folder);
    EXPECT_FALSE(WritePng16(folder, pixels.data(), 2, 2, 2));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(test::ReadFileBytes(path), written);
}

// A write that the file-size limit stops part-way: the old file stays whole,
// not new bytes over its tail, and no temporary file is left beside it.
TEST(WritePng16, AWriteThatFailsPartWayKeepsTheOldFileWhole) {
    test::ScratchDirectory scratch("png16-cut");
    const std::filesystem::path path = scratch.path() / "frame.png";
    const std::string old_bytes(20000, 'x');
    test::WriteFileBytes(path, old_bytes);
    // Noise does not compress: the new file is far above the 4 KiB limit.
    std::vector<std::uint16_t> noise(64 * 64);
    std::mt19937 random(7);
    for (std::uint16_t& pixel : noise) {
        pixel = static_cast<std::uint16_t>(random() & 0x7FFF);
    }
    ASSERT_GT(Encode(noise, 64, 64, 64).size(), 4096u);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous_action {};
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previous_action), 0);
    rlimit previous_limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous_limit), 0);
    rlimit limit = previous_limit;
    limit.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const bool written = WritePng16(path, noise.data(), 64, 64, 64);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &previous_limit), 0);
    ASSERT_EQ(::sigaction(SIGXFSZ, &previous_action, nullptr), 0);
    EXPECT_FALSE(written);
    EXPECT_EQ(test::ReadFileBytes(path), old_bytes);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"frame.png"});
}

TEST(PngChunks, Crc32AndAdler32AreZlibs) {
    std::mt19937 random(7);
    const Bytes bytes = RandomBytes(random, 70000);
    for (std::size_t n : {0, 1, 7, 8, 9, 15, 16, 17, 63, 64, 65, 79, 80, 127, 128, 999, 5552, 5553, 70000}) {
        const std::span<const std::uint8_t> part(bytes.data(), n);
        EXPECT_EQ(Crc32(part), crc32(0, bytes.data(), static_cast<uInt>(n))) << n;
        EXPECT_EQ(Adler32(part), adler32(1, bytes.data(), static_cast<uInt>(n))) << n;
    }
    // Sums that wrap on every step: all 0xFF.
    const Bytes ones(100000, 0xFF);
    EXPECT_EQ(Adler32(ones), adler32(1, ones.data(), static_cast<uInt>(ones.size())));
    // A running sum carried on from any start, over runs that begin at any
    // byte and end anywhere within or past a 32-byte step.
    for (std::size_t at : {0, 1, 31, 33}) {
        for (std::size_t n : {63, 64, 65, 95, 111, 5535, 5536, 5537, 11073, 40000}) {
            const std::uint32_t start = Adler32(std::span<const std::uint8_t>(bytes.data(), 1000 + at));
            EXPECT_EQ(UpdateAdler32(start, std::span<const std::uint8_t>(bytes.data() + at, n)),
                      adler32(start, bytes.data() + at, static_cast<uInt>(n)))
                << at << " " << n;
            EXPECT_EQ(UpdateAdler32(0xFFF0FFF0u, std::span<const std::uint8_t>(ones.data() + at, n)),
                      adler32(0xFFF0FFF0u, ones.data() + at, static_cast<uInt>(n)))
                << at << " " << n;
            // The CRC register carried on from a checksum of other bytes:
            // zlib takes and gives the inverted register.
            const std::uint32_t checksum = Crc32(std::span<const std::uint8_t>(bytes.data(), 1000 + at));
            EXPECT_EQ(UpdateCrc32(checksum ^ 0xFFFFFFFFu, bytes.data() + at, n) ^ 0xFFFFFFFFu,
                      crc32(checksum, bytes.data() + at, static_cast<uInt>(n)))
                << at << " " << n;
            EXPECT_EQ(UpdateCrc32(0, ones.data() + at, n) ^ 0xFFFFFFFFu,
                      crc32(0xFFFFFFFFu, ones.data() + at, static_cast<uInt>(n)))
                << at << " " << n;
        }
    }
}

// Every path this processor has, over lengths on both sides of each
// path's step sizes (16, 64 and 256 bytes) and starts off any alignment,
// with the register carried on from other bytes: zlib's CRC each time.
TEST(PngChunks, EveryCrcPathIsZlibs) {
    std::mt19937 random(11);
    const Bytes bytes = RandomBytes(random, 80000);
    const std::vector<std::size_t> lengths = {0,   15,  16,  63,  64,  65,  80,   255,  256,  257,  271,
                                              319, 320, 511, 512, 527, 767, 1000, 4096, 5000, 65536, 79000};
    for (const detail::Crc32Path path :
         {detail::Crc32Path::kPortable, detail::Crc32Path::kCarryless128, detail::Crc32Path::kCarryless512}) {
        if (!detail::HasCrc32Path(path)) {
            continue;
        }
        for (const std::size_t at : {0, 1, 13, 64}) {
            for (const std::size_t n : lengths) {
                const std::uint32_t before = crc32(0, bytes.data() + 900, 100);
                EXPECT_EQ(detail::UpdateCrc32On(path, before ^ 0xFFFFFFFFu, bytes.data() + at, n) ^ 0xFFFFFFFFu,
                          crc32(before, bytes.data() + at, static_cast<uInt>(n)))
                    << static_cast<int>(path) << " at " << at << " n " << n;
            }
        }
    }
}

// Every Adler-32 path this processor has, from any running value and start,
// over lengths on both sides of each path's steps and runs: zlib's sums.
TEST(PngChunks, EveryAdlerPathIsZlibs) {
    std::mt19937 random(13);
    const Bytes bytes = RandomBytes(random, 40000);
    const Bytes ones(40000, 0xFF);
    for (const detail::Adler32Path path :
         {detail::Adler32Path::kPortable, detail::Adler32Path::kAvx2, detail::Adler32Path::kAvx512}) {
        if (!detail::HasAdler32Path(path)) {
            continue;
        }
        for (const std::size_t at : {0, 1, 33}) {
            for (const std::size_t n : {0, 63, 64, 127, 128, 129, 191, 5503, 5504, 5505, 5567, 11009, 39000}) {
                for (const Bytes* data : std::array<const Bytes*, 2>{&bytes, &ones}) {
                    const std::span<const std::uint8_t> part(data->data() + at, n);
                    EXPECT_EQ(detail::UpdateAdler32On(path, 0xFFF0FFF0u, part),
                              adler32(0xFFF0FFF0u, part.data(), static_cast<uInt>(n)))
                        << static_cast<int>(path) << " at " << at << " n " << n;
                    EXPECT_EQ(detail::UpdateAdler32On(path, 1, part), adler32(1, part.data(), static_cast<uInt>(n)))
                        << static_cast<int>(path) << " at " << at << " n " << n;
                }
            }
        }
    }
}

// Each way of taking raw rows into the CRC register and the Adler-32 gives
// zlib's two checksums: lengths about the 256-byte steps and the 84-step
// runs, at odd starts, from fresh and from carried-on values, over random
// bytes and all-0xFF ones (the largest lane sums), at once and in pieces.
TEST(WritePng16, EveryChecksumPathGivesZlibsCrcAndAdler) {
    std::mt19937 random(31);
    const Bytes bytes = RandomBytes(random, 100000);
    const Bytes ones(100000, 0xFF);
    for (const detail::ChecksumPath path : {detail::ChecksumPath::kSeparate, detail::ChecksumPath::kFused}) {
        if (!detail::HasChecksumPath(path)) {
            continue;
        }
        for (const std::size_t at : {0, 1, 37}) {
            for (const std::size_t n : {0, 5, 255, 256, 257, 511, 5375, 5376, 5377, 10752, 10753, 65535, 99000}) {
                for (const Bytes* data : std::array<const Bytes*, 2>{&bytes, &ones}) {
                    for (const auto& [crc, adler] : {std::pair<std::uint32_t, std::uint32_t>{0xFFFFFFFFu, 1},
                                                     {0x1234ABCDu, 0xFFF0FFF0u}}) {
                        const std::uint8_t* part = data->data() + at;
                        std::uint32_t gotCrc = crc;
                        std::uint32_t gotAdler = adler;
                        detail::UpdateRawChecksums(path, gotCrc, gotAdler, part, n);
                        EXPECT_EQ(gotCrc ^ 0xFFFFFFFFu, crc32(crc ^ 0xFFFFFFFFu, part, static_cast<uInt>(n)))
                            << static_cast<int>(path) << " at " << at << " n " << n;
                        EXPECT_EQ(gotAdler, adler32(adler, part, static_cast<uInt>(n)))
                            << static_cast<int>(path) << " at " << at << " n " << n;
                        // The same bytes in pieces of random lengths, the
                        // bytes left of each handed again with the next.
                        detail::RawChecksums pieces(path, crc, adler);
                        std::size_t taken = 0;
                        std::size_t given = 0;
                        while (given < n) {
                            given = std::min(n, given + 1 + random() % 3000);
                            taken += pieces.Take(part + taken, given - taken);
                        }
                        std::uint32_t pieceCrc = 0;
                        std::uint32_t pieceAdler = 0;
                        pieces.Finish(part + taken, n - taken, pieceCrc, pieceAdler);
                        EXPECT_EQ(pieceCrc, gotCrc) << static_cast<int>(path) << " in pieces, n " << n;
                        EXPECT_EQ(pieceAdler, gotAdler) << static_cast<int>(path) << " in pieces, n " << n;
                    }
                }
            }
        }
    }
}

// Each widening path gives c * 8 + c / 4 per channel with bit 15 ignored:
// all 65,536 values in one row, and short rows of every length up to 136
// (the tails after the 16- and 64-pixel steps, one and two whole steps) at
// odd starts; no byte past the row's 3 * w but the one spare is written.
TEST(WritePng16, EveryWidenPathGivesEachChannelsEightBits) {
    std::vector<std::uint16_t> values(65536 + 136);
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = static_cast<std::uint16_t>(i * 40503u);
    }
    const auto expected = [&](std::size_t from, std::size_t w) {
        Bytes out;
        for (std::size_t x = from; x < from + w; ++x) {
            for (const int shift : {10, 5, 0}) {
                const int c = (values[x] >> shift) & 31;
                out.push_back(static_cast<std::uint8_t>(c * 8 + c / 4));
            }
        }
        return out;
    };
    for (const detail::WidenPath path :
         {detail::WidenPath::kTable, detail::WidenPath::kAvx2, detail::WidenPath::kAvx512}) {
        if (!detail::HasWidenPath(path)) {
            continue;
        }
        Bytes all(3 * 65536 + 1);
        detail::WidenPixels(path, values.data(), 65536, all.data());
        all.pop_back();
        EXPECT_EQ(all, expected(0, 65536)) << static_cast<int>(path);
        for (std::size_t w = 0; w <= 136; ++w) {
            for (const std::size_t from : {1, 7, 65536 - 16}) {
                Bytes row(3 * w + 2, 0xEE);
                detail::WidenPixels(path, values.data() + from, w, row.data());
                EXPECT_EQ(row.back(), 0xEE) << static_cast<int>(path) << " w " << w << " wrote past its spare byte";
                row.resize(3 * w);
                EXPECT_EQ(row, expected(from, w)) << static_cast<int>(path) << " w " << w << " from " << from;
            }
        }
    }
}

void WriteFrame(const std::filesystem::path& path, int width, int height, int stride,
                const std::vector<std::uint16_t>& pixels) {
    std::string bytes(12 + 2 * pixels.size(), '\0');
    const std::int32_t sizes[3] = {width, height, stride};
    std::memcpy(bytes.data(), sizes, sizeof sizes);
    std::memcpy(bytes.data() + 12, pixels.data(), 2 * pixels.size());
    test::WriteFileBytes(path, bytes);
}

TEST(WritePng16, RandomFramesDecodeToTheTranscriptionsRgbInThreeReaders) {
    test::ScratchDirectory scratch("png16");
    const std::filesystem::path good = scratch.path() / "good";
    const std::filesystem::path bad = scratch.path() / "bad";
    std::filesystem::create_directories(good);
    std::filesystem::create_directories(bad);
    std::mt19937 random(2026);
    const std::size_t count = test::ScaledCount(200, 10);
    for (std::size_t i = 0; i < count; ++i) {
        const int width = 1 + static_cast<int>(random() % 300);
        const int height = 1 + static_cast<int>(random() % 300);
        const int stride = width + static_cast<int>(random() % 8);
        std::vector<std::uint16_t> pixels(static_cast<std::size_t>(stride) * height);
        for (auto& p : pixels) {
            p = static_cast<std::uint16_t>(random());
        }
        const std::string name = "f" + std::to_string(i);
        WriteFrame(good / (name + ".frame"), width, height, stride, pixels);
        ASSERT_TRUE(WritePng16(good / (name + ".png"), pixels.data(), width, height, stride)) << name;
        if (i == 0) {
            // The checker must see a frame whose writer got a pixel wrong.
            std::vector<std::uint16_t> changed = pixels;
            changed[0] ^= 1;
            WriteFrame(bad / "f0.frame", width, height, stride, changed);
            std::filesystem::copy_file(good / "f0.png", bad / "f0.png");
        }
    }
    EXPECT_EQ(test::RunProgram({TDM_PYTHON, TDM_PNG16_CHECK, good.string()}), 0);
    EXPECT_EQ(test::RunProgram({TDM_PYTHON, TDM_PNG16_CHECK, bad.string()}), 1);
}

}  // namespace
}  // namespace tdm::image
