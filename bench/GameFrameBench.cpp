// The game core's headless frame: one update and one draw of the front end
// through the live front end, beside the renderer's world present and frame
// present alone, in the same run. The frame's own work (states, clock,
// commands, front-end calls) should stay within a fifth of the presents'.
//
// Runs on the game tests' imported fixture pack in a scratch game directory.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "audio/SampleBank.h"
#include "content/gui/GuiContent.h"
#include "content/gui/GuiLayouts.h"
#include "foundation/LaunchOptions.h"
#include "game/Game.h"
#include "game/GameParameters.h"
#include "render/Renderer.h"
#include "render/sprite/SpriteBank.h"

namespace {

using tdm::game::Game;

tdm::content::GameParameterSlot* g_parameters = nullptr;

// The game core, built once on a game directory whose pack is the imported one.
Game& BenchGame() {
    static Game* game = [] {
        const std::filesystem::path directory =
            std::filesystem::temp_directory_path() / ("tdm-bench-game-" + std::to_string(getpid()));
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory / "packs");
        std::filesystem::create_directory_symlink(TDM_IMPORTED_PACK, directory / "packs" / "base");
        std::filesystem::current_path(directory);
        setenv("TDM_HEADLESS", "1", 1);
        tdm::foundation::GetLaunchOptions().Headless = true;
        tdm::game::GameParameters::Load(&g_parameters);
        tdm::content::GuiLayouts::Process().Load(directory);
        tdm::content::GuiContent::Process().Load(directory);
        tdm::render::SpriteBank::InitDirectory(directory);
        tdm::audio::InitSampleBackend(directory);
        return tdm::game::CreateGame(nullptr, nullptr);
    }();
    return *game;
}

void BM_GameFrame(benchmark::State& state) {
    Game& game = BenchGame();
    for (auto _ : state) {
        game.Update();
        game.Draw();
    }
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

void BM_PresentsAlone(benchmark::State& state) {
    tdm::render::Renderer& renderer = *BenchGame().renderer;
    for (auto _ : state) {
        renderer.PresentWorld();
        renderer.FinishWorld();
        renderer.Present();
    }
}
BENCHMARK(BM_PresentsAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
