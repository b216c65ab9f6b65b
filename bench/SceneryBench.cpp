// Scenery: one tick of 5,000 standing sceneries (plants, benches with a
// seated guest, bins, lamps, a tenth of them vandalised with their repair
// called), and the removal of a 23 x 23 burnt-in item whose cache
// rectangle lies under 500 buildings.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "building/Building.h"
#include "building/Scenery.h"
#include "building/fakes/SceneryTestWorld.h"
#include "content/WorldParams.h"

namespace {

using tdm::building::Scenery;
using tdm::building::fakes::SceneryTestWorld;

// The buildings' catalogue with the scenery kinds and a 23 x 23 burnt-in plaza.
std::unique_ptr<tdm::content::WorldParams> Catalogue() {
    auto params = tdm::building::fakes::MakeSceneryAndBuildingCatalog();
    // Taken by value, so the burnt definition stays as it was and the push_back below cannot
    // invalidate the copy.
    tdm::content::SceneryDefinition plaza = params->scenery[tdm::building::fakes::scenery_kinds::kBurnt];
    // The id is the index the new entry will get, which is the size before push_back. The separate
    // scenery_count is refreshed after it.
    plaza.id = static_cast<std::int32_t>(params->scenery.size());
    plaza.key = "PLAZA";
    plaza.width = 23;
    plaza.height = 23;
    params->scenery.push_back(plaza);
    params->scenery_count = static_cast<std::int32_t>(params->scenery.size());
    return params;
}

void BM_TickOfStandingScenery(benchmark::State& state) {
    SceneryTestWorld world(Catalogue());
    // Swallow() is reached through the class, not through this world, so each of the two
    // benchmarks sets the value it needs.
    SceneryTestWorld::Swallow() = true;
    const char* kinds[] = {"plant", "BENCH", "BIN", "STREETLAMP"};
    std::vector<Scenery*> sceneries;
    for (int i = 0; i < 5000; ++i) {
        // Gives each item its own tile: columns 4 to 123, rows 4 to 45. The last, i = 4999, stands
        // at column 83, row 45.
        const auto column = static_cast<std::uint32_t>(4 + i % 120);
        const auto row = static_cast<std::uint32_t>(4 + (i / 120) % 120);
        Scenery& scenery = world.Place(kinds[i % 4], column, row, kinds[i % 4]);
        // Index 1 of kinds is the bench, so 1,250 benches get a guest on their own tile. The slot
        // and the count are filled before SetState(4) runs.
        if (i % 4 == 1) {
            tdm::object::Base& guest = world.Person(3, column, row, 24);
            scenery.attached_guests[0] = guest.id;
            scenery.attached_count = 1;
            scenery.SetState(4);
        }
        // These indices are odd, so only benches and street lamps are hit: i = 3 is a lamp, i = 13
        // a bench.
        if (i % 10 == 3) {
            scenery.vandalised = true;
            scenery.called_repairing = true;
        }
        sceneries.push_back(&scenery);
    }
    for (auto _ : state) {
        for (Scenery* scenery : sceneries) {
            benchmark::DoNotOptimize(scenery->Update());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(sceneries.size()));
}
BENCHMARK(BM_TickOfStandingScenery)->Unit(benchmark::kMicrosecond);

void BM_RemoveBurntPlazaUnderBuildings(benchmark::State& state) {
    SceneryTestWorld world(Catalogue());
    SceneryTestWorld::Swallow() = false;
    // The plaza's frame covers 1,600 x 900 cache pixels above its point.
    world.objects.sprite_bank.prepare = [](tdm::object::fakes::FakeSpriteInstance& instance) {
        instance.directions = 8;
        if (instance.name == "paving") {
            instance.animations[0].width = 1600;
            instance.animations[0].height = 900;
            // An offset of -800 is half the width, which centres the frame on the point, and -900
            // puts its bottom edge there.
            instance.animations[0].offsets.assign(256, {-800, -900});
        }
    };
    const char* kinds[] = {"bar", "toilet", "jetski_hire", "stall"};
    for (int i = 0; i < 500; ++i) {
        tdm::building::Building& building =
            world.objects.Create<tdm::building::Building>(tdm::object::kBuildingClass, kinds[i % 4]);
        // The 500 buildings fill 25 columns by 20 rows, one per tile, from (30, 30) to (54, 49);
        // the plaza's tile (40, 40) lies among them.
        const tdm::object::WorldPoint centre = world.objects.grid->TileCentrePoint(
            static_cast<std::uint32_t>(30 + i % 25), static_cast<std::uint32_t>(30 + (i / 25) % 20));
        building.SetPositionXYZ(centre.x, centre.y, 0.0f);
        building.SetState(tdm::building::states::kWorking);
    }
    std::size_t redrawn = 0;
    for (auto _ : state) {
        // Only Remove() is timed. Placing and drawing a new plaza, and the cleanup, run with the
        // clock stopped.
        state.PauseTiming();
        Scenery& plaza = world.Place("PLAZA", 40, 40, "Plaza");
        plaza.Draw();
        state.ResumeTiming();
        plaza.Remove();
        state.PauseTiming();
        world.objects.manager->DestroyObject(plaza.id);
        redrawn += world.objects.sprite_bank.cache_draws.size();
        world.objects.sprite_bank.cache_draws.clear();
        world.view.restored.clear();
        SceneryTestWorld::TakePosted();
        // The timer must be running again when the loop comes round, because the next iteration
        // starts by pausing it.
        state.ResumeTiming();
    }
    // The buildings drawn back into the cache per removal.
    state.counters["redrawn"] = static_cast<double>(redrawn) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RemoveBurntPlazaUnderBuildings)->Unit(benchmark::kMicrosecond);

}  // namespace
