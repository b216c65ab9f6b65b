// A stage for the performers' tests: the buildings' small world with the
// performer classes installed, a stage building of a chosen rotation with
// its show slots, a recording sprite service (animation lengths by name,
// plays with the mode they ran in, facings and palettes on the fake
// instances), and a clock that runs the message handler and the movers as
// the world's tick would. Every posted message is recorded with its time
// and delivered.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "building/Building.h"
#include "building/BuildingEvents.h"
#include "building/Performer.h"
#include "building/PerformerClasses.h"
#include "building/PerformerServices.h"
#include "building/fakes/BuildingTestWorld.h"
#include "building/fakes/FakeBuildingUpper.h"
#include "object/MessageHandler.h"
#include "object/Mover.h"
#include "object/fakes/FakeSprites.h"
#include "world/WorldCreation.h"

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

    std::map<std::string, float> lengths;  // overrides LengthOf
    std::int32_t direction_count = 8;
    std::int32_t palette_count = 64;
    std::vector<Play> plays;
    std::map<const object::SpriteInstance*, std::vector<std::int32_t>> palettes;

private:
    static object::fakes::FakeSpriteInstance& Fake(object::SpriteInstance& instance) {
        return static_cast<object::fakes::FakeSpriteInstance&>(instance);
    }
};

struct TimedMessage {
    object::Message message;
    float delay = -1.0f;  // -1: at once
    float time = 0.0f;    // when it was posted
};

class PerformerStage {
public:
    explicit PerformerStage(std::int32_t rotation = 0) : previous_sprites_(SetPerformerSprites(&sprites)) {
        object::MessageHandler::SetHooks(&RecordPost, &RecordPostDelayed);
        Trace().clear();
        InstallPerformerClasses();
        world.clock.day_time = 10.0f;
        stage = &AddStage(rotation, 20, 20);
    }
    ~PerformerStage() {
        SetPerformerSprites(previous_sprites_);
        Trace().clear();
    }
    PerformerStage(const PerformerStage&) = delete;
    PerformerStage& operator=(const PerformerStage&) = delete;

    // Another open stage of a rotation at a tile, with its show slots.
    Building& AddStage(std::int32_t rotation, std::uint32_t column, std::uint32_t row) {
        Building& building = world.Make("stage", column, row);
        building.open_status = kOpen;
        upper.SetRotation(building, rotation);
        building.CreateEvents();
        return building;
    }

    // A performer created as the world creates it for a show of `building`
    // (by default the stage), standing back stage; it enters state 1.
    template <typename T>
    T& Spawn(std::uint8_t class_id, const char* name, std::int32_t variant, Building* building = nullptr) {
        Building& at = building != nullptr ? *building : *stage;
        object::Base& object = world.MakeObject(class_id, name);
        object.SetState(0);
        world::PerformerCreation payload;
        payload.variant = variant;
        const object::WorldPoint back = BackStage(at);
        payload.x = back.x;
        payload.y = back.y;
        payload.building = at.id;
        world::GetClassCreator(class_id).set_up(*world.record, object, &payload);
        object::Message enter;
        enter.sender = object::kWorldId;
        enter.receiver = object.id;
        enter.type = object::kChangeState;
        enter.data = 1;
        world.objects.handler->Post(enter);
        return static_cast<T&>(object);
    }

    static object::WorldPoint BackStage(const Building& building) { return performer::BackStagePoint(building); }

    // Runs the clock for `seconds` in steps of `step`: due messages, then the
    // movement of every live mover; objects flagged for deletion are freed.
    // `each` (when given) runs after every step.
    template <typename F>
    void Run(float seconds, F&& each, float step = 0.05f) {
        const float end = world.clock.game_time + seconds;
        while (world.clock.game_time < end) {
            world.clock.game_time += step;
            world.clock.delta_time = step;
            world.objects.handler->Update();
            for (object::Base* object : world.objects.manager->others()) {
                if (!object->waiting_for_death) {
                    object->Update();
                }
            }
            FreeDeleted();
            each();
        }
    }
    void Run(float seconds) {
        Run(seconds, [] {});
    }
    void FreeDeleted() {
        std::vector<std::int32_t> doomed;
        for (object::Base* object : world.objects.manager->others()) {
            if (object->waiting_for_death) {
                doomed.push_back(object->id);
            }
        }
        for (const std::int32_t id : doomed) {
            world.objects.manager->DestroyObject(id);
        }
    }
    std::int32_t CountOfClass(std::uint8_t class_id) const { return static_cast<std::int32_t>(world.objects.manager->CountOfType(class_id)); }

    // Every message posted since construction (or the last Take), in order.
    static std::vector<TimedMessage>& Trace() {
        static std::vector<TimedMessage> trace;
        return trace;
    }
    static std::vector<TimedMessage> Take() { return std::exchange(Trace(), {}); }

    BuildingTestWorld world;
    UpperServicesScope upper;
    FakePerformerSprites sprites;
    Building* stage = nullptr;

private:
    static float Now() {
        const object::WorldServices* clock = object::GetWorldServices();
        return clock != nullptr ? clock->GameTime() : 0.0f;
    }
    static bool RecordPost(object::MessageHandler&, const object::Message& message) {
        Trace().push_back({message, -1.0f, Now()});
        return false;
    }
    static bool RecordPostDelayed(object::MessageHandler&, const object::Message& message, float delay) {
        Trace().push_back({message, delay, Now()});
        return false;
    }

    PerformerSprites* previous_sprites_;
};

}  // namespace tdm::building::fakes
