/*
 * Serves the front end's calls about the frame, the layouts, the state switches and the slot lists
 * by passing them to the game core and its renderer. The methods that do more than forward choose
 * a fallback for an absent member, check a music file before it is played, or switch the
 * renderer's modes around a batch of texts. The class keeps no state of its own beyond the
 * reference to the core, so each call sees the members as they are at that moment.
 */
#include "game/LiveFrontEnd.h"

#include <string>

#include "audio/LoopSounds.h"
#include "content/gui/GuiContent.h"
#include "content/gui/GuiLayouts.h"
#include "foundation/DataPack.h"
#include "foundation/Fatal.h"
#include "foundation/GameDataPaths.h"
#include "foundation/GameRandom.h"
#include "foundation/Settings.h"
#include "game/Game.h"
#include "render/Renderer.h"
#include "ui/widgets/GuiListBox.h"

namespace tdm::game {

// ---- The states' environment.

float LiveFrontEnd::FrameTime() { return game_.clock.delta; }

void LiveFrontEnd::ChangeResolution(std::int32_t width, std::int32_t height) {
    game_.ChangeResolution(width, height);
}

const char* LiveFrontEnd::LayoutFile(const char* screen_id) {
    // Without settings the layout of language 0 is used.
    const std::int32_t language = game_.settings ? game_.settings->LanguageInUse : 0;
    return content::GetLayoutFile(screen_id, language);
}

void LiveFrontEnd::PlayMusicFile(const char* file_name) {
    const std::string path = foundation::MusicFilePathWithSuffix(foundation::ActivePackRoot(),
                                                                 foundation::kBuiltInMusicDirectory, file_name);
    std::string error;
    // The check does not depend on a sound system, so a file that cannot be opened is a fatal
    // error even when nothing would be played.
    if (!foundation::CheckGameFileOpens(path, error)) {
        foundation::FatalError("%s", error.c_str());
    }
    PlayMusicPath(path);
}

void LiveFrontEnd::RequestState(std::int32_t index) { game_.SetNextState(index); }

std::int32_t LiveFrontEnd::Random() { return foundation::GameRand(); }

void LiveFrontEnd::ReloadProgress() { game_.ReloadProgress(); }

bool LiveFrontEnd::IsGameWon() { return game_.IsGameWon(); }

void LiveFrontEnd::SetGameWon() { game_.SetGameWonFlag(); }

void LiveFrontEnd::ClearGameWon() { game_.ClearGameWonFlag(); }

std::span<const content::CreditRow> LiveFrontEnd::CreditRows() { return content::GetCreditRowsWithFallback(); }

void LiveFrontEnd::DeleteTexts(std::vector<ShownText>& texts) { texts.clear(); }

void LiveFrontEnd::DrawTexts(std::vector<ShownText>& texts) {
    // Without a renderer the texts are not refreshed either.
    render::Renderer* renderer = game_.renderer.get();
    if (renderer == nullptr) {
        return;
    }
    // Straight onto the back buffer instead of the world buffer.
    renderer->SetTarget(0);
    renderer->surfaceMode = 1;
    renderer->overlayMode = 1;
    for (ShownText& text : texts) {
        // The widget can be null, because AddText returns none while there is no GUI manager.
        if (text.widget) {
            text.widget->Refresh();
            text.widget->Draw();
        }
    }
    // Both modes go back to 0, not to the values they had before the call, and target 0 stays
    // selected.
    renderer->surfaceMode = 0;
    renderer->overlayMode = 0;
}

// ---- The frame.

void LiveFrontEnd::UpdateLoopSounds(float delta) {
    if (game_.loopSounds) {
        game_.loopSounds->Update(delta);
    }
}

void LiveFrontEnd::ResetClip() {
    if (render::Renderer* renderer = game_.renderer.get()) {
        renderer->SetClipRect({0, 0, renderer->width, renderer->height});
    }
}

void LiveFrontEnd::PresentWorld(bool day_night) {
    if (render::Renderer* renderer = game_.renderer.get()) {
        if (day_night) {
            renderer->PresentDayNight();
        } else {
            renderer->PresentWorld();
        }
        // Follows either way of presenting, so a new branch above must not return early.
        renderer->FinishWorld();
    }
}

void LiveFrontEnd::Present() {
    if (render::Renderer* renderer = game_.renderer.get()) {
        renderer->Present();
    }
}

void LiveFrontEnd::AfterPresent() {
    // The hook runs also without a renderer and then receives null.
    if (AfterPresentHook hook = GetAfterPresentHook()) {
        hook(game_.renderer.get());
    }
}

// ---- Game variables.

std::int32_t LiveFrontEnd::SelectedRowCount(const char* list_box) {
    const ui::GuiListBox* list = game_.FindSlotList(list_box);
    return list != nullptr ? static_cast<std::int32_t>(list->selection.size()) : 0;
}

std::optional<std::int32_t> LiveFrontEnd::FirstSelectedRow(const char* list_box) {
    ui::GuiListBox* list = game_.FindSlotList(list_box);
    if (list == nullptr) {
        return std::nullopt;
    }
    // A negative row stands for no selection and becomes an empty optional, which keeps it apart
    // from row 0.
    const std::int32_t row = list->FirstSelected();
    return row >= 0 ? std::optional<std::int32_t>(row) : std::nullopt;
}

}  // namespace tdm::game
