// The settings window on SDL's offscreen video driver: driven by pushed
// events, its canvas read back against the golden picture and against the
// rectangles of the python transcription, and what Play and Quit store.
#include "tidemoor/SettingsWindow.h"

#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "image/PngReader.h"
#include "support/TestSupport.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace tdm::program {
namespace {

// Drives RunSettingsWindow without a person and checks its result, the two ini files and the
// canvas pixels. The fixture builds a small game directory, and Run hands over one event each time
// the window has presented, so an event meets the state left by the one before it. One test
// replaces the wait for events instead, to make it fail at a chosen point. The canvas test uses no
// fixture: it draws frames for several focus values, reads the texture back and compares it with
// rectangles from a python script and, for one focus, with a stored PNG.
constexpr float kWindowZoom = 1.5f;  // content scale 1

// Leaves the window id and timestamp at zero, because no window exists yet when a test builds its
// list; Run fills both in.
SDL_Event Key(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_EVENT_KEY_DOWN;
    event.key.key = key;
    event.key.down = true;
    return event;
}

// A left click at a canvas point, in window coordinates.
SDL_Event Click(float x, float y) {
    // SDL reports the mouse in window units, so the canvas point is scaled up: Click(250, 280)
    // becomes 375, 420.
    SDL_Event event{};
    event.type = SDL_EVENT_MOUSE_BUTTON_DOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.down = true;
    event.button.x = x * kWindowZoom;
    event.button.y = y * kWindowZoom;
    return event;
}

// For events that need no payload beyond their type; the rest of the union stays zero.
SDL_Event OfType(SDL_EventType type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

class SettingsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "offscreen");
        pack_.Set("");
        const std::filesystem::path pack = scratch_.path() / "packs" / "base";
        std::filesystem::create_directories(pack / "text");
        tdm::test::WriteFileBytes(pack / "pack.json", "{\"language\": \"en\"}\n");
        tdm::test::WriteFileBytes(pack / "text" / "en.json", "{}\n");
        // A second text file gives the language row something to change to; the Play test moves
        // from en to de.
        tdm::test::WriteFileBytes(pack / "text" / "de.json", "{}\n");
        options_.game_dir = scratch_.path().string();
    }

    // Runs the window, pushing one event after each present.
    int Run(std::deque<SDL_Event> events) {
        // The list is captured by reference, which holds because RunSettingsWindow calls back only
        // while this function is still waiting for its result.
        return RunSettingsWindow(options_, [this, &events](SDL_Window* window) {
            SDL_GetWindowSize(window, &width_, &height_);
            // With the list used up nothing more is pushed, so a list has to finish with an event
            // that ends the window.
            if (!events.empty()) {
                SDL_Event event = events.front();
                event.common.timestamp = SDL_GetTicksNS();
                // SDL_Event is a union and the window id sits in a different member for each kind,
                // hence the branch by type. SDL_EVENT_QUIT concerns no single window and passes
                // through unchanged.
                if (event.type >= SDL_EVENT_KEY_DOWN && event.type <= SDL_EVENT_KEY_UP) {
                    event.key.windowID = SDL_GetWindowID(window);
                } else if (event.type == SDL_EVENT_MOUSE_BUTTON_DOWN) {
                    event.button.windowID = SDL_GetWindowID(window);
                } else if (event.type == SDL_EVENT_WINDOW_CLOSE_REQUESTED) {
                    event.window.windowID = SDL_GetWindowID(window);
                }
                events.pop_front();
                // SDL copies the event into its queue, so the local variable may go out of scope
                // here.
                SDL_PushEvent(&event);
            }
        });
    }

    std::string Ini() const { return tdm::test::ReadFileBytes(scratch_.path() / "tidemoor.ini"); }
    std::string Original() const { return tdm::test::ReadFileBytes(scratch_.path() / "Lidoria.ini"); }

    tdm::test::ScratchDirectory scratch_{"settings-window"};
    tdm::test::ScopedEnv pack_{"TDM_PACK"};
    platform::CommandLineOptions options_;
    // Window size seen at the latest present, kept after the window is gone so that a test can
    // check it.
    int width_ = 0;
    int height_ = 0;
};

TEST_F(SettingsWindowTest, EscapeAndCloseQuitAndStoreNothing) {
    // Four ways to leave without playing; the click lands on Quit. The runs share one directory,
    // so a file stored by an earlier one would also show up in the later checks.
    for (SDL_Event last : {Key(SDLK_ESCAPE), OfType(SDL_EVENT_WINDOW_CLOSE_REQUESTED), OfType(SDL_EVENT_QUIT),
                           Click(250.0f, 280.0f)}) {
        SCOPED_TRACE(last.type);
        // The changes made before the window ends are dropped.
        EXPECT_EQ(Run({Key(SDLK_TAB), Key(SDLK_RIGHT), Key(SDLK_DOWN), Key(SDLK_SPACE), last}), 1);
        EXPECT_EQ(Ini(), "");
        EXPECT_EQ(Original(), "");
    }
    // Content scale 1 (the offscreen display) gives s = 1.5.
    EXPECT_EQ(width_, 648);
    // The canvas is 432 by 316, so 1.5 gives 648 by 474.
    EXPECT_EQ(height_, 474);
}

TEST_F(SettingsWindowTest, EnterAtOnceStartsTheGameAndWritesNothing) {
    // Both keys run in the same directory, so the second pass also relies on the first having
    // created no file.
    for (SDL_Keycode key : {SDLK_RETURN, SDLK_KP_ENTER}) {
        EXPECT_EQ(Run({Key(key)}), 0);
        EXPECT_FALSE(std::filesystem::exists(scratch_.path() / "tidemoor.ini"));
        EXPECT_FALSE(std::filesystem::exists(scratch_.path() / "Lidoria.ini"));
    }
}

TEST_F(SettingsWindowTest, PlayStoresTheChangedKeysAndTheLanguage) {
    // Language English to Deutsch, the movie off, then a click on Play.
    EXPECT_EQ(Run({Key(SDLK_TAB), Key(SDLK_RIGHT), Key(SDLK_UP), Key(SDLK_UP), Key(SDLK_UP), Key(SDLK_UP), Key(SDLK_SPACE),
                   Click(350.0f, 280.0f)}),
              0);
    const std::string ini = Ini();
    // The movie switch goes to tidemoor.ini while the language goes to Lidoria.ini, so each file
    // is searched for its own key.
    EXPECT_NE(ini.find("PlayMovie=0"), std::string::npos) << ini;
    EXPECT_NE(ini.find("MaxFps=60"), std::string::npos) << "the default text, unchanged";
    const std::string original = Original();
    EXPECT_NE(original.find("Language=3"), std::string::npos) << original;
    EXPECT_NE(original.find("Version=1"), std::string::npos) << original;
}

// The window's edits are only stored on Play: when SDL can no longer wait for
// events (here the wait fails once the edits are made, as SDL_WaitEvent does
// when its event queue is gone) the game starts with nothing stored.
TEST_F(SettingsWindowTest, AFailedEventWaitStartsTheGameAndStoresNothing) {
    // The same edits as in the Play test, but with no click, Enter or close after them: only the
    // failing wait can end this window.
    std::deque<SDL_Event> events = {Key(SDLK_TAB), Key(SDLK_RIGHT), Key(SDLK_UP), Key(SDLK_UP),
                                    Key(SDLK_UP),  Key(SDLK_UP),    Key(SDLK_SPACE)};
    std::size_t handed = 0;
    // The present callback is left empty, since the third argument supplies the events directly
    // and nothing has to be pushed.
    const int status = RunSettingsWindow(
        options_, {},
        [&events, &handed](SDL_Event* event) {
            if (events.empty()) {
                // Returning false with an error text set is how SDL_WaitEvent reports failure.
                SDL_SetError("the event queue is shut down");
                return false;
            }
            *event = events.front();
            events.pop_front();
            ++handed;
            return true;
        });
    // Shows that all seven edits were taken before the wait failed; otherwise the missing files
    // would prove nothing about dropped edits.
    EXPECT_EQ(handed, 7u);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(std::filesystem::exists(scratch_.path() / "tidemoor.ini"));
    EXPECT_FALSE(std::filesystem::exists(scratch_.path() / "Lidoria.ini"));
}

// The python transcription's filled rectangles for a focus: "x,y,w,h=r,g,b;..".
std::vector<std::pair<SettingsRect, SettingsColour>> TranscribedRects(std::int32_t focus) {
    tdm::test::ScratchDirectory scratch("settings-rects");
    const std::filesystem::path in = scratch.path() / "cases.txt";
    const std::filesystem::path out = scratch.path() / "answers.txt";
    tdm::test::WriteFileBytes(in, "rects " + std::to_string(focus) + "\n");
    // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void. If the
    // script fails, the caller's check on the number of rectangles stops the test.
    EXPECT_EQ(tdm::test::RunProgram({TDM_PYTHON, TDM_SETTINGS_WINDOW_SCRIPT, in.string(), out.string()}), 0);
    std::vector<std::pair<SettingsRect, SettingsColour>> rects;
    std::istringstream answer(tdm::test::ReadFileBytes(out));
    std::string item;
    while (std::getline(answer, item, ';')) {
        int x = 0, y = 0, w = 0, h = 0, r = 0, g = 0, b = 0;
        // Only a piece with all seven numbers counts, so an empty rest after the last semicolon is
        // skipped. "10,20,30,40=1,2,3" becomes a 30 by 40 rectangle at 10, 20. The order of the
        // answer is kept, as the caller reads it as painting order.
        if (std::sscanf(item.c_str(), "%d,%d,%d,%d=%d,%d,%d", &x, &y, &w, &h, &r, &g, &b) == 7) {
            rects.push_back({SettingsRect{float(x), float(y), float(w), float(h)},
                             SettingsColour{std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)}});
        }
    }
    return rects;
}

TEST(SettingsCanvasTest, TheCanvasEqualsTheGoldenPictureAndTheTranscribedRectangles) {
    SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "offscreen");
    ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ASSERT_TRUE(SDL_CreateWindowAndRenderer("Tidemoor", 648, 474, SDL_WINDOW_HIDDEN, &window, &renderer));
    SDL_Texture* texture = CreateSettingsTexture(renderer, 1.5f);
    ASSERT_NE(texture, nullptr);
    // The texture has a whole zoom of 2 although the window scale is 1.5: 432 x 2 = 864 and 316 x
    // 2 = 632.
    EXPECT_EQ(texture->w, 864);
    EXPECT_EQ(texture->h, 632);
    foundation::LauncherSettings settings;
    settings.languages = {0, 1};
    settings.windowed = false;  // row 2 greyed, without arrows
    settings.max_fps = 90;
    const SettingsWindowModel model = BuildSettingsWindowModel(settings);
    for (std::int32_t focus : {8, 7, 4}) {
        SCOPED_TRACE(focus);
        DrawSettingsFrame(renderer, texture, model, focus);
        // SDL_RenderReadPixels reads the current target, so the texture must be selected first;
        // otherwise the 648 by 474 window would be read. The target is put back before the next
        // frame is drawn.
        SDL_SetRenderTarget(renderer, texture);
        SDL_Surface* read = SDL_RenderReadPixels(renderer, nullptr);
        SDL_SetRenderTarget(renderer, nullptr);
        ASSERT_NE(read, nullptr) << SDL_GetError();
        // Three bytes a pixel in the order r, g, b is what the pixel lookup, the PNG writer and
        // the golden comparison count on.
        SDL_Surface* rgb = SDL_ConvertSurface(read, SDL_PIXELFORMAT_RGB24);
        SDL_DestroySurface(read);
        ASSERT_NE(rgb, nullptr);
        const auto pixel = [rgb](int x, int y) {
            const auto* row = static_cast<const std::uint8_t*>(rgb->pixels) + y * rgb->pitch;
            return SettingsColour{row[3 * x], row[3 * x + 1], row[3 * x + 2]};
        };
        // Each filled rectangle's inner corner (past a 1-pixel outline) at zoom 2,
        // in the colour of the last rectangle that holds it.
        const auto rects = TranscribedRects(focus);
        // Eleven rectangles for focus 8 and 7, twelve for focus 4, where the focused row adds one.
        ASSERT_EQ(rects.size(), 2u + 7u + (focus < 7 ? 1u : 0u) + 2u);
        for (const auto& [rect, colour] : rects) {
            // An offset of 1.5 canvas units skips the outline: for x = 10 the sample is 11.5,
            // which is texture column 23.
            const float cx = rect.x + 1.5f;
            const float cy = rect.y + 1.5f;
            SettingsColour expected = colour;
            // The search runs to the end without stopping, so the last match wins, just as later
            // painting covers earlier painting.
            for (const auto& [other, other_colour] : rects) {
                if (other.Holds(cx, cy)) {
                    expected = other_colour;
                }
            }
            const SettingsColour got = pixel(static_cast<int>(2 * cx), static_cast<int>(2 * cy));
            EXPECT_EQ((std::array<int, 3>{got.r, got.g, got.b}),
                      (std::array<int, 3>{expected.r, expected.g, expected.b}))
                << rect.x << "," << rect.y;
        }
        if (focus == 8) {
            const std::filesystem::path golden = std::filesystem::path(TDM_GOLDEN_DIR) / "settings_window.png";
            if (std::getenv("TDM_UPDATE_GOLDEN") != nullptr) {
                // After an update the file is still read back and compared below, so writing it
                // also tests the round trip.
                ASSERT_NE(stbi_write_png(golden.c_str(), rgb->w, rgb->h, 3, rgb->pixels, rgb->pitch), 0);
            }
            const std::string bytes = tdm::test::ReadFileBytes(golden);
            render::PngImage image;
            std::string error;
            ASSERT_TRUE(render::ReadPng({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, image,
                                        error))
                << golden << ": " << error << " (TDM_UPDATE_GOLDEN=1 writes it)";
            // Size and channels are fatal checks because the loop below indexes the golden pixels
            // with the surface's width and height.
            ASSERT_EQ(image.width, rgb->w);
            ASSERT_EQ(image.height, rgb->h);
            ASSERT_EQ(image.channels, 3);
            std::int64_t differing = 0;
            for (int y = 0; y < rgb->h; ++y) {
                const auto* row = static_cast<const std::uint8_t*>(rgb->pixels) + y * rgb->pitch;
                for (int x = 0; x < 3 * rgb->w; ++x) {
                    // The golden rows are packed at 3 x width bytes, while surface rows are
                    // stepped by pitch, which may be larger. The count is of channel bytes, so one
                    // wrong pixel can add up to three.
                    differing += row[x] != image.pixels[static_cast<std::size_t>(y * 3 * rgb->w + x)] ? 1 : 0;
                }
            }
            EXPECT_EQ(differing, 0);
        }
        SDL_DestroySurface(rgb);
    }
    // The texture goes first, since destroying the renderer frees its textures and would leave
    // this pointer dangling.
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace tdm::program
