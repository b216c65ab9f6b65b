// Chaos run files: the reader's refusals as one table of exact messages
// (line numbers included), the accepted forms and defaults as another, the
// tricky kinds and the suffix test of the dispatcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless/chaos/ChaosRun.h"
#include "headless/chaos/ChaosRunFile.h"

namespace tdm::chaos {
namespace {

const std::string kHead = "TDM-chaos 1\n";
const std::string kBody = "start scenario s6\nmax-ticks 100\n";

TEST(ChaosRunFileTest, RefusedFilesGiveOneMessage) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Many rows lack start and max-ticks and still get the message of their bad line, so lines are
    // judged before the required keys. Limits are tested at the edge: 4294967296 is 2^32, the
    // first seed too large, and save-at 100 equals max-ticks. The clash of tricky mode and
    // commands depends on two lines and is numbered by the end of the file: a closing line feed
    // counts as one more, empty line, so ten lines give 11, while the five lines of the last row,
    // without one, give 5.
    const std::vector<Case> cases{
        {"", "empty chaos run file"},
        {"# only comments\n\n  \t\n#\n", "empty chaos run file"},
        {"TDM-chaos\n" + kBody, "line 1: expected 'TDM-chaos <version>'"},
        {"TDM-chaos one\n" + kBody, "line 1: expected 'TDM-chaos <version>'"},
        {"TDM-chaos 2\n" + kBody, "line 1: unsupported chaos format version 2"},
        {"TDM-chaos -0001\n" + kBody, "line 1: unsupported chaos format version -0001"},
        {"seed 1\n", "line 1: expected 'TDM-chaos <version>'"},
        {"# a\n# b\nTDM-chaos 1\nseed x\n", "line 4: bad seed 'x'"},
        {kHead + "seed -1\n", "line 2: bad seed '-1'"},
        {kHead + "seed +1\n", "line 2: bad seed '+1'"},
        {kHead + "seed 1.5\n", "line 2: bad seed '1.5'"},
        {kHead + "seed 4294967296\n", "line 2: bad seed '4294967296'"},
        {kHead + "seed\n", "line 2: bad seed ''"},
        {kHead + "max-ticks 0\n", "line 2: max-ticks needs a positive count"},
        {kHead + "checkpoint-every 0\n", "line 2: checkpoint-every needs a positive count"},
        {kHead + "check-rejected -1\n", "line 2: check-rejected needs a count"},
        {kHead + "save-at soon\n", "line 2: save-at needs a tick"},
        {kHead + "fixed-dt 0\n", "line 2: fixed-dt needs a positive number"},
        {kHead + "fixed-dt -0.02\n", "line 2: fixed-dt needs a positive number"},
        {kHead + "fixed-dt nan\n", "line 2: fixed-dt needs a positive number"},
        {kHead + "fixed-dt inf\n", "line 2: fixed-dt needs a positive number"},
        {kHead + "start scenario s0\n", "line 2: expected 'start scenario s<n>|sandbox<n>'"},
        {kHead + "start scenario s01\n", "line 2: expected 'start scenario s<n>|sandbox<n>'"},
        {kHead + "start scenario x3\n", "line 2: expected 'start scenario s<n>|sandbox<n>'"},
        {kHead + "start map s3\n", "line 2: expected 'start scenario s<n>|sandbox<n>'"},
        {kHead + "mode random now\n",
         "line 2: mode needs random or tricky [scenery-sale|accommodation-asleep|accommodation-away|construction]"},
        {kHead + "mode tricky fire\n",
         "line 2: mode needs random or tricky [scenery-sale|accommodation-asleep|accommodation-away|construction]"},
        {kHead + "commands\n", "line 2: commands needs a replay file"},
        {kHead + "seed 1\nseed 2\n", "line 3: duplicate 'seed'"},
        {kHead + "seed 1\nseed x\n", "line 3: duplicate 'seed'"},  // before the value is read
        {kHead + "TDM-chaos 1\n", "line 2: unrecognized key 'TDM-chaos'"},
        {kHead + "colour red\ncolour blue\n", "line 2: unrecognized key 'colour'"},
        {kHead + "seed 3\n", "start and max-ticks are required"},
        {kHead + "max-ticks 5\n", "start and max-ticks are required"},
        {kHead + kBody + "save-at 100\n", "save-at must be below max-ticks"},
        // Ten lines and a final line feed: the conflict is reported on line 11.
        {kHead + "# 2\n# 3\n# 4\n# 5\n# 6\n" + kBody + "mode tricky\ncommands a.replay\n",
         "line 11: tricky mode cannot use commands"},
        {kHead + kBody + "mode tricky construction\ncommands a.replay",
         "line 5: tricky mode cannot use commands"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The file text is printed on failure, since several rows expect the same message.
        EXPECT_FALSE(ReadChaosRunFile(c.text, &error).has_value()) << c.text;
        EXPECT_EQ(error, c.message) << c.text;
    }
    // The message pointer may be null; the refusal then shows only as an empty result.
    EXPECT_FALSE(ReadChaosRunFile("", nullptr).has_value());
}

TEST(ChaosRunFileTest, AcceptedFilesAndDefaults) {
    const auto defaults = ReadChaosRunFile(kHead + kBody, nullptr);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->start, "s6");
    EXPECT_EQ(defaults->seed, 1u);
    // Exact equality is meant: the value has to be the very float that the literal gives, because
    // the time step is the same number in every tick.
    EXPECT_EQ(defaults->fixed_dt, 0.02f);
    EXPECT_EQ(defaults->max_ticks, 100u);
    // An absent save-at is an empty optional, not 0; a row below sets tick 0, which is a valid
    // value.
    EXPECT_FALSE(defaults->save_at);
    EXPECT_EQ(defaults->checkpoint_every, 500u);
    EXPECT_EQ(defaults->check_rejected, 2u);
    EXPECT_EQ(defaults->tricky, "");
    EXPECT_EQ(defaults->commands, "");

    // One file for the lenient side of the reader: comment before the head, leading tabs, repeated
    // blanks, carriage returns, a version with a leading zero and a number with an exponent.
    const auto all = ReadChaosRunFile(
        "\t# tabs and carriage returns\r\nTDM-chaos 01\r\n\tstart\tscenario   sandbox2 \r\nseed 4294967295\r\n"
        "fixed-dt 1e-2\r\nmax-ticks 101\r\nsave-at 100\r\ncheckpoint-every 1\r\ncheck-rejected 0\r\n"
        "mode tricky\r\n",
        nullptr);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->start, "sandbox2");
    EXPECT_EQ(all->seed, 4294967295u);
    EXPECT_EQ(all->fixed_dt, 0.01f);
    EXPECT_EQ(all->max_ticks, 101u);
    // The largest save-at that max-ticks 101 admits, since it has to stay below it.
    EXPECT_EQ(all->save_at, 100u);
    EXPECT_EQ(all->checkpoint_every, 1u);
    EXPECT_EQ(all->check_rejected, 0u);
    // Tricky mode without a kind falls back to scenery-sale, while an empty string, as in the
    // defaults above, means random mode.
    EXPECT_EQ(all->tricky, "scenery-sale");

    struct Case {
        std::string lines;
        std::string start;
        float fixed_dt;
        std::string tricky;
        std::string commands;
        std::optional<std::uint32_t> save_at;
    };
    // A bare number is accepted as a start and kept as text. The replay path keeps its inner
    // blank, so the value of commands is the rest of the line, not its first word. Random mode may
    // be combined with commands; tricky mode may not.
    const std::vector<Case> cases{
        {"start scenario 7\nmax-ticks 1\nfixed-dt 0.05\nsave-at 0\n", "7", 0.05f, "", "", 0u},
        {"start scenario s12\nmax-ticks 9\nmode tricky accommodation-away\n", "s12", 0.02f, "accommodation-away",
         "", std::nullopt},
        {"start scenario s1\nmax-ticks 9\nmode random\ncommands ../x y.replay\n", "s1", 0.02f, "",
         "../x y.replay", std::nullopt},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto spec = ReadChaosRunFile(kHead + c.lines, &error);
        ASSERT_TRUE(spec) << c.lines << error;
        EXPECT_EQ(spec->start, c.start);
        EXPECT_EQ(spec->fixed_dt, c.fixed_dt);
        EXPECT_EQ(spec->tricky, c.tricky);
        EXPECT_EQ(spec->commands, c.commands);
        EXPECT_EQ(spec->save_at, c.save_at);
        EXPECT_EQ(error, "") << "a success leaves the message alone";
    }
}

TEST(ChaosRunFileTest, TrickyKindsAndTheChaosSuffix) {
    for (const char* kind : {"scenery-sale", "accommodation-asleep", "accommodation-away", "construction"}) {
        EXPECT_TRUE(IsTrickyKind(kind)) << kind;
    }
    // Kinds match exactly: a capital letter or a trailing blank is enough to fail. "random" and
    // "tricky" are words of the mode line, not kinds.
    for (const char* kind : {"", "Construction", "scenery-sale ", "random", "tricky"}) {
        EXPECT_FALSE(IsTrickyKind(kind)) << kind;
    }
    // The suffix includes the dot, ignores case and has to end the name; a name made of the suffix
    // alone counts.
    EXPECT_TRUE(IsChaosRunFile(u"dir/smoke.chaos"));
    EXPECT_TRUE(IsChaosRunFile(u"SMOKE.ChAoS"));
    EXPECT_TRUE(IsChaosRunFile(u".chaos"));
    EXPECT_FALSE(IsChaosRunFile(u"chaos"));
    EXPECT_FALSE(IsChaosRunFile(u"smoke.chaos.replay"));
    EXPECT_FALSE(IsChaosRunFile(u"smoke.chaoz"));
}

// Reading stops at the first character that is not a hex digit, so "DEADbeef tail" gives
// 0xdeadbeef. Sixteen digits fill the 64 bits; a value that needs more gives 0 rather than its low
// bits or the maximum. Text without leading digits gives 0 too, so the result alone does not tell
// these cases from a hash of zero.
TEST(ChaosRunFileTest, HashValuesReadTheirLeadingHexDigits) {
    EXPECT_EQ(ParseHashValue("00000000000000ff"), 0xffu);
    EXPECT_EQ(ParseHashValue("DEADbeef tail"), 0xdeadbeefu);
    EXPECT_EQ(ParseHashValue("ffffffffffffffff"), 0xffffffffffffffffu);
    EXPECT_EQ(ParseHashValue("10000000000000000"), 0u);  // 65 bits
    EXPECT_EQ(ParseHashValue("none"), 0u);
    EXPECT_EQ(ParseHashValue(""), 0u);
}

}  // namespace
}  // namespace tdm::chaos
