// The in-game menus as the player uses them, on the live front end: a real
// game core on the imported pack with its GUI manager and the pack's in-game
// screen, keys going down through the input state (F4 the save menu, F5 the
// load menu, S the scenery panel) and the menus' buttons performed as their
// actions. Saving and loading a running game, and the scenery panel's button.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "content/WorldParams.h"
#include "game/Game.h"
#include "game/GameTestSupport.h"
#include "game/TestClock.h"
#include "game/WorldTestState.h"
#include "object/Manager.h"
#include "support/TestSupport.h"
#include "ui/actions/GuiActions.h"
#include "ui/containers/GuiDialog.h"
#include "ui/controls/GuiButton.h"
#include "ui/fakes/ScriptedInputBackend.h"
#include "ui/manager/GUIManager.h"
#include "ui/variables/GuiImageGameEnv.h"
#include "ui/widgets/GuiListBox.h"
#include "world/World.h"
#include "world/WorldCreation.h"

namespace tdm::game {
namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t kKeyF4 = 62;  // the save menu
constexpr std::uint8_t kKeyF5 = 63;  // the load menu
// Action codes of the menus' buttons.
constexpr std::uint8_t kLoadGame = 42;
constexpr std::uint8_t kSaveGame = 43;
constexpr std::uint8_t kSaveGameConfirm = 44;
constexpr std::uint8_t kExitSaveOk = 49;
constexpr std::uint8_t kKeyS = 31;  // the scenery panel
constexpr std::uint8_t kKeyP = 25;  // pause
constexpr std::uint8_t kKeyEscape = 1;
constexpr std::uint8_t kSaveGamePanel = 40;
constexpr std::uint8_t kMinSceneryPanel = 57;

class LiveMenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The loading pictures a loaded game shows (the fixture pack has none).
        const fs::path screens = directory_.path() / "packs" / "base" / "images" / "screens";
        for (const char* name : {"loading_1.png", "loading_2.png"}) {
            fs::copy_file(screens / "title.png", screens / name, fs::copy_options::overwrite_existing);
        }
        // The scenery panel's fold button with a picture, as the game's own
        // layouts give it.
        const fs::path layout = directory_.path() / "packs" / "base" / "gui" / "in_game.gui";
        std::string text = tdm::test::ReadFileBytes(layout);
        const std::string plain = "Button(10,165,50,195,NONE,None,MinSceneryPanel,NONE)";
        const std::size_t at = text.find(plain);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, plain.size(), "Button(10,165,50,195,UI3_sc_out,None,MinSceneryPanel,NONE)");
        tdm::test::WriteFileBytes(layout, text);
        test::InstallTestClock();
        test::GetTestClock() = {0, nullptr};
        previous_ = ui::SetInputBackend(&keys_);
        game_ = CreateGame(nullptr, nullptr);
        game_->clock.Reset(0);
        ASSERT_NE(game_->gui, nullptr);
    }

    void TearDown() override {
        DestroyGame();
        ui::SetInputBackend(previous_);
        test::GetTestClock() = {};
    }

    // One frame of the game core (1/30 s), with the keys going down in it.
    void Frame(std::vector<std::uint8_t> pressed = {}) {
        ui::fakes::ScriptedInputBackend::Frame frame;
        for (const std::uint8_t key : pressed) {
            frame.keys.emplace_back(key, 1);
        }
        keys_.frames.push_back(frame);
        ++tick_;
        test::GetTestClock().now_ms = tick_ * 1000 / 30;
        Game::RunUpdate(game_);
        Game::RunDraw(game_);
    }

    void Frames(int count) {
        for (int n = 0; n < count; ++n) {
            Frame();
        }
    }

    ui::GUIManager& Gui() { return *game_->gui; }

    world::World* World() {
        auto* state = dynamic_cast<WorldTestState*>(game_->State(kStateInGame));
        return state != nullptr ? state->GetWorld() : nullptr;
    }

    // A new game of the first campaign scenario, played for a few frames.
    void StartNewGame(std::int32_t scenario = 0) {
        game_->Scenarios().SetSelectedScenario(scenario);
        game_->SetNextState(kStateInGame);
        Frames(3);
        ASSERT_EQ(game_->StateIndex(), kStateInGame);
        ASSERT_NE(World(), nullptr);
    }

    // A button of the open dialog, as its click performs it.
    void Press(const char* dialog, std::uint8_t action) {
        std::int32_t number = -1;
        for (const ui::GuiDialog* shown : Gui().Templates()) {
            if (shown->name == dialog) {
                number = shown->dialogNumber;
            }
        }
        ASSERT_NE(number, -1) << dialog << " is no dialog of the screen";
        ASSERT_TRUE(Gui().IsDialogOpen(dialog)) << dialog;
        ui::GuiActions::Perform(action, number);
    }

    ui::GuiListBox& List(const char* name) {
        ui::GuiListBox* list = game_->FindSlotList(name);
        EXPECT_NE(list, nullptr) << name;
        return *list;
    }

    std::size_t Buildings() { return World()->objects()->buildings().size(); }

    void Build(std::int32_t column) {
        world::World& world = *World();
        world::BuildingCreation payload;
        world::CopyCreationText(payload.key, sizeof payload.key, world.params()->GetBuildingKey(0).c_str());
        payload.column = column;
        payload.row = 40;
        ASSERT_NE(world.CreateBuilding(payload), nullptr);
    }

    // F4, the empty-slot row's Save, the OK box's OK: slot 0 written.
    void SaveIntoANewSlot() {
        Frame({kKeyF4});
        Frame();
        ASSERT_TRUE(Gui().IsDialogOpen("SaveGameMenu"));
        Press("SaveGameMenu", kSaveGame);
        Frame();
        ASSERT_TRUE(Gui().IsDialogOpen("SaveOKBox"));
        Press("SaveOKBox", kExitSaveOk);
        Frame();
        Frame({kKeyF4});  // the save menu closes
        Frame();
        ASSERT_FALSE(Gui().IsDialogOpen("SaveGameMenu"));
    }

    fs::path Slot(int number) const {
        return fs::path("savegames") / ("save" + std::to_string(number) + ".tdm.save");
    }

    test::GameDirectory directory_;
    ui::fakes::ScriptedInputBackend keys_;
    ui::InputBackend* previous_ = nullptr;
    Game* game_ = nullptr;
    std::uint32_t tick_ = 0;
};

TEST_F(LiveMenusTest, TheMenusListTheSavesWrittenBeforeAndLoadingOneBringsItsWorldBack) {
    test::LogCapture log;
    StartNewGame(1);
    EXPECT_TRUE(log.Contains("scenario s2 started")) << ::testing::PrintToString(log.lines());

    // F4 in a game without saves: the save menu with its empty-slot row chosen.
    Frame({kKeyF4});
    Frame();
    ASSERT_TRUE(Gui().IsDialogOpen("SaveGameMenu"));
    EXPECT_EQ(List("SaveListBox").rowCount, 1);
    EXPECT_EQ(List("SaveListBox").selection, std::vector<std::int32_t>{0});
    EXPECT_EQ(game_->GetVariable("LOADSAVE_SAVE_STATE"), 1);
    EXPECT_EQ(game_->GetVariable("LOADSAVE_SAVEDELETE_STATE"), 0) << "the empty slot cannot be deleted";
    Frame({kKeyF4});
    Frame();

    const std::size_t saved_buildings = Buildings();
    const float saved_time = World()->clock.day_time;
    SaveIntoANewSlot();
    ASSERT_TRUE(fs::is_regular_file(Slot(0)));
    EXPECT_TRUE(log.Contains("save: slot 0 written (savegames/save0.tdm.save, " +
                             std::to_string(fs::file_size(Slot(0))) + " bytes)"))
        << ::testing::PrintToString(log.lines());

    // The game goes on and changes.
    Build(30);
    Frames(20);
    ASSERT_EQ(Buildings(), saved_buildings + 1);

    // F4 lists the save under the empty-slot row; choosing it allows deleting.
    Frame({kKeyF4});
    Frame();
    ui::GuiListBox& save_list = List("SaveListBox");
    EXPECT_EQ(save_list.rowCount, 2);
    save_list.SelectRow(1, true);
    EXPECT_EQ(game_->GetVariable("LOADSAVE_SAVEDELETE_STATE"), 1);

    // F5 closes the save menu and lists the save, chosen, in the load menu,
    // whose picture shows the chosen slot's scenario.
    EXPECT_EQ(gui::ImageGameEnv().LoadSlotScenario(), -1);
    Frame({kKeyF5});
    Frame();
    EXPECT_FALSE(Gui().IsDialogOpen("SaveGameMenu"));
    ASSERT_TRUE(Gui().IsDialogOpen("LoadGameMenu"));
    ui::GuiListBox& load_list = List("LoadListBox");
    EXPECT_EQ(load_list.rowCount, 1);
    EXPECT_EQ(load_list.selection, std::vector<std::int32_t>{0});
    EXPECT_EQ(game_->GetVariable("LOADSAVE_LOAD_STATE"), 1);
    EXPECT_EQ(game_->GetVariable("LOADSAVE_LOADDELETE_STATE"), 1);
    EXPECT_EQ(List("LoadInfoBox").rowCount, 5) << "the information box shows the chosen slot";
    EXPECT_EQ(gui::ImageGameEnv().LoadSlotScenario(), 1);

    // Load: through the main menu back into the saved world.
    Press("LoadGameMenu", kLoadGame);
    Frames(3);
    ASSERT_EQ(game_->StateIndex(), kStateInGame);
    ASSERT_NE(World(), nullptr);
    EXPECT_EQ(Buildings(), saved_buildings) << "the building made after the save is gone";
    EXPECT_NEAR(World()->clock.day_time, saved_time, 0.05f);
    EXPECT_TRUE(log.Contains("load: slot 0 (s2, day 1)")) << ::testing::PrintToString(log.lines());
    EXPECT_FALSE(Gui().IsDialogOpen("LoadGameMenu"));
}

TEST_F(LiveMenusTest, LoadWithoutAChosenSlotKeepsTheRunningGameAndItsMenu) {
    StartNewGame();
    world::World* running = World();
    test::LogCapture log;
    Frame({kKeyF5});
    Frame();
    ASSERT_TRUE(Gui().IsDialogOpen("LoadGameMenu"));
    EXPECT_EQ(List("LoadListBox").rowCount, 0);
    EXPECT_EQ(game_->GetVariable("LOADSAVE_LOAD_STATE"), 0);
    Press("LoadGameMenu", kLoadGame);
    Frames(3);
    EXPECT_TRUE(log.Contains("load: no slot selected"));
    EXPECT_EQ(game_->StateIndex(), kStateInGame);
    EXPECT_EQ(World(), running);
    EXPECT_TRUE(Gui().IsDialogOpen("LoadGameMenu"));
}

// Escape with no dialog open asks for the in-game options box, which the
// pack's in-game screen lacks: the log names the missing dialog once, and
// the game goes on.
TEST_F(LiveMenusTest, AskingForADialogTheLayoutsLackIsLoggedOnce) {
    StartNewGame();
    world::World* running = World();
    test::LogCapture log;
    for (int press = 0; press < 2; ++press) {
        Frame({kKeyEscape});
        Frames(2);
    }
    const auto missing = std::count_if(log.lines().begin(), log.lines().end(), [](const std::string& line) {
        return line.find("gui: no dialog InGameOptions in the layouts") != std::string::npos;
    });
    EXPECT_EQ(missing, 1) << ::testing::PrintToString(log.lines());
    EXPECT_FALSE(Gui().OpenDialog("InGameOptions", nullptr, false));
    EXPECT_EQ(game_->StateIndex(), kStateInGame);
    EXPECT_EQ(World(), running);
}

// A save that cannot be written (here: the process may write no file beyond
// 1 KiB, as on a full disk) leaves the old slot as it was and tells the
// player instead of showing the OK box.
TEST_F(LiveMenusTest, AFailedSaveIsReportedAndLeavesTheOldSlotWhole) {
    StartNewGame();
    SaveIntoANewSlot();
    const std::string before = tdm::test::ReadFileBytes(Slot(0));
    ASSERT_GT(before.size(), 1024u);
    Build(30);
    Frame();

    Frame({kKeyF4});
    Frame();
    List("SaveListBox").SelectRow(1, true);
    Press("SaveGameMenu", kSaveGame);
    Frame();
    ASSERT_TRUE(Gui().IsDialogOpen("SaveOverBox")) << "a used slot asks first";

    test::LogCapture log;
    rlimit old_limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_limit;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Press("SaveOverBox", kSaveGameConfirm);
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    Frame();

    EXPECT_TRUE(log.Contains("save slot 0: ")) << ::testing::PrintToString(log.lines());
    EXPECT_FALSE(log.Contains("written")) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(tdm::test::ReadFileBytes(Slot(0)), before);
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator("savegames")) {
        files.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(files, std::vector<std::string>{"save0.tdm.save"}) << "no half-written file is left";
    EXPECT_FALSE(Gui().IsDialogOpen("SaveOKBox"));
    EXPECT_FALSE(Gui().IsDialogOpen("SaveOverBox"));
    // The pack's in-game screen has no message box: the notice tells it.
    EXPECT_FALSE(Gui().CanShowNewMessage());
}

// The pause box is modal, so F4 is refused under it; its own Save button
// leaves it for the save menu, and the game stays paused.
TEST_F(LiveMenusTest, ThePauseBoxsSaveOpensTheSaveMenu) {
    StartNewGame();
    test::LogCapture log;
    Frame({kKeyP});
    Frames(2);
    ASSERT_TRUE(Gui().IsDialogOpen("PauseBox"));
    ASSERT_TRUE(World()->clock.paused);
    Frame({kKeyF4});
    Frame();
    EXPECT_FALSE(Gui().IsDialogOpen("SaveGameMenu"));
    EXPECT_TRUE(log.Contains("gui: save menu refused: a modal dialog is open"))
        << ::testing::PrintToString(log.lines());

    Press("PauseBox", kSaveGamePanel);
    Frame();
    EXPECT_FALSE(Gui().IsDialogOpen("PauseBox"));
    ASSERT_TRUE(Gui().IsDialogOpen("SaveGameMenu"));
    EXPECT_EQ(List("SaveListBox").rowCount, 1);
    EXPECT_TRUE(log.Contains("gui: PauseBox closes for the save menu"));
    EXPECT_TRUE(log.Contains("gui: save menu opened"));
    EXPECT_TRUE(World()->clock.paused);

    // Saving from there works as from F4.
    Press("SaveGameMenu", kSaveGame);
    Frame();
    EXPECT_TRUE(Gui().IsDialogOpen("SaveOKBox"));
    EXPECT_TRUE(fs::is_regular_file(Slot(0)));
}

// The scenery panel's button that folds it shows the picture that folds it
// whenever the panel opens, also after it was closed folded.
TEST_F(LiveMenusTest, TheSceneryPanelOpensWithItsFoldPicture) {
    StartNewGame();
    const auto fold_picture = [this]() -> std::string {
        for (const ui::GuiDialog* dialog : Gui().Templates()) {
            if (dialog->name != "SceneryPanel") {
                continue;
            }
            for (ui::GuiWidget* child : dialog->children) {
                const auto* button = dynamic_cast<const ui::GuiButton*>(child);
                if (button != nullptr && button->imageName && button->imageName->starts_with("UI3_sc_")) {
                    return *button->imageName;
                }
            }
        }
        return "<no button>";
    };
    Frame({kKeyS});
    Frame();
    ASSERT_TRUE(Gui().IsDialogOpen("SceneryPanel"));
    EXPECT_EQ(fold_picture(), "UI3_sc_in");
    Press("SceneryPanel", kMinSceneryPanel);  // folded: the picture unfolds
    Frames(40);
    EXPECT_EQ(fold_picture(), "UI3_sc_out");
    Frame({kKeyS});  // out
    Frames(40);
    ASSERT_FALSE(Gui().IsDialogOpen("SceneryPanel"));
    Frame({kKeyS});  // in again, whole
    Frame();
    ASSERT_TRUE(Gui().IsDialogOpen("SceneryPanel"));
    EXPECT_EQ(fold_picture(), "UI3_sc_in");
}

}  // namespace
}  // namespace tdm::game
