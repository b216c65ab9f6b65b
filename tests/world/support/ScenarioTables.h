// World parameter tables for the managers' tests: a block with the guest
// types and beers a test names, current for the fixture's life (the block
// current before is put back after).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "content/WorldParams.h"

namespace tdm::world::testing {

// Fills a content::WorldParams block from short specs and registers its address as the current
// one. Guests go in first, then beers, and registration comes last, so the block is complete once
// it becomes current. The destructor puts back the pointer that SetCurrent returned, so nested
// fixtures must end in reverse order of creation.
struct GuestTypeSpec {
    std::string key;
    bool female = false;
};

class ScenarioTables {
public:
    explicit ScenarioTables(const std::vector<GuestTypeSpec>& guest_types = {},
                            const std::vector<std::string>& beers = {}) {
        SetGuestTypes(guest_types);
        for (const std::string& key : beers) {
            content::BeerDefinition beer;
            // Taken before the push, so the id equals the entry's index: "LAGER", "ALE", "STOUT"
            // become 0, 1, 2.
            beer.id = static_cast<std::int32_t>(params.beers.size());
            beer.key = key;
            beer.offered = 1;
            params.beers.push_back(std::move(beer));
        }
        params.beer_count = static_cast<std::int32_t>(params.beers.size());
        previous_ = content::WorldParams::SetCurrent(&params);
    }
    ~ScenarioTables() { content::WorldParams::SetCurrent(previous_); }
    ScenarioTables(const ScenarioTables&) = delete;
    ScenarioTables& operator=(const ScenarioTables&) = delete;

    // Replaces the whole list and restarts ids at 0, leaving beers alone. It edits the registered
    // block in place, so a later call needs no new registration.
    void SetGuestTypes(const std::vector<GuestTypeSpec>& guest_types) {
        params.guests.clear();
        for (const GuestTypeSpec& spec : guest_types) {
            content::GuestDefinition type;
            type.id = static_cast<std::int32_t>(params.guests.size());
            type.key = spec.key;
            type.gender = spec.female ? 1 : 0;
            params.guests.push_back(std::move(type));
        }
        params.guest_count = static_cast<std::int32_t>(params.guests.size());
    }

    content::WorldParams params;

private:
    content::WorldParams* previous_ = nullptr;
};

}  // namespace tdm::world::testing
