/*
 * These small adapter objects let the world, weather, building and staff layers reach the renderer
 * and the map view through interfaces those layers declare. InstallWorldAnswers hands the
 * adapters' addresses to the layers' setters, and from then on control comes in through virtual
 * calls. The adapters declare no fields: the renderer or map view is looked up again inside the
 * call, so it may appear, change or vanish after installation. The table adapter differs, as it
 * passes sprites straight to the drawing functions. Most of the real work is in the light mask
 * merge and in turning pixel rectangles into blocks.
 */
#include "render/map/WorldAnswers.h"

#include <algorithm>
#include <array>
#include <vector>

#include "building/TableServices.h"
#include "context/GameContext.h"
#include "render/Renderer.h"
#include "render/map/MapView.h"
#include "render/map/SpriteDraw.h"
#include "render/sprite/SpriteBank.h"
#include "staff/ConstructionManager.h"
#include "weather/WeatherServices.h"
#include "world/WorldServices.h"

namespace tdm::render {

namespace {

// Stands in for the zoom level while there is no renderer, where the size questions fall back to
// 0.
constexpr std::int32_t kNormalZoom = 1;

// The cast is unchecked. An instance that comes through the table interface must really be a
// render::SpriteInstance, otherwise using the result is undefined behaviour.
SpriteInstance& Drawable(object::SpriteInstance& instance) { return static_cast<SpriteInstance&>(instance); }
const SpriteInstance& Drawable(const object::SpriteInstance& instance) {
    return static_cast<const SpriteInstance&>(instance);
}

class ForWorld final : public world::WorldRenderer {
public:
    void SetSeaEnabled(bool enabled) override {
        if (Renderer* renderer = game::GetRenderer()) renderer->SetSeaEnabled(enabled);
    }
    std::int32_t ZoomLevel() const override {
        const Renderer* renderer = game::GetRenderer();
        return renderer != nullptr ? renderer->zoomLevel : kNormalZoom;
    }
    void SetZoom(std::int32_t level) override {
        if (Renderer* renderer = game::GetRenderer()) renderer->SetZoom(level);
    }
    std::uint32_t Width() const override {
        const Renderer* renderer = game::GetRenderer();
        return renderer != nullptr ? static_cast<std::uint32_t>(renderer->width) : 0;
    }
    std::uint32_t Height() const override {
        const Renderer* renderer = game::GetRenderer();
        return renderer != nullptr ? static_cast<std::uint32_t>(renderer->height) : 0;
    }
    void SetClipRect(std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height) override {
        if (Renderer* renderer = game::GetRenderer()) {
            // The clip rectangle holds signed sizes while the interface passes unsigned ones, so a
            // width or height above 2147483647 would turn negative here.
            renderer->SetClipRect({x, y, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)});
        }
    }
    void SetTarget(std::int32_t target) override {
        if (Renderer* renderer = game::GetRenderer()) renderer->SetTarget(target);
    }
    // The overlay pass draws straight onto the back buffer.
    void SetOverlayPass(bool on) override {
        if (Renderer* renderer = game::GetRenderer()) {
            // Both modes switch together, so ending the pass puts both back to 0 whatever they
            // held before it.
            renderer->surfaceMode = on ? 1 : 0;
            renderer->overlayMode = on ? 1 : 0;
        }
    }
};

class ForWeather final : public weather::WeatherFrame {
public:
    // The pointer goes straight into worldBuffer and stays good only until that vector is resized
    // or replaced, so ask again rather than keep it. Rows are RowPixels() entries apart.
    std::uint32_t* BackBuffer() override {
        Renderer* renderer = game::GetRenderer();
        return renderer != nullptr && !renderer->worldBuffer.empty() ? renderer->worldBuffer.data() : nullptr;
    }
    std::int32_t RowPixels() const override {
        const Renderer* renderer = game::GetRenderer();
        return renderer != nullptr ? renderer->width : 0;
    }
    std::int32_t ScreenHeight() const override {
        const Renderer* renderer = game::GetRenderer();
        return renderer != nullptr ? renderer->height : 0;
    }
    bool Is555() const override {
        const Renderer* renderer = game::GetRenderer();
        return renderer != nullptr && renderer->is555 == 1;
    }
    // Intersects the rectangle with the clip rectangle in place; right and bottom are exclusive.
    // With a clip of x 10 and width 100, a rectangle from 0 to 200 becomes 10 to 110. One from 120
    // to 200 becomes 120 to 110, which is empty, so the answer is false and the rectangle is left
    // inverted. Without a renderer it is not changed.
    bool ClipUnscaled(object::ScreenRect& rect) override {
        const Renderer* renderer = game::GetRenderer();
        if (renderer == nullptr) {
            return false;
        }
        const foundation::SizeRect& clip = renderer->clipRect;
        rect.left = std::max(rect.left, clip.x);
        rect.top = std::max(rect.top, clip.y);
        rect.right = std::min(rect.right, clip.x + clip.width);
        rect.bottom = std::min(rect.bottom, clip.y + clip.height);
        return rect.left < rect.right && rect.top < rect.bottom;
    }
    // Merges an 8-bit mask into the light buffer and keeps the brighter value at each pixel, so
    // overlapping masks never darken one another and their order does not matter. The first source
    // byte belongs to the destination's top left corner, and stride is the distance in bytes
    // between source rows.
    void MaxIntoLightMask(const std::uint8_t* pixels, std::int32_t stride,
                          const object::ScreenRect& destination) override {
        Renderer* renderer = game::GetRenderer();
        if (renderer == nullptr || pixels == nullptr) {
            return;
        }
        // Clamping moves the loop bounds but not the source origin. With destination.left at -5
        // the loop starts at x 0 and reads source column 0 - (-5) = 5, so the part off the screen
        // is skipped rather than shifted.
        const std::int32_t left = std::max(destination.left, 0);
        const std::int32_t top = std::max(destination.top, 0);
        const std::int32_t right = std::min(destination.right, renderer->width);
        const std::int32_t bottom = std::min(destination.bottom, renderer->height);
        std::vector<std::uint8_t>& light = renderer->lightBuffer;
        for (std::int32_t y = top; y < bottom; ++y) {
            const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y - destination.top) * stride;
            for (std::int32_t x = left; x < right; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(renderer->width) +
                                       static_cast<std::size_t>(x);
                // The light buffer's length is not tied to width x height here, so an index past
                // its end is dropped instead of written.
                if (at < light.size()) {
                    light[at] = std::max(light[at], row[x - destination.left]);
                }
            }
        }
    }
    void RequestFullRedraw() override {
        if (Renderer* renderer = game::GetRenderer()) {
            renderer->redrawAll = 1;
            renderer->redrawCounter = 0;
        }
    }
};

class ForWeatherView final : public weather::WeatherMapView {
public:
    // These sizes come from the map view's camera, whereas ForWeather answers with the renderer's
    // own size.
    std::int32_t Width() const override {
        const MapView* view = game::GetMapView();
        return view != nullptr ? view->camera.screen_width : 0;
    }
    std::int32_t Height() const override {
        const MapView* view = game::GetMapView();
        return view != nullptr ? view->camera.screen_height : 0;
    }
};

class ForTables final : public building::TableSprites {
public:
    building::TableScreenPlacement Place(const object::SpriteInstance& instance,
                                         object::WorldPoint point) const override {
        const ScreenPlacement at = ScreenPointAt(Drawable(instance), point);
        // Copied field by field because the building layer has a placement type of its own; the
        // DrawAtScreen methods below unpack it again.
        return {at.x, at.y, at.depth};
    }
    // The render:: prefix in these four methods is required: inside the class the bare name finds
    // the member function and hides the free one.
    void DrawAtWorld(object::SpriteInstance& instance, object::WorldPoint point, float now) override {
        (void)render::DrawAtWorld(Drawable(instance), point, now);
    }
    void DrawAtScreen(object::SpriteInstance& instance, building::TableScreenPlacement at, float now) override {
        render::DrawAtScreen(Drawable(instance), at.x, at.y, at.depth, now);
    }
    void DrawAtWorldEx(object::SpriteInstance& instance, object::WorldPoint point, float now, float tone,
                       float illness) override {
        (void)render::DrawAtWorldEx(Drawable(instance), point, now, tone, illness);
    }
    void DrawAtScreenEx(object::SpriteInstance& instance, building::TableScreenPlacement at, float now, float tone,
                        float illness) override {
        render::DrawAtScreenEx(Drawable(instance), at.x, at.y, at.depth, now, tone, illness);
    }
};

// A map rectangle {left, top, right, bottom} in map pixels becomes the
// blocks it touches.
class ForSites final : public staff::SiteRedraw {
public:
    void QueueRebuildRect(const std::array<std::int32_t, 4>& rect) override {
        MapView* view = game::GetMapView();
        if (view == nullptr) {
            return;
        }
        const std::int32_t size = view->cache().block_size();
        // An empty or inverted rectangle queues nothing, and the size test also keeps the
        // divisions below from dividing by zero.
        if (size <= 0 || rect[2] <= rect[0] || rect[3] <= rect[1]) {
            return;
        }
        // Rounds down for negative pixels too, where plain division would round towards zero. With
        // blocks of 64, pixel -1 gives -((1 + 63) / 64) = -1 and pixel -65 gives -2; plain
        // division would put -1 into block 0.
        const auto block = [size](std::int32_t pixel) {
            return pixel >= 0 ? pixel / size : -((-pixel + size - 1) / size);
        };
        const std::int32_t column = block(rect[0]);
        const std::int32_t row = block(rect[1]);
        // Right and bottom are exclusive, so the last pixel touched is one less. With blocks of
        // 64, a span from 60 to 130 runs from block 0 to block(129) = 2, three columns. A span
        // from 0 to 64 ends in block(63) = 0 and stays one column; without the - 1 it would take
        // two.
        view->cache().QueueRebuildRect(column, row, block(rect[2] - 1) - column + 1, block(rect[3] - 1) - row + 1);
    }
};

// The layers are given the addresses of these objects, so they need static lifetime.
ForWorld g_world;
ForWeather g_weather;
ForWeatherView g_weather_view;
ForTables g_tables;
ForSites g_sites;

}  // namespace

bool InstallWorldAnswers() {
    world::SetWorldRenderer(&g_world);
    weather::SetWeatherFrame(&g_weather);
    weather::SetWeatherMapView(&g_weather_view);
    building::SetTableSprites(&g_tables);
    staff::SetSiteRedraw(&g_sites);
    return true;
}

}  // namespace tdm::render
