// What the world script reads of single guests and buildings beyond the
// object core's record (name, class id, state) and the managers' queries
// (ManagerGuests::Happiness, ManagerBuildings::HasBuildJob and
// HasDemolishJob, object::BuildingServices::Behaviour).
//
// The guest and building code, which lie above the world, implement this
// interface and store it in the game context's worldScriptServices.objects
// slot. With a null slot no guest or building data exists yet: opinions and
// drunk levels read 0, repair states 0, no building is built by the user and
// none has a type. Every call takes an object of the class named.
// Shared fakes for tests: tests/world/fakes/FakeWorldScriptObjects.h.
#pragma once

#include <cstdint>

namespace tdm::object {
struct Base;
}

namespace tdm::world {

inline constexpr std::int32_t kGuestOpinionCount = 7;
inline constexpr std::int32_t kRepairStateBroken = 3;

class WorldScriptObjects {
public:
    virtual ~WorldScriptObjects() = default;

    // Guests (class id 3): opinion value 0-6 (`guest.opinion`) and drunk level (`guest.drunk`).
    virtual float GuestOpinion(const object::Base& guest, std::int32_t index) const = 0;
    virtual float GuestDrunkLevel(const object::Base& guest) const = 0;
    // Buildings (class id 2): `building.repair_state` (3 broken), `building.built_by_user`
    // and the world-parameter id of the building's type (-1 none).
    virtual std::int32_t BuildingRepairState(const object::Base& building) const = 0;
    virtual bool BuildingBuiltByUser(const object::Base& building) const = 0;
    virtual std::int32_t BuildingTypeOf(const object::Base& building) const = 0;
};

WorldScriptObjects* GetWorldScriptObjects();
WorldScriptObjects* SetWorldScriptObjects(WorldScriptObjects* objects);

}  // namespace tdm::world
