/*
 * Condenses what the current backend delivers into one frame's keys, pointer, motion, wheel and
 * buttons. Update either resets everything, when the focus is gone, or runs PollKeys and then
 * PollMouse, which hands the pointer and the record count to ApplyMouseRecords. Open has to come
 * first, because it fetches the mouse source without which PollMouse refuses. A relative drag is
 * held twice, in dragging_ and in the process-wide record with the anchor, and both are switched
 * together.
 */
#include "ui/input/Input.h"

#include <algorithm>

#include "context/GameContext.h"

namespace tdm::ui {
namespace {

// A button record: down makes an up button pressed; up marks a pressed
// button's release for the next frame and lifts any other state at once.
void ApplyButton(std::int32_t& button, bool& release_pending, std::int32_t data) {
    // Down and up in one frame take the button from 0 to 1 and set the pending flag. The next
    // frame's ageing then brings it to 0, so the click is seen exactly once.
    if ((data & kMouseButtonDown) != 0) {
        if (button == 0) {
            button = 1;
        }
    } else if (button == 1) {
        release_pending = true;
    } else {
        button = 0;
    }
}

// The pending release is handled last, so it wins over the step from 1 to 2. This has to run
// before the frame's records are applied, or a fresh press would read 2 at once.
void AgeButton(std::int32_t& button, bool& release_pending) {
    if (button == 1) {
        button = 2;
    }
    if (release_pending) {
        button = 0;
        release_pending = false;
    }
}

}  // namespace

Input::Input(std::int32_t width, std::int32_t height, bool strict_bounds)
    : width_(width), height_(height), strict_bounds_(strict_bounds) {
    game::SetInput(this);
}

Input::~Input() {
    if (game::GetInput() == this) {
        game::SetInput(nullptr);
    }
}

bool Input::Open(void* module, SDL_Window* window) {
    window_ = window;
    module_ = module;
    InputBackend& backend = CurrentInputBackend();
    backend.ReleaseKeys(module, window);
    frame_.keys.fill(0);
    mouse_source_ = backend.EventState();
    frame_.count = 0;
    left_release_pending_ = false;
    right_release_pending_ = false;
    dragging_ = false;
    system_cursor_shape_ = 0;
    system_cursor_switch_ = true;
    return true;
}

void Input::Shutdown() {
    // The drag is ended and the backend flushed before it is closed.
    Reset(true);
    CurrentInputBackend().Close(frame_);
    mouse_source_ = nullptr;
    if (game::GetInput() == this) {
        game::SetInput(nullptr);
    }
}

bool Input::Update() {
    if (!CurrentInputBackend().HasFocus(frame_)) {
        // Keys and buttons held when the focus goes would otherwise go on reading as held.
        Reset(true);
        return true;
    }
    PollKeys();
    return PollMouse();
}

bool Input::PollKeys() {
    CurrentInputBackend().ReadKeys(frame_);
    return true;
}

bool Input::PollMouse() {
    if (mouse_source_ == nullptr) {
        return false;
    }
    const MousePoll poll = CurrentInputBackend().PollMouse(frame_);
    // A backend's count beyond the record buffer would read past it.
    frame_.count = std::clamp(poll.count, 0, kMouseRecordCapacity);
    // Cleared even when the poll is not valid, so an old wheel step is not reported twice.
    wheel_ = 0;
    if (poll.valid) {
        // While a drag runs, its anchor stands in for the polled pointer, which keeps the position
        // fixed.
        const RelativeDrag& drag = ProcessRelativeDrag();
        ApplyMouseRecords(drag.active ? drag.x : poll.x, drag.active ? drag.y : poll.y, frame_.count);
    }
    return true;
}

// The motion since the last frame, the bounds (strict: off the screen is no
// position; else clamped), the buttons' ageing, then, with a position, the
// records in order: motion while dragging, the wheel, the buttons.
void Input::ApplyMouseRecords(std::int32_t x, std::int32_t y, std::int32_t count) {
    dx_ = x - x_;
    dy_ = y - y_;
    x_ = x;
    y_ = y;
    if (strict_bounds_) {
        if (x_ < 0 || y_ < 0 || x_ > width_ || y_ > height_) {
            x_ = kNoPosition;
            y_ = kNoPosition;
        }
    } else {
        // The inner max keeps the upper bound at 0 or more, as std::clamp needs bounds in order. A
        // width of 800 allows 0 to 799.
        x_ = std::clamp(x_, 0, std::max(width_ - 1, 0));
        y_ = std::clamp(y_, 0, std::max(height_ - 1, 0));
    }
    AgeButton(left_, left_release_pending_);
    AgeButton(right_, right_release_pending_);
    // The pointer is pinned during a drag, so its difference is dropped and the motion records are
    // summed instead: 3, -1 and 5 give 7.
    if (dragging_) {
        dx_ = 0;
        dy_ = 0;
    }
    // Without a position the records are ignored, but the ageing above has run, so a pending
    // release still takes effect.
    if (x_ == kNoPosition || y_ == kNoPosition) {
        return;
    }
    // Held to the buffer size again because the method is public and may be called with a count
    // that PollMouse has not limited.
    count = std::clamp(count, 0, kMouseRecordCapacity);
    for (std::int32_t i = 0; i < count; ++i) {
        const MouseRecord& record = frame_.records[static_cast<std::size_t>(i)];
        switch (record.offset) {
            case kMouseMotionX:
                if (dragging_) {
                    dx_ += record.data;
                }
                break;
            case kMouseMotionY:
                if (dragging_) {
                    dy_ += record.data;
                }
                break;
            case kMouseWheel:
                wheel_ += record.data;
                break;
            case kMouseLeft:
                ApplyButton(left_, left_release_pending_, record.data);
                break;
            case kMouseRight:
                ApplyButton(right_, right_release_pending_, record.data);
                break;
            default:
                break;
        }
    }
}

// The range test comes first and keeps the index inside the 256 key states.
bool Input::WasKeyPressed(std::uint32_t code) const { return code <= 255 && frame_.keys[code] == 1; }
bool Input::IsKeyHeld(std::uint32_t code) const { return code <= 255 && frame_.keys[code] == 2; }

// The screen size, the window, the mouse source and the system cursor shape survive a reset.
void Input::Reset(bool flush_pending_events) {
    ProcessRelativeDrag().active = false;
    dragging_ = false;
    InputBackend& backend = CurrentInputBackend();
    backend.EndRelativeDrag();
    backend.Flush(flush_pending_events);
    frame_.keys.fill(0);
    x_ = kNoPosition;
    y_ = kNoPosition;
    left_ = 0;
    right_ = 0;
    dx_ = 0;
    dy_ = 0;
    wheel_ = 0;
    left_release_pending_ = false;
    right_release_pending_ = false;
}

// Keys, pointer and motion stay. A button cleared here reads 0 until another down record arrives.
void Input::ClearFrameRecords() {
    left_ = 0;
    right_ = 0;
    left_release_pending_ = false;
    right_release_pending_ = false;
}

void Input::SetScreenSize(std::int32_t width, std::int32_t height) {
    width_ = width;
    height_ = height;
}

bool Input::SetRelativeDrag(bool on) {
    RelativeDrag& drag = ProcessRelativeDrag();
    if (on == drag.active) {
        return on;
    }
    InputBackend& backend = CurrentInputBackend();
    // Only a start needs an active backend; ending a drag is not refused.
    if (on && !backend.IsActive()) {
        return false;
    }
    backend.CompactMouseQueue();
    dx_ = 0;
    dy_ = 0;
    if (!on) {
        drag.active = false;
        dragging_ = false;
        backend.EndRelativeDrag();
        return false;
    }
    // The anchor and flags are set before the backend starts, since the windowed backend reads the
    // process-wide record.
    drag.x = x_;
    drag.y = y_;
    dragging_ = true;
    drag.active = true;
    if (!backend.BeginRelativeDrag()) {
        // Undoes the flags just set, and also forgets keys, buttons and the position.
        Reset(true);
        return false;
    }
    return true;
}

const RelativeDrag& Input::IsRelativeDragActive() { return ProcessRelativeDrag(); }

void Input::SetSystemCursor(std::int32_t shape) {
    // The backend is called only on a change. Open sets the remembered shape to 0, so the first
    // other shape after it goes through.
    if (shape != system_cursor_shape_) {
        CurrentInputBackend().SetCursorShape(frame_, shape);
        system_cursor_shape_ = shape;
    }
}

void Input::EnableGameCursor() { CurrentInputBackend().SetGameCursorEnabled(true); }
void Input::DisableGameCursor() { CurrentInputBackend().SetGameCursorEnabled(false); }

void Input::SetSystemCursorSwitch(bool on) {
    system_cursor_switch_ = on;
    // Switching on does not enable the game cursor again; that takes a call of EnableGameCursor.
    if (!on) {
        DisableGameCursor();
    }
}

}  // namespace tdm::ui
