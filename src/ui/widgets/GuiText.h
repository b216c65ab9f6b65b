// A text of the text table (or one set by the GUI manager), word-wrapped in
// the widget's rectangle with one of the ten text layouts (kind 12).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ui/widgets/GuiWidget.h"

namespace tdm::ui {

class GuiTextData : public GuiWidget {
public:
    using GuiWidget::GuiWidget;

    const char16_t* text = nullptr;         // the text table's text of the key; not owned
    std::optional<std::u16string> ownText;  // used when text is null
    std::int32_t font = 0;                  // text layout 0-9
    std::uint32_t colour = 0;               // 0xRRGGBB
    // Bit 0 right-aligned, bit 1 left-aligned, bit 2 centred (the lowest set
    // bit wins; none keeps the layout's alignment), bit 6 two-tone.
    std::uint32_t flags = 0;
    bool cached = true;  // drawn in the cached pass; else in every live pass
};

class GuiText final : public GuiLeaf<GuiTextData> {
public:
    // Looks the key up in the current text table when it is not null.
    GuiText(const foundation::Rect& rectangle, const char* key, std::int32_t font, std::uint32_t colour,
            std::uint32_t flags);
    ~GuiText() override;

    void Draw() override;
    void Refresh() override;
    void SetVisible(bool on) override;
    const char* ClassName() const override { return "GuiText"; }

    // The text draw through a canvas: alignment, two-tone, colour, box, then
    // the wrapped text at (0, 0) of the box.
    void DrawText();
};

}  // namespace tdm::ui
