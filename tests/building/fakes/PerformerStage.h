// A stage for the performers' tests: the buildings' small world with the
// performer classes installed, a stage building of a chosen rotation with
// its show slots, a recording sprite bank (animation lengths by name,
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
#include "building/fakes/BuildingTestWorld.h"
#include "building/fakes/FakeBuildingUpper.h"
#include "building/fakes/FakePerformerSprites.h"
#include "object/MessageHandler.h"
#include "object/Mover.h"
#include "object/fakes/FakeSprites.h"
#include "world/WorldCreation.h"

namespace tdm::building::fakes {

struct TimedMessage {
    object::Message message;
    float delay = -1.0f;  // -1: at once
    float time = 0.0f;    // when it was posted
};

class PerformerStage {
public:
    explicit PerformerStage(std::int32_t rotation = 0) {
        object::MessageHandler::SetHooks(&RecordPost, &RecordPostDelayed);
        Trace().clear();
        InstallPerformerClasses();
        world.clock.day_time = 10.0f;
        stage = &AddStage(rotation, 20, 20);
    }
    ~PerformerStage() { Trace().clear(); }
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
};

}  // namespace tdm::building::fakes
