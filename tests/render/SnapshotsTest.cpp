/*
 * Checks the snapshot path from a 16-bit frame to a numbered JPEG file. The first tests need no
 * image tool: they cover the choice of the next name, the widening of 565 and 555 pixels to RGB
 * bytes, and the refusal of bad frames. The fixture tests then write real files into a scratch
 * directory and let ImageMagick report what they hold. The widening is checked first by
 * hand-worked values and later serves as the reference the JPEG is compared with.
 */
#include "render/Snapshots.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/ImageMagick.h"
#include "support/TestSupport.h"

namespace tdm::render {
namespace {

TEST(SnapshotsTest, NextNameContinuesTheHighestNumberPresent) {
    struct Case {
        std::vector<std::string> names;
        std::string next;
    };
    // The result is the highest number found plus one, or 0000 when no name counts, and letter
    // case is ignored. A number of fewer than four digits counts as 0, so 3, 10 and "12" give 11.
    // Four digits are the least written, not the most: 9999 is followed by 10000. After 99999999
    // the next number would need nine digits, which are not read back, so the answer is empty.
    const Case cases[] = {
        {{}, "Lidoria_Snapshot_0000.jpg"},
        {{"Lidoria_Snapshot_0003.jpg", "lidoria_snapshot_0010.JPG"}, "Lidoria_Snapshot_0011.jpg"},
        {{"Lidoria_Snapshot_0003.jpg", "lidoria_snapshot_0010.JPG", "Lidoria_Snapshot_12.jpg"},
         "Lidoria_Snapshot_0011.jpg"},
        {{"Lidoria_Snapshot_0005.jpg"}, "Lidoria_Snapshot_0006.jpg"},  // gaps stay
        {{"LIDORIA_SNAPSHOT_0007.JPG"}, "Lidoria_Snapshot_0008.jpg"},
        {{"Lidoria_Snapshot_12.jpg", "Lidoria_Snapshot_ab12.jpg"}, "Lidoria_Snapshot_0001.jpg"},  // both count 0
        {{"Lidoria_Snapshot_-012.jpg"}, "Lidoria_Snapshot_0000.jpg"},
        {{"Lidoria_Snapshot_123456789.jpg"}, "Lidoria_Snapshot_0000.jpg"},  // nine digits: too long
        {{"Lidoria_Snapshot_1234a.jpg", "Lidoria_Snapshot_0009.png", "Snapshot_0042.jpg"},
         "Lidoria_Snapshot_0000.jpg"},
        {{"Lidoria_Snapshot_9999.jpg"}, "Lidoria_Snapshot_10000.jpg"},
        {{"Lidoria_Snapshot_9999.jpg", "Lidoria_Snapshot_10000.jpg"}, "Lidoria_Snapshot_10001.jpg"},
        {{"Lidoria_Snapshot_12345678.jpg", "Lidoria_Snapshot_0100.jpg"}, "Lidoria_Snapshot_12345679.jpg"},
        {{"lidoria_snapshot_99999999.jpg"}, ""},  // no number left
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextSnapshotPath(c.names), c.next) << (c.names.empty() ? "(none)" : c.names.back());
    }
}

TEST(SnapshotsTest, SixteenBitPixelsWidenToEightBitChannels) {
    struct Case {
        std::uint16_t pixel;
        bool is555;
        std::uint8_t r, g, b;
    };
    // Full channels must reach 255, not 248. The lowest green bit of 565 is 1 of 63 and widens to
    // 4; the lowest bit of a five-bit channel is 1 of 31 and widens to 8. In 555 the top bit
    // carries no colour, so 0x8000 is black.
    const Case cases[] = {
        {0xFFFF, false, 255, 255, 255}, {0x0000, false, 0, 0, 0},    {0xF800, false, 255, 0, 0},
        {0x07E0, false, 0, 255, 0},     {0x0020, false, 0, 4, 0},    {0x7C00, true, 255, 0, 0},
        {0x03E0, true, 0, 255, 0},      {0x8000, true, 0, 0, 0},     {0x0421, true, 8, 8, 8},
        {0x001F, true, 0, 0, 255},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> rgb = Rgb16ToRgb24(&c.pixel, 1, 1, 1, c.is555);
        ASSERT_EQ(rgb.size(), 3u);
        EXPECT_EQ(rgb, (std::vector<std::uint8_t>{c.r, c.g, c.b})) << std::hex << c.pixel;
    }
    // The row step skips what lies beyond the width.
    const std::uint16_t frame[] = {0xFFFF, 0x0000, 0x1234, 0x0000, 0xFFFF, 0x1234};
    EXPECT_EQ(Rgb16ToRgb24(frame, 3, 2, 2, false),
              (std::vector<std::uint8_t>{255, 255, 255, 0, 0, 0, 0, 0, 0, 255, 255, 255}));
}

TEST(SnapshotsTest, FramesOutsideTheLimitsGiveNothing) {
    const std::vector<std::uint16_t> pixels(16, 0x1234);
    struct Case {
        const std::uint16_t* pixels;
        std::int32_t row, width, height;
    };
    // The buffer holds 16 pixels, so the oversized cases must be refused before a pixel is read.
    // 65536 x 1 is few pixels but one wider than a JPEG can state. At three bytes each,
    // 715,827,882 pixels make 2,147,483,646 bytes, just within a signed 32-bit size.
    const Case cases[] = {{nullptr, 4, 4, 4}, {pixels.data(), 4, 0, 4},      {pixels.data(), 4, 4, 0},
                          {pixels.data(), 3, 4, 4}, {pixels.data(), 65536, 65536, 1},
                          {pixels.data(), 65535, 65535, 65535}};  // beyond 715,827,882 pixels
    for (const Case& c : cases) {
        EXPECT_TRUE(Rgb16ToRgb24(c.pixels, c.row, c.width, c.height, false).empty()) << c.width << "x" << c.height;
        EXPECT_FALSE(EncodeFrameJpeg(c.pixels, c.row, c.width, c.height, false, 80)) << c.width;
    }
    std::vector<std::uint8_t> bgr(12, 0);
    EXPECT_FALSE(WriteBgrJpeg("x.jpg", nullptr, 2, 2, 80));
    EXPECT_FALSE(WriteBgrJpeg("", bgr.data(), 2, 2, 80));
    EXPECT_FALSE(WriteBgrJpeg("x.jpg", bgr.data(), 65536, 1, 80));
    EXPECT_FALSE(std::filesystem::exists("x.jpg"));
}

class SnapshotFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::HaveImageMagick()) {
            GTEST_SKIP() << "ImageMagick is not installed";
        }
    }
    // A failed run is recorded with EXPECT, since ASSERT cannot be used in a function that returns
    // a value; the caller's comparison then fails as well.
    std::string Identify(const std::filesystem::path& path, const std::string& format) {
        std::string out;
        EXPECT_TRUE(test::RunProgram("identify", {"-format", format, path.string()}, out)) << out;
        return out;
    }
    test::ScratchDirectory scratch{"snapshots"};
};

TEST_F(SnapshotFilesTest, AFrameBecomesAJpegCloseToItsPixels) {
    // Three white pixels pad each row. A writer that took the width for the row step would shift
    // each row by three more pixels and miss the PSNR bound below.
    constexpr std::int32_t kWidth = 800, kHeight = 600, kRow = 803;
    std::vector<std::uint16_t> frame(static_cast<std::size_t>(kRow) * kHeight, 0xFFFF);
    for (std::int32_t y = 0; y < kHeight; ++y) {
        for (std::int32_t x = 0; x < kWidth; ++x) {
            const unsigned r = x * 31 / kWidth, g = y * 63 / kHeight, b = (x + y) % 32;
            frame[static_cast<std::size_t>(y) * kRow + x] = static_cast<std::uint16_t>(r << 11 | g << 5 | b / 4);
        }
    }
    const std::filesystem::path jpeg = scratch.path() / "Lidoria_Snapshot_0000.jpg";
    ASSERT_TRUE(WriteSnapshotJpeg(jpeg.string(), frame.data(), kRow, kWidth, kHeight, false, 80));
    EXPECT_EQ(Identify(jpeg, "%m %w %h %Q"), "JPEG 800 600 80");

    // The source as a plain PPM of the widened pixels, against which the JPEG stays close.
    const std::vector<std::uint8_t> rgb = Rgb16ToRgb24(frame.data(), kRow, kWidth, kHeight, false);
    const std::string header = "P6\n800 600\n255\n";
    test::WriteFileBytes(scratch.path() / "source.ppm",
                         header + std::string(reinterpret_cast<const char*>(rgb.data()), rgb.size()));
    std::string psnr;
    ASSERT_TRUE(test::RunConvert({(scratch.path() / "source.ppm").string(), jpeg.string(), "-metric", "PSNR",
                                  "-compare", "-format", "%[distortion]", "info:"},
                                 psnr))
        << psnr;
    // 30 dB means a root mean square error of about 255 / 10^1.5 = 8 levels, room for JPEG loss
    // but not for swapped channels or skewed rows.
    EXPECT_GT(std::stod(psnr), 30.0) << psnr;

    const std::optional<std::vector<std::uint8_t>> bytes =
        EncodeFrameJpeg(frame.data(), kRow, kWidth, kHeight, false, 80);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(test::ReadFileBytes(jpeg), std::string(bytes->begin(), bytes->end()));  // one piece, as encoded
}

TEST_F(SnapshotFilesTest, FailedWritesLeaveNoFile) {
    const std::uint16_t frame[4] = {};
    const std::filesystem::path jpeg = scratch.path() / "short.jpg";
    EXPECT_FALSE(WriteSnapshotJpeg(jpeg.string(), frame, 1, 2, 2, false, 80));  // row step below the width
    EXPECT_FALSE(std::filesystem::exists(jpeg));
    EXPECT_FALSE(WriteSnapshotJpeg("", frame, 2, 2, 2, false, 80));
    // The parent directory is not there, and the write fails instead of creating it.
    EXPECT_FALSE(WriteSnapshotJpeg((scratch.path() / "missing" / "a.jpg").string(), frame, 2, 2, 2, false, 80));
    const std::uint8_t bgr[12] = {};
    EXPECT_FALSE(WriteBgrJpeg((scratch.path() / "missing" / "b.jpg").string(), bgr, 2, 2, 80));
}

TEST_F(SnapshotFilesTest, BlueGreenRedPixelsAreSwappedAndTheQualityClamped) {
    std::vector<std::uint8_t> bgr;
    for (int i = 0; i < 16 * 16; ++i) {
        bgr.insert(bgr.end(), {255, 0, 0});  // pure blue
    }
    struct Case {
        int quality;
        std::string written;
    };
    // Qualities are held to 1 through 100, and the file's quantisation tables show the value in
    // use.
    const Case cases[] = {{0, "1"}, {-7, "1"}, {55, "55"}, {250, "100"}};
    for (const Case& c : cases) {
        const std::filesystem::path jpeg = scratch.path() / ("q" + std::to_string(c.quality) + ".jpg");
        ASSERT_TRUE(WriteBgrJpeg(jpeg.string(), bgr.data(), 16, 16, c.quality));
        EXPECT_EQ(Identify(jpeg, "%Q"), c.written);
        // Looked at where the loss is least. Pure blue becomes Y 29, Cb 255, Cr 107, and blue
        // comes back as 29 + 1.772 * 127 = 254, so 255 is not to be expected. Without the swap red
        // would hold the high value.
        if (c.quality == 250) {
            EXPECT_EQ(Identify(jpeg, "%[fx:round(255*mean.r)] %[fx:round(255*mean.b)]"), "0 254");
        }
    }
}

}  // namespace
}  // namespace tdm::render
