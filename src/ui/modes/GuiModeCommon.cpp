/*
 * Supplies the fallback behaviour shared by the GUI modes, bumping counters as modes come, go,
 * update and receive pointer input.
 */
#include "ui/modes/GuiModeCommon.h"

#include "foundation/Counter.h"
#include "ui/manager/GUIManager.h"
#include "ui/modes/ModeCounters.h"

namespace tdm::ui {
namespace {

foundation::Counter gLifecycle(kCounterGuiModeLifecycle);
foundation::Counter gUpdate(kCounterGuiModeUpdate);
foundation::Counter gMouse(kCounterGuiModeMouse);
foundation::Counter gPlace(kCounterGuiModesPlace);

}  // namespace

GuiModeCommon::GuiModeCommon(GUIManager& manager) : GuiMode(manager) { gLifecycle.Bump(); }

GuiModeCommon::~GuiModeCommon() { gLifecycle.Bump(); }

void GuiModeCommon::Update(float dt) {
    gUpdate.Bump();
    manager_.ScrollNewMessage(dt);
}

// Ignores position and wheel amount, and unlike OnPointer it bumps no counter.
bool GuiModeCommon::OnWheel(std::int32_t, std::int32_t, std::int32_t) { return NoWidgetWantsMode(); }

bool GuiModeCommon::OnPointer(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
    gMouse.Bump();
    return false;
}

// The base constructor has already bumped the lifecycle counter, so creating a placement mode
// raises both; destroying it does so again.
GuiModePlaceBase::GuiModePlaceBase(GUIManager& manager) : GuiModeCommon(manager) { gPlace.Bump(); }

GuiModePlaceBase::~GuiModePlaceBase() { gPlace.Bump(); }

}  // namespace tdm::ui
