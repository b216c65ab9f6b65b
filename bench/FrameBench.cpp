// Frames of the island: a whole 800 x 600 frame (sea pass over the map view's
// block cache, 1,500 walking figures, the world present) and the sea pass
// alone, beside a plain copy of the frame; the 64 MiB cache fill; one block
// rebuild of the map view with 20 buildings' ground scenes stamped into it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "object/BuildingServices.h"
#include "object/Manager.h"
#include "object/fakes/FakeBuildings.h"
#include "object/fakes/FakeWorld.h"
#include "render/IslandImages.h"
#include "render/Renderer.h"
#include "render/map/MapBlockCache.h"
#include "render/map/MapEffects.h"
#include "render/map/MapSceneDrivers.h"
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
    state.SetLabel("target: 150 ms");
    cache.TearDownCache();
    MapBlockCache::CloseProcessMapping();
}
BENCHMARK(BM_MapCacheFill)->Unit(benchmark::kMillisecond);

// The same fill written through a view of each block row (the system's
// mapping, its default Write), for comparison: every new page faults in.
class ViewWrittenMapping final : public CacheMapping {
public:
    platform::OsHandle Create(std::uint32_t size) override { return system_.Create(size); }
    void* MapView(platform::OsHandle mapping, std::uint32_t offset, std::size_t size) override {
        return system_.MapView(mapping, offset, size);
    }
    void UnmapView(void* view) override { system_.UnmapView(view); }
    void Close(platform::OsHandle mapping) override { system_.Close(mapping); }

private:
    CacheMapping& system_ = SystemCacheMapping();
};

void BM_MapCacheFillThroughViews(benchmark::State& state) {
    PatternIsland island;
    ViewWrittenMapping mapping;
    MapBlockCache cache({.mapping = &mapping, .island = &island});
    cache.set_reuse(false);
    for (auto _ : state) {
        cache.BuildCache(32, 32, 128, 1.0f);
        benchmark::ClobberMemory();
    }
    cache.TearDownCache();
    MapBlockCache::CloseProcessMapping();
}
BENCHMARK(BM_MapCacheFillThroughViews)->Unit(benchmark::kMillisecond);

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

// One block rebuild of the map view's cache with 20 buildings of the object
// manager over the block: the pristine block, the path tiles (none here) and
// each building's ground scene (kind-5 picture and depth plane, 48 x 40)
// stamped through the building services' answers, as the rebuild queue runs it.
void BM_BlockRebuildWith20Buildings(benchmark::State& state) {
    object::fakes::FakeWorld world;
    object::SetWorldServices(&world);
    {
        PatternIsland island;
        MapView view;
        view.Construct(nullptr);
        view.UseIslandSource(&island);
        view.SetUpMap(32, 32, 128, 1.0f);
        object::SetObjectFactory(object::kBuildingClass,
                                 [](const char* name) { return std::make_unique<object::Base>(name); });
        std::unique_ptr<object::Manager> objects = object::Manager::Construct();
        object::fakes::FakeBuildings answers;
        object::SetBuildingServices(&answers);
        std::vector<SceneFixture> fixtures;
        const object::ScreenRect block{1280, 1280, 1408, 1408};
        for (int b = 0; b < 20; ++b) {
            fixtures.push_back(MakeSceneFixture(static_cast<std::uint32_t>(100 + b), 48, 40));
            SpriteInstance& instance = *fixtures.back().instance;
            instance.animation = 0;
            instance.frame = 0;
            // The frame's top-left corner at (1260 + 30 (b mod 5), 1260 + 35 (b / 5)) on the map.
            const std::int32_t left = 1260 + (b % 5) * 30;
            const std::int32_t top = 1260 + (b / 5) * 35;
            object::WorldPoint point{static_cast<float>(left), static_cast<float>(2 * top), 0.0f};
            IntRect box = MapBox(instance, point);
            point.x += static_cast<float>(left - box.left);
            point.y += static_cast<float>(2 * (top - box.top));
            box = MapBox(instance, point);
            if (box.right <= block.left || box.left >= block.right || box.bottom <= block.top ||
                box.top >= block.bottom) {
                state.SkipWithError("a building misses the block");
                break;
            }
            object::Base* building = objects->Create("building", object::kBuildingClass);
            building->pos = point;
            object::GroundScene scene;
            scene.screen_rect = {box.left, box.top, box.right, box.bottom};
            scene.position = point;
            scene.footprint_a = 2;
            scene.footprint_b = 2;
            scene.instance = &instance;
            answers.records[building->id].ground = scene;
        }
        MapBlockCache& cache = view.cache();
        float now = 10.0f;
        cache.ServeRebuildQueue(now);
        for (auto _ : state) {
            cache.QueueRebuildRect(10, 10, 1, 1);
            now += 1.0f;
            cache.ServeRebuildQueue(now);
            benchmark::DoNotOptimize(cache.BlockCells(10, 10));
        }
        object::SetBuildingServices(nullptr);
        object::Manager::Destruct(std::move(objects));
        object::SetObjectFactory(object::kBuildingClass, nullptr);
        view.Destroy();
        MapBlockCache::CloseProcessMapping();
    }
    object::SetWorldServices(nullptr);
}
BENCHMARK(BM_BlockRebuildWith20Buildings)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tdm::render
