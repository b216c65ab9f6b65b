// The save records of movers, vehicles, sharks and performers: a round trip
// of every kind through the stored form of a save document, the records'
// defaults taken from the save schema, the faulty entries of
// tests/fixtures/mover_records.py with their exact errors, and the edges of
// each record's form.
//
// The objects live in the vehicles' test world (the object core's fake
// grid, handler, manager, clock and sprite bank, and a catalogue of every
// vehicle kind); fresh objects for reading come from the classes' own
// factories, outside the manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "building/EnsembleShow.h"
#include "building/Performer.h"
#include "building/PerformerClasses.h"
#include "building/Shark.h"
#include "building/Vehicle.h"
#include "fakes/VehicleTestWorld.h"
#include "foundation/JsonSchemaRegistry.h"
#include "object/Manager.h"
#include "object/ObjectEntries.h"
#include "object/Route.h"
#include "object/SavedObjectsHarness.h"
#include "object/SavedRecordChecks.h"
#include "save/ContentKey.h"
#include "save/SaveForms.h"
#include "support/TestSupport.h"
#include "world/World.h"

namespace tdm::building {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

using object::test::ExpectPythonVerdicts;

const json_schema::Registry& Schemas() { return object::test::ObjectListSchemas(); }
// An empty result means that the list is valid. Otherwise each string is a message, and the first
// begins with the pointer to the faulty place.
std::vector<std::string> ValidateList(const json& list) { return object::test::ValidateObjectList(list); }

// Needs at least one step, because front and back are taken from the list. With k = 4 and three
// steps the columns are 14, 15 and 16, the type is 4, the time stamp 102 and the route is valid.
// With k = 3 it is marked invalid.
std::shared_ptr<object::path::Route> MakeRoute(std::uint32_t k, std::size_t steps) {
    auto route = std::make_shared<object::path::Route>();
    route->time_stamp = 100.0f + static_cast<float>(k) * 0.5f;
    route->ref_count = 1 + k % 2;
    for (std::size_t i = 0; i < steps; ++i) {
        route->steps.push_back({10 + k + static_cast<std::uint32_t>(i), 20 + k});
    }
    route->start = route->steps.front();
    route->stop = route->steps.back();
    route->type = static_cast<std::int32_t>(k % 5);
    route->valid = k % 3 != 0;
    return route;
}

// Gives the tests one write context, one read context and a set of load callbacks that note in
// log_ which sprites and circuits a load asked for.
class MoverRecordsTest : public ::testing::Test {
protected:
    MoverRecordsTest() {
        // Fresh finds its factories by class id, so the shark and performer classes must be
        // installed before any test body runs.
        InstallSharkClass();
        InstallPerformerClasses();
        // Replaces the callback that MakeCallbacks set up, so sprites made while loading come from
        // the world's bank, the same one the tests use for sprites they make themselves.
        callbacks_.new_sprite = [this](std::string_view name) -> object::SpriteInstance* {
            log_.push_back("sprite " + std::string(name));
            return world_.objects.sprite_bank.NewInstance(name);
        };
        for (std::size_t c = 0; c < circuits_.size(); ++c) {
            for (std::size_t i = 0; i < circuits_[c].size(); ++i) {
                // Every point differs by circuit and index: point 2 of circuit 1 is (42, 11).
                circuits_[c][i] = {static_cast<std::int32_t>(40 + i), static_cast<std::int32_t>(10 + c)};
            }
        }
        // The two counts differ so that a test can tell which circuit a vehicle was given. Both
        // arrays hold six points, and circuit 1 reports only four of them.
        callbacks_.circuit_point_count = [](std::int32_t circuit) -> std::uint32_t { return circuit == 0 ? 6 : 4; };
        callbacks_.circuit_points = [this](std::int32_t circuit) -> const world::CircuitPoint* {
            log_.push_back("circuit " + std::to_string(circuit));
            // Only circuits 0 and 1 exist here. The pointer leads into the fixture, so it stays
            // valid as long as the fixture does, and tests can compare it by address.
            return circuits_[static_cast<std::size_t>(circuit)].data();
        };
        world_.objects.sprite_bank.missing = {"missing"};
    }

    // An object of the class made by its factory, outside the manager, with
    // its id and, when `body` is set, a body sprite where the class made none
    // (else reading makes it by the saved name).
    template <typename T = object::Base>
    T& Fresh(std::uint8_t class_id, const std::string& name, std::int32_t id, bool body = true) {
        // objects_ owns the object. Growing the vector moves the owning pointers and not the
        // objects, so references returned earlier remain good.
        objects_.push_back(object::GetObjectFactory(class_id)(name.c_str()));
        object::Base& object = *objects_.back();
        // Class and id are set by hand because these objects do not go through the manager.
        object.type = class_id;
        object.id = id;
        if (body && object.sprite == nullptr) {
            object.sprite = world_.objects.sprite_bank.NewInstance(name + "_body");
        }
        // The cast to a reference throws if the class id does not make a T, so a wrong pairing in
        // a test stops it at once.
        return dynamic_cast<T&>(object);
    }

    // The fresh object for an entry (its class and creation name).
    object::Base& FreshFor(const json& entry, std::int32_t id, bool body = true) {
        // The class and creation name have to be read first, since the factory needs them before
        // there is an object to read the records into.
        std::uint8_t class_id = 0;
        std::string name;
        std::string error;
        EXPECT_TRUE(object::ReadObjectIdentity(entry, read_context_, class_id, name, error)) << error;
        return Fresh(class_id, name, id, body);
    }

    ordered_json Write(const object::Base& object) {
        ordered_json entry;
        std::string error;
        EXPECT_TRUE(object::WriteObject(object, write_context_, entry, error)) << error;
        return entry;
    }

    // Returns only the error text, and the tests take an empty string as success. This lets them
    // compare the exact message in a single expectation.
    std::string Read(const json& entry, object::Base& object) {
        std::string error;
        (void)object::ReadObject(entry, read_context_, callbacks_, object, error);
        return error;
    }

    // Declared before objects_, so it is destroyed after them: the objects hold sprites from this
    // world's bank.
    fakes::VehicleTestWorld world_;
    std::vector<std::unique_ptr<object::Base>> objects_;
    world_save::WriteContext write_context_ = object::test::MakeWriteContext();
    world_save::ReadContext read_context_ = object::test::MakeReadContext();
    object::test::SpritePool pool_;
    std::vector<std::string> log_;
    // Built from pool_ and log_, so it must stay declared after both; members are initialised in
    // the order of declaration.
    world_save::ObjectLoadCallbacks callbacks_ = object::test::MakeCallbacks(pool_, log_);
    std::array<std::array<world::CircuitPoint, 6>, 2> circuits_{};
};

// Distinct values in every mover member; the route is the caller's.
void FillMover(object::Mover& m, std::uint32_t k) {
    // k is the index in kKinds, and most values are derived from it, so a member that is mixed up
    // with another or left out of the record is likely to show.
    const float f = static_cast<float>(k);
    m.last_time_remaining = 0.01f * f;
    m.moving = k % 2 == 0;
    m.mass = 2.0f + f;
    m.position = {100.5f + f, -7.25f * f};
    // Mover 3 gets a velocity that is not a number, and all movers get a negative zero, two values
    // that plain number handling easily loses.
    m.velocity = {k == 3 ? std::numeric_limits<float>::quiet_NaN() : 1.5f, -0.0f};
    // 1e-40 lies below the smallest normal float, about 1.18e-38, so it checks that a subnormal
    // value survives storing.
    m.steer_force = {1e-40f, -3.0f};
    m.max_force = 15.0f + f;
    m.max_velocity = 60.0f;
    m.target = {200.0f, 300.0f + f};
    m.destination = {1.0f, 2.0f, 3.0f + f};
    // Even movers have no destination object, and odd ones name one: k = 3 gives 303.
    m.destination_object = k % 2 == 0 ? -1 : 300 + static_cast<std::int32_t>(k);
    m.leaving_building = -1;
    m.behaviour = static_cast<std::int32_t>(k % 4) + 1;
    m.group = -static_cast<std::int32_t>(k);
    m.following = k % 3 == 0;
    // Uses the same test as the following flag above, so a mover that follows always has an object
    // to follow and the others have -1.
    m.follow_object = k % 3 == 0 ? 101 : -1;
    m.follow_distance = 40;
    m.reached_follow_distance = k % 5 == 0;
    m.walk_in_building = k % 2 == 1;
    m.building = k % 2 == 1 ? 55 : -1;
    // The value 7 for mover 1 shows that this member is a full byte and not a flag. The others get
    // 0 or 1.
    m.building_traversal = static_cast<std::uint8_t>(k == 1 ? 7 : k % 2);
    m.walk_points = 3;
    m.current_walk_point = k % 3;
    // The remainder by 4 picks at most one of these three flags. Remainder 3 sets none of them and
    // is the only one that clears control_direction.
    m.entered_sea = k % 4 == 0;
    m.inside_building = k % 4 == 1;
    m.move_to_entrance = k % 4 == 2;
    m.control_direction = k % 4 != 3;
    m.vehicle_path = k % 2 == 0;
    m.position_offset = k;
    m.last_dir = k % 8;
    m.anim_half_time = 0.75f;
    m.waiting_for_arrival = k % 6 == 0;
    m.message_received = 33.0f + f;
    m.turn_type = k % 3;
    m.target_tolerance = 1.5f + f;
}

// The instance must not be null. The third value is 12 + k, which a later test reads back as the
// frame rate: k = 2 gives 14.
void SetSpriteState(object::SpriteInstance* instance, std::int32_t k) {
    instance->SetAnimationState({0.5f * static_cast<float>(k), k % 4, 12u + static_cast<std::uint32_t>(k), k % 3,
                                 k, k % 8, k % 5, std::uint8_t(k % 2), std::uint8_t(k % 3 == 0), std::uint8_t(0)});
}

void FillVehicle(Vehicle& v, std::uint32_t k) {
    const float f = static_cast<float>(k);
    // Three guests at the front and zeros behind them, matching the capacity of 3. For k = 0 they
    // are 201, 202 and 203.
    v.guests.fill(0);
    v.guests[0] = 201;
    v.guests[1] = 202;
    v.guests[2] = 203 + static_cast<std::int32_t>(k);
    v.current_capacity = 3;
    v.guests_to_wait_for = k % 2;
    v.ride_time = 20.0f + f;
    // Vehicle 2 alone belongs to the world and has a destroy point of 3. The others have owner 55
    // and 255 as their destroy point.
    v.owner_id = k == 2 ? kWorldOwner : 55;
    v.destroy_point = static_cast<std::uint8_t>(k == 2 ? 3 : 255);
    v.unload_point = 1;
    v.unload_dir = static_cast<std::int32_t>(k % 8);
    v.turn_area = {30 + k, 40};
    for (std::uint32_t i = 0; i < 4; ++i) {
        // The four calls pass x = 500, 564, 628 and 692. The current way point 2 set below lies
        // within these four.
        v.RouteStop(500.0f + 64.0f * static_cast<float>(i), 700.0f - f, 0.0f);
    }
    v.current_way_point = 2;
    v.roam_point = {10.0f, 20.0f, 0.5f};
    v.fish_point = {k == 4 ? 99.0f : 0.0f, 1.0f, 0.0f};
    v.move_to_turn_point = k % 2 == 0;
    // Fishing, the fish point and the held grid tile go together and are set only for k = 4, the
    // fishing boat. The others get 0xFFFFFFFF for both parts of the tile.
    v.fishing = k == 4;
    v.turn_anim = true;
    v.turn_cw = k % 2 == 1;
    v.turns = k;
    v.turn_anim_start_time = 4.5f;
    v.turn_anim_length = 0.25f * f;
    v.start_circuit_point = 1;
    v.stop_circuit_point = 5;
    v.current_circuit_point = 3;
    v.wait_for_guest_to_board = k % 3 == 0;
    v.playing_door_anim = k == 2;
    v.ferry_entry_point = {1.0f, 2.0f, 3.0f};
    v.ferry_exit_point = {4.0f, 5.0f, 6.0f};
    v.ferry_entry_offset = {-200.0f, 0.0f};
    v.ferry_exit_offset = {0.0f, 150.0f};
    v.ferry_entry_dir = 6;
    v.ferry_exit_dir = 4;
    v.got_grid = k == 4;
    v.grid_tile = {k == 4 ? 17u : 0xFFFFFFFFu, k == 4 ? 18u : 0xFFFFFFFFu};
    // A kind fills only some of these slots, so empty ones are passed over. Their state uses k +
    // 3, which keeps it apart from the body sprite's state made from k.
    for (object::SpriteInstance* slot : {v.wake_sprite, v.coach_sprite, v.rod1_sprite, v.rod2_sprite, v.fisherman_sprite}) {
        if (slot != nullptr) {
            SetSpriteState(slot, static_cast<std::int32_t>(k) + 3);
        }
    }
}

// The kinds of the round trip, in list order.
struct Kind {
    // For class 4 the name decides which vehicle is made, so class id and name are both needed to
    // identify a kind.
    std::uint8_t class_id;
    const char* name;
};
// The position in this list is the k of the fill functions and the index used in the round trip.
// Reordering it would give the ferry's, fishing boat's and shark's special values to other kinds.
constexpr Kind kKinds[] = {
    {4, "JETSKIVEHICLE"}, {4, "SPDBOAT"}, {4, "BOAT"},     {4, "PEDALOE"},  {4, "FISHBOAT"},  {13, "Shark"},
    {14, "Cabaret"},      {15, "Singer"}, {16, "Lifter"}, {17, "Catwalk"}, {18, "WetTShirt"}, {20, "Aerobic"},
};
// The shark walks the route of the mover before it, the fishing boat.
constexpr std::size_t kSharedWith = 5;

// Fills one object of every kind, writes it, takes the text through packing, validation, defaults
// and unpacking, reads it into fresh objects and writes those again. The two texts must be equal.
TEST_F(MoverRecordsTest, EveryKindRoundTripsThroughTheStoredForm) {
    std::vector<object::Mover*> movers;
    std::shared_ptr<object::path::Route> previous_route;
    for (std::size_t i = 0; i < std::size(kKinds); ++i) {
        const auto k = static_cast<std::uint32_t>(i);
        auto& mover = Fresh<object::Mover>(kKinds[i].class_id, kKinds[i].name, 101 + static_cast<std::int32_t>(i));
        mover.SetPositionXYZ(64.0f * static_cast<float>(i), 32.0f, 0.0f);
        SetSpriteState(mover.sprite, static_cast<std::int32_t>(i));
        FillMover(mover, k);
        const std::shared_ptr<object::path::Route> route = i == kSharedWith ? previous_route : MakeRoute(k, 3);
        // The shark uses k - 1 so that it gets the same flag as the fishing boat, (5 - 1) % 2 = 0.
        // With its own k the two written paths could differ, and the comparison below expects them
        // equal.
        mover.path = object::RouteHolder::OnRoute(route, (i == kSharedWith ? k - 1 : k) % 2 == 1);
        mover.path->current_step = 1;
        previous_route = route;
        if (Vehicle* vehicle = AsVehicle(&mover); vehicle != nullptr) {
            FillVehicle(*vehicle, k);
        }
        movers.push_back(&mover);
    }
    Vehicle& jetski = *AsVehicle(movers[0]);
    // The count and points are those the callbacks give for circuit 0, so the loaded jet ski can
    // be expected to end up with the same ones.
    jetski.circuit_point_count = 6;
    jetski.circuit_points = circuits_[0].data();
    Shark& shark = dynamic_cast<Shark&>(*movers[5]);
    shark.alert_range = 7;
    shark.sniff_range = 12;
    shark.swim_rect = {1000, 2000, 1400, 2600};
    shark.action_state = 135;
    shark.victim = 201;
    shark.guests_eaten = 2;
    shark.owner_number = 9;
    auto& cabaret = dynamic_cast<Cabaret&>(*movers[6]);
    cabaret.action_state = 2;
    cabaret.performer_type = 1;
    cabaret.owner_building = 55;
    auto& singer = dynamic_cast<Singer&>(*movers[7]);
    singer.action_state = 5;
    singer.owner_building = 55;
    singer.finished = true;
    singer.action_point = {10.0f, 20.0f, 1.0f};
    // The singer comes from its factory with an attached sprite, while the lifter's barbell has to
    // be made below. This gives the load one case of each.
    ASSERT_NE(singer.attached, nullptr);
    SetSpriteState(singer.attached, 9);
    auto& lifter = dynamic_cast<WeightLifter&>(*movers[8]);
    lifter.performer_type = 2;
    lifter.action_point = {11.0f, 21.0f, 0.0f};
    lifter.attached = world_.objects.sprite_bank.NewInstance("Barbell");
    SetSpriteState(lifter.attached, 4);
    auto& catwalk = dynamic_cast<Catwalk&>(*movers[9]);
    catwalk.action_state = 3;
    catwalk.action_point = {-5.0f, 6.0f, 0.0f};
    auto& shirt = dynamic_cast<WetTShirt&>(*movers[10]);
    shirt.performer_type = 3;
    shirt.contestant = 110;
    shirt.action_point = {7.0f, 8.0f, 0.0f};
    auto& aerobic = dynamic_cast<Aerobic&>(*movers[11]);
    aerobic.action_state = 1;
    aerobic.action_point = {9.0f, 9.5f, 0.0f};

    ordered_json list = ordered_json::array();
    for (const object::Mover* mover : movers) {
        list.push_back(Write(*mover));
    }
    // Kept as text before anything is packed; the objects written again after loading are compared
    // with it at the end.
    const std::string flat = list.dump();
    // Pins the written form in a stored file, so a change to the name, order or format of a member
    // shows up even when writing and reading still agree with each other.
    tdm::object::test::ExpectGolden("movers.json", list.dump(1) + "\n");

    // The record forms at their edges.
    EXPECT_EQ(list[1]["moving"]["building_traversal"], 7u);
    EXPECT_TRUE(list[1]["moving"]["building_traversal"].is_number_unsigned());
    EXPECT_TRUE(list[2]["moving"]["moving"].is_boolean());
    // Compared as text, which fixes the order of the members as well as their values.
    EXPECT_EQ(list[6]["performer"].dump(), R"({"action_state":2,"performer_type":1,"owner":55,"finished":false})");
    // A written record holds all 300 guest slots. After packing, only the three that are in use
    // are left, as the check on the stored form below shows.
    EXPECT_EQ(list[0]["vehicle"]["guests"].size(), 300u);
    EXPECT_EQ(list[0]["vehicle"]["vehicle_type"], "jetski");
    EXPECT_EQ(list[2]["vehicle"]["vehicle_type"], "ferry");
    EXPECT_EQ(list[4]["vehicle"]["sprites"].size(), 3u);  // rod 1, rod 2, driver
    EXPECT_EQ(list[5]["shark"]["swim_rect"].dump(), "[1000,2000,1400,2600]");
    EXPECT_EQ(list[5]["moving"]["path"], list[4]["moving"]["path"]);  // a shared route is written twice

    // Packed, validated by both validators, parsed, completed and unpacked as a load does.
    ordered_json document = {{"objects", list}};
    // Works on the document in place, so it has to come before the text is validated and parsed.
    // The list itself was copied into the document and stays unpacked.
    save::PackMapCellState(document);
    const ordered_json& stored = document["objects"];
    EXPECT_EQ(stored[0]["vehicle"]["guests"].dump(), "[201,202,203]");
    EXPECT_EQ(ValidateList(json::parse(stored.dump())), std::vector<std::string>{});
    ExpectPythonVerdicts({stored.dump(1)}, {"valid"});
    json loaded = json::parse(document.dump());
    save::ApplySchemaDefaults(loaded, Schemas());
    save::UnpackMapCellState(loaded);

    std::vector<object::Mover*> fresh;
    // Clears the log so that the sprite names looked up below come only from the loads that
    // follow.
    log_.clear();
    for (const json& entry : loaded["objects"]) {
        // No body sprite is supplied here, so the read has to make it from the name in the record.
        auto& mover = dynamic_cast<object::Mover&>(FreshFor(entry, entry["id"].get<std::int32_t>(), false));
        if (Vehicle* vehicle = AsVehicle(&mover); vehicle != nullptr) {
            vehicle->circuit_point_count = 77;  // what the circuit restore leaves alone
        }
        ASSERT_EQ(Read(entry, mover), "") << entry["type"];
        fresh.push_back(&mover);
    }
    ordered_json again = ordered_json::array();
    for (const object::Mover* mover : fresh) {
        again.push_back(Write(*mover));
    }
    // Comparing text covers every written member at once, including the velocity that is not a
    // number, which would never compare equal to itself as a float.
    EXPECT_EQ(again.dump(), flat);

    // Jet ski and speedboat take their circuits from the world; the others keep theirs.
    EXPECT_EQ(AsVehicle(fresh[0])->circuit_points, circuits_[0].data());
    EXPECT_EQ(AsVehicle(fresh[0])->circuit_point_count, 6);
    EXPECT_EQ(AsVehicle(fresh[1])->circuit_points, circuits_[1].data());
    EXPECT_EQ(AsVehicle(fresh[1])->circuit_point_count, 4);
    for (std::size_t i = 2; i < 5; ++i) {
        EXPECT_EQ(AsVehicle(fresh[i])->circuit_point_count, 77) << i;
        EXPECT_EQ(AsVehicle(fresh[i])->circuit_points, nullptr) << i;
    }
    // The lifter's barbell is made by its name; the singer reads into its own.
    EXPECT_NE(std::find(log_.begin(), log_.end(), "sprite Barbell"), log_.end());
    // The microphone's name is absent from the log because the read used the sprite the singer
    // already had.
    EXPECT_EQ(std::find(log_.begin(), log_.end(), "sprite Stage_Mic"), log_.end());
    // The shared route loads as two routes; a change to one leaves the other.
    ASSERT_TRUE(fresh[4]->path && fresh[kSharedWith]->path);
    EXPECT_NE(fresh[4]->path->route, fresh[kSharedWith]->path->route);
    fresh[4]->path->route->steps[0].column = 999;
    // 14 is the first column MakeRoute gave the fishing boat, 10 + 4, so the change to 999 did not
    // reach the shark's route.
    EXPECT_EQ(fresh[kSharedWith]->path->route->steps[0].column, 14u);
    EXPECT_EQ(fresh[kSharedWith]->path->current_step, 1u);
}

TEST_F(MoverRecordsTest, RecordFormEdges) {
    // Slots 1 and 3 hold sprites: two elements, in slot order.
    auto& jetski = Fresh<Vehicle>(4, "JETSKIVEHICLE", 40);
    jetski.rod1_sprite = world_.objects.sprite_bank.NewInstance("rod");
    SetSpriteState(jetski.wake_sprite, 1);
    SetSpriteState(jetski.rod1_sprite, 2);
    const ordered_json jetski_entry = Write(jetski);
    ASSERT_EQ(jetski_entry["vehicle"]["sprites"].size(), 2u);
    // 14 is 12 + 2, the state given to the rod. The wake sprite would show 13, so this proves the
    // slot order.
    EXPECT_EQ(jetski_entry["vehicle"]["sprites"][1]["fps"], 14u);
    // A new shark has no victim; a mover without a route writes no path and
    // loads without one.
    auto& shark = Fresh<Shark>(13, "Shark", 41);
    const ordered_json shark_entry = Write(shark);
    EXPECT_EQ(shark_entry["shark"]["victim"], -1);
    EXPECT_FALSE(shark_entry["moving"].contains("path"));
    auto& loaded = Fresh<Shark>(13, "Shark", 41);
    ASSERT_EQ(Read(json::parse(shark_entry.dump()), loaded), "");
    EXPECT_EQ(loaded.path, nullptr);
    // A performer without an attached sprite writes none and keeps the one
    // it was made with.
    auto& lifter = Fresh<WeightLifter>(16, "Lifter", 42);
    const ordered_json lifter_entry = Write(lifter);
    EXPECT_FALSE(lifter_entry["performer"].contains("attached"));
    auto& singer = Fresh<Singer>(15, "Singer", 43);
    object::SpriteInstance* own = singer.attached;
    ordered_json singer_entry = Write(singer);
    // Removes the attached sprite from the record and reads it back into the same singer, so the
    // pointer can be compared with the one noted before.
    singer_entry["performer"].erase("attached");
    ASSERT_EQ(Read(json::parse(singer_entry.dump()), singer), "");
    EXPECT_EQ(singer.attached, own);
    // A lifter that has a barbell when its record names another takes the new one.
    auto& holder = Fresh<WeightLifter>(16, "Lifter", 44);
    holder.attached = world_.objects.sprite_bank.NewInstance("Barbell");
    json with_other = json::parse(Write(holder).dump());
    with_other["performer"]["attached"]["sprite"] = "Dumbbell";
    // The count is noted before the read. Exactly one more release afterwards means the old
    // barbell was given back and no other sprite was.
    const std::int32_t released = world_.objects.sprite_bank.released;
    ASSERT_EQ(Read(with_other, holder), "");
    ASSERT_NE(holder.attached, nullptr);
    EXPECT_EQ(holder.attached->SpriteName(), "Dumbbell");
    EXPECT_EQ(world_.objects.sprite_bank.released, released + 1);
    // Every byte of building_traversal survives.
    for (const int value : {0, 1, 7, 255}) {
        auto& mover = Fresh<Cabaret>(14, "Cabaret", 45);
        mover.building_traversal = static_cast<std::uint8_t>(value);
        const ordered_json entry = Write(mover);
        EXPECT_EQ(entry["moving"]["building_traversal"], value);
        auto& back = Fresh<Cabaret>(14, "Cabaret", 45);
        ASSERT_EQ(Read(json::parse(entry.dump()), back), "");
        EXPECT_EQ(back.building_traversal, value);
    }
}

// An entry whose records are {} reads as the schema's defaults: the fresh
// objects are written again and python3 compares every member that has a
// default with the schema text.
TEST_F(MoverRecordsTest, EmptyRecordsReadAsTheSchemaDefaults) {
    json document = {{"objects", json::array()}};
    // One kind for each class is enough here, with the speedboat standing for the vehicles.
    const Kind kinds[] = {{4, "SPDBOAT"},  {13, "Shark"},   {14, "Cabaret"},   {15, "Singer"},
                          {16, "Lifter"},  {17, "Catwalk"}, {18, "WetTShirt"}, {20, "Aerobic"}};
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        // The entry holds its identity and a body sprite name but no values for its records, so
        // whatever the objects hold after reading does not come from the entry.
        json entry = {{"id", 60 + i},
                      {"kind", object::KindName(kinds[i].class_id)},
                      {"type", save::MakeKey(kinds[i].name)},
                      {"base", {{"sprite", "body"}}}};
        // The class member is added only for kinds that have a class name.
        if (!object::ClassName(kinds[i].class_id).empty()) {
            entry["class"] = object::ClassName(kinds[i].class_id);
        }
        document["objects"].push_back(entry);
    }
    save::ApplySchemaDefaults(document, Schemas());
    save::UnpackMapCellState(document);
    ordered_json written = {{"objects", ordered_json::array()}};
    for (const json& entry : document["objects"]) {
        object::Base& object = FreshFor(entry, entry["id"].get<std::int32_t>());
        ASSERT_EQ(Read(entry, object), "") << entry.dump();
        written["objects"].push_back(Write(object));
        const auto& mover = dynamic_cast<const object::Mover&>(object);
        EXPECT_EQ(mover.destination_object, -1);
        EXPECT_EQ(mover.path, nullptr);
    }
    // The schema describes the stored form, so the written objects are packed before their members
    // are compared with its defaults.
    save::PackMapCellState(written);
    std::string cases;
    std::vector<std::string> answers;
    for (const ordered_json& entry : written["objects"]) {
        for (const char* record : {"moving", "vehicle", "shark", "performer"}) {
            if (entry.contains(record)) {
                // Each record becomes one line of input, its schema name followed by its text, for
                // example moving_state and the object. One expected answer is added with each
                // line, so the two stay in step.
                cases += std::string(record) + "_state " + entry[record].dump() + "\n";
                answers.push_back("ok");
            }
        }
    }
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_RECORD_DEFAULTS_SCRIPT, TDM_SCHEMA_SOURCE_DIR}, cases, answers,
                                    "record");
}

// The faulty entries of mover_records.py: the exact first error and the
// mover's route after reading; the stored ones the schema refuses.
TEST_F(MoverRecordsTest, FaultyEntriesGiveTheirErrors) {
    const json cases = json::parse(tdm::test::ReadFileBytes(TDM_MOVER_RECORD_CASES));
    // Guards against a fixture file that is empty or cut short, with which the loop below would
    // pass without testing much.
    ASSERT_GT(cases.size(), 40u);
    std::vector<std::string> lists;
    for (const json& c : cases) {
        const std::string name = c["name"];
        // These entries are refused by the schema and are never read into an object. The first
        // message must begin with the pointer the case names, and the list is kept for the Python
        // validator.
        if (c["stage"] == "schema") {
            const json list = json::array({c["entry"]});
            const std::vector<std::string> messages = ValidateList(list);
            ASSERT_FALSE(messages.empty()) << name;
            EXPECT_TRUE(messages[0].starts_with(c["pointer"].get<std::string>())) << name << ": " << messages[0];
            lists.push_back(list.dump());
            continue;
        }
        auto& mover = dynamic_cast<object::Mover&>(FreshFor(c["entry"], 7));
        // Stays null when the case starts without a route, so the comparison for a new route still
        // holds then.
        object::path::Route* had = nullptr;
        if (c["had_route"].get<bool>()) {
            mover.path = object::RouteHolder::OnRoute(MakeRoute(1, 1), false);
            had = mover.path->route.get();
        }
        if (c.value("no_own_sprite", false)) {
            auto& singer = dynamic_cast<Singer&>(mover);
            // Takes away the sprite the singer was made with, so the entry is read by a performer
            // that has none of its own.
            performer::ReleaseSprite(singer.attached);
        }
        EXPECT_EQ(Read(c["entry"], mover), c["error"].get<std::string>()) << name;
        // The route is checked whatever error came back, because each case states what the mover
        // is left with: no route, the one it had, or a new one.
        const std::string route = c["route"];
        if (route == "none") {
            EXPECT_EQ(mover.path, nullptr) << name;
        } else if (route == "kept") {
            ASSERT_NE(mover.path, nullptr) << name;
            // Compared by address, so an equal copy of the old route would not count as kept.
            EXPECT_EQ(mover.path->route.get(), had) << name;
        } else {
            ASSERT_NE(mover.path, nullptr) << name;
            EXPECT_NE(mover.path->route.get(), had) << name;
            if (c.contains("steps")) {
                EXPECT_EQ(mover.path->route->steps.size(), c["steps"].get<std::size_t>()) << name;
            }
            if (c.contains("type")) {
                EXPECT_EQ(mover.path->route->type, c["type"].get<std::int32_t>()) << name;
            }
        }
    }
    // The Python validator must refuse the same lists. One verdict is expected for each list
    // gathered in the loop.
    ExpectPythonVerdicts(lists, std::vector<std::string>(lists.size(), "invalid"));
}

}  // namespace
}  // namespace tdm::building
