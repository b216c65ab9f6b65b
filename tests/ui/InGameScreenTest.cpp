// The in-game screen of the GUI pack (test_in_game_screen.gui) drawn and
// composed offscreen by the real renderer through the GUI manager, each frame
// equal to its picture in tests/golden/gui/ (compare -metric AE 0): the radar
// over a 2048 x 1024 map with markers of every kind at the renderer's zoom
// levels 0, 1 and 2, an open drop-down list with its scroll bar, an album
// page of the camera mode, and the whole screen with the panel, the radar,
// the progress panel and three dialogs.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/gui/GuiLayouts.h"
#include "context/GameContext.h"
#include "foundation/GameRandom.h"
#include "foundation/Settings.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "object/Prop.h"
#include "render/ImageMagick.h"
#include "render/Renderer.h"
#include "render/map/MapView.h"
#include "ui/UiTestSupport.h"
#include "ui/containers/GuiDialog.h"
#include "ui/controls/GuiScrollBar.h"
#include "ui/fakes/FakeGuiGameCore.h"
#include "ui/fakes/FakeGuiSound.h"
#include "ui/fakes/ScriptedInputBackend.h"
#include "ui/input/Input.h"
#include "ui/manager/GUIManager.h"
#include "ui/modes/ToolModes.h"
#include "ui/widgets/GuiImage.h"
#include "ui/widgets/GuiList.h"

namespace tdm::ui {
namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t kBuildingClass = 2;
constexpr std::uint8_t kGuestClass = 3;
constexpr std::uint8_t kCleanerClass = 7;
constexpr std::uint8_t kSharkClass = 13;
constexpr std::uint8_t kMarkedClasses[] = {kBuildingClass, kGuestClass, kCleanerClass, kSharkClass};

template <std::uint8_t kClass>
std::unique_ptr<object::Base> MakeMarked(const char* name) {
    auto object = std::make_unique<object::Prop>(name);
    object->type = kClass;
    return object;
}

// Finds the drop-down list of a kind inside a widget tree.
GuiList* FindList(GuiWidget& widget, std::int32_t kind) {
    if (auto* list = dynamic_cast<GuiList*>(&widget); list != nullptr && list->listKind == kind) {
        return list;
    }
    const std::vector<GuiWidget*>* children = nullptr;
    if (auto* container = dynamic_cast<GuiContainer*>(&widget)) {
        children = &container->children;
    } else if (auto* dialog = dynamic_cast<GuiDialog*>(&widget)) {
        children = &dialog->children;
    }
    for (GuiWidget* child : children != nullptr ? *children : std::vector<GuiWidget*>{}) {
        if (GuiList* found = FindList(*child, kind)) {
            return found;
        }
    }
    return nullptr;
}

class InGameScreenTest : public ::testing::Test {
protected:
    InGameScreenTest() : previous_backend_(SetInputBackend(&backend_)) {
        EXPECT_TRUE(content::GuiLayouts::Process().Load(test::GuiGame()));
        input_.Open(nullptr, nullptr);
        core_.settings = &settings_;
        // A map picture of 2048 x 1024 with the camera a quarter in.
        map_.camera.map_width = 2048;
        map_.camera.map_height = 1024;
        map_.camera.camera_x = 64 + 480;
        map_.camera.camera_y = 32 + 240;
        previous_map_ = game::SetMapView(&map_);
        for (std::uint8_t id : kMarkedClasses) {
            previous_factories_.push_back(object::GetObjectFactory(id));
        }
        object::SetObjectFactory(kBuildingClass, &MakeMarked<kBuildingClass>);
        object::SetObjectFactory(kGuestClass, &MakeMarked<kGuestClass>);
        object::SetObjectFactory(kCleanerClass, &MakeMarked<kCleanerClass>);
        object::SetObjectFactory(kSharkClass, &MakeMarked<kSharkClass>);
        objects_ = object::Manager::Construct();
        PlaceObjects();
        gui_ = std::make_unique<GUIManager>(&core_, &sound_);
        gui_->SwitchScreen("test_in_game_screen.gui");
        gui_->RequestMode(kModeDefault);
        Frame(0, 0);
    }
    ~InGameScreenTest() override {
        gui_.reset();
        objects_.reset();
        for (std::size_t i = 0; i < std::size(kMarkedClasses); ++i) {
            object::SetObjectFactory(kMarkedClasses[i], previous_factories_[i]);
        }
        game::SetMapView(previous_map_);
        SetInputBackend(previous_backend_);
    }

    // Two buildings (one 8 x 4, one 6 x 6), three cleaners, a shark and
    // forty guests along the beach.
    void PlaceObjects() {
        const auto place = [&](std::uint8_t id, float x, float y, std::uint8_t w = 0, std::uint8_t h = 0) {
            auto* prop = static_cast<object::Prop*>(objects_->Create("marked", id));
            prop->SetPositionXYZ(x, y, 0.0f);
            prop->grid_w = w;
            prop->grid_h = h;
        };
        place(kBuildingClass, 700.0f, 900.0f, 8, 4);
        place(kBuildingClass, 1300.0f, 1200.0f, 6, 6);
        for (int i = 0; i < 3; ++i) {
            place(kCleanerClass, 500.0f + 300.0f * i, 1000.0f + 100.0f * i);
        }
        place(kSharkClass, 1900.0f, 300.0f);
        for (int i = 0; i < 40; ++i) {
            place(kGuestClass, 400.0f + 31.0f * i, 1400.0f + 13.0f * (i % 7));
        }
    }

    void Frame(std::int32_t x, std::int32_t y, std::vector<MouseRecord> records = {}) {
        backend_.frames.push_back({{}, std::move(records), x, y});
        input_.Update();
        gui_->Update(0.02f);
    }
    void Press(std::int32_t x, std::int32_t y) {
        Frame(x, y, {{kMouseLeft, kMouseButtonDown}});
        Frame(x, y, {{kMouseLeft, 0}});
    }

    // The radar at (8, 8) with the minimap and the progress panel with the
    // display of the layout, both shown.
    void ShowPanels() {
        gui_->BuildRadar(8, 8, std::string("minimap"));
        gui_->SetProgressContentName(std::string("ProgressDisplay"));
        gui_->ShowProgressPanel();
        Frame(0, 0);
        ASSERT_TRUE(gui_->RadarPanel().Built());
        const ProgressPanel& progress = gui_->Progress();
        ASSERT_NE(progress.content, nullptr) << "the progress display is found by its name";
        // The display and its widgets moved into the panel together.
        EXPECT_EQ(progress.content->rect.left, progress.rect.left + 5);
        EXPECT_EQ(progress.content->rect.top, progress.rect.top + 6);
        const auto* display = dynamic_cast<const GuiDialog*>(progress.content);
        ASSERT_NE(display, nullptr);
        ASSERT_FALSE(display->children.empty());
        EXPECT_EQ(display->children.front()->rect.left, progress.rect.left + 5);
        EXPECT_EQ(display->children.front()->rect.top, progress.rect.top + 6);
    }

    // The GUI's draw and composition onto a cleared back buffer, as a picture
    // compared with its golden one.
    void ExpectFrame(const std::string& name) {
        world_.renderer->ClearSurface(0);
        gui_->InvalidateOpenDialogs(true);
        gui_->Draw();
        gui_->Compose();
        const fs::path drawn = fs::path(TDM_GUI_PICTURES) / (name + ".png");
        fs::create_directories(drawn.parent_path());
        ASSERT_TRUE(test::WriteBackBufferPicture(*world_.renderer, drawn));
        test::ExpectGoldenPicture(drawn, name);
    }

    test::ScreenWorld world_{800, 600};
    fakes::ScriptedInputBackend backend_;
    InputBackend* previous_backend_;
    Input input_{800, 600, true};
    fakes::FakeGuiGameCore core_;
    fakes::FakeGuiSound sound_;
    foundation::Settings settings_;
    render::MapView map_;
    render::MapView* previous_map_ = nullptr;
    std::vector<object::ObjectFactory> previous_factories_;
    std::unique_ptr<object::Manager> objects_;
    std::unique_ptr<GUIManager> gui_;
};

// The view box follows the camera a quarter in; level 0 draws it half as wide
// and high, level 2 twice, over the same markers.
TEST_F(InGameScreenTest, TheRadarAtEachZoomLevelEqualsItsGoldenPicture) {
    ShowPanels();
    const Radar& radar = gui_->RadarPanel();
    const foundation::Rect view = radar.view;
    EXPECT_GT(view.right - view.left, 0);
    EXPECT_GT(view.left, radar.image->rect.left) << "tracked: the camera is not at the map's corner";
    const std::int32_t saved = world_.renderer->zoomLevel;
    for (const std::int32_t level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        world_.renderer->zoomLevel = level;
        ExpectFrame("radar_zoom_" + std::to_string(level));
    }
    world_.renderer->zoomLevel = saved;
}

// The resolution list of the video options opened by a press: four modes in
// a panel of three rows with a scroll bar, the current height's row chosen.
TEST_F(InGameScreenTest, AnOpenDropDownWithItsScrollBarEqualsItsGoldenPicture) {
    world_.renderer->modeFlags.fill(1);
    ASSERT_TRUE(gui_->OpenDialog("VideoOptions", nullptr, false));
    Frame(0, 0);
    Frame(0, 0);
    GuiDialog* options = nullptr;
    for (const DialogEntry& entry : gui_->OpenDialogs()) {
        if (entry.dialog->name == "VideoOptions") {
            options = entry.dialog;
        }
    }
    ASSERT_NE(options, nullptr);
    GuiList* list = FindList(*options, kListResolution);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rows.size(), 4u);
    Press(list->rect.left + 20, (list->rect.top + list->rect.bottom) / 2);
    ASSERT_EQ(list->open, 1);
    ASSERT_NE(list->scrollBar, nullptr);
    EXPECT_EQ(list->rows[static_cast<std::size_t>(list->selected)].value, 600);
    ExpectFrame("drop_down_open");
}

// The whole screen: the panel and its buttons, the ticker, the bar's dialog
// with its two lists, the staff send dialog and the camera controls, the
// radar with its markers and the progress panel with its display.
TEST_F(InGameScreenTest, TheWholeInGameScreenEqualsItsGoldenPicture) {
    test::VariableObject owner;
    world_.host.owner = &owner;
    ShowPanels();
    for (const char* name : {"BarPanel", "StaffSend", "CameraControls"}) {
        ASSERT_TRUE(gui_->OpenDialog(name, nullptr, false)) << name;
    }
    Frame(0, 0);
    Frame(0, 0);
    ExpectFrame("in_game_screen");
    world_.host.owner = nullptr;
}

// An album page: a captured picture on the white page with the photo marks,
// saved under photos/ as the next snapshot (JPEG); its pixels equal the
// golden picture's.
TEST_F(InGameScreenTest, AnAlbumPageEqualsItsGoldenPicture) {
    const fs::path work = fs::temp_directory_path() / "tdm-album-page";
    fs::remove_all(work);
    fs::create_directories(work / "photos");
    render::Renderer& renderer = *world_.renderer;
    const std::int32_t captured = renderer.CreateSurface(400, 300);
    // A grabbed frame: six bands of colour and a sun in the middle.
    render::RenderSurface& grab = *renderer.Surface(captured);
    for (std::int32_t y = 0; y < grab.height; ++y) {
        for (std::int32_t x = 0; x < grab.width; ++x) {
            const std::int32_t band = y / 50;
            const bool sun = (x - 200) * (x - 200) + (y - 150) * (y - 150) < 50 * 50;
            grab.pixels[static_cast<std::size_t>(y * grab.width + x)] =
                sun ? renderer.PackRgb(250, 220, 40)
                    : renderer.PackRgb(static_cast<std::uint8_t>(40 * band), static_cast<std::uint8_t>(255 - 30 * band),
                                       static_cast<std::uint8_t>((90 * band) % 256));
        }
    }
    GuiModeCamera camera(*gui_);
    foundation::GameSrand(7);
    {
        test::ScopedCurrentDirectory cwd(work);
        camera.ComposeAlbum(captured);
    }
    EXPECT_EQ(camera.photoStrip.size(), 1u);
    std::vector<fs::path> photos;
    for (const auto& entry : fs::directory_iterator(work / "photos")) {
        photos.push_back(entry.path());
    }
    ASSERT_EQ(photos.size(), 1u);
    if (!tdm::test::HaveImageMagick()) {
        GTEST_SKIP() << "ImageMagick is not installed";
    }
    const fs::path drawn = fs::path(TDM_GUI_PICTURES) / "album_page.png";
    fs::create_directories(drawn.parent_path());
    std::string output;
    ASSERT_TRUE(tdm::test::RunConvert({photos[0].string(), drawn.string()}, output)) << output;
    test::ExpectGoldenPicture(drawn, "album_page");
    fs::remove_all(work);
}

}  // namespace
}  // namespace tdm::ui
