// The run loop and the dispatcher on fakes: the clock, the input, the
// handlers, the hang-limit hook and the chained game update.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "HarnessLog.h"
#include "fakes/FakeScriptInput.h"
#include "foundation/HangLimit.h"
#include "harness/probes/LogWatch.h"
#include "harness/runner/Dispatcher.h"
#include "harness/runner/RunState.h"
#include "harness/runner/ScriptParser.h"

namespace tdm::test {
namespace {

using Lines = std::vector<std::string>;

// Milliseconds that stand still until a test writes them, so waits are decided without sleeping.
// It outlives a single test, hence the reset in SetUp.
std::int64_t fake_now = 1000;
std::int64_t FakeClock() { return fake_now; }
int game_updates = 0;
void CountGameUpdate(game::Game*) { ++game_updates; }

std::vector<std::uint32_t> hang_limits;
// The returned 20000 plays the part of the limit in force before the call. It comes back as the
// argument of the second call of each pair, which is how the test tells a restore from a raise.
std::uint32_t RecordHangLimit(std::uint32_t limit) {
    hang_limits.push_back(limit);
    return 20000;
}

// Returning false means "not mine", so the dispatcher goes on to the other handlers and "log"
// still works while this one is in place.
bool Throwing(std::string_view name, const std::vector<std::string>&) {
    if (name == "boom") {
        throw std::runtime_error("the handler broke");
    }
    return false;
}

// Drives the run loop one frame at a time: Load replaces the running script, Frame runs one update
// and hands back just the lines of that update. The run state, the clock and the input pointer are
// shared by the whole process, so SetUp and TearDown put them back around each test.
class Dispatcher : public ::testing::Test {
protected:
    void SetUp() override {
        previous_clock_ = SetHarnessClock(&FakeClock);
        fake_now = 1000;
        game_updates = 0;
        // The counter ignores its argument, which lets Frame pass a null game.
        test::Run().chained = &CountGameUpdate;
        ResetAutotestCounters();
    }
    void TearDown() override {
        SetHarnessClock(previous_clock_);
        // A test's fake input is a local of the test body and is already gone here, so the pointer
        // to it has to be dropped.
        SetScriptInput(nullptr);
        // A fresh state also takes away the chained update, the pending shot and the setUp flag.
        test::Run() = RunState{};
        ResetAutotestCounters();
    }
    // Whatever starting the script logs is thrown away, so the next Frame shows the commands'
    // lines alone. A test may load a second script over the first.
    void Load(std::string_view text) {
        ParsedScript parsed;
        ParseScriptText(text, false, parsed);
        BeginScript("s.txt", std::move(parsed));
        (void)log_.Take();
    }
    Lines Frame() {
        HarnessUpdate(nullptr);
        return log_.Take();
    }

    CapturedLog log_;
    HarnessClock previous_clock_ = nullptr;
};

// "wait 0" and a bare "wait" both end the pass, so b and c each need a frame of their own. "wait
// 50 3" starts at 1000 and needs both the time 1050 and three frames.
TEST_F(Dispatcher, WaitsEndThePassAndBothDeadlinesHold) {
    Load("log a\nwait 0\nlog b\nwait\nlog c\nwait 50 3\nlog d\n");
    EXPECT_EQ(Frame(), Lines{"autotest: a "});
    EXPECT_EQ(Frame(), Lines{"autotest: b "});
    EXPECT_EQ(Frame(), Lines{"autotest: c "});
    fake_now += 60;  // the time has passed, two of the three frames have not
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(Frame(), Lines{});
    // The clock goes back on purpose: the time is compared anew in each frame, so having been past
    // 1050 earlier does not count.
    fake_now = 1049;  // three frames, but not 50 ms
    EXPECT_EQ(Frame(), Lines{});
    fake_now = 1050;
    EXPECT_EQ(Frame(), Lines{"autotest: d "});
    // One chained update per Frame call: the game keeps running in the three frames where the
    // script only waits.
    EXPECT_EQ(game_updates, 7);
    // Running out of lines does not end the run; this script has no "quit".
    EXPECT_FALSE(AutotestEnded());
}

TEST_F(Dispatcher, BasicCommandsReachTheInputAndLogTheirLines) {
    fakes::FakeScriptInput input;
    input.hasGui = false;
    Load("down\nup\ndown 1\nup 1\nmove 10 -20\nres 640 480\nlog\nlog a b\n");
    // A missing input gives a plain notice without FAILED, and the pass carries on with the next
    // command.
    EXPECT_EQ(Frame(), (Lines{"autotest: down - no input yet", "autotest: up - no input yet",
                              "autotest: down - no input yet", "autotest: up - no input yet",
                              "autotest: move - no input yet", "autotest: res - no GUI manager yet", "autotest: ",
                              "autotest: a b "}));
    SetScriptInput(&input);
    Load("down\nup\ndown 1\nup 1\nmove 10 -20\nres 640 480\n");
    EXPECT_EQ(Frame(), Lines{"autotest: res - no GUI manager yet"});
    // The "res" call is recorded although its line reports no GUI manager: the command reaches the
    // input first, and the input's answer decides the line.
    EXPECT_EQ(input.calls,
              (Lines{"down left", "up left", "down right", "up right", "move 10 -20", "res 640 480"}));
    input.hasGui = true;
    Load("res 800 600\nshot\nshot sub/name\n");
    EXPECT_EQ(Frame(), Lines{});
    // Both shots ran in one pass, and the later name is the one left pending.
    EXPECT_EQ(test::Run().pendingShot, "sub/name");
}

// "quit" writes the summary and marks the run completed but does not cut the pass short: "after"
// still runs in that frame, and "later" runs in the next one.
TEST_F(Dispatcher, CommandsAfterQuitRunUntilOneWaits) {
    Load("log x=1\nquit\nlog after\nwait\nlog later\n");
    test::Run().setUp = true;
    EXPECT_EQ(AutotestExitCode(), 5);  // not completed yet
    EXPECT_EQ(Frame(), (Lines{"autotest: x=1 ", "autotest: summary passed=0 failed=0", "autotest: completed",
                              "autotest: after "}));
    EXPECT_TRUE(AutotestEnded());
    EXPECT_TRUE(AutotestCompleted());
    EXPECT_EQ(Frame(), Lines{"autotest: later "});
    EXPECT_EQ(AutotestExitCode(), 0);
}

TEST_F(Dispatcher, UnknownNamesLetterCaseAndReferencesFailWithTheirLine) {
    Load("Quit\nlog $\nlog v=$x\nlog pre=5\nlog got $pre-x $pre.\nquit\n");
    // "Quit" is not "quit", so the script runs on. A reference takes in the hyphen: $pre-x is
    // looked up as "pre-x", not as "pre" followed by "-x". Four failing lines give failed=4, and
    // the plain log line counts as no pass.
    EXPECT_EQ(Frame(), (Lines{"autotest: FAILED unrecognized command 'Quit' (s.txt line 1)",
                              "autotest: FAILED log: no value for $ (s.txt line 2)",
                              "autotest: FAILED log: no value for $x (s.txt line 3)", "autotest: pre=5 ",
                              "autotest: FAILED log: no value for $pre-x (s.txt line 5)",
                              "autotest: summary passed=0 failed=4", "autotest: completed"}));
    test::Run().setUp = true;
    EXPECT_EQ(AutotestExitCode(), 6);  // completed with failures
}

TEST_F(Dispatcher, HostileLinesLogOneLineEachAndDoNothing) {
    fakes::FakeScriptInput input;
    SetScriptInput(&input);
    ParsedScript parsed;
    ASSERT_TRUE(ParseScriptFile(std::string(TDM_HARNESS_SCRIPT_DIR) + "/hostile.txt", false, parsed));
    BeginScript("hostile.txt", std::move(parsed));
    (void)log_.Take();
    // Twelve failures in a single frame also show that a refused wait does not end the pass. The
    // line numbers tie this list to the order of lines in hostile.txt.
    EXPECT_EQ(Frame(), (Lines{
                           "autotest: FAILED wait: 'abc' is not a number (hostile.txt line 1)",
                           "autotest: FAILED wait: number '99999999999' is past 32 bits (hostile.txt line 2)",
                           "autotest: FAILED wait: longer than 3600000 (hostile.txt line 3)",
                           "autotest: FAILED wait: longer than 3600000 (hostile.txt line 4)",
                           "autotest: FAILED click: needs x and y (hostile.txt line 5)",
                           "autotest: FAILED click-client: needs x and y (hostile.txt line 6)",
                           "autotest: FAILED shot: '../outside' is not a name below the captures folder "
                           "(hostile.txt line 7)",
                           "autotest: FAILED shot: '/abs' is not a name below the captures folder (hostile.txt line 8)",
                           "autotest: FAILED down: 'x1' is not a number (hostile.txt line 9)",
                           "autotest: FAILED unrecognized command 'nosuch-command' (hostile.txt line 10)",
                           "autotest: FAILED log: no value for $ (hostile.txt line 11)",
                           "autotest: FAILED log: no value for $no-such-value (hostile.txt line 12)",
                           "autotest: summary passed=0 failed=12",
                           "autotest: completed",
                       }));
    EXPECT_TRUE(input.calls.empty());
    EXPECT_TRUE(test::Run().pendingShot.empty());
}

TEST_F(Dispatcher, LongCommandsRaiseTheHangLimitAndThrowingHandlersFailAlone) {
    hang_limits.clear();
    foundation::HangLimitHook = &RecordHangLimit;
    const CommandHandler previous = ReplaceCommandHandler(1, &Throwing);
    Load("call-drive no.such.counter 1\nlog between\nboom\nsave-tdm\nquit\n");
    const Lines lines = Frame();
    // The handler and the hook are put back before the first assertion, so a fatal one cannot
    // leave them in place for later tests.
    ReplaceCommandHandler(1, previous);
    foundation::HangLimitHook = nullptr;
    // call-drive and save-tdm are bracketed; "log" and "boom" are not.
    EXPECT_EQ(hang_limits, (std::vector<std::uint32_t>{120000, 20000, 120000, 20000}));
    // A lower bound, since the wording of the call-drive and save-tdm lines is not fixed here.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "autotest: between "), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "autotest: FAILED boom: the handler broke"), lines.end());
    // The exception costs "boom" alone: save-tdm after it is still bracketed, and "quit" still
    // completes the run.
    EXPECT_EQ(lines.back(), "autotest: completed");
}

}  // namespace
}  // namespace tdm::test
