// The guests' share of a tick: the update of 2,000 guests (each with its
// desire and opinion steps, as their script asks for every tick), in the
// guests' test world. Target: under 1 ms per tick.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "guest/Guest.h"
#include "guest/GuestHooks.h"
#include "guest/fakes/GuestFakes.h"

namespace {

void BM_TickOf2000Guests(benchmark::State& state) {
    using namespace tdm;
    guest::fakes::GuestTestWorld world;
    const char* keys[] = {"m025", "f026", "m074", "f075"};
    std::vector<std::unique_ptr<guest::Guest>> guests;
    for (int i = 0; i < 2000; ++i) {
        guests.push_back(std::make_unique<guest::Guest>(keys[i % 4]));
        guests.back()->id = 100000 + i;  // outside the manager: its own timers only
        guests.back()->state = 13;
    }
    world.world.clock.delta_time = 0.02f;
    float now = 0.0f;
    for (auto _ : state) {
        now += 0.02f;
        world.world.clock.game_time = now;
        for (auto it = guests.rbegin(); it != guests.rend(); ++it) {
            guest::Guest& guest = **it;
            guest.Update();
            guest::Hooks().update_desires(guest);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_TickOf2000Guests)->Unit(benchmark::kMicrosecond);

}  // namespace
