// The guest queue probe over the building queue, a message handler of its
// own fed by the capture's redirect and the guests' answers.
#include "harness/model/QueueProbe.h"

#include <array>
#include <list>
#include <memory>

#include "building/Building.h"
#include "building/BuildingQueue.h"
#include "context/GameContext.h"
#include "foundation/Log.h"
#include "guest/Guest.h"
#include "harness/model/MessageCapture.h"
#include "harness/model/ModelChecks.h"
#include "object/MessageHandler.h"
#include "world/World.h"

namespace tdm::test::model {

namespace {

constexpr std::int32_t kQueued = 14;
constexpr std::int32_t kServedMessage = 30;
constexpr std::int32_t kServedState = 27;
constexpr std::int32_t kInsideState = 15;
constexpr float kMoveUpDelay = 3.0f;

}  // namespace

void RunGuestQueueProbe() {
    building::Building* building = FindBuildingByQueueFlag(true);
    std::array<guest::Guest*, 3> guests{GuestAt(0), GuestAt(1), GuestAt(2)};
    world::World* world = game::GetWorld();
    object::MessageHandler* game_handler = game::GameContext::Get().messages;
    // The queue must be empty so that the first guest added is the head and exactly two are left
    // to move up. Nothing has been changed yet when this returns early.
    if (building == nullptr || building->queue == nullptr || guests[2] == nullptr || world == nullptr ||
        game_handler == nullptr || !building->queue->guests().empty()) {
        foundation::LogPrint("autotest: FAILED guest-queue-probe needs three fresh guests and an empty queue");
        return;
    }
    building::BuildingQueue& queue = *building->queue;
    bool enqueued = true;
    for (guest::Guest* guest : guests) {
        guest->SetState(kQueued);
        guest->destination_object = building->id;
        guest->desired_commodity_slot = 0;
        // Enqueue stands left of the && so that it runs for each guest even after one has failed.
        enqueued = queue.Enqueue(guest->id, 0, true) && enqueued;
    }

    // The probe's handler; the game's stays the registered one.
    std::unique_ptr<object::MessageHandler> probe = object::MessageHandler::Construct();
    game::SetMessageHandler(game_handler);
    GuestMessageCapture& capture = Capture();
    object::MessageHandler* kept_redirect = capture.redirect;
    // The redirect covers only the Dequeue call, so the move-up messages land in the probe's own
    // delayed list, where the test decides when they come due. The old redirect goes back straight
    // after.
    capture.redirect = probe.get();
    std::int32_t head = 0;
    std::int32_t commodity = 0;
    const bool dequeued = queue.Dequeue(head, commodity);
    capture.redirect = kept_redirect;

    bool ok = head == guests[0]->id && probe->delayed().size() == 2 && enqueued && dequeued;
    const float now = world->clock.game_time;
    // Either remaining guest may come first in the list. With a game time of 100, each message
    // must be due at about 103.
    for (const object::Message& message : probe->delayed()) {
        foundation::LogPrint("autotest: guest-queue-scheduled guest=%d x=%d y=%d delay=%g", message.receiver,
                             message.flags, message.data, static_cast<double>(message.time - now));
        ok = ok && (message.receiver == guests[1]->id || message.receiver == guests[2]->id) &&
             NearlyEqual(message.time, now + kMoveUpDelay);
    }

    object::Message served{building->id, guests[1]->id, kServedMessage, 0, building->id, 0, 0.0f, 0.0f};
    game_handler->Post(served);
    ok = ok && guests[1]->state == kServedState;
    object::Message inside{building->id, guests[1]->id, object::kChangeState, 0, kInsideState, 0, 0.0f, 0.0f};
    game_handler->Post(inside);
    // Set by hand because the sample below requires the second guest to be inside while its
    // destination stays put.
    guests[1]->inside_building = true;
    // Taken after the two posts, so that a destination changed by them does not count as an effect
    // of the move-up messages.
    const std::array<object::WorldPoint, 2> kept{guests[1]->destination, guests[2]->destination};
    auto same = [](const object::WorldPoint& a, const object::WorldPoint& b) { return a.x == b.x && a.y == b.y; };

    // Just short of the delay, 2.98 against 3: both messages must still be waiting and neither
    // destination may have moved.
    world->clock.game_time = now + 2.98f;
    probe->Update();
    ok = ok && probe->delayed().size() == 2 && same(guests[1]->destination, kept[0]) &&
         same(guests[2]->destination, kept[1]);
    // The next update is expected to empty the list, and the samples still need each message's
    // receiver and target point.
    const std::list<object::Message> snapshot = probe->delayed();
    world->clock.game_time = now + 3.02f;
    probe->Update();
    // The clock goes back before the results are judged, so game time is restored on a failed run
    // too.
    world->clock.game_time = now;
    ok = ok && probe->delayed().empty();

    for (const object::Message& message : snapshot) {
        const bool first = message.receiver == guests[1]->id;
        const guest::Guest& guest = *guests[first ? 1 : 2];
        // The kept array starts at the second guest: guests[1] pairs with kept[0] and guests[2]
        // with kept[1].
        const bool changed = !same(guest.destination, kept[first ? 0 : 1]);
        // The message carries its target point in flags (x) and data (y). The guest inside must
        // not take it over; the other must have changed to exactly that point.
        const bool passed = first ? !changed && guest.inside_building
                                  : changed && guest.destination.x == static_cast<float>(message.flags) &&
                                        guest.destination.y == static_cast<float>(message.data);
        foundation::LogPrint(
            "autotest: guest-queue-sample guest=%u inside=%d state=%d changed=%d target-x=%g target-y=%g "
            "expected-x=%d expected-y=%d",
            static_cast<unsigned>(guest.id), first ? 1 : 0, static_cast<int>(guest.state), changed ? 1 : 0,
            static_cast<double>(guest.destination.x), static_cast<double>(guest.destination.y), message.flags,
            message.data);
        ok = ok && passed;
    }
    foundation::LogPrint("autotest: %s guest-queue-probe", ok ? "PASS" : "FAILED");
    probe->ResetDelayed();
    object::MessageHandler::Destruct(std::move(probe));
}

}  // namespace tdm::test::model
