// One forced guest (every step of the forced scenarios, the checks on) on
// the s1 resort with 200 real guests, a bar and three bins, beside one world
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
#include "world/World.h"
#include "world/WorldCreation.h"
#include "world/support/HeadlessWorld.h"

namespace {

namespace model = tdm::test::model;

void Place(tdm::world::World& world, std::int32_t kind, const void* payload) {
    tdm::object::Message message;
    message.sender = -1;
    message.receiver = tdm::object::kWorldId;
    message.data = kind;
    world.PostPlaceCommand(message, payload);
}

void BM_ForcedGuestAgainstTick(benchmark::State& state) {
    tdm::world::testing::HeadlessWorld headless;
    tdm::building::InstallBuildingClass();
    tdm::building::InstallSceneryClass();
    tdm::building::fakes::InstantBuilders builders;
    tdm::building::BuildingConstruction* previous = tdm::building::SetBuildingConstruction(&builders);
    tdm::world::World& world = ResortWithGuests(headless, 200);
    tdm::world::BuildingCreation bar;
    tdm::world::CopyCreationText(bar.key, sizeof bar.key, "bar");
    bar.column = 50;
    bar.row = 56;
    Place(world, tdm::object::kBuildingClass, &bar);
    for (std::int32_t i = 0; i < 3; ++i) {
        tdm::world::SceneryCreation bin;
        tdm::world::CopyCreationText(bin.type_key, sizeof bin.type_key, "bin");
        tdm::world::CopyCreationText(bin.name, sizeof bin.name, "Bin");
        bin.column = 30 + 2 * i;
        bin.row = 30;
        Place(world, tdm::object::kSceneryClass, &bin);
    }
    tdm::guest::Guest* guest = tdm::guest::AsGuest(world.objects()->guests().front());
    if (model::FindBuildingByQueueFlag(true) == nullptr || guest == nullptr) {
        state.SkipWithError("the resort has no building with a queue or no guest");
        tdm::building::SetBuildingConstruction(previous);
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
}
BENCHMARK(BM_ForcedGuestAgainstTick)->Unit(benchmark::kMillisecond);

}  // namespace
