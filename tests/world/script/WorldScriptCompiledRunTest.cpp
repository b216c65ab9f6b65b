// A compiled script run through its states against the recording world: the
// compiler's payloads mean to the interpreter what the script says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "object/Message.h"
#include "world/fakes/FakeWorldScriptWorld.h"
#include "world/script/WorldScript.h"
#include "world/script/WorldScriptFixtures.h"
#include "world/script/WorldScriptWorld.h"

namespace tdm::world {
namespace {

using Calls = std::vector<std::string>;

// `Path 10 10 2 E` covers two cells, 10 10 and 11 10, so the test expects two pairs of flag and
// draw calls. WORLD_MSG_002 becomes message type 17, both when startup posts it and when
// STATE_PLAY receives it.
constexpr const char* kScript =
    "State STATE_WORLD_STARTUP\n"
    "OnEntry\n"
    "Set Var1 4 ;\n"
    "Path 10 10 2 E ;\n"
    "Create Building Bar 7 8 1 Age 3 ;\n"
    "Message WORLD_MSG_002 Me 5 0 ;\n"
    "ChangeState STATE_PLAY Time 2 ;\n"
    "End\n"
    "End\n"
    "State STATE_PLAY\n"
    "OnEntry Function PauseGame ; End\n"
    "OnExit Function ResumeGame ; End\n"
    "OnUpdate If (Var1 > 3) Add Var1 1 ; Else Function LockMap ; End End\n"
    "Message WORLD_MSG_002 OnReceipt Function UnlockMap ; End End\n"
    "End\n";

TEST(CompiledWorldScript, RunsThroughItsStates) {
    testing::Compiled compiled = testing::Compile(kScript);
    WorldScript& program = *compiled.program;
    fakes::FakeWorldScriptWorld world;
    world.program = &program;
    WorldScriptWorld* previous = SetWorldScriptWorld(&world);

    program.StartNewGame(0.5f);
    EXPECT_EQ(world.values.script_variables[1], 4);
    EXPECT_EQ(world.calls, (Calls{"ShowLoadingProgress 0.5", "AddCellFlags 10 10 0x10000080", "DrawPathTile 10 10",
                                  "AddCellFlags 11 10 0x10000080", "DrawPathTile 11 10",
                                  "PostPlaceCommand -2 -2 0 0 2", "PostMessage -1 -2 17 0 5",
                                  "PostMessageDelayed -2 -2 3 0 1 after 2", "ShowLoadingProgress 1"}));
    // An assertion that stops the test, because the lines below index the first placement.
    ASSERT_EQ(world.placements.size(), 1u);
    const auto& record = world.placements[0].record;
    // The words of Create Building land at fixed places in the record: the name from its start,
    // then 7, 8 and 1 at 64, 68 and 72, and the Age value 3 at 104.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data())), "Bar");
    EXPECT_EQ(record[64], 7);
    EXPECT_EQ(record[68], 8);
    EXPECT_EQ(record[72], 1);
    EXPECT_EQ(record[104], 3);

    // The world's handling of the delivered change-state message.
    world.calls.clear();
    const object::Message change = world.posted.back().message;
    // Leaving comes before entering, as in a real state change; the startup state has no OnExit,
    // so this adds no call. EnterState then runs PauseGame (0). The first update finds Var1 at 4,
    // above 3, and only adds 1.
    program.RunOnExitList();
    program.EnterState(change.data);
    program.RunOnUpdateList();
    EXPECT_EQ(world.values.script_variables[1], 5);
    // Zero fails `Var1 > 3`, so the second update takes the Else branch and calls LockMap (2). The
    // message then gives UnlockMap (3) and the exit list ResumeGame (1), hence the order 0, 2, 3,
    // 1.
    world.values.script_variables[1] = 0;
    program.RunOnUpdateList();
    object::Message message;
    message.type = 17;
    EXPECT_TRUE(program.DispatchMessage(message));
    program.RunOnExitList();
    EXPECT_EQ(world.calls, (Calls{"CallScriptFunction 0", "CallScriptFunction 2", "CallScriptFunction 3",
                                  "CallScriptFunction 1"}));
    SetWorldScriptWorld(previous);
}

}  // namespace
}  // namespace tdm::world
