// The forced guest scenarios: one guest put through the rare branches of its
// routines, one isolated run after another, for the checking wrappers to
// record ("opinion-helpers-report" prints them). Built so far: the set-up,
// the queue, safety and price judgements, the purchase opinions, bed time
// and leaving, and food illness; the guest is put back at the end.
// Main thread only.
#pragma once

#include <cstdint>

namespace tdm::guest {
struct Guest;
}

namespace tdm::test::model {

// Runs the scenario on the guest; logs only the failure lines of its steps.
// Everything it changes outside the guest (the world's hour and day) is put
// back by the step that changed it, the guest at the end.
void ForceGuestScenarios(guest::Guest& guest);

// "opinion-helpers-force" [first] [count]: the scenario on the guests at
// first .. first + count - 1 with the checks on, stopping at the first
// missing guest; the checks' switch is put back.
void ForceGuests(std::int64_t first, std::int64_t count);

}  // namespace tdm::test::model
