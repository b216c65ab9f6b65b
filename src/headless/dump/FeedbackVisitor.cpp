/*
 * Writes the feedback manager's section: the pending messages, the history, the message counters
 * and the suppression state. Pending and history entries share VisitMessage for their text, and
 * the history adds the day and hour in front of it. The counters are cast to a signed 32-bit
 * value, so they are recorded alike whatever type the members have.
 */
#include <span>

#include "headless/dump/Visitors_internal.h"
#include "headless/dump/WorldFieldCollector.h"
#include "world/managers/FeedbackManager.h"

namespace tdm::headless::dump {
namespace {

void VisitMessage(WorldFieldCollector& c, const world::FeedbackMessage& message) {
    // The flag comes first because both forms use the field name "text"; it tells a reader which
    // one follows.
    c.Flag("wide", message.wide);
    if (message.wide) {
        const std::u16string_view text(message.text);
        // The text ends at its first zero unit, so leftovers behind it never reach the dump.
        // Without a zero, find gives npos and substr keeps the whole view.
        c.Wide("text", text.substr(0, text.find(u'\0')));
    } else {
        const std::string_view key(message.key);
        // The narrow form holds a key and is recorded as a name, cut at its first zero byte in the
        // same way.
        c.RecordName("text", key.substr(0, key.find('\0')));
    }
}

}  // namespace

void VisitFeedback(WorldFieldCollector& c, const world::FeedbackManager* feedback) {
    c.BeginSection("FeedbackManager");
    if (feedback == nullptr) {
        return;
    }
    c.Count("pending", feedback->pending.size());
    for (const world::FeedbackPendingEntry& entry : feedback->pending) {
        c.I32("object", entry.object);
        VisitMessage(c, entry.message);
    }
    c.Count("history", feedback->history.size());
    for (const world::FeedbackHistoryEntry& entry : feedback->history) {
        c.I32("object", entry.object);
        c.I32("day", entry.day);
        c.F32("hour", entry.hour);
        VisitMessage(c, entry.message);
    }
    c.I32("cleaner_messages", static_cast<std::int32_t>(feedback->cleaner_messages));
    c.I32("lifeguard_messages", static_cast<std::int32_t>(feedback->lifeguard_messages));
    c.I32("security_guard_messages", static_cast<std::int32_t>(feedback->security_guard_messages));
    c.I32("mechanic_messages", static_cast<std::int32_t>(feedback->mechanic_messages));
    c.I32("rep_messages", static_cast<std::int32_t>(feedback->rep_messages));
    c.I32("builder_messages", static_cast<std::int32_t>(feedback->builder_messages));
    c.I32("staff_messages", static_cast<std::int32_t>(feedback->staff_messages));
    c.I32("suppressed_count", static_cast<std::int32_t>(feedback->suppressed_count));
    c.Flag("suppress_world", feedback->suppress_world);
    c.Flag("suppress_objects", feedback->suppress_objects);
    c.Ints("suppressed", std::span<const std::uint32_t>(feedback->suppressed));
    c.F32("last_missed_desires_check", feedback->last_missed_desires_check);
}

}  // namespace tdm::headless::dump
