// The world dump and its hashes on the seeded s1 world a game day in with
// 300 guests (every third with a path) and every object family:
//   - one dump with both hashes (BuildWorldDump takes them as it writes the
//     text) beside one World::Update of the same world;
//     target at most 50 ticks, so that a run sampling every 500 ticks spends
//     under a tenth of its time hashing;
//   - HashDumpText and HashDumpBySection beside the plain 32-bit FNV-1a
//     (foundation::Fnv1a32) over the same dump text; targets 1.5x and 2.5x;
//   - the world hash as the chaos checks take it (both hashes, no text)
//     beside a memcpy of the dump text it stands for, the same data: the
//     ratio compares across builds. Target 7x, half of what the dump of this
//     world cost before the hashes without the text and the kept hashes of
//     repeated lines (13-15x a memcpy of the text, measured beside it).
#include <benchmark/benchmark.h>

#include <cstring>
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

// The hashes of the world as the chaos checks take them: no text.
tdm::headless::DumpHashes HashOnly(DumpWorld& world) {
    tdm::headless::WorldDump dump;
    std::string error;
    if (!tdm::headless::BuildWorldDump(world.world(), world.Draws(), dump, error,
                                       tdm::headless::DumpText::kLeftOut)) {
        std::abort();
    }
    return dump.hashes;
}

void BM_WorldHashBesideMemcpyOfItsText(benchmark::State& state) {
    DumpWorld& world = BenchWorld();
    const std::string text = DumpText(world);
    std::string copy(text.size(), '\0');
    if (HashOnly(world).hash != tdm::headless::HashDumpText(text)) {
        state.SkipWithError("the hash without the text differs from the text's");
        return;
    }
    CompareWithReference(
        state, [&] { return HashOnly(world); },
        [&] {
            std::memcpy(copy.data(), text.data(), text.size());
            benchmark::ClobberMemory();
            return copy.size();
        },
        7.0, "the world hash (no text) within 7x a memcpy of the dump text (before: 13-15x)");
    state.counters["text_bytes"] = static_cast<double>(text.size());
}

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
BENCHMARK(BM_WorldHashBesideMemcpyOfItsText)->Unit(benchmark::kMicrosecond);
