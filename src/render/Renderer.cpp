// The renderer's record, buffers, surfaces, fills and surface copies.
#include "render/Renderer.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/Log.h"
#include "object/RendererServices.h"
#include "render/DisplayResolutions.h"
#include "render/FillObserver.h"
#include "render/FramePresenter.h"
#include "render/Lines.h"
#include "render/RenderCounters.h"
#include "render/Resample16.h"
#include "render/SystemDisplay.h"

namespace tdm::render {

namespace {

foundation::Counter g_construct{kCounterRendererConstruct};
foundation::Counter g_destruct{kCounterRendererDestruct};
foundation::Counter g_changeResolution{kCounterRendererChangeResolution};
foundation::Counter g_isModeSupported{kCounterRendererIsModeSupported};
foundation::Counter g_lineDraw{kCounterLineDraw};

// One slot for the whole process: setting a hook replaces the previous one, and null means none.
// Destruct calls it but does not reset it, so it also runs for a renderer destructed later.
RendererDestructHook g_destructHook = nullptr;

// The object core's view of the renderer: the zoom level as the scale mode,
// the zoom scale between screen and world-buffer pixels, and the world buffer
// as the depth buffer (the depth in each entry's high half).
class RendererObjectView final : public object::RendererServices {
public:
    explicit RendererObjectView(const Renderer& renderer) : renderer_(renderer) {}
    // The getters read the renderer's fields at the time of the call, so a change of zoom or
    // resolution shows at once without telling the object core.
    std::int32_t ScaleMode() const override { return renderer_.zoomLevel; }
    float DisplayScale() const override { return renderer_.zoomScale; }
    // Reporting 0 for an empty buffer makes DepthBufferEntry reject every position, so it never
    // indexes an empty vector, even while the renderer's width is still set.
    std::int32_t DepthBufferWidth() const override { return renderer_.worldBuffer.empty() ? 0 : renderer_.width; }
    std::int32_t DepthBufferHeight() const override { return renderer_.worldBuffer.empty() ? 0 : renderer_.height; }
    // 0 for a position outside the buffer.
    std::uint32_t DepthBufferEntry(std::int32_t x, std::int32_t y) const override {
        if (x < 0 || y < 0 || x >= DepthBufferWidth() || y >= DepthBufferHeight()) {
            return 0;
        }
        // Returns the whole 32-bit entry with the colour in its low half; the caller has to take
        // the high half to get the depth.
        return renderer_.worldBuffer[static_cast<std::size_t>(y) * static_cast<std::size_t>(renderer_.width) +
                                     static_cast<std::size_t>(x)];
    }

private:
    // A reference, not a copy: the view must not outlive its renderer. The renderer owns it
    // through objectView_ and withdraws it in Destruct.
    const Renderer& renderer_;
};

constexpr std::int32_t kDefaultPanelHeight = 56;
constexpr std::int32_t kHazeImageCount = 6;
// The legacy display modes of the mode flags, by flag index.
constexpr std::int32_t kLegacyModeWidths[] = {640, 800, 1024, 1280};

// width x height as a buffer length; 0 for a size that is not positive.
std::size_t PixelCount(std::int32_t width, std::int32_t height) {
    // A negative size cast to size_t would become a huge length. Both factors are widened before
    // the product, so it cannot overflow 32 bits.
    if (width <= 0 || height <= 0) {
        return 0;
    }
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// Gives the surface fresh zeroed pixels of the size.
void AllocateSurfacePixels(RenderSurface& surface, std::int32_t width, std::int32_t height) {
    // The old pixels are dropped rather than copied, and pointers obtained earlier from LockTarget
    // become invalid. A size that is not positive gives an empty vector, although width and height
    // still record the values passed in.
    surface.pixels = std::vector<std::uint16_t>(PixelCount(width, height), 0);
    surface.width = width;
    surface.height = height;
    // The pitch is in bytes at two per pixel, so users halve it to step a 16-bit pointer: width
    // 100 gives pitch 200 and a step of 100.
    surface.pitch = 2 * width;
    // Zeroed pixels do not count as cleared, because clear means filled with the key colour.
    surface.clear = 0;
}

// A width x height block of the source surface from (sx, sy) goes to (dx, dy)
// of the destination; rows and columns that fall outside either surface are
// left out. `keyed`: source pixels equal to the key leave the destination.
void CopySurfaceBlock(const RenderSurface& source, std::int32_t sx, std::int32_t sy, RenderSurface& destination,
                      std::int32_t dx, std::int32_t dy, std::int32_t width, std::int32_t height, bool keyed,
                      std::uint16_t key) {
    // Widen first: positions and sizes come from layouts and may be anything.
    std::int64_t left = sx, top = sy, to_x = dx, to_y = dy, w = width, h = height;
    // The larger overhang moves both sides by the same amount, which keeps source and destination
    // pixels paired. With sx 0, dx -3 and width 10, the skip is 3: columns 3 to 9 of the source
    // land on columns 0 to 6.
    const std::int64_t skip_x = std::max<std::int64_t>({0, -left, -to_x});
    const std::int64_t skip_y = std::max<std::int64_t>({0, -top, -to_y});
    left += skip_x;
    to_x += skip_x;
    w -= skip_x;
    top += skip_y;
    to_y += skip_y;
    h -= skip_y;
    // Both starts are now at least 0, so only the far edges remain. A start beyond an edge makes
    // the size negative, which the next test catches before any pointer is formed.
    w = std::min({w, source.width - left, destination.width - to_x});
    h = std::min({h, source.height - top, destination.height - to_y});
    if (w <= 0 || h <= 0) {
        return;
    }
    const std::ptrdiff_t source_step = source.pitch / 2;
    const std::ptrdiff_t destination_step = destination.pitch / 2;
    const std::uint16_t* from = source.pixels.data() + top * source_step + left;
    std::uint16_t* to = destination.pixels.data() + to_y * destination_step + to_x;
    if (keyed) {
        foundation::BlitColorKeyed16(from, source_step, to, destination_step, static_cast<std::int32_t>(w),
                                     static_cast<std::int32_t>(h), key);
        return;
    }
    // Copied row by row because the two surfaces may have different pitches.
    for (std::int64_t row = 0; row < h; ++row) {
        std::copy_n(from + row * source_step, w, to + row * destination_step);
    }
}

}  // namespace

Renderer::~Renderer() {
    // Destruct resets the flag, so an explicit Destruct followed by this destructor tears down
    // only once, and a renderer that was never constructed touches no global state.
    if (constructed_) {
        Destruct();
    }
}

// The windowed argument is only logged; the display is initialised with a fixed 1.
void Renderer::Construct(SDL_Window* window_in, std::int32_t width_in, std::int32_t height_in,
                         std::uint8_t windowed) {
    foundation::LogPrint("RendererConstruct(%dx%d, windowed %d -> 1)", width_in, height_in, windowed);
    constructed_ = true;
    game::SetRenderer(this);
    objectView_ = std::make_unique<RendererObjectView>(*this);
    object::SetRendererServices(objectView_.get());
    initialised = 1;
    width = width_in;
    height = height_in;
    window = window_in;
    RequestRedraw();
    zoomLevel = 1;
    zoomScale = 1.0f;
    // No surface has index -1, so LockTarget returns null and surface drawing does nothing until
    // SetTarget names a real one.
    target = -1;

    // Receives this renderer, so the window and size fields are set first. The result gates
    // drawing to surfaces; drawing to the world buffer in surfaceMode 0 goes ahead without it.
    systemDisplayOk = SystemDisplayInit(*this, window, 1, width, height, 16) ? 1 : 0;
    clipRect.width = width;
    clipRect.height = height;

    worldBuffer = WorldBuffer(PixelCount(width, height), 0);
    // Publishes the world buffer's address, so it has to follow the allocation above.
    RefreshPixelFormat();
    lightBuffer.assign(PixelCount(width, height), 0);
    markBuffer.assign(PixelCount(width, height), 0);
    // Takes back the request that RequestRedraw made earlier in this method.
    redrawAll = 0;
    overlayMode = 0;
    water = std::make_unique<WaterAnimation>();
    panelHeight = kDefaultPanelHeight;

    for (std::int32_t i = 0; i < kHazeImageCount; ++i) {
        char path[96];
        // The index is padded to two digits, so the six names run from wibble_00.tif to
        // wibble_05.tif.
        std::snprintf(path, sizeof path, ".\\Data\\Haze\\wibble_%02d.tif", i);
        hazeImages[i] = Image::LoadFileNoThrow(path);
    }
    recordDirty = 0;

    g_construct.Bump();
    FramePresenter* presenter = GetFramePresenter();
    // With no window or no presenter, construction still completes and just leaves out the
    // placement.
    if (window != nullptr && presenter != nullptr) {
        presenter->PlaceGameWindow(window, width, height);
    }
}

void Renderer::Destruct() {
    for (ImageHolder& haze : hazeImages) {
        Image::Delete(haze);
    }
    // The pixel-format record must not keep naming the released world buffer.
    const std::uint32_t* released = worldBuffer.data();
    // Compared while the buffer is still alive, since data() no longer gives this address after
    // the swap below. A record that names some other buffer is left alone.
    if (released != nullptr && game::GameContext::Get().pixelFormat.frameBuffer == released) {
        game::SetPixelFormat(is555 != 0, nullptr, 0);
    }
    // Swapping with an empty temporary gives the memory back at once; clear() would keep the
    // capacity.
    WorldBuffer().swap(worldBuffer);
    surfaces.clear();
    surfaces.shrink_to_fit();
    std::vector<std::uint8_t>().swap(lightBuffer);
    std::vector<std::uint8_t>().swap(markBuffer);
    water.reset();
    DirtyRectList().swap(dirtyRects);
    game::SetRenderer(nullptr);
    // Withdrawn only if this view is still the registered one, and before the view is destroyed,
    // so the object core is not left with a dangling pointer.
    if (object::GetRendererServices() == objectView_.get()) {
        object::SetRendererServices(nullptr);
    }
    objectView_.reset();
    constructed_ = false;
    g_destruct.Bump();
    // Runs last: by now the renderer is unregistered and its buffers, surfaces and water are gone,
    // so the hook must not rely on them.
    if (g_destructHook != nullptr) {
        g_destructHook();
    }
}

void SetRendererDestructHook(RendererDestructHook hook) { g_destructHook = hook; }

// Any index outside the list gives null, which callers use as their test for a missing surface. A
// freed slot still gives a non-null record with inUse 0 and no pixels. Records are held by
// unique_ptr, so the pointer stays valid when the list grows.
RenderSurface* Renderer::Surface(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= surfaces.size()) {
        return nullptr;
    }
    return surfaces[static_cast<std::size_t>(index)].get();
}

const RenderSurface* Renderer::Surface(std::int32_t index) const {
    // Casting away const is sound because the other overload changes nothing.
    return const_cast<Renderer*>(this)->Surface(index);
}

RenderSurface* Renderer::TargetSurface() { return Surface(target); }

std::int32_t Renderer::CreateSurface(std::int32_t width_in, std::int32_t height_in) {
    std::size_t index = 0;
    // Takes the lowest free slot before growing the list: with slots 0 to 2 and slot 1 freed, the
    // next surface gets index 1. An index kept after FreeSurface may therefore come to name a
    // different surface.
    while (index < surfaces.size() && surfaces[index]->inUse != 0) {
        ++index;
    }
    if (index == surfaces.size()) {
        surfaces.push_back(std::make_unique<RenderSurface>());
    }
    RenderSurface& surface = *surfaces[index];
    surface.inUse = 1;
    AllocateSurfacePixels(surface, width_in, height_in);
    return static_cast<std::int32_t>(index);
}

void Renderer::FreeSurface(std::int32_t index) {
    RenderSurface* surface = Surface(index);
    if (surface == nullptr || surface->inUse == 0) {
        return;
    }
    // The slot itself stays in the list, because removing it would shift the indices that callers
    // hold for later surfaces.
    std::vector<std::uint16_t>().swap(surface->pixels);
    surface->inUse = 0;
    surface->width = 0;
    surface->height = 0;
    surface->pitch = 0;
}

// Returns true only when new pixels were allocated; they are zeroed, so the caller has to draw the
// contents again. A missing surface or an unchanged size returns false and leaves the pixels
// alone.
bool Renderer::ResizeSurface(std::int32_t index, std::int32_t width_in, std::int32_t height_in) {
    RenderSurface* surface = Surface(index);
    if (surface == nullptr || (surface->width == width_in && surface->height == height_in)) {
        return false;
    }
    AllocateSurfacePixels(*surface, width_in, height_in);
    return true;
}

bool Renderer::ClearSurface(std::int32_t index) {
    RenderSurface* surface = Surface(index);
    // The flag avoids filling again a surface that has not been locked since its last clear.
    // LockTarget resets it because its caller may write to the pixels.
    if (surface == nullptr || surface->clear != 0) {
        return false;
    }
    std::fill(surface->pixels.begin(), surface->pixels.end(), keyColour);
    surface->clear = 1;
    return true;
}

// The index is stored unchecked and looked up at each use, so a bad one shows up as a null target
// later.
void Renderer::SetTarget(std::int32_t index) { target = index; }

// Marks the target as not clear and the renderer as dirty before handing out the pixels; callers
// here pair it with ClearDirty. Nothing is really locked. The pointer is null for a missing target
// or one without pixels, and holds only until the surface is resized or freed.
std::uint16_t* Renderer::LockTarget() {
    RenderSurface* surface = TargetSurface();
    if (surface == nullptr) {
        return nullptr;
    }
    surface->clear = 0;
    dirty = 1;
    return surface->pixels.empty() ? nullptr : surface->pixels.data();
}

void Renderer::ClearDirty() { dirty = 0; }

void Renderer::SetSurfaceOrigin(std::int32_t index, std::int32_t x, std::int32_t y) {
    if (RenderSurface* surface = Surface(index)) {
        surface->x = x;
        surface->y = y;
    }
}

void Renderer::GetSurfaceOrigin(std::int32_t& x, std::int32_t& y) const {
    // Without a target both outputs become 0, so callers never read stale values.
    const RenderSurface* surface = Surface(target);
    x = surface != nullptr ? surface->x : 0;
    y = surface != nullptr ? surface->y : 0;
}

std::int32_t Renderer::GetTargetPitch() const {
    const RenderSurface* surface = Surface(target);
    return surface != nullptr ? surface->pitch : 0;
}

void Renderer::GetTargetSize(std::int32_t& width_out, std::int32_t& height_out) const {
    const RenderSurface* surface = Surface(target);
    width_out = surface != nullptr ? surface->width : 0;
    height_out = surface != nullptr ? surface->height : 0;
}

// Surfaces are plain vectors in memory and cannot be lost, which leaves the restore call nothing
// to do.
bool Renderer::IsSurfaceLost(std::int32_t) const { return false; }
void Renderer::RestoreSurface(std::int32_t) {}
void Renderer::SurfaceNoOp() {}
void Renderer::FinishWorld() {}

// Copies the whole source and leaves out key-coloured pixels. True means the request was accepted,
// not that pixels were copied: a missing source or target also gives true. The target stays
// switched to target_index afterwards.
bool Renderer::BlitSurface(std::int32_t x, std::int32_t y, std::int32_t target_index, std::int32_t source_index) {
    if (x < 0 || y < 0 || systemDisplayOk == 0) {
        return false;
    }
    SetTarget(target_index);
    const RenderSurface* source = Surface(source_index);
    if (LockTarget() != nullptr && source != nullptr && !source->pixels.empty()) {
        CopySurfaceBlock(*source, 0, 0, *TargetSurface(), x, y, source->width, source->height, true, keyColour);
    }
    ClearDirty();
    return true;
}

bool Renderer::CopySurfaceToBack(std::int32_t x, std::int32_t y, std::int32_t source_index) {
    // Surface 0 serves as the back surface here, in BlitSurfaceRect and in SaveRectToNewSurface.
    return BlitSurface(x, y, 0, source_index);
}

bool Renderer::BlitSurfaceRect(std::int32_t x, std::int32_t y, const foundation::Rect& source_rect,
                               std::int32_t source_index) {
    // Right and bottom are exclusive: {10, 20, 30, 25} copies 20 by 5 pixels. Unlike BlitSurface,
    // a negative x or y is accepted, and CopySurfaceBlock trims the part that falls outside.
    if (source_rect.right < source_rect.left || source_rect.right < 0 || source_rect.bottom < source_rect.top ||
        systemDisplayOk == 0) {
        return false;
    }
    SetTarget(0);
    const RenderSurface* source = Surface(source_index);
    if (LockTarget() != nullptr && source != nullptr && !source->pixels.empty()) {
        CopySurfaceBlock(*source, source_rect.left, source_rect.top, *TargetSurface(), x, y,
                         source_rect.right - source_rect.left, source_rect.bottom - source_rect.top, true,
                         keyColour);
    }
    ClearDirty();
    return true;
}

void Renderer::ScaleSurfaceInto(std::int32_t source_index, std::int32_t destination_index) {
    const RenderSurface* source = Surface(source_index);
    RenderSurface* destination = Surface(destination_index);
    if (source == nullptr || destination == nullptr || source->pixels.empty() || destination->pixels.empty()) {
        return;
    }
    // No pitch is passed, so the rows must follow each other without gaps; AllocateSurfacePixels
    // ensures this by setting the pitch to twice the width.
    Downscale16(source->pixels.data(), source->width, source->height, destination->pixels.data(),
                destination->width, destination->height, is555 != 0);
}

std::int32_t Renderer::SaveRectToNewSurface(const foundation::Rect& rect) {
    // An inverted rect becomes size 0: the call still returns a valid index, but to a surface
    // without pixels.
    const std::int32_t copy_width = std::max(0, rect.right - rect.left);
    const std::int32_t copy_height = std::max(0, rect.bottom - rect.top);
    const std::int32_t index = CreateSurface(copy_width, copy_height);
    // Fills with the key colour first, so parts of the rect outside the back surface stay
    // transparent when the saved copy is later blitted with the key.
    ClearSurface(index);
    SetTarget(0);
    LockTarget();
    ClearDirty();
    SetTarget(index);
    const RenderSurface* back = Surface(0);
    if (LockTarget() != nullptr && back != nullptr && !back->pixels.empty()) {
        // Copied without the key, so the saved pixels match the back surface exactly. The new
        // surface remains the target when this returns.
        CopySurfaceBlock(*back, rect.left, rect.top, *TargetSurface(), 0, 0, copy_width, copy_height, false, 0);
    }
    ClearDirty();
    return index;
}

void Renderer::FillRect(const foundation::Rect& rect, std::uint16_t colour) {
    // The observer is told before any clipping and gets the caller's own numbers, even when the
    // fill ends up drawing nothing.
    if (FillObserver* observer = GetFillObserver()) {
        observer->OnFillRect(*this, FillForm::kEdges, rect.left, rect.top, rect.right, rect.bottom, colour);
    }
    FillArea(rect, colour);
}

void Renderer::FillRectWH(const foundation::SizeRect& rect, std::uint16_t colour) {
    if (FillObserver* observer = GetFillObserver()) {
        observer->OnFillRect(*this, FillForm::kCornerSize, rect.x, rect.y, rect.width, rect.height, colour);
    }
    FillArea({rect.x, rect.y, rect.x + rect.width, rect.y + rect.height}, colour);
}

void Renderer::FillArea(const foundation::Rect& rect, std::uint16_t colour) {
    foundation::SizeRect area;
    // Clips to the screen first, since the rect is in screen coordinates for both destinations.
    foundation::ClipRectToSurface(area, width, height, rect);
    if (surfaceMode == 0) {
        if (!worldBuffer.empty()) {
            // Writes only the low half of each entry, so the depth in the high half survives the
            // fill.
            foundation::FillRectColorKeepHigh(worldBuffer.data(), width, area, colour);
        }
        return;
    }
    if (systemDisplayOk == 0) {
        return;
    }
    std::uint16_t* pixels = LockTarget();
    if (pixels != nullptr) {
        // The area in the surface's own coordinates, kept inside the surface:
        // a GUI surface is smaller than the screen and sits anywhere on it.
        const RenderSurface& surface = *TargetSurface();
        foundation::SizeRect local;
        // Shifts by the surface's origin and clips again: for a surface at x 100, screen columns
        // 110 to 130 become local columns 10 to 30.
        foundation::ClipRectToSurface(local, surface.width, surface.height,
                                      {area.x - surface.x, area.y - surface.y, area.x - surface.x + area.width,
                                       area.y - surface.y + area.height});
        if (local.width > 0 && local.height > 0) {
            const std::ptrdiff_t step = surface.pitch / 2;
            foundation::FillRect16(pixels + local.x + local.y * step, step, local, colour);
        }
    }
    ClearDirty();
}

void Renderer::PutPixel(std::int32_t column, std::int32_t row, std::uint16_t colour) {
    if (surfaceMode == 0) {
        if (column >= 0 && column < width && row >= 0 && row < height && !worldBuffer.empty()) {
            std::uint32_t& entry = worldBuffer[static_cast<std::size_t>(column) + static_cast<std::size_t>(row) *
                                                                                       static_cast<std::size_t>(width)];
            // Keeps the depth and replaces the colour: entry 0x12345678 with colour 0xF800 becomes
            // 0x1234F800.
            entry = (entry & 0xFFFF0000u) | colour;
        }
        return;
    }
    if (systemDisplayOk == 0) {
        return;
    }
    std::uint16_t* pixels = LockTarget();
    if (pixels != nullptr) {
        const RenderSurface& surface = *TargetSurface();
        // Subtracted in 64 bits so that extreme coordinates cannot overflow before the bounds
        // test.
        const std::int64_t x = std::int64_t{column} - surface.x;
        const std::int64_t y = std::int64_t{row} - surface.y;
        if (x >= 0 && x < surface.width && y >= 0 && y < surface.height) {
            pixels[x + y * (surface.pitch / 2)] = colour;
        }
    }
    ClearDirty();
}

std::uint16_t Renderer::PackRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const {
    return foundation::PackRgb16(is555 != 0, red, green, blue);
}

// The position and source edges are passed by reference, and the caller must draw with the values
// they hold on return. False means nothing is visible and the draw should be skipped.
bool Renderer::ClipAndMarkDirty(std::int32_t& x, std::int32_t& y, std::int32_t& left, std::int32_t& top,
                                std::int32_t& right, std::int32_t& bottom) {
    // A blit lying wholly inside the clip area at the normal scale is left as
    // it is, as ClipBlit would leave it, taken without building the region.
    if (LetThroughWhole(x, y, static_cast<std::int64_t>(right) - left, static_cast<std::int64_t>(bottom) - top)) {
        return true;
    }
    foundation::ClipRegion region;
    region.x = static_cast<std::uint32_t>(clipRect.x);
    region.y = static_cast<std::uint32_t>(clipRect.y);
    region.width = static_cast<std::uint32_t>(clipRect.width);
    region.height = static_cast<std::uint32_t>(clipRect.height);
    region.fixed = surfaceMode != 0;
    region.scale_mode = zoomLevel;
    foundation::ClipResult result;
    foundation::ClipBlit(result, region, x, y, left, top, right, bottom);
    // Done after ClipBlit, so the dirty rect covers the clipped blit at its final position.
    if (result.visible && MarksDirty()) {
        MarkBlitDirty(x, y, right - left, bottom - top);
    }
    return result.visible;
}

void Renderer::MarkBlitDirty(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    AddDirtyRect(dirtyRects, {x, y, x + width, y + height});
}

bool Renderer::PopDirtyRect(foundation::Rect& out) {
    if (dirtyRects.empty()) {
        return false;
    }
    // Takes the newest rect first, which avoids shifting the others. When the list is empty, out
    // is left as it was.
    out = dirtyRects.back();
    dirtyRects.pop_back();
    return true;
}

void Renderer::DrawLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint16_t colour) {
    g_lineDraw.Bump();
    LineRecord line;
    // The clip box's right and bottom edges: it need not start at 0, 0.
    const auto clip_right = static_cast<std::int32_t>(static_cast<std::int64_t>(clipRect.x) + clipRect.width);
    const auto clip_bottom = static_cast<std::int32_t>(static_cast<std::int64_t>(clipRect.y) + clipRect.height);
    if (!SetupLine(clip_right, clip_bottom, x0, y0, x1, y1, line)) {
        return;
    }
    if (surfaceMode == 0) {
        if (!worldBuffer.empty()) {
            DrawLine32(line, colour, worldBuffer.data(), width, width, height);
        }
        return;
    }
    if (systemDisplayOk == 0) {
        return;
    }
    std::uint16_t* pixels = LockTarget();
    if (pixels != nullptr) {
        // A GUI surface may be smaller than the screen: its own size bounds
        // the points as well.
        const RenderSurface& surface = *TargetSurface();
        // Moved to surface coordinates only after SetupLine, because the clip box is in screen
        // coordinates.
        line.x -= surface.x;
        line.y -= surface.y;
        DrawLine16(line, colour, pixels, surface.pitch / 2, std::min(width, surface.width),
                   std::min(height, surface.height));
    }
    ClearDirty();
}

void Renderer::SetSeaEnabled(bool enabled) {
    // The animation exists only between Construct and Destruct; outside that span the call does
    // nothing.
    if (water) {
        water->SetEnabled(enabled);
    }
}

void Renderer::SetClipRect(const foundation::SizeRect& rect) { clipRect = rect; }

void Renderer::SetZoom(std::int32_t level) {
    zoomLevel = level;
    RequestRedraw();
    // The scale is derived from the level, so change the zoom through this method: setting
    // zoomLevel alone would leave zoomScale at the old level's value.
    foundation::ScaleOfMode(level, zoomScale);
}

void Renderer::SetPanelHeight(std::int32_t height_in) { panelHeight = height_in; }

void Renderer::ClearLightBuffer() {
    // Zeroes the contents but keeps the size, which has to stay that of the screen.
    std::fill(lightBuffer.begin(), lightBuffer.end(), std::uint8_t{0});
    RequestRedraw();
}

void Renderer::ClearMarkBuffer() {
    std::fill(markBuffer.begin(), markBuffer.end(), std::uint8_t{0});
    RequestRedraw();
}

bool Renderer::ChangeResolution(std::int32_t width_in, std::int32_t height_in) {
    width = width_in;
    height = height_in;
    // Only surface 0 follows the screen size; other surfaces keep theirs, and if surface 0 does
    // not exist yet this does nothing.
    ResizeSurface(0, width, height);
    clipRect = {0, 0, width, height};
    // Replaced even when the size is unchanged, so all colours and depths are lost and pointers
    // into the old buffer are invalid. RefreshPixelFormat below then publishes the new address and
    // row length.
    worldBuffer = WorldBuffer(PixelCount(width, height), 0);
    // Before Construct these two buffers are left alone, since Construct sizes them itself.
    if (constructed_) {
        lightBuffer.assign(PixelCount(width, height), 0);
        markBuffer.assign(PixelCount(width, height), 0);
    }
    RequestRedraw();
    RefreshPixelFormat();
    FramePresenter* presenter = GetFramePresenter();
    if (window != nullptr && presenter != nullptr) {
        presenter->PlaceGameWindow(window, width, height);
    }
    g_changeResolution.Bump();
    return true;
}

bool Renderer::IsModeSupported(std::int32_t width_in) {
    // The resolution table has the first word. Only a width it lacks goes on to the legacy list,
    // where 1024, for example, is index 2 and is supported if modeFlags[2] is set.
    if (HasResolutionWidth(width_in)) {
        return true;
    }
    g_isModeSupported.Bump();
    for (std::size_t i = 0; i < std::size(kLegacyModeWidths); ++i) {
        if (kLegacyModeWidths[i] == width_in) {
            return modeFlags[i] != 0;
        }
    }
    return false;
}

void Renderer::RefreshPixelFormat() {
    // Has to be called again whenever the world buffer is reallocated, or the shared record would
    // name freed memory. The width is floored at 0 because a negative one would turn into a huge
    // unsigned row length.
    game::SetPixelFormat(is555 != 0, worldBuffer.empty() ? nullptr : worldBuffer.data(),
                         static_cast<std::uint32_t>(std::max(0, width)));
}

void Renderer::RequestRedraw() {
    redrawAll = 1;
    redrawCounter = 0;
}

std::int32_t GetZoomLevel() {
    const Renderer* renderer = game::GetRenderer();
    // Without a renderer the answer is 1, the same level that Construct starts with.
    return renderer != nullptr ? renderer->zoomLevel : 1;
}

}  // namespace tdm::render
