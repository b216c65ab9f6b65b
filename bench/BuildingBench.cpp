// The buildings' tick: one tick of 500 working buildings (bars, toilets,
// vehicle hires and stalls at noon, open), and one tick in which 200 open
// buildings close at the end of their hours while 1,500 guests hear of it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "building/Building.h"
#include "building/fakes/BuildingCatalog.h"
#include "building/fakes/FakeBuildingServices.h"
#include "content/WorldParams.h"
#include "object/Manager.h"
#include "object/fakes/ObjectWorld.h"

namespace {

using tdm::building::Building;

// A guest that only counts what it hears.
class CountingGuest : public tdm::object::Base {
public:
    explicit CountingGuest(const char* name) : Base(name) {}
    bool HasState(std::uint32_t) override { return true; }
    bool OnEnterState(std::uint32_t) override { return true; }
    bool OnExitState() override { return true; }
    bool Update() override { return true; }
    // Every message counts as handled, whatever it holds, so a guest's share of a closing tick is
    // little more than the delivery itself.
    bool ReceiveMessage(const tdm::object::Message&) override {
        ++heard;
        return true;
    }
    static std::unique_ptr<tdm::object::Base> Make(const char* name) { return std::make_unique<CountingGuest>(name); }

    std::int64_t heard = 0;
};

// The buildings' catalogue, the object world and the services' fakes,
// with the sound fakes' records kept from growing.
class BuildingWorld {
public:
    // The initialiser list makes the new catalogue current and keeps the one it replaces in
    // previous_, so that the destructor can put it back.
    BuildingWorld()
        : params_(tdm::building::fakes::MakeBuildingCatalog()),
          previous_(tdm::content::WorldParams::SetCurrent(params_.get())) {
        tdm::building::InstallBuildingClass();
        tdm::building::SetBuildingSound(&sound_);
        tdm::object::SetObjectFactory(3, &CountingGuest::Make);
    }
    // The body runs before any member is destroyed: the sound pointer is cleared while sound_
    // still exists, and the earlier catalogue is current again before params_ frees this one.
    ~BuildingWorld() {
        tdm::building::SetBuildingSound(nullptr);
        tdm::content::WorldParams::SetCurrent(previous_);
    }

    // Returns a reference into the object world. The benchmarks keep its address while they add
    // more buildings, so they rely on created objects staying where they are.
    Building& Add(const char* key) {
        Building& building = world_.Create<Building>(tdm::object::kBuildingClass, key);
        building.SetState(tdm::building::states::kWorking);
        return building;
    }
    void AddGuests(int count) {
        for (int i = 0; i < count; ++i) {
            // Class 3 must match the number the constructor registered CountingGuest::Make under.
            world_.Create(3, "guest");
        }
    }
    void SetTime(float day_time) { services_.world.day_time = day_time; }

private:
    // Counts instead of recording.
    class QuietSound : public tdm::building::BuildingSound {
    public:
        void StartObjectLoop(Building&) override { ++calls; }
        void StopObjectLoop(Building&) override { ++calls; }
        void StartLoop(std::string_view, std::int32_t, float, bool) override { ++calls; }
        void StopLoop(std::int32_t) override { ++calls; }
        std::int64_t calls = 0;
    };

    // The order of these members matters. params_ and previous_ come first, so the catalogue is
    // already current when world_ and services_ are constructed, and it outlives both of them on
    // the way down.
    std::unique_ptr<tdm::content::WorldParams> params_;
    tdm::content::WorldParams* previous_;
    tdm::object::fakes::ObjectWorld world_;
    tdm::building::fakes::BuildingServicesScope services_;
    QuietSound sound_;
};

void BM_TickOfWorkingBuildings(benchmark::State& state) {
    BuildingWorld world;
    world.SetTime(12.0f);
    const char* kinds[] = {"bar", "toilet", "jetski_hire", "stall"};
    std::vector<Building*> buildings;
    for (int i = 0; i < 500; ++i) {
        // 500 buildings over four kinds gives 125 of each.
        Building& building = world.Add(kinds[i % 4]);
        // Spreads the counts over 0 to 29. As 30 and 4 are both even, bars and hires get even
        // counts and toilets and stalls odd ones: building 32, a bar, gets 2.
        building.visits_since_cleaned = i % 30;
        // Set on every kind alike, not just the hires: two vehicles, the first of them out.
        building.vehicle_count = 2;
        building.vehicle_in_use[0] = true;
        buildings.push_back(&building);
    }
    // Nothing is reset between iterations, so each tick starts from the state the last one left.
    for (auto _ : state) {
        for (Building* building : buildings) {
            benchmark::DoNotOptimize(building->Update());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(buildings.size()));
}
BENCHMARK(BM_TickOfWorkingBuildings)->Unit(benchmark::kMicrosecond);

void BM_TickOfClosingBuildings(benchmark::State& state) {
    BuildingWorld world;
    world.SetTime(17.0f);
    world.AddGuests(1500);
    std::vector<Building*> buildings;
    for (int i = 0; i < 200; ++i) {
        // Even numbers make bars and odd ones stalls, 100 of each.
        buildings.push_back(&world.Add(i % 2 == 0 ? "bar" : "stall"));
    }
    for (auto _ : state) {
        // Reopening before each tick is what keeps every iteration a closing one; without it only
        // the first would find the buildings open. This loop is inside the timed region, so its
        // 200 writes are part of the figure.
        for (Building* building : buildings) {
            building->open_status = tdm::building::kOpen;
        }
        for (Building* building : buildings) {
            benchmark::DoNotOptimize(building->Update());
        }
    }
    // Items are building updates, 200 per iteration; the 1,500 guests are not counted in them.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(buildings.size()));
}
BENCHMARK(BM_TickOfClosingBuildings)->Unit(benchmark::kMillisecond);

}  // namespace
