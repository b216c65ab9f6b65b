// The capture's hooks and its queries.
#include "harness/model/MessageCapture.h"

#include <algorithm>
#include <utility>

#include "context/GameContext.h"
#include "guest/Guest.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"

namespace tdm::test::model {

namespace {

// The one message type whose delayed posts CaptureGuestPostDelayed hands to the redirect handler.
constexpr std::int32_t kMoveUp = 31;

CapturedWords WordsOf(const object::Message& message) {
    return {message.sender, message.receiver, message.type, message.flags, message.data};
}

}  // namespace

// The single capture shared by the hooks, the queries and the isolated runs, created on first use.
// Code that changes it must leave it as the enclosing run expects.
GuestMessageCapture& Capture() {
    static GuestMessageCapture capture;
    return capture;
}

// A false result leaves the post to the handler; true means it has been dealt with here. With no
// guest under observation nothing is recorded.
bool CaptureGuestPost(object::MessageHandler& handler, const object::Message& message) {
    GuestMessageCapture& capture = Capture();
    guest::Guest* guest = capture.current_guest;
    if (guest == nullptr) {
        return false;
    }
    if (capture.early_count < kEarlyMessages) {
        capture.early[capture.early_count] = WordsOf(message);
    }
    if (capture.record_count < kRecordedMessages) {
        capture.records[capture.record_count] = WordsOf(message);
    }
    // The counts go on past the ends of the arrays, so they give the true number of posts while
    // the arrays keep the earliest ones. Readers must therefore limit the count before using it as
    // an index.
    ++capture.early_count;
    ++capture.record_count;
    // Only the first state change sent to the observed guest itself is noted. The guest's fields
    // are copied at the moment of the post, because the routine may change them again before it
    // returns.
    if (!capture.state_change_seen && message.type == object::kChangeState && message.receiver == guest->id) {
        capture.state_change_seen = true;
        capture.state_change_data = message.data;
        capture.state_change_action_state = guest->action_state;
        capture.state_change_missed = guest->missed_purchase;
        capture.state_change_crowding = guest->opinion[guest::kCrowding];
        capture.state_change_safety = guest->opinion[guest::kSafety];
        capture.state_change_score = guest->current_score;
    }
    if (capture.swallow) {
        return true;
    }
    // Delivered here, so that what the receivers post while they take it is
    // not taken for the observed routine's own posts. The delivery runs on a
    // capture of its own: a checked routine that a receiver runs meanwhile
    // (a guest told to fight sends out its fighting messages) observes
    // itself there, and the routine observed here keeps its records.
    const GuestMessageCapture observed = capture;
    // The fresh capture observes no guest, so when Post below comes back into this hook it returns
    // false and the message is really delivered. The redirect is carried over so that delayed
    // posts made by receivers still reach it.
    capture = GuestMessageCapture{};
    capture.swallow = observed.swallow;
    capture.redirect = observed.redirect;
    capture.delivering = observed.delivering + 1;
    object::Message copy = message;
    handler.Post(copy);
    // Puts the whole capture back, dropping whatever the delivery recorded in its own.
    capture = observed;
    return true;
}

bool CaptureGuestPostDelayed(object::MessageHandler&, const object::Message& message, float delay) {
    GuestMessageCapture& capture = Capture();
    if (capture.redirect != nullptr && message.type == kMoveUp) {
        // The redirect is emptied during the call because the target's PostDelayed comes through
        // this same hook, and would otherwise be redirected again without end. It is put back
        // afterwards for the next such post.
        object::MessageHandler* target = std::exchange(capture.redirect, nullptr);
        object::Message copy = message;
        target->PostDelayed(copy, delay);
        capture.redirect = target;
        return true;
    }
    if (capture.current_guest == nullptr) {
        return false;
    }
    // Every delayed post is counted, but only the latest one keeps its words and delay.
    ++capture.delayed_count;
    capture.delayed = WordsOf(message);
    capture.delayed_delay = delay;
    return capture.swallow;
}

std::uint32_t HeldRecords() {
    return std::min<std::uint32_t>(Capture().record_count, kRecordedMessages);
}

// All five words must match, and only the kept records are searched, so a post made after the
// array was full is not found.
bool CapturedMessageSeen(std::int32_t sender, std::int32_t receiver, std::int32_t type, std::int32_t flags,
                         std::int32_t data) {
    const GuestMessageCapture& capture = Capture();
    for (std::uint32_t i = 0; i < HeldRecords(); ++i) {
        const CapturedWords& r = capture.records[i];
        if (r.sender == sender && r.receiver == receiver && r.type == type && r.flags == flags &&
            r.data == data) {
            return true;
        }
    }
    return false;
}

int CountCapturedType(std::int32_t type) {
    const GuestMessageCapture& capture = Capture();
    int count = 0;
    for (std::uint32_t i = 0; i < HeldRecords(); ++i) {
        count += capture.records[i].type == type ? 1 : 0;
    }
    return count;
}

// Ignores sender and receiver, and looks only at the first kEarlyMessages posts since the count
// was last reset.
bool EarlyMessageSeen(std::int32_t type, std::int32_t flags, std::int32_t data) {
    const GuestMessageCapture& capture = Capture();
    const std::uint32_t held = std::min<std::uint32_t>(capture.early_count, kEarlyMessages);
    for (std::uint32_t i = 0; i < held; ++i) {
        const CapturedWords& e = capture.early[i];
        if (e.type == type && e.flags == flags && e.data == data) {
            return true;
        }
    }
    return false;
}

// Changes only the observed guest and the two counts. RunGuestIsolated relies on this, as it sets
// swallow before calling here.
void ResetCapture(guest::Guest* guest) {
    GuestMessageCapture& capture = Capture();
    capture.current_guest = guest;
    capture.record_count = 0;
    capture.early_count = 0;
}

guest::Guest* GuestAt(std::int64_t index) {
    const object::Manager* objects = game::GetObjectManager();
    if (objects == nullptr || index < 0 || static_cast<std::uint64_t>(index) >= objects->guests().size()) {
        return nullptr;
    }
    return guest::AsGuest(objects->guests()[static_cast<std::size_t>(index)]);
}

}  // namespace tdm::test::model
