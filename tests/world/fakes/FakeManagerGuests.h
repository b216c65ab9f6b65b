// Guest answers for the managers, by object id: guest type and happiness.
#pragma once

#include <cstdint>
#include <map>

#include "object/Base.h"
#include "world/managers/ManagerGuests.h"

namespace tdm::world::fakes {

// Answers guest questions from a table keyed by object id that the test fills directly, as there
// are no setters. An id without an entry reads as type 0, happiness 0 and not left unhappy.
class FakeManagerGuests : public ManagerGuests {
public:
    struct Record {
        std::int32_t type_id = 0;
        float happiness = 0.0f;
        bool left_unhappy = false;
    };

    std::int32_t GuestTypeId(const object::Base& guest) const override { return Of(guest.id).type_id; }
    float Happiness(const object::Base& guest) const override { return Of(guest.id).happiness; }
    bool LeftUnhappy(const object::Base& guest) const override { return Of(guest.id).left_unhappy; }

    std::map<std::int32_t, Record> records;

private:
    // Looking up an unknown id leaves `records` unchanged, so its size counts only what the test
    // entered.
    Record Of(std::int32_t id) const {
        const auto found = records.find(id);
        return found != records.end() ? found->second : Record{};
    }
};

}  // namespace tdm::world::fakes
