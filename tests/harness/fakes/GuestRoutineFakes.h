// Stand-ins for the guest routines that the model checks hold to the guest
// model: each does what the game's routine does and then breaks exactly one
// rule, so that one labelled check (named beside it) must fail.
#pragma once

#include <string_view>

#include "guest/Guest.h"
#include "guest/GuestHooks.h"

namespace tdm::test::model::fakes {

// The game's routines, as the hook table starts.
inline const guest::GuestHooks& GameRoutines() {
    static const guest::GuestHooks hooks = guest::DefaultGuestHooks();
    return hooks;
}

// "state": a short or acceptable queue leaves the guest waiting (action state 0).
inline bool QueueWithoutStateChange(guest::Guest& guest) {
    GameRoutines().alter_queue_opinion(guest);
    guest.action_state = 0;
    return true;
}

// "safety score": a safe building's safety score added to instead of set.
inline bool SafetyScoreAdded(guest::Guest& guest) {
    const float kept = guest.safety_score;
    GameRoutines().alter_safety_opinion(guest);
    if (guest.action_state == 1 && guest.safety_score != kept) {
        guest.safety_score += kept;
    }
    return true;
}

// "missed flag": a price above the tolerance lowers the opinion but does not
// mark the purchase missed.
inline bool DearPriceNotMissed(guest::Guest& guest) {
    GameRoutines().alter_price_opinion(guest);
    guest.missed_purchase = false;
    return true;
}

// "opinions/records": a spot opinion left unclamped above 1.
inline bool UnclampedSpotOpinion(guest::Guest& guest) {
    GameRoutines().do_spot_opinion(guest);
    guest.opinion[guest::kAttractiveness] = 1.25f;
    return true;
}

// "night used": a night at the hotel that does not count down.
inline bool NightNotCounted(guest::Guest& guest) {
    const bool result = GameRoutines().check_bed_time(guest);
    if (result) {
        ++guest.nights_to_stay;
    }
    return result;
}

// "result": an unhappy guest sent home while the routine answers false.
inline bool LeavingAnswersFalse(guest::Guest& guest) {
    GameRoutines().check_leave_resort(guest);
    return false;
}

// "price score": a cheap price added to the score instead of setting it.
inline bool CheapPriceAdded(guest::Guest& guest) {
    const float kept = guest.price_score;
    GameRoutines().update_price_score(guest);
    guest.price_score += kept + 0.125f;
    return true;
}

// "score reset": the visit's score kept after the visit ends.
inline bool VisitScoreKept(guest::Guest& guest) {
    GameRoutines().update_purchase_opinion(guest);
    guest.current_score = 0.5f;
    return true;
}

// A desire update that forgets to cap the snacks desire at 1.
inline void SnacksUncapped(guest::Guest& guest) {
    GameRoutines().update_desires(guest);
    guest.desires[guest::kSnacks] += 0.5f;
}

// A weather step that ignores the modifiers.
inline void WeatherIgnored(guest::Guest&, const float*) {}

}  // namespace tdm::test::model::fakes
