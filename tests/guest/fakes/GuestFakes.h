// The services above the guests, recording what the guests ask of them, and
// a small world for guest tests: guest types, name pools, a text table, the
// object manager and message handler, the sprite bank and world clock fakes
// of the object core, the guest class installed. Everything is put back when
// it goes.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "building/fakes/BuildingCatalog.h"
#include "content/GuestDefinition.h"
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

class FakeGuestSprites : public GuestSprites {
public:
    float PlayAnimation(object::SpriteInstance& instance, std::string_view name, float now,
                        object::WorldPoint point) override {
        played.push_back({static_cast<object::fakes::FakeSpriteInstance&>(instance).name, std::string(name), now,
                          point.x});
        return length;
    }
    std::string SpriteName(const object::SpriteInstance& instance) const override {
        return static_cast<const object::fakes::FakeSpriteInstance&>(instance).name;
    }
    std::int32_t Variant(const object::SpriteInstance&) const override { return variant; }
    void SetVariant(object::SpriteInstance&, std::int32_t value) override { variants_set.push_back(value); }

    struct Played {
        std::string sprite;
        std::string animation;
        float now = 0.0f;
        float x = 0.0f;
        friend bool operator==(const Played&, const Played&) = default;
    };
    std::vector<Played> played;
    float length = 2.5f;
    std::int32_t variant = 0;
    std::vector<std::int32_t> variants_set;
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

// Guest type indexes of MakeGuestTypes.
inline constexpr std::int32_t kMale025 = 0;    // male, attractive 0.25, sleeps 22-2, nights 1-3
inline constexpr std::int32_t kFemale026 = 1;  // female, 0.26, sleeps 1-8, wakes 23-1
inline constexpr std::int32_t kMale074 = 2;    // male, 0.74
inline constexpr std::int32_t kFemale075 = 3;  // female, 0.75, nights 3-1

// Four guest types with distinct ranges, name pools of three (male, female,
// surnames) and, unless `surnames` is false, the surnames.
inline void AddGuestTypes(content::WorldParams& params, bool surnames = true) {
    const auto type = [](std::int32_t id, const char* key, std::int32_t gender, float attractive) {
        content::GuestDefinition def;
        def.id = id;
        def.key = key;
        def.sprite = std::string(key) + "_sprite";
        def.gender = gender;
        def.money = 40.0f + static_cast<float>(id);
        def.attractiveness = attractive;
        def.attractiveness_preference = 0.9f - 0.2f * static_cast<float>(id);
        def.default_sprite = id % 2;
        def.nights_minimum = 1;
        def.nights_maximum = 3;
        for (std::size_t i = 0; i < def.preferences.size(); ++i) {
            def.preferences[i] = {0.001f * static_cast<float>(i + 1), 0.002f * static_cast<float>(i + 3)};
        }
        for (std::size_t k = 0; k < def.opinion_start.size(); ++k) {
            def.opinion_start[k] = {0.1f + 0.05f * static_cast<float>(k), 0.6f + 0.04f * static_cast<float>(k)};
            def.opinion_effects[k] = {0.01f * static_cast<float>(k + 1), 0.02f * static_cast<float>(k + 2)};
            def.tolerances[k] = {0.2f + 0.01f * static_cast<float>(k), 0.7f - 0.01f * static_cast<float>(k)};
        }
        def.sleep_time = {22.0f, 2.0f};
        def.wake_time = {7.0f, 9.5f};
        def.sunburn_time = 300.0f + static_cast<float>(id);
        def.drunk_decay = 0.01f;
        def.fight_decay = 0.02f;
        def.flirt_decay = 0.03f;
        def.vandalise_decay = 0.04f;
        def.ill_decay = 0.005f;
        def.bladder_start = 0.3f;
        def.fight_start = 0.1f;
        def.flirt_start = 0.2f;
        def.drunk_start = 0.4f;
        def.ill_start = 0.05f;
        def.sunburn_start = 250.0f;
        def.vandalise_start = 0.15f;
        return def;
    };
    params.guests = {type(0, "m025", 0, 0.25f), type(1, "f026", 1, 0.26f), type(2, "m074", 0, 0.74f),
                     type(3, "f075", 1, 0.75f)};
    params.guests[kFemale026].sleep_time = {1.0f, 8.0f};
    params.guests[kFemale026].wake_time = {23.0f, 1.0f};
    params.guests[kFemale075].nights_minimum = 3;
    params.guests[kFemale075].nights_maximum = 1;
    params.guest_count = 4;
    const auto put = [&params](std::size_t slot, const char* key) {
        std::strncpy(params.names[slot].data(), key, params.names[slot].size() - 1);
    };
    put(0, "NAME_M_0");
    put(1, "NAME_M_1");
    put(2, "NAME_M_2");
    put(140, "NAME_F_0");
    put(141, "NAME_F_1");
    put(142, "NAME_F_2");
    params.male_name_count = 3;
    params.female_name_count = 3;
    if (surnames) {
        put(280, "NAME_S_0");
        put(281, "NAME_S_1");
        put(282, "NAME_S_\x80");  // a code-page key
        params.surname_count = 3;
    }
}

// The texts of the name keys and of some thought and ticker keys.
inline std::vector<content::TextEntry> GuestTexts() {
    return {{"NAME_M_0", u"Adam"},
            {"NAME_M_1", u"Ben"},
            {"NAME_M_2", u"Carl"},
            {"NAME_F_0", u"Dora"},
            {"NAME_F_1", u"Eve"},
            {"NAME_F_2", u"Fay"},
            {"NAME_S_0", u"Smith"},
            {"NAME_S_1", u"Jones"},
            {"NAME_S_\x80", u"Euro"},
            {"GUEST_THOUGHT_ONE1", u"one 1"},
            {"GUEST_THOUGHT_TWO1", u"two 1"},
            {"GUEST_THOUGHT_TWO2", u"two 2"},
            {"GUEST_THOUGHT_TRIPLE1", u"triple 1"},
            {"GUEST_THOUGHT_TRIPLE2", u"triple 2"},
            {"GUEST_THOUGHT_TRIPLE3", u"triple 3"},
            {"GUEST_THOUGHT_NO_PATH_ACCOM1", u"no path 1"},
            {"GUEST_THOUGHT_NO_PATH_ACCOM2", u"no path 2"},
            {"GUEST_THOUGHT_NO_PATH_ACCOM3", u"no path 3"},
            {"GUEST_THOUGHT_FULL_BAR1", u"full 1"},
            {"GUEST_THOUGHT_FULL_BAR2", u"full 2"},
            {"GUEST_THOUGHT_FULL_BAR3", u"full 3"},
            {"GUEST_THOUGHT_DETAINED1", u"detained 1"},
            {"GUEST_THOUGHT_DETAINED2", u"detained 2"},
            {"GUEST_THOUGHT_DETAINED3", u"detained 3"},
            {"TICKER_MSG_GUEST_NO_PATH_TO_ACCOM", u"no path home"},
            {"TICKER_MSG_NO_PATH_SEA1", u"sea 1"},
            {"TICKER_MSG_NO_PATH_SEA2", u"sea 2"},
            {"TICKER_MSG_NO_PATH_SEA3", u"sea 3"},
            {"TICKER_MSG_NO_PATH_BEACH1", u"beach 1"},
            {"TICKER_MSG_NO_PATH_BEACH2", u"beach 2"},
            {"TICKER_MSG_NO_PATH_BEACH3", u"beach 3"},
            {"TICKER_MSG_NO_PATH_BAR1", u"bar 1"},
            {"TICKER_MSG_NO_PATH_BAR2", u"bar 2"},
            {"TICKER_MSG_NO_PATH_BAR3", u"bar 3"}};
}

// The small world of the guest tests.
class GuestTestWorld {
public:
    explicit GuestTestWorld(bool surnames = true)
        : params(building::fakes::MakeBuildingCatalog()),
          previous_params_(content::WorldParams::SetCurrent(params.get())),
          texts_(content::TextTable::Assemble("en", GuestTexts())),
          previous_guest_world_(SetGuestWorld(&world)),
          previous_sprites_(SetGuestSprites(&sprites)),
          previous_sounds_(SetGuestSounds(&sounds)),
          previous_bank_(object::GetSpriteBankServices()),
          previous_object_world_(object::GetWorldServices()),
          previous_creator_(world::GetClassCreator(object::kGuestClass)),
          previous_factory_(object::GetObjectFactory(object::kGuestClass)) {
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
        object::SetWorldServices(previous_object_world_);
        object::SetSpriteBankServices(previous_bank_);
        SetGuestSounds(previous_sounds_);
        SetGuestSprites(previous_sprites_);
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
    FakeGuestSprites sprites;
    FakeGuestSounds sounds;
    object::fakes::FakeSpriteBank bank;
    std::unique_ptr<object::Manager> objects;
    std::unique_ptr<object::MessageHandler> messages;

private:
    content::WorldParams* previous_params_;
    content::TextTableHolder texts_;
    GuestWorld* previous_guest_world_;
    GuestSprites* previous_sprites_;
    GuestSounds* previous_sounds_;
    object::SpriteBankServices* previous_bank_;
    object::WorldServices* previous_object_world_;
    world::ClassCreator previous_creator_;
    object::ObjectFactory previous_factory_;
    std::array<std::int32_t, 6> saved_census_{};
    std::int32_t saved_live_ = 0;
    float saved_ticker_time_ = 0.0f;
};

}  // namespace tdm::guest::fakes
