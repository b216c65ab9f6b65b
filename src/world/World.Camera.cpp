// The camera's input (arrow keys, edge scrolling, right-button dragging),
// zoom requests, the in-game hotkeys and the world's draw passes.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "object/Manager.h"
#include "weather/Weather.h"
#include "world/World.h"
#include "world/WorldCounters.h"
#include "world/WorldParts.h"
#include "world/WorldServices.h"

namespace tdm::world {

namespace {

// Turns player input into camera movement, zoom requests, panel toggles and game commands, and
// draws the world in a fixed order. Zoom takes two steps through the shared game context: the
// hotkeys write a wanted level there, and ApplyZoomRequest later compares it with the renderer's
// level and moves the camera to suit. Pause and speed keys push commands and leave the clock
// fields alone. Services are fetched on each call and may be null, in which case the part that
// needs them is skipped.
foundation::Counter zoom_counter(counters::kApplyZoomRequest);
foundation::Counter camera_counter(counters::kUpdateCameraInput);
foundation::Counter hotkeys_counter(counters::kUpdateHotkeys);
foundation::Counter draw_counter(counters::kDraw);
foundation::Counter overlays_counter(counters::kDrawObjectOverlays);

// Scan codes (PC set 1).
constexpr std::int32_t kKeyLeft = 203;
constexpr std::int32_t kKeyRight = 205;
constexpr std::int32_t kKeyUp = 200;
constexpr std::int32_t kKeyDown = 208;
constexpr std::int32_t kKeyP = 25;
constexpr std::int32_t kKeyF5 = 63;
constexpr std::int32_t kKeyF4 = 62;
constexpr std::int32_t kKeyF2 = 60;
constexpr std::int32_t kKeyM = 50;
constexpr std::int32_t kKeyB = 48;
constexpr std::int32_t kKeyS = 31;
constexpr std::int32_t kKeyPageUp = 201;
constexpr std::int32_t kKeyPageDown = 209;
constexpr std::int32_t kKeyEquals = 13;
constexpr std::int32_t kKeyMinus = 12;

constexpr std::int32_t kSetGameSpeedCommand = 21;
constexpr std::int32_t kSetPausedCommand = 22;
constexpr std::int32_t kTopSpeedLevel = 2;
constexpr float kScrollPerSecond = 150.0f;
constexpr float kDragFactor = 10.0f;
constexpr std::int32_t kDragCursorShape = 3;
constexpr std::int32_t kNormalCursorShape = 0;
constexpr std::size_t kDarkenFlag = 4;

// Clamps instead of wrapping: 3000000000 becomes 2147483647, so a far-off camera target stays on
// its own side of the map.
std::int32_t ToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Without a core the delta is 0, so scroll steps shrink to nothing, though a held arrow key still
// counts as pressed.
float FrameDelta() {
    const WorldGameCore* core = GetWorldGameCore();
    return core != nullptr ? core->FrameDelta() : 0.0f;
}

}  // namespace

void World::ApplyZoomRequest() {
    zoom_counter.Bump();
    WorldRenderer* renderer = GetWorldRenderer();
    if (renderer == nullptr) {
        return;
    }
    const std::int32_t requested = game::GameContext::Get().view.zoom;
    const std::int32_t old_level = renderer->ZoomLevel();
    // Makes repeated calls cheap: with no change of level the camera stays put and the rain is not
    // scattered again.
    if (requested == old_level) {
        return;
    }
    renderer->SetZoom(requested);
    weather::Weather::RandomizeRainDrops();
    if (map_view() == nullptr) {
        return;
    }
    // Signed 64 bits: an origin near 0 must not wrap through the unsigned size.
    const std::int64_t quarter_w = static_cast<std::int64_t>(renderer->Width() / 4);
    const std::int64_t quarter_h = static_cast<std::int64_t>(renderer->Height() / 4);
    const std::int64_t half_w = static_cast<std::int64_t>(renderer->Width() / 2);
    const std::int64_t half_h = static_cast<std::int64_t>(renderer->Height() / 2);
    std::int64_t x = map_view()->CameraX();
    std::int64_t y = map_view()->CameraY();
    // The shift has two halves: first the old level is brought back to level 1, then level 1 is
    // taken to the new one. With a width of 800 and x at 1000, going from 0 to 2 gives 1000 - 200
    // = 800, then 800 - 400 = 400, the same as zooming one level at a time. The reverse adds 400
    // and 200 and returns to 1000, so the signs in the two blocks must stay opposite.
    if (old_level == 0) {
        x -= quarter_w;
        y -= quarter_h;
    } else if (old_level == 2) {
        x += half_w;
        y += half_h;
    }
    if (requested == 0) {
        x += quarter_w;
        y += quarter_h;
    } else if (requested == 2) {
        x -= half_w;
        y -= half_h;
    }
    map_view()->SetCameraTarget(ToInt32(x), ToInt32(y));
}

void World::UpdateCameraInput() {
    camera_counter.Bump();
    WorldInput* input = GetWorldInput();
    if (input == nullptr) {
        return;
    }
    WorldGui* gui = GetWorldGui();
    WorldMapView* view = map_view();
    const float delta = FrameDelta();
    // Scaling by frame time keeps the speed independent of the frame rate: a frame of 0.02 seconds
    // gives a step of 3.
    const float s = delta * kScrollPerSecond;
    const auto scroll = [view](float dx, float dy) {
        if (view != nullptr) {
            view->AddScrollVelocity(dx, dy);
        }
    };
    bool arrow = false;
    const struct {
        std::int32_t key;
        float dx;
        float dy;
    } arrows[] = {{kKeyLeft, -s, 0.0f}, {kKeyRight, s, 0.0f}, {kKeyUp, 0.0f, -s}, {kKeyDown, 0.0f, s}};
    // Keys add up, so two neighbouring arrows scroll diagonally, and opposite ones cancel out but
    // still set the flag.
    for (const auto& a : arrows) {
        if (input->IsKeyHeld(a.key)) {
            scroll(a.dx, a.dy);
            arrow = true;
        }
    }
    // Arrow keys alone reset the followed object; edge scrolling and dragging leave it as it is.
    if (arrow && gui != nullptr) {
        gui->SetFollowedObject(-1);
    }
    const WorldGameCore* core = GetWorldGameCore();
    const WorldRenderer* renderer = GetWorldRenderer();
    if (core != nullptr && core->GameVariable("GAME_NUDGE") != 0 && renderer != nullptr) {
        const std::int64_t cx = input->CursorX();
        const std::int64_t cy = input->CursorY();
        if (cx == 0) {
            scroll(-s, 0.0f);
        }
        // On a screen 800 wide the last column is 799, hence the + 1. The edge tests are
        // independent, so a cursor in a corner scrolls both ways.
        if (cx + 1 == static_cast<std::int64_t>(renderer->Width())) {
            scroll(s, 0.0f);
        }
        if (cy == 0) {
            scroll(0.0f, -s);
        }
        if (cy + 1 == static_cast<std::int64_t>(renderer->Height())) {
            scroll(0.0f, s);
        }
    }
    if (input->RightButton() == MouseButtonState::kHeld) {
        // Returns before any drag state is touched: a drag cannot start over a panel, and one
        // already running keeps its flag and cursor until a later call.
        if (gui != nullptr && gui->IsPointerOverPanel()) {
            return;
        }
        if (view != nullptr && input->CursorInRect(view->ScreenRectangle())) {
            // A mouse movement of 4 in a frame of 0.02 seconds adds 4 * 0.02 * 10 = 0.8 to the
            // scroll velocity.
            scroll(static_cast<float>(input->MouseDeltaX()) * delta * kDragFactor,
                   static_cast<float>(input->MouseDeltaY()) * delta * kDragFactor);
        }
        // The flag lets the cursor and relative mode be set once at the start of a drag, not on
        // each frame. Relative mode starts even when the pointer is outside the map view; the
        // cursor shape does not change there.
        if (!view_controls.right_drag) {
            if (gui != nullptr && gui->IsPointerInMapView()) {
                input->SetCursorShape(kDragCursorShape);
            }
            input->SetRelativeDrag(true);
            view_controls.right_drag = true;
        }
    } else if (view_controls.right_drag) {
        // Reached once, on the first call that finds the button no longer held. Without the flag,
        // the normal cursor would be forced on every frame without a drag.
        view_controls.right_drag = false;
        input->SetCursorShape(kNormalCursorShape);
        input->SetRelativeDrag(false);
    }
}

void World::UpdateHotkeys() {
    hotkeys_counter.Bump();
    const WorldInput* input = GetWorldInput();
    if (input == nullptr) {
        return;
    }
    WorldGui* gui = GetWorldGui();
    WorldGameCore* core = GetWorldGameCore();
    // Read once, so both speed keys below work from the same level.
    const std::int32_t level = clock.speed_level;
    if (input->WasKeyPressed(kKeyP) && !clock.forced_paused) {
        if (core != nullptr) {
            // Sends the opposite of the present state, 0 when paused and 1 when running. A forced
            // pause blocks the key altogether.
            core->PushCommand(kSetPausedCommand, clock.paused ? 0 : 1);
        }
        if (gui != nullptr) {
            if (clock.paused) {
                gui->ClosePauseBox();
            } else {
                gui->OpenPauseBox();
            }
        }
    }
    if (gui != nullptr) {
        // Pairs each key with the member function it calls, so another panel needs just one more
        // row. Rows are tested separately, and two keys pressed together toggle both panels.
        const struct {
            std::int32_t key;
            void (WorldGui::*toggle)();
        } toggles[] = {{kKeyF5, &WorldGui::ToggleLoadMenu},      {kKeyF4, &WorldGui::ToggleSaveMenu},
                       {kKeyF2, &WorldGui::ToggleInGameOptions}, {kKeyM, &WorldGui::ToggleMusicPanel},
                       {kKeyB, &WorldGui::ToggleBuildPanel},     {kKeyS, &WorldGui::ToggleSceneryPanel}};
        for (const auto& t : toggles) {
            if (input->WasKeyPressed(t.key)) {
                (gui->*t.toggle)();
            }
        }
    }
    if (const WorldRenderer* renderer = GetWorldRenderer()) {
        // A reference into the shared context: assigning to it records the wish, and the renderer
        // keeps its level until ApplyZoomRequest runs.
        std::int32_t& requested = game::GameContext::Get().view.zoom;
        const std::int32_t zoom = renderer->ZoomLevel();
        // Steps from the renderer's actual level, not from the pending request, so presses made
        // before it is applied do not add up. Page Up stops at 0 and Page Down at 2; if both are
        // pressed at level 1, the later test wins and 2 is requested.
        if (input->WasKeyPressed(kKeyPageUp) && (zoom == 1 || zoom == 2)) {
            requested = zoom - 1;
        }
        if (input->WasKeyPressed(kKeyPageDown) && (zoom == 0 || zoom == 1)) {
            requested = zoom + 1;
        }
    }
    if (core != nullptr) {
        if (input->WasKeyPressed(kKeyEquals)) {
            // The limit applies to the value sent, so at level 2 the key still pushes a command,
            // again with 2.
            core->PushCommand(kSetGameSpeedCommand, std::min(level + 1, kTopSpeedLevel));
        }
        if (input->WasKeyPressed(kKeyMinus)) {
            core->PushCommand(kSetGameSpeedCommand, std::max(level - 1, 0));
        }
    }
}

void World::Draw() {
    draw_counter.Bump();
    if (WorldMapView* view = map_view()) {
        view->ApplyViewport();
        view->DrawSea();
        if (objects() != nullptr) {
            view->DrawObjects(objects()->buildings());
            view->DrawObjects(objects()->others());
            view->DrawObjects(objects()->guests());
        }
        // Darkening follows the object passes so that it covers buildings, other objects and
        // guests as well as the sea.
        if (game::GameContext::Get().view.flags[kDarkenFlag] != 0) {
            view->DarkenByDepth();
        }
    }
    // Outside the map view test and last, so rain goes over the finished scene and is not darkened
    // with it.
    if (weather() != nullptr) {
        weather()->DrawRain();
    }
}

void World::DrawObjectOverlays() {
    overlays_counter.Bump();
    WorldRenderer* renderer = GetWorldRenderer();
    if (renderer != nullptr) {
        renderer->SetTarget(0);
        // Raised around the overlay calls and lowered again below. An early return added in
        // between would leave the renderer in the overlay pass for whatever is drawn next.
        renderer->SetOverlayPass(true);
    }
    if (map_view() != nullptr && objects() != nullptr) {
        map_view()->DrawObjectOverlays(objects()->buildings());
        map_view()->DrawObjectOverlays(objects()->others());
        map_view()->DrawObjectOverlays(objects()->guests());
    }
    if (renderer != nullptr) {
        renderer->SetOverlayPass(false);
    }
}

}  // namespace tdm::world
