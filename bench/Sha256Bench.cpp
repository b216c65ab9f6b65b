// Throughput of the SHA-256 digest over a large buffer, reported as bytes per
// second (pack hashing runs over hundreds of megabytes at import).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "foundation/Sha256.h"

namespace {

void BM_Sha256Throughput(benchmark::State& state) {
    constexpr std::size_t kSize = 64u * 1024u * 1024u;
    std::vector<std::uint8_t> bytes(kSize);
    std::mt19937 random(7);
    for (std::uint8_t& byte : bytes) {
        byte = static_cast<std::uint8_t>(random());
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(tdm::foundation::Sha256Hex(bytes));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kSize));
}
BENCHMARK(BM_Sha256Throughput)->Unit(benchmark::kMillisecond);

}  // namespace
