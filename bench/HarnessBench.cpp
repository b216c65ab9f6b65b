// The script runner's cost per frame and per log line, each beside the
// same work without it in the same run: the s1 world tick alone and chained
// through HarnessUpdate with a waiting script; a foreign LogPrint line
// without a raw hook and with the log watch installed; "step 1000" on island
// s1 of the live game core beside 1000 chained game updates; ReadProbe of a
// table row beside a bare std::map lookup, with the allocations it makes
// counted by this binary's operator new.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <string>
#include <unistd.h>

#include "CompareWithReference.h"
#include "ImportedPackGame.h"
#include "audio/SampleBank.h"
#include "audio/ScriptedSound.h"
#include "content/gui/GuiContent.h"
#include "content/gui/GuiLayouts.h"
#include "content/scenario/MapDocuments.h"
#include "context/GameContext.h"
#include "foundation/LaunchOptions.h"
#include "foundation/Log.h"
#include "game/Game.h"
#include "game/GameParameters.h"
#include "harness/probes/ProbeRegistry.h"
#include "harness/runner/Determinism.h"
#include "harness/runner/Stepping.h"
#include "object/script/ObjectScript.h"
#include "render/IslandImages.h"
#include "render/sprite/SpriteAnim.h"
#include "render/sprite/SpriteBank.h"
#include "world/managers/FeedbackManager.h"
#include "world/script/WorldScript.h"
#include "harness/probes/LogWatch.h"
#include "harness/runner/RunState.h"
#include "harness/runner/ScriptParser.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "world/World.h"
#include "world/support/HeadlessWorld.h"

// Every allocation of this binary, counted.
std::atomic<std::uint64_t> g_allocations{0};

// Replaces the global operator new for the whole binary, and the library's default array form
// calls it too. malloc(0) may return null, so a size of 0 asks for 1 byte and null then means only
// failure, which throws. The count needs no ordering with other memory, so relaxed is enough.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}
// Blocks come from malloc above, so both forms must hand them to free. The counter is not lowered
// here: it only grows, and a difference of two readings gives allocations made, not memory in use.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

// A global because the runner's chained update is a plain function pointer and can't capture a
// world. Each benchmark that ticks points it at its own world first.
tdm::world::World* ticked_world = nullptr;

// Ignores its argument, which is there only to fit Run().chained, so both sides of a comparison
// tick through the same function.
void TickWorld(tdm::game::Game*) { ticked_world->Update(); }

// Adds 2000 objects whose classes cycle through 6 to 13: i = 7 gives 13, i = 8 gives 6 again, so
// 250 of each. The caller keeps `headless` alive while it ticks the returned world.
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
    // The long wait comes before quit, so the runner has a script pending while the frames are
    // timed.
    tdm::test::ParseScriptText("wait 3600000 3600000\nquit\n", false, script);
    tdm::test::BeginScript("bench.txt", std::move(script));
    // HarnessUpdate reaches the world tick through this pointer, so its time is the tick plus the
    // runner's own work.
    tdm::test::Run().chained = &TickWorld;
    for (auto _ : state) {
        tdm::test::HarnessUpdate(nullptr);
        benchmark::DoNotOptimize(ticked_world->clock.game_time);
    }
    // The run state is shared by the process. Resetting it drops the script and the chained tick
    // before another benchmark starts.
    tdm::test::Run() = tdm::test::RunState{};
}
BENCHMARK(BM_WorldTickThroughHarnessUpdate)->Unit(benchmark::kMicrosecond);

void BM_ForeignLogLineWithoutHook(benchmark::State& state) {
    // The hook is process-wide, so it is cleared here rather than relying on which benchmark ran
    // before.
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
    // Both sums run over all iterations, so the ratio below is one of totals, not a mean of
    // per-iteration ratios.
    double plain_seconds = 0;
    double watched_seconds = 0;
    for (auto _ : state) {
        enter_plain();
        const PairClock::time_point start = PairClock::now();
        for (int i = 0; i < batch; ++i) {
            plain();
        }
        // Read before enter_watched, and the clock is read again after it, so the cost of the
        // switch falls in neither sum.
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
    // Calls per side: 50 iterations of a batch of 20 make 1000, and 2 seconds over them report
    // 2000 us a call. The benchmark's own time column covers both batches and the switches, so the
    // counters are the figures to read.
    const double calls = static_cast<double>(state.iterations()) * batch;
    state.counters["plain_us"] = 1e6 * plain_seconds / calls;
    state.counters["with_us"] = 1e6 * watched_seconds / calls;
    state.counters["ratio"] = watched_seconds / plain_seconds;
    // The target is only shown as text; a ratio above it doesn't fail the run.
    state.SetLabel(target);
}

void BM_TickRatio(benchmark::State& state) {
    tdm::world::testing::HeadlessWorld headless;
    ticked_world = &BuildWorld(headless);
    tdm::test::ParsedScript script;
    tdm::test::ParseScriptText("wait 3600000 3600000\nquit\n", false, script);
    tdm::test::BeginScript("bench.txt", std::move(script));
    tdm::test::Run().chained = &TickWorld;
    // Nothing needs switching between the sides, so both enter steps are empty. They tick the same
    // world in turn, which moves on by 20 ticks a side in each iteration.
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
    // Each iteration ends on the watched side, so the log watch is still installed when the loop
    // is over.
    tdm::foundation::SetLogRawHook({});
}
BENCHMARK(BM_LogLineRatio)->Unit(benchmark::kMillisecond);

// ---- "step" on the live game core.

tdm::content::GameParameterSlot* g_parameters = nullptr;

// The game core on a scratch game directory whose pack is the imported one,
// on island s1 (campaign scenario 1) after its load.
tdm::game::Game& SteppedGame() {
    // Built on the first call and kept for the process, so the benchmarks that use it share one
    // game, in whatever state the earlier one left it.
    static tdm::game::Game* game = [] {
        const std::filesystem::path directory = tdm::bench::PrepareImportedPackDirectory("harness", &g_parameters);
        tdm::audio::ScriptedSound::SetUp(directory);
        tdm::content::SetPackRootDirectory(directory);
        tdm::render::InitIslandImageDir(directory);
        tdm::render::SpriteAnim::InitDirectory(directory);
        tdm::script_program::ObjectScript::LoadVocabulary(directory);
        tdm::world::WorldScript::LoadVocabulary(directory);
        (void)tdm::world::FeedbackManager::LoadVocabulary(directory);
        (void)tdm::test::InstallScriptRandHook();
        tdm::game::Game* created = tdm::game::CreateGame(nullptr, nullptr);
        tdm::test::SetFixedDt(1.0 / 60.0);
        created->Scenarios().SetSandbox(0);
        created->Scenarios().SetSelectedScenario(0);
        created->SetNextState(tdm::game::kStateLoadGame);
        // Updates until the world exists, at most 600 times. If it never appears the game is
        // returned all the same, so a caller that needs the island must check GetWorld().
        for (int i = 0; i < 600 && tdm::game::GetWorld() == nullptr; ++i) {
            created->Update();
        }
        return created;
    }();
    return *game;
}

void UpdateGame(tdm::game::Game* game) { game->Update(); }

void BM_StepThousandRatio(benchmark::State& state) {
    tdm::game::Game& game = SteppedGame();
    if (tdm::game::GetWorld() == nullptr) {
        state.SkipWithError("island s1 did not load");
        return;
    }
    tdm::test::Run().game = &game;
    tdm::test::Run().chained = &UpdateGame;
    tdm::foundation::SetLogRawHook({});
    const std::vector<std::string> args{"1000"};
    CompareWithReference(
        state,
        [&game, &args] {
            tdm::test::StepCommand(&game, args);
            // Clears the flag after each command, so every timed run starts from the same state.
            tdm::test::Run().stepped = false;
            return 0;
        },
        [&game] {
            // The fixed step is process-wide: the reference side sets 1/60 s for its own updates
            // and puts back the value it found.
            const double kept = tdm::test::GetFixedDt();
            tdm::test::SetFixedDt(1.0 / 60.0);
            for (int i = 0; i < 1000; ++i) {
                tdm::test::Run().chained(&game);
            }
            tdm::test::SetFixedDt(kept);
            return 0;
        },
        1.02, "\"step 1000\" over 1000 chained updates");
    tdm::test::Run() = tdm::test::RunState{};
}
BENCHMARK(BM_StepThousandRatio)->Unit(benchmark::kMillisecond)->Iterations(100);

// A map of the same 76 names, each with a number.
const std::map<std::string, double, std::less<>>& BareMap() {
    // The transparent std::less<> lets find take a string_view without building a std::string, so
    // the reference lookup allocates nothing.
    static const std::map<std::string, double, std::less<>> map = [] {
        std::map<std::string, double, std::less<>> built;
        double n = 0;
        for (const std::string_view name : tdm::test::ProbeNames()) {
            // Values run 1, 2, 3 in the order of the names. A repeated name would keep its first
            // value while n still moved on.
            built.emplace(std::string(name), n += 1.0);
        }
        return built;
    }();
    return map;
}

void BM_ReadProbeRatio(benchmark::State& state) {
    (void)SteppedGame();
    (void)tdm::test::Probes();
    const auto& bare = BareMap();
    constexpr int kBatch = 10000;
    // Read after the game, the probes and the bare map are built, so their one-time allocations
    // stay out of the totals.
    const std::uint64_t before = g_allocations.load();
    std::uint64_t probe_allocations = 0;
    CompareWithReference(
        state,
        [&probe_allocations] {
            double sum = 0;
            const std::uint64_t start = g_allocations.load();
            for (int i = 0; i < kBatch; ++i) {
                // Starts at 0 for each call, so a read that leaves it untouched adds nothing
                // rather than the previous value.
                double value = 0;
                (void)tdm::test::ReadProbe("game-seconds", value);
                sum += value;
            }
            // Adds up over every run of this side only; the reference side and the comparison's
            // own allocations are not in it.
            probe_allocations += g_allocations.load() - start;
            return sum;
        },
        [&bare] {
            double sum = 0;
            for (int i = 0; i < kBatch; ++i) {
                const auto found = bare.find(std::string_view("game-seconds"));
                sum += found != bare.end() ? found->second : 0.0;
            }
            return sum;
        },
        3.0, "ReadProbe of a row over a bare std::map lookup (10000 calls a side)");
    // A total over all runs, not a figure per call: one allocation in each ReadProbe would add
    // 10000 a run.
    state.counters["probe_allocations"] = static_cast<double>(probe_allocations);
    state.counters["allocations_all"] = static_cast<double>(g_allocations.load() - before);
}
BENCHMARK(BM_ReadProbeRatio)->Unit(benchmark::kMicrosecond);

}  // namespace
