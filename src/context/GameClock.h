// The game clock: seconds since start, the frame delta, the frame count and
// the frames-per-second value, measured on the monotonic millisecond clock.
//
// The game core owns one GameClock and steps it once per frame (through its
// clock hook slot, game/FrameHooks.h); everything else reads it through
// GetGameClock (context/GameContext.h), the GUI, sound and states mostly its
// delta. The clock is a plain record of values: the millisecond counter may
// wrap (the difference to the start is taken modulo 2^32 and read as signed),
// and nothing is clamped, so a tick before the previous one gives a negative
// delta and a stall a large one; the world limits its own time step.
//
// The hour and quarter of a time of day, which the GUI and the persons show,
// live here too: they are the game core's functions and count on its call
// counter, but lie below every library that shows a time.
//
// Main thread only; the counter bumps are atomic adds.
#pragma once

#include <cstdint>

#include "foundation/Counter.h"

namespace tdm::game {

// The labels of the game core's counters that the libraries below the game
// core count on (foundation/Counter.h).
inline constexpr char kCounterGameCoreCalls[] = "GameCoreCalls";
inline constexpr char kCounterGameCoreClocks[] = "GameCoreClocks";

// The one counter "GameCoreCalls": the game core's per-frame defaults, the
// clock step and the hour and quarter functions each count one call on it.
foundation::Counter& GameCoreCalls();

struct GameClock {
    std::uint32_t startMs = 0;       // the millisecond value at the last reset
    std::int32_t fps = 0;            // frames counted in the last full second
    std::int32_t frameCount = 0;     // frames since the last reset
    std::int32_t fpsMarkFrame = 0;   // frameCount at the last FPS sample
    float seconds = 0.0f;            // seconds since the last reset, at the last update
    float previousSeconds = 0.0f;    // seconds before the last update
    float delta = 0.0f;              // seconds - previousSeconds
    float fpsMarkSeconds = 0.0f;     // time of the last FPS sample, in steps of exactly 1.0
    std::int32_t drawKiloTicks = 0;    // time-stamp ticks / 1000 of the last per-frame draw
    std::int32_t updateKiloTicks = 0;  // the same of the last per-frame update

    // Starts the clock again at `start_ms`: every member but fps (which keeps
    // the last sample) becomes 0. Returns the clock.
    GameClock& Reset(std::uint32_t start_ms);

    // One frame at `now_ms`: counts the frame, sets seconds to the signed
    // 32-bit difference to startMs times 0.001 (in double, the float constant
    // widened) and delta to its change. When seconds has run more than one
    // second past the FPS mark, the mark moves on by exactly 1.0 and fps
    // becomes the frames since the last sample: one sample per update, so
    // after a stall the mark catches up a second per frame.
    void Update(std::uint32_t now_ms);
};

// Reset of the registered game core's clock at the current steady
// millisecond value (its low 32 bits); nothing without a game core. The
// headless runner calls it when it starts a run.
void ResetGameClock();

// The whole hour of a time of day: the floor of `hours`, 0 when it lies
// outside the 64-bit range or is NaN, cut to 32 bits. Counts on
// "GameCoreCalls".
std::int32_t HourOfTime(float hours);

// The minutes past the hour rounded down to 0, 15, 30 or 45: the minutes are
// (hours - hour) x 60 in double, hour being the low 32 bits of the floor
// above read as unsigned, so a negative time, NaN and a time beyond the
// 64-bit range give 0, 0 and 45. Counts on "GameCoreCalls".
std::int32_t QuarterOfTime(float hours);

}  // namespace tdm::game
