// What a building's sales ask of the objects above it: the guest's food
// illness, the vehicles' capacity and route stops, and the tables' seating.
// Each owner implements its interface and registers it while it exists; a
// null slot means the service is absent, and the building then skips the
// call (a missing seat service seats nobody; a missing vehicle service takes
// one guest per vehicle). Main thread only.
#pragma once

#include <cstdint>

namespace tdm::object {
struct Base;
}

namespace tdm::building {

class BuildingGuests {
public:
    virtual ~BuildingGuests() = default;
    // Adds `chance` to the guest's food illness (capped at 1 by the guest).
    virtual void AddFoodIll(object::Base& guest, double chance) = 0;
};

class BuildingVehicles {
public:
    virtual ~BuildingVehicles() = default;
    // How many guests the vehicle takes (its definition's capacity).
    virtual std::int32_t Capacity(const object::Base& vehicle) = 0;
    // The vehicle records a route stop at its own position.
    virtual void RouteStop(object::Base& vehicle) = 0;
};

class BuildingSeating {
public:
    virtual ~BuildingSeating() = default;
    // Offers the guest a seat at the table; whether it was seated.
    virtual bool SeatGuest(object::Base& table, std::int32_t guest) = 0;
};

// The registered services, or null; each setter returns the one it replaced.
BuildingGuests* GetBuildingGuests();
BuildingGuests* SetBuildingGuests(BuildingGuests* services);
BuildingVehicles* GetBuildingVehicles();
BuildingVehicles* SetBuildingVehicles(BuildingVehicles* services);
BuildingSeating* GetBuildingSeating();
BuildingSeating* SetBuildingSeating(BuildingSeating* services);

}  // namespace tdm::building
