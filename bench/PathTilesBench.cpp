// Redrawing the whole island's path tiles, as a saved world's load does, with
// a path network on every fourth row and column and 5,000 scenery objects
// burned into the cache, so every redrawn tile tests them all for overlap.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "content/scenario/MapDocuments.h"
#include "object/Grid.h"
#include "object/PathTiles.h"
#include "object/TileFlags.h"
#include "object/fakes/FakeMapView.h"
#include "object/fakes/FakeScenery.h"
#include "object/fakes/FakeSprites.h"

namespace {

using namespace tdm::object;

void BM_RedrawAllWith5000Scenery(benchmark::State& state) {
    tdm::content::SetPackRootDirectory(TDM_PATH_TILES_BENCH_PACK);
    Grid grid(kGridColumns, kGridRows, kGridCellSize);
    for (std::uint32_t column = 1; column < kGridColumns; ++column) {
        for (std::uint32_t row = 1; row < kGridRows; ++row) {
            const bool path = column % 4 == 0 || row % 4 == 0;
            grid.CellAt(column, row).flags = tile_flags::kGrassWord | (path ? tile_flags::kPath : 0x1000u);
        }
    }
    fakes::FakeMapView view;
    view.scroll_offset = {100, 100};
    fakes::FakeSpriteBank bank;
    SetSpriteBankServices(&bank);
    fakes::FakeScenery scenery;
    SpriteInstance* palm = bank.NewInstance("Palm");
    std::mt19937 random(5);
    std::uniform_int_distribution<std::int32_t> x(0, 4096);
    std::uniform_int_distribution<std::int32_t> y(0, 4096);
    for (int i = 0; i < 5000; ++i) {
        const std::int32_t left = x(random);
        const std::int32_t top = y(random);
        scenery.standing.push_back({{left, top, left + 40, top + 60}, palm, {0, 0, 0}});
    }
    auto tiles = PathTiles::Create(std::nullopt, std::nullopt);
    for (auto _ : state) {
        bank.burns.clear();
        tiles->RedrawAll();
        benchmark::DoNotOptimize(bank.burns.data());
    }
    state.counters["burns"] = static_cast<double>(bank.burns.size());
    tiles.reset();
    bank.ReleaseInstance(palm);
    SetSpriteBankServices(nullptr);
}
BENCHMARK(BM_RedrawAllWith5000Scenery)->Unit(benchmark::kMillisecond);

}  // namespace
