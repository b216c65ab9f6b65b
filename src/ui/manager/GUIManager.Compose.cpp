// The composition pass: after the world is presented, the GUI's surfaces go
// onto the back buffer (the panel and the notice, the open dialogs back to
// front), then, in every mode, the cursor at the pointer, the credits and
// the tooltip. It reads only the manager; the game core's draw calls it.
#include <algorithm>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/Settings.h"
#include "render/Renderer.h"
#include "ui/UiCounters.h"
#include "ui/containers/GuiDialog.h"
#include "ui/containers/GuiMainItem.h"
#include "ui/input/Cursor.h"
#include "ui/manager/GUIManager.h"
#include "ui/widgets/GuiText.h"

namespace tdm::ui {
namespace {

foundation::Counter gFrame(kCounterGuiManagerFrame);

// The camera mode's photo: the picture area inside the frame.
constexpr std::int32_t kGrabLeft = 67;
constexpr std::int32_t kGrabTop = 63;
constexpr std::int32_t kGrabRightMargin = 67;
constexpr std::int32_t kGrabBottomMargin = 113;
constexpr std::int32_t kCursorSize = 32;

}  // namespace

void GUIManager::Compose() {
    gFrame.Bump();
    if (renderer_ == nullptr) {
        return;
    }
    render::Renderer& r = *renderer_;
    if (cameraGrabRequest_) {
        grabSurface_ = r.SaveRectToNewSurface(
            {kGrabLeft, kGrabTop, r.width - kGrabRightMargin, r.height - kGrabBottomMargin});
        cameraGrabRequest_ = false;
    }
    r.SetTarget(0);
    r.surfaceMode = 1;
    if (mode_) {
        mode_->DrawOverlay(0);
    }
    if (currentMode_ != kModeNone) {
        if (currentMode_ != kModeCamera) {
            r.CopySurfaceToBack(0, r.height - panelHeight_, panelSurface_);
            r.SetTarget(0);
            if (panel_) {
                panel_->Refresh();
            }
            if (noticeText_) {
                const foundation::SizeRect saved = r.clipRect;
                r.SetClipRect({noticeRect_.left, noticeRect_.top, noticeRect_.right - noticeRect_.left,
                               noticeRect_.bottom - noticeRect_.top});
                noticeText_->Refresh();
                r.SetClipRect(saved);
            }
        }
        if (radar_.shown && radar_.Built()) {
            r.CopySurfaceToBack(radar_.left, radar_.top, scannerSurface_);
            r.SetTarget(0);
            radar_.Draw();
        }
        if (progress_.shown) {
            r.CopySurfaceToBack(progress_.rect.left, progress_.rect.top, progressSurface_);
            r.SetTarget(0);
        }
        for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
            if (it->state != kDialogOpen) {
                continue;
            }
            currentOwner_ = it->owner;
            r.CopySurfaceToBack(it->dialog->rect.left, it->dialog->rect.top, it->surface);
            r.SetTarget(0);
            it->dialog->Refresh();
        }
    }
    const foundation::Settings* settings = Options();
    const Cursor* cursor = game::GetCursor();
    if (settings != nullptr && settings->SystemCursor == 0 && cursor != nullptr && !cursor->hidden) {
        const std::int32_t width = std::min(kCursorSize, r.width - cursor->x);
        const std::int32_t height = std::min(kCursorSize, r.height - cursor->y);
        if (width > 0 && height > 0) {
            r.BlitSurfaceRect(cursor->x, cursor->y, {0, 0, width, height}, cursorSurface_);
        }
    }
    r.SetTarget(0);
    if (credits_) {
        credits_->Draw();
    }
    tooltip_.Draw(fonts_.LayoutAt(tooltip_.fontSlot));
    r.surfaceMode = 0;
}

}  // namespace tdm::ui
