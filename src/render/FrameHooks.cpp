// The render library's service slots in the game context.
#include "render/FrameHooks.h"

#include <utility>

#include "context/GameContext.h"
#include "render/FillObserver.h"
#include "render/FramePresenter.h"
#include "render/SpriteSounds.h"

namespace tdm::render {

// The context holds a plain pointer and nothing here deletes the object, so whoever registers one
// must clear the slot before destroying it.
DrawHookSlot* GetDrawHookSlot() { return game::GameContext::Get().renderServices.drawHooks; }
DrawHookSlot* SetDrawHookSlot(DrawHookSlot* slot) {
    return std::exchange(game::GameContext::Get().renderServices.drawHooks, slot);
}

FramePresenter* GetFramePresenter() { return game::GameContext::Get().renderServices.presenter; }
FramePresenter* SetFramePresenter(FramePresenter* presenter) {
    // Returning the old pointer lets a caller nest registrations: with A stored, setting B returns
    // A, and setting A again afterwards restores the first state.
    return std::exchange(game::GameContext::Get().renderServices.presenter, presenter);
}

FillObserver* GetFillObserver() { return game::GameContext::Get().renderServices.fillObserver; }
// Same exchange as for the presenter, so a temporary observer can put back its predecessor.
FillObserver* SetFillObserver(FillObserver* observer) {
    return std::exchange(game::GameContext::Get().renderServices.fillObserver, observer);
}

SpriteSounds* GetSpriteSounds() { return game::GameContext::Get().renderServices.sounds; }
SpriteSounds* SetSpriteSounds(SpriteSounds* sounds) {
    return std::exchange(game::GameContext::Get().renderServices.sounds, sounds);
}

}  // namespace tdm::render
