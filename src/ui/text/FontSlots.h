// The GUI's ten font slots: each holds a bitmap font and the text layout that
// draws with it, filled by a screen script's Font statements in order. The
// slots are the canvas's text layouts (gui_canvas::TextLayouts): register
// them with gui_canvas::SetTextLayouts while they are the ones drawn with.
//
// The slots own their fonts and layouts. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "content/fonts/BitmapFont.h"
#include "render/canvas/Canvas.h"
#include "ui/text/TextLayout.h"

namespace tdm::ui {

class FontSlots final : public gui_canvas::TextLayouts {
public:
    static constexpr std::int32_t kCount = gui_canvas::kTextLayoutCount;

    // The layout of slot 0-9; null for an empty slot or another index.
    TextLayout* LayoutAt(std::int32_t slot) override;
    const content::BitmapFont* FontAt(std::int32_t slot) const;

    // Replaces slot 0-9 (the font first, then the layout drawing with it);
    // other indexes are ignored.
    void Install(std::int32_t slot, std::unique_ptr<content::BitmapFont> font, std::unique_ptr<TextLayout> layout);
    void Clear();

private:
    std::array<std::unique_ptr<content::BitmapFont>, kCount> fonts_;
    std::array<std::unique_ptr<TextLayout>, kCount> layouts_;
};

}  // namespace tdm::ui
