/*
 * Runs the static table start-up twice in one process and checks the tables, hashes and report
 * line against a reference text file. The stages share one test because they work on global state:
 * the first report expects zero counts, so it has to come before the first start-up. The callbacks
 * passed to the start-up leave their traces in file-level variables, which the test reads after
 * each run.
 */
#include "foundation/StaticTables.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Counter.h"
#include "foundation/DeterministicMath.h"
#include "foundation/Log.h"

namespace tdm::foundation {
namespace {

// Handlers in the order they were registered. The list is not cleared between start-ups, so two
// runs leave two entries.
std::vector<ExitHandler> g_exit_list;
int g_water_creates = 0;

// Returns 0, the value the C library's atexit uses for success.
int AddToExitList(ExitHandler handler) {
    g_exit_list.push_back(handler);
    return 0;
}
WaterImageHead CreateWater() {
    ++g_water_creates;
    return {128, 128, 16, 2};
}
// Empty because the test only compares its address with the registered handler.
void DestroyWater() {}

// The report line through the counter's driver, as the test harness asks.
std::string Report() {
    std::vector<std::string> log;
    // The hook holds a reference to the local log, so it has to be removed before this function
    // returns; a later message would otherwise write to a destroyed vector.
    SetLogRawHook([&log](const char* message) { log.emplace_back(message); });
    const std::vector<std::string> arguments = {kCounterStaticInit, "1"};
    HandleCallCommand("call-drive", arguments);
    SetLogRawHook(nullptr);
    // The report is the first of two expected lines. Any other count gives a text that can't match
    // a report and names the count.
    return log.size() == 2 ? log[0] : "unexpected log of " + std::to_string(log.size()) + " lines";
}

// One start-up and its fingerprint, then a second start-up: the tables and
// hashes equal the Python transcription's, and the report says what ran.
TEST(StaticTablesTest, BuildCheckAndReportAgreeWithTheTranscription) {
    std::ifstream in(TDM_STATIC_TABLES_TABLE);
    ASSERT_TRUE(in) << TDM_STATIC_TABLES_TABLE;
    std::vector<std::uint32_t> mantissas;
    std::string line, hashes;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "mantissa") {
            std::size_t index = 0;
            std::uint32_t value = 0;
            fields >> index >> std::hex >> value;
            // Indices must run from 0 without gaps or repeats, so a value's position in the vector
            // is its table index.
            ASSERT_EQ(index, mantissas.size());
            mantissas.push_back(value);
        } else {
            ASSERT_EQ(kind, "hashes");
            std::uint32_t hash = 0, h = 0, sqrt_hash = 0, sin_hash = 0;
            // These numbers are read as decimal: std::hex was set on another line's stream, and
            // each line gets its own. The second number is read only to reach the two after it.
            fields >> hash >> h >> sqrt_hash >> sin_hash;
            // Spelled like the tail of the report line, so the hashes can be compared as text.
            hashes = "hash=" + std::to_string(hash) + " sqrt-hash=" + std::to_string(sqrt_hash) +
                     " sin-hash=" + std::to_string(sin_hash);
        }
    }
    ASSERT_EQ(mantissas.size(), kSqrtMantissaCount);
    ASSERT_FALSE(hashes.empty());

    // Before the start-up the small records already hold their values.
    EXPECT_EQ(GetSpeedTable(), (std::array<float, 3>{1.0f, 2.0f, 8.0f}));
    ASSERT_TRUE(InstallStaticInitReport());
    EXPECT_EQ(Report(), "autotest: static-init cpp-init=0 snapshot=0 hash=0 sqrt-hash=0 sin-hash=0");

    BuildStaticTables(&AddToExitList, {&CreateWater, &DestroyWater});
    EXPECT_EQ(g_water_creates, 1);
    EXPECT_EQ(g_exit_list, std::vector<ExitHandler>{&DestroyWater});
    // Building raises the start-up count alone; the snapshot flag and hashes stay 0 until
    // StaticInitCheck runs.
    EXPECT_EQ(Report(), "autotest: static-init cpp-init=1 snapshot=0 hash=0 sqrt-hash=0 sin-hash=0");

    StaticInitCheck();
    EXPECT_EQ(Report(), "autotest: static-init cpp-init=1 snapshot=1 " + hashes);
    const auto& table = SqrtMantissaTable();
    for (std::size_t i = 0; i < kSqrtMantissaCount; ++i) {
        ASSERT_EQ(table[i], mantissas[i]) << i;
    }
    // Sized in advance because FillSineTable gets a bare pointer and cannot grow the vector. The
    // comparison below is exact, with no tolerance.
    std::vector<float> sine(kSineTableSize);
    FillSineTable(sine.data());
    EXPECT_TRUE(std::equal(sine.begin(), sine.end(), GetSineTable().begin()));
    EXPECT_EQ(GetSineTable()[2880], 1.0f);

    // A second start-up counts, refills and registers again; the fingerprint
    // is taken once.
    BuildStaticTables(&AddToExitList, {&CreateWater, &DestroyWater});
    StaticInitCheck();
    EXPECT_EQ(Report(), "autotest: static-init cpp-init=2 snapshot=1 " + hashes);
    EXPECT_EQ(g_water_creates, 2);
    EXPECT_EQ(g_exit_list.size(), 2u);
    EXPECT_EQ(GetComboboxButtonSprites()[2], std::string("UI3_combobox_button_b"));
    EXPECT_EQ(GetComboboxTextareaSprites()[1], std::string("UI3_combobox_textarea_w"));
    EXPECT_EQ(GetColorRampSteps().y, 0.33428982f);
}

}  // namespace
}  // namespace tdm::foundation
