/*
 * Wraps the game core's draw so that each frame is followed by a sleep up to its slot's end.
 * InstallFrameLimiter creates the process's limiter and hooks LimitedDraw into the draw hook slot,
 * which hands back the replaced draw; LimitedDraw then passes that draw to Frame on each call. The
 * limiter keeps a reference to its clock, so a substitute clock must be set before installation
 * and outlive the limiter.
 */
#include "render/FrameLimiter.h"

#include <memory>

#include <SDL3/SDL_timer.h>

#include "foundation/LaunchOptions.h"
#include "foundation/Log.h"
#include "foundation/PlatformServices.h"

namespace tdm::render {

namespace {

constexpr std::uint64_t kSecond = 1000000000;

class SdlLimiterClock final : public LimiterClock {
public:
    std::uint64_t NowNs() override { return SDL_GetTicksNS(); }
    void DelayNs(std::uint64_t nanoseconds) override { SDL_DelayPrecise(nanoseconds); }
};

SdlLimiterClock g_sdl_clock;
LimiterClock* g_clock = nullptr;

// The process's limiter and the draw it wraps, once installed.
std::unique_ptr<FrameLimiter> g_limiter;
GameDrawFunction g_default_draw = nullptr;

void LimitedDraw(void* game) { g_limiter->Frame(g_default_draw, game); }

}  // namespace

LimiterClock& SdlClock() { return g_sdl_clock; }

LimiterClock* SetLimiterClock(LimiterClock* clock) {
    LimiterClock* previous = g_clock;
    g_clock = clock;
    return previous;
}

FrameLimiter::FrameLimiter(LimiterClock& clock, std::int32_t max_fps, bool scripted)
    : clock_(clock),
      period_(max_fps > 0 ? kSecond / static_cast<std::uint64_t>(max_fps) : 0),
      report_seconds_(scripted ? 3 : 30) {}

void FrameLimiter::Frame(GameDrawFunction draw, void* game) {
    if (draw != nullptr) {
        draw(game);
    }
    const std::uint64_t now = clock_.NowNs();
    std::uint64_t base = deadline_;
    // Zero marks that no frame has been timed yet; the first slot then starts at this frame's end.
    if (window_start_ == 0) {
        window_start_ = now;
        base = now;
    }
    deadline_ = base + period_;
    // With a 10 ms period and base 100, the slot ends at 110. At 105 the frame sleeps 5 ms; at 115
    // it does not sleep, and the next slot still starts at 110; at 125 the next slot starts at 125
    // and lateness grows by 15.
    if (base + 2 * period_ < now) {
        deadline_ = now;  // more than one period late: the schedule restarts here
        lateness_ += now - (base + period_);
    } else {
        const std::uint64_t later = clock_.NowNs();
        // Also guards the unsigned subtraction below, which would wrap to a huge delay.
        if (later < base + period_) {
            clock_.DelayNs(base + period_ - later);
        }
    }
    ++frames_;
    const std::uint64_t t = clock_.NowNs();
    const std::uint64_t elapsed = t - window_start_;
    if (elapsed < static_cast<std::uint64_t>(report_seconds_) * kSecond) {
        return;
    }
    const double fps = static_cast<double>(frames_) * 1e9 / static_cast<double>(elapsed);
    foundation::LogPrint("frame limiter: %.1f FPS", fps);
    if (report_seconds_ == 3) {
        ++reports_;
        // The fallback of 1 keeps the divisor above zero. For 120 frames in 3 s with 1 s of
        // lateness, the plain rate is 40 FPS and the paced rate 60.
        const std::uint64_t paced = lateness_ < elapsed ? elapsed - lateness_ : 1;
        foundation::LogPrint("autotest: limiter-report limiter-n=%d limiter-fps=%.1f limiter-paced-fps=%.1f",
                             reports_, fps, static_cast<double>(frames_) * 1e9 / static_cast<double>(paced));
    }
    window_start_ = t;
    lateness_ = 0;
    frames_ = 0;
}

bool InstallFrameLimiter() {
    const std::int32_t max_fps = foundation::GetLaunchOptions().MaxFps;
    if (max_fps <= 0) {
        foundation::LogPrint("frame limiter: MaxFps=0, unlimited");
        return true;
    }
    const bool scripted = foundation::GetEnvUtf8("TDM_SCRIPT").has_value();
    foundation::LogPrint("frame limiter: %d FPS (SDL time)", max_fps);
    DrawHookSlot* slot = GetDrawHookSlot();
    if (slot == nullptr || g_limiter != nullptr) {
        return false;
    }
    // Must exist before the hook is installed, since LimitedDraw dereferences it. A refused hook
    // resets it, so a later call can try again.
    g_limiter = std::make_unique<FrameLimiter>(g_clock != nullptr ? *g_clock : g_sdl_clock, max_fps, scripted);
    if (!slot->InstallDrawHook(LimitedDraw, &g_default_draw)) {
        g_limiter.reset();
        return false;
    }
    return true;
}

}  // namespace tdm::render
