// The primary monitor's size.
#include "platform/PrimaryMonitor.h"

#include <SDL3/SDL.h>

#include "foundation/LaunchOptions.h"
#include "foundation/Log.h"
#include "platform/SdlWindow.h"

namespace tdm::platform {

MonitorSize GetPrimaryMonitorSize() {
    // Tested before any SDL call, so a headless run starts no video.
    if (foundation::GetLaunchOptions().Headless) {
        return kGameBufferSize;
    }
    SDL_Rect bounds{};
    // The order matters: the display can be asked only once video is up, and the bounds are read
    // only after the query succeeds.
    if (!EnsureVideo() || !SDL_GetDisplayBounds(SDL_GetPrimaryDisplay(), &bounds) || bounds.w <= 0 ||
        bounds.h <= 0) {
        foundation::LogPrint("display: no primary monitor (%s), using 800x600", SDL_GetError());
        return kGameBufferSize;
    }
    return MonitorSize{bounds.w, bounds.h};
}

}  // namespace tdm::platform
