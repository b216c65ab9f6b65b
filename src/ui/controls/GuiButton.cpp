/*
 * Runs a clickable control as a small state machine that input events and ticks drive together.
 * MouseEvent refreshes `hovered` through HitTest, moves the state between normal and hovered, and
 * accepts a press; Tick later turns that press into the action and lets the fired state end. Both
 * share `state`, `stateTime` and `held`, so a press has no effect until ticks run. Draw repaints
 * when the state differs from the last drawn one or `dirty` is set. The sprite is held from
 * showing to hiding, and the methods ending in ForAction address a button by its left action.
 */
#include "ui/controls/GuiButton.h"

#include <array>
#include <cstdio>

#include "content/text/TextTable.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "render/canvas/LiveCanvas.h"
#include "render/sprite/SpriteBank.h"
#include "ui/GuiHost.h"
#include "ui/UiCounters.h"
#include "ui/actions/GuiActionTable.h"
#include "ui/controls/ControlSprites.h"
#include "ui/controls/ControlValues.h"

namespace tdm::ui {
namespace {

foundation::Counter gControls(kCounterGuiControls);

// The "_STATE" name is formed in 128 bytes: the bound name keeps at most 121.
constexpr std::size_t kStateNameBytes = 128;
// Draw cuts a label read from a variable to one unit less, 127; a label from the text table is not
// cut.
constexpr std::size_t kLabelUnits = 128;

}  // namespace

GuiButton::GuiButton(const foundation::Rect& rectangle, std::string_view image, std::string_view variable,
                     std::string_view left_action, std::string_view right_action) {
    gControls.Bump();
    rect = rectangle;
    relativeRect = rectangle;
    leftAction = FindGuiAction(left_action);
    rightAction = FindGuiAction(right_action);
    if (!foundation::EqualsIgnoringAsciiCase(variable, "None")) {
        constexpr std::string_view kLabelVar = "BUTVAR_";
        constexpr std::string_view kStateOnlyVar = "BUTSTATENTVAR_";
        constexpr std::string_view kStateVar = "BUTSTATEVAR_";
        std::string_view rest = variable;
        // A prefix is cut off and decides how the rest is used: BUTSTATEVAR_DOOR stores DOOR, so
        // Draw looks up DOOR in the text table and Tick reads DOOR_STATE. Only BUTVAR_ makes the
        // label the variable's own text. Without a prefix the name is just a text table key.
        if (variable.starts_with(kLabelVar)) {
            labelFromVariable = true;
            rest.remove_prefix(kLabelVar.size());
        } else if (variable.starts_with(kStateOnlyVar)) {
            binding = kBindState;
            rest.remove_prefix(kStateOnlyVar.size());
        } else if (variable.starts_with(kStateVar)) {
            binding = kBindLabelAndState;
            rest.remove_prefix(kStateVar.size());
        }
        variableName = std::string(rest);
    }
    if (!foundation::EqualsIgnoringAsciiCase(image, "NONE")) {
        imageName = std::string(image);
        // This instance serves only to measure the image, and the right and bottom edges passed in
        // are replaced. If none comes back, the button gets a size of 0 by 0. SetVisible takes the
        // instance used for drawing.
        render::SpriteInstance* probe = NewControlSprite(image);
        const std::int32_t width = probe != nullptr ? probe->FrameWidth() : 0;
        const std::int32_t height = probe != nullptr ? probe->FrameHeight() : 0;
        rect.right = rect.left + width;
        rect.bottom = rect.top + height;
        relativeRect.right = relativeRect.left + width;
        relativeRect.bottom = relativeRect.top + height;
        ReleaseControlSprite(probe);
    }
    kind = kKindButton;
}

GuiButton::~GuiButton() {
    gControls.Bump();
    // The qualified call skips GuiButton::SetVisible, so the sprite has to be released separately.
    GuiLeaf::SetVisible(false);
    ReleaseSprite();
}

void GuiButton::TakeSprite() {
    // The null test keeps a second SetVisible(true) from taking another instance and losing the
    // first.
    if (imageName && sprite == nullptr) {
        sprite = NewControlSprite(*imageName);
    }
}

void GuiButton::ReleaseSprite() { ReleaseControlSprite(sprite); }

void GuiButton::SetVisible(bool on) {
    gControls.Bump();
    GuiLeaf::SetVisible(on);
    if (on) {
        TakeSprite();
        Invalidate();
    } else {
        // This also drops a press that has not fired yet and a disable set by DisableForAction:
        // the button comes back normal.
        state = kButtonNormal;
        ReleaseSprite();
    }
}

bool GuiButton::HitTest(std::int32_t x, std::int32_t y) {
    gControls.Bump();
    // The field is cleared as well as false returned, because MouseEvent and Tick read `hovered`,
    // not the result.
    if (state == kButtonDisabled || !visible) {
        hovered = false;
        return false;
    }
    if (!imageName) {
        hovered = GuiLeaf::HitTest(x, y);
        return hovered;
    }
    hovered = ControlSpriteHit(sprite, rect, x, y);
    return hovered;
}

bool GuiButton::MouseEvent(std::int32_t x, std::int32_t y, std::int32_t pointer) {
    gControls.Bump();
    if (!visible) {
        return false;
    }
    GuiLeaf::MouseEvent(x, y, pointer);
    // Only the kPointerHeld case below sets this again, so the first event after letting go leaves
    // it false and Tick may end the fired state.
    held = false;
    if (pointer == kPointerTaken) {
        hovered = false;
    } else {
        HitTest(x, y);
    }
    const float now = ControlClockSeconds();
    switch (pointer) {
        case kPointerUp:
            // A press needs the hovered state, and in this method only a kPointerUp event over the
            // button leads there. A pointer that arrives already held down therefore does not
            // press the button.
            if (state == kButtonHovered && !hovered) {
                state = kButtonNormal;
            } else if (state == kButtonNormal && hovered) {
                state = kButtonHovered;
            }
            break;
        case kPointerPressed:
            if (hovered && state == kButtonHovered) {
                state = kButtonPressed;
                stateTime = now;
                repeatDelay = kButtonFirstRepeat;
                rightClick = false;
                return true;
            }
            break;
        case kPointerHeld:
            if (state == kButtonFired && hovered) {
                // `stateTime` is the time of the last run and `repeatDelay` the wait after it. A
                // button that fired at 10.00 s repeats from 10.75 s; if that run comes at 10.76 s,
                // the next is due from 10.81 s.
                if (autoRepeat && now - stateTime >= repeatDelay) {
                    RunAction(leftAction);
                    pressed = true;
                    held = true;
                    stateTime = now;
                    repeatDelay = kButtonNextRepeat;
                    return true;
                }
                // Without repeat the time moves along while held, so the 0.05 s before Tick leaves
                // the fired state count from the last held event. Doing the same for a repeating
                // button would keep putting its next run off.
                if (!autoRepeat) {
                    stateTime = now;
                }
                held = true;
            }
            break;
        case kPointerTaken:
            if (state == kButtonHovered) {
                state = kButtonNormal;
            }
            break;
        default:
            break;
    }
    return false;
}

bool GuiButton::RightMouseEvent(std::int32_t x, std::int32_t y, std::int32_t pointer) {
    gControls.Bump();
    if (!visible) {
        return false;
    }
    GuiLeaf::RightMouseEvent(x, y, pointer);
    // The state must already be hovered, which MouseEvent or Tick brings about. Nothing runs yet:
    // `rightClick` tells Tick to pick `rightAction` when the press fires.
    if (pointer == kPointerPressed && hovered && state == kButtonHovered) {
        state = kButtonPressed;
        stateTime = ControlClockSeconds();
        repeatDelay = kButtonFirstRepeat;
        rightClick = true;
        return true;
    }
    return false;
}

void GuiButton::RunAction(const std::optional<std::uint8_t>& action) {
    // A name the table does not hold binds nothing: the click sounds and the
    // button cycles, but no action runs.
    if (!action) {
        return;
    }
    if (GuiHost* host = GetGuiHost()) {
        host->PerformAction(*action, dialogNumber);
    }
}

void GuiButton::Tick(float dt) {
    gControls.Bump();
    if (!visible) {
        return;
    }
    // Read again on every tick of a visible button: 0 disables it, non-zero lifts a disable but
    // leaves the other states alone. A button bound this way and disabled through DisableForAction
    // is thus normal again at the next tick if the variable is non-zero.
    if ((binding == kBindLabelAndState || binding == kBindState) && variableName) {
        std::array<char, kStateNameBytes> name{};
        std::snprintf(name.data(), name.size(), "%s_STATE", variableName->c_str());
        if (GetControlInt(CurrentControlOwner(), name.data()) != 0) {
            if (state == kButtonDisabled) {
                state = kButtonNormal;
            }
        } else {
            state = kButtonDisabled;
            return;
        }
    }
    if (state == kButtonDisabled) {
        return;
    }
    if (flashing) {
        // The flash adds up `dt` instead of using the clock, and stands still while the button is
        // disabled. Both phases belong to one state, so without Invalidate Draw would skip the
        // change.
        flashTimer += dt;
        if (flashTimer > kButtonFlashPeriod) {
            flashTimer = 0.0f;
            flashPhase = !flashPhase;
            Invalidate();
        }
    }
    const float now = ControlClockSeconds();
    if (state == kButtonFired) {
        if (!latched && now - stateTime >= kButtonFireDelay && !held) {
            state = hovered ? kButtonHovered : kButtonNormal;
        }
    } else if (state == kButtonPressed && now - stateTime >= kButtonFireDelay) {
        PlayButtonClick();
        RunAction(rightClick ? rightAction : leftAction);
        // If the button became disabled while the action ran, that must stand; writing fired
        // regardless would undo it.
        if (state != kButtonDisabled) {
            state = kButtonFired;
        }
        // A signal for the owner, who has to clear it: GuiNumberAdjust reads it in its Tick and
        // resets it in Step.
        pressed = true;
        stateTime = now;
    }
}

std::int32_t GuiButton::FrameToDraw() const {
    if (flashing) {
        return flashPhase ? 2 : 0;
    }
    // Pressed (4) shares frame 1 with fired; the other states use their own number, so a disabled
    // button asks for frame 3.
    return state == kButtonPressed ? 1 : state;
}

void GuiButton::Draw() {
    gControls.Bump();
    if (!visible || (state == drawnState && !dirty)) {
        return;
    }
    if (sprite != nullptr) {
        // The frame wraps at the image's frame count.
        const std::int32_t count = ControlSpriteFrames(sprite);
        // With a three-frame image a disabled button shows 3 % 3 = 0, the normal frame. The test
        // on `count` avoids a division by zero.
        DrawControlSprite(sprite, count > 0 ? FrameToDraw() % count : FrameToDraw(), rect.left, rect.top, 99999.0f);
    }
    render::LiveCanvas canvas;
    if (variableName && binding != kBindState) {
        std::u16string text;
        if (labelFromVariable) {
            text = GetControlText(CurrentControlOwner(), *variableName);
            if (text.size() > kLabelUnits - 1) {
                text.resize(kLabelUnits - 1);
            }
        } else if (const char16_t* found = content::LookupText(variableName->c_str())) {
            text = found;
        }
        canvas.SetTextAlign(0, 2);
        canvas.SetTextValue2(0, 0);
        canvas.SetTextValue1(0, imageName ? -1 : 0);
        canvas.SetTextBox(0, rect.left, rect.top + 3, rect.right - rect.left, rect.bottom - rect.top - 2);
        if (!text.empty()) {
            canvas.DrawTextWrapped(0, 0, 2, text);
        }
    }
    drawnState = state;
    dirty = false;
}

bool GuiButton::BoundTo(std::string_view action) const {
    // A button without a left action matches no name, so the methods below leave it alone. The
    // right action is not looked at.
    return leftAction && MatchesAction(action, *leftAction);
}

bool GuiButton::DisableForAction(std::string_view action) {
    gControls.Bump();
    if (!BoundTo(action)) {
        return false;
    }
    state = kButtonDisabled;
    return true;
}

bool GuiButton::EnableForAction(std::string_view action) {
    gControls.Bump();
    if (!BoundTo(action)) {
        return false;
    }
    // Set from whatever state the button is in, so a press still waiting for its tick is dropped.
    state = kButtonNormal;
    return true;
}

bool GuiButton::FlashForAction(std::string_view action, bool on) {
    gControls.Bump();
    if (!BoundTo(action)) {
        return false;
    }
    flashing = on;
    Invalidate();
    return true;
}

bool GuiButton::LatchForAction(std::string_view action, bool on) {
    gControls.Bump();
    if (!BoundTo(action)) {
        return false;
    }
    // While latched, Tick does not leave the fired state, and presses are refused because they
    // need the hovered one. The action is not run here. Unlatching leaves the state to Tick, which
    // takes it back to hovered or normal.
    latched = on;
    if (on) {
        state = kButtonFired;
    }
    return true;
}

bool GuiButton::SetImageForAction(std::string_view action, std::string_view image) {
    gControls.Bump();
    if (!BoundTo(action) || !imageName) {
        return false;
    }
    imageName = std::string(image);
    if (visible) {
        // TakeSprite does nothing while an instance is held, so the old one must go first. A
        // hidden button just keeps the name until it is shown. The rect stays as the constructor
        // measured it.
        ReleaseSprite();
        TakeSprite();
    }
    return true;
}

bool GuiButton::ShowForAction(std::string_view action, bool on) {
    gControls.Bump();
    if (!BoundTo(action)) {
        return false;
    }
    SetVisible(on);
    return true;
}

std::unique_ptr<GuiButton> NewImageButton(const foundation::Rect& rectangle, std::string_view image) {
    return std::make_unique<GuiButton>(rectangle, image, "None", "NONE", "NONE");
}

}  // namespace tdm::ui
