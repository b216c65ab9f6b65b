// What the managers ask of buildings (class id 2) beyond the object core's
// building queries (object/BuildingServices.h, which gives the behaviour):
// the construction manager's open jobs for a building and the beer it serves.
// The building code stores its implementation in the game context's
// managerServices.buildings slot; every call takes an object of class id 2.
#pragma once

#include <cstdint>

namespace tdm::object {
struct Base;
}

namespace tdm::world {

class ManagerBuildings {
public:
    virtual ~ManagerBuildings() = default;

    // An open construction job, respectively demolition job, for the building.
    virtual bool HasBuildJob(const object::Base& building) const = 0;
    virtual bool HasDemolishJob(const object::Base& building) const = 0;
    // The beer type the building serves; -1 when it serves none.
    virtual std::int32_t BeerType(const object::Base& building) const = 0;
    virtual void SetBeerType(object::Base& building, std::int32_t beer_type) = 0;
    virtual void SetBeerStrength(object::Base& building, float strength) = 0;
    // The mean over the building's slots of their male, respectively female,
    // intensity; 0 without slots.
    virtual double AverageMaleIntensity(const object::Base& building) const = 0;
    virtual double AverageFemaleIntensity(const object::Base& building) const = 0;
};

ManagerBuildings* GetManagerBuildings();
ManagerBuildings* SetManagerBuildings(ManagerBuildings* services);

}  // namespace tdm::world
