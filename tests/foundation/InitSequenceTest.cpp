/*
 * Runs short tables of init steps and checks the result code, which steps ran and what was logged.
 * A step only returns true or false; its kind decides whether false ends the sequence and with
 * which code. The steps report through two vectors at file level, which SetUp empties, and log
 * lines reach the fixture through the raw log hook.
 */
#include "foundation/InitSequence.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "foundation/Log.h"

namespace tdm::foundation {
namespace {

// The steps of one table write their names here when they run.
std::vector<std::string> g_ran;
std::vector<std::u16string> g_directories;

// The result is a template argument because a step is given as a plain function, which cannot
// capture it.
template <bool Result>
bool Record(const InitDirectory& directory) {
    g_ran.emplace_back(Result ? "pass" : "fail");
    g_directories.push_back(directory.text);
    return Result;
}

class InitSequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_ran.clear();
        g_directories.clear();
        SetLogRawHook([this](const char* message) { messages_.emplace_back(message); });
    }
    // The hook holds a pointer to this fixture, so it has to be removed before the fixture is
    // destroyed.
    void TearDown() override { SetLogRawHook({}); }

    std::int32_t Run(std::span<const InitStep> steps) {
        return RunInitSteps(steps, MakeInitDirectory(u"/games/lidoria/"));
    }

    std::vector<std::string> messages_;
};

TEST_F(InitSequenceTest, EveryStepRunsInOrderAndInitDoneEndsTheLog) {
    constexpr std::array<InitStep, 3> steps{{
        {"first", InitStepKind::Plain, &Record<true>},
        {"second", InitStepKind::Gate, &Record<true>},
        {"third", InitStepKind::PackCheck, &Record<true>},
    }};
    EXPECT_EQ(Run(steps), kInitSucceeded);
    EXPECT_EQ(g_ran.size(), 3u);
    EXPECT_EQ(messages_, std::vector<std::string>{"init done"});
    EXPECT_EQ(g_directories.front(), u"/games/lidoria/");
    EXPECT_EQ(InitStepNames(steps), (std::vector<std::string_view>{"first", "second", "third"}));
}

TEST_F(InitSequenceTest, AFailingStepEndsTheSequenceByItsKind) {
    struct Case {
        InitStepKind failing;
        std::int32_t result;
        std::size_t ran;
        std::vector<std::string> logged;
    };
    // A plain step's false is passed over; a gate's gives 4, the pack check's 8,
    // and neither runs a later step nor logs anything more.
    const std::vector<Case> cases{
        {InitStepKind::Plain, kInitSucceeded, 3, {"init done"}},
        {InitStepKind::Gate, kInitStepFailed, 2, {}},
        {InitStepKind::PackCheck, kInitPackUnusable, 2, {}},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so the records are emptied by hand. SetUp does not clear
        // messages_, which is why the loop does that itself at its end.
        SetUp();
        const std::array<InitStep, 3> steps{{
            {"a", InitStepKind::Gate, &Record<true>},
            {"b", c.failing, &Record<false>},
            {"c", InitStepKind::Gate, &Record<true>},
        }};
        EXPECT_EQ(Run(steps), c.result);
        // Step b is the failing one: 2 means that c never ran, 3 that the failure was passed over.
        EXPECT_EQ(g_ran.size(), c.ran);
        EXPECT_EQ(messages_, c.logged);
        messages_.clear();
    }
}

TEST_F(InitSequenceTest, TheDirectoryKeepsTheHostsTextAndGivesItsPath) {
    const InitDirectory directory = MakeInitDirectory(u"/tmp/\u00e9t\u00e9/");
    EXPECT_EQ(directory.text, u"/tmp/\u00e9t\u00e9/");
    // The path holds UTF-8: the single unit U+00E9 becomes the two bytes C3 A9, while text keeps
    // the 16-bit form.
    EXPECT_EQ(directory.path.string(), "/tmp/\xc3\xa9t\xc3\xa9/");
}

}  // namespace
}  // namespace tdm::foundation
