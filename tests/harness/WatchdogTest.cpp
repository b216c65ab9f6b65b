// The crash and hang watchdog in child processes (death tests): the crash
// tests end with exit code 173 and a full report, a hang is reported after
// the limit with its samples, a long call-drive does not trip it, and
// TDM_HANG_MS's text; the ending commands; "crash-handled" goes on.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "HarnessLog.h"
#include "foundation/Counter.h"
#include "foundation/Log.h"
#include "harness/probes/LogWatch.h"
#include "harness/runner/Dispatcher.h"
#include "harness/runner/Heartbeat.h"
#include "harness/runner/Watchdog.h"

namespace tdm::test {
namespace {

constexpr int kCrashExit = 173;

// The report lines go to stderr, where the death test reads them.
void ConsoleToStderr() {
    // Opening the console yields descriptor 2, which the write hook then receives as its handle.
    // The prefix hook adds nothing, so the patterns below can match lines from their first
    // character.
    foundation::LogConsoleHooks hooks;
    hooks.open = [](std::FILE*) -> std::intptr_t { return 2; };
    hooks.write = [](std::intptr_t handle, const void* bytes, std::uint32_t length) {
        return static_cast<int>(::write(static_cast<int>(handle), bytes, length));
    };
    hooks.prefix = [](char*, std::size_t) { return 0; };
    foundation::SetLogConsoleHooks(hooks);
    foundation::OpenConsoleOutput(stderr);
}

class WatchdogDeathTest : public ::testing::Test {
protected:
    // The threadsafe style starts the test program afresh for each child instead of only forking,
    // so the child does not begin with a half-copied set of threads.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// The registers and the stack's code addresses in this program.
constexpr char kReportTail[] =
    "autotest: CRASH eax=[0-9a-f]{8,16} ebx=[0-9a-f]{8,16} ecx=[0-9a-f]{8,16} edx=[0-9a-f]{8,16} "
    "esi=[0-9a-f]{8,16} edi=[0-9a-f]{8,16} ebp=[0-9a-f]{8,16} esp=[0-9a-f]{8,16}\n"
    "autotest: CRASH stack\\[[0-9]+\\] [0-9a-f]{8} .*"
    "autotest: CRASH stack\\[[0-9]+\\] [0-9a-f]{8} tdm_harness_tests\\+0x[0-9a-f]+\n";

// A page nobody may touch, at an address the report must name.
volatile std::uint8_t* GuardPage() {
    // With PROT_NONE both reading and writing fault, so one page serves both cases.
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return static_cast<volatile std::uint8_t*>(page == MAP_FAILED ? nullptr : page);
}

std::string Hex8(const volatile void* address) {
    char text[16];
    // Prints the low 32 bits with leading zeros, so 0x1234 becomes 00001234, the width of the
    // addresses in the report.
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(address)));
    return text;
}

TEST_F(WatchdogDeathTest, AFaultIsReportedWithItsKindAddressRegistersAndStack) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child has the page at the same address
    volatile std::uint8_t* page = GuardPage();
    ASSERT_NE(page, nullptr);
    const auto faulting = [page](bool write) {
        ConsoleToStderr();
        // Exit codes tell the outcomes apart: 2 means the watchdog could not be installed, 3 that
        // the fault did not end the process, and 173 that the crash was reported.
        if (!InstallCrashWatchdog()) {
            std::_Exit(2);
        }
        if (write) {
            page[24] = 1;
        } else {
            (void)page[40];
        }
        std::_Exit(3);
    };
    // Read and write use different offsets, 40 and 24, so the report must name the exact address
    // touched and not just the start of the page.
    for (const bool write : {false, true}) {
        const std::string line = std::string("autotest: CRASH ") + (write ? "write" : "read") + " of " +
                                 Hex8(page + (write ? 24 : 40)) + "\n";
        EXPECT_EXIT(faulting(write), ::testing::ExitedWithCode(kCrashExit),
                    "autotest: CRASH code=c0000005 at [0-9a-f]{8} tdm_harness_tests\\+0x[0-9a-f]+\n" + line +
                        kReportTail);
    }
}

void CrashChild(const char* command) {
    ConsoleToStderr();
    if (!InstallCrashWatchdog()) {
        std::_Exit(2);
    }
    CrashTestCommand(command, {});
    // Reached only if the command returns. _Exit skips static destructors and exit handlers, so
    // nothing else can change the exit code.
    std::_Exit(3);
}

class CrashCommandDeathTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

#if TDM_SANITIZED
// The sanitizers diagnose the call on the null building before it faults:
// the command did make it.
TEST_P(CrashCommandDeathTest, ANullBuildingsExitHandlerIsCalled) {
    // Exit code 1 comes from the sanitizer, which ends the child before the watchdog's own 173
    // could.
    EXPECT_EXIT(CrashChild(GetParam()), ::testing::ExitedWithCode(1),
                "member (call|access) (on|within) null pointer of type 'struct Building'");
}
#else
TEST_P(CrashCommandDeathTest, ANullBuildingsExitHandlerEndsWithTheFullCrashReport) {
    // Only the last two digits of the address are open: the read lies within the first 256 bytes
    // above null, as expected for a member or table reached through a null object.
    EXPECT_EXIT(CrashChild(GetParam()), ::testing::ExitedWithCode(kCrashExit),
                std::string("autotest: CRASH code=c0000005 at [0-9a-f]{8}.*"
                            "autotest: CRASH read of 000000[0-9a-f]{2}\n") +
                    kReportTail);
}
#endif

// The three commands crash under different names but must all give the same full report.
INSTANTIATE_TEST_SUITE_P(CrashTests, CrashCommandDeathTest,
                         ::testing::Values("crash-test", "crash-test-filter", "crash-test-log-lock"));

void HangChild() {
    ConsoleToStderr();
    ::setenv("TDM_HANG_MS", "3000", 1);
    if (!InstallCrashWatchdog()) {
        std::_Exit(2);
    }
    // A sleeping second thread gives the report another thread to list, which the end of the
    // pattern asks for.
    std::thread([] { std::this_thread::sleep_for(std::chrono::seconds(60)); }).detach();
    // Needed before the hang: until the first heartbeat the watchdog reports nothing and the child
    // would not end.
    WatchdogHeartbeat();
    CrashTestCommand("crash-test-hang", {});
    std::_Exit(3);
}

TEST_F(WatchdogDeathTest, AHangIsReportedAfterTheLimitWithEightSamplesAndTheOtherThreads) {
    std::string samples;
    // Builds the samples s1 to s7. The pattern names s0 itself, because only there it also asks
    // for the registers, which makes eight in all.
    for (int i = 1; i < 8; ++i) {
        samples += "autotest: CRASH s" + std::to_string(i) + " at [0-9a-f]{8}.*";
    }
    // Accepts 3000 to 9999 ms, as a busy machine may notice the hang well after the 3000 ms limit.
    EXPECT_EXIT(HangChild(), ::testing::ExitedWithCode(kCrashExit),
                "autotest: CRASH code=HANG no frame for (3[0-9]{3}|[4-9][0-9]{3}) ms, sampling thread [0-9]+\n"
                "autotest: CRASH s0 at [0-9a-f]{8}.*autotest: CRASH s0 eax=.*autotest: CRASH s0 stack\\[.*" +
                    samples + "autotest: CRASH s7 stack\\[.*autotest: CRASH t[0-9]+ at [0-9a-f]{8}");
}

foundation::Counter slow_counter("autotest.test.slow-driver");

// The driver sleeps 1500 ms under a 500 ms limit, so the child survives only if call-drive raises
// the limit while it runs. A report would end it with 173.
void SlowDriveChild() {
    ConsoleToStderr();
    ::setenv("TDM_HANG_MS", "500", 1);
    if (!InstallCrashWatchdog()) {
        std::_Exit(2);
    }
    (void)foundation::SetCounterDriver("autotest.test.slow-driver", [](std::int32_t) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    });
    WatchdogHeartbeat();
    (void)DispatchCommand({"call-drive", {"autotest.test.slow-driver", "1"}, 1}, 0);
    // Exit code 4 means the child lived on but the limit was not back at 500 ms.
    std::_Exit(HangLimitMs() == 500 ? 0 : 4);
}

TEST_F(WatchdogDeathTest, ALongCallDriveRaisesTheLimitAndGivesItBack) {
    EXPECT_EXIT(SlowDriveChild(), ::testing::ExitedWithCode(0), "");
}

void SlowExitChild() {
    ConsoleToStderr();
    ::setenv("TDM_HANG_MS", "300", 1);
    if (!InstallCrashWatchdog()) {
        std::_Exit(2);
    }
    WatchdogHeartbeat();
    // The frame loop has ended: a slow way out (a leak report, a teardown)
    // is no frame, and a call-drive's limit does not bring the frame limit
    // back.
    EnterExitWatch();
    (void)SetHangLimit(300);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // The sleep is five times the 300 ms limit and yet no hang is reported. The attempt to set 300
    // again must have left the exit limit standing.
    std::_Exit(InExitWatch() && HangLimitMs() == kExitHangLimitMs ? 0 : 4);
}

TEST_F(WatchdogDeathTest, AfterTheFrameLoopTheExitHasItsOwnLimit) {
    EXPECT_EXIT(SlowExitChild(), ::testing::ExitedWithCode(0), "");
}

void QuietStartChild() {
    ::setenv("TDM_HANG_MS", "600", 1);
    if (!InstallCrashWatchdog()) {
        std::_Exit(2);
    }
    // No heartbeat is sent, so even 1600 ms against a limit of 600 ms must pass quietly; a slow
    // start is not a hang.
    std::this_thread::sleep_for(std::chrono::milliseconds(1600));
    std::_Exit(HangLimitMs() == 600 ? 0 : 4);
}

TEST_F(WatchdogDeathTest, BeforeTheFirstHeartbeatNothingIsReported) {
    EXPECT_EXIT(QuietStartChild(), ::testing::ExitedWithCode(0), "");
}

void LimitChild(const char* text) {
    ::setenv("TDM_HANG_MS", text, 1);
    if (!InstallCrashWatchdog()) {
        std::_Exit(2);
    }
    // A refused text must give the default, not a limit of 0 that would report a hang at once.
    std::_Exit(HangLimitMs() == kDefaultHangLimitMs ? 0 : 4);
}

TEST_F(WatchdogDeathTest, AnUnusableHangLimitLeavesTheDefault) {
    for (const char* text : {"0", "-5", "abc"}) {
        EXPECT_EXIT(LimitChild(text), ::testing::ExitedWithCode(0), "") << text;
    }
}

TEST_F(WatchdogDeathTest, FatalErrorEndsTheGameWithFive) {
    EXPECT_EXIT(EndGameCommand("fatal-error", {"a", "b"}), ::testing::ExitedWithCode(5), "");
}

TEST(HangLimitText, OnlyOneToFifteenDigitsInTheSignedRangeCount) {
    // The length limit counts leading zeros: 500 written with fifteen digits is accepted, with
    // sixteen it is not. 2147483648 is one above the signed range, and trailing text as in "12x"
    // refuses the whole value.
    const struct {
        const char* text;
        std::int32_t limit;  // 0: none
    } kCases[] = {{"3000", 3000},        {"1", 1},   {"2147483647", 2147483647}, {"2147483648", 0},
                  {"000000000000500", 500}, {"0000000000000500", 0}, {"0", 0}, {"-5", 0},
                  {"abc", 0},            {"12x", 0}, {"", 0}};
    for (const auto& c : kCases) {
        // Folding "no value" into 0 loses nothing, as 0 is itself refused as a limit.
        const std::optional<std::int32_t> limit = ParseHangLimit(c.text);
        EXPECT_EQ(limit.value_or(0), c.limit) << c.text;
    }
}

TEST(CrashHandled, TheSoftwareExceptionReachesItsHandlerAndTheRunGoesOn) {
    CapturedLog log;
    ResetAutotestCounters();
    // Runs in the test process itself and not in a child: the exception is handled, the command
    // returns and one pass is counted.
    EXPECT_TRUE(CrashTestCommand("crash-handled", {}));
    EXPECT_EQ(log.Take(), std::vector<std::string>{"autotest: PASS crash-handled exception reached its SEH handler"});
    EXPECT_EQ(AutotestPassedCount(), 1);
    // Similar names are not taken for the crash and ending commands, which matters because a false
    // match could end the process.
    EXPECT_FALSE(CrashTestCommand("crash-tests", {}));
    EXPECT_FALSE(EndGameCommand("fatal", {}));
    ResetAutotestCounters();
}

}  // namespace
}  // namespace tdm::test
