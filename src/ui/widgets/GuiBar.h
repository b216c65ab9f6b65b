// A horizontal gauge of a world object's variable between two values (kind
// 18): read on every draw, redrawn only when the clamped value changes or the
// widget was invalidated.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/widgets/GuiWidget.h"

namespace tdm::object {
struct Base;
}  // namespace tdm::object

namespace tdm::ui {

class GuiBarData : public GuiWidget {
public:
    using GuiWidget::GuiWidget;

    float low = 0.0f;
    float high = 0.0f;
    std::string variable;
    std::int32_t barWidth = 0;   // right - left at construction
    std::int32_t barHeight = 0;  // bottom - top at construction
    // 0 fixed green, 1 red to green, 2 green to red, any other black.
    std::int32_t colourMode = 0;
    float lastValue = -1.0f;
    object::Base* object = nullptr;  // not owned; null: the dialog's owner object
};

class GuiBar final : public GuiLeaf<GuiBarData> {
public:
    GuiBar(const foundation::Rect& rectangle, float low_value, float high_value, std::string_view variable_name,
           std::int32_t mode);

    // The object's variable text read as a number (not a number: 0), clamped
    // to [low, high]; drawn as filled and empty parts when it changed.
    void Draw() override;
    void SetVisible(bool on) override;
    const char* ClassName() const override { return "GuiBar"; }

    // The fill colour of a fraction t in a colour mode, as the game blends it.
    static std::uint16_t FillColour(std::int32_t mode, float t);
};

}  // namespace tdm::ui
