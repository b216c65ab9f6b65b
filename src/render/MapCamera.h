// The map view's camera: scrolling with a decaying velocity, clamping to the
// map with a margin, and timed scripted moves.
//
// The camera record holds the map view's camera fields; the map view keeps
// one and gathers the renderer's size into a RendererSize for each call.
// Camera values are world pixels at zoom level 1; the integer camera is kept
// even, the exact camera holds the position before truncation. The maths is
// plain IEEE float and double arithmetic in a fixed order (deterministic
// across machines). Main thread, like the map view.
#pragma once

#include <cstdint>

#include "render/ViewProjection.h"

namespace tdm::render {

// The renderer's size as the camera sees it.
struct RendererSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t zoom_level = 1;
    float scale = 1.0f;  // 2.0, 1.0 and 0.5 at zoom levels 0, 1, 2
    std::int32_t panel_height = 0;  // the GUI panel below the world
};

// What one camera update did: whether the world must be redrawn, whether the
// camera moved, and the screen centre in world pixels.
struct CameraFrame {
    std::uint8_t redraw = 0;
    std::uint8_t moved = 0;
    std::int32_t centre_x = 0;
    std::int32_t centre_y = 0;

    friend bool operator==(const CameraFrame&, const CameraFrame&) = default;
};

// The margins the camera keeps from the map's left and top edges (and, plus
// the visible extent, from its right and bottom edges).
inline constexpr std::int32_t kCameraMarginX = 64;
inline constexpr std::int32_t kCameraMarginY = 32;
// The fastest scroll, world pixels per frame on each axis.
inline constexpr float kMaxScrollSpeed = 60.0f;

struct MapCamera {
    std::int32_t screen_x = 0;
    std::int32_t screen_y = 0;
    std::int32_t screen_width = 0;
    std::int32_t screen_height = 0;
    std::int32_t camera_x = 0;
    std::int32_t camera_y = 0;
    std::int32_t map_width = 0;
    std::int32_t map_height = 0;
    std::int32_t blocks_per_row = 0;
    std::int32_t blocks_per_column = 0;
    std::int32_t block_size = 128;
    float exact_x = 0.0f;
    float exact_y = 0.0f;
    float velocity_x = 0.0f;
    float velocity_y = 0.0f;
    std::uint8_t locked = 0;
    std::uint8_t moving = 0;
    float move_duration = 0.0f;
    float move_start_time = 0.0f;
    std::int32_t move_start_x = 0;
    std::int32_t move_start_y = 0;
    std::int32_t move_target_x = 0;
    std::int32_t move_target_y = 0;
    float last_input_x = 0.0f;
    float last_input_y = 0.0f;
    std::int32_t depth_offset = 0;
    std::int32_t depth_scale = 0;

    // Adds a scroll input: a component of at least 2^-23 in magnitude becomes
    // the last input of its axis; the velocity grows by the input (in double,
    // stored as float) and is held to -60..60 (NaN becomes -60).
    void AddScrollVelocity(float dx, float dy);
    void StopScroll();
    void LockCamera();
    void UnlockCamera();
    // Forgets the frame's scroll inputs; the map view calls it once per frame
    // after the camera update.
    void ClearScrollInputs();
};

// The largest camera x and y at the zoom level: the map size less the visible
// extent (half, once or twice the screen size at zoom 0, 1, 2) and the
// margins. False for any other zoom level.
bool CameraLimits(const MapCamera& camera, std::int32_t zoom_level, IntPair& out);
// value below low: low; else above high: high.
std::int32_t ClampInt(std::int32_t value, std::int32_t low, std::int32_t high);
// Holds the integer and the exact camera inside the margins and limits;
// nothing for a zoom level without limits.
void ClampCamera(MapCamera& camera, std::int32_t zoom_level);

// The view's screen height: the renderer's height less the GUI panel.
void SetViewportHeight(MapCamera& camera, const RendererSize& renderer);
// Origin (0, 0), the width unchanged, the height less the GUI panel.
void SetViewScreen(MapCamera& camera, const RendererSize& renderer, std::int32_t width, std::int32_t height);
// The exact camera becomes (x, y), then ClampCamera.
void SetCameraOrigin(MapCamera& camera, std::int32_t zoom_level, float x, float y);

// Aims the camera so that the world point (x, y) comes to the screen centre.
// A duration below 2^-23 (or NaN) jumps there at once (the exact camera, then
// clamped) and returns true; otherwise a move starting at `now` (game
// seconds) is set up, the camera locked, and false returned.
bool StartCameraMove(MapCamera& camera, const RendererSize& renderer, const HeightField& field, float x, float y,
                     float duration, float now);
// 3 t^2 - 2 t^3.
double SmoothStep(double t);
// Moves the exact camera along the eased path of a running move; past its end
// it lands on the target and unlocks the camera.
void AdvanceCameraMove(MapCamera& camera, float now);
// One frame of the camera: scrolls, clamps, keeps the camera even and decays
// the velocity while free; follows the move while locked and moving.
CameraFrame UpdateCameraStep(MapCamera& camera, const RendererSize& renderer, float now);

}  // namespace tdm::render
