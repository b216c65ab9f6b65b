/*
 * Keeps the map view's position in two forms, a float one that movement acts on and an integer one
 * derived from it. UpdateCameraStep runs once per frame and takes one of two paths: a free camera
 * adds its velocity, while a locked one follows the scripted move, if one is running.
 * AddScrollVelocity feeds the first path and StartCameraMove the second, which ends by unlocking
 * the camera. ClearScrollInputs has to follow the update, because the update reads the last inputs
 * to decide whether the velocity decays.
 */
#include "render/MapCamera.h"

#include <cmath>

#include "foundation/DeterministicMath.h"

namespace tdm::render {

namespace {

constexpr double kEpsilon = 1.1920928955078125e-7;  // 2^-23
// A scroll slower than this stops.
constexpr double kStopSpeed = 0.05;

float HoldScroll(float v) {
    if (v > kMaxScrollSpeed) {
        v = kMaxScrollSpeed;
    }
    // Written as a negated >= so that NaN, which fails every comparison, is caught here as well.
    if (!(v >= -kMaxScrollSpeed)) {
        v = -kMaxScrollSpeed;
    }
    return v;
}

std::int32_t Trunc32(float v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(FloatToIntOrZero(v))); }

}  // namespace

void MapCamera::AddScrollVelocity(float dx, float dy) {
    // A smaller input still adds to the velocity but does not count as input, so the axis keeps
    // decaying in UpdateCameraStep.
    if (std::fabs(static_cast<double>(dx)) >= kEpsilon) {
        last_input_x = dx;
    }
    if (std::fabs(static_cast<double>(dy)) >= kEpsilon) {
        last_input_y = dy;
    }
    velocity_x = HoldScroll(static_cast<float>(static_cast<double>(velocity_x) + dx));
    velocity_y = HoldScroll(static_cast<float>(static_cast<double>(velocity_y) + dy));
}

void MapCamera::StopScroll() {
    velocity_x = 0.0f;
    velocity_y = 0.0f;
}

void MapCamera::LockCamera() { locked = 1; }

void MapCamera::UnlockCamera() { locked = 0; }

void MapCamera::ClearScrollInputs() {
    last_input_x = 0.0f;
    last_input_y = 0.0f;
}

bool CameraLimits(const MapCamera& camera, std::int32_t zoom_level, IntPair& out) {
    std::int32_t vw = 0;
    std::int32_t vh = 0;
    switch (zoom_level) {
        case 0:
            vw = camera.screen_width / 2;
            vh = camera.screen_height / 2;
            break;
        case 1:
            vw = camera.screen_width;
            vh = camera.screen_height;
            break;
        case 2:
            vw = 2 * camera.screen_width;
            vh = 2 * camera.screen_height;
            break;
        default:
            return false;
    }
    // With a map 4096 wide and a screen 1024 wide, the limit is 3520 at zoom 0, 3008 at zoom 1 and
    // 1984 at zoom 2.
    out.x = camera.map_width - vw - kCameraMarginX;
    out.y = camera.map_height - vh - kCameraMarginY;
    return true;
}

std::int32_t ClampInt(std::int32_t value, std::int32_t low, std::int32_t high) {
    if (value < low) {
        return low;
    }
    return value > high ? high : value;
}

void ClampCamera(MapCamera& camera, std::int32_t zoom_level) {
    IntPair limit;
    if (!CameraLimits(camera, zoom_level, limit)) {
        return;
    }
    camera.camera_x = ClampInt(camera.camera_x, kCameraMarginX, limit.x);
    camera.camera_y = ClampInt(camera.camera_y, kCameraMarginY, limit.y);
    // The exact camera is held as well; otherwise it would run on past the edge, and scrolling
    // back would show nothing until it had returned. The negated test sends NaN to the margin.
    if (!(camera.exact_x >= static_cast<float>(kCameraMarginX))) {
        camera.exact_x = static_cast<float>(kCameraMarginX);
    } else if (camera.exact_x > static_cast<float>(limit.x)) {
        camera.exact_x = static_cast<float>(limit.x);
    }
    if (!(camera.exact_y >= static_cast<float>(kCameraMarginY))) {
        camera.exact_y = static_cast<float>(kCameraMarginY);
    } else if (camera.exact_y > static_cast<float>(limit.y)) {
        camera.exact_y = static_cast<float>(limit.y);
    }
}

void SetViewportHeight(MapCamera& camera, const RendererSize& renderer) {
    camera.screen_height = renderer.height - renderer.panel_height;
}

void SetViewScreen(MapCamera& camera, const RendererSize& renderer, std::int32_t /*width*/, std::int32_t height) {
    camera.screen_x = 0;
    camera.screen_y = 0;
    camera.screen_height = height - renderer.panel_height;
}

void SetCameraOrigin(MapCamera& camera, std::int32_t zoom_level, float x, float y) {
    camera.exact_x = x;
    camera.exact_y = y;
    // Only clamps the integer camera; it takes up the new position at the next UpdateCameraStep
    // that is free or in a move.
    ClampCamera(camera, zoom_level);
}

bool StartCameraMove(MapCamera& camera, const RendererSize& renderer, const HeightField& field, float x, float y,
                     float duration, float now) {
    const std::int32_t column = Trunc32(x);
    const std::int32_t row = static_cast<std::int32_t>(static_cast<std::uint32_t>(HalfFloatToIntOrZero(y)));
    const auto h = static_cast<std::int32_t>(DoubleToInt64OrZero(TerrainHeightAt(field, column, row)));
    // The halves are taken of the unsigned sizes.
    const std::uint32_t half_w = static_cast<std::uint32_t>(renderer.width) / 2;
    const std::uint32_t half_h = static_cast<std::uint32_t>(renderer.height) / 2;
    // With a 1024 x 768 renderer, column 2000, row 1000 and terrain height 40, the target is 2000
    // - 512 = 1488 and 1000 - (384 + 40) = 576. Unsigned arithmetic wraps where signed overflow
    // would be undefined.
    const auto target_x = static_cast<std::int32_t>(static_cast<std::uint32_t>(column) - half_w);
    const auto target_y =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(row) - (half_h + static_cast<std::uint32_t>(h)));
    // Also keeps a zero duration out of AdvanceCameraMove, which divides by it.
    if (!(static_cast<double>(duration) >= kEpsilon)) {
        camera.exact_x = static_cast<float>(target_x);
        camera.exact_y = static_cast<float>(target_y);
        ClampCamera(camera, renderer.zoom_level);
        return true;
    }
    camera.move_start_time = now;
    camera.move_duration = duration;
    camera.moving = 1;
    camera.move_start_x = Trunc32(camera.exact_x);
    camera.move_start_y = Trunc32(camera.exact_y);
    // The scroll speed from before the move would otherwise carry on once the move unlocks the
    // camera.
    camera.velocity_x = 0.0f;
    camera.velocity_y = 0.0f;
    camera.move_target_x = target_x;
    camera.move_target_y = target_y;
    camera.locked = 1;
    return false;
}

// Starts and ends with zero slope, so the camera eases in and out: 0.25 gives 0.1875 - 0.03125 =
// 0.15625, and 0.5 gives 0.5.
double SmoothStep(double t) { return 3.0 * t * t - 2.0 * t * t * t; }

void AdvanceCameraMove(MapCamera& camera, float now) {
    if (camera.moving == 0) {
        return;
    }
    const double t = (static_cast<double>(now) - camera.move_start_time) / camera.move_duration;
    // At exactly 1 the eased path already yields the target, but the camera stays locked until a
    // later call sees t above 1.
    if (t > 1.0) {
        camera.exact_x = static_cast<float>(camera.move_target_x);
        camera.exact_y = static_cast<float>(camera.move_target_y);
        camera.locked = 0;
        camera.moving = 0;
        return;
    }
    const double s = SmoothStep(t);
    const std::int64_t dx = static_cast<std::int64_t>(camera.move_target_x) - camera.move_start_x;
    const std::int64_t dy = static_cast<std::int64_t>(camera.move_target_y) - camera.move_start_y;
    // From 100 to 500 at t 0.25 this gives 100 + 400 * 0.15625 = 162.5.
    camera.exact_x = static_cast<float>(camera.move_start_x + static_cast<double>(dx) * s);
    camera.exact_y = static_cast<float>(camera.move_start_y + static_cast<double>(dy) * s);
}

CameraFrame UpdateCameraStep(MapCamera& camera, const RendererSize& renderer, float now) {
    CameraFrame out;
    if (camera.locked == 0) {
        camera.exact_x = camera.exact_x + camera.velocity_x;
        camera.exact_y = camera.exact_y + camera.velocity_y;
        // The fraction stays in exact_x, so slow scrolling adds up: at 0.4 per frame the integer
        // camera gains a pixel about every third frame.
        camera.camera_x = Trunc32(camera.exact_x);
        camera.camera_y = Trunc32(camera.exact_y);
        ClampCamera(camera, renderer.zoom_level);
        // After the clamp: a camera on an odd limit ends one past it.
        if ((camera.camera_x & 1) != 0) {
            // 101 becomes 102. exact_x is left alone, so the rounding does not build up from frame
            // to frame.
            camera.camera_x += 1;
        }
        if ((camera.camera_y & 1) != 0) {
            camera.camera_y += 1;
        }
        // At width 1024 and scale 2 the view spans 512 world pixels, so with camera_x 300 the
        // centre is 256 + 300 = 556. It uses the camera after clamping and rounding.
        out.centre_x = static_cast<std::int32_t>(static_cast<std::uint32_t>(DoubleToInt64OrZero(
            static_cast<double>(renderer.width) / static_cast<double>(renderer.scale) * 0.5 + camera.camera_x)));
        out.centre_y = static_cast<std::int32_t>(static_cast<std::uint32_t>(DoubleToInt64OrZero(
            static_cast<double>(renderer.height) / static_cast<double>(renderer.scale) * 0.5 + camera.camera_y)));
        // Set on every free frame, even when the velocity is zero.
        out.moved = 1;
        // Each axis decays by itself, so steady input on x does not keep y moving.
        if (!(std::fabs(static_cast<double>(camera.last_input_x)) >= kEpsilon)) {
            camera.velocity_x = camera.velocity_x * 0.5f;
        }
        if (!(std::fabs(static_cast<double>(camera.last_input_y)) >= kEpsilon)) {
            camera.velocity_y = camera.velocity_y * 0.5f;
        }
        const float speed =
            foundation::FastSqrt(camera.velocity_x * camera.velocity_x + camera.velocity_y * camera.velocity_y);
        // From 60 on one axis, ten halvings leave about 0.059, which still redraws; the eleventh
        // leaves about 0.029 and the scroll stops.
        if (static_cast<double>(speed) > kStopSpeed) {
            out.redraw = 1;
        } else {
            camera.velocity_x = 0.0f;
            camera.velocity_y = 0.0f;
        }
        return out;
    }
    // Tested before the advance, so the frame that lands on the target is still redrawn, truncated
    // and clamped although the move has just ended. On this path moved and the centre stay 0.
    if (camera.moving != 0) {
        out.redraw = 1;
        AdvanceCameraMove(camera, now);
        camera.camera_x = Trunc32(camera.exact_x);
        camera.camera_y = Trunc32(camera.exact_y);
        ClampCamera(camera, renderer.zoom_level);
    }
    return out;
}

}  // namespace tdm::render
