/*
 * Routes messages to the world or to an object found by id, either at once or from a queue ordered
 * by arrival. Post goes through Deliver, which dispatches immediately or, during a pause, queues;
 * PostDelayed always queues unless its hook takes the message. Update, called repeatedly as game
 * time advances, dispatches what has come due. Receivers are looked up at delivery, so a message
 * for an object destroyed in the meantime is dropped.
 */
#include "object/MessageHandler.h"

#include <vector>

#include "context/GameContext.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "object/ObjectCounters_internal.h"
#include "object/WorldServices.h"

namespace tdm::object {

namespace {

// Shared by all handlers. A hook that returns true has taken the message over, and the normal path
// is skipped.
PostHook g_post_hook = nullptr;
PostDelayedHook g_post_delayed_hook = nullptr;

// The code the world re-addresses to the landing stops and the complaints hut.
constexpr std::int32_t kCodeToStops = 83;
// Behaviour numbers of the buildings it goes to.
constexpr std::int32_t kShipStop = 12;
constexpr std::int32_t kBusStop = 13;
constexpr std::int32_t kComplaintsHut = 14;

// Codes that ClearDelayedForReceiver keeps.
bool IsKeptWhenClearing(std::int32_t type) {
    return type == 22 || type == 31 || type == 56 || type == 63 || type == 84;
}

float GameTime() {
    const WorldServices* world = GetWorldServices();
    return world != nullptr ? world->GameTime() : 0.0f;
}

Base* Receiver(std::int32_t id) {
    const Manager* manager = game::GetObjectManager();
    return manager != nullptr ? manager->FindById(id) : nullptr;
}

std::vector<Base*> BuildingsOfKind(std::int32_t kind) {
    const Manager* manager = game::GetObjectManager();
    return manager != nullptr ? manager->GetBuildingsOfKind(kind) : std::vector<Base*>{};
}

}  // namespace

std::unique_ptr<MessageHandler> MessageHandler::Construct() {
    std::unique_ptr<MessageHandler> handler(new MessageHandler());
    game::SetMessageHandler(handler.get());
    detail::g_handler_construct.Bump();
    return handler;
}

// Unlike Construct, leaves the game context's handler slot untouched.
std::unique_ptr<MessageHandler> MessageHandler::Bare() { return std::unique_ptr<MessageHandler>(new MessageHandler()); }

void MessageHandler::Destruct(std::unique_ptr<MessageHandler> handler) {
    game::GameContext& context = game::GameContext::Get();
    if (handler != nullptr && context.messages == handler.get()) {
        context.messages = nullptr;
    }
    detail::g_handler_destruct.Bump();
    if (handler != nullptr) {
        handler->due_.clear();
        handler->delayed_.clear();
    }
}

void MessageHandler::SetHooks(PostHook post, PostDelayedHook post_delayed) {
    g_post_hook = post;
    g_post_delayed_hook = post_delayed;
}

// Answers true even when nobody received the message; the result of Dispatch is not passed on.
bool MessageHandler::Post(Message& message) {
    detail::g_handler_post.Bump();
    if (g_post_hook != nullptr && g_post_hook(*this, message)) {
        return true;
    }
    Deliver(message);
    return true;
}

void MessageHandler::Deliver(Message& message) {
    const WorldServices* world = GetWorldServices();
    if (world != nullptr && world->Paused() && message.sender != kUnpausableSender) {
        // Waits until game time moves on after the pause.
        message.time = world->GameTime() + 0.0001f;
        // Queues a copy, so the caller's message need not outlive the call.
        delayed_.push_back(message);
        return;
    }
    message.time = GameTime();
    Dispatch(Receiver(message.receiver), message, nullptr);
}

bool MessageHandler::PostDelayed(Message& message, float delay) {
    detail::g_handler_post_delayed.Bump();
    if (g_post_delayed_hook != nullptr && g_post_delayed_hook(*this, message, delay)) {
        return true;
    }
    message.time = GameTime() + delay;
    delayed_.push_back(message);
    return true;
}

// The world is tested first because its id, -2, resolves to no object and would otherwise end at
// the null check. Only the world is given `extra`.
bool MessageHandler::Dispatch(Base* receiver, const Message& message, const void* extra) {
    detail::g_handler_dispatch.Bump();
    if (message.receiver == kWorldId) {
        if (message.type == kCodeToStops) {
            return ReaddressToBuildings(message);
        }
        WorldServices* world = GetWorldServices();
        return world != nullptr && world->ReceiveMessage(message, extra);
    }
    if (receiver == nullptr) {
        return false;
    }
    return receiver->ReceiveMessage(message);
}

// The copy goes to the first ship stop, else the first bus stop (to nobody
// when neither exists), and also to the first complaints hut when there is
// one. The answer is whether a complaints hut exists.
bool MessageHandler::ReaddressToBuildings(const Message& message) {
    // Each copy gets a receiver other than the world, so Dispatch does not send it back here.
    // Going through Deliver means that a pause can queue the copies too.
    Message copy = message;
    std::vector<Base*> stops = BuildingsOfKind(kShipStop);
    if (stops.empty()) {
        stops = BuildingsOfKind(kBusStop);
    }
    copy.receiver = stops.empty() ? kNoObject : stops.front()->id;
    Deliver(copy);
    const std::vector<Base*> huts = BuildingsOfKind(kComplaintsHut);
    if (!huts.empty()) {
        copy.receiver = huts.front()->id;
        Deliver(copy);
    }
    return !huts.empty();
}

// Works in two passes: collect what is due, then deliver. At time 10, entries timed 10, 10.5 and
// 9.5 yield the first and the last, in that order, since queue order counts and not time. A
// message posted with delay 0 during delivery waits for the next call.
void MessageHandler::Update() {
    detail::g_handler_update.Bump();
    const float now = GameTime();
    for (auto it = delayed_.begin(); it != delayed_.end();) {
        const auto next = std::next(it);
        if (!(it->time > now)) {
            // Moves the list node without copying, which is why the next position was taken
            // beforehand.
            due_.splice(due_.end(), delayed_, it);
        }
        it = next;
    }
    // Messages queued during delivery go to the delayed queue and wait.
    while (!due_.empty()) {
        // Copied and popped before dispatch, so a receiver that changes the queues cannot pull the
        // message away.
        const Message message = due_.front();
        due_.pop_front();
        Dispatch(Receiver(message.receiver), message, nullptr);
    }
}

void MessageHandler::ClearDelayedForReceiver(std::int32_t receiver) {
    detail::g_handler_clear_delayed.Bump();
    delayed_.remove_if([receiver](const Message& m) { return m.receiver == receiver && !IsKeptWhenClearing(m.type); });
}

}  // namespace tdm::object
