// The headless game run.
#include "tidemoor/Headless.h"

#include <utility>

#include "context/GameContext.h"
#include "foundation/Log.h"
#include "render/blit/HeadlessRunner.h"

namespace tdm::program {

std::int32_t RunHeadless() {
    GameParametersHandle parameters = LoadGameParameters();
    // The flag is set after the parameters load and before the game core is built, the same order
    // as in WinMain.
    game::GameContext::Get().windowed = 1;
    CreateGameWithoutWindow();
    foundation::LogPrint("platform-main: C++ WinMain in headless mode (no window)");
    const std::int32_t result = render::RunHeadlessRunner();
    DeleteGameParameters(std::move(parameters));
    return result;
}

// The game core goes first, so the parameter table is still loaded while it is being destroyed.
void DeleteGameParameters(GameParametersHandle holder) {
    DestroyGameCore();
    ReleaseGameParameters(std::move(holder));
}

}  // namespace tdm::program
