/*
 * Drives a CommandQueue one frame at a time with fixed frame facts and compares what comes out on
 * three sides: the commands the applier got, the events the listener heard and the log lines that
 * start with "command: ". The applier is a free function, so it keeps its record in a global,
 * which SetUp rebuilds for each test and points at that test's queue. A pushed command waits for
 * the next frame, which either applies it at its tick or drops it at a world transition.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "context/commands/CommandQueue.h"
#include "context/commands/CommandText.h"
#include "foundation/Log.h"

namespace tdm::game {
namespace {

// The applier rejects break-object commands and accepts everything else; a
// set-game-speed of level 9 pushes a set-paused command from inside the frame.
struct AppliedRecord {
    // Holds rejected commands as well, because the applier records before it decides.
    std::vector<std::string> texts;
    // Not owned. It has to point at the running test's queue before a level 9 command is applied.
    CommandQueue* queue = nullptr;
};
AppliedRecord g_applied;

CommandResult RecordingApplier(const GameCommand& command) {
    g_applied.texts.push_back(FormatCommand(command));
    if (std::holds_alternative<commands::BreakObject>(command)) {
        return CommandResult{false, "object is missing"};
    }
    const auto* speed = std::get_if<commands::SetGameSpeed>(&command);
    // get_if gives null for other alternatives, so the pointer is tested before the level is read.
    if (speed != nullptr && speed->level == 9) {
        g_applied.queue->Push(commands::SetPaused{true});
    }
    return CommandResult{true, ""};
}

class RecordingListener : public TickListener {
public:
    void OnWorldEntered() override { events.push_back("entered"); }
    void OnWorldLeft(std::uint32_t tick) override { events.push_back("left " + std::to_string(tick)); }
    void OnTick(std::uint32_t tick, std::vector<GameCommand>& commands) override {
        // The size is noted before a replacement, so the event tells how many commands the queue
        // handed over.
        events.push_back("tick " + std::to_string(tick) + " with " + std::to_string(commands.size()));
        if (replacement.has_value()) {
            commands.assign(1, *replacement);
        }
    }
    void OnCommand(std::uint32_t tick, const GameCommand& command, bool applied) override {
        events.push_back("command " + std::to_string(tick) + " " + FormatCommand(command) + (applied ? " ok" : " no"));
    }

    std::vector<std::string> events;
    std::optional<GameCommand> replacement;
};

// Only the addresses of these two matter: they tell one world from another.
int g_world_a = 0;
int g_world_b = 0;
// The playing, switch and load cases of world A share one pointer and differ just in the last two
// flags.
constexpr FrameFacts kMenu{false, nullptr, false, false};
constexpr FrameFacts kPlayingA{true, &g_world_a, false, false};
constexpr FrameFacts kPlayingB{true, &g_world_b, false, false};
constexpr FrameFacts kSwitchIntoA{true, &g_world_a, true, false};
constexpr FrameFacts kLoadPendingA{true, &g_world_a, false, true};

class CommandQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The global outlives the fixture object; without this it would keep the last test's texts
        // and a pointer to a destroyed queue.
        g_applied = AppliedRecord{{}, &queue};
        queue.SetSource(&listener);
        // Other log lines are left out, so the tests can compare the whole log exactly.
        foundation::SetLogRawHook([this](const char* message) {
            if (std::string_view(message).starts_with("command: ")) {
                log.emplace_back(message);
            }
        });
    }
    // The hook captures this, so it has to go before the fixture is destroyed.
    void TearDown() override { foundation::SetLogRawHook(nullptr); }

    void Frame(const FrameFacts& facts) { queue.ApplyFrame(facts, &RecordingApplier); }

    CommandQueue queue;
    RecordingListener listener;
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

TEST_F(CommandQueueTest, PushOutsideAPlayingFrameIsDroppedInTheNextFrame) {
    queue.Push(commands::SetPaused{true});
    // The push itself is accepted outside a world; it is the following menu frame that drops the
    // command.
    EXPECT_EQ(queue.GetReport().pending_count, 1u);
    Frame(kMenu);
    EXPECT_EQ(log, Lines{"command: dropped 1 pending command(s) at a world transition"});
    const CommandQueueReport report = queue.GetReport();
    EXPECT_EQ(report.dropped, 1u);
    EXPECT_EQ(report.pending_count, 0u);
    EXPECT_FALSE(report.in_world);
    EXPECT_TRUE(g_applied.texts.empty());
    EXPECT_TRUE(listener.events.empty());
    Frame(kMenu);
    EXPECT_EQ(log.size(), 1u) << "nothing to drop, nothing logged";
}

// The first playing frame enters the world and is tick 0. The second has no commands but still
// uses up tick 1, so resume-game lands at tick 2.
TEST_F(CommandQueueTest, CommandsPendingOnEntryApplyAtTickZeroAndEveryFrameCounts) {
    queue.Push(commands::SetPaused{true});
    queue.Push(commands::BreakObject{CommandObjectId{5}});
    Frame(kPlayingA);
    Frame(kPlayingA);
    queue.Push(commands::ResumeGame{});
    Frame(kPlayingA);
    EXPECT_EQ(log, (Lines{"command: @0 applied set-paused paused=1",
                          "command: @0 rejected break-object object=5 (object is missing)",
                          "command: @2 applied resume-game"}));
    EXPECT_EQ(listener.events, (Lines{"entered", "tick 0 with 2", "command 0 set-paused paused=1 ok",
                                      "command 0 break-object object=5 no", "tick 1 with 0", "tick 2 with 1",
                                      "command 2 resume-game ok"}));
    const CommandQueueReport report = queue.GetReport();
    EXPECT_TRUE(report.in_world);
    // The report gives the next tick to be used: three frames ran as 0, 1 and 2.
    EXPECT_EQ(report.tick, 3u);
    EXPECT_EQ(report.applied, 2u);
    EXPECT_EQ(report.rejected, 1u);
    EXPECT_EQ(report.dropped, 0u);
    EXPECT_TRUE(report.last_applied);
}

TEST_F(CommandQueueTest, TheSwitchFrameDropsAndTheNextFrameIsTickZero) {
    queue.Push(commands::SetGameSpeed{1});
    // The facts already name world A here, yet the switch flag keeps the queue outside it, so
    // level 1 is dropped.
    Frame(kSwitchIntoA);
    EXPECT_FALSE(queue.GetReport().in_world);
    queue.Push(commands::SetGameSpeed{2});
    Frame(kPlayingA);
    EXPECT_EQ(log, (Lines{"command: dropped 1 pending command(s) at a world transition",
                          "command: @0 applied set-game-speed level=2"}));
}

TEST_F(CommandQueueTest, LeavingAndReplacingAWorldReportTheTickReached) {
    Frame(kPlayingA);
    Frame(kPlayingA);
    queue.Push(commands::SetPaused{false});
    // One frame leaves A, drops the pending command, enters B and runs its tick 0, hence the
    // reported tick of 1.
    Frame(kPlayingB);
    EXPECT_EQ(queue.GetReport().tick, 1u);
    queue.Push(commands::SetPaused{false});
    // A pending load ends world B although the facts still say playing. The menu frame after it
    // adds no event, as no world is left to leave.
    Frame(kLoadPendingA);
    Frame(kMenu);
    Frame(kPlayingA);
    EXPECT_EQ(listener.events, (Lines{"entered", "tick 0 with 0", "tick 1 with 0", "left 2", "entered",
                                      "tick 0 with 0", "left 1", "entered", "tick 0 with 0"}));
    EXPECT_EQ(log, (Lines{"command: dropped 1 pending command(s) at a world transition",
                          "command: dropped 1 pending command(s) at a world transition"}));
    EXPECT_EQ(queue.GetReport().dropped, 2u);
}

TEST_F(CommandQueueTest, AListReplacedInOnTickIsTheOnlyOneApplied) {
    // break-object would be rejected if it reached the applier, so zero rejections show that the
    // pushed list was discarded; it doesn't count as dropped either.
    listener.replacement = commands::SetGameSpeed{0};
    queue.Push(commands::SetPaused{true});
    queue.Push(commands::BreakObject{CommandObjectId{1}});
    Frame(kPlayingA);
    EXPECT_EQ(g_applied.texts, Lines{"set-game-speed level=0"});
    const CommandQueueReport report = queue.GetReport();
    EXPECT_EQ(report.applied, 1u);
    EXPECT_EQ(report.rejected, 0u);
    EXPECT_EQ(report.dropped, 0u);
    EXPECT_EQ(report.pending_count, 0u);
}

TEST_F(CommandQueueTest, APushFromInsideTheApplierLandsAtTheNextTick) {
    // This empty frame uses up tick 0, which puts the level 9 command at tick 1 and its inner push
    // at tick 2.
    Frame(kPlayingA);
    queue.Push(commands::SetGameSpeed{9});
    Frame(kPlayingA);
    EXPECT_EQ(queue.GetReport().pending_count, 1u);
    Frame(kPlayingA);
    EXPECT_EQ(log, (Lines{"command: @1 applied set-game-speed level=9", "command: @2 applied set-paused paused=1"}));
}

TEST_F(CommandQueueTest, ResetCountersKeepsTickPendingAndWorld) {
    queue.Push(commands::BreakObject{CommandObjectId{1}});
    Frame(kPlayingA);
    queue.Push(commands::SetPaused{true});
    // The rejection at tick 0 is wiped from the counts, while the command pushed since then still
    // waits.
    queue.ResetCounters();
    const CommandQueueReport report = queue.GetReport();
    EXPECT_TRUE(report.in_world);
    EXPECT_EQ(report.tick, 1u);
    EXPECT_EQ(report.pending_count, 1u);
    EXPECT_EQ(report.rejected, 0u);
    EXPECT_FALSE(report.last_applied);
}

TEST_F(CommandQueueTest, WithoutAListenerTheQueueStillApplies) {
    queue.SetSource(nullptr);
    queue.Push(commands::SetPaused{true});
    Frame(kPlayingA);
    // Leaving the world also has to work with no listener set.
    Frame(kMenu);
    EXPECT_EQ(log, Lines{"command: @0 applied set-paused paused=1"});
    EXPECT_TRUE(listener.events.empty());
    EXPECT_EQ(&CommandQueue::Get(), &CommandQueue::Get());
}

}  // namespace
}  // namespace tdm::game
