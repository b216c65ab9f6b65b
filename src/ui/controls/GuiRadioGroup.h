// A variable with one of several values (kind 20) and its radio buttons
// (kind 21, the group's children). Each tick the group reads the variable
// and marks the button of that value selected, disables the buttons whose
// "<variable>_STATUS_<value>" reads 0, ticks the buttons and writes the value
// of a clicked one. A button is clicked only after a tick has seen the
// pointer on it; selected and disabled buttons ignore the mouse. The written
// value comes back through the variable in a later tick.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/widgets/GuiWidget.h"

namespace tdm::render {
class SpriteInstance;
}  // namespace tdm::render

namespace tdm::ui {

enum RadioFlags : std::int32_t {
    kRadioUnselected = 2,
    kRadioSelected = 4,
    kRadioHighlighted = 8,
    kRadioDisabled = 16,
};

class GuiRadioButtonData : public GuiWidget {
public:
    using GuiWidget::GuiWidget;

    std::int32_t flags = kRadioUnselected;
    std::int32_t optionValue = 0;
    render::SpriteInstance* sprite = nullptr;  // owned
    std::optional<std::string> labelKey;
    std::int32_t font = 0;
};

class GuiRadioButton final : public GuiLeaf<GuiRadioButtonData> {
public:
    // label "None" (any case) for none.
    GuiRadioButton(const foundation::Rect& rectangle, std::string_view image, std::string_view label,
                   std::int32_t font_slot, std::int32_t option_value);
    ~GuiRadioButton() override;

    void Draw() override;
    // The label, on every refresh.
    void Refresh() override;
    bool HitTest(std::int32_t x, std::int32_t y) override;
    bool MouseEvent(std::int32_t x, std::int32_t y, std::int32_t state) override;
    void Tick(float dt) override;
    const char* ClassName() const override { return "GuiRadioButton"; }

    // Disabled and selected 4, disabled 3, selected 2, highlighted 1, else 0.
    std::int32_t FrameToDraw() const;
};

class GuiRadioGroupData : public GuiWidget {
public:
    using GuiWidget::GuiWidget;

    std::string variableName;
    std::vector<GuiRadioButton*> buttons;  // not owned
    render::SpriteInstance* sprite = nullptr;  // owned; the background
};

class GuiRadioGroup final : public GuiLeaf<GuiRadioGroupData> {
public:
    // image "none" (any case) for no background.
    GuiRadioGroup(const foundation::Rect& rectangle, std::string_view variable, std::string_view image);
    ~GuiRadioGroup() override;

    void Draw() override;
    void Refresh() override;
    void SetVisible(bool on) override;
    bool MouseEvent(std::int32_t x, std::int32_t y, std::int32_t state) override;
    void Tick(float dt) override;
    void SetParentOrigin(std::int32_t x, std::int32_t y) override;
    void MoveBy(std::int32_t dx, std::int32_t dy) override;
    void Invalidate() override;
    // Radio buttons join the group; other widgets are ignored.
    void AddChild(GuiWidget* widget) override;
    const char* ClassName() const override { return "GuiRadioGroup"; }
};

}  // namespace tdm::ui
