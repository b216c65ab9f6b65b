// The repair manager's four test drivers, run by the automatic-test command
// "call-drive <label> <n>" on the live world's manager. Each uses its own
// seeded sequence (DriverRandom) and checks nothing; the watering searches
// draw the game's own random numbers. Each returns false after logging its
// "autotest: FAILED call-drive <label>: ..." line when something it needs is
// missing (a world, its object manager and repair manager; scenery for the
// plant search).
#pragma once

#include <cstdint>

#include "world/managers/DriverRandom.h"

namespace tdm::world {

// n random operations on objects of the world (its buildings, up to 400
// other objects, the first four guests), each after advancing the game time
// by 0 to 2 seconds, at positions within 250 (x, y) and 20 (z) of the object.
bool DriveRepairFindJob(std::int32_t steps, const DriverStepObserver& observer = {});
// n plant searches near random scenery with radii 0, 0, 60, 120, 150, 200, 400.
bool DriveRepairFindPlantToWater(std::int32_t steps);
// n removals from alternately the building and scenery queue, first or last
// entry every two steps, an id naming no object every fifth step or for an
// empty queue; each followed by CountUrgentJobs.
bool DriveRepairRemoveJob(std::int32_t steps);
// n candidate scans for types 0-4, near the origin or near a waiting job.
bool DriveRepairScanJobs(std::int32_t steps);

}  // namespace tdm::world
