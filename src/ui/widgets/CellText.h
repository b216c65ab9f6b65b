// The one-line texts of list and table cells: shortened with "..." to a
// width in a font slot's text layout, and drawn in a box with alignment 0,
// one tone and a colour.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/Pixel16.h"

namespace tdm::ui {

// Shortens the text with "..." to `width` pixels in the font of the slot;
// leaves it as it is when the slot holds no layout.
void FitTextToWidth(std::u16string& text, std::int32_t font_slot, std::int32_t width);
// Draws the text with layout `font_slot`: alignment 0, one tone, the colour,
// the box (left, top, width, height), at (x, y) of the box.
void DrawCellText(std::int32_t font_slot, std::int32_t colour, const foundation::Rect& box, std::int32_t x,
                  std::int32_t y, std::u16string_view text);

}  // namespace tdm::ui
