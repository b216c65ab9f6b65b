// The tooltip box: one per GUI manager. A widget whose tooltip timer fires
// asks the manager to show its text key at the pointer; the box measures
// the text with the font of its slot (wrapping it at 160 pixels), places
// itself below the pointer (above it, and pushed left, where the screen
// ends) and is drawn last in the composition, over everything but nothing.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/containers/GuiMainItem.h"

namespace tdm::ui {

class TextLayout;

class TooltipBox {
public:
    // The frame of the box: a main item of frame type 7.
    TooltipBox();

    // Looks the key up in the text table and measures it with `layout` (the
    // font of the box's slot; null measures nothing as width 0).
    void SetText(const char* key, const TextLayout* layout);
    void SetText(const char16_t* text, const TextLayout* layout);
    // Nothing when shown; else shows the box for a pointer at (x, y) on a
    // screen of the size given.
    void ShowAt(std::int32_t x, std::int32_t y, std::int32_t screen_width, std::int32_t screen_height);
    void Hide() { shown = false; }
    // When shown: the frame, then the text with the layout.
    void Draw(TextLayout* layout);
    // The frame goes; the box shows nothing afterwards.
    void Destroy();

    std::int32_t fontSlot = 0;
    bool shown = false;
    const char16_t* text = nullptr;  // the text table's; not owned
    std::int32_t textWidth = 0;
    std::int32_t textHeight = 0;
    std::int32_t boxWidth = 0;
    std::int32_t boxHeight = 0;
    std::int32_t boxLeft = 0;
    std::int32_t boxTop = 0;
    std::unique_ptr<GuiMainItem> frame;
};

}  // namespace tdm::ui
