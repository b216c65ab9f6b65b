/*
 * Paints one wrapped text in one of two ways, chosen by cached: Draw paints a cached text while it
 * is dirty, Refresh paints an uncached one on each call. Both go through DrawText, which sets up
 * the layout numbered by font before drawing. Showing the widget marks it dirty, so the next Draw
 * paints a cached text again.
 */
#include "ui/widgets/GuiText.h"

#include "content/text/TextTable.h"
#include "foundation/Counter.h"
#include "render/canvas/LiveCanvas.h"
#include "ui/UiCounters.h"

namespace tdm::ui {
namespace {

foundation::Counter gText(kCounterGuiText);
foundation::Counter gLeaves(kCounterGuiLeaves);
foundation::Counter gTree(kCounterGuiWidgetTree);

}  // namespace

GuiText::GuiText(const foundation::Rect& rectangle, const char* key, std::int32_t font_index, std::uint32_t rgb,
                 std::uint32_t text_flags) {
    gText.Bump();
    gLeaves.Bump();
    rect = rectangle;
    relativeRect = rectangle;
    kind = kKindText;
    if (key != nullptr) {
        text = content::LookupText(key);
    }
    font = font_index;
    colour = rgb;
    flags = text_flags;
}

GuiText::~GuiText() { gLeaves.Bump(); }

void GuiText::DrawText() {
    gText.Bump();
    render::LiveCanvas canvas;
    // The tests run from the lowest bit up and the first hit wins: flags 0x46 has bits 1, 2 and 6
    // set, giving alignment 0 here and two-tone 1 below.
    if ((flags & 1u) != 0) {
        canvas.SetTextAlign(font, 1);
    } else if ((flags & 2u) != 0) {
        canvas.SetTextAlign(font, 0);
    } else if ((flags & 4u) != 0) {
        canvas.SetTextAlign(font, 2);
    }
    canvas.SetTextValue2(font, (flags >> 6) & 1u);
    canvas.SetTextValue1(font, static_cast<std::int32_t>(colour));
    canvas.SetTextBox(font, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    if (text != nullptr) {
        canvas.DrawTextWrapped(font, 0, 0, text);
    } else if (ownText) {
        canvas.DrawTextWrapped(font, 0, 0, *ownText);
    }
}

void GuiText::Draw() {
    gLeaves.Bump();
    // An uncached text leaves dirty as it is, since Refresh doesn't consult it.
    if (dirty && cached) {
        DrawText();
        dirty = false;
    }
}

void GuiText::Refresh() {
    gLeaves.Bump();
    if (!cached) {
        DrawText();
    }
}

void GuiText::SetVisible(bool on) {
    gLeaves.Bump();
    gTree.Bump();
    GuiLeaf::SetVisible(on);
    if (on) {
        Invalidate();
    }
}

}  // namespace tdm::ui
