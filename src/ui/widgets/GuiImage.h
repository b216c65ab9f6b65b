// A sprite of the sprite bank shown at the widget's top-left corner (kind
// 10), also used for icons. The widget holds its sprite instance from
// construction to destruction and takes its size from the instance's frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/widgets/GuiWidget.h"

namespace tdm::render {
class SpriteInstance;
}  // namespace tdm::render

namespace tdm::ui {

class GuiImageData : public GuiWidget {
public:
    using GuiWidget::GuiWidget;

    render::SpriteInstance* instance = nullptr;  // owned; handed back to the bank
    std::string name;
};

class GuiImage final : public GuiLeaf<GuiImageData> {
public:
    // Creates the instance (none without a sprite bank) and sizes rect and
    // relativeRect to its current frame.
    GuiImage(const foundation::Rect& rectangle, std::string_view sprite);
    // Hides the widget (and its tooltip) and releases the instance.
    ~GuiImage() override;

    // When dirty: the sprite at (left, top).
    void Draw() override;
    void SetVisible(bool on) override;
    // hovered becomes the result, hit or miss.
    bool HitTest(std::int32_t x, std::int32_t y) override;
    // Tooltip tracking, then pressed (state 1) or held (state 2) over the
    // image; state 3 clears hovered. Never consumed.
    bool MouseEvent(std::int32_t x, std::int32_t y, std::int32_t state) override;
    const char* ClassName() const override { return "GuiImage"; }

    // Shows frame n (animation mode 3) and invalidates.
    void SetFrame(std::int32_t frame);
    // Another sprite: a new instance, right and bottom of rect from its frame;
    // the current name does nothing.
    void SetSprite(std::string_view sprite);

private:
    void SizeToFrame(bool relative_too);
};

}  // namespace tdm::ui
