// The performers' sprite service as the tests set it: animation lengths by
// name (a table, else a length made from the name), the plays with the mode
// each started in, and facings and palettes written to the fake instances.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "building/PerformerServices.h"
#include "object/fakes/FakeSprites.h"

namespace tdm::building::fakes {

class FakePerformerSprites : public PerformerSprites {
public:
    struct Play {
        std::string sprite;
        std::string animation;
        std::int32_t mode = 0;  // the instance's mode when it started
    };

    float PlayAnimation(object::SpriteInstance& instance, std::string_view name, float, object::WorldPoint) override {
        auto& fake = Fake(instance);
        plays.push_back({fake.name, std::string(name), fake.play_mode});
        fake.current = fake.FindAnimation(name);
        const auto it = lengths.find(std::string(name));
        return it != lengths.end() ? it->second : LengthOf(name);
    }
    std::int32_t DirectionCount(const object::SpriteInstance&) const override { return direction_count; }
    void SetFacing(object::SpriteInstance& instance, std::int32_t facing) override { Fake(instance).facing = facing; }
    std::int32_t PaletteCount(const object::SpriteInstance&) const override { return palette_count; }
    void SetPalette(object::SpriteInstance& instance, std::int32_t palette) override {
        palettes[&instance].push_back(palette);
    }

    // A length that differs between names: 0.5 to 2.5 s in steps of 0.25.
    static float LengthOf(std::string_view name) {
        std::uint32_t sum = 0;
        for (const char c : name) {
            sum = sum * 31u + static_cast<unsigned char>(c);
        }
        return 0.5f + 0.25f * static_cast<float>(sum % 9u);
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
    // from its throw and watch is dropped, and a contestant whose own entry
    // cue comes after it has reached the front takes it for the compère's;
    // either way the contest then waits for ever.
    std::map<std::string, float> lengths = {
        {"WTSC_THROW", 0.5f}, {"WTSC_WATCH", 0.5f}, {"WTS_WAIT_TO_WALK_DRY", 0.5f}};
    std::int32_t direction_count = 8;
    std::int32_t palette_count = 64;
    std::vector<Play> plays;
    std::map<const object::SpriteInstance*, std::vector<std::int32_t>> palettes;

private:
    static object::fakes::FakeSpriteInstance& Fake(object::SpriteInstance& instance) {
        return static_cast<object::fakes::FakeSpriteInstance&>(instance);
    }
};

}  // namespace tdm::building::fakes
