// The messages that BuildingTestWorld recorded, as comparable values: code,
// receiver, flags, data, delay (-1 at once), float data and sender.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "building/fakes/BuildingTestWorld.h"

namespace tdm::building::fakes {

struct Posted {
    std::int32_t type = 0;
    std::int32_t receiver = 0;
    std::int32_t flags = 0;
    std::int32_t data = 0;
    float delay = -1.0f;
    float float_data = 0.0f;
    std::int32_t sender = 0;

    friend bool operator==(const Posted&, const Posted&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Posted& p) {
        return out << "{type " << p.type << " to " << p.receiver << " flags " << p.flags << " data " << p.data
                   << " delay " << p.delay << " float " << p.float_data << " from " << p.sender << "}";
    }
};

// A message as a test expects it; the sender is compared only where given.
inline Posted At(std::int32_t type, std::int32_t receiver, std::int32_t flags = 0, std::int32_t data = 0,
                 float delay = -1.0f, float float_data = 0.0f, std::int32_t sender = 0) {
    return {type, receiver, flags, data, delay, float_data, sender};
}

// What was posted since the last call; with `senders` false the senders read 0.
inline std::vector<Posted> TakeTrace(bool senders = false) {
    std::vector<Posted> trace;
    for (const PostedMessage& p : BuildingTestWorld::TakePosted()) {
        const object::Message& m = p.message;
        trace.push_back({m.type, m.receiver, m.flags, m.data, p.delay, m.float_data, senders ? m.sender : 0});
    }
    return trace;
}

}  // namespace tdm::building::fakes
