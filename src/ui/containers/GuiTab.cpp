/*
 * Shows one page of widgets at a time behind a row of picture buttons. The window hands drawing,
 * ticks, moves and mouse input to its tabs, and a tab hands them on to its page's widgets, for
 * drawing, ticks and invalidation only while `selected` is 1. A press is offered to the current
 * tab first; if that does not take it, the other tabs check their buttons, and a hit goes through
 * MakeCurrent, which hides the old page before showing the new one. Buttons are painted only when
 * `drawnState` differs from `selected`, so code that needs a repaint has to change one of the two.
 */
#include "ui/containers/GuiTab.h"

#include <algorithm>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "render/sprite/SpriteBank.h"
#include "ui/UiCounters.h"
#include "ui/controls/ControlSprites.h"
#include "ui/controls/ControlValues.h"
#include "ui/manager/GUIManager.h"

namespace tdm::ui {
namespace {


foundation::Counter gContainers(kCounterGuiContainers);
foundation::Counter gButtonDrawn("GuiTabButtonDrawn");

// SetVisible gives `selected` only the values 0 and 1, so a `drawnState` of 3 can match neither
// and the next Draw paints the button.
constexpr std::int32_t kRepaint = 3;
constexpr std::int32_t kStateTakenAbove = 3;
constexpr float kButtonDepth = 999999.0f;

// Drop-down lists after the others, so that an open list lies on top.
template <typename Op>
void TwoPasses(const std::vector<GuiWidget*>& children, Op op) {
    for (GuiWidget* child : children) {
        if (child->kind != kKindList) {
            op(*child);
        }
    }
    for (GuiWidget* child : children) {
        if (child->kind == kKindList) {
            op(*child);
        }
    }
}

void InvalidateOpenDialogs() {
    if (GUIManager* gui = HostGuiManager()) {
        gui->InvalidateOpenDialogs(false);
    }
}

}  // namespace

// ---- GuiTab.

GuiTab::GuiTab(const foundation::Rect& rectangle, std::string_view button_sprite) : GuiLeaf(rectangle) {
    gContainers.Bump();
    kind = kKindTab;
    // Without a bank `button` stays null: Draw then paints no button, and ButtonHit accepts the
    // whole tab.
    if (render::SpriteBank* bank = game::GetSpriteBank()) {
        button = bank->NewInstance(button_sprite);
    }
}

GuiTab::~GuiTab() {
    gContainers.Bump();
    render::SpriteBank* bank = game::GetSpriteBank();
    // The instance came from the bank, so it is handed back there and not deleted.
    if (button != nullptr && bank != nullptr) {
        bank->ReleaseInstance(button);
    }
}

void GuiTab::Draw() {
    gContainers.Bump();
    if (drawnState != selected) {
        gButtonDrawn.Bump();
    }
    if (button != nullptr && drawnState != selected) {
        // The frames of the current animation: frame 0 unselected, 1 selected;
        // a single frame shows in both states. The frame is held, not played.
        const std::int32_t frames = ControlSpriteFrames(button);
        // With 2 frames, `selected` 1 shows frame 1. With 1 frame the test 1 < 1 fails and frame 0
        // is used; with 0 frames (no animation) the max keeps the index from becoming -1.
        DrawControlSprite(button, selected < frames ? selected : std::max(frames - 1, 0), rect.left, rect.top,
                          kButtonDepth);
    }
    // Recorded even without a button. From here on the button is skipped until SetVisible or
    // Invalidate makes the two values differ, while a selected page is drawn on each call.
    drawnState = selected;
    if (selected == 1) {
        TwoPasses(children, [](GuiWidget& child) { child.Draw(); });
    }
}

void GuiTab::Refresh() {
    gContainers.Bump();
    if (selected == 1) {
        TwoPasses(children, [](GuiWidget& child) { child.Refresh(); });
    }
}

void GuiTab::SetVisible(bool on) {
    gContainers.Bump();
    visible = on;
    // `drawnState` is left alone, so the next Draw notices the change by itself. A tab hidden and
    // shown again between two draws ends with the same value and is not repainted by this alone.
    selected = on ? 1 : 0;
    for (GuiWidget* child : children) {
        child->SetVisible(on);
    }
}

bool GuiTab::MouseWheel(std::int32_t x, std::int32_t y, std::int32_t wheel) {
    gContainers.Bump();
    // The first child that takes the wheel ends the search. Selection is not checked here because
    // the window asks only its current tab.
    return std::any_of(children.begin(), children.end(),
                       [&](GuiWidget* child) { return child->MouseWheel(x, y, wheel); });
}

void GuiTab::Tick(float dt) {
    gContainers.Bump();
    if (visible && selected == 1) {
        for (GuiWidget* child : children) {
            child->Tick(dt);
        }
    }
}

void GuiTab::SetParentOrigin(std::int32_t x, std::int32_t y) {
    gContainers.Bump();
    GuiLeaf::SetParentOrigin(x, y);
    // Hidden pages are moved too; otherwise their widgets would sit at the old place when the tab
    // is next chosen. MoveBy follows the same rule.
    for (GuiWidget* child : children) {
        child->SetParentOrigin(x, y);
    }
}

void GuiTab::MoveBy(std::int32_t dx, std::int32_t dy) {
    gContainers.Bump();
    GuiLeaf::MoveBy(dx, dy);
    for (GuiWidget* child : children) {
        child->MoveBy(dx, dy);
    }
}

void GuiTab::Invalidate() {
    gContainers.Bump();
    // Set for unselected tabs as well, since their buttons stay on screen while their pages are
    // hidden.
    drawnState = kRepaint;
    if (selected == 1) {
        for (GuiWidget* child : children) {
            child->Invalidate();
        }
    }
}

void GuiTab::Prepare(GuiHost* host) {
    gContainers.Bump();
    if (visible && selected == 1) {
        for (GuiWidget* child : children) {
            child->Prepare(host);
        }
    }
}

bool GuiTab::HandleTabMouse(std::int32_t x, std::int32_t y, std::int32_t state, bool is_current) {
    gContainers.Bump();
    GuiLeaf::MouseEvent(x, y, state);
    // Set before the branches below because both rely on it. State 3 clears the flag even when the
    // pointer is inside the tab.
    hovered = state != kStateTakenAbove && HitTest(x, y);
    if (!is_current) {
        // Another tab is chosen by its button picture: the pages of a tab
        // window overlap, each reaching from its button across the window.
        return state == 1 && hovered && ButtonHit(x, y);
    }
    if (FirstMouseEvent(children, x, y, state)) {
        return true;
    }
    // Each child gets Apply, yet the answer stays false, so the window still asks the other tabs.
    // As the pages overlap, a press on another tab's button can therefore apply the current page
    // first and then switch away from it.
    if (hovered && state == 1) {
        for (GuiWidget* child : children) {
            child->Apply();
        }
    }
    return false;
}

bool GuiTab::ButtonHit(std::int32_t x, std::int32_t y) const {
    // HandleTabMouse has already checked the tab's own area through `hovered`, so without a
    // picture no further test is needed.
    if (button == nullptr) {
        return true;
    }
    const auto width = static_cast<std::int32_t>(button->FrameWidth());
    const auto height = static_cast<std::int32_t>(button->FrameHeight());
    // Left and top edges count, right and bottom do not: a button 40 wide at left 10 takes x from
    // 10 to 49.
    return x >= rect.left && x < rect.left + width && y >= rect.top && y < rect.top + height;
}

// ---- GuiTabWindow.

GuiTabWindow::GuiTabWindow(const foundation::Rect& rectangle) : GuiLeaf(rectangle) {
    gContainers.Bump();
    kind = kKindTabWindow;
}

GuiTabWindow::~GuiTabWindow() { gContainers.Bump(); }

void GuiTabWindow::Draw() {
    gContainers.Bump();
    for (GuiTab* tab : tabs) {
        tab->Draw();
    }
}

void GuiTabWindow::Refresh() {
    gContainers.Bump();
    for (GuiTab* tab : tabs) {
        tab->Refresh();
    }
}

void GuiTabWindow::SetVisible(bool on) {
    gContainers.Bump();
    visible = on;
    // Hiding all tabs first leaves at most the current one shown. `current` survives hiding the
    // window, so reopening it returns to the same tab.
    for (GuiTab* tab : tabs) {
        tab->SetVisible(false);
    }
    if (on && current != nullptr) {
        current->SetVisible(true);
    }
}

// `tab` must not be null. Hiding comes before showing so that choosing the tab that is already
// current leaves it shown; the other order would leave it hidden.
void GuiTabWindow::MakeCurrent(GuiTab* tab) {
    if (current != nullptr) {
        current->SetVisible(false);
    }
    current = tab;
    current->SetVisible(true);
    InvalidateOpenDialogs();
}

bool GuiTabWindow::MouseEvent(std::int32_t x, std::int32_t y, std::int32_t state) {
    gContainers.Bump();
    if (current != nullptr && current->HandleTabMouse(x, y, state, true)) {
        return true;
    }
    for (GuiTab* tab : tabs) {
        // Asking a tab also updates its `hovered` flag. Where buttons overlap, the tab added first
        // wins, and the tabs after it are not asked.
        if (tab != current && tab->HandleTabMouse(x, y, state, false)) {
            MakeCurrent(tab);
            PlayButtonClick();
            return true;
        }
    }
    return false;
}

bool GuiTabWindow::MouseWheel(std::int32_t x, std::int32_t y, std::int32_t wheel) {
    gContainers.Bump();
    return current != nullptr && current->MouseWheel(x, y, wheel);
}

void GuiTabWindow::Tick(float dt) {
    gContainers.Bump();
    // Goes to all tabs; each one checks for itself whether its page is shown.
    for (GuiTab* tab : tabs) {
        tab->Tick(dt);
    }
}

void GuiTabWindow::SetParentOrigin(std::int32_t x, std::int32_t y) {
    gContainers.Bump();
    GuiLeaf::SetParentOrigin(x, y);
    for (GuiTab* tab : tabs) {
        tab->SetParentOrigin(x, y);
    }
}

void GuiTabWindow::MoveBy(std::int32_t dx, std::int32_t dy) {
    gContainers.Bump();
    GuiLeaf::MoveBy(dx, dy);
    for (GuiTab* tab : tabs) {
        tab->MoveBy(dx, dy);
    }
}

void GuiTabWindow::Invalidate() {
    gContainers.Bump();
    dirty = true;
    for (GuiTab* tab : tabs) {
        tab->Invalidate();
    }
}

void GuiTabWindow::AddChild(GuiWidget* child) {
    gContainers.Bump();
    if (child != nullptr && child->kind == kKindDefine) {
        const auto& inner = static_cast<GuiContainer*>(child)->children;
        child = inner.empty() ? nullptr : inner.front();
    }
    // The cast yields null for a null child too, so an empty define and a widget that is no tab
    // both leave through the same return.
    auto* tab = dynamic_cast<GuiTab*>(child);
    if (tab == nullptr) {
        return;
    }
    tabs.push_back(tab);
    // The first tab is only noted here; its `selected` stays as it was until SetVisible or
    // MakeCurrent shows it.
    if (current == nullptr) {
        current = tab;
    }
}

void GuiTabWindow::Prepare(GuiHost* host) {
    gContainers.Bump();
    for (GuiTab* tab : tabs) {
        tab->Prepare(host);
    }
}

void GuiTabWindow::SelectTab(std::int32_t number) {
    gContainers.Bump();
    // Raised to 0 before the cast, because a negative number would turn into a huge index: -5
    // gives tab 0. In a window without tabs even index 0 fails the check below, so MakeCurrent is
    // not reached.
    const std::size_t index = number < 1 ? 0 : static_cast<std::size_t>(number);
    if (index >= tabs.size()) {
        return;
    }
    MakeCurrent(tabs[index]);
}

}  // namespace tdm::ui
