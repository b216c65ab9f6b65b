// The managers' job searches over 500 waiting jobs in the shared test world:
// the cleaning manager's best-scored search (a full walk with nothing to
// take, and a take with the job posted again) and the repair manager's
// candidate scan over both queues.
#include <benchmark/benchmark.h>

#include <memory>

#include "world/managers/CleaningManager.h"
#include "world/managers/RepairManager.h"
#include "world/support/ManagerTestWorld.h"

namespace {

using tdm::world::testing::ManagerTestWorld;

constexpr int kJobs = 500;

// 500 props on distinct tiles of the 128 x 128 grid, half of them buildings.
void Fill(ManagerTestWorld& world, std::vector<std::int32_t>& ids) {
    for (int i = 0; i < kJobs; ++i) {
        const tdm::object::WorldPoint p = world.objects.grid->TileCentrePoint(3 + (i % 25) * 5, 3 + (i / 25) * 6);
        ids.push_back(i % 2 == 0 ? world.AddScenery(i % 4 == 0 ? "Litter" : "Bin", p.x, p.y).id
                                 : world.AddBuilding("Toilet", tdm::world::testing::kToiletBehaviour, p.x, p.y).id);
    }
}

void BM_CleaningBestScoredWalk(benchmark::State& state) {
    ManagerTestWorld world;
    std::vector<std::int32_t> ids;
    Fill(world, ids);
    auto manager = tdm::world::CleaningManager::Create();
    for (const std::int32_t id : ids) manager->AddJob(id);
    std::int32_t kind = -1;
    for (auto _ : state) {
        // No duty matches: every job is looked up, scored and passed over.
        benchmark::DoNotOptimize(manager->FindBestScoredJob(3000.0f, 3000.0f, kind, false, false, false));
    }
    state.SetItemsProcessed(state.iterations() * kJobs);
}
BENCHMARK(BM_CleaningBestScoredWalk);

void BM_CleaningBestScoredTake(benchmark::State& state) {
    ManagerTestWorld world;
    std::vector<std::int32_t> ids;
    Fill(world, ids);
    auto manager = tdm::world::CleaningManager::Create();
    for (const std::int32_t id : ids) manager->AddJob(id);
    std::int32_t kind = -1;
    for (auto _ : state) {
        const std::int32_t taken = manager->FindBestScoredJob(3000.0f, 3000.0f, kind, true, true, true);
        manager->DidNotClean(taken);  // back at the end of the list, so the walk stays 500 long
    }
    state.SetItemsProcessed(state.iterations() * kJobs);
}
BENCHMARK(BM_CleaningBestScoredTake);

void BM_RepairScanJobs(benchmark::State& state) {
    ManagerTestWorld world;
    std::vector<std::int32_t> ids;
    Fill(world, ids);
    auto manager = tdm::world::RepairManager::Create();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        manager->AddJob(ids[i], i % 2 == 0 ? tdm::world::repair_type::kScenery : tdm::world::repair_type::kBreakdown);
    }
    world.fakes.world.game_time = 100.0f;
    tdm::world::RepairCandidates candidates;
    for (auto _ : state) {
        manager->ScanJobs(candidates, {3000.0f, 3000.0f, 0.0f}, tdm::world::repair_type::kScenery);
        benchmark::DoNotOptimize(candidates);
    }
    state.SetItemsProcessed(state.iterations() * kJobs);
}
BENCHMARK(BM_RepairScanJobs);

}  // namespace
