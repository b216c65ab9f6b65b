// The log watch, the "$" value text, the parser, the await conditions, the
// block cache's hash and the loading fade against their python
// transcriptions (tests/fixtures/harness_models.py).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "harness/probes/LogWatch.h"
#include "harness/probes/ProbeRegistry.h"
#include "harness/probes/ProbeRows.h"
#include "harness/runner/ExpandArgument.h"
#include "harness/runner/ScriptParser.h"
#include "harness/runner/Stepping.h"
#include "render/map/MapBlockCache.h"

namespace tdm::test {
namespace {

// The scripts of harness_scripts.py.
constexpr int kFixtureScriptCount = 17;

std::string ModelFile(const char* name) { return std::string(TDM_HARNESS_MODEL_DIR) + "/" + name; }

// Splits and keeps empty fields, which carry meaning in the tab-separated cases. std::getline
// yields nothing after a final separator, so that last empty part is added by hand: "a,b," gives
// "a", "b" and "". Empty text gives no parts at all, not one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) {
        parts.push_back(part);
    }
    if (!text.empty() && text.back() == separator) {
        parts.emplace_back();
    }
    return parts;
}

// The case files store messages as two hex digits a byte, so a message may itself hold tabs or
// line ends without breaking the row: "4109" becomes "A" and a tab. A lone last digit is ignored,
// and std::stoi throws on a pair that does not begin with a hex digit.
std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

TEST(HarnessModels, LogWatchCountsAndValuesAgreeWithTheTranscription) {
    std::ifstream file(ModelFile("logwatch_cases.txt"));
    ASSERT_TRUE(file) << "model cases missing";
    std::string line;
    int cases = 0;
    while (std::getline(file, line)) {
        const std::vector<std::string> fields = Split(line, '\t');
        ASSERT_EQ(fields.size(), 6u) << line;
        const std::string message = FromHex(fields[0]);
        // The counters and logged values are process-wide, so each case starts from zero and its
        // expected counts cover one message alone.
        ResetAutotestCounters();
        AutotestLogWatch(message);
        SCOPED_TRACE(message);
        EXPECT_EQ(AutotestPassedCount(), std::stoi(fields[1]));
        EXPECT_EQ(AutotestFailedCount(), std::stoi(fields[2]));
        for (const std::string& word : Split(fields[3], ' ')) {
            if (word.empty()) {
                continue;
            }
            // The last "=" divides the word, so a key that itself contains "=" stays whole:
            // "a=b=3" is key "a=b" with value 3.
            const std::size_t equals = word.rfind('=');
            const std::string key = word.substr(0, equals);
            const std::string expected = word.substr(equals + 1);
            double value = 0;
            ASSERT_TRUE(LastLoggedValue(key, value)) << key;
            // NaN compares unequal to itself, so EXPECT_EQ could not confirm it.
            if (expected == "nan") {
                EXPECT_TRUE(std::isnan(value)) << key;
            } else {
                EXPECT_EQ(value, std::strtod(expected.c_str(), nullptr)) << key;
            }
        }
        // These names must not have been stored by the message. Reading them after the reset above
        // also shows that nothing is left over from an earlier case.
        for (const std::string& key : Split(fields[5], ' ')) {
            double value = 0;
            EXPECT_TRUE(key.empty() || !LastLoggedValue(key, value)) << "stored " << key;
        }
        ++cases;
    }
    // An exact count, so a case file that was cut short or read only in part cannot pass.
    EXPECT_EQ(cases, 5040);
    ResetAutotestCounters();
}

// A probe family that answers "v" with the value under test.
double family_value = 0;
// A probe family is a plain function pointer and can carry no state, so the value under test
// reaches it through family_value. Returning false for other names marks them as not answered
// here.
bool ValueFamily(std::string_view name, double& value) {
    if (name != "v") {
        return false;
    }
    value = family_value;
    return true;
}

TEST(HarnessModels, ProbeValuesExpandAsTheTranscriptionWritesThem) {
    std::ifstream file(ModelFile("expand_cases.txt"));
    ASSERT_TRUE(file);
    // Family 0 is swapped for the test's own and put back after the loop, because the registry is
    // shared with the other tests.
    const ProbeFamily previous = ReplaceProbeFamily(0, &ValueFamily);
    std::string line;
    int cases = 0;
    while (std::getline(file, line)) {
        const std::vector<std::string> fields = Split(line, '\t');
        ASSERT_EQ(fields.size(), 2u);
        family_value = std::strtod(fields[0].c_str(), nullptr);
        // The same number is checked twice: as bare text, and expanded inside an argument. The
        // brackets in "[$v]" show that the name ends before "]" and that the text around it is
        // kept.
        EXPECT_EQ(ProbeValueText(family_value), fields[1]) << fields[0];
        std::string expanded;
        std::string failing;
        ASSERT_TRUE(ExpandArgument("[$v]", expanded, failing));
        EXPECT_EQ(expanded, "[" + fields[1] + "]");
        ++cases;
    }
    EXPECT_EQ(cases, 2000);
    ReplaceProbeFamily(0, previous);
}

std::string Describe(const ParsedScript& parsed) {
    std::string text;
    for (const ScriptCommand& command : parsed.commands) {
        text += "C\t" + std::to_string(command.line) + "\t" + command.name;
        for (const std::string& arg : command.args) {
            text += "\t" + arg;
        }
        text += "\n";
    }
    for (const std::string& refused : parsed.refused) {
        text += "R\t" + refused + "\n";
    }
    return text;
}

TEST(HarnessModels, EveryFixtureScriptParsesAsTheTranscriptionParsesIt) {
    // Binary mode keeps line ends untranslated, so the expected text is compared byte for byte.
    std::ifstream file(ModelFile("parser_cases.txt"), std::ios::binary);
    ASSERT_TRUE(file);
    std::string line;
    std::string name;
    bool headless = false;
    std::string expected;
    int scripts = 0;
    while (std::getline(file, line)) {
        // The file is read as blocks: an "S" row names the script and the mode, the rows after it
        // are the expected description, and "E" closes the block and runs the comparison. The
        // expected text must be emptied at "S", or the previous block would run into this one.
        if (line.starts_with("S\t")) {
            const std::vector<std::string> fields = Split(line, '\t');
            name = fields[1];
            headless = fields[2] == "1";
            expected.clear();
        } else if (line == "E") {
            ParsedScript parsed;
            ASSERT_TRUE(ParseScriptFile(std::string(TDM_HARNESS_SCRIPT_DIR) + "/" + name, headless, parsed));
            EXPECT_EQ(Describe(parsed), expected) << name << (headless ? " headless" : " windowed");
            ++scripts;
        } else {
            // std::getline removed the line end that Describe writes after each row.
            expected += line + "\n";
        }
    }
    // One windowed and one headless block for each script: 2 x 17 = 34.
    EXPECT_EQ(scripts, 2 * kFixtureScriptCount);
}

// "none" stands for an absent value, which differs from 0. std::strtod also reads hexadecimal
// floating point, which carries a double without rounding.
std::optional<double> OptionalHex(const std::string& text) {
    if (text == "none") {
        return std::nullopt;
    }
    return std::strtod(text.c_str(), nullptr);
}

// The value of probe "p" in the case under test; "p" alone answers.
std::optional<double> probe_p;
// With probe_p empty even "p" goes unanswered, which is how a case presents a probe that cannot be
// read.
bool ReadCaseProbe(std::string_view name, double& value) {
    if (name != "p" || !probe_p) {
        return false;
    }
    value = *probe_p;
    return true;
}

// The columns are the words of the condition, the settled count, frames since the start, game
// hours, the probe value, then the expected results: recognised, words used, met and target hour.
TEST(HarnessModels, AwaitConditionsAgreeWithTheTranscription) {
    std::ifstream file(ModelFile("await_cases.txt"));
    ASSERT_TRUE(file);
    std::string line;
    int cases = 0;
    while (std::getline(file, line)) {
        const std::vector<std::string> fields = Split(line, '\t');
        ASSERT_EQ(fields.size(), 9u) << line;
        const std::vector<std::string> args = Split(fields[0], ' ');
        AwaitView view;
        view.settled = std::stoi(fields[1]);
        view.framesSinceStart = std::stoull(fields[2]);
        view.gameHours = OptionalHex(fields[3]);
        view.readProbe = &ReadCaseProbe;
        probe_p = fields[4] == "nan" ? std::optional<double>(std::nan("")) : OptionalHex(fields[4]);
        // A fresh state for each case, since the first evaluation may store a target hour in it
        // and later ones keep that hour.
        AwaitState state;
        const AwaitEvaluation result = EvaluateAwaitCondition(args, view, state);
        SCOPED_TRACE(line);
        EXPECT_EQ(result.recognised, fields[5] == "1");
        EXPECT_EQ(result.words, std::stoul(fields[6]));
        // The word count must be the same whether the condition is evaluated or only measured.
        EXPECT_EQ(AwaitConditionWords(args), std::stoul(fields[6]));
        EXPECT_EQ(result.met, fields[7] == "1");
        const std::optional<double> target = OptionalHex(fields[8]);
        EXPECT_EQ(state.targetSet, target.has_value());
        // A target computed from NaN is NaN, and plain equality would reject the matching result.
        const auto same = [](double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
        // A row with a target must also give game hours, because the second evaluation moves them
        // on by 30. A target worked out anew from the later hour would then differ from the stored
        // one.
        if (target) {
            EXPECT_PRED2(same, state.targetHour, *target);
            // The target stays where the first evaluation put it.
            view.gameHours = *view.gameHours + 30.0;
            (void)EvaluateAwaitCondition(args, view, state);
            EXPECT_PRED2(same, state.targetHour, *target);
        }
        ++cases;
    }
    EXPECT_GE(cases, 1036);
}

// Converting a double outside the range of the integer type is undefined in C++, so the limits are
// checked on both sides. 18446744073709551616 is 2^64, one past the largest count, and gives
// UINT64_MAX; the double just below it, 2^64 - 2048, still converts exactly. Fractions are cut off
// (10.7 gives 10), and NaN and negative numbers give 0.
TEST(HarnessModels, FrameCountsOfHostileNumbersSaturate) {
    const struct {
        double frames;
        std::uint64_t count;
    } cases[] = {
        {std::nan(""), 0}, {-1.0, 0}, {-1e300, 0}, {0.0, 0}, {0.99, 0}, {10.7, 10},
        {18446744073709549568.0, 18446744073709549568ull}, {18446744073709551616.0, UINT64_MAX},
        {1e30, UINT64_MAX}, {HUGE_VAL, UINT64_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FrameCountOf(c.frames), c.count) << c.frames;
    }
}

// Gives each cell a repeatable content that depends on seed, block and position, so cells written
// to the wrong place change the hash. Seed 0, block 1, cell 2 gives 7919 + 209458 = 217377.
// Overflow wraps, and the low 32 bits are kept. The expected hashes rest on this same formula.
std::uint32_t BlockCell(std::uint64_t seed, std::uint32_t block, std::uint32_t cell) {
    return static_cast<std::uint32_t>(seed * 2654435761u + block * 7919u + cell * 104729u);
}

TEST(HarnessModels, BlockCacheHashAgreesWithTheTranscription) {
    std::ifstream file(ModelFile("blockhash_cases.txt"));
    ASSERT_TRUE(file);
    std::string line;
    int cases = 0;
    while (std::getline(file, line)) {
        const std::vector<std::string> fields = Split(line, '\t');
        ASSERT_EQ(fields.size(), 9u) << line;
        const std::int32_t columns = std::stoi(fields[0]);
        const std::int32_t rows = std::stoi(fields[1]);
        const std::int32_t side = std::stoi(fields[2]);
        const std::uint64_t seed = std::stoull(fields[3]);
        render::MapBlockCache cache;
        ASSERT_TRUE(cache.BuildCache(columns, rows, side, 1.0f));
        // Only the listed blocks are mapped and filled; the others stay unmapped, and the hash has
        // to cope with such gaps. An empty list is a valid case.
        for (const std::string& index_text : Split(fields[4], ',')) {
            if (index_text.empty()) {
                continue;
            }
            const auto index = static_cast<std::uint32_t>(std::stoul(index_text));
            // Block indices run row by row: with 4 columns, index 9 is column 1, row 2.
            const auto column = static_cast<std::int32_t>(index % static_cast<std::uint32_t>(columns));
            const auto row = static_cast<std::int32_t>(index / static_cast<std::uint32_t>(columns));
            ASSERT_TRUE(cache.MapBlock(column, row));
            std::uint32_t* cells = cache.BlockCells(column, row);
            ASSERT_NE(cells, nullptr);
            for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(side * side); ++j) {
                cells[j] = BlockCell(seed, index, j);
            }
        }
        SCOPED_TRACE(line);
        // The four hash kinds 0 to 3 stand in columns 5 to 8.
        for (std::int32_t kind = 0; kind < 4; ++kind) {
            double value = -1;
            ASSERT_TRUE(MapBlockHash(cache, kind, value));
            EXPECT_EQ(value, std::strtod(fields[5 + static_cast<std::size_t>(kind)].c_str(), nullptr)) << kind;
        }
        ++cases;
    }
    EXPECT_EQ(cases, 60);
}

TEST(HarnessModels, BlockCacheHashHasNoValueBeforeTheCacheIsSetUp) {
    render::MapBlockCache cache;
    // 7 is a marker: a failed hash must leave the caller's value alone, which the last line checks
    // after all three refusals.
    double value = 7;
    EXPECT_FALSE(MapBlockHash(cache, 1, value));
    render::MapCacheOptions options;
    options.headless = true;
    // Building succeeds with a side of 0 or with no columns, yet there are no cells to hash, so
    // the refusal has to come from the hash itself.
    render::MapBlockCache zero_side(options);
    ASSERT_TRUE(zero_side.BuildCache(2, 2, 0, 1.0f));
    EXPECT_FALSE(MapBlockHash(zero_side, 0, value));
    render::MapBlockCache no_blocks(options);
    ASSERT_TRUE(no_blocks.BuildCache(0, 3, 128, 1.0f));
    EXPECT_FALSE(MapBlockHash(no_blocks, 0, value));
    EXPECT_EQ(value, 7);
}

TEST(HarnessModels, LoadingFadeAgreesWithTheTranscription) {
    std::ifstream file(ModelFile("fade_cases.txt"));
    ASSERT_TRUE(file);
    std::string line;
    int cases = 0;
    while (std::getline(file, line)) {
        const std::vector<std::string> fields = Split(line, '\t');
        ASSERT_EQ(fields.size(), 3u) << line;
        // Read straight to float, because going through double could round twice and change the
        // last bit.
        const float expected = std::strtof(fields[2].c_str(), nullptr);
        const float got = ExpectedWorldFade(static_cast<std::uint32_t>(std::stoul(fields[0])), fields[1] == "1");
        // Compares bit patterns, which is stricter than ==: 0.0 and -0.0 would count as different,
        // and equal NaNs as the same.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(expected)) << line;
        ++cases;
    }
    EXPECT_EQ(cases, 114);
    EXPECT_EQ(ExpectedWorldFade(0, false), 1.0f);
    EXPECT_EQ(ExpectedWorldFade(145489, false), 0.5f);
    // Far beyond the previous input the result is still 0.5, so the fade stops at half and does
    // not run on to zero.
    EXPECT_EQ(ExpectedWorldFade(1000000, false), 0.5f);
}

}  // namespace
}  // namespace tdm::test
