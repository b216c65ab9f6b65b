// A guest that plays the guests' side of the buildings' selling protocol and
// nothing else, for tests of buildings in a running world (class 3).
//
// Between 9:00 and 21:00 an idle guest asks an open working building for one
// of its commodities (35), the building and the slot taken in turn by its
// number of requests, so guests that start together crowd one building. It accepts the price offered (49)
// with 70 when it lies within its budget, else refuses it (71, no server);
// it gives up on an out-of-stock answer (74), a full queue or one without
// room (32, 34), an emptied queue (73 with a reason), the building's closing
// (45) before it has accepted, and after six game hours of waiting. Told
// to go to its server (30), it arrives there 1.5 s later (30 to the
// building with the slot and the server), unless it is a guest that turns
// down a turn in the queue: that one refuses the queued offer (71 with its
// server). When the commodity is consumed (48) it is done 2.0 s later (50).
// After each visit it waits a while, by its id, before the next request.
// It draws no game random numbers. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "building/Building.h"
#include "context/GameContext.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "object/Message.h"
#include "object/WorldServices.h"
#include "world/World.h"

namespace tdm::building::fakes {

namespace guest_codes {
inline constexpr std::int32_t kReady = 30;        // to a guest: go to your server; to a building: arrived
inline constexpr std::int32_t kQueueFull = 32;
inline constexpr std::int32_t kNoQueueRoom = 34;
inline constexpr std::int32_t kRequest = 35;
inline constexpr std::int32_t kClosed = 45;
inline constexpr std::int32_t kConsumed = 48;
inline constexpr std::int32_t kPriceOffer = 49;
inline constexpr std::int32_t kDone = 50;
inline constexpr std::int32_t kPriceOk = 70;
inline constexpr std::int32_t kPriceNotOk = 71;
inline constexpr std::int32_t kQueueEmptied = 73;
inline constexpr std::int32_t kOutOfStock = 74;
}  // namespace guest_codes

class FakeGuest : public object::Base {
public:
    explicit FakeGuest(const char* name) : Base(name) {}

    static std::unique_ptr<object::Base> Make(const char* name) { return std::make_unique<FakeGuest>(name); }

    bool HasState(std::uint32_t) override { return true; }
    bool OnEnterState(std::uint32_t) override { return true; }
    bool OnExitState() override { return true; }

    bool Update() override {
        const object::WorldServices* world = object::GetWorldServices();
        if (world == nullptr) {
            return true;
        }
        if (waiting_ != kIdle && world->GameTime() - since_ > 6.0f * HourSeconds()) {
            Rest();
        }
        if (waiting_ != kIdle || world->GameTime() < next_request_) {
            return true;
        }
        const float hour = world->DayTime();
        if (hour < 9.0f || hour >= 21.0f) {
            return true;
        }
        const Building* building = ChooseBuilding();
        if (building == nullptr) {
            return true;
        }
        target_ = building->id;
        slot_ = static_cast<std::int32_t>(requests_ % static_cast<std::uint32_t>(building->definition->commodity_count));
        ++requests_;
        waiting_ = kAsked;
        since_ = world->GameTime();
        Send(guest_codes::kRequest, 0, slot_);
        return true;
    }

    bool ReceiveMessage(const object::Message& message) override {
        namespace c = guest_codes;
        if (message.type == object::kChangeState) {
            SetState(static_cast<std::uint32_t>(message.data));
            return true;
        }
        if (message.sender != target_ || waiting_ == kIdle) {
            return true;
        }
        switch (message.type) {
        case c::kPriceOffer:
            if (message.float_data <= Budget()) {
                waiting_ = kAccepted;
                Send(c::kPriceOk, 0, slot_);
            } else {
                Send(c::kPriceNotOk, slot_, 0);
                Rest();
            }
            break;
        case c::kReady:
            if (message.float_data != 0.0f && TurnsDownQueuedTurns()) {
                Send(c::kPriceNotOk, slot_, message.data);
                Rest();
            } else {
                waiting_ = kServed;
                SendAfter(1.5f, c::kReady, slot_, message.data);
            }
            break;
        case c::kConsumed:
            SendAfter(2.0f, c::kDone, 0, slot_);
            Rest();
            break;
        case c::kOutOfStock:
        case c::kQueueFull:
        case c::kNoQueueRoom:
            Rest();
            break;
        case c::kQueueEmptied:  // data 0: only told the building is dirty
            if (message.data != 0) {
                Rest();
            }
            break;
        case c::kClosed:
            if (waiting_ == kAsked) {
                Rest();
            }
            break;
        default:
            break;
        }
        return true;
    }

private:
    enum Waiting { kIdle, kAsked, kAccepted, kServed };

    // Every second guest pays up to 3.0, the others anything; every third
    // refuses a turn offered from the queue.
    float Budget() const { return id % 2 == 0 ? 1.0e9f : 3.0f; }
    bool TurnsDownQueuedTurns() const { return id % 3 == 2; }

    const Building* ChooseBuilding() const {
        const object::Manager* objects = game::GameContext::Get().objects;
        if (objects == nullptr) {
            return nullptr;
        }
        std::vector<const Building*> open;
        for (object::Base* object : objects->buildings()) {
            const Building* building = AsBuilding(object);
            if (building != nullptr && building->state == states::kWorking && building->open_status == kOpen &&
                building->definition->commodity_count > 0) {
                open.push_back(building);
            }
        }
        if (open.empty()) {
            return nullptr;
        }
        return open[requests_ % open.size()];
    }

    static float HourSeconds() {
        const world::World* world = game::GameContext::Get().world;
        return world != nullptr ? static_cast<float>(world->day_length) / 24.0f : 50.0f;
    }

    void Rest() {
        waiting_ = kIdle;
        const object::WorldServices* world = object::GetWorldServices();
        next_request_ = (world != nullptr ? world->GameTime() : 0.0f) +
                        HourSeconds() * (0.75f + 0.25f * static_cast<float>(id % 4));
    }

    object::Message To(std::int32_t type, std::int32_t flags, std::int32_t data) const {
        object::Message message;
        message.sender = id;
        message.receiver = target_;
        message.type = type;
        message.flags = flags;
        message.data = data;
        return message;
    }
    void Send(std::int32_t type, std::int32_t flags, std::int32_t data) { SendMessage(To(type, flags, data)); }
    void SendAfter(float delay, std::int32_t type, std::int32_t flags, std::int32_t data) {
        SendMessageDelayed(To(type, flags, data), delay);
    }

    Waiting waiting_ = kIdle;
    std::int32_t target_ = -1;
    std::int32_t slot_ = 0;
    std::uint32_t requests_ = 0;
    float next_request_ = 0.0f;
    float since_ = 0.0f;  // game time of the request
};

}  // namespace tdm::building::fakes
