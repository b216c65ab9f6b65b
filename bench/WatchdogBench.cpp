// The sampling profiler's cost to the thread it samples: a CPU loop with the
// profiler running beside the same loop without it, in the thread's own
// processor time (target 1.05 x); and
// WritePng16 of an 800 x 600 frame beside a memcpy of its raw rows (target
// 4 x).
#include <chrono>
#include <ctime>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "CompareWithReference.h"
#include "harness/runner/Profiler.h"
#include "image/WritePng16.h"

namespace {

// The calling thread's processor time: what sampling costs the sampled
// thread (its stops included), without the time other programs take.
struct ThreadClock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<ThreadClock>;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec));
    }
};

__attribute__((noinline)) std::uint64_t CpuLoop(std::uint64_t seed) {
    std::uint64_t x = seed;
    for (int i = 0; i < 4'000'000; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
    }
    return x;
}

void BM_ProfiledLoopBesideUnprofiled(benchmark::State& state) {
    using Clock = ThreadClock;
    Clock::duration plain{};
    Clock::duration profiled{};
    std::uint64_t seed = 1;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(seed = CpuLoop(seed));
        plain += Clock::now() - start;
        state.PauseTiming();
        tdm::test::ProfileCommand("profile", {"on"});
        state.ResumeTiming();
        start = Clock::now();
        benchmark::DoNotOptimize(seed = CpuLoop(seed));
        profiled += Clock::now() - start;
        state.PauseTiming();
        tdm::test::ProfileCommand("profile", {"off", "0"});
        state.ResumeTiming();
    }
    const double ratio = std::chrono::duration<double>(profiled) / std::chrono::duration<double>(plain);
    const double calls = static_cast<double>(state.iterations());
    state.counters["plain_ms"] = std::chrono::duration<double, std::milli>(plain).count() / calls;
    state.counters["profiled_ms"] = std::chrono::duration<double, std::milli>(profiled).count() / calls;
    state.counters["ratio"] = ratio;
    state.counters["target_ratio"] = 1.05;
    state.SetLabel(std::string(ratio <= 1.05 ? "meets" : "MISSES") + " target: profiled loop within 1.05 x");
}
BENCHMARK(BM_ProfiledLoopBesideUnprofiled)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_WritePng16BesideMemcpy(benchmark::State& state) {
    constexpr int kWidth = 800;
    constexpr int kHeight = 600;
    std::vector<std::uint16_t> frame(static_cast<std::size_t>(kWidth) * kHeight);
    std::mt19937 random(7);
    for (auto& p : frame) {
        p = static_cast<std::uint16_t>(random());
    }
    // The raw rows the file holds: a filter byte and three bytes a pixel.
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(kHeight) * (1 + kWidth * 3), 0x5A);
    std::vector<std::uint8_t> copy(rows.size());
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "tdm-bench-watch-frame.png";
    CompareWithReference(
        state, [&] { return tdm::image::WritePng16(path, frame.data(), kWidth, kHeight, kWidth); },
        [&] {
            std::memcpy(copy.data(), rows.data(), rows.size());
            benchmark::ClobberMemory();
            return copy[rows.size() / 2];
        },
        4.0, "WritePng16 within 4 x a memcpy of its raw rows");
    std::filesystem::remove(path);
}
BENCHMARK(BM_WritePng16BesideMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace
