// One forced guest (every step of the forced scenarios, the checks on) on
// the s1 resort with 200 real guests, a bar, three bins and its sea and beach, beside one world
// tick of that resort in the same run.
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
    (void)model::InstallAutotestHooks();
    model::SetModelChecksEnabled(true);
    CompareWithReference(
        state,
        [&] {
            model::ForceGuestScenarios(*guest);
            return guest->state;
        },
        [&] {
            world.Update();
            return world.clock.game_time;
        },
        40.0, "one forced guest within 40 ticks of the resort with 200 guests");
    model::SetModelChecksEnabled(false);
    headless.Destroy();
    tdm::building::SetBuildingConstruction(previous);
    tdm::object::SetSpriteBankServices(nullptr);
}
BENCHMARK(BM_ForcedGuestAgainstTick)->Unit(benchmark::kMillisecond);

}  // namespace
