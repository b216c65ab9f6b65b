// Pages behind tab buttons: a GuiTabWindow holds GuiTab pages of which one,
// the current tab, is shown. A press on the button picture of another tab
// makes that tab current and clicks; a number sent to the window
// (ReceiveValue, through GUIManager::SendToDialog) selects the tab of that
// number. A press on the current tab's page that none of its widgets takes
// calls Apply on them (image lists react to a click on an empty spot).
//
// The tabs belong to the GUI manager's widget list; a window keeps a
// non-owning list of them in the order they were added; a tab keeps a
// non-owning list of its page's widgets and owns its button instance.
// Main thread only.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/widgets/GuiWidget.h"

namespace tdm::render {
class SpriteInstance;
}  // namespace tdm::render

namespace tdm::ui {

class GuiTabData : public GuiWidget {
public:
    using GuiWidget::GuiWidget;

    std::int32_t selected = 0;     // 1 while current and shown
    std::int32_t drawnState = 0;   // `selected` when the button was last painted; 3 forces a repaint
    render::SpriteInstance* button = nullptr;  // owned (the bank's instance)
    std::vector<GuiWidget*> children;
};

class GuiTab final : public GuiLeaf<GuiTabData> {
public:
    GuiTab(const foundation::Rect& rectangle, std::string_view button_sprite);
    ~GuiTab() override;

    // The button picture when its state changed (frame `selected`, capped at
    // the animation's last), then the page in two passes when selected.
    void Draw() override;
    void Refresh() override;
    void SetVisible(bool on) override;
    bool MouseWheel(std::int32_t x, std::int32_t y, std::int32_t wheel) override;
    void Tick(float dt) override;
    void SetParentOrigin(std::int32_t x, std::int32_t y) override;
    void MoveBy(std::int32_t dx, std::int32_t dy) override;
    void Invalidate() override;
    void AddChild(GuiWidget* child) override { children.push_back(child); }
    void Prepare(GuiHost* host) override;
    const char* ClassName() const override { return "GuiTab"; }

    // The window's mouse step for this tab: the current tab offers the
    // press to its page (true when taken; a press on the tab that nobody
    // takes applies the page), another tab answers whether its button was
    // pressed.
    bool HandleTabMouse(std::int32_t x, std::int32_t y, std::int32_t state, bool is_current);
    // Whether (x, y) lies on the button picture at the tab's top left corner
    // (the whole tab without a picture).
    bool ButtonHit(std::int32_t x, std::int32_t y) const;
};

class GuiTabWindowData : public GuiWidget {
public:
    using GuiWidget::GuiWidget;

    std::vector<GuiTab*> tabs;  // in the order they were added
    GuiTab* current = nullptr;  // the first tab added, then the chosen one
};

class GuiTabWindow final : public GuiLeaf<GuiTabWindowData> {
public:
    explicit GuiTabWindow(const foundation::Rect& rectangle);
    ~GuiTabWindow() override;

    void Draw() override;
    void Refresh() override;
    void SetVisible(bool on) override;
    bool MouseEvent(std::int32_t x, std::int32_t y, std::int32_t state) override;
    bool MouseWheel(std::int32_t x, std::int32_t y, std::int32_t wheel) override;
    void Tick(float dt) override;
    void SetParentOrigin(std::int32_t x, std::int32_t y) override;
    void MoveBy(std::int32_t dx, std::int32_t dy) override;
    void Invalidate() override;
    // A define adds its first child in its place (a define without children
    // adds nothing); anything but a tab is ignored.
    void AddChild(GuiWidget* child) override;
    void Prepare(GuiHost* host) override;
    void ReceiveValue(std::int32_t value) override { SelectTab(value); }
    const char* ClassName() const override { return "GuiTabWindow"; }

    // Makes tab `number` (counted from 0; below 1 the first) current; nothing
    // when there is no such tab. The current tab is hidden and shown again.
    void SelectTab(std::int32_t number);

private:
    void MakeCurrent(GuiTab* tab);
};

}  // namespace tdm::ui
