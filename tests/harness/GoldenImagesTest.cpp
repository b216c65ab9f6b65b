// Frame shots and expect-shot without a renderer: the command's states, the
// frame that never comes, and the comparison of a frame with a golden image
// (pass, one pixel off with its difference image, another size), the golden
// read back from PNG files of several colour types.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "HarnessLog.h"
#include "image/WritePng16.h"
#include "support/TestSupport.h"
#include "harness/probes/LogWatch.h"
#include "harness/runner/GoldenImages.h"
#include "harness/runner/RunState.h"
#include "image/PngReader.h"

namespace tdm::test {
namespace {

// Expands 5-bit channels as the comparison does.
std::uint32_t Xrgb(std::uint16_t c) {
    // The top three bits are repeated in the low ones, so that 0 stays 0 and 31 becomes 255; 16,
    // for example, gives 128 | 4 = 132.
    const auto e = [](std::uint32_t v) { return (v << 3) | (v >> 2); };
    // The mask with 31 drops bit 15 of the 16-bit pixel, so two pixels that differ there alone
    // expand to the same colour.
    return e((c >> 10) & 31) << 16 | e((c >> 5) & 31) << 8 | e(c & 31);
}

// The shot state and the autotest counters outlive a single test, so they are put back on both
// sides of each one. The log is captured for the whole test, and Take() hands over the lines
// gathered since the last call.
class GoldenImages : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAutotestCounters();
        // Joining an empty name gives the captures path a trailing separator.
        InitGoldenImages(scratch_.path(), scratch_.path() / "captures" / "");
    }
    void TearDown() override {
        // A fresh RunState also drops a pendingShot that a test left behind, which the next
        // presented frame would otherwise serve.
        test::Run() = RunState{};
        ResetAutotestCounters();
    }
    ScratchDirectory scratch_{"golden"};
    CapturedLog log_;
};

// The command is polled: false means it wants to be called again, true means it is done, whether
// it passed or failed. Bad arguments are therefore done at once, while the first valid call arms
// the shot and answers false.
TEST_F(GoldenImages, AnArmedExpectShotWithoutAFrameFailsAfterSixHundredFrames) {
    EXPECT_TRUE(ExpectShotCommand({}));
    EXPECT_TRUE(ExpectShotCommand({"../up"}));
    EXPECT_FALSE(ExpectShotCommand({"s1", "4", "0.5"}));
    EXPECT_TRUE(ExpectShotArmed());
    // The limit has to be exceeded, not just reached: after 600 counted frames the command still
    // waits, and the 601st below ends it with a failure.
    for (int i = 0; i < 600; ++i) {
        CountAutotestFrame();
        ASSERT_FALSE(ExpectShotCommand({"s1"})) << i;
    }
    CountAutotestFrame();
    EXPECT_TRUE(ExpectShotCommand({"s1"}));
    EXPECT_FALSE(ExpectShotArmed());
    EXPECT_EQ(log_.Take(), (std::vector<std::string>{
                               "autotest: FAILED expect-shot needs a name",
                               "autotest: FAILED expect-shot '../up' is not a name below the golden folder",
                               "autotest: FAILED expect-shot s1 - no frame presented within 600 frames"}));
    EXPECT_EQ(AutotestFailedCount(), 3);
}

TEST_F(GoldenImages, AFrameWithoutPixelsFailsBothTheExpectShotAndTheShot) {
    OnFramePresented(nullptr);  // nothing pending: nothing logged
    EXPECT_FALSE(ExpectShotCommand({"s1"}));
    // Both kinds of shot now wait for the same frame, and one call of OnFramePresented settles
    // both, the expect-shot first as the log order shows.
    test::Run().pendingShot = "plain";
    OnFramePresented(nullptr);
    EXPECT_TRUE(ExpectShotCommand({"s1"}));  // captured: done
    EXPECT_TRUE(test::Run().pendingShot.empty());
    EXPECT_EQ(log_.Take(), (std::vector<std::string>{"autotest: FAILED expect-shot s1 - no back buffer",
                                                     "autotest: shot plain 0x0 FAILED"}));
    // The failed plain shot writes FAILED in its log line but leaves the failure count alone; the
    // one counted failure is the expect-shot's.
    EXPECT_EQ(AutotestFailedCount(), 1);
}

TEST_F(GoldenImages, TheComparisonPassesFailsByOnePixelAndRefusesAnotherSize) {
    const std::int32_t w = 7;
    const std::int32_t h = 5;
    std::vector<std::uint16_t> frame(static_cast<std::size_t>(w * h));
    for (std::size_t i = 0; i < frame.size(); ++i) {
        // The product passes 65535 from i = 24 on (24 * 2731 = 65544) and the cast wraps it, which
        // spreads the colours and also sets bit 15 in some pixels.
        frame[i] = static_cast<std::uint16_t>(i * 2731u);
    }
    std::vector<std::uint32_t> golden(frame.size());
    for (std::size_t i = 0; i < frame.size(); ++i) {
        golden[i] = Xrgb(frame[i]);
    }
    // The test does not create the folder "sub", so writing the difference image has to create it
    // as well.
    const std::filesystem::path diff = scratch_.path() / "sub" / "d_diff.png";
    CompareWithGolden("d", frame.data(), w, h, w, golden, w, h, 0, 0.0, diff);
    EXPECT_FALSE(std::filesystem::exists(diff));
    // Pixel 9 is 9 * 2731 = 0x6003, whose green is 0, so flipping the two low bits makes an error
    // of exactly 3. Over 35 pixels of three channels the mean is 3 / 105 = 0.0286, and one pixel
    // is 2.8571 percent.
    golden[9] ^= 0x000300;  // green off by 3
    // A tolerance of 3 accepts the error itself, so no pixel counts as different; the next call
    // has tolerance 0 and passes by its limit of 3 percent instead.
    CompareWithGolden("d", frame.data(), w, h, w, golden, w, h, 3, 0.0, diff);
    CompareWithGolden("d", frame.data(), w, h, w, golden, w, h, 0, 3.0, diff);
    EXPECT_FALSE(std::filesystem::exists(diff));
    CompareWithGolden("d", frame.data(), w, h, w, golden, w, h, 0, 2.5, diff);
    ASSERT_TRUE(std::filesystem::exists(diff));
    CompareWithGolden("d", frame.data(), w, h, w, golden, w - 1, h, 0, 0.0, scratch_.path() / "none.png");
    EXPECT_FALSE(std::filesystem::exists(scratch_.path() / "none.png"));
    EXPECT_EQ(log_.Take(),
              (std::vector<std::string>{
                  "autotest: PASS expect-shot d max_err=0 mean_err=0.0000 diff_pixels=0 diff_percent=0.0000 tol=0 "
                  "max_percent=0",
                  "autotest: PASS expect-shot d max_err=3 mean_err=0.0286 diff_pixels=0 diff_percent=0.0000 tol=3 "
                  "max_percent=0",
                  "autotest: PASS expect-shot d max_err=3 mean_err=0.0286 diff_pixels=1 diff_percent=2.8571 tol=0 "
                  "max_percent=3",
                  "autotest: FAILED expect-shot d max_err=3 mean_err=0.0286 diff_pixels=1 diff_percent=2.8571 tol=0 "
                  "max_percent=2.5",
                  "autotest: FAILED expect-shot d size 7x5, golden 6x5"}));
    // The difference image: red for the one pixel, a dark grey of the golden elsewhere.
    std::vector<std::uint32_t> pixels;
    std::int32_t dw = 0;
    std::int32_t dh = 0;
    std::string error;
    ASSERT_TRUE(ReadGoldenPng(diff, pixels, dw, dh, error)) << error;
    ASSERT_EQ(dw, w);
    ASSERT_EQ(dh, h);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t g = golden[i];
        // The weights add up to 256, so a shift by 8 would give the full brightness; the shift by
        // 10 leaves a quarter of it, at most 63 for white.
        const std::uint32_t grey = (((g >> 16) & 255) * 77 + ((g >> 8) & 255) * 150 + (g & 255) * 29) >> 10;
        // The red grows with the error from a base of 128: an error of 3 gives 381 / 255 = 1 in
        // whole numbers, so 129.
        const std::uint32_t expected = i == 9 ? (3u * 127 / 255 + 128) << 16 : grey << 16 | grey << 8 | grey;
        EXPECT_EQ(pixels[i], expected) << i;
    }
}

TEST_F(GoldenImages, AGoldenIsReadFromRgbAndFailsWithOneLineWhenDamaged) {
    // The pure channels, white, black and a middle grey: 0x4210 has 16 in each channel and reads
    // back as 0x848484.
    std::vector<std::uint16_t> frame = {0x7C00, 0x03E0, 0x001F, 0x7FFF, 0x0000, 0x4210};
    const std::filesystem::path path = scratch_.path() / "g.png";
    ASSERT_TRUE(image::WritePng16(path, frame.data(), 3, 2, 3));
    std::vector<std::uint32_t> pixels;
    std::int32_t w = 0;
    std::int32_t h = 0;
    std::string error;
    ASSERT_TRUE(ReadGoldenPng(path, pixels, w, h, error)) << error;
    ASSERT_EQ(pixels.size(), 6u);
    for (std::size_t i = 0; i < frame.size(); ++i) {
        EXPECT_EQ(pixels[i], Xrgb(frame[i])) << i;
    }
    std::string bytes = ReadFileBytes(path);
    // Half of the file keeps a valid beginning, so the reader gets past the start and must notice
    // that the data ends early.
    WriteFileBytes(path, bytes.substr(0, bytes.size() / 2));
    EXPECT_FALSE(ReadGoldenPng(path, pixels, w, h, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ReadGoldenPng(scratch_.path() / "absent.png", pixels, w, h, error));
    EXPECT_EQ(error, "cannot read the file");
}

}  // namespace
}  // namespace tdm::test
