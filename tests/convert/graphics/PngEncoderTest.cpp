/*
 * Checks the PNG encoder by comparing its output with independent references: stb's writer byte
 * for byte, zlib for the raw scanlines, the engine's PNG reader, a Python script and ImageMagick.
 * Generated pictures from SampleImage feed most tests, while small hand-made ones pin down filter
 * choice, chunk order and byte order. ChunkTypes and Scanlines take a file apart without undoing
 * the row filters, so tests can look at the filter bytes themselves. Other tests cover pictures
 * encoded in bands, refused input, which must give an empty result, and encoding on several
 * threads. The last test writes its samples to disk for the outside programs and skips its final
 * part when ImageMagick is absent.
 */
#include "convert/graphics/PngEncoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "convert/graphics/StbReference.h"
#include "render/ImageMagick.h"
#include "image/PngReader.h"
#include "support/TestSupport.h"

namespace tdm::convert {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A picture with the textures of the importer's images: a smooth gradient,
// noise, flat transparent stretches and repeated tiles, varied by `seed`.
Bytes SampleImage(int width, int height, int channels, unsigned seed) {
    // The generator's sequence is fixed by the standard, so one seed gives the same picture on
    // each run and platform.
    std::mt19937 random(seed);
    Bytes pixels(static_cast<std::size_t>(width) * height * channels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Blocks of 16 by 8 pixels cycle through the four textures, and the seed shifts the
            // cycle. With seed 1, pixel (20, 9) gives (1 + 1 + 1) % 4 = 3, the repeated tile.
            const int region = ((x / 16) + (y / 8) + static_cast<int>(seed)) % 4;
            for (int c = 0; c < channels; ++c) {
                std::uint8_t v;
                switch (region) {
                    case 0: v = static_cast<std::uint8_t>(x * 3 + y * 5 + c * 40); break;
                    case 1: v = static_cast<std::uint8_t>(random()); break;
                    case 2: v = 0; break;
                    // Repeats every 5 columns and 3 rows, and the channel number is mixed in so
                    // that the channels are not plain copies of each other.
                    default: v = static_cast<std::uint8_t>(((x % 5) * 37 + (y % 3) * 11) ^ c); break;
                }
                pixels[(static_cast<std::size_t>(y) * width + x) * channels + c] = v;
            }
        }
    }
    return pixels;
}

// The chunk types of a PNG file in order, and the data of one of them.
std::vector<std::string> ChunkTypes(const Bytes& png, Bytes* idat = nullptr) {
    std::vector<std::string> types;
    // Skips the 8-byte signature. Each chunk then takes 12 bytes besides its data: length, type
    // and checksum, 4 bytes each.
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        // The length is stored high byte first and counts the data only. IHDR has 13 bytes, so the
        // chunk after it starts at 8 + 12 + 13 = 33.
        const std::size_t length = (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
        types.emplace_back(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           png.begin() + static_cast<std::ptrdiff_t>(at + 8));
        // A later IDAT would replace an earlier one, so the result is the whole stream only for
        // files with a single IDAT, the layout the encoder is tested for.
        if (idat != nullptr && types.back() == "IDAT") {
            idat->assign(png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                         png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        }
        at += 12 + length;
    }
    return types;
}

// Inflates the image data but leaves the filters applied, so each row is its filter byte followed
// by the filtered samples. The caller passes the exact total, height * (1 + bytes per row): too
// small a buffer makes uncompress fail, and too large a one fails the length check.
Bytes Scanlines(const Bytes& png, std::size_t size) {
    Bytes idat;
    ChunkTypes(png, &idat);
    Bytes out(size);
    uLongf length = static_cast<uLongf>(size);
    EXPECT_EQ(uncompress(out.data(), &length, idat.data(), static_cast<uLong>(idat.size())), Z_OK);
    EXPECT_EQ(length, size);
    return out;
}

// Equality covers the compressed stream too, not just the pixels, so a change in filter choice or
// in matching shows up here even if the picture still decodes correctly.
TEST(PngEncoder, EqualsStbImageWriteForTheFourDirectKinds) {
    const int sizes[][2] = {{1, 1}, {3, 2}, {17, 9}, {64, 12}, {333, 41}, {1024, 70}};
    unsigned seed = 1;
    for (int channels = 1; channels <= 4; ++channels) {
        for (const auto& size : sizes) {
            // The seed advances with each picture, so no two share their noise or their block
            // layout by accident of size.
            const Bytes pixels = SampleImage(size[0], size[1], channels, seed++);
            SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]) + "x" + std::to_string(channels));
            const Bytes ours = EncodePng(size[0], size[1], channels, pixels);
            ASSERT_FALSE(ours.empty());
            EXPECT_EQ(ours, tdm::test::StbWritePng(size[0], size[1], channels, pixels));
        }
    }
}

TEST(PngEncoder, LaysOutSignatureHeaderOneImageDataChunkAndEnd) {
    const Bytes gray = EncodePng(1, 1, 1, Bytes{200});
    // Fatal, because the next line reads eight bytes from the start.
    ASSERT_GE(gray.size(), 8u);
    EXPECT_EQ(Bytes(gray.begin(), gray.begin() + 8), (Bytes{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}));
    EXPECT_EQ(ChunkTypes(gray), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    // The row is filter byte 0 and the sample. With no left or upper neighbour, each filter
    // predicts 0 and leaves 200 unchanged, hence the tie.
    EXPECT_EQ(Scanlines(gray, 2), (Bytes{0, 200}));  // five equal costs keep None

    // A flat row: Sub and Paeth tie lowest on the top row (Sub wins), Up and
    // Paeth on the second (Up wins).
    const Bytes flat = Scanlines(EncodePng(4, 2, 1, Bytes(8, 100)), 10);
    // Each row is 1 + 4 bytes, so the filter bytes sit at 0 and 5. On the top row Sub leaves 100,
    // 0, 0, 0 where None leaves four times 100; on the second row Up leaves only zeros.
    EXPECT_EQ(flat[0], 1);
    EXPECT_EQ(flat[5], 2);

    const Bytes palette = {1, 2, 3, 4, 5, 6};
    const Bytes indexed = EncodePngIndexed(2, 2, Bytes{0, 1, 1, 0}, palette);
    EXPECT_EQ(ChunkTypes(indexed), (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}));
    // Indexed rows are expected with filter None, so the indices appear unchanged behind each zero
    // byte.
    EXPECT_EQ(Scanlines(indexed, 6), (Bytes{0, 0, 1, 0, 1, 0}));

    const std::vector<std::uint16_t> values = {0x1234, 0xFF01};
    // 16-bit samples must be written high byte first, whatever the machine's own order: 0x1234
    // becomes 0x12, 0x34.
    EXPECT_EQ(Scanlines(EncodePngGray16(1, 2, values), 6), (Bytes{0, 0x12, 0x34, 0, 0xFF, 0x01}));
}

// One band is the whole encoder's file; bands of a split decode to the image,
// and a band's first row below the top uses None or Sub only.
TEST(PngEncoder, BandsJoinIntoOnePng) {
    constexpr int kWidth = 53;
    constexpr int kHeight = 40;
    // Rows per band; each split must add up to kHeight. The second one has bands of a single row
    // at the top and at the bottom.
    const int splits[][3] = {{7, 13, 20}, {1, 38, 1}};
    for (int channels = 0; channels <= 4; ++channels) {  // 0: 16-bit gray
        SCOPED_TRACE(channels);
        const int bytes = channels == 0 ? 2 : channels;
        const Bytes pixels = SampleImage(kWidth, kHeight, bytes, 40u + static_cast<unsigned>(channels));
        std::vector<std::uint16_t> values;  // the 16-bit gray image of the same bytes
        for (std::size_t i = 0; channels == 0 && i < pixels.size() / 2; ++i) {
            // Pairs the bytes high byte first, the order in a PNG, so the decoded 16-bit picture
            // can be compared with the same pixels buffer as the others.
            values.push_back(static_cast<std::uint16_t>((pixels[2 * i] << 8) | pixels[2 * i + 1]));
        }
        // Encodes rows first to first + rows - 1 from a span holding just those rows. The row
        // above a band is therefore out of the encoder's reach, while a decoder would use it for
        // Up, Average and Paeth. That is why the 8-bit call is told whether the band is the top
        // one.
        const auto band = [&](int first, int rows, bool last) {
            PngBand out;
            const bool ok = channels == 0
                                ? EncodePngGray16Band(kWidth, rows, std::span(values).subspan(
                                                          static_cast<std::size_t>(first) * kWidth,
                                                          static_cast<std::size_t>(rows) * kWidth),
                                                      last, out)
                                : EncodePngBand(kWidth, rows, channels,
                                                std::span(pixels).subspan(
                                                    static_cast<std::size_t>(first) * kWidth * channels,
                                                    static_cast<std::size_t>(rows) * kWidth * channels),
                                                first == 0, last, out);
            EXPECT_TRUE(ok);
            return out;
        };
        const int depth = channels == 0 ? 16 : 8;
        const int samples = channels == 0 ? 1 : channels;
        const PngBand whole[] = {band(0, kHeight, true)};
        EXPECT_EQ(JoinPngBands(kWidth, kHeight, samples, depth, whole),
                  channels == 0 ? EncodePngGray16(kWidth, kHeight, values) : EncodePng(kWidth, kHeight, channels, pixels));
        for (const auto& split : splits) {
            std::vector<PngBand> bands;
            int first = 0;
            for (int k = 0; k < 3; ++k) {
                bands.push_back(band(first, split[k], k == 2));
                first += split[k];
            }
            const Bytes png = JoinPngBands(kWidth, kHeight, samples, depth, bands);
            // Row stride in the inflated data, filter byte included: 53 * 3 + 1 = 160 for three
            // channels, so in the first split the second band starts at 7 * 160 = 1120.
            const std::size_t line = static_cast<std::size_t>(kWidth) * bytes + 1;
            const Bytes lines = Scanlines(png, line * kHeight);
            // Reads the filter byte of the second band's first row, and the next line that of the
            // third band's: 0 is None, 1 is Sub.
            EXPECT_LE(lines[line * static_cast<std::size_t>(split[0])], 1);
            EXPECT_LE(lines[line * static_cast<std::size_t>(split[0] + split[1])], 1);
            render::PngImage image;
            std::string error;
            ASSERT_TRUE(render::ReadPng(png, image, error)) << error;
            EXPECT_EQ(image.pixels, pixels);
            // Bands that miss a row, or a form that is no PNG kind of ours.
            bands.pop_back();
            // Without the last band only 20 or 39 of the 40 rows are there, and the join must
            // return nothing, not a short picture.
            EXPECT_TRUE(JoinPngBands(kWidth, kHeight, samples, depth, bands).empty());
        }
    }
    const PngBand one[] = {PngBand{}};
    EXPECT_TRUE(JoinPngBands(1, 1, 3, 16, one).empty());
    PngBand refused;
    // The 20 bytes are the right amount for 2 x 2 x 5, so the channel count is what gets refused.
    // In the next call the channels are fine and the data is one byte short of 12.
    EXPECT_FALSE(EncodePngBand(2, 2, 5, Bytes(20, 0), true, true, refused));
    EXPECT_FALSE(EncodePngBand(2, 2, 3, Bytes(11, 0), true, true, refused));
}

TEST(PngEncoder, RefusesBadSizesPalettesAndIndexes) {
    const Bytes four(4);
    const Bytes palette768(768);
    struct Case {
        const char* what;
        Bytes png;
    };
    // Each case aims at one limit. 2^15 x 2^14 pixels of 4 bytes are 2^31 bytes, one more than a
    // signed 32-bit int holds; the empty buffer spares the test from allocating them. A palette of
    // 6 bytes has two entries, so index 2 is the first one outside it.
    const Case cases[] = {
        {"channels 0", EncodePng(2, 2, 0, Bytes(0))},
        {"channels 5", EncodePng(2, 2, 5, Bytes(20))},
        {"zero width", EncodePng(0, 2, 1, Bytes(0))},
        {"negative height", EncodePng(2, -1, 1, Bytes(0))},
        {"one byte too few", EncodePng(2, 2, 1, Bytes(3))},
        {"one byte too many", EncodePng(2, 2, 1, Bytes(5))},
        {"scanlines of 2^31 bytes", EncodePng(1 << 15, 1 << 14, 4, Bytes(0))},
        {"indexed, empty palette", EncodePngIndexed(2, 2, four, Bytes{})},
        {"indexed, palette of 10 bytes", EncodePngIndexed(2, 2, four, Bytes(10))},
        {"indexed, palette of 769 bytes", EncodePngIndexed(2, 2, four, Bytes(769))},
        {"indexed, index equal to the entry count", EncodePngIndexed(2, 2, Bytes{0, 1, 2, 0}, Bytes(6))},
        {"indexed, too few indices", EncodePngIndexed(2, 2, Bytes(3), palette768)},
        {"indexed, zero height", EncodePngIndexed(2, 0, Bytes(0), palette768)},
        {"gray16, too many values", EncodePngGray16(2, 2, std::vector<std::uint16_t>(5))},
        {"gray16, negative width", EncodePngGray16(-2, 2, std::vector<std::uint16_t>(0))},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.png.empty()) << c.what;
    }
    // The accepted side of the limit: with 768 bytes, or 256 entries, index 255 is the last valid
    // one.
    EXPECT_FALSE(EncodePngIndexed(2, 2, Bytes{255, 0, 0, 0}, palette768).empty());
}

TEST(PngEncoder, GivesIdenticalBytesOnEightThreads) {
    const Bytes pixels = SampleImage(700, 300, 4, 42);
    const Bytes expected = EncodePng(700, 300, 4, pixels);
    // Sized before the threads start, so each thread writes its own element and the vector never
    // moves. No lock is needed.
    std::vector<Bytes> results(8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < results.size(); ++t) {
        threads.emplace_back([&, t] {
            // Several rounds make it likelier that the encodings overlap, so state shared between
            // calls would have a chance to disturb the bytes.
            for (int round = 0; round < 3; ++round) {
                results[t] = EncodePng(700, 300, 4, pixels);
            }
        });
    }
    // Joining comes before the comparison, because the results may be read only once their writers
    // are done.
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const Bytes& result : results) {
        EXPECT_EQ(result, expected);
    }
}

struct Sample {
    std::string name;
    // Goes into the .txt file for the Python script and selects the ImageMagick output format in
    // the last test.
    std::string kind;
    int width;
    int height;
    Bytes raw;  // what the encoder took; 16-bit values big-endian
    Bytes palette;
    Bytes png;
};

// One sample of each of the six kinds the encoder writes.
std::vector<Sample> SixKinds() {
    std::vector<Sample> samples;
    const char* direct[] = {"gray", "gray_alpha", "rgb", "rgba"};
    for (int channels = 1; channels <= 4; ++channels) {
        // The picture is stored first and png filled in afterwards, since the encoder reads its
        // input from s.raw.
        Sample s{direct[channels - 1], direct[channels - 1], 57, 23, SampleImage(57, 23, channels, 100 + channels), {}, {}};
        s.png = EncodePng(s.width, s.height, channels, s.raw);
        samples.push_back(s);
    }
    // The palette is a 200 x 1 RGB picture: 600 bytes, or 200 entries.
    Sample indexed{"indexed", "indexed", 41, 19, SampleImage(41, 19, 1, 7), SampleImage(200, 1, 3, 8), {}};
    for (auto& b : indexed.raw) {
        // Brings the indices into 0 to 199, because the encoder refuses an index at or above the
        // entry count: 255 becomes 55.
        b = static_cast<std::uint8_t>(b % 200);
    }
    indexed.png = EncodePngIndexed(indexed.width, indexed.height, indexed.raw, indexed.palette);
    samples.push_back(indexed);
    Sample gray16{"gray16", "gray16", 33, 17, {}, {}, {}};
    std::vector<std::uint16_t> values(33 * 17);
    for (std::size_t k = 0; k < values.size(); ++k) {
        // The product is taken before the shift, and the cast keeps the low 16 bits. For k = 1
        // that is 28403, or 0x6EF3, stored in raw as 0x6E, 0xF3.
        values[k] = static_cast<std::uint16_t>(k * 2654435761u >> 7);
        gray16.raw.push_back(static_cast<std::uint8_t>(values[k] >> 8));
        gray16.raw.push_back(static_cast<std::uint8_t>(values[k]));
    }
    gray16.png = EncodePngGray16(gray16.width, gray16.height, values);
    samples.push_back(gray16);
    return samples;
}

// Keeps zero bytes, since the string is built from a range and not from a terminated pointer.
std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Both outside checks work on files, so the first loop writes each sample under its name, with its
// raw bytes and a line of width, height and kind, before any program runs.
TEST(PngEncoder, SixKindsPassPythonsZlibAndFilterRuleAndDecodeBackInImageMagick) {
    test::ScratchDirectory scratch("png-kinds");
    const std::vector<Sample> samples = SixKinds();
    for (const Sample& s : samples) {
        ASSERT_FALSE(s.png.empty()) << s.name;
        const auto base = scratch.path() / s.name;
        test::WriteFileBytes(base.string() + ".png", AsText(s.png));
        test::WriteFileBytes(base.string() + ".raw", AsText(s.raw));
        test::WriteFileBytes(base.string() + ".txt",
                             std::to_string(s.width) + " " + std::to_string(s.height) + " " + s.kind + "\n");
        // Only the indexed sample has a palette, so only it gets a .pal file.
        if (!s.palette.empty()) {
            test::WriteFileBytes(base.string() + ".pal", AsText(s.palette));
        }
        // The engine's own reader gives the pixels back.
        render::PngImage image;
        std::string error;
        ASSERT_TRUE(render::ReadPng(s.png, image, error)) << s.name << ": " << error;
        // For the indexed sample these are palette indices and not colours: the reader is expected
        // to return them unexpanded.
        EXPECT_EQ(image.pixels, s.raw) << s.name;
    }
    std::string report;
    // The script is given just the directory and must find all its input there. Its output is
    // collected in report and shown on failure.
    EXPECT_TRUE(test::RunProgram(TDM_PYTHON, {TDM_PNG_CHECK_SCRIPT, scratch.path().string()}, report)) << report;

    // Placed after the reader and Python checks, so those have already run when the test is
    // reported as skipped.
    if (!test::HaveImageMagick()) {
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    }
    for (const Sample& s : samples) {
        const std::string file = (scratch.path() / s.name).string() + ".png";
        std::string decoded;
        if (s.kind == "gray16") {
            // Asks for high byte first, the order of raw, so the bytes can be compared directly.
            ASSERT_TRUE(test::RunConvert({file, "-depth", "16", "-endian", "MSB", "gray:-"}, decoded));
            EXPECT_EQ(decoded, AsText(s.raw));
        } else if (s.kind == "indexed") {
            ASSERT_TRUE(test::RunConvert({file, "-depth", "8", "rgb:-"}, decoded));
            Bytes rgb;
            for (std::uint8_t index : s.raw) {
                // ImageMagick returns colours, so each index is replaced by its three palette
                // bytes: index 2 takes bytes 6 to 8.
                rgb.insert(rgb.end(), s.palette.begin() + index * 3, s.palette.begin() + index * 3 + 3);
            }
            EXPECT_EQ(decoded, AsText(rgb));
        } else {
            // Output format by channel count. The entry for two channels stays empty because gray
            // with alpha is handled on its own below.
            const char* map[] = {"gray:-", "", "rgb:-", "rgba:-"};
            if (s.kind == "gray_alpha") {
                ASSERT_TRUE(test::RunConvert({file, "-depth", "8", "rgba:-"}, decoded));
                Bytes rgba;
                for (std::size_t k = 0; k < s.raw.size(); k += 2) {
                    // Read back as RGBA, a gray and alpha pair becomes the gray value three times
                    // and then the alpha: 90, 30 gives 90, 90, 90, 30.
                    rgba.insert(rgba.end(), {s.raw[k], s.raw[k], s.raw[k], s.raw[k + 1]});
                }
                EXPECT_EQ(decoded, AsText(rgba));
            } else {
                const int channels = s.kind == "gray" ? 1 : s.kind == "rgb" ? 3 : 4;
                ASSERT_TRUE(test::RunConvert({file, "-depth", "8", map[channels - 1]}, decoded));
                EXPECT_EQ(decoded, AsText(s.raw)) << s.name;
            }
        }
    }
}

}  // namespace
}  // namespace tdm::convert
