// The renderer's world present at 1920 x 1080 beside a memcpy of as many
// bytes as it writes into the back buffer, in the same run: the present
// should stay within 2x of the copy at zoom levels 1 and 2 and at level 0.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include <benchmark/benchmark.h>

#include "render/Renderer.h"

namespace {

constexpr std::int32_t kWidth = 1920;
constexpr std::int32_t kHeight = 1080;

// The renderer constructed once in the generated game directory, with a
// world of varied colours and depths.
tdm::render::Renderer& BenchRenderer() {
    static tdm::render::Renderer* renderer = [] {
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(std::filesystem::path(TDM_RENDER_BENCH_PACK) / "game");
        auto* r = new tdm::render::Renderer;
        r->Construct(nullptr, kWidth, kHeight, 1);
        std::filesystem::current_path(previous);
        std::uint32_t seed = 47;
        for (std::uint32_t& entry : r->worldBuffer) {
            seed = seed * 1664525u + 1013904223u;
            entry = seed;
        }
        return r;
    }();
    return *renderer;
}

// The rows the present writes: all but the GUI panel's.
std::size_t PresentBytes(const tdm::render::Renderer& r) {
    return static_cast<std::size_t>(r.height - r.panelHeight) * static_cast<std::size_t>(r.width) * 2;
}

void PresentWorld(benchmark::State& state) {
    tdm::render::Renderer& renderer = BenchRenderer();
    renderer.SetZoom(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state) {
        renderer.PresentWorld();
        benchmark::DoNotOptimize(renderer.Surface(0)->pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(PresentBytes(renderer)));
}
BENCHMARK(PresentWorld)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// memcpy of the same byte count between two buffers of that size.
void MemcpyOfThePresent(benchmark::State& state) {
    const std::size_t bytes = PresentBytes(BenchRenderer());
    std::vector<std::uint8_t> from(bytes, 0x5A);
    std::vector<std::uint8_t> to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}
BENCHMARK(MemcpyOfThePresent)->Unit(benchmark::kMicrosecond);

}  // namespace
