// The windowed run's presenter on SDL's offscreen video driver: the game
// window's screen rectangle as the display set-up reads it, the placement
// and the frames the renderer hands over, and the letterbox fit.
#include "render/SdlFramePresenter.h"

#include <SDL3/SDL.h>

#include <array>
#include <filesystem>

#include <gtest/gtest.h>

#include "foundation/LaunchOptions.h"
#include "platform/SdlWindow.h"
#include "render/RenderTestSupport.h"
#include "render/Renderer.h"
#include "render/SystemDisplay.h"

namespace tdm::render {
namespace {

using foundation::Rect;

class SdlFramePresenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hint must come before the video subsystem starts, because SDL picks its driver then.
        // A skip here keeps the test body from running, but TearDown still runs, with window_
        // null.
        if (!SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "offscreen") || !platform::EnsureVideo()) {
            GTEST_SKIP() << "no offscreen video driver: " << SDL_GetError();
        }
        window_ = platform::CreateGameWindow(800, 600, "Lidoria");
        ASSERT_NE(window_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        platform::DestroyGameWindow();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    SDL_Window* window_ = nullptr;
};

TEST_F(SdlFramePresenterTest, TheGameWindowsScreenRectangleIsWhereSdlHasIt) {
    // The offscreen driver keeps the position asked for a hidden window but
    // reports the call as unsupported.
    SDL_SetWindowPosition(window_, 40, 30);
    // A move may take effect after the call has returned, so wait for it before reading the
    // position back.
    SDL_SyncWindow(window_);
    int x = 0, y = 0;
    ASSERT_TRUE(SDL_GetWindowPosition(window_, &x, &y));
    // With x at 0 the real rectangle could not be told from the fallback at the origin.
    ASSERT_NE(x, 0);
    EXPECT_EQ(GameWindowScreenRect(window_, 800, 600), (Rect{0, 0, 800, 600})) << "no presenter registered";
    SdlFramePresenter presenter;
    EXPECT_EQ(GameWindowScreenRect(window_, 800, 600), (Rect{x, y, x + 800, y + 600}));
    // The address of a local int is not the game window, so it gets the same fallback as null: the
    // origin with the size passed in.
    int other = 0;
    EXPECT_EQ(GameWindowScreenRect(reinterpret_cast<SDL_Window*>(&other), 640, 480), (Rect{0, 0, 640, 480}));
    EXPECT_EQ(GameWindowScreenRect(nullptr, 640, 480), (Rect{0, 0, 640, 480}));
}

TEST_F(SdlFramePresenterTest, TheRendererPlacesTheWindowAndItsFramesAreShown) {
    test::ScopedCurrentDirectory cwd(std::filesystem::path(TDM_RENDER_PACK) / "game");
    SdlFramePresenter presenter;
    foundation::GetLaunchOptions().Headless = false;
    Renderer renderer;
    renderer.Construct(window_, 800, 600, 1);
    int w = 0, h = 0;
    platform::GetGameWindowSize(window_, w, h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    // Taken after Construct and compared as a difference, so frames presented earlier do not
    // matter.
    const std::int64_t presents = platform::GetPresenterStatus().presents;
    renderer.Present();
    renderer.Present();
    EXPECT_EQ(platform::GetPresenterStatus().presents, presents + 2);
    EXPECT_EQ(platform::GetPresenterStatus().presenterReady, 1);
    EXPECT_EQ(platform::GetPresenterStatus().textureWidth, 800);
    EXPECT_EQ(platform::GetPresenterStatus().textureHeight, 600);
    EXPECT_FALSE(platform::UploadFrame16(nullptr, 1600, 800, 600, 1));
    // One 16-bit pixel takes two bytes: the second argument is the row length in bytes, as 1600 is
    // for 800 pixels.
    const std::uint16_t one = 0x7FFF;
    EXPECT_FALSE(platform::UploadFrame16(&one, 2, 0, 1, 1));
    EXPECT_TRUE(platform::UploadFrame16(&one, 2, 1, 1, 0));
}

TEST(FitPresentRectTest, TheFrameKeepsItsAspectCentredInTheOutput) {
    struct Case {
        std::int32_t w, h, ow, oh;
        float x, y, rw, rh;
    };
    // 800 x 600 in 1920 x 1080 is limited by the height: 1080 * 800 / 600 = 1440 wide, and the
    // spare 480 leaves 240 on the left. An odd spare rounds down, so an output 801 wide gives x 0.
    // A 0 x 0 frame is fitted as a square, at (10 - 7) / 2 = 1. A 3 x 2 frame in one pixel keeps
    // height 1, not 0.
    const Case cases[] = {
        {800, 600, 800, 600, 0, 0, 800, 600},   {800, 600, 1920, 1080, 240, 0, 1440, 1080},
        {640, 480, 1000, 1000, 0, 125, 1000, 750}, {800, 600, 801, 600, 0, 0, 800, 600},
        {0, 0, 10, 7, 1, 0, 7, 7},              {3, 2, 1, 1, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        const SDL_FRect r = platform::FitPresentRect(c.w, c.h, c.ow, c.oh);
        EXPECT_EQ((std::array<float, 4>{r.x, r.y, r.w, r.h}), (std::array<float, 4>{c.x, c.y, c.rw, c.rh}))
            << c.w << "x" << c.h << " in " << c.ow << "x" << c.oh;
    }
}

}  // namespace
}  // namespace tdm::render
