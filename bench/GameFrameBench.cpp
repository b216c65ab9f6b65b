// The game core's headless frame: one update and one draw of the front end
// through the live front end, beside the renderer's world present and frame
// present alone, in the same run. The frame's own work (states, clock,
// commands, front-end calls) should stay within a fifth of the presents'.
//
// Runs on the game tests' imported fixture pack in a scratch game directory.
#include <benchmark/benchmark.h>

#include "ImportedPackGame.h"
#include "game/Game.h"
#include "render/Renderer.h"
#include "render/sprite/SpriteBank.h"

namespace {

using tdm::bench::BenchGame;
using tdm::game::Game;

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
