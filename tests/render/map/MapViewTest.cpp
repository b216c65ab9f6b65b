/*
 * Checks the map view's camera, its projections and its choice of objects to draw. The fixture
 * wires a renderer, a fake world clock and a view together, and most camera tests set a target,
 * set the clock and run one update, because the update turns the exact position into the integer
 * origin. The projection tests read a fixture file of terrain, points and glide steps and compare
 * floats by their bits. The last tests use small fake objects and a tile grid to see which objects
 * are drawn and how much water is in view.
 */
#include "render/map/MapView.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "context/GameContext.h"
#include "foundation/FatalInvariant.h"
#include "object/Grid.h"
#include "object/SpriteInstance.h"
#include "object/TileFlags.h"
#include "object/fakes/FakeObject.h"
#include "object/fakes/FakeWorld.h"
#include "platform/InvariantHook.h"
#include "render/Renderer.h"
#include "render/WaterAnimation.h"
#include "render/fakes/FakeSpriteSounds.h"

namespace tdm::render {
namespace {

using object::WorldPoint;

// Takes a float from the hex text of its 32 bits, so "3f800000" gives 1.0. This spares the fixture
// the rounding of decimal text.
float Bits(const std::string& hex) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16)));
}

// A terrain of fixed samples.
class SampleTerrain : public MapTerrain {
public:
    // Hands out a bare pointer into `samples`, so the vector must not grow or shrink while a
    // caller uses it. An empty vector counts as having no terrain.
    bool Samples(TerrainSamples& out) const override {
        if (samples.empty()) {
            return false;
        }
        out = {columns, rows, samples.data(), scale};
        return true;
    }
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::vector<std::uint8_t> samples;
    float scale = 0.0f;
};

// An 800 x 600 renderer with an 88-pixel panel at zoom level 1 (only its
// fields: nothing is allocated), a map view of 800 x 512 over the 4096 x 4096
// map and a world clock.
class MapViewTest : public ::testing::Test {
protected:
    // The view is declared last, so it is destroyed while the renderer and the world it works with
    // still exist. The clip's 512 rows are the 600 rows less the 88 of the panel.
    MapViewTest() {
        renderer_.width = 800;
        renderer_.height = 600;
        renderer_.zoomLevel = 1;
        renderer_.zoomScale = 1.0f;
        renderer_.panelHeight = 88;
        renderer_.clipRect = {0, 0, 800, 512};
        object::SetWorldServices(&world_);
        view_.Construct(&renderer_);
        view_.SetScreenSize(800, 600);
        view_.SetMapSize(4096, 4096);
    }
    ~MapViewTest() override { object::SetWorldServices(nullptr); }

    // The clock is set first because the camera update reads the time from the world services.
    void Update(float now) {
        world_.game_time = now;
        view_.UpdateCamera();
    }

    Renderer renderer_;
    object::fakes::FakeWorld world_;
    MapView view_;
};

TEST_F(MapViewTest, ConstructionRegistersTheViewAndDestructionClearsTheSlots) {
    EXPECT_EQ(game::GetMapView(), &view_);
    EXPECT_EQ(object::GetMapViewServices(), &view_);
    EXPECT_EQ(view_.camera.depth_scale, 16);
    EXPECT_EQ(view_.camera.screen_height, 512);
    // Both global slots must be empty afterwards, as other code reaches the view through them.
    view_.Destroy();
    EXPECT_EQ(game::GetMapView(), nullptr);
    EXPECT_EQ(object::GetMapViewServices(), nullptr);

    MapView fresh;
    fresh.Construct(&renderer_);
    EXPECT_EQ(fresh.camera.screen_width, 800);
    EXPECT_EQ(fresh.camera.screen_height, 500);  // 100 held back until the panel is known
    // Recomputes the height from the renderer's real panel, 600 - 88 = 512, and writes the same
    // area to the clip rectangle.
    fresh.ApplyViewport();
    EXPECT_EQ(fresh.camera.screen_height, 512);
    EXPECT_EQ(renderer_.clipRect, (foundation::SizeRect{0, 0, 800, 512}));
}

// The camera keeps 64 pixels from the left and right map edges and 32 from the top and bottom,
// with the view's size divided by the scale. At scale 2 the view covers 400 x 256 map pixels,
// giving 4096 - 400 - 64 = 3632 and 4096 - 256 - 32 = 3808. At scale 0.5 it covers 1600 x 1024,
// giving 2432 and 3040.
TEST_F(MapViewTest, CameraIsClampedToTheMapForEachZoomLevel) {
    const struct {
        std::int32_t zoom;
        float scale;
        float max_x;
        float max_y;
    } cases[] = {{0, 2.0f, 3632, 3808}, {1, 1.0f, 3232, 3552}, {2, 0.5f, 2432, 3040}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        renderer_.zoomLevel = c.zoom;
        renderer_.zoomScale = c.scale;
        // The integer origin starts out of range on opposite sides from what the target would
        // suggest. It ends at 64 and the maximum y, which shows that it is clamped on its own and
        // not copied from the exact position.
        view_.camera.camera_x = 0;
        view_.camera.camera_y = 9000;
        view_.SetCameraTarget(-500.0f, -500.0f);
        EXPECT_EQ(view_.camera.exact_x, 64.0f);
        EXPECT_EQ(view_.camera.exact_y, 32.0f);
        EXPECT_EQ(view_.camera.camera_x, 64);
        EXPECT_EQ(view_.camera.camera_y, c.max_y);
        view_.SetCameraTarget(9000.0f, 9000.0f);
        EXPECT_EQ(view_.camera.exact_x, c.max_x);
        EXPECT_EQ(view_.camera.exact_y, c.max_y);
    }
    // Zoom level 3 has no limits, so the target is taken as given.
    renderer_.zoomLevel = 3;
    view_.SetCameraTarget(-500.0f, 9000.0f);
    EXPECT_EQ(view_.camera.exact_x, -500.0f);
    EXPECT_EQ(view_.camera.exact_y, 9000.0f);
}

// The first update moves by 60 and leaves the velocity alone, because input arrived since the last
// one. From the second on, each update moves by the current velocity and then halves it, so 60 is
// added twice in the expected position. Halving 0.05859375 falls under the stopping limit and
// gives 0.
TEST_F(MapViewTest, ScrollVelocityIsHeldAtSixtyThenHalvesUntilItStops) {
    // Nothing passes this object to the view: creating it is enough for the listener positions to
    // be recorded.
    fakes::FakeSpriteSounds sounds;
    view_.SetCameraTarget(1000.0f, 1000.0f);
    view_.AddScrollVelocity(100.0f, 0.0f);
    EXPECT_EQ(view_.camera.velocity_x, 60.0f);
    std::vector<float> velocities;
    std::vector<int> redraws;
    for (int i = 0; i < 13; ++i) {
        // Cleared before each update so that the recorded value belongs to that update alone. The
        // twelfth update still moves a little but ends at velocity 0 and asks for no redraw.
        renderer_.redrawAll = 0;
        Update(1.0f);
        velocities.push_back(view_.camera.velocity_x);
        redraws.push_back(renderer_.redrawAll);
    }
    EXPECT_EQ(velocities, (std::vector<float>{60, 30, 15, 7.5f, 3.75f, 1.875f, 0.9375f, 0.46875f, 0.234375f,
                                              0.1171875f, 0.05859375f, 0, 0}));
    EXPECT_EQ(redraws, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(view_.camera.exact_x, 1000.0f + 60 + 60 + 30 + 15 + 7.5f + 3.75f + 1.875f + 0.9375f + 0.46875f +
                                        0.234375f + 0.1171875f + 0.05859375f);
    EXPECT_EQ(view_.camera.camera_x % 2, 0);
    EXPECT_EQ(view_.camera.last_input_x, 0.0f);  // cleared after every update

    // The listener follows the screen centre, found back on flat ground.
    ASSERT_EQ(sounds.listener.size(), 13u);
    const WorldPoint last = sounds.listener.back();
    EXPECT_EQ(last.x, static_cast<float>(400 + view_.camera.camera_x));
    // 300 is half of the full 600 rows and not of the 512-row view. World y runs at two units per
    // map row, hence the doubling.
    EXPECT_EQ(last.y, static_cast<float>(2 * (300 + view_.camera.camera_y)));
}

// An odd origin such as 201 is moved on to 202. The exact position keeps its 101.5, so the
// adjustment does not build up over later updates.
TEST_F(MapViewTest, OddCameraPositionGivesAnEvenOriginOneFurther) {
    view_.SetCameraTarget(101.5f, 201.0f);
    Update(0.0f);
    EXPECT_EQ(view_.camera.camera_x, 102);
    EXPECT_EQ(view_.camera.camera_y, 202);
    EXPECT_EQ(view_.camera.exact_x, 101.5f);
}

// The locked update neither applies nor halves the velocity: the first update after unlocking
// still moves by the full 10.
TEST_F(MapViewTest, LockedCameraIgnoresItsVelocity) {
    view_.SetCameraTarget(1000.0f, 1000.0f);
    Update(0.0f);
    view_.LockCamera();
    view_.AddScrollVelocity(10.0f, 10.0f);
    Update(1.0f);
    EXPECT_EQ(view_.camera.exact_x, 1000.0f);
    view_.UnlockCamera();
    Update(2.0f);
    EXPECT_EQ(view_.camera.exact_x, 1010.0f);
}

// The camera is locked before the second update, yet the water frame changes from 7 to 0, so the
// sea runs on the clock and not on the lock.
TEST_F(MapViewTest, TheSeaStepsToTheGameTimeWithTheCamera) {
    renderer_.water = std::make_unique<WaterAnimation>();
    ASSERT_TRUE(renderer_.water->EncodeFrames(std::vector<std::uint8_t>(1920 * 512, 1)));
    Update(1.0f);
    EXPECT_EQ(renderer_.water->current_frame(), 7);
    view_.LockCamera();
    Update(2.0f);
    EXPECT_EQ(renderer_.water->current_frame(), 0);
}

// Without terrain a point's row is half its y, so 8191 is on row 4095, the last one. Its depth, 16
// * 4095 + 15 = 65535, is the largest value that fits in 16 bits. From y = 8192 the row is off the
// map and the depth is 0.
TEST_F(MapViewTest, FlatMapRowsAndDepthsAtTheMapsEnd) {
    view_.SetCameraTarget(64.0f, 32.0f);
    Update(0.0f);
    EXPECT_EQ(view_.WorldToScreen({0.0f, 8191.0f, 0.0f}), (object::ScreenPoint{-64, 4095 - 32}));
    EXPECT_EQ(view_.GetDepth({0.0f, 8191.0f, 0.0f}), 16 * 4095 + 15);
    EXPECT_EQ(view_.GetDepth({0.0f, 8192.0f, 0.0f}), 0);
    EXPECT_EQ(view_.GetDepth({0.0f, 200000.0f, 0.0f}), 0);
    view_.SetDepthOffset(7);
    // The offset takes the place of the 15 seen above and is added to 16 per row: 16 * 5 + 7 = 87.
    EXPECT_EQ(view_.GetDepth({0.0f, 10.0f, 0.0f}), 16 * 5 + 7);
    // Tiles: even columns sit a quarter cell higher.
    EXPECT_EQ(view_.TileToScreen(2, 3), (IntPair{64, 96 - 16}));
    // The figures are column and row times 32; the camera at (64, 32) is not taken off, unlike in
    // WorldToScreen().
    EXPECT_EQ(view_.TileToScreen(3, 3), (IntPair{96, 96}));
}

// The map view against the Python transcription: a generated terrain, 10,000
// points projected to the screen and found back, and a glide.
class MapViewProjectionTest : public MapViewTest {
protected:
    MapViewProjectionTest() {
        std::ifstream in(TDM_MAP_VIEW_POINTS);
        std::string line;
        while (std::getline(in, line)) {
            lines_.push_back(line);
        }
        // at(0) throws when the file is missing or empty, so the tests fail instead of looping
        // over no lines. The first line holds a word, the two terrain sizes, the scale as float
        // bits and the samples as hex.
        std::istringstream field(lines_.at(0));
        std::string word;
        std::string scale;
        std::string hex;
        field >> word >> terrain_.columns >> terrain_.rows >> scale >> hex;
        terrain_.scale = Bits(scale);
        // Two hex digits make one sample; the bound keeps the pair inside the text, so a single
        // digit left at the end is ignored.
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
            terrain_.samples.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
        }
        view_.SetTerrain(&terrain_);
    }

    SampleTerrain terrain_;
    std::vector<std::string> lines_;
};

TEST_F(MapViewProjectionTest, PointsGoToTheScreenAndBackAsThePythonSearchSays) {
    int points = 0;
    int mismatches = 0;
    for (const std::string& line : lines_) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        // A camera line applies to the points that follow it, up to the next camera line.
        if (kind == "camera") {
            in >> view_.camera.camera_x >> view_.camera.camera_y;
            continue;
        }
        if (kind != "point") {
            continue;
        }
        std::string x, y, bx, by;
        object::ScreenPoint expected;
        in >> x >> y >> expected.x >> expected.y >> bx >> by;
        const WorldPoint point{Bits(x), Bits(y), 0.0f};
        const object::ScreenPoint screen = view_.WorldToScreen(point);
        // The way back takes map pixels, so the camera is added to the screen position first.
        const WorldPoint back =
            view_.ScreenToWorldPoint({screen.x + view_.camera.camera_x, screen.y + view_.camera.camera_y});
        ++points;
        // The bits are compared because == would accept -0.0 for 0.0 and would hide nothing else;
        // the reference must match exactly.
        if (screen != expected ||
            std::bit_cast<std::uint32_t>(back.x) != std::bit_cast<std::uint32_t>(Bits(bx)) ||
            std::bit_cast<std::uint32_t>(back.y) != std::bit_cast<std::uint32_t>(Bits(by)) ||
            back.z != 0.0f) {
            // Only the first four mismatches are printed, but all are counted for the check at the
            // end.
            if (++mismatches < 5) {
                ADD_FAILURE() << line << " gave " << screen.x << " " << screen.y << " " << back.x << " "
                              << back.y;
            }
        }
    }
    // Catches a fixture with missing points, which would otherwise give no mismatches and pass.
    EXPECT_EQ(points, 10000);
    EXPECT_EQ(mismatches, 0);
}

TEST_F(MapViewProjectionTest, GlideFollowsTheEasingAndEndsOnItsTarget) {
    // A duration of 0 places the camera at once; the update then settles the integer origin from
    // which the glide starts.
    view_.CenterOn(900.0f, 2000.0f, 0.0f);
    Update(0.0f);
    bool started = false;
    int step = 0;
    for (const std::string& line : lines_) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "glide-start") {
            std::string now, x, y, duration;
            IntPair start, target;
            in >> now >> x >> y >> duration >> start.x >> start.y >> target.x >> target.y;
            // The clock must be set before CenterOn(), so that the glide starts at the fixture's
            // time.
            world_.game_time = Bits(now);
            view_.CenterOn(Bits(x), Bits(y), Bits(duration));
            EXPECT_EQ(view_.camera.locked, 1);
            EXPECT_EQ(view_.camera.moving, 1);
            EXPECT_EQ((IntPair{view_.camera.move_start_x, view_.camera.move_start_y}), start);
            EXPECT_EQ((IntPair{view_.camera.move_target_x, view_.camera.move_target_y}), target);
            started = true;
        } else if (kind == "glide") {
            std::string now, ex, ey;
            IntPair origin;
            int locked = 0;
            in >> now >> ex >> ey >> origin.x >> origin.y >> locked;
            // Adds scroll input on the sixth glide step. The positions still have to match the
            // fixture, bit for bit, with that input in place. The increment happens on every glide
            // line, so `step` is also the total checked below.
            if (step++ == 5) {
                view_.AddScrollVelocity(4.0f, 0.0f);
            }
            Update(Bits(now));
            SCOPED_TRACE(line);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(view_.camera.exact_x),
                      std::bit_cast<std::uint32_t>(Bits(ex)));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(view_.camera.exact_y),
                      std::bit_cast<std::uint32_t>(Bits(ey)));
            EXPECT_EQ((IntPair{view_.camera.camera_x, view_.camera.camera_y}), origin);
            // The expected lock state comes from the fixture for each step, so the moment at which
            // the glide gives the camera back is checked too.
            EXPECT_EQ(view_.camera.locked, locked);
        }
    }
    EXPECT_TRUE(started);
    EXPECT_EQ(step, 30);
}

TEST_F(MapViewTest, UpdatingTheCameraWithoutAWorldStopsTheProgram) {
    object::SetWorldServices(nullptr);
    // The block runs in a child process, so the hooks and the exit do not touch the other tests.
    // An exit status keeps only its low eight bits on POSIX systems, which is why the code is
    // masked.
    EXPECT_EXIT(
        {
            platform::InstallInvariantHooks();
            view_.UpdateCamera();
        },
        ::testing::ExitedWithCode(static_cast<int>(foundation::kInvariantExitCode & 0xFF)), "");
}

// An object that counts its draws.
class DrawnObject : public object::fakes::FakeObject {
public:
    DrawnObject(std::uint8_t class_id, object::SpriteInstance* instance) : FakeObject("drawn") {
        SetType(class_id);
        sprite = instance;
    }
    // The sprite is a local of the test, so the pointer is dropped before the base destructor
    // runs.
    ~DrawnObject() override { sprite = nullptr; }
    bool Draw() override {
        ++draws;
        // The flag has to be read during the call, as the renderer's value is back at 0 once
        // DrawObjects() returns.
        seen_drawing_world = game::GetRenderer() != nullptr && game::GetRenderer()->drawingWorld != 0;
        return true;
    }
    void DrawOverlay() override { ++overlays; }
    int draws = 0;
    int overlays = 0;
    bool seen_drawing_world = false;
};

// A sprite of a fixed frame box for the object tests.
class BoxSprite : public object::SpriteInstance {
public:
    bool DrawAtWorld(float, float, float, float) override { return false; }
    bool DrawAtWorldEx(object::WorldPoint, float, float, float) override { return false; }
    bool DrawAtWorldExFlag(object::WorldPoint, float, float, float, std::int32_t) override { return false; }
    void DrawAtScreen(std::int32_t, std::int32_t, std::int32_t, float) override {}
    std::int32_t SetFacingFromVector(float, float) override { return 0; }
    std::int32_t FacingDirection() const override { return 0; }
    std::uint8_t Keyline() const override { return 0; }
    void SetKeyline(std::uint8_t) override {}
    std::uint8_t Mark() const override { return 0; }
    void SetMark(std::uint8_t) override {}
    // With the 20 x 40 frame, these offsets make a box from 10 pixels left of the object's point
    // to 10 right of it, and 40 pixels up from it.
    std::optional<std::int16_t> FrameDrawOffset(int axis) const override {
        return static_cast<std::int16_t>(axis == 0 ? -10 : -40);
    }
    bool SetFrameDrawOffset(int, std::int16_t) override { return false; }
    std::int32_t DrawOffsetX() const override { return -10; }
    std::int16_t AnimationOffsetY() const override { return -40; }
    bool FirstMarkedPixel(std::int32_t&, std::int32_t&) const override { return false; }
    std::int32_t FindAnimation(std::string_view) const override { return -1; }
    std::int32_t CurrentAnimation() const override { return 0; }
    void SetCurrentAnimation(std::int32_t) override {}
    std::int32_t FrameWidth() const override { return 20; }
    std::int32_t FrameHeight() const override { return 40; }
    bool ScanFrameAt(std::int32_t, std::int32_t) const override { return false; }
    void FaceTowards(object::WorldPoint, object::WorldPoint) override {}
    void SetPlayMode(std::int32_t) override {}
    void SetFrame(std::int32_t) override {}
    std::span<const std::uint8_t> FramePixels(std::int32_t, std::int32_t) const override { return {}; }
    void Burn(object::WorldPoint) override {}
    void BurnClipped(const object::ScreenRect&, object::WorldPoint, object::ScreenPoint) override {}
    float PlayAnimation(std::string_view, float, const object::WorldPoint*) override { return 0.0f; }
    std::int32_t DirectionCount() const override { return 1; }
    std::int32_t AnimationDirectionCount(std::int32_t) const override { return 1; }
    void SetDirectionClamped(std::int32_t) override {}
    std::int32_t PaletteCount() const override { return 1; }
    std::int32_t Palette() const override { return 0; }
    void SetPalette(std::int32_t) override {}
    std::int32_t FrameCount(std::string_view) const override { return 0; }
    float FrameRate() const override { return 18.0f; }
    std::string_view SpriteName() const override { return "box"; }
    object::SpriteAnimationState AnimationState() const override { return state; }
    void SetAnimationState(const object::SpriteAnimationState& value) override { state = value; }
    object::SpriteAnimationState state;
    std::int32_t Kind() const override { return 0; }
    void DrawPreview(object::WorldPoint, std::int32_t, std::int32_t) override {}
    object::ScreenRect ScreenRectAt(object::WorldPoint) const override { return {}; }
    void DrawIntoCacheRect(object::WorldPoint, std::int32_t, std::int32_t, const object::ScreenRect&) override {}
};

// Guests and staff (class ids 3 and 6) are drawn on screen, while the objects with class ids 2 and
// 1 are drawn even far outside the view. Only the drawn guest raises the guest count.
TEST_F(MapViewTest, ObjectsAreDrawnWhenVisibleAndOnScreenAndGuestsAreCounted) {
    game::SetRenderer(&renderer_);
    view_.SetCameraTarget(1000.0f, 1000.0f);
    Update(0.0f);
    BoxSprite box;
    DrawnObject guest_on(3, &box), guest_off(3, &box), guest_hidden(3, &box), staff_on(6, &box),
        building_off(2, &box), scenery_off(1, &box);
    // World y is twice the map row, so with the camera at (1000, 1000) this guest stands at screen
    // position (400, 300).
    guest_on.pos = {1400.0f, 2 * 1300.0f, 0.0f};
    staff_on.pos = {1410.0f, 2 * 1300.0f, 0.0f};
    guest_hidden.pos = guest_on.pos;
    guest_hidden.visible = false;
    for (DrawnObject* far : {&guest_off, &building_off, &scenery_off}) {
        far->pos = {3000.0f, 6000.0f, 0.0f};
    }
    // A box just left of the view: its right edge at column -1.
    DrawnObject edge(3, &box);
    // The box runs from 989 - 10 = 979 up to 999, and the view begins at map column 1000.
    edge.pos = {1000.0f - 11.0f, 2 * 1300.0f, 0.0f};
    object::Base* objects[] = {&guest_on,     &guest_off,   &guest_hidden, &staff_on,
                               &building_off, &scenery_off, &edge};
    view_.DrawObjects(objects, 7);
    EXPECT_EQ(view_.guests_drawn, 1);
    EXPECT_EQ(guest_on.draws, 1);
    EXPECT_TRUE(guest_on.seen_drawing_world);
    EXPECT_EQ(renderer_.drawingWorld, 0);
    EXPECT_EQ(guest_off.draws, 0);
    EXPECT_EQ(guest_hidden.draws, 0);
    EXPECT_EQ(staff_on.draws, 1);
    EXPECT_EQ(building_off.draws, 1);
    EXPECT_EQ(scenery_off.draws, 1);
    EXPECT_EQ(edge.draws, 0);

    // At zoom level 2 the clip rectangle covers twice the map pixels.
    renderer_.zoomLevel = 2;
    renderer_.zoomScale = 0.5f;
    // The guest is 1200 map pixels right of the camera: outside an 800-pixel view, but inside the
    // 1600 that scale 0.5 shows.
    guest_off.pos = {1000.0f + 1200.0f, 2 * 1300.0f, 0.0f};
    view_.DrawObjectOverlays(objects, 7);
    EXPECT_EQ(guest_off.overlays, 1);
    EXPECT_EQ(guest_hidden.overlays, 1);  // overlays do not ask for the visible flag
    // Unlike drawing, overlays make no exception for this class: at 2000 pixels from the camera it
    // is still off screen and is passed over.
    EXPECT_EQ(building_off.overlays, 0);
    // The global would otherwise keep pointing at the fixture's renderer after the test.
    game::SetRenderer(nullptr);
}

TEST_F(MapViewTest, SeaShareCountsWaterTilesOfTheVisibleTiles) {
    EXPECT_EQ(view_.VisibleSeaShare(), 0.0);  // no grid
    // The view has no call that hands it the grid; constructing one is enough for the later cases
    // to find it.
    object::Grid grid(128, 128, 64);
    view_.SetCameraTarget(64.0f, 32.0f);
    Update(0.0f);
    // Rewrites the flags of all 128 x 128 cells, so nothing is carried over from the case before.
    const auto flag_where = [&grid](auto rule) {
        for (std::uint32_t column = 0; column < 128; ++column) {
            for (std::uint32_t row = 0; row < 128; ++row) {
                grid.CellAt(column, row).flags = rule(column, row);
            }
        }
    };
    // The lambdas capture nothing and so convert to plain function pointers. Bits 29 and 30 both
    // count as water, while bits 0 and 28 do not. The last case allows 0.4 to 0.6 because the
    // visible columns need not split evenly between odd and even.
    const struct {
        const char* name;
        std::uint32_t (*rule)(std::uint32_t, std::uint32_t);
        double low;
        double high;
    } cases[] = {
        {"no water", [](std::uint32_t, std::uint32_t) { return 0x1u | (1u << 28); }, 0.0, 0.0},
        {"all shallow", [](std::uint32_t, std::uint32_t) { return 1u << 30; }, 1.0, 1.0},
        {"all deep", [](std::uint32_t, std::uint32_t) { return 1u << 29; }, 1.0, 1.0},
        {"only off screen", [](std::uint32_t column, std::uint32_t) { return column >= 100 ? 1u << 29 : 0u; },
         0.0, 0.0},
        {"every other column",
         [](std::uint32_t column, std::uint32_t) { return column % 2 == 0 ? 1u << 30 : 0u; }, 0.4, 0.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        flag_where(c.rule);
        const double share = view_.VisibleSeaShare();
        EXPECT_GE(share, c.low);
        EXPECT_LE(share, c.high);
    }
}

}  // namespace
}  // namespace tdm::render
