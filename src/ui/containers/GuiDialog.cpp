/*
 * Passes drawing, ticking, visibility and input on to a list of child pointers and adds dragging
 * and sliding of its own. Both motions end in MoveBy, which shifts the rectangle, drag bar and
 * children together and reports the result to the host. MouseEvent picks the receiver of a pointer
 * event from the sliding and dragging flags, and Tick advances a slide before the children get
 * their time. Invalidate marks the dialog and its children dirty; Draw repaints the background
 * only then.
 */
#include "ui/containers/GuiDialog.h"

#include <cmath>

#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "render/canvas/LiveCanvas.h"
#include "render/map/SpriteDraw.h"
#include "render/sprite/SpriteBank.h"
#include "ui/GuiHost.h"
#include "ui/UiCounters.h"

namespace tdm::ui {
namespace {

foundation::Counter gContainers(kCounterGuiContainers);
foundation::Counter gBackground(kCounterGuiDialogBackgroundDrawn);
foundation::Counter gSlideStep(kCounterGuiDialogSlideStep);

constexpr std::int32_t kDragBarHeight = 30;
constexpr std::int32_t kOffWindow = -300;
// At least this much of a dragged dialog stays on screen.
constexpr std::int32_t kScreenMargin = 20;

}  // namespace

GuiDialog::GuiDialog(std::string_view dialog_name, const foundation::Rect& rectangle,
                     std::string_view background_name, std::int32_t id, bool can_move) {
    gContainers.Bump();
    rect = rectangle;
    relativeRect = rectangle;
    kind = kKindDialog;
    name = std::string(dialog_name);
    dialogId = id;
    movable = can_move;
    if (foundation::EqualsIgnoringAsciiCase(background_name, "CLEAR")) {
        transparent = true;
    } else if (!foundation::EqualsIgnoringAsciiCase(background_name, "NONE")) {
        // Without a bank the background stays null, and Draw then uses the same fill as for NONE.
        if (render::SpriteBank* bank = render::SpriteBank::Get()) {
            background = bank->NewInstance(background_name);
        }
    }
    // Frame type 0 paints nothing and Draw never visits this item: it is only the hit area that
    // starts a drag.
    dragBar = std::make_unique<GuiMainItem>(rect.left, rect.top, rect.right, rect.top + kDragBarHeight, 0);
}

// Children are plain pointers and are not deleted here, so their owner must keep them alive while
// the dialog can still use them.
GuiDialog::~GuiDialog() {
    gContainers.Bump();
    if (background != nullptr) {
        if (render::SpriteBank* bank = render::SpriteBank::Get()) {
            bank->ReleaseInstance(background);
        }
    }
}

// Insertion order is kept within each pass; taking lists last lets an open one paint over its
// neighbours.
template <typename Op>
void GuiDialog::TwoPasses(Op op) {
    for (GuiWidget* child : children) {
        if (child->kind != kKindList) {
            op(*child);
        }
    }
    for (GuiWidget* child : children) {
        if (child->kind == kKindList) {
            op(*child);
        }
    }
}

void GuiDialog::Draw() {
    gContainers.Bump();
    render::LiveCanvas canvas;
    const std::int32_t picture = background != nullptr ? canvas.AddInstance(background) : -1;
    if (dirty) {
        gBackground.Bump();
        if (background != nullptr) {
            canvas.DrawInstance(picture, rect.left, rect.top, 0xFFF, 999999.0f);
        } else if (!transparent) {
            canvas.FillRect(rect.left, rect.top, rect.right - 1, rect.bottom - 1, 0xFFFF);
        }
        dirty = false;
    }
    TwoPasses([](GuiWidget& child) { child.Draw(); });
}

void GuiDialog::Refresh() {
    gContainers.Bump();
    TwoPasses([](GuiWidget& child) { child.Refresh(); });
}

void GuiDialog::SetVisible(bool on) {
    gContainers.Bump();
    GuiLeaf::SetVisible(on);
    if (on) {
        slideState = 0;
    }
    for (GuiWidget* child : children) {
        child->SetVisible(on);
    }
}

bool GuiDialog::HitTest(std::int32_t x, std::int32_t y) {
    gContainers.Bump();
    if (background == nullptr) {
        hovered = false;
        return GuiLeaf::HitTest(x, y);
    }
    // Both comparisons are strict: with the left edge at 100, x = 100 misses and 101 is the first
    // that can hit. The bounds come first so that ScanFrameAt is asked only about points inside
    // the frame.
    const std::int32_t dx = x - rect.left;
    const std::int32_t dy = y - rect.top;
    hovered = dx > 0 && dx < background->FrameWidth() && dy > 0 && dy < background->FrameHeight() &&
              render::ScanFrameAt(*background, dx, dy);
    return hovered;
}

bool GuiDialog::MouseEvent(std::int32_t x, std::int32_t y, std::int32_t state) {
    gContainers.Bump();
    HitTest(x, y);
    bool taken = false;
    if (state == kPointerPressed) {
        if (!sliding) {
            // Children are asked before the drag bar, so a button inside the top strip gets its
            // press instead of starting a drag.
            taken = FirstMouseEvent(children, x, y, state);
            if (!taken && dragBar->HitTest(x, y) && !modal && movable) {
                dragging = true;
                taken = true;
            }
        }
    } else if (state == kPointerHeld) {
        if (dragging) {
            DragStep(x, y);
            taken = true;
        } else if (!sliding) {
            taken = FirstMouseEvent(children, x, y, state);
        }
    } else {
        if (!sliding) {
            taken = FirstMouseEvent(children, x, y, state);
        }
        dragging = false;
    }
    if (!dragging) {
        // Zeroes mean no previous point, so the first held event of the next drag only records the
        // pointer.
        lastDragX = 0;
        lastDragY = 0;
    }
    return taken || (hovered && state == kPointerPressed);
}

bool GuiDialog::MouseWheel(std::int32_t x, std::int32_t y, std::int32_t wheel) {
    gContainers.Bump();
    for (GuiWidget* child : children) {
        if (child->MouseWheel(x, y, wheel)) {
            return true;
        }
    }
    return false;
}

void GuiDialog::DragStep(std::int32_t x, std::int32_t y) {
    // A coordinate of -300 on either axis swaps in the stored point, which makes the movement
    // zero.
    if (x == kOffWindow || y == kOffWindow) {
        x = lastDragX;
        y = lastDragY;
    }
    if (lastDragX != 0 && lastDragY != 0) {
        GuiHost* host = GetGuiHost();
        const std::int32_t width = host != nullptr ? host->ScreenWidth() : 0;
        const std::int32_t height = host != nullptr ? host->ScreenHeight() : 0;
        std::int32_t dx = x - lastDragX;
        std::int32_t dy = y - lastDragY;
        // Each axis is checked alone, so a dialog stopped at one edge can still move along it. At
        // width 800 and left 770, a dx of 15 would reach 785, beyond 780, so dx is dropped.
        if (rect.left + dx > width - kScreenMargin || rect.right + dx < kScreenMargin) {
            dx = 0;
        }
        if (rect.top + dy > height - kScreenMargin || rect.bottom + dy < kScreenMargin) {
            dy = 0;
        }
        if (dx != 0 || dy != 0) {
            MoveBy(dx, dy);
            if (host != nullptr) {
                host->InvalidateDialog(name);
            }
        }
    }
    lastDragX = x;
    lastDragY = y;
}

void GuiDialog::StartSlide(std::int32_t slide_kind, float duration, std::int32_t offset) {
    gContainers.Bump();
    slideRemaining = duration;
    slideDuration = duration;
    slideKind = slide_kind;
    slideOffset = offset;
    sliding = true;
    if (slide_kind == kSlideIn) {
        GuiHost* host = GetGuiHost();
        // The jump is measured from the layout position; a dialog standing there ends with its
        // left edge exactly at the screen width.
        MoveBy((host != nullptr ? host->ScreenWidth() : 0) - relativeRect.left, 0);
    }
}

void GuiDialog::SlideStep(float dt) {
    if (!sliding) {
        return;
    }
    gSlideStep.Bump();
    slideRemaining = static_cast<float>(static_cast<double>(slideRemaining) - static_cast<double>(dt));
    if (slideRemaining < 0.0f) {
        slideRemaining = 0.0f;
    }
    GuiHost* host = GetGuiHost();
    const std::int32_t width = host != nullptr ? host->ScreenWidth() : 0;
    bool moves = true;
    std::int32_t distance = 0;
    switch (slideKind) {
        case kSlideIn:
        case kSlideBack:
            distance = relativeRect.left - rect.left;
            break;
        case kSlideOut:
            // The target is 100 pixels past the right edge; once the left edge is beyond the
            // width, zero time left makes this the final step.
            distance = width - rect.left + 100;
            if (width < rect.left) {
                slideRemaining = 0.0f;
            }
            break;
        case kSlideAside:
            distance = slideOffset + relativeRect.left - rect.left;
            break;
        default:
            moves = false;
            break;
    }
    if (moves) {
        // Distance is what is left now, so the motion is not linear. With duration 1, steps of
        // 0.25 and a left edge going from 800 to 0, it stands at 600, 300, 75 and then 0, where
        // the factor has become 1.
        const double step = (static_cast<double>(slideDuration) - static_cast<double>(slideRemaining)) *
                            static_cast<double>(distance) / static_cast<double>(slideDuration);
        // 0/0 and results outside the 64-bit range move nothing.
        const bool usable = std::isfinite(step) && step > -9.2233720368547758e18 && step < 9.2233720368547758e18;
        MoveBy(usable ? static_cast<std::int32_t>(static_cast<std::int64_t>(step)) : 0, 0);
    }
    Invalidate();
    if (std::fabs(slideRemaining) <= 1.1920929e-7f) {
        slideRemaining = 0.0f;
        sliding = false;
        // The lines below and the child loop in Tick still use this object, so it has to outlive
        // the CloseDialog call.
        if (slideKind == kSlideOut && host != nullptr) {
            host->CloseDialog(name);
        }
        slideKind = kSlideNone;
        Invalidate();
    }
}

void GuiDialog::Tick(float dt) {
    gContainers.Bump();
    SlideStep(dt);
    for (GuiWidget* child : children) {
        child->Tick(dt);
    }
}

void GuiDialog::SetParentOrigin(std::int32_t, std::int32_t) {
    gContainers.Bump();
    for (GuiWidget* child : children) {
        if (child->kind == kKindDefine || child->kind == kKindTabWindow) {
            child->SetParentOrigin(rect.left, rect.top);
        }
    }
}

// Slide steps also come through here, so the host is told the positions in between, not just the
// last.
void GuiDialog::MoveBy(std::int32_t dx, std::int32_t dy) {
    gContainers.Bump();
    GuiLeaf::MoveBy(dx, dy);
    dragBar->MoveBy(dx, dy);
    for (GuiWidget* child : children) {
        child->MoveBy(dx, dy);
    }
    if (GuiHost* host = GetGuiHost()) {
        host->RememberDialogPosition(rect, dialogId);
    }
}

void GuiDialog::Invalidate() {
    gContainers.Bump();
    dirty = true;
    for (GuiWidget* child : children) {
        child->Invalidate();
    }
}

void GuiDialog::AddChild(GuiWidget* child) {
    gContainers.Bump();
    // Insertion order decides which child is asked first about the wheel and which is drawn later
    // within a pass.
    children.push_back(child);
}

void GuiDialog::Prepare(GuiHost* host) {
    gContainers.Bump();
    for (GuiWidget* child : children) {
        child->Prepare(host);
    }
}

void GuiDialog::ReceiveValue(std::int32_t value) {
    gContainers.Bump();
    for (GuiWidget* child : children) {
        child->ReceiveValue(value);
    }
}

}  // namespace tdm::ui
