// One corner-to-corner land route through a serpentine maze on the full
// 128 x 128 island: walls two columns thick every six columns, each with a gap
// at the far end from the last, so the route must sweep the whole island.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "object/Grid.h"
#include "object/RouteFinder.h"
#include "object/TileFlags.h"

namespace {

using namespace tdm::object;

void BuildMaze(Grid& grid) {
    for (std::uint32_t column = 0; column < grid.width(); ++column) {
        for (std::uint32_t row = 0; row < grid.height(); ++row) {
            const bool ring = column == 0 || row == 0 || column == grid.width() - 1 || row == grid.height() - 1;
            const std::uint32_t wall = column / 6;
            const bool in_wall = column % 6 == 3 || column % 6 == 4;
            const bool gap = wall % 2 == 0 ? row >= 123 : row <= 4;
            const bool blocked = ring || (in_wall && !gap);
            grid.CellAt(column, row).flags = tile_flags::kGrassWord | (blocked ? tile_flags::kBlocked : 0);
        }
    }
}

void BM_CornerToCornerMazeRoute(benchmark::State& state) {
    Grid grid(kGridColumns, kGridRows, kGridCellSize);
    BuildMaze(grid);
    RouteFinder finder(grid);
    std::size_t steps = 0;
    for (auto _ : state) {
        bool success = true;
        auto holder = finder.FindLandRoute(2, 2, 125, 125, success, false);
        if (holder == nullptr) {
            state.SkipWithError("the maze has no route");
            return;
        }
        steps = holder->route->steps.size();
        benchmark::DoNotOptimize(holder);
    }
    state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_CornerToCornerMazeRoute)->Unit(benchmark::kMicrosecond);

}  // namespace
