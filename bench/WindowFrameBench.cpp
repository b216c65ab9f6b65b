// The in-game frame of scenario s1 in the real game window on a virtual X
// display, with no frame limit (MaxFps 0), beside a memcpy of the window's
// 800 x 600 32-bit picture, in the same run: the event pump, the update and
// the draw that presents into the window, as the program's frame loop runs
// them. Target: 500 frames a second or more.
//
// The game directory is a scratch one over the game tests' imported fixture
// pack (TDM_IMPORTED_PACK). Without a display the program runs itself again
// under `xvfb-run` (1280 x 1024 x 24), so that `make bench` measures it there.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <benchmark/benchmark.h>

#include "context/GameContext.h"
#include "foundation/TextConversion.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "platform/ShowCommand.h"
#include "platform/SdlWindow.h"
#include "platform/WindowEventPump.h"
#include "render/Renderer.h"
#include "render/SdlFramePresenter.h"
#include "tidemoor/GameCore.h"
#include "tidemoor/StartUp.h"

namespace {

using namespace tdm;

constexpr double kTargetFramesPerSecond = 500.0;

// The scratch game directory, removed when the benchmarks are done.
std::filesystem::path g_directory;

// One frame of the program's frame loop; false when the window is gone.
bool Frame(game::Game* game) {
    const render::Renderer* renderer = game::GetRenderer();
    const bool on_window =
        renderer != nullptr && renderer->window != nullptr && renderer->window == platform::GameWindow();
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

// The game started over a scratch game directory, its window open and s1
// entered and run for 30 frames; null (with the reason printed) when any
// step fails.
game::Game* InGameWindow() {
    static game::Game* game = []() -> game::Game* {
        g_directory = std::filesystem::temp_directory_path() / ("tdm-bench-window-frame-" + std::to_string(::getpid()));
        const std::filesystem::path& directory = g_directory;
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory / "packs");
        std::filesystem::create_directory_symlink(TDM_IMPORTED_PACK, directory / "packs" / "base");
        // No edge scrolling: where the pointer rests does not change the work.
        std::ofstream(directory / "Lidoria.ini") << "[Video]\r\nNudgeScroll=0\r\n";
        std::filesystem::current_path(directory);
        for (const char* name : {"TDM_HEADLESS", "TDM_SCRIPT"}) {
            ::unsetenv(name);
        }
        ::setenv("TDM_WINDOWED", "1", 1);
        ::setenv("TDM_SCALE", "1", 1);
        ::setenv("TDM_MAXFPS", "0", 1);
        ::setenv("TDM_PLAYMOVIE", "0", 1);
        ::setenv("TDM_CONFINEMOUSE", "0", 1);
        ::setenv("SDL_AUDIO_DRIVER", "dummy", 1);
        ::setenv("SDL_VIDEO_DRIVER", "x11", 1);
        if (program::OpenLogAndStart(foundation::Utf8ToWide(directory.string() + "/")) != 0) {
            std::fprintf(stderr, "window frame bench: the start-up failed (see %s/tidemoor.log)\n",
                         directory.c_str());
            return nullptr;
        }
        static program::GameParametersHandle parameters = program::LoadGameParameters();
        game::GameContext::Get().windowed = 1;
        SDL_Window* window = platform::CreateGameWindow(800, 600, "Lidoria");
        if (window == nullptr) {
            std::fprintf(stderr, "window frame bench: no game window\n");
            return nullptr;
        }
        static auto presenter = std::make_unique<render::SdlFramePresenter>();
        platform::ApplyShowCommand(1);
        program::CreateGameCore(window);
        game::Game* created = program::FinishGameCore();
        created->Scenarios().SetSandbox(0);
        created->Scenarios().SetSelectedScenario(0);
        created->SetNextState(game::kStateInGame);
        int world_frames = 0;
        for (int n = 0; n < 2000 && world_frames < 30; ++n) {
            if (!Frame(created)) {
                return nullptr;
            }
            world_frames += game::GetWorld() != nullptr && created->StateIndex() == game::kStateInGame ? 1 : 0;
        }
        if (world_frames < 30) {
            std::fprintf(stderr, "window frame bench: s1 was not entered\n");
            return nullptr;
        }
        return created;
    }();
    return game;
}

void BM_InGameWindowFrameBesideMemcpy(benchmark::State& state) {
    game::Game* game = InGameWindow();
    if (game == nullptr) {
        state.SkipWithError("no in-game window");
        return;
    }
    const std::size_t bytes = 800 * 600 * 4;
    std::vector<std::uint8_t> from(bytes, 0x5A);
    std::vector<std::uint8_t> to(bytes);
    using Clock = std::chrono::steady_clock;
    Clock::duration frames{};
    Clock::duration copies{};
    const std::int64_t presents = platform::GetPresenterStatus().presents;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        if (!Frame(game)) {
            state.SkipWithError("the window went away");
            return;
        }
        const Clock::time_point middle = Clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
        const Clock::time_point end = Clock::now();
        frames += middle - start;
        copies += end - middle;
        from[static_cast<std::size_t>(state.iterations()) % bytes] ^= 1;
    }
    const double calls = static_cast<double>(state.iterations());
    const double frame_us = std::chrono::duration<double, std::micro>(frames).count() / calls;
    const double copy_us = std::chrono::duration<double, std::micro>(copies).count() / calls;
    const double fps = frame_us > 0.0 ? 1e6 / frame_us : 0.0;
    state.counters["frame_us"] = frame_us;
    state.counters["memcpy_us"] = copy_us;
    state.counters["memcpys"] = copy_us > 0.0 ? frame_us / copy_us : 0.0;
    state.counters["fps"] = fps;
    state.counters["target_fps"] = kTargetFramesPerSecond;
    state.counters["presents"] =
        static_cast<double>(platform::GetPresenterStatus().presents - presents) / calls;
    state.SetLabel(std::string(fps >= kTargetFramesPerSecond ? "meets" : "MISSES") +
                   " target: 500 frames a second or more");
}
BENCHMARK(BM_InGameWindowFrameBesideMemcpy)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr || std::getenv("DISPLAY")[0] == '\0') {
        if (std::getenv("TDM_BENCH_XVFB") != nullptr) {
            std::fprintf(stderr, "window frame bench: still no display under xvfb-run\n");
            return 1;
        }
        ::setenv("TDM_BENCH_XVFB", "1", 1);
        std::vector<char*> arguments = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                                        const_cast<char*>("-s"), const_cast<char*>("-screen 0 1280x1024x24")};
        for (int i = 0; i < argc; ++i) {
            arguments.push_back(argv[i]);
        }
        arguments.push_back(nullptr);
        ::execvp("xvfb-run", arguments.data());
        std::perror("window frame bench: xvfb-run");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The game and its window stay up until the process ends.
    std::fflush(stdout);
    if (!g_directory.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(g_directory, ignored);
    }
    ::_exit(0);
}
