// What the object core asks of buildings (class id 2): their behaviour, walk
// points, serve position and entrance, and what a block rebuild of the
// island cache stamps back for them. The building code implements this
// interface and stores it in the game context's objectServices.buildings slot;
// every call takes an object of class id 2.
#pragma once

#include <cstdint>
#include <optional>

#include "object/WorldPoint.h"

namespace tdm::object {

struct Base;
class SpriteInstance;

// A building as a block rebuild of the island cache sees it: its screen
// rectangle in map pixels (the current frame's), whether a construction or
// a demolition job is open for it, its position, the footprint sides its
// stamp into the cache takes (a, b) and its sprite instance.
struct GroundScene {
    ScreenRect screen_rect;
    bool has_build_job = false;
    bool has_demolition_job = false;
    WorldPoint position;
    std::int32_t footprint_a = 1;
    std::int32_t footprint_b = 1;
    SpriteInstance* instance = nullptr;
};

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
    // The building's ground scene; none for a building without a sprite
    // (and from services that draw no buildings).
    virtual std::optional<GroundScene> GroundSceneOf(const Base& building) const {
        static_cast<void>(building);
        return std::nullopt;
    }
};

// The registered buildings, or null; SetBuildingServices(null) clears the slot.
BuildingServices* GetBuildingServices();
void SetBuildingServices(BuildingServices* services);

}  // namespace tdm::object
