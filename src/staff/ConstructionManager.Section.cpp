// The construction manager's save section "ConstructionManager": its jobs
// with their hoardings and work points, the constructions count and the
// roster, written and read through one field table per record; the writer
// adds each job's work point owners after the record body.
#include <algorithm>
#include <span>
#include <string>
#include <utility>

#include "building/Building.h"
#include "content/BuildingDefinition.h"
#include "save/SectionRecordFields.h"
#include "staff/ConstructionManager.h"
#include "staff/ConstructionManagerSection.h"
#include "staff/ConstructionManager_internal.h"

namespace tdm::staff {

namespace {

using namespace construction_detail;

// Writes the manager's jobs and roster to a JSON section and reads them back through the same
// field tables, so both directions agree on keys and order. WriteConstructionManagerSection writes
// the record first and then adds the work point owners to the finished JSON. LoadSection reads
// into a scratch manager and takes it over only without an error, while
// ReadConstructionManagerSection throws its scratch away and just reports whether the section can
// be read. The roster goes through WriteBuilderList and ReadBuilderList, which share one bound
// check. The hoardings probe is a single record for all managers, renewed by LoadSection.
constexpr const char* kRecordName = "ConstructionManager";

// A job's fields before its hoardings.
constexpr save::RecordField<ConstructionJob> kJobHeadFields[] = {
    save::IntField("building", &ConstructionJob::building),
    save::IntField("builders", &ConstructionJob::builders),
};
// A job's fields between its hoardings and its work points.
constexpr save::RecordField<ConstructionJob> kJobBodyFields[] = {
    save::FloatField("construction_start", &ConstructionJob::construction_start),
    save::FloatField("demolition_start", &ConstructionJob::demolition_start),
    save::FloatField("construction_done", &ConstructionJob::construction_done),
    save::FloatField("demolition_done", &ConstructionJob::demolition_done),
    save::FloatField("construction_progress", &ConstructionJob::construction_progress),
    save::FloatField("demolition_progress", &ConstructionJob::demolition_progress),
    save::FlagField("under_construction", &ConstructionJob::under_construction),
    save::FlagField("under_demolition", &ConstructionJob::under_demolition),
    save::FlagField("started", &ConstructionJob::started),
    save::FlagField("finished", &ConstructionJob::finished),
};
// Used by both WriteJob and ReadJob; a field added here is written and expected on reading at
// once.
constexpr save::RecordField<Hoarding> kHoardingFields[] = {
    save::IntField("dir", &Hoarding::dir),
    save::IntField("x", &Hoarding::x),
    save::IntField("y", &Hoarding::y),
    save::IntField("extra", &Hoarding::extra),
};
// Element n of "work_points" through the n-th use of each label.
constexpr save::RecordField<WorkPoint> kWorkPointFields[] = {
    save::UnsignedField("work_points[].x", &WorkPoint::x),
    save::UnsignedField("work_points[].y", &WorkPoint::y),
    save::IntField("work_points[].dir", &WorkPoint::dir),
};

LoadedHoardingsProbe g_probe;

// The sequence of head, hoardings, body and work points is the one ReadJob follows. Change the two
// together.
void WriteJob(save::SectionWriter& writer, const ConstructionJob& job) {
    save::WriteRecordFields(writer, kJobHeadFields, job);
    save::WriteRecordList(writer, "hoardings", kHoardingFields, job.hoardings);
    save::WriteRecordFields(writer, kJobBodyFields, job);
    for (const WorkPoint& point : job.work_points) {
        save::WriteRecordFields(writer, kWorkPointFields, point);
    }
}

}  // namespace

bool WriteConstructionManagerSection(const ConstructionManager& manager, nlohmann::ordered_json& target,
                                     std::string& error) {
    const bool written = save::WriteSectionRecord(kRecordName, nullptr, target, error, [&](save::SectionWriter& writer) {
        // Lives outside the callback and moves on by one per call, so the jobs are written in list
        // order; the callback's own argument is not used.
        std::size_t index = 0;
        writer.WriteList("jobs", manager.jobs.size(), [&](std::size_t) { WriteJob(writer, *manager.jobs[index++]); });
        writer.WriteInt("constructions", manager.constructions);
        writer.WriteInt("builders", manager.builder_count);
        // A count outside the roster bound is recorded as a failure on the writer.
        WriteBuilderList(writer, manager.builder_count, manager.builders.data());
    });
    if (!written) {
        return false;
    }
    // Reached only after a successful write. If the key were absent, this access would create it
    // as null, whose size is 0, and the loop would do nothing.
    nlohmann::ordered_json& jobs = target["jobs"];
    for (std::size_t i = 0; i < manager.jobs.size() && i < jobs.size(); ++i) {
        nlohmann::ordered_json owners = nlohmann::ordered_json::array();
        // The owners are builder numbers, with kNoOwner for a free point. ReadJob does not ask for
        // this key, so a loaded job keeps the owners that NewJob gave it.
        for (const std::int32_t owner : manager.jobs[i]->work_point_owners) {
            owners.push_back(owner);
        }
        jobs[i]["work_point_owners"] = std::move(owners);
    }
    return true;
}

// Neither a running manager nor the hoardings probe is changed. The jobs still look up their
// buildings in the live world while being read.
bool ReadConstructionManagerSection(const nlohmann::json& section, std::string& error) {
    ConstructionManager scratch;
    return save::ReadSectionRecord(kRecordName, nullptr, section, error,
                                   [&](save::SectionReader& reader) { scratch.ReadFields(reader); });
}

bool ConstructionManager::LoadSection(const nlohmann::json& section, std::string& error) {
    // Everything is read into a scratch manager first: a failed load leaves
    // the running game's manager as it was.
    ConstructionManager scratch;
    save::SectionReader reader = save::SectionReader::Open(kRecordName, nullptr, section, error);
    if (error.empty()) {
        scratch.ReadFields(reader);
    }
    reader.Close();
    // Called before the error is tested, so after a failed load the probe shows what was read in
    // that attempt.
    scratch.RecordLoadedHoardings();
    if (!error.empty()) {
        return false;
    }
    jobs = std::move(scratch.jobs);
    // Whatever was indexed belongs to the list just replaced. Leaving this out would let a lookup
    // work from the old jobs.
    ForgetJobIndex();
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
    // The jobs were cleared and rebuilt above, so an index made earlier must not outlive them.
    ForgetJobIndex();
    constructions = reader.ReadIntOrState("constructions");
    const std::int32_t count = reader.ReadIntOrState("builders");
    // Takes the unclamped count: a count of 60 has to reach the bound check there, which records
    // the error, before the line below turns it into 0.
    ReadBuilderList(reader, count, builders.data());
    // The roster holds 50 entries; a larger (or negative) count is never kept.
    builder_count = static_cast<std::uint32_t>(count) > static_cast<std::uint32_t>(kRosterSize) ? 0 : count;
    // Waits until each job has its footprint flag and its points. Clearing them does not disturb
    // the reading, which is finished by now.
    for (const auto& job : jobs) {
        if (!job->has_footprint) {
            job->work_points.fill(WorkPoint{});
        }
    }
}

void ConstructionManager::ReadJob(save::SectionReader& reader, ConstructionJob& job) {
    // Must come first, since the building id read here is what the definition is looked up by.
    save::ReadRecordFields(reader, kJobHeadFields, job);
    // The footprint flag comes from the building as it is now.
    if (const content::BuildingDefinition* definition = DefinitionOf(FindBuilding(job.building))) {
        job.has_footprint = JobParametersOf(*definition).has_footprint;
    }
    save::ReadRecordList(reader, "hoardings", kHoardingFields, job.hoardings);
    save::ReadRecordFields(reader, kJobBodyFields, job);
    for (WorkPoint& point : job.work_points) {
        save::ReadRecordFields(reader, kWorkPointFields, point);
    }
}

void ConstructionManager::RecordLoadedHoardings() const {
    g_probe = LoadedHoardingsProbe{};
    for (const auto& job : jobs) {
        if (job->hoardings.empty()) {
            continue;
        }
        // Wipes what an earlier job left, so a shorter list cannot keep hoardings of a longer one.
        // The last job with hoardings wins.
        g_probe = LoadedHoardingsProbe{};
        g_probe.building = job->building;
        // Counts all of the job's hoardings, while the copy below stops at the probe's capacity.
        g_probe.count = static_cast<std::int32_t>(job->hoardings.size());
        std::copy_n(job->hoardings.begin(), std::min(job->hoardings.size(), kProbeHoardings),
                    g_probe.hoardings.begin());
    }
}

// The reference is to the shared record, so its contents change with the next load.
const LoadedHoardingsProbe& ConstructionManager::LoadedHoardings() { return g_probe; }

namespace {

// The roster bound check; false after recording the error.
template <typename Section>
bool WithinRoster(Section& section, std::int32_t count) {
    // One unsigned comparison rejects both ends. A count of 50 passes, 51 fails, and -1 fails with
    // the message "builders: 4294967295 over 50".
    const auto unsigned_count = static_cast<std::uint32_t>(count);
    if (unsigned_count > static_cast<std::uint32_t>(kRosterSize)) {
        section.Fail("builders: " + std::to_string(unsigned_count) + " over " + std::to_string(kRosterSize));
        return false;
    }
    return true;
}

// Shared by the roster's writer and reader, so a change here alters both the saved form and what a
// load expects.
constexpr save::RecordField<BuilderEntry> kBuilderFields[] = {
    save::IntField("staff", &BuilderEntry::staff),
    save::IntField("status", &BuilderEntry::status),
    save::UnsignedField("location", &BuilderEntry::location),
    save::IntField("building", &BuilderEntry::building),
    save::FlagField("manual", &BuilderEntry::manual),
};

}  // namespace

void WriteBuilderList(save::SectionWriter& writer, std::int32_t count, const BuilderEntry* builders) {
    if (!WithinRoster(writer, count)) {
        return;
    }
    // The check above has ruled out negative counts, so the cast keeps the value. The caller must
    // supply at least count entries.
    writer.WriteList("builders", static_cast<std::size_t>(count), [&](std::size_t i) {
        save::WriteRecordFields(writer, kBuilderFields, builders[i]);
    });
}

void ReadBuilderList(save::SectionReader& reader, std::int32_t count, BuilderEntry* builders) {
    // The value must be an object before find is called on it below. A missing object is left
    // without an error of its own here.
    if (!WithinRoster(reader, count) || reader.Value() == nullptr || !reader.Value()->is_object()) {
        return;
    }
    const auto list = reader.Value()->find("builders");
    // A section without the list is accepted, and the caller's entries stay as they were.
    if (list == reader.Value()->end()) {
        return;
    }
    std::size_t index = 0;
    reader.ReadList("builders", &*list, [&](const nlohmann::json&) {
        // The list's own length decides how many entries are filled; count was only checked
        // against the bound. This test therefore guards the array: the 51st element arrives with
        // index 50 and is reported as "builders: 51 over 50" without being stored.
        if (index >= static_cast<std::size_t>(kRosterSize)) {
            reader.Fail("builders: " + std::to_string(index + 1) + " over " + std::to_string(kRosterSize));
            return;
        }
        save::ReadRecordFields(reader, kBuilderFields, builders[index++]);
    });
}

}  // namespace tdm::staff
