// Frames of the island: a whole 800 x 600 frame (sea pass over the map view's
// block cache, 1,500 walking figures, the world present) and the sea pass
// alone, beside a plain copy of the frame; the 64 MiB cache fill; one block
// rebuild with 20 building ground scenes stamped into it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "object/fakes/FakeWorld.h"
#include "render/IslandImages.h"
#include "render/Renderer.h"
#include "render/map/MapBlockCache.h"
#include "render/map/MapEffects.h"
#include "render/map/MapStamping.h"
#include "render/map/MapView.h"
#include "render/map/MemorySprites.h"
#include "render/map/SpriteDraw.h"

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

// A walking figure: 24 x 40, a body run in each of 8 directions.
std::unique_ptr<Sprite> FrameWalker() {
    test::AnimSpec walk{"walk_normal", 24, 40, -12, -40, 8, {}};
    for (int d = 0; d < 8; ++d) {
        std::vector<std::uint8_t> frame;
        for (int row = 0; row < 40; ++row) {
            const int width = row < 10 ? 8 : 14;
            const int left = (24 - width) / 2;
            frame.push_back(static_cast<std::uint8_t>(-left));
            frame.push_back(static_cast<std::uint8_t>(width));
            for (int i = 0; i < width; ++i) {
                frame.push_back(static_cast<std::uint8_t>((d * 5 + row + i) & 0x3F));
            }
            frame.push_back(static_cast<std::uint8_t>(-(24 - left - width)));
        }
        walk.frames.push_back(frame);
    }
    return test::MakeSprite("walker", 3, {walk});
}

// One whole frame of a full island: the sea pass over the map view's block
// cache, 1,500 walking figures and the world present into the 16-bit back
// buffer, at 800 x 600 (no window), in the renderer's generated game directory.
void BM_FullFrame1500Figures(benchmark::State& state) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(TDM_RENDER_BENCH_PACK) / "game");
    {
        object::fakes::FakeWorld world;
        object::SetWorldServices(&world);
        Renderer renderer;
        renderer.Construct(nullptr, 800, 600, 1);
        renderer.SetPanelHeight(0);
        renderer.SetZoom(1);
        PatternIsland island;
        MapView view;
        view.Construct(&renderer);
        view.UseIslandSource(&island);
        view.SetUpMap(32, 32, 128, 1.0f);
        view.ApplyViewport();
        view.SetCameraTarget(1000, 1000);
        view.UpdateCamera();
        const std::unique_ptr<Sprite> sprite = FrameWalker();
        std::vector<std::unique_ptr<SpriteInstance>> figures;
        std::vector<object::WorldPoint> points;
        std::mt19937 rng(50);
        std::uniform_real_distribution<float> x(1000.0f, 1800.0f);
        std::uniform_real_distribution<float> y(2000.0f, 3200.0f);
        for (int i = 0; i < 1500; ++i) {
            figures.push_back(std::make_unique<SpriteInstance>(*sprite, "walker"));
            figures.back()->direction = i % 8;
            points.push_back({x(rng), y(rng), 0.0f});
        }
        float now = 1.0f;
        for (auto _ : state) {
            now += 1.0f / 30.0f;
            view.DrawSea();
            renderer.drawingWorld = 1;
            for (std::size_t i = 0; i < figures.size(); ++i) {
                DrawAtWorld(*figures[i], points[i], now);
            }
            renderer.drawingWorld = 0;
            renderer.PresentWorld();
            benchmark::DoNotOptimize(renderer.Surface(0)->pixels.data());
        }
        state.counters["frames_per_second"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        figures.clear();
        view.Destroy();
        renderer.Destruct();
        MapBlockCache::CloseProcessMapping();
        object::SetWorldServices(nullptr);
    }
    std::filesystem::current_path(previous);
}
BENCHMARK(BM_FullFrame1500Figures)->Unit(benchmark::kMicrosecond);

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
