// The guests' test drivers and their start-up step.
#pragma once

#include <cstdint>

namespace tdm::guest {

// For every guest with a sprite: releases its attached sprite; with an odd
// argument attaches a new instance of the guest's own sprite. Counts
// "GuestLifecycleAttachedFixture" once per guest.
void LifecycleAttachedFixture(std::int32_t argument);

// On the first guest of the object manager (none: nothing): the sunburn
// severity at 0, -0.5 and -2, approachability in the states 0, 12, 13, 58
// and 64, the palette tone, the food illness and AddFoodIll(0.25); the
// guest's sunburn, state and food illness are put back afterwards.
void MoodQueriesSelfTest(std::int32_t argument);

// Installs the drivers on their counters (the mood self-test on
// "objects.guest-get-sunburn-severity", the kissing and surfacing self-test,
// GuestSwimming.h, on "objects.guest-setup-snog-offset"); true when every
// counter exists.
bool InstallGuestDrivers();

}  // namespace tdm::guest
