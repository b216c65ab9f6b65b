// 1,500 walking figures drawn into an 800 x 600 world frame through the map
// view and the blit layer (placed, clipped, stepped and drawn by the select
// kernel), in ns per figure, beside a plain copy of the frame in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "context/GameContext.h"
#include "object/fakes/FakeWorld.h"
#include "render/Renderer.h"
#include "render/RleKernels.h"
#include "render/map/MapView.h"
#include "render/map/MemorySprites.h"
#include "render/map/SpriteDraw.h"

namespace tdm::render {
namespace {

constexpr int kFigures = 1500;
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A figure frame of 24 x 40: 4 clear, 16 levelled pixels, 4 clear a row.
std::vector<std::uint8_t> FigureFrame(std::uint8_t seed) {
    // Each row takes 19 bytes: a clear run, a count of 16, 16 pixel bytes and another clear run.
    // 0xFC is -4 as a signed byte, hence 4 clear pixels, and 4 + 16 + 4 must equal the width of 24
    // given to the AnimSpec.
    std::vector<std::uint8_t> out;
    for (int row = 0; row < 40; ++row) {
        out.push_back(0xFC);
        out.push_back(16);
        for (int i = 0; i < 16; ++i) {
            // The low six bits vary with frame, row and column; the top bit is set at i = 0, 5, 10
            // and 15. With seed 63, row 39 and i 15, 117 & 0x3F is 53, stored as 181.
            out.push_back(static_cast<std::uint8_t>(((seed + row + i) & 0x3F) | ((i % 5 == 0) ? 0x80 : 0)));
        }
        out.push_back(0xFC);
    }
    return out;
}

// Registers its own renderer and world globally, so it must stay at one address and only one may
// live at a time.
struct Scene {
    Scene() {
        renderer.width = kWidth;
        renderer.height = kHeight;
        renderer.zoomLevel = 1;
        renderer.zoomScale = 1.0f;
        renderer.clipRect = {0, 0, kWidth, kHeight};
        renderer.worldBuffer.assign(static_cast<std::size_t>(kWidth) * kHeight, 0x01000000u);
        game::SetRenderer(&renderer);
        object::SetWorldServices(&world);
        view.Construct(&renderer);
        view.SetMapSize(4096, 4096);
        view.camera.camera_x = 1000;
        view.camera.camera_y = 1000;
        test::AnimSpec walk{"walk_normal", 24, 40, -12, -40, 8, {}};
        for (int i = 0; i < 8 * 8; ++i) {
            walk.frames.push_back(FigureFrame(static_cast<std::uint8_t>(i)));
        }
        sprite = test::MakeSprite("walker", 3, {walk});
        // The fixed seed gives both width benchmarks the same figure positions, so their times
        // compare.
        std::mt19937 rng(49);
        std::uniform_real_distribution<float> x(1000.0f, 1000.0f + kWidth);
        // World y starts at twice camera_y and spans twice the frame height, while x matches the
        // camera and width one to one.
        std::uniform_real_distribution<float> y(2000.0f, 2000.0f + 2 * kHeight);
        for (int i = 0; i < kFigures; ++i) {
            auto instance = std::make_unique<SpriteInstance>(*sprite, "walker");
            // Cycles of 8 and 7 share no factor, so direction and start time pair up in 56 ways
            // before repeating.
            instance->direction = i % 8;
            instance->start_time = static_cast<float>(i % 7) * 0.1f;
            figures.push_back(std::move(instance));
            points.push_back({x(rng), y(rng), 0.0f});
        }
    }
    ~Scene() {
        object::SetWorldServices(nullptr);
        game::SetRenderer(nullptr);
    }

    // Members die in reverse order, so the figures go before the sprite they were built from.
    Renderer renderer;
    object::fakes::FakeWorld world;
    MapView view;
    std::unique_ptr<Sprite> sprite;
    std::vector<std::unique_ptr<SpriteInstance>> figures;
    std::vector<object::WorldPoint> points;
};

void WalkingFigures(benchmark::State& state) {
    Scene scene;
    // Starts later than the largest start_time, 0.6.
    float now = 1.0f;
    for (auto _ : state) {
        now += 1.0f / 30.0f;
        for (int i = 0; i < kFigures; ++i) {
            DrawAtWorld(*scene.figures[static_cast<std::size_t>(i)],
                        scene.points[static_cast<std::size_t>(i)], now);
        }
        benchmark::DoNotOptimize(scene.renderer.worldBuffer.data());
    }
    // The inverted rate is elapsed seconds divided by figures drawn: 150 microseconds an iteration
    // gives 100 ns each.
    state.counters["ns_per_figure"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFigures,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// With the kernels' widest vectors (as the game runs), and with the baseline
// ones for comparison.
void BM_WalkingFigures(benchmark::State& state) {
    state.counters["wide"] = WidestKernelWidth() == KernelWidth::kWide ? 1 : 0;
    WalkingFigures(state);
}
BENCHMARK(BM_WalkingFigures)->Unit(benchmark::kMicrosecond);

void BM_WalkingFiguresBaselineWidth(benchmark::State& state) {
    // Keeps the earlier width so that it can be put back for benchmarks that run afterwards.
    const KernelWidth before = UseKernelWidth(KernelWidth::kBaseline);
    WalkingFigures(state);
    UseKernelWidth(before);
}
BENCHMARK(BM_WalkingFiguresBaselineWidth)->Unit(benchmark::kMicrosecond);

void BM_FrameCopy(benchmark::State& state) {
    // Same size as the scene's world buffer: 480,000 pixels, or 1,920,000 bytes a copy.
    std::vector<std::uint32_t> from(static_cast<std::size_t>(kWidth) * kHeight, 0x01000000u);
    std::vector<std::uint32_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tdm::render
