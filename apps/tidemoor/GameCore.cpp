// The game core's entries and the static tables.
#include "tidemoor/GameCore.h"

#include "foundation/StaticTables.h"
#include "game/FrameHooks.h"
#include "game/Game.h"
#include "game/GameParameters.h"
#include "platform/ExitList.h"
#include "render/map/MapEffects.h"

namespace tdm::program {

namespace {

// Fits the platform's exit list to the callback type BuildStaticTables takes. The 0 is fixed, so
// the tables see each registration as accepted.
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
    // The destroy entry stays null because creating the image already enters its destruction in
    // the exit list. The tables must be built before StaticInitCheck looks at them.
    foundation::BuildStaticTables(&EnterInExitList, foundation::WaterImageCalls{&CreateWaterImage, nullptr});
    foundation::StaticInitCheck();
}

void InstallStaticInitReportStep() { foundation::InstallStaticInitReport(); }

void RegisterGameDrawHookSlot() { game::RegisterDrawHookSlot(); }

GameParametersHandle LoadGameParameters() {
    GameParametersHandle holder = std::make_unique<GameParametersHolder>();
    // Load gets the address of the heap cell, not of a local. Moving the handle between owners
    // leaves that address unchanged.
    game::GameParameters::Load(&holder->head);
    return holder;
}

// Taken by value, so the caller gives up ownership. The table is released first and the cell is
// freed when the parameter goes out of scope.
void ReleaseGameParameters(GameParametersHandle holder) {
    if (holder != nullptr) {
        game::GameParameters::Release(&holder->head);
    }
}

void CreateGameCore(SDL_Window* window) { game::Game::Create(nullptr, window); }
game::Game* FinishGameCore() { return game::FinishGameConstruction(); }
void CreateGameWithoutWindow() { game::CreateGame(nullptr, nullptr); }
void DestroyGameCore() { game::DestroyGame(); }
void StartGameFrameTimer() { game::StartFrameTimer(); }
void RunGameUpdate(game::Game* game) { game::RunGameUpdate(game); }
void RunGameDraw(game::Game* game) { game::RunGameDraw(game); }

void StartFrameTiming() {
    if (game::Game* game = game::Game::Get()) {
        game->frameTimer.Start();
    }
}

// Without a game there is no timer to read and the result is 0. Otherwise 3,000,000 elapsed ticks
// come back as 3000.
std::int32_t StopFrameTiming() {
    game::Game* game = game::Game::Get();
    if (game == nullptr) {
        return 0;
    }
    game->frameTimer.Measure();
    return game->frameTimer.ElapsedKiloTicks();
}

// Any slot other than Update is stored as the draw time.
void StoreFrameTiming(game::Game* game, TimingSlot slot, std::int32_t kilo_ticks) {
    if (game == nullptr) {
        return;
    }
    (slot == TimingSlot::Update ? game->clock.updateKiloTicks : game->clock.drawKiloTicks) = kilo_ticks;
}

}  // namespace tdm::program
