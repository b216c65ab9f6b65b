// The headless s1 world from seed 1 with the real buildings, tables and
// vehicles, ticked at 1/60 s per frame for two game hours from nine in the
// morning. The player places the fixture pack's restaurant (two waiter
// tables), jacuzzi (a table without a waiter) and fishing trip (its fishing
// boat and "FISHBOAT1" serve table) by the bay; a stand-in for the
// construction manager has the builders finish each site at once. Guests
// that answer the tables as the guests' behaviour does (fakes/TablePeople.h)
// come to eat, bathe and fish; the tables' waiters are the fake waiters of
// the same file. The lines: every change of state or visibility of those
// buildings, their tables, the waiters and the guests, every message to or
// from one of them, and the position of each guest and waiter every game
// second it moved; with their SHA-256 they equal tests/golden/tables_s1.txt
// (TDM_UPDATE_GOLDEN=1 rewrites it).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "building/Building.h"
#include "building/BuildingServices.h"
#include "building/Table.h"
#include "building/Vehicle.h"
#include "building/fakes/TablePeople.h"
#include "content/WorldParams.h"
#include "foundation/Sha256.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/ScriptStrings.h"
#include "support/TestSupport.h"
#include "world/World.h"
#include "world/WorldCreation.h"
#include "world/support/HeadlessWorld.h"
#include "world/support/WorldDump.h"

namespace tdm::building {
namespace {

using world::testing::Real;

constexpr std::int32_t kPlayer = -1;
constexpr const char* kFishingTrip = "fishing_trip";

std::string& Lines() {
    static std::string lines;
    return lines;
}

std::set<std::int32_t>& Tracked() {
    static std::set<std::int32_t> ids;
    return ids;
}

std::string Stamp() {
    const world::World* world = game::GameContext::Get().world;
    return world != nullptr ? Real(world->clock.game_time) + " " : "start-up ";
}

// The objects of the golden: the placed buildings and everything of class 5,
// 3, 19 and 4 (the tables, guests, waiters and vehicles).
bool IsTracked(std::int32_t id) {
    if (Tracked().count(id) != 0) {
        return true;
    }
    const object::Manager* objects = game::GameContext::Get().objects;
    const object::Base* object = objects != nullptr ? objects->FindById(id) : nullptr;
    return object != nullptr &&
           (object->type == kTableClass || object->type == 3 || object->type == 19 || object->type == 4);
}

bool RecordPost(object::MessageHandler&, const object::Message& m) {
    if (IsTracked(m.sender) || IsTracked(m.receiver)) {
        std::ostringstream out;
        out << Stamp() << "message " << m.type << " from " << m.sender << " to " << m.receiver << " flags "
            << m.flags << " data ";
        if (m.type == 60) {
            out << object::ResolveScriptText(static_cast<std::uint32_t>(m.data));  // the animation's name
        } else {
            out << m.data;
        }
        out << " extra " << m.extra << "\n";
        Lines() += out.str();
    }
    return false;
}

bool RecordDelayedPost(object::MessageHandler& handler, const object::Message& m, float delay) {
    if (IsTracked(m.sender) || IsTracked(m.receiver)) {
        Lines() += "delayed " + Real(delay) + " ";
    }
    return RecordPost(handler, m);
}

// The construction manager as the buildings see it: every site is finished
// by its builders in the frame after it was started.
class Builders : public BuildingConstruction {
public:
    std::int32_t CountAvailableBuilders() const override { return 2; }
    void StartConstruction(std::int32_t building) override { sites_.push_back(building); }
    void StartDemolition(std::int32_t) override {}
    void SetUpConstructionWork(std::int32_t) override {}
    void SetUpDemolitionWork(std::int32_t) override {}
    void PlaceNextHoarding(std::int32_t) override {}
    bool IsUnderConstruction(std::int32_t building) const override {
        return std::find(sites_.begin(), sites_.end(), building) != sites_.end();
    }
    bool IsUnderDemolition(std::int32_t) const override { return false; }
    bool IsJobStarted(std::int32_t) const override { return false; }
    void SetJobStarted(std::int32_t, bool) override {}
    float Progress(std::int32_t) const override { return 1.0f; }

    void Work() {
        for (const std::int32_t building : std::exchange(sites_, {})) {
            object::Message message;
            message.sender = kPlayer;
            message.receiver = building;
            message.type = 98;
            message.data = 40;
            game::GameContext::Get().messages->Post(message);
        }
    }

private:
    std::vector<std::int32_t> sites_;
};

struct Seen {
    std::uint32_t state = 0;
    bool visible = false;
    float x = 0.0f;
    float y = 0.0f;
};

void RecordChanges(const world::World& world, std::map<std::int32_t, Seen>& seen, bool second) {
    std::vector<object::Base*> objects = world.objects()->buildings();
    for (const std::uint8_t class_id : {kTableClass, std::uint8_t{3}, std::uint8_t{19}, std::uint8_t{4}}) {
        for (object::Base* object : world.objects()->GetObjectsOfType(class_id)) {
            objects.push_back(object);
        }
    }
    for (const object::Base* object : objects) {
        if (!IsTracked(object->id)) {
            continue;
        }
        const auto found = seen.find(object->id);
        Seen now{object->state, object->visible, object->pos.x, object->pos.y};
        if (found == seen.end() || found->second.state != now.state || found->second.visible != now.visible) {
            std::ostringstream out;
            out << Stamp() << "object " << object->id << " " << object->name << " class "
                << static_cast<int>(object->type) << " state " << object->state
                << (object->visible ? " visible" : " hidden") << "\n";
            Lines() += out.str();
        }
        const bool person = object->type == 3 || object->type == 19 || object->type == 4;
        if (person && second && (found == seen.end() || found->second.x != now.x || found->second.y != now.y)) {
            Lines() += Stamp() + "position " + std::to_string(object->id) + " " + Real(now.x) + " " + Real(now.y) + "\n";
        } else if (found != seen.end()) {
            now.x = found->second.x;
            now.y = found->second.y;
        }
        seen[object->id] = now;
    }
}

std::int32_t Place(world::World& world, const char* key, std::int32_t column, std::int32_t row,
                   std::int32_t rotation) {
    const std::int32_t id = static_cast<std::int32_t>(world.objects()->next_id());
    world::BuildingCreation payload;
    world::CopyCreationText(payload.key, sizeof payload.key, key);
    payload.column = column;
    payload.row = row;
    payload.rotation = rotation;
    object::Message message;
    message.sender = kPlayer;
    message.receiver = object::kWorldId;
    message.data = object::kBuildingClass;
    world.PostPlaceCommand(message, &payload);
    Tracked().insert(id);
    return id;
}

fakes::TableGuest* NewGuest(world::World& world, const Building& building) {
    const std::int32_t id = static_cast<std::int32_t>(world.objects()->next_id());
    world::GuestCreation payload;
    world::CopyCreationText(payload.key, sizeof payload.key, "guest_00");
    const object::WorldPoint at = building.GetServePosition();
    payload.x = at.x;
    payload.y = at.y;
    object::Message message;
    message.sender = kPlayer;
    message.receiver = object::kWorldId;
    message.data = 3;
    world.PostPlaceCommand(message, &payload);
    return dynamic_cast<fakes::TableGuest*>(world.objects()->FindById(id));
}

TEST(TableGoldenTest, TwoHoursOfMealsBathsAndFishing) {
    Lines().clear();
    Tracked().clear();
    world::testing::HeadlessWorld headless;
    InstallBuildingClass();
    InstallTableClass();
    InstallVehicleClass();
    fakes::TablePeopleScope people;
    object::MessageHandler::SetHooks(&RecordPost, &RecordDelayedPost);
    Builders builders;
    BuildingConstruction* previous = SetBuildingConstruction(&builders);
    world::World& world = headless.Build("s1");
    world.SetGameSpeedLevel(0);

    const std::int32_t restaurant = Place(world, "diner", 60, 44, 0);
    const std::int32_t jacuzzi = Place(world, "jacuzzi", 64, 44, 1);
    const std::int32_t trip = Place(world, kFishingTrip, 60, 29, 0);
    // When each guest comes (game seconds after the start) and where it goes.
    struct Visit {
        float at;
        std::int32_t building;
    };
    const float start = world.clock.game_time;
    std::vector<Visit> visits = {{2.0f, restaurant}, {2.5f, restaurant}, {4.0f, jacuzzi}, {6.0f, restaurant},
                                 {7.0f, restaurant}, {8.0f, restaurant}, {60.0f, restaurant}, {64.0f, jacuzzi},
                                 {5.0f, trip},       {12.0f, trip}};
    std::int32_t fisher = -1;  // the first guest of the fishing trip
    std::map<std::int32_t, Seen> seen;
    std::int64_t second = -1;
    while (world.clock.day_time < 11.0f && world.clock.game_day == 0) {
        headless.Frame();
        builders.Work();
        for (auto it = visits.begin(); it != visits.end();) {
            if (world.clock.game_time - start >= it->at) {
                const Building* building = AsBuilding(world.objects()->FindById(it->building));
                fakes::TableGuest* guest = building != nullptr ? NewGuest(world, *building) : nullptr;
                if (guest != nullptr) {
                    guest->Visit(it->building);
                    if (it->building == trip && fisher < 0) {
                        fisher = guest->id;
                    }
                }
                it = visits.erase(it);
            } else {
                ++it;
            }
        }
        const auto now = static_cast<std::int64_t>(std::floor(world.clock.game_time));
        RecordChanges(world, seen, now != second);
        second = now;
    }
    object::MessageHandler::SetHooks(nullptr, nullptr);
    SetBuildingConstruction(previous);

    // The first fisher's whole trip: its seat hands it to the boat, which
    // rides out, fishes, comes back, lets it off and tells its building it is
    // free; the fisher is seated again and leaves. The boat ends idle and
    // empty (held for the second fisher, on its way to the seat).
    const Building* fishing_trip = AsBuilding(world.objects()->FindById(trip));
    ASSERT_NE(fishing_trip, nullptr);
    ASSERT_EQ(fishing_trip->vehicle_count, 1);
    const std::int32_t boat_id = fishing_trip->vehicles[0];
    const std::string boat = std::to_string(boat_id);
    const std::string guest = std::to_string(fisher);
    std::size_t at = 0;
    for (const std::string& step :
         {"message 36 from " + std::to_string(trip) + " to " + boat + " flags 0 data " + guest,
          "message 51 from " + guest + " to " + boat, "object " + boat + " fishboat class 4 state 69",
          "object " + boat + " fishboat class 4 state 66", "message 79 from " + boat + " to " + guest,
          "message 83 from " + boat + " to " + std::to_string(trip), "message 57 from " + guest,
          "object " + guest + " guest_00 class 3 state 28"}) {
        at = Lines().find(step, at);
        ASSERT_NE(at, std::string::npos) << step;
    }
    const Vehicle* fishing_boat = AsVehicle(world.objects()->FindById(boat_id));
    ASSERT_NE(fishing_boat, nullptr);
    EXPECT_EQ(fishing_boat->state, vehicle_states::kIdle);
    EXPECT_EQ(fishing_boat->current_capacity, 0u);

    const std::string dump = Lines() + "sha256 " + foundation::Sha256Hex(Lines()) + "\n";
    const std::string golden = std::string(TDM_GOLDEN_DIR) + "/tables_s1.txt";
    if (std::getenv("TDM_UPDATE_GOLDEN") != nullptr) {
        test::WriteFileBytes(golden, dump);
    }
    EXPECT_EQ(dump, test::ReadFileBytes(golden));
}

}  // namespace
}  // namespace tdm::building
