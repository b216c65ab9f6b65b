// A value between 0 and 1 shown as a knob on a track (kind 6): a weather
// lighting override, the music or effects volume, or a value of the
// dialog's object (a price, a beer strength). Dragging the knob applies the
// position in hundredths (0.375 gives 0.37); the volumes and the weather are
// set directly, object values become gameplay commands. Each tick places the
// knob from the value read back.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/widgets/GuiWidget.h"

namespace tdm::ui {

class GuiImage;
class GuiMainItem;

class GuiSliderData : public GuiWidget {
public:
    using GuiWidget::GuiWidget;

    std::string variableName;
    bool dragging = false;
    float value = 0.0f;
    std::unique_ptr<GuiMainItem> track;
    std::unique_ptr<GuiImage> knob;
    std::int32_t number1 = 0;
    std::int32_t number2 = 0;
    std::int32_t travel = 0;
};

class GuiSlider final : public GuiLeaf<GuiSliderData> {
public:
    GuiSlider(const foundation::Rect& rectangle, std::string_view variable, std::int32_t first,
              std::int32_t second, std::int32_t knob_frame);
    ~GuiSlider() override;

    void Draw() override {}
    void Refresh() override;
    bool MouseEvent(std::int32_t x, std::int32_t y, std::int32_t state) override;
    void Tick(float dt) override;
    void SetParentOrigin(std::int32_t x, std::int32_t y) override;
    void MoveBy(std::int32_t dx, std::int32_t dy) override;
    const char* ClassName() const override { return "GuiSlider"; }

    // The value a knob position in [0, 1] stands for: whole hundredths.
    static float QuantizedPosition(float fraction);
    // Writes QuantizedPosition(fraction) to what the slider stands for.
    void ApplyPosition(float fraction);
    // The knob position of a knob left edge: 0 for a slider without travel.
    float FractionAt(std::int32_t knob_left) const;

private:
    std::optional<float> ReadValue() const;
};

}  // namespace tdm::ui
