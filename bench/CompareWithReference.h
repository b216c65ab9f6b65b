// One benchmark run timing our code and its reference side by side, so the
// ratio against the target compares figures taken under the same load.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

// Times `ours` and `reference` one after the other in every iteration and
// reports both per call, ours / reference and the target ratio. Each returns
// what it made (a written tree, a dumped text, a parsed document), which is
// freed after the clock stopped, for both alike.
template <typename Ours, typename Reference>
void CompareWithReference(benchmark::State& state, Ours&& ours, Reference&& reference, double target,
                          std::string_view target_text) {
    using Clock = std::chrono::steady_clock;
    Clock::duration ours_time{};
    Clock::duration reference_time{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        auto our_result = ours();
        const Clock::time_point middle = Clock::now();
        auto reference_result = reference();
        const Clock::time_point end = Clock::now();
        benchmark::DoNotOptimize(our_result);
        benchmark::DoNotOptimize(reference_result);
        ours_time += middle - start;
        reference_time += end - middle;
        // Both results are freed here, outside the timed spans.
    }
    const double calls = static_cast<double>(state.iterations());
    const double ours_us = std::chrono::duration<double, std::micro>(ours_time).count() / calls;
    const double reference_us = std::chrono::duration<double, std::micro>(reference_time).count() / calls;
    const double ratio = reference_us > 0.0 ? ours_us / reference_us : 0.0;
    state.counters["ours_us"] = ours_us;
    state.counters["reference_us"] = reference_us;
    state.counters["ratio"] = ratio;
    state.counters["target_ratio"] = target;
    state.SetLabel(std::string(ratio <= target ? "meets" : "MISSES") + " target: " + std::string(target_text));
}
