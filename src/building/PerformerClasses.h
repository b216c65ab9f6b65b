// Installing the stage performers: the object factories of the six classes
// (14 Cabaret, 15 Singer, 16 WeightLifter, 17 Catwalk, 18 WetTShirt,
// 20 Aerobic) and their creators in the world's creation table, which set
// the variant, place the performer at the creation point and attach it to
// its building's current show. Start-up, main thread.
#pragma once

#include <cstdint>

namespace tdm::building {

void InstallPerformerClasses();

// The test fixture "PerformerLifecycleAttachedFixture": every live weight
// lifter's barbell sprite is released and, when bit 0 of the argument is
// set, replaced by a new one. RegisterPerformerLifecycleFixture installs it
// as the driver of its counter (InstallPerformerClasses does so).
void DrivePerformerLifecycleFixture(std::int32_t argument);
void RegisterPerformerLifecycleFixture();

}  // namespace tdm::building
