/*
 * Measures elapsed ticks as the counter's advance since the last start, less a fixed cost. That
 * cost is 0 until Calibrate has run, so earlier measurements include it.
 */
#include "game/FrameTimer.h"

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#else
#include <time.h>
#endif

namespace tdm::game {

std::uint64_t ReadTimeStampCounter() {
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
#endif
}

void FrameTimer::Start() { startTicks = ReadTimeStampCounter(); }

void FrameTimer::Measure() {
    const std::uint64_t now = ReadTimeStampCounter();
    // Sign extension keeps a negative overhead correct in the wrapping subtraction: -5 lengthens
    // the result by 5.
    const auto overhead = static_cast<std::uint64_t>(static_cast<std::int64_t>(overheadTicks));
    elapsedTicks = static_cast<std::int64_t>(now - overhead - startTicks);
}

void FrameTimer::Restart() {
    Start();
    Measure();
}

void FrameTimer::Calibrate() {
    Restart();
    elapsedTicks = 0;
    // The ten pairs must be measured with nothing deducted, or the previous overhead would distort
    // the new average.
    overheadTicks = 0;
    std::int64_t sum = 0;
    for (int i = 0; i < 10; ++i) {
        Restart();
        sum += elapsedTicks;
    }
    elapsedTicks = 0;
    overheadTicks = static_cast<std::int32_t>(sum / 10);
}

std::int32_t FrameTimer::ElapsedKiloTicks() const {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(elapsedTicks)) / 1000;
}

}  // namespace tdm::game
