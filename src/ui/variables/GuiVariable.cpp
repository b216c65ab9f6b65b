/*
 * Connects the layout's widgets to the variable tables: each pass builds a short-lived
 * environment, resolves the widget's name through it and hands the outcome to a text layout or a
 * canvas. The text widget carries its row and format memo over from pass to pass, while the
 * picture widget carries its dirty flag and kept sprite. The counters are shared by all widgets of
 * a type and record passes, lifecycle events and values that could not be shown.
 */
#include "ui/variables/GuiVariable.h"

#include "foundation/Counter.h"
#include "render/canvas/Canvas.h"
#include "ui/UiCounters.h"
#include "ui/variables/GuiImageGameEnv.h"
#include "ui/variables/GuiVariableGameEnv.h"

namespace tdm::ui {
namespace {

foundation::Counter gVariable(kCounterGuiVariable);
foundation::Counter gVariableLife(kCounterGuiVariableLifecycle);
foundation::Counter gVariableUndefined(kCounterGuiVariableUndefined);
foundation::Counter gImage(kCounterGuiVariableImage);
foundation::Counter gImageLife(kCounterGuiVariableImageLifecycle);
foundation::Counter gImageUndefined(kCounterGuiVariableImageUndefined);

gui_canvas::TextLayout* LayoutOf(std::int32_t slot) {
    gui_canvas::TextLayouts* layouts = gui_canvas::GetTextLayouts();
    return layouts != nullptr && slot >= 0 && slot < gui_canvas::kTextLayoutCount ? layouts->LayoutAt(slot) : nullptr;
}

gui_variable_image::ImageRequest RequestOf(const GuiVariableImageData& widget) {
    return {widget.name, widget.rect.left, widget.rect.top, widget.rect.right, widget.rect.bottom,
            widget.boundObject};
}

}  // namespace

GuiVariable::GuiVariable(const foundation::Rect& rectangle, std::string variable_name, std::int32_t font_index,
                         std::int32_t rgb, std::int32_t align_flags)
    : name(std::move(variable_name)), colour(rgb), font(font_index), alignFlags(align_flags) {
    gVariableLife.Bump();
    rect = rectangle;
    relativeRect = rectangle;
    kind = kKindVariable;
}

GuiVariable::~GuiVariable() { gVariableLife.Bump(); }

void GuiVariable::Refresh() {
    gui_canvas::TextLayout* layout = LayoutOf(font);
    if (layout == nullptr) {
        gVariableUndefined.Bump();
        return;
    }
    // The name is public and may change between passes, so the row is good only for the name it
    // was found with. The flag is needed because 0, the initial row, is itself a valid row index.
    if (!rowFound_ || rowName_ != name) {
        rowName_ = name;
        row_ = gui_variable::FindGuiVariableRow(name);
        rowFound_ = true;
    }
    gui::GameEnv env;
    env.memo = &memo_;
    gui_variable::GuiVariableText& result = result_;
    result.text.clear();  // as a fresh record's (the storage stays)
    const bool found = gui_variable::LookupGuiVariableRow(row_, name, env, colour, result);
    // Counted before the early return, so a blank value counts even when nothing is drawn.
    if (result.blank || (result.unresolved && found && env.fallback_missed)) {
        gVariableUndefined.Bump();
    }
    gVariable.Bump();
    if (!found) {
        return;
    }
    // The lowest set bit wins, so 3 aligns like 1. With none of the three set, no alignment is
    // passed on.
    if ((alignFlags & 1) != 0) {
        layout->SetAlign(1);
    } else if ((alignFlags & 2) != 0) {
        layout->SetAlign(0);
    } else if ((alignFlags & 4) != 0) {
        layout->SetAlign(2);
    }
    layout->SetValue2(0);
    layout->SetValue1(result.colour);
    // The indent moves the left edge and keeps the right one: a rectangle from 100 to 300 with
    // indent 20 gives a box at 120, 180 wide.
    layout->SetBox(rect.left + result.indent, rect.top, rect.right - rect.left - result.indent, rect.bottom - rect.top);
    layout->DrawWrapped(0, 0, result.text);
}

GuiVariableImage::GuiVariableImage(const foundation::Rect& rectangle, std::string variable_name) {
    gImageLife.Bump();
    rect = rectangle;
    relativeRect = rectangle;
    kind = kKindVariableImage;
    name = std::move(variable_name);
}

GuiVariableImage::~GuiVariableImage() { gImageLife.Bump(); }

void GuiVariableImage::Draw() {
    if (!dirty) {
        return;
    }
    gui::ImageGameEnv env;
    gui::ImageCanvas canvas(&keptSprite);
    if (gui_variable_image::PaintStillImage(RequestOf(*this), env, canvas) == gui_variable_image::kPainterNoObject) {
        gImageUndefined.Bump();
    }
    // Cleared even when the painter found no object, so the picture is not tried again until
    // something invalidates the widget.
    dirty = false;
    gImage.Bump();
}

void GuiVariableImage::Refresh() {
    gui::ImageGameEnv env;
    gui::ImageCanvas canvas(&keptSprite);
    if (gui_variable_image::PaintLiveImage(RequestOf(*this), env, canvas) == gui_variable_image::kPainterNoObject) {
        gImageUndefined.Bump();
    }
    gImage.Bump();
}

void GuiVariableImage::SetVisible(bool on) {
    // This counter also records each show and hide, not just construction and destruction.
    gImageLife.Bump();
    if (on) {
        Invalidate();
    }
    GuiLeaf::SetVisible(on);
}

}  // namespace tdm::ui
