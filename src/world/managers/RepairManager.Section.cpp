// The repair manager's save section "RepairManager": the building and
// scenery queues, the taken jobs and the three counts, written and read
// through one field table per job record (the job type by name).
#include <list>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "save/SectionRecordFields.h"
#include "world/managers/RepairManager.h"

namespace tdm::world {

namespace {

constexpr const char* kRecord = "RepairManager";

constexpr save::RecordField<RepairJob> kJobFields[] = {
    save::IntField("object", &RepairJob::object),
    save::UnsignedField("calls", &RepairJob::calls),
    save::FloatField("distance", &RepairJob::distance),
    save::FloatField("time_called", &RepairJob::time_called),
    save::FlagField("urgent", &RepairJob::urgent),
    save::IntField("type", &RepairJob::type),
};

constexpr save::RecordField<ActiveRepairJob> kActiveFields[] = {
    save::IntField("object", &ActiveRepairJob::object),
    save::FlagField("repairing", &ActiveRepairJob::repairing),
    save::FlagField("urgent", &ActiveRepairJob::urgent),
    save::IntField("type", &ActiveRepairJob::type),
};

}  // namespace

bool RepairManager::Load(const nlohmann::json& section, std::string& error) {
    RepairQueue buildings;
    RepairQueue scenery;
    std::list<ActiveRepairJob> active;
    std::int32_t loaded_breakdowns = 0;
    std::int32_t loaded_vandalisms = 0;
    std::int32_t loaded_count = 0;
    const bool read = save::ReadSectionRecord(kRecord, nullptr, section, error, [&](save::SectionReader& reader) {
        save::ReadRecordList(reader, "building_jobs", kJobFields, buildings);
        save::ReadRecordList(reader, "scenery_jobs", kJobFields, scenery);
        save::ReadRecordList(reader, "active_jobs", kActiveFields, active);
        loaded_breakdowns = reader.ReadIntOrState("breakdowns");
        loaded_vandalisms = reader.ReadIntOrState("vandalisms");
        loaded_count = reader.ReadIntOrState("active_count");
    });
    if (!read) {
        return false;  // the manager stays as it was
    }
    building_jobs = std::move(buildings);
    scenery_jobs = std::move(scenery);
    active_jobs = std::move(active);
    breakdowns = loaded_breakdowns;
    vandalisms = loaded_vandalisms;
    active_count = loaded_count;
    return true;
}

bool WriteRepairManagerSection(const RepairManager& manager, nlohmann::ordered_json& target, std::string& error) {
    return save::WriteSectionRecord(kRecord, nullptr, target, error, [&](save::SectionWriter& writer) {
        save::WriteRecordList(writer, "building_jobs", kJobFields, manager.building_jobs);
        save::WriteRecordList(writer, "scenery_jobs", kJobFields, manager.scenery_jobs);
        save::WriteRecordList(writer, "active_jobs", kActiveFields, manager.active_jobs);
        writer.WriteInt("breakdowns", manager.breakdowns);
        writer.WriteInt("vandalisms", manager.vandalisms);
        writer.WriteInt("active_count", manager.active_count);
    });
}

bool ReadRepairManagerSection(const nlohmann::json& section, RepairManager& manager, std::string& error) {
    return manager.Load(section, error);
}

}  // namespace tdm::world
