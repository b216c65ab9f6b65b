// The window event pump: once per frame (and once per intro-movie step) SDL
// collects the system's events, and the pump takes out of SDL's queue what
// concerns the life of the game window.
//
// Quit events (SIGINT and SIGTERM arrive as SDL's quit event) and close
// requests of the game window set the quit request, which is never cleared:
// every later pump reports it. A close request of the game window is counted,
// logged as "sdl window: close requested (%u), quitting" and hides the window;
// close requests of other windows are dropped. Keyboard and mouse events stay
// in SDL's queue for the input backend and the movie.
//
// Beforehand SDL's event filter (installed with the video subsystem, see
// EnsureVideo) decides which events SDL keeps at all, counts them and follows
// the game window's focus.
//
// Main thread only; SDL calls the filter on it while events are pumped.
#pragma once

#include <cstdint>

union SDL_Event;

namespace tdm::platform {

struct PumpResult {
    bool valid = false;  // false: SDL's video could not be started
    bool quit = false;
    std::int32_t exitCode = 0;  // the code given to RequestQuit
    bool active = false;        // the game window has the input focus
    std::uint32_t closeCount = 0;
};

// Events the filter saw, by kind.
struct EventCounters {
    std::int64_t keyboard = 0;
    std::int64_t mouseMotion = 0;
    std::int64_t mouseButtons = 0;
    std::int64_t wheel = 0;
    std::int64_t other = 0;
};

// One pump (see above). `renderer_on_game_window`: the renderer draws into
// the game window, so the presenter is made ready first unless it failed.
PumpResult PumpWindowEvents(bool renderer_on_game_window);

// Sets the quit request and its exit code (the GUI's quit actions).
void RequestQuit(std::int32_t exit_code);

// SDL's event filter: true keeps the event. Keeps quit, mouse-leave, focus,
// close-request, keyboard, mouse, wheel and finger events and drops every
// other kind; counts every event; a focus event of the game window sets the
// focused flag to whether the focus was gained.
bool EventFilter(void* user_data, SDL_Event* event);

// The filter's counters.
EventCounters GetPresenterStats();

}  // namespace tdm::platform
