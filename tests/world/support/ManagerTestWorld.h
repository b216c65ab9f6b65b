// The small world the managers' tests and golden runs share: the object
// core's test world (a real 128 x 128 grid of 64-unit cells, message handler
// and object manager, with the object-service fakes), every fake of the
// managers' services, and props of classes 1 (scenery) and 2 (buildings).
//
// Populate() places the standard 40 props and the actors:
//   8 "Litter", 8 "Bin", 6 "Bench", 6 "Plant" (watered scenery), 4 "Lamp",
//   4 toilet buildings (behaviour 18) and 4 ice stalls (behaviour 15),
//   2 cleaners (class 11), 2 mechanics (class 8) and 4 guests (class 3),
// all at fixed points, so that a seeded run always meets the same world.
// Tests that need their own layout call AddScenery / AddBuilding instead.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "object/Prop.h"
#include "object/fakes/ObjectWorld.h"
#include "world/fakes/ManagerFakes.h"

namespace tdm::world::testing {

inline constexpr std::int32_t kToiletBehaviour = 18;
inline constexpr std::int32_t kIceStallBehaviour = 15;
inline constexpr std::uint8_t kMechanicClass = 8;
inline constexpr std::uint8_t kCleanerClass = 11;

// A prop that supports every state and records the messages it receives.
class TestProp : public object::Prop {
public:
    explicit TestProp(const char* name) : Prop(name) {}
    bool HasState(std::uint32_t) override { return true; }
    bool OnEnterState(std::uint32_t) override { return true; }
    bool OnExitState() override { return true; }

    static std::unique_ptr<object::Base> Make(const char* name) { return std::make_unique<TestProp>(name); }
};

class ManagerTestWorld {
public:
    explicit ManagerTestWorld(bool with_gui = true) : fakes(with_gui) {
        object::SetObjectFactory(object::kSceneryClass, &TestProp::Make);
        object::SetObjectFactory(object::kBuildingClass, &TestProp::Make);
    }

    // A scenery prop at (x, y); a plant when `plant` is set.
    object::Prop& AddScenery(const char* name, float x, float y, bool plant = false) {
        auto& prop = objects.Create<object::Prop>(object::kSceneryClass, name);
        prop.SetPosition(x, y, 0.0f);
        prop.SetGridWidth(1);
        prop.SetGridHeight(1);
        if (plant) {
            fakes.scenery.plants.insert(prop.id);
        }
        return prop;
    }
    // A building prop with the behaviour at (x, y).
    object::Prop& AddBuilding(const char* name, std::int32_t behaviour, float x, float y) {
        auto& prop = objects.Create<object::Prop>(object::kBuildingClass, name);
        prop.SetPosition(x, y, 0.0f);
        prop.SetGridWidth(2);
        prop.SetGridHeight(2);
        objects.buildings.records[prop.id].behaviour = behaviour;
        return prop;
    }
    // A moving actor of the class at (x, y).
    object::Base& AddActor(std::uint8_t class_id, const char* name, float x, float y) {
        auto& actor = objects.Create(class_id, name);
        actor.SetPositionXYZ(x, y, 0.0f);
        return actor;
    }

    // The standard layout described above.
    void Populate() {
        int index = 0;
        const auto point = [&index](float& x, float& y) {
            x = 96.0f + static_cast<float>((index % 8) * 320 + (index * 37) % 50);
            y = 160.0f + static_cast<float>((index / 8) * 480 + (index * 53) % 70);
            ++index;
        };
        float x = 0.0f;
        float y = 0.0f;
        for (int i = 0; i < 8; ++i) {
            point(x, y);
            props.push_back(AddScenery("Litter", x, y).id);
            point(x, y);
            props.push_back(AddScenery("Bin", x, y).id);
        }
        for (int i = 0; i < 6; ++i) {
            point(x, y);
            props.push_back(AddScenery("Bench", x, y).id);
            point(x, y);
            props.push_back(AddScenery("Plant", x, y, true).id);
        }
        for (int i = 0; i < 4; ++i) {
            point(x, y);
            props.push_back(AddScenery("Lamp", x, y).id);
            point(x, y);
            props.push_back(AddBuilding("Toilet", kToiletBehaviour, x, y).id);
            point(x, y);
            props.push_back(AddBuilding("IceStall", kIceStallBehaviour, x, y).id);
        }
        for (int i = 0; i < 2; ++i) {
            actors.push_back(AddActor(kCleanerClass, "Cleaner", 400.0f + 900.0f * i, 700.0f).id);
            actors.push_back(AddActor(kMechanicClass, "Mechanic", 700.0f + 900.0f * i, 1300.0f).id);
        }
        for (int i = 0; i < 4; ++i) {
            actors.push_back(AddActor(object::kGuestClass, "Guest", 300.0f + 500.0f * i, 1900.0f).id);
        }
    }

    object::Prop* PropOf(std::int32_t id) const { return object::AsProp(objects.manager->FindById(id)); }

    object::fakes::ObjectWorld objects;
    fakes::ManagerFakes fakes;
    std::vector<std::int32_t> props;   // the 40 props, in creation order
    std::vector<std::int32_t> actors;  // cleaners, mechanics, guests
};

}  // namespace tdm::world::testing
