// The game core's input state, cursor and GUI manager: created in the second
// construction phase (the input and the cursor after the renderer, the GUI
// manager, and with it the music player, after the sound system) and
// released by Shutdown.
#include <memory>

#include "foundation/Settings.h"
#include "game/Game.h"
#include "game/GameGuiServices.h"
#include "render/Renderer.h"
#include "ui/input/Cursor.h"
#include "ui/input/Input.h"
#include "ui/manager/GUIManager.h"
#include "ui/modes/PlacementModes.h"
#include "ui/modes/ToolModes.h"

namespace tdm::game {

namespace {

constexpr const char* kCursorSheet = "data/cursor.tga";

template <class T>
void Delete(T* object) {
    std::unique_ptr<T> owned(object);
}

void ShutDownInput(ui::Input* input) {
    std::unique_ptr<ui::Input> owned(input);
    owned->Shutdown();
}

}  // namespace

void Game::InitInput(void* app_handle, SDL_Window* window) {
    input = Own(std::make_unique<ui::Input>(renderer->width, renderer->height, true).release(), &ShutDownInput);
    if (!input->Open(app_handle, window)) {
        ShowDirectXError();
    }
    if (settings->SystemCursor == 0) {
        input->SetSystemCursorSwitch(false);
    }
    cursor = Own(std::make_unique<ui::Cursor>(kCursorSheet, window).release(), &Delete<ui::Cursor>);
}

void Game::InitGui() {
    guiCore_ = std::make_unique<GameGuiCore>(*this);
    guiSound_ = std::make_unique<GameGuiSound>(*this);
    // The factory rows of the modes the manager will request.
    ui::InstallPlacementModes();
    ui::InstallToolModes();
    gui = Own(std::make_unique<ui::GUIManager>(guiCore_.get(), guiSound_.get()).release(), &Delete<ui::GUIManager>);
}

audio::MusicPlayer* Game::GuiMusicPlayer() const { return gui && guiSound_ ? guiSound_->Player() : nullptr; }

}  // namespace tdm::game
