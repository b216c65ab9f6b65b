// What the building code reads of the running world and how it posts: the
// clock through the object core's world services (a stopped clock without
// one), the world record for the day number, the power totals and the
// breakdown switch, and the message handler of the game context. Internal to
// the building library. Main thread only.
#pragma once

#include <cstdint>

#include "context/GameContext.h"
#include "object/Message.h"
#include "object/MessageHandler.h"
#include "object/WorldServices.h"
#include "world/World.h"

namespace tdm::building::detail {

inline float DayTime() {
    const object::WorldServices* world = object::GetWorldServices();
    return world != nullptr ? world->DayTime() : 0.0f;
}

inline float GameTime() {
    const object::WorldServices* world = object::GetWorldServices();
    return world != nullptr ? world->GameTime() : 0.0f;
}

inline world::World* CurrentWorld() { return game::GameContext::Get().world; }

inline std::int32_t GameDay() {
    const world::World* world = CurrentWorld();
    return world != nullptr ? world->clock.game_day : 0;
}

inline void Post(object::Message message) {
    if (object::MessageHandler* handler = game::GameContext::Get().messages; handler != nullptr) {
        handler->Post(message);
    }
}

inline void PostDelayed(object::Message message, float delay) {
    if (object::MessageHandler* handler = game::GameContext::Get().messages; handler != nullptr) {
        handler->PostDelayed(message, delay);
    }
}

// A creation request to the world (receiver -2, type 0, data = the class
// id; sender -2 unless an object asks) with its payload: through the world
// when one runs, else straight through the message handler to the world's
// services.
inline void PostCreation(std::int32_t class_id, const void* payload, std::int32_t sender = object::kWorldId) {
    object::Message message;
    message.sender = sender;
    message.receiver = object::kWorldId;
    message.type = 0;
    message.data = class_id;
    if (world::World* world = CurrentWorld(); world != nullptr && world->messages() != nullptr) {
        world->PostPlaceCommand(message, payload);
    } else if (object::MessageHandler* handler = game::GameContext::Get().messages; handler != nullptr) {
        message.time = GameTime();
        handler->Dispatch(nullptr, message, payload);
    }
}

}  // namespace tdm::building::detail
