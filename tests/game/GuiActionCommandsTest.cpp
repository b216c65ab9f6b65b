// The gameplay commands of the GUI's actions and value controls on a world
// of the imported pack: one row per queueing action code and per control
// prefix, compared with tests/golden/gui/action_commands.txt (what a fake
// game core records); refused gates queue nothing; the action drivers queue
// the same rows through the game's own GUI manager onto the command queue,
// and without an object log their one FAILED line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "building/Building.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "context/commands/CommandQueue.h"
#include "context/commands/CommandText.h"
#include "foundation/Counter.h"
#include "foundation/Log.h"
#include "game/Game.h"
#include "game/GameCommands.h"
#include "game/GameTestSupport.h"
#include "game/WorldTestState.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "object/Message.h"
#include "staff/ConstructionManager.h"
#include "staff/StaffKinds.h"
#include "ui/actions/GuiActionDrivers.h"
#include "ui/actions/GuiActionTable.h"
#include "ui/actions/GuiActions.h"
#include "ui/controls/ControlValues.h"
#include "ui/fakes/FakeGuiGameCore.h"
#include "ui/fakes/FakeGuiHost.h"
#include "ui/manager/GUIManager.h"
#include "world/World.h"
#include "world/WorldCreation.h"

namespace tdm::game {
namespace {

// The queueing actions, with the driver that runs each (none: no driver).
struct QueueingAction {
    // Looked up with FindGuiAction to get the action's code, and also the first word of its golden
    // row, so renaming an entry changes both.
    const char* name;
    // Name under which FindCounter finds the driver. A nullptr entry is skipped when drivers are
    // compared with the golden rows, but still takes up a row there.
    const char* driver;
};
// The order matters: the golden file holds one row per entry in this order, ahead of the control
// rows, and the driver test finds its row by position. Inserting or moving an entry means the file
// has to follow.
const QueueingAction kQueueing[] = {
    {"ExitDialogResume", "GuiActionExitDialogResume"},
    {"ClosePause", "GuiActionClosePause"},
    {"ConfirmSell", "GuiActionConfirmSell"},
    {"BreakObject", "GuiActionBreakObject"},
    {"CallRepair", "GuiActionCallRepair"},
    {"CallCleaner", "GuiActionCallCleaner"},
    {"OpenBuilding", "GuiActionOpenBuilding"},
    {"CloseBuilding", "GuiActionCloseBuilding"},
    {"HireNewStaff", nullptr},
    {"DismissConfirm", "GuiActionDismissConfirm"},
    {"IncStaffHours", "GuiActionIncStaffHours"},
    {"DecStaffHours", "GuiActionDecStaffHours"},
    {"SetStaffWages", "GuiActionSetStaffWages"},
    {"SetStaffShift", "GuiActionSetStaffShift"},
    {"StaffSetAllWages", "GuiActionStaffSetAllWages"},
    {"StaffSetAllShift", "GuiActionStaffSetAllShift"},
};

// The value controls' prefixes and keywords, each given the value 7.
const char* const kControls[] = {
    "STAFF_WAGES",        "COMMOD_PRICE_2",     "EVENT1_PRICE",     "BUILDING_REPAIRINTERVAL",
    "BEER_STRENGTH",      "BUILDING_BEERPRICE", "BI_BUILDING_OPEN", "STAFF_BEACH_OPEN",
    "CLEANER_TOILETS",    "CLEANER_BINS",       "CLEANER_LITTER",   "MECHANIC_REPAIR",
    "MECHANIC_VANDALS",   "MECHANIC_WATER",     "REP_GUEST_TIME",   "SECURITY_HARSHNESS",
};

// Matches whole names, and any other action falls to the cleaner through OwnerOf.
bool IsBuildingAction(std::string_view name) {
    for (std::string_view building : {"ConfirmSell", "BreakObject", "CallRepair", "CallCleaner", "OpenBuilding",
                                      "CloseBuilding"}) {
        if (name == building) {
            return true;
        }
    }
    return false;
}

// Unlike the actions, controls are matched by prefix: COMMOD_PRICE_2 passes by "COMMOD" and
// BI_BUILDING_OPEN by "BI_", while STAFF_BEACH_OPEN matches none and is applied to the cleaner.
bool IsBuildingControl(std::string_view name) {
    return name.starts_with("COMMOD") || name.starts_with("EVENT") || name.starts_with("BUILDING") ||
           name.starts_with("BEER") || name.starts_with("BI_");
}

// Records the commands of the queue's next applied frame.
class FrameCommands final : public TickListener {
public:
    void OnTick(std::uint32_t, std::vector<GameCommand>& commands) override {
        for (const GameCommand& command : commands) {
            texts.push_back(FormatCommand(command));
        }
        // Emptying the caller's list keeps the recorded commands from being applied. The fixture's
        // building and cleaner therefore outlive a recorded sale or dismissal and can own the next
        // action.
        commands.clear();
    }
    // Grows over all ticks seen and is not cleared here, so a test that wants one action's
    // commands needs a fresh recorder.
    std::vector<std::string> texts;
};

// Joins two texts "a" and "b" as "a | b"; no commands at all give "(none)", so an action that
// queues nothing still has a visible row.
std::string Joined(const std::vector<std::string>& texts) {
    std::string row;
    for (const std::string& text : texts) {
        row += row.empty() ? text : " | " + text;
    }
    return row.empty() ? "(none)" : row;
}

class GuiActionCommandsTest : public test::RecordedGameTest {
protected:
    GuiActionCommandsTest() : RecordedGameTest("commands") {}

    // The base goes first because it provides game_, and the building precedes the cleaner, whose
    // home is the building's id.
    void SetUp() override {
        RecordedGameTest::SetUp();
        world_ = test::EnterInGame(*game_).GetWorld();
        ASSERT_NE(world_, nullptr);
        // A switch frame, which leaves the queue outside any world. The watch test starts from
        // this state and has to apply an ordinary frame before a watch can stay armed.
        ApplyQueuedCommands(*game_, true);
        // The actions keep their state, such as an armed watch, outside the fixture, so it is
        // reset here and again in TearDown to keep tests independent.
        ui::GuiActions::Reset();
        building_ = MakeBuilding();
        ASSERT_NE(building_, nullptr);
        cleaner_ = &MakeCleaner(building_->id);
        cleaner_->wage = 41;
        // A shift across midnight, so the golden rows for the hour steps cover wrapping too: one
        // step up from 23 and 5 gives 0 and 6.
        cleaner_->start_time = 23;
        cleaner_->end_time = 5;
        fake_host_.emplace();
        // The hook captures this fixture, which is why TearDown removes it before anything else.
        foundation::SetLogRawHook([this](const char* message) { logged_.emplace_back(message); });
    }
    void TearDown() override {
        foundation::SetLogRawHook(nullptr);
        // Some tests have already dropped the fake host; resetting an empty optional again does
        // nothing.
        fake_host_.reset();
        ui::GuiActions::Reset();
        RecordedGameTest::TearDown();
    }

    // A finished building of the first kind s1 lets the player place, at tile (30, 30).
    building::Building* MakeBuilding() {
        std::string key;
        // The kind is taken from the world's own parameters instead of a fixed key, so the test
        // follows the imported pack. Entries without a footprint are passed over.
        for (const content::BuildingDefinition& entry : world_->params()->buildings) {
            if (entry.footprint != nullptr && world::World::BuildingAllowed(*world_, entry.id)) {
                key = entry.key;
                break;
            }
        }
        world::BuildingCreation creation;
        world::CopyCreationText(creation.key, sizeof creation.key, key.c_str());
        creation.column = 30;
        creation.row = 30;
        object::Message message;
        message.sender = object::kWorldId;
        message.receiver = object::kWorldId;
        message.data = object::kBuildingClass;
        world_->PostPlaceCommand(message, &creation);
        // The place command hands back no object, so the building with the highest id is taken as
        // the new one: among ids 4, 9 and 7 it would be 9. With no building in the world the
        // result is null, which SetUp asserts against.
        building::Building* made = nullptr;
        for (object::Base* object : world_->objects()->GetObjectsOfType(object::kBuildingClass)) {
            if (made == nullptr || object->id > made->id) {
                made = static_cast<building::Building*>(object);
            }
        }
        if (made != nullptr) {
            // Completes the building at once, so no construction time has to be played through
            // before actions are tried on it.
            if (staff::ConstructionManager* construction = staff::ConstructionManager::Get()) {
                construction->FinishConstruction(made->id);
            }
        }
        return made;
    }

    staff::Cleaner& MakeCleaner(std::int32_t home) {
        world::StaffCreation creation;
        world::CopyCreationText(creation.key, sizeof creation.key, "cook");
        creation.x = 2000.0f;
        creation.y = 2000.0f;
        creation.home_building = home;
        object::Message message;
        message.sender = object::kWorldId;
        message.receiver = object::kWorldId;
        // The same class number is used below to list the cleaners.
        message.data = 11;
        world_->PostPlaceCommand(message, &creation);
        const std::vector<object::Base*> cleaners = world_->objects()->GetObjectsOfType(11);
        if (cleaners.empty()) {
            ADD_FAILURE() << "the world made no cleaner";
            // The function returns a reference and has no cleaner to bind it to, so it cannot go
            // on after recording the failure.
            std::abort();
        }
        auto& made = *static_cast<staff::Cleaner*>(cleaners.back());
        // Written directly as well as through the creation data, so that a home of -1 really
        // yields a member without a home.
        made.home = home;
        return made;
    }

    object::Base* OwnerOf(std::string_view action) {
        // The cast gives both branches the common base type; without it the conditional would have
        // two unrelated pointer types.
        return IsBuildingAction(action) ? static_cast<object::Base*>(building_) : cleaner_;
    }

    // The rows a fake game core records for every action and control.
    std::vector<std::string> FakeCoreRows() {
        std::vector<std::string> rows;
        for (const QueueingAction& action : kQueueing) {
            // A fresh core for each action, so that a row holds only the commands of that action.
            ui::fakes::FakeGuiGameCore core;
            host().core = &core;
            const std::uint8_t code = *ui::FindGuiAction(action.name);
            // The middle number is the profession for a hire, here 0, and the last is the selected
            // member, which the two StaffSetAll actions need to exist.
            const ui::GuiActionTarget target{OwnerOf(action.name), 0, cleaner_->id};
            ui::GuiActions::Perform(nullptr, target, code, -1);
            rows.push_back(std::string(action.name) + " " + std::to_string(code) + ": " + Joined(core.commands));
        }
        for (const char* control : kControls) {
            ui::fakes::FakeGuiGameCore core;
            host().core = &core;
            object::Base* object = IsBuildingControl(control) ? static_cast<object::Base*>(building_) : cleaner_;
            ui::ApplyControlValue(object, control, 7.0f);
            rows.push_back(std::string("control ") + control + ": " + Joined(core.commands));
        }
        // The cores above were locals of the loops, so the host must not keep a pointer to the
        // last one.
        host().core = nullptr;
        return rows;
    }

    world::World* world_ = nullptr;
    // Not owned: this and cleaner_ point at objects held by the world, and stay valid only while
    // no applied command removes them.
    building::Building* building_ = nullptr;
    staff::Cleaner* cleaner_ = nullptr;
    // Filled by the raw log hook; the driver test clears it before each call to see that call's
    // lines alone.
    std::vector<std::string> logged_;
    // Registered over the game's GUI manager while a test records with a fake core.
    std::optional<ui::fakes::FakeGuiHost> fake_host_;
    // Usable only while fake_host_ holds a value, so not after a test has reset it to reach the
    // game's own core.
    ui::fakes::FakeGuiHost& host() { return *fake_host_; }
};

// Blank lines and lines starting with # are left out. A file that cannot be opened gives no rows,
// so the comparison with the recorded rows fails instead of passing unnoticed.
std::vector<std::string> GoldenRows() {
    std::ifstream in(std::string(TDM_GOLDEN_DIR) + "/gui/action_commands.txt");
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') {
            rows.push_back(line);
        }
    }
    return rows;
}

TEST_F(GuiActionCommandsTest, EveryQueueingActionAndControlPrefixRecordsItsGoldenCommands) {
    const std::vector<std::string> rows = FakeCoreRows();
    if (std::getenv("TDM_GUI_WRITE_GOLDEN") != nullptr) {
        // The stream closes at the end of this block, so the rows are on disk before GoldenRows
        // reads them back below. In such a run the comparison checks only the file just written.
        std::ofstream out(std::string(TDM_GOLDEN_DIR) + "/gui/action_commands.txt");
        out << "# <action> <code>: or control <keyword>: the commands recorded, in push order (FormatCommand)\n";
        for (const std::string& row : rows) {
            out << row << "\n";
        }
    }
    EXPECT_EQ(rows, GoldenRows());
    // The hire found the cleaner's home with room, so the watch waits for the
    // queue to move on.
    EXPECT_TRUE(ui::GuiActions::WatchArmed());
}

TEST_F(GuiActionCommandsTest, RefusedGatesQueueNothing) {
    // A second cleaner; cleaner_ still points to the first, which has a home.
    staff::Cleaner& no_home = MakeCleaner(-1);
    struct Case {
        const char* what;
        const char* action;
        ui::GuiActionTarget target;
    };
    const Case cases[] = {
        {"a building action without an owner", "CallRepair", {nullptr, 0, -1}},
        {"the sale without an owner", "ConfirmSell", {nullptr, 0, -1}},
        {"a shift step without an owner", "IncStaffHours", {nullptr, 0, -1}},
        {"a dismissal of a member without a home", "DismissConfirm", {&no_home, 0, -1}},
        {"all wages for a selection that does not exist", "StaffSetAllWages", {cleaner_, 0, 987654}},
        {"all shifts for a selection that does not exist", "StaffSetAllShift", {cleaner_, 0, -1}},
        {"a hire of profession 6", "HireNewStaff", {nullptr, 6, -1}},
        {"a hire of profession -1", "HireNewStaff", {nullptr, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::fakes::FakeGuiGameCore core;
        host().core = &core;
        ui::GuiActions::Perform(nullptr, c.target, *ui::FindGuiAction(c.action), -1);
        EXPECT_TRUE(core.commands.empty()) << Joined(core.commands);
    }
    host().core = nullptr;
    // A refused action must not arm the watch either, or it would wait for a command that was
    // never queued.
    EXPECT_FALSE(ui::GuiActions::WatchArmed());
}

TEST_F(GuiActionCommandsTest, TheWatchWaitsForTheQueueToMoveOnAndForgetsALeftWorld) {
    ui::GUIManager& gui = *game_->gui;
    fake_host_.reset();  // the game's own core: the commands reach the queue
    const auto dismiss = [this] {
        ui::GuiActions::Perform(nullptr, {cleaner_, 0, -1}, *ui::FindGuiAction("DismissConfirm"), -1);
    };
    // The frames' commands are recorded, not applied (the cleaner stays).
    FrameCommands frame;
    // The queue keeps a pointer to this local recorder, so the source is set back to null before
    // the test ends.
    CommandQueue::Get().SetSource(&frame);
    dismiss();
    ui::GuiActions::RefreshDialogsAfterCommand(gui);
    EXPECT_FALSE(ui::GuiActions::WatchArmed()) << "the queue has not entered the world yet";
    // An ordinary frame brings the queue into the world, so the next dismissal can arm a watch
    // that survives a refresh.
    ApplyQueuedCommands(*game_, false);
    dismiss();
    ASSERT_TRUE(ui::GuiActions::WatchArmed());
    ui::GuiActions::RefreshDialogsAfterCommand(gui);
    EXPECT_TRUE(ui::GuiActions::WatchArmed()) << "the tick has not moved yet";
    // This frame moves the tick past the one the watch was armed on, which is what the refresh
    // below waits for.
    ApplyQueuedCommands(*game_, false);
    CommandQueue::Get().SetSource(nullptr);
    ui::GuiActions::RefreshDialogsAfterCommand(gui);
    EXPECT_FALSE(ui::GuiActions::WatchArmed()) << "applied: the dialogs were refreshed and the watch let go";

    dismiss();
    ASSERT_TRUE(ui::GuiActions::WatchArmed());
    ApplyQueuedCommands(*game_, true);  // a switch frame: the queue leaves its world
    ui::GuiActions::RefreshDialogsAfterCommand(gui);
    EXPECT_FALSE(ui::GuiActions::WatchArmed()) << "a queue out of any world disarms the watch";
}

TEST_F(GuiActionCommandsTest, ShiftStepsWrapTheHours) {
    struct Case {
        std::int32_t start, end;
        const char* action;
        std::int32_t want_start, want_end;
    };
    // Up from 23 and 5 gives 0 and 6, and down from there leads back. The last case starts outside
    // the day: a start of 40 steps to 23, not 39, while an end of 31 simply becomes 30.
    const Case cases[] = {{23, 5, "IncStaffHours", 0, 6}, {0, 6, "DecStaffHours", 23, 5}, {40, 31, "DecStaffHours", 23, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        cleaner_->start_time = c.start;
        cleaner_->end_time = c.end;
        ui::fakes::FakeGuiGameCore core;
        host().core = &core;
        ui::GuiActions::Perform(nullptr, {cleaner_, 0, -1}, *ui::FindGuiAction(c.action), -1);
        // Stops the test unless there is exactly one command, which also guards the index on the
        // next line.
        ASSERT_EQ(core.commands.size(), 1u);
        EXPECT_EQ(core.commands[0], FormatCommand(commands::SetStaffShift{CommandObjectId::FromObject(cleaner_->id),
                                                                          c.want_start, c.want_end}));
    }
    host().core = nullptr;
}

TEST_F(GuiActionCommandsTest, TheDriversQueueTheSameCommandsAndNameTheirFailure) {
    const std::vector<std::string> expected = GoldenRows();
    fake_host_.reset();  // the game's own GUI manager and game core again
    ASSERT_TRUE(ui::InstallGuiActionDrivers());
    std::size_t row = 0;
    for (const QueueingAction& action : kQueueing) {
        // Counted before the skip below, so rows stay aligned: HireNewStaff has index 8 and no
        // comparison, and DismissConfirm still reads index 9.
        const std::size_t index = row++;
        if (action.driver == nullptr) {
            continue;
        }
        SCOPED_TRACE(action.driver);
        foundation::Counter* counter = foundation::FindCounter(action.driver);
        ASSERT_NE(counter, nullptr);
        ASSERT_NE(counter->driver, nullptr);
        FrameCommands frame;
        CommandQueue::Get().SetSource(&frame);
        // A driver receives only an object id, so it has to find the owner and build the target
        // itself; matching the golden row shows that it arrives at the same commands.
        counter->driver(OwnerOf(action.name)->id);
        // The queue hands over its commands only when a frame is applied; until then frame.texts
        // is empty.
        ApplyQueuedCommands(*game_, false);
        // The recorder goes out of scope with this round of the loop, so the queue must let go of
        // it first.
        CommandQueue::Get().SetSource(nullptr);
        const std::uint8_t code = *ui::FindGuiAction(action.name);
        ASSERT_LT(index, expected.size());
        EXPECT_EQ(std::string(action.name) + " " + std::to_string(code) + ": " + Joined(frame.texts),
                  expected[index]);
    }
    std::vector<std::string> drivers;
    for (const QueueingAction& action : kQueueing) {
        // HireNewStaff has no driver in the table, but a counter of this name exists and is
        // expected to fail with the same line as the others.
        drivers.push_back(action.driver != nullptr ? action.driver : "GuiActionHireNewStaff");
    }
    for (const std::string& driver : drivers) {
        SCOPED_TRACE(driver);
        logged_.clear();
        // An id that no object is expected to have, so each driver takes its failure path.
        foundation::FindCounter(driver)->driver(987654);
        const std::string line = driver == "GuiActionConfirmSell"
                                     ? "autotest: FAILED GuiActionConfirmSell needs gameplay and an object id"
                                     : "autotest: FAILED GuiAction command driver needs gameplay and an object id";
        // Comparing the whole list also catches a second line or a missing one.
        EXPECT_EQ(logged_, std::vector<std::string>{line});
    }
    // The failed calls ran without a recorder or an applied frame, so anything they had queued
    // would still be pending here.
    EXPECT_EQ(CommandQueue::Get().GetReport().pending_count, 0u);
}

}  // namespace
}  // namespace tdm::game
