/*
 * Writes a vehicle's records: the name, then, when the cast finds a building::Vehicle, its own
 * fields and the moving block, and last the base block in either case.
 */
#include "building/Vehicle.h"
#include "headless/dump/Visitors_internal.h"
#include "headless/dump/WorldFieldCollector.h"

namespace tdm::headless::dump {

void VisitVehicleObject(WorldFieldCollector& c, const object::Base& object) {
    c.RecordFixedText("object.name", object.name, sizeof object.name);
    if (const auto* vehicle = dynamic_cast<const building::Vehicle*>(&object)) {
        c.I32("vehicle.current_capacity", static_cast<std::int32_t>(vehicle->current_capacity));
        c.I32("vehicle.owner", vehicle->owner_id);
        // The casts fix the value at 32 bits, whatever the width of the member's own type.
        c.U32("vehicle.way_point_count", static_cast<std::uint32_t>(vehicle->way_point_count));
        c.U32("vehicle.current_way_point", static_cast<std::uint32_t>(vehicle->current_way_point));
        c.U32("vehicle.vehicle_type", static_cast<std::uint32_t>(vehicle->vehicle_type));
        VisitMovingBlock(c, object);
    }
    VisitBaseBlock(c, object);
}

}  // namespace tdm::headless::dump
