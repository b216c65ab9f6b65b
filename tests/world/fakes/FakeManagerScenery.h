// Scenery answers for the managers, by object id: vandalised objects and
// plants (scenery whose catalogue entry has the "water" flag).
#pragma once

#include <cstdint>
#include <set>

#include "object/Base.h"
#include "world/managers/ManagerScenery.h"

namespace tdm::world::fakes {

class FakeManagerScenery : public ManagerScenery {
public:
    bool IsVandalised(const object::Base& scenery) const override { return vandalised.contains(scenery.id); }
    void SetVandalised(object::Base& scenery, bool flag) override {
        if (flag) {
            vandalised.insert(scenery.id);
        } else {
            vandalised.erase(scenery.id);
        }
    }
    bool NeedsWatering(const object::Base& scenery) const override { return plants.contains(scenery.id); }

    std::set<std::int32_t> vandalised;
    std::set<std::int32_t> plants;
};

}  // namespace tdm::world::fakes
