/*
 * Adds the human-specific behaviour on top of Mover: updates, messages and script variables are
 * passed down, with a few cases caught on the way. Picking and overlay placement both project the
 * position through the map view and shift it to the current frame's first marked pixel, so a
 * change to one anchor formula belongs in the other as well.
 */
#include "object/Person.h"

#include "foundation/Fatal.h"
#include "foundation/FatalInvariant.h"
#include "object/MapViewServices.h"
#include "object/PickTests.h"
#include "object/SpriteInstance.h"

namespace tdm::object {

Person::Person(BareTag tag) : Mover(tag) {}

Person::Person(const char* name) : Mover(name) {}

bool Person::Update() {
    if (!Mover::Update()) {
        foundation::FatalError("Movement update of human \"%s\" failed", this->name);
    }
    return true;
}

bool Person::ReceiveMessage(const Message& message) { return Mover::ReceiveMessage(message); }

ScriptValue Person::GetValue(std::uint32_t variable, ScriptOperand operand) {
    // Caught before Mover sees it. SetValue has no such exception, so a write to 272 still reaches
    // the mover.
    if (variable == variables::kPersonUnanswered) {
        return UnknownVariableValue(variable);
    }
    return Mover::GetValue(variable, operand);
}

void Person::SetValue(std::uint32_t variable, ScriptOperand target, std::uint32_t tag, std::uint32_t payload) {
    Mover::SetValue(variable, target, tag, payload);
}

bool Person::TrySelectAtScreenPoint(std::int32_t x, std::int32_t y) {
    // Together with the next test this guarantees a sprite for the calls below.
    if (visible && sprite == nullptr) {
        foundation::FatalInvariant("Person::TrySelectAtScreenPoint", "a visible object has no sprite");
    }
    if (!visible) {
        return false;
    }
    const MapViewServices* view = GetMapViewServices();
    if (view == nullptr) {
        return false;
    }
    const ScreenPoint screen = view->WorldToScreen(pos);
    std::int32_t marked_x = 0;
    std::int32_t marked_y = 0;
    sprite->FirstMarkedPixel(marked_x, marked_y);
    // With screen (300, 200), offsets -12 and -40 and marked pixel (10, 3), the anchor is (298,
    // 163).
    ScreenPoint anchor{screen.x + sprite->DrawOffsetX() + marked_x, screen.y + sprite->AnimationOffsetY() + marked_y};
    ScreenPoint point{x, y};
    if (!HitTestFigureBox(anchor, point)) {
        return false;
    }
    OnSelect();
    return true;
}

bool Person::ScreenAnchor(ScreenPoint& anchor) const {
    const MapViewServices* view = GetMapViewServices();
    if (sprite == nullptr || view == nullptr) {
        return false;
    }
    const ScreenPoint screen = view->WorldToScreen(pos);
    std::int32_t marked_x = 0;
    std::int32_t marked_y = 0;
    // Clears both values on failure, whatever the call left in them.
    if (!sprite->FirstMarkedPixel(marked_x, marked_y)) {
        marked_x = 0;
        marked_y = 0;
    }
    anchor = {screen.x + sprite->DrawOffsetX() + marked_x, screen.y + sprite->AnimationOffsetY() + marked_y};
    return true;
}

}  // namespace tdm::object
