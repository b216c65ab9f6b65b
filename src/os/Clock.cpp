/*
 * Reads the system's wall and monotonic clocks and splits a wall reading into a local time of day,
 * taking both the seconds and the milliseconds from the same tick count by floored division.
 */
#include "os/Clock.h"

#include <time.h>

namespace tdm::os {

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerMillisecond = 10'000;
constexpr std::int64_t kNanosecondsPerTick = 100;

// Division rounding towards minus infinity, so that a reading before 1970
// still splits into whole seconds and a millisecond part of 0-999.
std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor) {
    std::int64_t quotient = value / divisor;
    // Integer division truncates towards zero, so only a negative value with a remainder needs the
    // step down: -1 / 10'000 gives 0 and becomes -1, while -10'000 stays at -1. The divisor must
    // be positive.
    if (value % divisor != 0 && value < 0) {
        --quotient;
    }
    return quotient;
}

}  // namespace

std::int64_t PreciseWallTicks() {
    timespec now{};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0) {
        return 0;
    }
    return static_cast<std::int64_t>(now.tv_sec) * kTicksPerSecond + now.tv_nsec / kNanosecondsPerTick;
}

bool LocalBrokenDownTime(std::int64_t seconds, std::tm& out) {
    const std::time_t value = static_cast<std::time_t>(seconds);
    std::tm result{};
    if (::localtime_r(&value, &result) == nullptr) {
        return false;
    }
    out = result;
    return true;
}

LocalClockTime LocalClockTimeOfTicks(std::int64_t ticks) {
    const std::int64_t seconds = FloorDivide(ticks, kTicksPerSecond);
    std::tm local{};
    if (!LocalBrokenDownTime(seconds, local)) {
        return {};
    }
    LocalClockTime time;
    time.hour = local.tm_hour;
    time.minute = local.tm_min;
    time.second = local.tm_sec;
    // Whole milliseconds since 1970 less those in the floored seconds. For ticks = -1 both
    // quotients are -1, so this gives -1 + 1000 = 999.
    time.millisecond = static_cast<int>(FloorDivide(ticks, kTicksPerMillisecond) - seconds * 1000);
    return time;
}

std::int64_t SteadyNanoseconds() {
    timespec now{};
    if (::clock_gettime(CLOCK_MONOTONIC, &now) != 0) {
        return 0;
    }
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace tdm::os
