// The view's probe rows: the map view's camera and drawn guests, the sea on
// screen, the block cache's summary and rebuild queue, the renderer's size
// and zoom, and the fade level handed to the map view while a world is built.
#include <algorithm>
#include <bit>

#include "context/GameContext.h"
#include "harness/probes/ProbeRows.h"
#include "render/Renderer.h"
#include "render/map/MapBlockCache.h"
#include "render/map/MapView.h"
#include "world/script/WorldScript.h"

namespace tdm::test {

namespace {

// The float nearest 1/145489, widened.
const double kScriptShareFactor = static_cast<double>(1.0f / 145489.0f);

// Makes a reader from a function that takes the map view and gives a number. The view is fetched
// again at each reading and a null one answers false, so the function itself can count on a valid
// reference. It is copied into the reader and stays usable after ViewProbeRows has returned.
template <typename Read>
ProbeReader ViewRow(Read read) {
    return ObjectProbe<render::MapView>(&game::GetMapView, [read](render::MapView& view, double& value) {
        value = read(view);
        return true;
    });
}

// The renderer's counterpart of ViewRow. The widening to double is done here, so a row can simply
// return the field in its own type.
template <typename Read>
ProbeReader RendererRow(Read read) {
    return ObjectProbe<render::Renderer>(&game::GetRenderer, [read](render::Renderer& renderer, double& value) {
        value = static_cast<double>(read(renderer));
        return true;
    });
}

// Passes on the result of MapBlockHash instead of answering true, so a cache that is not set up
// gives no reading rather than a hash of nothing.
ProbeReader HashRow(std::int32_t kind) {
    return ObjectProbe<render::MapView>(&game::GetMapView, [kind](render::MapView& view, double& value) {
        return MapBlockHash(view.cache(), kind, value);
    });
}

bool SeaShare(double& value) {
    const render::MapView* view = game::GetMapView();
    // The view alone is not enough here: without a grid or a renderer there is no reading, and
    // VisibleSeaShare is not called.
    if (view == nullptr || game::GameContext::Get().grid == nullptr || game::GetRenderer() == nullptr) {
        return false;
    }
    value = view->VisibleSeaShare();
    return true;
}

bool RebuildQueue(double& value) {
    render::MapView* view = game::GetMapView();
    if (view == nullptr || !view->cache().built()) {
        return false;
    }
    value = static_cast<double>(static_cast<std::int32_t>(view->cache().RebuildQueueLength()));
    return true;
}

// Compares the fade level sampled from the map view with the level worked out from the size of the
// last loaded script: 0 when they agree, 1 when they differ. Without a valid sample or a load
// result there is nothing to compare, and the answer is false.
bool FadeError(double& value) {
    const render::WorldFadeSample sample = render::LastWorldFadeSample();
    std::uint32_t bytes = 0;
    if (!sample.valid || !world::WorldScript::LastLoadResult(bytes)) {
        return false;
    }
    const float expected = ExpectedWorldFade(bytes, sample.world_flag);
    // The bits are compared, with no tolerance, so ExpectedWorldFade has to round exactly as
    // described for it; doing its sum in float could turn a 0 into a 1.
    value = std::bit_cast<std::uint32_t>(expected) == std::bit_cast<std::uint32_t>(sample.progress_scale) ? 0.0 : 1.0;
    return true;
}

bool ScriptBytes(double& value) {
    std::uint32_t bytes = 0;
    // This row answers even when there is no load result: -1 then, which a byte count cannot be,
    // so an empty script's 0 stays distinct.
    value = world::WorldScript::LastLoadResult(bytes) ? static_cast<double>(bytes) : -1.0;
    return true;
}

}  // namespace

float ExpectedWorldFade(std::uint32_t bytes, bool flag) {
    if (flag) {
        return 0.5f;
    }
    // A script of 14549 bytes is about a tenth of 145489 and gives about 0.95. From about 145489
    // bytes on the floor holds: 200000 would come to about 0.31 and gives 0.5.
    return static_cast<float>(std::max(0.5, 1.0 - static_cast<double>(bytes) * kScriptShareFactor * 0.5));
}

bool MapBlockHash(const render::MapBlockCache& cache, std::int32_t kind, double& value) {
    const std::int32_t side = cache.block_size();
    // The checks come before the block walk because the column count becomes a divisor and the
    // side sets how many bytes are read from each block.
    if (!cache.built() || cache.columns() <= 0 || cache.rows() <= 0 || side <= 0) {
        return false;
    }
    const std::int32_t columns = cache.columns();
    std::uint32_t built = 0;
    const std::uint32_t h = HashBlocks(
        columns * cache.rows(), side,
        [&cache, columns](std::int32_t i) -> const std::uint32_t* {
            // Blocks are numbered row by row: with 10 columns, block 23 is column 3 of row 2. The
            // number is hashed too, so equal cells in a different block give a different hash.
            return cache.BlockCells(i % columns, i / columns);
        },
        kind != 0, built);
    // For a hash of 0x1234ABCD, kind 1 gives the whole number, kind 2 gives 0xABCD (43981) and
    // kind 3 gives 0x1234 (4660). A double holds each of them exactly. Kind 0 has walked the
    // blocks without reading their cells and uses only the count.
    switch (kind) {
        case 0:
            value = built;
            break;
        case 1:
            value = h;
            break;
        case 2:
            value = h & 0xFFFFu;
            break;
        default:
            value = h >> 16;
            break;
    }
    return true;
}

ProbeRowReaders ViewProbeRows() {
    using render::MapView;
    using render::Renderer;
    // The names have to match the registry's rows letter for letter. SeaShare, RebuildQueue,
    // FadeError and ScriptBytes already have a reader's signature and go in directly, as they do
    // their own checks.
    return {
        {"camera-x", ViewRow([](MapView& v) { return static_cast<double>(v.camera.camera_x); })},
        {"camera-y", ViewRow([](MapView& v) { return static_cast<double>(v.camera.camera_y); })},
        {"camera-fx", ViewRow([](MapView& v) { return static_cast<double>(v.camera.exact_x); })},
        {"camera-fy", ViewRow([](MapView& v) { return static_cast<double>(v.camera.exact_y); })},
        {"camera-locked", ViewRow([](MapView& v) { return v.camera.locked != 0 ? 1.0 : 0.0; })},
        {"camera-moving", ViewRow([](MapView& v) { return v.camera.moving != 0 ? 1.0 : 0.0; })},
        {"guests-drawn", ViewRow([](MapView& v) { return static_cast<double>(v.guests_drawn); })},
        {"sea-share", &SeaShare},
        {"map-hash", HashRow(1)},
        {"map-hash-lo", HashRow(2)},
        {"map-hash-hi", HashRow(3)},
        {"map-blocks", HashRow(0)},
        {"rebuild-queue", &RebuildQueue},
        {"render-width", RendererRow([](Renderer& r) { return r.width; })},
        {"render-height", RendererRow([](Renderer& r) { return r.height; })},
        {"zoom-level", RendererRow([](Renderer& r) { return r.zoomLevel; })},
        {"world-load-fade-error", &FadeError},
        {"world-script-bytes", &ScriptBytes},
    };
}

}  // namespace tdm::test
