// Building answers for the managers, by object id: open construction and
// demolition jobs, and the beer served (what it was set to is recorded).
#pragma once

#include <cstdint>
#include <map>

#include "object/Base.h"
#include "world/managers/ManagerBuildings.h"

namespace tdm::world::fakes {

// Keeps one record per object id and answers the manager's building questions from it. Two objects
// with the same id therefore share a record, and a test may fill `records` before the object
// exists. The getters go through Of, which falls back to a default record and adds nothing to the
// map, while the setters create the entry on first use.
class FakeManagerBuildings : public ManagerBuildings {
public:
    struct Record {
        bool build_job = false;
        bool demolish_job = false;
        std::int32_t beer_type = -1;
        float beer_strength = 0.0f;
        double male_intensity = 0.0;
        double female_intensity = 0.0;
    };

    bool HasBuildJob(const object::Base& building) const override { return Of(building.id).build_job; }
    bool HasDemolishJob(const object::Base& building) const override { return Of(building.id).demolish_job; }
    std::int32_t BeerType(const object::Base& building) const override { return Of(building.id).beer_type; }
    void SetBeerType(object::Base& building, std::int32_t beer_type) override {
        records[building.id].beer_type = beer_type;
    }
    void SetBeerStrength(object::Base& building, float strength) override {
        records[building.id].beer_strength = strength;
    }

    double AverageMaleIntensity(const object::Base& building) const override { return Of(building.id).male_intensity; }
    double AverageFemaleIntensity(const object::Base& building) const override {
        return Of(building.id).female_intensity;
    }

    std::map<std::int32_t, Record> records;

private:
    // Returns a copy because an unknown id has no stored record to refer to. It uses find since
    // operator[] is not available on a const map.
    Record Of(std::int32_t id) const {
        const auto found = records.find(id);
        return found != records.end() ? found->second : Record{};
    }
};

}  // namespace tdm::world::fakes
