/*
 * Tests the game clock, the hour and quarter helpers and the frame timer against fixed
 * expectations, reporting through one shared counter. Installing only registers the driver; the
 * checks run when that driver is called with a repeat count. Each pass builds fresh objects, but
 * inside the clock check every update continues from the one before, so the order of the ticks
 * matters.
 */
#include "game/GameCoreDrivers.h"

#include <cmath>
#include <cstdint>

#include "context/GameClock.h"
#include "foundation/Counter.h"
#include "game/FrameTimer.h"

namespace tdm::game {

namespace {

foundation::Counter g_clocks{kCounterGameCoreClocks};

bool Near(float value, double expected) { return std::fabs(static_cast<double>(value) - expected) <= 1e-5; }

// -256 and -756 as unsigned 32-bit millisecond values: the start lies just
// before the counter wraps.
constexpr std::uint32_t kStartBeforeWrap = 4294967040u;
constexpr std::uint32_t kTickBeforeStart = 4294966540u;

void CheckClock() {
    GameClock clock;
    GameClock& reset = clock.Reset(kStartBeforeWrap);
    g_clocks.Check(&reset == &clock && clock.frameCount == 0 && clock.delta == 0.0f, "clock reset");

    // Modulo 2^32, 244 - 4294967040 is 500, so the wrapped tick must read as 500 ms after the
    // start.
    clock.Update(244);
    g_clocks.Check(Near(clock.seconds, 0.5) && Near(clock.delta, 0.5) && clock.frameCount == 1,
                   "tick wrap keeps half a second");

    clock.Update(494);
    g_clocks.Check(Near(clock.delta, 0.25) && Near(clock.previousSeconds, 0.5), "quarter-second delta");

    // This tick is 1500 ms after the start, yet the mark is expected at 1.0, not 1.5.
    clock.Update(1244);
    g_clocks.Check(clock.fps == 3 && clock.fpsMarkFrame == 3 && clock.fpsMarkSeconds == 1.0f,
                   "FPS sample after a second");

    // The tick lies 500 ms before the start, giving -0.5; from the previous 1.5 that is a delta of
    // -2.0.
    clock.Update(kTickBeforeStart);
    g_clocks.Check(Near(clock.seconds, -0.5) && Near(clock.delta, -2.0), "signed backwards tick");

    g_clocks.Check(HourOfTime(12.75f) == 12 && QuarterOfTime(12.75f) == 45 && QuarterOfTime(12.249f) == 0 &&
                       QuarterOfTime(12.5f) == 30,
                   "hour and quarter boundaries");
}

void CheckTimer() {
    FrameTimer timer;
    timer.Calibrate();
    g_clocks.Check(timer.elapsedTicks == 0 && timer.overheadTicks >= 0 && timer.startTicks != 0, "timer reset");

    timer.Start();
    // Zeroed so that the calibrated overhead plays no part in the elapsed-ticks check.
    timer.overheadTicks = 0;
    timer.Measure();
    g_clocks.Check(timer.elapsedTicks >= 0, "timer elapsed ticks");
}

void DriveClocks(std::int32_t repeat) {
    for (std::int32_t i = 0; i < repeat; ++i) {
        CheckClock();
        CheckTimer();
    }
}

}  // namespace

bool InstallGameCoreDrivers() {
    foundation::SetCounterDriver(kCounterGameCoreClocks, &DriveClocks);
    return true;
}

}  // namespace tdm::game
