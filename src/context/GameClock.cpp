/*
 * Derives the game's running seconds, frame delta and frame rate from a millisecond counter, and
 * splits a time of day into hour and quarter. Reset sets the starting point that later Update
 * calls measure from, so it has to come before the first of them.
 */
#include "context/GameClock.h"

#include <cmath>

#include "context/GameContext.h"
#include "foundation/DeterministicMath.h"
#include "foundation/PlatformServices.h"

namespace tdm::game {

namespace {

foundation::Counter g_game_core_calls{kCounterGameCoreCalls};

// The millisecond-to-second factor: the single-precision 0.001, widened.
constexpr double kSecondsPerMilli = static_cast<double>(0.001f);

std::int64_t FloorOfTime(float hours) {
    return foundation::DoubleToInt64OrZero(std::floor(static_cast<double>(hours)));
}

}  // namespace

foundation::Counter& GameCoreCalls() { return g_game_core_calls; }

GameClock& GameClock::Reset(std::uint32_t start_ms) {
    startMs = start_ms;
    frameCount = 0;
    fpsMarkFrame = 0;
    seconds = 0.0f;
    previousSeconds = 0.0f;
    delta = 0.0f;
    fpsMarkSeconds = 0.0f;
    drawKiloTicks = 0;
    updateKiloTicks = 0;
    return *this;
}

void GameClock::Update(std::uint32_t now_ms) {
    previousSeconds = seconds;
    // The frame count wraps like the 32-bit counter it is, never overflows.
    frameCount = static_cast<std::int32_t>(static_cast<std::uint32_t>(frameCount) + 1u);
    // Unsigned subtraction survives a wrap of the counter: from 4294967290 to 4 gives 10 ms.
    const auto elapsed = static_cast<std::int32_t>(now_ms - startMs);
    const double s = static_cast<double>(elapsed) * kSecondsPerMilli;
    seconds = static_cast<float>(s);
    delta = static_cast<float>(s - static_cast<double>(previousSeconds));
    // The mark moves by exactly one second per call, so after a long pause it catches up over
    // several updates. With the mark at frame 120 and the count at 180, fps becomes 60.
    if (s - static_cast<double>(fpsMarkSeconds) > 1.0) {
        fpsMarkSeconds += 1.0f;
        fps = static_cast<std::int32_t>(static_cast<std::uint32_t>(frameCount) -
                                        static_cast<std::uint32_t>(fpsMarkFrame));
        fpsMarkFrame = frameCount;
    }
}

void ResetGameClock() {
    GameClock* clock = GetGameClock();
    if (clock != nullptr) {
        clock->Reset(static_cast<std::uint32_t>(foundation::SteadyMillis()));
    }
}

std::int32_t HourOfTime(float hours) {
    g_game_core_calls.Bump();
    return static_cast<std::int32_t>(FloorOfTime(hours));
}

std::int32_t QuarterOfTime(float hours) {
    g_game_core_calls.Bump();
    const auto hour = static_cast<std::uint32_t>(FloorOfTime(hours));
    const double minutes = (static_cast<double>(hours) - static_cast<double>(hour)) * 60.0;
    // Rounds down to the quarter: 13.6 hours leaves about 36 minutes, which gives 30.
    return minutes >= 45.0 ? 45 : minutes >= 30.0 ? 30 : minutes >= 15.0 ? 15 : 0;
}

}  // namespace tdm::game
