// Buildings' power and jobs as a test sets them: each building object's
// output, power closure and open jobs live in a table keyed by the object,
// which the building hooks of the class creator read; shedding closes the
// building and records "shed <id>".
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "object/Base.h"
#include "object/Manager.h"
#include "world/WorldCreation.h"
#include "world/fakes/FakeWorldParts.h"

namespace tdm::world::testing {

struct FakePowerState {
    std::int32_t output = 0;
    bool closed_for_power = false;
    bool build_job = false;
    bool demolish_job = false;
};

class ScopedFakeBuildingPower {
public:
    ScopedFakeBuildingPower() {
        States().clear();
        ClassCreator creator = GetClassCreator(object::kBuildingClass);
        previous_ = creator;
        creator.power_output = [](const object::Base& b) { return States()[&b].output; };
        creator.closed_for_power = [](const object::Base& b) { return States()[&b].closed_for_power; };
        creator.shed_power = [](object::Base& b) {
            States()[&b].closed_for_power = true;
            Record("shed " + std::to_string(b.id));
        };
        creator.has_build_job = [](const object::Base& b) { return States()[&b].build_job; };
        creator.has_demolish_job = [](const object::Base& b) { return States()[&b].demolish_job; };
        SetClassCreator(object::kBuildingClass, creator);
    }
    ~ScopedFakeBuildingPower() {
        SetClassCreator(object::kBuildingClass, previous_);
        States().clear();
    }
    ScopedFakeBuildingPower(const ScopedFakeBuildingPower&) = delete;
    ScopedFakeBuildingPower& operator=(const ScopedFakeBuildingPower&) = delete;

    static std::map<const object::Base*, FakePowerState>& States() {
        static std::map<const object::Base*, FakePowerState> states;
        return states;
    }
    FakePowerState& operator[](const object::Base& building) { return States()[&building]; }

private:
    ClassCreator previous_;
};

}  // namespace tdm::world::testing
