// The renderer's frame headless at 800 x 600: the world present at each zoom
// level, the hand-over with the screen fade and a pending screenshot, the
// loading bar, the JPEG files of surfaces and album photos, and the watch of
// the screen height.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/LaunchOptions.h"
#include "render/ImageMagick.h"
#include "render/RenderTestSupport.h"
#include "render/Renderer.h"
#include "render/RleKernels.h"
#include "render/fakes/FakeRenderServices.h"
#include "support/TestSupport.h"

namespace tdm::render {
namespace {

namespace fs = std::filesystem;

// A label without a counter reads as 0. The tests compare the count before and after a call, so
// totals left by earlier tests do not matter.
std::uint64_t Calls(const char* label) {
    foundation::Counter* counter = foundation::FindCounter(label);
    return counter != nullptr ? counter->calls.load() : 0;
}

// The colour of world entry (x, y) in these tests; the depth half is set so
// that a present that kept it would show.
std::uint16_t Colour(std::int32_t x, std::int32_t y) { return static_cast<std::uint16_t>((x * 31 + y * 17) & 0x7FFF); }

// Members are built before the constructor's body runs, so the current directory is already the
// scratch one when the packs are copied; a relative pack path would be looked up there. Construct
// is left to the tests, which pick their own sizes.
class RendererFrameTest : public ::testing::Test {
protected:
    RendererFrameTest() {
        // The generated pack (tests/fixtures/render_pack.py) in a scratch game
        // directory that takes the screenshots and photos.
        fs::copy(fs::path(TDM_RENDER_PACK) / "game/packs", dir_.path() / "packs", fs::copy_options::recursive);
        foundation::GetLaunchOptions().Headless = false;
    }
    // The launch options and the game context outlive the fixture, so a headless flag or a fade
    // left set here would change what the presents of the next test do.
    ~RendererFrameTest() override {
        foundation::GetLaunchOptions().Headless = false;
        game::GameContext::Get().screenFade = {};
    }

    void Construct(std::int32_t width = 800, std::int32_t height = 600) {
        renderer_.Construct(nullptr, width, height, 1);
    }
    void FillWorld() {
        for (std::int32_t y = 0; y < renderer_.height; ++y) {
            for (std::int32_t x = 0; x < renderer_.width; ++x) {
                renderer_.worldBuffer[static_cast<std::size_t>(y * renderer_.width + x)] = 0x9A5B0000u | Colour(x, y);
            }
        }
    }
    // Surface 0 is the back buffer: PresentWorld writes it, and Present tints it in place.
    std::vector<std::uint16_t>& Back() { return renderer_.Surface(0)->pixels; }

    // The order of these members matters. Destruction runs in reverse, so the renderers go first,
    // then cwd_ leaves the scratch directory, and dir_ goes last, when the process no longer
    // stands in it.
    tdm::test::ScratchDirectory dir_{"renderer-frame"};
    test::ScopedCurrentDirectory cwd_{dir_.path()};
    Renderer renderer_;
    Renderer other_;  // a second size
};

// 806 columns and 301 rows leave a remainder past every block of eight (or
// sixteen, with the wide vectors) entries the present copies at once, and an
// odd row at zoom level 0.
TEST_F(RendererFrameTest, WorldPresentByZoomLeavesThePanelRows) {
    struct Case {
        std::int32_t zoom;
        std::int32_t panel;
    };
    // The panel height is taken off the bottom. With height 600 and panel 55, 545 rows remain;
    // zoom 0 writes rows in pairs, so it stops at 544 and row 544 keeps the fill. Zoom 3 is
    // expected to write nothing at all.
    const Case cases[] = {{1, 56}, {2, 88}, {0, 56}, {0, 55}, {1, 0}, {3, 56}};
    std::vector<KernelWidth> widths{KernelWidth::kBaseline};
    if (WidestKernelWidth() == KernelWidth::kWide) {
        widths.push_back(KernelWidth::kWide);
    }
    for (const auto& [width, height] : {std::pair{800, 600}, std::pair{806, 301}}) {
        Renderer& renderer = width == 800 ? renderer_ : other_;
        renderer.Construct(nullptr, width, height, 1);
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
                renderer.worldBuffer[static_cast<std::size_t>(y * width + x)] = 0x9A5B0000u | Colour(x, y);
            }
        }
        std::vector<std::uint16_t>& back = renderer.Surface(0)->pixels;
        for (const KernelWidth vectors : widths) {
            // The width is a global setting of the kernels, so the previous one is kept and put
            // back after the cases; otherwise it would carry over into later tests.
            const KernelWidth before = UseKernelWidth(vectors);
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << width << "x" << height << " zoom " << c.zoom << " panel "
                                                << c.panel << (vectors == KernelWidth::kWide ? " wide" : ""));
                renderer.SetZoom(c.zoom);
                renderer.SetPanelHeight(c.panel);
                // The fill marks untouched pixels: a panel row, or an odd last row at zoom 0, must
                // still hold 0x5555 after the present.
                std::fill(back.begin(), back.end(), std::uint16_t{0x5555});
                const std::uint64_t presents = Calls("RendererPresentWorld");
                renderer.PresentWorld();
                EXPECT_EQ(Calls("RendererPresentWorld"), presents + 1);
                EXPECT_EQ(renderer.dirty, 0);
                const std::int32_t rows = height - c.panel;
                // Wrong pixels are counted and checked once, so a broken present gives one failure
                // per case and not one for each of up to 480000 pixels.
                std::size_t wrong = 0;
                for (std::int32_t y = 0; y < height; ++y) {
                    for (std::int32_t x = 0; x < width; ++x) {
                        std::uint16_t expected = 0x5555;
                        if ((c.zoom == 1 || c.zoom == 2) && y < rows) {
                            expected = Colour(x, y);
                        } else if (c.zoom == 0 && y < rows / 2 * 2) {
                            // At zoom 0 one world entry covers two columns and two rows. Odd
                            // columns show it unchanged; even columns lose bits 0, 5, 10 and 15,
                            // the first three being the lowest bit of each five-bit channel. For
                            // example, screen pixels (6, 4) and (7, 4) both read entry (3, 2),
                            // which is 3 * 31 + 2 * 17 = 0x7F: column 7 shows 0x7F and column 6
                            // shows 0x5E.
                            const std::uint16_t v = Colour(x / 2, y / 2);
                            expected = x % 2 == 1 ? v : static_cast<std::uint16_t>(v & 0x7BDE);
                        }
                        wrong += back[static_cast<std::size_t>(y * width + x)] != expected;
                    }
                }
                EXPECT_EQ(wrong, 0u);
            }
            UseKernelWidth(before);
        }
    }
}

TEST_F(RendererFrameTest, PresentTintsByTheFadeAndHandsTheFrameOverUnlessHeadless) {
    fakes::FakeFramePresenter presenter;
    Construct();
    const game::PixelFormat& format = game::GameContext::Get().pixelFormat;
    const std::uint16_t p = 0x7FFF;
    // The masks drop the low bits that the shift would otherwise push into the neighbouring
    // channel. Half and quarter are the parts from which the expected tints below are summed.
    const std::uint16_t half = (p & format.halfMask) >> 1;
    const std::uint16_t quarter = (p & format.quarterMask) >> 2;
    // The fade's levels frame by frame from its start: 0 three times, then 1,
    // 2 and 3 three times each, then white.
    struct Frame {
        std::int32_t level;
        std::uint16_t pixel;
    };
    // Each level trades a quarter of the pixel for a quarter of white: level 1 keeps half plus
    // quarter and adds the 25 percent grey, level 3 keeps a quarter and adds the 75 percent grey.
    // Three frames for each of four levels and one white frame make 13 presents.
    const Frame frames[] = {
        {0, p}, {0, p}, {0, p},
        {1, static_cast<std::uint16_t>(half + quarter + format.grey25)},
        {1, static_cast<std::uint16_t>(half + quarter + format.grey25)},
        {1, static_cast<std::uint16_t>(half + quarter + format.grey25)},
        {2, static_cast<std::uint16_t>(half + format.grey50)},
        {2, static_cast<std::uint16_t>(half + format.grey50)},
        {2, static_cast<std::uint16_t>(half + format.grey50)},
        {3, static_cast<std::uint16_t>(quarter + format.grey75)},
        {3, static_cast<std::uint16_t>(quarter + format.grey75)},
        {3, static_cast<std::uint16_t>(quarter + format.grey75)},
        {4, 0xFFFF},
    };
    game::GameContext::Get().screenFade.active = true;
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.level);
        // The tint is applied to the back buffer itself, so it is refilled for each frame; without
        // this the second frame of level 1 would tint pixels that are already tinted.
        std::fill(Back().begin(), Back().end(), p);
        renderer_.Present();
        ASSERT_FALSE(presenter.uploads.empty());
        const auto& upload = presenter.uploads.back();
        EXPECT_EQ(upload.width, 800);
        EXPECT_EQ(upload.height, 600);
        // The pitch is in bytes: 800 pixels of two bytes each.
        EXPECT_EQ(upload.pitch, 1600);
        EXPECT_EQ(upload.is555, 1);
        EXPECT_EQ(upload.pixels, std::vector<std::uint16_t>(800 * 600, f.pixel));
        EXPECT_EQ(renderer_.dirty, 0);
    }
    EXPECT_EQ(presenter.uploads.size(), std::size(frames));
    // A headless present still counts itself and leaves dirty at 0, but the number of uploads must
    // stay at 13.
    foundation::GetLaunchOptions().Headless = true;
    const std::uint64_t presents = Calls("RendererPresent");
    renderer_.Present();
    EXPECT_EQ(Calls("RendererPresent"), presents + 1);
    EXPECT_EQ(presenter.uploads.size(), std::size(frames));
    EXPECT_EQ(renderer_.dirty, 0);
}

TEST_F(RendererFrameTest, PendingShotIsWrittenBeforeTheFadeAndWhenHeadless) {
    if (!tdm::test::HaveImageMagick()) {
        GTEST_SKIP() << "ImageMagick is not installed";
    }
    foundation::GetLaunchOptions().Headless = true;
    Construct();
    // Black pixels under a white fade tell the order of the steps: a shot taken after the tint
    // would have a mean of 1, not 0.
    std::fill(Back().begin(), Back().end(), std::uint16_t{0});
    // Hold the fade at white: after the frame the back buffer is white.
    game::GameContext::Get().screenFade = {true, false, 4, 0, 0, false};
    const std::string path = (dir_.path() / "shot.jpg").string();
    // The path goes into a fixed buffer and is cut if too long; the file would then not be found
    // under the full path below. Setting pendingShot afterwards asks the next Present for the
    // shot, and Present clears it again.
    std::snprintf(renderer_.pendingShotPath.data(), renderer_.pendingShotPath.size(), "%s", path.c_str());
    renderer_.pendingShot = 1;
    renderer_.Present();
    EXPECT_EQ(renderer_.pendingShot, 0);
    EXPECT_EQ(Back()[0], 0xFFFF);
    std::string output;
    // The format asks for type, width, height, JPEG quality and mean brightness, so the expected
    // text stands for quality 100 and an entirely black picture.
    ASSERT_TRUE(tdm::test::RunProgram("identify", {"-format", "%m %w %h %Q %[fx:mean]", path}, output));
    EXPECT_EQ(output, "JPEG 800 600 100 0");
}

TEST_F(RendererFrameTest, LoadingBarRunsItsColoursInsideTheWorldBuffer) {
    struct Case {
        std::int32_t width, height;
        float fraction;
        std::int32_t columns;  // drawn from x 51
        std::int32_t rows;     // drawn from y 551
    };
    // The full bar is 697 columns wide, x 51 to 747, and the fraction is cut to whole columns: 0.5
    // gives 348.5 and so 348, and 0.001 gives 0.697 and so none. At 700 x 560 the buffer's edges
    // leave 700 - 51 = 649 columns and 560 - 551 = 9 rows.
    const Case cases[] = {
        {800, 600, 1.0f, 697, 20},
        {800, 600, 0.5f, 348, 20},
        {800, 600, 0.001f, 0, 0},
        {800, 600, 0.0f, 0, 0},
        {640, 480, 1.0f, 0, 0},   // the rows lie below a 640 x 480 world
        {700, 560, 1.0f, 649, 9},  // cut at the right and the bottom
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.fraction);
        Renderer renderer;
        renderer.Construct(nullptr, c.width, c.height, 1);
        // The upper half 0x1234 is not zero, so an entry written by the bar is recognised by its
        // cleared upper half, whatever its colour.
        std::fill(renderer.worldBuffer.begin(), renderer.worldBuffer.end(), 0x12340101u);
        const std::uint64_t bars = Calls("RendererDrawLoadingBar");
        const std::uint64_t worlds = Calls("RendererPresentWorld");
        const std::uint64_t frames = Calls("RendererPresent");
        // One call also presents the world and then the frame. The counters must rise by one each
        // even where no column is drawn, as at fraction 0.
        renderer.DrawLoadingBar(c.fraction);
        EXPECT_EQ(Calls("RendererDrawLoadingBar"), bars + 1);
        EXPECT_EQ(Calls("RendererPresentWorld"), worlds + 1);
        EXPECT_EQ(Calls("RendererPresent"), frames + 1);
        std::size_t bar = 0;
        std::size_t other = 0;
        for (std::int32_t y = 0; y < c.height; ++y) {
            for (std::int32_t x = 0; x < c.width; ++x) {
                const std::uint32_t e = renderer.worldBuffer[static_cast<std::size_t>(y * c.width + x)];
                // Inside the bar the cleared entries are counted, outside it the changed ones. The
                // first sum must reach columns * rows, 13940 for the full bar, and the second must
                // stay 0, which catches gaps as well as spills.
                const bool inside = x >= 51 && x < 51 + c.columns && y >= 551 && y < 551 + c.rows;
                (inside ? bar : other) += inside ? (e >> 16) == 0 : e != 0x12340101u;
            }
        }
        EXPECT_EQ(bar, static_cast<std::size_t>(c.columns * c.rows));
        EXPECT_EQ(other, 0u);
        // Only the full bar at 800 x 600 has 697 columns, so the fixed row length of 800 holds
        // here. The checks take the first column in the top row, then the middle column (51 + 348)
        // and the last one in the bottom row, 570.
        if (c.columns == 697) {
            // The ends of the gradient, from single-precision steps summed in double.
            EXPECT_EQ(renderer.worldBuffer[551 * 800 + 51], renderer.PackRgb(11, 105, 150));
            EXPECT_EQ(renderer.worldBuffer[570 * 800 + 399], renderer.PackRgb(127, 180, 202));
            EXPECT_EQ(renderer.worldBuffer[570 * 800 + 747], renderer.PackRgb(244, 255, 255));
        }
    }
}

TEST_F(RendererFrameTest, PhotosAreNumberedOnAndBadRectanglesWriteNothing) {
    if (!tdm::test::HaveImageMagick()) {
        GTEST_SKIP() << "ImageMagick is not installed";
    }
    Construct();
    {
        // The photos directory does not exist yet, so the write fails with a single message. The
        // failed photo must not use up its number: the next two captures are expected as 0000 and
        // 0001.
        test::LogCollector log;
        CapturePhoto(0);
        EXPECT_EQ(log.lines, std::vector<std::string>{"JPEG write failed: photos/Lidoria_Snapshot_0000.jpg"});
    }
    fs::create_directories(dir_.path() / "photos");
    CapturePhoto(0);
    CapturePhoto(0);
    for (const char* name : {"photos/Lidoria_Snapshot_0000.jpg", "photos/Lidoria_Snapshot_0001.jpg"}) {
        std::string output;
        ASSERT_TRUE(tdm::test::RunProgram("identify", {"-format", "%m %w %h %Q", name}, output)) << name;
        EXPECT_EQ(output, "JPEG 800 600 80") << name;
    }
    struct Case {
        foundation::Rect rect;
    };
    // The rectangles hold left, top, right and bottom, with the last two exclusive. The first
    // three are empty or reversed, and the others pass an edge by one, such as right 801 on a
    // surface 800 wide. They must be refused whole, not clipped, without a file or a log message.
    const Case cases[] = {{{0, 0, 0, 10}}, {{5, 0, 4, 10}}, {{0, 3, 10, 3}}, {{-1, 0, 10, 10}},
                          {{0, -1, 10, 10}}, {{0, 0, 801, 10}}, {{0, 0, 10, 601}}};
    for (const Case& c : cases) {
        test::LogCollector log;
        renderer_.SaveSurfaceRectJpeg(0, c.rect, "bad.jpg", 80);
        EXPECT_FALSE(fs::exists(dir_.path() / "bad.jpg"));
        EXPECT_TRUE(log.lines.empty());
        EXPECT_EQ(renderer_.dirty, 0);
    }
}

TEST_F(RendererFrameTest, ScreenHeightWatchZeroesTheScreenSurfaceAfterAChange) {
    Construct();
    const std::int32_t screen = renderer_.CreateSurface(800, 600);
    // The watch keeps its remembered height between calls, possibly from an earlier test, so this
    // first call may already zero the width. The width is therefore set back before the real
    // checks start.
    WatchScreenHeight(screen);  // may only remember
    renderer_.Surface(screen)->width = 800;
    WatchScreenHeight(screen);
    EXPECT_EQ(renderer_.Surface(screen)->width, 800);
    // The height goes from 600 to 768, so the next call zeroes the width. After the resize the
    // height is unchanged since that call, and the watch must leave the new width alone: one
    // change acts once.
    renderer_.ChangeResolution(1024, 768);
    WatchScreenHeight(screen);
    EXPECT_EQ(renderer_.Surface(screen)->width, 0);
    EXPECT_TRUE(renderer_.ResizeSurface(screen, 800, 600));
    WatchScreenHeight(screen);
    EXPECT_EQ(renderer_.Surface(screen)->width, 800);
}

}  // namespace
}  // namespace tdm::render
