// The script runner's cost per frame and per log line, each beside the
// same work without it in the same run: the s1 world tick alone and chained
// through HarnessUpdate with a waiting script; a foreign LogPrint line
// without a raw hook and with the log watch installed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "foundation/Log.h"
#include "harness/probes/LogWatch.h"
#include "harness/runner/RunState.h"
#include "harness/runner/ScriptParser.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "world/World.h"
#include "world/support/HeadlessWorld.h"

namespace {

tdm::world::World* ticked_world = nullptr;

void TickWorld(tdm::game::Game*) { ticked_world->Update(); }

tdm::world::World& BuildWorld(tdm::world::testing::HeadlessWorld& headless) {
    tdm::world::World& world = headless.Build("s1");
    for (std::size_t i = 0; i < 2000; ++i) {
        const auto class_id = static_cast<std::uint8_t>(6 + i % 8);
        world.objects()->Create("object", class_id)->SetType(class_id);
    }
    world.SetGameSpeedLevel(2);
    return world;
}

void BM_WorldTickAlone(benchmark::State& state) {
    tdm::world::testing::HeadlessWorld headless;
    ticked_world = &BuildWorld(headless);
    for (auto _ : state) {
        TickWorld(nullptr);
        benchmark::DoNotOptimize(ticked_world->clock.game_time);
    }
}
BENCHMARK(BM_WorldTickAlone)->Unit(benchmark::kMicrosecond);

void BM_WorldTickThroughHarnessUpdate(benchmark::State& state) {
    tdm::world::testing::HeadlessWorld headless;
    ticked_world = &BuildWorld(headless);
    tdm::test::ParsedScript script;
    tdm::test::ParseScriptText("wait 3600000 3600000\nquit\n", false, script);
    tdm::test::BeginScript("bench.txt", std::move(script));
    tdm::test::Run().chained = &TickWorld;
    for (auto _ : state) {
        tdm::test::HarnessUpdate(nullptr);
        benchmark::DoNotOptimize(ticked_world->clock.game_time);
    }
    tdm::test::Run() = tdm::test::RunState{};
}
BENCHMARK(BM_WorldTickThroughHarnessUpdate)->Unit(benchmark::kMicrosecond);

void BM_ForeignLogLineWithoutHook(benchmark::State& state) {
    tdm::foundation::SetLogRawHook({});
    for (auto _ : state) {
        tdm::foundation::LogPrint("world: tick %d of %s", 42, "s1");
    }
}
BENCHMARK(BM_ForeignLogLineWithoutHook);

void BM_ForeignLogLineWithLogWatch(benchmark::State& state) {
    tdm::test::InstallAutotestLogWatch();
    for (auto _ : state) {
        tdm::foundation::LogPrint("world: tick %d of %s", 42, "s1");
    }
    tdm::foundation::SetLogRawHook({});
}
BENCHMARK(BM_ForeignLogLineWithLogWatch);

// The two pairs above again, each alternating its two sides in the same
// run (a batch of one, then a batch of the other), so the ratio compares
// figures taken under the same load.
using PairClock = std::chrono::steady_clock;

// `enter_plain` and `enter_watched` run before each batch, outside its time.
template <typename EnterPlain, typename Plain, typename EnterWatched, typename Watched>
void TimePair(benchmark::State& state, int batch, EnterPlain enter_plain, Plain plain, EnterWatched enter_watched,
              Watched watched, const char* target) {
    double plain_seconds = 0;
    double watched_seconds = 0;
    for (auto _ : state) {
        enter_plain();
        const PairClock::time_point start = PairClock::now();
        for (int i = 0; i < batch; ++i) {
            plain();
        }
        const PairClock::time_point middle = PairClock::now();
        enter_watched();
        const PairClock::time_point watched_from = PairClock::now();
        for (int i = 0; i < batch; ++i) {
            watched();
        }
        const PairClock::time_point end = PairClock::now();
        plain_seconds += std::chrono::duration<double>(middle - start).count();
        watched_seconds += std::chrono::duration<double>(end - watched_from).count();
    }
    const double calls = static_cast<double>(state.iterations()) * batch;
    state.counters["plain_us"] = 1e6 * plain_seconds / calls;
    state.counters["with_us"] = 1e6 * watched_seconds / calls;
    state.counters["ratio"] = watched_seconds / plain_seconds;
    state.SetLabel(target);
}

void BM_TickRatio(benchmark::State& state) {
    tdm::world::testing::HeadlessWorld headless;
    ticked_world = &BuildWorld(headless);
    tdm::test::ParsedScript script;
    tdm::test::ParseScriptText("wait 3600000 3600000\nquit\n", false, script);
    tdm::test::BeginScript("bench.txt", std::move(script));
    tdm::test::Run().chained = &TickWorld;
    TimePair(
        state, 20, [] {}, [] { TickWorld(nullptr); }, [] {}, [] { tdm::test::HarnessUpdate(nullptr); },
        "target: ratio (HarnessUpdate over the tick alone) within 1.02");
    tdm::test::Run() = tdm::test::RunState{};
}
BENCHMARK(BM_TickRatio)->Unit(benchmark::kMillisecond);

void BM_LogLineRatio(benchmark::State& state) {
    TimePair(
        state, 2000, [] { tdm::foundation::SetLogRawHook({}); },
        [] { tdm::foundation::LogPrint("world: tick %d of %s", 42, "s1"); },
        [] { tdm::test::InstallAutotestLogWatch(); },
        [] { tdm::foundation::LogPrint("world: tick %d of %s", 42, "s1"); },
        "target: ratio (with the log watch over without) within 1.10");
    tdm::foundation::SetLogRawHook({});
}
BENCHMARK(BM_LogLineRatio)->Unit(benchmark::kMillisecond);

}  // namespace
