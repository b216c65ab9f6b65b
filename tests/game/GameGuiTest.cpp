// The game core's GUI manager on the imported fixture pack: built with the
// input state and the cursor, given the states' screens, its slots filled
// in the lower layers while it exists, and its automatic-test drivers.
#include <gtest/gtest.h>

#include "building/BuildingSelectionServices.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "game/Game.h"
#include "game/GameTestSupport.h"
#include "object/LoadingScreenServices.h"
#include "object/PersonDrawingServices.h"
#include "render/Renderer.h"
#include "ui/containers/GuiDialog.h"
#include "ui/manager/GUIManager.h"
#include "ui/manager/GuiManagerDrivers.h"
#include "world/WorldServices.h"
#include "world/managers/ManagerGui.h"

namespace tdm::game {
namespace {

class GameGuiTest : public ::testing::Test {
protected:
    test::GameDirectory directory_;
};

TEST_F(GameGuiTest, TheGameCoresManagerShowsTheIntroScreenAndFillsItsSlotsWhileItLives) {
    test::LogCapture log;
    Game* game = CreateGame(nullptr, nullptr);
    ASSERT_NE(game->gui, nullptr);
    EXPECT_EQ(GetGuiManager(), game->gui.get());
    EXPECT_EQ(GetInput(), game->input.get());
    EXPECT_EQ(GetCursor(), game->cursor.get());
    EXPECT_NE(world::GetWorldGui(), nullptr);
    EXPECT_NE(world::GetWorldInput(), nullptr);
    EXPECT_NE(world::GetManagerGui(), nullptr);
    EXPECT_NE(object::GetPersonGui(), nullptr);
    EXPECT_NE(building::GetBuildingSelection(), nullptr);
    EXPECT_NE(object::GetLoadingScreenServices(), nullptr);

    // The intro state's screen: the layout of "intro", with the logo opened.
    ui::GUIManager& gui = *game->gui;
    ASSERT_EQ(gui.Templates().size(), 2u);
    EXPECT_TRUE(gui.IsDialogOpen("TarnwellLogo"));
    Game::RunUpdate(game);
    Game::RunDraw(game);
    EXPECT_EQ(gui.CurrentMode(), ui::kModeNone);
    EXPECT_EQ(gui.OpenDialogs().front().state, ui::kDialogOpen);
    // The menus draw straight into the frame: the logo's white box is in the
    // presented picture, centred.
    const render::RenderSurface& frame = *game->renderer->Surface(0);
    EXPECT_EQ(frame.pixels[static_cast<std::size_t>(210 * frame.width + 210)], 0xFFFF);
    EXPECT_NE(frame.pixels[static_cast<std::size_t>(10 * frame.width + 10)], 0xFFFF);
    gui.CloseAllDialogs();
    Game::RunUpdate(game);

    // The drivers: the pause box toggles and the open-dialog check.
    ASSERT_TRUE(ui::InstallGuiManagerDrivers());
    foundation::Counter& panels = *foundation::FindCounter("GuiManagerPanelsDrive");
    foundation::Counter& live = *foundation::FindCounter("GuiManagerDialogsLive");
    const std::uint64_t panel_failures = panels.failures.load();
    const std::uint64_t live_failures = live.failures.load();
    ASSERT_TRUE(gui.OpenDialog("FrontScreen", nullptr, false));
    live.driver(1);
    EXPECT_EQ(live.failures.load(), live_failures);
    live.driver(2);
    EXPECT_EQ(live.failures.load(), live_failures + 1);
    panels.driver(6);
    panels.driver(7);
    EXPECT_EQ(panels.failures.load(), panel_failures);
    panels.driver(8);
    EXPECT_EQ(panels.failures.load(), panel_failures + 1);
    EXPECT_TRUE(log.Contains("GuiManagerDialogsLive #") && log.Contains(": entries=1"));

    DestroyGame();
    EXPECT_EQ(GetGuiManager(), nullptr);
    EXPECT_EQ(world::GetWorldGui(), nullptr);
    EXPECT_EQ(world::GetManagerGui(), nullptr);
    EXPECT_EQ(object::GetPersonGui(), nullptr);
    EXPECT_EQ(building::GetBuildingSelection(), nullptr);
    EXPECT_EQ(object::GetLoadingScreenServices(), nullptr);
}

}  // namespace
}  // namespace tdm::game
