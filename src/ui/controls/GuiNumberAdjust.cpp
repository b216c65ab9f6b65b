/*
 * Lets the user change a number with a down and an up button, shown in one field or, in mode 1, as
 * whole part and hundredths in two. The mouse only selects a field or reaches the buttons; Tick
 * then lets the buttons fire, reads the variable into `value` and turns each `pressed` flag into a
 * Step. Step writes the new number to the variable and leaves `value` alone, so the display
 * follows at the next Tick. Most other methods pass the call on to the parts, of which the right
 * field may be missing.
 */
#include "ui/controls/GuiNumberAdjust.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "foundation/Counter.h"
#include "render/canvas/LiveCanvas.h"
#include "ui/UiCounters.h"
#include "ui/controls/ControlValues.h"
#include "ui/controls/GuiButton.h"
#include "ui/widgets/GuiImage.h"

namespace tdm::ui {
namespace {

foundation::Counter gControls(kCounterGuiControls);

// Steps up stop at this limit; steps down may jump from below 0 to kWrapTo plus the old fraction.
constexpr double kHighest = 999.98999;
constexpr double kWrapTo = 999.0;

std::u16string Wide(const char* text) {
    std::u16string out;
    for (const char* c = text; *c != '\0'; ++c) {
        // Going through unsigned char keeps bytes from 0x80 up positive: 0xE9 becomes 0x00E9,
        // where a signed char would give 0xFFE9.
        out += static_cast<char16_t>(static_cast<unsigned char>(*c));
    }
    return out;
}

}  // namespace

GuiNumberAdjust::GuiNumberAdjust(const foundation::Rect& rectangle, std::int32_t mode_number, std::int32_t font_slot,
                                 std::string_view variable, bool wraps, bool show_tooltips) {
    gControls.Bump();
    rect = rectangle;
    relativeRect = rectangle;
    kind = kKindNumberAdjust;
    mode = mode_number;
    font = font_slot;
    wrap = wraps;
    variableName = std::string(variable);
    leftField = std::make_unique<GuiImage>(rectangle, "UI3_field_n_left");
    leftField->SetFrame(0);
    // In mode 1 the buttons move right to make room for the second field. With a left edge of 100
    // that field spans 133 to 150 and the buttons start at 157 and 167; otherwise they start at
    // 133 and 143. GuiButton replaces the width and height given here with those of its image.
    std::int32_t x = rectangle.left + 33;
    if (mode == 1) {
        rightField = std::make_unique<GuiImage>(
            foundation::Rect{rectangle.left + 33, rectangle.top, rectangle.left + 50, rectangle.bottom},
            "UI3_field_n_right");
        rightField->SetFrame(0);
        x = rectangle.left + 57;
    }
    decButton = NewImageButton({x, rectangle.top, x + 8, rectangle.bottom}, "UI3_dec_flat");
    incButton = NewImageButton({x + 10, rectangle.top, x + 18, rectangle.bottom}, "UI3_inc_flat");
    decButton->autoRepeat = true;
    incButton->autoRepeat = true;
    if (show_tooltips) {
        decButton->SetTooltip("NUMWIDGET_TIPTEXT_DEC");
        incButton->SetTooltip("NUMWIDGET_TIPTEXT_INC");
    }
    SelectField(0);
}

GuiNumberAdjust::~GuiNumberAdjust() { gControls.Bump(); }

void GuiNumberAdjust::SelectField(std::int32_t field) {
    // The selection does three jobs: frame 1 marks the field, Refresh gives its text a different
    // value, and SteppedValue takes its step size from it.
    selectedField = field;
    leftField->SetFrame(field == 0 ? 1 : 0);
    if (rightField) {
        rightField->SetFrame(field == 1 ? 1 : 0);
    }
}

// An explicit `target` wins over the current owner, so an adjuster can work on an object that is
// not the dialog's.
object::Base* GuiNumberAdjust::Object() const { return target != nullptr ? target : CurrentControlOwner(); }

void GuiNumberAdjust::Draw() {
    gControls.Bump();
    leftField->Draw();
    if (rightField) {
        rightField->Draw();
    }
    incButton->Draw();
    decButton->Draw();
}

void GuiNumberAdjust::Refresh() {
    gControls.Bump();
    leftField->Refresh();
    if (rightField) {
        rightField->Refresh();
    }
    incButton->Refresh();
    decButton->Refresh();
    // The number is split into two texts: 12.5 gives "12" and "50", with the point drawn
    // separately between them.
    const double whole = std::trunc(static_cast<double>(value));
    const float frac = static_cast<float>(static_cast<double>(value) - whole);
    render::LiveCanvas canvas;
    canvas.SetTextAlign(font, 1);
    canvas.SetTextValue2(font, 0);
    canvas.SetTextValue1(font, selectedField == 0 ? -1 : 0);
    const foundation::Rect& left = leftField->rect;
    canvas.SetTextBox(font, left.left, left.top, 23, 13);
    char text[32];
    std::snprintf(text, sizeof text, "%d", TruncateToInt32(whole));
    canvas.DrawTextWrapped(font, 0, 0, Wide(text));
    if (rightField) {
        canvas.SetTextValue1(font, 0);
        canvas.SetTextBox(font, left.left + 9, left.top + 2, 23, 13);
        canvas.DrawTextWrapped(font, 0, 0, u".");
        canvas.SetTextValue1(font, selectedField == 1 ? -1 : 0);
        const foundation::Rect& right = rightField->rect;
        canvas.SetTextBox(font, right.left, right.top, 15, 13);
        // Two digits with a leading zero, so a fraction of 0.05 reads "05" and cannot be taken for
        // 0.5.
        std::snprintf(text, sizeof text, "%02.0f", static_cast<double>(frac * 100.0f));
        canvas.DrawTextWrapped(font, 0, 0, Wide(text));
    }
}

void GuiNumberAdjust::SetVisible(bool on) {
    gControls.Bump();
    GuiLeaf::SetVisible(on);
    leftField->SetVisible(on);
    if (rightField) {
        rightField->SetVisible(on);
    }
    incButton->SetVisible(on);
    decButton->SetVisible(on);
}

bool GuiNumberAdjust::MouseEvent(std::int32_t x, std::int32_t y, std::int32_t pointer) {
    gControls.Bump();
    bool fraction_taken = false;
    if (rightField) {
        // The right field is asked first, and if it was clicked the left one does not see the
        // event. The left field is built from the whole rectangle, so asking it as well could move
        // the selection straight back. The flags are cleared here so that one click selects once.
        rightField->MouseEvent(x, y, pointer);
        if (rightField->pressed) {
            rightField->pressed = false;
            SelectField(1);
            fraction_taken = true;
        }
    }
    if (!fraction_taken) {
        leftField->MouseEvent(x, y, pointer);
        if (leftField->pressed) {
            leftField->pressed = false;
            SelectField(0);
        }
    }
    // The result comes from the buttons alone; selecting a field does not report the event as
    // handled.
    if (incButton->MouseEvent(x, y, pointer)) {
        return true;
    }
    return decButton->MouseEvent(x, y, pointer);
}

void GuiNumberAdjust::Tick(float dt) {
    gControls.Bump();
    // The buttons tick first so that a press firing now is stepped in this same call, and the
    // variable is read before stepping so that the step starts from its present value.
    incButton->Tick(dt);
    decButton->Tick(dt);
    // Without an object there is nothing to read: the value stays.
    if (const std::optional<float> read = ReadObjectNumber(Object(), variableName)) {
        value = *read;
    }
    if (incButton->pressed) {
        Step(*incButton, +1);
    }
    if (decButton->pressed) {
        Step(*decButton, -1);
    }
}

std::optional<float> GuiNumberAdjust::SteppedValue(std::int32_t direction) const {
    const double current = value;
    const double whole = std::trunc(current);
    const float frac = static_cast<float>(current - whole);
    // The left field steps by 1 and the right one by 0.1; any other selection gives 0.
    const double step = selectedField == 0 ? 1.0 : selectedField == 1 ? static_cast<double>(0.1f) : 0.0;
    double next = 0.0;
    if (direction > 0) {
        next = current + step;
        if (next > kHighest) {
            // Too high a result restores the old number, so going up does not wrap: 999 + 1 stays
            // 999.
            next = whole + frac;
        }
    } else {
        next = current - step;
        if (next < 0.0) {
            // Below zero the fraction is kept: 0.25 - 1 becomes 999.25 with `wrap` and 0.25
            // without. The absolute value matters when the variable itself was negative: -2.5
            // without `wrap` gives 0.5.
            next = std::fabs(wrap ? kWrapTo + frac : static_cast<double>(frac));
        }
    }
    // Mode 0 drops the fraction and mode 1 keeps it. Any other mode gives no value, and Step then
    // writes nothing.
    if (mode == 0) {
        return static_cast<float>(TruncateToInt32(next));
    }
    if (mode == 1) {
        return static_cast<float>(next);
    }
    return std::nullopt;
}

void GuiNumberAdjust::Step(GuiButton& button, std::int32_t direction) {
    gControls.Bump();
    if (const std::optional<float> next = SteppedValue(direction)) {
        ApplyControlValue(Object(), variableName, *next);
    }
    // Cleared even when nothing was written; otherwise Tick would step again every time.
    button.pressed = false;
}

void GuiNumberAdjust::SetParentOrigin(std::int32_t x, std::int32_t y) {
    gControls.Bump();
    GuiLeaf::SetParentOrigin(x, y);
    // The parts keep rects of their own, so each must be told, here and in MoveBy, or it would
    // stay behind.
    leftField->SetParentOrigin(x, y);
    if (rightField) {
        rightField->SetParentOrigin(x, y);
    }
    incButton->SetParentOrigin(x, y);
    decButton->SetParentOrigin(x, y);
}

void GuiNumberAdjust::MoveBy(std::int32_t dx, std::int32_t dy) {
    gControls.Bump();
    GuiLeaf::MoveBy(dx, dy);
    leftField->MoveBy(dx, dy);
    if (rightField) {
        rightField->MoveBy(dx, dy);
    }
    incButton->MoveBy(dx, dy);
    decButton->MoveBy(dx, dy);
}

void GuiNumberAdjust::Invalidate() {
    gControls.Bump();
    // Only the parts are marked, since this control's Draw calls theirs without testing a flag of
    // its own.
    leftField->Invalidate();
    if (rightField) {
        rightField->Invalidate();
    }
    incButton->Invalidate();
    decButton->Invalidate();
}

void GuiNumberAdjust::SetTooltip(std::string_view key) {
    gControls.Bump();
    // The key goes to the fields; the buttons keep the tips the constructor may have given them.
    leftField->SetTooltip(key);
    if (rightField) {
        rightField->SetTooltip(key);
    }
}

}  // namespace tdm::ui
