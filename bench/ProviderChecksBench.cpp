// The forced provider cases on the s1 resort with 200 real guests, with
// both provider observers installed, beside one world tick of that resort
// in the same run.
#include <benchmark/benchmark.h>

#include "CompareWithReference.h"
#include "ResortGuests.h"
#include "building/Building.h"
#include "building/Providers.h"
#include "foundation/Log.h"
#include "harness/model/ProviderChecks.h"
#include "object/Manager.h"
#include "world/World.h"
#include "world/support/HeadlessWorld.h"

namespace {

namespace model = tdm::test::model;

void BM_ProviderForceAgainstTick(benchmark::State& state) {
    tdm::world::testing::HeadlessWorld headless;
    // Real buildings and the world's provider table, which the stand-ins lack.
    tdm::building::InstallBuildingClass();
    tdm::building::Providers::Install();
    tdm::world::World& world = ResortWithGuests(headless, 200);
    auto* providers = dynamic_cast<tdm::building::Providers*>(world.providers());
    const tdm::object::Manager* objects = world.objects();
    if (providers == nullptr || objects == nullptr || objects->guests().empty()) {
        state.SkipWithError("the resort has no providers or no guests");
        return;
    }
    model::InstallProviderChecks();
    const std::int32_t guest = objects->guests().front()->id;
    CompareWithReference(
        state,
        [&] {
            model::RunProviderCases(*providers, guest);
            return model::ProviderCases().ranking;
        },
        [&] {
            world.Update();
            return world.clock.game_time;
        },
        2.0, "provider-force within 2 ticks of the resort with 200 guests");
    tdm::building::Providers::SetFindProviderHook(nullptr);
    tdm::building::SetProviderScoreHook(nullptr);
    // Two ranked searches per run when the cases reached their end (the
    // runs that sized the batches count too, so a little above 2).
    state.counters["ranked_per_run"] =
        static_cast<double>(model::ProviderCases().ranking) / static_cast<double>(state.iterations());
    state.counters["bad"] = model::ProviderSearchStats().bad + model::ProviderScoreStats().bad;
}
BENCHMARK(BM_ProviderForceAgainstTick)->Unit(benchmark::kMicrosecond);

}  // namespace
