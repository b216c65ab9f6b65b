// Placing, stepping, turning and picking sprite instances.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "context/GameContext.h"
#include "object/Grid.h"
#include "object/fakes/FakeWorld.h"
#include "render/Renderer.h"
#include "render/fakes/FakeSpriteSounds.h"
#include "render/map/MapView.h"
#include "render/map/MemorySprites.h"
#include "render/map/SpriteDraw.h"

namespace tdm::render {
namespace {

using test::AnimSpec;
using test::MakeSprite;
using test::SolidFrame;

// Eight frames of 4 x 2, each of its own colour, in one direction.
AnimSpec EightFrames(const std::string& name, std::uint8_t directions = 1) {
    // The two numbers after the size are the frame's x and y offsets, here 1 and -2, and the count
    // after them is the number of directions. Frames form one flat list, eight per direction, so
    // eight directions need 64 entries.
    AnimSpec spec{name, 4, 2, 1, -2, directions, {}};
    for (int i = 0; i < 8 * directions; ++i) {
        // Counting from 1 keeps the fill byte non-zero and different in each frame.
        spec.frames.push_back(SolidFrame(4, 2, static_cast<std::uint8_t>(i + 1)));
    }
    return spec;
}

// Registers a fake world for the length of each test. The member is built before the constructor
// body runs and destroyed after the destructor body, so the registered pointer refers to a live
// object until it is cleared. Tests set its game_time where a call reads the clock itself.
class SpriteMotionTest : public ::testing::Test {
protected:
    SpriteMotionTest() { object::SetWorldServices(&world_); }
    ~SpriteMotionTest() override { object::SetWorldServices(nullptr); }

    object::fakes::FakeWorld world_;
};

// Pins the route number for each combination. Kind 1 goes from 1 to 2 on a 16-bit target. For kind
// 5 the animation matters: 0 and 1 take route 1, and so does a light map whose whole name matches
// in either case, while "lightmaps" falls to 5. The kind 5 shadow takes 5 at zoom 0 and 1, 6 at
// zoom 2 and 0 at zoom 3, yet kind 4 still takes 5 at zoom 2. Kinds 0, 7, 11 and 13 give 0.
TEST(SpriteDrawRouteTest, RoutesFollowTheKindTheAnimationTheTargetAndTheZoom) {
    const struct {
        std::int32_t kind;
        std::int32_t animation;
        const char* name;
        bool target16;
        std::int32_t zoom;
        std::int32_t route;
    } cases[] = {
        {1, 0, "a", false, 1, 1},         {1, 0, "a", true, 1, 2},         {2, 0, "a", false, 2, 3},
        {3, 4, "a", true, 0, 4},          {4, 0, "a", false, 2, 5},        {5, 0, "image", false, 2, 1},
        {5, 1, "depth", false, 0, 1},     {5, 3, "LightMap", false, 2, 1}, {5, 3, "lightmap", false, 1, 1},
        {5, 3, "lightmaps", false, 1, 5}, {5, 2, "shadow", false, 0, 5},   {5, 2, "shadow", false, 1, 5},
        {5, 2, "shadow", false, 2, 6},    {5, 2, "shadow", false, 3, 0},   {6, 0, "a", true, 1, 7},
        {7, 0, "a", false, 1, 0},         {11, 0, "a", false, 1, 0},       {12, 0, "a", false, 1, 8},
        {12, 0, "a", false, 0, 8},        {12, 0, "a", false, 2, 9},       {0, 0, "a", false, 1, 0},
        {13, 0, "a", false, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.name + " zoom " + std::to_string(c.zoom));
        EXPECT_EQ(SpriteDrawRoute(c.kind, c.animation, c.name, c.target16, c.zoom), c.route);
    }
}

// The animations run at 18 frames a second, so 0.1 seconds is 1.8 and counts as one whole frame.
// Mode 0 loops, mode 1 runs down from frame 7 (7 - 1 = 6) and stops at 0, mode 2 runs up and stops
// at 7, and mode 3 leaves the frame alone. A start time later than now is replaced by now, which
// restarts the loop at frame 0.
TEST_F(SpriteMotionTest, ClockStepsByPlayMode) {
    const auto sprite = MakeSprite("walker", 3, {EightFrames("walk_normal")});
    const struct {
        const char* name;
        float start;
        float now;
        std::int32_t mode;
        std::int32_t frame_before;
        std::int32_t frame;
        float start_after;
        bool result;
    } cases[] = {
        {"loop after one second: 18 mod 8", 0.0f, 1.0f, 0, 0, 2, 0.0f, true},
        {"a start in the future is pulled back", 5.0f, 2.0f, 0, 6, 0, 2.0f, true},
        {"backwards, one frame in", 0.0f, 0.1f, 1, 0, 6, 0.0f, true},
        {"backwards, past the start", 0.0f, 1.0f, 1, 3, 0, 0.0f, true},
        {"forwards, one frame in", 0.0f, 0.1f, 2, 0, 1, 0.0f, true},
        {"forwards, past the end", 0.0f, 1.0f, 2, 3, 7, 0.0f, true},
        {"hold keeps the frame", 0.0f, 1.0f, 3, 5, 5, 0.0f, true},
        {"time zero is no step result", 0.0f, 0.0f, 0, 0, 0, 0.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteInstance instance(*sprite, "walker");
        instance.start_time = c.start;
        instance.play_mode = c.mode;
        instance.frame = c.frame_before;
        // The cases share one sprite, so the stamp is reset to a value no step writes. Otherwise
        // the last case, which must leave it untouched, would see the time left by an earlier one.
        sprite->anims[0]->last_used = -1.0f;
        EXPECT_EQ(StepWithSound(instance, c.now, nullptr), c.result);
        EXPECT_EQ(instance.frame, c.frame);
        EXPECT_EQ(instance.start_time, c.start_after);
        EXPECT_EQ(sprite->anims[0]->last_used, c.result ? c.now : -1.0f);
    }
}

// Times turn into frames at 18 a second, modulo 8: 0.4 gives 7, 0.45 gives 8 and so 0, 0.85 gives
// 15 and so 7, 0.9 gives 16 and so 0. The sound is asked for on the step from 7 back to 0, not on
// reaching 7.
TEST_F(SpriteMotionTest, FrameSoundsFireWhenALoopWrapsUntilTheScriptHasNoMore) {
    // The fake is never passed to the calls below, yet it records what they ask for, so it has to
    // be alive before the first step.
    fakes::FakeSpriteSounds sounds;
    const auto sprite = MakeSprite("walker", 3, {EightFrames("walk_normal")});
    SpriteInstance instance(*sprite, "Walker");
    instance.frame_sounds = 1;
    const object::WorldPoint at{10.0f, 20.0f, 0.0f};
    StepWithSound(instance, 0.4f, &at);  // frame 7
    EXPECT_TRUE(sounds.frame_sounds.empty());
    // StepTo moves the frame through the same wrap but takes no point and asks for no sound, so
    // the record stays empty although frame_sounds is on.
    StepTo(instance, 0.45f);  // wraps to 0 without sound
    EXPECT_TRUE(sounds.frame_sounds.empty());
    StepWithSound(instance, 0.85f, &at);  // frame 7 again
    sounds.frame_answer = false;
    StepWithSound(instance, 0.9f, &at);  // wraps: the script is asked and has no more
    // The record holds the instance's own name, "Walker" rather than the sprite's "walker", then
    // the animation index and the point.
    EXPECT_EQ(sounds.frame_sounds, (std::vector<fakes::FakeSpriteSounds::FrameSound>{{"Walker", 0, at}}));
    // The false answer switches the instance's sounds off, and they stay off until something sets
    // the field again, as the test does by hand further down.
    EXPECT_EQ(instance.frame_sounds, 0);
    StepWithSound(instance, 1.3f, &at);
    StepWithSound(instance, 1.35f, &at);  // wraps again, but the sounds are off
    EXPECT_EQ(sounds.frame_sounds.size(), 1u);
    sounds.frame_answer = true;
    instance.frame_sounds = 1;
    StepWithSound(instance, 1.8f, nullptr);
    StepWithSound(instance, 1.85f, nullptr);  // no point: no sound
    EXPECT_EQ(sounds.frame_sounds.size(), 1u);
}

// The return value is the length of one pass through the chosen animation, its frames per
// direction over 18: 8 / 18 seconds for the full ones and 4 / 18 for the shortened one. Names
// match whole and without regard to case, so "waves" does not find "Wave".
TEST_F(SpriteMotionTest, PlayAnimationFindsByNameThenWalkNormalThenTheFirst) {
    fakes::FakeSpriteSounds sounds;
    AnimSpec wave = EightFrames("Wave");
    // A different frame count makes the returned length show which animation was picked.
    wave.frames.resize(4);
    const auto sprite = MakeSprite("guest", 3, {EightFrames("stand"), EightFrames("walk_normal"), wave});
    const auto plain = MakeSprite("flag", 1, {EightFrames("flutter"), EightFrames("droop")});
    const struct {
        const Sprite* sprite;
        std::int32_t current;
        const char* name;
        std::int32_t animation;
        std::int32_t frame;
        float seconds;
    } cases[] = {
        {sprite.get(), 0, "stand", 0, 3, 8.0f / 18.0f},        // the current one keeps its frame
        {sprite.get(), 0, "WALK_NORMAL", 1, 0, 8.0f / 18.0f},  // case folded
        {sprite.get(), 0, "wave", 2, 0, 4.0f / 18.0f},
        {sprite.get(), 2, "waves", 1, 0, 8.0f / 18.0f},  // unknown: walk_normal
        {plain.get(), 1, "walk", 0, 0, 8.0f / 18.0f},    // unknown, no walk_normal: the first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The table holds pointers to const, while an instance takes a mutable sprite. The sprites
        // themselves were not created const, so the cast is legal.
        SpriteInstance instance(const_cast<Sprite&>(*c.sprite), "guest");
        instance.animation = c.current;
        // Starting at frame 3 tells keeping from resetting: only the case that names the animation
        // already playing may end on 3, the others must return to 0. The start time becomes 7.5 in
        // both situations.
        instance.frame = 3;
        EXPECT_EQ(PlayAnimation(instance, c.name, 7.5f, nullptr), c.seconds);
        EXPECT_EQ(instance.animation, c.animation);
        EXPECT_EQ(instance.frame, c.frame);
        EXPECT_EQ(instance.start_time, 7.5f);
    }
    // All the calls above passed a null point, which starts the animation without asking for a
    // sound.
    EXPECT_TRUE(sounds.frame_sounds.empty());
    SpriteInstance instance(*sprite, "guest");
    const object::WorldPoint at{1.0f, 2.0f, 0.0f};
    sounds.frame_answer = true;
    PlayAnimation(instance, "wave", 1.0f, &at);
    // With a point given, the sound is asked for at once, with index 2 for the animation just
    // chosen. The true answer then turns frame_sounds on for later loops.
    EXPECT_EQ(sounds.frame_sounds, (std::vector<fakes::FakeSpriteSounds::FrameSound>{{"guest", 2, at}}));
    EXPECT_EQ(instance.frame_sounds, 1);
}

// Direction 0 points to negative y, which is up the screen, and the numbers run clockwise, so (1,
// 0) is 2 of eight and 1 of four. The four-way number is not simply half the eight-way one: (0, 1)
// is 4 of eight but 3 of four. A zero vector faces the same way as (1, 0).
TEST_F(SpriteMotionTest, FacingTakesTheDirectionOfTheVector) {
    const auto sprite = MakeSprite("walker", 3, {EightFrames("walk8", 8), EightFrames("walk4", 4)});
    SpriteInstance instance(*sprite, "walker");
    const struct {
        float dx;
        float dy;
        std::int32_t eight;
        std::int32_t four;
    } cases[] = {{0.0f, -1.0f, 0, 0}, {1.0f, 0.0f, 2, 1}, {0.0f, 1.0f, 4, 3}, {-1.0f, 0.0f, 6, 3},
                 {0.6f, -0.8f, 1, 0}, {0.6f, 0.8f, 3, 2}, {0.0f, 0.0f, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + " " + std::to_string(c.dy));
        instance.animation = 0;
        EXPECT_EQ(SetFacingFromVector(instance, c.dx, c.dy), c.eight);
        EXPECT_EQ(instance.direction, c.eight);
        instance.animation = 1;
        EXPECT_EQ(SetFacingFromVector(instance, c.dx, c.dy), c.four);
    }
    instance.animation = 0;
    // The target comes first and the position second, so the vector here is (0, -10). Its length
    // does not matter, only its direction.
    EXPECT_EQ(FaceTowards(instance, 10.0f, 0.0f, 10.0f, 10.0f), 0);  // towards (10, 0) from (10, 10)
    EXPECT_EQ(FaceTowards(instance, 20.0f, 10.0f, 10.0f, 10.0f), 2);
    instance.animation = 5;  // no such animation: no directions
    EXPECT_EQ(SetFacingFromVector(instance, 1.0f, 0.0f), 0);
}

// In a colour frame a byte read as negative is a clear run of that length, and a positive one is a
// run followed by that many pixel bytes. A pick plane has the counts without the pixels, so it
// must be walked differently. Row 0 covers columns 2 to 4, and since the scan tests column x - 1,
// the hits are at x 3 to 5. At x 0 there is no column to test, and y 2 lies below the frame.
TEST_F(SpriteMotionTest, ScanTestsTheColumnBeforeXAndBuildingsTheirPickPlane) {
    // Row 0: 2 transparent, 3 opaque, 1 transparent; row 1: 6 opaque.
    const std::vector<std::uint8_t> colour = {0xFE, 3, 9, 9, 9, 0xFF, 6, 1, 2, 3, 4, 5, 6};
    // The pick plane counts only: row 0 fully covered, row 1 fully clear.
    const std::vector<std::uint8_t> pick = {6, 0xFA};
    const auto figure = MakeSprite("figure", 3, {AnimSpec{"stand", 6, 2, 0, 0, 1, {colour}}});
    // "Pick" comes before "pick" and holds the colour frame, so a search that ignored case would
    // stop at the wrong plane.
    const auto building =
        MakeSprite("hut", 5,
                   {AnimSpec{"image", 6, 2, 0, 0, 1, {colour}}, AnimSpec{"depth", 6, 2, 0, 0, 1, {colour}},
                    AnimSpec{"Pick", 6, 2, 0, 0, 1, {colour}}, AnimSpec{"pick", 6, 2, 0, 0, 1, {pick}}});
    SpriteInstance person(*figure, "figure");
    const struct {
        std::int32_t x;
        std::int32_t y;
        bool hit;
    } figure_cases[] = {{0, 0, false}, {1, 0, false}, {2, 0, false}, {3, 0, true}, {5, 0, true},
                        {6, 0, false}, {0, 1, false}, {1, 1, true},  {6, 1, true}, {3, 2, false}};
    for (const auto& c : figure_cases) {
        EXPECT_EQ(ScanFrameAt(person, c.x, c.y), c.hit) << c.x << " " << c.y;
    }
    EXPECT_EQ(person.animation, 0);

    // The scan takes no time argument, so the stamp it leaves on the pick animation comes from the
    // world's clock.
    world_.game_time = 42.0f;
    SpriteInstance hut(*building, "hut");
    // This point tells the planes apart: column 0 of row 0 is clear in the picture but covered in
    // the pick plane. The point (4, 1) below is the reverse.
    EXPECT_TRUE(ScanFrameAt(hut, 1, 0));
    EXPECT_EQ(hut.animation, 3);  // "pick" exactly, not "Pick"
    EXPECT_EQ(building->anims[3]->last_used, 42.0f);
    EXPECT_FALSE(ScanFrameAt(hut, 4, 1));
    EXPECT_FALSE(ScanFrameAt(hut, 0, 0));
    // Without a pick animation a building keeps its animation.
    const auto shed = MakeSprite("shed", 5, {AnimSpec{"image", 6, 2, 0, 0, 1, {colour}}});
    SpriteInstance plain(*shed, "shed");
    EXPECT_TRUE(ScanFrameAt(plain, 4, 0));
    EXPECT_EQ(plain.animation, 0);
}

// The clear row 0 gives nothing. In row 1 the run of 2 ends at x 2 but is followed by a zero byte,
// so it does not count, nor does the empty run itself. The run of 4 then ends at x 6, and the byte
// after it, 0xFD, is non-zero although it already belongs to row 2. The answer is therefore (6,
// 1), where x equals the frame's width and lies one past its last column.
TEST_F(SpriteMotionTest, FirstMarkedPixelIsJustPastTheFirstRunFollowedByANonZeroByte) {
    // Row 0 transparent; row 1: a run followed by an empty run (0), then a
    // run followed by the next row; row 2 would match too.
    const std::vector<std::uint8_t> frame = {0xFA, 2, 7, 7, 0, 4, 7, 7, 7, 7, 0xFD, 3, 1, 1, 1};
    const auto figure = MakeSprite("figure", 3, {AnimSpec{"stand", 6, 3, 0, 0, 1, {frame}}});
    SpriteInstance person(*figure, "figure");
    std::int32_t x = -1;
    std::int32_t y = -1;
    ASSERT_TRUE(FirstMarkedPixel(person, x, y));
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 1);

    const std::vector<std::uint8_t> none = {0xFA, 0xFA, 0xFA};
    const auto building =
        MakeSprite("hut", 5,
                   {AnimSpec{"image", 6, 3, 0, 0, 1, {frame}}, AnimSpec{"depth", 6, 3, 0, 0, 1, {none}},
                    AnimSpec{"burning", 6, 3, 0, 0, 1, {none}}});
    SpriteInstance hut(*building, "hut");
    hut.animation = 2;  // buildings scan their picture
    x = y = -1;
    EXPECT_TRUE(FirstMarkedPixel(hut, x, y));
    EXPECT_EQ(x, 6);
    // As kind 1 the same instance scans its current animation, the fully clear "burning", instead
    // of the picture. On failure the outputs keep what the caller put in them.
    hut.sprite->kind = 1;
    x = y = -1;
    EXPECT_FALSE(FirstMarkedPixel(hut, x, y));
    EXPECT_EQ(x, -1);  // untouched
}

// Two mirror rules apply, and only to directions 1 and 3. Normally the frame flips about its
// origin: offset -5 with width 20 spans -5 to 15, mirrored -15 to 5, so the offset is -15. Kind 4
// animations named exactly "shadow" or "light" instead move as far as the base picture does when
// flipped: its left edge goes from -12 to -18, and -5 - 6 is -11. "Shadow" with a capital gets the
// ordinary rule, and direction 7 is not mirrored.
TEST_F(SpriteMotionTest, DrawOffsetsMirrorTheShadowDirectionsOfKindsFourAndFive) {
    const auto make = [](std::int32_t kind, const char* name) {
        return MakeSprite("s", kind,
                          {AnimSpec{"base", 30, 10, -12, 0, 4, {{}, {}, {}, {}}},
                           AnimSpec{name, 20, 10, -5, 0, 4, {{}, {}, {}, {}}}});
    };
    const struct {
        std::int32_t kind;
        const char* name;
        std::int32_t direction;
        std::int32_t offset;
    } cases[] = {
        {4, "shadow", 0, -5},
        {4, "shadow", 2, -5},
        {4, "shadow", 1, -5 + 24 - 30},
        {4, "light", 3, -5 + 24 - 30},
        {4, "Shadow", 1, -15},
        {5, "roof", 3, -15},
        {5, "roof", 7, -5},
        {1, "shadow", 1, -5},
        {3, "shadow", 3, -5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.name + " " + std::to_string(c.direction));
        const auto sprite = make(c.kind, c.name);
        SpriteInstance instance(*sprite, "s");
        instance.animation = 1;
        instance.direction = c.direction;
        EXPECT_EQ(GetDrawOffsetX(instance), c.offset);
    }
}

TEST_F(SpriteMotionTest, ScreenPointAddsTheTileBiasOfFiguresAndWrapsInSixteenBits) {
    Renderer renderer;
    renderer.width = 800;
    renderer.height = 600;
    renderer.zoomLevel = 1;
    renderer.zoomScale = 1.0f;
    MapView view;
    view.Construct(&renderer);
    view.SetMapSize(4096, 4096);
    view.camera.camera_x = 100;
    view.camera.camera_y = 50;
    object::Grid grid(128, 128, 64);
    const object::WorldPoint at{300.0f, 200.0f, 0.0f};  // map row 100: depth 1600 + offset
    // The row's 1600 plus this offset comes to 0xFFFC, four short of the sixteen-bit limit, so a
    // small addition wraps.
    view.SetDepthOffset(0xFFFC - 1600);
    // The height is written to the very tile under the point, since that is the cell the figure's
    // bias is read from.
    grid.CellAt(grid.PointToTile(at.x, at.y)).height = 0x10;

    const auto figure = MakeSprite("figure", 3, {AnimSpec{"stand", 20, 30, -7, -25, 1, {{}}}});
    const auto flag = MakeSprite("flag", 1, {AnimSpec{"stand", 20, 30, -7, -25, 1, {{}}}});
    SpriteInstance person(*figure, "figure");
    SpriteInstance banner(*flag, "flag");
    // The kind 3 figure ends 0x10 deeper than the kind 1 flag, which is the height set on the
    // cell. The flag ignores that height: its 0x0004 is 0xFFFC plus 8, cut to sixteen bits. The y
    // of 200 counts as map row 100, and the camera and the animation's offsets are then applied.
    EXPECT_EQ(ScreenPointAt(person, at), (ScreenPlacement{300 - 100 - 7, 100 - 50 - 25, 0x0014}));
    EXPECT_EQ(ScreenPointAt(banner, at), (ScreenPlacement{300 - 100 - 7, 100 - 50 - 25, 0x0004}));
    // The box stays in map coordinates, without the camera taken off, and its last two members are
    // the right and bottom edges, not a size.
    EXPECT_EQ(MapBox(banner, at), (IntRect{300 - 7, 100 - 25, 300 - 7 + 20, 100 - 25 + 30}));

    world_.game_time = 3.0f;
    // Gives the same placement as the plain call and also advances the animation, which shows in
    // the stamp.
    const ScreenPlacement stepped = ScreenPointAndStep(person, at, 3.0f);
    EXPECT_EQ(stepped, ScreenPointAt(person, at));
    EXPECT_EQ(figure->anims[0]->last_used, 3.0f);
}

// The depth range runs from the top of the footprint's farthest tile to the bottom of the tile
// under the point, with nearer ground having the larger depth.
TEST_F(SpriteMotionTest, FootprintDepthsGiveTheSlopeAndAZeroExtentDrawsFlat) {
    Renderer renderer;
    MapView view;
    view.Construct(&renderer);
    view.SetMapSize(4096, 4096);
    object::Grid grid(128, 128, 64);
    const object::WorldPoint at = grid.TileCentrePoint(40, 40);
    const FootprintDepths depths = FootprintDepthRange(at, 3, 2);
    const object::TileCoord near_tile = grid.PointToTile(at.x, at.y);
    // A 3 by 2 footprint includes the near tile itself, so the far one is 3 - 1 = 2 steps in
    // direction 6 and 2 - 1 = 1 step in direction 0.
    object::TileCoord far_tile = grid.Neighbour(near_tile.column, near_tile.row, 0);
    far_tile = grid.Neighbour(far_tile.column, far_tile.row, 6);
    far_tile = grid.Neighbour(far_tile.column, far_tile.row, 6);
    EXPECT_EQ(depths.far_depth,
              view.GetDepth(grid.TileToWorld(far_tile.column, far_tile.row, object::kTileTop)));
    EXPECT_EQ(depths.near_depth,
              view.GetDepth(grid.TileToWorld(near_tile.column, near_tile.row, object::kTileBottom)));
    EXPECT_LT(depths.far_depth, depths.near_depth);

    // The slope is the second depth minus the first over the extent, (500 - 100) / 40 = 10, and it
    // keeps its sign. An extent of 0 yields 0 instead of a division by zero.
    EXPECT_EQ(DepthSlopeOf({100, 500}, 40), 10.0f);
    EXPECT_EQ(DepthSlopeOf({500, 100}, 40), -10.0f);
    EXPECT_EQ(DepthSlopeOf({100, 500}, 0), 0.0f);
}

// A frame is placed as the renderer's clip cuts it, in every mode and zoom
// and on and around every edge of the clip area, and only what is let
// through joins the dirty list, as the clip step records it.
TEST(PlaceFrameTest, FramesArePlacedAndRecordedAsTheRendererClipsThem) {
    struct Mode {
        std::uint8_t surfaceMode;
        std::int32_t zoom;
        std::uint8_t drawingWorld;
    };
    const Mode modes[] = {{1, 1, 1}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {0, 2, 1}, {0, 3, 1}};
    int whole = 0;
    int cut = 0;
    for (const Mode& mode : modes) {
        for (std::int32_t y = -8; y <= 60; y += 4) {
            for (std::int32_t x = -8; x <= 60; x += 4) {
                // The middle size has no width, so the empty frame is compared as well.
                for (const auto& [width, height] : {std::pair{6, 5}, std::pair{0, 3}, std::pair{20, 1}}) {
                    auto make = [&](Renderer& renderer) {
                        renderer.clipRect = {4, 8, 40, 30};
                        renderer.surfaceMode = mode.surfaceMode;
                        renderer.zoomLevel = mode.zoom;
                        renderer.drawingWorld = mode.drawingWorld;
                        // Both renderers must record, or the dirty lists would have nothing to
                        // compare.
                        renderer.recordDirty = 1;
                    };
                    Renderer placed;
                    make(placed);
                    // PlaceFrame takes no renderer and finds this one through the global, which is
                    // cleared right after the call so that it never outlives the local object.
                    game::SetRenderer(&placed);
                    const DrawParams params = PlaceFrame(x, y, width, height, 77);
                    game::SetRenderer(nullptr);

                    Renderer clipped;
                    make(clipped);
                    // The clip step changes these in place: the target position, the source's left
                    // and top, then its right and bottom. PlaceFrame reports sizes instead, so the
                    // comparison subtracts: a source from 4 to 6 is a visible width of 2.
                    std::int32_t v[6] = {x, y, 0, 0, width, height};
                    const bool visible = clipped.ClipAndMarkDirty(v[0], v[1], v[2], v[3], v[4], v[5]);
                    const std::string where = "mode " + std::to_string(mode.surfaceMode) + "/" +
                                              std::to_string(mode.zoom) + "/" + std::to_string(mode.drawingWorld) +
                                              " at " + std::to_string(x) + "," + std::to_string(y) + " size " +
                                              std::to_string(width) + "x" + std::to_string(height);
                    ASSERT_EQ(params.visible, visible) << where;
                    EXPECT_EQ(params.depth, 77) << where;
                    EXPECT_EQ(placed.dirtyRects, clipped.dirtyRects) << where;
                    // For a frame that is not visible only the flag, the depth and the dirty list
                    // are compared, and the other members are left unchecked.
                    if (!visible) {
                        continue;
                    }
                    EXPECT_EQ((std::vector<std::int32_t>{params.x, params.y, params.src_x, params.src_y,
                                                         params.vis_width, params.vis_height}),
                              (std::vector<std::int32_t>{v[0], v[1], v[2], v[3], v[4] - v[2], v[5] - v[3]}))
                        << where;
                    ++(params.src_x == 0 && params.src_y == 0 && params.vis_width == width &&
                               params.vis_height == height
                           ? whole
                           : cut);
                }
            }
        }
    }
    // Guards the sweep itself: if nearly everything were rejected, the comparisons above would
    // pass without testing whole or cut frames.
    EXPECT_GT(whole, 100);
    EXPECT_GT(cut, 100);
}

}  // namespace
}  // namespace tdm::render
