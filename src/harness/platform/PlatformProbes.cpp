/*
 * Answers a probe name with a number by trying one group of names after another: presenter, key,
 * input, window, camera and windowed flags, then a few single names. A group function returns true
 * only once it has written the value, so false lets the next group, and in the end the caller, go
 * on looking. No reading is kept between calls: the live objects are asked again through the game,
 * platform and audio accessors. The groups with a table fill in the whole table first and then
 * pick the row whose name is equal.
 */
#include "harness/platform/PlatformProbes.h"

#include <SDL3/SDL.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "audio/AudioSuspension.h"
#include "context/GameContext.h"
#include "foundation/LaunchOptions.h"
#include "harness/probes/ProbeRegistry.h"
#include "platform/SdlWindow.h"
#include "platform/WindowEventPump.h"
#include "render/Renderer.h"
#include "render/map/MapView.h"
#include "ui/input/Input.h"
#include "ui/sdl/SdlInputBackend.h"
#include "world/World.h"

namespace tdm::test {

namespace {

constexpr std::string_view kGameTitle = "Lidoria";


// Null when there is no renderer, so the presenter and window probes do not have to look through a
// null pointer themselves.
SDL_Window* RendererWindow() {
    const render::Renderer* renderer = game::GetRenderer();
    return renderer != nullptr ? renderer->window : nullptr;
}

// The names answered from the presenter's status and event counts.
bool PresenterProbe(std::string_view name, double& value) {
    // Names of other groups leave here before the presenter is queried. substr cuts a shorter name
    // down to what it has, so a two-letter name is simply unequal to the prefix.
    if (name.substr(0, 4) != "sdl-" && name != "display-scale") {
        return false;
    }
    const platform::PresenterStatus& status = platform::QueryGameWindowSize(RendererWindow());
    const platform::EventCounters events = platform::GetPresenterStats();
    struct Row {
        std::string_view name;
        double value;
    };
    // The size is written out by hand: a row too many does not compile, but a row too few leaves a
    // last row with an empty name and the value 0. "sdl-created" needs both the status flag and an
    // existing game window, so it is 0 as soon as one of them is missing.
    const std::array<Row, 20> rows{{
        {"sdl-active", ProbeFlag(status.presenterReady != 0)},
        {"sdl-created", ProbeFlag(status.windowCreated != 0 && platform::GameWindow() != nullptr)},
        {"sdl-wrapped", ProbeFlag(status.rendererOwnsGameWindow != 0)},
        {"sdl-software", ProbeFlag(status.softwareRenderer != 0)},
        {"sdl-window-width", static_cast<double>(status.clientWidth)},
        {"sdl-window-height", static_cast<double>(status.clientHeight)},
        {"sdl-presents", static_cast<double>(status.presents)},
        {"sdl-texture-width", static_cast<double>(status.textureWidth)},
        {"sdl-texture-height", static_cast<double>(status.textureHeight)},
        {"sdl-verified", static_cast<double>(status.verifies)},
        {"sdl-mismatches", static_cast<double>(status.mismatches)},
        {"sdl-pixels", static_cast<double>(status.comparedPixels)},
        {"sdl-bar-pixels", static_cast<double>(status.outsidePixels)},
        {"sdl-bar-mismatches", static_cast<double>(status.outsideLitPixels)},
        {"sdl-keyboard-events", static_cast<double>(events.keyboard)},
        {"sdl-mouse-motion-events", static_cast<double>(events.mouseMotion)},
        {"sdl-mouse-button-events", static_cast<double>(events.mouseButtons)},
        {"sdl-other-events", static_cast<double>(events.other)},
        {"sdl-relative-requested", ProbeFlag(ui::ProcessRelativeDrag().active)},
        {"display-scale", foundation::GetLaunchOptions().Scale},
    }};
    for (const Row& row : rows) {
        if (row.name == name) {
            value = row.value;
            return true;
        }
    }
    return false;
}

// "key-" and a code 0-255 read in any base that makes up the whole rest.
bool KeyProbe(std::string_view name, double& value) {
    constexpr std::string_view kPrefix = "key-";
    // A bare "key-" has to be refused here. strtol would read its empty rest as 0 without an error
    // and with the end pointer in the expected place, so it would pass as key 0.
    if (name.substr(0, kPrefix.size()) != kPrefix || name.size() == kPrefix.size()) {
        return false;
    }
    // strtol needs a terminated text, which a string_view does not promise.
    const std::string digits(name.substr(kPrefix.size()));
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would make a good code look bad.
    errno = 0;
    // Base 0 takes the base from the text: "key-65", "key-0x41" and "key-0101" all ask for code
    // 65.
    const long code = std::strtol(digits.c_str(), &end, 0);
    // The end pointer test refuses a code with something after it, such as "key-65x"; the range
    // test refuses "key-256" and "key--1".
    if (errno != 0 || end != digits.c_str() + digits.size() || code < 0 || code > 255) {
        return false;
    }
    const ui::Input* input = game::GetInput();
    if (input == nullptr) {
        return false;
    }
    // The test above keeps the index within 0-255. The entry is passed on as it stands, not
    // reduced to 0 or 1.
    value = input->keys()[static_cast<std::size_t>(code)];
    return true;
}

bool InputProbe(std::string_view name, double& value) {
    const ui::Input* input = game::GetInput();
    // Stands before the null test, so this name is answered even without an input state.
    if (name == "keyboard-device") {
        value = 0.0;  // this input state has no keyboard device of its own
        return true;
    }
    if (input == nullptr) {
        return false;
    }
    // This group has no prefix test, so once an input state exists the table is also built for
    // window and camera names that come by on their way to the later groups.
    const std::array<std::pair<std::string_view, double>, 6> rows{{
        {"mouse-x", input->x()},
        {"mouse-y", input->y()},
        {"mouse-dx", input->dx()},
        {"mouse-dy", input->dy()},
        {"mouse-left", input->left()},
        {"mouse-relative", ProbeFlag(input->dragging())},
    }};
    for (const auto& [row, number] : rows) {
        if (row == name) {
            value = number;
            return true;
        }
    }
    return false;
}

// The window probes: read once per call from SDL, then picked.
bool WindowProbe(std::string_view name, double& value) {
    if (name.substr(0, 7) != "window-" && name.substr(0, 8) != "monitor-" && name.substr(0, 7) != "client-") {
        return false;
    }
    // Null leaves the window, monitor and client names unanswered, so a script does not mistake a
    // missing window for one of size 0.
    SDL_Window* window = platform::IfGameWindow(RendererWindow());
    if (window == nullptr) {
        return false;
    }
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    SDL_GetWindowSize(window, &width, &height);
    SDL_GetWindowPosition(window, &x, &y);
    SDL_DisplayID display = SDL_GetDisplayForWindow(window);
    // SDL reports 0 when it cannot name a display for the window; the primary display then
    // supplies the bounds.
    if (display == 0) {
        display = SDL_GetPrimaryDisplay();
    }
    SDL_Rect bounds{};
    SDL_GetDisplayBounds(display, &bounds);
    const SDL_WindowFlags flags = SDL_GetWindowFlags(window);
    const char* title = SDL_GetWindowTitle(window);
    // Window position and display bounds are both in desktop coordinates, so the offsets are
    // relative to the window's own display: x = 2020 on a display that starts at 1920 gives
    // "client-offset-x" 100. "client-is-monitor" needs position and size to match exactly; one
    // pixel of difference makes it 0.
    const std::array<std::pair<std::string_view, double>, 12> rows{{
        {"window-width", width},
        {"window-height", height},
        {"monitor-width", bounds.w},
        {"monitor-height", bounds.h},
        {"client-offset-x", x - bounds.x},
        {"client-offset-y", y - bounds.y},
        {"client-is-monitor", ProbeFlag(x == bounds.x && y == bounds.y && width == bounds.w && height == bounds.h)},
        {"window-popup", ProbeFlag((flags & SDL_WINDOW_BORDERLESS) != 0)},
        {"window-capture", ProbeFlag((flags & SDL_WINDOW_MOUSE_CAPTURE) != 0)},
        {"window-topmost", ProbeFlag((flags & SDL_WINDOW_ALWAYS_ON_TOP) != 0)},
        {"window-title-game", ProbeFlag(title != nullptr && kGameTitle == title)},
        {"window-icon-game", ProbeFlag(platform::GetPresenterStatus().iconSet != 0)},
    }};
    for (const auto& [row, number] : rows) {
        if (row == name) {
            value = number;
            return true;
        }
    }
    // A name with a fitting prefix but no row, such as "window-class-game", ends up here and stays
    // unanswered.
    return false;
}

// The camera names: the map view's scroll velocity and the world's
// right-drag flag; not answered without a world and a map view.
bool CameraProbe(std::string_view name, double& value) {
    if (name.substr(0, 7) != "camera-") {
        return false;
    }
    const world::World* world = game::GetWorld();
    const render::MapView* view = game::GetMapView();
    if (world == nullptr || view == nullptr) {
        return false;
    }
    const double vx = view->camera.velocity_x;
    const double vy = view->camera.velocity_y;
    // The speed is the sum of the absolute parts, not the length of the vector: velocities 3 and
    // -4 give 7, not 5. It is 0 only when both parts are 0, even if they would cancel out.
    const std::array<std::pair<std::string_view, double>, 4> rows{{
        {"camera-vx", vx},
        {"camera-vy", vy},
        {"camera-speed", std::fabs(vx) + std::fabs(vy)},
        {"camera-drag", ProbeFlag(world->view_controls.right_drag)},
    }};
    for (const auto& [row, number] : rows) {
        if (row == name) {
            value = number;
            return true;
        }
    }
    return false;
}

// The windowed flags of the renderer and the input state, answered while
// the renderer draws into the game window. The renderer's display is only
// ever set up windowed; the input state keeps the flag it was built with.
bool WindowedFlagProbe(std::string_view name, double& value) {
    if (name != "flag-renderer-windowed" && name != "flag-input-windowed") {
        return false;
    }
    const render::Renderer* renderer = game::GetRenderer();
    if (renderer == nullptr || platform::IfGameWindow(renderer->window) == nullptr) {
        return false;
    }
    if (name == "flag-renderer-windowed") {
        value = ProbeFlag(renderer->systemDisplayOk != 0);
        return true;
    }
    // Only the input flag needs the input state; the renderer's flag has been answered above and
    // does without it.
    const ui::Input* input = game::GetInput();
    if (input == nullptr) {
        return false;
    }
    value = ProbeFlag(input->strict_bounds());
    return true;
}

}  // namespace

bool ReadPlatformProbe(std::string_view name, double& value) {
    // The first group that answers ends the chain. The groups write the value only right before
    // returning true, so a refused name leaves the caller's number untouched.
    if (PresenterProbe(name, value) || KeyProbe(name, value) || InputProbe(name, value) ||
        WindowProbe(name, value) || CameraProbe(name, value) || WindowedFlagProbe(name, value)) {
        return true;
    }
    if (name == "audio-suspends") {
        const std::int32_t* suspends = audio::GetAudioSuspendCounter();
        // A missing counter is answered as 0 suspensions, not treated as a missing source.
        value = suspends != nullptr ? *suspends : 0;
        return true;
    }
    if (name == "audio-suspended") {
        value = ProbeFlag(audio::IsAudioSuspended());
        return true;
    }
    if (name == "mouse-confine") {
        value = ProbeFlag(ui::sdl::SdlInputBackend::ShouldConfineCursor());
        return true;
    }
    if (name == "flag-global-windowed") {
        value = game::GameContext::Get().windowed;
        return true;
    }
    return false;
}

}  // namespace tdm::test
