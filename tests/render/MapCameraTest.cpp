// The map view's camera by its own rules: scroll velocity, clamping, the
// even camera, decay and scripted moves.
#include "render/MapCamera.h"

#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace tdm::render {
namespace {

// Only the map and screen sizes are set here; position, velocity and lock state keep MapCamera's
// defaults, so a test that needs a starting place sets it itself.
MapCamera ViewOf(std::int32_t screen_width, std::int32_t screen_height) {
    MapCamera camera;
    camera.map_width = 4096;
    camera.map_height = 4096;
    camera.screen_width = screen_width;
    camera.screen_height = screen_height;
    return camera;
}

TEST(MapCameraTest, ScrollVelocityIsHeldToSixtyAndRemembersRealInputs) {
    MapCamera camera;
    camera.AddScrollVelocity(100.0f, -100.0f);
    EXPECT_EQ(camera.velocity_x, 60.0f);
    EXPECT_EQ(camera.velocity_y, -60.0f);
    EXPECT_EQ(camera.last_input_x, 100.0f);
    EXPECT_EQ(camera.last_input_y, -100.0f);
    camera.AddScrollVelocity(0.0f, 1e-8f);  // below 2^-23: not an input
    EXPECT_EQ(camera.velocity_x, 60.0f);
    EXPECT_EQ(camera.velocity_y, -60.0f);
    EXPECT_EQ(camera.last_input_x, 100.0f);
    EXPECT_EQ(camera.last_input_y, -100.0f);
    // A NaN does not survive the clamp: it falls to the low bound, so the x velocity ends at -60
    // and not at NaN.
    camera.AddScrollVelocity(std::numeric_limits<float>::quiet_NaN(), -90.0f);
    EXPECT_EQ(camera.velocity_x, -60.0f);
    camera.StopScroll();
    EXPECT_EQ(camera.velocity_x, 0.0f);
    EXPECT_EQ(camera.velocity_y, 0.0f);
    camera.LockCamera();
    EXPECT_EQ(camera.locked, 1);
    camera.UnlockCamera();
    EXPECT_EQ(camera.locked, 0);
}

TEST(MapCameraTest, LimitsFollowTheZoomLevel) {
    // With this 800 x 560 screen the expected limits take off half the screen at level 0, the
    // whole at 1 and twice the screen at 2, then a margin of 64 across and 32 down. Level 0 gives
    // 4096 - 400 - 64 = 3632 and 4096 - 280 - 32 = 3784.
    const MapCamera camera = ViewOf(800, 560);
    const struct {
        std::int32_t zoom;
        bool ok;
        IntPair limit;
    } cases[] = {
        {0, true, {4096 - 400 - 64, 4096 - 280 - 32}},
        {1, true, {4096 - 800 - 64, 4096 - 560 - 32}},
        {2, true, {4096 - 1600 - 64, 4096 - 1120 - 32}},
        {3, false, {7, 7}},
        {-1, false, {7, 7}},
    };
    for (const auto& c : cases) {
        // The sevens are a marker: a refused zoom level must leave the caller's pair as it was.
        IntPair limit{7, 7};
        EXPECT_EQ(CameraLimits(camera, c.zoom, limit), c.ok) << c.zoom;
        EXPECT_EQ(limit, c.limit) << c.zoom;
    }
    MapCamera free = camera;
    free.camera_x = -500;
    free.exact_x = -500.0f;
    ClampCamera(free, 3);  // no limits: nothing is clamped
    EXPECT_EQ(free.camera_x, -500);
    EXPECT_EQ(free.exact_x, -500.0f);

    // The integer and the exact position are clamped separately. At level 2 the right limit is
    // 2432, so 5000 and 5000.5 both come down to it; y = 0 is raised to the low margin 32, and the
    // NaN lands on that low bound as well.
    MapCamera clamped = camera;
    clamped.camera_x = 5000;
    clamped.camera_y = 0;
    clamped.exact_x = 5000.5f;
    clamped.exact_y = std::numeric_limits<float>::quiet_NaN();
    ClampCamera(clamped, 2);
    EXPECT_EQ(clamped.camera_x, 4096 - 1600 - 64);
    EXPECT_EQ(clamped.camera_y, 32);
    EXPECT_EQ(clamped.exact_x, static_cast<float>(4096 - 1600 - 64));
    EXPECT_EQ(clamped.exact_y, 32.0f);
    EXPECT_EQ(ClampInt(5, 10, 0), 10);  // the low bound is tested first
    EXPECT_EQ(ClampInt(5, 0, 3), 3);
}

TEST(MapCameraTest, FreeCameraScrollsStaysEvenAndDecaysToRest) {
    // Screen 801 wide: the right limit 4096 - 801 - 64 = 3231 is odd.
    MapCamera camera = ViewOf(801, 560);
    const RendererSize renderer{801, 600, 1, 1.0f, 40};
    // The start x of 3300 is already past the limit, so x is pinned in each frame below while y,
    // starting at 100, is free to scroll.
    SetCameraOrigin(camera, 1, 3300.0f, 100.0f);
    camera.AddScrollVelocity(1.0f, 1.0f);
    // Clearing forgets the inputs but not the velocity. Without this call the axes would count as
    // driven and would not decay.
    camera.ClearScrollInputs();
    // Four frames still in motion, then the frame whose speed falls to 0.03125 and counts as rest,
    // then one frame at rest.
    const std::vector<std::uint8_t> redraws = {1, 1, 1, 1, 0, 0};
    for (std::size_t frame = 0; frame < redraws.size(); ++frame) {
        const CameraFrame out = UpdateCameraStep(camera, renderer, 0.0f);
        EXPECT_EQ(out.moved, 1);
        EXPECT_EQ(out.redraw, redraws[frame]) << frame;
        EXPECT_EQ(camera.camera_x % 2, 0);
        EXPECT_EQ(camera.camera_y % 2, 0);
        EXPECT_EQ(camera.camera_x, 3232);  // the odd limit, raised by one
        // The centre is the camera plus half the renderer's size, truncated: 801 / 2 = 400. The
        // height is the renderer's 600, not the view's 560, hence 300 and not 280.
        EXPECT_EQ(out.centre_x, 3232 + 400);
        EXPECT_EQ(out.centre_y, camera.camera_y + 300);
    }
    // 1.0 halves each frame: 0.5, 0.25, 0.125, 0.0625 still move; 0.03125 stops.
    EXPECT_EQ(camera.velocity_x, 0.0f);
    EXPECT_EQ(camera.velocity_y, 0.0f);

    // With an input this frame the axis keeps its speed.
    camera.AddScrollVelocity(0.0f, 8.0f);
    UpdateCameraStep(camera, renderer, 0.0f);
    EXPECT_EQ(camera.velocity_y, 8.0f);
    camera.ClearScrollInputs();
    UpdateCameraStep(camera, renderer, 0.0f);
    EXPECT_EQ(camera.velocity_y, 4.0f);
}

TEST(MapCameraTest, MovesJumpOrGlideToTheirTargetAndUnlock) {
    MapCamera camera = ViewOf(800, 560);
    const RendererSize renderer{800, 600, 1, 1.0f, 40};
    // The field has no height data, so the expected row comes from the point alone: 3000 / 2 =
    // 1500.
    const HeightField flat{4096, 4096, nullptr, 0, 0, 0.0f};
    SetCameraOrigin(camera, 1, 1000.0f, 1000.0f);
    camera.camera_x = 1000;
    camera.camera_y = 1000;
    // Point (2400, 3000): row 1500, target (2400 - 400, 1500 - 300).
    EXPECT_TRUE(StartCameraMove(camera, renderer, flat, 2400.0f, 3000.0f, 0.0f, 5.0f));
    // A duration of 0 is a jump: the call returns true with the exact position already on the
    // target and the camera unlocked.
    EXPECT_EQ(camera.exact_x, 2000.0f);
    EXPECT_EQ(camera.exact_y, 1200.0f);
    EXPECT_EQ(camera.locked, 0);

    SetCameraOrigin(camera, 1, 1000.0f, 1000.0f);
    camera.velocity_x = 5.0f;
    // A duration of 2 from time 5 ends at time 7, so 6.0 below is halfway, 5.5 a quarter and 7.5
    // past the end. Starting the glide also locks the camera and clears the scroll velocity left
    // over.
    EXPECT_FALSE(StartCameraMove(camera, renderer, flat, 2400.0f, 3000.0f, 2.0f, 5.0f));
    EXPECT_EQ(camera.locked, 1);
    EXPECT_EQ(camera.moving, 1);
    EXPECT_EQ(camera.velocity_x, 0.0f);
    EXPECT_EQ(camera.move_start_x, 1000);
    EXPECT_EQ(camera.move_target_x, 2000);
    // Halfway the eased path is halfway too.
    CameraFrame out = UpdateCameraStep(camera, renderer, 6.0f);
    // A glide asks for a redraw but does not report itself as moved, unlike the free scroll above.
    EXPECT_EQ(out.redraw, 1);
    EXPECT_EQ(out.moved, 0);
    EXPECT_EQ(camera.camera_x, 1500);
    EXPECT_EQ(camera.camera_y, 1100);
    // A quarter of the way: 3/16 - 2/64 = 0.15625 of the distance.
    AdvanceCameraMove(camera, 5.5f);
    // Time steps back from 6.0 to 5.5 here, which works because the position is worked out from
    // the stored start and target, not from the last frame: 1000 + 0.15625 * 1000.
    EXPECT_EQ(camera.exact_x, 1156.25f);
    // Past the end: exactly on the target, unlocked.
    out = UpdateCameraStep(camera, renderer, 7.5f);
    EXPECT_EQ(camera.camera_x, 2000);
    EXPECT_EQ(camera.camera_y, 1200);
    EXPECT_EQ(camera.locked, 0);
    EXPECT_EQ(camera.moving, 0);
    // Locked without a move nothing changes.
    camera.LockCamera();
    camera.velocity_x = 9.0f;
    out = UpdateCameraStep(camera, renderer, 8.0f);
    EXPECT_EQ(out, CameraFrame{});
    EXPECT_EQ(camera.camera_x, 2000);
}

TEST(MapCameraTest, ViewportTakesOffTheGuiPanel) {
    MapCamera camera = ViewOf(1, 1);
    camera.screen_x = 5;
    const RendererSize renderer{1024, 768, 1, 1.0f, 100};
    SetViewportHeight(camera, renderer);
    // The last renderer field is the panel height taken off: 768 - 100 = 668, and below 480 - 100
    // = 380.
    EXPECT_EQ(camera.screen_height, 668);
    SetViewScreen(camera, renderer, 640, 480);
    EXPECT_EQ(camera.screen_x, 0);
    EXPECT_EQ(camera.screen_width, 1);  // the width is left as it is
    EXPECT_EQ(camera.screen_height, 380);
    EXPECT_EQ(SmoothStep(0.5), 0.5);
    EXPECT_EQ(SmoothStep(1.0), 1.0);
}

}  // namespace
}  // namespace tdm::render
