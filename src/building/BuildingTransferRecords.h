// What the building record's readers hand to the load callbacks for a
// building's "events", "queue" and each element of "thoughts": the values
// read, checked for their forms and nothing more. The live building is
// rebuilt from them by Building::RestoreEvents, RestoreQueue and
// RestoreThoughts (which the load's callback set calls), so that the record
// reader never changes a building's show slots, queue or thoughts itself.
//
// Plain values, copied freely; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "building/BuildingEvents.h"

namespace tdm::world_save {

// One show slot: the event's catalogue index (-1 for none), its performer
// and audience counts and ids in queue order, its hours and price.
struct BuildingEventSlotJson {
    std::int32_t event = -1;
    std::int32_t actor_count = 0;
    std::vector<std::int32_t> actors;
    std::int32_t guest_count = 0;
    std::vector<std::int32_t> guests;
    float start = 0.0f;
    float duration = 0.0f;
    float price = 0.0f;
};

// The event record: the owner id it was set up with, whether a show runs
// (any byte; not 0 runs), and the three slots, slot 0 first.
struct BuildingEventsJson {
    std::int32_t owner = 0;
    std::uint8_t active = 0;
    std::array<BuildingEventSlotJson, building::kShowSlots> slots{};
};

// The queue record without its tail and standing points, which the loader
// puts on the rebuilt queue after every object is loaded. The guests and
// the commodities are of one length, at most max_length (read as unsigned).
struct BuildingQueueJson {
    std::int32_t owner = 0;
    std::int32_t max_length = 0;
    float serve_x = 0.0f;
    float serve_y = 0.0f;
    float direction_x = 0.0f;
    float direction_y = 0.0f;
    std::vector<std::int32_t> guests;
    std::vector<std::int32_t> commodities;
};

// One thought: the object it is about and its text, without a NUL inside.
struct BuildingThoughtJson {
    std::int32_t object = 0;
    std::u16string text;
};

}  // namespace tdm::world_save
