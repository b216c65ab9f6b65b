// The GUI side of the actions on the GUI pack's main menu: the menus, the
// confirm boxes and the state, scenario, progress and quit requests they
// make of the game core; the save and load actions over a recording set of
// save slots and without one; codes past the table.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/gui/GuiContent.h"
#include "content/gui/GuiLayouts.h"
#include "foundation/Counter.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "render/sprite/SpriteScene.h"
#include "ui/GuiSaveSlots.h"
#include "ui/UiCounters.h"
#include "ui/UiTestSupport.h"
#include "ui/actions/GuiActionTable.h"
#include "ui/actions/GuiActions.h"
#include "ui/controls/GuiButton.h"
#include "ui/fakes/FakeGuiGameCore.h"
#include "ui/fakes/FakeGuiSound.h"
#include "ui/manager/GUIManager.h"

namespace tdm::ui {
namespace {

// Save slots that record the calls made of them.
class RecordingSaveSlots final : public GuiSaveSlots {
public:
    // Registers itself for as long as it lives and remembers the slots that were set before, so
    // the destructor can put them back.
    RecordingSaveSlots() : previous_(SetGuiSaveSlots(this)) {}
    ~RecordingSaveSlots() override { SetGuiSaveSlots(previous_); }
    // A copy would not be registered, yet its destructor would still put the previous slots back,
    // so copying is ruled out.
    RecordingSaveSlots(const RecordingSaveSlots&) = delete;
    RecordingSaveSlots& operator=(const RecordingSaveSlots&) = delete;

    void RescanSaveSlots() override { calls.emplace_back("rescan"); }
    void ClearSaveSlots() override { calls.emplace_back("clear"); }
    void FillLoadList() override { calls.emplace_back("fill-load"); }
    void FillSaveList() override { calls.emplace_back("fill-save"); }
    bool RequestLoadSelectedSave() override {
        calls.emplace_back("load");
        return true;
    }
    bool IsExistingSaveSlotSelected() override {
        calls.emplace_back("existing?");
        return existing;
    }
    bool WriteSelectedSaveSlot() override {
        calls.emplace_back("write");
        return written;
    }
    void DeleteSelectedSave() override { calls.emplace_back("delete-save"); }
    void DeleteSelectedLoad() override { calls.emplace_back("delete-load"); }

    // The answers handed to the save action: existing says whether the selected slot is already
    // used, written whether the write succeeded. Tests change them before running an action.
    bool existing = false;
    bool written = true;
    std::vector<std::string> calls;

private:
    GuiSaveSlots* previous_;
};

// Actions run by name on a real GUI manager, while the game core and the sound are fakes. Tests
// then look at which dialogs are open and what the core was asked for. Every test starts on the
// main menu screen with MainMenu open and no world.
class GuiActionsTest : public ::testing::Test {
protected:
    GuiActionsTest() {
        // Layouts and content go into objects shared by the whole process, and both are loaded
        // before the manager is asked for a screen.
        EXPECT_TRUE(content::GuiLayouts::Process().Load(test::GuiGame()));
        EXPECT_TRUE(content::GuiContent::Process().Load(test::GuiGame()));
        core_.settings = &settings_;
        core_.world = false;
        gui_ = std::make_unique<GUIManager>(&core_, &sound_);
        gui_->SwitchScreen("main_menu.gui");
        gui_->OpenDialog("MainMenu", nullptr, false);
        gui_->Update(0.0f);
        GuiActions::Reset();
        // The hook is set last, so logged_ holds nothing from the setup. The test without save
        // slots compares the whole log and relies on that.
        foundation::SetLogRawHook([this](const char* message) { logged_.emplace_back(message); });
    }
    ~GuiActionsTest() override { foundation::SetLogRawHook(nullptr); }

    // The action of the name with the dialog number, then one update.
    void Run(const char* action, std::int32_t argument = -1) {
        // The name must be in the action table, because the result of the lookup is dereferenced
        // at once. An argument of -1 stands for no dialog number.
        gui_->PerformAction(*FindGuiAction(action), argument);
        gui_->Update(0.0f);
    }

    // The answer follows the order of this list, not the order of opening, so expected names must
    // be written in the same order. Dialogs not listed, such as SaveOKBox, never show up here and
    // are asked for one by one.
    std::vector<std::string> OpenNames() const {
        std::vector<std::string> names;
        for (const char* name : {"MainMenu", "ExitConfirmBox", "InGameOptions", "LoadGameMenu", "DeleteLoadConfirmBox",
                                 "ExtrasScreen", "CreditsScreen", "ScenarioScreen", "LoadingScreen1",
                                 "LoadingScreen2"}) {
            if (gui_->IsDialogOpen(name)) {
                names.emplace_back(name);
            }
        }
        return names;
    }

    test::ScreenWorld world_{800, 600};
    fakes::FakeGuiGameCore core_;
    fakes::FakeGuiSound sound_;
    foundation::Settings settings_;
    std::unique_ptr<GUIManager> gui_;
    std::vector<std::string> logged_;
};

using Names = std::vector<std::string>;

TEST_F(GuiActionsTest, TheExitButtonAsksAndItsOkAsksTheWindowToQuitWithZero) {
    Run("ExitGame");
    EXPECT_EQ(OpenNames(), (Names{"MainMenu", "ExitConfirmBox"}));
    EXPECT_TRUE(gui_->IsModalDialogOpen()) << "the confirm box is modal";
    // Opening the box only asks the question; the quit request must wait for the confirm action.
    EXPECT_TRUE(core_.quits.empty());
    Run("ExitDialog", 2);
    EXPECT_EQ(OpenNames(), (Names{"MainMenu"})) << "Cancel closes its own dialog (the script's second) only";
    Run("ExitGame");
    Run("ExitWindowsConfirm", 2);
    EXPECT_EQ(core_.quits, (std::vector<std::int32_t>{0}));
    EXPECT_TRUE(core_.states.empty()) << "quitting is no state request";
}

TEST_F(GuiActionsTest, MenuActionsOpenTheirScreensAndAskTheGameCore) {
    // What one action must leave behind: the open dialogs, and the state, sandbox and reset
    // requests the core received.
    struct Case {
        const char* action;
        Names open;
        std::vector<std::int32_t> states;
        std::vector<std::int32_t> sandbox;
        int resets;
    };
    // ShowScenSel and PlaySandBox open the same screen and differ only in the sandbox mode they
    // pass, 0 or 1. The three state requests leave MainMenu open, while ResetProgressConfirm
    // closes it and asks for one reset.
    const Case cases[] = {
        {"ShowScenSel", {"ScenarioScreen"}, {}, {0}, 0},
        {"PlaySandBox", {"ScenarioScreen"}, {}, {1}, 0},
        {"ShowMainMenu", {"MainMenu"}, {}, {}, 0},
        {"ExitGameConfirm", {"MainMenu"}, {1}, {}, 0},
        {"ResetGameConfirm", {"MainMenu"}, {4}, {}, 0},
        {"WonGame", {"MainMenu"}, {6}, {}, 0},
        {"ResetProgressConfirm", {}, {}, {}, 1},
        {"NONE", {"MainMenu"}, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // The manager and the core serve all rows, so dialogs and requests from the row before are
        // removed first.
        gui_->CloseAllDialogs();
        gui_->OpenDialog("MainMenu", nullptr, false);
        gui_->Update(0.0f);
        core_.states.clear();
        core_.sandbox_modes.clear();
        core_.progress_resets = 0;
        Run(c.action);
        EXPECT_EQ(OpenNames(), c.open);
        EXPECT_EQ(core_.states, c.states);
        EXPECT_EQ(core_.sandbox_modes, c.sandbox);
        EXPECT_EQ(core_.progress_resets, c.resets);
    }
}

TEST_F(GuiActionsTest, ANewGameShowsALoadingScreenAndRequestsTheLoadState) {
    Run("StartNewGame");
    const Names open = OpenNames();
    // The size is asserted because open[1] is read below.
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0], "MainMenu");
    // Either of the two loading screens may come up, so the test accepts both.
    EXPECT_TRUE(open[1] == "LoadingScreen1" || open[1] == "LoadingScreen2") << open[1];
    EXPECT_EQ(core_.states, (std::vector<std::int32_t>{5}));
}

TEST_F(GuiActionsTest, CreditsStartAndTheExtrasStopThem) {
    Run("CreditsMenu");
    EXPECT_EQ(OpenNames(), (Names{"CreditsScreen"}));
    EXPECT_NE(gui_->Credits(), nullptr);
    Run("ExtrasMenu");
    EXPECT_EQ(OpenNames(), (Names{"ExtrasScreen"}));
    // Leaving for the extras must also drop the credits object, not just close its screen.
    EXPECT_EQ(gui_->Credits(), nullptr);
}

TEST_F(GuiActionsTest, LoadAndSaveActionsCallTheSaveSlots) {
    RecordingSaveSlots slots;
    Run("LoadGameMenu");
    EXPECT_EQ(OpenNames(), (Names{"LoadGameMenu"}));
    EXPECT_TRUE(gui_->IsModalDialogOpen());
    // The order matters: the slots are scanned again first, so the list is filled from the fresh
    // result.
    EXPECT_EQ(slots.calls, (Names{"rescan", "fill-load"}));
    slots.calls.clear();
    Run("DeleteLoadGame");
    EXPECT_EQ(OpenNames(), (Names{"LoadGameMenu", "DeleteLoadConfirmBox"}));
    // The 5 is the confirm box's own dialog number, so only that box closes and the load menu
    // stays.
    Run("DeleteLoadGameConfirm", 5);
    EXPECT_EQ(OpenNames(), (Names{"LoadGameMenu"}));
    // The list is filled again after the deletion, so the deleted entry does not stay on show.
    EXPECT_EQ(slots.calls, (Names{"delete-load", "fill-load"}));
    slots.calls.clear();
    Run("ExitLoadGame");
    EXPECT_EQ(OpenNames(), (Names{"MainMenu"})) << "without a world the menu comes back";
    EXPECT_EQ(slots.calls, (Names{"clear"}));

    // The save menus live on the in-game screen.
    gui_->SwitchScreen("in_game.gui");
    core_.world = true;
    slots.calls.clear();
    Run("SaveGame");
    EXPECT_TRUE(gui_->IsDialogOpen("SaveOKBox")) << "an empty slot is written at once";
    // With existing false, the question is followed directly by the write, and its success opens
    // SaveOKBox.
    EXPECT_EQ(slots.calls, (Names{"existing?", "write"}));
    // SaveOKBox is still open from the first save and would spoil the check that a used slot does
    // not reach it.
    gui_->CloseAllDialogs();
    slots.existing = true;
    slots.calls.clear();
    Run("SaveGame");
    EXPECT_TRUE(gui_->IsDialogOpen("SaveOverBox")) << "a used slot asks first";
    EXPECT_FALSE(gui_->IsDialogOpen("SaveOKBox"));
    EXPECT_EQ(slots.calls, (Names{"existing?"}));
    Run("SaveGameConfirm");
    EXPECT_FALSE(gui_->IsDialogOpen("SaveOverBox"));
    EXPECT_TRUE(gui_->IsDialogOpen("SaveOKBox"));
    // SaveOKBox is still open from the confirm, so the next action finds two save dialogs to
    // close.
    gui_->OpenDialog("SaveGameMenu", nullptr, true);
    gui_->Update(0.0f);
    Run("ExitLoadGame");
    EXPECT_FALSE(gui_->IsDialogOpen("SaveGameMenu")) << "in a game only the save and load dialogs close";
    EXPECT_FALSE(gui_->IsDialogOpen("SaveOKBox"));
}

TEST_F(GuiActionsTest, WithoutSaveSlotsTheMenusStillOpenAndSayWhatIsMissing) {
    Run("LoadGameMenu");
    EXPECT_EQ(OpenNames(), (Names{"LoadGameMenu"}));
    // No slots are registered in this test. The action makes two calls on the slots, a rescan and
    // a fill, and each one logs the line when there is nothing to call.
    EXPECT_EQ(logged_, (Names{"gui actions: no save slots for LoadGameMenu",
                              "gui actions: no save slots for LoadGameMenu"}));
}

TEST_F(GuiActionsTest, TheMenusImageButtonsTakeThePointerWithoutAWorld) {
    ASSERT_EQ(render::GetSpriteScene(), nullptr) << "the menus have no world's sprite scene";
    GuiButton* exit = nullptr;
    // The button is found by the action it carries. Hidden buttons are skipped, and if several
    // visible ones match, the last one is used.
    for (std::size_t i = 0; i < gui_->WidgetCount(); ++i) {
        auto* button = dynamic_cast<GuiButton*>(gui_->WidgetAt(i));
        if (button != nullptr && button->visible && button->leftAction == FindGuiAction("ExitGame")) {
            exit = button;
        }
    }
    ASSERT_NE(exit, nullptr);
    const foundation::Rect r = exit->rect;
    // The three points are the centre, the top left corner, and a point five pixels beyond the
    // right edge.
    EXPECT_TRUE(exit->HitTest((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    EXPECT_FALSE(exit->HitTest(r.left, r.top)) << "the frame's first row and column take nothing";
    EXPECT_FALSE(exit->HitTest(r.right + 5, r.top + 5));
}

TEST_F(GuiActionsTest, CodesPastTheTableDoNothing) {
    foundation::Counter* actions = foundation::FindCounter(kCounterGuiActions);
    ASSERT_NE(actions, nullptr);
    // The counter may already hold calls from earlier tests, so the checks compare with its value
    // at this point.
    const std::uint64_t before = actions->calls;
    // Codes are single bytes, so 255 is the highest one that can be passed.
    for (const std::uint8_t code : {std::uint8_t{116}, std::uint8_t{200}, std::uint8_t{255}}) {
        gui_->PerformAction(code, -1);
    }
    gui_->Update(0.0f);
    EXPECT_EQ(actions->calls, before);
    EXPECT_EQ(OpenNames(), (Names{"MainMenu"}));
    // NONE is an entry of the table, so it is counted like any other action, unlike the codes
    // above.
    gui_->PerformAction(*FindGuiAction("NONE"), -1);
    EXPECT_EQ(actions->calls, before + 1) << "NONE passes and does nothing";
}

}  // namespace
}  // namespace tdm::ui
