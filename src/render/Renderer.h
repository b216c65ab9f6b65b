// The game's 16-bit software renderer: the owner of every pixel buffer a
// frame is built in.
//
// The world buffer holds one 32-bit entry per screen pixel, bits 31-16 the
// depth (larger is nearer) and bits 15-0 the 16-bit colour; the island and
// its objects are drawn into it. The 8-bit light buffer holds the light level
// of every pixel for the day-night present. The surface table holds 16-bit
// surfaces: surface 0 is the back buffer shown on screen, the others are the
// GUI's, the cursor's and the camera mode's off-screen images. Slots of freed
// surfaces are reused, so an index stays valid until its surface is freed.
//
// There is one renderer. It starts zero-filled; Construct sets it up for a
// size and registers it in the game context's `renderer` slot (and its view
// for the object core in the `objectServices.renderer` slot), Destruct
// releases everything and clears the slots. In `surfaceMode` fills and single
// pixels address the current target surface, otherwise the world buffer.
//
// Every buffer is zero-filled when it is allocated. The surface copies and
// the single pixel skip whatever falls outside their surfaces, since the
// positions they get come from the pack's GUI layouts. Without a working
// display set-up (`systemDisplayOk` 0) there is no back buffer, and the
// operations that draw into surfaces do nothing.
//
// Main thread only; the counters are atomic.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/HugePageAllocator.h"
#include "foundation/Pixel16.h"
#include "object/RendererServices.h"
#include "render/DirtyRects.h"
#include "render/WaterAnimation.h"
#include "image/Image.h"

struct SDL_Window;

namespace tdm::render {

// One entry of the surface table.
struct RenderSurface {
    std::uint8_t inUse = 0;
    std::vector<std::uint16_t> pixels;  // width x height, row after row
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t pitch = 0;  // row step in bytes, 2 x width
    std::int32_t x = 0;      // screen position; fills and single pixels subtract it
    std::int32_t y = 0;
    // Nothing but the key colour since the last ClearSurface; any lock resets it.
    std::uint8_t clear = 0;
};

using WorldBuffer = std::vector<std::uint32_t, foundation::HugePageAllocator<std::uint32_t>>;

class Renderer {
public:
    Renderer() = default;
    // Destructs the renderer when it is still constructed.
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Logs "RendererConstruct(%dx%d, windowed %d -> 1)", registers the
    // renderer in the game context, runs the display set-up (always
    // windowed), allocates the buffers, loads the six haze images (a haze
    // image missing from the pack ends the program) and, with a window and a
    // presenter, places the window. Call once, on a zero-filled renderer.
    void Construct(SDL_Window* window, std::int32_t width, std::int32_t height, std::uint8_t windowed);
    // Releases everything, clears the game context's slot, counts and calls
    // the destruct hook.
    void Destruct();

    // Surfaces. A new surface takes the first free slot (keeping that slot's
    // position) or a new one at the end; its pixels are zero.
    std::int32_t CreateSurface(std::int32_t width, std::int32_t height);
    void FreeSurface(std::int32_t index);
    // False when the surface has that size already (its pixels stay).
    bool ResizeSurface(std::int32_t index, std::int32_t width, std::int32_t height);
    // False when the surface is still clear; else fills it with keyColour.
    bool ClearSurface(std::int32_t index);
    void SetTarget(std::int32_t index);
    // The current target's pixels; resets its `clear` and sets `dirty`.
    std::uint16_t* LockTarget();
    void ClearDirty();
    void SetSurfaceOrigin(std::int32_t index, std::int32_t x, std::int32_t y);
    // The current target's position and pitch in bytes.
    void GetSurfaceOrigin(std::int32_t& x, std::int32_t& y) const;
    std::int32_t GetTargetPitch() const;
    // The current target's size in pixels (0 x 0 for none).
    void GetTargetSize(std::int32_t& width, std::int32_t& height) const;
    // Surfaces live in ordinary memory and are never lost.
    bool IsSurfaceLost(std::int32_t index) const;
    void RestoreSurface(std::int32_t index);
    void SurfaceNoOp();
    void FinishWorld();
    // Copies the whole source surface to (x, y) of the target surface,
    // skipping keyColour pixels and whatever lies outside the target; false
    // (nothing done) when x or y is negative.
    bool BlitSurface(std::int32_t x, std::int32_t y, std::int32_t target_index, std::int32_t source_index);
    bool CopySurfaceToBack(std::int32_t x, std::int32_t y, std::int32_t source_index);
    // Copies the source rectangle {left, top, right, bottom} of the source
    // surface to (x, y) of the back buffer, skipping keyColour pixels and
    // whatever lies outside either surface; false when right < left,
    // right < 0 or bottom < top.
    bool BlitSurfaceRect(std::int32_t x, std::int32_t y, const foundation::Rect& source, std::int32_t source_index);
    // Resamples the whole source surface into the whole destination surface.
    void ScaleSurfaceInto(std::int32_t source_index, std::int32_t destination_index);
    // A new cleared surface of the rectangle's size holding the part of the
    // back buffer inside the rectangle; it is the current target afterwards.
    std::int32_t SaveRectToNewSurface(const foundation::Rect& rect);

    // Draws the source rectangle {left, top, right, bottom} of an 8-bit image
    // through its 16-bit palette to (x, y), by kind: 0 into the world buffer,
    // opaque, or with flags bit 0 colour-keyed (index 0 transparent, and
    // nothing at all when the image would reach the bottom row); 10 keyed with
    // every colour ANDed with `mask`; 11 keyed into the top-left corner of the
    // target surface, (x, y) serving the clipping only; any other kind draws
    // nothing. A right or bottom of 0 takes the image's size from (left, top).
    // The blit is clipped (ClipAndMarkDirty), then kept inside the image and
    // the buffer it writes. Every call is counted, and each drawing by kind.
    void DrawImage(std::int32_t x, std::int32_t y, const foundation::Rect& source, const Image* image,
                   std::int32_t kind, std::int32_t flags, std::uint16_t mask);
    void DrawImageByKind(std::int32_t x, std::int32_t y, const foundation::Rect& source, const Image* image,
                         std::int32_t kind, std::int32_t flags, std::uint16_t mask);

    // Fills, clipped to the renderer's size only; both report to the fill
    // observer first.
    void FillRect(const foundation::Rect& rect, std::uint16_t colour);
    void FillRectWH(const foundation::SizeRect& rect, std::uint16_t colour);
    // One pixel of the target surface or the world buffer (colour half);
    // positions outside are skipped.
    void PutPixel(std::int32_t column, std::int32_t row, std::uint16_t colour);
    std::uint16_t PackRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const;
    // Clips a blit of the source rectangle to the destination point against
    // clipRect (in world mode halved at zoom level 0 and doubled at level 2),
    // changing all six values in place; false when nothing remains. While
    // the map view draws the world (`drawingWorld`), no full redraw is due
    // and `recordDirty` is set, the visible destination rectangle joins the
    // dirty list.
    bool ClipAndMarkDirty(std::int32_t& x, std::int32_t& y, std::int32_t& left, std::int32_t& top,
                          std::int32_t& right, std::int32_t& bottom);
    // ClipAndMarkDirty's first step, for a blit of the whole width x height
    // source to (x, y): true, with the blit recorded as ClipAndMarkDirty
    // records it, when it lies wholly inside clipRect at the normal scale
    // (clipping leaves it as it is); else false, with nothing recorded. The
    // common case of the map's figures, which are then placed without a
    // round trip through memory.
    bool LetThroughWhole(std::int32_t x, std::int32_t y, std::int64_t width, std::int64_t height) {
        const bool normal_scale =
            surfaceMode != 0 || (zoomLevel != foundation::kScaleHalf && zoomLevel != foundation::kScaleDouble);
        const std::int64_t clip_x = static_cast<std::uint32_t>(clipRect.x);
        const std::int64_t clip_y = static_cast<std::uint32_t>(clipRect.y);
        if (!normal_scale || width < 0 || height < 0 || x < clip_x || y < clip_y ||
            x + width > clip_x + static_cast<std::uint32_t>(clipRect.width) ||
            y + height > clip_y + static_cast<std::uint32_t>(clipRect.height)) {
            return false;
        }
        if (MarksDirty()) {
            MarkBlitDirty(x, y, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
        }
        return true;
    }
    // Whether ClipAndMarkDirty adds what it lets through to the dirty list.
    bool MarksDirty() const { return drawingWorld == 1 && redrawAll == 0 && recordDirty == 1; }
    // Adds the destination rectangle of a blit let through to the dirty list.
    void MarkBlitDirty(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    // Moves the last dirty rectangle into `out` and removes it; false when
    // the list is empty.
    bool PopDirtyRect(foundation::Rect& out);
    void SetClipRect(const foundation::SizeRect& rect);
    // A line of one colour from (x0, y0) to (x1, y1), set up against the
    // clip rectangle's width and height: in surface mode on the target
    // surface (moved by its position, and only inside both the renderer's
    // size and the surface), else into the world buffer's colour halves.
    void DrawLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint16_t colour);
    // Switches the animated sea of the water layer on or off.
    void SetSeaEnabled(bool enabled);
    // Levels 0, 1 and 2 set the scale 2.0, 1.0 and 0.5; others keep it.
    void SetZoom(std::int32_t level);
    void SetPanelHeight(std::int32_t height);
    // Zeroes the light buffer and requests a full redraw.
    void ClearLightBuffer();
    // Zeroes the 8-bit mark buffer and requests a full redraw.
    void ClearMarkBuffer();
    // Rebuilds the world buffer, the light buffer and surface 0 for the new
    // size; returns true.
    bool ChangeResolution(std::int32_t width, std::int32_t height);
    // True for a width of the scanned display list; else by the legacy flags.
    bool IsModeSupported(std::int32_t width);

    // The frame. The world present turns the world buffer into the back
    // buffer above the GUI panel: at zoom level 0 every entry of the world's
    // top-left quarter becomes a 2 x 2 block, at levels 1 and 2 entries are
    // copied. The frame's present writes a pending screenshot, steps the
    // screen fade and tints the back buffer by its level, and hands the back
    // buffer to the frame presenter unless the run is headless.
    void PresentWorld();
    // The world present with the light of the hour (DayNightPresent.h): the
    // weather's state and the lights setting choose the mode, the weather's
    // light tables light every pixel, and in the heat haze one of the six
    // haze images (by the world's game time, 15 a second) shifts the rows.
    // Afterwards the light buffer is cleared with a full redraw when the
    // mode asks for it. Without a weather nothing is presented.
    void PresentDayNight();
    void Present();
    // Draws the loading bar for a fraction 0..1 into the world buffer (only
    // what lies inside it), then presents the world and the frame.
    void DrawLoadingBar(float fraction);
    // JPEG files: the whole surface at quality 80; a back-buffer rectangle to
    // pendingShotPath at quality 100 (resetting pendingShot); a rectangle of
    // a surface, written only when it is not empty and lies inside the
    // surface, logging "JPEG write failed: %s" when the writer fails.
    void SaveSurfaceJpeg(std::int32_t index, std::string_view path);
    void SavePendingShot(const foundation::Rect& rect);
    void SaveSurfaceRectJpeg(std::int32_t index, const foundation::Rect& rect, std::string_view path, int quality);

    // The surface record of an index; null for an index outside the table.
    RenderSurface* Surface(std::int32_t index);
    const RenderSurface* Surface(std::int32_t index) const;

    std::uint8_t initialised = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    foundation::SizeRect clipRect;
    WorldBuffer worldBuffer;
    foundation::Rect windowRect;
    SDL_Window* window = nullptr;  // not owned
    std::int32_t is555 = 0;
    std::array<std::uint8_t, 4> modeFlags{};  // 640, 800, 1024, 1280 wide
    std::uint8_t redrawAll = 0;
    std::uint8_t drawingWorld = 0;
    std::uint8_t recordDirty = 0;
    std::int32_t redrawCounter = 0;
    std::int32_t zoomLevel = 0;
    float zoomScale = 0.0f;
    std::uint8_t surfaceMode = 0;
    std::uint8_t overlayMode = 0;
    std::int32_t panelHeight = 0;
    std::vector<std::unique_ptr<RenderSurface>> surfaces;
    std::int32_t target = 0;
    std::uint8_t dirty = 0;
    std::uint16_t keyColour = 0;
    DirtyRectList dirtyRects;
    std::uint8_t pendingShot = 0;
    std::array<char, 131> pendingShotPath{};
    std::vector<std::uint8_t> lightBuffer;  // width x height
    std::vector<std::uint8_t> markBuffer;   // width x height, cleared when the camera jumps
    std::unique_ptr<WaterAnimation> water;  // the map view's animated sea
    std::array<ImageHolder, 6> hazeImages;
    std::uint8_t systemDisplayOk = 0;

private:
    RenderSurface* TargetSurface();
    // The fill of FillRect and FillRectWH after the observer.
    void FillArea(const foundation::Rect& rect, std::uint16_t colour);
    void RefreshPixelFormat();
    void RequestRedraw();

    bool constructed_ = false;  // between Construct and Destruct
    // What the object core reads of the renderer, registered while constructed.
    std::unique_ptr<object::RendererServices> objectView_;
};

// The zoom level of the renderer of the game context; 1, the level after
// construction, when there is none.
std::int32_t GetZoomLevel();

// Saves the surface of the game context's renderer as the next snapshot file
// in "photos" (quality 80); logs "photos: no snapshot number left" and writes
// nothing when the numbers are used up.
void CapturePhoto(std::int32_t surface_index);

// Called by the GUI before it rebuilds its panels with the index of its
// screen surface: when the renderer's height differs from the one of the
// previous call, that surface's width is set to 0 so that the GUI's next
// resize allocates it anew. The first call only remembers the height.
void WatchScreenHeight(std::int32_t screen_surface);

// The function called after every destruction (null: none).
using RendererDestructHook = void (*)();
void SetRendererDestructHook(RendererDestructHook hook);

}  // namespace tdm::render
