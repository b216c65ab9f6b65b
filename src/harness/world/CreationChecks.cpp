// The world creation rule checks.
#include "harness/world/CreationChecks.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "building/Building.h"
#include "building/Scenery.h"
#include "building/Table.h"
#include "building/Vehicle.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/Log.h"
#include "harness/world/WorldCommand.h"
#include "object/Base.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/SpriteInstance.h"
#include "render/map/MapView.h"
#include "world/World.h"
#include "world/WorldCreation.h"

namespace tdm::test {

namespace creation {

// These class numbers serve twice: they select what CreateObjectOfType builds, and they are
// compared with the type of the object that comes back.
constexpr std::uint8_t kSceneryClass = 1;
constexpr std::uint8_t kBuildingClass = 2;
constexpr std::uint8_t kVehicleClass = 4;
constexpr std::uint8_t kTableClass = 5;
constexpr std::int32_t kBrokenLevel = 3;
constexpr std::int32_t kBarCount = 4;
constexpr const char* kSettledLabel = "requires settled gameplay and no arguments";

// One test bar: the row and rotation go into the creation payload, while the queue direction is
// the result expected for that rotation.
struct BarRow {
    std::int32_t row;
    std::int32_t rotation;
    object::WorldPoint queue_direction;
};

// Bars stand in column 80, one per rotation, each turned the next quarter.
constexpr std::array<BarRow, kBarCount> kBars{{
    {80, 0, {16.0f, 16.0f, 0.0f}},
    {65, 1, {16.0f, -16.0f, 0.0f}},
    {50, 2, {-16.0f, -16.0f, 0.0f}},
    {35, 3, {-16.0f, 16.0f, 0.0f}},
}};
constexpr std::int32_t kBarColumn = 80;
// 7.25 and 0.75 have exact binary forms, so the checks can compare the stored values with == and
// need no tolerance.
constexpr float kBarPrice = 7.25f;
constexpr float kBarStrength = 0.75f;
// Bar b gets age 17 + b, so the four bars have ages 17 to 20 and a value carried over from another
// bar would show.
constexpr std::int32_t kFirstBarAge = 17;

// The sprite's current direction, or -1 without a sprite.
std::int32_t SpriteDirection(const object::Base& object) {
    // The -1 here differs from the -2 of LastSpriteDirection on purpose of the comparisons below:
    // an object without a sprite fails them, since -1 never equals -2.
    return object.sprite != nullptr ? object.sprite->AnimationState().direction : -1;
}

// The last direction of the sprite's current animation, or -2 without one.
std::int32_t LastSpriteDirection(const object::Base& object) {
    if (object.sprite == nullptr) {
        return -2;
    }
    return object.sprite->AnimationDirectionCount(object.sprite->CurrentAnimation()) - 1;
}

// Equal Y values count as sorted, and so does a list of fewer than two buildings. Without an
// object manager the answer is false, which the caller logs as a failed check.
bool BuildingListSortedByY() {
    const object::Manager* manager = game::GetObjectManager();
    if (manager == nullptr) {
        return false;
    }
    const std::vector<object::Base*>& list = manager->buildings();
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (list[i]->pos.y < list[i - 1]->pos.y) {
            return false;
        }
    }
    return true;
}

const content::BuildingDefinition* LastBuildingNamed(const content::WorldParams& params,
                                                     std::string_view key) {
    // The loop does not stop at a match, so among definitions with the same key the last one wins.
    // The pointer leads into params.buildings and holds only while that list is not changed;
    // CheckBar compares it by address with the definition of the new building.
    const content::BuildingDefinition* found = nullptr;
    for (const content::BuildingDefinition& definition : params.buildings) {
        if (foundation::EqualsIgnoringAsciiCase(definition.key, key)) {
            found = &definition;
        }
    }
    return found;
}

std::optional<std::int32_t> FirstOfferedBeer(const content::WorldParams& params) {
    for (std::size_t k = 0; k < params.beers.size(); ++k) {
        // The position in the list is used as the beer's id, both in the payload and for BeerAt.
        if (params.beers[k].offered != 0) {
            return static_cast<std::int32_t>(k);
        }
    }
    return std::nullopt;
}

// One bar's creation and its lines; false when the creation gave none.
bool CheckBar(world::World& world, content::WorldParams& params, const content::BuildingDefinition& bar,
              std::int32_t beer, std::int32_t b) {
    const BarRow& row = kBars[static_cast<std::size_t>(b)];
    world::BuildingCreation payload;
    // Zeroes the whole payload, so any field not set below reaches the creation as 0 and not as
    // leftover memory.
    std::memset(static_cast<void*>(&payload), 0, sizeof payload);
    world::CopyCreationText(payload.key, sizeof payload.key, "BAR2");
    payload.column = kBarColumn;
    payload.row = row.row;
    payload.rotation = row.rotation;
    // Only the first commodity gets a price of its own. CreateBuildings has already made sure that
    // the bar has at least one commodity, so slot 0 exists.
    payload.prices = {kBarPrice, world::kKeepPrice, world::kKeepPrice, world::kKeepPrice, world::kKeepPrice};
    // The four bars cover the beer cases: bar 0 names no beer, bar 2 names one that is switched
    // off during its creation, and bars 1 and 3 name an offered one. Bar 3 is also created broken.
    payload.beer_id = b == 0 ? -1 : beer;
    payload.beer_strength = kBarStrength;
    payload.age = kFirstBarAge + b;
    payload.broken = b == 3;
    // Taken before the creation, so the check below can ask for a rise of exactly one.
    const std::int32_t counted = world.buildings;
    object::Base* object = nullptr;
    if (b == 2) {
        content::BeerDefinition& definition = params.BeerAt(beer);
        const std::uint8_t offered = definition.offered;
        // Bar 2 needs a beer that is not on offer, so the shared definition is switched off for
        // this one call. It is restored straight after, before any check can leave the function,
        // so later bars and the running game see the old value.
        definition.offered = 0;
        object = world.CreateObjectOfType(kBuildingClass, &payload);
        definition.offered = offered;
    } else {
        object = world.CreateObjectOfType(kBuildingClass, &payload);
    }
    const building::Building* made = object != nullptr ? building::AsBuilding(object) : nullptr;
    // Covers both a refused creation and an object that is not a building. Nothing after this can
    // be checked without the building, so it ends the run, whereas a failed check further down
    // only logs its line.
    if (made == nullptr) {
        LogWorldCreateBuilding(false, "factory return");
        return false;
    }
    LogWorldCreateBuilding(
        made->type == kBuildingClass && made->definition == &bar && world.buildings == counted + 1,
        "class, definition, world counter");
    // Odd rotations are quarter turns that swap the sides: a definition 3 wide and 2 high must
    // occupy 2 by 3 at rotations 1 and 3, and 3 by 2 at 0 and 2.
    const bool turned = row.rotation % 2 != 0;
    const std::int32_t wide = turned ? bar.height : bar.width;
    const std::int32_t deep = turned ? bar.width : bar.height;
    LogWorldCreateBuilding(made->grid_w == wide && made->grid_h == deep, "rotated footprint");
    // A sprite may have fewer directions than there are rotations. With two directions, rotation 3
    // is expected to show direction 1, the last one.
    LogWorldCreateBuilding(SpriteDirection(*made) == std::min(row.rotation, LastSpriteDirection(*made)),
                           "sprite direction");
    LogWorldCreateBuilding(
        made->age == kFirstBarAge + b && static_cast<std::int32_t>(made->power_consumption) == bar.power,
        "age and power");
    CheckFootprintPoint(made->serve_point, payload, bar, bar.serve_point, "serve point and terrain height");
    // Only X and Y are compared; the expected Z in the table is not looked at.
    LogWorldCreateBuilding(
        made->queue_direction.x == row.queue_direction.x && made->queue_direction.y == row.queue_direction.y,
        "queue direction");
    // Without a usable beer the explicit price has to survive, so bars 0 and 2 must still cost
    // 7.25. Bars 1 and 3 must carry the chosen beer and its strength instead.
    if (b == 0 || b == 2) {
        LogWorldCreateBuilding(made->commodity_price[0] == kBarPrice,
                               "explicit price and skipped beer override");
    } else {
        LogWorldCreateBuilding(made->beer == beer && made->beer_strength == kBarStrength,
                               "enabled beer type and strength");
    }
    if (b == 3) {
        LogWorldCreateBuilding(made->repair_state == kBrokenLevel, "initial broken state");
    }
    // Repeated after each bar because the rows run from 80 down to 35, so each new bar has to be
    // put in its place and not just appended.
    LogWorldCreateBuilding(BuildingListSortedByY(), "global building list sorted by Y");
    return true;
}

// Creates nothing: it inspects the hotels already standing in the scenario. If there is none, the
// last line fails, so a scenario without a hotel cannot pass by having nothing to check.
void CheckHotels() {
    bool met = false;
    for (object::Base* object : game::GetObjectManager()->buildings()) {
        const building::Building* hotel = building::AsBuilding(object);
        if (hotel == nullptr || hotel->definition == nullptr || hotel->definition->key.size() != 5 ||
            !foundation::EqualsIgnoringAsciiCase(hotel->definition->key, "HOTEL")) {
            continue;
        }
        met = true;
        LogWorldCreateBuilding(hotel->entrance, "scenario hotel entrance enabled");
        // Never handed to the world. It only carries the hotel's tile and rotation in the form
        // CheckFootprintPoint takes.
        world::BuildingCreation payload;
        std::memset(static_cast<void*>(&payload), 0, sizeof payload);
        const object::TileCoord tile = hotel->GetTile();
        payload.column = static_cast<std::int32_t>(tile.column);
        payload.row = static_cast<std::int32_t>(tile.row);
        // A hotel without a sprite gives -1, which the later cast to unsigned would turn into
        // 4294967295; it counts as rotation 0 instead.
        payload.rotation = std::max(0, SpriteDirection(*hotel));
        CheckFootprintPoint(hotel->entrance_point, payload, *hotel->definition, hotel->definition->entrance,
                            "scenario hotel entrance point and terrain height");
    }
    LogWorldCreateBuilding(met, "scenario hotel exercises entrance branch");
}

// Relies on RunCreationCheck having confirmed settled gameplay and world parameters, so the
// pointers are used here without a test. The new buildings are not removed afterwards.
void CreateBuildings() {
    world::World& world = *game::GetWorld();
    content::WorldParams& params = *content::WorldParams::Get();
    const content::BuildingDefinition* bar = LastBuildingNamed(params, "BAR2");
    // The bars need a first commodity to carry the explicit price, so a definition without
    // commodities is refused like a missing one.
    if (bar == nullptr || bar->commodity_count <= 0) {
        LogWorldCreateBuilding(false, "BAR2 definition with commodities");
        return;
    }
    const std::optional<std::int32_t> beer = FirstOfferedBeer(params);
    if (!beer) {
        LogWorldCreateBuilding(false, "enabled beer definition");
        return;
    }
    for (std::int32_t b = 0; b < kBarCount; ++b) {
        // Stops at the first bar that could not be created, which also skips the generator, cafe
        // and hotel checks.
        if (!CheckBar(world, params, *bar, *beer, b)) {
            return;
        }
    }
    const building::Building* generator = building::AsBuilding(SpawnBuilding("POWERGEN", 65, 30, 0));
    // Consumption is positive in these definitions' terms, so a building that supplies power is
    // recognised by a value below zero.
    LogWorldCreateBuilding(generator != nullptr && generator->definition->power < 0,
                           "generator negative power");
    const building::Building* cafe = building::AsBuilding(SpawnBuilding("CAFE1", 65, 50, 0));
    LogWorldCreateBuilding(cafe != nullptr && cafe->definition->table_count >= 1,
                           "cafe with dependent table definitions");
    CheckHotels();
}

// ---- Props.

world::SceneryCreation SceneryPayload(const char* key, const char* name, std::int32_t column) {
    // Gives the common start for each prop: row 45, no frame and no owner. Callers change single
    // fields afterwards to reach the other cases.
    world::SceneryCreation payload;
    std::memset(static_cast<void*>(&payload), 0, sizeof payload);
    world::CopyCreationText(payload.type_key, sizeof payload.type_key, key);
    world::CopyCreationText(payload.name, sizeof payload.name, name);
    payload.column = column;
    payload.row = 45;
    payload.has_frame = false;
    payload.owner_building = world::kNoOwnerBuilding;
    return payload;
}

bool TileIs(const object::Base& object, std::uint32_t column, std::uint32_t row) {
    const object::TileCoord tile = object.GetTile();
    return tile.column == column && tile.row == row;
}

// The benches and the litter; false when the run ends.
bool CheckScenery(world::World& world, const content::WorldParams& params, const object::Base& cafe) {
    world::SceneryCreation payload = SceneryPayload("BENCH", "FactoryBench", 75);
    // Read before the first bench, since the rating check needs the value from before the
    // creation. It is not reused for the litter, because the second bench is created in between.
    const float s0 = world.scenic_value;
    object::Base* bench = world.CreateObjectOfType(kSceneryClass, &payload);
    if (bench == nullptr) {
        LogWorldCreateProps(false, "bench creation");
        return false;
    }
    LogWorldCreateProps(bench->type == kSceneryClass && std::strcmp(bench->name, "FactoryBench") == 0,
                        "scenery class/name");
    const float rating = params.GetSceneryDef(params.GetSceneryId("BENCH")).rating;
    // Exact equality works only if the world performs the same single float addition, so nothing
    // else may change the scenic value between the two reads.
    LogWorldCreateProps(world.scenic_value == s0 + rating, "scenery rating accumulated");
    LogWorldCreateProps(TileIs(*bench, 75, 45), "scenery tile after startup placement");

    // Reuses the first bench's payload, so key, name and row stay the same. Only the owner, the
    // column and the frame differ.
    payload.owner_building = cafe.id;
    payload.column = 76;
    payload.has_frame = true;
    // Far above any direction the check expects, so the sprite must end at its last direction. A
    // bench without a sprite fails that check, as its two values are -1 and -2.
    payload.frame = 255;
    object::Base* directed = world.CreateObjectOfType(kSceneryClass, &payload);
    if (directed == nullptr) {
        LogWorldCreateProps(false, "directed bench creation");
        return false;
    }
    const building::Scenery* item = building::AsScenery(directed);
    LogWorldCreateProps(item != nullptr && item->owner_building == cafe.id, "scenery owner override");
    LogWorldCreateProps(SpriteDirection(*directed) == LastSpriteDirection(*directed),
                        "scenery direction upper clamp");

    payload = SceneryPayload("Littercancrush", "SomeLitterHere", 77);
    // Both are read after the benches: the count is needed to put the world right at the end, the
    // scenic value to show that litter adds no rating.
    const std::int32_t l0 = world.litter;
    const float s1 = world.scenic_value;
    // Moves the counter to one below the limit, so a single creation reaches it and the next must
    // be refused. This tests the boundary without creating hundreds of objects.
    world.litter = world::kLitterLimit - 1;
    const object::Base* litter = world.CreateObjectOfType(kSceneryClass, &payload);
    LogWorldCreateProps(litter != nullptr && world.litter == world::kLitterLimit && world.scenic_value == s1,
                        "litter 499 accepted without rating");
    // The next object id is noted after the accepted litter. If it is unchanged after the refusal,
    // the refused creation used up no id.
    const std::uint32_t next = world.objects()->next_id();
    const object::Base* refused = world.CreateObjectOfType(kSceneryClass, &payload);
    LogWorldCreateProps(
        refused == nullptr && world.litter == world::kLitterLimit && world.objects()->next_id() == next,
        "litter 500 rejected before allocation");
    // Undoes the raised counter. The one piece of litter that was accepted remains in the world,
    // so the count is the old one plus 1.
    world.litter = l0 + 1;
    return true;
}

// Uses the two buildings made by CreateProps as owners and places each new object at its owner's
// position, so both must exist. A failed table check does not prevent the vehicle check.
void CheckFurniture(world::World& world, const object::Base& cafe, const object::Base& hire) {
    world::TableCreation table;
    std::memset(static_cast<void*>(&table), 0, sizeof table);
    world::CopyCreationText(table.key, sizeof table.key, "CAFETABLE1");
    table.x = cafe.pos.x;
    table.y = cafe.pos.y;
    // A height different from 0 shows that Z is taken from the payload; 0.25 is exact in binary,
    // so == is enough.
    table.z = 0.25f;
    table.building = cafe.id;
    table.orientation = 3;
    object::Base* made = world.CreateObjectOfType(kTableClass, &table);
    const building::Furniture* furniture = made != nullptr ? building::AsFurniture(made) : nullptr;
    LogWorldCreateProps(furniture != nullptr && made->type == kTableClass &&
                            furniture->owner_building == cafe.id && furniture->rotation == 3 &&
                            made->pos.x == cafe.pos.x && made->pos.y == cafe.pos.y && made->pos.z == 0.25f,
                        "table owner/rotation/XYZ");

    world::VehicleCreation vehicle;
    std::memset(static_cast<void*>(&vehicle), 0, sizeof vehicle);
    world::CopyCreationText(vehicle.key, sizeof vehicle.key, "JETSKIVEHICLE");
    vehicle.x = hire.pos.x;
    vehicle.y = hire.pos.y;
    vehicle.z = 0.0f;
    vehicle.owner_building = hire.id;
    // One value tests two rules: the vehicle must keep 255 as its unload direction, while its
    // sprite must stop at the last direction it has.
    vehicle.direction = 255;
    object::Base* jetski = world.CreateObjectOfType(kVehicleClass, &vehicle);
    if (jetski == nullptr) {
        LogWorldCreateProps(false, "vehicle creation");
        return;
    }
    const building::Vehicle* made_vehicle = building::AsVehicle(jetski);
    LogWorldCreateProps(made_vehicle != nullptr && jetski->type == kVehicleClass &&
                            made_vehicle->owner_id == hire.id && made_vehicle->unload_dir == 255,
                        "vehicle owner and unclamped unload direction");
    LogWorldCreateProps(SpriteDirection(*jetski) == LastSpriteDirection(*jetski),
                        "vehicle sprite direction upper clamp");
}

void CreateProps() {
    world::World& world = *game::GetWorld();
    // Both buildings are requested before either is tested, so the second is still tried when the
    // first fails. The cafe owns the second bench and the table, and the hire building owns the
    // vehicle.
    const object::Base* cafe = SpawnBuilding("CAFE1", 80, 45, 0);
    const object::Base* hire = SpawnBuilding("NJJETSKIHIRE", 80, 65, 0);
    if (cafe == nullptr || hire == nullptr) {
        return;
    }
    // False means a bench could not be created, and the furniture is then not tried. Failed check
    // lines alone do not stop the run.
    if (!CheckScenery(world, *content::WorldParams::Get(), *cafe)) {
        return;
    }
    CheckFurniture(world, *cafe, *hire);
}

}  // namespace creation

void LogWorldCreateBuilding(bool pass, std::string_view label) {
    // The label may lack a terminating zero byte, which %s needs, hence the copy.
    const std::string text(label);
    foundation::LogPrint("autotest: %s world-create-building %s", pass ? "PASS" : "FAILED", text.c_str());
}

void LogWorldCreateProps(bool pass, std::string_view label) {
    const std::string text(label);
    foundation::LogPrint("autotest: %s world-create-props %s", pass ? "PASS" : "FAILED", text.c_str());
}

void CheckFootprintPoint(object::WorldPoint point, const world::BuildingCreation& payload,
                         const content::BuildingDefinition& definition, const content::Int16Pair& offset,
                         std::string_view label) {
    // The definition's own width and height go in unrotated together with the rotation, so the
    // turning is left to the grid function. Callers must not swap the sides first.
    const object::WorldPoint expected = object::Grid::GetFootprintOffsetPoint(
        static_cast<std::uint32_t>(payload.column), static_cast<std::uint32_t>(payload.row),
        static_cast<std::uint32_t>(definition.width), static_cast<std::uint32_t>(definition.height),
        static_cast<float>(offset[0]), static_cast<float>(offset[1]),
        static_cast<std::uint32_t>(payload.rotation));
    const render::MapView* view = game::GetMapView();
    // The 0 used without a map view cannot produce a pass, because the check below also requires
    // the view.
    const float height = view != nullptr ? view->TerrainHeightAtTile(static_cast<std::int32_t>(expected.x),
                                                                     static_cast<std::int32_t>(expected.y))
                                         : 0.0f;
    LogWorldCreateBuilding(
        view != nullptr && point.x == expected.x && point.y == expected.y && point.z == height, label);
}

namespace {

// One creation check: refused (its settled-gameplay line) with arguments, outside
// settled gameplay or without world parameters; otherwise run.
void RunCreationCheck(const std::vector<std::string>& args, void (*log)(bool, std::string_view),
                      void (*create)()) {
    // The create functions use the world and its parameters without testing them, so this must
    // come first. Any of the three reasons gives the same failed line, even missing world
    // parameters.
    if (!args.empty() || !IsSettledGameplay() || content::WorldParams::Get() == nullptr) {
        log(false, creation::kSettledLabel);
        return;
    }
    create();
}

}  // namespace

// True means only that the name was recognised. A refused or failed check also returns true, and
// its result is found in the log lines.
bool WorldCreateBuildingCheck(std::string_view name, const std::vector<std::string>& args) {
    if (name != "world-create-building") {
        return false;
    }
    RunCreationCheck(args, &LogWorldCreateBuilding, &creation::CreateBuildings);
    return true;
}

// Independent of the building check: it makes its own cafe and hire building, so the two commands
// need no particular order.
bool WorldCreatePropsCheck(std::string_view name, const std::vector<std::string>& args) {
    if (name != "world-create-props") {
        return false;
    }
    RunCreationCheck(args, &LogWorldCreateProps, &creation::CreateProps);
    return true;
}

}  // namespace tdm::test
