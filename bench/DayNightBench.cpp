// The day-night present at 800 x 600, 1920 x 1080 and 3840 x 2160 beside a
// plain copy of the world buffer's colour halves into the back buffer, the
// least any present must do. The lit variants should stay within 3x of the
// copy and under 2 ms at 1920 x 1080.
#include <cstdint>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "render/DayNightPresent.h"

namespace {

using tdm::render::DayNightFrame;

// The input and output of one present: world, light and back hold one entry per pixel, while table
// and haze are lookup tables whose size does not depend on the resolution.
struct Scene {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> world;
    std::vector<std::uint8_t> light;
    std::vector<std::uint16_t> table;
    std::vector<std::uint8_t> haze;
    std::vector<std::uint16_t> back;

    // light and back take their size from world, which works because world is declared, and so
    // initialised, before them. Widening w first makes the product a std::size_t.
    Scene(std::int32_t w, std::int32_t h)
        : width(w),
          height(h),
          world(static_cast<std::size_t>(w) * h),
          light(world.size()),
          table(tdm::render::kLightingTableSize),
          haze(tdm::render::kHazeTableSize),
          back(world.size()) {
        // A fixed seed gives the same contents on every run, so figures for one size stay
        // comparable. Changing the order of the fills would change the data.
        std::mt19937 rng(46);
        for (auto& e : world) e = rng();
        // Light levels run from 0 to 17.
        for (auto& l : light) l = static_cast<std::uint8_t>(rng() % 18);
        for (auto& t : table) t = static_cast<std::uint16_t>(rng());
        for (auto& z : haze) z = static_cast<std::uint8_t>(rng() % 4);
    }

    // The frame only points into this scene's vectors, so the scene must outlive it and must not
    // be resized meanwhile. Only mode 0 gets a haze table; other modes get null.
    DayNightFrame Frame(std::int32_t mode, bool rgb555, bool doubled) const {
        return DayNightFrame{mode, width, height, 0, static_cast<std::uint8_t>(rgb555),
                             static_cast<std::uint8_t>(doubled), world.data(), light.data(), table.data(),
                             mode == 0 ? haze.data() : nullptr};
    }
};

void ColourCopy(benchmark::State& state) {
    Scene scene(static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)));
    for (auto _ : state) {
        const std::size_t n = scene.world.size();
        for (std::size_t i = 0; i < n; ++i) {
            // The cast keeps the low 16 bits of each entry: 0x12345678 is copied as 0x5678.
            scene.back[i] = static_cast<std::uint16_t>(scene.world[i]);
        }
        // Together these two make the compiler treat the written pixels as read, so it cannot drop
        // the copy.
        benchmark::DoNotOptimize(scene.back.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(scene.world.size()));
}

template <int Mode, bool Rgb555, bool Doubled>
void Present(benchmark::State& state) {
    Scene scene(static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)));
    const DayNightFrame frame = scene.Frame(Mode, Rgb555, Doubled);
    for (auto _ : state) {
        // Rows are passed as bytes: two per 16-bit pixel, so 1,600 for a width of 800.
        tdm::render::PresentDayNight(frame, scene.back.data(), scene.width * 2);
        benchmark::DoNotOptimize(scene.back.data());
        benchmark::ClobberMemory();
    }
    // Items are pixels, 480,000 per iteration at 800 x 600, counted as in the plain copy so that
    // the rates compare directly.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(scene.world.size()));
}

// The two arguments arrive as range(0) and range(1). Sharing this list gives every variant a copy
// figure at its own size.
void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({800, 600})->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(ColourCopy)->Apply(Sizes);
BENCHMARK(Present<1, true, false>)->Name("PresentRows555/lit")->Apply(Sizes);
BENCHMARK(Present<1, false, false>)->Name("PresentRows565/lit")->Apply(Sizes);
BENCHMARK(Present<0, false, false>)->Name("PresentRows565/haze")->Apply(Sizes);
BENCHMARK(Present<1, true, true>)->Name("PresentDoubled555/lit")->Apply(Sizes);
BENCHMARK(Present<1, false, true>)->Name("PresentDoubled565/lit")->Apply(Sizes);
BENCHMARK(Present<0, false, true>)->Name("PresentDoubled565/haze")->Apply(Sizes);
