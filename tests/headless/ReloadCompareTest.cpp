// The save and reload comparison against a fake world: what it pushes and
// runs at which relative tick, a reload that matches, one whose guest cash
// differs (the FAILED line, both snapshot files and their first
// difference), a difference only in "rng", each way the comparison cannot
// be carried out, and the byte limit of the kept dumps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "context/commands/CommandText.h"
#include "foundation/Log.h"
#include "headless/chaos/ReloadCompare.h"
#include "headless/dump/DumpDifference.h"
#include "headless/dump/WorldHash.h"
#include "support/TestSupport.h"

namespace tdm::chaos {
namespace {

using test::ReadFileBytes;
using test::ScratchDirectory;

// A world dump of tick `t` (absolute): one guest whose cash is 10 + t plus
// `cash`, and the generator's draws plus `draws`.
std::string Dump(std::uint32_t t, int cash = 0, int draws = 0) {
    // For tick 5 the cash is 15 and the draws are 15; with cash 1 the guest line reads 16. The
    // type value 03 puts the cash into the "guests" section, so a changed cash shows up there and
    // changed draws in "rng".
    return "TDM-world-v3\nWorld\tday\ti32\t1\nObjectManager\tobject.type\tu8\t03\nObjectManager\tguest.cash\tf32\t" +
           std::to_string(10 + t + cash) + "\nRNG\tdraws\tu64\t" + std::to_string(t * 3 + draws) + "\n";
}

headless::WorldHashResult Hashed(std::string dump) {
    headless::WorldHashResult result;
    // The hash has to be taken first, as the next line moves the text away.
    result.hash = headless::HashDumpText(dump);
    result.dump = std::move(dump);
    return result;
}

// The text must be a valid command, because the parsed result is used without a check.
game::GameCommand Parse(const std::string& text) { return *game::ParseCommandText(text); }

// The run: saved at tick 4, samples at 0, 5 and 10, the end at 10; commands
// at ticks 3, 4 (issued after the save) and 7.
constexpr std::uint32_t kSaveTick = 4;
headless::Replay Recording() {
    headless::ReplayBuilder builder(headless::StartKind::kScenario, "s6", 1, 0.05f, 3);
    for (const auto& [tick, text] : std::vector<std::pair<std::uint32_t, std::string>>{
             {0, ""}, {3, "resume-game"}, {4, "set-game-speed level=2"}, {5, ""}, {7, "dozer x=1 y=2"}, {10, ""}}) {
        // An empty text stands for a checkpoint, any other for a command. Both kinds share one
        // list, so they reach the builder in tick order.
        if (text.empty()) {
            const std::string dump = Dump(tick);
            const headless::SectionHashes sections = headless::HashDumpBySection(dump);
            // The text form of the hash is 16 hex digits, while the builder takes a number, hence
            // the conversion in base 16.
            EXPECT_TRUE(builder.AddCheckpoint(tick, std::stoull(headless::HashDumpText(dump), nullptr, 16), &sections));
        } else {
            EXPECT_TRUE(builder.AddCommand(tick, Parse(text)));
        }
    }
    EXPECT_TRUE(builder.SetEnd(10));
    return builder.Finish();
}

// Stands in for the game through the callbacks of ReloadWorld. Most of them write their call into
// one list, so a test can check order as well as content, and the flags below make a single step
// fail. noHashAt and cashFrom are ticks of the recorded run, leaveAt is one counted from the save;
// ~0u lies beyond any tick used here.
class ReloadCompareTest : public ::testing::Test {
public:
    void SetUp() override {
        foundation::SetLogRawHook([this](const char* message) {
            const std::string line(message);
            // Keeps the simulation's own lines and drops their nine-character prefix; other log
            // messages are ignored.
            if (line.rfind("tdm-sim: ", 0) == 0) {
                printed.push_back(line.substr(9));
            }
        });
        world.loadSave = [this](const std::string& path) {
            calls.push_back("load " + path);
            return loads;
        };
        // Leaves no entry in the call list, so a world that does not settle shows "load" as its
        // last call.
        world.settle = [this](int& frames) {
            frames = 10000;
            return settles;
        };
        world.seed = [this](std::uint32_t state) {
            calls.push_back("seed " + std::to_string(state));
            return seeds;
        };
        world.hash = [this]() -> std::optional<headless::WorldHashResult> {
            // The reloaded world counts from the save, so relative tick 1 is tick 5 of the run.
            // The fake dump is built for the run's tick, which makes it equal to the recorded one.
            const std::uint32_t t = kSaveTick + relative;
            calls.push_back("hash " + std::to_string(relative));
            if (t == noHashAt) {
                return std::nullopt;
            }
            return Hashed(Dump(t, t >= cashFrom ? 1 : 0, draws));
        };
        world.push = [this](const game::GameCommand& command) {
            calls.push_back("push " + std::to_string(relative) + " " + game::FormatCommand(command));
        };
        world.tick = [this](std::uint32_t n) {
            calls.push_back("tick " + std::to_string(n));
            // Once tick n has run the world stands at n + 1. A sample taken after tick 0 is
            // therefore the one due at 1.
            relative = n + 1;
            return n != leaveAt;
        };
    }
    // The hook points into this fixture and must be gone before it is destroyed.
    void TearDown() override { foundation::SetLogRawHook({}); }

    int Compare() {
        // 77 is the seed set after the load. No run.replay is made: its path gives the folder and
        // the stem "run" for the snapshot names.
        return ReloadAndCompare(world, {kSaveTick, "testlogs/chaos/run.tdm.save", 77}, Recording(), dumps,
                                scratch.path() / "run.replay");
    }

    ScratchDirectory scratch{"reload"};
    ReloadWorld world;
    KeptDumps dumps;
    std::vector<std::string> calls;
    std::vector<std::string> printed;
    bool loads = true;
    bool settles = true;
    bool seeds = true;
    std::uint32_t relative = 0;
    std::uint32_t noHashAt = ~0u;
    std::uint32_t cashFrom = ~0u;
    std::uint32_t leaveAt = ~0u;
    int draws = 0;
};

TEST_F(ReloadCompareTest, AMatchingReloadReplaysFromTheSaveTick) {
    // With the save at 4, the commands of ticks 4 and 7 are pushed at 0 and 3, the samples of 5
    // and 10 are hashed at 1 and 6, and the end at 10 becomes 6, so ticks 0 to 5 are run.
    EXPECT_EQ(Compare(), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "load testlogs/chaos/run.tdm.save", "seed 77", "push 0 set-game-speed level=2", "tick 0",
                         "hash 1", "tick 1", "tick 2", "push 3 dozer x=1 y=2", "tick 3", "tick 4", "tick 5",
                         "hash 6"}))
        << "the command of tick 3 came before the save; nothing is pushed or run at the last tick";
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(std::filesystem::is_empty(scratch.path())) << "no snapshot files";
}

TEST_F(ReloadCompareTest, ADifferenceInRngAloneIsNoMismatch) {
    // Shifts the draws at both samples, so the total hashes differ while the other sections stay
    // equal. The result must still be 0, which means the sections decide and not the total.
    draws = 5;
    EXPECT_EQ(Compare(), 0);
    EXPECT_TRUE(printed.empty());
}

TEST_F(ReloadCompareTest, AGuestsCashChangedFailsWithBothSnapshots) {
    cashFrom = 5;
    // Keeps the run's own dumps for both samples, since the "-run" snapshot can be written only
    // from a kept dump.
    for (std::uint32_t t = 5; t <= 10; t += 5) {
        dumps.Keep(t, Dump(t));
    }
    // The result counts the samples that differ. The comparison goes on after the first mismatch,
    // but the line and the two files are made for that one alone.
    EXPECT_EQ(Compare(), 2) << "both samples after the save differ";
    ASSERT_EQ(printed.size(), 1u) << "only the first mismatch is reported";
    const std::string reloaded_hash = headless::HashDumpText(Dump(5, 1));
    const std::string expected_hash = headless::HashDumpText(Dump(5));
    EXPECT_EQ(printed[0], "FAILED reload @5 hash=" + reloaded_hash + " expected=" + expected_hash +
                              " sections=guests snapshots=run-5-run.tsv,-reload.tsv");
    const std::string run = ReadFileBytes(scratch.path() / "run-5-run.tsv");
    const std::string reload = ReadFileBytes(scratch.path() / "run-5-reload.tsv");
    EXPECT_EQ(run, Dump(5));
    EXPECT_EQ(reload, Dump(5, 1));
    const auto difference = headless::DescribeFirstDifference(run, reload, "run", "reload");
    ASSERT_TRUE(difference);
    EXPECT_NE(difference->find("guest.cash"), std::string::npos) << *difference;
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "run-10-reload.tsv"));
}

TEST_F(ReloadCompareTest, TheRunSnapshotIsNamedEvenWhenItWasNotKept) {
    cashFrom = 5;
    // Nothing was kept this time, so just the reload's file exists. The printed line stays the
    // same, and the count does not depend on the kept dumps.
    EXPECT_EQ(Compare(), 2);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_TRUE(printed[0].ends_with(" sections=guests snapshots=run-5-run.tsv,-reload.tsv")) << printed[0];
    EXPECT_TRUE(std::filesystem::exists(scratch.path() / "run-5-reload.tsv"));
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "run-5-run.tsv"));
}

TEST_F(ReloadCompareTest, AComparisonThatCannotBeCarriedOutIsMinusOne) {
    struct Case {
        const char* what;
        void (*setup)(ReloadCompareTest&);
        std::vector<std::string> printed;
        std::string lastCall;
    };
    // Each case breaks one step, and its last call shows that nothing is done afterwards. A failed
    // load and a world that is left print nothing here. In "no hash" tick 10 is the run's tick,
    // reached at relative tick 6, so the sample at 1 has passed before.
    const std::vector<Case> cases = {
        {"no load", [](ReloadCompareTest& t) { t.loads = false; }, {}, "load testlogs/chaos/run.tdm.save"},
        {"no settling", [](ReloadCompareTest& t) { t.settles = false; },
         {"FAILED the reloaded world did not settle after 10000 frames"}, "load testlogs/chaos/run.tdm.save"},
        {"a tape", [](ReloadCompareTest& t) { t.seeds = false; }, {"FAILED seed (RNG tape active)"}, "seed 77"},
        {"no hash", [](ReloadCompareTest& t) { t.noHashAt = 10; }, {"FAILED reload: no world hash at tick 10"},
         "hash 6"},
        {"left", [](ReloadCompareTest& t) { t.leaveAt = 2; }, {}, "tick 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is used again for each case, so the lists, the flags and the tick are put
        // back by hand before the case sets its own fault.
        SetUp();
        calls.clear();
        printed.clear();
        loads = settles = seeds = true;
        relative = 0;
        noHashAt = leaveAt = ~0u;
        c.setup(*this);
        // -1 cannot be mistaken for a count of differing samples, which starts at 0.
        EXPECT_EQ(Compare(), -1);
        EXPECT_EQ(printed, c.printed);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), c.lastCall);
    }
}

TEST(ReloadCompare, KeptDumpsStayWithinTheirLimit) {
    // 4 + 6 bytes fill the limit of 10 exactly and are still accepted. One byte more is refused,
    // and the refused dump leaves neither an entry nor a change in the byte count.
    KeptDumps dumps(10);
    EXPECT_TRUE(dumps.Keep(0, "abcd"));
    EXPECT_TRUE(dumps.Keep(1, "efghij"));
    EXPECT_FALSE(dumps.Keep(2, "k"));
    EXPECT_EQ(dumps.bytes(), 10u);
    ASSERT_NE(dumps.Find(1), nullptr);
    EXPECT_EQ(*dumps.Find(1), "efghij");
    EXPECT_EQ(dumps.Find(2), nullptr);
}

TEST(ReloadCompare, RebaseKeepsWhatFollowsTheSave) {
    const headless::Replay rebased = RebaseReplay(Recording(), kSaveTick);
    // The command of tick 3 and the sample of tick 0 lie before the save and are dropped; the rest
    // moves back by 4. A command at the save tick itself is kept and becomes tick 0, because it
    // was issued after the save.
    ASSERT_EQ(rebased.commands.size(), 2u);
    EXPECT_EQ(rebased.commands[0].tick, 0u);
    EXPECT_EQ(rebased.commands[1].tick, 3u);
    ASSERT_EQ(rebased.checkpoints.size(), 2u);
    EXPECT_EQ(rebased.checkpoints[0].tick, 1u);
    EXPECT_EQ(rebased.checkpoints[1].tick, 6u);
    EXPECT_EQ(rebased.endTick, 6u);
}

TEST(ReloadCompare, DiffReloadSectionsLeavesOutRng) {
    const headless::SectionHashes a = headless::HashDumpBySection(Dump(3));
    EXPECT_TRUE(DiffReloadSections(a, headless::HashDumpBySection(Dump(3, 0, 1))).empty());
    // Cash and draws both differ here, so two sections are unequal, yet "guests" alone is
    // reported.
    const auto diffs = DiffReloadSections(a, headless::HashDumpBySection(Dump(3, 1, 1)));
    ASSERT_EQ(diffs.size(), 1u);
    EXPECT_EQ(headless::SectionName(diffs[0].section), "guests");
}

}  // namespace
}  // namespace tdm::chaos
