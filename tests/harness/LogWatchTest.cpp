// The log watch under concurrent logging, later lines replacing values, and
// the reset between listed scripts.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "HarnessLog.h"
#include "foundation/Log.h"
#include "harness/probes/LogWatch.h"
#include "harness/probes/ProbeRegistry.h"

namespace tdm::test {
namespace {

// An unguarded counter would lose increments when both threads log at once; the sum must be
// exactly 2 x 10000.
TEST(LogWatch, TwoThreadsLoggingPassLinesCountEveryLine) {
    InstallAutotestLogWatch();
    ResetAutotestCounters();
    auto log_passes = [] {
        for (int i = 0; i < 10000; ++i) {
            foundation::LogPrint("autotest: PASS t n=%d", i);
        }
    };
    std::thread first(log_passes);
    std::thread second(log_passes);
    first.join();
    second.join();
    EXPECT_EQ(AutotestPassedCount(), 20000);
    EXPECT_EQ(AutotestFailedCount(), 0);
    double n = 0;
    ASSERT_TRUE(LastLoggedValue("n", n));
    // Each thread logs its numbers in rising order, so the last line overall is the final line of
    // one of them, and both end with n=9999.
    EXPECT_EQ(n, 9999);
}

// "a" goes from 1 to 2 while "count" keeps 7, since the second line does not mention it. The third
// line lacks the "autotest:" prefix, so neither its a=9 nor its PASS is taken.
TEST(LogWatch, LaterLinesReplaceValuesAndTheResetEmptiesEverything) {
    InstallAutotestLogWatch();
    ResetAutotestCounters();
    foundation::LogPrint("autotest: FAILED a=1 count=7");
    foundation::LogPrint("autotest: report a=2");
    foundation::LogPrint("other: a=9 PASS");
    CountAutotestFrame();
    double a = 0;
    ASSERT_TRUE(LastLoggedValue("a", a));
    EXPECT_EQ(a, 2);
    // A name no table row or family answers reads the logged number.
    double count = 0;
    ASSERT_TRUE(ReadProbe("count", count));
    EXPECT_EQ(count, 7);
    EXPECT_EQ(AutotestFailedCount(), 1);
    EXPECT_EQ(AutotestFrameCount(), 1u);
    ResetAutotestCounters();
    EXPECT_EQ(AutotestPassedCount(), 0);
    EXPECT_EQ(AutotestFailedCount(), 0);
    EXPECT_EQ(AutotestFrameCount(), 0u);
    EXPECT_FALSE(LastLoggedValue("a", a));
    // With the logged number gone, the fallback has nothing to answer with.
    EXPECT_FALSE(ReadProbe("count", count));
}

TEST(LogWatch, TheProbeTableHoldsTheSeventySixNamesOnce) {
    const auto names = ProbeNames();
    ASSERT_EQ(names.size(), 76u);
    // A repeated name would shrink the set below 76.
    std::set<std::string_view> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), 76u);
    EXPECT_EQ(names.front(), "hour");
    EXPECT_EQ(names.back(), "world-script-bytes");
}

}  // namespace
}  // namespace tdm::test
