// Delivery of messages between world objects and the world.
//
// A message is delivered at once through the receiver's ReceiveMessage
// (receiver -2: the world), or kept in the delayed queue until its delivery
// time has come. While the world is paused, immediate messages are queued as
// well, unless their sender is -3. The queue is kept in the order messages
// were queued, not sorted by time: one Update delivers every due message in
// queue order.
//
// The world owns the one handler, creates it with Construct (which registers
// it in the game context), runs Update once per tick and destroys it with
// Destruct; messages still queued are then dropped. Main thread only;
// delivery is synchronous and re-entrant.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "object/BareTag.h"
#include "object/Message.h"

namespace tdm::object {

struct Base;
class MessageHandler;

// Observers the test harness installs; returning true takes the message,
// which is then neither stamped, queued nor delivered.
using PostHook = bool (*)(MessageHandler& handler, const Message& message);
using PostDelayedHook = bool (*)(MessageHandler& handler, const Message& message, float delay);

class MessageHandler {
public:
    // A probe target: the declared member values only; no counter moves and
    // nothing registers it.
    explicit MessageHandler(object::BareTag) {}
    // A new handler with both lists empty, registered in the game context.
    static std::unique_ptr<MessageHandler> Construct();
    // Clears the game context's slot when it holds this handler, then frees the
    // handler and every queued message. Null is allowed.
    static void Destruct(std::unique_ptr<MessageHandler> handler);
    // The same empty handler for a test read of a save section: no counter,
    // registered nowhere; freed by its holder alone.
    static std::unique_ptr<MessageHandler> Bare();

    // Stamps `message.time` and delivers it at once, or queues it at game time
    // + 0.0001 while the world is paused (unless the sender is -3). Always true.
    bool Post(Message& message);
    // Stamps `message.time` = game time + delay and queues it; a delay of 0
    // still waits for the next Update. Always true.
    bool PostDelayed(Message& message, float delay);
    // Delivers one message to `receiver` (null: none), or to the world for
    // receiver -2 with `extra`; code 83 to the world is re-addressed to the
    // landing stops and the complaints hut. False when nobody took it.
    bool Dispatch(Base* receiver, const Message& message, const void* extra);
    // Delivers every queued message whose time is not after the game time
    // (NaN counts as due), in queue order.
    void Update();
    // Drops the queued messages for `receiver` except codes 22, 31, 56, 63 and 84.
    void ClearDelayedForReceiver(std::int32_t receiver);

    // The delayed queue as it stands, in queue order (the save writes it).
    const std::list<Message>& delayed() const { return delayed_; }
    // The messages Update has taken from the queue and not yet delivered;
    // empty between ticks.
    const std::list<Message>& due() const { return due_; }
    // Appends a message unchanged to the delayed queue (the save loader rebuilds it).
    void RestoreDelayed(const Message& message) { delayed_.push_back(message); }
    // Drops every queued message; the due list is not touched (the save loader's reset).
    void ResetDelayed() { delayed_.clear(); }

    // The harness's observers; null removes one.
    static void SetHooks(PostHook post, PostDelayedHook post_delayed);

private:
    MessageHandler() = default;
    // Steps 2-3 of Post: pause test, stamp, immediate delivery.
    void Deliver(Message& message);
    bool ReaddressToBuildings(const Message& message);

    std::list<Message> delayed_;
    std::list<Message> due_;
};

// The save section "MessageHandler": "delayed", the queue from first to
// last, each message with "sender", "receiver", "type", "flags", "data",
// "float_data", "time" and "extra". Reading replaces the queue in document
// order with the saved absolute times; a failed read leaves it as it was.
[[nodiscard]] bool WriteMessageHandlerSection(const MessageHandler& handler, nlohmann::ordered_json& target,
                                              std::string& error);
[[nodiscard]] bool ReadMessageHandlerSection(const nlohmann::json& section, MessageHandler& handler,
                                             std::string& error);

}  // namespace tdm::object
