// The services above the buildings, recording what the buildings ask of
// them, and a scope that registers them (with the object core's sprite bank
// and world clock fakes) and puts the previous ones back.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "building/Building.h"
#include "building/BuildingServices.h"
#include "object/WorldServices.h"
#include "object/fakes/FakeSprites.h"
#include "object/fakes/FakeWorld.h"

namespace tdm::building::fakes {

class FakeBuildingSound : public BuildingSound {
public:
    void StartObjectLoop(Building& building) override { calls.emplace_back("start", building.id); }
    void StopObjectLoop(Building& building) override { calls.emplace_back("stop", building.id); }

    std::vector<std::pair<std::string, std::int32_t>> calls;  // (start|stop, building id)
};

class FakeBuildingSprites : public BuildingSprites {
public:
    struct Call {
        std::string what;  // "type", "rate", "direction"
        std::string sprite;
        std::int32_t value = 0;
        friend bool operator==(const Call&, const Call&) = default;
    };
    void SetAnimationType(object::SpriteInstance& instance, std::int32_t type) override {
        calls.push_back({"type", Name(instance), type});
    }
    void SetFrameRate(object::SpriteInstance& instance, std::int32_t rate) override {
        calls.push_back({"rate", Name(instance), rate});
    }
    void SetDirection(object::SpriteInstance& instance, std::int32_t direction) override {
        calls.push_back({"direction", Name(instance), direction});
    }

    std::vector<Call> calls;

private:
    static std::string Name(object::SpriteInstance& instance) {
        return static_cast<object::fakes::FakeSpriteInstance&>(instance).name;
    }
};

// Registers the fakes for its lifetime.
class BuildingServicesScope {
public:
    BuildingServicesScope()
        : old_sound_(SetBuildingSound(&sound)),
          old_sprites_(SetBuildingSprites(&sprites)),
          old_bank_(object::GetSpriteBankServices()),
          old_world_(object::GetWorldServices()) {
        object::SetSpriteBankServices(&bank);
        object::SetWorldServices(&world);
    }
    ~BuildingServicesScope() {
        SetBuildingSound(old_sound_);
        SetBuildingSprites(old_sprites_);
        object::SetSpriteBankServices(old_bank_);
        object::SetWorldServices(old_world_);
    }
    BuildingServicesScope(const BuildingServicesScope&) = delete;
    BuildingServicesScope& operator=(const BuildingServicesScope&) = delete;

    FakeBuildingSound sound;
    FakeBuildingSprites sprites;
    object::fakes::FakeSpriteBank bank;
    object::fakes::FakeWorld world;

private:
    BuildingSound* old_sound_;
    BuildingSprites* old_sprites_;
    object::SpriteBankServices* old_bank_;
    object::WorldServices* old_world_;
};

}  // namespace tdm::building::fakes
