// The guests' desire choice: one round in which 2,000 guests with random
// desires each choose once among 300 open buildings of the providers' lists
// (the posts they make are taken by the message handler's hook, the beach and
// sea searches answer at once).
// Target: under 5 ms per round.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "building/Building.h"
#include "building/Providers.h"
#include "building/fakes/ProviderCatalog.h"
#include "context/GameContext.h"
#include "foundation/GameRandom.h"
#include "guest/Guest.h"
#include "guest/GuestHooks.h"
#include "guest/GuestPlaces.h"
#include "guest/GuestServices.h"
#include "guest/fakes/GuestBuildings.h"
#include "guest/fakes/GuestFakes.h"
#include "object/Grid.h"
#include "object/MessageHandler.h"

namespace {

using namespace tdm;

// The test world's clock with the providers' pick of a table of its own.
class ProviderWorld : public guest::fakes::FakeGuestWorld {
public:
    explicit ProviderWorld(building::Providers& providers) : providers_(providers), previous_(guest::SetGuestWorld(this)) {}
    ~ProviderWorld() override { guest::SetGuestWorld(previous_); }
    void FindProvider(const building::ProviderSearch& search, building::ProviderResult& result) override {
        providers_.FindProvider(search, result);
    }
    object::WorldPoint RandomWalkPoint() override { return {1000.0f, 2000.0f, 0.0f}; }
    bool BuildingAllowed(std::string_view) const override { return true; }

private:
    building::Providers& providers_;
    guest::GuestWorld* previous_;
};

// The beach and sea searches have benchmarks of their own: here they answer at once.
guest::PlaceRecord g_place{{500.0f, 600.0f, 0.0f}, {700.0f, 800.0f, 0.0f}};
const guest::PlaceRecord* OnePlace(guest::Guest&) { return &g_place; }
const guest::PlaceRecord* OneSeaPlace(guest::Guest&, float, float) { return &g_place; }

void BM_ChoiceRoundOf2000GuestsAnd300Buildings(benchmark::State& state) {
    guest::fakes::GuestTestWorld world;
    guest::ScopedGuestHooks hooks;
    guest::Hooks().find_sunbathe_point = &OnePlace;
    guest::Hooks().find_swim_point = &OneSeaPlace;
    building::fakes::AddProviderFamilies(*world.params);
    // A souvenir shop in the catalogue (none is built: the souvenir list stays empty).
    content::BuildingDefinition shop = world.params->buildings[building::fakes::kStall];
    shop.id = static_cast<std::int32_t>(world.params->buildings.size());
    shop.key = "souvshop";
    shop.commodity_count = 0;
    world.params->buildings.push_back(shop);
    world.params->building_count = static_cast<std::int32_t>(world.params->buildings.size());
    guest::fakes::BuildingScope buildings;
    object::Grid grid(128, 128, 64);
    object::Grid* previous_grid = std::exchange(game::GameContext::Get().grid, &grid);
    object::MessageHandler::SetHooks([](object::MessageHandler&, const object::Message&) { return true; },
                                     [](object::MessageHandler&, const object::Message&, float) { return true; });
    // Shops open on land (a hire would stand on no open beach and think so at every search).
    const char* kinds[] = {"bar", "stall", "kiosk", "wine_bar", "beach_hut", "toilet"};
    for (int i = 0; i < 300; ++i) {
        building::Building& building = guest::fakes::BuildingScope::Add(*world.objects, kinds[i % 6]);
        building.pos = {static_cast<float>(64 * (i % 60) + 32), static_cast<float>(128 * (i / 60) + 64), 0.0f};
        building.open_status = building::kOpen;
    }
    building::Providers providers;
    providers.Rebuild();
    ProviderWorld view(providers);
    view.clock.delta_time = 0.02f;
    view.clock.day_time = 12.5f;
    view.game_day = 1;

    const char* keys[] = {"m025", "f026", "m074", "f075"};
    // More guests than the object manager holds: they stand outside it (their posts are taken anyway).
    std::vector<std::unique_ptr<guest::Guest>> guests;
    std::vector<std::array<float, guest::kDesireCount>> desires;
    std::uint32_t lcg = 7;
    for (int i = 0; i < 2000; ++i) {
        guests.push_back(std::make_unique<guest::Guest>(keys[i % 4]));
        guest::Guest& guest = *guests.back();
        guest.id = 100000 + i;
        guest.sprite = world.bank.NewInstance(keys[i % 4]);
        guest.pos = {static_cast<float>((i * 37) % 3800 + 100), static_cast<float>((i * 53) % 7800 + 100), 0.0f};
        guest.happiness = 0.6f;
        guest.nights_to_stay = 3;
        std::array<float, guest::kDesireCount> wish{};
        for (float& value : wish) {
            lcg = lcg * 1664525u + 1013904223u;
            value = static_cast<float>(lcg >> 16) / 65535.0f;
        }
        desires.push_back(wish);
    }
    foundation::GameSrand(1);
    for (auto _ : state) {
        for (std::size_t i = 0; i < guests.size(); ++i) {
            guests[i]->desires = desires[i];
            benchmark::DoNotOptimize(guests[i]->ChooseDesire());
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 2000);
    object::MessageHandler::SetHooks(nullptr, nullptr);
    game::GameContext::Get().grid = previous_grid;
}
BENCHMARK(BM_ChoiceRoundOf2000GuestsAnd300Buildings)->Unit(benchmark::kMillisecond);

}  // namespace
