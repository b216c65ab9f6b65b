// The guest browser's happiness sort of 1,500 rows, on the standard path and
// on the NaN-tolerant merge, beside a memcpy of one 800 x 600 16-bit frame
// timed in the same loop: ours_us, memcpy_us and their ratio x_memcpy.
// Target: x_memcpy under 2.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "ui/widgets/GuiTableSort.h"

namespace {

constexpr std::size_t kGuests = 1500;
constexpr std::int32_t kHappinessKey = 1;

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void BM_GuestBrowserHappinessSort(benchmark::State& state) {
    const bool with_nan = state.range(0) != 0;
    std::mt19937 random(1500);
    std::uniform_real_distribution<float> happiness(0.0f, 1.0f);
    std::vector<float> values(kGuests);
    for (std::size_t i = 0; i < kGuests; ++i) {
        values[i] = with_nan && i % 10 == 3 ? std::nanf("") : happiness(random);
    }
    std::vector<std::uint16_t> from(800 * 600, 0x1234);
    std::vector<std::uint16_t> to(800 * 600);
    double ours = 0.0;
    double copied = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::size_t> order = tdm::ui::SortGuestValues(values, kHappinessKey, true);
        benchmark::DoNotOptimize(order.data());
        const auto sorted = std::chrono::steady_clock::now();
        std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint16_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        ours += Seconds(sorted - start);
        copied += Seconds(std::chrono::steady_clock::now() - sorted);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ours_us"] = 1e6 * ours / iterations;
    state.counters["memcpy_us"] = 1e6 * copied / iterations;
    state.counters["x_memcpy"] = copied > 0.0 ? ours / copied : 0.0;
    state.SetLabel("target: x_memcpy under 2");
}
BENCHMARK(BM_GuestBrowserHappinessSort)->ArgName("nan")->Arg(0)->Arg(1);

}  // namespace
