// The show command on SDL's offscreen video driver, and the primary monitor
// of a headless run.
#include "platform/ShowCommand.h"

#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <cstdlib>

#include "foundation/LaunchOptions.h"
#include "platform/PrimaryMonitor.h"
#include "platform/SdlWindow.h"

namespace tdm::platform {
namespace {

TEST(ShowCommandTest, AProcessStartsWithTheDefaultShowCommand) { EXPECT_EQ(StartupShowCommand(), 10); }

TEST(ShowCommandTest, ZeroKeepsTheGameWindowHiddenAndTheDefaultShowsIt) {
    ApplyShowCommand(kShowDefault);  // no window yet: nothing to show
    // SDL picks its video driver when the video subsystem starts, so the hint has to be set before
    // the window is created.
    SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "offscreen");
    SDL_Window* window = CreateGameWindow(800, 600, "Lidoria");
    ASSERT_NE(window, nullptr) << SDL_GetError();
    // The window exists by now, so the command acts on it at once, and its effect is read back
    // from the SDL flags.
    ApplyShowCommand(0);
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN, 0u);
    ApplyShowCommand(kShowDefault);
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN, 0u);
    DestroyGameWindow();
}

// The block runs in a child process, so the headless option set there does not reach other tests.
// It exits with 0 only if the size is 800 x 600 and SDL video was not started.
TEST(ShowCommandTest, AHeadlessRunTakesTheGameBufferAsMonitorWithoutOpeningADisplay) {
    EXPECT_EXIT(
        {
            foundation::GetLaunchOptions().Headless = true;
            const MonitorSize size = GetPrimaryMonitorSize();
            const bool video = SDL_WasInit(SDL_INIT_VIDEO) != 0;
            std::exit(size.width == 800 && size.height == 600 && !video ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tdm::platform
