// The process's show command.
#include "platform/ShowCommand.h"

#include <SDL3/SDL.h>

#include "platform/SdlWindow.h"

namespace tdm::platform {

std::int32_t StartupShowCommand() { return kShowDefault; }

void ApplyShowCommand(std::int32_t show) {
    SDL_Window* window = GameWindow();
    if (window == nullptr || show == 0) {
        return;
    }
    SDL_ShowWindow(window);
    // The hidden window is shown before it is minimised, so 6 runs both SDL calls while 10 stops
    // after SDL_ShowWindow and leaves it open.
    if (show == 2 || show == 6 || show == 7 || show == 11) {
        SDL_MinimizeWindow(window);
    }
}

}  // namespace tdm::platform
