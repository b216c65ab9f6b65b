/*
 * Writes the object manager's section: the counts, the table of ids by slot, the next id, and then
 * the objects themselves as buildings, guests and others. VisitObject writes an object's type
 * number and hands it to the visitor for that type. The type has to be the first record of an
 * object, because ClassifyDumpLine uses it to choose the section hash for the lines up to the next
 * type.
 */
#include <algorithm>
#include <array>
#include <vector>

#include "headless/dump/Visitors_internal.h"
#include "headless/dump/WorldFieldCollector.h"
#include "object/Base.h"
#include "object/Manager.h"

namespace tdm::headless::dump {
namespace {

// Copies an id list into its range of the slot table; ids beyond the range
// (a list longer than its limit) are left out rather than spilling into the
// next range.
void CopyIds(std::vector<std::int32_t>& table, const std::vector<std::int32_t>& ids, std::size_t base,
             std::size_t limit) {
    // The table must have room for base + limit entries; the smaller of size and limit keeps the
    // copy inside that range.
    const std::size_t count = std::min(ids.size(), limit);
    std::copy_n(ids.begin(), count, table.begin() + static_cast<std::ptrdiff_t>(base));
}

void VisitList(WorldFieldCollector& c, const std::vector<object::Base*>& list) {
    for (const object::Base* object : list) {
        // A null entry is skipped here although the active counts include it.
        if (object != nullptr) {
            VisitObject(c, *object);
        }
    }
}

}  // namespace

void VisitObjectManager(WorldFieldCollector& c, const object::Manager* objects) {
    c.BeginSection("ObjectManager");
    if (objects == nullptr) {
        return;
    }
    const auto buildings = static_cast<std::int32_t>(objects->buildings().size());
    const auto guests = static_cast<std::int32_t>(objects->guests().size());
    const auto others = static_cast<std::int32_t>(objects->others().size());
    c.I32("active_objects", buildings + guests + others);
    c.I32("active_buildings", buildings);
    c.I32("active_guests", guests);
    c.I32("active_others", others);
    // Slots without an id keep -1, so the table has the same length however many objects exist.
    std::vector<std::int32_t> table(object::kSlotCount, -1);
    CopyIds(table, objects->building_ids(), 0, object::kBuildingLimit);
    // Guests begin at their own fixed base, so a new building does not shift their entries.
    CopyIds(table, objects->guest_ids(), object::kGuestSlotBase, object::kGuestLimit);
    CopyIds(table, objects->other_ids(), object::kOtherSlotBase, object::kOtherLimit);
    c.Ints("object_ids", std::span<const std::int32_t>(table));
    c.I32("next_id", static_cast<std::int32_t>(objects->next_id()));
    VisitList(c, objects->buildings());
    VisitList(c, objects->guests());
    VisitList(c, objects->others());
}

void VisitObject(WorldFieldCollector& c, const object::Base& object) {
    c.U8("object.type", object.type);
    switch (object.type) {
        case 1: VisitSceneryObject(c, object); return;
        case 2: VisitBuildingObject(c, object); return;
        case 3: VisitGuestObject(c, object); return;
        case 4: VisitVehicleObject(c, object); return;
        case 5: VisitFurnitureObject(c, object); return;
        // The staff types are not one unbroken range: 13 is the shark and 19 belongs here.
        case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 19:
            VisitStaffObject(c, object);
            return;
        case 13: VisitSharkObject(c, object); return;
        // These types have no fields of their own in the dump, just the name and the two shared
        // blocks.
        case 14: case 15: case 16: case 17: case 18: case 20:
            c.RecordFixedText("object.name", object.name, sizeof object.name);
            VisitMovingBlock(c, object);
            VisitBaseBlock(c, object);
            return;
        // An unlisted type number is still recorded, with what an object of any class has.
        default:
            c.RecordFixedText("object.name", object.name, sizeof object.name);
            VisitBaseBlock(c, object);
            return;
    }
}

}  // namespace tdm::headless::dump
