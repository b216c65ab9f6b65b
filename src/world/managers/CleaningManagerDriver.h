// The cleaning manager's test driver, run by the automatic-test command
// "call-drive cleaning.manager-add-job <steps>" on the live world's manager.
//
// It gathers the world's bins, litter and toilets (at most 300 scenery
// objects) and its other buildings and scenery (at most 40 scenery objects),
// then applies `steps` random operations of the manager from its own seeded
// sequence (DriverRandom), advancing the world's game time by 0 to 2 seconds
// before each. It checks nothing; the world's own checks and the sanitizers
// watch it.
#pragma once

#include <cstdint>

#include "world/managers/DriverRandom.h"

namespace tdm::world {

// False, after logging its "autotest: FAILED call-drive cleaning.manager-add-job: ..."
// line, without a world, object manager or cleaning manager, or without any
// bin, litter or toilet.
bool DriveCleaningManager(std::int32_t steps, const DriverStepObserver& observer = {});

}  // namespace tdm::world
