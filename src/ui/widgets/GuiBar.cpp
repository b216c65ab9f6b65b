/*
 * Shows one number of a world object as a two-part horizontal strip. Each draw asks the source
 * object for the variable's text, parses it, clamps it and compares it with the value drawn last,
 * so an unchanged number costs no painting. The source is the bar's own object if set, otherwise
 * the host's current owner. Becoming visible invalidates the widget, which forces the next draw to
 * paint even when the number is the same.
 */
#include "ui/widgets/GuiBar.h"

#include <cmath>

#include "foundation/Counter.h"
#include "object/Base.h"
#include "platform/RuntimeShim.h"
#include "render/canvas/LiveCanvas.h"
#include "ui/controls/ControlValues.h"
#include "ui/GuiHost.h"
#include "ui/UiCounters.h"

namespace tdm::ui {
namespace {

foundation::Counter gBar(kCounterGuiBar);
foundation::Counter gTree(kCounterGuiWidgetTree);

// A colour component from a share that may be NaN (a bar with equal ends, a
// variable text "nan"): cut to 32 bits as the controls cut, then to 8.
std::uint8_t Component(float value) { return static_cast<std::uint8_t>(TruncateToInt32(value)); }

}  // namespace

GuiBar::GuiBar(const foundation::Rect& rectangle, float low_value, float high_value, std::string_view variable_name,
               std::int32_t mode) {
    gBar.Bump();
    rect = rectangle;
    relativeRect = rectangle;
    kind = kKindBar;
    low = low_value;
    high = high_value;
    variable = std::string(variable_name);
    barWidth = rectangle.right - rectangle.left;
    barHeight = rectangle.bottom - rectangle.top;
    colourMode = mode;
}

// The two blends mirror each other around t = 0.5, where both channels are full. In mode 1, t =
// 0.25 gives red 255 and green 100, while t = 0.75 gives red 127 and green 200.
std::uint16_t GuiBar::FillColour(std::int32_t mode, float t) {
    switch (mode) {
        case 0:
            return PackScreenColour(26, 219, 123);
        case 1:
            return PackScreenColour(t <= 0.5f ? 255 : Component((1.0f - t) * 2.0f * 255.0f),
                                    t < 0.5f ? Component(t * 2.0f * 200.0f) : 200, 0);
        case 2:
            return PackScreenColour(t < 0.5f ? Component(t * 2.0f * 255.0f) : 255,
                                    t <= 0.5f ? 200 : Component((1.0f - t) * 2.0f * 200.0f), 0);
        default:
            return 0;
    }
}

void GuiBar::Draw() {
    gBar.Bump();
    GuiHost* host = GetGuiHost();
    object::Base* source = object != nullptr ? object : (host != nullptr ? host->CurrentOwner() : nullptr);
    if (source == nullptr) {
        dirty = false;
        return;
    }
    char16_t text[object::kVariableTextCapacity] = {};
    source->GetVariableText(variable.c_str(), text);
    text[object::kVariableTextCapacity - 1] = 0;
    float value = static_cast<float>(platform::CrtWcstod(text, nullptr));
    // Both comparisons are false for NaN, so a NaN passes through the clamp and is dealt with by
    // the redraw test below.
    if (value < low) {
        value = low;
    }
    if (value > high) {
        value = high;
    }
    // NaN never equals itself, so without the isnan tests a NaN value would repaint on every draw.
    // With them, a NaN on either side waits for the dirty flag.
    if (!dirty && (value == lastValue || std::isnan(value) || std::isnan(lastValue))) {
        return;
    }
    lastValue = value;
    const float t = (value - low) / (high - low);
    std::int32_t filled = TruncateToInt32(static_cast<float>(barWidth) * t);
    // A share that truncates to zero still shows a sliver of 2 pixels. Otherwise, with low 0, high
    // 200, value 50 and width 100, t is 0.25 and 25 pixels are filled, leaving 75 for the empty
    // part.
    if (filled == 0) {
        filled = 2;
    }
    render::LiveCanvas canvas;
    canvas.FillRect(rect.left, rect.top, rect.left + filled, rect.top + barHeight, FillColour(colourMode, t));
    canvas.FillRect(rect.left + filled, rect.top, rect.left + barWidth, rect.top + barHeight,
                    PackScreenColour(220, 232, 255));
    dirty = false;
}

void GuiBar::SetVisible(bool on) {
    gTree.Bump();
    GuiLeaf::SetVisible(on);
    if (on) {
        Invalidate();
    }
}

}  // namespace tdm::ui
