/*
 * Shows the value of a variable as a set of buttons with one marked, and writes the variable when
 * another is clicked. Mouse events leave only hovered and pressed on a button; the group's Tick
 * reads the variable and the option states, updates the flags of the buttons and then turns a
 * pressed mark into a write. The flags choose the sprite frame at the next Draw, so a change that
 * alters the frame has to come with an Invalidate. Labels take a separate path: Refresh paints
 * them without looking at the dirty flag.
 */
#include "ui/controls/GuiRadioGroup.h"

#include <array>
#include <cctype>
#include <cstdio>

#include "content/text/TextTable.h"
#include "foundation/Counter.h"
#include "render/canvas/LiveCanvas.h"
#include "render/sprite/SpriteBank.h"
#include "ui/UiCounters.h"
#include "ui/controls/ControlSprites.h"
#include "ui/controls/ControlValues.h"

namespace tdm::ui {
namespace {

foundation::Counter gControls(kCounterGuiControls);

// The "_STATUS_" name is formed in 128 bytes.
constexpr std::size_t kStatusNameBytes = 128;

// The casts to unsigned char matter: std::tolower is undefined for negative values other than EOF,
// and a plain char may be negative.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Sets or clears the bits; whether they changed.
bool SetBits(std::int32_t& flags, std::int32_t set, std::int32_t clear) {
    const std::int32_t before = flags;
    // Clearing comes last, so a bit named in both masks ends up cleared. Flags 10 with set 4 and
    // clear 2 give 12 and true; the same call again gives false, which spares the caller a redraw.
    flags = (flags | set) & ~clear;
    return flags != before;
}

}  // namespace

// ---- Radio button.

GuiRadioButton::GuiRadioButton(const foundation::Rect& rectangle, std::string_view image, std::string_view label,
                               std::int32_t font_slot, std::int32_t option_value) {
    gControls.Bump();
    rect = rectangle;
    relativeRect = rectangle;
    kind = kKindRadioButton;
    sprite = NewControlSprite(image);
    if (sprite != nullptr) {
        sprite->SetPlayMode(3);
    }
    if (!SameLetters(label, "None")) {
        labelKey = std::string(label);
    }
    font = font_slot;
    optionValue = option_value;
}

GuiRadioButton::~GuiRadioButton() {
    gControls.Bump();
    GuiLeaf::SetVisible(false);
    ReleaseControlSprite(sprite);
}

bool GuiRadioButton::HitTest(std::int32_t x, std::int32_t y) {
    gControls.Bump();
    hovered = ControlSpriteHit(sprite, rect, x, y);
    return hovered;
}

bool GuiRadioButton::MouseEvent(std::int32_t x, std::int32_t y, std::int32_t pointer) {
    gControls.Bump();
    // A button that becomes selected or disabled under the pointer must lose its hover here, as
    // the hit test below is no longer reached.
    if ((flags & (kRadioSelected | kRadioDisabled)) != 0) {
        hovered = false;
        return false;
    }
    GuiLeaf::MouseEvent(x, y, pointer);
    if (pointer == kPointerUp || pointer == kPointerPressed) {
        HitTest(x, y);
        // The highlight flag is set only in Tick, so a press in the same pass that first finds the
        // pointer here is not taken.
        if (pointer == kPointerPressed && hovered && (flags & kRadioHighlighted) != 0) {
            pressed = true;
            PlayButtonClick();
            return true;
        }
    } else if (pointer == kPointerTaken) {
        hovered = false;
    }
    return false;
}

void GuiRadioButton::Tick(float) {
    gControls.Bump();
    // No Invalidate is needed for the dropped highlight: FrameToDraw ignores it in these states,
    // and the group invalidates the button when the selected or disabled bit changes.
    if ((flags & (kRadioSelected | kRadioDisabled)) != 0) {
        flags &= ~kRadioHighlighted;
        leaf::HideTooltip(*this);
        return;
    }
    const bool changed = hovered ? SetBits(flags, kRadioHighlighted, 0) : SetBits(flags, 0, kRadioHighlighted);
    if (changed) {
        Invalidate();
    }
}

std::int32_t GuiRadioButton::FrameToDraw() const {
    const bool disabled = (flags & kRadioDisabled) != 0;
    const bool selected = (flags & kRadioSelected) != 0;
    // Disabled is tested first because it can be combined with selected: flags 20 (16 + 4) give
    // frame 4, flags 16 + 2 give frame 3.
    if (disabled) {
        return selected ? 4 : 3;
    }
    if (selected) {
        return 2;
    }
    return (flags & kRadioHighlighted) != 0 ? 1 : 0;
}

void GuiRadioButton::Draw() {
    gControls.Bump();
    if (!dirty) {
        return;
    }
    DrawControlSprite(sprite, FrameToDraw(), rect.left, rect.top, 99999.0f);
    dirty = false;
}

void GuiRadioButton::Refresh() {
    gControls.Bump();
    if (!labelKey) {
        return;
    }
    const char16_t* text = content::LookupText(labelKey->c_str());
    render::LiveCanvas canvas;
    canvas.SetTextAlign(font, 2);
    canvas.SetTextValue2(font, 0);
    canvas.SetTextValue1(font, -1);
    canvas.SetTextBox(font, rect.left, rect.top + 3, rect.right - rect.left, rect.bottom - rect.top - 2);
    canvas.DrawTextWrapped(font, 0, 2, text != nullptr ? std::u16string_view(text) : std::u16string_view());
}

// ---- Radio group.

GuiRadioGroup::GuiRadioGroup(const foundation::Rect& rectangle, std::string_view variable, std::string_view image) {
    gControls.Bump();
    rect = rectangle;
    relativeRect = rectangle;
    kind = kKindRadioGroup;
    variableName = std::string(variable);
    if (!SameLetters(image, "none")) {
        sprite = NewControlSprite(image);
    }
}

GuiRadioGroup::~GuiRadioGroup() {
    gControls.Bump();
    // The buttons are left alone, since the group only borrows their pointers.
    GuiLeaf::SetVisible(false);
    ReleaseControlSprite(sprite);
}

void GuiRadioGroup::SetVisible(bool on) {
    gControls.Bump();
    GuiLeaf::SetVisible(on);
    if (on) {
        // The qualified call bypasses the group's own Invalidate, so showing the group does not
        // pass the redraw on to its buttons from here.
        GuiLeaf::Invalidate();
    }
}

void GuiRadioGroup::AddChild(GuiWidget* widget) {
    gControls.Bump();
    // The cast gives null for a null pointer as well as for another widget type, so both are
    // ignored. A button must stay alive while the group still passes calls to it.
    if (auto* button = dynamic_cast<GuiRadioButton*>(widget)) {
        buttons.push_back(button);
    }
}

bool GuiRadioGroup::MouseEvent(std::int32_t x, std::int32_t y, std::int32_t pointer) {
    gControls.Bump();
    for (GuiRadioButton* button : buttons) {
        // The first button to take the press ends the pass; those added after it do not see this
        // event and keep their hover state.
        if (button->MouseEvent(x, y, pointer)) {
            return true;
        }
    }
    return false;
}

void GuiRadioGroup::Tick(float dt) {
    gControls.Bump();
    object::Base* owner = CurrentControlOwner();
    // Read once, before any write below, so that the marks of this tick agree with one value.
    const std::int32_t value = GetControlInt(owner, variableName);
    for (GuiRadioButton* button : buttons) {
        const bool chosen = button->optionValue == value;
        // The selected and unselected bits are swapped in one call, so exactly one of them is set
        // afterwards. If no option matches the value, no button is selected.
        if (SetBits(button->flags, chosen ? kRadioSelected : kRadioUnselected,
                    chosen ? kRadioUnselected : kRadioSelected)) {
            button->Invalidate();
        }
    }
    for (GuiRadioButton* button : buttons) {
        std::array<char, kStatusNameBytes> name{};
        // Variable "MODE" with option 3 reads "MODE_STATUS_3". A longer name is cut at 127
        // characters and stays terminated.
        std::snprintf(name.data(), name.size(), "%s_STATUS_%d", variableName.c_str(), button->optionValue);
        const bool available = GetControlInt(owner, name.data()) != 0;
        if (SetBits(button->flags, available ? 0 : kRadioDisabled, available ? kRadioDisabled : 0)) {
            button->Invalidate();
        }
    }
    // Ticking comes after both flag passes, so a button just selected or disabled drops its
    // highlight in this same tick.
    for (GuiRadioButton* button : buttons) {
        button->Tick(dt);
    }
    for (GuiRadioButton* button : buttons) {
        if (button->pressed) {
            // Cleared before the write so that one click writes once. If several buttons are
            // pressed, the last in the list is written last.
            button->pressed = false;
            SetControlInt(owner, variableName, button->optionValue);
        }
    }
}

void GuiRadioGroup::Draw() {
    gControls.Bump();
    // The background goes first because the buttons lie on top of it. Drawing it alone would cover
    // buttons that are not dirty, which is why Invalidate marks the group and its buttons
    // together.
    if (dirty && sprite != nullptr) {
        DrawControlSprite(sprite, 0, rect.left, rect.top, 99999.0f);
    }
    dirty = false;
    for (GuiRadioButton* button : buttons) {
        button->Draw();
    }
}

void GuiRadioGroup::Refresh() {
    gControls.Bump();
    for (GuiRadioButton* button : buttons) {
        button->Refresh();
    }
}

void GuiRadioGroup::SetParentOrigin(std::int32_t x, std::int32_t y) {
    gControls.Bump();
    GuiLeaf::SetParentOrigin(x, y);
    for (GuiRadioButton* button : buttons) {
        button->SetParentOrigin(x, y);
    }
}

void GuiRadioGroup::MoveBy(std::int32_t dx, std::int32_t dy) {
    gControls.Bump();
    GuiLeaf::MoveBy(dx, dy);
    for (GuiRadioButton* button : buttons) {
        button->MoveBy(dx, dy);
    }
}

void GuiRadioGroup::Invalidate() {
    gControls.Bump();
    GuiLeaf::Invalidate();
    for (GuiRadioButton* button : buttons) {
        button->Invalidate();
    }
}

}  // namespace tdm::ui
