// The game variables on the imported pack with a recording front end: every
// name read and written, the scenario status in both modes, the play-list
// modes, the list boxes, the speed's command and self-test, and the names
// that end the program.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "context/GameContext.h"
#include "context/commands/CommandQueue.h"
#include "foundation/Counter.h"
#include "foundation/Settings.h"
#include "game/Game.h"
#include "game/GameTestSupport.h"
#include "game/fakes/RecordingFrontEnd.h"
#include "render/Renderer.h"
#include "support/TestSupport.h"
#include "world/World.h"
#include "world/WorldServices.h"

namespace tdm::game {
namespace {

using test::RecordingFrontEnd;

// Runs the variables against a real game whose front end only records. directory_ is a member, so
// the pack is loaded and current before SetUp creates the game, and it is removed only after
// TearDown has destroyed the game.
class GameVariablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_ = CreateGame(nullptr, nullptr);
        auto front = std::make_unique<RecordingFrontEnd>();
        front_ = front.get();
        front_->game = game_;
        game_->SetFrontEnd(std::move(front));
    }
    void TearDown() override { DestroyGame(); }

    // An empty result means that the variable has no value at present, which the tests keep apart
    // from a value of 0.
    std::optional<std::int32_t> Read(const char* name) { return game_->GetVariable(name); }

    // The progress table of a progress.json, read in the sandbox mode given.
    void UseProgress(const std::string& values, std::int32_t sandbox) {
        // The relative path lands in the scratch directory because that is the current one. The
        // file has to be written before SetSandbox, which makes the game read it.
        tdm::test::WriteFileBytes("progress.json", "{\"format\": \"tdm.progress\", \"scenarios\": [" + values +
                                                       "], \"version\": 1}\n");
        game_->Scenarios().SetSandbox(sandbox);
    }

    test::GameDirectory directory_;
    Game* game_ = nullptr;
    RecordingFrontEnd* front_ = nullptr;
};

TEST_F(GameVariablesTest, SettingsVariablesReadAndWriteTheirBytes) {
    struct Row {
        const char* name;
        // A pointer to member lets one loop check the stored byte as well as the value read back
        // by name.
        std::uint8_t foundation::Settings::*member;
    };
    for (const Row& row : {Row{"GAME_NUDGE", &foundation::Settings::NudgeScroll},
                           Row{"GAME_SEA", &foundation::Settings::SeaEffects},
                           Row{"GAME_LIGHTS", &foundation::Settings::LightEffects},
                           Row{"GAME_KEYLINES", &foundation::Settings::Keyline}}) {
        game_->SetVariable(row.name, 0);
        EXPECT_EQ((*game_->settings).*(row.member), 0) << row.name;
        EXPECT_EQ(Read(row.name), 0) << row.name;
        // A non-zero value is stored as 1, not as given: -7 reads back as 1.
        game_->SetVariable(row.name, -7);
        EXPECT_EQ((*game_->settings).*(row.member), 1) << row.name;
        EXPECT_EQ(Read(row.name), 1) << row.name;
    }
    // This setting also reaches the renderer at once: the water is switched with the write,
    // without a restart or a frame in between.
    game_->SetVariable("GAME_SEA", 0);
    EXPECT_FALSE(game_->renderer->water->enabled());
    game_->SetVariable("GAME_SEA", 1);
    EXPECT_TRUE(game_->renderer->water->enabled());
}

TEST_F(GameVariablesTest, StaffAndSaveButtonsFollowTheSelection) {
    EXPECT_EQ(Read("STAFF_MAKEALL_STATE"), 0);
    front_->selected_object = 12;
    EXPECT_EQ(Read("STAFF_MAKEALL_STATE"), 1);
    EXPECT_EQ(Read("STAFF_DISMISS_STATE"), 1);

    using Rows = std::optional<std::vector<std::int32_t>>;
    struct Row {
        Rows load_rows;
        Rows save_rows;
        bool slots;
        std::int32_t load, save, save_delete;
    };
    // Loading takes one selected row and an existing save slot. Saving takes one selected row,
    // with or without a slot. Deleting a save also needs a row other than 0. Two selected rows
    // switch off all four buttons.
    const Row rows[] = {
        {std::nullopt, std::nullopt, true, 0, 0, 0},  // no list boxes
        {Rows{}, Rows{}, true, 0, 0, 0},              // list boxes never selected in
        {Rows{{3}}, Rows{{0}}, false, 0, 1, 0},       // one row each, no save slots
        {Rows{{3}}, Rows{{0}}, true, 1, 1, 0},        // the first save row cannot be deleted
        {Rows{{3}}, Rows{{2}}, true, 1, 1, 1},
        {Rows{{1, 2}}, Rows{{2, 4}}, true, 0, 0, 0},  // two rows each
    };
    for (const Row& row : rows) {
        front_->list_boxes.clear();
        if (row.load_rows) {
            front_->list_boxes.emplace_back("LoadListBox", row.load_rows->empty() ? Rows{} : row.load_rows);
        }
        if (row.save_rows) {
            front_->list_boxes.emplace_back("SaveListBox", row.save_rows->empty() ? Rows{} : row.save_rows);
        }
        // Cleared for each row, so a slot from the row before cannot enable a button here.
        game_->saveSlots.clear();
        if (row.slots) {
            game_->saveSlots.push_back(std::make_unique<savegame::SaveSlot>());
        }
        EXPECT_EQ(Read("LOADSAVE_LOAD_STATE"), row.load);
        EXPECT_EQ(Read("LOADSAVE_LOADDELETE_STATE"), row.load);
        EXPECT_EQ(Read("LOADSAVE_SAVE_STATE"), row.save);
        EXPECT_EQ(Read("LOADSAVE_SAVEDELETE_STATE"), row.save_delete);
    }
    game_->saveSlots.clear();
}

TEST_F(GameVariablesTest, ScenarioStatusInBothModes) {
    game_->SetVariable("GAME_SCENARIO_SELECT", 5);
    EXPECT_EQ(Read("GAME_SCENARIO_SELECT"), 5);

    // The modes read the same progress value differently: 2 gives 1 here and 0 in the sandbox, 9
    // gives 0 here and 1 in the sandbox. In both, 4, 8, 10 and 12 give 1, and 1 gives 0.
    const std::int32_t campaign[] = {1, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0};
    UseProgress("2, 4, 10, 1, 9, 8, 12, 1, 1, 1, 1, 1", 0);
    for (std::int32_t n = 0; n < 12; ++n) {
        const std::string name = "GAME_SCENARIO_SELECT_STATUS_" + std::to_string(n);
        EXPECT_EQ(Read(name.c_str()), campaign[n]) << name;
    }
    UseProgress("4, 8, 9, 12, 1, 2, 10, 1, 1, 1, 1, 1", 1);
    const std::int32_t sandbox[] = {1, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0};
    for (std::int32_t n = 0; n < 12; ++n) {
        const std::string name = "GAME_SCENARIO_SELECT_STATUS_" + std::to_string(n);
        EXPECT_EQ(Read(name.c_str()), sandbox[n]) << name;
    }
    // Outside the table nothing is read; text after the digits is ignored, no digits read position 0.
    EXPECT_EQ(Read("GAME_SCENARIO_SELECT_STATUS_12"), 0);
    // This number is 2 to the power of 32. Cut to 32 bits it would become position 0, which reads
    // 1 in this table, so the 0 shows that the number does not wrap.
    EXPECT_EQ(Read("GAME_SCENARIO_SELECT_STATUS_4294967296"), 0);
    EXPECT_EQ(Read("GAME_SCENARIO_SELECT_STATUS_-1"), 0);
    EXPECT_EQ(Read("GAME_SCENARIO_SELECT_STATUS_3x"), 1);
    EXPECT_EQ(Read("GAME_SCENARIO_SELECT_STATUS_"), 1);
    game_->Scenarios().SetSandbox(0);
}

TEST_F(GameVariablesTest, SpeedReadsTheWorldsLevelAndItsWriteQueuesACommand) {
    // The text "keep" tells a buffer that was left alone from one that was written. Without a
    // world the speed is still written, as "0".
    char16_t buffer[12] = u"keep";
    game_->FormatVariable("GAME_GAME_SPEED", buffer);
    EXPECT_EQ(std::u16string(buffer), u"0");
    std::unique_ptr<world::World> world = world::World::ProbeRecord();
    world->clock.speed_level = 2;
    // SetWorld hands back the pointer it replaces. It is put back below, before the local world is
    // destroyed, so the global never points at a dead world.
    world::World* const previous = SetWorld(world.get());
    game_->FormatVariable("GAME_GAME_SPEED", buffer);
    EXPECT_EQ(std::u16string(buffer), u"2");
    EXPECT_EQ(Read("GAME_GAME_SPEED_STATUS_0"), 1);

    // The counters are shared by the process; after the reset, the six calls checked below belong
    // to this drive alone.
    foundation::ResetAllCounters();
    ASSERT_TRUE(InstallGameCoreDrivers());
    EXPECT_TRUE(foundation::HandleCallCommand("call-drive", std::vector<std::string>{"GameCoreSpeed", "3"}));
    const foundation::Counter* speed = foundation::FindCounter("GameCoreSpeed");
    EXPECT_EQ(speed->calls.load(), 6u);
    EXPECT_EQ(speed->failures.load(), 0u);
    // The drive must leave the world it found in place.
    EXPECT_EQ(GetWorld(), world.get());
    SetWorld(previous);

    // Compared as a difference, because the shared queue may already hold commands. The write
    // itself adds one command and leaves the level to whoever applies it.
    const std::uint32_t pending = CommandQueue::Get().GetReport().pending_count;
    game_->SetVariable("GAME_GAME_SPEED", 2);
    EXPECT_EQ(CommandQueue::Get().GetReport().pending_count, pending + 1);
    EXPECT_EQ(world->clock.speed_level, 2);
}

TEST_F(GameVariablesTest, PlayListModeReadsTheMusicPlayersModeAndWritesItsAction) {
    char16_t buffer[12] = u"keep";
    game_->FormatVariable("PLAYLIST_MODE", buffer);
    EXPECT_EQ(std::u16string(buffer), u"keep");  // no music player
    // Indexed by the player's mode: mode 0 reads 1, mode 1 reads 0, and mode 2 has no value.
    const std::optional<std::int32_t> expected[] = {1, 0, std::nullopt};
    for (std::int32_t mode = 0; mode <= 2; ++mode) {
        front_->play_list_mode = mode;
        EXPECT_EQ(Read("PLAYLIST_MODE"), expected[mode]) << mode;
    }
    EXPECT_EQ(Read("PLAYLIST_MODE_STATUS_1"), 1);
    front_->play_list_mode = 2;
    // Cleared so that only the two writes are compared. A write of 5 asks for action 8 and a write
    // of 0 for action 9.
    front_->calls.clear();
    game_->SetVariable("PLAYLIST_MODE", 5);
    game_->SetVariable("PLAYLIST_MODE", 0);
    EXPECT_EQ(front_->calls, (std::vector<std::string>{"MusicAction 8", "MusicAction 9"}));
}

TEST_F(GameVariablesTest, TheWorldsViewQueuesItsCommandsAndReadsTheGameCore) {
    world::WorldGameCore* core = world::GetWorldGameCore();
    ASSERT_NE(core, nullptr);
    const std::uint32_t pending = CommandQueue::Get().GetReport().pending_count;
    core->PushCommand(21, 2);
    core->PushCommand(22, 1);
    EXPECT_EQ(CommandQueue::Get().GetReport().pending_count, pending + 2);
    // The byte is changed directly, past SetVariable, to show that the world's view reads the live
    // settings and keeps no copy.
    game_->settings->SeaEffects = 0;
    EXPECT_EQ(core->GameVariable("GAME_SEA"), 0);
    game_->settings->SeaEffects = 1;
    EXPECT_EQ(core->GameVariable("GAME_SEA"), 1);
    // 12.5 and 0.25 are exact in binary, so comparing them for equality is sound.
    game_->clock.seconds = 12.5f;
    game_->clock.delta = 0.25f;
    EXPECT_EQ(core->GameClockSeconds(), 12.5f);
    EXPECT_EQ(core->FrameDelta(), 0.25f);
    EXPECT_FALSE(core->Sandbox());
    game_->Scenarios().SetSandbox(1);
    EXPECT_TRUE(core->Sandbox());
    game_->Scenarios().SetSandbox(0);

    std::unique_ptr<world::World> world = world::World::ProbeRecord();
    world->clock.speed_level = 1;
    world::World* const previous = SetWorld(world.get());
    EXPECT_EQ(GetSpeedLevel(), 1);
    SetWorld(previous);
    // Without a world there is no level at all here, while formatting GAME_GAME_SPEED without one
    // gives "0".
    EXPECT_EQ(GetSpeedLevel(), std::nullopt);
    EXPECT_EQ(GetGameClock(), &game_->clock);
}

using GameVariablesDeathTest = GameVariablesTest;

TEST_F(GameVariablesDeathTest, UnknownNamesEndTheProgramWithFive) {
    // The statement runs in a child process, so the exit does not end the test program. The
    // child's log goes to standard error because that is the output the pattern is matched
    // against.
    EXPECT_EXIT(
        {
            tdm::test::LogToStandardError();
            Read("GAME_NOPE");
        },
        ::testing::ExitedWithCode(5),
        tdm::test::LiteralPattern("FatalError: A script read unrecognized game variable \"GAME_NOPE\""));
    // Being readable does not make a name writable: the last two are read by the tests above, yet
    // writing them ends the program.
    for (const char* name : {"GAME_NOPE", "STAFF_MAKEALL_STATE", "GAME_SCENARIO_SELECT_STATUS_1"}) {
        EXPECT_EXIT(
            {
                tdm::test::LogToStandardError();
                game_->SetVariable(name, 1);
            },
            ::testing::ExitedWithCode(5), tdm::test::LiteralPattern("FatalError: A script set an unrecognized game variable"))
            << name;
    }
}

}  // namespace
}  // namespace tdm::game
