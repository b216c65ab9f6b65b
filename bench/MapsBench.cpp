// The map conversion's hot paths: decoding compressed map blocks (bytes of
// output per second), and the whole maps step on the eight-map fixture
// installation on one and on eight worker threads.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "convert/MapConversion.h"
#include "convert/MapLayers.h"
#include "convert/source/DirectorySource.h"
#include "foundation/SchemaSet.h"
#include "convert/maps/MapDecoders.h"
#include "CountingSink.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A block mixing literal runs and copies of every form, as a map tile does.
Bytes Block(std::uint32_t seed) {
    Bytes out = {0x10, 0xFB, 0x01, 0x00, 0x00};
    std::size_t produced = 0;
    while (produced + 112 + 1028 <= 65536) {
        out.push_back(0xFB);  // 112 literals
        for (int i = 0; i < 112; ++i) {
            seed = seed * 1103515245u + 12345u;
            out.push_back(static_cast<std::uint8_t>(seed >> 16));
        }
        produced += 112;
        // A four-byte copy of 1028 at distance 100, then two-byte copies.
        out.insert(out.end(), {0xCC, 0x00, 99, 0xFF});
        produced += 1028;
        for (int i = 0; i < 4 && produced + 10 <= 65536 - 112; ++i) {
            out.insert(out.end(), {0x1C, 7});  // count 10, distance 8
            produced += 10;
        }
    }
    while (produced + 4 <= 65536) {
        const std::size_t n = std::min<std::size_t>(112, (65536 - produced) / 4 * 4);
        out.push_back(static_cast<std::uint8_t>(0xE0 | ((n - 4) >> 2)));
        out.insert(out.end(), n, 0x5A);
        produced += n;
    }
    out.push_back(0xFC);
    return out;
}

void BM_DecodeRefPackBlock(benchmark::State& state) {
    const Bytes block = Block(1);
    std::vector<std::uint16_t> words;
    std::string error;
    for (auto _ : state) {
        if (!tdm::convert::maps::DecodeRefPackBlock(block, words, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(words.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 65536);
}
BENCHMARK(BM_DecodeRefPackBlock);

// The whole maps step on the fixture generator's eight-map installation
// (--large), into a sink that keeps only the byte count; no stamp is ever
// current there, so every iteration converts everything.
void BM_ConvertLargeInstallation(benchmark::State& state) {
    const auto source = tdm::convert::OpenDirectorySource(TDM_MAPS_BENCH_INSTALLATION);
    tdm::json_schema::Registry registry;
    std::string error;
    if (!registry.AddEmbeddedSchemas(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    int count = 0;
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        tdm::bench::CountingSink sink;
        count = 0;
        if (!tdm::convert::maps::ConvertMaps(*source, sink, registry, count, error, {}, nullptr,
                                             static_cast<int>(state.range(0)), nullptr)) {
            state.SkipWithError(error.c_str());
            return;
        }
        bytes = sink.bytes_;
    }
    state.counters["files"] = static_cast<double>(count);
    state.counters["bytes_written"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ConvertLargeInstallation)->Arg(1)->Arg(8)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
