// The construction manager's save section "managers.construction": the
// reading of its jobs and roster, and the probe of the loaded hoardings.
#include <algorithm>
#include <string>
#include <utility>

#include "building/Building.h"
#include "content/BuildingDefinition.h"
#include "save/SectionReader.h"
#include "staff/ConstructionManager.h"
#include "staff/ConstructionManagerSection.h"
#include "staff/ConstructionManager_internal.h"

namespace tdm::staff {

namespace {

using namespace construction_detail;

// Rebuilds the manager's jobs and roster from a saved JSON section. LoadSection lets ReadFields
// fill a scratch manager and takes its contents over only if no error was recorded. ReadFields
// goes through the jobs with ReadJob, then the counts and the roster, and last clears the work
// points of jobs without a footprint. The hoardings of a loaded job are also copied into g_probe,
// a single record shared by all managers, which LoadedHoardings hands out.
constexpr const char* kRecordName = "ConstructionManager";
// Same order as the pointer array in ReadJob, since the two are paired by index.
constexpr const char* kFloatKeys[] = {"construction_start",    "demolition_start",     "construction_done",
                                      "demolition_done",       "construction_progress", "demolition_progress"};

LoadedHoardingsProbe g_probe;

bool ReadFlag(save::SectionReader& reader, const char* key) { return reader.ReadIntOrState(key) != 0; }

}  // namespace

bool ConstructionManager::LoadSection(const nlohmann::json& section, std::string& error) {
    // Everything is read into a scratch manager first: a failed load leaves
    // the running game's manager as it was.
    ConstructionManager scratch;
    save::SectionReader reader = save::SectionReader::Open(kRecordName, nullptr, section, error);
    if (error.empty()) {
        scratch.ReadFields(reader);
    }
    reader.Close();
    // Runs before the error test, so the probe describes the latest attempt even when that load
    // fails and the running manager is kept.
    scratch.RecordLoadedHoardings();
    if (!error.empty()) {
        return false;
    }
    // The whole list is replaced, so a job pointer taken before the load no longer refers to a
    // listed job.
    jobs = std::move(scratch.jobs);
    constructions = scratch.constructions;
    builders = scratch.builders;
    builder_count = scratch.builder_count;
    return true;
}

void ConstructionManager::ReadFields(save::SectionReader& reader) {
    jobs.clear();
    reader.ReadList("jobs", reader.Find("jobs"), [&](const nlohmann::json&) {
        jobs.push_back(NewJob());
        ReadJob(reader, *jobs.back());
    });
    constructions = reader.ReadIntOrState("constructions");
    const std::int32_t count = reader.ReadIntOrState("builders");
    // Gets the count as it was read, before the limit below is applied, so that the list reader
    // can check it and record an error.
    ReadBuilderList(reader, count, builders.data());
    // The roster holds 50 entries; a larger (or negative) count is never kept.
    builder_count = static_cast<std::uint32_t>(count) > static_cast<std::uint32_t>(kRosterSize) ? 0 : count;
    // Done after the reading, so the saved points are still read in full before they are dropped.
    for (const auto& job : jobs) {
        if (!job->has_footprint) {
            job->work_points.fill(WorkPoint{});
        }
    }
}

void ConstructionManager::ReadJob(save::SectionReader& reader, ConstructionJob& job) {
    // Read before the reset because the id is needed both to look up the definition and to be put
    // back into the cleared job.
    const std::int32_t building = reader.ReadIntOrState("building");
    // The job starts again from its building as it is now.
    job = ConstructionJob{};
    job.building = building;
    if (const content::BuildingDefinition* definition = DefinitionOf(FindBuilding(building))) {
        const JobParameters parameters = JobParametersOf(*definition);
        // The footprint flag is not read from the save. If the building has no definition, it
        // keeps the default of a new job.
        job.has_footprint = parameters.has_footprint;
        job.construction_done = static_cast<float>(parameters.build_time);
        job.demolition_done = static_cast<float>(parameters.demolish_time);
    }
    job.builders = static_cast<std::uint32_t>(reader.ReadIntOrState("builders"));
    reader.ReadList("hoardings", reader.Find("hoardings"), [&](const nlohmann::json&) {
        Hoarding hoarding;
        hoarding.dir = reader.ReadIntOrState("dir");
        hoarding.x = reader.ReadIntOrState("x");
        hoarding.y = reader.ReadIntOrState("y");
        hoarding.extra = reader.ReadIntOrState("extra");
        job.hoardings.push_back(hoarding);
    });
    float* floats[] = {&job.construction_start, &job.demolition_start,     &job.construction_done,
                       &job.demolition_done,    &job.construction_progress, &job.demolition_progress};
    // The key table sets the number of rounds, so a new key needs its pointer at the same index.
    // Index 4, for example, pairs construction_progress with its field.
    for (std::size_t i = 0; i < std::size(kFloatKeys); ++i) {
        *floats[i] = reader.ReadFloat(kFloatKeys[i], reader.Find(kFloatKeys[i]));
    }
    job.under_construction = ReadFlag(reader, "under_construction");
    job.under_demolition = ReadFlag(reader, "under_demolition");
    job.started = ReadFlag(reader, "started");
    job.finished = ReadFlag(reader, "finished");
    // Each point uses the same three labels, so the points must be read in array order, with x, y
    // and dir in this sequence.
    for (WorkPoint& point : job.work_points) {
        point.x = reader.ReadIntOrState("work_points[].x");
        point.y = reader.ReadIntOrState("work_points[].y");
        point.dir = reader.ReadIntOrState("work_points[].dir");
    }
}

void ConstructionManager::RecordLoadedHoardings() const {
    g_probe = LoadedHoardingsProbe{};
    for (const auto& job : jobs) {
        if (job->hoardings.empty()) {
            continue;
        }
        // Started afresh for each job that has hoardings, so the last such job in the list is the
        // one that remains.
        g_probe = LoadedHoardingsProbe{};
        g_probe.building = job->building;
        // The full number of hoardings, which may be larger than the number copied below.
        g_probe.count = static_cast<std::int32_t>(job->hoardings.size());
        std::copy_n(job->hoardings.begin(), std::min(job->hoardings.size(), kProbeHoardings),
                    g_probe.hoardings.begin());
    }
}

const LoadedHoardingsProbe& ConstructionManager::LoadedHoardings() { return g_probe; }

}  // namespace tdm::staff
