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

}  // namespace
