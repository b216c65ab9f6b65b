// The common base of every human in the world: guests and staff members.
//
// A person is a mover with three link fields that the subclasses fill, a
// movement update that treats a failed step as fatal, its own answer for
// script variable 272, and the click test by which the player picks a person
// in the map view. No plain person is created; guests and staff members run
// this part first.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "object/Message.h"
#include "object/Mover.h"

namespace tdm::object {

namespace variables {
// Answered by a person as by an object that does not know it, so that the
// mover's and the base's tables are not consulted.
inline constexpr std::uint32_t kPersonUnanswered = 272;
}  // namespace variables

struct Person : Mover {
    explicit Person(const char* name);
    // A bare object (kBare): the default member values only; no counter,
    // draw, lookup or registration. Its destructor frees its own members only.
    explicit Person(BareTag tag);

    // Mover::Update; a failed step ends the program through FatalError
    // "Movement update of human \"<name>\" failed". True otherwise.
    bool Update() override;
    // Mover::ReceiveMessage and its result.
    bool ReceiveMessage(const Message& message) override;
    // Variable 272 gives UnknownVariableValue(272); every other goes to the mover.
    ScriptValue GetValue(std::uint32_t variable, ScriptOperand operand) override;
    void SetValue(std::uint32_t variable, ScriptOperand target, std::uint32_t tag, std::uint32_t payload) override;

    // Whether the screen pixel (x, y) picks the person: never while it is
    // invisible (its sprite is not looked at then); otherwise the figure box
    // (HitTestFigureBox) around the anchor, the position projected through
    // the map view plus the current frame's draw offset, the animation's
    // vertical offset and the frame's first marked pixel. A hit selects the
    // person (OnSelect). A visible person without a sprite is a broken
    // invariant; without a map view nothing is picked.
    bool TrySelectAtScreenPoint(std::int32_t x, std::int32_t y);
    // The figure's screen anchor, where its overlays (selection marker, stat
    // bar, mood icon) are placed: the position projected through the map
    // view plus the current frame's draw offset, the animation's vertical
    // offset and the frame's first marked pixel (none: 0, 0). False without
    // a sprite or a map view.
    bool ScreenAnchor(ScreenPoint& anchor) const;

    // Filled by the subclasses: a guest's definition or a staff member's
    // compiled object script (not owned).
    const void* link0 = nullptr;
    // Filled by the subclasses: a guest's compiled object script.
    std::uint64_t link1 = 0;
    // The message being delivered to the object script, null at other times;
    // the deliverer sets it for the delivery and restores the previous value.
    const Message* current_message = nullptr;
};

}  // namespace tdm::object
