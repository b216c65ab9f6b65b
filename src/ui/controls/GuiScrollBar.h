// The vertical scroll bar of the lists and tables (kind 5): it keeps the
// index of the first shown row, moved by its arrows (one row per fire or
// repeat), by paging on the track (a page less one row per mouse pass), by
// dragging the thumb and by the wheel. It never passes the last position
// (total less the rows shown, 0 when everything fits). Its owner reads
// `position` after its tick and input.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/widgets/GuiWidget.h"

namespace tdm::ui {

class GuiButton;
class GuiMainItem;

inline constexpr std::int32_t kMinThumbLength = 6;

class GuiScrollBarData : public GuiWidget {
public:
    using GuiWidget::GuiWidget;

    std::int32_t ownerTag = 0;
    std::int32_t position = 0;
    std::int32_t total = 0;
    std::int32_t visibleCount = 0;
    bool dragging = false;
    std::unique_ptr<GuiButton> upButton;
    std::unique_ptr<GuiButton> downButton;
    std::unique_ptr<GuiMainItem> thumb;
    std::unique_ptr<GuiMainItem> track;
    float trackLength = 0.0f;
    std::int32_t arrowHeight = 0;
    std::int32_t thumbExtra = 0;
    std::int32_t thumbLength = 0;
};

class GuiScrollBar final : public GuiLeaf<GuiScrollBarData> {
public:
    GuiScrollBar(const foundation::Rect& rectangle, std::int32_t first, std::int32_t rows, std::int32_t shown,
                 std::int32_t tag);
    ~GuiScrollBar() override;

    void Draw() override {}
    void Refresh() override;
    void SetVisible(bool on) override;
    bool MouseEvent(std::int32_t x, std::int32_t y, std::int32_t state) override;
    bool MouseWheel(std::int32_t x, std::int32_t y, std::int32_t wheel) override;
    void Tick(float dt) override;
    void MoveBy(std::int32_t dx, std::int32_t dy) override;
    const char* ClassName() const override { return "GuiScrollBar"; }

    void SetTotal(std::int32_t rows);
    void SetPosition(std::int32_t index);
    std::int32_t LastPosition() const;

private:
    void ComputeThumb();
    void PlaceThumb();
    void StepRows(std::int32_t direction);
    void Page(bool down);
    void DragThumb(std::int32_t dy);
};

}  // namespace tdm::ui
