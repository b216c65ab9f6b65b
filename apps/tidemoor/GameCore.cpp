// The game core's entries and the static tables.
#include "tidemoor/GameCore.h"

#include "foundation/Fatal.h"
#include "foundation/StaticTables.h"
#include "game/FrameHooks.h"
#include "game/GameParameters.h"
#include "platform/ExitList.h"
#include "render/map/MapEffects.h"

namespace tdm::program {

namespace {

[[noreturn]] void GameCoreMissing(const char* entry) {
    foundation::FatalError("game core: %s is not part of this build", entry);
}

int EnterInExitList(foundation::ExitHandler handler) {
    platform::RegisterExitFunction(handler);
    return 0;
}

// The renderer's water block image: 128 x 128 cells of 16 bits. Its creation
// enters its own destruction in the exit list.
foundation::WaterImageHead CreateWaterImage() {
    const render::WaterBlockImage& image = render::CreateWaterBlockImage();
    return foundation::WaterImageHead{image.width, image.height, 16, 2};
}

}  // namespace

void BuildAndCheckStaticTables() {
    foundation::BuildStaticTables(&EnterInExitList, foundation::WaterImageCalls{&CreateWaterImage, nullptr});
    foundation::StaticInitCheck();
}

void InstallStaticInitReportStep() { foundation::InstallStaticInitReport(); }

void RegisterGameDrawHookSlot() { game::RegisterDrawHookSlot(); }

GameParametersHandle LoadGameParameters() {
    GameParametersHandle holder = std::make_unique<GameParametersHolder>();
    game::GameParameters::Load(&holder->head);
    return holder;
}

void ReleaseGameParameters(GameParametersHandle holder) {
    if (holder != nullptr) {
        game::GameParameters::Release(&holder->head);
    }
}

void CreateGameCore(SDL_Window*) { GameCoreMissing("Game::Create"); }
game::Game* FinishGameCore() { GameCoreMissing("FinishGameConstruction"); }
void CreateGameWithoutWindow() { GameCoreMissing("CreateGame"); }
void DestroyGameCore() {}
void StartGameFrameTimer() {}
void RunGameUpdate(game::Game* game) { game::RunGameUpdate(game); }
void RunGameDraw(game::Game* game) { game::RunGameDraw(game); }
void StartFrameTiming() {}
std::int32_t StopFrameTiming() { return 0; }
void StoreFrameTiming(game::Game*, TimingSlot, std::int32_t) {}

}  // namespace tdm::program
