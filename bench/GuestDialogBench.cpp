// The guest dialog's texts: every guest variable read once, for a guest at a
// building, in the guests' test world. Target: under 50 us for the 53 reads.
#include <array>

#include <benchmark/benchmark.h>

#include "guest/Guest.h"
#include "guest/fakes/GuestBuildings.h"
#include "guest/fakes/GuestFakes.h"
#include "object/Base.h"

namespace {

void BM_EveryGuestVariableOnce(benchmark::State& state) {
    using namespace tdm;
    guest::fakes::GuestTestWorld world;
    guest::fakes::BuildingScope buildings;
    building::Building& bar = guest::fakes::BuildingScope::Add(*world.objects, "bar");
    guest::Guest& guest = world.Make("f026");
    guest.state = 14;
    guest.current = bar.id;
    guest.desired_commodity_slot = 1;
    guest.best = 3;
    guest.best_type = 0;
    guest.thoughts = {1, 2, 3};
    std::array<char16_t, object::kVariableTextCapacity> text{};
    for (auto _ : state) {
        for (const char* name : guest::Guest::DialogVariableNames()) {
            guest.GetVariableText(name, text.data());
            benchmark::DoNotOptimize(text.data());
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(guest::Guest::DialogVariableNames().size()));
}
BENCHMARK(BM_EveryGuestVariableOnce)->Unit(benchmark::kMicrosecond);

}  // namespace
