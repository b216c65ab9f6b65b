// The managers' job searches over 500 waiting jobs in the shared test world:
// the cleaning manager's best-scored search (a full walk with nothing to
// take, and a take with the job posted again) and the repair manager's
// candidate scan over both queues. Then the save sections of 500 repair
// jobs, 1,000 delayed messages and 100 boats written and read beside
// nlohmann::json's dump and parse of the same sections (target: within 3x);
// the *VsReference benchmarks time both in each iteration and report ours_us,
// reference_us, ratio and target_ratio, and say in the label whether the run
// met the target.
#include <benchmark/benchmark.h>

#include "CompareWithReference.h"

#include <chrono>
#include <cstdio>
#include <cstring>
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

constexpr const char* kSectionNames[] = {"repair 500 jobs", "messages 1000", "ferry 100 boats"};

void BM_SectionWriteVsReference(benchmark::State& state) {
    Filled f;
    const int which = static_cast<int>(state.range(0));
    const ordered_json section = WriteSection(f, which);
    CompareWithReference(
        state, [&] { return WriteSection(f, which); }, [&] { return section.dump(); }, 3.0,
        std::string(kSectionNames[which]) + ": write within 3x of ordered_json::dump");
}
BENCHMARK(BM_SectionWriteVsReference)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_SectionReadVsReference(benchmark::State& state) {
    Filled f;
    const int which = static_cast<int>(state.range(0));
    const std::string text = WriteSection(f, which).dump();
    const json section = json::parse(text);
    std::string error;
    bool read = true;
    CompareWithReference(
        state,
        [&] {
            if (which == 0) read = tdm::world::ReadRepairManagerSection(section, *f.repair, error) && read;
            if (which == 1) {
                read = tdm::object::ReadMessageHandlerSection(section, *f.world.objects.handler, error) && read;
            }
            if (which == 2) read = tdm::world::ReadFerryManagerSection(section, &kRead, *f.ferry, error) && read;
            return read;
        },
        [&] { return json::parse(text); }, 3.0,
        std::string(kSectionNames[which]) + ": read within 3x of json::parse");
    if (!read) state.SkipWithError(error.c_str());
}
BENCHMARK(BM_SectionReadVsReference)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A second yardstick for the ferry's write: the same section built directly
// as an nlohmann tree (members by hand, every array and object reserved),
// without the writer's labels, names or code-page conversion. It shows what
// building the tree alone costs beside its dump. The top-level object is
// reserved too: a full ordered_json object grows by copying its members, so
// the second and third members would copy the whole boat list.
ordered_json BuildFerryByHand(const tdm::world::FerryManager& ferry) {
    ordered_json out = ordered_json::object();
    out.get_ref<ordered_json::object_t&>().reserve(4);
    const auto list_of = [](const auto& values) {
        ordered_json list = ordered_json::array();
        list.get_ref<ordered_json::array_t&>().reserve(values.size());
        for (const auto& value : values) list.push_back(value);
        return list;
    };
    const auto boats = [&](const tdm::world::FerryManager::BoatList& list) {
        ordered_json written = ordered_json::array();
        written.get_ref<ordered_json::array_t&>().reserve(list.size());
        for (const tdm::world::BoatEvent& boat : list) {
            ordered_json b = ordered_json::object();
            b.get_ref<ordered_json::object_t&>().reserve(8);
            b["guest_info"] = boat.guest_info;
            b["guest_random"] = list_of(boat.guest_random);
            ordered_json keywords = ordered_json::array();
            keywords.get_ref<ordered_json::array_t&>().reserve(boat.guest_keywords.size());
            for (const auto& keyword : boat.guest_keywords) keywords.push_back(std::string(keyword.data(), strnlen(keyword.data(), keyword.size())));
            b["guest_keywords"] = std::move(keywords);
            b["guest_counts"] = list_of(boat.guest_counts);
            b["guests"] = boat.guests;
            b["time"] = boat.time;
            b["day"] = boat.day;
            b["time_flags"] = boat.time_flags;
            written.push_back(std::move(b));
        }
        return written;
    };
    out["boats"] = boats(ferry.boats);
    out["next_boat"] = -1;
    out["performances"] = boats(ferry.performances);
    out["departures"] = ordered_json::object();
    out["departures"].get_ref<ordered_json::object_t&>().reserve(3);
    out["departures"]["average_happiness"] = list_of(ferry.average_happiness);
    out["departures"]["happy"] = ferry.happy;
    out["departures"]["unhappy"] = ferry.unhappy;
    return out;
}

void BM_FerryWriteVsTreeBuiltByHand(benchmark::State& state) {
    Filled f;
    const ordered_json section = WriteSection(f, 2);
    const ordered_json by_hand = BuildFerryByHand(*f.ferry);
    CompareWithReference(
        state, [&] { return WriteSection(f, 2); }, [&] { return BuildFerryByHand(*f.ferry); }, 0.0, "");
    if (by_hand.size() != section.size()) state.SkipWithError("the hand-built tree differs in shape");
    // The hand-built tree beside the dump, timed again in this run.
    double dump_us = 0.0;
    {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 200; ++i) benchmark::DoNotOptimize(section.dump());
        dump_us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / 200;
    }
    state.counters["dump_us"] = dump_us;
    const double by_hand_vs_dump = dump_us > 0.0 ? state.counters["reference_us"] / dump_us : 0.0;
    state.counters["by_hand_vs_dump"] = by_hand_vs_dump;
    state.counters.erase("target_ratio");
    state.SetLabel("yardstick only: ratio = ours / tree built by hand; by_hand_vs_dump = that tree's build / dump");
}
BENCHMARK(BM_FerryWriteVsTreeBuiltByHand)->Unit(benchmark::kMicrosecond);

}  // namespace sections

}  // namespace
