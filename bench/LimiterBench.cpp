// The frame limiter on SDL's clock: 300 frames at 60 fps with an empty draw.
// The achieved rate ("fps") should lie within 2 % of 60 ("off_percent").
#include <cmath>
#include <cstdint>

#include <benchmark/benchmark.h>

#include "render/FrameLimiter.h"

namespace {

void Draw(void*) {}

void LimiterAt60Fps(benchmark::State& state) {
    tdm::render::LimiterClock& clock = tdm::render::SdlClock();
    constexpr int kFrames = 300;
    double fps = 0.0;
    for (auto _ : state) {
        tdm::render::FrameLimiter limiter(clock, 60, false);
        limiter.Frame(&Draw, nullptr);  // the schedule starts with the first frame
        const std::uint64_t start = clock.NowNs();
        for (int i = 0; i < kFrames; ++i) {
            limiter.Frame(&Draw, nullptr);
        }
        const std::uint64_t elapsed = clock.NowNs() - start;
        fps = kFrames * 1e9 / static_cast<double>(elapsed);
    }
    state.counters["fps"] = fps;
    state.counters["off_percent"] = std::abs(fps - 60.0) / 60.0 * 100.0;
}
BENCHMARK(LimiterAt60Fps)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
