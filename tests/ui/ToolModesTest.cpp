// The tool modes, the drop-down lists and the radar on a headless s1 world
// of the world's fixture pack, driven frame by frame through the scripted
// input backend and the GUI manager, with the fake game core recording the
// queued commands and the fake sound the samples; and the dozer rules, the
// send-staff target query and the radar's geometry against their python3
// copies in tool_models.py.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "building/Building.h"
#include "building/BuildingEvents.h"
#include "building/Scenery.h"
#include "content/WorldParams.h"
#include "content/gui/GuiContent.h"
#include "context/GameContext.h"
#include "context/commands/CommandText.h"
#include "foundation/Counter.h"
#include "foundation/LaunchOptions.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/ObjectCounters.h"
#include "render/Renderer.h"
#include "render/map/MapView.h"
#include "render/sprite/SpriteAnim.h"
#include "render/sprite/SpriteBank.h"
#include "support/TestScale.h"
#include "support/TestSupport.h"
#include "ui/containers/GuiMainItem.h"
#include "ui/controls/GuiScrollBar.h"
#include "ui/fakes/FakeGuiGameCore.h"
#include "ui/fakes/FakeGuiSound.h"
#include "ui/fakes/ScriptedInputBackend.h"
#include "ui/input/Cursor.h"
#include "ui/input/Input.h"
#include "ui/manager/GUIManager.h"
#include "ui/manager/Radar.h"
#include "ui/modes/GuiModeClickDrivers.h"
#include "ui/modes/GuiModeDrivers.h"
#include "ui/modes/ModeCounters.h"
#include "ui/modes/PlacementModes.h"
#include "ui/modes/PreviewGeometry.h"
#include "ui/modes/ToolModes.h"
#include "ui/placement/PlacementOperations.h"
#include "ui/widgets/GuiImage.h"
#include "ui/widgets/GuiList.h"
#include "world/World.h"
#include "world/support/HeadlessWorld.h"

namespace tdm::ui {
namespace {

// The ground state of the test tiles. It differs in the top bit from the 0x1 that the send-staff
// test uses for a tile a member cannot be sent to.
constexpr std::uint32_t kOpenLand = 0x80000001u;
constexpr std::uint32_t kCentre = 60;
constexpr std::uint8_t kEscape = 1;

// Eight digits with leading zeros, so 0x1001 becomes "00001001"; the flag words in the case lines
// and answers are written this way.
std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

// Puts a GUI manager over a headless world without a window. A test queues a scripted input frame,
// runs one update and then looks at the mode, the grid, or the commands and sounds the fakes
// recorded. Tile (60, 60) lies in the middle of the 800 by 600 view and has bare land around it,
// so a click there meets nothing that the test did not place.
class ToolModesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scenario places scenery, so the object classes have to be installed before the world
        // is built.
        building::InstallBuildingClass();
        building::InstallSceneryClass();
        world_ = &headless_.Build("s1");
        renderer_.Construct(nullptr, 800, 600, 1);
        // The scripted backend must be in place before Input is made and opened. The one it
        // replaces is kept for TearDown.
        previous_backend_ = SetInputBackend(&backend_);
        input_ = std::make_unique<Input>(800, 600, true);
        input_->Open(nullptr, nullptr);
        cursor_ = std::make_unique<Cursor>("data/cursor.tga", nullptr);
        view_.Construct(&renderer_, "");
        // Half the screen size is taken off the tile's position, which brings tile (60, 60) to the
        // middle of the window at 400,300.
        const render::IntPair centre = view_.TileToScreen(kCentre, kCentre);
        view_.camera.camera_x = centre.x - 400;
        view_.camera.camera_y = centre.y - 300;
        // Clears the 24 by 24 tiles from 48 to 71 in both directions. The random tests stay inside
        // this square, neighbours included.
        for (std::uint32_t column = kCentre - 12; column < kCentre + 12; ++column) {
            for (std::uint32_t row = kCentre - 12; row < kCentre + 12; ++row) {
                world_->grid()->CellAt(column, row).flags = kOpenLand;
                world_->grid()->CellAt(column, row).objects.clear();
            }
        }
        // Both directories are needed before the bank loads from them.
        render::SpriteAnim::InitDirectory(world::testing::WorldGameDir());
        render::SpriteBank::InitDirectory(world::testing::WorldGameDir());
        bank_.LoadFromDirectory(true);
        render::SpriteBank::Register(&bank_);
        core_.world = true;
        core_.settings = &settings_;
        // The manager gets its modes through these installed factories, so they come before the
        // first mode can be requested.
        InstallPlacementModes();
        InstallToolModes();
        gui_ = std::make_unique<GUIManager>(&core_, &sound_);
        gui_->SwitchScreen(nullptr);
        // Runs one frame with the pointer in the middle, so a test starts from a manager that has
        // already been updated once.
        Frame({}, 400, 300);
    }

    void TearDown() override {
        // The manager goes first because it works with the input, the cursor, the view and the
        // sprite bank released below. The bank is then unregistered while bank_ still exists, and
        // the old backend returns only after Input is gone.
        gui_.reset();
        render::SpriteBank::Register(nullptr);
        view_.Destroy();
        cursor_.reset();
        input_.reset();
        SetInputBackend(previous_backend_);
    }

    // Plays one frame of 0.02 seconds. The backend's frame is queued first, Input reads it, the
    // cursor follows the input and the manager comes last, so it sees the pointer and keys of this
    // same frame. Swapping the updates would make the manager act on the frame before.
    void Frame(std::vector<std::pair<std::uint8_t, std::uint8_t>> keys, std::int32_t x, std::int32_t y,
               std::vector<MouseRecord> records = {}) {
        backend_.frames.push_back({std::move(keys), std::move(records), x, y});
        input_->Update();
        cursor_->Update();
        gui_->Update(0.02f);
    }
    void Press(std::int32_t x, std::int32_t y) { Frame({}, x, y, {{kMouseLeft, kMouseButtonDown}}); }
    // No record means no change: the button stays as the last Press or Release left it, so this
    // serves both for dragging and for idle frames.
    void Hold(std::int32_t x, std::int32_t y) { Frame({}, x, y); }
    void Release(std::int32_t x, std::int32_t y) { Frame({}, x, y, {{kMouseLeft, 0}}); }
    // The pointer also jumps to the middle of the window, which matters to a test that goes on
    // with a drag or a still pointer.
    void Escape() { Frame({{kEscape, 1}}, 400, 300); }

    // Finds a window point for a tile by trying points in steps of 2 pixels through
    // WindowPointToTile and returning the first hit, the topmost and then leftmost. The result
    // holds only while the camera stays where it is. If no point fits, the test is marked as
    // failed but continues with 400,300.
    std::pair<std::int32_t, std::int32_t> PointOf(std::uint32_t column, std::uint32_t row) const {
        for (std::int32_t y = 100; y < 500; y += 2) {
            for (std::int32_t x = 100; x < 700; x += 2) {
                const std::optional<object::TileCoord> tile = WindowPointToTile(x, y);
                if (tile && tile->column == column && tile->row == row) {
                    return {x, y};
                }
            }
        }
        ADD_FAILURE() << "no point shows tile " << column << "," << row;
        return {400, 300};
    }

    // A requested mode becomes current in the next frame, so one is run here. The sounds and
    // commands of the change itself are thrown away, and a test sees only what its own actions
    // cause. A failed assertion leaves this helper only, not the calling test.
    void Enter(std::int32_t mode) {
        gui_->RequestMode(mode);
        Frame({}, 400, 300);
        ASSERT_EQ(gui_->CurrentMode(), mode);
        ASSERT_NE(gui_->Mode(), nullptr);
        TakeSounds();
        TakeCommands();
    }

    // Taking empties the list, so the next call returns only what was recorded since.
    std::vector<std::string> TakeCommands() { return std::exchange(core_.commands, {}); }
    std::vector<std::string> TakeSounds() { return std::exchange(sound_.calls, {}); }

    world::testing::HeadlessWorld headless_;
    world::World* world_ = nullptr;
    render::Renderer renderer_;
    render::SpriteBank bank_;
    render::MapView view_;
    fakes::ScriptedInputBackend backend_;
    InputBackend* previous_backend_ = nullptr;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Cursor> cursor_;
    fakes::FakeGuiGameCore core_;
    fakes::FakeGuiSound sound_;
    foundation::Settings settings_;
    // Declared last so that it is also destroyed first, before the core, the sound and the
    // renderer it was built on, should TearDown not have reset it.
    std::unique_ptr<GUIManager> gui_;
};

TEST_F(ToolModesTest, TheFactoryMakesTheToolModesOfTheirNumbersOnly) {
    // The range reaches one below and past the tool numbers, so the numbers in between and outside
    // must give null.
    for (std::int32_t number = -1; number <= 12; ++number) {
        const std::unique_ptr<GuiMode> mode = CreateToolMode(number, *gui_);
        const bool tool =
            number == 0 || number == 2 || number == 4 || number == 6 || number == 9 || number == 10;
        EXPECT_EQ(mode != nullptr, tool) << number;
    }
    // These go through the general factory and so also prove that SetUp's install calls connected
    // the tool modes to it.
    EXPECT_NE(dynamic_cast<GuiModePaint*>(CreateGuiMode(0, *gui_).get()), nullptr);
    EXPECT_NE(dynamic_cast<GuiModeCamera*>(CreateGuiMode(2, *gui_).get()), nullptr);
    EXPECT_NE(dynamic_cast<GuiModeDefault*>(CreateGuiMode(4, *gui_).get()), nullptr);
    EXPECT_NE(dynamic_cast<GuiModeNone*>(CreateGuiMode(6, *gui_).get()), nullptr);
    EXPECT_NE(dynamic_cast<GuiModeSendStaff*>(CreateGuiMode(9, *gui_).get()), nullptr);
    EXPECT_NE(dynamic_cast<GuiModeDozer*>(CreateGuiMode(10, *gui_).get()), nullptr);
    // Number 3 gives nothing even with the placement modes and the tool modes both installed.
    EXPECT_EQ(CreateGuiMode(3, *gui_), nullptr);
}

// A press over the map queues `dozer` whatever the tile holds; the sound says
// whether it was removable; Escape goes back to the default mode.
TEST_F(ToolModesTest, TheDozerQueuesEveryPressOverTheMapAndItsSoundTellsTheRefusal) {
    Enter(kModeDozer);
    const auto [x, y] = PointOf(kCentre, kCentre);
    // Bit 0x1000 is grass and makes the tile removable, and so does pavement; bare open land is
    // refused with the bad click sound.
    const struct {
        std::uint32_t flags;
        const char* sound;
    } cases[] = {
        {kOpenLand | 0x1000u, "sample Cash 1.0"},
        {kOpenLand, "sample click_bad_01 1.0"},
        {kOpenLand | kPavementBit, "sample Cash 1.0"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(Hex(k.flags));
        world_->grid()->CellAt(kCentre, kCentre).flags = k.flags;
        // The fake core records the command without carrying it out, so the tile keeps its flags
        // and every pass depends only on the flags set above.
        Press(x, y);
        const auto* mode = dynamic_cast<GuiModeDozer*>(gui_->Mode());
        ASSERT_NE(mode, nullptr);
        EXPECT_TRUE(mode->overMap);
        EXPECT_EQ(mode->tile.column, kCentre);
        EXPECT_EQ(mode->tile.row, kCentre);
        EXPECT_EQ(TakeCommands(),
                  std::vector<std::string>{game::FormatCommand(game::commands::Dozer{
                      static_cast<std::int32_t>(kCentre), static_cast<std::int32_t>(kCentre)})});
        EXPECT_EQ(TakeSounds(), std::vector<std::string>{k.sound});
        // Without the release the button would still be down, and the next pass would have no
        // fresh press.
        Release(x, y);
    }
    Escape();
    EXPECT_EQ(gui_->RequestedMode(), kModeDefault);
}

// The send-staff mode: a click it can direct sends the member and returns
// to the default mode; one on a tile that is not walkable still queues
// `send-staff` and keeps the mode.
TEST_F(ToolModesTest, SendStaffKeepsTheModeAfterARefusedClickAndLeavesAfterADirectedOne) {
    // The script value is set before the mode is entered because the mode takes its staff id from
    // it on entry. -5 belongs to no object, which the mode turns into -1.
    gui_->SetScriptValue(9, -5);
    Enter(kModeSendStaff);
    const auto* mode = dynamic_cast<GuiModeSendStaff*>(gui_->Mode());
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->staffId, -1) << "no object has the id";
    const auto [x, y] = PointOf(kCentre, kCentre);
    // The top bit of kOpenLand is missing, so the click cannot be directed; the command is queued
    // all the same.
    world_->grid()->CellAt(kCentre, kCentre).flags = 0x1u;
    Press(x, y);
    std::vector<std::string> commands = TakeCommands();
    ASSERT_EQ(commands.size(), 1u);
    // Searching backwards from position 0 finds the text only at the very start, so this tests the
    // prefix and leaves the arguments open.
    EXPECT_EQ(commands[0].rfind("send-staff ", 0), 0u) << commands[0];
    EXPECT_FALSE(mode->canDirect);
    Release(x, y);
    EXPECT_EQ(gui_->CurrentMode(), kModeSendStaff);
    world_->grid()->CellAt(kCentre, kCentre).flags = kOpenLand;
    Press(x, y);
    EXPECT_EQ(TakeCommands().size(), 1u);
    // The press only requests the default mode; it takes one more frame to become current.
    Frame({}, x, y);
    EXPECT_EQ(gui_->CurrentMode(), kModeDefault);
}

// The paint mode writes script value 3 into the tile under the cursor while
// the button is down, and nothing once it is up.
TEST_F(ToolModesTest, PaintWritesTheFlagWordWhileTheButtonIsDown) {
    Enter(kModePaint);
    // Set after the mode was entered, so the value has to be read at the time of painting.
    gui_->SetScriptValue(3, 0x12345);
    const auto [x, y] = PointOf(kCentre, kCentre);
    Press(x, y);
    EXPECT_EQ(world_->grid()->CellAt(kCentre, kCentre).flags, 0x12345u);
    // The painted word is wiped while the button is still down, so that a write after the release
    // would show.
    world_->grid()->CellAt(kCentre, kCentre).flags = kOpenLand;
    Release(x, y);
    Hold(x, y);
    EXPECT_EQ(world_->grid()->CellAt(kCentre, kCentre).flags, kOpenLand);
    EXPECT_TRUE(TakeCommands().empty()) << "a map tool queues nothing";
}

// The default mode's drag: press on the bare map, hold (radar clicks off),
// the rectangle drawn once it is larger than 5 pixels, release (selection,
// clicks back on); a short drag draws and selects nothing.
TEST_F(ToolModesTest, TheDefaultModeDragsASelectionOnlyBeyondFivePixels) {
    Enter(kModeDefault);
    auto* mode = dynamic_cast<GuiModeDefault*>(gui_->Mode());
    ASSERT_NE(mode, nullptr);
    // One distance on each side of the limit of 5.
    for (const std::int32_t distance : {40, 4}) {
        SCOPED_TRACE(distance);
        Press(300, 250);
        EXPECT_TRUE(mode->pressed);
        Hold(300 + distance, 250 + distance);
        EXPECT_TRUE(mode->dragging);
        EXPECT_FALSE(gui_->RadarClicksEnabled());
        // The frames here only update and do not draw. The overlay is drawn by hand since the
        // drawing is what sets rectangleShown.
        mode->DrawOverlay(0);
        EXPECT_EQ(mode->rectangleShown, distance > 5);
        Release(300 + distance, 250 + distance);
        EXPECT_FALSE(mode->dragging);
        EXPECT_FALSE(mode->pressed);
        EXPECT_TRUE(gui_->RadarClicksEnabled());
        EXPECT_EQ(mode->selectedCount, distance > 5 ? mode->selectedCount : 0);
        // Reset by hand, so the short drag of the second pass is judged by its own draw and not by
        // the rectangle of the first.
        mode->rectangleShown = false;
    }
}

// The pick for the cursor's shape: in a window every idle frame asks the
// object manager for the pickable objects (a guest may walk under a still
// pointer); headless only a frame whose pointer moved, the first idle one
// after a button was used (the one that releases it) and the first after the
// mode was entered ask again.
TEST_F(ToolModesTest, TheDefaultModeAsksForPickableObjectsHeadlessOnlyWhenThePointerMovesOrAButtonIsUsed) {
    // A reference to the launch options of the whole process: the loop below changes them for
    // everyone, so the old value is put back at the end.
    bool& headless = foundation::GetLaunchOptions().Headless;
    const bool kept = headless;
    const foundation::Counter* queries = foundation::FindCounter(object::counters::kManagerQueries);
    ASSERT_NE(queries, nullptr);
    // The manager's queries of one more frame at the point, idle or with
    // the left button released.
    const auto idle = [&](std::int32_t x, std::int32_t y, bool release = false) {
        // The counter only grows and other code adds to it, so the queries of one frame are the
        // difference across that frame.
        const std::uint64_t before = queries->calls.load();
        if (release) {
            Release(x, y);
        } else {
            Hold(x, y);
        }
        return queries->calls.load() - before;
    };
    for (const bool in_window : {true, false}) {
        SCOPED_TRACE(in_window ? "window" : "headless");
        headless = !in_window;
        // Enter already runs a frame at 400,300, so the first idle frame below has also moved the
        // pointer.
        Enter(kModeDefault);
        ASSERT_NE(dynamic_cast<GuiModeDefault*>(gui_->Mode()), nullptr);
        const std::uint64_t asked = idle(300, 250);
        EXPECT_GE(asked, 1u) << "the first idle frame after the mode was entered asks";
        const std::uint64_t still = idle(300, 250);
        // The mode's pick is one query of the frame and the rest come from elsewhere. Headless, a
        // still pointer saves just that one: if a full frame asks twice, a still one asks once.
        EXPECT_EQ(still, in_window ? asked : asked - 1) << "a frame with the pointer where it was";
        EXPECT_EQ(idle(300, 250), still);
        EXPECT_EQ(idle(320, 250), asked) << "a frame with the pointer moved";
        EXPECT_EQ(idle(320, 250), still);
        // The queries of the press frame are not counted, as idle takes its starting value
        // afterwards. The release happens at the same point, so only the button can be the reason
        // for asking again.
        Press(320, 250);
        EXPECT_EQ(idle(320, 250, true), asked) << "the frame that releases the button";
        EXPECT_EQ(idle(320, 250), still);
        // Leaves the default mode, so the next pass really enters it again and does not merely
        // stay in it.
        gui_->RequestMode(kModeCamera);
        Frame({}, 320, 250);
    }
    headless = kept;
}

// Escape in each mode: the default mode drops the followed object, the
// camera, the dozer and send staff go back to the default mode.
TEST_F(ToolModesTest, EscapeLeavesEachToolModeItsOwnWay) {
    // The mode entered and the mode requested after Escape. The last row is the exception: mode
    // none does not react to the key.
    const struct {
        std::int32_t mode;
        std::int32_t requested;
    } cases[] = {{kModeDefault, kModeDefault},
                 {kModeCamera, kModeDefault},
                 {kModeDozer, kModeDefault},
                 {kModeSendStaff, kModeDefault},
                 {kModeNone, kModeNone}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.mode);
        Enter(k.mode);
        // Any id but -1 will do; it has to be set after Enter, so that Escape is the one thing
        // that can drop it.
        gui_->SetFollowObject(7);
        if (k.mode == kModeCamera) {
            EXPECT_FALSE(gui_->RadarShown());
        }
        Escape();
        EXPECT_EQ(gui_->RequestedMode(), k.requested);
        if (k.mode == kModeDefault) {
            EXPECT_EQ(gui_->FollowObject(), -1);
        }
        if (k.mode == kModeCamera) {
            EXPECT_TRUE(gui_->RadarShown()) << "the radar comes back";
        }
    }
}

// The tool modes' click drivers around real frames: the Aim picks the tile
// and moves the pointer (the scripted backend plays the pointer there), the
// harness's click runs, the queued dozer command is applied as the command
// layer would, and the Check passes; the same Check without the click names
// the checks that failed.
TEST_F(ToolModesTest, TheClickDriversAimCheckAndNameWhatAClickFailedToDo) {
    ASSERT_TRUE(InstallGuiModeDrivers());
    // Runs a driver by its counter's label, as the harness would. The argument is 10 times the
    // mode number plus the variant: the dozer, mode 10, gets 100 and 101.
    const auto drive = [](const char* label, std::int32_t argument) {
        foundation::Counter* counter = foundation::FindCounter(label);
        ASSERT_NE(counter, nullptr) << label;
        ASSERT_NE(counter->driver, nullptr) << label;
        counter->driver(argument);
    };
    // A driver reports through its counter and not through the test framework, so a failed Check
    // shows only as a higher count here.
    const auto failures = [] { return foundation::FindCounter(kCounterGuiModeClickCheck)->failures.load(); };
    const auto aim_failures = [] { return foundation::FindCounter(kCounterGuiModeClickAim)->failures.load(); };
    // Stands in for the command layer, which the fake core does not have. It takes the typed
    // commands from pushed, not the texts, and applies a dozer command only where the dozer rules
    // allow it; others are dropped.
    const auto apply = [this] {
        for (const game::GameCommand& command : std::exchange(core_.pushed, {})) {
            if (const auto* dozer = std::get_if<game::commands::Dozer>(&command)) {
                if (DozerCanRemoveAt(*world_, dozer->x, dozer->y)) {
                    DozerRemoveAt(*world_, dozer->x, dozer->y);
                }
            }
        }
    };
    // The dozer: variant 0 grows grass on the aimed tile and the click removes
    // it (demolition income +5); variant 1 finds nothing to remove.
    Enter(kModeDozer);
    for (const std::int32_t variant : {0, 1}) {
        SCOPED_TRACE(variant);
        const std::int32_t argument = 10 * kModeDozer + variant;
        drive(kCounterGuiModeClickAim, argument);
        // The Aim leaves its tile and window point behind here, and the click below has to use
        // that very point.
        const std::optional<ClickAim> aim = PendingToolClickAim();
        ASSERT_TRUE(aim.has_value());
        EXPECT_EQ(aim_failures(), 0u);
        EXPECT_EQ(world_->grid()->CellAt(aim->tile.column, aim->tile.row).flags & 0x1000u,
                  variant == 0 ? 0x1000u : 0u);
        Press(aim->x, aim->y);
        Release(aim->x, aim->y);
        // The Check looks at the world, so the queued command must be carried out before it. In
        // variant 1 a command is queued as well, but nothing can be removed and it has no effect.
        apply();
        Hold(aim->x, aim->y);
        const auto before = failures();
        drive(kCounterGuiModeClickCheck, argument);
        EXPECT_EQ(failures(), before);
    }
    // A Check that no click preceded: the grass is still there.
    const std::int32_t grown = 10 * kModeDozer;
    drive(kCounterGuiModeClickAim, grown);
    // From here on the count is compared with this value, and the expected increase grows by one
    // with every Check that is meant to fail.
    const auto before = failures();
    std::vector<std::string> lines;
    // The hook catches the log lines of the next two Checks. It refers to a local vector, so it is
    // taken out again right after them.
    foundation::SetLogRawHook([&lines](const char* message) { lines.emplace_back(message); });
    drive(kCounterGuiModeClickCheck, grown);
    // The pending Aim was for 100 and this asks for 101, so it is turned away with its own log
    // line and the failure count rises by one in total, not two.
    drive(kCounterGuiModeClickCheck, 10 * kModeDozer + 1);
    foundation::SetLogRawHook({});
    EXPECT_EQ(failures(), before + 1) << "a Check of another Aim is refused, not counted";
    ASSERT_EQ(lines.size(), 2u);
    // With no click the grass and the income are unchanged, so both checks are named in the line.
    EXPECT_NE(lines[0].find("arg=100 failed: tile flags demolish income gui mode 10"),
              std::string::npos)
        << lines[0];
    EXPECT_EQ(lines[1], "autotest: FAILED GuiModeClickCheck without a matching Aim");

    // The default mode: a press held there (variant 0), the drag released
    // nearer the right (variant 1), a followed guest dropped by Escape (2).
    Escape();
    Enter(kModeDefault);
    drive(kCounterGuiModeClickAim, 10 * kModeDefault);
    // Copied, because the next Aim replaces the pending one and the press point is still needed
    // for the comparison below.
    const ClickAim press = *PendingToolClickAim();
    Press(press.x, press.y);
    // The button stays down from here through the next Aim: variant 1 finishes the drag that
    // variant 0 began.
    Hold(press.x + 3, press.y);
    drive(kCounterGuiModeClickCheck, 10 * kModeDefault);
    EXPECT_EQ(failures(), before + 1);
    drive(kCounterGuiModeClickAim, 10 * kModeDefault + 1);
    const ClickAim release = *PendingToolClickAim();
    EXPECT_GT(release.x, press.x) << "the drag's end lies towards x = 560";
    Hold(release.x, release.y);
    Release(release.x, release.y);
    drive(kCounterGuiModeClickCheck, 10 * kModeDefault + 1);
    EXPECT_EQ(failures(), before + 1);

    // The camera needs no Aim: Escape brings back the default mode and the radar.
    Enter(kModeCamera);
    // Run on purpose before Escape, so this Check must fail; it proves that the passing one below
    // is not passing by default.
    drive(kCounterGuiModeClickCheck, 10 * kModeCamera);
    EXPECT_EQ(failures(), before + 2) << "still in the camera";
    Escape();
    // The extra frame lets the requested default mode become current before the Check reads it.
    Frame({}, 400, 300);
    drive(kCounterGuiModeClickCheck, 10 * kModeCamera);
    EXPECT_EQ(failures(), before + 2);
}

// The album: each composed photo adds a thumbnail and frees the captured
// surface; on a 1280-wide screen the strip holds 15 and the next photo
// drops the oldest.
TEST_F(ToolModesTest, TheAlbumStripDropsItsOldestPhotoAtFifteenOnA1280Screen) {
    // The current directory belongs to the whole process and is changed below, so it has to be
    // restored at the end.
    const std::filesystem::path saved = std::filesystem::current_path();
    const std::filesystem::path work = std::filesystem::temp_directory_path() / "tdm-album-test";
    // Photos left by an earlier run that stopped halfway would spoil the count of 16.
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    // The manager is dropped before the renderer under it is torn down and built again at the new
    // size, and only then made anew, since the strip's length depends on the screen width.
    gui_.reset();
    renderer_.Destruct();
    renderer_.Construct(nullptr, 1280, 960, 1);
    gui_ = std::make_unique<GUIManager>(&core_, &sound_);
    gui_->SwitchScreen(nullptr);
    Enter(kModeCamera);
    auto* mode = dynamic_cast<GuiModeCamera*>(gui_->Mode());
    ASSERT_NE(mode, nullptr);
    // The photos go to "photos" under the current directory.
    std::filesystem::current_path(work);
    std::filesystem::create_directories(work / "photos");
    // The count is kept for the whole process and not for one mode, so only the increase is
    // compared.
    const std::uint32_t composed = GuiModeCamera::AlbumComposeCount();
    std::vector<std::int32_t> first_two;
    // 16 photos are the 15 that fit and one more, the smallest number that pushes one out.
    for (std::int32_t i = 0; i < 16; ++i) {
        const std::int32_t captured = renderer_.CreateSurface(200, 100);
        mode->ComposeAlbum(captured);
        if (i < 2) {
            // A new thumbnail is added at the back, which makes the front the oldest.
            first_two.push_back(mode->photoStrip.back());
        }
        EXPECT_LE(mode->photoStrip.size(), 15u);
    }
    EXPECT_EQ(GuiModeCamera::AlbumComposeCount(), composed + 16);
    ASSERT_EQ(mode->photoStrip.size(), 15u);
    EXPECT_NE(mode->photoStrip.front(), first_two[0]) << "the oldest went";
    std::size_t saved_photos = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(work / "photos")) {
        ++saved_photos;
    }
    // Dropping a thumbnail from the strip does not delete its file, so there is one file more than
    // there are thumbnails.
    EXPECT_EQ(saved_photos, 16u) << "every page is saved as a snapshot";
    gui_.reset();
    // The work directory is left before it is removed; some systems refuse to delete a current
    // directory.
    std::filesystem::current_path(saved);
    std::filesystem::remove_all(work);
}

// The radar's geometry on random panels, screens, maps, cameras and zoom
// levels against tool_models.py; maps of 128 x 64 or less included.
TEST_F(ToolModesTest, RadarGeometryAgreesWithItsCopyOnRandomCases) {
    std::mt19937 random(79);
    const std::size_t count = tdm::test::ScaledCount(1000, 200);
    std::string cases;
    std::vector<std::string> answers;
    const auto text = [](const foundation::Rect& r) {
        return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
               std::to_string(r.bottom);
    };
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t l = static_cast<std::int32_t>(random() % 50);
        const std::int32_t t = static_cast<std::int32_t>(random() % 50);
        // Width and height of the image can come out as 0, so the geometry is also tried on an
        // empty minimap.
        const foundation::Rect image{l, t, l + static_cast<std::int32_t>(random() % 200),
                                     t + static_cast<std::int32_t>(random() % 150)};
        const std::int32_t sw = std::array{640, 800, 1024, 1280}[random() % 4];
        // Screens are 4:3, so 640 gives 480 and 1280 gives 960.
        const std::int32_t sh = sw * 3 / 4;
        // Map sizes run from 0 to 4999, with 0 included, so the division by the map size is tried
        // at its edge as well.
        const std::int32_t mw = static_cast<std::int32_t>(random() % 5000);
        const std::int32_t mh = static_cast<std::int32_t>(random() % 5000);
        const std::int32_t panel = RadarPanelHeight(sw);
        const float cx = static_cast<float>(random() % 4000);
        const float cy = static_cast<float>(random() % 4000);
        const float x = static_cast<float>(random() % 400000) / 100.0f;
        const float y = static_cast<float>(random() % 400000) / 100.0f;
        const std::int32_t level = static_cast<std::int32_t>(random() % 4);
        char line[256];
        // Nine significant digits bring a float back exactly, so both sides compute from the same
        // values and a difference cannot come from the printing.
        std::snprintf(line, sizeof line, "%d %d %d %d %d %d %d %d %d %.9g %.9g %.9g %.9g %d\n", image.left,
                      image.top, image.right, image.bottom, sw, sh, mw, mh, panel, cx, cy, x, y, level);
        cases += line;
        const foundation::Rect view = RadarViewRect(image, sw, sh, mw, mh, panel);
        // The results build on one another: the tracked rectangle starts from the view and the
        // zoomed one from the tracked. When a case fails, the first part that differs is the place
        // to look.
        const foundation::Rect tracked = RadarTrackedRect(view, image, cx, cy, mw, mh);
        const RadarPoint marker = RadarMarkerPoint(image, x, y, mw, mh);
        const std::optional<foundation::Rect> zoomed = RadarZoomedRect(tracked, level);
        // The four results are separated by "|", and a zoom level that yields no rectangle is
        // written as "none".
        answers.push_back(text(view) + "|" + text(tracked) + "|" + std::to_string(marker.x) + " " +
                          std::to_string(marker.y) + "|" + (zoomed ? text(*zoomed) : std::string("none")));
    }
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_TOOL_MODELS, "radar"}, cases, answers, "radar");
}

// The radar built through the world's slot: placed, expanded, its view box
// sized; the collapse action hides the markers and the clicks; a click on
// the minimap moves the camera unless a selection drag disabled clicks.
TEST_F(ToolModesTest, TheRadarBuildsThroughTheWorldSlotAndMovesTheCameraWhenClicked) {
    // The map size is set before the radar is built, because the view box is computed from it
    // during the build.
    view_.camera.map_width = 4096;
    view_.camera.map_height = 4096;
    // The world knows the radar only through this slot. Building through it and then looking at
    // the manager's own panel shows that both are the same radar.
    world::WorldRadar* slot = world::GetWorldRadar();
    ASSERT_NE(slot, nullptr);
    slot->Build(20, 30, std::string("minimap"));
    Radar& radar = gui_->RadarPanel();
    ASSERT_TRUE(radar.Built());
    EXPECT_TRUE(radar.shown);
    EXPECT_TRUE(radar.expanded);
    EXPECT_EQ(radar.left, 20);
    EXPECT_EQ(radar.top, 30);
    // 88 is the panel height at a screen width of 800, the value that RadarPanelHeight supplies in
    // the random cases.
    EXPECT_EQ(radar.view, RadarViewRect(radar.image->rect, 800, 600, 4096, 4096, 88));
    // A minimap of a known size, whatever the pack's sprites measure.
    radar.image->rect = {25, 49, 145, 139};
    // The view box does not follow the image by itself; after the rectangle is changed by hand it
    // has to be computed again.
    radar.UpdateViewRect();
    const foundation::Rect image = radar.image->rect;
    view_.camera.camera_x = 0;
    view_.camera.camera_y = 0;
    // The middle of the 120 by 90 image: 25 + 60 = 85 across and 49 + 45 = 94 down.
    const std::int32_t px = image.left + (image.right - image.left) / 2;
    const std::int32_t py = image.top + (image.bottom - image.top) / 2;
    const std::int32_t before = view_.camera.camera_x;
    gui_->SetRadarClicks(false);
    Press(px, py);
    Release(px, py);
    EXPECT_EQ(view_.camera.camera_x, before) << "clicks disabled during a drag";
    gui_->SetRadarClicks(true);
    // A click that the radar accepts lets go of the followed object, and that is how the accepted
    // click is recognised here.
    gui_->SetFollowObject(3);
    Press(px, py);
    Release(px, py);
    EXPECT_EQ(gui_->FollowObject(), -1);
    // The panels drawn into their surfaces and composed onto the frame.
    gui_->ShowProgressPanel();
    // Nothing is asserted about the pixels; drawing and composing only have to run through with
    // both panels present.
    gui_->Draw();
    gui_->Compose();
    radar.Toggle();
    EXPECT_FALSE(radar.expanded);
    // The same point was accepted a moment ago, so only the collapsed state can be the reason for
    // the false.
    EXPECT_FALSE(radar.HandlePointer(px, py, 1)) << "collapsed: no clicks";
    radar.Toggle();
    EXPECT_TRUE(radar.expanded);
}

TEST_F(ToolModesTest, TheProgressPanelSitsAboveTheBottomByTheScreenWidth) {
    ProgressPanel panel;
    panel.Build(640, 480, -1);
    // The distance from the bottom depends on the screen width: 170 at 640 puts the top at 310,
    // and 190 at 800 puts it at 410.
    EXPECT_EQ(panel.rect.top, 480 - 170);
    panel.Relayout(800, 600);
    EXPECT_EQ(panel.rect.top, 600 - 190);
    EXPECT_EQ(panel.rect.left, 9);
    // Building and laying out do not show the panel; it is expanded from the start but stays
    // hidden.
    EXPECT_FALSE(panel.shown);
    EXPECT_TRUE(panel.expanded);
}

// The dozer rules on random tiles with random neighbours and objects of the
// world against tool_models.py; removal on the tiles without objects.
TEST_F(ToolModesTest, DozerRulesAgreeWithTheirCopyOnRandomTiles) {
    object::Grid& grid = *world_->grid();
    object::Manager& objects = *world_->objects();
    std::vector<object::Base*> pool = objects.GetObjectsOfType(1);
    ASSERT_FALSE(pool.empty()) << "the fixture scenario places scenery";
    for (const std::uint8_t type : {2, 3}) {
        const std::vector<object::Base*> more = objects.GetObjectsOfType(type);
        // At most three objects of types 2 and 3 join the scenery. The minimum keeps the end of
        // the range inside the list when the world has fewer.
        pool.insert(pool.end(), more.begin(), more.begin() + std::min<std::size_t>(more.size(), 3));
    }
    std::mt19937 random(1079);
    const std::size_t count = tdm::test::ScaledCount(1000, 200);
    const std::uint32_t bits[] = {0x1u, 0x10u, 0x80u, 0x1000u, 0x2000u, 0x4000u, 0x10000000u, 0x80000000u};
    // Sets each of the eight bits with an even chance, so the combinations range from no bit to
    // all of them.
    const auto random_flags = [&] {
        std::uint32_t flags = 0;
        for (const std::uint32_t bit : bits) {
            flags |= random() % 2 != 0 ? bit : 0u;
        }
        return flags;
    };
    std::string cases;
    std::vector<std::string> answers;
    for (std::size_t i = 0; i < count; ++i) {
        // Columns and rows run from 52 to 67, so the neighbours stay within 51 to 68, inside the
        // area SetUp cleared.
        const object::TileCoord tile{kCentre - 8 + static_cast<std::uint32_t>(random() % 16),
                                     kCentre - 8 + static_cast<std::uint32_t>(random() % 16)};
        for (std::uint32_t d = 0; d < 8; ++d) {
            const object::TileCoord next =
                object::StepTileInDirection(grid.width(), grid.height(), tile.column, tile.row, d);
            // Two neighbours in three are plain open land. With random flags on all of them, cases
            // with a mostly ordinary surrounding would hardly come up.
            grid.CellAt(next).flags = random() % 3 == 0 ? random_flags() : kOpenLand;
            grid.CellAt(next).objects.clear();
        }
        const std::uint32_t flags = random_flags();
        object::GridCell& cell = grid.CellAt(tile);
        cell.flags = flags;
        cell.objects.clear();
        std::string listed;
        // Half of the tiles stay empty, which is what the removal part below needs; the others get
        // one to three objects, and the same object may be picked more than once.
        const std::size_t placed = pool.empty() || random() % 2 == 0 ? 0 : 1 + random() % 3;
        std::vector<std::pair<object::Base*, std::pair<bool, std::uint32_t>>> touched;
        for (std::size_t k = 0; k < placed; ++k) {
            object::Base* object = pool[random() % pool.size()];
            touched.push_back({object, {object->waiting_for_death, object->state}});
            object->waiting_for_death = random() % 4 == 0;
            object->state = random() % 4 == 0 ? 4u : 0u;
            cell.objects.push_back(object->id);
        }
        for (const std::int32_t id : cell.objects) {
            const object::Base* object = objects.FindById(id);
            const auto* scenery =
                object->type == 1 ? dynamic_cast<const building::Scenery*>(object) : nullptr;
            // Only scenery with a definition can be removable by the user; other objects are
            // written as 0 and not skipped, so the copy sees the whole list of the cell.
            const int remove =
                scenery != nullptr && scenery->definition != nullptr ? scenery->definition->user_remove : 0;
            listed += " " + std::to_string(object->type) + "," + std::to_string(remove != 0) + "," +
                      std::to_string(object->waiting_for_death ? 1 : 0) + "," + std::to_string(object->state);
        }
        // The tile's own flags come first, then the neighbours in the order of directions 0 to 7.
        // The line is put together before DozerRemoveAt runs, as that can change the flags.
        std::string line = Hex(flags);
        for (std::uint32_t d = 0; d < 8; ++d) {
            const object::TileCoord next =
                object::StepTileInDirection(grid.width(), grid.height(), tile.column, tile.row, d);
            line += " " + Hex(grid.CellAt(next).flags);
        }
        cases += line + " |" + listed + "\n";
        const auto x = static_cast<std::int32_t>(tile.column);
        const auto y = static_cast<std::int32_t>(tile.row);
        // Asked before the removal, while the tile is still in the state that the case line
        // describes.
        std::string answer = DozerCanRemoveAt(*world_, x, y) ? "1" : "0";
        if (cell.objects.empty()) {
            // Income and cash add up over all the cases, so the answer holds the change made by
            // this one removal and not the totals.
            const float income = world_->finances.demolition_income_today;
            const float cash = world_->player()->cash;
            (void)DozerRemoveAt(*world_, x, y);
            answer += "|" + Hex(cell.flags) + " " +
                      std::to_string(static_cast<int>(world_->finances.demolition_income_today - income)) +
                      " " + std::to_string(static_cast<int>(world_->player()->cash - cash));
        }
        answers.push_back(answer);
        // Empties the cell again, so no id from this case is still there when a later case uses
        // the tile as a neighbour.
        cell.objects.clear();
        for (auto& [object, old] : touched) {
            object->waiting_for_death = old.first;
            object->state = old.second;
        }
    }
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_TOOL_MODELS, "dozer"}, cases, answers, "dozer");
}

// The send-staff target query for every staff name on random tiles holding
// guests and scenery of the world, against tool_models.py.
TEST_F(ToolModesTest, SendStaffTargetsAgreeWithTheirCopyForEveryName) {
    object::Grid& grid = *world_->grid();
    object::Manager& objects = *world_->objects();
    std::vector<object::Base*> pool = objects.GetObjectsOfType(1);
    const std::vector<object::Base*> guests = objects.GetObjectsOfType(3);
    // Scenery and up to five guests: both kinds can then share a tile, and the query has to choose
    // between them.
    pool.insert(pool.end(), guests.begin(), guests.begin() + std::min<std::size_t>(guests.size(), 5));
    // The lower-case "mechanic" stands beside "MECHANIC" to show whether the comparison minds the
    // case of the letters.
    const char* names[] = {"BUILDER", "CLEANER",  "SECURITYGUARD", "LIFEG_F", "LIFEG_M", "REP_M",
                           "REP_F",   "MECHANIC", "mechanic",      "WAITER",  ""};
    // Writes id, type, job and behaviour, or "-" when there is no object. Job is 1 while the
    // building has a build or a demolish job. An object that is no building, or has no definition,
    // gets behaviour -1.
    const auto describe_building = [](const object::Base* object) -> std::string {
        if (object == nullptr) {
            return "-";
        }
        const auto* building = object->type == 2 ? dynamic_cast<const building::Building*>(object) : nullptr;
        const bool job = building != nullptr && (building->HasBuildJob() || building->HasDemolishJob());
        const int behaviour =
            building != nullptr && building->definition != nullptr ? building->definition->behavior : -1;
        return std::to_string(object->id) + "," + std::to_string(object->type) + "," + std::to_string(job) +
               "," + std::to_string(behaviour);
    };
    std::mt19937 random(2079);
    std::string cases;
    std::vector<std::string> answers;
    const std::size_t count = tdm::test::ScaledCount(400, 100);
    for (std::size_t i = 0; i < count; ++i) {
        // The names take turns, so with 11 of them case 11 is back at the first and even the
        // smaller runs use every name several times.
        const char* name = names[i % std::size(names)];
        const object::TileCoord tile{kCentre, kCentre};
        object::GridCell& cell = grid.CellAt(tile);
        cell.flags = std::array{kOpenLand, kOpenLand | 0x10u, 0x1u, 0u}[random() % 4];
        cell.objects.clear();
        const std::size_t placed = pool.empty() ? 0 : random() % 4;
        for (std::size_t k = 0; k < placed; ++k) {
            cell.objects.push_back(pool[random() % pool.size()]->id);
        }
        std::string listed;
        for (const std::int32_t id : cell.objects) {
            const object::Base* object = objects.FindById(id);
            const auto* scenery =
                object->type == 1 ? dynamic_cast<const building::Scenery*>(object) : nullptr;
            const content::SceneryDefinition* entry = scenery != nullptr ? scenery->definition : nullptr;
            // After id and type come four marks in the order clean, vandalised, repair, water.
            // They are 0 for a guest, so a line of "7,3,0,0,0,0" is a guest with id 7.
            listed += " " + std::to_string(id) + "," + std::to_string(object->type) + "," +
                      std::to_string(entry != nullptr && entry->clean != 0) + "," +
                      std::to_string(scenery != nullptr && scenery->vandalised) + "," +
                      std::to_string(entry != nullptr && entry->repair != 0) + "," +
                      std::to_string(entry != nullptr && entry->water != 0);
        }
        // The pickable and visible lists depend on the world and the view and not on the tile, so
        // the copy cannot work them out. It is given the first object of each.
        const std::vector<object::Base*> pickable = objects.GetPickableObjects();
        const std::vector<object::Base*> visible = objects.GetVisibleObjects();
        cases += std::string(*name != 0 ? name : "NONE") + " " + Hex(cell.flags) + " | " +
                 describe_building(pickable.empty() ? nullptr : pickable.front()) + " | " +
                 describe_building(visible.empty() ? nullptr : visible.front()) + " |" + listed + "\n";
        const SendStaffTarget found = QuerySendStaffTarget(*world_, *name != 0 ? name : "NONE", tile);
        // The target is written even when none was found, so the value left in that case has to
        // agree too.
        answers.push_back(std::to_string(found.canDirect) + " " + std::to_string(found.targetFound) + " " +
                          std::to_string(found.target));
        cell.objects.clear();
    }
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_TOOL_MODELS, "sendstaff"}, cases, answers, "sendstaff");
}

}  // namespace
}  // namespace tdm::ui
