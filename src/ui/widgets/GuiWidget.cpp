/*
 * Supplies the behaviour GuiLeaf forwards to (hover, visibility, placement, redraw marks and
 * tooltips) and the loops containers use over their children. The tooltip logic is a small state
 * machine held in tooltipTimer: MouseEvent advances it, RightMouseEvent can suppress it and hiding
 * the widget resets it. Tooltips are shown and hidden through the host; without one, the mouse
 * handlers leave the timer alone.
 */
#include "ui/widgets/GuiWidget.h"

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "render/Renderer.h"
#include "ui/GuiHost.h"
#include "ui/UiCounters.h"

namespace tdm::ui {
namespace {

foundation::Counter gWidgets(kCounterGuiWidgets);
foundation::Counter gTree(kCounterGuiWidgetTree);
foundation::Counter gTooltips(kCounterGuiTooltips);

bool Inside(const foundation::Rect& rect, std::int32_t x, std::int32_t y) {
    return rect.left <= x && x <= rect.right && rect.top <= y && y <= rect.bottom;
}

}  // namespace

GuiWidget::GuiWidget(const foundation::Rect& rectangle) : rect(rectangle), relativeRect(rectangle) {}

foundation::Rect GuiWidget::GetRect() const {
    gWidgets.Bump();
    return rect;
}

// relativeRect stays as it was, so a later leaf::SetParentOrigin replaces this position.
void GuiWidget::SetPosition(std::int32_t x, std::int32_t y) {
    gWidgets.Bump();
    rect = {x, y, x + (rect.right - rect.left), y + (rect.bottom - rect.top)};
}

std::uint16_t PackScreenColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    if (const render::Renderer* renderer = game::GetRenderer()) {
        return renderer->PackRgb(red, green, blue);
    }
    return foundation::PackRgb16(false, red, green, blue);
}

void RefreshChildren(const std::vector<GuiWidget*>& children) {
    gTree.Bump();
    for (GuiWidget* child : children) {
        child->Refresh();
    }
}

bool FirstMouseEvent(const std::vector<GuiWidget*>& children, std::int32_t x, std::int32_t y, std::int32_t state) {
    gTree.Bump();
    // List order is priority: children after the one that takes the event don't see it, so their
    // tooltip tracking doesn't advance on that call.
    for (GuiWidget* child : children) {
        if (child->MouseEvent(x, y, state)) {
            return true;
        }
    }
    return false;
}

namespace leaf {

void HideTooltip(GuiWidget& widget) {
    gWidgets.Bump();
    gTooltips.Bump();
    if (GuiHost* host = GetGuiHost()) {
        host->HideTooltip(&widget);
    }
}

void SetVisible(GuiWidget& widget, bool on) {
    gWidgets.Bump();
    widget.visible = on;
    if (!on) {
        HideTooltip(widget);
        widget.tooltipTimer = 0.0f;
    }
}

bool HitTest(GuiWidget& widget, std::int32_t x, std::int32_t y) {
    gWidgets.Bump();
    if (!Inside(widget.rect, x, y)) {
        return false;
    }
    // A hit sets the flag; a miss leaves its earlier value in place.
    widget.hovered = true;
    return true;
}

bool MouseEvent(GuiWidget& widget, std::int32_t x, std::int32_t y, std::int32_t state) {
    GuiHost* host = GetGuiHost();
    if (!widget.tooltipKey || host == nullptr) {
        widget.tooltipX = x;
        widget.tooltipY = y;
        return false;
    }
    gTooltips.Bump();
    const float dt = host->FrameTime();
    const float delay = host->TooltipDelay();
    if (!widget.HitTest(x, y)) {
        HideTooltip(widget);
        widget.tooltipTimer = 0.0f;
    } else {
        float& timer = widget.tooltipTimer;
        if (timer < delay) {
            // Before the delay, a moved pointer restarts the wait; after it, movement inside the
            // widget no longer resets the timer. With a delay of 0.5 and frames of 0.25, a resting
            // pointer gives 0.25, then 0.5, which shows the tooltip and leaves 0.75.
            timer = x == widget.tooltipX && y == widget.tooltipY ? timer + dt : 0.0f;
        }
        if (timer >= delay && state >= kPointerPressed && state <= kPointerTaken) {
            HideTooltip(widget);
            timer = kTooltipSuppressed;
        } else if (timer < kTooltipSuppressed) {
            // The timer keeps running while the tooltip is shown, so it also ends the display:
            // from 7 on, the last branch hides it until a miss resets the timer.
            if (timer >= delay) {
                gWidgets.Bump();
                host->ShowTooltip(&widget, x, y, *widget.tooltipKey);
                timer += dt;
            }
        } else {
            HideTooltip(widget);
        }
    }
    widget.tooltipX = x;
    widget.tooltipY = y;
    return false;
}

bool RightMouseEvent(GuiWidget& widget, std::int32_t state) {
    GuiHost* host = GetGuiHost();
    // Acts only once the delay has passed, so a press during the wait doesn't suppress the
    // tooltip. Unlike in MouseEvent, kPointerTaken doesn't count.
    if ((state == kPointerPressed || state == kPointerHeld) && widget.hovered && widget.tooltipKey &&
        host != nullptr && widget.tooltipTimer >= host->TooltipDelay()) {
        HideTooltip(widget);
        widget.tooltipTimer = kTooltipSuppressed;
    }
    return false;
}

void SetParentOrigin(GuiWidget& widget, std::int32_t x, std::int32_t y) {
    gWidgets.Bump();
    // Computed from relativeRect, so repeated calls don't add up: left 10 with origin 100 gives
    // 110 each time. MoveBy, by contrast, shifts rect cumulatively.
    const foundation::Rect& r = widget.relativeRect;
    widget.rect = {r.left + x, r.top + y, r.right + x, r.bottom + y};
}

void MoveBy(GuiWidget& widget, std::int32_t dx, std::int32_t dy) {
    gWidgets.Bump();
    widget.rect.left += dx;
    widget.rect.top += dy;
    widget.rect.right += dx;
    widget.rect.bottom += dy;
}

void Invalidate(GuiWidget& widget) {
    gWidgets.Bump();
    widget.dirty = true;
}

void SetTooltip(GuiWidget& widget, std::string_view key) {
    gWidgets.Bump();
    gTooltips.Bump();
    widget.tooltipKey = std::string(key);
}

}  // namespace leaf
}  // namespace tdm::ui
