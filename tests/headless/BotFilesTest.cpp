// Bot run files and plans: the readers' edge cases as tables (message and
// line), the defaults, the plan accessors, the registry, the plan path and
// the suffix test of the dispatcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless/bot/Bot.h"
#include "headless/bot/BotFiles.h"
#include "headless/bot/BotRun.h"

namespace tdm::bot {
namespace {

// Holds the three required keys (bot, start, max-ticks) but no header, so a case can put its own
// header line in front and that header is then the sole cause of a refusal. With "TDM-bot 1" in
// front it is the smallest accepted file.
const std::string kBody = "bot wait\nstart scenario s6\nmax-ticks 10\n";

TEST(BotRunFileTest, RefusedFilesGiveOneMessage) {
    struct Case {
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases{
        {"", "empty bot run file"},
        {"# only a comment\n\n   \n", "empty bot run file"},
        {"TDM-bot 2\n" + kBody, "line 1: unsupported bot format version 2"},
        {"TDM-bot one\n" + kBody, "line 1: expected 'TDM-bot <version>'"},
        {"TDM-bot\n" + kBody, "line 1: expected 'TDM-bot <version>'"},
        {"TDM-bot 99999999999\n" + kBody, "line 1: expected 'TDM-bot <version>'"},
        {"# first\nTDM-bot 2\n", "line 2: unsupported bot format version 2"},
        {"bot wait\n", "line 1: expected 'TDM-bot <version>'"},
        {"TDM-bot 1\nstart scenario s0\n", "line 2: expected 'start scenario s<n>|sandbox<n>'"},
        {"TDM-bot 1\nstart scenario s01\n", "line 2: expected 'start scenario s<n>|sandbox<n>'"},
        {"TDM-bot 1\nstart sandbox1\n", "line 2: expected 'start scenario s<n>|sandbox<n>'"},
        {"TDM-bot 1\nstart scenario\n", "line 2: expected 'start scenario s<n>|sandbox<n>'"},
        {"TDM-bot 1\nfixed-dt 0\n", "line 2: fixed-dt needs a positive number"},
        {"TDM-bot 1\nfixed-dt -1\n", "line 2: fixed-dt needs a positive number"},
        {"TDM-bot 1\nfixed-dt inf\n", "line 2: fixed-dt needs a positive number"},
        {"TDM-bot 1\nfixed-dt nan\n", "line 2: fixed-dt needs a positive number"},
        {"TDM-bot 1\nfixed-dt 0.1s\n", "line 2: fixed-dt needs a positive number"},
        {"TDM-bot 1\nexpect running\n", "line 2: expect needs won or lost"},
        {"TDM-bot 1\nexpect Won\n", "line 2: expect needs won or lost"},
        {"TDM-bot 1\nseed -1\n", "line 2: bad seed '-1'"},
        {"TDM-bot 1\nseed 4294967296\n", "line 2: bad seed '4294967296'"},
        {"TDM-bot 1\nseed 1x\n", "line 2: bad seed '1x'"},
        {"TDM-bot 1\nmax-ticks 0\n", "line 2: max-ticks needs a positive count"},
        {"TDM-bot 1\nmax-ticks 4294967296\n", "line 2: max-ticks needs a positive count"},
        {"TDM-bot 1\nmax-ticks +5\n", "line 2: max-ticks needs a positive count"},
        {"TDM-bot 1\nbot wait\n\nbot nothing\n", "line 4: duplicate 'bot'"},
        {"TDM-bot 1\nbot ../wait\n", "line 2: no bot named '../wait'"},
        {"TDM-bot 1\nbot Wait\n", "line 2: no bot named 'Wait'"},
        {"TDM-bot 1\nBot wait\n", "line 2: unrecognized key 'Bot'"},
        {"TDM-bot 1\nbot wait\nstart scenario s6\n", "bot, start and max-ticks are required"},
        {"TDM-bot 1\r\nmax-ticks 5\r\nstart scenario 3\r\n", "bot, start and max-ticks are required"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a message left by the previous case cannot satisfy this
        // one.
        std::string error;
        EXPECT_FALSE(ParseBotRunFile(c.text, &error).has_value()) << c.text;
        EXPECT_EQ(error, c.message) << c.text;
    }
    // The error pointer is optional: a refusal without one still returns an empty result.
    EXPECT_FALSE(ParseBotRunFile("", nullptr).has_value());
}

TEST(BotRunFileTest, AcceptedFilesCarryTheirValuesAndTheDefaults) {
    std::string error;
    const auto defaults = ParseBotRunFile("TDM-bot 1\n" + kBody, &error);
    ASSERT_TRUE(defaults.has_value()) << error;
    EXPECT_EQ(defaults->botName, "wait");
    EXPECT_EQ(defaults->start, "s6");
    EXPECT_EQ(defaults->seed, 1u);
    EXPECT_EQ(defaults->fixedDt, 0.02f);
    EXPECT_EQ(defaults->maxTicks, 10u);
    // The number is the outcome code that ParseOutcome gives for "won", so a file without an
    // expect line expects a win.
    EXPECT_EQ(defaults->expect, 1);

    // Mixes the layouts that must not matter: an indented comment and header, a space before the
    // carriage return, a tab or several spaces between words, and a comment sign with no space
    // after it. The tick count is the largest 32-bit value, one below the number refused above.
    const auto full = ParseBotRunFile(
        "  # a bot run\n\tTDM-bot 1 \r\nbot\tbuild-tree-s1\nstart scenario   3\nseed 7\nfixed-dt 1e-2\n"
        "max-ticks 4294967295\nexpect lost\n#x\n",
        &error);
    ASSERT_TRUE(full.has_value()) << error;
    EXPECT_EQ(full->botName, "build-tree-s1");
    EXPECT_EQ(full->start, "3");
    EXPECT_EQ(full->seed, 7u);
    // Compared without tolerance, so the exponent form must give the very same float as the
    // literal.
    EXPECT_EQ(full->fixedDt, 0.01f);
    EXPECT_EQ(full->maxTicks, 4294967295u);
    EXPECT_EQ(full->expect, 2);

    // The last line has no newline and must still be read, or max-ticks would be missing and the
    // file refused.
    const auto sandbox =
        ParseBotRunFile("TDM-bot 1\nbot wait\nstart scenario sandbox12\nmax-ticks 1", &error);
    ASSERT_TRUE(sandbox.has_value()) << error;
    EXPECT_EQ(sandbox->start, "sandbox12");
}

TEST(BotPlanTest, PlansParseAndTheirAccessorsReadTheWords) {
    std::string error;
    // The first colon ends the name and later ones stay inside the words; a # cuts off the rest of
    // its line. The repeated build line is kept as its own entry, which makes five.
    const auto plan = ParseBotPlan(
        "# steps\nbuild: hotel:2:save  -\tbar:x # the rest\nempty:\nnums: 12 -3 x7 99999999999 - 5abc\n"
        "build: later\n  split : a::b c\n",
        &error);
    ASSERT_TRUE(plan.has_value()) << error;
    ASSERT_EQ(plan->entries.size(), 5u);
    // With two build entries the first one wins, so "later" is not returned.
    EXPECT_EQ(plan->Find("build"), (std::vector<std::string>{"hotel:2:save", "-", "bar:x"}));
    EXPECT_TRUE(plan->Find("empty").empty());
    // A missing name gives the same empty list as a name without words, so Find alone cannot tell
    // them apart.
    EXPECT_TRUE(plan->Find("Build").empty());
    // Each word keeps its position: x7, the overflowing number and the lone dash become 0, while
    // 5abc gives its leading digits, 5.
    EXPECT_EQ(plan->Integers("nums"), (std::vector<std::int32_t>{12, -3, 0, 0, 0, 5}));
    // Two colons in a row leave an empty part, so a::b has three parts and the positions after the
    // gap do not shift.
    EXPECT_EQ(plan->Split("split"), (std::vector<std::vector<std::string>>{{"a", "", "b"}, {"c"}}));
    // A step word reads as key:count:save. The lone dash keeps its place as a step with an empty
    // key, and bar:x gets count 0 because x is no number.
    const std::vector<PlanStep> steps = plan->Steps("build");
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].key, "hotel");
    EXPECT_EQ(steps[0].count, 2);
    EXPECT_TRUE(steps[0].save);
    EXPECT_EQ(steps[1].key, "");
    EXPECT_EQ(steps[1].count, 0);
    EXPECT_FALSE(steps[1].save);
    EXPECT_EQ(steps[2].key, "bar");
    EXPECT_EQ(steps[2].count, 0);
    EXPECT_FALSE(steps[2].save);

    struct Refused {
        std::string text;
        std::string message;
    };
    // In the last case the comment is removed before the colon is looked for, so a colon behind #
    // does not count.
    for (const Refused& r : {Refused{"a: b\n\nno colon here\n", "line 3: expected '<name>: <words>'"},
                             Refused{"two words: x\n", "line 1: expected '<name>: <words>'"},
                             Refused{": x\n", "line 1: expected '<name>: <words>'"},
                             Refused{"# c\nname # : hidden\n", "line 2: expected '<name>: <words>'"}}) {
        EXPECT_FALSE(ParseBotPlan(r.text, &error).has_value()) << r.text;
        EXPECT_EQ(error, r.message) << r.text;
    }
    // Unlike a run file, a plan has no required content: empty text is accepted and gives no
    // entries.
    EXPECT_TRUE(ParseBotPlan("", &error).value().entries.empty());
}

TEST(BotRegistryTest, TheTwoBotsTheirNamesAndTheSuffixTest) {
    // Stops the test here on a wrong count, since the lines below index the list and also fix its
    // order.
    ASSERT_EQ(ListBots().size(), 2u);
    EXPECT_EQ(ListBots()[0].name, "wait");
    EXPECT_EQ(ListBots()[1].name, "build-tree-s1");
    EXPECT_EQ(ListBots()[1].start, "s1");
    EXPECT_NE(FindBot("wait"), nullptr);
    // Names match exactly, with no trimming and no case folding.
    EXPECT_EQ(FindBot("wait "), nullptr);
    EXPECT_EQ(FindBot("WAIT"), nullptr);
    // The factory must produce a bot even from a plan without entries.
    EXPECT_NE(FindBot("build-tree-s1")->factory(BotPlan{}), nullptr);

    // The suffix test ignores case, needs the dot, accepts a name that is nothing but the suffix,
    // and matches only at the very end.
    EXPECT_TRUE(IsBotRunFile(u"run.bot"));
    EXPECT_TRUE(IsBotRunFile(u"R.BoT"));
    EXPECT_TRUE(IsBotRunFile(u".bot"));
    EXPECT_FALSE(IsBotRunFile(u"bot"));
    EXPECT_FALSE(IsBotRunFile(u"x.bots"));
    EXPECT_FALSE(IsBotRunFile(u"x.chaos"));
    EXPECT_EQ(BotPlanPath("dir/run.bot"), std::filesystem::path("dir/run.plan"));
    // Without an extension the plan suffix is appended; the dot in the directory name is not
    // mistaken for one.
    EXPECT_EQ(BotPlanPath("dir.x/run"), std::filesystem::path("dir.x/run.plan"));
}

TEST(BotRunTest, OutcomeTextsReadBackExactly) {
    // Comparing whole optionals makes an unreadable text fail the check instead of dereferencing
    // an empty value. "running" is a valid outcome here although the expect key of a run file
    // refuses it.
    EXPECT_EQ(ParseOutcome("running"), std::optional<std::uint8_t>(0));
    EXPECT_EQ(ParseOutcome("won"), std::optional<std::uint8_t>(1));
    EXPECT_EQ(ParseOutcome("lost"), std::optional<std::uint8_t>(2));
    EXPECT_FALSE(ParseOutcome("Won").has_value());
    EXPECT_FALSE(ParseOutcome("").has_value());
}

}  // namespace
}  // namespace tdm::bot
