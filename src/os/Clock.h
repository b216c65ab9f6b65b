// Wall-clock, local and steady time.
//
// Wall time is counted in 100-nanosecond ticks since 1970-01-01 UTC, the unit
// the log's time stamps are computed from. Steady time only ever grows and is
// the one to measure intervals with.
#pragma once

#include <cstdint>
#include <ctime>

namespace tdm::os {

// The local time of day of a wall-clock reading, down to the millisecond.
struct LocalClockTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// The precise system time in 100-ns ticks since 1970-01-01 UTC
// (clock_gettime(CLOCK_REALTIME)); 0 when the clock cannot be read. Any thread.
std::int64_t PreciseWallTicks();

// Local broken-down time of `seconds` since 1970 (localtime_r). False, with
// `out` untouched, when the conversion fails. Any thread.
bool LocalBrokenDownTime(std::int64_t seconds, std::tm& out);

// The local time of day of a reading of PreciseWallTicks; the milliseconds are
// always 0-999. All fields are 0 when the local time cannot be computed.
LocalClockTime LocalClockTimeOfTicks(std::int64_t ticks);

// Nanoseconds of CLOCK_MONOTONIC, from an unspecified start; 0 when the clock
// cannot be read. Any thread.
std::int64_t SteadyNanoseconds();

}  // namespace tdm::os
