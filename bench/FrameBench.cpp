// The island's part of a frame: the sea pass of an 800 x 600 view over the
// block cache beside a plain copy of the frame; the 64 MiB cache fill; one
// block rebuild with 20 building ground scenes stamped into it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "render/IslandImages.h"
#include "render/Renderer.h"
#include "render/map/MapBlockCache.h"
#include "render/map/MapEffects.h"
#include "render/map/MapStamping.h"

namespace tdm::render {
namespace {

// A synthetic island: every block row is a pattern of its index.
class PatternIsland final : public IslandSource {
public:
    void FillBlockRow(std::int32_t row, std::uint16_t* out) override {
        for (std::size_t i = 0; i < kIslandBlockRowValues; ++i) {
            out[i] = static_cast<std::uint16_t>(i * 31 + row);
        }
    }
    const std::uint16_t* ColourBlock(std::int32_t, std::int32_t) override { return colour_.data(); }
    const std::uint16_t* DepthBlock(std::int32_t, std::int32_t) override { return depth_.data(); }

private:
    std::vector<std::uint16_t> colour_ = std::vector<std::uint16_t>(kIslandBlockPixels, 0x1234);
    std::vector<std::uint16_t> depth_ = std::vector<std::uint16_t>(kIslandBlockPixels, 0x0100);
};

void BM_MapCacheFill(benchmark::State& state) {
    PatternIsland island;
    MapBlockCache cache({.island = &island});
    cache.set_reuse(false);
    for (auto _ : state) {
        cache.BuildCache(32, 32, 128, 1.0f);
        benchmark::ClobberMemory();
    }
    cache.TearDownCache();
    MapBlockCache::CloseProcessMapping();
}
BENCHMARK(BM_MapCacheFill)->Unit(benchmark::kMillisecond);

// A renderer's fields for the world frame at 800 x 600 (no window).
void PrepareRenderer(Renderer& renderer) {
    renderer.width = 800;
    renderer.height = 600;
    renderer.clipRect = {0, 0, 800, 500};
    renderer.zoomLevel = 1;
    renderer.zoomScale = 1.0f;
    renderer.worldBuffer.assign(800 * 600, 0);
}

void BM_SeaPass800x600(benchmark::State& state) {
    PatternIsland island;
    MapBlockCache cache({.island = &island});
    cache.BuildCache(32, 32, 128, 1.0f);
    Renderer renderer;
    PrepareRenderer(renderer);
    cache.UpdateVisibleBlocks(1000, 1000, 800, 500, 1);
    for (auto _ : state) {
        DrawSea(cache, renderer, 1000, 1000, 800, 500);
        benchmark::DoNotOptimize(renderer.worldBuffer.data());
    }
    state.SetItemsProcessed(state.iterations());
    cache.TearDownCache();
    MapBlockCache::CloseProcessMapping();
}
BENCHMARK(BM_SeaPass800x600);

// The yardstick: one plain copy of the 800 x 600 world frame.
void BM_FrameMemcpy800x600(benchmark::State& state) {
    std::vector<std::uint32_t> from(800 * 600, 7);
    std::vector<std::uint32_t> to(800 * 600);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameMemcpy800x600);

// The depth-plane layout of a 48 x 40 building: every row two opaque runs.
std::vector<std::uint8_t> BuildingRuns(std::uint8_t seed) {
    std::vector<std::uint8_t> out;
    for (int row = 0; row < 40; ++row) {
        out.push_back(static_cast<std::uint8_t>(-4));
        out.push_back(20);
        for (int i = 0; i < 20; ++i) {
            out.push_back(static_cast<std::uint8_t>(seed + i + row));
        }
        out.push_back(static_cast<std::uint8_t>(-4));
        out.push_back(20);
        for (int i = 0; i < 20; ++i) {
            out.push_back(static_cast<std::uint8_t>(seed * 3 + i));
        }
    }
    return out;
}

void BM_BlockRebuildWith20Buildings(benchmark::State& state) {
    PatternIsland island;
    MapBlockCache cache({.headless = true, .island = &island});
    cache.BuildCache(32, 32, 128, 1.0f);
    const std::vector<std::uint8_t> picture = BuildingRuns(1);
    const std::vector<std::uint8_t> depth = BuildingRuns(2);
    std::vector<std::uint16_t> palette(256);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = static_cast<std::uint16_t>(i * 257);
    }
    const object::ScreenRect block{1280, 1280, 1408, 1408};
    for (auto _ : state) {
        cache.RebuildBlockPixels(10, 10);
        for (int b = 0; b < 20; ++b) {
            const std::int32_t x = 1280 - 20 + (b % 5) * 30;
            const std::int32_t y = 1280 - 20 + (b / 5) * 35;
            StampGroundFrame(cache, x, y, block, 0.5f, 0x2000 + b, {picture.data(), 48, 40}, depth.data(),
                             palette.data());
        }
        benchmark::DoNotOptimize(cache.BlockCells(10, 10));
    }
}
BENCHMARK(BM_BlockRebuildWith20Buildings)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tdm::render
