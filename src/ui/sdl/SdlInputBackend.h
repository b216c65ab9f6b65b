// The windowed game's input backend over SDL's events.
//
// Keyboard events of the game window become 256 key states by 8-bit key code
// (KeyCodes.h); mouse events of the game window become a queue of at most 256
// mouse records (the oldest dropped; none queued while the game window is
// inactive), from which a poll takes at most 60. Each drain takes the window,
// keyboard and mouse events out of SDL's queue (finger events are dropped);
// the window event pump has already taken quit and close requests.
//
// Besides that the backend runs relative drags (the pointer held at the
// drag's anchor while the motion is queued, put back at the anchor's window
// pixel at the end), Alt+Enter (left or right Alt with Return or keypad
// Enter: neither press nor release reaches the game, the Windowed setting is
// flipped and stored, the window placed again), confinement of the mouse to
// the window while a world is played, not paused and without the in-game
// options open, a fixed pointer position imposed by GUI modes and tests, and
// focus tracking through an SDL event watch. Started with TDM_HIDDEN set it
// leaves mouse grab, relative mode and the system cursor alone.
//
// One backend per process, on the main thread (SDL calls the event watch on
// it while events are pumped or pushed).
#pragma once

#include <cstdint>

#include "ui/input/InputBackend.h"
#include "ui/sdl/MouseRecordQueue.h"
#include "ui/sdl/PointerMapping.h"

union SDL_Event;

namespace tdm::ui::sdl {

struct RelativeDragState {
    std::uint8_t active = 0;
    std::int32_t starts = 0;
    std::int32_t stops = 0;
    std::int32_t warps = 0;
    std::int32_t lastWarpX = kNoPosition;
    std::int32_t lastWarpY = kNoPosition;
};

class SdlInputBackend final : public InputBackend {
public:
    SdlInputBackend() = default;
    // Removes its event watch.
    ~SdlInputBackend();
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    bool Init() override;
    bool HasFocus(InputFrame& frame) override;
    void ReadKeys(InputFrame& frame) override;
    void ReleaseKeys(void* module, SDL_Window* window) override;
    void* EventState() override;
    MousePoll PollMouse(InputFrame& frame) override;
    void Close(InputFrame& frame) override;
    void Flush(bool pending_system_events) override;
    bool IsActive() override;
    void CompactMouseQueue() override;
    bool BeginRelativeDrag() override;
    void EndRelativeDrag() override;
    void SetGameCursorEnabled(bool on) override;
    void SetCursorShape(InputFrame& frame, std::int32_t shape) override;

    // Takes the window, keyboard and mouse events out of SDL's queue (see above).
    void DrainInputEvents();
    void PushMouseRecord(std::uint32_t offset, std::int32_t data);
    // While a relative drag runs: a non-zero dx as an x motion record, then a
    // non-zero dy as a y motion record.
    void PushRelativeMotion(std::int32_t dx, std::int32_t dy);
    // A left (12) or right (13) button record, 128 down or 0 up.
    void InjectMouseButton(bool right, bool down);

    // PollMouse reports exactly (x, y) in game coordinates from now on.
    void SetMouseOverride(std::int32_t x, std::int32_t y);
    // PollMouse maps the window pixel (x, y) like the real pointer.
    void SetMouseOverrideScreen(std::int32_t x, std::int32_t y);
    void ClearMouseOverride();

    const RelativeDragState& GetRelativeDragState() const { return drag_; }
    void InstallInputEventWatch();
    static bool InputEventWatch(void* user_data, SDL_Event* event);
    void ReadWindowMousePosition();
    void ApplyAltEnter();
    void UpdateMouseConfinement();

    // The confinement wish without the hidden-mode term.
    static bool ShouldConfineCursor();
    static bool IsInGameplayState();
    static bool IsWorldFrozen();
    static bool IsInGameOptionsOpen();

    // For tests and the harness.
    const MouseRecordQueue& MouseQueue() const { return queue_; }
    Point WindowPointer() const { return pointer_; }
    bool Focused() const { return focused_; }
    bool ConfinementApplied() const { return confined_; }

private:
    // The game window's id as the drain began.
    bool OfDrainWindow(std::uint32_t window_id) const;
    void HandleEvent(const SDL_Event& event);
    void HandleKey(const SDL_Event& event);
    void HandleMouse(const SDL_Event& event);
    void ClearKeys();

    std::uint8_t down_[256]{};
    std::uint8_t pressed_[256]{};
    MouseRecordQueue queue_;
    Point pointer_{kNoPosition, kNoPosition};
    double wheelCarry_ = 0.0;
    double dragCarryX_ = 0.0;
    double dragCarryY_ = 0.0;
    bool active_ = true;
    bool focused_ = true;
    bool hidden_ = false;
    bool watchInstalled_ = false;
    bool toggleRequested_ = false;
    bool altEnterReleasePending_ = false;
    bool confined_ = false;
    bool override_ = false;
    bool overrideScreen_ = false;
    Point overridePosition_{};
    std::uint32_t sequence_ = 0;
    std::uint32_t drainWindowId_ = 0;
    std::uint32_t drainTicks_ = 0;
    bool inDrain_ = false;
    RelativeDragState drag_;
};

// The process's backend (made on first use); the windowed-backend factory.
SdlInputBackend& ProcessSdlInputBackend();
InputBackend* MakeSdlInputBackend();

}  // namespace tdm::ui::sdl
