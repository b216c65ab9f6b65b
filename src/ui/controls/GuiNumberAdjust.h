// A number of the dialog's object (a wage, a repair interval) in one field,
// or two for whole part and fraction (mode 1), with decrement and increment
// arrows that repeat while held (kind 19). A step writes the stepped value
// as a gameplay command and never stores it: the next tick reads the
// variable again. Values run from 0 to 999.99; stepping down below 0 stops at
// the fraction, or wraps to 999 with it.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/widgets/GuiWidget.h"

namespace tdm::object {
struct Base;
}  // namespace tdm::object

namespace tdm::ui {

class GuiButton;
class GuiImage;

class GuiNumberAdjustData : public GuiWidget {
public:
    using GuiWidget::GuiWidget;

    object::Base* target = nullptr;  // none: the current owner object
    std::unique_ptr<GuiButton> incButton;
    std::unique_ptr<GuiButton> decButton;
    std::int32_t mode = 0;
    std::int32_t font = 0;
    std::unique_ptr<GuiImage> leftField;
    std::unique_ptr<GuiImage> rightField;  // mode 1 only
    std::int32_t selectedField = 0;
    float value = 0.0f;
    std::string variableName;
    bool wrap = false;
};

class GuiNumberAdjust final : public GuiLeaf<GuiNumberAdjustData> {
public:
    GuiNumberAdjust(const foundation::Rect& rectangle, std::int32_t mode_number, std::int32_t font_slot,
                    std::string_view variable, bool wraps, bool show_tooltips);
    ~GuiNumberAdjust() override;

    void Draw() override;
    void Refresh() override;
    void SetVisible(bool on) override;
    bool MouseEvent(std::int32_t x, std::int32_t y, std::int32_t state) override;
    void Tick(float dt) override;
    void SetParentOrigin(std::int32_t x, std::int32_t y) override;
    void MoveBy(std::int32_t dx, std::int32_t dy) override;
    void Invalidate() override;
    void SetTooltip(std::string_view key) override;
    const char* ClassName() const override { return "GuiNumberAdjust"; }

    // The value one step up (direction > 0) or down from `value` in the
    // selected field, as written; none in a mode that writes nothing.
    std::optional<float> SteppedValue(std::int32_t direction) const;
    // Writes the stepped value and clears the button's pressed flag.
    void Step(GuiButton& button, std::int32_t direction);

private:
    void SelectField(std::int32_t field);
    object::Base* Object() const;
};

}  // namespace tdm::ui
