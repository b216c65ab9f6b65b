// tdm-window-shot: the game in its real window for the window test
// (window_e2e.py, under xvfb-run).
//
// Usage: tdm-window-shot GAME_DIRECTORY SHOT.png
//
// Starts the program over the game directory as the host does (settings
// from tidemoor.ini and TDM_ variables), opens the game window, builds the
// game core and enters the first scenario, the clock advancing 1/30 s a
// frame until the world has run 30 frames and then standing still (a step of
// 0). After the next present the back buffer (surface 0) is written to SHOT
// as PNG and "ready" is printed; frames go on being presented while commands
// are read from standard input, one a line:
//   hold     the back buffer of the next present is written to SHOT again and
//            no frame is presented after it until the next command, so that
//            the window shows that very frame; prints "held"
//   verify   the next present is checked; prints "verify mismatches=%lld
//            compared=%lld outside=%lld lit=%lld window=%dx%d"
//   quit     ends the program (exit 0)
// A start-up that fails exits with its code; no world exits 6.
#include <poll.h>
#include <unistd.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <SDL3/SDL.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "context/GameClock.h"
#include "context/GameContext.h"
#include "foundation/TextConversion.h"
#include "game/FrameHooks.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "platform/ShowCommand.h"
#include "platform/SdlWindow.h"
#include "platform/WindowEventPump.h"
#include "render/Renderer.h"
#include "render/SdlFramePresenter.h"
#include "tidemoor/GameCore.h"
#include "tidemoor/Headless.h"
#include "tidemoor/StartUp.h"

namespace {

using namespace tdm;

std::uint64_t g_frame = 0;
bool g_still = false;
game::GameClockHook g_clock_default = nullptr;
std::string g_shot_path;
bool g_shot_wanted = false;
bool g_shot_written = false;

void FixedClockStep(game::GameClock& clock, std::uint32_t) {
    if (!g_still) {
        ++g_frame;
    }
    g_clock_default(clock, static_cast<std::uint32_t>(g_frame * 1000 / 30));
}

void WriteBackBuffer(render::Renderer* renderer) {
    if (!g_shot_wanted || renderer == nullptr || renderer->surfaces.empty() || !renderer->surfaces[0]) {
        return;
    }
    const render::RenderSurface& surface = *renderer->surfaces[0];
    const bool is555 = game::GameContext::Get().pixelFormat.is555 != 0;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(surface.width) * surface.height * 3);
    for (std::int32_t y = 0; y < surface.height; ++y) {
        for (std::int32_t x = 0; x < surface.width; ++x) {
            const std::uint16_t c = surface.pixels[static_cast<std::size_t>(y) * (surface.pitch / 2) + x];
            const int r = is555 ? (c >> 10) & 31 : (c >> 11) & 31;
            const int g = is555 ? ((c >> 5) & 31) << 1 | ((c >> 9) & 1) : (c >> 5) & 63;
            const int b = c & 31;
            std::uint8_t* out = &rgb[(static_cast<std::size_t>(y) * surface.width + x) * 3];
            out[0] = static_cast<std::uint8_t>(r << 3 | r >> 2);
            out[1] = static_cast<std::uint8_t>(g << 2 | g >> 4);
            out[2] = static_cast<std::uint8_t>(b << 3 | b >> 2);
        }
    }
    g_shot_written = stbi_write_png(g_shot_path.c_str(), surface.width, surface.height, 3, rgb.data(),
                                    surface.width * 3) != 0;
    g_shot_wanted = false;
}

bool Frame(game::Game* game) {
    const render::Renderer* renderer = game::GetRenderer();
    const bool on_window = renderer != nullptr && renderer->window != nullptr &&
                           renderer->window == platform::GameWindow();
    const platform::PumpResult pump = platform::PumpWindowEvents(on_window);
    game::GameContext::Get().windowActive = pump.active ? 1 : 0;
    if (!pump.valid || pump.quit) {
        return false;
    }
    program::StartGameFrameTimer();
    program::RunGameUpdate(game);
    program::RunGameDraw(game);
    return true;
}

// A line from standard input when one is waiting.
bool ReadCommand(std::string& line) {
    pollfd in{0, POLLIN, 0};
    if (::poll(&in, 1, 0) <= 0) {
        return false;
    }
    line.clear();
    char c = 0;
    while (::read(0, &c, 1) == 1 && c != '\n') {
        line.push_back(c);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tdm-window-shot GAME_DIRECTORY SHOT.png\n";
        return 1;
    }
    std::string directory = std::filesystem::absolute(argv[1]).lexically_normal().string();
    if (directory.back() != '/') {
        directory += '/';
    }
    g_shot_path = std::filesystem::absolute(argv[2]).string();
    std::filesystem::current_path(directory);
    const std::int32_t started = program::OpenLogAndStart(foundation::Utf8ToWide(directory));
    if (started != 0) {
        return started;
    }
    (void)game::InstallGameClockHook(&FixedClockStep, &g_clock_default);
    game::SetAfterPresentHook(&WriteBackBuffer);
    program::GameParametersHandle parameters = program::LoadGameParameters();
    game::GameContext::Get().windowed = 1;
    SDL_Window* window = platform::CreateGameWindow(800, 600, "Lidoria");
    if (window == nullptr) {
        return 3;
    }
    auto presenter = std::make_unique<render::SdlFramePresenter>();
    platform::ApplyShowCommand(1);
    program::CreateGameCore(window);
    game::Game* game = program::FinishGameCore();
    game->Scenarios().SetSandbox(0);
    game->Scenarios().SetSelectedScenario(0);
    game->SetNextState(game::kStateInGame);
    int world_frames = 0;
    for (int n = 0; n < 2000 && world_frames < 30; ++n) {
        if (!Frame(game)) {
            return 5;
        }
        world_frames += game::GetWorld() != nullptr && game->StateIndex() == game::kStateInGame ? 1 : 0;
    }
    if (game::GetWorld() == nullptr) {
        return 6;
    }
    g_still = true;
    for (int n = 0; n < 10; ++n) {
        Frame(game);
    }
    g_shot_wanted = true;
    Frame(game);
    if (!g_shot_written) {
        std::cerr << "tdm-window-shot: the back buffer was not written\n";
        return 7;
    }
    std::cout << "ready" << std::endl;
    std::string command;
    bool held = false;
    const auto next_frame = [&held, game] {
        if (!held) {
            return Frame(game);
        }
        const platform::PumpResult pump = platform::PumpWindowEvents(true);
        return pump.valid && !pump.quit;
    };
    while (next_frame()) {
        if (!ReadCommand(command)) {
            SDL_Delay(5);
            continue;
        }
        held = false;
        if (command == "hold") {
            g_shot_wanted = true;
            g_shot_written = false;
            Frame(game);
            held = g_shot_written;
            std::cout << (held ? "held" : "not held") << std::endl;
        } else if (command == "verify") {
            platform::RequestPresentVerify();
            Frame(game);
            const platform::PresenterStatus& status = platform::QueryGameWindowSize(window);
            std::cout << "verify mismatches=" << status.mismatches << " compared=" << status.comparedPixels
                      << " outside=" << status.outsidePixels << " lit=" << status.outsideLitPixels
                      << " window=" << status.clientWidth << "x" << status.clientHeight
                      << " icon=" << static_cast<int>(status.iconSet) << std::endl;
        } else if (command == "quit" || command.empty()) {
            break;
        }
    }
    program::DeleteGameParameters(std::move(parameters));
    presenter.reset();
    platform::DestroyGameWindow();
    return 0;
}
