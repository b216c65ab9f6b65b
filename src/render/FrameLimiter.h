// The frame limiter: paces the frame loop to the configured MaxFps by
// wrapping the game core's per-frame draw. After each frame is drawn and
// presented it sleeps until the frame's slot on the clock has passed, and it
// logs the achieved rate once per report window (30 seconds, or 3 with
// TDM_SCRIPT set, when the test report line "autotest: limiter-report ..." is
// written too).
//
// Slots lie end to end from the first limited frame on. A frame that ends
// inside its slot, or less than one period after it, sleeps to the end of the
// slot (or not at all) and the schedule keeps its phase; a frame more than one
// period late restarts the schedule at that moment, and the time lost is kept
// as lateness, which the test report subtracts to give the paced rate.
//
// Main thread only; no locks.
#pragma once

#include <cstdint>

#include "render/FrameHooks.h"

namespace tdm::render {

// Nanoseconds since the clock started, and a precise sleep. The process's
// limiter uses SDL's nanosecond clock and delay unless SetLimiterClock gave
// another.
class LimiterClock {
public:
    virtual ~LimiterClock() = default;
    virtual std::uint64_t NowNs() = 0;
    virtual void DelayNs(std::uint64_t nanoseconds) = 0;
};

// Makes `clock` the one the process's limiter reads (null: SDL's) and hands
// back the one it replaces. Before InstallFrameLimiter.
LimiterClock* SetLimiterClock(LimiterClock* clock);
// SDL's nanosecond clock and precise delay: the process's limiter's default.
LimiterClock& SdlClock();

class FrameLimiter {
public:
    // Period 1,000,000,000 / max_fps ns (max_fps above 0); report windows of
    // 3 s when `scripted`, else 30 s.
    FrameLimiter(LimiterClock& clock, std::int32_t max_fps, bool scripted);

    // One frame: `draw(game)` first, then the pacing and the reports.
    void Frame(GameDrawFunction draw, void* game);

    std::uint64_t period() const { return period_; }
    std::uint64_t deadline() const { return deadline_; }
    std::uint64_t lateness() const { return lateness_; }
    std::int32_t frames() const { return frames_; }
    std::int32_t reports() const { return reports_; }
    std::int32_t report_seconds() const { return report_seconds_; }

private:
    LimiterClock& clock_;
    std::uint64_t period_ = 0;
    std::uint64_t deadline_ = 0;
    std::uint64_t window_start_ = 0;
    std::uint64_t lateness_ = 0;
    std::int32_t frames_ = 0;
    std::int32_t reports_ = 0;
    std::int32_t report_seconds_ = 30;
};

// Start-up step: reads MaxFps from the launch options; at 0 or below logs
// "frame limiter: MaxFps=0, unlimited" and succeeds without a hook. Otherwise
// logs "frame limiter: %d FPS (SDL time)" and installs the limiter as the
// game core's draw hook; false when there is no game core's draw hook slot
// or another draw hook is already installed.
bool InstallFrameLimiter();

}  // namespace tdm::render
