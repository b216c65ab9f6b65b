// Building the fixture scenario s1, whose world script is 145,489 characters
// long, from the pack to a started world, and tearing it down again.
#include <benchmark/benchmark.h>

#include "world/World.h"
#include "world/support/HeadlessWorld.h"

namespace {

void BM_BuildScenarioWorld(benchmark::State& state) {
    tdm::world::testing::HeadlessWorld headless;
    for (auto _ : state) {
        tdm::world::World& world = headless.Build("s1");
        benchmark::DoNotOptimize(world.objects());
        headless.Destroy();
    }
}
BENCHMARK(BM_BuildScenarioWorld)->Unit(benchmark::kMillisecond);

}  // namespace
