// What the object core asks of buildings (class id 2): their behaviour, walk
// points, serve position and entrance. The building code implements this
// interface and stores it in the game context's objectServices.buildings slot;
// every call takes an object of class id 2.
#pragma once

#include <cstdint>
#include <optional>

#include "object/WorldPoint.h"

namespace tdm::object {

class Base;

class BuildingServices {
public:
    virtual ~BuildingServices() = default;
    // The behaviour number of the building's definition (the catalogue's
    // behaviour index: 12 ship_stop, 13 bus_stop, 14 complaints_hut ...);
    // none when the building has no definition.
    virtual std::optional<std::int32_t> Behaviour(const Base& building) const = 0;
    // The number of walk points of the building.
    virtual std::int32_t WalkPointCount(const Base& building) const = 0;
    // The world point (x, y) of walk point `index` (0 <= index < WalkPointCount).
    virtual WorldPoint GetWalkPoint(const Base& building, std::int32_t index) const = 0;
    // The point where the building serves a guest.
    virtual WorldPoint GetServePosition(const Base& building) const = 0;
    // The world point of the tail of the building's queue.
    virtual WorldPoint GetQueueTailPosition(const Base& building) const = 0;
    // The entrance point when one is set.
    virtual std::optional<WorldPoint> EntrancePoint(const Base& building) const = 0;
};

// The registered buildings, or null; SetBuildingServices(null) clears the slot.
BuildingServices* GetBuildingServices();
void SetBuildingServices(BuildingServices* services);

}  // namespace tdm::object
