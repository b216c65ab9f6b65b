// A framed panel that may hold widgets (kind 11): the screen's main panel,
// and a building block of the scroll bars, lists and the dialogs' drag bars.
// Frame types 1-7 are the game's text area, border frames, scroll-bar track
// and thumb and slider track; 0 and any other value draw nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/widgets/GuiWidget.h"

namespace tdm::ui {

class GuiMainItemData : public GuiWidget {
public:
    using GuiWidget::GuiWidget;

    std::int32_t frameType = 0;
    std::int32_t frameParam = 0;  // type 1: the text-area picture 0-2
    std::vector<GuiWidget*> children;
};

class GuiMainItem final : public GuiLeaf<GuiMainItemData> {
public:
    GuiMainItem(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, std::int32_t type);
    ~GuiMainItem() override;

    // The frame when dirty, then the children on every call.
    void Draw() override;
    void Refresh() override;
    // Forwarded only: the item's own flag stays as it was.
    void SetVisible(bool on) override;
    // Its own rectangle; outside it, the children until one is hit.
    bool HitTest(std::int32_t x, std::int32_t y) override;
    // Children first; else a press (1) or hold (2) over the item sets pressed
    // or held and is taken.
    bool MouseEvent(std::int32_t x, std::int32_t y, std::int32_t state) override;
    bool RightMouseEvent(std::int32_t x, std::int32_t y, std::int32_t state) override;
    void Tick(float dt) override;
    void Invalidate() override;
    void AddChild(GuiWidget* child) override;
    const char* ClassName() const override { return "GuiMainItem"; }

    // bottom = top + height.
    void SetHeight(std::int32_t height);

private:
    void DrawFrame();
};

}  // namespace tdm::ui
