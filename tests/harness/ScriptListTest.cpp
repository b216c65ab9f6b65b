// A headless script list moving on: counts reset per script, an unreadable
// script refused with its path, refused commands reported and ending the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HarnessLog.h"
#include "context/commands/CommandQueue.h"
#include "harness/probes/LogWatch.h"
#include "harness/probes/WorldField.h"
#include "harness/runner/RunState.h"
#include "harness/runner/ScriptParser.h"

namespace tdm::test {
namespace {

using Lines = std::vector<std::string>;
// Folder of the script files, set by the build as a macro. Expected paths below are built from it
// too, so they hold wherever the tree is checked out.
const std::filesystem::path kListDir = TDM_HARNESS_SCRIPT_DIR;

// Each read a second later: every timed wait is over by the next frame.
std::int64_t seconds_clock = 0;
std::int64_t SecondsClock() { return seconds_clock += 1000; }

// Walks a list of three entries whose second file does not exist, calling the runner's own steps
// by hand: read the list, parse the first script, begin it, run its frames, then move on twice.
TEST(ScriptList, AnUnreadableScriptIsRefusedAndTheListGoesOn) {
    CapturedLog log;
    RunState& run = test::Run();
    // RunState is shared by the tests in this program, so each test here starts from a fresh one
    // and puts a fresh one back at its end.
    run = RunState{};
    run.headless = true;
    ASSERT_TRUE(ReadScriptList(kListDir / "missing_second.list", run.scripts));
    EXPECT_EQ(ScriptListSize(), 3u);
    ParsedScript first;
    ASSERT_TRUE(ParseScriptFile(run.scripts[0], true, first));
    BeginScript(run.scripts[0], std::move(first));
    EXPECT_EQ(RefuseInHeadless(), 0u);
    const HarnessClock previous = SetHarnessClock(&SecondsClock);
    // The cap of ten frames keeps a script that never ends from looping forever; the completion
    // check below then fails instead.
    for (int frame = 0; frame < 10 && !AutotestEnded(); ++frame) {
        HarnessUpdate(nullptr);
    }
    // Put back before the next ASSERT, which returns from the test on failure and would otherwise
    // leave the fake clock in place for later tests.
    SetHarnessClock(previous);
    EXPECT_TRUE(AutotestCompleted());
    EXPECT_EQ(AutotestPassedCount(), 3);
    (void)log.Take();

    // Moving on succeeds even though the file cannot be opened: the entry becomes the current
    // script and the run is still open. Only RefuseInHeadless counts the failure and ends it.
    ASSERT_TRUE(RunNextListedScript());
    EXPECT_EQ(CurrentScriptPath(), kListDir / "missing.txt");
    EXPECT_EQ(AutotestPassedCount(), 0);
    EXPECT_FALSE(AutotestEnded());
    EXPECT_EQ(RefuseInHeadless(), 1u);
    const std::string path = PathToUtf8(kListDir / "missing.txt");
    EXPECT_EQ(log.Take(), (Lines{"autotest: cannot open script " + path,
                                 "autotest: FAILED headless refuses the unreadable script " + path +
                                     ": input, frames, renderer state, GUI, audio and window need the hidden game",
                                 "autotest: aborted summary passed=0 failed=1"}));
    EXPECT_TRUE(AutotestEnded());
    EXPECT_FALSE(AutotestCompleted());
    EXPECT_EQ(AutotestFailedCount(), 1);

    ASSERT_TRUE(RunNextListedScript());
    // The failure of the second script does not carry over: the count goes from 1 back to 0 and
    // the ended flag is cleared.
    EXPECT_EQ(AutotestFailedCount(), 0);
    EXPECT_FALSE(AutotestEnded());
    // All three entries have been used, so there is nothing left to move to.
    EXPECT_FALSE(RunNextListedScript());
    run = RunState{};
    ResetAutotestCounters();
}

TEST(ScriptList, HeadlessRefusalsRunNothingAndEndTheRun) {
    CapturedLog log;
    test::Run() = RunState{};
    ParsedScript parsed;
    ASSERT_TRUE(ParseScriptFile(kListDir / "refusals.txt", true, parsed));
    BeginScript(kListDir / "refusals.txt", std::move(parsed));
    (void)log.Take();
    // Refused commands are kept apart from the runnable ones, so no frame could execute them.
    EXPECT_TRUE(test::Run().commands.empty());
    EXPECT_EQ(RefuseInHeadless(), 6u);
    const Lines lines = log.Take();
    // An ASSERT, because the lines are indexed below. Six refusals and one summary make seven
    // lines: index 3 is the fourth refusal and index 6 the summary.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[3], "autotest: FAILED headless refuses `expect map-hash-lo` (line 5): input, frames, renderer "
                        "state, GUI, audio and window need the hidden game");
    EXPECT_EQ(lines[6], "autotest: aborted summary passed=0 failed=6");
    EXPECT_TRUE(AutotestEnded());
    test::Run() = RunState{};
    ResetAutotestCounters();
}

// Each listed script starts with the command queue's counts at zero, as it
// starts with its own pass and fail counts.
TEST(ScriptList, MovingOnZeroesTheCommandQueueCounts) {
    CapturedLog log;
    RunState& run = test::Run();
    run = RunState{};
    run.headless = true;
    ASSERT_TRUE(ReadScriptList(kListDir / "missing_second.list", run.scripts));
    ParsedScript first;
    ASSERT_TRUE(ParseScriptFile(run.scripts[0], true, first));
    BeginScript(run.scripts[0], std::move(first));
    game::CommandQueue& queue = game::CommandQueue::Get();
    queue.Push(game::commands::SetPaused{true});
    queue.ApplyFrame(game::FrameFacts{}, nullptr);
    // Proves the count was not zero beforehand; without it the zero checks after moving on would
    // pass even if nothing was reset.
    ASSERT_EQ(queue.GetReport().dropped, 1u) << "a command pushed outside a world is dropped";
    ASSERT_TRUE(RunNextListedScript());
    const game::CommandQueueReport report = queue.GetReport();
    EXPECT_EQ(report.dropped, 0u);
    EXPECT_EQ(report.applied, 0u);
    EXPECT_EQ(report.rejected, 0u);
    run = RunState{};
    ResetAutotestCounters();
}

TEST(ScriptList, WorldFieldsReadNothingWithoutAWorld) {
    const ProbeReader cash = WorldField(&world::Finances::income_today);
    const ProbeReader paused = WorldField(&world::Clock::paused);
    // A marker value: a reader that returns false must also leave its output alone, so -7 has to
    // survive both calls.
    double value = -7;
    EXPECT_FALSE(cash(value));
    EXPECT_FALSE(paused(value));
    EXPECT_EQ(value, -7);
}

}  // namespace
}  // namespace tdm::test
