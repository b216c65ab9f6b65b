// Guests' opinions and drunk levels and buildings' repair states, built-by-user
// flags and types, held per object in maps; unknown objects read 0, false, -1.
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "world/script/WorldScriptObjects.h"

namespace tdm::world::fakes {

// Looks guests and buildings up by the address of the object, not by its id, so a test must enter
// the very object that the script code will pass in. The maps are public and filled directly.
// Lookups use find and leave the maps unchanged, so asking about an unknown object adds no entry.
class FakeWorldScriptObjects : public WorldScriptObjects {
public:
    struct Guest {
        std::array<float, kGuestOpinionCount> opinion{};
        float drunk = 0.0f;
    };
    struct Building {
        std::int32_t repair_state = 0;
        bool built_by_user = false;
        std::int32_t type = -1;
    };

    // For a known guest, at() throws std::out_of_range when the index is not below
    // kGuestOpinionCount; a negative index becomes a huge size and throws too. For an unknown
    // guest the index is not looked at.
    float GuestOpinion(const object::Base& guest, std::int32_t index) const override {
        const auto found = guests.find(&guest);
        return found != guests.end() ? found->second.opinion.at(static_cast<std::size_t>(index)) : 0.0f;
    }
    float GuestDrunkLevel(const object::Base& guest) const override {
        const auto found = guests.find(&guest);
        return found != guests.end() ? found->second.drunk : 0.0f;
    }
    std::int32_t BuildingRepairState(const object::Base& building) const override {
        const auto found = buildings.find(&building);
        return found != buildings.end() ? found->second.repair_state : 0;
    }
    bool BuildingBuiltByUser(const object::Base& building) const override {
        const auto found = buildings.find(&building);
        return found != buildings.end() && found->second.built_by_user;
    }
    std::int32_t BuildingTypeOf(const object::Base& building) const override {
        const auto found = buildings.find(&building);
        return found != buildings.end() ? found->second.type : -1;
    }

    // The keys do not keep objects alive: if one is freed and another is created at the same
    // address, the new one finds the old entry.
    std::map<const object::Base*, Guest> guests;
    std::map<const object::Base*, Building> buildings;
};

}  // namespace tdm::world::fakes
