// The one-line texts of list and table cells.
#include "ui/widgets/CellText.h"

#include "render/canvas/Canvas.h"
#include "render/canvas/LiveCanvas.h"
#include "ui/text/TextLayout.h"

namespace tdm::ui {

// The cast yields null both without a layout table and for a slot holding some other kind of
// layout; in either case the text keeps its full length.
void FitTextToWidth(std::u16string& text, std::int32_t font_slot, std::int32_t width) {
    gui_canvas::TextLayouts* layouts = gui_canvas::GetTextLayouts();
    const auto* layout =
        layouts != nullptr ? dynamic_cast<TextLayout*>(layouts->LayoutAt(font_slot)) : nullptr;
    if (layout != nullptr) {
        layout->Ellipsize(text, width);
    }
}

void DrawCellText(std::int32_t font_slot, std::int32_t colour, const foundation::Rect& box, std::int32_t x,
                  std::int32_t y, std::u16string_view text) {
    render::LiveCanvas canvas;
    canvas.SetTextAlign(font_slot, 0);
    canvas.SetTextValue2(font_slot, 0);
    canvas.SetTextValue1(font_slot, colour);
    // SetTextBox takes sizes, not edges: a box from left 10 to right 110 is passed as left 10,
    // width 100.
    canvas.SetTextBox(font_slot, box.left, box.top, box.right - box.left, box.bottom - box.top);
    canvas.DrawTextWrapped(font_slot, x, y, text);
}

}  // namespace tdm::ui
