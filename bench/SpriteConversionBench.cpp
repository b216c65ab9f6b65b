// The sprites step on an archive of several hundred sprites (the fixture
// generator's --large archive), at 1, 2 and 8 worker threads, into a sink that
// keeps only the byte count. Counters: sprites and bytes per run, and the
// largest single sprite's cost estimate (the most one unit holds in flight).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "convert/SpriteArchive.h"
#include "convert/source/DirectorySource.h"
#include "foundation/SchemaSet.h"
#include "CountingSink.h"

namespace {

using namespace tdm::convert;

void BM_ConvertLargeArchive(benchmark::State& state) {
    const auto source = OpenDirectorySource(TDM_SPRITE_ARCHIVE_BENCH);
    tdm::json_schema::Registry registry;
    std::string error;
    if (!registry.AddEmbeddedSchemas(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    SpriteArchive archive;
    SpriteHeader header;
    if (!OpenSpriteArchive(*source, archive, error) || !ParseSpriteHeader(archive.header_bytes, header, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::uint64_t largest = 0;
    for (const SpriteRecord& record : header.records) {
        largest = std::max(largest, SpriteConversionCost(record));
    }
    std::int64_t sprites = 0;
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        tdm::bench::CountingSink sink;
        SpriteConversionStats stats;
        stats.jobs = static_cast<int>(state.range(0));
        if (!archive.Convert(sink, registry, "", stats, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        sprites = stats.sprites;
        bytes = sink.bytes_;
    }
    state.counters["sprites"] = static_cast<double>(sprites);
    state.counters["bytes_written"] = static_cast<double>(bytes);
    state.counters["largest_unit_cost"] = static_cast<double>(largest);
}
BENCHMARK(BM_ConvertLargeArchive)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
