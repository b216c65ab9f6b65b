// One tick of the fixture scenario s1 holding 500 buildings (their power read
// through the building hooks) and 5,000 more objects, at a fixed 1/60 s and
// speed level 2.
#include <benchmark/benchmark.h>

#include <cstddef>

#include "content/WorldParams.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "world/World.h"
#include "world/fakes/FakeBuildingPower.h"
#include "world/support/HeadlessWorld.h"

namespace {

void BM_TickScenarioWorld(benchmark::State& state) {
    tdm::world::testing::HeadlessWorld headless;
    tdm::world::World& world = headless.Build("s1");
    tdm::world::testing::ScopedFakeBuildingPower power;
    const auto& definitions = world.params()->buildings;
    // The scenario's own buildings count toward the 500 (the object manager's limit).
    for (std::size_t i = world.objects()->buildings().size(); i < tdm::object::kBuildingLimit; ++i) {
        tdm::object::Base* building =
            world.objects()->Create(definitions[i % definitions.size()].key.c_str(), tdm::object::kBuildingClass);
        building->SetType(tdm::object::kBuildingClass);
        power[*building].output = 10;
    }
    for (std::size_t i = 0; i < 5000; ++i) {
        const auto class_id = static_cast<std::uint8_t>(6 + i % 8);
        world.objects()->Create("object", class_id)->SetType(class_id);
    }
    world.SetGameSpeedLevel(2);
    for (auto _ : state) {
        world.Update();
        benchmark::DoNotOptimize(world.clock.game_time);
    }
}
BENCHMARK(BM_TickScenarioWorld)->Unit(benchmark::kMicrosecond);

}  // namespace
