// The construction manager's registrations: its factory in the world's part
// table, the buildings' construction interface and the builders' roll, both
// forwarding to the manager of the game context's world.
#include <utility>

#include "building/BuildingServices.h"
#include "staff/ConstructionManager.h"
#include "staff/StaffServices.h"
#include "world/WorldParts.h"

namespace tdm::staff {

namespace {

// Lets the rest of the program reach construction without holding a manager. Two stateless
// adapters ask ConstructionManager::Get() on every call and forward to whatever it returns,
// answering with a neutral value when it is null. Install puts the factory and the adapters'
// addresses into registration slots, and Uninstall empties just those slots that still hold them.
// The redraw pointer kept here is a slot of the same kind, which StartDemolition reads.
SiteRedraw* g_site_redraw = nullptr;

// The world owns the manager through its base type, so Get has to cast it back. This function's
// address also identifies the registration when Uninstall compares it.
std::unique_ptr<world::WorldConstructionManager> MakeManager() { return std::make_unique<ConstructionManager>(); }

// Holds no manager pointer, so it stays valid when the world is replaced or absent. Without a
// manager, commands do nothing, counts and flags read 0 or false, and progress reads 1.
class ForBuildings final : public building::BuildingConstruction {
public:
    std::int32_t CountAvailableBuilders() const override {
        const ConstructionManager* manager = ConstructionManager::Get();
        return manager != nullptr ? manager->CountAvailableBuilders() : 0;
    }
    void StartConstruction(std::int32_t building) override {
        // The manager's bool is dropped here: a building without an object or definition opens no
        // job, and the caller is not told.
        if (ConstructionManager* manager = ConstructionManager::Get()) manager->StartConstruction(building);
    }
    void StartDemolition(std::int32_t building) override {
        if (ConstructionManager* manager = ConstructionManager::Get()) manager->StartDemolition(building);
    }
    void SetUpConstructionWork(std::int32_t building) override {
        // Runs the finishing step despite the method's name: the footprint is stamped, the job
        // removed and the builders shared out again.
        if (ConstructionManager* manager = ConstructionManager::Get()) manager->FinishConstruction(building);
    }
    void SetUpDemolitionWork(std::int32_t building) override {
        // Also a finishing step: it credits the refund, marks the building as waiting for death
        // and removes its job.
        if (ConstructionManager* manager = ConstructionManager::Get()) manager->FinishDemolition(building);
    }
    void PlaceNextHoarding(std::int32_t building) override {
        if (ConstructionManager* manager = ConstructionManager::Get()) manager->PlaceNextHoarding(building);
    }
    bool IsUnderConstruction(std::int32_t building) const override {
        const ConstructionManager* manager = ConstructionManager::Get();
        // The manager answers with exactly 1.0f or 0.0f, so comparing with zero loses nothing.
        return manager != nullptr && manager->IsUnderConstruction(building) != 0.0f;
    }
    bool IsUnderDemolition(std::int32_t building) const override {
        const ConstructionManager* manager = ConstructionManager::Get();
        return manager != nullptr && manager->IsUnderDemolition(building) != 0.0f;
    }
    bool IsJobStarted(std::int32_t building) const override {
        const ConstructionManager* manager = ConstructionManager::Get();
        return manager != nullptr && manager->IsJobStarted(building);
    }
    void SetJobStarted(std::int32_t building, bool started) override {
        if (ConstructionManager* manager = ConstructionManager::Get()) manager->SetJobStarted(building, started);
    }
    // The demolition's progress while the building's first job pulls it
    // down, else the construction's (1 without a job).
    float Progress(std::int32_t building) const override {
        const ConstructionManager* manager = ConstructionManager::Get();
        if (manager == nullptr) {
            return 1.0f;
        }
        const ConstructionJob* job = manager->FindJob(building);
        // Construction wins when both flags are set or neither is. If a demolition was opened
        // while an older construction job remains, FindJob returns the older one, so construction
        // progress is shown until that job is removed.
        return job != nullptr && !job->under_construction && job->under_demolition
                   ? manager->GetDemolitionProgress(building)
                   : manager->GetConstructionProgress(building);
    }
    float ConstructionProgress(std::int32_t building) const override {
        const ConstructionManager* manager = ConstructionManager::Get();
        return manager != nullptr ? manager->GetConstructionProgress(building) : 1.0f;
    }
    float DemolitionProgress(std::int32_t building) const override {
        const ConstructionManager* manager = ConstructionManager::Get();
        return manager != nullptr ? manager->GetDemolitionProgress(building) : 1.0f;
    }
};

class ForBuilders final : public BuilderRoll {
public:
    void RemoveBuilder(std::int32_t builder) override {
        if (ConstructionManager* manager = ConstructionManager::Get()) manager->RemoveBuilder(builder);
    }
    void AddBuilder(std::int32_t builder) override {
        if (ConstructionManager* manager = ConstructionManager::Get()) manager->AddBuilder(builder);
    }
    std::int32_t AssignBuilderManually(std::int32_t builder, std::int32_t building) override {
        ConstructionManager* manager = ConstructionManager::Get();
        // The same -1 stands for a refused order, so callers need no separate case for a missing
        // manager.
        return manager != nullptr ? manager->AssignBuilderManually(builder, building) : -1;
    }
    bool AssignBuilders() override {
        ConstructionManager* manager = ConstructionManager::Get();
        return manager != nullptr && manager->AssignBuilders();
    }
    bool BuilderFreeBuilderOfJob(std::int32_t builder) override {
        ConstructionManager* manager = ConstructionManager::Get();
        return manager != nullptr && manager->BuilderFreeBuilderOfJob(builder);
    }
};

// These have static storage because Install hands out their addresses, which must stay valid for
// as long as they are registered.
ForBuildings g_for_buildings;
ForBuilders g_for_builders;

}  // namespace

SiteRedraw* GetSiteRedraw() { return g_site_redraw; }
// Returns the previous redraw so that a caller can put it back later. The slot is a plain pointer
// and never deletes what it holds.
SiteRedraw* SetSiteRedraw(SiteRedraw* redraw) { return std::exchange(g_site_redraw, redraw); }

bool ConstructionManager::Install() {
    // The table is copied, changed in one field and set again, so the factories of the other world
    // parts survive.
    world::WorldPartFactories factories = world::GetWorldPartFactories();
    factories.construction_manager = &MakeManager;
    world::SetWorldPartFactories(factories);
    building::SetBuildingConstruction(&g_for_buildings);
    SetBuilderRoll(&g_for_builders);
    return true;
}

void ConstructionManager::Uninstall() {
    world::WorldPartFactories factories = world::GetWorldPartFactories();
    // Each slot is cleared only while it still holds this registration, so one installed later by
    // somebody else is left in place.
    if (factories.construction_manager == &MakeManager) {
        factories.construction_manager = nullptr;
        world::SetWorldPartFactories(factories);
    }
    if (building::GetBuildingConstruction() == &g_for_buildings) {
        building::SetBuildingConstruction(nullptr);
    }
    if (GetBuilderRoll() == &g_for_builders) {
        SetBuilderRoll(nullptr);
    }
}

}  // namespace tdm::staff
