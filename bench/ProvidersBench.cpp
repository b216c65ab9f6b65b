// The commodity providers and the light map: the per-tick rebuild over 500
// buildings when nothing changed and when everything must be listed again,
// 1,500 guest searches of a 100-entry family, and the light-map occlusion of
// 500 lit buildings (every building's LightMask of one frame).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "building/Building.h"
#include "building/Providers.h"
#include "building/fakes/BuildingTestWorld.h"
#include "building/fakes/FakeBuildingUpper.h"
#include "building/fakes/ProviderCatalog.h"
#include "foundation/GameRandom.h"

namespace {

using tdm::building::Building;
using tdm::building::Providers;
namespace fakes = tdm::building::fakes;

// Times provider rebuilds, provider searches and light-mask drawing over a test world filled with
// stalls. Each benchmark makes its own ProviderWorld, whose constructor opens the buildings,
// counts them in the world's record and rebuilds once, so the loops start from finished lists. The
// two rebuild benchmarks differ only in that record's count: one leaves it alone, the other
// changes it before each call.
constexpr std::int32_t kMeals = 5;

struct ProviderWorld {
    explicit ProviderWorld(int buildings) {
        fakes::AddProviderFamilies(*world.params);
        for (int i = 0; i < buildings; ++i) {
            // No two buildings share a cell: a column repeats after 100 buildings, and by then the
            // row has moved on by 25. Building 0 is at (0, 0), building 100 at (0, 25).
            Building& building = world.Make("stall", static_cast<std::uint32_t>(i % 100), static_cast<std::uint32_t>(i / 4));
            building.open_status = tdm::building::kOpen;
            ++world.record->buildings;
            all.push_back(&building);
        }
        providers.Rebuild();
    }
    fakes::BuildingTestWorld world;
    Providers providers;
    std::vector<Building*> all;
};

void BM_RebuildUnchanged(benchmark::State& state) {
    ProviderWorld w(500);
    for (auto _ : state) {
        w.providers.Rebuild();
    }
}
BENCHMARK(BM_RebuildUnchanged)->Unit(benchmark::kMicrosecond);

void BM_RebuildFull(benchmark::State& state) {
    ProviderWorld w(500);
    for (auto _ : state) {
        // Flipping the lowest bit takes 500 to 501 and back, so the count differs from the last
        // rebuild's each time without drifting away.
        w.world.record->buildings ^= 1;  // the count changed: everything is listed again
        w.providers.Rebuild();
    }
}
BENCHMARK(BM_RebuildFull)->Unit(benchmark::kMicrosecond);

void BM_Searches(benchmark::State& state) {
    ProviderWorld w(100);
    tdm::foundation::GameSrand(1);
    for (auto _ : state) {
        for (int i = 0; i < 1500; ++i) {
            tdm::building::ProviderResult result;
            // The arguments vary with i, so neighbouring searches aren't the same query.
            w.providers.FindProvider({i & 1, kMeals, i % 100, i % 25, -5, 1000 + i}, result);
            benchmark::DoNotOptimize(result.id);
        }
    }
    state.SetLabel("target: 1 ms for the 1,500 searches");
}
BENCHMARK(BM_Searches)->Unit(benchmark::kMicrosecond);

void BM_LightMask(benchmark::State& state) {
    ProviderWorld w(500);
    fakes::UpperServicesScope upper;
    // The lights burn from 19.5 to 5.5, a span across midnight, and 22.0 falls inside it.
    w.world.clock.day_time = 22.0f;
    for (Building* building : w.all) {
        building->lights_on = 19.5f;
        building->lights_off = 5.5f;
        auto& fake = static_cast<tdm::object::fakes::FakeSpriteInstance&>(*building->sprite);
        fake.animations.push_back({"lightmap", 80, 60, std::vector<std::pair<std::int16_t, std::int16_t>>(4, {-40, -60})});
        fake.animations.push_back({"pick", 80, 90, std::vector<std::pair<std::int16_t, std::int16_t>>(4, {-40, -90})});
        building->light_map_offset = 1;
        building->pick_offset = 2;
    }
    for (auto _ : state) {
        // Emptied for each frame; otherwise the recorded calls would pile up with the iterations
        // and slow the later ones.
        upper.drawing.calls.clear();
        for (Building* building : w.all) {
            building->LightMask(upper.drawing.LightMap());
        }
        benchmark::DoNotOptimize(upper.drawing.calls.size());
    }
}
BENCHMARK(BM_LightMask)->Unit(benchmark::kMicrosecond);

}  // namespace
