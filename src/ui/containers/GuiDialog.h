// A top-level window of a screen (kind 4), opened and closed by name by the
// GUI manager: a background picture, a white fill or nothing behind its
// children, a drag bar over its top 30 pixels, and a horizontal slide
// animation. Moves are reported to the host, which stores the position
// under the dialog's id.
//
// States: idle, dragging (from a left press on the drag bar of a movable,
// non-modal dialog until the button is released), sliding (from StartSlide
// until the step that reaches the target); a drag cannot start while sliding
// and a sliding dialog gives its children no left-button events.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/containers/GuiMainItem.h"
#include "ui/widgets/GuiWidget.h"

namespace tdm::render {
class SpriteInstance;
}  // namespace tdm::render

namespace tdm::ui {

// Slide kinds: 1 in from the right edge, 2 out past it (then closed), 3
// pushed aside by an offset, 4 back to the layout position.
enum SlideKind : std::int32_t { kSlideNone = 0, kSlideIn = 1, kSlideOut = 2, kSlideAside = 3, kSlideBack = 4 };

class GuiDialogData : public GuiWidget {
public:
    using GuiWidget::GuiWidget;

    std::unique_ptr<GuiMainItem> dragBar;
    std::string name;
    render::SpriteInstance* background = nullptr;  // owned; handed back to the bank
    std::int32_t lastDragX = 0;  // (0, 0): no previous drag step
    std::int32_t lastDragY = 0;
    bool dragging = false;
    bool modal = false;
    bool transparent = false;  // background "CLEAR"
    bool movable = false;
    bool sliding = false;
    std::int32_t slideKind = kSlideNone;
    float slideRemaining = 0.0f;
    float slideDuration = 0.0f;
    std::int32_t slideOffset = 0;
    std::int32_t slideState = 0;  // 0 in place, 1 pushed aside; 0 whenever shown
    std::vector<GuiWidget*> children;
    std::int32_t dialogId = 0;
};

class GuiDialog final : public GuiLeaf<GuiDialogData> {
public:
    // "CLEAR" (ASCII case ignored) paints nothing behind the children, "NONE"
    // a white fill, any other name is a sprite of the bank.
    GuiDialog(std::string_view dialog_name, const foundation::Rect& rectangle, std::string_view background_name,
              std::int32_t id, bool can_move);
    ~GuiDialog() override;

    // The background when dirty, then the children (drop-down lists last).
    void Draw() override;
    void Refresh() override;
    void SetVisible(bool on) override;
    // On the picture's opaque pixels when there is one, else the rectangle.
    bool HitTest(std::int32_t x, std::int32_t y) override;
    bool MouseEvent(std::int32_t x, std::int32_t y, std::int32_t state) override;
    bool MouseWheel(std::int32_t x, std::int32_t y, std::int32_t wheel) override;
    // The slide step, then the children.
    void Tick(float dt) override;
    // Only defines and tab windows among the children take the dialog's corner.
    void SetParentOrigin(std::int32_t x, std::int32_t y) override;
    // Moves the dialog, its drag bar and its children, then reports the position.
    void MoveBy(std::int32_t dx, std::int32_t dy) override;
    void Invalidate() override;
    void AddChild(GuiWidget* child) override;
    void Prepare(GuiHost* host) override;
    void ReceiveValue(std::int32_t value) override;
    const char* ClassName() const override { return "GuiDialog"; }

    // Starts a slide of `duration` seconds; kind 1 first jumps to the right
    // screen edge.
    void StartSlide(std::int32_t slide_kind, float duration, std::int32_t offset);
    // One slide step of dt seconds: the elapsed fraction times the distance
    // still left; the step that ends the time lands on the target.
    void SlideStep(float dt);
    // One drag step to the pointer; see the source.
    void DragStep(std::int32_t x, std::int32_t y);

private:
    // Children of kind 2 (drop-down lists) after the others.
    template <typename Op>
    void TwoPasses(Op op);
};

}  // namespace tdm::ui
