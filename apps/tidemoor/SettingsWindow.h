// The launcher's settings window, "Settings before you play": a small SDL
// window of its own, shown and closed before the host is started.
//
// It draws the model of SettingsWindowModel.h into a render-target texture
// at a whole zoom and scales that to the window (letterboxed logical
// presentation of 432 x 316), redraws after every event and ends with Play
// (the changed settings are stored) or Quit (nothing is stored); when SDL
// cannot wait for an event any more the game starts and nothing is stored. SDL's video
// subsystem is started for it and shut down afterwards. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/CommandLine.h"
#include "tidemoor/SettingsWindowModel.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

namespace tdm::program {

// 1 when the user quit, 0 when the game is to start (Play, or the window
// cannot be shown; the reason then goes to standard error).
int RunSettingsWindow(const platform::CommandLineOptions& options);
// How the window waits for its next event: SDL_WaitEvent's contract (false
// when no event can be waited for).
using SettingsEventWait = std::function<bool(SDL_Event* event)>;
// The same; `after_present` (tests) runs with the window after every present,
// and `wait` (tests; empty: SDL_WaitEvent) takes the next event.
int RunSettingsWindow(const platform::CommandLineOptions& options,
                      const std::function<void(SDL_Window* window)>& after_present,
                      const SettingsEventWait& wait = {});

// The window's size factor from the primary display (SettingsScaleFor).
float SettingsWindowScale();
// A 32-bit XRGB render target of ceil(scale) x the canvas, linear scaling; null on failure.
SDL_Texture* CreateSettingsTexture(SDL_Renderer* renderer, float scale);
// The program's embedded icon as the window icon; none when it cannot be decoded.
void SetSettingsWindowIcon(SDL_Window* window);

// What the loop does with one event already converted to canvas coordinates.
SettingsOutcome HandleSettingsEvent(SettingsWindowModel& model, std::int32_t& focus, const SDL_Event& event);
// How the window's loop ended: Play, Quit, or no event could be waited for
// (the game then starts with the settings as they were stored).
enum class SettingsLoopEnd { Play, Quit, NoEvents };
// Draws and presents, waits for an event, handles it, until Play, Quit or a
// failed wait. `after_present` (tests) runs after every present; `wait`
// (empty: SDL_WaitEvent) takes the next event.
SettingsLoopEnd RunSettingsWindowLoop(SDL_Renderer* renderer, SDL_Texture* texture, SettingsWindowModel& model,
                                      const std::function<void()>& after_present = {},
                                      const SettingsEventWait& wait = {});

void DrawSettingsFrame(SDL_Renderer* renderer, SDL_Texture* texture, const SettingsWindowModel& model,
                       std::int32_t focus);
// The canvas at the current render scale.
void DrawSettingsWindow(SDL_Renderer* renderer, const SettingsWindowModel& model, std::int32_t focus);
void DrawSettingsButton(SDL_Renderer* renderer, const SettingsRect& rect, const char* text, bool primary,
                        bool focused);
struct SettingsColour {
    std::uint8_t r, g, b;
};
// Debug text at (x, y) in canvas pixels, glyphs `size` times 8 x 8.
void DrawDebugText(SDL_Renderer* renderer, float x, float y, const char* text, SettingsColour colour, float size);

}  // namespace tdm::program
