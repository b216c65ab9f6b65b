// A small world for the scenery's and the sharks' tests: the object core's
// fake world (grid, handler, manager, sprite bank, clock), an in-memory
// scenery catalogue, a probe world record whose parts are that grid,
// handler, manager and catalogue (lent) plus a player and real repair,
// cleaning and feedback managers (owned), the building, scenery and shark
// classes installed, sprites of eight directions and four palettes, the
// fakes of the services above them, and a record of every message posted
// (delivered too, unless the test swallows them).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "building/Building.h"
#include "building/Scenery.h"
#include "building/Shark.h"
#include "building/fakes/BuildingCatalog.h"
#include "building/fakes/FakeSceneryServices.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/TileFlags.h"
#include "object/fakes/FakeSprites.h"
#include "object/fakes/ObjectWorld.h"
#include "world/World.h"
#include "world/WorldCreation.h"
#include "world/managers/CleaningManager.h"
#include "world/managers/FeedbackManager.h"
#include "world/managers/RepairManager.h"

namespace tdm::building::fakes {

struct PostedScenery {
    object::Message message;
    float delay = -1.0f;  // -1: posted at once
};

// The catalogue's scenery kinds, by index.
namespace scenery_kinds {
inline constexpr std::int32_t kPlain = 0;
inline constexpr std::int32_t kBench = 1;
inline constexpr std::int32_t kLounger = 2;
inline constexpr std::int32_t kBin = 3;
inline constexpr std::int32_t kLamp = 4;
inline constexpr std::int32_t kFire = 5;
inline constexpr std::int32_t kBurnt = 6;
inline constexpr std::int32_t kHoarding = 7;
inline constexpr std::int32_t kPuke = 8;
inline constexpr std::int32_t kVomit = 9;
}  // namespace scenery_kinds

inline content::SceneryDefinition SceneryKind(std::int32_t id, const char* key, const char* sprite) {
    content::SceneryDefinition kind;
    kind.id = id;
    kind.key = key;
    kind.name = key;
    kind.sprite = sprite;
    kind.width = 1;
    kind.height = 1;
    kind.cost = 10;
    kind.menu = "None";
    kind.rating = 0.5f;
    return kind;
}

// Ten kinds: a plain plant, BENCH, LOUNGER, a bin of capacity 10, a street
// lamp, a beach fire, a 2 x 3 burnt-in paving that blocks and is
// vegetation, a hoarding, and the two vomits (one key in lower case, as the
// pack's catalogue writes them).
inline std::unique_ptr<content::WorldParams> MakeSceneryCatalog() {
    auto params = std::make_unique<content::WorldParams>();
    params->scenery = {SceneryKind(0, "plant", "plant"),           SceneryKind(1, "BENCH", "bench"),
                       SceneryKind(2, "LOUNGER", "lounger"),       SceneryKind(3, "BIN", "bin"),
                       SceneryKind(4, "STREETLAMP", "street_lamp"), SceneryKind(5, "BEACHFIRE", "beachfire"),
                       SceneryKind(6, "PAVING", "paving"),          SceneryKind(7, "HOARDING_A", "hoarding"),
                       SceneryKind(8, "LitterPuke", "puke"),        SceneryKind(9, "littervomit", "vomit")};
    auto& kinds = params->scenery;
    kinds[1].menu = "BenchMenu";
    kinds[1].repair = 1;
    kinds[1].cost = 50;
    kinds[3].capacity = 10;
    kinds[3].clean = 1;
    kinds[3].repair = 1;
    kinds[4].repair = 1;
    kinds[6].burn = 1;
    kinds[6].collide = 1;
    kinds[6].vegetation = 1;
    kinds[6].width = 2;
    kinds[6].height = 3;
    kinds[6].cost = 100;
    params->scenery_count = static_cast<std::int32_t>(kinds.size());
    return params;
}

// The buildings' test catalogue with the scenery kinds above.
inline std::unique_ptr<content::WorldParams> MakeSceneryAndBuildingCatalog() {
    auto params = MakeBuildingCatalog();
    params->scenery = MakeSceneryCatalog()->scenery;
    params->scenery_count = static_cast<std::int32_t>(params->scenery.size());
    return params;
}

class SceneryTestWorld {
public:
    explicit SceneryTestWorld(std::unique_ptr<content::WorldParams> catalogue = MakeSceneryCatalog())
        : params(std::move(catalogue)),
          previous_params_(content::WorldParams::SetCurrent(params.get())),
          record(world::World::ProbeRecord()),
          previous_world_(game::SetWorld(record.get())),
          previous_deleter_(world::World::SetPartDeleter(&KeepLent)) {
        record->ReplacePart(world::kPartObjects, objects.manager.get());
        record->ReplacePart(world::kPartMessages, objects.handler.get());
        record->ReplacePart(world::kPartGrid, objects.grid.get());
        record->ReplacePart(world::kPartParams, params.get());
        record->ReplacePart(world::kPartPlayer, new world::Player{});
        record->ReplacePart(world::kPartRepair, world::RepairManager::Create().release());
        record->ReplacePart(world::kPartCleaning, world::CleaningManager::Create().release());
        record->ReplacePart(world::kPartFeedback, world::FeedbackManager::Construct().release());
        InstallBuildingClass();
        InstallSceneryClass();
        InstallSharkClass();
        posted().clear();
        Swallow() = false;
        object::MessageHandler::SetHooks(&RecordPost, &RecordPostDelayed);
        objects.sprite_bank.prepare = [](object::fakes::FakeSpriteInstance& instance) {
            instance.directions = 8;
            instance.palettes = 4;
        };
    }
    ~SceneryTestWorld() {
        object::MessageHandler::SetHooks(nullptr, nullptr);
        object::Manager::Destruct(std::move(objects.manager));
        record.reset();
        world::World::SetPartDeleter(previous_deleter_);
        game::SetWorld(previous_world_);
        content::WorldParams::SetCurrent(previous_params_);
        posted().clear();
    }
    SceneryTestWorld(const SceneryTestWorld&) = delete;
    SceneryTestWorld& operator=(const SceneryTestWorld&) = delete;

    // A scenery of the catalogue key created through the world's creation
    // path at a tile, named `name` (empty: the key), and placed (state 1,
    // then 0).
    Scenery& Place(const char* key, std::uint32_t column = 20, std::uint32_t row = 20, const char* name = nullptr,
                   std::int32_t frame = -1, std::int32_t owner = world::kNoOwnerBuilding) {
        world::SceneryCreation payload;
        world::CopyCreationText(payload.type_key, sizeof payload.type_key, key);
        world::CopyCreationText(payload.name, sizeof payload.name, name != nullptr ? name : key);
        payload.column = static_cast<std::int32_t>(column);
        payload.row = static_cast<std::int32_t>(row);
        payload.has_frame = frame >= 0;
        payload.frame = static_cast<std::uint8_t>(frame < 0 ? 0 : frame);
        payload.owner_building = owner;
        object::Base* created = record->CreateObjectOfType(object::kSceneryClass, &payload);
        return *AsScenery(created);
    }
    // A person of a class (a fake mover) standing at the centre of a tile.
    object::Base& Person(std::uint8_t class_id, std::uint32_t column, std::uint32_t row, std::uint32_t state = 0) {
        object::Base& person = objects.Create(class_id, "person");
        const object::WorldPoint centre = objects.grid->TileCentrePoint(column, row);
        person.SetPosition(centre.x, centre.y, 0.0f);
        person.SetState(state);
        return person;
    }
    // Messages posted since the last call of the given type, in order; clears the record.
    static std::vector<PostedScenery> TakePosted() { return std::exchange(posted(), {}); }
    static std::vector<PostedScenery> Of(const std::vector<PostedScenery>& all, std::int32_t type) {
        std::vector<PostedScenery> result;
        for (const PostedScenery& entry : all) {
            if (entry.message.type == type) {
                result.push_back(entry);
            }
        }
        return result;
    }
    // While set, posted messages are recorded and not delivered.
    static bool& Swallow() {
        static bool swallow = false;
        return swallow;
    }
    static std::vector<PostedScenery>& posted() {
        static std::vector<PostedScenery> messages;
        return messages;
    }
    void SetFlags(std::uint32_t column, std::uint32_t row, std::uint32_t flags) {
        objects.grid->CellAt(column, row).flags = flags;
    }

    object::fakes::ObjectWorld objects;
    std::unique_ptr<content::WorldParams> params;
    FakeSceneryView view;
    FakeSceneryPeople people;

private:
    static bool RecordPost(object::MessageHandler&, const object::Message& message) {
        posted().push_back({message, -1.0f});
        return Swallow();
    }
    static bool RecordPostDelayed(object::MessageHandler&, const object::Message& message, float delay) {
        posted().push_back({message, delay});
        return Swallow();
    }
    static void KeepLent(std::int32_t part, void* pointer) {
        if (part != world::kPartObjects && part != world::kPartMessages && part != world::kPartGrid &&
            part != world::kPartParams) {
            world::World::DestroyPart(part, pointer);
        }
    }

    content::WorldParams* previous_params_;

public:
    std::unique_ptr<world::World> record;

private:
    world::World* previous_world_;
    world::PartDeleter previous_deleter_;
};

}  // namespace tdm::building::fakes
