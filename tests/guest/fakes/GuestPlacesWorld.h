// The world of the guests' movement and place tests: the guest test world
// with an island grid of 128 x 128 tiles drawn from ASCII rows, the building
// and scenery classes, a probe world record (its litter switch and its
// creation posts), scripted game random numbers, and a record of every
// message posted (never delivered).
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "building/Building.h"
#include "building/Scenery.h"
#include "building/Vehicle.h"
#include "building/fakes/SceneryTestWorld.h"
#include "content/SceneryDefinition.h"
#include "context/GameContext.h"
#include "foundation/GameRandom.h"
#include "foundation/Log.h"
#include "guest/Guest.h"
#include "guest/fakes/GuestBuildings.h"
#include "guest/fakes/GuestFakes.h"
#include "object/Grid.h"
#include "object/MessageHandler.h"
#include "object/TileFlags.h"
#include "world/World.h"
#include "world/WorldCreation.h"
#include "world/WorldParts.h"

namespace tdm::guest::fakes {

namespace tf = object::tile_flags;

// The legend of the ASCII grids.
//   .  deep sea            ~  shallow sea        w  shallow sea under a building
//   s  sand (beach)        b  sand with the shoreline bit (a shore marker)
//   g  grass (not walkable)                      p  a path on grass
//   a  ground round a building                  B  a building on grass
//   D  a dance floor tile (round a building, bit 0x800)
//   x  a blocked path      #  rock (the map's border)
inline std::uint32_t LegendFlags(char c) {
    switch (c) {
    case '.': return tf::kDeepSeaWord;
    case '~': return tf::kShallowWaterWord;
    case 'w': return tf::kShallowWaterWord | tf::kBuilding;
    case 's': return tf::kSandWord;
    case 'b': return tf::kSandWord | tf::kBeach;
    case 'g': return tf::kGrassWord;
    case 'p': return tf::kGrassWord | tf::kPath;
    case 'a': return tf::kGrassWord | tf::kAroundBuilding;
    case 'B': return tf::kGrassWord | tf::kBuilding;
    case 'D': return tf::kGrassWord | tf::kAroundBuilding | tf::kBuilt;
    case 'x': return tf::kGrassWord | tf::kPath | tf::kBlocked;
    case '#': return tf::kBorder;
    default: std::abort();
    }
}

// An island grid (128 x 128 tiles of 64 units, registered in the game
// context while it lives) whose tiles are drawn from ASCII rows.
class AsciiGrid {
public:
    explicit AsciiGrid(char fill = '.') : grid(std::make_unique<object::Grid>(128, 128, 64)), chars_(128 * 128, fill) {
        for (std::uint32_t row = 0; row < 128; ++row) {
            for (std::uint32_t column = 0; column < 128; ++column) {
                grid->CellAt(column, row).flags = LegendFlags(fill);
            }
        }
    }

    // Draws the rows with their first character at (left, top).
    void Draw(std::uint32_t left, std::uint32_t top, std::initializer_list<std::string_view> rows) {
        std::uint32_t row = top;
        for (std::string_view line : rows) {
            for (std::uint32_t i = 0; i < line.size(); ++i) {
                Set({left + i, row}, line[i]);
            }
            ++row;
        }
    }
    void Set(object::TileCoord tile, char c) {
        chars_[tile.row * 128 + tile.column] = c;
        grid->CellAt(tile).flags = LegendFlags(c);
    }
    char At(object::TileCoord tile) const { return chars_[(tile.row % 128) * 128 + tile.column % 128]; }

    // The tiles drawn with one of `chars` inside the rectangle, row by row,
    // as an area with their bounding rectangle.
    object::GridArea Area(std::string_view chars, std::uint32_t x0 = 0, std::uint32_t y0 = 0, std::uint32_t x1 = 127,
                          std::uint32_t y1 = 127, bool closed = false) const {
        object::GridArea area;
        area.closed = closed;
        for (std::uint32_t row = y0; row <= y1; ++row) {
            for (std::uint32_t column = x0; column <= x1; ++column) {
                if (chars.find(At({column, row})) == std::string_view::npos) {
                    continue;
                }
                if (area.tiles.empty()) {
                    area.x0 = area.x1 = static_cast<std::int32_t>(column);
                    area.y0 = area.y1 = static_cast<std::int32_t>(row);
                }
                area.tiles.push_back({column, row});
                area.x0 = std::min(area.x0, static_cast<std::int32_t>(column));
                area.x1 = std::max(area.x1, static_cast<std::int32_t>(column));
                area.y0 = std::min(area.y0, static_cast<std::int32_t>(row));
                area.y1 = std::max(area.y1, static_cast<std::int32_t>(row));
            }
        }
        return area;
    }

    object::TileCoord Step(object::TileCoord tile, std::uint32_t direction, int times = 1) const {
        for (int i = 0; i < times; ++i) {
            tile = object::StepTileInDirection(128, 128, tile.column, tile.row, direction);
        }
        return tile;
    }
    object::WorldPoint Centre(object::TileCoord tile) const { return object::TileCentreOf(64, tile.column, tile.row); }
    object::WorldPoint Top(object::TileCoord tile) const { return object::TileTopOf(64, tile.column, tile.row); }

    std::unique_ptr<object::Grid> grid;

private:
    std::vector<char> chars_;
};

// One message posted: code, receiver, sender, flags, data, extra, delay (-1 at once).
struct Sent {
    std::int32_t type = 0;
    std::int32_t receiver = 0;
    std::int32_t sender = 0;
    std::int32_t flags = 0;
    std::int32_t data = 0;
    std::int32_t extra = 0;
    float delay = -1.0f;

    friend bool operator==(const Sent&, const Sent&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Sent& s) {
        return out << "{code " << s.type << " to " << s.receiver << " from " << s.sender << " flags " << s.flags
                   << " data " << s.data << " extra " << s.extra << " delay " << s.delay << "}";
    }
};

// A posted message from `guest` to itself.
inline Sent ToSelf(const object::Base& guest, std::int32_t type, std::int32_t flags, std::int32_t data,
                   std::int32_t extra = 0, float delay = -1.0f) {
    return {type, guest.id, guest.id, flags, data, extra, delay};
}

// The world's creation posts, with their scenery payloads.
class CreationSink : public object::fakes::FakeWorld {
public:
    bool ReceiveMessage(const object::Message& message, const void* payload) override {
        received.push_back(message);
        if (payload != nullptr && message.data == object::kSceneryClass) {
            sceneries.push_back(*static_cast<const world::SceneryCreation*>(payload));
        }
        return true;
    }
    std::vector<world::SceneryCreation> sceneries;
};

// Scripted game random numbers: the queued values first, then the default generator.
class ScriptedRand {
public:
    ScriptedRand() { foundation::SetGameRandGenerator(&Next); }
    ~ScriptedRand() {
        foundation::SetGameRandGenerator(nullptr);
        Queue().clear();
    }
    ScriptedRand(const ScriptedRand&) = delete;
    ScriptedRand& operator=(const ScriptedRand&) = delete;
    void Push(std::initializer_list<int> values) { Queue().insert(Queue().end(), values); }
    std::size_t Left() const { return Queue().size(); }

private:
    static std::deque<int>& Queue() {
        static std::deque<int> queue;
        return queue;
    }
    static int Next() {
        if (Queue().empty()) {
            return foundation::DefaultGameRand();
        }
        const int value = Queue().front();
        Queue().pop_front();
        return value;
    }
};

// The places the guests' catalogue gains (after the buildings' ten).
namespace places {
inline constexpr std::int32_t kHotel = 10;         // "hotel", room for 2
inline constexpr std::int32_t kAccomBlock = 11;    // "accom_block", room for 2
inline constexpr std::int32_t kFirstAid = 12;      // "FIRSTAID"
inline constexpr std::int32_t kComplaintsHut = 13; // "complaints_hut"
inline constexpr std::int32_t kShipStop = 14;      // "ship_stop"
inline constexpr std::int32_t kBusStop = 15;       // "bus_stop"
inline constexpr std::int32_t kDanceFloor = 16;    // "dance_floor", 2 x 3
}  // namespace places

inline void AddPlaces(content::WorldParams& params) {
    struct Row {
        const char* key;
        std::int32_t behaviour;
        std::int32_t capacity;
    };
    constexpr Row kRows[] = {{"hotel", 1, 2},     {"accom_block", 2, 2}, {"FIRSTAID", 26, 0}, {"complaints_hut", 14, 0},
                             {"ship_stop", 12, 0}, {"bus_stop", 13, 0},  {"dance_floor", 24, 0}};
    for (const Row& row : kRows) {
        content::BuildingDefinition def = params.buildings[building::fakes::kToilet];
        def.id = static_cast<std::int32_t>(params.buildings.size());
        def.key = row.key;
        def.sprite = std::string(row.key) + "_sprite";
        def.behavior = row.behaviour;
        def.guest_capacity = row.capacity;
        def.commodity_count = 0;
        params.buildings.push_back(def);
    }
    params.building_count = static_cast<std::int32_t>(params.buildings.size());
    content::VehicleDefinition bus;
    bus.key = "BUS";
    bus.name = "Name of BUS";
    bus.sprite = "BUS_sprite";
    bus.capacity = 30;
    bus.force = 20.0f;
    bus.max_speed = 50.0f;
    bus.mass = 3.0f;
    bus.move_type = 1;
    params.vehicles = {bus};
    params.vehicle_count = 1;
}

// Collects the log's messages while it lives.
class LogCapture {
public:
    LogCapture() {
        foundation::SetLogRawHook([this](const char* message) { lines.emplace_back(message); });
    }
    ~LogCapture() { foundation::SetLogRawHook({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> lines;
};

class GuestPlacesWorld {
public:
    explicit GuestPlacesWorld(char fill = '.')
        : map(fill),
          record_(world::World::ProbeRecord()),
          previous_world_(game::SetWorld(record_.get())),
          previous_deleter_(world::World::SetPartDeleter(&KeepLent)),
          previous_services_(object::GetWorldServices()),
          scenery_factory_(object::GetObjectFactory(object::kSceneryClass)),
          vehicle_factory_(object::GetObjectFactory(4)) {
        guests.params->scenery = building::fakes::MakeSceneryCatalog()->scenery;
        guests.params->scenery_count = static_cast<std::int32_t>(guests.params->scenery.size());
        AddPlaces(*guests.params);
        record_->ReplacePart(world::kPartMessages, guests.messages.get());
        record_->ReplacePart(world::kPartObjects, guests.objects.get());
        object::SetWorldServices(&sink);
        building::InstallSceneryClass();
        building::InstallVehicleClass();
        Sent().clear();
        object::MessageHandler::SetHooks(
            [](object::MessageHandler&, const object::Message& m) {
                Sent().push_back({m.type, m.receiver, m.sender, m.flags, m.data, m.extra, -1.0f});
                return true;
            },
            [](object::MessageHandler&, const object::Message& m, float delay) {
                Sent().push_back({m.type, m.receiver, m.sender, m.flags, m.data, m.extra, delay});
                return true;
            });
    }
    ~GuestPlacesWorld() {
        object::MessageHandler::SetHooks(nullptr, nullptr);
        object::SetObjectFactory(object::kSceneryClass, scenery_factory_);
        object::SetObjectFactory(4, vehicle_factory_);
        object::SetWorldServices(previous_services_);
        record_->ReplacePart(world::kPartMessages, nullptr);
        record_->ReplacePart(world::kPartObjects, nullptr);
        record_.reset();
        world::World::SetPartDeleter(previous_deleter_);
        game::SetWorld(previous_world_);
        Sent().clear();
    }
    GuestPlacesWorld(const GuestPlacesWorld&) = delete;
    GuestPlacesWorld& operator=(const GuestPlacesWorld&) = delete;

    // A guest of the type standing at the centre of the tile.
    Guest& Make(const char* key, object::TileCoord tile) {
        Guest& guest = guests.Make(key);
        guest.pos = map.Centre(tile);
        return guest;
    }
    // A building of the catalogue key on the tile, its sprite facing `direction`.
    building::Building& AddBuilding(const char* key, object::TileCoord tile, std::int32_t direction = 0) {
        building::Building& building = BuildingScope::Add(*guests.objects, key);
        building.pos = map.Centre(tile);
        if (building.sprite == nullptr) {
            building.sprite = guests.bank.NewInstance(std::string(key) + "_sprite");
        }
        static_cast<object::fakes::FakeSpriteInstance*>(building.sprite)->facing = direction;
        return building;
    }
    // A scenery of the catalogue key (BENCH, BIN ...) at the centre of the tile.
    building::Scenery& AddScenery(const char* key, object::TileCoord tile) {
        object::Base* object = guests.objects->Create(key, object::kSceneryClass);
        object->SetType(object::kSceneryClass);
        object->pos = map.Centre(tile);
        return *building::AsScenery(object);
    }
    // A vehicle of the catalogue's "BUS" of the kind on the tile, its sprite facing `direction`.
    building::Vehicle& AddVehicle(std::int32_t kind, object::WorldPoint at, std::int32_t direction) {
        object::Base* object = guests.objects->Create("BUS", 4);
        object->SetType(4);
        object->pos = at;
        building::Vehicle& vehicle = *building::AsVehicle(object);
        vehicle.vehicle_type = kind;
        if (object->sprite == nullptr) {
            object->sprite = guests.bank.NewInstance("BUS_sprite");
        }
        static_cast<object::fakes::FakeSpriteInstance*>(object->sprite)->facing = direction;
        return vehicle;
    }
    // What was posted since the last call.
    std::vector<fakes::Sent> Take() { return std::exchange(Sent(), {}); }

    world::World& World() { return *record_; }

    GuestTestWorld guests;
    BuildingScope buildings;
    AsciiGrid map;
    CreationSink sink;

private:
    static std::vector<fakes::Sent>& Sent() {
        static std::vector<fakes::Sent> sent;
        return sent;
    }
    static void KeepLent(std::int32_t part, void* pointer) {
        if (part != world::kPartObjects && part != world::kPartMessages) {
            world::World::DestroyPart(part, pointer);
        }
    }

    std::unique_ptr<world::World> record_;
    world::World* previous_world_;
    world::PartDeleter previous_deleter_;
    object::WorldServices* previous_services_;
    object::ObjectFactory scenery_factory_;
    object::ObjectFactory vehicle_factory_;
};

}  // namespace tdm::guest::fakes
