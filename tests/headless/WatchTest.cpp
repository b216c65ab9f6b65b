// The rejected-command watch against the real command queue with a scripted
// applier and a scripted hash source: a two-value world (a counter and a
// random state) whose dump the hashes are taken of. Dozers are rejected for
// a negative y and still add x to the counter (the fault the watch exists
// to catch); a hire of "draw" is rejected and draws from the random state;
// every other hire is rejected without a change; speed changes are applied.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "context/commands/CommandQueue.h"
#include "headless/chaos/Watch.h"
#include "headless/dump/WorldHash.h"
#include "headless/replay/Replay.h"

namespace tdm::test {
namespace {

namespace cmd = game::commands;

struct ScriptedWorld {
    int value = 0;
    int rng = 0;
    int hashes = 0;
};
ScriptedWorld g_world;

game::CommandResult Apply(const game::GameCommand& command) {
    if (const auto* dozer = std::get_if<cmd::Dozer>(&command)) {
        g_world.value += dozer->x;
        return dozer->y < 0 ? game::CommandResult{false, "refused"} : game::CommandResult{true, ""};
    }
    if (std::holds_alternative<cmd::SetGameSpeed>(command)) {
        return {true, ""};
    }
    if (const auto* hire = std::get_if<cmd::HireStaff>(&command); hire != nullptr && hire->profession == "draw") {
        ++g_world.rng;
    }
    return {false, "refused"};
}

std::optional<headless::WorldHashResult> ScriptedHash() {
    ++g_world.hashes;
    headless::WorldHashResult result;
    result.dump = "TDM-world-v3\nWorld\tvalue\ti32\t" + std::to_string(g_world.value) + "\nRNG\tstate\tu32\t" +
                  std::to_string(g_world.rng) + "\n";
    result.hash = headless::HashDumpText(result.dump);
    result.fields = 2;
    return result;
}

class WatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Out of any world (what other tests left pending is dropped), then
        // into this test's, so that every frame below applies its commands.
        game::CommandQueue& queue = game::CommandQueue::Get();
        queue.ApplyFrame({false, nullptr, false, false}, &Apply);
        queue.ApplyFrame({true, &token_, false, false}, &Apply);
        g_world = {};
        watch_.hashSource = &ScriptedHash;
        watch_.recorder = &recording_;
        game::CommandQueue::Get().SetSource(&watch_);
    }
    void TearDown() override { game::CommandQueue::Get().SetSource(nullptr); }

    // One applied frame of the queue with these commands; its printed lines.
    std::string Frame(const std::vector<game::GameCommand>& commands) {
        game::CommandQueue& queue = game::CommandQueue::Get();
        for (const auto& command : commands) queue.Push(command);
        ::testing::internal::CaptureStdout();
        queue.ApplyFrame({true, &token_, false, false}, &Apply);
        return ::testing::internal::GetCapturedStdout();
    }

    static game::GameCommand Dozer(int change, bool rejected) { return cmd::Dozer{change, rejected ? -1 : 1}; }

    int token_ = 0;
    headless::ReplayBuilder recording_{headless::StartKind::kScenario, "s6", 1, 0.02f, headless::kWorldHashSchema};
    Watch watch_;
};

TEST_F(WatchTest, LimitZeroChecksNothing) {
    watch_.limit = 0;
    EXPECT_FALSE(watch_.ShouldCheck());
    const std::string printed = Frame({Dozer(5, true), Dozer(5, true)});
    EXPECT_EQ(watch_.checked, 0u);
    EXPECT_EQ(watch_.changed, 0u);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(recording_.Finish().commands.size(), 2u) << "every command is recorded";
}

TEST_F(WatchTest, LimitTwoChecksTheFirstTwoOfAKind) {
    watch_.limit = 2;
    int hashes = 0;
    for (int i = 0; i < 5; ++i) {
        // The speed change, never rejected, keeps a baseline in every tick.
        const int before = g_world.hashes;
        (void)Frame({Dozer(1, true), game::GameCommand(cmd::SetGameSpeed{1})});
        hashes += g_world.hashes - before > 0 ? 1 : 0;
    }
    EXPECT_EQ(hashes, 5) << "every rejected dozer met a baseline";
    EXPECT_EQ(watch_.checked, 2u);
    EXPECT_EQ(watch_.changed, 2u);
    const auto recorded = recording_.Finish().commands;
    ASSERT_EQ(recorded.size(), 10u);
    EXPECT_EQ(recorded.back().tick, recorded.front().tick + 4);
}

TEST_F(WatchTest, TwoRejectedInATickAreBlamedOnTheOneThatChanged) {
    watch_.limit = 2;
    const std::string printed = Frame({Dozer(3, true), game::GameCommand(cmd::HireStaff{"Cleaner"})});
    EXPECT_EQ(watch_.checked, 2u);
    EXPECT_EQ(watch_.changed, 1u);
    EXPECT_NE(printed.find("rejected command changed the world: dozer x=3 y=-1 (sections=world)"),
              std::string::npos)
        << printed;
    EXPECT_EQ(printed.find("hire-staff"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("FAILED @"), printed.rfind("FAILED @")) << "one line";
}

TEST_F(WatchTest, AnAppliedCommandBetweenRejectedOnesRetakesTheBaseline) {
    watch_.limit = 5;
    const int before = g_world.hashes;
    const std::string printed = Frame({Dozer(0, true), Dozer(7, false), Dozer(0, true)});
    EXPECT_EQ(watch_.checked, 2u);
    EXPECT_EQ(watch_.changed, 0u) << printed;
    // The tick's baseline, one after each check, one after the applied command.
    EXPECT_EQ(g_world.hashes - before, 4);
}

TEST_F(WatchTest, AChangeOnlyInTheRandomStateIsReported) {
    watch_.limit = 2;
    const std::string printed = Frame({game::GameCommand(cmd::HireStaff{"draw"})});
    EXPECT_EQ(watch_.changed, 1u);
    EXPECT_NE(printed.find("changed the world: hire-staff profession=draw (sections=rng)"), std::string::npos)
        << printed;
}

TEST_F(WatchTest, AHashThatCannotBeTakenChecksNothing) {
    watch_.limit = 2;
    watch_.hashSource = [] { return std::optional<headless::WorldHashResult>(); };
    (void)Frame({Dozer(3, true)});
    EXPECT_EQ(watch_.checked, 0u);
    EXPECT_EQ(watch_.changed, 0u);
}

// A run whose world is switched under it (a load, a return to the menu) ends
// its recording where that world was left: the replay holds the commands of
// the run's world only, ends after them and reads back.
TEST_F(WatchTest, AWorldSwitchEndsTheRecordingWhereTheWorldWasLeft) {
    game::CommandQueue& queue = game::CommandQueue::Get();
    (void)Frame({Dozer(1, false)});
    (void)Frame({Dozer(2, false), game::GameCommand(cmd::SetGameSpeed{1})});
    const std::uint32_t left = queue.GetReport().tick;
    queue.Push(Dozer(3, false));  // dropped at the switch
    int other = 0;
    queue.ApplyFrame({true, &other, false, false}, &Apply);
    queue.Push(Dozer(4, false));
    queue.ApplyFrame({true, &other, false, false}, &Apply);
    ASSERT_LT(queue.GetReport().tick, left) << "the new world counts its ticks from 0";

    const std::uint32_t end = watch_.EndTick(queue.GetReport().tick);
    EXPECT_EQ(end, left);
    ASSERT_TRUE(recording_.SetEnd(end));
    std::string error;
    const auto replay = headless::ParseReplay(headless::WriteReplay(recording_.Finish()), &error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->endTick, left);
    ASSERT_EQ(replay->commands.size(), 3u) << "the new world's command is not the run's";
    EXPECT_EQ(replay->commands.back().tick, left - 1);
}

}  // namespace
}  // namespace tdm::test
