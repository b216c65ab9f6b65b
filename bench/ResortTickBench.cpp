// The headless tick over a grid of resorts on campaign scenario 1 of the
// imported fixture pack, booted by the program's own start-up as the
// headless runner boots it (no window, fixed step 0.05 s, GameRand seeded):
// for guests 0, 200, 1,000 and 1,480 by finished buildings 0, 100, 250 and
// 500, and for 100, 250 and 500 construction sites without guests, the
// scenario booted afresh, filled through the harness's creation paths
// (SpawnBuilding over the catalogue's buildings in turn, on a 5-cell
// lattice of the map; "spawn-guests"), settled 200 ticks, then timed over
// rounds of 300 ticks (the median round). The finished buildings are built
// by builders that finish every site at once (the sites keep the game's own
// construction manager, without builders).
//
// Printed: µs per tick of each cell, the cost per added building (0 → 100
// and 250 → 500) and per added guest (0 → 200 and 1,000 → 1,480) in each
// row and column, and the targets beside them:
//   - the largest resort (1,480 guests, 500 buildings) at 200 µs or less;
//   - the cost per building from 250 to 500 within 1.3x that from 0 to 100;
//   - the cost per guest from 1,000 to 1,480 within 1.3x that from 0 to 200;
//   - the empty scenario at 20 µs or less.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "HeadlessProgram.h"
#include "building/BuildingServices.h"
#include "building/fakes/InstantBuilders.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/InitSequence.h"
#include "foundation/Log.h"
#include "harness/world/WorldCommand.h"
#include "headless/HarnessLink.h"
#include "headless/run/ComputeWorldHash.h"
#include "headless/run/HeadlessRunner.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "tidemoor/GameCore.h"
#include "tidemoor/InitRows.h"
#include "world/World.h"

namespace {

constexpr double kFixedDt = 0.05;
constexpr int kSettleTicks = 200;
constexpr int kRoundTicks = 300;
constexpr int kRounds = 5;
constexpr int kGuests[] = {0, 200, 1000, 1480};
constexpr int kBuildings[] = {0, 100, 250, 500};
constexpr int kSites[] = {100, 250, 500};

tdm::game::Game* BootedGame() {
    static tdm::game::Game* game = StartHeadlessProgram("tdm-bench-resort", TDM_IMPORTED_PACK, kFixedDt);
    return game;
}

// Scenario 1 booted afresh and settled, with GameRand seeded; false when it
// did not boot.
bool BootScenarioOne(tdm::game::Game& game) {
    const tdm::headless::HarnessLink* link = tdm::headless::GetHarnessLink();
    if (!link->seedGameRandom(1)) {
        return false;
    }
    link->bootGameplay(game, false, 1);
    for (int i = 0; i < 10000 && !tdm::headless::GameplaySettled(); ++i) {
        tdm::headless::HeadlessTick(game);
    }
    return tdm::headless::GameplaySettled();
}

// Spawns `count` buildings of the catalogue in turn on the next free points
// of a 5-cell lattice; the number made.
int SpawnBuildings(int count, int& lattice) {
    const tdm::content::WorldParams* params = tdm::content::WorldParams::Get();
    const tdm::world::World* world = tdm::game::GetWorld();
    if (params == nullptr || params->buildings.empty() || world == nullptr) {
        return 0;
    }
    const auto across = static_cast<int>(world->grid()->width() / 5);
    int made = 0;
    for (int tries = 0; made < count && tries < 4 * count + 100; ++tries, ++lattice) {
        const auto& definition = params->buildings[static_cast<std::size_t>(lattice) % params->buildings.size()];
        const int x = 2 + 5 * (lattice % across);
        const int y = 2 + 5 * ((lattice / across) % across);
        made += tdm::test::SpawnBuilding(definition.key, x, y, 0) != nullptr ? 1 : 0;
    }
    return made;
}

struct Cell {
    int guests = 0;
    int buildings = 0;
    int sites = 0;
    double us = 0.0;  // median µs per tick
    std::size_t live_buildings = 0;
    std::size_t live_guests = 0;
};

bool MeasureCell(tdm::game::Game& game, Cell& cell) {
    if (!BootScenarioOne(game)) {
        return false;
    }
    int lattice = 0;
    {
        tdm::building::fakes::InstantBuilders builders;
        tdm::building::BuildingConstruction* previous = tdm::building::SetBuildingConstruction(&builders);
        SpawnBuildings(cell.buildings, lattice);
        // The builders' change to the working state reaches every site.
        tdm::headless::HeadlessTick(game);
        tdm::building::SetBuildingConstruction(previous);
    }
    SpawnBuildings(cell.sites, lattice);
    if (cell.guests > 0 && !tdm::test::WorldCommand("spawn-guests", {std::to_string(cell.guests)})) {
        return false;
    }
    for (int i = 0; i < kSettleTicks; ++i) {
        tdm::headless::HeadlessTick(game);
    }
    std::vector<double> rounds;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRoundTicks; ++i) {
            tdm::headless::HeadlessTick(game);
        }
        rounds.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
                         kRoundTicks);
    }
    std::sort(rounds.begin(), rounds.end());
    cell.us = rounds[rounds.size() / 2];
    const tdm::object::Manager* objects = tdm::game::GetObjectManager();
    cell.live_buildings = objects->buildings().size();
    cell.live_guests = objects->guests().size();
    return true;
}

const char* Verdict(bool met) { return met ? "met" : "NOT MET"; }

void BM_ResortTickGrid(benchmark::State& state) {
    tdm::game::Game* game = BootedGame();
    if (game == nullptr) {
        state.SkipWithError("the program did not start");
        return;
    }
    tdm::foundation::SetLogRawHook({});
    constexpr std::size_t kG = std::size(kGuests);
    constexpr std::size_t kB = std::size(kBuildings);
    Cell grid[kG][kB];
    Cell sites[std::size(kSites)];
    for (auto _ : state) {
        for (std::size_t g = 0; g < kG; ++g) {
            for (std::size_t b = 0; b < kB; ++b) {
                grid[g][b].guests = kGuests[g];
                grid[g][b].buildings = kBuildings[b];
                if (!MeasureCell(*game, grid[g][b])) {
                    state.SkipWithError("scenario 1 did not boot or fill");
                    return;
                }
            }
        }
        for (std::size_t s = 0; s < std::size(kSites); ++s) {
            sites[s].sites = kSites[s];
            if (!MeasureCell(*game, sites[s])) {
                state.SkipWithError("scenario 1 did not boot or fill");
                return;
            }
        }
    }
    std::printf("\nus per tick (rows: guests asked; columns: finished buildings asked; live counts after)\n");
    std::printf("%8s", "guests");
    for (int b : kBuildings) std::printf(" %18d", b);
    std::printf("\n");
    for (std::size_t g = 0; g < kG; ++g) {
        std::printf("%8d", kGuests[g]);
        for (std::size_t b = 0; b < kB; ++b) {
            char text[64];
            std::snprintf(text, sizeof text, "%.1f (%zu/%zu)", grid[g][b].us, grid[g][b].live_buildings,
                          grid[g][b].live_guests);
            std::printf(" %18s", text);
        }
        std::printf("\n");
    }
    std::printf("\ncost per added building (us), target: 250->500 within 1.3x of 0->100\n");
    bool linear = true;
    for (std::size_t g = 0; g < kG; ++g) {
        const double first = (grid[g][1].us - grid[g][0].us) / (kBuildings[1] - kBuildings[0]);
        const double last = (grid[g][3].us - grid[g][2].us) / (kBuildings[3] - kBuildings[2]);
        const bool met = last <= 1.3 * std::max(first, 0.0) + 0.01;
        linear = linear && met;
        std::printf("  guests %4d: 0->100 %.3f, 250->500 %.3f, ratio %.2f  %s\n", kGuests[g], first, last,
                    first > 0.0 ? last / first : 0.0, Verdict(met));
    }
    std::printf("cost per added guest (us), target: 1000->1480 within 1.3x of 0->200\n");
    bool flat = true;
    for (std::size_t b = 0; b < kB; ++b) {
        const double first = (grid[1][b].us - grid[0][b].us) / (kGuests[1] - kGuests[0]);
        const double last = (grid[3][b].us - grid[2][b].us) / (kGuests[3] - kGuests[2]);
        const bool met = last <= 1.3 * std::max(first, 0.0) + 0.01;
        flat = flat && met;
        std::printf("  buildings %3d: 0->200 %.3f, 1000->1480 %.3f, ratio %.2f  %s\n", kBuildings[b], first, last,
                    first > 0.0 ? last / first : 0.0, Verdict(met));
    }
    std::printf("construction sites, no guests (us per tick):");
    for (const Cell& cell : sites) std::printf("  %d: %.1f (%zu)", cell.sites, cell.us, cell.live_buildings);
    const double site_first = (sites[1].us - sites[0].us) / (kSites[1] - kSites[0]);
    const double site_last = (sites[2].us - sites[1].us) / (kSites[2] - kSites[1]);
    std::printf("\n  per site: 100->250 %.3f, 250->500 %.3f  %s (target 1.3x)\n", site_first, site_last,
                Verdict(site_last <= 1.3 * std::max(site_first, 0.0) + 0.01));
    const double largest = grid[kG - 1][kB - 1].us;
    const double empty = grid[0][0].us;
    std::printf("largest resort %.1f us (target <= 200) %s; empty s1 %.1f us (target <= 20) %s\n\n", largest,
                Verdict(largest <= 200.0), empty, Verdict(empty <= 20.0));
    state.counters["empty_us"] = empty;
    state.counters["largest_us"] = largest;
    state.counters["sites500_us"] = sites[2].us;
    state.SetLabel(std::string("linear buildings ") + Verdict(linear) + ", flat guests " + Verdict(flat));
}
BENCHMARK(BM_ResortTickGrid)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
