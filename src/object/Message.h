// The 32-byte record through which world objects and the world talk.
//
// The field order is fixed: the save document's delayed-message entries carry
// the same eight fields by these names. Codes and the meaning of the
// code-specific fields belong to the classes that send and handle them.
#pragma once

#include <cstdint>

namespace tdm::object {

// The object id of the world as a sender or a receiver.
inline constexpr std::int32_t kWorldId = -2;
// A sender whose messages are delivered at once even while the world is paused.
inline constexpr std::int32_t kUnpausableSender = -3;
// No object.
inline constexpr std::int32_t kNoObject = -1;

struct Message {
    std::int32_t sender = 0;    // object id of the sender; -2 the world; -3 never held back by a pause
    std::int32_t receiver = 0;  // object id of the receiver; -2 the world
    std::int32_t type = 0;      // message code
    std::int32_t flags = 0;
    std::int32_t data = 0;
    std::int32_t extra = 0;
    float float_data = 0.0f;
    float time = 0.0f;  // delivery time in game seconds, written by the message handler
};
static_assert(sizeof(Message) == 32);

// The common codes every object understands.
inline constexpr std::int32_t kChangeState = 3;
inline constexpr std::int32_t kChangeOwner = 4;

}  // namespace tdm::object
