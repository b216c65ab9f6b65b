// The sampling profiler on this test program: an exported busy loop holds
// the "self" table, its caller shows in "incl", and the command's misuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "HarnessLog.h"
#include "harness/runner/Profiler.h"

extern "C" {

// Exported (the program is linked -rdynamic), so the report names them.
__attribute__((noinline, used)) void TdmProfiledBusyLoop(std::uint32_t samples) {
    // The volatile sink forces a real load and store for each addition; otherwise the compiler
    // could drop the inner loop, leaving no work here to sample.
    volatile std::uint64_t sink = 0;
    // Polling only once per 20,000 additions keeps nearly all the time in this function rather
    // than in the count call. The loop spins for as long as the count stays below `samples`, so a
    // profile must be running first.
    while (tdm::test::ProfileSampleCount() < samples) {
        for (int i = 0; i < 20000; ++i) {
            sink = sink + static_cast<std::uint64_t>(i) * 3;
        }
    }
}

// Work before the call puts its return address well past the function's
// first 16 bytes, so the address's 16-byte key still names the caller.
__attribute__((noinline, used)) void TdmProfiledBusyCaller(std::uint32_t samples) {
    static volatile std::uint32_t calls = 0;
    for (std::uint32_t i = 0; i < 4; ++i) {
        calls = calls + i;
    }
    TdmProfiledBusyLoop(samples);
    // Code after the call keeps it from becoming a tail call, which would take this function's
    // frame off the stack and its name out of "incl".
    asm volatile("" ::: "memory");
}
}

namespace tdm::test {
namespace {

const char kWrongUse[] = "autotest: FAILED profile (expected on or off [n], and not already in that state)";

struct Entry {
    std::string table;
    unsigned count = 0;
    std::string symbol;
};

std::vector<Entry> Entries(const std::vector<std::string>& lines) {
    std::vector<Entry> entries;
    for (const std::string& line : lines) {
        char table[8] = {};
        unsigned key = 0;
        unsigned count = 0;
        // Only table rows yield three conversions: "profile samples=200" stops after "samples"
        // because "=200" is no hex number. %7s leaves room for the terminator in table[8].
        if (std::sscanf(line.c_str(), "autotest: profile %7s %x count=%u", table, &key, &count) == 3) {
            const std::size_t at = line.find(" symbol=");
            entries.push_back({table, count, at == std::string::npos ? "" : line.substr(at + 8)});
        }
    }
    return entries;
}

TEST(Profiler, AnExportedBusyLoopHoldsTheSelfTableAndItsCallerIsOnTheStack) {
    CapturedLog log;
    ASSERT_TRUE(ProfileCommand("profile", {"on"}));
    // The command returns true even when refused; the refusal shows only as a log line, checked in
    // lines[1].
    EXPECT_TRUE(ProfileCommand("profile", {"on"}));  // already running: left alone
    TdmProfiledBusyCaller(200);
    ASSERT_TRUE(ProfileCommand("profile", {"off", "-1"}));
    const std::vector<std::string> lines = log.Take();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "autotest: profile on");
    EXPECT_EQ(lines[1], kWrongUse);
    unsigned samples = 0;
    ASSERT_EQ(std::sscanf(lines[2].c_str(), "autotest: profile samples=%u", &samples), 1) << lines[2];
    EXPECT_GE(samples, 200u);
    unsigned in_loop = 0;
    bool caller_on_stack = false;
    for (const Entry& entry : Entries(lines)) {
        if (entry.table == "self" && entry.symbol == "TdmProfiledBusyLoop") {
            // Rows are summed because one function can span several address keys.
            in_loop += entry.count;
        }
        caller_on_stack = caller_on_stack || (entry.table == "incl" && entry.symbol == "TdmProfiledBusyCaller");
    }
    // An 80% share in whole numbers: 200 samples need at least 160 in the loop.
    EXPECT_GE(in_loop * 100, samples * 80u) << in_loop << " of " << samples;
    EXPECT_TRUE(caller_on_stack);
}

TEST(Profiler, ZeroRowsLogOnlyTheSamplesAndMisusesLogTheFailure) {
    CapturedLog log;
    ASSERT_TRUE(ProfileCommand("profile", {"on"}));
    TdmProfiledBusyLoop(5);
    ASSERT_TRUE(ProfileCommand("profile", {"off", "0"}));
    std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind("autotest: profile samples=", 0), 0u) << lines[1];
    EXPECT_TRUE(ProfileCommand("profile", {"off"}));
    EXPECT_TRUE(ProfileCommand("profile", {}));
    EXPECT_TRUE(ProfileCommand("profile", {"start"}));
    // The earlier Take emptied the log, so exactly the three misuses remain: off while stopped, no
    // word, unknown word.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{kWrongUse, kWrongUse, kWrongUse}));
    EXPECT_FALSE(ProfileCommand("profiles", {"on"}));
}

}  // namespace
}  // namespace tdm::test
