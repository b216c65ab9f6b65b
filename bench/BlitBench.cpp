// The blit layer beside direct kernel calls in the same run: each family's
// operation on 300 generated sprites (24 x 24 to 94 x 94 pixels over a
// 1024 x 768 world buffer; argument "layer" 1 through the layer, 0 the kernel
// itself), so that the layer's overhead shows as the difference; then each
// self-test driver at 2000 cases.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "render/RenderCounters.h"
#include "render/Renderer.h"
#include "render/RleKernels.h"
#include "render/SpanKernels.h"
#include "render/blit/Blit.h"
#include "render/blit/BlitVerification_internal.h"

namespace {

using namespace tdm::render;

constexpr std::int32_t kWidth = 1024, kHeight = 768, kSprites = 300;

// `colour` and `counts` are two encoded streams of the same frame, and each benchmark picks the
// one its kernel reads. `heights` runs parallel to `colour`, byte for byte.
struct Sprite {
    std::int32_t width = 0, height = 0, x = 0, y = 0;
    std::vector<std::uint8_t> colour, counts, heights;
};

// The sprites come from the drivers' own frame generator.
struct Scene {
    // Filled once by the constructor and afterwards only read, so all the benchmarks draw the same
    // sprites in the same order.
    std::vector<Sprite> sprites;
    std::vector<std::uint16_t> palette = std::vector<std::uint16_t>(256);
    std::vector<std::uint8_t> image = std::vector<std::uint8_t>(128 * 128);
    double pixels = 0;

    Scene() {
        // The fixed seed repeats the same scene in each run. All values come from this one
        // sequence, so an added or reordered draw changes everything generated after it.
        detail::CaseRandom random(2024);
        random.Fill(palette);
        random.Fill(image);
        detail::RandomFrame frame;
        for (std::int32_t n = 0; n < kSprites; ++n) {
            Sprite s;
            frame.Make(random, random.Between(24, 94), random.Between(24, 94));
            s.width = frame.width;
            s.height = frame.height;
            // The bound leaves room for the whole sprite: at width 94 it is 930, and 930 + 94 =
            // 1024 still ends at the buffer's edge. The draws can therefore pass the full sprite
            // as their visible part.
            s.x = random.Below(kWidth - s.width);
            s.y = random.Below(kHeight - s.height);
            s.colour = frame.colour;
            s.counts = frame.counts;
            // Sized by the encoded stream, not by width x height, so that an offset into `colour`
            // is valid in `heights` as well.
            s.heights.resize(s.colour.size());
            random.Fill(s.heights);
            // Counts the full rectangle, whatever part of it the stream really draws, so Mpx
            // compares the two paths of one benchmark better than it compares different sprite
            // sets.
            pixels += static_cast<double>(s.width) * s.height;
            sprites.push_back(std::move(s));
        }
    }
};

// Built on the first call. DrawAll makes that call before its timing loop, so generating the
// sprites is not measured.
const Scene& TheScene() {
    static const Scene scene;
    return scene;
}

// The same nine values in the same order as the macro R below; the two must stay alike, or the
// layer and the kernel would draw different areas.
SpanRect RectOf(const Sprite& s) { return SpanRect{kWidth, s.x, s.y, s.width, s.height, 0, 0, s.width, s.height}; }

// The game's renderer and pixel format while a benchmark runs.
struct Game {
    // The registered pointer refers to this member, so the object has to outlive the draws; each
    // benchmark that needs it declares it as its first local. Two at once would clash, because the
    // first to be destroyed clears the pointer for both.
    Renderer renderer;
    Game() {
        tdm::game::SetPixelFormat(false, nullptr, 0);
        renderer.width = kWidth;
        renderer.height = kHeight;
        renderer.zoomLevel = 1;
        // One entry per pixel of the world buffer. BM_ActorSelectMarked hands this same buffer to
        // the kernel with kWidth as its row length.
        renderer.lightBuffer.assign(static_cast<std::size_t>(kWidth) * kHeight, 0);
        tdm::game::SetRenderer(&renderer);
    }
    ~Game() { tdm::game::SetRenderer(nullptr); }
};

// Fills the buffer with varied but repeatable words, so that both paths start from identical
// contents: entry 0 is 0 and entry 1 is 2654435761 >> 2 = 663608940.
std::vector<std::uint32_t> World() {
    std::vector<std::uint32_t> world(static_cast<std::size_t>(kWidth) * kHeight);
    for (std::size_t i = 0; i < world.size(); ++i) world[i] = static_cast<std::uint32_t>((i * 2654435761u) >> 2);
    return world;
}

// Every sprite once per iteration, through the layer or the kernel.
template <typename Layer, typename Kernel>
void DrawAll(benchmark::State& state, Layer layer, Kernel kernel) {
    const Scene& scene = TheScene();
    // The benchmark's argument: 0 takes the kernel, anything else the layer.
    const bool through_layer = state.range(0) != 0;
    for (auto _ : state) {
        for (const Sprite& s : scene.sprites) {
            // Tested per sprite on both paths, so its cost is in both timings and drops out of
            // their difference.
            if (through_layer) {
                layer(s, scene.palette.data());
            } else {
                kernel(s, scene.palette.data());
            }
        }
        // Makes the compiler treat the pixels as read, so that it cannot drop the writes to a
        // buffer nothing else looks at.
        benchmark::ClobberMemory();
    }
    // kIsRate divides the total by the measured time, giving megapixels per second. 300 sprites
    // averaging 3,500 pixels would make 1.05 Mpx per iteration.
    state.counters["Mpx"] =
        benchmark::Counter(scene.pixels * static_cast<double>(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

// Expands to nine separate arguments for the layer's functions, which take them singly where the
// kernels take a SpanRect. It is undefined again after the last benchmark that draws sprites.
#define R(s) kWidth, s.x, s.y, s.width, s.height, 0, 0, s.width, s.height

void BM_RleDepth(benchmark::State& state) {
    Game game;
    // Filled once and not restored between iterations, so from the second iteration on the sprites
    // meet what earlier draws left there. This holds for the other targets below too.
    auto world = World();
    DrawAll(
        state,
        [&](const Sprite& s, const std::uint16_t* p) {
            Blit::RleDepth(world.data(), s.colour.data(), p, R(s), 20000, -s.height / 2);
        },
        [&](const Sprite& s, const std::uint16_t* p) {
            // The kernel is given the blend masks and depth mode outright, while the layer's call
            // has no such arguments. The minus applies before the division, which truncates
            // towards zero: height 25 gives -12 in both calls.
            BlitRleDepth32(world.data(), s.colour.data(), p, RectOf(s), 20000, -s.height / 2, kBlendMasks565,
                           DepthMode::kOrdinary, false, 0xFFFF, nullptr, 0);
        });
}
// Registers two runs, layer:0 for the kernel and then layer:1, so that their results stand next to
// each other.
BENCHMARK(BM_RleDepth)->ArgName("layer")->Arg(0)->Arg(1);

void BM_ActorSelectMarked(benchmark::State& state) {
    Game game;
    auto world = World();
    DrawAll(
        state,
        [&](const Sprite& s, const std::uint16_t* p) {
            Blit::ActorSelect(world.data(), s.colour.data(), p, R(s), 20000, -s.height / 2, 1, 0, 0);
        },
        [&](const Sprite& s, const std::uint16_t* p) {
            // Same kernel as in BM_RleDepth, but in select mode and with the light buffer and its
            // row length in place of nullptr and 0.
            BlitRleDepth32(world.data(), s.colour.data(), p, RectOf(s), 20000, -s.height / 2, kBlendMasks565,
                           DepthMode::kSelect, false, 0xFFFF, game.renderer.lightBuffer.data(), kWidth);
        });
}
BENCHMARK(BM_ActorSelectMarked)->ArgName("layer")->Arg(0)->Arg(1);

void BM_RleDepthRamp(benchmark::State& state) {
    Game game;
    auto world = World();
    DrawAll(
        state,
        [&](const Sprite& s, const std::uint16_t* p) {
            Blit::RleDepthRamp(world.data(), s.colour.data(), s.heights.data(), p, R(s), 20000, 2.5f);
        },
        [&](const Sprite& s, const std::uint16_t* p) {
            // Takes the height stream beside the colour stream, and 2.5 where the depth kernel
            // takes an offset derived from the sprite's height.
            BlitRleHeight32(world.data(), s.colour.data(), s.heights.data(), p, RectOf(s), 20000, 2.5f,
                            kBlendMasks565, false, false);
        });
}
BENCHMARK(BM_RleDepthRamp)->ArgName("layer")->Arg(0)->Arg(1);

void BM_RleShadow(benchmark::State& state) {
    Game game;
    auto world = World();
    DrawAll(
        state,
        [&](const Sprite& s, const std::uint16_t* p) { Blit::RleShadow(world.data(), s.counts.data(), p, R(s), 20000); },
        [&](const Sprite& s, const std::uint16_t*) {
            // Works from `counts` and needs no colours, so the palette DrawAll passes in goes
            // unused on this side.
            BlitShadow32(world.data(), s.counts.data(), RectOf(s), 20000, kBlendMasks565, false);
        });
}
BENCHMARK(BM_RleShadow)->ArgName("layer")->Arg(0)->Arg(1);

void BM_RleToFrame32Translucent(benchmark::State& state) {
    Game game;
    auto world = World();
    DrawAll(
        state,
        [&](const Sprite& s, const std::uint16_t* p) {
            Blit::RleToFrame32Translucent(world.data(), s.colour.data(), p, R(s));
        },
        [&](const Sprite& s, const std::uint16_t* p) {
            BlitRleTop32(world.data(), s.colour.data(), p, RectOf(s), true, kBlendMasks565);
        });
}
BENCHMARK(BM_RleToFrame32Translucent)->ArgName("layer")->Arg(0)->Arg(1);

void BM_RleToSurface16Translucent(benchmark::State& state) {
    Game game;
    // 16-bit pixels, starting at zero, in place of the 32-bit world buffer.
    std::vector<std::uint16_t> target(static_cast<std::size_t>(kWidth) * kHeight);
    DrawAll(
        state,
        [&](const Sprite& s, const std::uint16_t* p) {
            Blit::RleToSurface16Translucent(target.data(), s.colour.data(), p, R(s));
        },
        [&](const Sprite& s, const std::uint16_t* p) {
            BlitRle16(target.data(), s.colour.data(), p, RectOf(s), true, kBlendMasks565);
        });
}
BENCHMARK(BM_RleToSurface16Translucent)->ArgName("layer")->Arg(0)->Arg(1);

void BM_RleType2(benchmark::State& state) {
    Game game;
    auto world = World();
    DrawAll(
        state, [&](const Sprite& s, const std::uint16_t* p) { Blit::RleType2(world.data(), s.colour.data(), p, R(s)); },
        [&](const Sprite& s, const std::uint16_t* p) { BlitRleType2(world.data(), s.colour.data(), p, RectOf(s)); });
}
BENCHMARK(BM_RleType2)->ArgName("layer")->Arg(0)->Arg(1);

void BM_RleToBytes8(benchmark::State& state) {
    Game game;
    std::vector<std::uint8_t> map(static_cast<std::size_t>(kWidth) * kHeight);
    DrawAll(
        state,
        [&](const Sprite& s, const std::uint16_t*) { Blit::RleToBytes8(map.data(), s.colour.data(), nullptr, R(s)); },
        [&](const Sprite& s, const std::uint16_t*) { BlitRleMax8(map.data(), s.colour.data(), RectOf(s), false); });
}
BENCHMARK(BM_RleToBytes8)->ArgName("layer")->Arg(0)->Arg(1);

void BM_RleCopy32Rect(benchmark::State& state) {
    Game game;
    // Starts at 7 rather than zero, so that a byte cleared by a draw differs from an untouched
    // one.
    std::vector<std::uint8_t> map(static_cast<std::size_t>(kWidth) * kHeight, 7);
    DrawAll(
        state,
        [&](const Sprite& s, const std::uint16_t*) {
            Blit::RleCopy32Rect(map.data(), s.counts.data(), kWidth, s.x, s.y, s.width, s.height,
                                {0, 0, s.width, s.height});
        },
        [&](const Sprite& s, const std::uint16_t*) { BlitMaskClear8(map.data(), s.counts.data(), RectOf(s)); });
}
BENCHMARK(BM_RleCopy32Rect)->ArgName("layer")->Arg(0)->Arg(1);

void BM_Image8To32Keyed(benchmark::State& state) {
    Game game;
    auto world = World();
    const Scene& scene = TheScene();
    DrawAll(
        state,
        [&](const Sprite& s, const std::uint16_t* p) {
            // Here a sprite supplies only its position and size; the pixels come from the shared
            // image. Sides of at most 94 fit its 128 x 128 when reading from (0, 0).
            Blit::Image8To32Keyed(scene.image.data(), 128, world.data(), kWidth, 0, 0, s.x, s.y, s.width, s.height, p);
        },
        [&](const Sprite& s, const std::uint16_t* p) {
            BlitImage32(world.data(), scene.image.data(), p, ImageRect{128, kWidth, 0, 0, s.x, s.y, s.width, s.height},
                        true, 0xFFFF);
        });
}
BENCHMARK(BM_Image8To32Keyed)->ArgName("layer")->Arg(0)->Arg(1);

void BM_WaterFull(benchmark::State& state) {
    Game game;
    auto world = World();
    std::vector<std::uint32_t> block(128 * 128, 0x12345678u);
    std::vector<std::uint8_t> mask(block.size());
    // Cycles through 0 to 4. As 128 % 5 is 3, the second row starts at 3 and the pattern shifts
    // from row to row instead of forming columns.
    for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<std::uint8_t>(i % 5);
    DrawAll(
        state,
        [&](const Sprite& s, const std::uint16_t*) {
            Blit::WaterFull(block.data(), 128, world.data(), kWidth, 0, 0, s.x, s.y, s.width, s.height, mask.data());
        },
        [&](const Sprite& s, const std::uint16_t*) {
            // The casts are needed because braces reject narrowing from a signed variable; kWidth
            // is a constant that fits and goes without.
            BlitWaterRect32(world.data(), block.data(), mask.data(),
                            CopyRect{128, 0, 0, static_cast<std::uint32_t>(s.width),
                                     static_cast<std::uint32_t>(s.height), kWidth, static_cast<std::uint32_t>(s.x),
                                     static_cast<std::uint32_t>(s.y)},
                            kBlendMasks565, kHighlightTints565, false);
        });
}
BENCHMARK(BM_WaterFull)->ArgName("layer")->Arg(0)->Arg(1);

#undef R

// Each self-test driver at 2000 cases (the selector's golden count is 10 and
// its cases are large: 2000 of them all the same).
void BM_Driver(benchmark::State& state, const char* label) {
    // Has to come before the driver is called through the counter. Each run does it for itself, so
    // a single driver can be selected by a filter.
    Blit::InstallVerificationDrivers();
    const tdm::foundation::Counter* counter = tdm::foundation::FindCounter(label);
    for (auto _ : state) {
        // One iteration is the whole batch: a reported 30 ms means 15 microseconds a case.
        counter->driver(2000);
    }
}
// The second argument only names the run, as in BM_Driver/ui32; the third is the label by which
// the counter is found.
BENCHMARK_CAPTURE(BM_Driver, ui32, kCounterBlitUi32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Driver, depth, kCounterBlitDepth32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Driver, lit, kCounterBlitDepthLit32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Driver, ramp, kCounterBlitDepthRamp32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Driver, shadow, kCounterBlitShadow32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Driver, water, kCounterBlitWaterFull)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Driver, selector, kCounterBlitSelectorVerified)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Driver, extra, kCounterBlitActorSelect)->Unit(benchmark::kMillisecond);

}  // namespace
