// The time of one full catalogue read: ReadBuildingCatalog over a pack with
// every kind at its engine capacity (59 buildings, each with a 23 x 23
// footprint), written at build time by the fixture generator
// tests/fixtures/catalog_pack.py into the build tree. The read includes
// building the schema registry, parsing and validating all 336 entry
// documents and running every kind parser.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "content/CatalogReader.h"
#include "content/WorldParams.h"

namespace {

void BM_ReadBuildingCatalog(benchmark::State& state) {
    const std::filesystem::path pack_root(TDM_CATALOG_BENCH_PACK);
    std::string error;
    std::int32_t buildings = 0;
    for (auto _ : state) {
        tdm::content::WorldParams tables;
        if (!tdm::content::ReadBuildingCatalog(pack_root, tables, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        buildings = tables.building_count;
        benchmark::DoNotOptimize(tables.buildings.data());
    }
    state.counters["buildings"] = buildings;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadBuildingCatalog)->Unit(benchmark::kMillisecond);

}  // namespace
