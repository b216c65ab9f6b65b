// Sprite instances drawn through the blit layer, seen at the kernels.
#include "render/map/SpriteDraw.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "context/GameContext.h"
#include "object/Grid.h"
#include "object/fakes/FakeWorld.h"
#include "render/Renderer.h"
#include "render/fakes/RecordingBlitKernels.h"
#include "render/map/MapView.h"
#include "render/map/MemorySprites.h"
#include "render/sprite/PaletteModifiers.h"
#include "render/sprite/SpriteObserver.h"
#include "render/sprite/SpriteScene.h"

namespace tdm::render {
namespace {

using fakes::KernelCall;
using test::AnimSpec;
using test::MakeSprite;
using test::SolidFrame;

using Block = std::array<std::int64_t, 9>;

// Values the tests expect in the mode field of a recorded kernel call. They have to match the
// numbers the blit layer passes down, so renumbering there breaks the tables below.
constexpr std::int32_t kOrdinary = 0;
constexpr std::int32_t kKeyline = 1;
constexpr std::int32_t kFlat = 2;
constexpr std::int32_t kSelect = 3;

// Four animations of 10 x 6 frames: two plain ones, "shadow" and "LightMap".
std::vector<AnimSpec> FourAnimations() {
    // The order is part of the contract, because the test cases pick an animation by index: 0 and
    // 1 are the plain ones, 2 is "shadow" and 3 is "LightMap". Each has one direction and one
    // frame, with a hot spot of (-5, -6), so world draws land 5 left of and 6 above their point.
    std::vector<AnimSpec> out;
    for (const char* name : {"image", "depth", "shadow", "LightMap"}) {
        out.push_back(AnimSpec{name, 10, 6, -5, -6, 1, {SolidFrame(10, 6, 3)}});
    }
    return out;
}

// An 800 x 600 renderer (fields only: the kernels are recorded), the world
// clock and a map view over the flat 4096 x 4096 map with the camera at
// (1000, 800).
class SpriteDrawTest : public ::testing::Test {
protected:
    // The renderer's size, clip and zoom are filled in before the view is constructed over it.
    // With this camera a ground point (x, y) shows at (x - 1000, y / 2 - 800), which is where the
    // expected screen positions below come from.
    SpriteDrawTest() {
        renderer_.width = 800;
        renderer_.height = 600;
        renderer_.clipRect = {0, 0, 800, 600};
        SetZoom(1);
        game::SetRenderer(&renderer_);
        object::SetWorldServices(&world_);
        view_.Construct(&renderer_);
        view_.SetMapSize(4096, 4096);
        view_.camera.camera_x = 1000;
        view_.camera.camera_y = 800;
    }
    // The destructor body runs before the members are destroyed, so the process-wide pointers to
    // the world and the renderer are cleared while both objects still exist.
    ~SpriteDrawTest() override {
        object::SetWorldServices(nullptr);
        game::SetRenderer(nullptr);
    }

    // Level and scale are two separate fields of the renderer and have to be changed together:
    // level 0 is scale 2, level 1 is scale 1 and level 2 is scale 0.5. Any other level also gets
    // scale 1.
    void SetZoom(std::int32_t level) {
        renderer_.zoomLevel = level;
        renderer_.zoomScale = level == 0 ? 2.0f : level == 2 ? 0.5f : 1.0f;
    }

    Renderer renderer_;
    object::fakes::FakeWorld world_;
    MapView view_;
    // Records kernel calls instead of drawing pixels. Each Take() hands over the calls made since
    // the previous one, so a test must take after each draw it wants to judge on its own.
    fakes::RecordingBlitKernels kernels_;
};

TEST_F(SpriteDrawTest, ScreenDrawsTakeTheRouteOfTheirKindAnimationTargetAndZoom) {
    // One row per route. At zoom 2 kinds 3 and 12 and the shadow of kind 5 are halved, while the
    // shadow of kind 4 is not. Kind 12 draws flat with 258 added to the depth, the top kernels
    // record depth 0 whatever depth was passed, and kinds 7, 11 and 13 reach no kernel.
    const struct {
        std::int32_t kind;
        std::int32_t animation;
        std::int32_t zoom;
        const char* kernel;  // null: nothing drawn
        // A value of -1 means the mode is not compared for that row.
        std::int32_t mode;
        bool half;
        bool translucent;
        std::int32_t depth;
    } cases[] = {
        {1, 0, 1, "BlitRleTop32", -1, false, false, 0},
        {2, 0, 1, "BlitRleType2", -1, false, false, 0},
        {3, 0, 1, "BlitRleDepth32", kOrdinary, false, false, 0x1234},
        {3, 0, 2, "BlitRleDepth32", kOrdinary, true, false, 0x1234},
        {4, 2, 1, "BlitShadow32", -1, false, false, 0x1234},
        {4, 2, 2, "BlitShadow32", -1, false, false, 0x1234},
        {5, 0, 2, "BlitRleTop32", -1, false, false, 0},
        {5, 1, 0, "BlitRleTop32", -1, false, false, 0},
        {5, 3, 2, "BlitRleTop32", -1, false, false, 0},  // "LightMap"
        {5, 2, 0, "BlitShadow32", -1, false, false, 0x1234},
        {5, 2, 1, "BlitShadow32", -1, false, false, 0x1234},
        {5, 2, 2, "BlitShadow32", -1, true, false, 0x1234},
        {6, 0, 1, "BlitRleTop32", -1, false, true, 0},
        {7, 0, 1, nullptr, 0, false, false, 0},
        {11, 0, 1, nullptr, 0, false, false, 0},
        {12, 0, 1, "BlitRleDepth32", kFlat, false, false, 0x1234 + 258},
        {12, 0, 2, "BlitRleDepth32", kFlat, true, false, 0x1234 + 258},
        {13, 0, 1, nullptr, 0, false, false, 0},
    };
    // Serves as an identity: the test compares the address the kernel received, never the colours.
    const std::uint16_t other_palette[256] = {};
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " animation " + std::to_string(c.animation) +
                     " zoom " + std::to_string(c.zoom));
        SetZoom(c.zoom);
        const auto sprite = MakeSprite("s", c.kind, FourAnimations());
        SpriteInstance instance(*sprite, "s");
        instance.animation = c.animation;
        // Set anew for each case because a draw uses the override up. The check after the draw
        // also runs for the kinds that draw nothing, so the override is dropped there too and
        // can't leak into a later draw.
        instance.palette_override = other_palette;
        // The arguments after the position are a part of the frame: offset (1, 2), size 7 x 3,
        // then the depth. The kernel gets that part as edges, so right is 1 + 7 = 8 and bottom is
        // 2 + 3 = 5.
        DrawScreen(instance, 100, 50, 1, 2, 7, 3, 0x1234);
        EXPECT_EQ(instance.palette_override, nullptr);
        const std::vector<KernelCall> calls = kernels_.Take();
        if (c.kernel == nullptr) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_EQ(calls.size(), 1u);
        const KernelCall& call = calls[0];
        EXPECT_EQ(call.kernel, c.kernel);
        // The block reads: row pitch of the target, x, y, frame width, frame height, then clip
        // left, top, right and bottom. The position stays (100, 50) even though the clip starts
        // inside the frame.
        EXPECT_EQ(call.block, (Block{800, 100, 50, 10, 6, 1, 2, 8, 5}));
        EXPECT_EQ(call.source, SpriteAnim::GetFramePixels(*sprite->anims[c.animation], 0, 0));
        if (c.mode >= 0) {
            EXPECT_EQ(call.mode, c.mode);
        }
        EXPECT_EQ(call.half, c.half);
        EXPECT_EQ(call.translucent, c.translucent);
        EXPECT_EQ(call.depth, c.depth);
        // People's select draw hands the kernel the frame's run index.
        const RleRunIndex* runs =
            c.kind == 3 ? SpriteAnim::GetFrameRuns(*sprite->anims[c.animation], 0, 0) : nullptr;
        EXPECT_EQ(call.runs, runs);
        // Guards the comparison above: without it, a sprite whose runs were never indexed would
        // pass for kind 3 with null equal to null.
        EXPECT_EQ(runs != nullptr, c.kind == 3);
        // The shadow kernel's palette is left unchecked; the other kernels must receive the
        // override.
        if (std::string(c.kernel) != "BlitShadow32") {
            EXPECT_EQ(call.palette, other_palette);  // the override of this one draw
        }
    }
}

// The cases fix a precedence: a mark beats the keyline, and the keyline shows at zoom 1 but falls
// back to the ordinary mode at zoom 2. Halving depends on the zoom alone. The row parameter is the
// animation's vertical hot spot, -6 here.
TEST_F(SpriteDrawTest, PeopleDrawWithTheirMarkAndKeylineAndTheirHotSpotAsRowParameter) {
    const auto sprite = MakeSprite("guest", 3, FourAnimations());
    const struct {
        std::uint8_t mark;
        std::uint8_t keyline;
        std::int32_t zoom;
        std::int32_t mode;
        bool half;
    } cases[] = {{0, 0, 1, kOrdinary, false},
                 {0, 1, 1, kKeyline, false},
                 {0, 1, 2, kOrdinary, true},
                 {1, 1, 1, kSelect, false},
                 {1, 0, 2, kSelect, true}};
    for (const auto& c : cases) {
        SetZoom(c.zoom);
        SpriteInstance instance(*sprite, "guest");
        instance.mark = c.mark;
        instance.keyline = c.keyline;
        DrawScreen(instance, 0, 0, 0, 0, 10, 6, 77);
        const std::vector<KernelCall> calls = kernels_.Take();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].mode, c.mode) << int{c.mark} << int{c.keyline} << c.zoom;
        EXPECT_EQ(calls[0].half, c.half);
        EXPECT_EQ(calls[0].row_parameter, -6);
    }
}

TEST_F(SpriteDrawTest, ASurfaceDrawLandsRelativeToTheSurfaceOrigin) {
    // The surface gets its own size and an origin of (100, 50), so a draw at (130, 70) must land
    // at (130 - 100, 70 - 50) = (30, 20) with the surface's pitch of 200, through the 16-bit
    // kernel instead of a 32-bit one.
    const std::int32_t surface = renderer_.CreateSurface(200, 100);
    renderer_.SetTarget(surface);
    renderer_.SetSurfaceOrigin(surface, 100, 50);
    renderer_.surfaceMode = 1;
    const auto sprite = MakeSprite("icon", 1, FourAnimations());
    SpriteInstance instance(*sprite, "icon");
    // Zeroed right before the draw, so the check below tells what this draw does to the flag and
    // not what the setup did.
    renderer_.dirty = 0;
    DrawScreen(instance, 130, 70, 0, 0, 10, 6, 0);
    const std::vector<KernelCall> calls = kernels_.Take();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kernel, "BlitRle16");
    EXPECT_EQ(calls[0].destination, renderer_.Surface(surface)->pixels.data());
    EXPECT_EQ(calls[0].block, (Block{200, 30, 20, 10, 6, 0, 0, 10, 6}));
    EXPECT_EQ(renderer_.dirty, 0);
    EXPECT_EQ(renderer_.Surface(surface)->clear, 0);
}

TEST_F(SpriteDrawTest, WorldDrawsStepOffScreenAndScreenDrawsDoNot) {
    // Eight frames in one direction, so the loop wraps at 8 and the frame number shows how far the
    // clock has carried the animation.
    AnimSpec walk{"walk_normal", 10, 20, -5, -20, 1, {}};
    for (int i = 0; i < 8; ++i) {
        walk.frames.push_back(SolidFrame(10, 20, static_cast<std::uint8_t>(i)));
    }
    const auto sprite = MakeSprite("walker", 3, {walk});
    object::Grid grid(128, 128, 64);
    // Seen by the camera at (1400 - 1000, 2200 / 2 - 800) = (400, 300); the hot spot then moves
    // the frame's corner to (395, 280).
    const object::WorldPoint on{1400.0f, 2 * 1100.0f, 0.0f};
    // A height of 3 on the cell under the point must show up in the depth: the draw adds this 3
    // and a fixed 8 to the view's own depth.
    grid.CellAt(grid.PointToTile(on.x, on.y)).height = 3;
    SpriteInstance instance(*sprite, "walker");

    EXPECT_TRUE(DrawAtWorld(instance, on, 1.0f));
    std::vector<KernelCall> calls = kernels_.Take();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].block[1], 400 - 5);
    EXPECT_EQ(calls[0].block[2], 300 - 20);
    EXPECT_EQ(calls[0].depth, view_.GetDepth(on) + 3 + 8);
    EXPECT_EQ(instance.frame, 2);  // 18 frames in, 8 frames a loop

    // Seen at (-900, -750), far outside the screen. The blit is skipped but the animation still
    // advances: at time 1.1 it is 19 whole frames in, and 19 mod 8 is 3.
    const object::WorldPoint off{100.0f, 100.0f, 0.0f};
    EXPECT_TRUE(DrawAtWorld(instance, off, 1.1f));
    EXPECT_TRUE(kernels_.Take().empty());
    EXPECT_EQ(instance.frame, 3);
    // The time jumps back to 0 here and the draw answers false. The start time and frame are then
    // set by hand, so that the screen draws below begin from a known state.
    EXPECT_FALSE(DrawAtWorld(instance, off, 0.0f));

    instance.start_time = 0.0f;
    instance.frame = 0;
    // Unlike the world draw, a screen draw that is wholly outside leaves the frame where it was,
    // here at 0 although the time is 1.0.
    DrawAtScreen(instance, -50, -50, 0, 1.0f);
    EXPECT_TRUE(kernels_.Take().empty());
    EXPECT_EQ(instance.frame, 0);
    // Screen draws take the position as the frame's corner, with no hot spot applied. From (795,
    // 595) there are 5 columns and 5 rows left on an 800 x 600 screen, hence the clip (0, 0, 5, 5)
    // on a 10 x 20 frame.
    DrawAtScreen(instance, 795, 595, 9, 1.0f);  // a corner shows
    calls = kernels_.Take();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].block, (Block{800, 795, 595, 10, 20, 0, 0, 5, 5}));
    EXPECT_EQ(calls[0].depth, 9);
    EXPECT_EQ(instance.frame, 2);
}

// Over a slope, a world draw is placed and given its depth by the terrain
// height under its point (the screen point and the depth read it once).
TEST_F(SpriteDrawTest, WorldDrawsOverTerrainTakeTheHeightUnderTheirPoint) {
    class Slope : public MapTerrain {
    public:
        bool Samples(TerrainSamples& out) const override {
            // Hands out a pointer into this object's own vector, so the object must outlive every
            // use the view makes of it.
            out = {4, 4, samples.data(), 0.5f};
            return true;
        }
        std::vector<std::uint8_t> samples{0, 40, 80, 120, 10, 50, 90, 130, 20, 60, 100, 140, 30, 70, 110, 150};
    };
    const Slope slope;
    view_.SetTerrain(&slope);
    AnimSpec walk{"walk_normal", 10, 20, -5, -20, 1, {SolidFrame(10, 20, 1)}};
    const auto sprite = MakeSprite("walker", 3, {walk});
    SpriteInstance instance(*sprite, "walker");
    const object::WorldPoint on{1400.0f, 2 * 1100.0f, 0.0f};
    double height = 0.0;
    const object::ScreenPoint screen = view_.WorldToScreenWithHeight(on, height);
    ASSERT_GE(height, 8.0);  // high enough to move the figure and its depth
    EXPECT_TRUE(DrawAtWorld(instance, on, 1.0f));
    const std::vector<KernelCall> calls = kernels_.Take();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].block[1], screen.x - 5);
    EXPECT_EQ(calls[0].block[2], screen.y - 20);
    // This test makes no grid, so no cell height is added and the fixed 8 stands alone over the
    // view's depth, which already includes the terrain.
    EXPECT_EQ(calls[0].depth, view_.GetDepth(on) + 8);
    // Takes the view off the local slope before it goes out of scope. The check that follows uses
    // the flat view to prove that the terrain really changed the recorded depth.
    view_.SetTerrain(nullptr);
    EXPECT_NE(view_.GetDepth(on) + 8, calls[0].depth);
}

TEST_F(SpriteDrawTest, ToneValuesOfOneAndZeroKeepTheInstancesOwnPalette) {
    PaletteModifierTable table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = static_cast<std::uint16_t>(0x8000 | i);
    }
    PaletteModifiers::SetTable(&table);
    // Eleven palettes, so that index 10, chosen below, exists and differs from the default one.
    const auto sprite = MakeSprite("guest", 3, FourAnimations(), 11);
    sprite->tone_group = 1;
    SpriteInstance instance(*sprite, "guest");
    instance.palette = 10;
    const object::WorldPoint on{1400.0f, 2 * 1100.0f, 0.0f};

    // Tone values 1 and 0 are the neutral pair: the kernel gets the sprite's own palette 10. With
    // 1.5 in the next draw it gets the shared scratch palette instead, and the instance's override
    // is empty again afterwards.
    DrawAtWorldEx(instance, on, 1.0f, 1.0f, 0.0f);
    std::vector<KernelCall> calls = kernels_.Take();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].palette, sprite->palettes[10].data());

    DrawAtWorldEx(instance, on, 1.0f, 1.5f, 0.0f);
    calls = kernels_.Take();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].palette, PaletteModifiers::ScratchPalette(table));
    EXPECT_EQ(instance.palette_override, nullptr);

    // Off screen the tinted palette is not kept for a later draw.
    DrawAtWorldExFlag(instance, {10.0f, 10.0f, 0.0f}, 1.0f, 0.5f, 0.0f, 1);
    EXPECT_TRUE(kernels_.Take().empty());
    EXPECT_EQ(instance.palette_override, nullptr);
    // The table is a local of this test, so the shared pointer to it is dropped before it goes out
    // of scope.
    PaletteModifiers::SetTable(nullptr);
}

TEST_F(SpriteDrawTest, BuildingsDrawTheirDepthPlaneOverTheFootprintAndAZeroExtentDrawsFlat) {
    object::Grid grid(128, 128, 64);
    std::vector<AnimSpec> anims;
    for (const char* name : {"image", "depth"}) {
        anims.push_back(AnimSpec{name, 40, 30, -20, -30, 2, {SolidFrame(40, 30, 5), SolidFrame(40, 30, 6)}});
    }
    // The extents are packed one byte per direction, lowest byte first: 40 << 8 gives 0 for
    // direction 0 and 40 for direction 1.
    const auto sprite = MakeSprite("hut", 5, anims, 1, 40 << 8);  // direction 0: 0, direction 1: 40
    const object::WorldPoint at = grid.TileCentrePoint(40, 36);
    const FootprintDepths depths = FootprintDepthRange(at, 2, 2);
    // Needed for the cases to mean anything: with an empty range the slope would be 0 and look the
    // same as the flat case.
    ASSERT_GT(depths.near_depth, depths.far_depth);
    // The depth gained per unit of extent: starting at the far depth, 40 units climb exactly to
    // the near depth. An extent of 0 has no slope and is expected as scale 0.
    const float slope = static_cast<float>(depths.near_depth - depths.far_depth) / 40.0f;

    const struct {
        std::int32_t direction;
        std::int32_t zoom;
        bool translucent;
        float scale;
        bool half;
    } cases[] = {{0, 1, false, 0.0f, false},
                 {1, 1, false, slope, false},
                 {1, 1, true, slope, false},
                 {1, 2, true, slope, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction * 10 + c.zoom);
        SetZoom(c.zoom);
        SpriteInstance hut(*sprite, "hut");
        // Deliberately wrong start values, frame 3 being past the single frame of each direction.
        // The preview has to set both back to 0, then draw animation 0 with animation 1 as its
        // depth plane.
        hut.animation = 1;
        hut.frame = 3;
        hut.direction = c.direction;
        DrawPreview(hut, at, 2, 2, c.translucent);
        EXPECT_EQ(hut.animation, 0);
        EXPECT_EQ(hut.frame, 0);
        const std::vector<KernelCall> calls = kernels_.Take();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].kernel, "BlitRleHeight32");
        EXPECT_EQ(calls[0].source, SpriteAnim::GetFramePixels(*sprite->anims[0], 0, c.direction));
        EXPECT_EQ(calls[0].second, SpriteAnim::GetFramePixels(*sprite->anims[1], 0, c.direction));
        EXPECT_EQ(calls[0].palette, sprite->palettes[0].data());
        EXPECT_EQ(calls[0].depth, depths.far_depth);
        EXPECT_EQ(calls[0].scale, c.scale);
        EXPECT_EQ(calls[0].translucent, c.translucent);
        EXPECT_EQ(calls[0].half, c.half);
    }
}

TEST_F(SpriteDrawTest, ConstructionPreviewsCutTheirRowsByTheFraction) {
    object::Grid grid(128, 128, 64);
    std::vector<AnimSpec> anims;
    for (const char* name : {"image", "depth"}) {
        anims.push_back(AnimSpec{name, 40, 30, -20, -30, 1, {SolidFrame(40, 30, 5)}});
    }
    const auto sprite = MakeSprite("hut", 5, anims, 1, 40);
    const object::WorldPoint at = grid.TileCentrePoint(40, 36);
    SpriteInstance hut(*sprite, "hut");
    const object::ScreenPoint screen = view_.WorldToScreen(at);
    const std::int32_t top = screen.y - 30;

    // From the top, trunc((1 - fraction) * 30) rows stay: 0.3f lies just above 0.3, giving 20.99
    // and so 20, while 0.7f lies just below 0.7 and gives 9. From the bottom the last
    // trunc(fraction * 30) rows stay, 9 or 20, so the clip starts at 21 or 10 and y moves down by
    // the same amount.
    const struct {
        float fraction;
        bool from_bottom;
        std::int64_t y;
        std::int64_t clip_top;
        std::int64_t clip_bottom;
    } cases[] = {{0.3f, false, top, 0, 20},      {0.7f, false, top, 0, 9},  {0.3f, true, top + 21, 21, 30},
                 {0.7f, true, top + 10, 10, 30}, {0.0f, false, top, 0, 30}, {1.0f, true, top, 0, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fraction) + (c.from_bottom ? " from the bottom" : " from the top"));
        DrawPreviewAt(hut, at, 1, 1, c.fraction, c.from_bottom);
        const std::vector<KernelCall> calls = kernels_.Take();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].block[2], c.y);
        EXPECT_EQ(calls[0].block[6], c.clip_top);
        EXPECT_EQ(calls[0].block[8], c.clip_bottom);
        EXPECT_FALSE(calls[0].translucent);
    }
    DrawPreviewAt(hut, at, 1, 1, 1.0f, false);  // nothing left to show
    EXPECT_TRUE(kernels_.Take().empty());

    // Other kinds draw trunc((c - 1) H) rows: none for the fractions 0 to 1.
    const auto figure = MakeSprite("crate", 3, FourAnimations());
    SpriteInstance crate(*figure, "crate");
    // With H = 6 the fraction 0.5 gives -3 rows and 1.0 gives 0, so neither reaches a kernel. The
    // fraction 1.5 further down gives 3 rows, at a depth 16 above the view's where DrawAtWorld
    // adds 8.
    DrawPreviewAt(crate, at, 1, 1, 0.5f, false);
    DrawPreviewAt(crate, at, 1, 1, 1.0f, false);
    EXPECT_TRUE(kernels_.Take().empty());
    DrawPreviewAt(crate, at, 1, 1, 1.5f, false);
    const std::vector<KernelCall> calls = kernels_.Take();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].block[8], 3);
    EXPECT_EQ(calls[0].depth, view_.GetDepth(at) + 16);
}

// Records the draws the sprite observer hears of.
class DrawLog : public SpriteObserver {
public:
    // The observer slot holds one pointer and is emptied, not restored, on destruction, so two
    // logs must not overlap.
    DrawLog() { SetSpriteObserver(this); }
    ~DrawLog() override { SetSpriteObserver(nullptr); }
    void SpriteCreated(std::int32_t, std::string_view, SpriteInstance&) override {}
    // The prefix records which of the two callbacks fired, so the test can tell the routes apart
    // and would notice a draw reported through both.
    void SpriteDrawn(SpriteInstance&, std::int32_t x, std::int32_t y, std::int32_t, float) override {
        lines.push_back("drawn " + std::to_string(x) + " " + std::to_string(y));
    }
    void SpriteDrawnEx(SpriteInstance&, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t,
                       std::int32_t, std::int32_t, std::int32_t) override {
        lines.push_back("ex " + std::to_string(x) + " " + std::to_string(y));
    }
    std::vector<std::string> lines;
};

TEST_F(SpriteDrawTest, TheObserverHearsScreenDrawsOnceEach) {
    DrawLog log;
    const auto sprite = MakeSprite("icon", 1, FourAnimations());
    SpriteInstance instance(*sprite, "icon");
    DrawAtScreen(instance, 10, 20, 0, 1.0f);
    DrawScreen(instance, 30, 40, 0, 0, 10, 6, 0);
    DrawAtWorld(instance, {1400.0f, 2200.0f, 0.0f}, 1.0f);
    // The world draw is reported through the extended callback with the hot spot already applied:
    // (400 - 5, 300 - 6) = (395, 294).
    EXPECT_EQ(log.lines, (std::vector<std::string>{"drawn 10 20", "ex 30 40", "ex 395 294"}));
}

TEST_F(SpriteDrawTest, TheObjectCoresCallsReachTheMapViewsScene) {
    const std::vector<std::vector<std::uint8_t>> frames(8, SolidFrame(10, 6, 4));
    const auto sprite = MakeSprite("walker", 3, {AnimSpec{"walk", 10, 6, -5, -6, 8, frames}});
    SpriteInstance instance(*sprite, "walker");
    // Calling through the object core's base type checks the path game objects use, which reaches
    // the drawing code by way of the registered scene.
    object::SpriteInstance& core = instance;
    EXPECT_TRUE(core.DrawAtWorld(1400.0f, 2200.0f, 0.0f, 1.0f));
    EXPECT_EQ(kernels_.Take().size(), 1u);
    // Of the eight directions 0 faces up the screen, so a vector pointing right is a quarter turn
    // on, direction 2.
    EXPECT_EQ(core.SetFacingFromVector(1.0f, 0.0f), 2);
    core.FaceTowards({1400.0f, 2100.0f, 0.0f}, {1400.0f, 2200.0f, 0.0f});  // up the screen
    EXPECT_EQ(core.FacingDirection(), 0);
    EXPECT_TRUE(core.ScanFrameAt(3, 2));
    EXPECT_FALSE(core.ScanFrameAt(0, 2));
    // The person's pick anchor: the frame's draw offset and first marked
    // pixel through the scene, the animation's vertical hot spot.
    EXPECT_EQ(core.DrawOffsetX(), GetDrawOffsetX(instance));
    EXPECT_EQ(core.AnimationOffsetY(), -6);
    // The two pairs start from different values, so they can match below only if the calls really
    // wrote the same pixel.
    std::int32_t mark_x = -1;
    std::int32_t mark_y = -1;
    std::int32_t direct_x = -2;
    std::int32_t direct_y = -2;
    EXPECT_EQ(core.FirstMarkedPixel(mark_x, mark_y), FirstMarkedPixel(instance, direct_x, direct_y));
    EXPECT_EQ(mark_x, direct_x);
    EXPECT_EQ(mark_y, direct_y);

    // From here on there is no scene. Draws answer false and reach no kernel, and the offset that
    // needs the scene is 0.
    view_.Destroy();
    EXPECT_EQ(GetSpriteScene(), nullptr);
    EXPECT_FALSE(core.DrawAtWorld(1400.0f, 2200.0f, 0.0f, 1.0f));
    EXPECT_TRUE(kernels_.Take().empty());
    EXPECT_EQ(core.SetFacingFromVector(0.0f, 1.0f), 0);  // no scene: the facing stays
    EXPECT_EQ(core.DrawOffsetX(), 0);
    EXPECT_EQ(core.AnimationOffsetY(), -6);  // the animation's own, scene or not
    // Recognisable values, to show that a failed lookup leaves the caller's variables untouched.
    mark_x = 7;
    mark_y = 8;
    EXPECT_FALSE(core.FirstMarkedPixel(mark_x, mark_y));
    EXPECT_EQ(mark_x, 7);
    EXPECT_EQ(mark_y, 8);
}

}  // namespace
}  // namespace tdm::render
