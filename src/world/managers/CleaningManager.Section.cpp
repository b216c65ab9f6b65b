// The cleaning manager's save section "CleaningManager": its waiting and
// taken jobs and its two counts, written and read through one field table
// per job record.
#include <list>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "save/SectionRecordFields.h"
#include "world/managers/CleaningManager.h"

namespace tdm::world {

namespace {

constexpr const char* kRecord = "CleaningManager";

// This table serves both reading and writing, so a changed key or row alters both directions at
// once, and sections already saved under the old key no longer match it.
constexpr save::RecordField<CleaningJob> kJobFields[] = {
    save::IntField("object", &CleaningJob::object),
    save::UnsignedField("calls", &CleaningJob::calls),
    save::FloatField("time_called", &CleaningJob::time_called),
    save::FlagField("urgent", &CleaningJob::urgent),
};

constexpr save::RecordField<ActiveCleaningJob> kActiveFields[] = {
    save::IntField("object", &ActiveCleaningJob::object),
    save::FlagField("cleaning", &ActiveCleaningJob::cleaning),
    save::FlagField("urgent", &ActiveCleaningJob::urgent),
};

}  // namespace

// Everything is read into locals first, and the members are assigned only once the whole section
// has been read, so a failure halfway leaves no mix of old and new jobs.
bool CleaningManager::Load(const nlohmann::json& section, std::string& error) {
    std::list<CleaningJob> loaded_jobs;
    std::list<ActiveCleaningJob> loaded_active;
    std::int32_t loaded_cleanings = 0;
    std::int32_t loaded_count = 0;
    const bool read = save::ReadSectionRecord(kRecord, nullptr, section, error, [&](save::SectionReader& reader) {
        save::ReadRecordList(reader, "jobs", kJobFields, loaded_jobs);
        save::ReadRecordList(reader, "active_jobs", kActiveFields, loaded_active);
        // Both counts are taken as stored; active_count is not recomputed from the length of
        // loaded_active.
        loaded_cleanings = reader.ReadIntOrState("cleanings");
        loaded_count = reader.ReadIntOrState("active_count");
    });
    if (!read) {
        return false;  // the manager stays as it was
    }
    // Nothing from here on can report a failure. The old list nodes are destroyed, so job pointers
    // obtained before the load must not be used afterwards.
    jobs = std::move(loaded_jobs);
    active_jobs = std::move(loaded_active);
    cleanings = loaded_cleanings;
    active_count = loaded_count;
    return true;
}

// The keys here must stay the same as those Load asks for, since only the list rows share a table;
// the list names and the two counts are spelled out on each side.
bool WriteCleaningManagerSection(const CleaningManager& manager, nlohmann::ordered_json& target, std::string& error) {
    return save::WriteSectionRecord(kRecord, nullptr, target, error, [&](save::SectionWriter& writer) {
        save::WriteRecordList(writer, "jobs", kJobFields, manager.jobs);
        save::WriteRecordList(writer, "active_jobs", kActiveFields, manager.active_jobs);
        writer.WriteInt("cleanings", manager.cleanings);
        writer.WriteInt("active_count", manager.active_count);
    });
}

bool ReadCleaningManagerSection(const nlohmann::json& section, CleaningManager& manager, std::string& error) {
    return manager.Load(section, error);
}

}  // namespace tdm::world
