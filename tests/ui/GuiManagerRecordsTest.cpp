// The GUI manager's staff cycle and tile outline, the scenery's view slot it
// fills, and the shared file writers.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "building/SceneryServices.h"
#include "content/gui/GuiLayouts.h"
#include "context/GameContext.h"
#include "foundation/Pixel16.h"
#include "foundation/Settings.h"
#include "object/Base.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/Message.h"
#include "render/Renderer.h"
#include "render/ViewProjection.h"
#include "render/map/MapView.h"
#include "render/sprite/SpriteBank.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/fakes/FakeGuiGameCore.h"
#include "ui/fakes/FakeGuiSound.h"
#include "ui/manager/GUIManager.h"

namespace tdm::ui {
namespace {

constexpr std::uint8_t kRepClass = 9;
constexpr std::uint8_t kCleanerClass = 11;

// A staff stand-in that counts its selection clears and keeps what it is sent.
class Member final : public object::Base {
public:
    explicit Member(const char* name) : object::Base(name) {}
    void ClearSelection() override { ++cleared; }
    void SendMessage(object::Message message) override { sent.push_back(message); }
    int cleared = 0;
    std::vector<object::Message> sent;
};

// Serves both classes and is given only the name, so the object does not learn its class here; Add
// sets it afterwards.
std::unique_ptr<object::Base> MakeMember(const char* name) { return std::make_unique<Member>(name); }

class GuiManagerRecordsTest : public ::testing::Test {
protected:
    GuiManagerRecordsTest() {
        EXPECT_TRUE(content::GuiLayouts::Process().Load(test::GuiGame()));
        core_.settings = &settings_;
        // The factories are not held by the fixture and would outlast it, so the present ones are
        // kept for the destructor to restore.
        previous_rep_ = object::GetObjectFactory(kRepClass);
        previous_cleaner_ = object::GetObjectFactory(kCleanerClass);
        object::SetObjectFactory(kRepClass, &MakeMember);
        object::SetObjectFactory(kCleanerClass, &MakeMember);
        objects_ = object::Manager::Construct();
        gui_ = std::make_unique<GUIManager>(&core_, &sound_);
        gui_->SwitchScreen("test_manager.gui");
    }
    ~GuiManagerRecordsTest() override {
        // Undoes the constructor in reverse. The manager goes first because its dialog entries can
        // still point at objects as their owners.
        gui_.reset();
        object::Manager::Destruct(std::move(objects_));
        object::SetObjectFactory(kRepClass, previous_rep_);
        object::SetObjectFactory(kCleanerClass, previous_cleaner_);
    }

    // Creates a member through the factory and then sets its type. Call it only with the two
    // classes above: the static_cast is unchecked and holds only because their factories make a
    // Member.
    Member& Add(std::uint8_t class_id) {
        object::Base* object = objects_->Create("member", class_id);
        object->SetType(class_id);
        return static_cast<Member&>(*object);
    }

    test::ScreenWorld world_{800, 600};
    fakes::FakeGuiGameCore core_;
    fakes::FakeGuiSound sound_;
    foundation::Settings settings_;
    object::ObjectFactory previous_rep_ = nullptr;
    object::ObjectFactory previous_cleaner_ = nullptr;
    std::unique_ptr<object::Manager> objects_;
    std::unique_ptr<GUIManager> gui_;
};

TEST_F(GuiManagerRecordsTest, TheStaffCycleWrapsTakesTheLastMarkedAndPostsItselfMessage101) {
    // With no staff yet, the cycle answers 0 and leaves the position as it was. The 5 is kept on
    // purpose for the loop below, where it lies past the end.
    std::int32_t position = 5;
    EXPECT_EQ(gui_->CycleStaffOfClass(kRepClass, position), 0);
    EXPECT_EQ(position, 5);

    // A member of another class comes first, which shows that places are counted within the class
    // asked for: a is place 0 although it is the second object.
    Member& other = Add(kCleanerClass);
    Member& a = Add(kRepClass);
    Member& b = Add(kRepClass);
    Member& c = Add(kRepClass);
    // Past the end and from -1 the cycle starts again at the first.
    std::vector<std::int32_t> ids;
    // Position 5 is past the three members, so the four calls take places 0, 1, 2 and 0 again,
    // which leaves the position at 0.
    for (int i = 0; i < 4; ++i) {
        ids.push_back(gui_->CycleStaffOfClass(kRepClass, position));
    }
    EXPECT_EQ(ids, (std::vector<std::int32_t>{a.id, b.id, c.id, a.id}));
    EXPECT_EQ(position, 0);
    EXPECT_EQ(other.cleared, 4) << "every staff member loses its selection";
    // a was taken by the first and the fourth call, with one message each time.
    ASSERT_EQ(a.sent.size(), 2u);
    EXPECT_EQ(a.sent[0].sender, a.id);
    EXPECT_EQ(a.sent[0].receiver, a.id);
    EXPECT_EQ(a.sent[0].type, 101);
    EXPECT_TRUE(other.sent.empty());

    // The last marked member wins over the cycle, and the place follows it.
    a.requires_attention = true;
    // With a at place 0 and b at place 1 both marked, b is the last one marked. Taking it does not
    // clear the mark, so the second call gives b again and not c.
    b.requires_attention = true;
    EXPECT_EQ(gui_->CycleStaffOfClass(kRepClass, position), b.id);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(gui_->CycleStaffOfClass(kRepClass, position), b.id);

    // One member of a class is always the one taken.
    std::int32_t cleaner_position = -1;
    for (int i = 0; i < 3; ++i) {
        // The first call goes from -1 to 0. Later ones would step to 1, which is past the only
        // member, and so return to 0.
        EXPECT_EQ(gui_->CycleStaffOfClass(kCleanerClass, cleaner_position), other.id);
        EXPECT_EQ(cleaner_position, 0);
    }
}

TEST_F(GuiManagerRecordsTest, TheSceneryViewOpensDialogsForItsOwnerAndGoesAwayWithTheManager) {
    building::SceneryView* view = building::GetSceneryView();
    ASSERT_NE(view, nullptr);
    Member& owner = Add(kRepClass);
    view->OpenDialog("PauseBox", owner.id);
    view->OpenDialog("clear", 123456);
    ASSERT_EQ(gui_->CountOpenDialogs(), 2);
    // A newly opened dialog goes to the front, so PauseBox, opened first, is at the back.
    EXPECT_EQ(gui_->OpenDialogs().back().owner, &owner);
    EXPECT_EQ(gui_->OpenDialogs().front().owner, nullptr) << "an id that names no object opens without an owner";
    world_.renderer->zoomLevel = 2;
    EXPECT_EQ(view->ZoomLevel(), 2);
    EXPECT_FALSE(view->LightMaskEnabled()) << "no map view, no lights";
    gui_.reset();
    EXPECT_EQ(building::GetSceneryView(), nullptr);
}

// The lit parts of the light buffer: the box of its non-zero bytes, or none.
std::optional<foundation::Rect> LitBox(const render::Renderer& renderer) {
    // Scans the buffer row by row. The first lit pixel sets all four edges, so the later min and
    // max need no made-up starting values. The edges are inclusive: a single lit pixel gives right
    // equal to left.
    std::optional<foundation::Rect> box;
    for (std::int32_t y = 0; y < renderer.height; ++y) {
        for (std::int32_t x = 0; x < renderer.width; ++x) {
            if (renderer.lightBuffer[static_cast<std::size_t>(y * renderer.width + x)] == 0) {
                continue;
            }
            if (!box) {
                box = foundation::Rect{x, y, x, y};
            }
            box->left = std::min(box->left, x);
            box->top = std::min(box->top, y);
            box->right = std::max(box->right, x);
            box->bottom = std::max(box->bottom, y);
        }
    }
    return box;
}

TEST_F(GuiManagerRecordsTest, TheSceneryViewDecodesLightFramesIntoTheLightBufferAtFullAndHalfSize) {
    building::SceneryView* view = building::GetSceneryView();
    render::Renderer& renderer = *world_.renderer;
    // LitBox indexes by the renderer's width and height, so the buffer has to hold that many
    // bytes.
    ASSERT_EQ(renderer.lightBuffer.size(), 800u * 600u);
    render::SpriteInstance* light = world_.bank.NewInstance("ui_logo");
    ASSERT_NE(light, nullptr);
    struct Case {
        object::ScreenPoint at;
        bool half;
        bool drawn;
        foundation::Rect within;  // edges inclusive
        std::int32_t least_width;
    };
    // The 32 x 32 disc of radius 15 round (16, 16).
    const Case cases[] = {
        {{100, 50}, false, true, {101, 51, 131, 81}, 20},
        {{100, 50}, true, true, {50, 25, 66, 41}, 8},
        {{-100, -100}, false, false, {}, 0},
        {{790, 300}, false, true, {790, 301, 799, 331}, 3},
    };
    // The disc covers 1 to 31 of its frame, so at (100, 50) it can light columns 101 to 131. Half
    // size halves the position as well: 100 becomes 50, and 16 more columns end at 66. At x = 790
    // the frame would reach 821 and is cut at 799. At (-100, -100) it ends before column 0, so
    // nothing is drawn.
    for (const Case& c : cases) {
        // Light left by the case before would widen the box that LitBox finds.
        std::fill(renderer.lightBuffer.begin(), renderer.lightBuffer.end(), std::uint8_t{0});
        EXPECT_EQ(view->DrawLightFrame(*light, c.at, c.half), c.drawn) << c.at.x << "," << c.at.y;
        const std::optional<foundation::Rect> lit = LitBox(renderer);
        // The returned flag and the buffer have to agree: a refused frame must leave no lit byte.
        ASSERT_EQ(lit.has_value(), c.drawn) << c.at.x << "," << c.at.y;
        if (lit) {
            EXPECT_GE(lit->left, c.within.left);
            EXPECT_GE(lit->top, c.within.top);
            EXPECT_LE(lit->right, c.within.right);
            EXPECT_LE(lit->bottom, c.within.bottom);
            EXPECT_GT(lit->right - lit->left, c.least_width) << "most of the disc is lit";
        }
    }
    world_.bank.ReleaseInstance(light);
}

TEST_F(GuiManagerRecordsTest, ATileOutlineJoinsTheTileToItsNeighboursOnTheFrameAndSkipsTheMapEdge) {
    object::Grid grid(8, 8, 64);
    // The context now points at a local grid, so the old pointer must be back before this function
    // returns. The inner block ends the view's life before that.
    object::Grid* previous_grid = std::exchange(game::GameContext::Get().grid, &grid);
    render::Renderer& renderer = *world_.renderer;
    {
        render::MapView view;
        view.Construct(&renderer, "");
        view.camera.camera_x = 64;
        view.camera.camera_y = 32;
        // Differs from the zero fill in its low 16 bits, so a cleared cell does not count as
        // drawn.
        constexpr std::uint16_t kColour = 0x07E0;
        // Turns a tile into its pixel on the frame: the map position less the camera's (64, 32),
        // divided by 2 when zoomed out. A map point (128, 96) gives (64, 64) at zoom 1 and (32,
        // 32) at zoom 2.
        const auto corner = [&](std::uint32_t column, std::uint32_t row, std::int32_t divisor) {
            const render::IntPair map =
                view.TileToScreen(static_cast<std::int32_t>(column), static_cast<std::int32_t>(row));
            return render::IntPair{(map.x - 64) / divisor, (map.y - 32) / divisor};
        };
        // The cells have 32 bits and the colour 16, so only the low half is compared.
        const auto drawn = [&](render::IntPair at) {
            return (renderer.worldBuffer[static_cast<std::size_t>(at.y * renderer.width + at.x)] & 0xFFFFu) ==
                   kColour;
        };
        const auto count = [&] {
            return std::count_if(renderer.worldBuffer.begin(), renderer.worldBuffer.end(),
                                 [](std::uint32_t cell) { return (cell & 0xFFFFu) == kColour; });
        };
        // Tile (3, 3): neighbour 4 is (2, 4), 2 is (4, 4), 3 is (3, 4).
        for (const std::int32_t zoom : {1, 2}) {
            const std::int32_t divisor = zoom == 2 ? 2 : 1;
            renderer.zoomLevel = zoom;
            std::fill(renderer.worldBuffer.begin(), renderer.worldBuffer.end(), 0u);
            // Set before the call, so that the check after it catches a mode the outline changed
            // and did not put back.
            renderer.surfaceMode = 1;
            gui_->DrawTileOutline(3, 3, kColour);
            EXPECT_EQ(renderer.surfaceMode, 1) << "the GUI pass is back on";
            for (const render::IntPair at : {corner(3, 3, divisor), corner(2, 4, divisor), corner(4, 4, divisor),
                                             corner(3, 4, divisor)}) {
                EXPECT_TRUE(drawn(at)) << "zoom " << zoom << " corner " << at.x << "," << at.y;
            }
            // Four lines over the diamond, no more than its outline.
            const render::IntPair top = corner(3, 3, divisor);
            const render::IntPair bottom = corner(3, 4, divisor);
            // The bounds grow with the diamond's height on the frame, so they fit both zooms. A
            // height of 32 would allow 33 to 135 pixels.
            EXPECT_GT(count(), bottom.y - top.y);
            EXPECT_LT(count(), 4 * (bottom.y - top.y) + 8);
        }
        // The loop ends at zoom 2, so the edge cases set the zoom again.
        renderer.zoomLevel = 1;
        // Column 0 has no neighbour 4 and row 7 no neighbour 3: the grid's
        // wrapped steps are not drawn.
        std::fill(renderer.worldBuffer.begin(), renderer.worldBuffer.end(), 0u);
        gui_->DrawTileOutline(0, 3, kColour);
        gui_->DrawTileOutline(3, 7, kColour);
        // The grid has columns 0 to 7, so column 9 is no tile and must draw nothing either.
        gui_->DrawTileOutline(9, 3, kColour);
        EXPECT_EQ(count(), 0);
    }
    game::GameContext::Get().grid = previous_grid;
}

// Reads byte by byte without formatting, so zeros and white space are kept. A file that cannot be
// opened also gives an empty string.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(GuiRecordsTest, FileWritersWriteWholeFilesAndFailOnBadPlacesOrEmptyRectangles) {
    tdm::test::ScratchDirectory scratch("gui-records");
    const std::filesystem::path bytes = scratch.path() / "tiles.map";
    // The length is given because the second byte is zero; without it the string would end after
    // one byte.
    const std::string data("\x01\x00\xFFtile", 7);
    EXPECT_TRUE(WriteFileBytes(bytes.string().c_str(), data.data(), data.size()));
    EXPECT_EQ(ReadAll(bytes), data);
    // A length of zero still succeeds and empties the file that the call before filled.
    EXPECT_TRUE(WriteFileBytes(bytes.string().c_str(), data.data(), 0));
    EXPECT_EQ(ReadAll(bytes), "") << "the file is replaced";
    // The writer does not create missing directories, so this path fails.
    EXPECT_FALSE(WriteFileBytes((scratch.path() / "no/such/dir/file").string().c_str(), data.data(), data.size()));

    // One pixel for each place in the rectangle below: 18 - 10 = 8 columns by 24 - 20 = 4 rows.
    const std::vector<std::uint16_t> pixels(8 * 4, 0xF800);
    const std::filesystem::path jpeg = scratch.path() / "shot.jpg";
    EXPECT_TRUE(WriteRectJpeg({10, 20, 18, 24}, pixels.data(), jpeg.string().c_str(), false, 90));
    const std::string written = ReadAll(jpeg);
    ASSERT_GE(written.size(), 4u);
    // A JPEG file starts with these two bytes, its start-of-image marker.
    EXPECT_EQ(written.substr(0, 2), "\xFF\xD8");
    const std::filesystem::path empty = scratch.path() / "empty.jpg";
    // Left and right are both 10, so the width is 0 although the height is 4. The call has to fail
    // without leaving a file behind.
    EXPECT_FALSE(WriteRectJpeg({10, 20, 10, 24}, pixels.data(), empty.string().c_str(), false, 90));
    EXPECT_FALSE(std::filesystem::exists(empty));
}

}  // namespace
}  // namespace tdm::ui
