// What the object core asks of the world: its clock, its pause and start-up
// flags, and its handling of messages addressed to it (receiver -2).
//
// The world implements this interface and stores itself in the game
// context's objectServices.world slot while it exists; a null slot means no
// world (front-end menus, most unit tests), and the object core then reads a
// stopped clock: time 0, step 0, not paused, not starting.
#pragma once

#include "object/Message.h"

namespace tdm::object {

class WorldServices {
public:
    virtual ~WorldServices() = default;

    // Game seconds since the game began (`game_time`): stamps messages.
    virtual float GameTime() const = 0;
    // The current tick's time step (`delta_time`): drives the movers.
    virtual float DeltaTime() const = 0;
    // Hour of the day, 0 to under 24 (`day_time`).
    virtual float DayTime() const = 0;
    // The world is paused: immediate messages are held back.
    virtual bool Paused() const = 0;
    // The world is still in its start-up phase (`startup`).
    virtual bool StartingUp() const = 0;
    // The world's handling of a message addressed to it; `extra` is the
    // creation payload handed through MessageHandler::Dispatch, or null.
    virtual bool ReceiveMessage(const Message& message, const void* extra) = 0;
};

// The registered world, or null; SetWorldServices(null) clears the slot.
WorldServices* GetWorldServices();
void SetWorldServices(WorldServices* services);

}  // namespace tdm::object
