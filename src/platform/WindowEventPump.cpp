// The window event pump and SDL's event filter.
#include "platform/WindowEventPump.h"

#include <SDL3/SDL.h>

#include <array>

#include "foundation/Log.h"
#include "platform/SdlWindow.h"

namespace tdm::platform {

namespace {

struct EventState {
    bool quit = false;
    std::int32_t exitCode = 0;
    bool gameWindowFocused = false;
    std::uint32_t closeCount = 0;
    EventCounters counters;
};

// The single state shared by the pump, RequestQuit and the filter. It is built on the first call,
// so it exists whichever of them runs first.
EventState& State() {
    static EventState state;
    return state;
}

// Reads the window member of the event union, so it may only be given window events, as both
// callers do. Without a game window no event matches.
bool IsGameWindowEvent(const SDL_Event& event) {
    SDL_Window* window = GameWindow();
    return window != nullptr && event.window.windowID == SDL_GetWindowID(window);
}

// Takes every event of one type out of SDL's queue and hands it to `take`.
template <typename Take>
void TakeEvents(SDL_EventType type, Take take) {
    std::array<SDL_Event, 16> batch{};
    for (;;) {
        // The same type as lower and upper bound leaves every other event in the queue. With 20
        // events waiting, the passes take 16, then 4, and the next finds none and ends the loop; a
        // negative count, SDL's error result, ends it too.
        const int count = SDL_PeepEvents(batch.data(), static_cast<int>(batch.size()), SDL_GETEVENT, type, type);
        if (count <= 0) {
            return;
        }
        for (int i = 0; i < count; ++i) {
            take(batch[static_cast<std::size_t>(i)]);
        }
    }
}

}  // namespace

PumpResult PumpWindowEvents(bool renderer_on_game_window) {
    PumpResult result;
    // Returns the defaults, with valid false; a quit request already made stays in the state for a
    // later pump.
    if (!EnsureVideo()) {
        return result;
    }
    if (renderer_on_game_window && !PresenterFailed()) {
        (void)EnsurePresenter();
    }
    // Has to come before the takes, since SDL_PeepEvents does not collect new events itself. The
    // filter runs in here, so the focus flag copied below is current.
    SDL_PumpEvents();
    EventState& state = State();
    TakeEvents(SDL_EVENT_QUIT, [&state](const SDL_Event&) { state.quit = true; });
    TakeEvents(SDL_EVENT_WINDOW_CLOSE_REQUESTED, [&state](const SDL_Event& event) {
        if (!IsGameWindowEvent(event)) {
            return;
        }
        ++state.closeCount;
        foundation::LogPrint("sdl window: close requested (%u), quitting", state.closeCount);
        SDL_HideWindow(GameWindow());
        state.quit = true;
    });
    result.valid = true;
    result.quit = state.quit;
    result.exitCode = state.exitCode;
    result.active = state.gameWindowFocused;
    result.closeCount = state.closeCount;
    return result;
}

void RequestQuit(std::int32_t exit_code) {
    EventState& state = State();
    // The last call's exit code wins. Closing the window leaves the code alone, so a close after
    // RequestQuit(3) still reports 3.
    state.quit = true;
    state.exitCode = exit_code;
}

bool EventFilter(void*, SDL_Event* event) {
    EventCounters& counters = State().counters;
    switch (event->type) {
        case SDL_EVENT_WINDOW_FOCUS_GAINED:
        case SDL_EVENT_WINDOW_FOCUS_LOST:
            if (IsGameWindowEvent(*event)) {
                // The only place the focus flag is written; the focus event itself stays in the
                // queue, as the pump does not take it.
                State().gameWindowFocused = event->type == SDL_EVENT_WINDOW_FOCUS_GAINED;
            }
            ++counters.other;
            return true;
        case SDL_EVENT_QUIT:
        case SDL_EVENT_WINDOW_MOUSE_LEAVE:
        case SDL_EVENT_WINDOW_CLOSE_REQUESTED:
        case SDL_EVENT_FINGER_DOWN:
        case SDL_EVENT_FINGER_UP:
        case SDL_EVENT_FINGER_MOTION:
        case SDL_EVENT_FINGER_CANCELED:
            ++counters.other;
            return true;
        case SDL_EVENT_KEY_DOWN:
        case SDL_EVENT_KEY_UP:
            ++counters.keyboard;
            return true;
        case SDL_EVENT_MOUSE_MOTION:
            ++counters.mouseMotion;
            return true;
        case SDL_EVENT_MOUSE_BUTTON_DOWN:
        case SDL_EVENT_MOUSE_BUTTON_UP:
            ++counters.mouseButtons;
            return true;
        case SDL_EVENT_MOUSE_WHEEL:
            ++counters.wheel;
            return true;
        default:
            // Dropped kinds share this counter with kept ones such as quit and finger events, so
            // it is no count of drops.
            ++counters.other;
            return false;
    }
}

EventCounters GetPresenterStats() { return State().counters; }

}  // namespace tdm::platform
