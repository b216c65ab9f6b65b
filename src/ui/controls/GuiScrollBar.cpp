/*
 * Keeps the index of the first shown row in step with a thumb on a track, in both directions.
 * Arrows, paging and the wheel change the index by rows and PlaceThumb derives the thumb from it;
 * dragging moves the thumb by pixels and derives the index from that. ComputeThumb has to run
 * before PlaceThumb whenever the row total changes, since it sets the thumb length and lowers the
 * index to the new end. Arrow presses take effect in Tick, while paging and dragging act within
 * MouseEvent.
 */
#include "ui/controls/GuiScrollBar.h"

#include <algorithm>
#include <cmath>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "render/sprite/SpriteBank.h"
#include "ui/UiCounters.h"
#include "ui/containers/GuiMainItem.h"
#include "ui/controls/ControlSprites.h"
#include "ui/controls/ControlValues.h"
#include "ui/controls/GuiButton.h"
#include "ui/input/Input.h"

namespace tdm::ui {
namespace {

foundation::Counter gControls(kCounterGuiControls);

constexpr std::int32_t kThumbStyle = 5;
constexpr std::int32_t kTrackStyle = 4;

}  // namespace

GuiScrollBar::GuiScrollBar(const foundation::Rect& rectangle, std::int32_t first, std::int32_t rows,
                           std::int32_t shown, std::int32_t tag) {
    gControls.Bump();
    rect = rectangle;
    relativeRect = rectangle;
    kind = kKindScrollBar;
    ownerTag = tag;
    position = first;
    total = rows;
    visibleCount = shown;
    // This sprite is made only to measure the arrow and is released at once. Without it both sizes
    // are 0 and the track gets the full height.
    render::SpriteInstance* probe = NewControlSprite("UI3_scrollbar_up");
    const std::int32_t arrow_width = probe != nullptr ? probe->FrameWidth() : 0;
    arrowHeight = probe != nullptr ? probe->FrameHeight() : 0;
    ReleaseControlSprite(probe);
    trackLength = static_cast<float>((rect.bottom - rect.top) - 2 * arrowHeight);
    // Comes before the thumb is created, which needs thumbLength, and PlaceThumb comes after,
    // which needs the thumb.
    ComputeThumb();
    upButton = NewImageButton({rect.left, rect.top, rect.left + arrow_width, rect.top + arrowHeight},
                              "UI3_scrollbar_up");
    downButton = NewImageButton({rect.left, rect.bottom - arrowHeight, rect.left + arrow_width, rect.bottom},
                                "UI3_scrollbar_down");
    upButton->autoRepeat = true;
    downButton->autoRepeat = true;
    thumb = std::make_unique<GuiMainItem>(rect.left + 1, rect.top, rect.left + 13, rect.top + thumbLength,
                                          kThumbStyle);
    PlaceThumb();
    track = std::make_unique<GuiMainItem>(rect.left, rect.top, rect.right, rect.bottom, kTrackStyle);
    SetVisible(true);
}

GuiScrollBar::~GuiScrollBar() {
    gControls.Bump();
    // The arrows still exist at this point, because members are destroyed only after the
    // destructor's body.
    SetVisible(false);
}

std::int32_t GuiScrollBar::LastPosition() const { return total > visibleCount ? total - visibleCount : 0; }

void GuiScrollBar::ComputeThumb() {
    // The thumb covers the shown share of the track: 168 pixels, 30 rows and 10 shown give 56.
    // With 1000 rows the result is 1.68, cut to 1, so the length becomes 6 and thumbExtra 5. A
    // total of 0 divides to a non-finite number, which the checks below turn into the minimum
    // length.
    const double length = static_cast<double>(trackLength) / total * visibleCount;
    const std::int32_t cut = std::isfinite(length) ? TruncateToInt32(length) : 0;
    thumbLength = cut;
    thumbExtra = 0;
    if (!std::isfinite(length) || cut < kMinThumbLength) {
        thumbLength = kMinThumbLength;
        thumbExtra = std::isfinite(length) ? kMinThumbLength - cut : kMinThumbLength;
    }
    position = std::min(position, LastPosition());
}

void GuiScrollBar::PlaceThumb() {
    if (!thumb) {
        return;
    }
    // Taking off thumbExtra keeps a lengthened thumb on the track: at position 990 of 1000, 163 /
    // 1000 * 990 gives 161, and 161 + 6 stays within 168, where the full 168 would end at 172. The
    // argument order matters too: with total 0 the product is NaN, and std::max returns its first
    // argument, 0.0, when the comparison fails.
    const double offset =
        std::max(0.0, (static_cast<double>(trackLength) - thumbExtra) / total * position);
    const std::int32_t top = rect.top + arrowHeight + TruncateToInt32(offset);
    thumb->MoveBy(0, top - thumb->rect.top);
}

void GuiScrollBar::SetTotal(std::int32_t rows) {
    gControls.Bump();
    if (rows == total) {
        return;
    }
    total = rows;
    // Fewer rows can lower the position as well: from 20 with 10 shown, a new total of 15 makes it
    // 5. The thumb is resized and placed afterwards from these results.
    ComputeThumb();
    thumb->SetHeight(thumbLength);
    PlaceThumb();
}

void GuiScrollBar::SetPosition(std::int32_t index) {
    gControls.Bump();
    position = std::min(index, LastPosition());
    PlaceThumb();
}

void GuiScrollBar::StepRows(std::int32_t direction) {
    if (direction > 0 && position < LastPosition()) {
        ++position;
        PlaceThumb();
    } else if (direction < 0 && position > 0) {
        --position;
        PlaceThumb();
    }
}

void GuiScrollBar::Page(bool down) {
    // One step fewer than the rows shown, so a row of the old page stays in view: 10 shown rows
    // move by 9. StepRows stops at either end.
    for (std::int32_t i = 0; i + 1 < visibleCount; ++i) {
        StepRows(down ? +1 : -1);
    }
}

void GuiScrollBar::DragThumb(std::int32_t dy) {
    const std::int32_t lowest = downButton->rect.top - (thumb->rect.bottom - thumb->rect.top);
    const std::int32_t highest = upButton->rect.bottom;
    // The inner std::max keeps the upper bound from falling below the lower one, which std::clamp
    // requires, when the thumb is longer than the space between the arrows.
    const std::int32_t top = std::clamp(thumb->rect.top + dy, highest, std::max(highest, lowest));
    thumb->MoveBy(0, top - thumb->rect.top);
    // With a track of 168, a thumb of 56 and last position 20, a thumb 50 pixels down gives 50 /
    // 112 * 20 = 8.9, so row 8. The thumb is not snapped to that row, so small movements add up.
    // No room to move gives 0 / 0, and position 0.
    const double share = static_cast<double>(thumb->rect.top - upButton->rect.bottom) /
                         (static_cast<double>(trackLength) - thumbLength) * LastPosition();
    position = std::isfinite(share) ? TruncateToInt32(share) : 0;
}

bool GuiScrollBar::MouseEvent(std::int32_t x, std::int32_t y, std::int32_t pointer) {
    gControls.Bump();
    bool taken = false;
    hovered = GuiLeaf::HitTest(x, y);
    // Once begun, a drag lasts until the pointer is no longer held, even if it leaves the thumb.
    if (pointer != kPointerHeld) {
        dragging = false;
    }
    if (upButton->MouseEvent(x, y, pointer) || downButton->MouseEvent(x, y, pointer)) {
        taken = true;
    } else {
        thumb->MouseEvent(x, y, pointer);
        if (thumb->held) {
            dragging = true;
        } else if (thumb->pressed) {
            thumb->pressed = false;
            taken = true;
        }
    }
    if (upButton->held || upButton->hovered || downButton->held || downButton->hovered) {
        taken = true;
    }
    // The track comes last, and only with the pointer off the thumb. While it is held it pages on
    // each pass, until the thumb comes under the pointer.
    if (!taken && !dragging && !thumb->HitTest(x, y)) {
        track->MouseEvent(x, y, pointer);
        if (track->pressed || track->held) {
            track->pressed = false;
            // The thumb itself is already ruled out, so comparing with its top edge is enough to
            // tell below from above.
            Page(y > thumb->rect.top);
            taken = true;
        }
    }
    if (dragging) {
        const Input* input = game::GetInput();
        // The drag follows the input's own movement, not x and y; without input the thumb stays
        // where it is.
        DragThumb(input != nullptr ? input->dy() : 0);
        taken = true;
    }
    return (hovered && pointer == kPointerHeld) || taken;
}

bool GuiScrollBar::MouseWheel(std::int32_t, std::int32_t, std::int32_t wheel) {
    gControls.Bump();
    if (wheel > 0) {
        StepRows(-1);
    } else if (wheel < 0) {
        StepRows(+1);
    }
    // Taken even at either end, where no row moves.
    return true;
}

void GuiScrollBar::Tick(float dt) {
    gControls.Bump();
    upButton->Tick(dt);
    downButton->Tick(dt);
    if (downButton->pressed) {
        StepRows(+1);
        // Cleared after the step, or the same press would move another row in the next tick.
        downButton->pressed = false;
    }
    if (upButton->pressed) {
        StepRows(-1);
        upButton->pressed = false;
    }
}

void GuiScrollBar::Refresh() {
    gControls.Bump();
    Invalidate();
    // Draw is empty for this control, so its parts are painted here, the track first because the
    // others lie on it.
    track->Draw();
    upButton->Draw();
    downButton->Draw();
    thumb->Draw();
}

void GuiScrollBar::SetVisible(bool on) {
    gControls.Bump();
    GuiLeaf::SetVisible(on);
    if (upButton) {
        upButton->SetVisible(on);
        downButton->SetVisible(on);
    }
}

void GuiScrollBar::MoveBy(std::int32_t dx, std::int32_t dy) {
    gControls.Bump();
    GuiLeaf::MoveBy(dx, dy);
    // The parts hold rectangles of their own in the same coordinates, and PlaceThumb and DragThumb
    // compare them with each other, so they must move together.
    upButton->MoveBy(dx, dy);
    downButton->MoveBy(dx, dy);
    thumb->MoveBy(dx, dy);
    track->MoveBy(dx, dy);
}

}  // namespace tdm::ui
