// The world dump and its hashes on the seeded s1 world a game day in with
// 300 guests (every third with a path) and every object family:
//   - one dump with both hashes (BuildWorldDump takes them as it writes the
//     text) beside one World::Update of the same world;
//     target at most 50 ticks, so that a run sampling every 500 ticks spends
//     under a tenth of its time hashing;
//   - HashDumpText and HashDumpBySection beside the plain 32-bit FNV-1a
//     (foundation::Fnv1a32) over the same dump text; targets 1.5x and 2.5x.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>

#include "CompareWithReference.h"
#include "foundation/Fnv1a.h"
#include "headless/dump/WorldDump.h"
#include "headless/dump/WorldHash.h"
#include "headless/support/DumpWorld.h"

namespace {

using tdm::headless::testing::DumpWorld;

DumpWorld& BenchWorld() {
    static std::unique_ptr<DumpWorld> world = [] {
        DumpWorld::Options options;
        options.hours = 24.0f;
        options.extra_guests = 300;
        return std::make_unique<DumpWorld>(options);
    }();
    return *world;
}

tdm::headless::WorldDump Dump(DumpWorld& world) {
    tdm::headless::WorldDump dump;
    std::string error;
    if (!tdm::headless::BuildWorldDump(world.world(), world.Draws(), dump, error)) {
        std::abort();
    }
    return dump;
}

std::string DumpText(DumpWorld& world) { return std::move(Dump(world).text); }

void BM_DumpWithBothHashesAgainstOneTick(benchmark::State& state) {
    DumpWorld& world = BenchWorld();
    CompareWithReference(
        state,
        [&] {
            return Dump(world);
        },
        [&] {
            world.world().Update();
            return world.world().clock.game_time;
        },
        50.0, "a dump with both hashes within 50 world ticks");
}

void BM_HashDumpTextAgainstFnv1a32(benchmark::State& state) {
    const std::string text = DumpText(BenchWorld());
    CompareWithReference(
        state, [&] { return tdm::headless::HashDumpText(text); },
        [&] { return tdm::foundation::Fnv1a32(tdm::foundation::kFnv1a32Seed, text); }, 1.5,
        "the whole-dump hash within 1.5x of FNV-1a over the text");
}

void BM_HashDumpBySectionAgainstFnv1a32(benchmark::State& state) {
    const std::string text = DumpText(BenchWorld());
    CompareWithReference(
        state, [&] { return tdm::headless::HashDumpBySection(text); },
        [&] { return tdm::foundation::Fnv1a32(tdm::foundation::kFnv1a32Seed, text); }, 2.5,
        "the section hashes within 2.5x of FNV-1a over the text");
}

}  // namespace

BENCHMARK(BM_DumpWithBothHashesAgainstOneTick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HashDumpTextAgainstFnv1a32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HashDumpBySectionAgainstFnv1a32)->Unit(benchmark::kMicrosecond);
