// The two leaves that show a live game value named in the layout:
// GuiVariable (kind 13) as text, GuiVariableImage (kind 14) as a picture.
//
// GuiVariable looks its name up through a fresh text GameEnv on every
// Refresh and draws the result with the GUI's text layout `font`; it draws
// nothing in Draw. It keeps the row its name found and its last formatted
// text, so that a value that did not change is not formatted again. GuiVariableImage paints its still picture in Draw (only
// while dirty) and its live picture on every Refresh, each through a fresh
// ImageGameEnv and ImageCanvas. Neither holds game state. Names are kept
// whole (no length cap).
//
// Main thread only; the counters are atomic.
#pragma once

#include <cstdint>
#include <string>

#include "ui/variables/GuiVariableEnv.h"
#include "ui/widgets/GuiWidget.h"

namespace tdm::object {
struct Base;
}  // namespace tdm::object
namespace tdm::render {
class SpriteInstance;
}  // namespace tdm::render

namespace tdm::ui {

class GuiVariable final : public GuiLeaf<GuiWidget> {
public:
    // The three integers in the layout's order; bumps ui.gui-variable-lifecycle.
    GuiVariable(const foundation::Rect& rectangle, std::string variable_name, std::int32_t font_index,
                std::int32_t rgb, std::int32_t align_flags);
    ~GuiVariable() override;
    void Draw() override {}
    // Without text layout `font` (none registered, outside 0-9, empty slot)
    // counts GuiVariableUndefined and draws nothing.
    void Refresh() override;
    const char* ClassName() const override { return "GuiVariable"; }

    std::string name;
    std::int32_t colour = 0;      // 0xRRGGBB default
    std::int32_t font = 0;        // text layout 0-9
    std::int32_t alignFlags = 0;  // 1 right, 2 left, 4 centred; the first set wins

private:
    // The row found for `rowName` (the name when it was last looked up), and
    // the last text formatted: a value that did not change since the last
    // Refresh is shown without formatting it again.
    std::string rowName_;
    std::int32_t row_ = 0;
    bool rowFound_ = false;
    gui_variable::FormatMemo memo_;
    gui_variable::GuiVariableText result_;
};

class GuiVariableImageData : public GuiWidget {
public:
    using GuiWidget::GuiWidget;
    std::string name;
    // The instance a painter last selected with keep; identity only (it is
    // given back to the bank when the pass ends and never used through here).
    render::SpriteInstance* keptSprite = nullptr;
    // The object the picture is about; null in layouts (the dialog's object).
    object::Base* boundObject = nullptr;
};

class GuiVariableImage final : public GuiLeaf<GuiVariableImageData> {
public:
    // Bumps ui.gui-variable-image-lifecycle.
    GuiVariableImage(const foundation::Rect& rectangle, std::string variable_name);
    ~GuiVariableImage() override;
    // The still picture, only while dirty; clears dirty.
    void Draw() override;
    // The live picture.
    void Refresh() override;
    // Showing it invalidates it, so the still picture is drawn again.
    void SetVisible(bool on) override;
    const char* ClassName() const override { return "GuiVariableImage"; }
};

}  // namespace tdm::ui
