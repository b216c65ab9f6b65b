// The world's implementations of the lower libraries' world interfaces.
#include "world/WorldServiceViews.h"

#include "object/WorldServices.h"
#include "weather/WeatherServices.h"
#include "world/World.h"
#include "world/WorldScriptView.h"
#include "world/managers/ManagerWorld.h"

namespace tdm::world {

namespace {

// Lets the object library, the managers, the weather and the world script reach one world without
// knowing its type. Small adapters forward to that world, and a single owner holds them, registers
// them on construction and restores the earlier ones on destruction. The adapters share the
// world's clock, so a time set through the managers' adapter is what the objects and the script
// read next.
class ObjectView final : public object::WorldServices {
public:
    explicit ObjectView(World& world) : world_(world) {}
    float GameTime() const override { return world_.clock.game_time; }
    float DeltaTime() const override { return world_.clock.delta_time; }
    float DayTime() const override { return world_.clock.day_time; }
    bool Paused() const override { return world_.clock.paused; }
    bool StartingUp() const override { return world_.startup; }
    bool ReceiveMessage(const object::Message& message, const void* extra) override {
        return world_.ReceiveMessage(message, extra);
    }

private:
    World& world_;
};

// The one adapter here with setters for the clock and the water contamination; they write straight
// into the world without a range check.
class ManagerView final : public ManagerWorld {
public:
    explicit ManagerView(World& world) : world_(world) {}
    float GameTime() const override { return world_.clock.game_time; }
    void SetGameTime(float seconds) override { world_.clock.game_time = seconds; }
    // The world keeps the day signed and the managers use it unsigned, so both directions cast;
    // days from 0 to 2147483647 pass through unchanged.
    std::uint32_t GameDay() const override { return static_cast<std::uint32_t>(world_.clock.game_day); }
    void SetGameDay(std::uint32_t day) override { world_.clock.game_day = static_cast<std::int32_t>(day); }
    float DayTime() const override { return world_.clock.day_time; }
    void SetDayTime(float hour) override { world_.clock.day_time = hour; }
    std::uint32_t ResortRating() const override { return static_cast<std::uint32_t>(World::ResortRating(world_)); }
    void PostPlaceCommand(const object::Message& message, const void* creation_record) override {
        world_.PostPlaceCommand(message, creation_record);
    }
    float WaterContamination() const override { return world_.water_contamination; }
    void SetWaterContamination(float level) override { world_.water_contamination = level; }
    std::string MapGridPath() const override { return world_.grid_path; }

private:
    World& world_;
};

class WeatherView final : public weather::WeatherClock {
public:
    explicit WeatherView(World& world) : world_(world) {}
    std::int32_t GameDay() const override { return world_.clock.game_day; }

private:
    World& world_;
};

}  // namespace

// Keeps the adapters together with the pointers they displaced. The heap allocation gives each
// adapter a fixed address, which the slots rely on.
struct WorldServiceViews::Views {
    explicit Views(World& world) : objects(world), managers(world), weather(world), script(world) {}
    ObjectView objects;
    ManagerView managers;
    WeatherView weather;
    WorldScriptView script;
    WorldScriptWorld* previous_script = nullptr;
    object::WorldServices* previous_objects = nullptr;
    ManagerWorld* previous_managers = nullptr;
    weather::WeatherClock* previous_weather = nullptr;
};

WorldServiceViews::WorldServiceViews(World& world) : views_(std::make_unique<Views>(world)) {
    // The old pointer is read before the slot is overwritten; the other three setters return it
    // themselves.
    views_->previous_objects = object::GetWorldServices();
    object::SetWorldServices(&views_->objects);
    views_->previous_managers = SetManagerWorld(&views_->managers);
    views_->previous_weather = weather::SetWeatherClock(&views_->weather);
    views_->previous_script = SetWorldScriptWorld(&views_->script);
}

WorldServiceViews::~WorldServiceViews() {
    // A slot is restored only if it still holds this object's adapter, so a later registration is
    // left in place. With world B built while A is registered, destroying B finds B's adapter and
    // puts A's back. This runs before views_ is freed, so no slot is left pointing at these
    // adapters.
    if (object::GetWorldServices() == &views_->objects) {
        object::SetWorldServices(views_->previous_objects);
    }
    if (GetManagerWorld() == &views_->managers) {
        SetManagerWorld(views_->previous_managers);
    }
    if (GetWorldScriptWorld() == &views_->script) {
        SetWorldScriptWorld(views_->previous_script);
    }
    if (weather::GetWeatherClock() == &views_->weather) {
        weather::SetWeatherClock(views_->previous_weather);
    }
}

}  // namespace tdm::world
