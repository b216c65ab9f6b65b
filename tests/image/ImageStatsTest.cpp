// The image difference statistics: the listed cases, 300 random pairs of
// each pair of formats against a python3 transcription, and the 32-bit
// pairs of tests/fixtures/image_pairs.py against ImageMagick's compare.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "image/ImageStats.h"
#include "support/TestSupport.h"

namespace tdm::render {
namespace {

// An image of one format with its own pixel storage.
struct OwnedImage {
    std::int32_t format = kImageView32;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> values;  // one per pixel
    std::vector<std::uint8_t> bytes;

    // Lays the low bytes of each value out least significant byte first, rebuilding the storage on
    // every call. The returned view borrows `bytes`, so the image must outlive it, and a change to
    // `values` shows up only in a later view.
    ImageView View() {
        const std::size_t size = format == kImageView32 ? 4 : 2;
        bytes.assign(values.size() * size, 0);
        for (std::size_t i = 0; i < values.size(); ++i) {
            for (std::size_t k = 0; k < size; ++k) {
                bytes[i * size + k] = static_cast<std::uint8_t>(values[i] >> (8 * k));
            }
        }
        // The rows are packed without padding, so the stride is the width times the pixel size:
        // three 16-bit pixels give 6.
        return {bytes.data(), width, height, width * static_cast<std::int32_t>(size), format};
    }
};

// Leaves `bytes` empty; the pixels reach their storage only when View is called.
OwnedImage Image(std::int32_t format, std::int32_t width, std::int32_t height, std::vector<std::uint32_t> values) {
    return {format, width, height, std::move(values), {}};
}

TEST(ImageStatsTest, TheListedCases) {
    ImageStats stats;
    std::vector<std::uint32_t> difference;
    OwnedImage a = Image(kImageView32, 2, 1, {0x00102030, 0x00FFFFFF});
    OwnedImage b = a;
    // The inputs are equal, yet the difference image isn't black: an unchanged pixel is drawn as a
    // dim grey of its own brightness.
    CompareImageStats(stats, a.View(), b.View(), 0, &difference);
    EXPECT_TRUE(stats.comparable);
    EXPECT_EQ(stats.maxError, 0);
    EXPECT_EQ(stats.meanError, 0.0);
    EXPECT_EQ(stats.differingPixels, 0u);
    EXPECT_EQ(stats.pixels, 2u);
    // The weights 77, 150 and 29 for red, green and blue add up to 256, so a shift by 10 leaves a
    // quarter of the brightness. The first pixel gives 4800 + 1392 + 1232 = 7424, and so grey 7;
    // white gives 65280 and so 63.
    const std::uint32_t g0 = (0x20 * 150 + 0x30 * 29 + 0x10 * 77) >> 10;
    const std::uint32_t g1 = (255 * 256) >> 10;
    EXPECT_EQ(difference, (std::vector<std::uint32_t>{g0 << 16 | g0 << 8 | g0, g1 << 16 | g1 << 8 | g1}));

    // `difference` still holds the two pixels of the comparison above, so this also shows that a
    // size mismatch clears the caller's vector.
    OwnedImage wider = Image(kImageView32, 3, 1, {0, 0, 0});
    CompareImageStats(stats, a.View(), wider.View(), 0, &difference);
    EXPECT_FALSE(stats.comparable);
    EXPECT_EQ(stats.pixels, 0u);
    EXPECT_TRUE(difference.empty());
    // A zero width makes even an image and itself not comparable.
    OwnedImage empty = Image(kImageView32, 0, 1, {});
    CompareImageStats(stats, empty.View(), empty.View(), 0, &difference);
    EXPECT_FALSE(stats.comparable);

    // White must be full white in every format. Widening 5 bits by a shift alone would turn 31
    // into 248, and the comparison with 32-bit white would report an error of 7.
    OwnedImage white565 = Image(kImageView565, 1, 1, {0xFFFF});
    OwnedImage white32 = Image(kImageView32, 1, 1, {0x00FFFFFF});
    OwnedImage white555 = Image(kImageView555, 1, 1, {0x7FFF});
    CompareImageStats(stats, white565.View(), white32.View(), 0);
    EXPECT_EQ(stats.maxError, 0);
    CompareImageStats(stats, white555.View(), white565.View(), 0);
    EXPECT_EQ(stats.maxError, 0);

    // Only blue differs, 10 against 20. The largest error is therefore 10, while the mean spreads
    // it over the three channels of the single pixel, 10 / 3.
    OwnedImage blue = Image(kImageView32, 1, 1, {0x0010200A});
    OwnedImage bluer = Image(kImageView32, 1, 1, {0x00102014});
    CompareImageStats(stats, blue.View(), bluer.View(), 8, &difference);
    EXPECT_EQ(stats.maxError, 10);
    EXPECT_EQ(stats.differingPixels, 1u);
    EXPECT_EQ(difference[0], 132u << 16);
    EXPECT_NEAR(stats.meanError, 10.0 / 3.0, 1e-12);
    // The tolerance is inclusive: an error of 10 at tolerance 10 doesn't count as differing,
    // though at 8 it did.
    CompareImageStats(stats, blue.View(), bluer.View(), 10);
    EXPECT_EQ(stats.differingPixels, 0u);
}

TEST(ImageStatsTest, RandomPairsOfEveryFormatPairEqualTheTranscription) {
    // The fixed seed makes every run draw the same cases, so a failing pair can be reproduced.
    // Adding or reordering a draw changes all the cases after it.
    std::mt19937 random(1161);
    std::string cases;
    std::vector<std::string> answers;
    for (std::int32_t fa = 0; fa < 3; ++fa) {
        for (std::int32_t fb = 0; fb < 3; ++fb) {
            for (int n = 0; n < 300; ++n) {
                const auto width = static_cast<std::int32_t>(random() % 6 + 1);
                const auto height = static_cast<std::int32_t>(random() % 5 + 1);
                const auto tolerance = static_cast<std::int32_t>(random() % 40);
                OwnedImage a = Image(fa, width, height, {});
                OwnedImage b = Image(fb, width, height, {});
                for (std::int32_t i = 0; i < width * height; ++i) {
                    a.values.push_back(random() & (fa == 2 ? 0xFFFFFFu : 0xFFFFu));
                    // About a third of the pixels reuse the bits of `a`, masked to the width of
                    // b's format. Independent draws alone would rarely produce equal pixels.
                    b.values.push_back(random() % 3 == 0 ? a.values.back() & (fb == 2 ? 0xFFFFFFu : 0xFFFFu)
                                                         : random() & (fb == 2 ? 0xFFFFFFu : 0xFFFFu));
                }
                // The five leading numbers are written in decimal and the pixel values after them
                // in hexadecimal, because std::hex stays in force for the rest of the line. The
                // script has to read them the same way.
                std::ostringstream line;
                line << tolerance << ' ' << fa << ' ' << fb << ' ' << width << ' ' << height << std::hex;
                for (const std::uint32_t v : a.values) {
                    line << ' ' << v;
                }
                for (const std::uint32_t v : b.values) {
                    line << ' ' << v;
                }
                cases += line.str() + "\n";
                ImageStats stats;
                std::vector<std::uint32_t> difference;
                CompareImageStats(stats, a.View(), b.View(), tolerance, &difference);
                // Weighting each pixel by its position makes the digest depend on order: the
                // values 5, 3 give 11, but 3, 5 give 13.
                std::uint64_t digest = 0;
                for (std::size_t i = 0; i < difference.size(); ++i) {
                    digest += static_cast<std::uint64_t>(difference[i]) * (i + 1);
                }
                // Multiplying the mean by three channels and the pixel count recovers the whole
                // sum of errors. Rounding drops the floating-point residue, so the answers can be
                // compared as exact text.
                const auto sum = static_cast<std::uint64_t>(std::llround(stats.meanError * 3.0 *
                                                                         static_cast<double>(stats.pixels)));
                answers.push_back(std::to_string(stats.maxError) + " " + std::to_string(sum) + " " +
                                  std::to_string(stats.differingPixels) + " " + std::to_string(digest));
            }
        }
    }
    // All 2700 cases go over in one call, after the loops, so the order of `answers` must match
    // the order of the lines in `cases`.
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_IMAGE_STATS_SCRIPT}, cases, answers, "pair");
}

// ImageMagick's normalised figure of a metric ("raw (normalised)").
double CompareMetric(const std::string& metric, const std::string& a, const std::string& b) {
    tdm::test::ScratchDirectory scratch("image-compare");
    const std::string out = (scratch.path() / "metric.txt").string();
    // With `null:` as the output image, compare prints only the metric, and it does so on stderr,
    // hence the `2>`. Its exit status is ignored because compare also returns nonzero for images
    // that merely differ.
    const std::string command =
        std::string(TDM_COMPARE) + " -metric " + metric + " '" + a + "' '" + b + "' null: 2> '" + out + "'";
    (void)std::system(command.c_str());
    const std::string text = tdm::test::ReadFileBytes(out);
    // For text such as "2570 (0.0392157)" the number after the parenthesis is taken, and stod
    // stops at the closing one. Without a parenthesis the test fails and -1 is returned, which
    // lets the caller go on.
    const std::size_t open = text.find('(');
    EXPECT_NE(open, std::string::npos) << text;
    return open == std::string::npos ? -1.0 : std::stod(text.substr(open + 1));
}

TEST(ImageStatsTest, ThirtyTwoBitPngPairsAgreeWithImageMagick) {
    const std::string dir = TDM_IMAGE_PAIR_DIR;
    int compared = 0;
    for (int n = 0; n < 12; ++n) {
        std::ifstream header(dir + "/pair" + std::to_string(n) + ".txt");
        std::int32_t format = 0, width = 0, height = 0;
        header >> format >> width >> height;
        if (format != kImageView32) {
            continue;
        }
        const std::string a_raw = tdm::test::ReadFileBytes(dir + "/pair" + std::to_string(n) + "_a.raw");
        const std::string b_raw = tdm::test::ReadFileBytes(dir + "/pair" + std::to_string(n) + "_b.raw");
        ASSERT_EQ(a_raw.size(), static_cast<std::size_t>(width * height * 4));
        // Both views point into the raw strings, which therefore have to live until the comparison
        // is done.
        const ImageView a{reinterpret_cast<const std::uint8_t*>(a_raw.data()), width, height, width * 4, format};
        const ImageView b{reinterpret_cast<const std::uint8_t*>(b_raw.data()), width, height, width * 4, format};
        ImageStats stats;
        CompareImageStats(stats, a, b, 0);
        const std::string a_png = dir + "/pair" + std::to_string(n) + "_a.png";
        const std::string b_png = dir + "/pair" + std::to_string(n) + "_b.png";
        // The normalised figure runs from 0 to 1, so 255 brings it back to channel steps:
        // 0.0392157 becomes 10 after rounding.
        EXPECT_EQ(stats.maxError, static_cast<std::int32_t>(std::lround(CompareMetric("PAE", a_png, b_png) * 255.0)))
            << n;
        // A mean needn't be whole, so it is compared with a margin that absorbs the limited digits
        // of the printed figure.
        EXPECT_NEAR(stats.meanError, CompareMetric("MAE", a_png, b_png) * 255.0, 1e-3) << n;
        ++compared;
    }
    // Pairs of other formats are skipped silently; this count keeps the test from passing when too
    // few were compared.
    EXPECT_EQ(compared, 8);
}

}  // namespace
}  // namespace tdm::render
