// Guests (class 3) and waiters (class 19) that answer the tables, the
// buildings and the vehicles as the guests' and the staff's behaviour does,
// for the worlds of the tables' tests.
//
// A guest that is told to buy (Visit) asks its building for slot 0 (35),
// accepts the price (70), goes to its server and reports there (30); at a
// table it walks where it is sent (10, answered by 100 on arrival, at 40
// units a second), asks for its next action (57) four seconds after each
// animation the table plays on it while it sits, stands up when its meal is
// over (56: phase 2 and 57), walks back after the stand-up animation (phase
// 3 and 57 1.5 s later), answers a table's 57 with its own, and on a
// vehicle enters (78: 51) and gets off (79: 52). A waiter reports to its
// table (30) when created, walks where it is sent and reports its arrival
// (22), and reports a guest served (83) when an animation it is told to play
// with flags 0 (the serving) ends, three seconds later. Walking moves the object when it
// arrives. Main thread only.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>

#include "building/TableServices.h"
#include "context/GameContext.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/WorldServices.h"
#include "world/World.h"
#include "world/WorldCreation.h"

namespace tdm::building::fakes {

namespace people {
inline constexpr std::int32_t kArrived = 200;     // to itself: a walk ended (data: the walk)
inline constexpr std::int32_t kNextAction = 201;  // to itself: time for the next action (data: the wait)
inline constexpr std::int32_t kServed = 202;      // a waiter to itself: done serving
inline constexpr float kSpeed = 40.0f;
inline constexpr float kMinimumWalk = 0.25f;

inline void Post(std::int32_t sender, std::int32_t receiver, std::int32_t type, std::int32_t data = 0,
                 std::int32_t flags = 0, float delay = 0.0f) {
    object::MessageHandler* handler = game::GameContext::Get().messages;
    if (handler == nullptr) {
        return;
    }
    object::Message message;
    message.sender = sender;
    message.receiver = receiver;
    message.type = type;
    message.data = data;
    message.flags = flags;
    if (delay > 0.0f) {
        handler->PostDelayed(message, delay);
    } else {
        handler->Post(message);
    }
}

// The walking both kinds share: one walk at a time, the newest wins.
struct Walker {
    // Starts a walk to (x, y) from the object; its arrival comes as kArrived.
    void WalkTo(object::Base& self, float x, float y) {
        target_x = x;
        target_y = y;
        const float distance = std::hypot(x - self.pos.x, y - self.pos.y);
        Post(self.id, self.id, kArrived, ++walk, 0, std::max(distance / kSpeed, kMinimumWalk));
    }
    // Whether the message ends the current walk; the object then stands there.
    bool Arrive(object::Base& self, const object::Message& message) {
        if (message.data != walk) {
            return false;
        }
        self.SetPositionXYZ(target_x, target_y, self.pos.z);
        return true;
    }
    float target_x = 0.0f;
    float target_y = 0.0f;
    std::int32_t walk = 0;
};
}  // namespace people

class TableGuest : public object::Base {
public:
    explicit TableGuest(const char* name) : Base(name) {}
    bool HasState(std::uint32_t) override { return true; }
    bool OnEnterState(std::uint32_t) override { return true; }
    bool OnExitState() override { return true; }
    bool Update() override { return true; }

    // Asks the building for its slot 0.
    void Visit(std::int32_t where) {
        building = where;
        people::Post(id, building, 35, 0);
    }

    bool ReceiveMessage(const object::Message& m) override {
        switch (m.type) {
        case object::kChangeState:
            SetState(static_cast<std::uint32_t>(m.data));
            if (m.data == 46) {
                table = m.sender;
                people::Post(id, table, 100, 0);
            }
            return true;
        case 49: people::Post(id, building, 70, 0); return true;
        case 30:
            // Go to the server, then report there.
            server = m.data;
            people::Post(id, id, people::kNextAction, ++wait, 0, 1.0f);
            reporting = true;
            return true;
        case 10: walker.WalkTo(*this, static_cast<float>(m.flags), static_cast<float>(m.data)); return true;
        case people::kArrived:
            if (walker.Arrive(*this, m)) {
                people::Post(id, table, 100, 0);
            }
            return true;
        case 60:
            if (action_state == 2) {
                action_state = 3;
                people::Post(id, id, people::kNextAction, ++wait, 0, 1.5f);
            } else if (action_state == 0 && state == 46) {
                people::Post(id, id, people::kNextAction, ++wait, 0, 4.0f);
            }
            return true;
        case people::kNextAction:
            if (m.data != wait) {
                return true;
            }
            if (reporting) {
                reporting = false;
                people::Post(id, building, 30, server, 0);
            } else if (state == 46 && (action_state == 0 || action_state == 3)) {
                people::Post(id, table, 57, 0);
            }
            return true;
        case 56:
            ++wait;
            action_state = 2;
            people::Post(id, table, 57, 0);
            return true;
        case 57: people::Post(id, table, 57, 0); return true;
        case 78: people::Post(id, m.sender, 51, 0); return true;
        case 79: people::Post(id, m.sender, 52, 0); return true;
        default: return true;
        }
    }

    std::int32_t action_state = 0;
    std::int32_t building = -1;
    std::int32_t table = -1;
    std::int32_t server = -1;
    std::int32_t wait = 0;
    bool reporting = false;
    people::Walker walker;
};

class TableWaiter : public object::Base {
public:
    explicit TableWaiter(const char* name) : Base(name) {}
    bool HasState(std::uint32_t) override { return true; }
    bool OnEnterState(std::uint32_t) override { return true; }
    bool OnExitState() override { return true; }
    bool Update() override { return true; }
    bool ReceiveMessage(const object::Message& m) override {
        switch (m.type) {
        case object::kChangeState: SetState(static_cast<std::uint32_t>(m.data)); return true;
        case 10: walker.WalkTo(*this, static_cast<float>(m.flags), static_cast<float>(m.data)); return true;
        case people::kArrived:
            if (walker.Arrive(*this, m)) {
                people::Post(id, home, 22, 0);
            }
            return true;
        case 60:
            if (m.flags == 0) {
                people::Post(id, id, people::kServed, 0, 0, kAnimationLength);
            }
            return true;
        case people::kServed: people::Post(id, home, 83, 0); return true;
        default: return true;
        }
    }
    static constexpr float kAnimationLength = 3.0f;
    std::int32_t home = -1;
    people::Walker walker;
};

// The guests' table phase for the tables, from the fake guests.
class TablePeopleGuests : public TableGuests {
public:
    std::int32_t ActionState(const object::Base& guest) const override {
        const auto* person = dynamic_cast<const TableGuest*>(&guest);
        return person != nullptr ? person->action_state : 0;
    }
    void SetActionState(object::Base& guest, std::int32_t phase) override {
        if (auto* person = dynamic_cast<TableGuest*>(&guest); person != nullptr) {
            person->action_state = phase;
        }
    }
    float PaletteTone(object::Base&) override { return 0.0f; }
    float FoodIllness(const object::Base&) const override { return 0.0f; }
};

// Installs the two classes with their creators (placed at the payload's
// point; a waiter gets its home and reports to it) and the guests' phases;
// puts everything back when it goes.
class TablePeopleScope {
public:
    TablePeopleScope()
        : old_guest_creator_(world::GetClassCreator(3)),
          old_waiter_creator_(world::GetClassCreator(19)),
          old_guests_(SetTableGuests(&phases_)) {
        object::SetObjectFactory(3, [](const char* name) -> std::unique_ptr<object::Base> {
            return std::make_unique<TableGuest>(name);
        });
        object::SetObjectFactory(19, [](const char* name) -> std::unique_ptr<object::Base> {
            return std::make_unique<TableWaiter>(name);
        });
        world::ClassCreator guest;
        guest.set_up = [](world::World&, object::Base& object, const void* payload) {
            const auto& at = *static_cast<const world::GuestCreation*>(payload);
            object.SetPositionXYZ(at.x, at.y, at.z);
        };
        world::SetClassCreator(3, guest);
        world::ClassCreator waiter;
        waiter.set_up = [](world::World&, object::Base& object, const void* payload) {
            const auto& at = *static_cast<const world::StaffCreation*>(payload);
            object.SetPositionXYZ(at.x, at.y, at.z);
            auto& person = static_cast<TableWaiter&>(object);
            person.home = at.home_building;
            people::Post(person.id, person.home, 30, 0);
        };
        world::SetClassCreator(19, waiter);
    }
    ~TablePeopleScope() {
        world::SetClassCreator(3, old_guest_creator_);
        world::SetClassCreator(19, old_waiter_creator_);
        SetTableGuests(old_guests_);
    }
    TablePeopleScope(const TablePeopleScope&) = delete;
    TablePeopleScope& operator=(const TablePeopleScope&) = delete;

private:
    world::ClassCreator old_guest_creator_;
    world::ClassCreator old_waiter_creator_;
    TableGuests* old_guests_;
    TablePeopleGuests phases_;
};

}  // namespace tdm::building::fakes
