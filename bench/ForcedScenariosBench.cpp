// One forced guest (every step of the forced scenarios, the checks on) on
// the s1 resort with 200 real guests, a bar, three bins and its sea and beach, beside one world
// tick of that resort in the same run.
//
// The reference is a tick as a headless run ticks the resort, one after
// another. A tick run straight after the forced guest finds the guests'
// cells, sprites and routes pushed out of the caches by the forced runs and
// costs more, from a tenth more on a quiet machine to three times as much on
// a loaded one, by how much the forced runs touched: the forced side
// therefore takes that tick too, so what forcing costs the next frame is
// counted as forcing, and the reference is the tick after it. The forced
// side costs the guest and one tick: the guest's own cost is one tick less.
#include <chrono>

#include <benchmark/benchmark.h>

#include "CompareWithReference.h"
#include "ResortGuests.h"
#include "building/Building.h"
#include "building/BuildingServices.h"
#include "building/Scenery.h"
#include "building/fakes/InstantBuilders.h"
#include "foundation/Log.h"
#include "guest/Guest.h"
#include "harness/model/ForcedScenarios.h"
#include "harness/model/GuestChecks.h"
#include "harness/model/ModelChecks.h"
#include "object/Manager.h"
#include "object/SpriteBankServices.h"
#include "object/fakes/FakeSprites.h"
#include "world/World.h"
#include "world/support/HeadlessWorld.h"

namespace {

namespace model = tdm::test::model;

// The hour the resort is ticked to before the timed loop, and the
// repetitions of every run: each run times the same 500 ticks of the same
// deterministic resort, from noon to about 14:40, while its bar is open (from
// 19:00 the fight steps take the ship stop for their bar, find no walkable
// cell round it, and a forced guest costs about 7% more; a tick's own cost
// changes little over the day).
constexpr float kSettledHour = 12.0f;
constexpr benchmark::IterationCount kRepetitions = 250;

void BM_ForcedGuestAgainstTick(benchmark::State& state) {
    // The guests' sprites and icons and the bins' sprites, outliving the world.
    tdm::object::fakes::FakeSpriteBank sprites;
    tdm::object::SetSpriteBankServices(&sprites);
    tdm::world::testing::HeadlessWorld headless;
    tdm::building::InstallBuildingClass();
    tdm::building::InstallSceneryClass();
    tdm::building::fakes::InstantBuilders builders;
    tdm::building::BuildingConstruction* previous = tdm::building::SetBuildingConstruction(&builders);
    tdm::world::World& world = ResortWithGuests(headless, 200);
    PlaceForcedScenarioFixtures(world);
    tdm::guest::Guest* guest = tdm::guest::AsGuest(world.objects()->guests().front());
    if (model::FindBuildingByQueueFlag(true) == nullptr || guest == nullptr) {
        state.SkipWithError("the resort has no building with a queue or no guest");
        headless.Destroy();
        tdm::building::SetBuildingConstruction(previous);
        tdm::object::SetSpriteBankServices(nullptr);
        return;
    }
    while (world.clock.game_day == 0 && world.clock.day_time < kSettledHour) {
        world.Update();
    }
    (void)model::InstallAutotestHooks();
    model::SetModelChecksEnabled(true);
    using Clock = std::chrono::steady_clock;
    Clock::duration forced{};
    Clock::duration tick_after{};
    CompareWithReference(
        state,
        [&] {
            const Clock::time_point start = Clock::now();
            model::ForceGuestScenarios(*guest);
            const Clock::time_point middle = Clock::now();
            world.Update();
            forced += middle - start;
            tick_after += Clock::now() - middle;
            return guest->state;
        },
        [&] {
            world.Update();
            return world.clock.game_time;
        },
        41.0, "one forced guest and the tick after it within 41 ticks (the guest within 40)");
    model::SetModelChecksEnabled(false);
    const double calls = static_cast<double>(state.iterations());
    state.counters["forced_us"] = std::chrono::duration<double, std::micro>(forced).count() / calls;
    state.counters["tick_after_forced_us"] =
        std::chrono::duration<double, std::micro>(tick_after).count() / calls;
    headless.Destroy();
    tdm::building::SetBuildingConstruction(previous);
    tdm::object::SetSpriteBankServices(nullptr);
}
BENCHMARK(BM_ForcedGuestAgainstTick)->Unit(benchmark::kMillisecond)->Iterations(kRepetitions);

}  // namespace
