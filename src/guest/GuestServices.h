// What a guest asks of the rest of the game, in two small interfaces.
//
// GuestWorld is the guest's view of the running world: its clock, the
// scenic value and litter count that the opinions read, the day length, the
// weather's desire modifiers and the ticker. The default view reads the game
// context's world and weather (null world: a stopped clock and nothing to
// report); tests install their own.
//
// GuestSounds is a call up: the loop-sound queue with the sound script. The
// audio code implements it and registers itself while it exists; a null
// slot means the service is absent, and the guest then plays no sound. The
// guest's sprites are driven through the object core's sprite instance.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "object/WorldPoint.h"

namespace tdm::building {
struct ProviderResult;
struct ProviderSearch;
}  // namespace tdm::building
namespace tdm::content {
struct SoundScript;
}

namespace tdm::guest {

inline constexpr std::size_t kWeatherDesireCount = 26;

class GuestWorld {
public:
    virtual ~GuestWorld() = default;
    // The world's `game_time`, `delta_time`, `day_time` (hour 0-24) and `game_day`.
    virtual float GameTime() const = 0;
    virtual float DeltaTime() const = 0;
    virtual float DayTime() const = 0;
    virtual std::int32_t GameDay() const = 0;
    // The world's `scenic_value` and litter count.
    virtual float ScenicValue() const = 0;
    virtual std::int32_t Litter() const = 0;
    // Real seconds of one game day (iDAY_LENGTH_IN_SECONDS); 0 when unknown.
    virtual std::int32_t DayLengthSeconds() const = 0;
    // The current weather's kind and its 26 desire modifiers (null without a weather).
    virtual std::int32_t WeatherKind() const = 0;
    virtual const float* WeatherModifiers() const = 0;
    // FeedbackManager::AddText of the world's feedback manager; nothing without one.
    virtual void AddTickerText(std::u16string_view text, std::int32_t subject, std::int32_t value) = 0;

    // Asked by the desire choice; by default of the running world.
    // Providers::FindProvider of the world's providers; without them nothing
    // is found and nothing is busy.
    virtual void FindProvider(const building::ProviderSearch& search, building::ProviderResult& result);
    // World::RandomWalkPoint; the origin without a grid.
    virtual object::WorldPoint RandomWalkPoint();
    // World::BuildingAllowed of the building type with the catalogue key;
    // false without a world.
    virtual bool BuildingAllowed(std::string_view key) const;
    // The world's `romance_count` one higher (a guest's AddSexThought);
    // nothing without a world.
    virtual void CountRomance();
};

class GuestSounds {
public:
    virtual ~GuestSounds() = default;
    // The sound script of the running game; null when none is loaded.
    virtual const content::SoundScript* Script() const = 0;
    // LoopSounds::QueuePositional: a one-shot positional sample that the next
    // loop-sound update starts.
    virtual void QueuePositional(std::string_view sample, object::WorldPoint point, float volume,
                                 std::int32_t group_limit, std::int32_t group) = 0;
};

// The registered services. GetGuestWorld never returns null: without a
// registered view it gives the default view of the game context's world.
// Each setter returns the one it replaced (null for the default view).
GuestWorld& GetGuestWorld();
GuestWorld* SetGuestWorld(GuestWorld* view);
GuestSounds* GetGuestSounds();
GuestSounds* SetGuestSounds(GuestSounds* services);

}  // namespace tdm::guest
