// The services above the guests, recording what the guests ask of them, and
// a small world for guest tests: the fixture pack's guest set and text table, the
// object manager and message handler, the sprite bank and world clock fakes
// of the object core, the guest class installed. Everything is put back when
// it goes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "building/BuildingSaleServices.h"
#include "building/fakes/BuildingCatalog.h"
#include "content/GuestDefinition.h"
#include "content/GuestSet.h"
#include "content/WorldParams.h"
#include "content/text/TextTable.h"
#include "context/GameContext.h"
#include "foundation/GameRandom.h"
#include "guest/Guest.h"
#include "guest/GuestServices.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/SpriteBankServices.h"
#include "object/WorldServices.h"
#include "object/fakes/FakeSprites.h"
#include "object/fakes/FakeWorld.h"
#include "world/WorldCreation.h"

namespace tdm::guest::fakes {

class FakeGuestWorld : public GuestWorld {
public:
    float GameTime() const override { return clock.game_time; }
    float DeltaTime() const override { return clock.delta_time; }
    float DayTime() const override { return clock.day_time; }
    std::int32_t GameDay() const override { return game_day; }
    float ScenicValue() const override { return scenic_value; }
    std::int32_t Litter() const override { return litter; }
    std::int32_t DayLengthSeconds() const override { return day_length; }
    std::int32_t WeatherKind() const override { return weather_kind; }
    const float* WeatherModifiers() const override { return modifiers.data(); }
    void AddTickerText(std::u16string_view text, std::int32_t subject, std::int32_t value) override {
        ticker.push_back({std::u16string(text), subject, value});
    }
    void SetDayAndHour(std::int32_t day, float hour) override {
        game_day = day;
        clock.day_time = hour;
    }

    struct Ticker {
        std::u16string text;
        std::int32_t subject = 0;
        std::int32_t value = 0;
        friend bool operator==(const Ticker&, const Ticker&) = default;
    };

    // The object core's clock too: the message handler stamps with it.
    object::fakes::FakeWorld clock;
    std::int32_t game_day = 0;
    float scenic_value = 0.0f;
    std::int32_t litter = 0;
    std::int32_t day_length = 1200;
    std::int32_t weather_kind = 1;
    std::array<float, kDesireCount> modifiers{};
    std::vector<Ticker> ticker;
};

class FakeGuestSounds : public GuestSounds {
public:
    const content::SoundScript* Script() const override { return script; }
    void QueuePositional(std::string_view sample, object::WorldPoint point, float volume, std::int32_t group_limit,
                         std::int32_t group) override {
        queued.push_back({std::string(sample), point.x, point.y, point.z, volume, group_limit, group});
    }

    struct Queued {
        std::string sample;
        float x = 0.0f, y = 0.0f, z = 0.0f;
        float volume = 0.0f;
        std::int32_t group_limit = 0;
        std::int32_t group = 0;
        friend bool operator==(const Queued&, const Queued&) = default;
    };
    const content::SoundScript* script = nullptr;
    std::vector<Queued> queued;
};

// The pack of the world's fixture game directory (world_pack.py), whose
// guest sets, texts and sound script the guest tests use.
inline std::filesystem::path FixturePack() { return std::filesystem::path(TDM_WORLD_GAME_DIR) / "packs" / "base"; }

// Indexes of the fixture set's guest types, after the catalogue's guest_00
// and guest_01; every range of each differs.
inline constexpr std::int32_t kMale025 = 2;    // male, attractive 0.25, sleeps 22-2, nights 1-3
inline constexpr std::int32_t kFemale026 = 3;  // female, 0.26, sleeps 1-8, wakes 23-1
inline constexpr std::int32_t kMale074 = 4;    // male, 0.74
inline constexpr std::int32_t kFemale075 = 5;  // female, 0.75, nights 3-1
inline constexpr const char* kFixtureTypeKeys[] = {"m025", "f026", "m074", "f075"};

// Reads the fixture pack's guest set (its name pools of three with the
// surnames, or without them) into `params`.
inline void AddGuestTypes(content::WorldParams& params, bool surnames = true) {
    std::string error;
    if (!content::ReadGuestSet(FixturePack(), surnames ? "sandbox_easy" : "no_surnames", params, error)) {
        std::fprintf(stderr, "the fixture guest set: %s\n", error.c_str());
        std::abort();
    }
}

// The small world of the guest tests.
class GuestTestWorld {
public:
    explicit GuestTestWorld(bool surnames = true)
        : params(building::fakes::MakeBuildingCatalog()),
          previous_params_(content::WorldParams::SetCurrent(params.get())),
          texts_(content::TextTable::Construct("en", FixturePack())),
          previous_guest_world_(SetGuestWorld(&world)),
          previous_sounds_(SetGuestSounds(&sounds)),
          previous_bank_(object::GetSpriteBankServices()),
          previous_object_world_(object::GetWorldServices()),
          previous_creator_(world::GetClassCreator(object::kGuestClass)),
          previous_factory_(object::GetObjectFactory(object::kGuestClass)),
          previous_sale_calls_(building::GetBuildingGuests()) {
        AddGuestTypes(*params, surnames);
        object::SetSpriteBankServices(&bank);
        object::SetWorldServices(&world.clock);
        objects = object::Manager::Construct();
        messages = object::MessageHandler::Construct();
        InstallGuestClass();
        game::GameContext& context = game::GameContext::Get();
        saved_census_ = context.guestCounters;
        saved_live_ = context.liveGuests;
        saved_ticker_time_ = context.noPathTickerTime;
        context.guestCounters = {};
        context.liveGuests = 0;
        context.noPathTickerTime = 0.0f;
        foundation::GameSrand(1);
    }
    ~GuestTestWorld() {
        object::Manager::Destruct(std::move(objects));
        object::MessageHandler::Destruct(std::move(messages));
        game::GameContext& context = game::GameContext::Get();
        context.guestCounters = saved_census_;
        context.liveGuests = saved_live_;
        context.noPathTickerTime = saved_ticker_time_;
        world::SetClassCreator(object::kGuestClass, previous_creator_);
        object::SetObjectFactory(object::kGuestClass, previous_factory_);
        building::SetBuildingGuests(previous_sale_calls_);
        object::SetWorldServices(previous_object_world_);
        object::SetSpriteBankServices(previous_bank_);
        SetGuestSounds(previous_sounds_);
        SetGuestWorld(previous_guest_world_);
        texts_.reset();
        content::WorldParams::SetCurrent(previous_params_);
    }
    GuestTestWorld(const GuestTestWorld&) = delete;
    GuestTestWorld& operator=(const GuestTestWorld&) = delete;

    // A guest of the type made by the object manager, class 3, with a sprite.
    Guest& Make(const char* key, bool with_sprite = true) {
        object::Base* object = objects->Create(key, object::kGuestClass);
        object->SetType(object::kGuestClass);
        if (with_sprite) {
            object->sprite = bank.NewInstance(std::string(key) + "_sprite");
        }
        return *AsGuest(object);
    }

    std::unique_ptr<content::WorldParams> params;
    FakeGuestWorld world;
    FakeGuestSounds sounds;
    object::fakes::FakeSpriteBank bank;
    std::unique_ptr<object::Manager> objects;
    std::unique_ptr<object::MessageHandler> messages;

private:
    content::WorldParams* previous_params_;
    content::TextTableHolder texts_;
    GuestWorld* previous_guest_world_;
    GuestSounds* previous_sounds_;
    object::SpriteBankServices* previous_bank_;
    object::WorldServices* previous_object_world_;
    world::ClassCreator previous_creator_;
    object::ObjectFactory previous_factory_;
    building::BuildingGuests* previous_sale_calls_;
    std::array<std::int32_t, 6> saved_census_{};
    std::int32_t saved_live_ = 0;
    float saved_ticker_time_ = 0.0f;
};

}  // namespace tdm::guest::fakes
