// What the table's files share: the message codes and the guests' table
// phases, the lookup of an object by id, and the posts to a guest (every
// one carries extra 46, the guest's table state) and to the waiter. Internal
// to the building library. Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "building/BuildingWorld_internal.h"
#include "object/Message.h"
#include "object/ScriptStrings.h"

namespace tdm::object {
struct Base;
class SpriteInstance;
}  // namespace tdm::object

namespace tdm::building::table_detail {

// The guest's table state, carried as `extra` by everything sent to a guest.
inline constexpr std::int32_t kAtTableState = 46;
inline constexpr std::int32_t kLeftTableState = 28;
// The message codes.
inline constexpr std::int32_t kMoveTo = 10;
inline constexpr std::int32_t kWaiterArrived = 22;
inline constexpr std::int32_t kWaiterReady = 30;
inline constexpr std::int32_t kDone = 50;
inline constexpr std::int32_t kMealOver = 56;
inline constexpr std::int32_t kNextAction = 57;
inline constexpr std::int32_t kPlayAnimation = 60;
inline constexpr std::int32_t kBoardVehicle = 78;
inline constexpr std::int32_t kGuestServed = 83;
inline constexpr std::int32_t kNextMovePoint = 100;
// The guests' table phases.
inline constexpr std::int32_t kComing = 0;
inline constexpr std::int32_t kGettingUp = 2;
inline constexpr std::int32_t kWalkingBack = 3;
inline constexpr std::int32_t kBusy = 4;
// Sprite play modes.
inline constexpr std::int32_t kLoop = 0;
inline constexpr std::int32_t kOnceForwards = 2;

object::Base* Find(std::int32_t id);
// Registers the tables' answers to the buildings' seating and chair questions.
void InstallTableAnswers();
// Plays the named animation on the instance from the game time; its length
// (0 without the instance or the renderer's service).
float PlaySprite(object::SpriteInstance* instance, std::string_view name, std::int32_t mode);

inline object::Message TableMessage(std::int32_t table, std::int32_t receiver, std::int32_t type, std::int32_t data) {
    object::Message message;
    message.sender = table;
    message.receiver = receiver;
    message.type = type;
    message.data = data;
    return message;
}

inline void PostToGuest(std::int32_t table, std::int32_t guest, std::int32_t type, std::int32_t data,
                        float delay = 0.0f) {
    object::Message message = TableMessage(table, guest, type, data);
    message.extra = kAtTableState;
    if (delay > 0.0f) {
        detail::PostDelayed(message, delay);
    } else {
        detail::Post(message);
    }
}

// Code 60 with the name as a script text handle (and `flags`).
inline void PostAnimation(std::int32_t table, std::int32_t person, std::string_view animation, std::int32_t flags,
                          bool to_guest) {
    char text[256] = {};
    animation.copy(text, sizeof text - 1);
    object::Message message = TableMessage(table, person, kPlayAnimation,
                                           static_cast<std::int32_t>(object::ScriptStrings::Intern(text)));
    message.flags = flags;
    if (to_guest) {
        message.extra = kAtTableState;
    }
    detail::Post(message);
}

// Code 10: walk to (x, y), truncated to integers.
inline void PostMove(std::int32_t table, std::int32_t person, float x, float y, bool to_guest) {
    object::Message message = TableMessage(table, person, kMoveTo, static_cast<std::int32_t>(y));
    message.flags = static_cast<std::int32_t>(x);
    if (to_guest) {
        message.extra = kAtTableState;
    }
    detail::Post(message);
}

}  // namespace tdm::building::table_detail
