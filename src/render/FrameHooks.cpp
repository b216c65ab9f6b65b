// The render library's service slots in the game context.
#include "render/FrameHooks.h"

#include <utility>

#include "context/GameContext.h"

namespace tdm::render {

DrawHookSlot* GetDrawHookSlot() { return game::GameContext::Get().renderServices.drawHooks; }
DrawHookSlot* SetDrawHookSlot(DrawHookSlot* slot) {
    return std::exchange(game::GameContext::Get().renderServices.drawHooks, slot);
}

}  // namespace tdm::render
