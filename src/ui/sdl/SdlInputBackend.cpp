/*
 * Turns SDL's event queue into key states, mouse records and a pointer position for the game to
 * poll. HasFocus, ReadKeys and PollMouse each begin with DrainInputEvents, which sends queued
 * events through HandleEvent to HandleKey or HandleMouse and then applies Alt+Enter and mouse
 * confinement. A separate event watch sees focus changes as they are posted, ahead of the drain.
 * Hence two flags: active_ follows the watch and gates what is delivered, while focused_ follows
 * queue order and decides which drained events count. Init must come first, since it sets the
 * hidden mode that other methods consult.
 */
#include "ui/sdl/SdlInputBackend.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "context/GameContext.h"
#include "foundation/LaunchConfig.h"
#include "foundation/LaunchOptions.h"
#include "foundation/Log.h"
#include "foundation/PlatformServices.h"
#include "platform/SdlWindow.h"
#include "render/Renderer.h"
#include "ui/input/Input.h"
#include "ui/manager/GUIManager.h"
#include "ui/sdl/KeyCodes.h"
#include "ui/sdl/SdlCursors.h"
#include "world/World.h"

namespace tdm::ui::sdl {

namespace {

constexpr SDL_Scancode kReturn = SDL_SCANCODE_RETURN;       // 40
constexpr SDL_Scancode kKeypadEnter = SDL_SCANCODE_KP_ENTER;  // 88

bool EventsRun() { return (SDL_WasInit(SDL_INIT_EVENTS) & SDL_INIT_EVENTS) != 0; }

bool OffscreenDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "offscreen") == 0;
}

std::uint32_t GameId() { return platform::GameWindowId(); }

bool OfGameWindow(std::uint32_t window_id) {
    const std::uint32_t id = GameId();
    // An id of 0 means there is no game window; without this test, events that carry window id 0
    // would match it.
    return id != 0 && window_id == id;
}

SDL_Window* RendererWindow() {
    const render::Renderer* renderer = game::GetRenderer();
    return renderer != nullptr ? renderer->window : nullptr;
}

// floor for window coordinates, without a library call per event (the
// default target has no rounding instruction). Beyond the 32-bit range the
// result is held at its ends.
std::int32_t Floor(float value) {
    // The negated form also sends NaN in here, where it becomes 0. The cast below is undefined for
    // values outside the 32-bit range.
    if (!(value > -2147483520.0f && value < 2147483520.0f)) {
        return value > 0.0f ? 2147483647 : (value < 0.0f ? -2147483647 - 1 : 0);
    }
    const auto whole = static_cast<std::int32_t>(value);
    // The cast cuts toward zero, so negative fractions need one less: -0.5 gives 0, which is above
    // -0.5, and the result is -1.
    return static_cast<float>(whole) > value ? whole - 1 : whole;
}

void ResetInputState(bool flush) {
    if (Input* input = game::GetInput(); input != nullptr) {
        input->Reset(flush);
    }
}

}  // namespace

SdlInputBackend::~SdlInputBackend() {
    if (watchInstalled_) {
        // SDL holds the raw pointer to this object and would go on calling the watch after its
        // destruction.
        SDL_RemoveEventWatch(&SdlInputBackend::InputEventWatch, this);
    }
}

bool SdlInputBackend::Init() {
    StartLocalCursor();
    hidden_ = foundation::GetEnvUtf8("TDM_HIDDEN").has_value();
    // With these hints at 0, relative motion is not scaled by system settings, the cursor stays
    // hidden in relative mode and a warp in that mode yields no motion event.
    SDL_SetHint("SDL_MOUSE_RELATIVE_SYSTEM_SCALE", "0");
    SDL_SetHint("SDL_MOUSE_RELATIVE_CURSOR_VISIBLE", "0");
    SDL_SetHint("SDL_MOUSE_RELATIVE_WARP_MOTION", "0");
    return true;
}

bool SdlInputBackend::HasFocus(InputFrame&) {
    DrainInputEvents();
    if (!active_) {
        return false;
    }
    if (hidden_) {
        return true;
    }
    SDL_Window* window = platform::GameWindow();
    return window != nullptr && SDL_GetKeyboardFocus() == window;
}

void SdlInputBackend::ReadKeys(InputFrame& frame) {
    DrainInputEvents();
    if (!active_) {
        ClearKeys();
        if (EventsRun()) {
            SDL_FlushEvents(SDL_EVENT_KEY_DOWN, SDL_EVENT_KEY_UP);
        }
        frame.keys.fill(0);
        return;
    }
    for (std::size_t code = 0; code < frame.keys.size(); ++code) {
        // pressed_ wins over down_, so a key pressed and released between two reads still shows as
        // 1 for one read.
        if (pressed_[code] != 0) {
            frame.keys[code] = 1;
        } else if (down_[code] != 0) {
            // The frame must keep its values from the previous read: a key held for three reads
            // gives 1, 2, 2, and a release then gives 0.
            frame.keys[code] = frame.keys[code] != 0 ? 2 : 1;
        } else {
            frame.keys[code] = 0;
        }
    }
    std::fill(std::begin(pressed_), std::end(pressed_), 0);
}

void SdlInputBackend::ReleaseKeys(void*, SDL_Window*) {
    ClearKeys();
    if (EventsRun()) {
        SDL_FlushEvents(SDL_EVENT_KEY_DOWN, SDL_EVENT_KEY_UP);
    }
}

void* SdlInputBackend::EventState() {
    InstallInputEventWatch();
    return this;
}

MousePoll SdlInputBackend::PollMouse(InputFrame& frame) {
    DrainInputEvents();
    const auto count = static_cast<std::int32_t>(
        std::min<std::size_t>(queue_.size(), static_cast<std::size_t>(kMouseRecordCapacity)));
    for (std::int32_t i = 0; i < count; ++i) {
        frame.records[static_cast<std::size_t>(i)] = queue_[static_cast<std::size_t>(i)];
    }
    // Records beyond the limit stay queued in order: with 100 waiting and no new ones, this poll
    // takes 60 and the next 40.
    queue_.drop_front(static_cast<std::size_t>(count));
    frame.count = count;
    Point at;
    if (!override_) {
        at = MapWindowPointToGame(RendererWindow(), pointer_);
    } else if (overrideScreen_) {
        at = MapWindowPointToGame(RendererWindow(), overridePosition_);
    } else {
        at = overridePosition_;
    }
    return {true, count, at.x, at.y};
}

void SdlInputBackend::Close(InputFrame&) {}

void SdlInputBackend::Flush(bool pending_system_events) {
    ClearKeys();
    if (pending_system_events && EventsRun()) {
        SDL_FlushEvents(SDL_EVENT_KEY_DOWN, SDL_EVENT_KEY_UP);
        SDL_FlushEvents(SDL_EVENT_MOUSE_MOTION, SDL_EVENT_MOUSE_WHEEL);
    }
    // The position is unknown from here until a new one is supplied, for instance by the next
    // motion event.
    pointer_ = {kNoPosition, kNoPosition};
    wheelCarry_ = 0.0;
    queue_.clear();
}

bool SdlInputBackend::IsActive() { return active_; }

void SdlInputBackend::CompactMouseQueue() {
    queue_.keep_if([](const MouseRecord& record) {
        return record.offset != kMouseMotionX && record.offset != kMouseMotionY;
    });
}

bool SdlInputBackend::BeginRelativeDrag() {
    SDL_Window* window = platform::GameWindow();
    bool started = window != nullptr;
    if (!started) {
        // Sets an error text of its own, since no SDL call failed and the log line below prints
        // SDL_GetError.
        SDL_SetError("no SDL game window");
    } else if (!hidden_) {
        started = SDL_SetWindowRelativeMouseMode(window, true);
    }
    if (!started) {
        foundation::LogPrint("input: SDL relative drag could not start: %s", SDL_GetError());
        return false;
    }
    dragCarryX_ = 0.0;
    dragCarryY_ = 0.0;
    // Motion queued before the drag is ordinary pointer movement and would otherwise be counted as
    // drag distance.
    SDL_FlushEvent(SDL_EVENT_MOUSE_MOTION);
    ++drag_.starts;
    drag_.active = 1;
    SetCursorDragging(true);
    return true;
}

void SdlInputBackend::EndRelativeDrag() {
    // drag_.active is set to 1 by BeginRelativeDrag alone, so a second end, or an end without a
    // start, changes nothing.
    if (drag_.active == 0) {
        return;
    }
    const RelativeDrag& anchor = ProcessRelativeDrag();
    SDL_Window* renderer_window = RendererWindow();
    Point back{kNoPosition, kNoPosition};
    if (renderer_window != nullptr) {
        back = MapGameToWindow(CurrentPictureSize(renderer_window), {anchor.x, anchor.y});
    }
    // The pointer goes back only to a real anchor: a negative coordinate, such as the no-position
    // marker, rules it out, and so does an inactive window.
    const bool put_back = active_ && anchor.x >= 0 && anchor.y >= 0 && renderer_window != nullptr;
    SDL_Window* window = platform::GameWindow();
    if (!hidden_ && window != nullptr) {
        if (put_back && SDL_GetKeyboardFocus() == window) {
            SDL_WarpMouseInWindow(window, static_cast<float>(back.x), static_cast<float>(back.y));
        }
        SDL_SetWindowRelativeMouseMode(window, false);
    }
    if (EventsRun()) {
        // Motion left over from the drag would move pointer_ once the drag is over.
        SDL_FlushEvent(SDL_EVENT_MOUSE_MOTION);
    }
    ++drag_.stops;
    dragCarryX_ = 0.0;
    dragCarryY_ = 0.0;
    drag_.active = 0;
    if (put_back) {
        ++drag_.warps;
        drag_.lastWarpX = back.x;
        drag_.lastWarpY = back.y;
        // Set by hand because no motion event will report it: queued motion was flushed above, and
        // in hidden mode nothing was warped.
        pointer_ = back;
    }
    SetCursorDragging(false);
}

void SdlInputBackend::SetGameCursorEnabled(bool on) { sdl::SetGameCursorEnabled(on); }

void SdlInputBackend::SetCursorShape(InputFrame&, std::int32_t shape) { SetGameCursorShape(shape); }

void SdlInputBackend::InstallInputEventWatch() {
    // Called from every drain, so installation waits until the event subsystem runs, and a failed
    // attempt is repeated at the next drain.
    if (watchInstalled_ || !EventsRun()) {
        return;
    }
    if (!SDL_AddEventWatch(&SdlInputBackend::InputEventWatch, this)) {
        foundation::LogPrint("input: SDL_AddEventWatch failed: %s", SDL_GetError());
        return;
    }
    watchInstalled_ = true;
}

// SDL calls this when an event is posted, before a drain sees it, and the event stays in the
// queue; HandleEvent therefore meets the same focus change again later. SDL ignores the return
// value of a watch.
bool SdlInputBackend::InputEventWatch(void* user_data, SDL_Event* event) {
    auto* backend = static_cast<SdlInputBackend*>(user_data);
    switch (event->type) {
        case SDL_EVENT_WINDOW_FOCUS_GAINED:
        case SDL_EVENT_WINDOW_FOCUS_LOST:
            if (OfGameWindow(event->window.windowID)) {
                const bool gained = event->type == SDL_EVENT_WINDOW_FOCUS_GAINED;
                backend->active_ = gained;
                if (gained) {
                    backend->ReadWindowMousePosition();
                } else {
                    ResetInputState(true);
                }
                RefreshCursor();
            }
            break;
        case SDL_EVENT_MOUSE_MOTION:
            if (OfGameWindow(event->motion.windowID)) {
                RefreshCursor();
            }
            break;
        default:
            break;
    }
    return true;
}

void SdlInputBackend::ReadWindowMousePosition() {
    SDL_Window* window = platform::GameWindow();
    if (OffscreenDriver() || window == nullptr || SDL_GetMouseFocus() != window) {
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    SDL_GetMouseState(&x, &y);
    pointer_ = {Floor(x), Floor(y)};
}

void SdlInputBackend::DrainInputEvents() {
    InstallInputEventWatch();
    if (!EventsRun()) {
        return;
    }
    drainWindowId_ = GameId();
    // One clock read for the records of this drain: on some machines the
    // clock is a system call, and a millisecond is the records' resolution.
    drainTicks_ = static_cast<std::uint32_t>(SDL_GetTicks());
    inDrain_ = true;
    // Taken in batches, in queue order: one call per event would cost SDL's
    // queue lock and scan 1,000 times for a busy frame.
    // Small batches stay in the first-level cache while they are handled.
    constexpr int kBatch = 64;
    SDL_Event events[kBatch];
    int count = 0;
    // Close requests lie in the range but belong to the window event pump:
    // one that came after this frame's pump (a test script's quit) goes back
    // for the next pump instead of being lost.
    std::vector<SDL_Event> close_requests;
    // Whatever lies in this range is removed, including types HandleEvent has no case for, such as
    // text input; those are lost to later readers.
    while ((count = SDL_PeepEvents(events, kBatch, SDL_GETEVENT, SDL_EVENT_WINDOW_MOUSE_LEAVE,
                                   SDL_EVENT_MOUSE_WHEEL)) > 0) {
        for (int i = 0; i < count; ++i) {
            if (events[i].type == SDL_EVENT_WINDOW_CLOSE_REQUESTED) {
                // Put back only after the loop: added here, the request would be taken again by
                // the next SDL_PeepEvents.
                close_requests.push_back(events[i]);
            } else {
                HandleEvent(events[i]);
            }
        }
        // A short batch means the range is used up: 150 events come as 64, 64 and 22, and the 22
        // ends the loop without a fourth call.
        if (count < kBatch) {
            break;
        }
    }
    inDrain_ = false;
    // Added straight to the queue: the filter has counted them already.
    for (SDL_Event& request : close_requests) {
        SDL_PeepEvents(&request, 1, SDL_ADDEVENT, 0, 0);
    }
    // Touch input is ignored.
    SDL_FlushEvents(SDL_EVENT_FINGER_DOWN, SDL_EVENT_FINGER_CANCELED);
    // Runs after the loop so that the window is not placed anew in the middle of a batch. Several
    // presses in one drain count as one toggle.
    ApplyAltEnter();
    // Checked at every drain, which is how a pause or an opened options dialog takes effect on the
    // grab.
    UpdateMouseConfinement();
}

bool SdlInputBackend::OfDrainWindow(std::uint32_t window_id) const {
    return drainWindowId_ != 0 && window_id == drainWindowId_;
}

void SdlInputBackend::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_EVENT_WINDOW_MOUSE_LEAVE:
            if (OfDrainWindow(event.window.windowID)) {
                pointer_ = {kNoPosition, kNoPosition};
            }
            break;
        case SDL_EVENT_WINDOW_FOCUS_GAINED:
        case SDL_EVENT_WINDOW_FOCUS_LOST:
            if (OfDrainWindow(event.window.windowID)) {
                // Follows the order of the queue: a key press ahead of the focus loss is still
                // handled, one behind it is ignored.
                focused_ = event.type == SDL_EVENT_WINDOW_FOCUS_GAINED;
                if (focused_) {
                    ReadWindowMousePosition();
                } else {
                    ResetInputState(false);
                }
            }
            break;
        case SDL_EVENT_KEY_DOWN:
        case SDL_EVENT_KEY_UP:
            HandleKey(event);
            break;
        case SDL_EVENT_MOUSE_MOTION:
        case SDL_EVENT_MOUSE_BUTTON_DOWN:
        case SDL_EVENT_MOUSE_BUTTON_UP:
        case SDL_EVENT_MOUSE_WHEEL:
            HandleMouse(event);
            break;
        default:
            break;
    }
}

void SdlInputBackend::HandleKey(const SDL_Event& event) {
    const SDL_KeyboardEvent& key = event.key;
    const bool ours = OfDrainWindow(key.windowID) || (hidden_ && key.windowID == 0);
    if (!ours || !focused_) {
        return;
    }
    if (key.scancode == kReturn || key.scancode == kKeypadEnter) {
        if (key.down && (key.mod & SDL_KMOD_ALT) != 0) {
            // Remembered because Alt may be let go before Enter; the release is then swallowed by
            // this flag and not by its modifier.
            altEnterReleasePending_ = true;
            if (!key.repeat) {
                toggleRequested_ = true;
            }
            return;
        }
        if (!key.down && altEnterReleasePending_) {
            altEnterReleasePending_ = false;
            return;
        }
    }
    const std::uint8_t code = KeyCodeForScancode(key.scancode);
    if (code == 0 || key.repeat) {
        return;
    }
    if (key.down && down_[code] == 0) {
        pressed_[code] = 1;
    }
    down_[code] = key.down ? 1 : 0;
}

void SdlInputBackend::HandleMouse(const SDL_Event& event) {
    if (!focused_) {
        return;
    }
    switch (event.type) {
        case SDL_EVENT_MOUSE_MOTION: {
            if (!OfDrainWindow(event.motion.windowID)) {
                return;
            }
            if (ProcessRelativeDrag().active) {
                dragCarryX_ += event.motion.xrel;
                dragCarryY_ += event.motion.yrel;
                // The fraction stays in the carry: three motions of 0.4 add up to 0.4, 0.8 and
                // 1.2, so the third pushes 1 and leaves 0.2. Truncation treats both directions
                // alike.
                const double whole_x = std::trunc(dragCarryX_);
                const double whole_y = std::trunc(dragCarryY_);
                dragCarryX_ -= whole_x;
                dragCarryY_ -= whole_y;
                PushRelativeMotion(static_cast<std::int32_t>(whole_x), static_cast<std::int32_t>(whole_y));
            } else {
                pointer_ = {Floor(event.motion.x), Floor(event.motion.y)};
            }
            return;
        }
        case SDL_EVENT_MOUSE_BUTTON_DOWN:
        case SDL_EVENT_MOUSE_BUTTON_UP: {
            const SDL_MouseButtonEvent& button = event.button;
            if (!OfDrainWindow(button.windowID) || (button.button != SDL_BUTTON_LEFT && button.button != SDL_BUTTON_RIGHT)) {
                return;
            }
            pointer_ = {Floor(button.x), Floor(button.y)};
            PushMouseRecord(button.button == SDL_BUTTON_LEFT ? kMouseLeft : kMouseRight,
                            event.type == SDL_EVENT_MOUSE_BUTTON_DOWN ? kMouseButtonDown : 0);
            return;
        }
        case SDL_EVENT_MOUSE_WHEEL: {
            const SDL_MouseWheelEvent& wheel = event.wheel;
            if (!OfDrainWindow(wheel.windowID)) {
                return;
            }
            double amount = static_cast<double>(wheel.y) * 120.0;
            if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                amount = -amount;
            }
            // Small steps accumulate: a y of 0.03125 is 3.75, which pushes 3 and keeps 0.75; the
            // next one makes 4.5, pushes 4 and keeps 0.5.
            wheelCarry_ += amount;
            const double whole = std::trunc(wheelCarry_);
            if (whole != 0.0) {
                wheelCarry_ -= whole;
                PushMouseRecord(kMouseWheel, static_cast<std::int32_t>(whole));
            }
            return;
        }
        default:
            return;
    }
}

void SdlInputBackend::ClearKeys() {
    std::fill(std::begin(down_), std::end(down_), 0);
    std::fill(std::begin(pressed_), std::end(pressed_), 0);
}

void SdlInputBackend::PushMouseRecord(std::uint32_t offset, std::int32_t data) {
    // active_ can already be false while older events are still being drained; their records are
    // refused without using up a sequence number.
    if (!active_) {
        return;
    }
    // Calls from outside a drain, such as an injected button, have no fresh drainTicks_ and read
    // the clock themselves.
    const auto now = inDrain_ ? drainTicks_ : static_cast<std::uint32_t>(SDL_GetTicks());
    queue_.push_back({offset, data, now, ++sequence_, 0});
}

void SdlInputBackend::PushRelativeMotion(std::int32_t dx, std::int32_t dy) {
    if (!ProcessRelativeDrag().active) {
        return;
    }
    if (dx != 0) {
        PushMouseRecord(kMouseMotionX, dx);
    }
    if (dy != 0) {
        PushMouseRecord(kMouseMotionY, dy);
    }
}

void SdlInputBackend::InjectMouseButton(bool right, bool down) {
    PushMouseRecord(right ? kMouseRight : kMouseLeft, down ? kMouseButtonDown : 0);
}

void SdlInputBackend::SetMouseOverride(std::int32_t x, std::int32_t y) {
    override_ = true;
    overrideScreen_ = false;
    overridePosition_ = {x, y};
}

void SdlInputBackend::SetMouseOverrideScreen(std::int32_t x, std::int32_t y) {
    override_ = true;
    overrideScreen_ = true;
    overridePosition_ = {x, y};
}

void SdlInputBackend::ClearMouseOverride() {
    // pointer_ was tracked all along, so the next poll reports the real pointer at once.
    override_ = false;
    overrideScreen_ = false;
}

void SdlInputBackend::ApplyAltEnter() {
    if (!toggleRequested_) {
        return;
    }
    // Cleared before the renderer check: a toggle without a window is dropped and does not fire
    // later.
    toggleRequested_ = false;
    const render::Renderer* renderer = game::GetRenderer();
    if (renderer == nullptr || renderer->window == nullptr) {
        return;
    }
    const bool windowed = !foundation::GetLaunchOptions().Windowed;
    // Stored before the placement below, which is passed the window and game size but not the
    // mode.
    foundation::StoreWindowedSetting(windowed);
    foundation::LogPrint("input: Alt+Enter, %s", windowed ? "window" : "fullscreen");
    platform::PlaceGameWindow(renderer->window, renderer->width, renderer->height);
}

void SdlInputBackend::UpdateMouseConfinement() {
    SDL_Window* window = platform::GameWindow();
    if (window == nullptr) {
        return;
    }
    const bool wanted = !hidden_ && ShouldConfineCursor();
    // confined_ holds the last state SDL accepted, so a failed grab is tried again at the next
    // drain.
    if (wanted == confined_) {
        return;
    }
    if (SDL_SetWindowMouseGrab(window, wanted)) {
        confined_ = wanted;
    } else {
        foundation::LogPrint("input: mouse confinement failed (%s)", SDL_GetError());
    }
}

bool SdlInputBackend::ShouldConfineCursor() {
    return foundation::GetLaunchOptions().ConfineMouse && IsInGameplayState() && !IsWorldFrozen() &&
           !IsInGameOptionsOpen();
}

bool SdlInputBackend::IsInGameplayState() { return game::IsInGameplayState(); }

bool SdlInputBackend::IsWorldFrozen() {
    const world::World* world = game::GetWorld();
    // A forced pause does not count as frozen, so it does not by itself release the mouse.
    return world != nullptr && world->clock.paused && !world->clock.forced_paused;
}

bool SdlInputBackend::IsInGameOptionsOpen() {
    const GUIManager* gui = game::GetGuiManager();
    return gui != nullptr && gui->IsDialogOpen("InGameOptions");
}

SdlInputBackend& ProcessSdlInputBackend() {
    // Never destroyed: SDL may be gone by the time static objects are.
    static SdlInputBackend* const backend = new SdlInputBackend();
    return *backend;
}

// Every call gives the same process-wide object, so the caller must not delete it.
InputBackend* MakeSdlInputBackend() { return &ProcessSdlInputBackend(); }

}  // namespace tdm::ui::sdl
