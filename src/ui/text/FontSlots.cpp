/*
 * Keeps fonts and layouts in two parallel arrays under one slot index; reads outside the range
 * give null. Changes go through Install, whose order matters because a layout points at its font
 * without owning it.
 */
#include "ui/text/FontSlots.h"

namespace tdm::ui {

TextLayout* FontSlots::LayoutAt(std::int32_t slot) {
    return slot >= 0 && slot < kCount ? layouts_[static_cast<std::size_t>(slot)].get() : nullptr;
}

const content::BitmapFont* FontSlots::FontAt(std::int32_t slot) const {
    return slot >= 0 && slot < kCount ? fonts_[static_cast<std::size_t>(slot)].get() : nullptr;
}

void FontSlots::Install(std::int32_t slot, std::unique_ptr<content::BitmapFont> font,
                        std::unique_ptr<TextLayout> layout) {
    if (slot < 0 || slot >= kCount) {
        return;
    }
    // The old layout goes before the font it draws with.
    layouts_[static_cast<std::size_t>(slot)] = std::move(layout);
    fonts_[static_cast<std::size_t>(slot)] = std::move(font);
}

void FontSlots::Clear() {
    for (std::int32_t slot = 0; slot < kCount; ++slot) {
        // Two nulls empty the slot, with Install still destroying the layout first; clearing an
        // empty slot does nothing.
        Install(slot, nullptr, nullptr);
    }
}

}  // namespace tdm::ui
