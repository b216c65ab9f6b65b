// The site steps: a snapshot of what a step may change, the step, and the
// write-back of what it changed; the finishing steps of a construction and
// of a demolition.
#include <cstring>

#include "building/Building.h"
#include "content/BuildingDefinition.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "staff/ConstructionManager.h"
#include "staff/ConstructionManager_internal.h"
#include "world/World.h"

namespace tdm::staff {

namespace {

using namespace construction_detail;

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

SiteSnapshot TakeSnapshot(const world::World* world, const building::Building& building,
                          const ConstructionJob* job) {
    SiteSnapshot snapshot;
    if (world != nullptr) {
        if (const world::Player* player = world->player(); player != nullptr) {
            snapshot.cash = player->cash;
        }
        snapshot.income_today = world->finances.income_today;
        snapshot.demolition_income_today = world->finances.demolition_income_today;
    }
    snapshot.last_hoarding_time = building.last_hoarding_time;
    snapshot.hoarding_count = job != nullptr ? static_cast<std::int32_t>(job->hoardings.size()) : 0;
    snapshot.waiting_for_death = building.waiting_for_death;
    return snapshot;
}

// Writes back only what the step changed, so that anything else that moved
// the same values meanwhile (a hoarding piece's creation) keeps its change.
void WriteBack(world::World* world, building::Building& building, const SiteSnapshot& before,
               const SiteSnapshot& after) {
    if (world != nullptr) {
        if (world::Player* player = world->player(); player != nullptr && !SameBits(before.cash, after.cash)) {
            player->cash = after.cash;
        }
        if (!SameBits(before.income_today, after.income_today)) {
            world->finances.income_today = after.income_today;
        }
        if (!SameBits(before.demolition_income_today, after.demolition_income_today)) {
            world->finances.demolition_income_today = after.demolition_income_today;
        }
    }
    if (!SameBits(before.last_hoarding_time, after.last_hoarding_time)) {
        building.last_hoarding_time = after.last_hoarding_time;
    }
    if (before.waiting_for_death != after.waiting_for_death) {
        building.waiting_for_death = after.waiting_for_death;
    }
}

}  // namespace

void ConstructionManager::RunSiteStep(std::int32_t building_id, SiteStep step) {
    building::Building* building = FindBuilding(building_id);
    const content::BuildingDefinition* definition = DefinitionOf(building);
    if (definition == nullptr) {
        return;
    }
    world::World* world = game::GetWorld();
    const SiteSnapshot before = TakeSnapshot(world, *building, FindJob(building_id));
    SiteSnapshot snapshot = before;
    const SiteContext site{*building, *definition, snapshot};
    switch (step) {
    case SiteStep::kFinishConstruction: FinishConstructionStep(site); break;
    case SiteStep::kFinishDemolition: {
        FinishDemolitionStep(site);
        // The job goes, and the builders are shared out again, once the
        // refund and the death mark are in place.
        WriteBack(world, *building, before, snapshot);
        RemoveJob(building_id);
        AssignBuilders();
        return;
    }
    case SiteStep::kPlaceNextHoarding: PlaceNextHoardingStep(site); break;
    }
    WriteBack(world, *building, before, snapshot);
    if (step == SiteStep::kFinishConstruction) {
        RemoveJob(building_id);
        AssignBuilders();
    }
}

void ConstructionManager::FinishConstructionStep(const SiteContext& site) {
    StampFootprint(site.building.GetTile(), 1, 2, site.building.id);
}

void ConstructionManager::FinishDemolitionStep(const SiteContext& site) {
    ClearSite(site.building.id);
    StampFootprint(site.building.GetTile(), 1, 3, site.building.id);
    const double refund = static_cast<double>(site.definition.refund);
    site.snapshot.cash = static_cast<float>(static_cast<double>(site.snapshot.cash) + refund);
    // Signed, as the cash takes it: a negative refund is a cost, not four
    // billion of income.
    site.snapshot.demolition_income_today =
        static_cast<float>(static_cast<double>(site.snapshot.demolition_income_today) + refund);
    site.snapshot.waiting_for_death = true;
}

void ConstructionManager::PlaceNextHoarding(std::int32_t building) {
    ConstructionManagerCounter().Bump();
    RunSiteStep(building, SiteStep::kPlaceNextHoarding);
}

}  // namespace tdm::staff
