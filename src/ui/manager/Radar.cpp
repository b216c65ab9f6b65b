// The radar and the progress panel: building, layout, pointer, drawing and
// the size toggles, with the radar's geometry.
#include "ui/manager/Radar.h"

#include <array>
#include <cstring>

#include "building/Building.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "render/Renderer.h"
#include "render/map/MapView.h"
#include "render/sprite/SpriteBank.h"
#include "ui/UiCounters.h"
#include "ui/controls/ControlSprites.h"
#include "ui/controls/GuiButton.h"
#include "ui/widgets/GuiImage.h"

namespace tdm::ui {
namespace {

foundation::Counter gRadar(kCounterGuiRadar);
foundation::Counter gTrivial(kCounterTrivialSlots);

constexpr char kScannerDown[] = "ui3_scanner_paneldown";
constexpr char kScannerUp[] = "ui3_scanner_panelup";
constexpr char kScannerUpButton[] = "ui3_scanner_upbutton";
constexpr char kScannerDownButton[] = "ui3_scanner_downbutton";
constexpr char kProgressDown[] = "ui3_progress_paneldown";
constexpr char kProgressUp[] = "ui3_progress_panelup";
constexpr char kProgressDownButton[] = "ui3_progress_downbutton";
constexpr char kProgressUpButton[] = "ui3_progress_upbutton";
constexpr std::int32_t kProgressLeft = 9;
constexpr std::int32_t kProgressButtonRise = 69;
constexpr std::int32_t kProgressCollapsedDrop = 65;
constexpr float kPanelTime = 99999.0f;
constexpr std::uint8_t kBuildingClass = 2;
constexpr std::uint8_t kGuestClass = 3;
constexpr std::uint8_t kSharkClass = 13;

// Null without a sprite bank. Width and Height then measure 0, so a panel built on it becomes an
// empty rectangle instead of failing.
render::SpriteInstance* NewSprite(const char* name) {
    render::SpriteBank* bank = render::SpriteBank::Get();
    return bank != nullptr ? bank->NewInstance(name) : nullptr;
}

// Takes the pointer by reference and always clears it, so a second release does nothing. Without a
// bank the pointer is only forgotten.
void Release(render::SpriteInstance*& sprite) {
    render::SpriteBank* bank = render::SpriteBank::Get();
    if (sprite != nullptr && bank != nullptr) {
        bank->ReleaseInstance(sprite);
    }
    sprite = nullptr;
}

std::int32_t Width(const render::SpriteInstance* sprite) {
    return sprite != nullptr ? static_cast<std::int32_t>(sprite->FrameWidth()) : 0;
}
std::int32_t Height(const render::SpriteInstance* sprite) {
    return sprite != nullptr ? static_cast<std::int32_t>(sprite->FrameHeight()) : 0;
}

// Gives the toggle buttons of the radar and the progress panel the same set-up; the caller owns
// the result. The action name passed here must match the one the panels' Toggle methods give to
// SetImageForAction.
std::unique_ptr<GuiButton> PanelButton(const foundation::Rect& rect, const char* image, const char* action,
                                       const char* tooltip) {
    auto button = std::make_unique<GuiButton>(rect, image, "None", action, "None");
    button->SetTooltip(tooltip);
    button->autoRepeat = false;
    button->state = 1;
    button->SetVisible(true);
    return button;
}

// Layout still gets usable numbers without a renderer: 800 here and 600 for the height.
std::int32_t ScreenWidth() {
    const render::Renderer* renderer = game::GetRenderer();
    return renderer != nullptr ? renderer->width : 800;
}
std::int32_t ScreenHeight() {
    const render::Renderer* renderer = game::GetRenderer();
    return renderer != nullptr ? renderer->height : 600;
}

// The panel keeps a fixed distance from the bottom edge, and the screen width only decides which
// one. A 1024x768 screen gives 768 - 190 = 578, a 640x480 screen 480 - 170 = 310.
std::int32_t ProgressTop(std::int32_t screen_width, std::int32_t screen_height) {
    return screen_height - (screen_width < 800 ? 170 : 190);
}

}  // namespace

// ---- Geometry.

std::int32_t RadarPanelHeight(std::int32_t screen_width) {
    // This many rows are taken off the screen height in RadarViewRect, so the frame covers only
    // what remains of the screen.
    return screen_width < 800 ? 70 : 88;
}

// Gives the frame its size and leaves it in the image's top left corner; RadarTrackedRect moves it
// later. For the image {5, 19, 165, 99}, an 800x600 screen, a 1728x1088 map and a panel of 88, the
// width is 800 / 1600 * 160 = 80 and the height 512 / 1024 * 80 = 40, so the result is {5, 19, 85,
// 59}.
foundation::Rect RadarViewRect(const foundation::Rect& image, std::int32_t sw, std::int32_t sh,
                               std::int32_t mw, std::int32_t mh, std::int32_t panel) {
    gRadar.Bump();
    // A map that is no larger than the view's margins has nothing to frame.
    if (mw <= 128 || mh <= 64) {
        return {image.left, image.top, image.left, image.top};
    }
    const double width = static_cast<double>(image.right - image.left);
    const double height = static_cast<double>(image.bottom - image.top);
    const double right = image.left + static_cast<double>(sw) / static_cast<double>(mw - 128) * width;
    const double bottom = image.top + static_cast<double>(sh - panel) / static_cast<double>(mh - 64) * height;
    return {image.left, image.top, static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom)};
}

// Takes only the size from the view and works out the position afresh from the camera. With the
// 160x80 image at 5, 19, a 1728x1088 map and the camera at 464, 288, the offsets are 400 / 1600 *
// 160 = 40 and 256 / 1024 * 80 = 20, so an 80x40 view becomes {45, 39, 125, 79}.
foundation::Rect RadarTrackedRect(const foundation::Rect& view, const foundation::Rect& image, float cx,
                                  float cy, std::int32_t mw, std::int32_t mh) {
    gRadar.Bump();
    if (mw <= 128 || mh <= 64) {
        return view;
    }
    // 64, and 32 below, are half of the margins taken off the map size. A camera at 64, 32
    // therefore puts the frame exactly in the image's corner.
    const auto dx = static_cast<std::int32_t>((cx - 64.0f) / static_cast<float>(mw - 128) *
                                              static_cast<float>(image.right - image.left));
    const auto dy = static_cast<std::int32_t>((cy - 32.0f) / static_cast<float>(mh - 64) *
                                              static_cast<float>(image.bottom - image.top));
    const std::int32_t w = view.right - view.left;
    const std::int32_t h = view.bottom - view.top;
    return {image.left + dx, image.top + dy, image.left + dx + w, image.top + dy + h};
}

// Scales by the whole map size, without the margins used for the view, and halves y first. On a
// 1728x1088 map with the 160x80 image at 5, 19, the position 432, 1088 lands at 0.25 * 160 + 5 =
// 45 and 0.5 * 80 + 19 = 59. A map without a size gives the image's corner, which also keeps zero
// out of the divisions.
RadarPoint RadarMarkerPoint(const foundation::Rect& image, float x, float y, std::int32_t mw,
                            std::int32_t mh) {
    if (mw <= 0 || mh <= 0) {
        return {image.left, image.top};
    }
    const float px = x / static_cast<float>(mw) * static_cast<float>(image.right - image.left) +
                     static_cast<float>(image.left);
    const float py = y * 0.5f / static_cast<float>(mh) * static_cast<float>(image.bottom - image.top) +
                     static_cast<float>(image.top);
    return {static_cast<std::int32_t>(px), static_cast<std::int32_t>(py)};
}

// The top left corner stays and only the size changes. {45, 39, 125, 79} becomes {45, 39, 205,
// 119} at level 2 and {45, 39, 85, 59} at level 0. For an unknown level there is no rectangle, and
// Radar::Draw then leaves the frame out.
std::optional<foundation::Rect> RadarZoomedRect(const foundation::Rect& view, std::int32_t level) {
    switch (level) {
        case 1:
            return view;
        case 2:
            return foundation::Rect{view.left, view.top, 2 * view.right - view.left,
                                    2 * view.bottom - view.top};
        case 0:
            // Half the size is subtracted from the far edge, so an odd size rounds up: a width of
            // 5 leaves 3.
            return foundation::Rect{view.left, view.top, view.right - (view.right - view.left) / 2,
                                    view.bottom - (view.bottom - view.top) / 2};
        default:
            return std::nullopt;
    }
}

// ---- The radar.

Radar::Radar() {
    gRadar.Bump();
}

Radar::~Radar() {
    gRadar.Bump();
    ReleaseSprite();
}

void Radar::ReleaseSprite() {
    Release(panelSprite);
}

// Follows the sprite in use, so the value changes when Toggle swaps the expanded panel for the
// collapsed one.
std::int32_t Radar::PanelHeight() const {
    return Height(panelSprite);
}

// May be called again to rebuild: the old image, button and sprite go first. The order matters,
// since the edges need the new sprite's size and the view needs the new image. A negative surface
// means there is none to draw into.
void Radar::Build(std::int32_t x, std::int32_t y, const std::optional<std::string>& image_name,
                  std::int32_t radar_surface) {
    gRadar.Bump();
    image.reset();
    button.reset();
    ReleaseSprite();
    surface = radar_surface;
    panelSprite = NewSprite(kScannerDown);
    const std::int32_t w = Width(panelSprite);
    const std::int32_t h = Height(panelSprite);
    left = x;
    top = y;
    right = x + w;
    bottom = y + h;
    shown = true;
    expanded = true;
    dirty = true;
    // The image has the panel's size and is shifted by 5 and 19 from its corner.
    image = std::make_unique<GuiImage>(foundation::Rect{x + 5, y + 19, x + w + 5, y + h + 19},
                                       image_name.value_or(std::string()));
    image->SetVisible(true);
    render::Renderer* renderer = game::GetRenderer();
    if (renderer != nullptr && surface >= 0) {
        renderer->SetSurfaceOrigin(surface, x, y);
    }
    // Has to follow the creation of the image, because UpdateViewRect returns without touching the
    // view when there is none.
    UpdateViewRect();
    viewColour = PackScreenColour(0, 250, 0);
    guestColour = PackScreenColour(0, 0, 0);
    staffColour = PackScreenColour(255, 0, 0);
    buildingColour = PackScreenColour(84, 148, 172);
    sharkColour = PackScreenColour(200, 200, 200);
    button =
        PanelButton({x + 4, y, right, bottom + 4}, kScannerUpButton, "ToggleRadarSize", "MAIN_TIPTEXT_RADAR");
    pointerOver = false;
    built_ = true;
}

// Resets the frame to the image's corner at full computed size. A missing map view counts as a map
// of size 0, for which RadarViewRect returns an empty box.
void Radar::UpdateViewRect() {
    gRadar.Bump();
    if (!image) {
        return;
    }
    const render::MapView* map = game::GetMapView();
    const std::int32_t mw = map != nullptr ? map->camera.map_width : 0;
    const std::int32_t mh = map != nullptr ? map->camera.map_height : 0;
    const std::int32_t sw = ScreenWidth();
    view = RadarViewRect(image->rect, sw, ScreenHeight(), mw, mh, RadarPanelHeight(sw));
}

void Radar::TrackCamera() {
    gRadar.Bump();
    const render::MapView* map = game::GetMapView();
    if (!shown || !expanded || !image || map == nullptr) {
        return;
    }
    // The old view goes in and the moved one comes out. Only its width and height are reused, so
    // repeated calls do not add up to a drift.
    view = RadarTrackedRect(view, image->rect, static_cast<float>(map->camera.camera_x),
                            static_cast<float>(map->camera.camera_y), map->camera.map_width,
                            map->camera.map_height);
}

// Returns whether the pointer is on the minimap while clicks are enabled. The flag pointerOver is
// separate: it covers the whole panel, edges included, and is cleared first so that a hidden radar
// does not keep an old true.
bool Radar::HandlePointer(std::int32_t x, std::int32_t y, std::int32_t left_state) {
    gRadar.Bump();
    pointerOver = false;
    if (!shown || !built_) {
        return false;
    }
    // The lower edge comes from the current sprite and not from bottom, which Build sets and
    // Toggle leaves alone.
    pointerOver = left <= x && x <= right && top <= y && y <= top + PanelHeight();
    // The button gets the event wherever the pointer is. Only built_ is tested for it, since Build
    // creates the button and the image before setting that flag.
    button->MouseEvent(x, y, left_state);
    return expanded && image->HitTest(x, y) && clicksEnabled;
}

// For the image {5, 19, 165, 99}, an 80x40 view and a 1728x1088 map, the point 85, 59 gives the
// corner 40, 20 and the target 432, 272. On an 800x600 screen zoom level 2 turns this into 232,
// 122 and level 0 into 632, 422.
void Radar::JumpCamera(std::int32_t x, std::int32_t y) const {
    gRadar.Bump();
    render::MapView* map = game::GetMapView();
    const render::Renderer* renderer = game::GetRenderer();
    if (!image || map == nullptr) {
        return;
    }
    const foundation::Rect& i = image->rect;
    const std::int32_t iw = i.right - i.left;
    const std::int32_t ih = i.bottom - i.top;
    // An image without area would put a zero into the divisions below.
    if (iw <= 0 || ih <= 0) {
        return;
    }
    // The point becomes the view box's centre: its corner, as a share of
    // the minimap, is that share of the map picture.
    const std::int32_t corner_x = x - (view.right - view.left) / 2 - i.left;
    const std::int32_t corner_y = y - (view.bottom - view.top) / 2 - i.top;
    auto target_x = static_cast<std::int32_t>(static_cast<double>(corner_x) / static_cast<double>(iw) *
                                              static_cast<double>(map->camera.map_width));
    auto target_y = static_cast<std::int32_t>(static_cast<double>(corner_y) / static_cast<double>(ih) *
                                              static_cast<double>(map->camera.map_height));
    // Zoomed out the view shows twice the screen, zoomed in half of it: the
    // corner moves by a quarter of the screen so that the centre stays.
    if (renderer != nullptr) {
        const auto quarter_w = static_cast<std::int32_t>(static_cast<std::uint32_t>(renderer->width) / 4u);
        const auto quarter_h = static_cast<std::int32_t>(static_cast<std::uint32_t>(renderer->height) / 4u);
        // The view's size is the one for level 1, so the target is right as it stands at that
        // level and only the other two need the shift.
        if (renderer->zoomLevel == 2) {
            target_x -= quarter_w;
            target_y -= quarter_h;
        } else if (renderer->zoomLevel == 0) {
            target_x += quarter_w;
            target_y += quarter_h;
        }
    }
    map->SetCameraTarget(target_x, target_y);
}

// Paints from back to front into the radar's own surface: the panel, then the minimap, then the
// button. The panel is repainted only when dirty, the other two on each call. The surface has to
// be selected as the target before any of this.
void Radar::DrawPanel() {
    gRadar.Bump();
    render::Renderer* renderer = game::GetRenderer();
    // Without its panel sprite the radar's surface is a placeholder of one
    // pixel, too small for the minimap and the button.
    if (!built_ || !shown || renderer == nullptr || surface < 0) {
        return;
    }
    renderer->SetTarget(surface);
    if (dirty) {
        renderer->ClearSurface(surface);
        DrawControlSprite(panelSprite, 0, left, top, kPanelTime);
        dirty = false;
    }
    if (expanded) {
        image->Invalidate();
        image->Draw();
    }
    button->Invalidate();
    button->Draw();
}

// Selects no target itself, so the markers and the frame go to whichever one the renderer has at
// that moment. Later marks cover earlier ones: buildings, then staff and sharks, then guests, and
// the frame on top.
void Radar::Draw() const {
    gRadar.Bump();
    render::Renderer* renderer = game::GetRenderer();
    const render::MapView* map = game::GetMapView();
    const object::Manager* objects = game::GetObjectManager();
    // Without a map view there is no island to mark or frame.
    if (!expanded || !image || renderer == nullptr) {
        return;
    }
    const std::int32_t mw = map != nullptr ? map->camera.map_width : 0;
    const std::int32_t mh = map != nullptr ? map->camera.map_height : 0;
    if (objects != nullptr) {
        for (const object::Base* object : objects->GetObjectsOfType(kBuildingClass)) {
            const auto* prop = dynamic_cast<const object::Prop*>(object);
            std::int32_t w = prop != nullptr ? prop->grid_w : 0;
            std::int32_t h = prop != nullptr ? prop->grid_h : 0;
            // An odd facing direction means the building is turned sideways, so a footprint of 6
            // by 4 is marked as 4 by 6.
            if (object->sprite != nullptr && (object->sprite->FacingDirection() & 1) != 0) {
                std::swap(w, h);
            }
            const RadarPoint p = RadarMarkerPoint(image->rect, object->pos.x, object->pos.y, mw, mh);
            // The block is centred on the point across and lies above it. A footprint of 8 by 4
            // spans x - 2 to x + 2 and y - 4 to y - 2. An object that is not a Prop has a
            // footprint of 0 and yields an empty rectangle.
            renderer->FillRect({p.x - w / 4, p.y - h, p.x + w / 4, p.y - h / 2}, buildingColour);
        }
        // Types 7 to 12 are marked with a small block in the staff colour, and type 13 with a
        // single pixel in its own colour.
        for (const object::Base* object : objects->GetObjectsWhere([](object::Base& o) {
                 return o.type != kBuildingClass && o.type != kGuestClass &&
                        ((o.type >= 7 && o.type <= 12) || o.type == kSharkClass);
             })) {
            const RadarPoint p = RadarMarkerPoint(image->rect, object->pos.x, object->pos.y, mw, mh);
            if (object->type == kSharkClass) {
                renderer->PutPixel(p.x, p.y, sharkColour);
            } else {
                renderer->FillRect({p.x - 1, p.y - 1, p.x + 1, p.y + 1}, staffColour);
            }
        }
        for (const object::Base* object : objects->GetObjectsOfType(kGuestClass)) {
            const RadarPoint p = RadarMarkerPoint(image->rect, object->pos.x, object->pos.y, mw, mh);
            renderer->PutPixel(p.x, p.y, guestColour);
        }
    }
    // The zoom is applied only to this copy. The stored view keeps its size for level 1, on which
    // TrackCamera and JumpCamera rely.
    const std::optional<foundation::Rect> box = RadarZoomedRect(view, renderer->zoomLevel);
    if (!box) {
        return;
    }
    renderer->DrawLine(box->left, box->top, box->right, box->top, viewColour);
    renderer->DrawLine(box->right, box->top, box->right, box->bottom, viewColour);
    renderer->DrawLine(box->right, box->bottom, box->left, box->bottom, viewColour);
    renderer->DrawLine(box->left, box->bottom, box->left, box->top, viewColour);
}

// Swaps the panel sprite and the button's picture together, so that expanded matches what is
// shown. The old sprite is released before its pointer is overwritten, as it could not be given
// back to the bank afterwards.
void Radar::Toggle() {
    gRadar.Bump();
    if (!built_ || !shown) {
        return;
    }
    ReleaseSprite();
    if (expanded) {
        button->SetImageForAction("ToggleRadarSize", kScannerDownButton);
        panelSprite = NewSprite(kScannerUp);
        expanded = false;
    } else {
        button->SetImageForAction("ToggleRadarSize", kScannerUpButton);
        panelSprite = NewSprite(kScannerDown);
        image->Invalidate();
        expanded = true;
    }
    if (render::Renderer* renderer = game::GetRenderer(); renderer != nullptr && surface >= 0) {
        // Removes the old picture at once, so nothing of the expanded panel stays around the
        // collapsed one before DrawPanel repaints it.
        renderer->ClearSurface(surface);
    }
    button->Invalidate();
    dirty = true;
}

// ---- The progress panel.

ProgressPanel::ProgressPanel() {
    gRadar.Bump();
}

ProgressPanel::~ProgressPanel() {
    gRadar.Bump();
    ReleaseSprite();
}

void ProgressPanel::ReleaseSprite() {
    Release(panelSprite);
}

// The panel starts hidden, expanded and without content. The sprite has to be loaded before the
// right and bottom edges are set, because they come from its size.
void ProgressPanel::Build(std::int32_t screen_width, std::int32_t screen_height, std::int32_t panel_surface) {
    gRadar.Bump();
    ReleaseSprite();
    surface = panel_surface;
    rect.top = ProgressTop(screen_width, screen_height);
    shown = false;
    expanded = true;
    content = nullptr;
    dirty = true;
    panelSprite = NewSprite(kProgressDown);
    rect.left = kProgressLeft;
    rect.right = kProgressLeft + Width(panelSprite);
    rect.bottom = rect.top + Height(panelSprite);
    if (render::Renderer* renderer = game::GetRenderer(); renderer != nullptr && surface >= 0) {
        renderer->SetSurfaceOrigin(surface, kProgressLeft, rect.top);
    }
    // The button starts 69 below the panel's top and reaches down to its bottom edge. On a
    // 1024x768 screen that is 578 + 69 = 647.
    button = PanelButton({rect.left + 4, rect.top + kProgressButtonRise, rect.right, rect.bottom},
                         kProgressDownButton, "ToggleProgressSize", "MAIN_TIPTEXT_PROGRESS");
    pointerOver = false;
}

// Adapts the panel to a new screen size without rebuilding it, so its sprite, its content and the
// expanded state survive. Going from 1024x768 to 800x600 moves the top from 578 to 410.
void ProgressPanel::Relayout(std::int32_t screen_width, std::int32_t screen_height) {
    gRadar.Bump();
    const std::int32_t old_top = rect.top;
    rect.top = ProgressTop(screen_width, screen_height);
    rect.bottom = rect.top + Height(panelSprite);
    if (button) {
        // The button is moved by the difference, here -168, so the old top has to be saved before
        // it is overwritten.
        button->MoveBy(0, rect.top - old_top);
    }
    if (render::Renderer* renderer = game::GetRenderer(); renderer != nullptr && surface >= 0) {
        renderer->SetSurfaceOrigin(surface, kProgressLeft, rect.top);
    }
    dirty = true;
}

void ProgressPanel::SetContentName(const std::optional<std::string>& name) {
    gRadar.Bump();
    // An absent name clears the stored one. Only the name changes here, not the content object.
    contentName = name.value_or(std::string());
}

void ProgressPanel::HandlePointer(std::int32_t x, std::int32_t y, std::int32_t left) {
    gRadar.Bump();
    // All four edges count as inside. A hidden panel clears the flag, and its button receives no
    // events.
    pointerOver = shown && x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
    if (shown && button) {
        button->MouseEvent(x, y, left);
    }
}

void ProgressPanel::Draw() {
    gRadar.Bump();
    render::Renderer* renderer = game::GetRenderer();
    // As the radar: without the panel sprite there is no surface to draw into.
    if (!shown || renderer == nullptr || surface < 0) {
        return;
    }
    renderer->SetTarget(surface);
    if (dirty) {
        renderer->ClearSurface(surface);
        dirty = false;
        // The collapsed panel is drawn 65 lower, for example at 643 instead of 578, while the
        // rectangle itself stays as laid out.
        DrawControlSprite(panelSprite, 0, rect.left, expanded ? rect.top : rect.top + kProgressCollapsedDrop,
                          kPanelTime);
    }
    if (button) {
        button->Invalidate();
        button->Draw();
    }
    // Content is drawn last, over the freshly painted panel, and only while there is room for it
    // in the expanded state.
    if (content != nullptr && expanded) {
        content->Invalidate();
        content->Draw();
    }
}

// Leaves the rectangle alone and relies on the dirty flag: the next Draw clears the surface and
// paints the new sprite at its lowered or normal height.
void ProgressPanel::Toggle() {
    gRadar.Bump();
    if (!shown || !button) {
        return;
    }
    ReleaseSprite();
    if (expanded) {
        button->SetImageForAction("ToggleProgressSize", kProgressUpButton);
        panelSprite = NewSprite(kProgressUp);
        expanded = false;
    } else {
        button->SetImageForAction("ToggleProgressSize", kProgressDownButton);
        panelSprite = NewSprite(kProgressDown);
        expanded = true;
        if (content != nullptr) {
            // Content was not drawn while the panel was collapsed, so it is marked for a full
            // repaint on opening.
            content->Invalidate();
        }
    }
    button->Invalidate();
    dirty = true;
}

// ---- The trivial slots' driver.

namespace {

// Two operations that do nothing to the object they are given; the driver
// checks that calling them leaves every byte as it was.
struct TrivialObject {
    std::array<std::uint8_t, 64> bytes{};
    void Nothing() {}
    void AlsoNothing() const {}
};

void DriveTrivialSlots(std::int32_t rounds) {
    gTrivial.Bump();
    // Negative rounds count as 0. The product is formed in 64 bits, because 128 times a large
    // 32-bit count would overflow.
    const std::int64_t total = static_cast<std::int64_t>(rounds > 0 ? rounds : 0) * 128;
    for (std::int64_t k = 0; k < total; ++k) {
        std::array<std::uint8_t, 64> pattern{};
        for (std::size_t j = 0; j < pattern.size(); ++j) {
            // The cast keeps the low byte, so k = 7 and j = 0 give 259 - 256 = 3. Neighbouring
            // bytes differ by 13, and the start changes with k, so a changed or shifted byte shows
            // up in the comparison.
            pattern[j] = static_cast<std::uint8_t>(37 * k + 13 * static_cast<std::int64_t>(j));
        }
        TrivialObject copy;
        copy.bytes = pattern;
        copy.Nothing();
        copy.AlsoNothing();
        gTrivial.Check(std::memcmp(copy.bytes.data(), pattern.data(), pattern.size()) == 0,
                       "an empty method preserves all object bytes");
    }
}

}  // namespace

bool InstallTrivialSlotsDriver() {
    // Runs during static initialisation, through the constant below. The counter is defined
    // earlier in the same source file and is therefore already constructed. The result true only
    // serves to give that constant a value.
    gTrivial.driver = &DriveTrivialSlots;
    return true;
}

namespace {

// The counter takes its driver where it is registered.
[[maybe_unused]] const bool gTrivialDriverInstalled = InstallTrivialSlotsDriver();

}  // namespace

}  // namespace tdm::ui
