// A named group of widgets (kind 3): a layout's Define block. A later
// statement naming it adds the same container to another parent, so one
// group can appear under several parents. It has no area and no drawing of
// its own; nearly every operation goes to its children.
#pragma once

#include <string_view>

#include "ui/widgets/GuiWidget.h"

namespace tdm::ui {

class GuiDefineData : public GuiContainer {
public:
    using GuiContainer::GuiContainer;
};

class GuiDefine final : public GuiLeaf<GuiDefineData> {
public:
    explicit GuiDefine(std::string_view define_name);
    ~GuiDefine() override;

    void Draw() override;
    void Refresh() override;
    // Forwarded only: the define's own flag stays as it was.
    void SetVisible(bool on) override;
    bool MouseEvent(std::int32_t x, std::int32_t y, std::int32_t state) override;
    void Tick(float dt) override;
    // Forwarded only: the children move to origin + their relative
    // rectangles, the define keeps its zero rectangle.
    void SetParentOrigin(std::int32_t x, std::int32_t y) override;
    void MoveBy(std::int32_t dx, std::int32_t dy) override;
    void Invalidate() override;
    void AddChild(GuiWidget* child) override;
    void Prepare(GuiHost* host) override;
    void ReceiveValue(std::int32_t value) override;
    const char* ClassName() const override { return "GuiDefine"; }
};

}  // namespace tdm::ui
