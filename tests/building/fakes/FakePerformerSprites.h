// The sprite bank of the performers' tests. The performers' own sprites
// (the looks, the singer's microphone, the barbell) are fake instances that
// take an animation length by name (a table, else a length made from the
// name), record the plays with the mode each started in and the palettes
// set on them, and show as many directions and palettes as the bank says;
// every other sprite is the object core's plain fake. It registers itself
// as the sprite bank for its life.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/AsciiCase.h"
#include "object/SpriteBankServices.h"
#include "object/fakes/FakeSprites.h"

namespace tdm::building::fakes {

class FakePerformerSprites;

// One of the performers' sprites.
class PerformerSpriteInstance final : public object::fakes::FakeSpriteInstance {
public:
    explicit PerformerSpriteInstance(FakePerformerSprites& bank) : bank_(bank) {}

    float PlayAnimation(std::string_view wanted, float now, const object::WorldPoint* point) override;
    std::int32_t DirectionCount() const override;
    std::int32_t PaletteCount() const override;
    void SetPalette(std::int32_t value) override;

private:
    FakePerformerSprites& bank_;
};

class FakePerformerSprites final : public object::fakes::FakeSpriteBank {
public:
    struct Play {
        std::string sprite;
        std::string animation;
        std::int32_t mode = 0;  // the instance's mode when it started
    };

    FakePerformerSprites() : previous_(object::GetSpriteBankServices()) { object::SetSpriteBankServices(this); }
    ~FakePerformerSprites() override { object::SetSpriteBankServices(previous_); }
    FakePerformerSprites(const FakePerformerSprites&) = delete;
    FakePerformerSprites& operator=(const FakePerformerSprites&) = delete;

    object::SpriteInstance* NewInstance(std::string_view sprite) override {
        if (!IsPerformerSprite(sprite)) {
            return FakeSpriteBank::NewInstance(sprite);
        }
        auto* instance = new PerformerSpriteInstance(*this);
        instance->name = std::string(sprite);
        created.push_back(instance->name);
        return instance;
    }

    // A length that differs between names: 0.5 to 2.5 s in steps of 0.25.
    static float LengthOf(std::string_view name) {
        std::uint32_t sum = 0;
        for (const char c : name) {
            sum = sum * 31u + static_cast<unsigned char>(c);
        }
        return 0.5f + 0.25f * static_cast<float>(sum % 9u);
    }
    float LengthFor(std::string_view name) const {
        const auto it = lengths.find(std::string(name));
        return it != lengths.end() ? it->second : LengthOf(name);
    }
    // The animations played on sprites of a name, in order.
    std::vector<std::string> PlaysOn(const std::string& sprite) const {
        std::vector<std::string> names;
        for (const Play& play : plays) {
            if (play.sprite == sprite) {
                names.push_back(play.animation);
            }
        }
        return names;
    }

    // Overrides LengthOf. The contest's cues rely on some animations being
    // short: a contestant's cue that reaches the compère before it is back
    // from its throw and watch waits until it is, and a contestant whose own
    // entry cue comes after it has reached the front takes it for the
    // compère's.
    std::map<std::string, float> lengths = {
        {"WTSC_THROW", 0.5f}, {"WTSC_WATCH", 0.5f}, {"WTS_WAIT_TO_WALK_DRY", 0.5f}};
    std::int32_t direction_count = 8;
    std::int32_t palette_count = 64;
    std::vector<Play> plays;
    std::map<const object::SpriteInstance*, std::vector<std::int32_t>> palettes;

private:
    static bool IsPerformerSprite(std::string_view sprite) {
        static constexpr std::array<std::string_view, 8> kNames = {
            "gail", "shaz", "fat_bloke", "fit_bloke", "stage_events", "stage_mic", "wts", "wtsc"};
        return std::any_of(kNames.begin(), kNames.end(), [&](std::string_view name) {
            return foundation::EqualsIgnoringAsciiCase(name, sprite);
        });
    }

    object::SpriteBankServices* previous_;
};

inline float PerformerSpriteInstance::PlayAnimation(std::string_view wanted, float now,
                                                   const object::WorldPoint* point) {
    bank_.plays.push_back({name, std::string(wanted), play_mode});
    played.push_back({std::string(wanted), now, point != nullptr ? std::optional<object::WorldPoint>(*point) : std::nullopt});
    current = FindAnimation(wanted);
    return bank_.LengthFor(wanted);
}

inline std::int32_t PerformerSpriteInstance::DirectionCount() const { return std::max(bank_.direction_count, 1); }

inline std::int32_t PerformerSpriteInstance::PaletteCount() const { return std::max(bank_.palette_count, 1); }

inline void PerformerSpriteInstance::SetPalette(std::int32_t value) {
    bank_.palettes[this].push_back(value);
    palette = value;
}

}  // namespace tdm::building::fakes
