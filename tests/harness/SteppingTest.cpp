// "await" through the run loop on a fake clock, "step" and the boot and
// speed commands where the game or the world they need is missing, the
// frame tick's heartbeat and the hang limit.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "HarnessLog.h"
#include "foundation/StaticTables.h"
#include "harness/probes/LogWatch.h"
#include "harness/probes/ProbeRegistry.h"
#include "harness/runner/Boot.h"
#include "harness/runner/Dispatcher.h"
#include "harness/runner/Heartbeat.h"
#include "harness/runner/RunState.h"
#include "harness/runner/ScriptParser.h"
#include "harness/runner/Stepping.h"

namespace tdm::test {
namespace {

using Lines = std::vector<std::string>;

// Time stands still unless a test adds to this value, so the milliseconds in the expected messages
// are exact.
std::int64_t step_now = 1000;
std::int64_t StepClock() { return step_now; }

// A probe family answering "v" once it holds a value.
std::optional<double> family_v;
// Returning false means the name is not answered, which covers both another name and "v" while it
// has no value. The output is written only on success.
bool VFamily(std::string_view name, double& value) {
    if (name != "v" || !family_v) {
        return false;
    }
    value = *family_v;
    return true;
}

// Swaps in the fake clock and the "v" family around each test. A test loads a script with Load,
// then runs it one update at a time with Frame, which returns just the lines that update logged.
class Stepping : public ::testing::Test {
protected:
    void SetUp() override {
        previous_clock_ = SetHarnessClock(&StepClock);
        // The replaced family in slot 0 is handed back here and must be restored in TearDown,
        // since the slot outlives the test.
        previous_family_ = ReplaceProbeFamily(0, &VFamily);
        family_v.reset();
        step_now = 1000;
        ResetAutotestCounters();
        // Await progress is held outside RunState, so replacing the RunState alone would not clear
        // it; it is reset before and after each test.
        ResetAwaitState();
    }
    void TearDown() override {
        SetHarnessClock(previous_clock_);
        ReplaceProbeFamily(0, previous_family_);
        test::Run() = RunState{};
        ResetAutotestCounters();
        ResetAwaitState();
    }
    void Load(std::string_view text) {
        ParsedScript parsed;
        ParseScriptText(text, false, parsed);
        BeginScript("t.txt", std::move(parsed));
        (void)log_.Take();
    }
    Lines Frame() {
        HarnessUpdate(nullptr);
        return log_.Take();
    }

    CapturedLog log_;
    HarnessClock previous_clock_ = nullptr;
    ProbeFamily previous_family_ = nullptr;
};

TEST_F(Stepping, FramesAreCountedFromTheAwaitsFirstEvaluation) {
    // The await is first evaluated in the same update that logs "a", at 1000. The next three
    // updates run at 1007, 1014 and 1014, so it is met in the fourth update with 3 frames and 14
    // ms.
    Load("log a\nawait frames 3 500\nlog b\nquit\n");
    EXPECT_EQ(Frame(), Lines{"autotest: a "});
    step_now += 7;
    EXPECT_EQ(Frame(), Lines{});
    step_now += 7;
    EXPECT_EQ(Frame(), Lines{});
    const Lines last = Frame();
    ASSERT_GE(last.size(), 2u);
    EXPECT_EQ(last[0], "autotest: await frames 3 met after 14 ms, 3 frames");
    EXPECT_EQ(last[1], "autotest: b ");
    EXPECT_TRUE(AutotestCompleted());
}

TEST_F(Stepping, ATimedOutAwaitAbortsTheRun) {
    Load("await gameplay 500\nlog never\nquit\n");
    EXPECT_EQ(Frame(), Lines{});
    // The limit is inclusive: at 499 ms the await still waits, at exactly 500 ms it fails. The two
    // updates after the first evaluation are the "2 frames" of the message.
    step_now += 499;
    EXPECT_EQ(Frame(), Lines{});
    step_now += 1;
    EXPECT_EQ(Frame(), (Lines{"autotest: FAILED await gameplay (timeout after 500 ms, 2 frames)",
                              "autotest: aborted summary passed=0 failed=1"}));
    EXPECT_TRUE(AutotestEnded());
    EXPECT_FALSE(AutotestCompleted());
    // The aborted run stays silent, so the log command after the await is never reached.
    EXPECT_EQ(Frame(), Lines{});
}

TEST_F(Stepping, AProbeAwaitWaitsForItsValueAndAnUnansweredNameForTheTimeout) {
    Load("await v >= 1000 2000\nawait nobody == 1 2000\nquit\n");
    // One below the threshold keeps the first await waiting; 1000 meets it, as the comparison
    // includes equality.
    family_v = 999;
    EXPECT_EQ(Frame(), Lines{});
    family_v = 1000;
    step_now += 5;
    EXPECT_EQ(Frame(), Lines{"autotest: await v >= 1000 met after 5 ms, 1 frames"});
    // The second await starts in the update that met the first, at 1005. At 3004 it has waited
    // 1999 ms, and at 3005 it reaches its 2000 ms limit. An unknown probe name is therefore a
    // wait, not an immediate error.
    step_now += 1999;
    EXPECT_EQ(Frame(), Lines{});
    step_now += 1;
    const Lines lines = Frame();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "autotest: FAILED await nobody == 1 (timeout after 2000 ms, 2 frames)");
}

TEST_F(Stepping, AwaitsThatCannotBeEvaluatedAbortAtOnce) {
    // Unlike a condition that is merely not yet true, these fail in the first update: no
    // condition, a single "=" as operator, a timeout one above the limit, and a timeout of nan. A
    // plain greater-than check would let nan through, because comparisons with it are false.
    const struct {
        const char* script;
        Lines lines;
    } cases[] = {
        {"await\nlog never\n", {"autotest: FAILED await (missing condition)", "autotest: aborted summary passed=0 failed=1"}},
        {"await v = 3\nlog never\n",
         {"autotest: FAILED await v (unrecognized condition)", "autotest: aborted summary passed=0 failed=1"}},
        {"await frames 2 3600001\nlog never\n",
         {"autotest: FAILED await: timeout '3600001' is above 3600000 ms (t.txt line 1)",
          "autotest: aborted summary passed=0 failed=1"}},
        {"await v >= 1 nan\nlog never\n",
         {"autotest: FAILED await: timeout 'nan' is above 3600000 ms (t.txt line 1)",
          "autotest: aborted summary passed=0 failed=1"}},
    };
    for (const auto& c : cases) {
        // Without this the failure count would add up over the cases and the second summary would
        // no longer say failed=1.
        ResetAutotestCounters();
        Load(c.script);
        EXPECT_EQ(Frame(), c.lines) << c.script;
        EXPECT_TRUE(AutotestEnded()) << c.script;
    }
}

TEST_F(Stepping, AnHourAwaitWithoutAWorldWaitsUntilItsTimeout) {
    Load("await hour 9 100\n");
    EXPECT_EQ(Frame(), Lines{});
    // The hour condition has no world to read, which counts as not yet met; the await ends only by
    // its 100 ms limit.
    step_now += 100;
    EXPECT_EQ(Frame(), (Lines{"autotest: FAILED await hour 9 (timeout after 100 ms, 1 frames)",
                              "autotest: aborted summary passed=0 failed=1"}));
}

TEST_F(Stepping, StepWithoutAGameStateOrPositiveNumbersFails) {
    // In "step 100" the numbers are fine and only the game state is lacking. An omitted count
    // reads as 0 and an omitted dt as 1/60, printed as 0.0166667. The twenty-digit count does not
    // fit in 64 bits and must be refused, not wrapped to a small number.
    const struct {
        const char* script;
        const char* line;
    } cases[] = {
        {"step 100", "autotest: FAILED step 100 0.0166667 (needs a game state and positive count/dt)"},
        {"step 0", "autotest: FAILED step 0 0.0166667 (needs a game state and positive count/dt)"},
        {"step", "autotest: FAILED step 0 0.0166667 (needs a game state and positive count/dt)"},
        {"step 5 0", "autotest: FAILED step 5 0 (needs a game state and positive count/dt)"},
        {"step 5 -0.5", "autotest: FAILED step 5 -0.5 (needs a game state and positive count/dt)"},
        {"step 5 nan", "autotest: FAILED step 5 nan (needs a game state and positive count/dt)"},
        {"step 1000001", "autotest: FAILED step: count '1000001' is above 1000000 (t.txt line 1)"},
        {"step 99999999999999999999 1", "autotest: FAILED step: count '99999999999999999999' is above 1000000 (t.txt line 1)"},
    };
    for (const auto& c : cases) {
        Load(std::string(c.script) + "\nlog next\n");
        // Two updates are joined, so the test does not depend on which of them runs the log
        // command. That "next" appears at all shows that a failed step, unlike a failed await,
        // lets the script go on.
        Lines lines = Frame();
        EXPECT_FALSE(test::Run().stepped);
        for (const std::string& line : Frame()) {
            lines.push_back(line);
        }
        EXPECT_EQ(lines, (Lines{c.line, "autotest: next "})) << c.script;
    }
}

TEST_F(Stepping, TheFrameTickBeatsTheWatchdogAndSettlesOnlyInGameplay) {
    // Both counters keep running across tests, so only the differences are checked.
    const std::uint32_t before = ProgressCount();
    const std::uint64_t frames = AutotestFrameCount();
    HarnessFrameTick();
    HarnessFrameTick();
    EXPECT_EQ(ProgressCount(), before + 2);
    EXPECT_EQ(AutotestFrameCount(), frames + 2);
    // The tick makes its calling thread the one the watchdog watches.
    EXPECT_EQ(WatchedThread(), std::this_thread::get_id());
    EXPECT_EQ(SettledFrames(), 0) << "no game core";
}

TEST_F(Stepping, TheHangLimitIsExchangedWithAHeartbeat) {
    const std::uint32_t before = ProgressCount();
    const std::int32_t kept = HangLimitMs();
    // Setting a limit returns the one it replaces, which lets a caller raise it for a while and
    // give it back.
    EXPECT_EQ(SetHangLimit(120000), static_cast<std::uint32_t>(kept));
    EXPECT_EQ(HangLimitMs(), 120000);
    // The argument is unsigned but the limit is stored signed, so a value above INT32_MAX is held
    // at INT32_MAX instead of turning negative.
    EXPECT_EQ(SetHangLimit(0xFFFFFFFFu), 120000u);
    EXPECT_EQ(HangLimitMs(), INT32_MAX) << "kept in the signed range";
    EXPECT_EQ(SetHangLimit(static_cast<std::uint32_t>(kept)), static_cast<std::uint32_t>(INT32_MAX));
    // Each of the three SetHangLimit calls counts as progress, so a changed limit is measured from
    // the moment of the change.
    EXPECT_EQ(ProgressCount(), before + 3);
}

TEST_F(Stepping, BootAndSpeedCommandsNeedTheirGameAndWorld) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* line;
    } cases[] = {
        {"boot-gameplay", {}, "autotest: FAILED boot-gameplay (no game object)"},
        {"boot-gameplay", {"last"}, "autotest: FAILED boot-gameplay (no game object)"},
        {"next-state", {"1"}, "autotest: FAILED next-state (needs a game and one state index 0..6)"},
        {"world-script-change", {"STATE_A"}, "autotest: FAILED world-script-change (needs a world and one state name)"},
        {"speed", {"2"}, "autotest: FAILED speed (needs a world and one argument)"},
        {"speed-level", {"1"}, "autotest: FAILED speed-level (needs a world and one argument)"},
    };
    for (const auto& c : cases) {
        // True means the name was recognised, not that the command succeeded; the failure shows
        // only in the log.
        EXPECT_TRUE(BootCommand(c.name, c.args)) << c.name;
        EXPECT_EQ(log_.Take(), Lines{c.line}) << c.name;
    }
    // Names must match in full: neither a shorter nor a longer name is taken, and the dispatcher
    // can tell that it is not a boot command.
    EXPECT_FALSE(BootCommand("boot", {}));
    EXPECT_FALSE(BootCommand("speeds", {}));
    EXPECT_EQ(BootedScenarioNumber(), 0);
}

TEST_F(Stepping, TheSpeedTableNeedsNoWorld) {
    // Restores the table's defaults first, as the expected line prints its three values.
    foundation::ResetSpeedTable();
    EXPECT_TRUE(BootCommand("speed-table", {"ignored"}));
    EXPECT_EQ(log_.Take(), Lines{"autotest: speed-table speedTable0=1 speedTable1=2 speedTable2=8"});
}

}  // namespace
}  // namespace tdm::test
