// Every layout file of the imported fixture pack, in every language its
// layout list names, switched to by the game core's GUI manager with the
// texts of that language current: every dialog of the screen opened, the
// screen drawn and composed onto the frame, then the next one. Under the
// address sanitizer this shows that no keyword's widget reads or writes past
// its pixels and that the switches leave nothing behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "content/gui/GuiLayouts.h"
#include "content/text/Language.h"
#include "content/text/TextTable.h"
#include "foundation/LaunchOptions.h"
#include "game/Game.h"
#include "game/GameTestSupport.h"
#include "game/WorldTestState.h"
#include "foundation/Settings.h"
#include "context/GameContext.h"
#include "image/WritePng16.h"
#include "render/DisplayResolutions.h"
#include "render/Renderer.h"
#include "render/map/MapView.h"
#include "ui/containers/GuiDialog.h"
#include "ui/manager/GUIManager.h"
#include "ui/widgets/GuiImage.h"
#include "render/ImageMagick.h"
#include <cstdlib>
#include <filesystem>

namespace tdm::game {
namespace {

// The language index whose layout key is `key` ("*": English, 0).
std::int32_t LanguageOfKey(const std::string& key) {
    for (std::int32_t index = 1; index < content::kLanguageCount; ++index) {
        if (key == content::LayoutLanguageKey(index)) {
            return index;
        }
    }
    return 0;
}

// The renderer's surfaces in use.
std::size_t SurfacesInUse(const render::Renderer& renderer) {
    std::size_t in_use = 0;
    for (const auto& surface : renderer.surfaces) {
        in_use += surface->inUse;
    }
    return in_use;
}

// Pixels of the frame that differ from its first one.
std::size_t DrawnPixels(const render::RenderSurface& frame) {
    std::size_t drawn = 0;
    for (const std::uint16_t pixel : frame.pixels) {
        drawn += pixel != frame.pixels.front();
    }
    return drawn;
}

class PackLayoutsTest : public ::testing::Test {
protected:
    test::GameDirectory directory_;
};

TEST_F(PackLayoutsTest, EveryLayoutInEveryLanguageSwitchesDrawsAndComposes) {
    // As a windowed run: the sprite bank loads its pixels.
    foundation::GetLaunchOptions().Headless = false;
    Game* game = CreateGame(nullptr, nullptr);
    ASSERT_NE(game->gui, nullptr);
    ui::GUIManager& gui = *game->gui;
    render::Renderer& renderer = *game->renderer;
    const content::LayoutMap& layouts = content::GuiLayouts::Process().Layouts();
    ASSERT_FALSE(layouts.empty());
    std::set<std::string> languages;
    std::size_t screens = 0;
    std::size_t surfaces_after_first = 0;
    for (const auto& [layout, files] : layouts) {
        for (const auto& [key, file] : files) {
            SCOPED_TRACE(layout + " [" + key + "] " + file.file_name);
            const std::int32_t language = LanguageOfKey(key);
            content::TextTableHolder texts;
            if (language != 0) {
                texts = content::TextTable::Construct(content::LanguageCode(language));
            }
            languages.insert(key);
            gui.SwitchScreen(file.file_name.c_str());
            gui.Update(0.02f);
            const std::vector<ui::GuiDialog*> templates = gui.Templates();
            for (ui::GuiDialog* dialog : templates) {
                EXPECT_TRUE(gui.OpenDialog(dialog->name.c_str(), nullptr, false)) << dialog->name;
            }
            for (int frame = 0; frame < 2; ++frame) {
                gui.Update(0.02f);
                renderer.ClearSurface(0);
                gui.InvalidateOpenDialogs(true);
                gui.Draw();
                renderer.PresentWorld();
                gui.Compose();
            }
            EXPECT_EQ(gui.CountOpenDialogs(), static_cast<std::int32_t>(templates.size()));
            if (!templates.empty() || gui.Panel() != nullptr) {
                EXPECT_GT(DrawnPixels(*renderer.Surface(0)), 0u) << "the screen drew nothing";
            }
            gui.CloseAllDialogs();
            gui.Update(0.02f);
            gui.SwitchScreen(nullptr);
            EXPECT_EQ(gui.WidgetCount(), 0u);
            if (screens == 0) {
                surfaces_after_first = SurfacesInUse(renderer);
            }
            EXPECT_EQ(SurfacesInUse(renderer), surfaces_after_first) << "the switch kept surfaces behind";
            ++screens;
        }
    }
    // The fixture installation's screens: the in-game, intro, main menu (in
    // English and Polish) and game-won layouts at least.
    EXPECT_GE(screens, 5u);
    EXPECT_TRUE(languages.count("pl") == 1 && languages.count("*") == 1);
    DestroyGame();
    foundation::GetLaunchOptions().Headless = true;
}

// The radar of a world with the radar's sprites and a radar in its scenario:
// when the in-game state starts at 1024 x 768, its view box is sized for that
// screen and the island's map picture, the map's corner at the camera.
class RadarStartTest : public ::testing::Test {
protected:
    test::GameDirectory directory_{"radar"};
};

TEST_F(RadarStartTest, TheViewBoxFitsTheScreenAndTheMapWhenTheInGameStateStarts) {
    Game* game = CreateGame(nullptr, nullptr);
    game->renderer->modeFlags = {1, 1, 1, 1};
    game->settings->ResolutionWidth = 1024;
    game->settings->ResolutionHeight = 768;
    test::EnterInGame(*game, 0);
    ASSERT_EQ(game->renderer->width, 1024);
    const ui::Radar& radar = game->gui->RadarPanel();
    ASSERT_TRUE(radar.Built());
    ASSERT_NE(radar.image, nullptr);
    const foundation::Rect image = radar.image->rect;
    EXPECT_EQ(image.left, 8 + 5);
    EXPECT_EQ(image.right - image.left, 120) << "the minimap picture's width";
    const render::MapView* map = GetMapView();
    ASSERT_NE(map, nullptr);
    ASSERT_GT(map->camera.map_width, 128);
    const foundation::Rect expected = ui::RadarViewRect(image, 1024, 768, map->camera.map_width,
                                                        map->camera.map_height, ui::RadarPanelHeight(1024));
    EXPECT_EQ(radar.view.right - radar.view.left, expected.right - expected.left);
    EXPECT_EQ(radar.view.bottom - radar.view.top, expected.bottom - expected.top);
    EXPECT_GT(expected.right - expected.left, 0);
    // One frame moves it with the camera and keeps its size.
    Game::RunUpdate(game);
    EXPECT_EQ(radar.view.right - radar.view.left, expected.right - expected.left);
    DestroyGame();
}

// The options box Escape opens on the in-game screen, drawn offscreen as a
// windowed run draws it: the picture the in-game window test compares the
// box's rectangle of its window capture with (fuzz 3%).
TEST_F(RadarStartTest, TheInGameOptionsBoxEqualsItsGoldenPicture) {
    // The screen sizes of the window test's 1280 x 1024 display.
    render::ScanDisplayResolutions(1280, 1024);
    foundation::GetLaunchOptions().Headless = false;
    Game* game = CreateGame(nullptr, nullptr);
    test::EnterInGame(*game, 0);
    ASSERT_TRUE(game->gui->OpenDialog("InGameOptions", nullptr, false));
    for (int frame = 0; frame < 3; ++frame) {
        Game::RunUpdate(game);
        Game::RunDraw(game);
    }
    ASSERT_TRUE(game->gui->IsDialogOpen("InGameOptions"));
    const render::RenderSurface& back = *game->renderer->Surface(0);
    const std::filesystem::path frame = std::filesystem::temp_directory_path() / "tdm-in-game-options-frame.png";
    ASSERT_TRUE(image::WritePng16(frame, back.pixels.data(), back.width, back.height, back.width));
    DestroyGame();
    foundation::GetLaunchOptions().Headless = true;
    const std::filesystem::path drawn = std::filesystem::temp_directory_path() / "tdm-in-game-options.png";
    std::string output;
    ASSERT_TRUE(tdm::test::RunConvert({frame.string(), "-crop", "399x299+200+150", "+repage", drawn.string()},
                                      output))
        << output;
    const std::filesystem::path golden = std::filesystem::path(TDM_GOLDEN_DIR) / "gui" / "in_game_options_box.png";
    if (std::getenv("TDM_GUI_WRITE_GOLDEN") != nullptr) {
        std::filesystem::copy_file(drawn, golden, std::filesystem::copy_options::overwrite_existing);
    }
    EXPECT_TRUE(tdm::test::RunProgram("compare", {"-metric", "AE", golden.string(), drawn.string(), "null:"}, output,
                                      true))
        << output;
    EXPECT_EQ(output, "0");
    std::filesystem::remove(frame);
    std::filesystem::remove(drawn);
}

}  // namespace
}  // namespace tdm::game
