// The game core's GUI manager on the imported fixture pack: built with the
// input state and the cursor, given the states' screens, its slots filled
// in the lower layers while it exists, and its automatic-test drivers; and
// its music player over the built-in tracks, as the played world drives it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "audio/MusicPlayer.h"
#include "audio/Playlist.h"
#include "building/BuildingSelectionServices.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/LaunchOptions.h"
#include "game/Game.h"
#include "game/GameTestSupport.h"
#include "game/TestClock.h"
#include "game/WorldTestState.h"
#include "image/WritePng16.h"
#include "object/LoadingScreenServices.h"
#include "object/PersonDrawingServices.h"
#include "render/Renderer.h"
#include "render/ImageMagick.h"
#include "ui/containers/GuiDialog.h"
#include "ui/manager/GUIManager.h"
#include "ui/manager/GuiManagerDrivers.h"
#include "world/World.h"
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

// The main menu as the game core draws it offscreen on the imported pack: the
// picture the window test expects in the game window (with ImageMagick's
// fuzz for SDL's own widening of 565).
TEST_F(GameGuiTest, TheMainMenuFrameEqualsItsGoldenPicture) {
    // As a windowed run: the sprite bank loads its pixels.
    foundation::GetLaunchOptions().Headless = false;
    Game* game = CreateGame(nullptr, nullptr);
    game->SetNextState(kStateMainMenu);
    for (int frame = 0; frame < 10; ++frame) {
        Game::RunUpdate(game);
        Game::RunDraw(game);
    }
    ASSERT_NE(game->gui, nullptr);
    EXPECT_TRUE(game->gui->IsDialogOpen("MainMenu"));
    EXPECT_FALSE(game->gui->IsDialogOpen("ExitConfirmBox"));
    const render::RenderSurface& back = *game->renderer->Surface(0);
    const std::filesystem::path drawn = std::filesystem::path(TDM_IMPORTED_PACK).parent_path() / "main_menu.png";
    ASSERT_TRUE(image::WritePng16(drawn, back.pixels.data(), back.width, back.height, back.width));
    DestroyGame();
    foundation::GetLaunchOptions().Headless = true;
    const std::filesystem::path golden = std::filesystem::path(TDM_GOLDEN_DIR) / "gui" / "main_menu_window.png";
    if (std::getenv("TDM_GUI_WRITE_GOLDEN") != nullptr) {
        std::filesystem::copy_file(drawn, golden, std::filesystem::copy_options::overwrite_existing);
    }
    std::string output;
    EXPECT_TRUE(tdm::test::RunProgram("compare", {"-metric", "AE", golden.string(), drawn.string(), "null:"}, output,
                                      true))
        << output;
    EXPECT_EQ(output, "0");
}

// The played world's clock on the test clock; the pack holds the twelve
// built-in tracks of the default play list.
class GameMusicTest : public GameGuiTest {
protected:
    GameMusicTest() { test::InstallTestClock(); }
    ~GameMusicTest() override { test::GetTestClock() = {}; }

    // Frames of 1/30 s until the world's hour of day passes `hour`, the
    // clock first moved on to just before that hour (of the next day when
    // the hour is behind); false when it takes too long.
    bool PlayUntil(Game& game, float hour) {
        world::World& world = *GetWorld();
        world.SetGameSpeedLevel(2);
        const double length = world.day_length;
        double start = std::floor(world.clock.game_time / length) * length + length * (hour - 0.02) / 24.0;
        if (start <= world.clock.game_time) {
            start += length;
        }
        world.clock.game_time = static_cast<float>(start);
        for (int n = 0; n < 3000; ++n) {
            ++frame_;
            test::GetTestClock().now_ms = static_cast<std::uint32_t>(frame_ * 1000 / 30);
            game.Update();
            if (world.clock.day_time >= hour) {
                return true;
            }
        }
        return false;
    }

    std::uint64_t frame_ = 0;
};

TEST_F(GameMusicTest, TheManagersPlayerLivesWithTheGameAndFollowsThePlayedWorldsDayAndNight) {
    Game* game = CreateGame(nullptr, nullptr);
    game->clock.Reset(0);
    test::GetTestClock() = {0, nullptr};
    audio::MusicPlayer* player = GetMusicPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player, game->GuiMusicPlayer());
    EXPECT_NE(world::GetWorldMusic(), nullptr);
    audio::Playlist& playlist = player->GetPlaylist();
    ASSERT_EQ(playlist.Count(), 12) << "the default play list over the pack's tracks";
    EXPECT_EQ(playlist.Filter(), audio::kAllSets);

    // Entering the played world applies the day-and-night mode and starts
    // the list at the first day track (headless: nothing sounds).
    test::EnterInGame(*game);
    ASSERT_NE(GetWorld(), nullptr);
    EXPECT_EQ(GetMusicMode(), 0);
    EXPECT_EQ(game->GetVariable("PLAYLIST_MODE"), 1);
    EXPECT_EQ(playlist.Filter(), audio::kDaySet);
    EXPECT_EQ(playlist.Current(), 0);
    EXPECT_FALSE(player->Night());

    // The world's clock passing 19:00 and then 07:00 reaches the player.
    ASSERT_TRUE(PlayUntil(*game, 19.0f));
    EXPECT_TRUE(player->Night());
    EXPECT_EQ(playlist.Filter(), audio::kNightSet);
    ASSERT_TRUE(PlayUntil(*game, 7.0f));
    EXPECT_FALSE(player->Night());
    EXPECT_EQ(playlist.Filter(), audio::kDaySet);

    // The game variable's writes reach the player's actions: all tracks.
    game->SetVariable("PLAYLIST_MODE", 0);
    EXPECT_EQ(GetMusicMode(), 1);
    EXPECT_EQ(playlist.Filter(), audio::kAllSets);

    DestroyGame();
    EXPECT_EQ(GetMusicPlayer(), nullptr);
    EXPECT_EQ(world::GetWorldMusic(), nullptr);
}

}  // namespace
}  // namespace tdm::game
