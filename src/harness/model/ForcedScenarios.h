// The forced guest scenarios: one guest put through the rare branches of its
// routines, one isolated run after another, for the checking wrappers to
// record ("opinion-helpers-report" prints them). Built so far: the set-up,
// the queue, safety and price judgements, the purchase opinions, bed time
// and leaving, swimming and drowning, food illness, the fight points (also
// beside an alcohol seller), the vandal's look round, the thought routines,
// the bin and path walks, the sick spot, the flirt search, litter,
// the repeated action and the sunbathing and swimming points; the guest is put back at the end.
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "object/WorldPoint.h"

namespace tdm::guest {
struct Guest;
}

namespace tdm::test::model {

// The first point scanning y = 100, 150 .. below 8000 (outer) and x = 100,
// 150 .. below 4000 (inner) whose tile is shallow water without a building,
// at height z; none without a grid or such a tile.
std::optional<object::WorldPoint> FindSeaPoint(float z);

// Runs the scenario on the guest; logs only the failure lines of its steps.
// Everything it changes outside the guest (the world's hour and day) is put
// back by the step that changed it, the guest at the end.
void ForceGuestScenarios(guest::Guest& guest);

// "opinion-helpers-force" [first] [count]: the scenario on the guests at
// first .. first + count - 1 with the checks on, stopping at the first
// missing guest; the checks' switch is put back.
void ForceGuests(std::int64_t first, std::int64_t count);

}  // namespace tdm::test::model
