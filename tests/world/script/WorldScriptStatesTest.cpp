// The world script's state machine against the recording world: starting a
// new and a loaded game, entering states, exit and update lists, message
// handlers, the harness's state change by name, and the broken invariants.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Counter.h"
#include "object/FatalExpectations.h"
#include "object/Message.h"
#include "support/TestSupport.h"
#include "world/fakes/FakeWorldScriptWorld.h"
#include "world/script/WorldScript.h"
#include "world/script/WorldScriptWorld.h"
#include "world/script/LoggedMessages.h"
#include "world/support/LogLines.h"

namespace tdm::world {
namespace {

using Calls = std::vector<std::string>;

// Lists of Function commands: a list's calls name the ids it ran.
class CommandLists {
public:
    // Builds the chain from the back, because a node needs its successor's address when it is
    // made. For {10, 11} the node for 11 comes first with a null next, then the node for 10
    // pointing at it, which is returned. No ids give null, which is an empty list.
    WorldScriptCommand* List(std::vector<std::int32_t> ids) {
        WorldScriptCommand* head = nullptr;
        for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
            // Each payload and node is a heap object of its own, so the raw pointers kept in the
            // chain stay valid while the two vectors grow.
            payloads_.push_back(std::make_unique<FunctionPayload>(FunctionPayload{*it}));
            nodes_.push_back(std::make_unique<WorldScriptCommand>(WorldScriptCommand{head, kOpFunction, payloads_.back().get()}));
            head = nodes_.back().get();
        }
        return head;
    }

private:
    // These vectors own all that List hands out. The heads stored in a script must not be used
    // after this object is gone.
    std::vector<std::unique_ptr<FunctionPayload>> payloads_;
    std::vector<std::unique_ptr<WorldScriptCommand>> nodes_;
};

// Gives the calls the recording world notes when a list with these ids runs, in list order.
Calls Functions(std::vector<std::int32_t> ids) {
    Calls calls;
    for (const std::int32_t id : ids) calls.push_back("CallScriptFunction " + std::to_string(id));
    return calls;
}

// Installs the recording world for the length of one test. State 1 is the startup state and state
// 2 carries all the other lists, with ids from 20 up, so a recorded id tells which list ran.
class ScriptStatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = SetWorldScriptWorld(&world_);
        program_.state_count = 3;
        // The startup state is deliberately not first: a result of 1 can only come from comparing
        // names, not from a default of 0.
        program_.names[0] = "STATE_INTRO";
        program_.names[1] = "STATE_WORLD_STARTUP";
        program_.names[2] = "STATE_PLAY";
        program_.states[1].entry = lists_.List({10, 11});
        program_.states[2].entry = lists_.List({20});
        program_.states[2].exit = lists_.List({21});
        program_.states[2].update = lists_.List({22, 23});
        program_.states[2].handler_count = 2;
        // Both handlers take type 50, so the order of the table decides between them. The third
        // member of the first one is its send list, and id 99 would show up in the calls if that
        // list ran.
        program_.states[2].handlers[0] = {50, lists_.List({24}), lists_.List({99})};
        program_.states[2].handlers[1] = {50, lists_.List({25}), nullptr};
        world_.program = &program_;
    }
    // The installed world is a member of this fixture and dies with it, so the earlier one has to
    // go back first.
    void TearDown() override { SetWorldScriptWorld(previous_); }

    object::Message Typed(std::int32_t type) {
        object::Message message;
        message.type = type;
        return message;
    }

    fakes::FakeWorldScriptWorld world_;
    WorldScript program_;
    CommandLists lists_;
    WorldScriptWorld* previous_ = nullptr;
};

TEST_F(ScriptStatesTest, StartsInTheFirstStateNamedStartup) {
    std::int32_t index = -1;
    EXPECT_TRUE(program_.FindStartupState(index));
    EXPECT_EQ(index, 1);
    program_.StartLoadedGame();
    EXPECT_EQ(program_.current_state, 1);
    EXPECT_EQ(world_.calls, Functions({10, 11})) << "no loading bar for a loaded game";

    // Lower case does not match the startup name, and a script without any states simply answers
    // false here, where FindState treats the same script as a broken invariant.
    WorldScript unnamed;
    unnamed.state_count = 2;
    unnamed.names[0] = "state_world_startup";
    EXPECT_FALSE(unnamed.FindStartupState(index));
    EXPECT_FALSE(WorldScript{}.FindStartupState(index));
}

TEST_F(ScriptStatesTest, ANewGameReportsLoadingBeforeEverySixtyFourthCommand) {
    // The vector gets its full size at once, so the links between its elements stay valid. The
    // last node keeps its null next and ends the list.
    std::vector<WorldScriptCommand> nodes(130, WorldScriptCommand{nullptr, 3, nullptr});
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) nodes[i].next = &nodes[i + 1];
    program_.states[1].entry = nodes.data();
    program_.StartNewGame(0.5f);
    // Reports come before commands 0, 64 and 128, and once more at the end. With 130 commands and
    // a start of 0.5 that is 0.5, about 0.746, about 0.992 and 1.0.
    EXPECT_EQ(world_.progress, (std::vector<float>{0.5f, static_cast<float>(64.0 / 130.0 * 0.5 + 0.5),
                                                   static_cast<float>(128.0 / 130.0 * 0.5 + 0.5), 1.0f}));
    world_.progress.clear();
    program_.states[1].entry = nullptr;
    // Starts away from the startup state, to show that the game still moves to state 1 when there
    // is no command to run.
    program_.current_state = 2;
    program_.StartNewGame(0.5f);
    EXPECT_EQ(program_.current_state, 1);
    EXPECT_TRUE(world_.progress.empty()) << "an empty entry list updates nothing";
}

TEST_F(ScriptStatesTest, ListsAndHandlersOfTheCurrentState) {
    // Entering stores the index and runs the entry list, hence id 20 ahead of the update list's 22
    // and 23 and the exit list's 21.
    program_.EnterState(2);
    EXPECT_EQ(program_.current_state, 2);
    program_.RunOnUpdateList();
    program_.RunOnExitList();
    EXPECT_EQ(world_.calls, Functions({20, 22, 23, 21}));
    world_.calls.clear();
    EXPECT_TRUE(program_.DispatchMessage(Typed(50)));
    EXPECT_EQ(world_.calls, Functions({24})) << "only the first handler of the type; the send list never runs";
    world_.calls.clear();
    // A type without a handler returns false and runs nothing, so the caller can tell that the
    // message was not taken.
    EXPECT_FALSE(program_.DispatchMessage(Typed(51)));
    EXPECT_TRUE(world_.calls.empty());
}

TEST_F(ScriptStatesTest, SetStateChangesTheIndexOnly) {
    // State 7 lies past the count of 3 but still inside the table, where its lists are empty.
    // Running them is therefore harmless and not a broken invariant: the bound is the table, not
    // the count.
    program_.SetState(7);
    EXPECT_EQ(program_.current_state, 7);
    program_.RunOnUpdateList();
    program_.RunOnExitList();
    EXPECT_FALSE(program_.DispatchMessage(Typed(50)));
    EXPECT_TRUE(world_.calls.empty());
}

TEST_F(ScriptStatesTest, TheHarnessChangesStatesByName) {
    world::testing::LogLines log;
    EXPECT_EQ(ChangeScriptStateByName(world_, "STATE_PLAY"), 2);
    // The change is only posted, with the index 2 as the last number. No entry command of
    // STATE_PLAY has run at this point.
    EXPECT_EQ(world_.calls, Calls{"PostMessage -2 -2 3 0 2"});
    world_.calls.clear();
    EXPECT_EQ(ChangeScriptStateByName(world_, "STATE_play"), -1);
    EXPECT_TRUE(world_.calls.empty());
    EXPECT_EQ(world::testing::LoggedMessages(log.lines), Calls{"world script: no state \"STATE_play\""});
    // A world set up for a saved game refuses with -3 even though the name exists. The missing
    // program below wins over that with -2, as the flag is still set then.
    world_.for_saved_game = true;
    EXPECT_EQ(ChangeScriptStateByName(world_, "STATE_PLAY"), -3);
    world_.program = nullptr;
    EXPECT_EQ(ChangeScriptStateByName(world_, "STATE_PLAY"), -2);
    EXPECT_TRUE(world_.calls.empty());
}

TEST_F(ScriptStatesTest, OperationsBumpTheirCounters) {
    const char* labels[] = {"world.script-enter-state", "world.script-run-on-update-list",
                            "world.script-dispatch-message", "world.script-set-state",
                            "world.script-execute-command"};
    // Counters are found by label and may already hold calls from earlier tests, so only the
    // differences are compared.
    std::vector<std::uint64_t> before;
    for (const char* label : labels) {
        ASSERT_NE(foundation::FindCounter(label), nullptr) << label;
        before.push_back(foundation::FindCounter(label)->calls.load());
    }
    program_.EnterState(2);        // runs one command
    program_.RunOnUpdateList();    // two
    program_.DispatchMessage(Typed(50));  // one
    program_.SetState(2);
    // The four commands are one from the entry list, two from the update list and one from the
    // handler. SetState adds none, since it runs no list.
    const std::uint64_t expected[] = {1, 1, 1, 1, 4};
    for (std::size_t i = 0; i < std::size(labels); ++i) {
        EXPECT_EQ(foundation::FindCounter(labels[i])->calls.load() - before[i], expected[i]) << labels[i];
    }
}

using ScriptStatesDeathTest = ScriptStatesTest;

// The alias gives the suite a name ending in DeathTest, which makes GoogleTest run it ahead of the
// ordinary suites.
TEST_F(ScriptStatesDeathTest, StateIndicesOutsideTheTableAreBrokenInvariants) {
    // In this style the child process starts the test program again and reaches the statement
    // through a fresh SetUp, instead of forking in the middle of the test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    using object::testing::FatalLog;
    FatalLog::ExpectInvariant([&] { program_.EnterState(12); }, "world.script-enter-state",
                              "the state is outside the state table");
    FatalLog::ExpectInvariant([&] { program_.EnterState(-1); }, "world.script-enter-state",
                              "the state is outside the state table");
    FatalLog::ExpectInvariant(
        [&] {
            // SetState accepts the index without complaint. The failure comes from the list run
            // after it, and the expected label names that operation.
            program_.SetState(10);
            program_.RunOnUpdateList();
        },
        "world.script-run-on-update-list", "the current state is outside the state table");
    FatalLog::ExpectInvariant(
        [&] {
            program_.SetState(10);
            program_.RunOnExitList();
        },
        "world.script-run-on-exit-list", "the current state is outside the state table");
    FatalLog::ExpectInvariant(
        [&] {
            program_.SetState(-1);
            program_.DispatchMessage(Typed(50));
        },
        "world.script-dispatch-message", "the current state is outside the state table");
    FatalLog::ExpectInvariant(
        [&] {
            // The renaming happens in the child process only, so the parent's script keeps its
            // startup state for the expectations that follow.
            program_.names[1] = "STATE_OTHER";
            program_.StartNewGame(0.5f);
        },
        "world.script-start-new-game", "the script has no startup state");
    FatalLog::ExpectInvariant(
        [&] {
            program_.names[1] = "STATE_OTHER";
            program_.StartLoadedGame();
        },
        "world.script-start-loaded-game", "the script has no startup state");
    FatalLog::ExpectInvariant([&] { WorldScript{}.FindState("STATE_PLAY"); }, "world.script-find-state",
                              "the script has no states");
}

}  // namespace
}  // namespace tdm::world
