/*
 * Checks the update, clock and draw slots that a frame runs through. Each slot starts with a
 * default, accepts one hook for the whole process and hands that hook the default to chain to; a
 * second install is refused. The tests count core calls and target runs to show that chaining does
 * the work exactly once. Targets and other process-wide settings are put back at the end, but
 * installed hooks stay.
 */
#include "game/FrameHooks.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "context/GameClock.h"
#include "foundation/LaunchOptions.h"
#include "foundation/Log.h"
#include "foundation/PlatformServices.h"
#include "render/FrameHooks.h"
#include "render/FrameLimiter.h"
#include "support/TestSupport.h"

// Each slot can be filled once in a process, so each test below owns one slot.
namespace tdm::game {
namespace {

// The game core stand-in: an int that the targets and hooks count on.
Game* AsGame(int& value) { return reinterpret_cast<Game*>(&value); }
// Undoes the cast in AsGame. The pointer really leads to an int, so it may only pass through code
// that does not look inside the Game.
int& Count(Game* game) { return *reinterpret_cast<int*>(game); }
void CountTarget(Game* game) { Count(game) += 1; }

// The counter belongs to the process and is not reset here, so the tests compare differences and
// not totals.
std::uint64_t CoreCalls() { return GameCoreCalls().calls.load(); }

// Hooks are plain function pointers and cannot carry state, so the default to chain to is kept in
// a global that the install call fills.
GameFrameHook g_update_default = nullptr;
int g_update_hook_runs = 0;

void ChainingUpdate(Game* game) {
    ++g_update_hook_runs;
    g_update_default(game);
}
void OtherUpdate(Game*) { ADD_FAILURE() << "the refused hook ran"; }

TEST(FrameHooksTest, UpdateHookIsInstalledOnceAndChainsToTheDefault) {
    const GameFrameHook previous_target = SetGameUpdateTarget(&CountTarget);
    int game = 0;
    std::uint64_t before = CoreCalls();
    RunGameUpdate(AsGame(game));
    EXPECT_EQ(game, 1) << "the default runs the game core's update";
    EXPECT_EQ(CoreCalls() - before, 1u);

    ASSERT_TRUE(InstallGameUpdateHook(&ChainingUpdate, &g_update_default));
    ASSERT_NE(g_update_default, nullptr);
    before = CoreCalls();
    RunGameUpdate(AsGame(game));
    EXPECT_EQ(g_update_hook_runs, 1);
    EXPECT_EQ(game, 2) << "the chained default ran once";
    EXPECT_EQ(CoreCalls() - before, 1u);

    // A refused install must leave the caller's pointer alone, so null here must still be null
    // afterwards.
    GameFrameHook untouched = nullptr;
    EXPECT_FALSE(InstallGameUpdateHook(&OtherUpdate, &untouched));
    EXPECT_EQ(untouched, nullptr);
    RunGameUpdate(AsGame(game));
    EXPECT_EQ(g_update_hook_runs, 2) << "the first hook stays";
    EXPECT_EQ(game, 3);

    // Without a target the default only counts.
    SetGameUpdateTarget(nullptr);
    before = CoreCalls();
    RunGameUpdate(AsGame(game));
    EXPECT_EQ(game, 3);
    EXPECT_EQ(CoreCalls() - before, 1u);
    SetGameUpdateTarget(previous_target);
}

GameClockHook g_clock_default = nullptr;
std::vector<std::uint32_t> g_clock_ticks;

void ChainingClock(GameClock& clock, std::uint32_t now_ms) {
    g_clock_ticks.push_back(now_ms);
    g_clock_default(clock, now_ms);
}

TEST(FrameHooksTest, ClockHookSeesTheSteadyMillisecondsAndChains) {
    GameClock clock;
    std::uint64_t calls = CoreCalls();
    // The steady time is cut to 32 bits, the width the clock hook receives.
    const auto start = static_cast<std::uint32_t>(foundation::SteadyMillis());
    clock.Reset(start);
    RunGameClock(clock);
    EXPECT_EQ(clock.frameCount, 1) << "the default steps the clock";
    EXPECT_GE(clock.seconds, 0.0f);
    EXPECT_LT(clock.seconds, 5.0f);
    EXPECT_EQ(CoreCalls() - calls, 1u);

    ASSERT_TRUE(InstallGameClockHook(&ChainingClock, &g_clock_default));
    calls = CoreCalls();
    RunGameClock(clock);
    const auto end = static_cast<std::uint32_t>(foundation::SteadyMillis());
    ASSERT_EQ(g_clock_ticks.size(), 1u);
    // Comparing distances from start stays right when the 32-bit count wraps. With start
    // 0xFFFFFFF0, a tick of 0x10 is 32 ms later and an end of 0x20 is 48 ms later, although both
    // are smaller numbers.
    EXPECT_LE(g_clock_ticks[0] - start, end - start);
    EXPECT_EQ(clock.frameCount, 2);
    EXPECT_EQ(CoreCalls() - calls, 1u);
    EXPECT_FALSE(InstallGameClockHook([](GameClock&, std::uint32_t) {}, nullptr));
    RunGameClock(clock);
    EXPECT_EQ(g_clock_ticks.size(), 2u);
}

// A clock that moves only when asked to wait. The delay is recorded and added to the time, so the
// limiter sees it as passed without any real waiting.
class ManualClock : public render::LimiterClock {
public:
    std::uint64_t NowNs() override { return now; }
    void DelayNs(std::uint64_t nanoseconds) override {
        sleeps.push_back(nanoseconds);
        now += nanoseconds;
    }
    std::uint64_t now = 1;
    std::vector<std::uint64_t> sleeps;
};

// The renderer's frame limiter reaches the draw slot through the registered
// render::DrawHookSlot: its pacing wraps the game core's draw, once.
TEST(FrameHooksTest, FrameLimiterWrapsTheDrawThroughTheRegisteredSlot) {
    foundation::SetLogRawHook([](const char*) {});
    test::ScopedEnv script("TDM_SCRIPT");
    script.Unset();
    foundation::LaunchOptions& options = foundation::GetLaunchOptions();
    const std::int32_t saved_fps = options.MaxFps;
    const GameFrameHook previous_target = SetGameDrawTarget(&CountTarget);
    render::DrawHookSlot* const previous_slot = render::GetDrawHookSlot();
    static ManualClock clock;  // the limiter keeps it for the rest of the process
    render::LimiterClock* const previous_clock = render::SetLimiterClock(&clock);

    int game = 0;
    RunGameDraw(AsGame(game));
    EXPECT_EQ(game, 1) << "the default runs the game core's draw";

    // The slot must be registered before the limiter is installed, since the limiter finds the
    // draw hook through it.
    RegisterDrawHookSlot();
    ASSERT_NE(render::GetDrawHookSlot(), nullptr);
    options.MaxFps = 50;
    ASSERT_TRUE(render::InstallFrameLimiter());
    const std::uint64_t calls = CoreCalls();
    RunGameDraw(AsGame(game));
    RunGameDraw(AsGame(game));
    EXPECT_EQ(game, 3) << "each paced frame draws once";
    EXPECT_EQ(CoreCalls() - calls, 2u);
    // At 50 frames a second one frame lasts 1000000000 / 50 = 20000000 ns. Drawing takes no time
    // on this clock, so both frames wait the full length.
    EXPECT_EQ(clock.sleeps, (std::vector<std::uint64_t>{20000000, 20000000}));

    GameFrameHook untouched = nullptr;
    EXPECT_FALSE(InstallGameDrawHook(&CountTarget, &untouched));
    EXPECT_EQ(untouched, nullptr);
    render::GameDrawFunction render_default = nullptr;
    // The registered slot leads to the same draw hook as the direct call, so it must refuse a
    // second hook too.
    EXPECT_FALSE(render::GetDrawHookSlot()->InstallDrawHook([](void*) {}, &render_default));
    EXPECT_EQ(render_default, nullptr);
    RunGameDraw(AsGame(game));
    EXPECT_EQ(game, 4);
    EXPECT_EQ(clock.sleeps.size(), 3u) << "the limiter stays the draw hook";

    render::SetLimiterClock(previous_clock);
    render::SetDrawHookSlot(previous_slot);
    SetGameDrawTarget(previous_target);
    options.MaxFps = saved_fps;
    foundation::SetLogRawHook(nullptr);
}

}  // namespace
}  // namespace tdm::game
