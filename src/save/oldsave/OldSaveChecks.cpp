/*
 * Cross-checks a parsed save's objects in two passes over the object list. The first compares
 * class bytes and ids with ObjectManager's records and fills a map from id to object; the second
 * looks up in that map the ids that other records hold. The map must be complete before the second
 * pass, because an object can refer to one that comes later in the stream. A problem is appended
 * and the walk goes on; only a missing or short ObjectManager section ends it early.
 */
#include "save/oldsave/OldSaveChecks.h"

namespace tdm::convert {
namespace {

// ObjectManager's records, counted from 0 in stream order.
constexpr std::size_t kActiveRecord = 1;
constexpr std::size_t kBuildingsRecord = 2;
constexpr std::size_t kGuestsRecord = 3;
constexpr std::size_t kNextIdRecord = 6;
// The section needs at least this many records, which keeps the indexes above in range.
constexpr std::size_t kManagerRecords = 8;

constexpr std::uint8_t kBuildingClass = 2;
constexpr std::uint8_t kGuestClass = 3;
constexpr std::uint8_t kFurnitureClass = 5;

// Reads the stored bits as signed, so that 0xFFFFFFFF becomes -1, the id that names nothing.
std::int32_t SignedValue(const StreamRecord& record) {
    return static_cast<std::int32_t>(record.Element(0));
}

std::string Where(const RecordGroup& object) {
    return object.name + " at " + std::to_string(object.offset);
}

// An object without an id record gets only the class test and stays out of the map.
void CheckClassAndId(const RecordGroup& object, std::uint8_t expected, std::uint32_t next_id, ObjectIdMap& ids,
                     std::vector<std::string>& problems) {
    if (object.class_id != expected) {
        problems.push_back(Where(object) + ": type byte " + std::to_string(object.class_id));
    }
    const LabelledRecord* id_record = object.Find("m_dwID");
    if (id_record == nullptr) {
        return;
    }
    const std::int32_t id = SignedValue(id_record->record);
    // The sign is tested first, since the cast would turn -1 into 4294967295. With a `next_id` of
    // 10, the ids 0 to 9 pass and 10 is reported.
    if (id < 0 || static_cast<std::uint32_t>(id) >= next_id) {
        problems.push_back(Where(object) + ": id " + std::to_string(id) + " outside 0.." + std::to_string(next_id));
    }
    // emplace keeps the first object of a duplicated id, so later references resolve to that one.
    // An id out of range is entered too, which spares references to it a second problem.
    if (!ids.emplace(id, &object).second) {
        problems.push_back("duplicate object id " + std::to_string(id));
    }
}

void CheckObjectRecords(const ObjectIdMap& ids, const RecordGroup& object, std::vector<std::string>& problems) {
    const LabelledRecord* own_id = object.Find("m_dwID");
    for (const LabelledRecord& record : object.records) {
        const std::string_view label = record.label;
        // These two labels must repeat the object's own id, so they are compared directly and not
        // looked up.
        if (label == "events.m_OwnerID" || label == "queue.m_dwOwner") {
            if (own_id != nullptr && SignedValue(own_id->record) != SignedValue(record.record)) {
                problems.push_back(object.name + "." + std::string(record.label) + ": " +
                                   std::to_string(SignedValue(record.record)) + " is not the building's own id");
            }
        } else if (label.starts_with("queue.m_qlQueue[")) {
            CheckObjectReference(ids, object, record, "GuestObject", false, problems);
        } else if (label.starts_with("events.") &&
                   (label.find("ActorID[") != std::string_view::npos ||
                    label.find("GuestID[") != std::string_view::npos)) {
            // The empty kind accepts an object of any class here, but the object still has to
            // exist.
            CheckObjectReference(ids, object, record, "", false, problems);
        } else if (object.class_id == kFurnitureClass && label == "m_dwOwner") {
            // Only here may the object be missing; if the id is found, it must still be a
            // building.
            CheckObjectReference(ids, object, record, "BuildingObject", true, problems);
        }
    }
}

// The section's own name takes the place of an object's name in these problem texts.
void CheckConstruction(const ObjectIdMap& ids, const RecordGroup& construction, std::vector<std::string>& problems) {
    for (const LabelledRecord& record : construction.records) {
        const std::string_view label = record.label;
        if (label.starts_with("Job[") && label.ends_with("].BuildID")) {
            CheckObjectReference(ids, construction, record, "BuildingObject", false, problems);
        } else if (label.starts_with("Builder[") && label.ends_with(".ID")) {
            CheckObjectReference(ids, construction, record, "BuilderObject", false, problems);
        }
    }
}

}  // namespace

void CheckObjectReference(const ObjectIdMap& ids, const RecordGroup& owner, const LabelledRecord& record,
                          std::string_view kind, bool missing_allowed, std::vector<std::string>& problems) {
    const std::int32_t id = SignedValue(record.record);
    if (id == -1) {
        return;
    }
    const auto found = ids.find(id);
    if (found == ids.end()) {
        if (!missing_allowed) {
            problems.push_back(owner.name + "." + std::string(record.label) + ": no object " + std::to_string(id));
        }
        return;
    }
    // The kind is compared with the group's name, not with its class byte.
    if (!kind.empty() && found->second->name != kind) {
        problems.push_back(owner.name + "." + std::string(record.label) + ": object " + std::to_string(id) + " is a " +
                           found->second->name + ", not a " + std::string(kind));
    }
}

std::vector<std::string> CheckOldSaveObjects(const OldSave& save) {
    std::vector<std::string> problems;
    const RecordGroup* manager = save.FindSection("ObjectManager");
    // Nothing below can be checked without these records, so this problem is returned alone.
    if (manager == nullptr || manager->records.size() < kManagerRecords) {
        problems.push_back("no ObjectManager section");
        return problems;
    }
    const std::uint32_t active = manager->records[kActiveRecord].record.Element(0);
    // Both counts are widened to 64 bits so that their sum below cannot wrap around at 32 bits.
    const std::uint64_t buildings = manager->records[kBuildingsRecord].record.Element(0);
    const std::uint64_t guests = manager->records[kGuestsRecord].record.Element(0);
    const std::uint32_t next_id = manager->records[kNextIdRecord].record.Element(0);
    if (active != save.objects.size()) {
        problems.push_back("ObjectManager: m_dwNumActiveObjects " + std::to_string(active) + " but " +
                           std::to_string(save.objects.size()) + " objects");
    }
    ObjectIdMap ids;
    for (std::size_t k = 0; k < save.objects.size(); ++k) {
        const RecordGroup& object = save.objects[k];
        // With 2 buildings and 3 guests, objects 0 and 1 must be class 2 and objects 2 to 4 class
        // 3. From object 5 on, the expected class is the object's own, so the class test always
        // passes there.
        const std::uint8_t expected = k < buildings            ? kBuildingClass
                                      : k < buildings + guests ? kGuestClass
                                                               : object.class_id;
        CheckClassAndId(object, expected, next_id, ids, problems);
    }
    for (const RecordGroup& object : save.objects) {
        CheckObjectRecords(ids, object, problems);
    }
    // A save without this section is not reported; its references are just not checked.
    if (const RecordGroup* construction = save.FindSection("ConstructionManager")) {
        CheckConstruction(ids, *construction, problems);
    }
    return problems;
}

}  // namespace tdm::convert
