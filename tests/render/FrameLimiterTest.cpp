/*
 * Drives the frame limiter on a fake clock, so that sleeps, deadlines and reports can be checked
 * to the nanosecond without waiting. Each frame runs its drawing callback, which moves the clock
 * forward, and the limiter then sleeps to the end of the slot or deals with the lateness. A
 * schedule opens when the first drawing ends and restarts when a frame falls too far behind. The
 * last test installs the limiter through the process-wide draw hook and clock, which it must put
 * back afterwards.
 */
#include "render/FrameLimiter.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/LaunchOptions.h"
#include "foundation/Log.h"
#include "render/fakes/FakeFrameServices.h"
#include "support/TestSupport.h"

namespace tdm::render {
namespace {

class FrameLimiterTest : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::SetLogRawHook([this](const char* message) { log.emplace_back(message); });
    }
    void TearDown() override { foundation::SetLogRawHook(nullptr); }

    // A frame whose drawing takes `work` ns on the fake clock.
    void Frame(FrameLimiter& limiter, std::uint64_t work) {
        // The callback has no captures, so the clock and the time to add reach it through the game
        // pointer. The job lives on this stack frame, which is enough because the drawing happens
        // inside the call to Frame.
        struct Work {
            fakes::FakeLimiterClock* clock;
            std::uint64_t ns;
        } job{&clock, work};
        limiter.Frame([](void* game) {
            auto* w = static_cast<Work*>(game);
            w->clock->now += w->ns;
        }, &job);
    }

    fakes::FakeLimiterClock clock;
    std::vector<std::string> log;
};

TEST_F(FrameLimiterTest, PeriodsComeFromTheFrameRate) {
    // Periods are whole nanoseconds, rounded down: 1000000000 / 60 is 16666666.67 and gives
    // 16666666.
    EXPECT_EQ(FrameLimiter(clock, 60, false).period(), 16666666u);
    EXPECT_EQ(FrameLimiter(clock, 7, false).period(), 142857142u);
    // The third argument says whether the run is scripted, which shortens the report window from
    // 30 seconds to 3.
    EXPECT_EQ(FrameLimiter(clock, 60, false).report_seconds(), 30);
    EXPECT_EQ(FrameLimiter(clock, 60, true).report_seconds(), 3);
}

TEST_F(FrameLimiterTest, LateFramesKeepOrRestartTheSchedule) {
    // Each frame: its drawing time in periods (tenths), then what the limiter did.
    struct Case {
        int work_tenths;
        std::uint64_t sleep_tenths;  // 0: no sleep
        // Deadlines count from the end of the first drawing, and lateness is a running total,
        // which is why the last row still expects 15.
        std::uint64_t deadline_tenths;
        std::uint64_t lateness_tenths;
    };
    constexpr std::uint64_t p = 100000000;  // 10 fps: a period of 0.1 s, a tenth of 10 ms
    constexpr std::uint64_t tenth = p / 10;
    const Case frames[] = {
        {3, 10, 10, 0},   // the first frame opens the schedule after its drawing: a whole slot
        {3, 7, 20, 0},    // on time: sleeps to the end of its slot
        {15, 0, 30, 0},   // half a period past its slot: no sleep, the phase stays
        {20, 0, 55, 15},  // one and a half periods past: restarts at that moment, 1.5 periods lost
        {4, 6, 65, 15},   // the new schedule holds
    };
    FrameLimiter limiter(clock, 10, false);
    clock.now = 1000;
    const std::uint64_t start = 1000 + 3 * tenth;  // the first frame's end opens the schedule
    int index = 0;
    // In tenths from the start, frame 2 ends drawing at 13 and sleeps 7 to reach 20. Frame 3 ends
    // at 35, 5 past its slot at 30, and keeps that deadline. Frame 4 ends at 55, 15 past its slot
    // at 40, so the deadline moves to 55. Frame 5 ends at 59 and sleeps 6 to reach 65.
    for (const Case& c : frames) {
        const std::size_t sleeps = clock.sleeps.size();
        Frame(limiter, c.work_tenths * tenth);
        EXPECT_EQ(limiter.deadline(), start + c.deadline_tenths * tenth) << index;
        // A late frame must make no sleep call at all, not one of length zero.
        if (c.sleep_tenths == 0) {
            EXPECT_EQ(clock.sleeps.size(), sleeps) << index;
        } else {
            ASSERT_EQ(clock.sleeps.size(), sleeps + 1) << index;
            EXPECT_EQ(clock.sleeps.back(), c.sleep_tenths * tenth) << index;
        }
        EXPECT_EQ(limiter.lateness(), c.lateness_tenths * tenth) << index;
        ++index;
    }
    EXPECT_EQ(limiter.frames(), 5);
    // Five frames at 10 fps end far short of the 30 second window, so nothing is reported yet.
    EXPECT_TRUE(log.empty());
}

TEST_F(FrameLimiterTest, ReportsEveryWindowWithTheTestLineOnlyWhenScripted) {
    struct Case {
        bool scripted;
        int fps;
        int frames;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {true, 60, 181, {"frame limiter: 60.0 FPS",
                         "autotest: limiter-report limiter-n=1 limiter-fps=60.0 limiter-paced-fps=60.0"}},
        {false, 60, 1801, {"frame limiter: 60.0 FPS"}},
        {false, 60, 1800, {}},
        {true, 7, 22, {"frame limiter: 7.0 FPS",
                       "autotest: limiter-report limiter-n=1 limiter-fps=7.0 limiter-paced-fps=7.0"}},
    };
    // The frame counts sit just around a window's end. Because the period is rounded down, 1800
    // frames at 60 fps last 29.9999988 s and report nothing, while frame 1801 completes the 30
    // seconds.
    for (const Case& c : cases) {
        log.clear();
        clock.now = 1;
        FrameLimiter limiter(clock, c.fps, c.scripted);
        for (int i = 0; i < c.frames; ++i) {
            Frame(limiter, 1000);
        }
        EXPECT_EQ(log, c.lines) << c.fps << " " << c.frames;
        // reports() counts the windows that wrote an autotest line: the unscripted case logs its
        // rate and still expects 0.
        EXPECT_EQ(limiter.reports(), c.lines.size() == 2 ? 1 : 0);
    }
}

TEST_F(FrameLimiterTest, ThePacedRateLeavesOutTheTimeLostToLateFrames) {
    FrameLimiter limiter(clock, 10, true);
    // The first ten frames take 1.0 s, and frame 10 ends at 2.1 s, 1.0 s past its slot at 1.1 s.
    // Twenty frames fill the 3.0 s window: 20 / 3.0 gives 6.7, and 20 / (3.0 - 1.0) gives 10.0.
    // The other ten fall into the next window.
    for (int i = 0; i < 30; ++i) {
        Frame(limiter, i == 10 ? 1100000000 : 0);  // one frame 1.1 s long: 1.0 s is lost
    }
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "autotest: limiter-report limiter-n=1 limiter-fps=6.7 limiter-paced-fps=10.0");
    EXPECT_EQ(limiter.lateness(), 0u);  // a new window
}

TEST_F(FrameLimiterTest, InstallationWrapsTheGameDrawOnce) {
    fakes::FakeDrawHookSlot slot;
    foundation::LaunchOptions& options = foundation::GetLaunchOptions();
    const std::int32_t saved_fps = options.MaxFps;
    test::ScopedEnv script("TDM_SCRIPT");
    // Unset so that a value inherited from the environment cannot affect the installation.
    script.Unset();

    options.MaxFps = 50;
    EXPECT_FALSE(InstallFrameLimiter()) << "no game core";
    options.MaxFps = 0;
    DrawHookSlot* previous = SetDrawHookSlot(&slot);
    // A rate of zero or below counts as success although no hook is installed, as the install
    // count shows.
    EXPECT_TRUE(InstallFrameLimiter());
    EXPECT_EQ(slot.installs, 0);
    options.MaxFps = -3;
    EXPECT_TRUE(InstallFrameLimiter());
    options.MaxFps = 50;
    fakes::FakeLimiterClock process_clock;
    LimiterClock* previous_clock = SetLimiterClock(&process_clock);
    ASSERT_TRUE(InstallFrameLimiter());
    ASSERT_NE(slot.hook, nullptr);
    int draws = 0;
    slot.hook(&draws);
    slot.hook(&draws);
    EXPECT_EQ(draws, 2);
    // At 50 fps a period is 20000000 ns. The first frame sleeps a whole one too, since the
    // schedule opens after its drawing.
    EXPECT_EQ(process_clock.sleeps, (std::vector<std::uint64_t>{20000000, 20000000}));
    EXPECT_FALSE(InstallFrameLimiter()) << "a draw hook is installed already";

    // Every call logs its rate line, including the first and the last, which return false.
    EXPECT_EQ(log, (std::vector<std::string>{"frame limiter: 50 FPS (SDL time)", "frame limiter: MaxFps=0, unlimited",
                                             "frame limiter: MaxFps=0, unlimited",
                                             "frame limiter: 50 FPS (SDL time)",
                                             "frame limiter: 50 FPS (SDL time)"}));
    // The clock and the slot are locals of this test, so the process-wide pointers must be
    // restored before they go out of scope.
    SetLimiterClock(previous_clock);
    SetDrawHookSlot(previous);
    options.MaxFps = saved_fps;
}

}  // namespace
}  // namespace tdm::render
