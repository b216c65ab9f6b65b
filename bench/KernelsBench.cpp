// The span kernels on 300 generated sprites (egg shapes of 24 x 24 to 94 x
// 94 pixels, a third of their rows translucent, encoded by the sprite frame
// encoder), drawn over a 1024 x 768 world buffer, beside std::copy of as many
// 32-bit entries in the same run. The counter "Mpx" is the rate in frame
// pixels (width x height of every sprite drawn, 10^6 a second); the copy's
// "Mpx" is 32-bit entries copied.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "content/sprites/SpriteFrames.h"
#include "render/RleKernels.h"
#include "render/SpanKernels.h"

namespace {

using namespace tdm::render;

// Both sides of the buffer must stay larger than the largest sprite, 94 pixels, because the
// placement in Scene takes a remainder by the difference.
constexpr std::int32_t kWidth = 1024, kHeight = 768, kSprites = 300;

// Both run streams are encoded from the same pixels. The heights run parallel to the colour
// stream, one for each encoded byte, and not one for each pixel.
struct Sprite {
    std::int32_t width = 0, height = 0, x = 0, y = 0;
    std::vector<std::uint8_t> colour, mask, heights;
};

// The shared input of the drawing benchmarks. They receive it as const, so each kernel and each
// argument set works on identical sprites and the same palette.
struct Scene {
    std::vector<Sprite> sprites;
    std::vector<std::uint16_t> palette = std::vector<std::uint16_t>(256);
    double pixels = 0;

    Scene() {
        // A xorshift generator with a fixed seed gives the same scene in every run. The seed must
        // not be zero, since a zero state would stay zero. The order of draws matters too: an
        // extra call to next() changes everything generated after it.
        std::uint32_t seed = 2463534242u;
        auto next = [&seed] {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            return seed;
        };
        for (auto& c : palette) c = static_cast<std::uint16_t>(next());
        for (std::int32_t n = 0; n < kSprites; ++n) {
            Sprite s;
            // The remainder is 0 to 70, which gives sides of 24 to 94 pixels.
            s.width = 24 + static_cast<std::int32_t>(next() % 71);
            s.height = 24 + static_cast<std::int32_t>(next() % 71);
            // The sprite lies wholly inside the buffer, so no clipping is needed. With a width of
            // 94, x is at most 929 and the last column drawn is 1022.
            s.x = static_cast<std::int32_t>(next() % static_cast<std::uint32_t>(kWidth - s.width));
            s.y = static_cast<std::int32_t>(next() % static_cast<std::uint32_t>(kHeight - s.height));
            std::vector<std::uint8_t> pairs;
            for (std::int32_t y = 0; y < s.height; ++y) {
                // The row's centre is mapped to the range -1 to 1, and reach is the half-width of
                // a unit circle there. For the first of 24 rows, cy is about -0.958 and reach
                // about 0.286, so a sprite 24 pixels wide has columns 9 to 14 inside.
                const double cy = (y + 0.5) / s.height * 2 - 1;
                const double reach = std::sqrt(std::max(0.0, 1 - cy * cy));
                // Every third row gets a level of 64, 128 or 192, which occupies the top two bits
                // of the byte; the other rows keep 0.
                const std::uint8_t level = (y % 3 == 1) ? static_cast<std::uint8_t>((next() % 3 + 1) << 6) : 0;
                for (std::int32_t x = 0; x < s.width; ++x) {
                    const double cx = (x + 0.5) / s.width * 2 - 1;
                    const bool inside = std::abs(cx) < reach;
                    // The random value fills the low six bits and so never disturbs the level:
                    // level 128 with value 5 gives 133. It is drawn for pixels outside the shape
                    // as well, so the number of draws does not depend on the outline.
                    pairs.push_back(static_cast<std::uint8_t>(level | (next() % 64)));
                    pairs.push_back(inside ? 255 : 0);
                }
            }
            tdm::content::EncodeSpriteRuns(pairs, s.width, s.height, false, 127, s.colour);
            tdm::content::EncodeSpriteRuns(pairs, s.width, s.height, true, 127, s.mask);
            // The loop takes its length from the encoded colour stream, so it has to follow the
            // encoding.
            for (std::size_t i = 0; i < s.colour.size(); ++i) s.heights.push_back(static_cast<std::uint8_t>(next()));
            pixels += static_cast<double>(s.width) * s.height;
            sprites.push_back(std::move(s));
        }
    }
};

// The scene is built on the first call and then kept. Callers fetch it before their timed loop, so
// its construction is not measured.
const Scene& TheScene() {
    static const Scene scene;
    return scene;
}

// The last four values run from 0, 0 to the full width and height, so the whole frame is drawn.
// The first is the row length of the target, which every buffer here must share.
SpanRect RectOf(const Sprite& s) {
    return SpanRect{kWidth, s.x, s.y, s.width, s.height, 0, 0, s.width, s.height};
}

// Each benchmark gets its own buffer with the same scattered, repeatable contents. Nothing
// restores it between iterations, so later passes draw over what earlier ones left.
std::vector<std::uint32_t> World() {
    std::vector<std::uint32_t> world(static_cast<std::size_t>(kWidth) * kHeight);
    for (std::size_t i = 0; i < world.size(); ++i) world[i] = static_cast<std::uint32_t>((i * 2654435761u) >> 2);
    return world;
}

// Call this after the timed loop, when the iteration count is final. The library divides the total
// by the elapsed time: 1,000,000 pixels over 500 iterations in 2 seconds gives 250.
void Report(benchmark::State& state, double pixels_per_iteration) {
    state.counters["Mpx"] = benchmark::Counter(pixels_per_iteration * static_cast<double>(state.iterations()) / 1e6,
                                               benchmark::Counter::kIsRate);
}

// Every sprite once per iteration.
template <typename Draw>
void DrawAll(benchmark::State& state, Draw draw) {
    const Scene& scene = TheScene();
    for (auto _ : state) {
        for (const Sprite& s : scene.sprites) {
            draw(s, scene.palette.data());
        }
        // Makes the compiler treat the pixels written as observed, so that it cannot drop the
        // stores of a pass.
        benchmark::ClobberMemory();
    }
    Report(state, scene.pixels);
}

void BM_CopyOfAsManyEntries(benchmark::State& state) {
    const Scene& scene = TheScene();
    // The pixel total is a sum of whole numbers, at most 300 * 94 * 94 = 2,650,800, so a double
    // holds it exactly and the cast loses nothing.
    const std::size_t count = static_cast<std::size_t>(scene.pixels);
    std::vector<std::uint32_t> from(count, 0x12345678u), to(count);
    for (auto _ : state) {
        std::copy(from.begin(), from.end(), to.begin());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    Report(state, static_cast<double>(count));
}
BENCHMARK(BM_CopyOfAsManyEntries);

void BM_Rle16(benchmark::State& state) {
    std::vector<std::uint16_t> target(static_cast<std::size_t>(kWidth) * kHeight);
    const bool translucent = state.range(0) != 0;
    DrawAll(state, [&](const Sprite& s, const std::uint16_t* p) {
        BlitRle16(target.data(), s.colour.data(), p, RectOf(s), translucent, kBlendMasks565);
    });
}
BENCHMARK(BM_Rle16)->ArgName("translucent")->Arg(0)->Arg(1);

void BM_RleTop32(benchmark::State& state) {
    auto world = World();
    const bool translucent = state.range(0) != 0;
    DrawAll(state, [&](const Sprite& s, const std::uint16_t* p) {
        BlitRleTop32(world.data(), s.colour.data(), p, RectOf(s), translucent, kBlendMasks565);
    });
}
BENCHMARK(BM_RleTop32)->ArgName("translucent")->Arg(0)->Arg(1);

void BM_RleType2(benchmark::State& state) {
    auto world = World();
    DrawAll(state, [&](const Sprite& s, const std::uint16_t* p) { BlitRleType2(world.data(), s.colour.data(), p, RectOf(s)); });
}
BENCHMARK(BM_RleType2);

void BM_RleDepth32(benchmark::State& state) {
    auto world = World();
    std::vector<std::uint8_t> light(world.size());
    // The benchmark argument is cast straight to the enum, so the list 0 to 3 in the registration
    // must follow any change to DepthMode.
    const auto mode = static_cast<DepthMode>(state.range(0));
    const bool half = state.range(1) != 0;
    DrawAll(state, [&](const Sprite& s, const std::uint16_t* p) {
        // The minus applies before the division, which truncates towards zero: a height of 25
        // gives -12. The light buffer has one byte for each world entry and the same row length.
        BlitRleDepth32(world.data(), s.colour.data(), p, RectOf(s), 20000, -s.height / 2, kBlendMasks565, mode, half,
                       0xFFFF, light.data(), kWidth);
    });
}
BENCHMARK(BM_RleDepth32)->ArgNames({"mode", "half"})->ArgsProduct({{0, 1, 2, 3}, {0, 1}});

void BM_RleHeight32(benchmark::State& state) {
    auto world = World();
    const bool translucent = state.range(0) != 0;
    const bool half = state.range(1) != 0;
    DrawAll(state, [&](const Sprite& s, const std::uint16_t* p) {
        // Colour and heights must come from the same sprite, because their bytes correspond by
        // position.
        BlitRleHeight32(world.data(), s.colour.data(), s.heights.data(), p, RectOf(s), 20000, 2.5f, kBlendMasks565,
                        translucent, half);
    });
}
BENCHMARK(BM_RleHeight32)->ArgNames({"translucent", "half"})->ArgsProduct({{0, 1}, {0, 1}});

void BM_Shadow32(benchmark::State& state) {
    auto world = World();
    const bool half = state.range(0) != 0;
    DrawAll(state, [&](const Sprite& s, const std::uint16_t*) {
        // Takes the mask stream instead of the colour stream and needs no palette, hence the
        // unnamed parameter.
        BlitShadow32(world.data(), s.mask.data(), RectOf(s), 20000, kBlendMasks565, half);
    });
}
BENCHMARK(BM_Shadow32)->ArgName("half")->Arg(0)->Arg(1);

void BM_MaskClear8(benchmark::State& state) {
    // The fill happens once, before timing, so only the first pass meets a buffer that is 7
    // throughout.
    std::vector<std::uint8_t> light(static_cast<std::size_t>(kWidth) * kHeight, 7);
    DrawAll(state, [&](const Sprite& s, const std::uint16_t*) { BlitMaskClear8(light.data(), s.mask.data(), RectOf(s)); });
}
BENCHMARK(BM_MaskClear8);

void BM_RleMax8(benchmark::State& state) {
    std::vector<std::uint8_t> light(static_cast<std::size_t>(kWidth) * kHeight);
    const bool half = state.range(0) != 0;
    DrawAll(state, [&](const Sprite& s, const std::uint16_t*) {
        BlitRleMax8(light.data(), s.colour.data(), RectOf(s), half);
    });
}
BENCHMARK(BM_RleMax8)->ArgName("half")->Arg(0)->Arg(1);

}  // namespace
