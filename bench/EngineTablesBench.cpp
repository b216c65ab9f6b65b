// The engine-table search over a section of 4 MiB of zeros: every 8 bytes are
// a valid unnamed record, so a search that read each candidate's run afresh
// would take time quadratic in the section size. Reported as bytes per second.
#include <benchmark/benchmark.h>

#include <string>

#include "convert/executable/EngineTables.h"
#include "convert/executable/TestPeImage.h"

namespace {

void BM_FindEngineTablesInZeros(benchmark::State& state) {
    constexpr std::size_t kSize = 4u * 1024u * 1024u;
    tdm::test::TableImageBuilder builder;
    builder.Zeros(kSize);
    std::string error;
    const std::optional<tdm::convert::PeImage> image = tdm::convert::ParsePeImage(builder.Build(), error);
    if (!image) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        tdm::convert::EngineTables tables;
        benchmark::DoNotOptimize(tdm::convert::FindEngineTables(*image, tables, error));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kSize));
}
BENCHMARK(BM_FindEngineTablesInZeros)->Unit(benchmark::kMillisecond);

// The search over one 200 KB stretch of stored bytes holding the tables,
// first as one section, then shared by 4,000 overlapping sections: the
// stored bytes are read once either way, so the two take about the same
// time. Argument: the number of sections over the stretch.
void BM_FindEngineTablesOverSharedBytes(benchmark::State& state) {
    tdm::test::TableImageBuilder builder;
    builder.Zeros(200 * 1024);
    builder.Table("STATE_", 135);
    builder.Table("MSG_", 108);
    std::string error;
    const std::optional<tdm::convert::PeImage> image =
        tdm::convert::ParsePeImage(builder.BuildWithCopiesOfData(static_cast<std::size_t>(state.range(0)), 0), error);
    if (!image) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        tdm::convert::EngineTables tables;
        benchmark::DoNotOptimize(tdm::convert::FindEngineTables(*image, tables, error));
    }
}
BENCHMARK(BM_FindEngineTablesOverSharedBytes)->Arg(2)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
