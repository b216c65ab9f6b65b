// The placement modes on a headless s1 world of the world's fixture pack,
// driven frame by frame through the scripted input backend and the GUI
// manager, with the fake game core recording the queued commands and the
// fake sound the samples: presses, shift, Escape, Space and the wheel, the
// drag of the surface modes, presses over the interface, the cash at, below
// and above a price; and the preview arithmetic against its python3 copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "building/Building.h"
#include "building/Scenery.h"
#include "content/WorldParams.h"
#include "content/gui/GuiLayouts.h"
#include "context/GameContext.h"
#include "context/commands/CommandText.h"
#include "foundation/Counter.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "render/Renderer.h"
#include "render/map/MapView.h"
#include "render/map/MemorySprites.h"
#include "render/sprite/SpriteAnim.h"
#include "render/sprite/SpriteBank.h"
#include "support/TestScale.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/containers/GuiDialog.h"
#include "ui/containers/GuiImageList.h"
#include "ui/controls/GuiButton.h"
#include "ui/containers/GuiMainItem.h"
#include "ui/fakes/FakeGuiGameCore.h"
#include "ui/fakes/FakeGuiSound.h"
#include "ui/fakes/ScriptedInputBackend.h"
#include "ui/input/Cursor.h"
#include "ui/input/Input.h"
#include "ui/manager/GUIManager.h"
#include "ui/modes/GuiModeClickDrivers.h"
#include "ui/modes/GuiModeCommon.h"
#include "ui/modes/GuiModeDrivers.h"
#include "ui/modes/ModeCounters.h"
#include "ui/modes/GuiModePlaceBuilding.h"
#include "ui/modes/GuiModePlaceScenery.h"
#include "ui/modes/GuiModePlaceSurface.h"
#include "ui/modes/PlacementModes.h"
#include "ui/modes/PreviewGeometry.h"
#include "ui/placement/PlacementOperations.h"
#include "world/World.h"
#include "world/support/HeadlessWorld.h"

namespace tdm::ui {
namespace {

namespace c = game::commands;

// Plays placement modes against a small prepared world and checks what they leave behind: command
// texts and sounds in the fakes, and the cursor, ghost and dialogs. Frame runs one input, cursor
// and GUI update, and Press, Release, Wheel and Enter are built on it. A mode queues commands
// without carrying them out, so ApplyQueued or the test itself changes the world where a later
// step depends on it. Mode changes are requests taken up by a manager update, which is why a frame
// follows them. Later tests cover image lists, panels, counter drivers, golden pictures and the
// preview arithmetic.
constexpr std::uint32_t kOpenLand = 0x80000001u;
constexpr std::uint32_t kCentre = 60;
// Key codes as the scripted frames carry them, paired with a state. A 1 is a key that has just
// gone down and a 2 is one being held, and the modes tell them apart: Space turns on 1, Shift
// counts on 2.
constexpr std::uint8_t kEscape = 1;
constexpr std::uint8_t kLeftShift = 42;
constexpr std::uint8_t kRightShift = 54;
constexpr std::uint8_t kSpace = 57;

// A sprite of the bank with one blank animation per direction count.
void AddSprite(render::SpriteBank& bank, const std::string& name, std::vector<std::uint8_t> directions) {
    auto sprite = std::make_unique<render::Sprite>();
    sprite->name = name;
    for (const std::uint8_t count : directions) {
        auto anim = std::make_unique<render::SpriteAnim>();
        anim->directions = count;
        sprite->anims.push_back(std::move(anim));
    }
    // The counts are stored beside the vectors and have to be refreshed after a push, or the new
    // entry would lie beyond the recorded end. The directions {4, 2} give anim_count 2.
    sprite->anim_count = static_cast<std::int32_t>(sprite->anims.size());
    bank.sprites.push_back(std::move(sprite));
    bank.sprite_count = static_cast<std::int32_t>(bank.sprites.size());
}

class PlacementModesTest : public ::testing::Test {
protected:
    // The order matters. The world exists before its parameters are edited, the sprite bank is
    // registered before a mode can ask for a preview, and the mode factory is installed before the
    // manager that will create modes. The closing frame gives the tests a manager that has already
    // run one update with the pointer in the middle.
    void SetUp() override {
        building::InstallBuildingClass();
        building::InstallSceneryClass();
        world_ = &headless_.Build("s1");
        renderer_.Construct(nullptr, 800, 600, 1);
        previous_backend_ = SetInputBackend(&backend_);
        input_ = std::make_unique<Input>(800, 600, true);
        input_->Open(nullptr, nullptr);
        cursor_ = std::make_unique<Cursor>("data/cursor.tga", nullptr);
        view_.Construct(&renderer_, "");
        const render::IntPair centre = view_.TileToScreen(kCentre, kCentre);
        // Moves the camera so that tile (60, 60) falls on (400, 300), the middle of the 800 x 600
        // window. PointOf searches around there and would find nothing with the camera elsewhere.
        view_.camera.camera_x = centre.x - 400;
        view_.camera.camera_y = centre.y - 300;

        // One hotel of one tile, and open land around the centre.
        auto& params = *world_->params();
        // Points into the world's own table, so that edits here are seen by the modes and a mode's
        // Definition() can be compared by address. It stays valid as long as the buildings vector
        // is not resized. Being the first entry, it is the building that script value 0 = 0
        // selects.
        building_ = &params.buildings.front();
        auto footprint = std::make_shared<tables::BuildingFootprint>();
        footprint->width = 1;
        footprint->height = 1;
        // Footprint cells are counted from 1, so the single tile of a 1 x 1 building is [1][1] and
        // not [0][0].
        footprint->cells[tables::kFootprintPlacement][1][1] = 0x1;
        building_->footprint = footprint;
        building_->width = 1;
        building_->height = 1;
        // Opens a square of 24 x 24 tiles, columns and rows 48 to 71, and empties it of objects.
        // The tests then refuse a tile by setting its flags to 0, so that a refusal has a known
        // cause.
        for (std::uint32_t column = kCentre - 12; column < kCentre + 12; ++column) {
            for (std::uint32_t row = kCentre - 12; row < kCentre + 12; ++row) {
                world_->grid()->CellAt(column, row).flags = kOpenLand;
                world_->grid()->CellAt(column, row).objects.clear();
            }
        }
        // Takes the first grass surface, the first other surface and the first priced entry that
        // is no surface. The price matters for the item: with a cost of 0 the case one unit below
        // the price would mean negative cash.
        for (std::size_t i = 0; i < params.scenery.size(); ++i) {
            const content::SceneryDefinition& entry = params.scenery[i];
            if (entry.category == 1 && IsGrassSurface(entry) && grass_ < 0) {
                grass_ = static_cast<std::int32_t>(i);
            } else if (entry.category == 1 && !IsGrassSurface(entry) && pavement_ < 0) {
                pavement_ = static_cast<std::int32_t>(i);
            } else if (entry.category != 1 && entry.cost > 0 && item_ < 0) {
                item_ = static_cast<std::int32_t>(i);
            }
        }
        ASSERT_GE(item_, 0);
        if (pavement_ < 0) {
            // The fixture's only surface is grass: another entry becomes pavement.
            for (std::size_t i = 0; i < params.scenery.size(); ++i) {
                // The substitute must be neither the item nor the grass, since those indices are
                // already in use, and it must cost something. Category 1 makes it a surface, and
                // path_flag 0 is set so that it is not taken for grass.
                content::SceneryDefinition& entry = params.scenery[i];
                if (static_cast<std::int32_t>(i) != item_ && static_cast<std::int32_t>(i) != grass_ &&
                    entry.cost > 0) {
                    entry.category = 1;
                    entry.path_flag = 0;
                    pavement_ = static_cast<std::int32_t>(i);
                    break;
                }
            }
        }
        // The previews: the building turns through four directions in its
        // first animation; the scenery item has eight.
        // The pack's sprites (the GUI's among them), then the previews'.
        render::SpriteAnim::InitDirectory(world::testing::WorldGameDir());
        render::SpriteBank::InitDirectory(world::testing::WorldGameDir());
        bank_.LoadFromDirectory(true);
        // These go in after the directory is loaded, next to the pack's own sprites. The building
        // gets a second animation of two directions so that a test can check a step that is too
        // large for the animation shown.
        AddSprite(bank_, building_->sprite, {4, 2});
        AddSprite(bank_, Item().sprite, {8});
        render::SpriteBank::Register(&bank_);

        core_.world = true;
        core_.settings = &settings_;
        InstallPlacementModes();
        gui_ = std::make_unique<GUIManager>(&core_, &sound_);
        gui_->SwitchScreen(nullptr);
        Frame({}, 400, 300);
    }

    void TearDown() override {
        // The manager holds the current mode and works with the world, the cursor and the sprites,
        // so it is destroyed ahead of them.
        gui_.reset();
        // The world's buildings give their sprites back to the bank that made
        // them, so the world goes before the bank does.
        headless_.Destroy();
        // The registration is a plain pointer to this fixture's bank_. It has to be withdrawn
        // before the member is destroyed, or the next user of the registered bank would follow a
        // dangling pointer.
        render::SpriteBank::Register(nullptr);
        view_.Destroy();
        cursor_.reset();
        input_.reset();
        SetInputBackend(previous_backend_);
    }

    const content::SceneryDefinition& Item() const {
        return world_->params()->scenery[static_cast<std::size_t>(item_)];
    }

    // One frame: the keys and mouse records at (x, y), the input state and
    // the cursor updated, then the GUI manager.
    void Frame(std::vector<std::pair<std::uint8_t, std::uint8_t>> keys, std::int32_t x, std::int32_t y,
               std::vector<MouseRecord> records = {}) {
        // One queued frame is used up by one input update. The cursor is updated after the input
        // and before the GUI manager, so the modes work with the position and buttons of this same
        // frame. Without mouse records the button keeps its state, which is how the tests hold it
        // down.
        backend_.frames.push_back({std::move(keys), std::move(records), x, y});
        input_->Update();
        cursor_->Update();
        gui_->Update(0.02f);
    }
    void Press(std::int32_t x, std::int32_t y, std::vector<std::pair<std::uint8_t, std::uint8_t>> keys = {}) {
        // The keys travel in the same frame as the button press, so a Shift given here is already
        // held when the mode handles the click. The button stays down until Release.
        Frame(std::move(keys), x, y, {{kMouseLeft, kMouseButtonDown}});
    }
    void Release(std::int32_t x, std::int32_t y) { Frame({}, x, y, {{kMouseLeft, 0}}); }
    void Wheel(std::int32_t delta) { Frame({}, 400, 300, {{kMouseWheel, delta}}); }

    // A window point whose tile is (column, row).
    std::pair<std::int32_t, std::int32_t> PointOf(std::uint32_t column, std::uint32_t row) const {
        // Scans the middle of the window row by row in steps of 2 pixels and returns the first
        // point that maps to the tile. Going through WindowPointToTile keeps the tests free of
        // projection arithmetic. The answer depends on the camera, and so holds while that stays
        // where it is.
        for (std::int32_t y = 100; y < 500; y += 2) {
            for (std::int32_t x = 100; x < 700; x += 2) {
                const std::optional<object::TileCoord> tile = WindowPointToTile(x, y);
                if (tile && tile->column == column && tile->row == row) {
                    return {x, y};
                }
            }
        }
        ADD_FAILURE() << "no point shows tile " << column << "," << row;
        // The failure is already recorded at this point; the middle of the window is returned so
        // that the caller has a point inside the window to go on with.
        return {400, 300};
    }

    void Enter(std::int32_t mode, std::int32_t scenery_index) {
        // Both selections are set before the request, since the new mode reads them: value 0 picks
        // the building, here the first, and value 5 the scenery entry. The frame then lets the
        // manager carry out the request. The assertions leave this helper and not the calling
        // test, so a test that needs a certain mode checks its pointer again.
        gui_->SetScriptValue(0, 0);
        gui_->SetScriptValue(5, scenery_index);
        gui_->RequestMode(mode);
        Frame({}, 400, 300);
        ASSERT_EQ(gui_->CurrentMode(), mode);
        ASSERT_NE(gui_->Mode(), nullptr);
    }

    // Hands over the recorded texts and leaves an empty list, so the next call returns just what
    // came later. Calling it and dropping the result clears away what entering a mode left behind.
    std::vector<std::string> TakeCommands() { return std::exchange(core_.commands, {}); }
    std::vector<std::string> TakeSounds() { return std::exchange(sound_.calls, {}); }

    // The command layer's part: each queued placement validated by the same
    // acceptance tests and the cash, then applied.
    void ApplyQueued() {
        // Commands whose key matches no known entry are dropped, and for buildings the one known
        // key is building_'s. Exchanging the queue first means a command is applied once, even
        // when this is called after several clicks.
        const content::WorldParams& params = *world_->params();
        const auto scenery = [&params](const std::string& key) -> const content::SceneryDefinition* {
            for (const content::SceneryDefinition& entry : params.scenery) {
                if (entry.key == key) {
                    return &entry;
                }
            }
            return nullptr;
        };
        for (const game::GameCommand& command : std::exchange(core_.pushed, {})) {
            if (const auto* place = std::get_if<c::PlaceBuilding>(&command)) {
                if (place->key == building_->key &&
                    CanPlaceBuildingAt(*world_, *building_, place->x, place->y, place->dir)) {
                    (void)PlaceBuildingAt(*world_, *building_, place->x, place->y, place->dir);
                }
            } else if (const auto* item = std::get_if<c::PlaceScenery>(&command)) {
                const content::SceneryDefinition* entry = scenery(item->key);
                if (entry != nullptr && CanPlaceSceneryAt(*world_, *entry, item->x, item->y, item->dir)) {
                    (void)PlaceSceneryAt(*world_, *entry, item->x, item->y, item->dir);
                }
            } else if (const auto* paint = std::get_if<c::PaintSurface>(&command)) {
                const content::SceneryDefinition* entry = scenery(paint->key);
                // The cash is compared here as well as the tile, so a surface queued with too
                // little money leaves the ground as it was. Cash equal to the cost is enough.
                if (entry != nullptr && CanTakeSurface(*world_, *entry, paint->x, paint->y) &&
                    world_->player()->cash >= static_cast<float>(entry->cost)) {
                    PaintSurfaceTile(*world_, *entry, paint->x, paint->y);
                }
            }
        }
    }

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
    std::unique_ptr<GUIManager> gui_;
    content::BuildingDefinition* building_ = nullptr;
    // An index of -1 means that no such entry has been found. SetUp relies on it to keep the first
    // match, and the drag test checks for it before it uses a surface.
    std::int32_t item_ = -1;
    std::int32_t grass_ = -1;
    std::int32_t pavement_ = -1;
};

// Turns an expected command into text with the formatter that belongs to the commands, so that it
// can be compared with the strings the fake core recorded.
std::string Text(game::GameCommand command) { return game::FormatCommand(command); }

TEST_F(PlacementModesTest, TheFactoryMakesThePlacementModesOfTheirNumbersOnly) {
    // The range runs past both ends of the valid numbers, so -1, 0 and the gaps such as 6 must
    // yield no mode. The general factory is asked afterwards and must return the same types, which
    // shows that SetUp's installation reached it.
    for (std::int32_t number = -1; number <= 12; ++number) {
        const std::unique_ptr<GuiMode> mode = CreatePlacementMode(number, *gui_);
        const bool placement = number == 1 || number == 5 || number == 7 || number == 8;
        EXPECT_EQ(mode != nullptr, placement) << number;
        EXPECT_EQ(dynamic_cast<GuiModePlaceBase*>(mode.get()) != nullptr, placement) << number;
    }
    EXPECT_NE(dynamic_cast<GuiModePlaceBuilding*>(CreateGuiMode(5, *gui_).get()), nullptr);
    EXPECT_NE(dynamic_cast<GuiModePlaceScenery*>(CreateGuiMode(1, *gui_).get()), nullptr);
    EXPECT_NE(dynamic_cast<GuiModePlacePavement*>(CreateGuiMode(7, *gui_).get()), nullptr);
    EXPECT_NE(dynamic_cast<GuiModePlaceGrass*>(CreateGuiMode(8, *gui_).get()), nullptr);
}

TEST_F(PlacementModesTest, ABuildingPressQueuesItsCommandAndTheCashDecidesTheSound) {
    const auto [x, y] = PointOf(kCentre, kCentre);
    const auto price = static_cast<float>(building_->build_cost);
    const std::string expected = Text(c::PlaceBuilding{building_->key, kCentre, kCentre, 0});
    // A building needs more cash than its price: with exactly the price it gets the refusal sound.
    // The command is queued in all six cases, and without Shift the mode ends even when the cash
    // was short. Shift keeps the mode when held (2), while a Shift that has just gone down (1)
    // does not count.
    const struct {
        float cash;
        std::vector<std::pair<std::uint8_t, std::uint8_t>> keys;
        const char* sound;
        std::int32_t mode_after;
    } cases[] = {
        {price + 1.0f, {}, "sample Cash 1.0", kModeDefault},
        {price, {}, "sample click_bad_01 1.0", kModeDefault},
        {price - 1.0f, {}, "sample click_bad_01 1.0", kModeDefault},
        {price + 1.0f, {{kLeftShift, 2}}, "sample Cash 1.0", kModePlaceBuilding},
        {price + 1.0f, {{kRightShift, 2}}, "sample Cash 1.0", kModePlaceBuilding},
        {price + 1.0f, {{kLeftShift, 1}}, "sample Cash 1.0", kModeDefault},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.cash) + " keys " + std::to_string(k.keys.size()));
        Enter(kModePlaceBuilding, item_);
        auto* mode = dynamic_cast<GuiModePlaceBuilding*>(gui_->Mode());
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(mode->Definition(), building_);
        world_->player()->cash = k.cash;
        // Entering the mode may already have queued commands or played sounds. They are dropped
        // here, so the comparisons below concern this click alone.
        TakeCommands();
        TakeSounds();
        Press(x, y, k.keys);
        Release(x, y);
        EXPECT_EQ(TakeCommands(), std::vector<std::string>{expected});
        EXPECT_EQ(TakeSounds(), std::vector<std::string>{k.sound});
        EXPECT_EQ(gui_->CurrentMode(), k.mode_after);
        EXPECT_EQ(world_->player()->cash, k.cash) << "the mode never pays";
    }
}

TEST_F(PlacementModesTest, ARefusedBuildingIsStillQueuedAndTheModeStays) {
    world_->grid()->CellAt(kCentre, kCentre).flags = 0;
    // The cash is far above the price, which leaves the tile as the one reason for refusal. Unlike
    // a lack of money, ground that does not fit keeps the mode open, so the player can try another
    // tile.
    world_->player()->cash = 1e7f;
    Enter(kModePlaceBuilding, item_);
    const auto [x, y] = PointOf(kCentre, kCentre);
    TakeSounds();
    Press(x, y);
    Release(x, y);
    EXPECT_EQ(TakeCommands(), std::vector<std::string>{Text(c::PlaceBuilding{building_->key, kCentre, kCentre, 0})});
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"sample click_bad_01 1.0"});
    EXPECT_EQ(gui_->CurrentMode(), kModePlaceBuilding);
    EXPECT_FALSE(dynamic_cast<GuiModePlaceBuilding*>(gui_->Mode())->LastFits());
}

TEST_F(PlacementModesTest, SpaceAndTheWheelRotateTheGhostAndEscapeLeaves) {
    Enter(kModePlaceBuilding, item_);
    auto* mode = dynamic_cast<GuiModePlaceBuilding*>(gui_->Mode());
    ASSERT_NE(mode->Preview(), nullptr);
    // Four directions: +1, +240 forwards; -240 and 0 backwards, from 0 to 3.
    Frame({{kSpace, 1}}, 400, 300);
    // From 0 the ghost goes to 1 with Space, stays there while the key is held, and then goes to
    // 2, 1 and 0 with the wheel. One more step back wraps round to 3.
    EXPECT_EQ(mode->Preview()->direction, 1);
    Frame({{kSpace, 2}}, 400, 300);
    EXPECT_EQ(mode->Preview()->direction, 1) << "a held Space does not turn again";
    Wheel(240);
    EXPECT_EQ(mode->Preview()->direction, 2);
    Wheel(-240);
    EXPECT_EQ(mode->Preview()->direction, 1);
    Wheel(-240);
    EXPECT_EQ(mode->Preview()->direction, 0);
    // The handler is called directly with a delta of 0, which counts as a step backwards and not
    // as no movement.
    EXPECT_TRUE(mode->OnWheel(0, 0, 0));
    EXPECT_EQ(mode->Preview()->direction, 3);
    // The current animation has two directions: the step is capped at 1.
    mode->Preview()->animation = 1;
    // From 1, a step forwards in the cycle of four would give 2, but the second animation has
    // directions 0 and 1 alone. The result is held at 1, so no direction outside the shown
    // animation is drawn.
    mode->Preview()->direction = 1;
    EXPECT_TRUE(mode->OnWheel(0, 0, 240));
    EXPECT_EQ(mode->Preview()->direction, 1);
    // Back to the four-direction animation, since direction 3, set next, does not exist in the
    // other one.
    mode->Preview()->animation = 0;
    // The command carries the ghost's direction.
    const auto [x, y] = PointOf(kCentre, kCentre);
    mode->Preview()->direction = 3;
    world_->player()->cash = 1e7f;
    TakeCommands();
    // Shift keeps the building mode alive after the click. Without it the mode would already be
    // gone and Escape would have nothing to leave.
    Press(x, y, {{kLeftShift, 2}});
    Release(x, y);
    EXPECT_EQ(TakeCommands(), std::vector<std::string>{Text(c::PlaceBuilding{building_->key, kCentre, kCentre, 3})});
    Frame({{kEscape, 1}}, 400, 300);
    Frame({}, 400, 300);
    EXPECT_EQ(gui_->CurrentMode(), kModeDefault);
    EXPECT_EQ(gui_->Mode(), nullptr);
}

TEST_F(PlacementModesTest, SceneryIsAcceptedAtItsExactPriceAndTheModeStays) {
    const auto [x, y] = PointOf(kCentre, kCentre);
    const auto price = static_cast<float>(Item().cost);
    // Scenery is accepted when the cash equals the price, where a building at its exact price is
    // refused. One unit less brings the refusal sound.
    for (const auto& [cash, sound] : {std::pair{price, "sample Cash 1.0"}, {price - 1.0f, "sample click_bad_01 1.0"}}) {
        Enter(kModePlaceScenery, item_);
        auto* mode = dynamic_cast<GuiModePlaceScenery*>(gui_->Mode());
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(mode->Definition(), &Item());
        world_->player()->cash = cash;
        TakeCommands();
        TakeSounds();
        // The command carries the tile where the item's footprint begins, which need not be the
        // tile under the pointer. The mode is asked for it, so the test holds for an item of more
        // than one tile.
        const object::TileCoord origin = *mode->OriginAt({kCentre, kCentre});
        Press(x, y);
        Release(x, y);
        const std::int32_t ox = static_cast<std::int32_t>(origin.column);
        const std::int32_t oy = static_cast<std::int32_t>(origin.row);
        EXPECT_EQ(TakeCommands(), std::vector<std::string>{Text(c::PlaceScenery{Item().key, ox, oy, 0})});
        EXPECT_EQ(TakeSounds(), std::vector<std::string>{sound});
        EXPECT_EQ(gui_->CurrentMode(), kModePlaceScenery);
        const bool placed = cash >= price;
        // The mode remembers a tile after an accepted press. 0xFFFFFFFF in the column means that
        // nothing has been placed, which is what a refused press must leave there.
        EXPECT_EQ(mode->LastPlaced().column, placed ? origin.column : 0xFFFFFFFFu);
        // Space turns the item through its eight directions; Escape leaves.
        Frame({{kSpace, 1}}, 400, 300);
        EXPECT_EQ(mode->Preview()->direction, 1);
        // Leaving the mode here makes the next pass start from a fresh one, with its direction and
        // last placed tile reset.
        Frame({{kEscape, 1}}, 400, 300);
        Frame({}, 400, 300);
        EXPECT_EQ(gui_->CurrentMode(), kModeDefault);
    }
}

TEST_F(PlacementModesTest, TheSceneryModeFollowsThePanelsPick) {
    Enter(kModePlaceScenery, item_);
    auto* mode = dynamic_cast<GuiModePlaceScenery*>(gui_->Mode());
    const std::int32_t other = item_ == 0 ? 1 : 0;
    // The value is changed without a new request, as a pick in the open panel would do. The mode
    // must notice it in its next update, switch its definition and start a new preview at
    // direction 0.
    gui_->SetScriptValue(5, other);
    Frame({}, 400, 300);
    EXPECT_EQ(mode->EntryIndex(), other);
    EXPECT_EQ(mode->Definition(), &world_->params()->scenery[static_cast<std::size_t>(other)]);
    ASSERT_NE(mode->Preview(), nullptr);
    EXPECT_EQ(mode->Preview()->direction, 0);
}

TEST_F(PlacementModesTest, ADragPaintsEachTileOnceAndARefusedPressIsQueuedOnce) {
    // Each mode on a row of its own: pavement refuses grass and grass pavement.
    for (const auto& [number, entry, row] : {std::tuple{kModePlacePavement, pavement_, kCentre},
                                             std::tuple{kModePlaceGrass, grass_, kCentre + 4}}) {
        if (entry < 0) {
            ADD_FAILURE() << "the fixture has no surface for mode " << number;
            continue;
        }
        SCOPED_TRACE(number);
        const content::SceneryDefinition& surface = world_->params()->scenery[static_cast<std::size_t>(entry)];
        Enter(number, entry);
        // Cleared once for the whole round, so the silence checked at the end covers the refused
        // press as well as the painted tiles.
        TakeSounds();
        world_->player()->cash = 1e6f;
        // A refused tile first: one command for the press, none while held.
        world_->grid()->CellAt(kCentre - 2, row).flags = 0;
        const auto [rx, ry] = PointOf(kCentre - 2, row);
        TakeCommands();
        Press(rx, ry);
        // The button is still down and the pointer has not moved. A mode that queued again on each
        // frame would produce a second command here and fail the comparison.
        Frame({}, rx, ry);
        Release(rx, ry);
        EXPECT_EQ(TakeCommands(),
                  std::vector<std::string>{Text(c::PaintSurface{surface.key, static_cast<std::int32_t>(kCentre - 2),
                                                                 static_cast<std::int32_t>(row)})});
        EXPECT_EQ(cursor_->shape, 5);
        // A drag over three open tiles, two frames on each; the command
        // layer's part (painting the queued tile) runs between frames.
        std::vector<std::string> expected;
        std::vector<std::string> queued;
        // Just the first frame of the drag carries a press. The following ones hold no mouse
        // records, so the button counts as held while the pointer moves across the tiles.
        bool first = true;
        for (std::uint32_t column = kCentre; column < kCentre + 3; ++column) {
            const auto [x, y] = PointOf(column, row);
            expected.push_back(Text(c::PaintSurface{surface.key, static_cast<std::int32_t>(column),
                                                    static_cast<std::int32_t>(row)}));
            for (int frame = 0; frame < 2; ++frame) {
                if (first) {
                    Press(x, y);
                    first = false;
                } else {
                    Frame({}, x, y);
                }
                // The tile is painted as soon as its command appears. The second frame on it then
                // finds the surface already there and must neither queue again nor show the
                // refusal cursor.
                for (const std::string& command : TakeCommands()) {
                    queued.push_back(command);
                    PaintSurfaceTile(*world_, surface, static_cast<std::int32_t>(column),
                                     static_cast<std::int32_t>(row));
                }
                EXPECT_EQ(cursor_->shape, 0) << "a painted tile keeps the normal cursor";
            }
        }
        Release(400, 300);
        EXPECT_EQ(queued, expected);
        EXPECT_TRUE(sound_.calls.empty()) << "painting is silent";
        Frame({{kEscape, 1}}, 400, 300);
        Frame({}, 400, 300);
        EXPECT_EQ(gui_->CurrentMode(), kModeDefault);
    }
}

TEST_F(PlacementModesTest, PressesOverThePanelDoNothing) {
    // The panel covers y from 500 to 600, so the presses at (400, 550) fall on it. The cash is
    // ample and the modes are active, which leaves the interface as what holds them back.
    gui_->SetMainPanel(std::make_unique<GuiMainItem>(0, 500, 800, 600, 0));
    gui_->Panel()->SetVisible(true);
    world_->player()->cash = 1e7f;
    for (const auto& [number, entry] : {std::pair{kModePlaceBuilding, item_}, {kModePlaceScenery, item_},
                                        {kModePlacePavement, pavement_}, {kModePlaceGrass, grass_}}) {
        SCOPED_TRACE(number);
        // The mode is entered first and the records cleared after it, so the silence checked below
        // belongs to the press, the held frame and the release. The mode must also survive a press
        // on the panel.
        Enter(number, entry);
        TakeCommands();
        TakeSounds();
        Press(400, 550);
        Frame({}, 400, 550);
        Release(400, 550);
        EXPECT_TRUE(TakeCommands().empty());
        EXPECT_TRUE(TakeSounds().empty());
        EXPECT_EQ(gui_->CurrentMode(), number);
    }
}

// A building list of s1's hotels: rows wrap when the next thumbnail would
// pass the right edge (one ending on it stays), count labels, the selection
// in script value 0, a click on the selected one silent, another one
// clicking, the dozer clearing the selection; scenery and path lists
// request their placement mode.
TEST_F(PlacementModesTest, ImageListsWrapLabelSelectAndRequestTheirModes) {
    // Every kind offered; the category with the most of them unlocked.
    world_->available_building_count = 0;
    // Stops at the shorter of the two arrays, so a long building table cannot write past the list
    // of available kinds. The count rises with the entries and so matches what was filled in.
    for (std::size_t i = 0; i < world_->params()->buildings.size() && i < world_->available_buildings.size(); ++i) {
        world_->available_buildings[i] = static_cast<std::int32_t>(i);
        ++world_->available_building_count;
    }
    const std::array<const char*, 3> keys = {"BUILD_HOTEL_SMALL", "BUILD_FOOD_SMALL", "BUILD_LEISURE_SMALL"};
    std::vector<std::int32_t> hotels;
    std::int32_t category = 0;
    // Collects the kinds as the list should show them, the locked ones included, since they appear
    // with a grey thumbnail. In this loop c is the category and hides the namespace alias of the
    // same name.
    for (std::int32_t c = 0; c < 3; ++c) {
        std::vector<std::int32_t> kinds;
        for (std::size_t i = 0; i < world_->params()->buildings.size(); ++i) {
            const auto kind = static_cast<std::int32_t>(i);
            if (world_->params()->buildings[i].category == c && (world::World::BuildingAllowed(*world_, kind) ||
                                                                  BuildingKindLocked(*world_, kind))) {
                kinds.push_back(kind);
            }
        }
        // Taking the fullest category gives the wrapping more rows to show. On a tie the lower
        // category stays, because a later one has to be larger.
        if (kinds.size() > hotels.size()) {
            hotels = kinds;
            category = c;
        }
    }
    ASSERT_GE(hotels.size(), 1u);
    // The first entry's sheet sizes every thumbnail.
    const render::SpriteMetrics thumb = bank_.SpriteMetricsOf(
        BuildingKindLocked(*world_, hotels[0]) ? "UI3_bp_thumb_grey" : "UI3_bp_thumb");
    ASSERT_GT(thumb.width, 0);
    const std::int32_t gap = 4;
    // With thumbnails 50 wide the edge lies at 100 + 100 + 4 = 204. The second one covers 154 to
    // 204 and ends on the edge, so it must stay in the row, while the third wraps.
    const std::int32_t right = 100 + 2 * thumb.width + gap;  // two fit exactly
    GuiImageList list({100, 100, right, 300}, keys[static_cast<std::size_t>(category)], "UI3_bp_thumb", gap, 2);
    EXPECT_EQ(list.category, category);
    EXPECT_EQ(GuiImageList({0, 0, 1, 1}, "NO_SUCH_LIST", "UI3_bp_thumb", 0, 0).category, 0);
    ASSERT_GE(hotels.size(), 1u);
    GuiHost* previous_host = SetGuiHost(gui_.get());
    // A value that no building index can have, so the check further down proves that showing the
    // list wrote its selection here. The requested mode is noted for the same reason, to show that
    // it did not change.
    gui_->SetScriptValue(0, -7);
    const std::int32_t requested = gui_->RequestedMode();
    list.SetVisible(true);
    ASSERT_EQ(list.items.size(), hotels.size());
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        const std::int32_t column = static_cast<std::int32_t>(i % 2);
        const std::int32_t row = static_cast<std::int32_t>(i / 2);
        // Position from the index in two columns: entry 3 has column 1 and row 1, so it sits one
        // thumbnail and the gap of 4 to the right, and one thumbnail and the gap of 2 down.
        const std::int32_t left = 100 + column * (thumb.width + gap);
        const std::int32_t top = 100 + row * (thumb.height + 2);
        EXPECT_EQ(list.items[i]->rect, (foundation::Rect{left, top, left + thumb.width, top + thumb.height})) << i;
        EXPECT_EQ(list.entries[i].id, hotels[i]);
        const bool locked = BuildingKindLocked(*world_, hotels[i]);
        EXPECT_STREQ(list.entries[i].spriteName, locked ? "UI3_bp_thumb_grey" : "UI3_bp_thumb");
        EXPECT_EQ(list.entries[i].hasLabel, !locked);
        if (!locked) {
            EXPECT_EQ(list.entries[i].labelText, u"0") << "none built";
            EXPECT_EQ(list.entries[i].labelColour, 0xFFFF0000u);
        }
    }
    for (const ImageListLabel& label : list.labels) {
        EXPECT_EQ(label.text, u"0");
        // A label starts at 100 + column * (width + gap) + 3. Taking off the 103 leaves a multiple
        // of the column step, whichever column the label is in.
        EXPECT_EQ((label.x - 100 - 3) % (thumb.width + gap), 0) << "3 pixels into its thumbnail";
    }
    EXPECT_EQ(list.selected, 0);
    EXPECT_EQ(gui_->ScriptValue(0), hotels[0]);
    EXPECT_EQ(gui_->RequestedMode(), requested) << "building lists request nothing";
    // A click on the selected thumbnail is taken silently; nothing else changes.
    const foundation::Rect first = list.items[0]->rect;
    sound_.calls.clear();
    EXPECT_TRUE(list.MouseEvent(first.left + 1, first.top + 1, 1));
    EXPECT_TRUE(sound_.calls.empty());
    if (list.items.size() > 1) {
        const foundation::Rect second = list.items[1]->rect;
        EXPECT_TRUE(list.MouseEvent(second.left + 1, second.top + 1, 1));
        EXPECT_EQ(list.selected, 1);
        EXPECT_EQ(gui_->ScriptValue(0), hotels[1]);
    }
    EXPECT_FALSE(list.MouseEvent(right + 50, 290, 1)) << "a press on no thumbnail";
    // The dozer clears the selection every tick.
    gui_->RequestMode(kModeDozer);
    Frame({}, 400, 300);
    // The frame before this made the dozer the current mode, and it is the list's own Tick that
    // notices and drops the selection. Apply is called afterwards to show that the list can select
    // again.
    list.Tick(0.1f);
    EXPECT_EQ(list.selected, -1);
    list.Apply();
    EXPECT_EQ(list.selected, 0) << "Apply on an empty spot selects the first again";
    // Hidden: nothing but the selection stays.
    list.SetVisible(false);
    EXPECT_TRUE(list.items.empty());
    EXPECT_TRUE(list.entries.empty());
    EXPECT_TRUE(list.labels.empty());

    // Scenery and path lists: the entry goes to script value 5 and the mode follows.
    GuiImageList furniture({100, 100, 400, 300}, "BUILD_FURN_SMALL", "UI3_bp_thumb", 2, 2);
    furniture.SetVisible(true);
    ASSERT_FALSE(furniture.items.empty());
    EXPECT_EQ(world_->params()->scenery[static_cast<std::size_t>(gui_->ScriptValue(5))].category, 0);
    EXPECT_EQ(gui_->RequestedMode(), kModePlaceScenery);
    EXPECT_FALSE(furniture.autoRefresh) << "scenery is gathered once per showing";
    GuiImageList paths({100, 100, 400, 300}, "BUILD_PATHS_SMALL", "UI3_bp_thumb", 2, 2);
    paths.SetVisible(true);
    ASSERT_FALSE(paths.items.empty());
    // Which surface comes first depends on the fixture's data, so the expected mode is worked out
    // from the entry that the list put into script value 5.
    const bool grass = IsGrassSurface(world_->params()->scenery[static_cast<std::size_t>(gui_->ScriptValue(5))]);
    EXPECT_EQ(gui_->RequestedMode(), grass ? kModePlaceGrass : kModePlacePavement);
    // The manager belongs to this fixture and is destroyed in TearDown, so it must not stay
    // installed as the host.
    SetGuiHost(previous_host);
}

// The in-game screen's panels as the player reaches them: the build panel's
// first tab lists the hotels and selects the first; its place button enters
// the building mode for a kind that requires no other building (the tree
// locks nothing then) and opens "CancelBuildMode", which leaving the mode
// closes; the scenery panel's first list (furniture) starts the scenery mode
// with its first item.
TEST_F(PlacementModesTest, TheInGamePanelsLeadIntoThePlacementModes) {
    world_->available_building_count = 0;
    for (std::size_t i = 0; i < world_->params()->buildings.size() && i < world_->available_buildings.size(); ++i) {
        world_->available_buildings[i] = static_cast<std::int32_t>(i);
        ++world_->available_building_count;
    }
    world_->player()->cash = 1e7f;
    // The screen is looked up by name below, so the layouts have to be loaded before SwitchScreen
    // asks for it. The host is set as well before widgets come into being.
    ASSERT_TRUE(content::GuiLayouts::Process().Load(world::testing::WorldGameDir()));
    GuiHost* previous_host = SetGuiHost(gui_.get());
    gui_->SwitchScreen("in_game.gui");
    Frame({}, 400, 300);
    gui_->ToggleBuildPanel();
    Frame({}, 400, 300);
    ASSERT_TRUE(gui_->IsDialogOpen("BuildPanel"));
    const std::int32_t kind = gui_->ScriptValue(0);
    ASSERT_GE(kind, 0);
    // The kind chosen by the panel is made easy to place: no prerequisite, and the one-tile
    // footprint shared with building_. The reference is not const because it edits the world's
    // table, which is also where the mode looks the kind up.
    content::BuildingDefinition& chosen = world_->params()->buildings[static_cast<std::size_t>(kind)];
    EXPECT_EQ(chosen.category, 0) << "the first tab lists the hotels";
    chosen.prerequisite = "none";
    chosen.footprint = building_->footprint;
    chosen.width = 1;
    chosen.height = 1;
    ASSERT_FALSE(BuildingKindLocked(*world_, kind));
    // The panel's place button is bound to "PlaceBuilding" (51); its action
    // runs as a click on it would (the pointer's way to it is the window
    // test's).
    GuiButton* place = nullptr;
    // Walks through the children of the open dialogs and keeps the last button that belongs to the
    // build panel. The check for action 51 then makes sure it is the place button, so a panel laid
    // out differently fails there.
    for (const DialogEntry& entry : gui_->OpenDialogs()) {
        for (GuiWidget* child : entry.dialog->children) {
            if (auto* button = dynamic_cast<GuiButton*>(child); button != nullptr && entry.dialog->name == "BuildPanel") {
                place = button;
            }
        }
    }
    ASSERT_NE(place, nullptr);
    ASSERT_TRUE(place->leftAction.has_value());
    EXPECT_EQ(*place->leftAction, 51);
    // The action is passed with the number of the dialog the button sits in. The mode itself
    // starts in the frame that follows, which is also when the dialogs have been exchanged.
    gui_->PerformAction(*place->leftAction, place->dialogNumber);
    Frame({}, 400, 300);
    EXPECT_EQ(gui_->CurrentMode(), kModePlaceBuilding);
    EXPECT_TRUE(gui_->IsDialogOpen("CancelBuildMode"));
    EXPECT_FALSE(gui_->IsDialogOpen("BuildPanel"));
    const auto* mode = dynamic_cast<GuiModePlaceBuilding*>(gui_->Mode());
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->Definition(), &chosen);
    Frame({{kEscape, 1}}, 400, 300);
    Frame({}, 400, 300);
    EXPECT_EQ(gui_->CurrentMode(), kModeDefault);
    EXPECT_FALSE(gui_->IsDialogOpen("CancelBuildMode"));

    gui_->ToggleSceneryPanel();
    Frame({}, 400, 300);
    // Showing the list requests its mode, and a request waits for a manager update. The frames
    // give the panel time to open and the mode time to start before both are checked.
    Frame({}, 400, 300);
    ASSERT_TRUE(gui_->IsDialogOpen("SceneryPanel"));
    EXPECT_EQ(gui_->CurrentMode(), kModePlaceScenery);
    const std::int32_t item = gui_->ScriptValue(5);
    ASSERT_GE(item, 0);
    EXPECT_EQ(world_->params()->scenery[static_cast<std::size_t>(item)].category, 0) << "furniture first";
    SetGuiHost(previous_host);
}

// The drivers the harness calls by counter: a switch, the live entry with
// its wheel turns, and Enter then Focus for each placement mode.
TEST_F(PlacementModesTest, TheModeDriversEnterTurnAndFocusThePlacementModes) {
    ASSERT_TRUE(InstallGuiModeDrivers());
    ASSERT_TRUE(InstallGuiPlaceModeDrivers());
    // Finds a driver by its counter's label, as the harness does, and checks both pointers before
    // the call. A failed assertion leaves this lambda and not the test, so a missing driver shows
    // up as a failure of its own.
    const auto drive = [](const char* label, std::int32_t argument) {
        foundation::Counter* counter = foundation::FindCounter(label);
        ASSERT_NE(counter, nullptr) << label;
        ASSERT_NE(counter->driver, nullptr) << label;
        counter->driver(argument);
    };
    const auto calls = [](const char* label) { return foundation::FindCounter(label)->calls.load(); };
    const auto failures = [](const char* label) { return foundation::FindCounter(label)->failures.load(); };

    drive(kCounterGuiModeSwitch, kModePlaceBuilding);
    EXPECT_EQ(gui_->RequestedMode(), kModePlaceBuilding);
    // Live: script values 0 and 5 to 0, the mode entered; the wheel turns by +240, -240, 0.
    drive(kCounterPlaceLive, kModePlaceBuilding);
    Frame({}, 400, 300);
    ASSERT_EQ(gui_->CurrentMode(), kModePlaceBuilding);
    EXPECT_EQ(gui_->ScriptValue(5), 0);
    // Counters live longer than one test and may already hold values from elsewhere. The tests
    // therefore note a count beforehand and compare with it, instead of expecting a fixed number.
    const auto wheel_failures = failures(kCounterPlaceLiveWheel);
    for (const std::int32_t which : {1, 1, 2, 3, 3}) {
        drive(kCounterPlaceLiveWheel, which);
    }
    EXPECT_EQ(failures(kCounterPlaceLiveWheel), wheel_failures);
    world_->player()->cash = 1e7f;
    for (const std::int32_t mode : {kModePlaceBuilding, kModePlaceScenery, kModePlacePavement, kModePlaceGrass}) {
        SCOPED_TRACE(mode);
        const auto entered = calls(kCounterPlaceClickEnter);
        // The driver files a request, so its call count rises at once, but the mode becomes
        // current with the frame after it. Focus has to wait for that frame because it works on
        // the mode that is running.
        drive(kCounterPlaceClickEnter, mode);
        EXPECT_EQ(calls(kCounterPlaceClickEnter), entered + 1);
        Frame({}, 400, 300);
        ASSERT_EQ(gui_->CurrentMode(), mode);
        const auto focused = calls(kCounterPlaceClickFocus);
        const auto refused = failures(kCounterPlaceClickFocus);
        drive(kCounterPlaceClickFocus, mode);
        EXPECT_EQ(calls(kCounterPlaceClickFocus), focused + 1);
        EXPECT_EQ(failures(kCounterPlaceClickFocus), refused) << "open land lies around the centre";
    }
    // Modes outside the placement ones are refused without a request.
    gui_->RequestMode(kModeDefault);
    const auto entered = calls(kCounterPlaceClickEnter);
    drive(kCounterPlaceClickEnter, kModeDozer);
    EXPECT_EQ(calls(kCounterPlaceClickEnter), entered);
    EXPECT_EQ(gui_->RequestedMode(), kModeDefault);
}

// The placement modes' click drivers around real frames, for every mode and
// variant: the Aim picks the point (a refused tile for variant 1, the cash
// emptied for 2), the harness's click, Space or shift-click runs at the
// pointer it chose, the command layer applies what was queued, and the
// Check passes; a Check after a click that never came names what is
// missing. The scenery pick makes the mode follow an entry with another
// sprite.
TEST_F(PlacementModesTest, TheClickDriversAimCheckAndNameWhatAClickFailedToDo) {
    ASSERT_TRUE(InstallGuiModeDrivers());
    ASSERT_TRUE(InstallGuiPlaceModeDrivers());
    const auto drive = [](const char* label, std::int32_t argument) {
        foundation::Counter* counter = foundation::FindCounter(label);
        ASSERT_NE(counter, nullptr) << label;
        ASSERT_NE(counter->driver, nullptr) << label;
        counter->driver(argument);
    };
    const auto failures = [](const char* label) { return foundation::FindCounter(label)->failures.load(); };
    // One refusing tile beside the centre.
    world_->grid()->CellAt(kCentre + 2, kCentre).flags = 0;
    world_->player()->cash = 1e6f;
    // Variant 3 turns the ghost with Space and is left out for the two surface modes. The other
    // variants are a plain click, a refused tile, empty cash and a click with Shift held.
    const struct {
        std::int32_t mode;
        std::vector<std::int32_t> variants;
    } cases[] = {
        {kModePlaceBuilding, {0, 1, 2, 3, 4}},
        {kModePlaceScenery, {0, 1, 2, 3, 4}},
        {kModePlacePavement, {0, 1, 2, 4}},
        {kModePlaceGrass, {0, 1, 2, 4}},
    };
    for (const auto& k : cases) {
        for (const std::int32_t variant : k.variants) {
            SCOPED_TRACE("mode " + std::to_string(k.mode) + " variant " + std::to_string(variant));
            drive(kCounterPlaceClickEnter, k.mode);
            Frame({}, 400, 300);
            ASSERT_EQ(gui_->CurrentMode(), k.mode);
            // Packs both numbers into the one argument a driver takes: variant 4 of mode 7 becomes
            // 47. This works because the placement modes have one-digit numbers. Aim and Check
            // must receive the same value to belong together.
            const std::int32_t argument = 10 * variant + k.mode;
            const auto aim_failures = failures(kCounterPlaceClickAim);
            drive(kCounterPlaceClickAim, argument);
            ASSERT_EQ(failures(kCounterPlaceClickAim), aim_failures);
            const std::optional<ClickAim> aim = PendingPlaceClickAim();
            ASSERT_TRUE(aim.has_value());
            // For the surface modes the aimed tile is tested again with CanTakeSurface, so the
            // Aim's choice is confirmed by the rule itself: it must refuse for variant 1 and
            // accept for the others. For buildings and scenery the value is not compared.
            const bool accepts = k.mode == kModePlaceBuilding || k.mode == kModePlaceScenery
                                     ? true
                                     : CanTakeSurface(*world_, world_->params()->scenery[static_cast<std::size_t>(
                                                                   gui_->ScriptValue(5))],
                                                      static_cast<std::int32_t>(aim->tile.column),
                                                      static_cast<std::int32_t>(aim->tile.row));
            if (k.mode == kModePlacePavement || k.mode == kModePlaceGrass) {
                EXPECT_EQ(accepts, variant != 1);
            }
            EXPECT_EQ(world_->player()->cash == 0.0f, variant == 2);
            // Brings the pointer to the aimed point first, without a button, so that the click or
            // the Space comes when the mode has already seen this tile.
            Frame({}, aim->x, aim->y);
            if (variant == 3) {
                Frame({{kSpace, 1}}, aim->x, aim->y);
            } else {
                Press(aim->x, aim->y, variant == 4 ? std::vector<std::pair<std::uint8_t, std::uint8_t>>{{kLeftShift, 2}}
                                                   : std::vector<std::pair<std::uint8_t, std::uint8_t>>{});
                Release(aim->x, aim->y);
            }
            // The Check looks at the results in the world, so the queued commands have to be
            // carried out before it. One more frame lets the mode see the changed ground.
            ApplyQueued();
            Frame({}, aim->x, aim->y);
            const auto check_failures = failures(kCounterPlaceClickCheck);
            drive(kCounterPlaceClickCheck, argument);
            EXPECT_EQ(failures(kCounterPlaceClickCheck), check_failures);
            EXPECT_EQ(world_->player()->cash > 0.0f, true) << "variant 2 gives the cash back";
            // Back to the default mode, so that the next variant enters a new placement mode and
            // takes over no ghost direction or last tile from this one.
            gui_->RequestMode(kModeDefault);
            Frame({}, 400, 300);
        }
    }
    // A building Aim whose click never came: nothing was paid or built.
    drive(kCounterPlaceClickEnter, kModePlaceBuilding);
    Frame({}, 400, 300);
    drive(kCounterPlaceClickAim, kModePlaceBuilding);
    std::vector<std::string> lines;
    // The hook writes into a local vector. It is taken off right after the two Checks, before the
    // vector ends and before other messages could add to the three lines expected.
    foundation::SetLogRawHook([&lines](const char* message) { lines.emplace_back(message); });
    const auto check_failures = failures(kCounterPlaceClickCheck);
    drive(kCounterPlaceClickCheck, kModePlaceBuilding);
    // The first Check uses up the Aim and reports what the click failed to do in two lines. The
    // second finds no Aim to match and logs the third line. Together they raise the failure count
    // by one.
    drive(kCounterPlaceClickCheck, kModePlaceBuilding);
    foundation::SetLogRawHook({});
    EXPECT_EQ(failures(kCounterPlaceClickCheck), check_failures + 1);
    ASSERT_EQ(lines.size(), 3u);
    // Searching backwards from position 0 can match at the very start alone, so this tests for a
    // prefix. The tile that follows in the line is left open.
    EXPECT_EQ(lines[0].rfind("autotest: click check mode=5 variant=0 tile=", 0), 0u) << lines[0];
    EXPECT_NE(lines[1].find("mode=5 variant=0 failed: cash costs today construct costs buildings constructed "
                            "building objects mode "),
              std::string::npos)
        << lines[1];
    EXPECT_EQ(lines[2], "autotest: FAILED GuiModesPlaceClickCheck without a matching Aim");

    // The scenery pick: an entry with another sprite, followed at the next
    // update (every entry's sprite in the bank, so that the previews differ).
    for (const content::SceneryDefinition& entry : world_->params()->scenery) {
        // Adds a sprite just where the name is missing, so an existing one is not doubled. The
        // bank holds its sprites by unique_ptr, so growing the vector moves pointers and leaves
        // the sprites themselves in place.
        const bool held = std::any_of(bank_.sprites.begin(), bank_.sprites.end(),
                                      [&entry](const auto& sprite) { return sprite->name == entry.sprite; });
        if (!held) {
            AddSprite(bank_, entry.sprite, {8});
        }
    }
    gui_->RequestMode(kModeDefault);
    Frame({}, 400, 300);
    drive(kCounterPlaceClickEnter, kModePlaceScenery);
    Frame({}, 400, 300);
    const auto* mode = dynamic_cast<GuiModePlaceScenery*>(gui_->Mode());
    ASSERT_NE(mode, nullptr);
    // A copy, because the mode changes its definition during the next frame and a reference taken
    // through it would no longer tell the old name.
    const std::string sprite_before = mode->Definition()->sprite;
    const auto pick_failures = failures(kCounterPlaceSceneryPick);
    drive(kCounterPlaceSceneryPick, 1);
    ASSERT_EQ(failures(kCounterPlaceSceneryPick), pick_failures) << "the fixture has scenery of another sprite";
    // The old preview stands at 1 before the mode follows the pick. Had it been at 0 already, a
    // new preview at 0 could not be told from an old one that was kept.
    EXPECT_EQ(mode->Preview()->direction, 1) << "turned so that the new preview shows direction 0";
    const auto picked_failures = failures(kCounterPlaceSceneryPicked);
    Frame({}, 400, 300);
    drive(kCounterPlaceSceneryPicked, 0);
    EXPECT_EQ(failures(kCounterPlaceSceneryPicked), picked_failures);
    EXPECT_NE(mode->Definition()->sprite, sprite_before);
    EXPECT_EQ(gui_->ScriptValue(5), mode->EntryIndex());
}

// The building mode's ghost over its footprint marks and the scenery mode's
// outline, drawn by the renderer into the world buffer over a plain ground,
// against tests/golden/gui/: a fitting 3 x 2 building (green marks, the ghost
// opaque), the same with the tile under the pointer refused (that mark red,
// the ghost translucent), and a refused 2 x 3 scenery item (red outline).
TEST_F(PlacementModesTest, TheGhostFootprintMarksAndOutlineEqualTheirGoldens) {
    // A ghost of four directions: a 40 x 30 block (picture) over a flat depth plane.
    std::vector<std::vector<std::uint8_t>> picture;
    std::vector<std::vector<std::uint8_t>> depth;
    // The four directions are filled with the palette indices 30, 70, 110 and 150, so a ghost
    // drawn in the wrong direction would have another colour in the picture.
    for (std::uint8_t d = 0; d < 4; ++d) {
        picture.push_back(render::test::SolidFrame(40, 30, static_cast<std::uint8_t>(30 + 40 * d)));
        depth.push_back(render::test::SolidFrame(40, 30, 8));
    }
    auto ghost = render::test::MakeSprite(
        building_->sprite, 5, {{"Image", 40, 30, -20, -30, 4, picture}, {"Depth", 40, 30, -20, -30, 4, depth}});
    // Red rises and blue falls with the index while green stays at 160, so index 30 becomes (30,
    // 160, 225). Distinct entries make a wrong index visible.
    for (std::size_t i = 0; i < 256; ++i) {
        ghost->palettes[0][i] = foundation::PackRgb16(false, static_cast<std::uint8_t>(i), 160,
                                                      static_cast<std::uint8_t>(255 - i));
    }
    // Puts the new sprite in the old one's slot, which keeps the bank's count right. The
    // assignment destroys the old sprite, so it has to happen before a mode is entered and builds
    // a preview from it.
    for (auto& sprite : bank_.sprites) {
        if (sprite->name == building_->sprite) {
            sprite = std::move(ghost);
            break;
        }
    }
    auto footprint = std::make_shared<tables::BuildingFootprint>();
    footprint->width = 3;
    footprint->height = 2;
    // The cells run from 1, first by row and then by column: two rows of three for a building 3
    // wide and 2 high.
    for (std::size_t i = 1; i <= 2; ++i) {
        for (std::size_t j = 1; j <= 3; ++j) {
            footprint->cells[tables::kFootprintPlacement][i][j] = 0x1;
        }
    }
    building_->footprint = footprint;
    building_->width = 3;
    building_->height = 2;
    content::SceneryDefinition& item = world_->params()->scenery[static_cast<std::size_t>(item_)];
    item.width = 2;
    item.height = 3;
    const auto [x, y] = PointOf(kCentre, kCentre);
    renderer_.is555 = 0;  // the pictures are written as 565
    const std::filesystem::path pictures = std::filesystem::path(TDM_MODE_PICTURES);
    std::filesystem::create_directories(pictures);
    // The building is refused by its ground and the scenery item by empty cash on open land, so
    // both causes appear in the pictures. The cell's flags are set anew for each case, since the
    // second one closes the tile and the third needs it open.
    const struct {
        const char* golden;
        std::int32_t mode;
        std::uint32_t centre_flags;
        float cash;
    } cases[] = {
        {"place_building_fits", kModePlaceBuilding, kOpenLand, 1e7f},
        {"place_building_refused", kModePlaceBuilding, 0, 1e7f},
        {"place_scenery_refused", kModePlaceScenery, kOpenLand, 0.0f},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.golden);
        world_->grid()->CellAt(kCentre, kCentre).flags = k.centre_flags;
        world_->player()->cash = k.cash;
        Enter(k.mode, item_);
        Frame({}, x, y);
        // Wipes the buffer after the frame has run, so the picture contains just what the direct
        // DrawWorld call adds. With the ground at the farthest depth, nothing of the ghost is
        // hidden behind it.
        for (std::uint32_t& pixel : renderer_.worldBuffer) {
            pixel = 0x2945u;  // the farthest depth (0) over a grey ground
        }
        gui_->Mode()->DrawWorld();
        // The name is turned into a std::string so that the characters are compared; two plain
        // literals would be compared by address.
        EXPECT_EQ(cursor_->shape, k.golden == std::string("place_building_fits") ? 0 : 5);
        const std::filesystem::path drawn = pictures / (std::string(k.golden) + ".png");
        ASSERT_TRUE(test::WriteWorldBufferPicture(renderer_, drawn));
        test::ExpectGoldenPicture(drawn, k.golden);
        gui_->RequestMode(kModeDefault);
        Frame({}, 400, 300);
    }
}

// StepPreviewDirection, the footprint origin, the outlined tiles and their
// colour against mode_models.py on random grids, entries and rotations
// (cycle 0 included: a preview without directions keeps direction 0).
TEST_F(PlacementModesTest, PreviewArithmeticAgreesWithItsCopyOnRandomCases) {
    // The mode is entered for its two outline colours, which the answers below include. The other
    // functions take plain numbers and need no running mode.
    Enter(kModePlaceScenery, item_);
    const auto* mode = dynamic_cast<GuiModePlaceScenery*>(gui_->Mode());
    // The seed is fixed, and the standard defines this generator's sequence, so a failing case
    // comes back on the next run. The draws stand in separate statements for the same reason:
    // within one argument list their order would be left to the compiler.
    std::mt19937 random(76);
    const std::size_t count = tdm::test::ScaledCount(500, 100);
    std::string cases;
    std::vector<std::string> answers;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t W = 1 + random() % 40;
        const std::uint32_t H = 1 + random() % 40;
        // The tile is drawn within the grid just chosen, so it is a valid one, but the footprint
        // of up to 6 x 6 around it may reach over the edge. Small grids, down to 1 x 1, make that
        // frequent.
        const std::uint32_t column = random() % W;
        const std::uint32_t row = random() % H;
        const std::int32_t w = 1 + static_cast<std::int32_t>(random() % 6);
        const std::int32_t h = 1 + static_cast<std::int32_t>(random() % 6);
        const std::int32_t direction = static_cast<std::int32_t>(random() % 8);
        const std::int32_t cycle = static_cast<std::int32_t>(random() % 9);
        const std::int32_t count_now = static_cast<std::int32_t>(random() % 9);
        const std::int32_t current = static_cast<std::int32_t>(random() % 8);
        const std::int32_t delta = std::array{240, -240, 0, 1, -1}[random() % 5];
        const bool fits = random() % 2 == 0;
        // One line of thirteen numbers per case, in the order the Python program reads them. The
        // current direction comes before the animation's count and the cycle, which is not the
        // order in which they are drawn. The pixel format goes along because the colours depend on
        // it.
        cases += std::to_string(W) + " " + std::to_string(H) + " " + std::to_string(column) + " " +
                 std::to_string(row) + " " + std::to_string(w) + " " + std::to_string(h) + " " +
                 std::to_string(direction) + " " + std::to_string(current) + " " + std::to_string(count_now) + " " +
                 std::to_string(cycle) + " " + std::to_string(delta) + " " + (fits ? "1" : "0") + " " +
                 std::to_string(renderer_.is555) + "\n";
        const object::TileCoord origin = FootprintOrigin(W, H, {column, row}, w, h, direction);
        std::string tiles;
        for (const object::TileCoord tile : SceneryOutlineTiles(W, H, origin, w, h, direction)) {
            tiles += (tiles.empty() ? "" : ";") + std::to_string(tile.column) + "," + std::to_string(tile.row);
        }
        // The answer has four parts divided by bars: the stepped direction, the origin, the
        // outlined tiles joined by semicolons, and the colour. The tiles are compared as text, so
        // their order has to agree as well.
        answers.push_back(std::to_string(StepPreviewDirection(current, count_now, cycle, delta)) + "|" +
                          std::to_string(origin.column) + " " + std::to_string(origin.row) + "|" + tiles + "|" +
                          std::to_string(fits ? mode->AcceptedColour() : mode->RefusedColour()));
    }
    // The cases are sent together to one run of the Python program, and its answers are compared
    // with those gathered above.
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_MODE_MODELS, "preview"}, cases, answers, "preview");
}

}  // namespace
}  // namespace tdm::ui
