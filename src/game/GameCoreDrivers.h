// The game core's automatic-test drivers (foundation/Counter.h, "call-drive").
#pragma once

namespace tdm::game {

// Start-up step: installs the clock self-test as the driver of the counter
// "GameCoreClocks". Returns true.
//
// The self-test runs its eight checks the requested number of times on a
// fresh local clock and timer, each reported through Counter::Check on
// "GameCoreClocks": a reset just before the millisecond counter wraps, the
// half second across the wrap, a quarter-second delta, the FPS sample after
// a second, a signed tick backwards, the hour and quarter boundaries, and the
// frame timer's calibration and elapsed ticks.
bool InstallGameCoreDrivers();

}  // namespace tdm::game
