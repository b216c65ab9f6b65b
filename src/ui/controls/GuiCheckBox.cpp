/*
 * Shows a two-state picture and keeps it in step with a variable. A click flips `value` and writes
 * it out, while Tick reads the variable back, so a change made elsewhere appears too. Both mark
 * the control dirty, which is what Draw waits for. The sprite lives as long as the control,
 * whether shown or hidden.
 */
#include "ui/controls/GuiCheckBox.h"

#include <algorithm>

#include "foundation/Counter.h"
#include "ui/UiCounters.h"
#include "ui/controls/ControlSprites.h"
#include "ui/controls/ControlValues.h"

namespace tdm::ui {
namespace {

foundation::Counter gControls(kCounterGuiControls);

}  // namespace

GuiCheckBox::GuiCheckBox(const foundation::Rect& rectangle, std::string_view image, std::string_view variable) {
    gControls.Bump();
    rect = rectangle;
    relativeRect = rectangle;
    kind = kKindCheckBox;
    variableName = std::string(variable);
    sprite = NewControlSprite(image);
}

GuiCheckBox::~GuiCheckBox() {
    gControls.Bump();
    GuiLeaf::SetVisible(false);
    ReleaseControlSprite(sprite);
}

void GuiCheckBox::SetVisible(bool on) {
    gControls.Bump();
    GuiLeaf::SetVisible(on);
    if (on) {
        Invalidate();
    }
}

bool GuiCheckBox::HitTest(std::int32_t x, std::int32_t y) {
    gControls.Bump();
    hovered = ControlSpriteHit(sprite, rect, x, y);
    return hovered;
}

bool GuiCheckBox::MouseEvent(std::int32_t x, std::int32_t y, std::int32_t pointer) {
    gControls.Bump();
    HitTest(x, y);
    GuiLeaf::MouseEvent(x, y, pointer);
    if (pointer != kPointerPressed || !hovered) {
        return false;
    }
    value = value == 1 ? 0 : 1;
    SetControlInt(CurrentControlOwner(), variableName, value);
    Invalidate();
    return true;
}

void GuiCheckBox::Tick(float) {
    gControls.Bump();
    // Reduced to 0 or 1 because `value` is also the frame number: a variable of 5 shows as 1, and
    // the next click writes 0.
    const std::int32_t shown = GetControlInt(CurrentControlOwner(), variableName) != 0 ? 1 : 0;
    if (shown != value) {
        value = shown;
        Invalidate();
    }
}

void GuiCheckBox::Draw() {
    gControls.Bump();
    if (!dirty) {
        return;
    }
    // The clamp lets a one-frame image show frame 0 for both values; a count of 0 also gives 0,
    // not -1.
    const std::int32_t last = std::max(0, ControlSpriteFrames(sprite) - 1);
    DrawControlSprite(sprite, std::min(value, last), rect.left, rect.top, 999999.0f);
    dirty = false;
}

}  // namespace tdm::ui
