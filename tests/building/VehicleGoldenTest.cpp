// The headless s1 world from seed 1 with the real buildings and vehicles,
// ticked for two game hours at 1/60 s per frame and speed level 0. The
// player places a jet ski hire and a pedalo hire on the north shore
// (tests/fixtures/world_pack_vehicles.py) at the start; the scenario's
// circuit is replaced by six points round the bay in front of them. Riders
// (scripted guests that walk nowhere: they answer the building's "go to
// your server" with their arrival, 78 with 51 and 79 with 52, and leave on
// the building's state 28) hire the jet ski and the pedalo, and a bus
// brings two of them in, unloads them and drives out again. The lines:
// every message posted to or from a vehicle, every change of a vehicle's
// state, and each vehicle's position at every whole game second; with
// their SHA-256 they equal tests/golden/vehicles_s1.txt
// (TDM_UPDATE_GOLDEN=1 rewrites it).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "building/Building.h"
#include "building/BuildingServices.h"
#include "building/Vehicle.h"
#include "foundation/Sha256.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/SpriteBankServices.h"
#include "object/WorldServices.h"
#include "object/fakes/FakeSprites.h"
#include "support/TestSupport.h"
#include "world/World.h"
#include "world/WorldCreation.h"
#include "world/support/HeadlessWorld.h"
#include "world/support/WorldDump.h"

namespace tdm::building {
namespace {

using world::testing::Real;

constexpr std::int32_t kPlayer = -1;  // the sender of the player's and the arrivals' requests
constexpr std::int32_t kLeaveState = 28;
// The bay north of the island: six circuit tiles round (64, 20).
constexpr object::TileCoord kCircuit[] = {{58, 20}, {61, 16}, {67, 16}, {70, 20}, {67, 24}, {61, 24}};

std::string& Lines() {
    static std::string lines;
    return lines;
}

// Game seconds since the world was built (negative: none yet).
float& Start() {
    static float start = -1.0f;
    return start;
}
// The stamp of a line: "start-up" while the world is built, else the
// seconds since.
std::string Stamp() {
    const object::WorldServices* world = object::GetWorldServices();
    return world != nullptr && Start() >= 0.0f ? Real(world->GameTime() - Start()) : "start-up";
}

bool IsVehicle(std::int32_t id) {
    const object::Manager* objects = game::GameContext::Get().objects;
    return objects != nullptr && AsVehicle(objects->FindById(id)) != nullptr;
}

bool RecordPost(object::MessageHandler&, const object::Message& message) {
    if (IsVehicle(message.sender) || IsVehicle(message.receiver)) {
        std::ostringstream out;
        out << Stamp() << " message " << message.type << " from " << message.sender << " to "
            << message.receiver << " flags " << message.flags << " data " << message.data << "\n";
        Lines() += out.str();
    }
    return false;
}

bool RecordDelayedPost(object::MessageHandler& handler, const object::Message& message, float delay) {
    if (IsVehicle(message.sender) || IsVehicle(message.receiver)) {
        Lines() += "delayed " + Real(delay) + " ";
    }
    return RecordPost(handler, message);
}

void Post(std::int32_t sender, std::int32_t receiver, std::int32_t type, std::int32_t flags, std::int32_t data) {
    object::Message message;
    message.sender = sender;
    message.receiver = receiver;
    message.type = type;
    message.flags = flags;
    message.data = data;
    game::GameContext::Get().messages->Post(message);
}

// A guest that does only what a ride needs of it.
class Rider : public object::Mover {
public:
    explicit Rider(const char* name) : Mover(name) {}
    static std::unique_ptr<object::Base> Make(const char* name) { return std::make_unique<Rider>(name); }

    bool HasState(std::uint32_t) override { return true; }
    bool OnEnterState(std::uint32_t value) override {
        if (value == kLeaveState) {
            waiting_for_death = true;
        }
        return true;
    }
    bool OnExitState() override { return true; }
    bool Update() override { return true; }
    bool ReceiveMessage(const object::Message& message) override {
        switch (message.type) {
        case 30:
            if (message.data != 0) {
                Post(id, message.sender, 30, 0, message.data);
            }
            return true;
        case vehicle_codes::kBoard: Post(id, message.sender, vehicle_codes::kGuestEnter, 0, 0); return true;
        case vehicle_codes::kGetOff: Post(id, message.sender, vehicle_codes::kGuestLeft, 0, 0); return true;
        default: return Mover::ReceiveMessage(message);
        }
    }
};

// The sprites as far as the vehicles' behaviour depends on them: eight
// directions, and every animation lasting 0.25 s.
void PrepareSprite(object::fakes::FakeSpriteInstance& instance) {
    instance.directions = 8;
    instance.palettes = 64;
    instance.on_play = [](object::fakes::FakeSpriteInstance&, const object::fakes::FakeSpriteInstance::Play&) {
        return std::optional<float>(0.25f);
    };
}

// Start-up and placed buildings are finished at once.
class InstantBuilders : public BuildingConstruction {
public:
    std::int32_t CountAvailableBuilders() const override { return 2; }
    void StartConstruction(std::int32_t building) override { Post(kPlayer, building, object::kChangeState, 0, 0); }
    void StartDemolition(std::int32_t) override {}
    void SetUpConstructionWork(std::int32_t) override {}
    void SetUpDemolitionWork(std::int32_t) override {}
    void PlaceNextHoarding(std::int32_t) override {}
    bool IsUnderConstruction(std::int32_t) const override { return false; }
    bool IsUnderDemolition(std::int32_t) const override { return false; }
    bool IsJobStarted(std::int32_t) const override { return false; }
    void SetJobStarted(std::int32_t, bool) override {}
    float Progress(std::int32_t) const override { return 1.0f; }
};

std::int32_t Create(world::World& world, std::int32_t class_id, const void* payload) {
    object::Message message;
    message.sender = kPlayer;
    message.receiver = object::kWorldId;
    message.data = class_id;
    const std::int32_t before = world.objects()->next_id();
    world.PostPlaceCommand(message, payload);
    return before;
}

std::int32_t PlaceHire(world::World& world, const char* key, std::int32_t column) {
    world::BuildingCreation payload;
    world::CopyCreationText(payload.key, sizeof payload.key, key);
    payload.column = column;
    payload.row = 29;
    return Create(world, object::kBuildingClass, &payload);
}

// A rider with a sprite of its own.
std::int32_t MakeRider(world::World& world, object::WorldPoint at) {
    world::GuestCreation payload;
    world::CopyCreationText(payload.key, sizeof payload.key, "guest_00");
    payload.x = at.x;
    payload.y = at.y;
    const std::int32_t rider = Create(world, object::kGuestClass, &payload);
    world.objects()->FindById(rider)->sprite = object::GetSpriteBankServices()->NewInstance("guest_00_sprite");
    return rider;
}

struct Seen {
    std::uint32_t state = 0;
    bool served_last = false;  // its last message to its owner was 83
};

TEST(VehicleGoldenTest, TwoGameHoursOfRidesAndABus) {
    test::LogToStandardError();
    Lines().clear();
    Start() = -1.0f;
    world::testing::HeadlessWorld headless;
    InstallBuildingClass();
    InstallVehicleClass();
    object::SetObjectFactory(object::kGuestClass, &Rider::Make);
    object::fakes::FakeSpriteBank bank;
    bank.prepare = &PrepareSprite;
    object::SetSpriteBankServices(&bank);
    InstantBuilders builders;
    BuildingConstruction* previous_builders = SetBuildingConstruction(&builders);
    object::MessageHandler::SetHooks(&RecordPost, &RecordDelayedPost);

    world::World& world = headless.Build("s1");
    Start() = world.clock.game_time;
    world.SetGameSpeedLevel(0);
    world.circuit_point_counts[0] = 0;
    for (const object::TileCoord& tile : kCircuit) {
        world::World::AddCircuitPoint(world, 0, static_cast<std::int32_t>(tile.column),
                                      static_cast<std::int32_t>(tile.row));
    }
    const std::int32_t jetski_hire = PlaceHire(world, "jetski_rental", 64);
    const std::int32_t pedalo_hire = PlaceHire(world, "pedalo_hire", 56);
    const float start = Start();
    const float hours = 2.0f * static_cast<float>(world.day_length) / 24.0f;

    // The arrivals' bus: four way points on the island's grass, unloading at
    // the second and removed at the fourth, two riders aboard.
    std::int32_t bus = -1;
    std::map<std::int32_t, Seen> seen;
    std::int64_t last_second = -1;
    bool jetski_sent = false;
    bool pedalo_sent = false;
    bool bus_sent = false;
    while (world.clock.game_time - start < hours) {
        headless.Frame();
        const float t = world.clock.game_time - start;
        if (!jetski_sent && t >= 1.0f) {
            const std::int32_t rider = MakeRider(world, world.grid()->TileCentrePoint(64, 30));
            Post(rider, jetski_hire, 70, 0, 0);
            jetski_sent = true;
        }
        if (!pedalo_sent && t >= 0.25f) {
            const std::int32_t rider = MakeRider(world, world.grid()->TileCentrePoint(56, 30));
            Post(rider, pedalo_hire, 70, 0, 0);
            pedalo_sent = true;
        }
        if (!bus_sent && t >= 3.0f) {
            const object::WorldPoint p0 = world.grid()->TileCentrePoint(50, 64);
            world::VehicleCreation payload;
            world::CopyCreationText(payload.key, sizeof payload.key, "bus");
            payload.x = p0.x;
            payload.y = p0.y;
            payload.owner_building = kWorldOwner;
            payload.direction = 2;
            bus = Create(world, 4, &payload);
            Vehicle* coach = AsVehicle(world.objects()->FindById(bus));
            for (const object::TileCoord tile : {object::TileCoord{50, 64}, object::TileCoord{60, 64},
                                                 object::TileCoord{70, 64}, object::TileCoord{78, 64}}) {
                const object::WorldPoint p = world.grid()->TileCentrePoint(tile.column, tile.row);
                coach->RouteStop(p.x, p.y, p.z);
            }
            coach->unload_point = 1;
            coach->destroy_point = 3;
            coach->ferry_entry_point = p0;
            coach->ferry_entry_offset = {-200.0f, 0.0f};
            coach->ferry_entry_dir = 6;
            coach->ferry_exit_point = coach->way_points[3];
            coach->ferry_exit_offset = {0.0f, 150.0f};
            coach->ferry_exit_dir = 4;
            for (int i = 0; i < 2; ++i) {
                coach->AddGuest(MakeRider(world, p0));
            }
            Post(kPlayer, bus, object::kChangeState, 0, static_cast<std::int32_t>(vehicle_states::kWait));
            bus_sent = true;
        }
        for (object::Base* object : world.objects()->GetObjectsOfType(4)) {
            const Vehicle* vehicle = AsVehicle(object);
            if (vehicle != nullptr && seen[vehicle->id].state != vehicle->state) {
                Lines() += Real(t) + " vehicle " + std::to_string(vehicle->id) + " " + vehicle->name + " state " +
                           std::to_string(vehicle->state) + "\n";
                seen[vehicle->id].state = vehicle->state;
            }
        }
        if (static_cast<std::int64_t>(t) != last_second) {
            last_second = static_cast<std::int64_t>(t);
            for (object::Base* object : world.objects()->GetObjectsOfType(4)) {
                if (const Vehicle* vehicle = AsVehicle(object); vehicle != nullptr) {
                    Lines() += std::to_string(last_second) + " at " + std::to_string(vehicle->id) + " " +
                               Real(vehicle->pos.x) + " " + Real(vehicle->pos.y) + " direction " +
                               std::to_string(vehicle->SpriteDirection()) + " guests " +
                               std::to_string(vehicle->current_capacity) + "\n";
                }
            }
        }
    }
    // Every rental has come back, unloaded and told its building it is free;
    // the bus has gone.
    for (const std::int32_t hire : {jetski_hire, pedalo_hire}) {
        const Building* building = AsBuilding(world.objects()->FindById(hire));
        const Vehicle* rental = building != nullptr && building->vehicle_count == 1
                                    ? AsVehicle(world.objects()->FindById(building->vehicles[0]))
                                    : nullptr;
        if (rental == nullptr) {
            ADD_FAILURE() << "hire " << hire << " has no vehicle";
            continue;
        }
        EXPECT_EQ(rental->state, vehicle_states::kIdle) << rental->name;
        EXPECT_EQ(rental->current_capacity, 0u) << rental->name;
        EXPECT_FALSE(building->vehicle_in_use[0]) << rental->name;
        // Its last words to its building are 83, and the only change after
        // them is the one to idle.
        const std::string served = " message 83 from " + std::to_string(rental->id) + " to " + std::to_string(hire);
        const std::size_t last_served = Lines().rfind(served);
        const std::size_t last_change = Lines().rfind("vehicle " + std::to_string(rental->id) + " ");
        EXPECT_NE(last_served, std::string::npos) << rental->name << " never told its building it was free";
        EXPECT_GT(last_change, last_served) << rental->name;
        EXPECT_EQ(Lines().compare(last_change, Lines().find('\n', last_change) - last_change,
                                  "vehicle " + std::to_string(rental->id) + " " + rental->name + " state 65"),
                  0)
            << rental->name;
        EXPECT_EQ(Lines().find(" message 83 from " + std::to_string(rental->id), last_served + 1), std::string::npos);
    }
    EXPECT_EQ(world.objects()->FindById(bus), nullptr);

    object::MessageHandler::SetHooks(nullptr, nullptr);
    SetBuildingConstruction(previous_builders);
    headless.Destroy();
    object::SetSpriteBankServices(nullptr);

    const std::string dump = Lines() + "sha256 " + foundation::Sha256Hex(Lines()) + "\n";
    const std::string golden = std::string(TDM_GOLDEN_DIR) + "/vehicles_s1.txt";
    if (std::getenv("TDM_UPDATE_GOLDEN") != nullptr) {
        test::WriteFileBytes(golden, dump);
    }
    EXPECT_EQ(dump, test::ReadFileBytes(golden));
}

}  // namespace
}  // namespace tdm::building
