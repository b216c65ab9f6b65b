// The manager reports and the place finder beside the world they read: the
// s1 resort with 1,500 real guests, filled to 500 buildings and 2,000
// scenery objects (bins, litter up to the world's cap, plants). "cleaning-report" and "repair-report" each
// under 1/10 of one tick of that world; "place-find" of a 3 x 3 building
// that fits nowhere (every tile visited) under one tick.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CompareWithReference.h"
#include "ResortGuests.h"
#include "content/BuildingFootprint.h"
#include "content/WorldParams.h"
#include "harness/HarnessLog.h"
#include "harness/world/GameplayQueries.h"
#include "harness/world/ManagerReports.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "world/World.h"
#include "world/WorldCreation.h"
#include "world/support/HeadlessWorld.h"

namespace {

constexpr std::size_t kBuildings = 500;
constexpr std::size_t kScenery = 2000;
// Links the definition added by AddSquareBuilding to the place-find arguments, which look the
// building up by this key.
constexpr const char* kSquareKey = "bench_square_3x3";

// A 3 x 3 building: the 4 x 4 fun pool's footprint cut to three rows and
// columns, placed on nothing but deep sea (the resort's island has none
// where the pool's cells allow it), so the finder visits every tile.
void AddSquareBuilding(tdm::content::WorldParams& params) {
    const tdm::content::BuildingDefinition* pool = params.FindBuildingDef("fun_pool");
    if (pool == nullptr || pool->footprint == nullptr) {
        std::fprintf(stderr, "the fixture pack has no fun_pool footprint\n");
        std::abort();
    }
    tdm::content::BuildingDefinition square = *pool;
    square.key = kSquareKey;
    square.width = 3;
    square.height = 3;
    square.build_on_mask = 0x08;
    // The copied definition still shares the pool's footprint through its pointer. A separate copy
    // is cut down instead, so the fun pool keeps its own size.
    auto footprint = std::make_shared<tdm::tables::BuildingFootprint>(*pool->footprint);
    footprint->width = 3;
    footprint->height = 3;
    square.footprint = footprint;
    // The id is the index the definition is about to take, so it must be read before push_back.
    // With 12 definitions present, the square gets id 12 and lands at index 12.
    square.id = static_cast<std::int32_t>(params.buildings.size());
    params.buildings.push_back(std::move(square));
}

// Fills the guest resort up to the fixed object counts and adds the square's definition, without
// placing a building of it as long as the pack has at least three definitions of its own. A
// refused object aborts the run, since a smaller world would make the comparison meaningless.
tdm::world::World& FilledResort(tdm::world::testing::HeadlessWorld& headless) {
    tdm::world::World& world = ResortWithGuests(headless, 1500);
    tdm::content::WorldParams& params = *tdm::content::WorldParams::Get();
    // The definitions must not move once buildings point at them.
    params.buildings.reserve(params.buildings.size() + 1);
    AddSquareBuilding(params);
    const tdm::object::Grid& grid = *world.grid();
    // The loop ends on the world's building count, not on i, so buildings the resort already has
    // count toward the 500. The index only chooses the definition and the tile.
    for (std::uint32_t i = 0; world.objects()->buildings().size() < kBuildings; ++i) {
        tdm::world::BuildingCreation payload;
        tdm::world::CopyCreationText(payload.key, sizeof payload.key, params.buildings[i % 3].key);
        // Tiles are taken row by row, wrapping at the bottom of the grid. On a grid 100 wide and
        // 100 high, i = 250 gives column 50, row 2.
        payload.column = static_cast<std::int32_t>(i % grid.width());
        payload.row = static_cast<std::int32_t>((i / grid.width()) % grid.height());
        if (world.CreateObjectOfType(2, &payload) == nullptr) {
            std::fprintf(stderr, "building %u was refused\n", i);
            std::abort();
        }
    }
    const char* const names[] = {"Bin", "Litter", "Plant", "Plant"};
    world.litter = 0;
    // Scenery already in the world counts toward the 2,000, so only the difference is created.
    // With 150 objects present, i runs from 150 to 1,999.
    const std::size_t made = tdm::test::SceneryObjects().size();
    for (std::size_t i = made; i < kScenery; ++i) {
        tdm::world::SceneryCreation payload;
        // The type cycles through three definitions and the name through four entries,
        // independently of each other, so the pairs repeat every 12 objects. Plant stands twice in
        // the names and so gets half of them.
        tdm::world::CopyCreationText(payload.type_key, sizeof payload.type_key, params.scenery[i % 3].key);
        tdm::world::CopyCreationText(payload.name, sizeof payload.name, names[i % 4]);
        payload.column = static_cast<std::int32_t>((i * 7) % grid.width());
        payload.row = static_cast<std::int32_t>((i / 3) % grid.height());
        if (world.CreateObjectOfType(1, &payload) == nullptr) {
            std::fprintf(stderr, "scenery %zu was refused\n", i);
            std::abort();
        }
    }
    return world;
}

bool SceneryCountIs(std::size_t count) {
    return tdm::test::SceneryObjects().size() == count;
}

// Shared body of both report benchmarks; only the command name and its handler differ. The counts
// are checked once, before measuring. The reference then ticks the very world the report reads, so
// that world moves on during the run.
void RunReportBesideOneTick(benchmark::State& state, const char* name,
                            bool (*handler)(std::string_view, const std::vector<std::string>&)) {
    tdm::world::testing::HeadlessWorld headless;
    tdm::world::World& world = FilledResort(headless);
    if (world.objects()->buildings().size() != kBuildings || !SceneryCountIs(kScenery)) {
        state.SkipWithError("the resort does not hold 500 buildings and 2,000 scenery objects");
        return;
    }
    const std::vector<std::string> args{"bench"};
    CompareWithReference(
        state, [&] { return handler(name, args); },
        [&world] {
            world.Update();
            return world.clock.game_time;
        },
        1.0 / 10.0, "the report under 1/10 of one tick");
}

void BM_CleaningReportBesideOneTick(benchmark::State& state) {
    RunReportBesideOneTick(state, "cleaning-report", &tdm::test::CleaningReportCommand);
}
BENCHMARK(BM_CleaningReportBesideOneTick)->Unit(benchmark::kMicrosecond);

void BM_RepairReportBesideOneTick(benchmark::State& state) {
    RunReportBesideOneTick(state, "repair-report", &tdm::test::RepairReportCommand);
}
BENCHMARK(BM_RepairReportBesideOneTick)->Unit(benchmark::kMicrosecond);

void BM_PlaceFindSquareBesideOneTick(benchmark::State& state) {
    tdm::world::testing::HeadlessWorld headless;
    tdm::world::World& world = FilledResort(headless);
    if (world.objects()->buildings().size() != kBuildings) {
        state.SkipWithError("the resort does not hold 500 buildings");
        return;
    }
    // The same arguments serve the trial search and the measured one, so the check below holds for
    // the query that is timed.
    const std::vector<std::string> args{"building", kSquareKey};
    std::vector<std::string> lines;
    {
        // The capture lives only in this block, so it has ended before the measured calls begin.
        // The lines have to be taken out while it still exists.
        tdm::test::CapturedLog log;
        (void)tdm::test::GameplayCommandCommands("place-find", args);
        lines = log.Take();
    }
    // The whole output must be this single line. A found place would mean the search could stop
    // early, and its time would no longer stand for a visit to every tile.
    if (lines != std::vector<std::string>{"autotest: place-find found=0 x=-1 y=-1"}) {
        std::fprintf(stderr, "%s\n", lines.empty() ? "no line" : lines.front().c_str());
        state.SkipWithError("the square fits somewhere: not every tile is visited");
        return;
    }
    CompareWithReference(
        state, [&] { return tdm::test::GameplayCommandCommands("place-find", args); },
        [&world] {
            world.Update();
            return world.clock.game_time;
        },
        1.0, "the place finder under one tick");
}
BENCHMARK(BM_PlaceFindSquareBesideOneTick)->Unit(benchmark::kMicrosecond);

}  // namespace
