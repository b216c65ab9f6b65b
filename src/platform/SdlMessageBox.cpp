/*
 * Shows a message box through SDL, or writes it to standard error. InstallSdlMessageBoxes stores
 * the owner mapping before it registers ShowSdlBox, so the first box already finds it. ShowSdlBox
 * checks for a display, maps the game window to its owner, and falls back to standard error when
 * SDL refuses the box. The display check asks SDL once its video is up and the environment before
 * that.
 */
#include "platform/SdlMessageBox.h"

#include <SDL3/SDL.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <string_view>

#include "foundation/LaunchOptions.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"

namespace tdm::platform {

namespace {

// Video drivers that have no screen to put a box on.
constexpr std::array<std::string_view, 2> kScreenlessDrivers{"dummy", "offscreen"};
// Environment variables that name a display a box can appear on.
constexpr std::array<const char*, 2> kDisplayVariables{"WAYLAND_DISPLAY", "DISPLAY"};

// Atomic, so a thread that shows a box can read the mapping while another replaces it.
std::atomic<SdlBoxOwner> g_owner_of{nullptr};

constexpr SDL_MessageBoxFlags IconFlags(foundation::MessageBoxIcon icon) {
    switch (icon) {
        case foundation::MessageBoxIcon::Information:
            return SDL_MESSAGEBOX_INFORMATION;
        case foundation::MessageBoxIcon::Error:
            return SDL_MESSAGEBOX_ERROR;
        case foundation::MessageBoxIcon::None:
            break;
    }
    return 0;
}

bool EnvironmentNamesDisplay() {
    for (const char* name : kDisplayVariables) {
        const char* value = std::getenv(name);
        // A variable that is set but empty names no display.
        if (value != nullptr && value[0] != '\0') {
            return true;
        }
    }
    return false;
}

bool VideoHasDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) {
        return false;
    }
    for (std::string_view screenless : kScreenlessDrivers) {
        if (screenless == driver) {
            return false;
        }
    }
    int count = 0;
    SDL_DisplayID* displays = SDL_GetDisplays(&count);
    // Only the count is needed. The caller owns the array, and SDL_free accepts the null of a
    // failed query, which leaves count at 0.
    SDL_free(displays);
    return count > 0;
}

void ShowSdlBox(void* window, const char* text, const char* caption, foundation::MessageBoxIcon icon) {
    if (!MessageBoxDisplayAvailable()) {
        foundation::WriteMessageBoxToStandardError(window, text, caption, icon);
        return;
    }
    const SdlBoxOwner owner_of = g_owner_of.load();
    // The mapping is called only for a non-null window.
    SDL_Window* owner = owner_of != nullptr && window != nullptr ? owner_of(window) : nullptr;
    if (!SDL_ShowSimpleMessageBox(IconFlags(icon), caption, text, owner)) {
        foundation::LogPrint("message box: cannot show '%s': %s", caption, SDL_GetError());
        foundation::WriteMessageBoxToStandardError(window, text, caption, icon);
    }
}

}  // namespace

void InstallSdlMessageBoxes(SdlBoxOwner owner_of) {
    g_owner_of.store(owner_of);
    foundation::SetMessageBoxBackend(&ShowSdlBox);
}

bool MessageBoxDisplayAvailable() {
    if (foundation::GetLaunchOptions().Headless) {
        return false;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return VideoHasDisplay();
    }
    return EnvironmentNamesDisplay();
}

}  // namespace tdm::platform
