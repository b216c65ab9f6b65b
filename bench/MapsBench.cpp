// The map conversion's hot paths: decoding compressed map blocks (bytes of
// output per second), and the colour/depth layers of several maps converted
// on one and on eight worker threads.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "convert/ConversionUnits.h"
#include "convert/MapLayers.h"
#include "convert/maps/MapDecoders.h"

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

class MemorySource final : public tdm::convert::ByteSource {
public:
    std::map<std::string, Bytes> files;

    std::optional<std::vector<Entry>> List(std::string_view path) const override {
        std::vector<Entry> entries;
        const std::string prefix = path.empty() ? std::string() : std::string(path) + "/";
        for (const auto& [name, bytes] : files) {
            if (name.starts_with(prefix)) {
                const std::string rest = name.substr(prefix.size());
                const std::size_t slash = rest.find('/');
                Entry entry{rest.substr(0, slash), slash != std::string::npos};
                if (std::none_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == entry.name; })) {
                    entries.push_back(entry);
                }
            }
        }
        return entries;
    }
    std::optional<std::uint64_t> Stat(std::string_view path) const override {
        const auto found = files.find(std::string(path));
        return found == files.end() ? std::nullopt : std::optional<std::uint64_t>(found->second.size());
    }
    bool Read(std::string_view path, std::uint64_t offset, std::span<std::uint8_t> bytes) const override {
        const auto found = files.find(std::string(path));
        if (found == files.end() || offset + bytes.size() > found->second.size()) return false;
        std::copy_n(found->second.begin() + static_cast<std::ptrdiff_t>(offset), bytes.size(), bytes.begin());
        return true;
    }
};

Bytes Biz(std::uint32_t seed) {
    Bytes out(8192, 0);
    for (std::uint32_t b = 0; b < 1024; ++b) {
        const Bytes block = Block(seed + b % 16);
        for (int i = 0; i < 4; ++i) {
            out[b * 4 + i] = static_cast<std::uint8_t>(out.size() >> (8 * i));
            out[4096 + b * 4 + i] = static_cast<std::uint8_t>(block.size() >> (8 * i));
        }
        out.insert(out.end(), block.begin(), block.end());
    }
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

// Eight maps' colour and depth layers, in unit order, within the map budget.
void BM_ColorDepthLayers(benchmark::State& state) {
    MemorySource source;
    constexpr int kMaps = 8;
    for (int m = 0; m < kMaps; ++m) source.files["map" + std::to_string(m) + ".biz"] = Biz(static_cast<std::uint32_t>(m));
    const int jobs = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::size_t bytes = 0;
        const bool ok = tdm::convert::RunConversionUnits<tdm::convert::ConversionUnitResult>(
            kMaps, jobs, tdm::convert::kMapImageUnitBudget, [](std::uint64_t) { return std::uint64_t{268435456}; },
            [&](std::uint64_t m) {
                return tdm::convert::maps::ConvertColorDepthLayers(source, "map" + std::to_string(m) + ".biz", "m/");
            },
            [&](std::uint64_t, tdm::convert::ConversionUnitResult& result) {
                for (const auto& file : result.files) bytes += file.bytes.size();
                return result.error.empty();
            });
        if (!ok) state.SkipWithError("a map failed");
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ColorDepthLayers)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
