// A small world for the vehicles' tests: the object core's fake world (grid,
// handler, manager, sprite bank, clock), a catalogue holding every vehicle
// kind, the vehicle class installed, the fake sprite instances set up for
// vehicles, a fake world renderer for the zoom level, a fake of the sounds,
// and a record of every message posted (the messages are still delivered). Guests are the object core's fake movers (class 3),
// an owner is a fake object of class 2 that records what it receives.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "building/Vehicle.h"
#include "building/VehicleServices.h"
#include "content/WorldParams.h"
#include "object/Grid.h"
#include "object/MessageHandler.h"
#include "object/TileFlags.h"
#include "object/fakes/FakeSprites.h"
#include "object/fakes/ObjectWorld.h"
#include "world/WorldCreation.h"
#include "world/WorldServices.h"
#include "world/fakes/FakeWorldParts.h"

namespace tdm::building::fakes {

// Every vehicle key with its capacity and move type, and two vehicles
// that tow each other.
struct VehicleRow {
    const char* key;
    std::int32_t capacity;
    std::uint8_t move_type;
    const char* towed;
};
inline constexpr VehicleRow kVehicleRows[] = {
    {"JETSKIVEHICLE", 1, 1, "NONE"}, {"SPDBOAT", 2, 1, ""},       {"BOAT", 40, 1, "none"},
    {"BANANA", 4, 2, ""},            {"PEDALOE", 2, 2, ""},       {"BUS", 30, 1, ""},
    {"FISHBOAT", 2, 2, ""},          {"TUG_A", 1, 2, "TUG_B"},    {"TUG_B", 1, 2, "tug_a"},
    {"TOWER", 1, 2, "JETSKIVEHICLE"},
};

inline std::unique_ptr<content::WorldParams> MakeVehicleCatalog() {
    auto params = std::make_unique<content::WorldParams>();
    std::int32_t id = 0;
    for (const VehicleRow& row : kVehicleRows) {
        content::VehicleDefinition def;
        def.id = id++;
        def.key = row.key;
        def.name = std::string("Name of ") + row.key;
        def.sprite = std::string(row.key) + "_sprite";
        def.capacity = row.capacity;
        def.force = 20.0f;
        def.max_speed = 50.0f;
        def.mass = 3.0f;
        def.move_type = row.move_type;
        def.towed = row.towed;
        params->vehicles.push_back(def);
    }
    params->vehicle_count = static_cast<std::int32_t>(params->vehicles.size());
    return params;
}

// The vehicles' sprites are the object core's fake instances, each with 8
// directions and `palettes` palettes, every play lasting `lengths[name]`
// seconds (2.0 s when not listed); the renderer's zoom level is `renderer`'s.
struct VehicleLook {
    std::map<std::string, float> lengths;
    std::int32_t palettes = 50;

    void Prepare(object::fakes::FakeSpriteInstance& instance) {
        instance.directions = 8;
        instance.palettes = palettes;
        instance.on_play = [this](object::fakes::FakeSpriteInstance&, const object::fakes::FakeSpriteInstance::Play& play) {
            const auto found = lengths.find(play.name);
            return std::optional<float>(found != lengths.end() ? found->second : 2.0f);
        };
    }
};

// The instance's plays as "<animation> <mode>", in order.
inline std::vector<std::string> PlaysOf(const object::SpriteInstance* instance) {
    std::vector<std::string> plays;
    if (const auto* fake = dynamic_cast<const object::fakes::FakeSpriteInstance*>(instance); fake != nullptr) {
        for (const object::fakes::FakeSpriteInstance::Play& play : fake->played) {
            plays.push_back(play.name + " " + std::to_string(play.mode));
        }
    }
    return plays;
}

inline object::fakes::FakeSpriteInstance& FakeOf(object::SpriteInstance* instance) {
    return dynamic_cast<object::fakes::FakeSpriteInstance&>(*instance);
}

class FakeVehicleSounds : public VehicleSounds {
public:
    void Play3D(std::string_view sound, object::WorldPoint, float) override {
        heard.push_back("3d " + std::string(sound));
    }
    void StartLoop(std::string_view sound, std::int32_t owner, float, std::int32_t) override {
        heard.push_back("loop " + std::string(sound) + " " + std::to_string(owner));
    }
    void StopLoop(std::int32_t owner) override { heard.push_back("stop " + std::to_string(owner)); }
    std::vector<std::string> heard;
};

struct VehiclePost {
    std::int32_t type = 0;
    std::int32_t sender = 0;
    std::int32_t receiver = 0;
    std::int32_t data = 0;
    float delay = -1.0f;  // -1: at once
    std::int32_t flags = 0;
    friend bool operator==(const VehiclePost&, const VehiclePost&) = default;
};

class VehicleTestWorld {
public:
    VehicleTestWorld() : params(MakeVehicleCatalog()), previous_params_(content::WorldParams::SetCurrent(params.get())) {
        InstallVehicleClass();
        objects.sprite_bank.prepare = [this](object::fakes::FakeSpriteInstance& instance) { look.Prepare(instance); };
        renderer.zoom = 1;
        previous_renderer_ = world::SetWorldRenderer(&renderer);
        previous_sounds_ = SetVehicleSounds(&sounds);
        Posts().clear();
        object::MessageHandler::SetHooks(&RecordPost, &RecordPostDelayed);
    }
    ~VehicleTestWorld() {
        object::MessageHandler::SetHooks(nullptr, nullptr);
        object::Manager::Destruct(std::move(objects.manager));
        world::SetWorldRenderer(previous_renderer_);
        SetVehicleSounds(previous_sounds_);
        content::WorldParams::SetCurrent(previous_params_);
        Posts().clear();
    }
    VehicleTestWorld(const VehicleTestWorld&) = delete;
    VehicleTestWorld& operator=(const VehicleTestWorld&) = delete;

    // A vehicle made as the world makes it: class 4, state 1, the payload's
    // set-up, then its change to state 1 (which registers with the owner
    // and idles).
    Vehicle& Make(const char* key, std::int32_t owner, object::WorldPoint at = {1000.0f, 1000.0f, 0.0f},
                  std::int32_t direction = 3) {
        object::Base* object = objects.manager->Create(key, 4);
        object->SetType(4);
        object->SetState(1);
        world::VehicleCreation payload;
        world::CopyCreationText(payload.key, sizeof payload.key, key);
        payload.x = at.x;
        payload.y = at.y;
        payload.z = at.z;
        payload.owner_building = owner;
        payload.direction = direction;
        AsVehicle(object)->SetUpCreated(payload);
        Send(object->id, object::kChangeState, 1);
        return *AsVehicle(object);
    }
    object::fakes::FakeObject& Owner() { return objects.Create<object::fakes::FakeObject>(2, "owner"); }
    // A guest with a sprite of its own.
    object::fakes::FakeMover& Guest() {
        auto& guest = objects.Create<object::fakes::FakeMover>(3, "guest");
        guest.sprite = objects.sprite_bank.NewInstance("guest");
        return guest;
    }

    // Posts a message from `sender` at once.
    void Send(std::int32_t receiver, std::int32_t type, std::int32_t data = 0, std::int32_t sender = -3,
              std::int32_t flags = 0) {
        object::Message message;
        message.sender = sender;
        message.receiver = receiver;
        message.type = type;
        message.data = data;
        message.flags = flags;
        objects.handler->Post(message);
    }
    // Moves the clock to `time` and delivers what is due.
    void At(float time) {
        objects.world.game_time = time;
        objects.handler->Update();
    }
    // Floods the whole grid with open deep water.
    void Flood() {
        for (std::uint32_t row = 0; row < 128; ++row) {
            for (std::uint32_t column = 0; column < 128; ++column) {
                objects.grid->CellAt(column, row).flags = object::tile_flags::kDeepSeaWord;
            }
        }
    }

    static std::vector<VehiclePost> Take() { return std::exchange(Posts(), {}); }
    static std::vector<VehiclePost>& Posts() {
        static std::vector<VehiclePost> posts;
        return posts;
    }

    object::fakes::ObjectWorld objects;
    std::unique_ptr<content::WorldParams> params;
    VehicleLook look;
    world::testing::FakeWorldRenderer renderer;
    FakeVehicleSounds sounds;

private:
    static bool RecordPost(object::MessageHandler&, const object::Message& m) {
        Posts().push_back({m.type, m.sender, m.receiver, m.data, -1.0f, m.flags});
        return false;
    }
    static bool RecordPostDelayed(object::MessageHandler&, const object::Message& m, float delay) {
        Posts().push_back({m.type, m.sender, m.receiver, m.data, delay, m.flags});
        return false;
    }

    content::WorldParams* previous_params_;
    world::WorldRenderer* previous_renderer_ = nullptr;
    VehicleSounds* previous_sounds_ = nullptr;
};

}  // namespace tdm::building::fakes
