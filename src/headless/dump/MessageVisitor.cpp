/*
 * Writes the message handler's queued messages in queue order, after their count.
 */
#include "headless/dump/Visitors_internal.h"
#include "headless/dump/WorldFieldCollector.h"
#include "object/MessageHandler.h"

namespace tdm::headless::dump {

// The queued messages without their `extra` and `float_data`.
void VisitMessages(WorldFieldCollector& c, const object::MessageHandler* messages) {
    c.BeginSection("MessageHandler");
    // A missing handler leaves an open section without the "delayed" count, whereas an empty queue
    // records a count of 0, so the two can be told apart.
    if (messages == nullptr) {
        return;
    }
    c.Count("delayed", messages->delayed().size());
    for (const object::Message& message : messages->delayed()) {
        c.I32("sender", message.sender);
        c.I32("receiver", message.receiver);
        c.I32("type", message.type);
        c.I32("flags", message.flags);
        c.I32("data", message.data);
        c.F32("time", message.time);
    }
}

}  // namespace tdm::headless::dump
