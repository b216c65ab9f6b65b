// A finished building's staff, vehicles, tables and loungers, the player's
// hiring and dismissing, and the demolition that waits for the last user.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "building/Building.h"
#include "building/BuildingStaffServices.h"
#include "building/fakes/BuildingStaffCatalog.h"
#include "building/fakes/BuildingTestWorld.h"
#include "building/fakes/FakeBuildingServices.h"
#include "building/fakes/FakeBuildingUpper.h"
#include "foundation/GameRandom.h"
#include "object/Grid.h"

namespace tdm::building {
namespace {

using ::testing::ElementsAre;

// Checks which objects a finished building asks for and what it does with them later. Spawning and
// hiring leave creation requests in world_.clock.creations, and the tests read class, key, place
// and owner from there. Where a test needs existing staff, vehicles or loungers, it makes them in
// the world and enters their ids in the building by hand, with upper_ supplying answers such as a
// builder's number or a taken table. Tests that depend on random draws install their own
// generator, which the fixture removes at the end.
class BuildingStaffTest : public ::testing::Test {
protected:
    BuildingStaffTest() { fakes::AddStaffCatalog(*world_.params); }
    // The installed generators read static variables of one test; resetting here keeps the next
    // test from drawing on them.
    ~BuildingStaffTest() override { foundation::SetGameRandGenerator(nullptr); }

    std::vector<std::int32_t> Classes() const {
        std::vector<std::int32_t> classes;
        for (const fakes::CreationRequest& request : world_.clock.creations) {
            classes.push_back(request.class_id);
        }
        return classes;
    }
    object::Grid& Grid() { return *world_.objects.grid; }

    fakes::BuildingTestWorld world_;
    fakes::UpperServicesScope upper_;
    fakes::ConstructionScope construction_;
};

// The case of letters does not matter, but the whole name has to match: SERVER and REPS begin with
// known names and still give 0, as the empty name does.
TEST_F(BuildingStaffTest, StaffKindsByScriptName) {
    const struct {
        const char* script;
        std::int32_t class_id;
    } cases[] = {{"SERVE", 6},     {"serve", 6},         {"LifeGuard", 7}, {"MECHANIC", 8}, {"rep", 9},
                 {"BUILDER", 10}, {"cleaner", 11},      {"SECURITYGUARD", 12}, {"SERVER", 0}, {"", 0},
                 {"REPS", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Building::StaffKindClass(c.script), c.class_id) << c.script;
    }
}

TEST_F(BuildingStaffTest, InitialStaffTakeTheirPlacesAndStopAtTenTypes) {
    Building& cafe = world_.Make("cafe");
    cafe.SetServePoint({100.0f, 200.0f, 5.0f});
    static std::int32_t draw = 0;
    draw = 3;  // odd: the male staff file
    foundation::SetGameRandGenerator([] { return draw++; });
    cafe.SpawnInitialStaff();
    // serve, lifeguard, builder (type 2), mechanic, SERVER (nothing), rep, cleaner, guard, serve, serve.
    EXPECT_THAT(Classes(), ElementsAre(6, 7, 10, 8, 9, 11, 12, 6, 6));
    // Ten types give nine requests because SERVER yields none, so a request's index can be lower
    // than its type's: the rep is type 5 but request 4.
    const auto& requests = world_.clock.creations;
    const auto server = requests[0].As<world::StaffCreation>();
    const object::TileCoord tile = cafe.GetTile();
    const object::WorldPoint staff_point =
        object::Grid::GetFootprintOffsetPoint(tile.column, tile.row, 3, 2, 10.0f, -20.0f, 0);
    EXPECT_STREQ(server.key, "staff_0");
    EXPECT_FLOAT_EQ(server.x, staff_point.x);
    EXPECT_FLOAT_EQ(server.y, staff_point.y);
    // A server stands at height 0, while the builder below takes 5 from the serve point.
    EXPECT_EQ(server.z, 0.0f);
    EXPECT_EQ(server.home_building, cafe.id);
    EXPECT_STREQ(requests[1].As<world::StaffCreation>().key, "cafe_him");  // draw 3
    // The lifeguard takes the first draw and the rep the next, so the server, builder and
    // mechanic, whose keys come from their type number, draw nothing.
    EXPECT_STREQ(requests[4].As<world::StaffCreation>().key, "cafe_her");  // draw 4
    const auto builder = requests[2].As<world::BuilderCreation>();
    EXPECT_STREQ(builder.key, "staff_2");
    EXPECT_EQ(builder.work_slot, 2);
    EXPECT_FLOAT_EQ(builder.x, 100.0f);
    EXPECT_FLOAT_EQ(builder.y, 230.0f);  // builder 2 stands at (0, +30)
    EXPECT_FLOAT_EQ(builder.z, 5.0f);
    const auto mechanic = requests[3].As<world::StaffCreation>();
    EXPECT_STREQ(mechanic.key, "staff_3");
    EXPECT_FLOAT_EQ(mechanic.x, 100.0f);
    EXPECT_FLOAT_EQ(mechanic.y, 200.0f);
}

// The expected directions follow (facing - 2 * rotation) modulo 8. Vehicle 0 faces 0, so rotation
// 1 gives -2, which wraps to 6, and rotation 3 gives 2; vehicle 4 at rotation 3 gives 4 - 6 = -2,
// again 6.
TEST_F(BuildingStaffTest, VehiclesWalkToTheirPlacesByRotationAndFaceTurned) {
    struct Case {
        std::int32_t rotation;
        std::size_t vehicle;
        object::TileCoord tile;
        std::int32_t direction;
    };
    // From tile (10, 10), size 3 x 2, place i = (i, 1) facing i.
    const Case cases[] = {
        {0, 0, {11, 9}, 0}, {1, 0, {11, 8}, 6}, {2, 0, {8, 9}, 4}, {3, 0, {10, 10}, 2},
        {0, 2, {9, 8}, 2},  {3, 4, {14, 8}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rotation " << c.rotation << " vehicle " << c.vehicle);
        world_.clock.creations.clear();
        Building& hire = world_.Make("boat_hire");
        upper_.SetRotation(hire, c.rotation);
        hire.SpawnVehicles();
        ASSERT_EQ(Classes(), std::vector<std::int32_t>(5, 4));  // six listed, five taken
        const auto vehicle = world_.clock.creations[c.vehicle].As<world::VehicleCreation>();
        const object::WorldPoint centre = Grid().TileCentrePoint(c.tile.column, c.tile.row);
        EXPECT_FLOAT_EQ(vehicle.x, centre.x);
        EXPECT_FLOAT_EQ(vehicle.y, centre.y);
        EXPECT_EQ(vehicle.direction, c.direction);
        EXPECT_EQ(vehicle.owner_building, hire.id);
        // The keys repeat after three, so vehicle 4 gets 4 % 3 = 1, vehicle_1.
        EXPECT_EQ(std::string(vehicle.key), "vehicle_" + std::to_string(c.vehicle % 3));
    }
}

// Rotation 3 enters both the position, through the footprint calculation, and the orientation. The
// orientation is the rotation itself, not turned any further as a vehicle's direction is.
TEST_F(BuildingStaffTest, TablesStandAtTheirPositionsFacingTheRotation) {
    Building& cafe = world_.Make("cafe");
    upper_.SetRotation(cafe, 3);
    cafe.SpawnTables();
    ASSERT_EQ(Classes(), std::vector<std::int32_t>(10, 5));
    const auto table = world_.clock.creations[1].As<world::TableCreation>();
    const object::WorldPoint point = object::Grid::GetFootprintOffsetPoint(10, 10, 3, 2, 4.0f, -8.0f, 3);
    EXPECT_STREQ(table.key, "table_1");
    EXPECT_FLOAT_EQ(table.x, point.x);
    EXPECT_FLOAT_EQ(table.y, point.y);
    EXPECT_EQ(table.orientation, 3);
    EXPECT_EQ(table.building, cafe.id);
}

// On each axis a candidate is the hut's tile - 10 + draw / 32767 * 20, cut to a whole number. From
// tile 10, a draw of 5000 gives 3.05 and so 3, and 32767 gives 20. A try takes two draws: ten
// loungers placed at the first try cost 20 draws, and 2000 draws without a place mean 1000 failed
// tries.
TEST_F(BuildingStaffTest, LoungersGoOnSandWithSandAllAround) {
    const auto sand_everywhere = [this](std::uint32_t flags) {
        for (std::uint32_t c = 0; c < Grid().width(); ++c) {
            for (std::uint32_t r = 0; r < Grid().height(); ++r) {
                Grid().CellAt(c, r).flags = flags;
            }
        }
    };
    static std::vector<std::int32_t> draws;
    static std::size_t next = 0;
    // The generator takes next modulo the size of this list, so the list must not be empty once
    // the generator is installed.
    draws = {0};
    foundation::SetGameRandGenerator([] { return draws[next++ % draws.size()]; });
    const struct {
        std::uint32_t flags;
        std::uint32_t column;
        std::vector<std::int32_t> draws;
        std::int32_t placed;
        std::int32_t first_column;
        std::int32_t first_row;
        std::size_t draws_used;
    } cases[] = {
        {0x2, 10, {32767, 32767}, 10, 20, 20, 20},     // (10 + 10, 10 + 10)
        {0x2, 10, {16384, 16383}, 10, 10, 9, 20},     // trunc(10.0003) and trunc(9.9997)
        {0x2 | 0x10, 10, {0, 0}, 0, 0, 0, 2000},      // masked bits spoil the sand
        {0x8002, 10, {0, 0}, 0, 0, 0, 2000},
        {0x0, 10, {0, 0}, 0, 0, 0, 2000},
        {0x2 | 0x4, 10, {5000, 5000}, 10, 3, 3, 20},  // other bits do not matter
        {0x2, 2, {0, 0}, 0, 0, 0, 2000},              // off the grid: every try fails, nothing read
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "flags " << c.flags << " column " << c.column);
        sand_everywhere(c.flags);
        Building& hut = world_.Make("lounger_hut", c.column, 10);
        // Set after Make, so next counts the draws of PlaceLoungers alone. The same pair repeats,
        // so the ten loungers ask for the same tile.
        draws = c.draws;
        next = 0;
        world_.clock.creations.clear();
        EXPECT_EQ(hut.PlaceLoungers(), c.placed);
        EXPECT_EQ(next, c.draws_used);
        ASSERT_EQ(world_.clock.creations.size(), static_cast<std::size_t>(c.placed));
        if (c.placed > 0) {
            const auto lounger = world_.clock.creations[0].As<world::SceneryCreation>();
            EXPECT_EQ(world_.clock.creations[0].class_id, 1);
            EXPECT_STREQ(lounger.type_key, "Lounger");
            EXPECT_EQ(lounger.column, c.first_column);
            EXPECT_EQ(lounger.row, c.first_row);
            EXPECT_EQ(lounger.owner_building, hut.id);
        }
    }
    // A grid edge next to the candidate also fails: row 0's upward neighbours lie off the grid.
    sand_everywhere(0x2);
    Building& hut = world_.Make("lounger_hut", 10, 10);
    // The four draws are run through repeatedly, so each lounger fails at (0, 0) and then succeeds
    // at (10, 10).
    draws = {0, 0, 16384, 16384};  // first (0, 0) from (10, 10) fails, then (10, 10)
    next = 0;
    world_.clock.creations.clear();
    EXPECT_EQ(hut.PlaceLoungers(), 10);
    EXPECT_EQ(world_.clock.creations[0].As<world::SceneryCreation>().column, 10);
}

TEST_F(BuildingStaffTest, HiringPicksTheFirstFreeBuilderNumber) {
    Building& yard = world_.Make("builders_yard");
    yard.SetServePoint({300.0f, 400.0f, 0.0f});
    const std::int32_t numbers[] = {0, 1, 3};
    for (std::size_t i = 0; i < 3; ++i) {
        object::Base& builder = world_.MakeObject(10, "builder");
        upper_.staff.numbers[builder.id] = numbers[i];
        yard.staff[i] = builder.id;
    }
    // The counts have to match the three ids entered above: hiring goes by them for the free room,
    // for the number to fall back on and for the choice between the two keys.
    yard.male_staff = 2;
    yard.female_staff = 1;
    EXPECT_TRUE(yard.HireStaff());
    ASSERT_THAT(Classes(), ElementsAre(10));
    const auto builder = world_.clock.creations[0].As<world::BuilderCreation>();
    EXPECT_EQ(builder.work_slot, 2);
    EXPECT_FLOAT_EQ(builder.x, 300.0f);
    EXPECT_FLOAT_EQ(builder.y, 430.0f);
    EXPECT_STREQ(builder.key, "builders_yard_him");  // fewer women than men
    EXPECT_EQ(builder.home_building, yard.id);

    // All numbers below the count taken: the count.
    upper_.staff.numbers[yard.staff[2]] = 2;
    world_.clock.creations.clear();
    EXPECT_TRUE(yard.HireStaff());
    EXPECT_EQ(world_.clock.creations[0].As<world::BuilderCreation>().work_slot, 3);

    // Full, or service staff first: nothing.
    yard.male_staff = 6;
    // Six staff in total make the yard full. The cafe is refused for another reason: its list
    // begins with a service type.
    yard.female_staff = 0;
    EXPECT_FALSE(yard.HireStaff());
    Building& cafe = world_.Make("cafe");
    world_.clock.creations.clear();
    EXPECT_FALSE(cafe.HireStaff());
    EXPECT_TRUE(world_.clock.creations.empty());
}

// The middle one of three servers is a woman and the last one is busy, so a removal shows whether
// ids, busy flags and the two counters stay in step.
TEST_F(BuildingStaffTest, DismissingMovesTheLaterStaffUpWithTheirBusyFlags) {
    Building& cafe = world_.Make("cafe");
    std::vector<std::int32_t> ids;
    for (std::int32_t i = 0; i < 3; ++i) {
        ids.push_back(world_.MakeObject(6, "server").id);
        cafe.staff[static_cast<std::size_t>(i)] = ids.back();
    }
    upper_.staff.female.insert(ids[1]);
    cafe.staff_busy = {false, false, true};
    cafe.male_staff = 2;
    cafe.female_staff = 1;
    EXPECT_FALSE(cafe.DismissStaff(9999));
    EXPECT_TRUE(cafe.DismissStaff(ids[1]));
    EXPECT_EQ(cafe.staff[0], ids[0]);
    EXPECT_EQ(cafe.staff[1], ids[2]);
    // The busy flag moves with its owner from place 2 to place 1, and the vacated place is
    // cleared; left behind, it would mark an empty place as busy.
    EXPECT_TRUE(cafe.staff_busy[1]);
    EXPECT_FALSE(cafe.staff_busy[2]);
    // The fake reports ids[1] as female, so that counter drops from 1 to 0 while the men's stays
    // at 2.
    EXPECT_EQ(cafe.female_staff, 0);
    EXPECT_EQ(cafe.male_staff, 2);
    EXPECT_THAT(upper_.staff.sacked, ElementsAre(ids[1]));
    EXPECT_TRUE(cafe.DismissStaff(ids[0]));
    EXPECT_EQ(cafe.male_staff, 1);
    EXPECT_EQ(cafe.staff[0], ids[2]);
}

// DemolitionStep is called repeatedly. It answers kWait while the building is in use, kWait
// together with kStart in the step that removes the objects, and 0 after that.
TEST_F(BuildingStaffTest, DemolitionWaitsForTheLastUserThenRemovesWhatTheBuildingMade) {
    Building& cafe = world_.Make("cafe");
    cafe.open_status = kOpen;
    object::Base& vehicle = world_.MakeObject(4, "vehicle");
    object::Base& table = world_.MakeObject(5, "table");
    object::Base& lounger = world_.MakeObject(1, "Lounger");
    object::Base& server = world_.MakeObject(6, "server");
    object::Base& lifeguard = world_.MakeObject(7, "lifeguard");
    cafe.vehicles[0] = vehicle.id;
    cafe.vehicle_count = 1;
    cafe.tables[0] = table.id;
    cafe.table_count = 1;
    cafe.loungers[0] = lounger.id;
    cafe.lounger_count = 1;
    cafe.staff[0] = server.id;
    cafe.male_staff = 1;
    cafe.non_serve_staff[0] = lifeguard.id;
    cafe.non_serve_staff_count = 1;

    upper_.tables.taken.insert(table.id);  // a guest sits at the table
    EXPECT_EQ(cafe.DemolitionStep(), demolition::kWait);
    // Closing and the hoarding come with the first step, while the guest is still at the table;
    // removal waits.
    EXPECT_EQ(cafe.open_status, kClosed);
    EXPECT_THAT(construction_.fake.calls, ElementsAre("hoarding " + std::to_string(cafe.id)));
    EXPECT_FALSE(table.waiting_for_death);
    // Each setter switches one kind of use on and off again, so a wait can be put down to that use
    // alone. The table is freed before the loop for the same reason.
    const struct {
        const char* what;
        std::function<void(bool)> set;
    } users[] = {
        {"vehicle in use", [&](bool on) { cafe.vehicle_in_use[0] = on; }},
        {"lounger in use", [&](bool on) { lounger.SetState(on ? 1 : 0); }},
        {"capacity", [&](bool on) { cafe.current_capacity = on ? 1 : 0; }},
        {"guests", [&](bool on) { cafe.guests = on ? 2 : 0; }},
    };
    upper_.tables.taken.clear();
    for (const auto& user : users) {
        user.set(true);
        EXPECT_EQ(cafe.DemolitionStep(), demolition::kWait) << user.what;
        user.set(false);
    }
    // Drops messages left from earlier steps, so the count below belongs to the last one.
    fakes::BuildingTestWorld::TakePosted();
    EXPECT_EQ(cafe.DemolitionStep(), demolition::kWait | demolition::kStart);
    EXPECT_TRUE(vehicle.waiting_for_death && table.waiting_for_death && lounger.waiting_for_death);
    EXPECT_TRUE(server.waiting_for_death);
    // The server is removed but the lifeguard is not: this step leaves the objects in
    // non_serve_staff alone.
    EXPECT_FALSE(lifeguard.waiting_for_death);
    EXPECT_EQ(cafe.vehicle_count, 0);
    EXPECT_EQ(cafe.table_count, 0u);
    EXPECT_EQ(cafe.lounger_count, 0);
    const std::vector<fakes::PostedMessage> posted = fakes::BuildingTestWorld::TakePosted();
    // Of the removed objects just the lounger is sent a message, a change to state 3; the vehicle,
    // table and server get none.
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message.receiver, lounger.id);
    EXPECT_EQ(posted[0].message.type, object::kChangeState);
    EXPECT_EQ(posted[0].message.data, 3);
    EXPECT_TRUE(construction_.fake.started.count(cafe.id));
    EXPECT_EQ(cafe.DemolitionStep(), 0u);  // once started, nothing more
}

}  // namespace
}  // namespace tdm::building
