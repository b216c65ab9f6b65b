// The input state: what the GUI, the GUI modes, the world's hotkeys and the
// test harness read of the keyboard and the mouse in a frame.
//
// Once per frame the game core calls Update, which asks the current backend
// (ui/input/InputBackend.h) for the focus, the key states and the mouse
// records and condenses them: key states 0, 1 or 2, the pointer in game
// coordinates ((-300, -300): none), the frame's motion and wheel, and the
// left and right buttons (0 up, 1 pressed this frame, 2 held). A release
// that arrives while a button still reads 1 is kept for the next frame, so
// a click within one frame reads 1 once. During a relative drag the pointer
// stays at the drag's anchor and the motion is the sum of the records.
//
// One per game, owned by the game core and registered in the game context
// while it exists. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "ui/input/InputBackend.h"

struct SDL_Window;

namespace tdm::ui {

class Input {
public:
    // All zero but the size and the bounds rule; registers itself in the game context.
    Input(std::int32_t width, std::int32_t height, bool strict_bounds);
    // Unregisters itself (when it is the registered one).
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Takes the window and module, forgets every key, takes the backend's
    // mouse source; always true.
    bool Open(void* module, SDL_Window* window);
    // Reset(true), the backend's Close, no mouse source.
    void Shutdown();

    // Without the focus: Reset(true) and true. Otherwise keys and mouse; false
    // when the mouse cannot be polled.
    bool Update();
    bool PollKeys();
    // False without a mouse source. A backend's record count is held to 0-60.
    bool PollMouse();
    // The frame's records applied at the pointer position (x, y); see the source.
    void ApplyMouseRecords(std::int32_t x, std::int32_t y, std::int32_t count);

    // Codes above 255 are neither.
    bool WasKeyPressed(std::uint32_t code) const;
    bool IsKeyHeld(std::uint32_t code) const;

    // Ends a drag, flushes the backend and forgets keys, buttons, motion and position.
    void Reset(bool flush_pending_events);
    // Both buttons and both release flags to 0.
    void ClearFrameRecords();
    void SetScreenSize(std::int32_t width, std::int32_t height);
    // Starts or ends a relative drag; the new state, false when a start fails.
    bool SetRelativeDrag(bool on);
    static const RelativeDrag& IsRelativeDragActive();

    void SetSystemCursor(std::int32_t shape);
    // The current backend's game-cursor switch; callable before any input
    // state exists (the intro movie runs before it).
    static void EnableGameCursor();
    static void DisableGameCursor();
    void SetSystemCursorSwitch(bool on);

    const std::array<std::uint8_t, 256>& keys() const { return frame_.keys; }
    InputFrame& frame() { return frame_; }
    std::int32_t left() const { return left_; }
    std::int32_t right() const { return right_; }
    std::int32_t dx() const { return dx_; }
    std::int32_t dy() const { return dy_; }
    std::int32_t wheel() const { return wheel_; }
    std::int32_t x() const { return x_; }
    std::int32_t y() const { return y_; }
    bool dragging() const { return dragging_; }
    bool system_cursor_switch() const { return system_cursor_switch_; }
    std::int32_t system_cursor_shape() const { return system_cursor_shape_; }
    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    bool strict_bounds() const { return strict_bounds_; }
    SDL_Window* window() const { return window_; }
    void* module() const { return module_; }
    bool has_mouse_source() const { return mouse_source_ != nullptr; }

private:
    void* mouse_source_ = nullptr;
    SDL_Window* window_ = nullptr;
    void* module_ = nullptr;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    bool strict_bounds_ = false;
    InputFrame frame_;
    std::int32_t left_ = 0;
    std::int32_t right_ = 0;
    std::int32_t dx_ = 0;
    std::int32_t dy_ = 0;
    std::int32_t wheel_ = 0;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
    bool system_cursor_switch_ = false;
    std::int32_t system_cursor_shape_ = 0;
    bool dragging_ = false;
    bool left_release_pending_ = false;
    bool right_release_pending_ = false;
};

}  // namespace tdm::ui
