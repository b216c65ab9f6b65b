// The presenter's self-check (pure comparison and a real present on the
// game window) and the window layer's queries: id, native window, client
// size, icon.
#include "platform/PresentCheck.h"

#include <SDL3/SDL.h>

#include <vector>

#include <gtest/gtest.h>

#include "platform/SdlWindow.h"
#include "ui/sdl/SdlTestWindow.h"

namespace tdm::platform {
namespace {

// A repeatable test picture whose neighbouring pixels differ, so a shifted or wrongly scaled copy
// is noticed. The product is unsigned and wraps, and the cast keeps the low 16 bits after the
// shift: pixel 0 is 0 and pixel 1 is 7100.
std::vector<std::uint16_t> Pattern(int w, int h) {
    std::vector<std::uint16_t> pixels(static_cast<std::size_t>(w) * h);
    for (int i = 0; i < w * h; ++i) {
        pixels[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i * 2654435761u >> 9);
    }
    return pixels;
}

// The window pixels of a nearest-neighbour scaling of the 565 source into a
// rw x rh picture at (x, y) of a ww x wh window with black bars.
std::vector<std::uint32_t> Scaled(const std::vector<std::uint16_t>& src, int w, int h, int ww, int wh, int x, int y,
                                  int rw, int rh) {
    // Starts as zeros, so whatever the picture does not cover is already a black bar.
    std::vector<std::uint32_t> out(static_cast<std::size_t>(ww) * wh, 0);
    for (int ty = 0; ty < rh; ++ty) {
        for (int tx = 0; tx < rw; ++tx) {
            // Samples at the middle of the target pixel: from 8 to 16 columns, column 3 reads 3.5
            // * 8 / 16 = 1.75, which is source column 1.
            const int sx = static_cast<int>((tx + 0.5) * w / rw);
            const int sy = static_cast<int>((ty + 0.5) * h / rh);
            const std::uint16_t c = src[static_cast<std::size_t>(sy) * w + sx];
            const std::uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
            // The top bits are repeated in the low ones so that full intensity reaches 255: red 31
            // gives 248 | 7 = 255, and red 16 gives 128 | 4 = 132.
            out[static_cast<std::size_t>(ty + y) * ww + tx + x] =
                (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
        }
    }
    return out;
}

// Builds the expected window independently of the presenter, checks that the comparison finds
// nothing wrong, then damages known pixels and expects exactly those to be counted.
TEST(PresentCheckTest, ANearestScalingMatchesAndEveryChangeIsCounted) {
    struct Case {
        int w, h, ww, wh;
    };
    // Covers equal size, exact doubling, uneven scales, bars above and below (80 x 60 becomes 128
    // x 96 in a height of 102) and bars at the sides (7 x 5 in 20 x 9).
    for (const Case& c : {Case{8, 6, 8, 6}, Case{8, 6, 16, 12}, Case{80, 60, 128, 102}, Case{64, 48, 80, 60},
                          Case{7, 5, 20, 9}}) {
        const std::vector<std::uint16_t> src = Pattern(c.w, c.h);
        const LetterboxRect rect = LetterboxForSize(c.w, c.h, c.ww, c.wh);
        const int rw = rect.right - rect.left, rh = rect.bottom - rect.top;
        std::vector<std::uint32_t> window = Scaled(src, c.w, c.h, c.ww, c.wh, rect.left, rect.top, rw, rh);
        const PresentCheckSource source{src.data(), c.w * 2, c.w, c.h, SDL_PIXELFORMAT_RGB565};
        const PresentCheckTarget target{window.data(), c.ww * 4, c.ww, c.wh};
        PresentCheckResult result = ComparePresentedPixels(source, target, rect.left, rect.top, rw, rh);
        EXPECT_EQ(result.mismatches, 0) << c.w << "x" << c.h << " in " << c.ww << "x" << c.wh;
        EXPECT_EQ(result.compared, rw * rh);
        EXPECT_EQ(result.outside, c.ww * c.wh - rw * rh);
        EXPECT_EQ(result.outsideLit, 0);
        // One picture pixel far off, one bar pixel lit (when there are bars).
        window[static_cast<std::size_t>(rect.top) * c.ww + rect.left] ^= 0x808080;
        if (result.outside > 0) {
            // Picks a pixel sure to be in a bar: the first pixel when there is a left bar,
            // otherwise the start of the last row. For the 128 x 102 window that is index 101 *
            // 128 = 12928.
            const std::size_t bar = rect.left > 0 ? static_cast<std::size_t>(0)
                                                  : static_cast<std::size_t>(c.wh - 1) * c.ww;
            window[bar] = 0x000100;
        }
        result = ComparePresentedPixels(source, target, rect.left, rect.top, rw, rh);
        // The flipped top bits move each channel by 128, far beyond the tolerance, yet the pixel
        // counts once and not once per channel.
        EXPECT_EQ(result.mismatches, 1);
        EXPECT_EQ(result.outsideLit, result.outside > 0 ? 1 : 0);
    }
}

TEST(PresentCheckTest, AChannelMayBeOffByEight) {
    const std::vector<std::uint16_t> src = {0xF800};  // red 255
    // The limit is inclusive and holds per channel: red 0xF7 is 8 below 255 and passes, 0xF6 is 9
    // below and fails; green 8 above zero passes, blue 9 above fails.
    for (const auto& [pixel, mismatches] : std::vector<std::pair<std::uint32_t, int>>{
             {0xFF0000, 0}, {0xF70000, 0}, {0xF60000, 1}, {0xFF0800, 0}, {0xFF0009, 1}}) {
        std::vector<std::uint32_t> window = {pixel};
        const PresentCheckResult result = ComparePresentedPixels({src.data(), 2, 1, 1, SDL_PIXELFORMAT_RGB565},
                                                                 {window.data(), 4, 1, 1}, 0, 0, 1, 1);
        EXPECT_EQ(result.mismatches, mismatches) << std::hex << pixel;
    }
}

// An 800 x 600 frame fits a 1000 x 600 window without scaling, so the bars take 200 columns of 600
// rows and the expected counts are exact.
TEST(PresenterTest, AVerifiedPresentCountsTheFrameAndTheBars) {
    ui::sdl::test::SdlTestWindow window;
    window.Resize(1000, 600);
    EXPECT_EQ(GetPresenterStatus().windowCreated, 1);
    EXPECT_EQ(GameWindowId(), window.id());
    EXPECT_NE(GetHwnd(window.window()), 0u) << "the X11 window number";
    // The address of a local int serves as a window handle that is not the game's, to check that
    // the queries answer 0 or null for it.
    int other = 0;
    EXPECT_EQ(GetHwnd(reinterpret_cast<SDL_Window*>(&other)), 0u);
    // Held by reference, so the sizes are read before the next query is made.
    const PresenterStatus& status = QueryGameWindowSize(window.window());
    EXPECT_EQ(status.rendererOwnsGameWindow, 1);
    EXPECT_EQ(status.clientWidth, 1000);
    EXPECT_EQ(status.clientHeight, 600);
    EXPECT_EQ(QueryGameWindowSize(nullptr).rendererOwnsGameWindow, 0);
    ASSERT_NE(GetPresenterRenderer(window.window()), nullptr);
    EXPECT_EQ(GetPresenterRenderer(reinterpret_cast<SDL_Window*>(&other)), nullptr);

    for (const bool is555 : {false, true}) {
        const std::vector<std::uint16_t> frame = Pattern(800, 600);
        // Copied as a number, because the counter keeps rising from one pass to the next and only
        // the difference matters.
        const std::int32_t verifies = GetPresenterStatus().verifies;
        // The pitch is in bytes: 800 pixels of 2 bytes make 1600. The last argument selects 555
        // instead of 565.
        ASSERT_TRUE(UploadFrame16(frame.data(), 1600, 800, 600, is555 ? 1 : 0));
        EXPECT_EQ(GetPresenterStatus().verifies, verifies) << "no check unless asked";
        // A request covers one upload: in the second pass the plain upload again leaves the
        // counter unchanged, although the first pass had made a request.
        RequestPresentVerify();
        ASSERT_TRUE(UploadFrame16(frame.data(), 1600, 800, 600, is555 ? 1 : 0));
        EXPECT_EQ(GetPresenterStatus().verifies, verifies + 1);
        EXPECT_EQ(GetPresenterStatus().mismatches, 0) << (is555 ? "555" : "565");
        EXPECT_EQ(GetPresenterStatus().comparedPixels, 800 * 600);
        EXPECT_EQ(GetPresenterStatus().outsidePixels, 200 * 600);
        EXPECT_EQ(GetPresenterStatus().outsideLitPixels, 0);
    }
}

// The formats the presenter's renderer takes as they are.
bool RendererTakes(SDL_Renderer* renderer, std::uint32_t format) {
    // The list ends with SDL_PIXELFORMAT_UNKNOWN. If the property is absent the default null comes
    // back, the loop does not run and the answer is false.
    const auto* formats = static_cast<const SDL_PixelFormat*>(
        SDL_GetPointerProperty(SDL_GetRendererProperties(renderer), SDL_PROP_RENDERER_TEXTURE_FORMATS_POINTER, nullptr));
    for (; formats != nullptr && *formats != SDL_PIXELFORMAT_UNKNOWN; ++formats) {
        if (static_cast<std::uint32_t>(*formats) == format) {
            return true;
        }
    }
    return false;
}

// Checks the texture format chosen for both 16-bit layouts, and that the pixels shown still match
// the source after the change of format.
TEST(PresenterTest, FramesGoIntoATextureOfTheWindowsOwnFormatAndShowTheSamePixels) {
    ui::sdl::test::SdlTestWindow window;
    window.Resize(800, 600);
    SDL_Renderer* renderer = GetPresenterRenderer(window.window());
    ASSERT_NE(renderer, nullptr);
    const SDL_PixelFormat own = SDL_GetWindowPixelFormat(window.window());
    for (const bool is555 : {false, true}) {
        const std::vector<std::uint16_t> frame = Pattern(800, 600);
        RequestPresentVerify();
        ASSERT_TRUE(UploadFrame16(frame.data(), 1600, 800, 600, is555 ? 1 : 0));
        const PresenterStatus& status = GetPresenterStatus();
        EXPECT_EQ(SDL_BYTESPERPIXEL(status.textureFormat), 4u) << SDL_GetPixelFormatName(
            static_cast<SDL_PixelFormat>(status.textureFormat));
        EXPECT_TRUE(RendererTakes(renderer, status.textureFormat)) << "no conversion by SDL";
        // The window's own format is demanded only where it can be used: the renderer must list it
        // and it must have 4 bytes per pixel. Elsewhere the checks above still require a listed
        // 4-byte format.
        if (RendererTakes(renderer, own) && SDL_BYTESPERPIXEL(own) == 4) {
            EXPECT_EQ(status.textureFormat, static_cast<std::uint32_t>(own)) << SDL_GetPixelFormatName(own);
        }
        EXPECT_EQ(status.mismatches, 0) << (is555 ? "555" : "565");
        EXPECT_EQ(status.comparedPixels, 800 * 600);
        EXPECT_EQ(status.outsidePixels, 0);
    }
    // A picture over the whole window, then one with bars: the bars are black.
    window.Resize(1000, 600);
    // With a fully white picture, any of its pixels that strayed into a bar would count as lit.
    const std::vector<std::uint16_t> white(800 * 600, 0xFFFF);
    RequestPresentVerify();
    ASSERT_TRUE(UploadFrame16(white.data(), 1600, 800, 600, 0));
    EXPECT_EQ(GetPresenterStatus().mismatches, 0);
    EXPECT_EQ(GetPresenterStatus().outsidePixels, 200 * 600);
    EXPECT_EQ(GetPresenterStatus().outsideLitPixels, 0);
}

TEST(PresenterTest, TheWindowGetsTheProgramsIcon) {
    std::vector<std::uint32_t> pixels(16 * 16, 0xFF2080C0u);
    // Set before the window exists, since the status is read right after the window has been
    // created. The pixel buffer outlives both windows of this test.
    SetProgramIcon({16, 16, pixels.data()});
    {
        ui::sdl::test::SdlTestWindow window;
        EXPECT_EQ(GetPresenterStatus().iconSet, 1);
    }
    // Clears the icon before the second window is made, which also keeps it from reaching later
    // tests in the same process. The inner block has already destroyed the first window.
    SetProgramIcon({});
    ui::sdl::test::SdlTestWindow window;
    EXPECT_EQ(GetPresenterStatus().iconSet, 0);
    EXPECT_FALSE(SetGameWindowIcon(window.window()));
}

}  // namespace
}  // namespace tdm::platform
