// The managers' job searches over 500 waiting jobs in the shared test world:
// the cleaning manager's best-scored search (a full walk with nothing to
// take, and a take with the job posted again) and the repair manager's
// candidate scan over both queues.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include <string>

#include <nlohmann/json.hpp>

#include "object/MessageHandler.h"
#include "world/managers/CleaningManager.h"
#include "world/managers/FerryManager.h"
#include "world/managers/RepairManager.h"
#include "world/support/CodePageContexts.h"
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

// The save sections of 500 repair jobs, 1,000 delayed messages and 100 boats:
// our writer and reader beside nlohmann's dump and parse of the same section.
namespace sections {

using nlohmann::json;
using nlohmann::ordered_json;

const tdm::world_save::WriteContext kWrite = tdm::world::testing::CodePageWriteContext();
const tdm::world_save::ReadContext kRead = tdm::world::testing::CodePageReadContext();

struct Filled {
    ManagerTestWorld world;
    std::unique_ptr<tdm::world::RepairManager> repair = tdm::world::RepairManager::Create();
    std::unique_ptr<tdm::world::FerryManager> ferry = tdm::world::FerryManager::Construct();
    Filled() {
        for (int i = 0; i < kJobs; ++i) {
            tdm::world::RepairJob job;
            job.object = i;
            job.calls = static_cast<std::uint32_t>(i % 3);
            job.distance = 1.5f * static_cast<float>(i);
            job.time_called = 0.25f * static_cast<float>(i);
            job.urgent = i % 7 == 0;
            job.type = i % 4;
            (i % 2 == 0 ? repair->building_jobs : repair->scenery_jobs).push_back(job);
        }
        for (int i = 0; i < 1000; ++i) {
            tdm::object::Message message{i, i + 1, 40 + i % 9, 0, i * 3, 0, 0.5f, 0.0f};
            world.objects.handler->PostDelayed(message, static_cast<float>(i));
        }
        for (int i = 0; i < 100; ++i) {
            tdm::world::BoatEvent boat;
            boat.time = static_cast<float>(i % 24);
            boat.guests = i;
            std::snprintf(boat.guest_keywords[0].data(), 64, "Guests%d", i);
            boat.guest_counts[0] = i;
            ferry->boats.push_back(boat);
        }
    }
};

ordered_json WriteSection(Filled& f, int which) {
    ordered_json out;
    std::string error;
    if (which == 0) (void)tdm::world::WriteRepairManagerSection(*f.repair, out, error);
    if (which == 1) (void)tdm::object::WriteMessageHandlerSection(*f.world.objects.handler, out, error);
    if (which == 2) (void)tdm::world::WriteFerryManagerSection(*f.ferry, &kWrite, out, error);
    return out;
}

void BM_SectionWrite(benchmark::State& state) {
    Filled f;
    for (auto _ : state) benchmark::DoNotOptimize(WriteSection(f, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_SectionWrite)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_SectionReferenceDump(benchmark::State& state) {
    Filled f;
    const ordered_json section = WriteSection(f, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(section.dump());
}
BENCHMARK(BM_SectionReferenceDump)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_SectionRead(benchmark::State& state) {
    Filled f;
    const int which = static_cast<int>(state.range(0));
    const json section = json::parse(WriteSection(f, which).dump());
    std::string error;
    for (auto _ : state) {
        bool read = false;
        if (which == 0) read = tdm::world::ReadRepairManagerSection(section, *f.repair, error);
        if (which == 1) read = tdm::object::ReadMessageHandlerSection(section, *f.world.objects.handler, error);
        if (which == 2) read = tdm::world::ReadFerryManagerSection(section, &kRead, *f.ferry, error);
        if (!read) state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_SectionRead)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_SectionReferenceParse(benchmark::State& state) {
    Filled f;
    const std::string text = WriteSection(f, static_cast<int>(state.range(0))).dump();
    for (auto _ : state) benchmark::DoNotOptimize(json::parse(text));
}
BENCHMARK(BM_SectionReferenceParse)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace sections

}  // namespace
