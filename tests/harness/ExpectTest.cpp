// The expectation commands: one counted PASS or FAILED line each.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HarnessLog.h"
#include "harness/probes/Expect.h"
#include "harness/probes/LogWatch.h"
#include "harness/probes/ProbeRegistry.h"

namespace tdm::test {
namespace {

// Names that no table row holds, so that the family answers them.
double cash = 0;
// These inputs live at namespace scope because WorldFamily is installed as a plain function
// pointer and can carry no state of its own. The test sets both before each command.
double hour = 0;
bool WorldFamily(std::string_view name, double& value) {
    if (name == "purse") {
        value = cash;
        return true;
    }
    if (name == "tide") {
        value = hour;
        return true;
    }
    // Declining a name does not end the lookup: "logged" is refused here, yet "expect logged 4"
    // passes on the value reported in the log.
    return false;
}

struct ExpectCase {
    double cash;
    double hour;
    std::vector<std::string> command;  // name, then arguments
    std::string line;
};

TEST(Expect, EachCommandLogsOneCountedLine) {
    // With a tolerance of 5, 995.5 is 4.5 away from 1000 and passes, while 994.9 is 5.1 away and
    // fails. A tolerance of "0.5x" still counts as 0.5, but an expected value of "12a" is refused.
    // Range ends are inclusive, so 12 lies in [8, 12]. "nan" is accepted as a number but equals
    // nothing. expect-last does not ask the family, hence the missing purse.
    const std::vector<ExpectCase> cases{
        {1000, 0, {"expect", "purse", "1000"}, "autotest: PASS purse (1000)"},
        {995.5, 0, {"expect", "purse", "1000"}, "autotest: FAILED purse (oczekiwano 1000, jest 995.5)"},
        {995.5, 0, {"expect", "purse", "1000", "5"}, "autotest: PASS purse (995.5)"},
        {994.9, 0, {"expect", "purse", "1000", "5"}, "autotest: FAILED purse (oczekiwano 1000, jest 994.9)"},
        {999.6, 0, {"expect", "purse", "1000", "0.5x"}, "autotest: PASS purse (999.6)"},
        {999.6, 0, {"expect", "purse", "1000", "x"}, "autotest: FAILED purse (oczekiwano 1000, jest 999.6)"},
        {0, 12, {"expect-range", "tide", "8", "12"}, "autotest: PASS tide (12)"},
        {0, 12.5, {"expect-range", "tide", "8", "12"}, "autotest: FAILED tide (oczekiwano [8, 12], jest 12.5)"},
        {0, 12, {"expect-range", "tide", "8"}, "autotest: FAILED tide (invalid number)"},
        {0, 0, {"expect", "purse"}, "autotest: FAILED expect (missing arguments)"},
        {0, 0, {"expect", "nothing-here", "1"}, "autotest: FAILED nothing-here (missing value)"},
        {0, 0, {"expect", "logged", "4"}, "autotest: PASS logged (4)"},
        {0, 0, {"expect", "purse", "12a"}, "autotest: FAILED purse (invalid number)"},
        {0, 0, {"expect", "purse", "nan"}, "autotest: FAILED purse (oczekiwano nan, jest 0)"},
        {0, 0, {"expect-last", "purse", "0"}, "autotest: FAILED purse (missing value)"},
        {0, 0, {"expect-last-range", "a", "2", "3"}, "autotest: PASS a (3)"},
        {0, 0, {"expect-same", "a", "b", "0.001"}, "autotest: PASS a == b (3)"},
        {0, 0, {"expect-same", "a", "b"}, "autotest: FAILED a == b (oczekiwano 3.0004, jest 3)"},
        {0, 0, {"expect-same", "a", "zz"}, "autotest: FAILED a == zz (missing value)"},
        {0, 0, {"expect-text", "TICKER_DAY", "x"},
         "autotest: FAILED expect-text (requires a key, a UTF-8 value and a loaded text table)"},
    };
    CapturedLog log;
    // The family table outlives this test, so the previous entry is kept and put back at the end;
    // otherwise later tests would still get answers from WorldFamily.
    const ProbeFamily previous = ReplaceProbeFamily(0, &WorldFamily);
    for (const ExpectCase& c : cases) {
        // Starting from zero for each row lets the checks below demand exactly one count on one
        // side and none on the other.
        ResetAutotestCounters();
        // Feeds the watch directly with the values that the expect-last and expect-same rows read.
        // The log is then emptied so that the next Take holds just the command's own output.
        AutotestLogWatch("autotest: report a=3 b=3.0004 logged=4");
        (void)log.Take();
        cash = c.cash;
        hour = c.hour;
        const std::vector<std::string> args(c.command.begin() + 1, c.command.end());
        // The result says that the command name was recognised, not that the expectation held, so
        // it is true for the FAILED rows too.
        EXPECT_TRUE(ExpectCommand(c.command[0], args));
        EXPECT_EQ(log.Take(), std::vector<std::string>{c.line});
        const bool passed = c.line.starts_with("autotest: PASS");
        EXPECT_EQ(AutotestPassedCount(), passed ? 1 : 0) << c.line;
        EXPECT_EQ(AutotestFailedCount(), passed ? 0 : 1) << c.line;
    }
    // A name this command does not handle returns false and logs nothing. Matching is
    // case-sensitive, so "Expect" is not "expect".
    EXPECT_FALSE(ExpectCommand("expect-shot", {"a", "b"}));
    EXPECT_FALSE(ExpectCommand("Expect", {"purse", "1"}));
    EXPECT_TRUE(log.Take().empty());
    ReplaceProbeFamily(0, previous);
    ResetAutotestCounters();
}

TEST(Expect, ArgNumberWritesTheLeadingNumberAndSaysWhetherItWasWhole) {
    const std::vector<std::string> args{"0x10", " 2.5", "3abc", "", "-inf"};
    double value = -1;
    // Index 5 is one past the five arguments. A missing argument leaves value untouched, so a
    // caller can preset a default.
    EXPECT_FALSE(ArgNumber(args, 5, value));
    EXPECT_EQ(value, -1);
    EXPECT_TRUE(ArgNumber(args, 0, value));
    EXPECT_EQ(value, 16);
    EXPECT_TRUE(ArgNumber(args, 1, value));
    EXPECT_EQ(value, 2.5);
    // The 3 is written even though the result is false, so a caller that ignores the result still
    // gets the leading number.
    EXPECT_FALSE(ArgNumber(args, 2, value));
    EXPECT_EQ(value, 3);
    // Unlike a missing argument, an empty one does overwrite value: the 3 from the previous call
    // becomes 0.
    EXPECT_FALSE(ArgNumber(args, 3, value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(ArgNumber(args, 4, value));
    EXPECT_TRUE(std::isinf(value));
}

}  // namespace
}  // namespace tdm::test
