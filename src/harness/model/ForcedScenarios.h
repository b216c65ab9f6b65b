// The forced guest scenarios: one guest put through the rare branches of its
// routines, one isolated run after another, for the checking wrappers to
// record ("opinion-helpers-report" prints them), in sixteen steps: the
// set-up at the first building with a queue (B); the queue, safety and price
// judgements; the purchase and spot opinions; bed time and leaving;
// swimming and drowning; food illness; the fight points and partners; the
// vandal's look round and damage; the thought routines; the walks to the
// sea and the beach; the pool and the fun slide (at the resort's pool, B
// without one); the bin, path, surf and dance walks (the dance at the
// resort's DJ club, B without one); the sick spot, bench, flirt, hand in
// hand, huddles and litter; the repeated action and the sunbathing and
// swimming points; the guest unit's accessor drives; the guest is put back at the end. A step
// whose situation the world lacks logs its "autotest: FAILED" line and the
// others still run; a routine that would end the program without what it
// needs (a sea area, a beach, a building facing 0-3, a board) is not run.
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
