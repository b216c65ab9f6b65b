// The camera mode: the frame over the picture, the album page of every
// captured photo (saved as a snapshot) and the strip of thumbnails along the
// bottom of the screen.
#include <atomic>
#include <string>

#include "content/text/TextTable.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "render/Renderer.h"
#include "render/canvas/LiveCanvas.h"
#include "ui/GuiGameCore.h"
#include "ui/manager/GUIManager.h"
#include "ui/modes/ModeCounters.h"
#include "ui/modes/PlaceModeSupport_internal.h"
#include "ui/modes/ToolModes.h"
#include "ui/variables/GuiImageEnv.h"

namespace tdm::ui {
namespace {

foundation::Counter gCameraUpdate(kCounterGuiModeUpdate);
foundation::Counter gCameraMouse(kCounterGuiModeMouse);
foundation::Counter gCameraLifecycle(kCounterGuiModeLifecycle);
foundation::Counter gCameraDraw(kCounterGuiModeCamera);
foundation::Counter gAlbumCompose(kCounterGuiModeAlbumCompose);

// Counts finished album pages only; a ComposeAlbum call that returns early leaves it alone.
std::atomic<std::uint32_t> gAlbumCount{0};

constexpr std::int32_t kThumbWidth = 65;
constexpr std::int32_t kThumbHeight = 39;
constexpr std::int32_t kStripLeft = 50;
constexpr std::int32_t kStripStep = 69;
constexpr std::int32_t kStripRise = 59;
constexpr std::int32_t kPageMargin = 94;
constexpr std::int32_t kPhotoInset = 20;

}  // namespace

std::uint32_t GuiModeCamera::AlbumComposeCount() {
    return gAlbumCount.load();
}

void GuiModeCamera::Enter() {
    gCameraLifecycle.Bump();
    photoStrip.clear();
    manager_.SetRadarShown(false);
    manager_.HideProgressPanel();
}

// The strip owns its thumbnail surfaces, so they are freed before the ids are forgotten.
void GuiModeCamera::Exit() {
    gCameraLifecycle.Bump();
    if (render::Renderer* renderer = game::GetRenderer()) {
        for (const std::int32_t surface : photoStrip) {
            renderer->FreeSurface(surface);
        }
    }
    photoStrip.clear();
}

void GuiModeCamera::Update(float dt) {
    gCameraUpdate.Bump();
    frameTime = dt;
    manager_.UpdateFollowCamera();
    // -1 means no photo is waiting. The surface taken here passes to ComposeAlbum, which frees it
    // once the page and thumbnail are made.
    if (manager_.CapturedPhoto() != -1) {
        ComposeAlbum(manager_.TakeCapturedPhoto());
    }
}

void GuiModeCamera::DrawOverlay(std::int32_t) {
    gCameraDraw.Bump();
    render::Renderer* renderer = game::GetRenderer();
    if (renderer == nullptr) {
        return;
    }
    {
        render::LiveCanvas canvas;
        // Uses the frame time stored by the last Update, as drawing gets none of its own.
        gui_variable_image::DrawCameraFrame(canvas, renderer->width, renderer->height, frameTime);
    }
    std::int32_t i = 0;
    for (const std::int32_t surface : photoStrip) {
        // Thumbnails start at x = 50, 119, 188 and so on, 4 pixels apart. On a 600 high screen
        // they span 541 to 580, leaving 20 pixels below.
        renderer->CopySurfaceToBack(kStripLeft + kStripStep * i, renderer->height - kStripRise, surface);
        ++i;
    }
}

bool GuiModeCamera::OnPointer(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
    gCameraMouse.Bump();
    // Escape is polled here, so leaving the mode depends on this handler being called. The radar
    // and progress panel hidden by Enter come back here, not in Exit. The result is false even
    // when the key was handled.
    if (KeyState(kKeyEscape) == kPressed) {
        manager_.RequestMode(kModeDefault);
        manager_.CloseDialog("CameraControls");
        manager_.SetRadarShown(true);
        manager_.ShowProgressPanel();
    }
    return false;
}

// Builds a white page with the photo and its marks, saves it, then adds a thumbnail to the strip.
// The page is temporary, while the thumbnail stays in the strip until it is dropped or the mode
// exits. The captured surface must live until the thumbnail has been scaled from it, so both it
// and the page are freed near the end.
void GuiModeCamera::ComposeAlbum(std::int32_t captured) {
    render::Renderer* renderer = game::GetRenderer();
    if (renderer == nullptr || captured < 0) {
        return;
    }
    render::Renderer& r = *renderer;
    SetGuiPass(true);
    const std::int32_t width = r.width - kPageMargin;
    const std::int32_t height = r.height;
    const std::int32_t page = r.CreateSurface(width, height);
    r.SetSurfaceOrigin(page, 0, 0);
    r.ClearSurface(page);
    r.SetTarget(page);
    r.FillRect({0, 0, width, height}, r.PackRgb(255, 255, 255));
    r.BlitSurface(kPhotoInset, kPhotoInset, page, captured);
    r.SetTarget(page);
    {
        render::LiveCanvas canvas;
        // The callback picks a random comment key on each call and yields an empty string when the
        // text table has no entry.
        gui_variable_image::DrawPhotoMarks(canvas, width, height, [] {
            const std::string key = gui_variable_image::CameraCommentKey(foundation::GameRand());
            const char16_t* text = content::LookupText(key.c_str());
            return std::u16string(text != nullptr ? text : u"");
        });
    }
    render::CapturePhoto(page);

    // Room is made before the new thumbnail is added, oldest first. The empty check ends the loop
    // even if the drop count exceeds the strip's size.
    const std::int32_t drop = gui_variable_image::PhotosToDrop(static_cast<std::int32_t>(photoStrip.size()),
                                                               gui_variable_image::PhotoCapacity(r.width));
    for (std::int32_t k = 0; k < drop && !photoStrip.empty(); ++k) {
        r.FreeSurface(photoStrip.front());
        photoStrip.erase(photoStrip.begin());
    }
    const std::int32_t thumb = r.CreateSurface(kThumbWidth, kThumbHeight);
    r.ClearSurface(thumb);
    r.SetTarget(thumb);
    // Scaled from the bare photo rather than the page, so the thumbnail shows no margin or marks.
    r.ScaleSurfaceInto(captured, thumb);
    photoStrip.push_back(thumb);

    r.FreeSurface(page);
    r.FreeSurface(captured);
    // Moves the target off the thumbnail and ends the GUI pass begun above; otherwise later
    // drawing could land in the strip's surface.
    r.SetTarget(0);
    SetGuiPass(false);
    gAlbumCompose.Bump();
    gAlbumCount.fetch_add(1);
}

}  // namespace tdm::ui
