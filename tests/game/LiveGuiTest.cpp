// The in-game screen as a player meets it: the game core's own GUI manager
// on the imported pack's "radar" variant, driven frame by frame through the
// game's input state (a scripted input device in place of the mouse and the
// keyboard), its frames drawn by the real renderer. The cursor comes back when
// the scenario starts, the radar's and progress panel's collapse buttons fold
// their panels, a click on the minimap moves the camera, a click on a tab's
// button selects that tab and the selected tab shows its selected picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "context/GameContext.h"
#include "foundation/LaunchOptions.h"
#include "game/Game.h"
#include "game/GameTestSupport.h"
#include "game/TestClock.h"
#include "object/Manager.h"
#include "render/Renderer.h"
#include "render/map/MapView.h"
#include "ui/containers/GuiDialog.h"
#include "ui/containers/GuiTab.h"
#include "ui/controls/GuiButton.h"
#include "ui/fakes/ScriptedInputBackend.h"
#include "ui/input/Cursor.h"
#include "ui/input/Input.h"
#include "ui/manager/GUIManager.h"
#include "ui/manager/Radar.h"
#include "ui/widgets/GuiImage.h"
#include "world/World.h"

namespace tdm::game {
namespace {

constexpr std::int32_t kKeyB = 48;
constexpr std::int32_t kKeyS = 31;
constexpr std::int32_t kKeyEscape = 1;

// The first tab window among the dialog's widgets (depth first).
ui::GuiTabWindow* FindTabWindow(const std::vector<ui::GuiWidget*>& widgets) {
    for (ui::GuiWidget* widget : widgets) {
        if (auto* window = dynamic_cast<ui::GuiTabWindow*>(widget)) {
            return window;
        }
        if (auto* container = dynamic_cast<ui::GuiContainer*>(widget)) {
            if (ui::GuiTabWindow* found = FindTabWindow(container->children)) {
                return found;
            }
        }
    }
    return nullptr;
}

class LiveGuiTest : public ::testing::Test {
protected:
    LiveGuiTest() : directory_("radar"), previous_(ui::SetInputBackend(&backend_)) { test::InstallTestClock(); }
    ~LiveGuiTest() override {
        if (game_ != nullptr) {
            DestroyGame();
        }
        ui::SetInputBackend(previous_);
        test::GetTestClock() = {};
        foundation::GetLaunchOptions().Headless = true;
    }

    // The game core on the imported pack, in scenario 1's in-game state.
    // `pixels`: as a windowed run, so that the sprites' pixels are loaded.
    void Start(bool pixels = false) {
        foundation::GetLaunchOptions().Headless = !pixels;
        game_ = CreateGame(nullptr, nullptr);
        game_->clock.Reset(0);
        test::GetTestClock() = {0, nullptr};
        test::EnterInGame(*game_);
        for (int n = 0; n < 5; ++n) {
            Frame(400, 300);
        }
    }

    ui::GUIManager& Gui() { return *game_->gui; }
    render::MapView& Map() { return *game::GetMapView(); }

    // One frame of 1/30 s with the pointer at (x, y), the mouse records and the key states.
    void Frame(std::int32_t x, std::int32_t y, std::vector<ui::MouseRecord> records = {},
               std::vector<std::pair<std::uint8_t, std::uint8_t>> keys = {}) {
        backend_.frames.push_back({std::move(keys), std::move(records), x, y});
        ++frame_;
        test::GetTestClock().now_ms = static_cast<std::uint32_t>(frame_ * 1000 / 30);
        Game::RunUpdate(game_);
        Game::RunDraw(game_);
    }

    // The pointer moved to (x, y), a press and a release of the left button
    // there, then frames enough for a button to fire.
    void Click(std::int32_t x, std::int32_t y) {
        Frame(x, y);
        Frame(x, y, {{ui::kMouseLeft, ui::kMouseButtonDown}});
        Frame(x, y, {{ui::kMouseLeft, 0}});
        for (int n = 0; n < 4; ++n) {
            Frame(x, y);
        }
    }

    // A key pressed, then frames enough for a dialog it opens to slide in.
    void PressKey(std::uint8_t key) {
        Frame(400, 300, {}, {{key, 1}});
        for (int n = 0; n < 45; ++n) {
            Frame(400, 300);
        }
    }

    ui::GuiDialog* Template(std::string_view name) {
        for (ui::GuiDialog* dialog : Gui().Templates()) {
            if (dialog->name == name) {
                return dialog;
            }
        }
        return nullptr;
    }

    // The frame's pixel at (x, y) as presented.
    std::uint16_t Pixel(std::int32_t x, std::int32_t y) const {
        const render::RenderSurface& frame = *game_->renderer->Surface(0);
        return frame.pixels[static_cast<std::size_t>(y * frame.width + x)];
    }

    test::GameDirectory directory_;
    ui::fakes::ScriptedInputBackend backend_;
    ui::InputBackend* previous_;
    Game* game_ = nullptr;
    std::uint64_t frame_ = 0;
};

TEST_F(LiveGuiTest, TheCursorThatTheScenarioHidWhileItLoadedIsShownOnTheInGameScreen) {
    Start();
    ASSERT_NE(game_->cursor, nullptr);
    EXPECT_FALSE(game_->cursor->hidden) << "the cursor is shown again once the in-game screen is up";
    ASSERT_FALSE(backend_.calls.empty());
    std::vector<std::string> switches;
    for (const std::string& call : backend_.calls) {
        if (call.rfind("GameCursor", 0) == 0) {
            switches.push_back(call);
        }
    }
    ASSERT_GE(switches.size(), 2u);
    EXPECT_EQ(switches[switches.size() - 2], "GameCursor 0") << "hidden while the world is built";
    EXPECT_EQ(switches.back(), "GameCursor 1") << "and enabled again for the player";
}

TEST_F(LiveGuiTest, TheCollapseButtonsFoldAndUnfoldTheRadarAndTheProgressPanel) {
    Start(true);
    ui::Radar& radar = Gui().RadarPanel();
    ui::ProgressPanel& progress = Gui().Progress();
    ASSERT_TRUE(radar.Built() && radar.shown);
    ASSERT_TRUE(progress.shown) << "a campaign scenario shows its progress";
    ASSERT_TRUE(radar.expanded && progress.expanded);

    const foundation::Rect radar_button = radar.button->rect;
    Click((radar_button.left + radar_button.right) / 2, (radar_button.top + radar_button.bottom) / 2);
    EXPECT_FALSE(radar.expanded) << "the radar's button folds the minimap away";
    EXPECT_EQ(radar.button->imageName, "ui3_scanner_downbutton");
    Click((radar_button.left + radar_button.right) / 2, (radar_button.top + radar_button.bottom) / 2);
    EXPECT_TRUE(radar.expanded) << "and a second press unfolds it";
    EXPECT_EQ(radar.button->imageName, "ui3_scanner_upbutton");

    const foundation::Rect progress_button = progress.button->rect;
    Click((progress_button.left + progress_button.right) / 2, (progress_button.top + progress_button.bottom) / 2);
    EXPECT_FALSE(progress.expanded) << "the progress panel's button folds it";
    EXPECT_EQ(progress.button->imageName, "ui3_progress_upbutton");
}

TEST_F(LiveGuiTest, AClickOnTheMinimapPutsTheViewBoxCentreThereAtEachZoomLevel) {
    Start();
    ui::Radar& radar = Gui().RadarPanel();
    ASSERT_TRUE(radar.Built() && radar.image != nullptr);
    const foundation::Rect image = radar.image->rect;
    const render::Renderer& renderer = *game_->renderer;
    const std::int32_t map_width = Map().camera.map_width;
    const std::int32_t map_height = Map().camera.map_height;
    ASSERT_GT(map_width, 0);
    // The minimap's middle, where no zoom level's camera reaches the map's edge.
    const std::int32_t x = (image.left + image.right) / 2;
    const std::int32_t y = (image.top + image.bottom) / 2;
    for (const std::int32_t level : {1, 0, 2}) {
        game::GameContext::Get().view.zoom = level;
        for (int n = 0; n < 3; ++n) {
            Frame(400, 300);
        }
        ASSERT_EQ(renderer.zoomLevel, level);
        const foundation::Rect view = radar.view;
        Frame(x, y, {{ui::kMouseLeft, ui::kMouseButtonDown}});
        // The view box's corner half its size up and left of the point, as a
        // share of the minimap, is that share of the map picture; zoomed out
        // (2) the camera's corner lies a quarter screen further up and left,
        // zoomed in (0) a quarter screen further down and right.
        const double share_x = static_cast<double>(x - (view.right - view.left) / 2 - image.left) /
                               static_cast<double>(image.right - image.left);
        const double share_y = static_cast<double>(y - (view.bottom - view.top) / 2 - image.top) /
                               static_cast<double>(image.bottom - image.top);
        const std::int32_t shift = level == 2 ? -1 : level == 0 ? 1 : 0;
        const auto expected_x = static_cast<std::int32_t>(share_x * map_width) + shift * renderer.width / 4;
        const auto expected_y = static_cast<std::int32_t>(share_y * map_height) + shift * renderer.height / 4;
        EXPECT_EQ(Map().camera.exact_x, static_cast<float>(expected_x)) << "zoom level " << level;
        EXPECT_EQ(Map().camera.exact_y, static_cast<float>(expected_y)) << "zoom level " << level;
        Frame(x, y, {{ui::kMouseLeft, 0}});
        Frame(400, 300);
    }
}

// The build panel's tabs: each tab's page covers the panel from its own
// button rightwards, so every point of a later tab's button lies inside the
// earlier tabs' rectangles too; only the button under the pointer counts.
TEST_F(LiveGuiTest, AClickOnATabButtonSelectsThatTabAndItShowsItsSelectedPicture) {
    Start(true);
    PressKey(kKeyB);
    ASSERT_TRUE(Gui().IsDialogOpen("BuildPanel"));
    ui::GuiDialog* panel = Template("BuildPanel");
    ASSERT_NE(panel, nullptr);
    ui::GuiTabWindow* tabs = FindTabWindow(panel->children);
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->tabs.size(), 3u);
    const auto button_centre = [&](std::size_t i) {
        const foundation::Rect& r = tabs->tabs[i]->rect;
        return std::pair{r.left + 11, r.top + 10};  // the 22 x 20 button at the page's corner
    };
    for (const std::size_t chosen : {std::size_t{2}, std::size_t{1}, std::size_t{0}, std::size_t{2}}) {
        const auto [x, y] = button_centre(chosen);
        Click(x, y);
        EXPECT_EQ(tabs->current, tabs->tabs[chosen]) << "a click on tab " << chosen << "'s button";
    }
    // Tab 2 is selected: its button shows frame 1, the two others frame 0
    // (the fixture's tab picture has one direction and four frames, each
    // with its own face colour).
    ASSERT_EQ(tabs->current, tabs->tabs[2]);
    const auto face = [&](std::size_t i) {
        const foundation::Rect& r = tabs->tabs[i]->rect;
        return Pixel(r.left + 5, r.top + 5);
    };
    EXPECT_EQ(face(0), face(1)) << "both unselected tabs show the same picture";
    EXPECT_NE(face(2), face(0)) << "the selected tab shows its selected frame";
    const std::uint16_t selected_face = face(2);
    const auto [x0, y0] = button_centre(0);
    Click(x0, y0);
    EXPECT_EQ(face(0), selected_face) << "the newly selected tab takes the selected picture";
    EXPECT_EQ(face(2), face(1)) << "and the old one the unselected picture";
}

// The scenery panel's tabs while its placement mode is armed: a thumbnail
// arms the scenery mode, and a click on another tab's button switches the
// page; the new page's list takes its first entry and keeps the mode armed
// with it (the paths and grass page arms the pavement or grass mode).
TEST_F(LiveGuiTest, TheSceneryPanelsTabsSwitchWhileItsModeIsArmed) {
    Start(true);
    PressKey(kKeyS);
    ASSERT_TRUE(Gui().IsDialogOpen("SceneryPanel"));
    ui::GuiDialog* panel = Template("SceneryPanel");
    ASSERT_NE(panel, nullptr);
    ui::GuiTabWindow* tabs = FindTabWindow(panel->children);
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->tabs.size(), 7u);
    const foundation::Rect& page = tabs->tabs[0]->rect;
    Click(page.left + 180 + 16, page.top + 30 + 12);  // the furniture page's first thumbnail
    ASSERT_EQ(Gui().CurrentMode(), ui::kModePlaceScenery) << "the thumbnail arms the scenery mode";
    for (const std::size_t chosen : {std::size_t{2}, std::size_t{1}, std::size_t{4}}) {
        const foundation::Rect& r = tabs->tabs[chosen]->rect;
        Click(r.left + 11, r.top + 10);
        EXPECT_EQ(tabs->current, tabs->tabs[chosen]) << "a click on tab " << chosen << "'s button";
        const std::int32_t armed = Gui().CurrentMode();
        EXPECT_TRUE(chosen == 1 ? armed == ui::kModePlacePavement || armed == ui::kModePlaceGrass
                                : armed == ui::kModePlaceScenery)
            << "tab " << chosen << " leaves mode " << armed;
    }
}

// The options box's camera button enters the camera mode, which hides the
// radar and the progress panel; the camera controls' own button leaves it
// and shows both again.
TEST_F(LiveGuiTest, LeavingTheCameraModeByItsButtonShowsTheRadarAgain) {
    Start(true);
    ui::Radar& radar = Gui().RadarPanel();
    ASSERT_TRUE(radar.Built() && radar.shown);
    PressKey(kKeyEscape);
    ASSERT_TRUE(Gui().IsDialogOpen("InGameOptions"));
    Click(200 + 80, 150 + 214);  // the options box's camera button at (20, 200)
    ASSERT_EQ(Gui().CurrentMode(), ui::kModeCamera);
    ASSERT_TRUE(Gui().IsDialogOpen("CameraControls"));
    EXPECT_FALSE(radar.shown);
    EXPECT_FALSE(Gui().ProgressShown());
    Click(200 + 220, 440 + 25);  // the controls' back button at (160, 10)
    EXPECT_EQ(Gui().CurrentMode(), ui::kModeDefault);
    EXPECT_FALSE(Gui().IsDialogOpen("CameraControls"));
    EXPECT_TRUE(radar.shown) << "the radar comes back with the default mode";
    EXPECT_TRUE(Gui().ProgressShown());
}

// The in-game screen's switch sets the buttons that depend on the resort:
// the cleaners' browser instead of their icon while no cleaner works there,
// the ferry panel's picture by whether a ferry building stands; and a
// rebuilt screen starts with the message list hidden.
TEST_F(LiveGuiTest, TheScreenSwitchSetsTheStaffAndFerryButtonsAndHidesTheMessageList) {
    Start(true);
    std::vector<ui::GuiButton*> bar;
    ui::GuiDialog* box = Template("ResortBar");
    ASSERT_NE(box, nullptr);
    for (ui::GuiWidget* child : box->children) {
        bar.push_back(dynamic_cast<ui::GuiButton*>(child));
        ASSERT_NE(bar.back(), nullptr);
    }
    ASSERT_EQ(bar.size(), 4u);
    const world::World& world = *GetWorld();
    ASSERT_EQ(GetObjectManager()->CountOfType(11), 0u) << "scenario 1 starts without cleaners";
    EXPECT_FALSE(bar[1]->visible) << "no cleaner: the icon is hidden";
    EXPECT_TRUE(bar[2]->visible) << "and the browser shown";
    const bool ferry = world::World::CountBuildings(world, 12) > 0;
    EXPECT_EQ(bar[0]->imageName, ferry ? "UI3_bar_blob_ship" : "UI3_bar_blob_coach");

    Gui().ShowTickerList(true);
    ASSERT_TRUE(Gui().TickerListShown());
    game_->screenRebuildRequested = 1;
    Frame(400, 300);
    EXPECT_FALSE(Gui().TickerListShown()) << "the new screen's message list is closed";
}

// The scenery panel's minimise button pushes it aside and shows "UI3_sc_out"
// on every button of that action; a thumbnail arming the scenery mode
// brings the panel back, and the buttons show "UI3_sc_in" again.
TEST_F(LiveGuiTest, ArmingTheSceneryModeBringsTheMinimisedPanelBackWithItsButtonImage) {
    Start(true);
    PressKey(kKeyS);
    ASSERT_TRUE(Gui().IsDialogOpen("SceneryPanel"));
    ui::GuiDialog* panel = Template("SceneryPanel");
    ui::GuiDialog* box = Template("ResortBar");
    ASSERT_TRUE(panel != nullptr && box != nullptr && box->children.size() == 4u);
    auto* minimise = dynamic_cast<ui::GuiButton*>(box->children[3]);
    ASSERT_NE(minimise, nullptr);
    const foundation::Rect open_at = panel->rect;
    Click(open_at.left + 30, open_at.top + 180);  // the panel's minimise button at (10, 165)
    for (int n = 0; n < 40; ++n) {
        Frame(400, 300);
    }
    ASSERT_EQ(Gui().GetDialogSlideState("SceneryPanel"), 1);
    EXPECT_EQ(minimise->imageName, "UI3_sc_out");
    const foundation::Rect down_at = panel->rect;
    ASSERT_GT(down_at.left, open_at.left) << "pushed aside";
    Click(down_at.left + 180 + 16, down_at.top + 30 + 12);  // the first thumbnail, where it is now
    ASSERT_EQ(Gui().RequestedMode(), ui::kModePlaceScenery);
    for (int n = 0; n < 40; ++n) {
        Frame(400, 300);
    }
    EXPECT_EQ(Gui().GetDialogSlideState("SceneryPanel"), 0);
    EXPECT_LT(panel->rect.left, open_at.left + 2) << "the panel slid back";
    EXPECT_EQ(minimise->imageName, "UI3_sc_in");
}

// Each frame starts from the screen's background where the GUI does not
// draw: in the game the strip below the map view, where the loading bar was
// drawn before the world; back in the main menu everywhere outside its box,
// where the island was.
TEST_F(LiveGuiTest, NoPixelOfAnEarlierScreenStaysWhereTheGuiDoesNotDraw) {
    Start(true);
    const render::Renderer& renderer = *game_->renderer;
    ASSERT_EQ(renderer.panelHeight, 88);
    const auto count_lit = [&](std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                               const foundation::Rect* except) {
        std::int32_t lit = 0;
        for (std::int32_t y = top; y < bottom; ++y) {
            for (std::int32_t x = left; x < right; ++x) {
                const bool skipped = except != nullptr && x >= except->left && x < except->right &&
                                     y >= except->top && y < except->bottom;
                lit += !skipped && Pixel(x, y) != 0 ? 1 : 0;
            }
        }
        return lit;
    };
    std::int32_t map_lit = 0;
    for (std::int32_t x = 0; x < renderer.width; x += 8) {
        map_lit += Pixel(x, renderer.height / 2) != 0 ? 1 : 0;
    }
    ASSERT_GT(map_lit, 0) << "the island is drawn";
    EXPECT_EQ(count_lit(0, renderer.height - renderer.panelHeight, renderer.width, renderer.height, nullptr), 0)
        << "the strip under the map holds only the background";

    game_->SetNextState(kStateMainMenu);
    for (int n = 0; n < 10; ++n) {
        Frame(400, 300);
    }
    ASSERT_TRUE(Gui().IsDialogOpen("MainMenu"));
    ASSERT_EQ(Gui().OpenDialogs().size(), 1u);
    const foundation::Rect menu = Gui().OpenDialogs().front().dialog->rect;
    EXPECT_EQ(count_lit(0, 0, renderer.width, renderer.height, &menu), 0)
        << "nothing of the island stays behind the menu";
}

}  // namespace
}  // namespace tdm::game
