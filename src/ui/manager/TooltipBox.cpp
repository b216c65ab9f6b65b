/*
 * Turns a text key into a measured box, a screen position and finally a drawn tooltip. SetText has
 * to run before ShowAt, because the placement reads the box size it leaves behind, and Draw then
 * uses the corner ShowAt stored. While the box is shown, ShowAt changes nothing, so Hide must come
 * first to move it.
 */
#include "ui/manager/TooltipBox.h"

#include <string_view>

#include "content/text/TextTable.h"
#include "foundation/Counter.h"
#include "ui/UiCounters.h"
#include "ui/text/TextLayout.h"

namespace tdm::ui {
namespace {

foundation::Counter gRecords(kCounterGuiRecords);

constexpr std::int32_t kWrapWidth = 160;
constexpr std::int32_t kWrapStart = 5;
constexpr std::int32_t kTextLeft = 5;
constexpr std::int32_t kTextTop = 3;
constexpr std::int32_t kFrameType = 7;

}  // namespace

TooltipBox::TooltipBox() : frame(std::make_unique<GuiMainItem>(0, 0, 0, 0, kFrameType)) {}

void TooltipBox::SetText(const char* key, const TextLayout* layout) {
    gRecords.Bump();
    SetText(key != nullptr ? content::LookupText(key) : nullptr, layout);
}

void TooltipBox::SetText(const char16_t* looked_up, const TextLayout* layout) {
    text = looked_up;
    const std::u16string_view view = text != nullptr ? std::u16string_view(text) : std::u16string_view();
    const std::int32_t width = layout != nullptr ? layout->TextWidth(view) : 0;
    // A width of 100 gives a box 110 wide and, with the 6 added below, 21 high. A null layout or
    // text measures 0 and lands here, so the other branch can use the layout unchecked.
    if (width <= kWrapWidth) {
        textWidth = width;
        boxWidth = width + 10;
        textHeight = 15;
    } else {
        textWidth = layout->WidestLine(view, kWrapWidth, kWrapStart) + 10;
        boxWidth = textWidth;
        // Three wrapped lines give 36, hence a box 42 high.
        textHeight = 12 * layout->CountLines(view, textWidth, kWrapStart);
    }
    boxHeight = textHeight + 6;
}

void TooltipBox::ShowAt(std::int32_t x, std::int32_t y, std::int32_t screen_width, std::int32_t screen_height) {
    gRecords.Bump();
    if (shown) {
        return;
    }
    shown = true;
    boxLeft = x;
    boxTop = y + 25;
    // With y = 700, a 21 high box and a 720 high screen, 725 + 21 overshoots, so the top becomes
    // 677.
    if (boxTop + boxHeight > screen_height) {
        boxTop = y - boxHeight - 2;
    }
    if (x + boxWidth > screen_width) {
        boxLeft = screen_width - boxWidth;
    }
    if (frame) {
        frame->rect = {boxLeft, boxTop, boxLeft + boxWidth, boxTop + boxHeight};
        frame->relativeRect = frame->rect;
    }
}

void TooltipBox::Draw(TextLayout* layout) {
    gRecords.Bump();
    if (!shown || !frame) {
        return;
    }
    frame->Invalidate();
    frame->Draw();
    if (layout == nullptr || text == nullptr) {
        return;
    }
    layout->SetColour(0);
    layout->SetTwoTone(false);
    layout->SetAlign(0);
    layout->SetBox(boxLeft, boxTop, boxWidth, boxHeight);
    layout->DrawWrapped(kTextLeft, kTextTop, text);
}

void TooltipBox::Destroy() {
    gRecords.Bump();
    frame.reset();
    shown = false;
}

}  // namespace tdm::ui
