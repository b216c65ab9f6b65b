// The headless simulation's speed: the program's start-up sequence run
// in-process over a scratch game directory whose pack is that of the bots'
// game directory (the imported fixture pack, its scenario 6 made the bots'
// resort by tests/fixtures/headless_game.py), the game core built without a window as RunHeadless builds
// it, campaign scenario 1 booted through the harness link until gameplay
// settles, then one game day (600 s at a fixed step of 0.05 s, 12,000
// ticks) of HeadlessTick. Reported as a multiple of real time: ticks x
// fixed step / wall time. Target: at least 500.
//
// Then, on scenario 6 of the bots' game directory (booted in the same game
// core) a day in, what a bot call costs beside a tick: TakeWorldSnapshot
// plus BuildTreeBot::Act over the live queries, against one HeadlessTick of
// the same game. The bot acts every 25 ticks; target: one call at most 5
// ticks.
//
// And on the same game, a chaos bot call (TakeWorldSnapshot plus
// ChaosBot::Act) against one HeadlessTick. The chaos bot acts every 10
// ticks; target: one call at most 1 tick.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "HeadlessProgram.h"
#include "context/GameContext.h"
#include "foundation/InitSequence.h"
#include "foundation/Log.h"
#include "headless/HarnessLink.h"
#include "headless/bot/BuildTreeBot.h"
#include "headless/bot/LiveQueries.h"
#include "headless/bot/WorldSnapshot.h"
#include "headless/chaos/ChaosBot.h"
#include "headless/run/ComputeWorldHash.h"
#include "headless/run/HeadlessRunner.h"
#include "tidemoor/GameCore.h"
#include "tidemoor/InitRows.h"

namespace {

constexpr double kFixedDt = 0.05;
constexpr int kDayTicks = 12000;

// The booted game core, or null when start-up or the boot failed.
tdm::game::Game* BootedGame() {
    static tdm::game::Game* game = []() -> tdm::game::Game* {
        tdm::game::Game* created = StartHeadlessProgram(
            "tdm-bench-headless", std::filesystem::path(TDM_HEADLESS_BENCH_GAME) / "packs" / "base", kFixedDt);
        return created != nullptr && tdm::headless::GetHarnessLink()->seedGameRandom(1) ? created : nullptr;
    }();
    return game;
}

// The game core with campaign scenario `number` booted and settled, or null.
tdm::game::Game* BootedScenario(std::int32_t number) {
    tdm::game::Game* game = BootedGame();
    if (game == nullptr) {
        return nullptr;
    }
    tdm::headless::GetHarnessLink()->bootGameplay(*game, false, number);
    for (int i = 0; i < 10000 && !tdm::headless::GameplaySettled(); ++i) {
        tdm::headless::HeadlessTick(*game);
    }
    return tdm::headless::GameplaySettled() ? game : nullptr;
}

void BM_HeadlessTickDay(benchmark::State& state) {
    static tdm::game::Game* game = BootedScenario(1);
    if (game == nullptr) {
        state.SkipWithError("scenario 1 did not boot");
        return;
    }
    tdm::foundation::SetLogRawHook({});
    double seconds = 0.0;
    std::int64_t ticks = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kDayTicks; ++i) {
            tdm::headless::HeadlessTick(*game);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ticks += kDayTicks;
    }
    state.counters["realtime_multiple"] =
        seconds > 0.0 ? static_cast<double>(ticks) * kFixedDt / seconds : 0.0;
    state.counters["ticks_per_s"] = seconds > 0.0 ? static_cast<double>(ticks) / seconds : 0.0;
    state.SetLabel("target: realtime_multiple at least 500");
}
BENCHMARK(BM_HeadlessTickDay)->Unit(benchmark::kSecond)->Iterations(1);

// Scenario 6 a day in, booted once for the bot benchmarks; null when it
// did not boot.
tdm::game::Game* ScenarioSixDayIn() {
    static tdm::game::Game* game = [] {
        tdm::game::Game* booted = BootedScenario(6);
        if (booted != nullptr) {
            tdm::foundation::SetLogRawHook({});
            for (int i = 0; i < kDayTicks; ++i) tdm::headless::HeadlessTick(*booted);
        }
        return booted;
    }();
    return game;
}

// Times `act` (a snapshot and one bot call into `commands`, given the round)
// against one HeadlessTick of `game`, `rounds` times per iteration; sets the
// act_us, tick_us and act_in_ticks counters.
template <typename Act>
void ActAgainstTick(benchmark::State& state, tdm::game::Game& game, int rounds, Act&& act) {
    double act_seconds = 0.0;
    double tick_seconds = 0.0;
    std::vector<tdm::game::GameCommand> commands;
    std::uint32_t round_number = 0;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            commands.clear();
            auto start = std::chrono::steady_clock::now();
            act(round_number++, commands);
            benchmark::DoNotOptimize(commands.data());
            act_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            start = std::chrono::steady_clock::now();
            tdm::headless::HeadlessTick(game);
            tick_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    }
    state.counters["act_us"] = act_seconds * 1e6 / (rounds * static_cast<double>(state.iterations()));
    state.counters["tick_us"] = tick_seconds * 1e6 / (rounds * static_cast<double>(state.iterations()));
    state.counters["act_in_ticks"] = tick_seconds > 0.0 ? act_seconds / tick_seconds : 0.0;
}

void BM_BotActAgainstTick(benchmark::State& state) {
    tdm::game::Game* game = ScenarioSixDayIn();
    if (game == nullptr) {
        state.SkipWithError("scenario 6 did not boot");
        return;
    }
    std::size_t placements = 0;
    ActAgainstTick(state, *game, 200, [&](std::uint32_t round, std::vector<tdm::game::GameCommand>& commands) {
        // A fresh bot each round keeps every call a full search: its
        // placements are not pushed, so nothing changes the world.
        tdm::bot::BuildTreeBot bot;
        const tdm::bot::WorldSnapshot snapshot = tdm::bot::TakeWorldSnapshot(round);
        bot.Act(snapshot, tdm::bot::GetLiveQueries(), commands);
        for (const tdm::game::GameCommand& command : commands) {
            placements += std::holds_alternative<tdm::game::commands::PlaceBuilding>(command) ? 1 : 0;
        }
    });
    // Calls that ended in a placement: the search found its tile.
    state.counters["placing_calls"] = static_cast<double>(placements);
    state.SetLabel("target: act_in_ticks at most 5");
}
BENCHMARK(BM_BotActAgainstTick)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ChaosActAgainstTick(benchmark::State& state) {
    tdm::game::Game* game = ScenarioSixDayIn();
    if (game == nullptr) {
        state.SkipWithError("scenario 6 did not boot");
        return;
    }
    // One bot for the whole run, as in a chaos run; its commands are not
    // pushed, so the world only ticks.
    tdm::chaos::ChaosBot bot(7);
    std::size_t issued = 0;
    ActAgainstTick(state, *game, 500, [&](std::uint32_t round, std::vector<tdm::game::GameCommand>& commands) {
        const tdm::bot::WorldSnapshot snapshot = tdm::bot::TakeWorldSnapshot(round * tdm::chaos::ChaosBot::kChaosPeriod);
        bot.Act(snapshot, tdm::bot::GetLiveQueries(), commands);
        issued += commands.size();
    });
    state.counters["commands"] = static_cast<double>(issued);
    state.SetLabel("target: act_in_ticks at most 1");
}
BENCHMARK(BM_ChaosActAgainstTick)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
