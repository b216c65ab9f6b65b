// The guests' service slots and the default view of the running world.
#include <utility>

#include "building/Providers.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "guest/GuestServices.h"
#include "object/WorldServices.h"
#include "weather/Weather.h"
#include "world/World.h"
#include "world/managers/FeedbackManager.h"

namespace tdm::guest {

namespace {

// The game context's world and weather; a stopped clock without a world.
class ContextWorld final : public GuestWorld {
public:
    // The world services are looked up again on every call and nothing is cached, so a world that
    // appears or goes away between two calls shows at once.
    float GameTime() const override {
        const object::WorldServices* world = object::GetWorldServices();
        return world != nullptr ? world->GameTime() : 0.0f;
    }
    float DeltaTime() const override {
        const object::WorldServices* world = object::GetWorldServices();
        return world != nullptr ? world->DeltaTime() : 0.0f;
    }
    float DayTime() const override {
        const object::WorldServices* world = object::GetWorldServices();
        return world != nullptr ? world->DayTime() : 0.0f;
    }
    std::int32_t GameDay() const override {
        // The day, scenic value, litter and day length come from the game context's world, not
        // from the world services that give the clock, so each method makes its own null check.
        const world::World* world = game::GetWorld();
        return world != nullptr ? world->clock.game_day : 0;
    }
    float ScenicValue() const override {
        const world::World* world = game::GetWorld();
        return world != nullptr ? world->scenic_value : 0.0f;
    }
    std::int32_t Litter() const override {
        const world::World* world = game::GetWorld();
        return world != nullptr ? world->litter : 0;
    }
    std::int32_t DayLengthSeconds() const override {
        const world::World* world = game::GetWorld();
        return world != nullptr ? world->day_length : 0;
    }
    std::int32_t WeatherKind() const override {
        const weather::Weather* weather = game::GetWeather();
        // Without a weather the kind is 1, not 0, while the modifiers are a null pointer that the
        // caller has to test before indexing.
        return weather != nullptr ? weather->CurrentWeatherKind() : 1;
    }
    const float* WeatherModifiers() const override {
        weather::Weather* weather = game::GetWeather();
        return weather != nullptr ? weather->GetCurrentModifiers() : nullptr;
    }
    void AddTickerText(std::u16string_view text, std::int32_t subject, std::int32_t value) override {
        if (world::FeedbackManager* feedback = world::GetFeedbackManager(); feedback != nullptr) {
            feedback->AddText(text, subject, value);
        }
    }
};

ContextWorld& DefaultWorld() {
    static ContextWorld view;
    return view;
}

// Both slots are plain pointers that own nothing; whoever registers an object has to take it out
// again before destroying it. Null in g_world selects the default view, null in g_sounds means no
// sound service.
GuestWorld* g_world = nullptr;
GuestSounds* g_sounds = nullptr;

}  // namespace

void GuestWorld::FindProvider(const building::ProviderSearch& search, building::ProviderResult& result) {
    world::World* world = game::GetWorld();
    // A dynamic_cast of a null pointer gives null, so the one test below covers a missing world, a
    // world without providers and a providers object of another type.
    auto* providers = world != nullptr ? dynamic_cast<building::Providers*>(world->providers()) : nullptr;
    if (providers == nullptr) {
        // Only these three members are reset; the rest of the result keeps what the caller put
        // there, so found has to be read first.
        result.id = 0;
        result.found = result.passed_over = false;
        return;
    }
    providers->FindProvider(search, result);
}

object::WorldPoint GuestWorld::RandomWalkPoint() {
    return game::GameContext::Get().grid != nullptr ? world::World::RandomWalkPoint() : object::WorldPoint{};
}

bool GuestWorld::BuildingAllowed(std::string_view key) const {
    const world::World* world = game::GetWorld();
    const content::WorldParams* params = content::WorldParams::Get();
    // The order matters: the key is looked up through params only after both pointers have passed
    // their tests.
    return world != nullptr && params != nullptr && world::World::BuildingAllowed(*world, params->GetBuildingId(key));
}

void GuestWorld::CountRomance() {
    if (world::World* world = game::GetWorld(); world != nullptr) {
        ++world->statistics.romance_count;
    }
}

GuestWorld& GetGuestWorld() { return g_world != nullptr ? *g_world : DefaultWorld(); }
// Handing the returned pointer back later restores the former state: the first install over the
// default view returns null, and setting null selects the default again.
GuestWorld* SetGuestWorld(GuestWorld* view) { return std::exchange(g_world, view); }
GuestSounds* GetGuestSounds() { return g_sounds; }
GuestSounds* SetGuestSounds(GuestSounds* services) { return std::exchange(g_sounds, services); }

}  // namespace tdm::guest
