// A small world for the buildings' tests: the object core's fake world (grid,
// handler, manager, sprite bank, clock), the in-memory catalogue made
// current, the building class installed, a probe world record in the game
// context (day number, power totals, breakdown switch), and recorders of
// every posted message and every creation request with a copy of its payload.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "building/Building.h"
#include "building/fakes/BuildingCatalog.h"
#include "context/GameContext.h"
#include "content/WorldParams.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/fakes/ObjectWorld.h"
#include "world/World.h"
#include "world/WorldCreation.h"

namespace tdm::building::fakes {

struct PostedMessage {
    object::Message message;
    float delay = -1.0f;  // -1: posted at once
};

struct CreationRequest {
    std::int32_t class_id = 0;
    std::vector<unsigned char> payload;  // a copy of the class's payload

    template <typename T>
    T As() const {
        T value;
        std::memcpy(&value, payload.data(), sizeof(T));
        return value;
    }
};

// The object core's world clock, which also records the creation requests.
class RecordingWorldServices : public object::fakes::FakeWorld {
public:
    bool ReceiveMessage(const object::Message& message, const void* payload) override {
        CreationRequest request;
        request.class_id = message.data;
        const std::size_t size = PayloadSize(message.data);
        if (payload != nullptr && size > 0) {
            const auto* bytes = static_cast<const unsigned char*>(payload);
            request.payload.assign(bytes, bytes + size);
        }
        creations.push_back(std::move(request));
        return true;
    }

    static std::size_t PayloadSize(std::int32_t class_id) {
        switch (class_id) {
        case 1: return sizeof(world::SceneryCreation);
        case 2: return sizeof(world::BuildingCreation);
        case 4: return sizeof(world::VehicleCreation);
        case 5: return sizeof(world::TableCreation);
        case 10: return sizeof(world::BuilderCreation);
        case 6: case 7: case 8: case 9: case 11: case 12: case 19: return sizeof(world::StaffCreation);
        case 14: case 15: case 16: case 17: case 18: case 20: return sizeof(world::PerformerCreation);
        default: return 0;
        }
    }

    std::vector<CreationRequest> creations;
};

class BuildingTestWorld {
public:
    BuildingTestWorld()
        : params(MakeBuildingCatalog()),
          previous_params_(content::WorldParams::SetCurrent(params.get())),
          record(world::World::ProbeRecord()),
          previous_world_(game::SetWorld(record.get())) {
        object::SetWorldServices(&clock);
        InstallBuildingClass();
        posted().clear();
        object::MessageHandler::SetHooks(&RecordPost, &RecordPostDelayed);
    }
    ~BuildingTestWorld() {
        object::MessageHandler::SetHooks(nullptr, nullptr);
        object::Manager::Destruct(std::move(objects.manager));
        object::SetWorldServices(nullptr);
        game::SetWorld(previous_world_);
        content::WorldParams::SetCurrent(previous_params_);
        posted().clear();
    }
    BuildingTestWorld(const BuildingTestWorld&) = delete;
    BuildingTestWorld& operator=(const BuildingTestWorld&) = delete;

    // A building of the catalogue key, created as the world does, at a tile.
    Building& Make(const char* key, std::uint32_t column = 10, std::uint32_t row = 10) {
        Building& building = objects.Create<Building>(object::kBuildingClass, key);
        const object::WorldPoint centre = objects.grid->TileCentrePoint(column, row);
        building.SetPositionXYZ(centre.x, centre.y, 0.0f);
        return building;
    }
    object::Base& MakeObject(std::uint8_t class_id, const char* name = "object") {
        return objects.Create(class_id, name);
    }

    // Every message posted since the last call, in order; clears the record.
    static std::vector<PostedMessage> TakePosted() { return std::exchange(posted(), {}); }
    static std::vector<PostedMessage>& posted() {
        static std::vector<PostedMessage> messages;
        return messages;
    }

    object::fakes::ObjectWorld objects;
    RecordingWorldServices clock;
    std::unique_ptr<content::WorldParams> params;

private:
    static bool RecordPost(object::MessageHandler&, const object::Message& message) {
        posted().push_back({message, -1.0f});
        return true;
    }
    static bool RecordPostDelayed(object::MessageHandler&, const object::Message& message, float delay) {
        posted().push_back({message, delay});
        return true;
    }

    content::WorldParams* previous_params_;

public:
    std::unique_ptr<world::World> record;

private:
    world::World* previous_world_;
};

}  // namespace tdm::building::fakes
