// An on/off picture (kind 1) bound to an integer variable of its dialog's
// object, or a game variable: frame 0 clear, frame 1 ticked. A click flips
// the shown value at once and writes it; every tick shows the variable again
// (any non-zero value as ticked).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/widgets/GuiWidget.h"

namespace tdm::render {
class SpriteInstance;
}  // namespace tdm::render

namespace tdm::ui {

class GuiCheckBoxData : public GuiWidget {
public:
    using GuiWidget::GuiWidget;

    std::string variableName;
    render::SpriteInstance* sprite = nullptr;  // owned
    std::int32_t value = 0;
};

class GuiCheckBox final : public GuiLeaf<GuiCheckBoxData> {
public:
    GuiCheckBox(const foundation::Rect& rectangle, std::string_view image, std::string_view variable);
    ~GuiCheckBox() override;

    void Draw() override;
    void SetVisible(bool on) override;
    bool HitTest(std::int32_t x, std::int32_t y) override;
    bool MouseEvent(std::int32_t x, std::int32_t y, std::int32_t state) override;
    void Tick(float dt) override;
    const char* ClassName() const override { return "GuiCheckBox"; }
};

}  // namespace tdm::ui
