/*
 * Narrows the object it is asked about with AsBuilding and passes the question or order on to the
 * building found. A null result means the object is no building: queries then return a neutral
 * value and setters do nothing. One stateless instance serves every call, and the world reaches it
 * only through the pointer that InstallManagerAnswers hands over.
 */
#include "building/ManagerAnswers.h"

#include "building/Building.h"
#include "world/managers/ManagerBuildings.h"

namespace tdm::building {

namespace {

class Answers final : public world::ManagerBuildings {
public:
    bool HasBuildJob(const object::Base& object) const override {
        const Building* building = AsBuilding(&object);
        return building != nullptr && building->HasBuildJob();
    }
    bool HasDemolishJob(const object::Base& object) const override {
        const Building* building = AsBuilding(&object);
        return building != nullptr && building->HasDemolishJob();
    }
    std::int32_t BeerType(const object::Base& object) const override {
        const Building* building = AsBuilding(&object);
        return building != nullptr ? building->beer : -1;
    }
    void SetBeerType(object::Base& object, std::int32_t beer_type) override {
        if (Building* building = AsBuilding(&object)) {
            building->SetBeerType(beer_type);
        }
    }
    // The interface returns nothing, so the result of the building's SetBeerStrength is dropped
    // here and the caller can't learn of it.
    void SetBeerStrength(object::Base& object, float strength) override {
        if (Building* building = AsBuilding(&object)) {
            (void)building->SetBeerStrength(strength);
        }
    }
    double AverageMaleIntensity(const object::Base& object) const override {
        const Building* building = AsBuilding(&object);
        return building != nullptr ? building->GetAverageMaleIntensity() : 0.0;
    }
    double AverageFemaleIntensity(const object::Base& object) const override {
        const Building* building = AsBuilding(&object);
        return building != nullptr ? building->GetAverageFemaleIntensity() : 0.0;
    }
};

// Has static storage because the world is given its address; a local object would leave that
// pointer dangling.
Answers g_answers;

}  // namespace

void InstallManagerAnswers() { world::SetManagerBuildings(&g_answers); }

}  // namespace tdm::building
