/*
 * Drives labelled call counters directly and through text commands, then compares the counts and
 * the exact log lines. The counters are globals that outlive each test, so the fixture's SetUp
 * clears their counts and installs the driver again. A log hook gathers messages into the fixture,
 * and Take hands them over and empties the list between comparisons. Drivers are plain functions
 * that the call-drive command runs with a repeat count; one really bumps a counter, the other only
 * records the count it was given.
 */
#include "foundation/Counter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Log.h"

namespace tdm::foundation {
namespace {

constexpr const char* kDrivenLabel = "tests.counter-driven";
constexpr const char* kPlainLabel = "tests.counter-plain";
constexpr const char* kTwinLabel = "tests.counter-twin";

Counter g_driven{kDrivenLabel};
Counter g_plain{kPlainLabel};
// Two counters under one label: every lookup reaches the first.
Counter g_twin_first{kTwinLabel};
// Globals in one source file are initialized in the order they are defined, so this twin registers
// second. Swapping the two definitions would break the twin test.
Counter g_twin_second{kTwinLabel};

// Written by both drivers on the thread that calls them, so it needs no atomic.
std::int32_t g_last_repeat = 0;

// Bumps the driven counter `repeat` times, half of them from a second thread.
void DriveFromTwoThreads(std::int32_t repeat) {
    g_last_repeat = repeat;
    // Counts outside 1 to 999 bump nothing, which keeps an extreme parsed count from running a
    // huge loop.
    const std::int32_t bumps = repeat > 0 && repeat < 1000 ? repeat : 0;
    std::thread helper([bumps] {
        for (std::int32_t i = 0; i < bumps / 2; ++i) {
            g_driven.Bump();
        }
    });
    // Takes the odd bump as well: for 7 the helper does 3 and this loop 4.
    for (std::int32_t i = 0; i < bumps - bumps / 2; ++i) {
        g_driven.Bump();
    }
    // Both halves must be finished before the driver returns, or the calls-delta that call-drive
    // logs could come out short.
    helper.join();
}

void RecordRepeat(std::int32_t repeat) { g_last_repeat = repeat; }

// Collects the log's messages while a test runs.
class CounterTest : public ::testing::Test {
protected:
    // The hook captures this fixture, so it may not stay installed after the test; TearDown
    // replaces it with an empty one.
    void SetUp() override {
        SetLogRawHook([this](const char* message) { messages_.emplace_back(message); });
        ASSERT_TRUE(SetCounterDriver(kDrivenLabel, &DriveFromTwoThreads));
        ResetAllCounters();
    }
    void TearDown() override { SetLogRawHook({}); }

    // Swapping leaves messages_ empty, so the next call returns only what was logged since.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(messages_);
        return taken;
    }

    std::vector<std::string> messages_;
};

using Lines = std::vector<std::string>;

TEST_F(CounterTest, CheckCountsEveryCallAndDropsTheDetailFromTheNinthFailure) {
    g_plain.Check(true, "not logged");
    for (int i = 1; i <= 10; ++i) {
        g_plain.Check(false, ("detail " + std::to_string(i)).c_str());
    }
    // One passing and ten failing checks: calls counts all 11, failures only the 10.
    EXPECT_EQ(g_plain.calls.load(), 11u);
    EXPECT_EQ(g_plain.failures.load(), 10u);

    // The number after # counts failures, not calls: the first failure is the second call but is
    // logged as #1.
    Lines expected;
    for (int i = 1; i <= 8; ++i) {
        expected.push_back("autotest: FAILED counter-check tests.counter-plain #" + std::to_string(i) + ": detail " +
                           std::to_string(i));
    }
    expected.push_back("autotest: FAILED counter-check tests.counter-plain #9");
    expected.push_back("autotest: FAILED counter-check tests.counter-plain #10");
    EXPECT_EQ(Take(), expected);
}

TEST_F(CounterTest, CallCommandsLogTheirOutcomeAndClaimOnlyTheirOwnNames) {
    struct Case {
        const char* command;
        std::vector<std::string> arguments;
        bool handled;
        Lines logged;
    };
    // An unknown label, a label in other case, a counter without a driver and a missing count all
    // give the same call-drive message. Wrong arguments still count as handled; only a foreign
    // command name, even the near miss call-drives, returns false and logs nothing.
    const Case cases[] = {
        {"call-drive", {kDrivenLabel, "6"}, true, {"autotest: call-drive tests.counter-driven 6 calls-delta=6"}},
        {"call-drive", {kPlainLabel, "1"}, true, {"autotest: FAILED call-drive: expected <function with a driver> <count>"}},
        {"call-drive", {"tests.no-such-counter", "1"}, true,
         {"autotest: FAILED call-drive: expected <function with a driver> <count>"}},
        {"call-drive", {kDrivenLabel}, true, {"autotest: FAILED call-drive: expected <function with a driver> <count>"}},
        {"call-drive", {"TESTS.COUNTER-DRIVEN", "1"}, true,
         {"autotest: FAILED call-drive: expected <function with a driver> <count>"}},
        {"call-report", {kPlainLabel}, true, {"autotest: call-report tests.counter-plain calls=0"}},
        {"call-report", {kPlainLabel, "extra"}, true, {"autotest: FAILED call-report: expected <function>"}},
        {"call-report", {}, true, {"autotest: FAILED call-report: expected <function>"}},
        {"call-report", {"tests.counter"}, true,
         {"autotest: FAILED call-report: unrecognized function 'tests.counter'"}},
        {"call-drives", {kDrivenLabel, "1"}, false, {}},
        {"wait", {"1"}, false, {}},
    };
    for (const Case& c : cases) {
        ResetAllCounters();
        EXPECT_EQ(HandleCallCommand(c.command, c.arguments), c.handled) << c.command;
        EXPECT_EQ(Take(), c.logged) << c.command;
    }
}

TEST_F(CounterTest, CallDriveReadsItsCountLikeAtoiWithoutOverflowing) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    // For "  +7x" the blanks are skipped, the sign is taken and reading stops at x, giving 7.
    // 2147483648 is one past the largest value and is held at 2147483647.
    const struct {
        const char* text;
        std::int32_t repeat;
    } cases[] = {
        {"12", 12}, {"  +7x", 7}, {"-3", -3}, {"abc", 0}, {"", 0},
        {"99999999999999999999", kMax}, {"-99999999999999999999", kMin}, {"2147483648", kMax},
    };
    ASSERT_TRUE(SetCounterDriver(kPlainLabel, &RecordRepeat));
    for (const auto& c : cases) {
        // No case expects this value, so a driver that was not called shows up as a mismatch.
        g_last_repeat = -12345;
        const std::vector<std::string> arguments{kPlainLabel, c.text};
        EXPECT_TRUE(HandleCallCommand("call-drive", arguments));
        EXPECT_EQ(g_last_repeat, c.repeat) << '"' << c.text << '"';
    }
    // Resetting the counters keeps drivers, so this one has to be removed by hand: the command
    // test expects the plain counter to have none.
    ASSERT_TRUE(SetCounterDriver(kPlainLabel, nullptr));
}

TEST_F(CounterTest, TwinLabelsReachTheCounterRegisteredFirst) {
    EXPECT_EQ(FindCounter(kTwinLabel), &g_twin_first);
    ASSERT_TRUE(SetCounterDriver(kTwinLabel, &RecordRepeat));
    EXPECT_EQ(g_twin_first.driver, &RecordRepeat);
    EXPECT_EQ(g_twin_second.driver, nullptr);

    // This bump must not appear in the report below, which shows only the two made on the first
    // twin.
    g_twin_second.Bump();
    g_twin_first.Bump();
    g_twin_first.Bump();
    EXPECT_TRUE(HandleCallCommand("call-report", std::vector<std::string>{kTwinLabel}));
    EXPECT_EQ(Take(), (Lines{"autotest: call-report tests.counter-twin calls=2"}));

    EXPECT_FALSE(SetCounterDriver("tests.counter-missing", &RecordRepeat));
    EXPECT_EQ(FindCounter("tests.counter-missing"), nullptr);
}

TEST_F(CounterTest, ResetClearsCountsButKeepsDrivers) {
    g_plain.Bump();
    g_plain.Check(false, "x");
    // Throws away the line logged by the failing check, so that the final comparison sees the two
    // commands alone.
    Take();
    ResetAllCounters();
    EXPECT_EQ(g_plain.failures.load(), 0u);
    EXPECT_TRUE(HandleCallCommand("call-report", std::vector<std::string>{kPlainLabel}));
    EXPECT_TRUE(HandleCallCommand("call-drive", std::vector<std::string>{kDrivenLabel, "2"}));
    EXPECT_EQ(Take(), (Lines{"autotest: call-report tests.counter-plain calls=0",
                             "autotest: call-drive tests.counter-driven 2 calls-delta=2"}));
}

TEST(CounterRegistrationTest, RegisterCounterStartsAFreshCounterAndMakesItFindable) {
    // Static because the lookup returns this very object, so it must still exist after the test
    // returns.
    static Counter late;
    // Values that registration has to clear; otherwise the checks for zero and null would prove
    // nothing.
    late.calls.store(5);
    late.driver = &RecordRepeat;
    Counter& registered = RegisterCounter(late, "tests.counter-late");
    EXPECT_EQ(&registered, &late);
    EXPECT_EQ(late.calls.load(), 0u);
    EXPECT_EQ(late.driver, nullptr);
    EXPECT_EQ(FindCounter("tests.counter-late"), &late);
}

}  // namespace
}  // namespace tdm::foundation
