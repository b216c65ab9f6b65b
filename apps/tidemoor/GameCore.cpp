// The game core's entries, as far as the game core is part of this build.
#include "tidemoor/GameCore.h"

#include "foundation/Fatal.h"

namespace tdm::program {

namespace {

[[noreturn]] void GameCoreMissing(const char* entry) {
    foundation::FatalError("game core: %s is not part of this build", entry);
}

}  // namespace

struct GameParametersHolder {};

void GameParametersHolderDeleter::operator()(GameParametersHolder* holder) const { delete holder; }

void BuildAndCheckStaticTables() {}
void InstallStaticInitReportStep() {}
void RegisterGameDrawHookSlot() {}

GameParametersHandle LoadGameParameters() { GameCoreMissing("GameParameters::Load"); }
void ReleaseGameParameters(GameParametersHandle) {}
void CreateGameCore(SDL_Window*) { GameCoreMissing("Game::Create"); }
game::Game* FinishGameCore() { GameCoreMissing("FinishGameConstruction"); }
void CreateGameWithoutWindow() { GameCoreMissing("CreateGame"); }
void DestroyGameCore() {}
void StartGameFrameTimer() {}
void RunGameUpdate(game::Game*) {}
void RunGameDraw(game::Game*) {}
void StartFrameTiming() {}
std::int32_t StopFrameTiming() { return 0; }
void StoreFrameTiming(game::Game*, TimingSlot, std::int32_t) {}

}  // namespace tdm::program
