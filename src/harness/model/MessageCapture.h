// The message capture of the guest model checks: what a guest posts while
// one of its routines runs.
//
// The capture sits in the message handler's post hooks. While a current
// guest is set (for the length of one live call), every posted message is
// recorded: the first four in `early`, up to 64 in full, all of them counted;
// the first change of state addressed to the observed guest also keeps the
// guest's values of that moment. With `swallow` set the captured messages are
// taken (not delivered, not queued); otherwise the capture delivers the
// message itself and records nothing posted while it is being delivered, so
// that the receivers' own answers (a state's entry list, say) are not taken
// for the routine's posts. The guest queue probe may redirect
// delayed move-up messages to a handler of its own. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "object/Message.h"

namespace tdm::guest {
struct Guest;
}
namespace tdm::object {
class MessageHandler;
}

namespace tdm::test::model {

inline constexpr std::size_t kEarlyMessages = 4;
inline constexpr std::size_t kRecordedMessages = 64;

struct CapturedWords {
    std::int32_t sender = 0;
    std::int32_t receiver = 0;
    std::int32_t type = 0;
    std::int32_t flags = 0;
    std::int32_t data = 0;
};

struct GuestMessageCapture {
    guest::Guest* current_guest = nullptr;
    bool swallow = false;
    std::array<CapturedWords, kEarlyMessages> early{};  // sender and receiver unused
    std::uint32_t early_count = 0;
    std::array<CapturedWords, kRecordedMessages> records{};
    std::uint32_t record_count = 0;
    // The first change of state to the observed guest and its values then.
    bool state_change_seen = false;
    std::int32_t state_change_data = 0;
    std::int32_t state_change_action_state = 0;
    bool state_change_missed = false;
    float state_change_crowding = 0.0f;
    float state_change_safety = 0.0f;
    float state_change_score = 0.0f;
    // The last delayed post captured.
    std::uint32_t delayed_count = 0;
    CapturedWords delayed{};
    float delayed_delay = 0.0f;
    object::MessageHandler* redirect = nullptr;
    // How deep the capture's own deliveries of captured messages are nested.
    // Each delivery runs on a fresh capture (nobody observed, unless a
    // checked routine the receiver runs observes itself) and the observed
    // routine's capture comes back after it, so what the receivers post is
    // never taken for the routine's own posts.
    std::uint32_t delivering = 0;
};

// The one capture.
[[nodiscard]] GuestMessageCapture& Capture();

// The message handler's hooks: true takes the message (swallowed).
bool CaptureGuestPost(object::MessageHandler& handler, const object::Message& message);
bool CaptureGuestPostDelayed(object::MessageHandler& handler, const object::Message& message, float delay);

// Whether one of the first 64 records has exactly these words.
[[nodiscard]] bool CapturedMessageSeen(std::int32_t sender, std::int32_t receiver, std::int32_t type,
                                       std::int32_t flags, std::int32_t data);
// How many of the first 64 records have the type.
[[nodiscard]] int CountCapturedType(std::int32_t type);
// Whether one of the first four early entries has these words.
[[nodiscard]] bool EarlyMessageSeen(std::int32_t type, std::int32_t flags, std::int32_t data);
// Observes `guest` (null: nobody) from an empty record and early list.
void ResetCapture(guest::Guest* guest);
// The number of records actually held (record_count limited to 64).
[[nodiscard]] std::uint32_t HeldRecords();

// The guest at a position of the object manager's guest list; null without
// a manager or outside the list.
[[nodiscard]] guest::Guest* GuestAt(std::int64_t index);

}  // namespace tdm::test::model
