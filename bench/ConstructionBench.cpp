// The construction manager's assignment run: 50 idle builders shared out over
// 40 open construction sites in the staff's test world (every builder and
// site a live object, each assignment a posted message), from a fresh roster
// each time. Target: under 20 us per run.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "building/Building.h"
#include "staff/ConstructionManager.h"
#include "staff/StaffKinds.h"
#include "staff/support/StaffWorld.h"
#include "world/World.h"

namespace {

void BM_AssignFiftyBuildersOverFortySites(benchmark::State& state) {
    using namespace tdm;
    staff::testing::StaffWorld world("s1");
    auto owned = std::make_unique<staff::ConstructionManager>();
    staff::ConstructionManager& manager = *owned;
    world.world().ReplacePart(world::kPartConstruction, static_cast<world::WorldConstructionManager*>(owned.release()));
    building::Building& home = world.MakeBuilding("builders_yard");
    home.open_status = building::kOpen;
    for (int i = 0; i < 50; ++i) {
        staff::Staff* builder =
            world.Hire(staff::kBuilderClass, "builder", 100.0f + i, 200.0f + i, 0.0f, home.id, i % 10);
        builder->SetShift(0, 24);
        manager.builders[static_cast<std::size_t>(i)] = {builder->id, 0, 0, staff::kNoBuilding, false};
    }
    manager.builder_count = 50;
    for (int i = 0; i < 40; ++i) {
        building::Building& site = world.MakeBuilding(i % 2 == 0 ? "site_shed" : "site_pier");
        manager.OpenJob(site.id, staff::JobParametersOf(*site.definition)).under_construction = true;
    }
    manager.constructions = 40;
    for (auto _ : state) {
        for (auto& job : manager.jobs) job->builders = 0;
        for (staff::BuilderEntry& entry : manager.builders) entry.building = staff::kNoBuilding;
        staff::testing::HeldMessages().clear();
        benchmark::DoNotOptimize(manager.AssignBuilders());
    }
    if (staff::testing::HeldMessages().size() != 50) {
        state.SkipWithError("the run did not place every builder");
    }
}
BENCHMARK(BM_AssignFiftyBuildersOverFortySites)->Unit(benchmark::kMicrosecond);

}  // namespace
