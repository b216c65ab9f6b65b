/*
 * Answers the buildings' questions from the map view and its renderer, and carries their draws on.
 * Queries read the current renderer, settings, weather or cache when called and fall back to a
 * neutral value where one is absent. Draws first narrow the instance to the bank's own type, then
 * hand it to the stamping or sprite drawing code. Light work goes to the renderer's lightBuffer:
 * LightMap wraps it in a surface, DecodeIntoLightMap writes light frames into it, and
 * CopyIntoLightMap takes light away where a building covers it. Both writers describe the piece to
 * touch as a FramePart and trim it before the pixels are written.
 */
#include "render/map/BuildingDrawingService.h"

#include <algorithm>

#include "context/GameContext.h"
#include "foundation/Settings.h"
#include "object/SpriteInstance.h"
#include "object/WorldServices.h"
#include "render/DayNightPresent.h"
#include "render/Renderer.h"
#include "render/ViewProjection.h"
#include "render/blit/Blit.h"
#include "render/map/MapBlockCache.h"
#include "render/map/MapStamping.h"
#include "render/map/MapView.h"
#include "render/map/SpriteDraw.h"
#include "render/sprite/SpriteAnim.h"
#include "render/sprite/SpriteBank.h"
#include "weather/Weather.h"

namespace tdm::render {

namespace {

constexpr std::int32_t kHalfSizeZoom = 2;
constexpr std::int32_t kDefaultCellSize = 128;
// The lit-by-light-map mode of the day-night present.
constexpr std::int32_t kLightLevelsMode = 1;

// Only the bank's own instances carry frames to draw.
SpriteInstance* Own(object::SpriteInstance& instance) { return dynamic_cast<SpriteInstance*>(&instance); }
const SpriteInstance* Own(const object::SpriteInstance& instance) {
    return dynamic_cast<const SpriteInstance*>(&instance);
}

// The clock value stored in an animation's last_used whenever its frame is written to the light
// map; 0 without world services.
float WorldTime() {
    const object::WorldServices* world = object::GetWorldServices();
    return world != nullptr ? world->GameTime() : 0.0f;
}

// A frame's visible part: where its corner (left, top) lands, and the part
// [left, right) x [top, bottom) in frame coordinates.
struct FramePart {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    // Trimming can push left past right or top past bottom, so crossed edges count as empty too.
    bool Empty() const { return left >= right || top >= bottom; }
};

// Trims the part so that it lands inside [0, width) x [0, height).
void KeepInside(FramePart& part, std::int32_t width, std::int32_t height) {
    // The landing corner and the first frame column move together, which keeps the remaining
    // pixels in place: x = -5 with left = 0 becomes x = 0 with left = 5.
    if (part.x < 0) {
        part.left -= part.x;
        part.x = 0;
    }
    if (part.y < 0) {
        part.top -= part.y;
        part.y = 0;
    }
    // Must follow the corner fixes above, as it measures from the moved corner. With x = 90, left
    // = 0 and width 100, right is at most 10; with x = 120 it falls to -20 and the part is empty.
    part.right = std::min(part.right, part.left + (width - part.x));
    part.bottom = std::min(part.bottom, part.top + (height - part.y));
}

// Clears the byte under every opaque pixel of a colour frame inside the
// part (full size). A zero run byte ends the row's walk: the frame is
// damaged and the walk would not advance.
void ClearUnderColourFrame(const building::LightMapSurface& map, const std::uint8_t* frame, std::int32_t width,
                           std::int32_t height, const FramePart& part) {
    const std::uint8_t* p = frame;
    // Rows carry no index, so those above the part are still walked to find where the next one
    // starts; the first row below the part ends the loop.
    for (std::int32_t row = 0; row < height && row < part.bottom; ++row) {
        std::int32_t column = 0;
        while (column < width) {
            // The run byte is signed. A negative one skips that many transparent pixels and has no
            // data after it (0xFB is -5, so the column moves on by 5); a positive one is followed
            // by that many pixel bytes.
            const std::int32_t count = static_cast<std::int8_t>(*p++);
            if (count == 0) {
                return;
            }
            if (count < 0) {
                column -= count;
                continue;
            }
            if (row >= part.top) {
                // Cuts the run to the part: 8 pixels from column 10, with left = 12 and right =
                // 40, leave columns 12 to 17.
                const std::int32_t begin = std::max(column, part.left);
                const std::int32_t end = std::min(column + count, part.right);
                if (begin < end) {
                    // Frame pixel (left, top) lands on (x, y), so the other pixels are placed by
                    // their distance from that corner. The row product is taken in ptrdiff_t to
                    // keep it out of 32-bit arithmetic.
                    std::uint8_t* out = map.pixels + static_cast<std::ptrdiff_t>(part.y + row - part.top) * map.pitch +
                                        (part.x + begin - part.left);
                    std::fill(out, out + (end - begin), std::uint8_t{0});
                }
            }
            // The pixel bytes are stepped over even when the run lies outside the part; otherwise
            // the next run byte would be read from pixel data. Their values do not matter, as
            // coverage alone clears.
            p += count;
            column += count;
        }
    }
}

}  // namespace

std::int32_t BuildingDrawingService::Direction(const object::SpriteInstance& instance) const {
    return instance.FacingDirection();
}

std::int32_t BuildingDrawingService::DirectionCount(const object::SpriteInstance& instance) const {
    // At least 1, so a division or remainder by the count is defined.
    return std::max(instance.DirectionCount(), 1);
}

std::int32_t BuildingDrawingService::FirstFrameOffsetX(const object::SpriteInstance& instance) const {
    // The bank's own instance answers with its animation's hot spot, or 0 when no animation is
    // current. Other instances are asked for the draw offset of frame 0, with 0 when they have
    // none.
    if (const SpriteInstance* own = Own(instance)) {
        const SpriteAnim* anim = own->CurrentAnim();
        return anim != nullptr ? anim->hotspot_x : 0;
    }
    return instance.FrameDrawOffset(0).value_or(0);
}

bool BuildingDrawingService::LightEffects() const {
    const foundation::Settings* settings = game::GetSettings();
    return settings == nullptr || settings->LightEffects != 0;
}

std::int32_t BuildingDrawingService::ZoomMode() const {
    const Renderer* renderer = view_.renderer();
    return renderer != nullptr ? renderer->zoomLevel : 1;
}

float BuildingDrawingService::ZoomScale() const {
    const Renderer* renderer = view_.renderer();
    return renderer != nullptr ? renderer->zoomScale : 1.0f;
}

bool BuildingDrawingService::LightsOn() const {
    const Renderer* renderer = view_.renderer();
    const weather::Weather* weather = game::GetWeather();
    // The null checks stand before weather->state is read. The mode depends on both the weather
    // and the lights setting, so the answer can change between calls.
    return renderer != nullptr && !renderer->lightBuffer.empty() && weather != nullptr &&
           DayNightMode(static_cast<std::int32_t>(weather->state), LightEffects()) == kLightLevelsMode;
}

void BuildingDrawingService::RequestLightMapRebuild() {
    // Without a renderer the request is dropped, not kept for a later one.
    if (Renderer* renderer = view_.renderer()) {
        renderer->redrawAll = 1;
        renderer->redrawCounter = 0;
    }
}

building::LightMapSurface* BuildingDrawingService::LightMap() {
    Renderer* renderer = view_.renderer();
    // A surface is given only when the buffer holds at least width x height bytes, so every row
    // the surface describes lies inside it. The cast on the width makes the product a size_t.
    if (renderer == nullptr || renderer->width <= 0 || renderer->height <= 0 ||
        renderer->lightBuffer.size() < static_cast<std::size_t>(renderer->width) * renderer->height) {
        return nullptr;
    }
    // The surface is a member filled anew by each successful call, so callers share one object.
    // Its pixels pointer holds only while the renderer keeps the same buffer; ask again instead of
    // storing it.
    light_map_ = {renderer->lightBuffer.data(), renderer->width, renderer->height, renderer->width};
    return &light_map_;
}

object::ScreenRect BuildingDrawingService::VisibleMapRect() const {
    const float scale = ZoomScale();
    const MapCamera& camera = view_.camera;
    // Only the screen part is divided by the scale; the camera origin is already in map pixels.
    // With camera_x = 1000, screen_x = 0, a width of 800 and scale 0.5, the rectangle runs from
    // 1000 to 2600.
    const std::int32_t left = camera.camera_x + RatioToInt(camera.screen_x, scale);
    const std::int32_t top = camera.camera_y + RatioToInt(camera.screen_y, scale);
    return {left, top, left + RatioToInt(camera.screen_width, scale), top + RatioToInt(camera.screen_height, scale)};
}

std::int32_t BuildingDrawingService::CacheCellSize() const {
    const MapBlockCache& cache = view_.cache();
    // A headless cache can be built with block size 0, hence the second test: the answer is above
    // 0 in every case.
    return cache.built() && cache.block_size() > 0 ? cache.block_size() : kDefaultCellSize;
}

void BuildingDrawingService::Stamp(object::SpriteInstance& instance, object::WorldPoint point, std::int32_t w,
                                   std::int32_t h) {
    SpriteInstance* own = Own(instance);
    if (own != nullptr && view_.cache().built()) {
        StampBuilding(view_.cache(), *own, point, w, h);
    }
}

void BuildingDrawingService::DrawCut(object::SpriteInstance& instance, object::WorldPoint point, std::int32_t w,
                                     std::int32_t h, float fraction, bool preview) {
    if (SpriteInstance* own = Own(instance)) {
        DrawPreviewAt(*own, point, w, h, fraction, preview);
    }
}

void BuildingDrawingService::DrawOnScreen(object::SpriteInstance& instance, std::int32_t x, std::int32_t y,
                                          std::int32_t depth, float time) {
    if (SpriteInstance* own = Own(instance)) {
        DrawAtScreen(*own, x, y, depth, time);
    }
}

namespace {

// Decodes the frame of the animation into the light map at the screen
// point, clipped to the renderer (its visible part marked dirty); at half
// size the frame is placed in full-size coordinates and lands at half of
// them. False when nothing of it lay on the renderer.
bool DecodeLightAnimFrame(Renderer& renderer, building::LightMapSurface& light_map, SpriteAnim& anim,
                          std::int32_t frame, std::int32_t direction, object::ScreenPoint top_left, bool half) {
    if (light_map.pixels == nullptr) {
        return false;
    }
    FramePart part{top_left.x, top_left.y, 0, 0, anim.width, anim.height};
    // Clipping comes before the pixel lookup, so a frame off the renderer ends here. A frame that
    // fails a later check has already had its area marked dirty.
    if (!renderer.ClipAndMarkDirty(part.x, part.y, part.left, part.top, part.right, part.bottom)) {
        return false;
    }
    const std::int32_t k = half ? 2 : 1;
    // At half size the part is still in full-size coordinates, so the limits are doubled: a light
    // map 800 wide accepts x below 1600, which halves to below 800.
    KeepInside(part, k * light_map.width, k * light_map.height);
    const std::uint8_t* pixels = SpriteAnim::GetFramePixels(anim, frame, direction);
    if (part.Empty() || pixels == nullptr) {
        return false;
    }
    // Reached only when pixels are about to be written, so a frame clipped away does not count as
    // a use of the animation.
    anim.last_used = WorldTime();
    (half ? Blit::RleToBytes8ZoomOut : Blit::RleToBytes8)(light_map.pixels, pixels, nullptr, light_map.pitch, part.x,
                                                          part.y, anim.width, anim.height, part.left, part.top,
                                                          part.right, part.bottom);
    return true;
}

}  // namespace

void BuildingDrawingService::DecodeIntoLightMap(building::LightMapSurface& light_map,
                                                const object::SpriteInstance& instance,
                                                object::ScreenPoint top_left) {
    const SpriteInstance* own = Own(instance);
    SpriteAnim* anim = own != nullptr ? own->CurrentAnim() : nullptr;
    Renderer* renderer = view_.renderer();
    // An animation is found only through `own`, so this check also covers the uses of `own` below.
    if (anim == nullptr || renderer == nullptr) {
        return;
    }
    (void)DecodeLightAnimFrame(*renderer, light_map, *anim, own->frame, own->direction, top_left,
                      renderer->zoomLevel == kHalfSizeZoom);
}

bool DecodeLightFrame(const object::SpriteInstance& instance, object::ScreenPoint top_left, bool half) {
    const SpriteInstance* own = Own(instance);
    Renderer* renderer = game::GetRenderer();
    // Tested from the instance inwards, so that anims[0] is read only once the list is known to
    // have an entry. The buffer must pass the same size test as in LightMap.
    if (own == nullptr || own->sprite == nullptr || own->sprite->anims.empty() || own->sprite->anims[0] == nullptr ||
        renderer == nullptr || renderer->width <= 0 || renderer->height <= 0 ||
        renderer->lightBuffer.size() < static_cast<std::size_t>(renderer->width) * renderer->height) {
        return false;
    }
    // A local surface that lives for this call, so the one a service hands out stays untouched.
    building::LightMapSurface light_map{renderer->lightBuffer.data(), renderer->width, renderer->height,
                                        renderer->width};
    return DecodeLightAnimFrame(*renderer, light_map, *own->sprite->anims[0], 0, own->direction, top_left, half);
}

void BuildingDrawingService::CopyIntoLightMap(building::LightMapSurface& light_map,
                                              const object::SpriteInstance& instance, const object::ScreenRect& frame,
                                              const object::ScreenRect& overlap) {
    const SpriteInstance* own = Own(instance);
    SpriteAnim* anim = own != nullptr ? own->CurrentAnim() : nullptr;
    if (anim == nullptr || light_map.pixels == nullptr) {
        return;
    }
    // The overlap in frame coordinates, cut to the frame; its corner on the
    // screen (map pixels less the camera origin).
    const object::ScreenPoint origin = view_.ScreenOrigin();
    // With the frame at map x 1000, an overlap from 1020 to 1050 and a camera origin of 900, left
    // is 20, right is 50 and the part lands at x = 1000 - 900 + 20 = 120.
    FramePart part;
    part.left = std::max(overlap.left - frame.left, 0);
    part.top = std::max(overlap.top - frame.top, 0);
    part.right = std::min(overlap.right - frame.left, static_cast<std::int32_t>(anim->width));
    part.bottom = std::min(overlap.bottom - frame.top, static_cast<std::int32_t>(anim->height));
    part.x = frame.left - origin.x + part.left;
    part.y = frame.top - origin.y + part.top;
    // The overlap is given in map pixels and may reach past the screen, so the part is cut to the
    // light map before either walk below writes to it.
    KeepInside(part, light_map.width, light_map.height);
    const std::uint8_t* pixels = SpriteAnim::GetFramePixels(*anim, own->frame, own->direction);
    if (part.Empty() || pixels == nullptr) {
        return;
    }
    anim->last_used = WorldTime();
    // The animation's name picks the walk. Colour frames go to ClearUnderColourFrame, which takes
    // only the run lengths from the frame and writes zeros.
    if (IsPickOrShadowPlane(anim->name)) {
        Blit::RleCopy32Rect(light_map.pixels, pixels, light_map.pitch, part.x, part.y, anim->width, anim->height,
                            {part.left, part.top, part.right, part.bottom});
    } else {
        ClearUnderColourFrame(light_map, pixels, anim->width, anim->height, part);
    }
}

}  // namespace tdm::render
