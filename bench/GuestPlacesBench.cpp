// The beach search of a guest who wants to sunbathe: the nearest cell over a
// wide beach of 4,000 cells and a free cell drawn near it, and the same on a
// beach whose cells are never free all round (a thousand draws, then the
// nearest cell).
#include <benchmark/benchmark.h>

#include "guest/Guest.h"
#include "guest/GuestPlaces.h"
#include "guest/fakes/GuestPlacesWorld.h"

namespace {

void RunBeach(benchmark::State& state, char ground) {
    using namespace tdm;
    guest::fakes::GuestPlacesWorld world('g');
    // 100 columns by 40 rows of beach; on the crowded beach every other row is shoreline.
    for (std::uint32_t row = 40; row < 80; ++row) {
        for (std::uint32_t column = 14; column < 114; ++column) {
            world.map.Set({column, row}, ground == 'b' && row % 2 == 0 ? 'b' : 's');
        }
    }
    world.map.grid->AddBeachArea(world.map.Area("sb"));
    guest::Guest& guest = world.Make("m025", {64, 60});
    for (auto _ : state) {
        benchmark::DoNotOptimize(guest.FindSunbathePoint());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FindSunbathePointOnAWideBeach(benchmark::State& state) { RunBeach(state, 's'); }
void BM_FindSunbathePointOnACrowdedBeach(benchmark::State& state) { RunBeach(state, 'b'); }
BENCHMARK(BM_FindSunbathePointOnAWideBeach)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindSunbathePointOnACrowdedBeach)->Unit(benchmark::kMicrosecond);

}  // namespace
