// The pointer mapping and the anchor's window pixel against the python3
// model of tests/ui/sdl/pointer_mapping_model.py on random windows and
// points, and the game window's own size and the renderer's game size
// reaching the mapping.
#include "ui/sdl/PointerMapping.h"

#include <cstdio>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "support/TestScale.h"
#include "ui/input/InputBackend.h"
#include "ui/sdl/SdlTestWindow.h"

namespace tdm::ui::sdl {
namespace {

// Runs the Python model in a shell and returns what it prints. If the pipe cannot be opened the
// text is empty, and the caller notices through its count of cases.
std::string RunModel(std::size_t count, int seed) {
    const std::string command = std::string(TDM_PYTHON) + " " + TDM_POINTER_MODEL + " " + std::to_string(count) + " " +
                                std::to_string(seed);
    std::string out;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return out;
    }
    char buffer[4096];
    std::size_t got = 0;
    // Appends exactly the bytes read, since fread adds no terminating zero; a return of 0 ends the
    // loop at the end of output.
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        out.append(buffer, got);
    }
    ::pclose(pipe);
    return out;
}

TEST(PointerMappingTest, MappingAndAnchorEqualTheModelOnRandomWindows) {
    const std::size_t count = tdm::test::ScaledCount(10000, 500);
    std::istringstream lines(RunModel(count, 20261217));
    std::size_t checked = 0;
    std::size_t on_picture = 0;
    PictureSize size;
    Point point, game, anchor, pixel;
    // Each case is twelve numbers: window size, game size, a window point with its expected game
    // point, and an anchor with its expected window pixel. The loop ends at the first value that
    // cannot be read.
    while (lines >> size.windowWidth >> size.windowHeight >> size.gameWidth >> size.gameHeight >> point.x >>
           point.y >> game.x >> game.y >> anchor.x >> anchor.y >> pixel.x >> pixel.y) {
        ++checked;
        on_picture += game.x != kNoPosition ? 1 : 0;
        ASSERT_EQ(MapPointToGame(size, point), game)
            << size.windowWidth << "x" << size.windowHeight << " game " << size.gameWidth << "x" << size.gameHeight
            << " at " << point.x << "," << point.y;
        ASSERT_EQ(MapGameToWindow(size, anchor), pixel)
            << size.windowWidth << "x" << size.windowHeight << " game " << size.gameWidth << "x" << size.gameHeight
            << " anchor " << anchor.x << "," << anchor.y;
    }
    // Without this check, missing or cut-off model output would pass, as the loop would run too
    // few times or not at all.
    EXPECT_EQ(checked, count);
    // Guards against a run where nearly every point lies in the bars and only kNoPosition is
    // compared.
    EXPECT_GT(on_picture, count / 4) << "the cases reach the picture";
}

TEST(PointerMappingTest, TheGameWindowsSizeAndTheRenderersSizeAreUsed) {
    test::SdlTestWindow window;
    window.Resize(1000, 700);
    // 800 x 600 into 1000 x 700: scale 7/6, picture 933 x 700 at x 33.
    EXPECT_EQ(MapWindowPointToGame(window.window(), {33, 0}), (Point{0, 0}));
    // Row 350 divided by 7/6 is 300. Column 0 lies in the left bar but, as the window's edge, is
    // expected to give game column 0, while column 32 just beside the picture gives no position.
    EXPECT_EQ(MapWindowPointToGame(window.window(), {0, 350}), (Point{0, 300}));
    EXPECT_EQ(MapWindowPointToGame(window.window(), {32, 350}), (Point{kNoPosition, kNoPosition}));
    EXPECT_EQ(MapWindowPointToGame(window.window(), {999, 699}), (Point{799, 599}));
    // 640 x 480 has the same shape, so the picture stays put and only the game coordinates change:
    // the far corner becomes (639, 479).
    window.renderer.width = 640;
    window.renderer.height = 480;
    EXPECT_EQ(MapWindowPointToGame(window.window(), {999, 699}), (Point{639, 479}));
    EXPECT_EQ(CurrentPictureSize(window.window()).gameWidth, 640);
    int other = 0;
    // Another window has no size: a picture of one pixel at (0, 0).
    EXPECT_EQ(MapWindowPointToGame(reinterpret_cast<SDL_Window*>(&other), {5, 5}), (Point{kNoPosition, kNoPosition}));
    // The single pixel covers the whole 640 x 480 game, and its middle is (320, 240).
    EXPECT_EQ(MapWindowPointToGame(reinterpret_cast<SDL_Window*>(&other), {0, 0}), (Point{320, 240}));
}

}  // namespace
}  // namespace tdm::ui::sdl
