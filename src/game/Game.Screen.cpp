// The game core's screen size, loading picture, error box, audio suspension
// and small process-wide helpers.
#include <cmath>
#include <cstdlib>
#include <string>

#include "content/text/TextTable.h"
#include "context/GameContext.h"
#include "foundation/Fatal.h"
#include "foundation/PlatformServices.h"
#include "game/Game.h"
#include "render/Image16.h"
#include "render/Renderer.h"
#include "image/Image.h"
#include "world/World.h"

namespace tdm::game {

// Handles screen size changes, the loading picture, the fatal display error and the pause when the
// game is suspended. A new size goes to the renderer first, then to the input and the current
// state, and an unchanged size does nothing. Suspend and Unsuspend pair up through audioSuspended,
// and the free functions forward to the registered game or do nothing without one.
void Game::ChangeResolution(std::int32_t width, std::int32_t height) {
    if (renderer == nullptr || (renderer->width == width && renderer->height == height)) {
        return;
    }
    if (!renderer->ChangeResolution(width, height)) {
        ShowDirectXError();
    }
    frontEnd_->SetInputScreenSize(width, height);
    if (currentState != nullptr) {
        currentState->OnResolutionChanged(width, height);
    }
}

void Game::DrawLoadingImage(const char* path) {
    render::ImageHolder image = render::Image::LoadFile(path);
    if (!image || renderer == nullptr) {
        return;
    }
    // The 16-bit palette must match the renderer's pixel format, 555 or not, so it is built before
    // drawing.
    render::BuildPalette16(image.get(), renderer->is555 == 1);
    renderer->DrawImage(0, 0, {0, 0, 800, 600}, image.get(), 0, 0, 0xFFFF);
    render::Image::Delete(image);
}

bool Game::SwitchScreen(const char* layout) {
    frontEnd_->ShowScreen(layout);
    return true;
}

void Game::ShowDirectXError() {
    const char16_t* text = texts ? texts->Lookup("ERROR_DIRECTX") : u"";
    foundation::ShowErrorAndExit(GameContext::Get().window, text);
}

void Game::Suspend() {
    // A second Suspend in a row is ignored, so one Unsuspend is enough.
    if (!IsGameReady() || audioSuspended != 0) {
        return;
    }
    if (world::World* world = GetWorld()) {
        world->clock.paused = true;
    }
    frontEnd_->SuspendAudio();
    audioSuspended = 1;
}

void Game::Unsuspend() {
    if (!IsGameReady() || audioSuspended != 1) {
        return;
    }
    if (GetWorld() != nullptr) {
        // The world's clock stays paused here; the player gets the pause box instead of a game
        // that runs on at once.
        frontEnd_->OpenPauseBox();
    }
    frontEnd_->ResumeAudio();
    frontEnd_->ClearMouseRecords();
    audioSuspended = 0;
}

float Game::Version() {
    GameCoreCalls().Bump();
    return kGameVersion;
}

void ChangeResolution(std::int32_t width, std::int32_t height) {
    if (Game* game = GetGame()) {
        game->ChangeResolution(width, height);
    }
}

void SuspendGame() {
    if (Game* game = GetGame()) {
        game->Suspend();
    }
}

void UnsuspendGame() {
    if (Game* game = GetGame()) {
        game->Unsuspend();
    }
}

bool GetEnvFlag(const char* name) { return foundation::GetEnvUtf8(name).has_value(); }

}  // namespace tdm::game
