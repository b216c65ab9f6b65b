// The vehicles' share of a tick and their water searches, in the vehicles'
// test world: 300 vehicles of every kind under way on open water (target: a
// tick of them under 0.5 ms), and 1,000 pedalo and fishing searches over a
// flooded island with scattered moored craft (target: under 1 ms).
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "building/Vehicle.h"
#include "building/VehicleGeometry.h"
#include "building/fakes/VehicleTestWorld.h"
#include "object/Grid.h"
#include "object/TileFlags.h"

namespace tdm::building {
namespace {

constexpr const char* kKeys[] = {"JETSKIVEHICLE", "SPDBOAT", "PEDALOE", "FISHBOAT", "BANANA", "BUS", "BOAT"};

void BM_VehicleTick300(benchmark::State& state) {
    fakes::VehicleTestWorld world;
    world.Flood();
    world.objects.world.delta_time = 1.0f / 60.0f;
    const object::Base& owner = world.Owner();
    std::vector<Vehicle*> vehicles;
    for (int i = 0; i < 300; ++i) {
        const float x = 400.0f + static_cast<float>((i * 37) % 3000);
        const float y = 400.0f + static_cast<float>((i * 53) % 7000);
        Vehicle& vehicle = world.Make(kKeys[i % 7], owner.id, {x, y, 0.0f}, i % 8);
        vehicle.AddGuest(world.Guest().id);
        vehicle.SetState(i % 3 == 0 ? vehicle_states::kDepart : vehicle_states::kRide);
        vehicle.MoveRequest(15, x + 500.0f, y + 300.0f);
        vehicles.push_back(&vehicle);
    }
    float now = 1.0f;
    for (auto _ : state) {
        now += 1.0f / 60.0f;
        world.objects.world.game_time = now;
        for (Vehicle* vehicle : vehicles) {
            vehicle->Update();
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_VehicleTick300)->Unit(benchmark::kMicrosecond);

void BM_WaterSearches1000(benchmark::State& state) {
    fakes::VehicleTestWorld world;
    world.Flood();
    object::Grid& grid = *world.objects.grid;
    for (std::uint32_t i = 0; i < 2000; ++i) {
        grid.CellAt((i * 29) % 128, (i * 61) % 128).flags |= object::tile_flags::kBuilding;
    }
    std::vector<object::TileCoord> starts;
    for (std::uint32_t i = 0; i < 500; ++i) {
        starts.push_back({(i * 13) % 120 + 4, (i * 71) % 120 + 4});
    }
    for (auto _ : state) {
        std::int32_t total = 0;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            total += SearchRoamTile(grid, starts[i], static_cast<std::int32_t>(i % 8)).steps;
            total += SearchFishingTile(grid, starts[i], static_cast<std::int32_t>((i + 3) % 8)).steps;
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_WaterSearches1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tdm::building
