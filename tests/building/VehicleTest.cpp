// The vehicles: their kinds and construction, the message protocol with the
// owner and the guests as traces of posted messages, the refusals that end
// the program, and the movement, turning and searches that the routes use.
#include <iterator>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "building/Vehicle.h"
#include "building/VehicleGeometry.h"
#include "building/fakes/VehicleTestWorld.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "object/Grid.h"
#include "object/TileFlags.h"
#include "support/TestSupport.h"

namespace tdm::building {
namespace {

using fakes::VehiclePost;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace vs = vehicle_states;
namespace vc = vehicle_codes;

// The tests put vehicles into a fake world, drive them by messages, state changes or direct calls,
// and check their fields, the posts they leave, and what their sprites and the sound fake
// recorded. In a trace, a post reads as type, sender, receiver, data and delay, with -1 for no
// delay, and the message a test sends itself comes first. Take hands over the posts so far and
// empties the trace, so a bare Take before an action drops what the set-up left behind. Delays
// depend on animation lengths, which a test lists in world_.look or leaves at the default below.
constexpr float kAnimation = 2.0f;  // the fake sprites' length of an unlisted animation

class VehicleTest : public ::testing::Test {
protected:
    fakes::VehicleTestWorld world_;
};

TEST_F(VehicleTest, KindsFromKeysAndWhatEachSetsUp) {
    const struct {
        const char* key;
        VehicleKind kind;
        float tolerance;
        bool controls_direction;
    } cases[] = {
        {"JETSKIVEHICLE", kJetSki, 10.0f, true}, {"SPDBOAT", kSpeedBoat, 12.0f, true},
        {"BOAT", kTransportBoat, 12.0f, false},  {"BANANA", kBananaBoat, 1.5f, true},
        {"PEDALOE", kPedalo, 1.5f, true},        {"BUS", kBus, 8.0f, false},
        {"FISHBOAT", kFishingBoat, 1.5f, false}, {"TUG_A", kJetSki, 10.0f, true},
    };
    for (const auto& c : cases) {
        // Built directly and not through world_.Make, so the values checked below come from the
        // constructor alone.
        Vehicle vehicle(c.key);
        EXPECT_EQ(vehicle.vehicle_type, c.kind) << c.key;
        EXPECT_EQ(vehicle.target_tolerance, c.tolerance) << c.key;
        EXPECT_EQ(vehicle.control_direction, c.controls_direction) << c.key;
        EXPECT_EQ(vehicle.max_velocity, 50.0f) << c.key;
        EXPECT_EQ(vehicle.max_force, 20.0f) << c.key;
        EXPECT_EQ(vehicle.mass, 3.0f) << c.key;
        EXPECT_EQ(vehicle.destroy_point, kNoDestroyPoint) << c.key;
        EXPECT_EQ(vehicle.wake_sprite != nullptr, c.kind == kJetSki) << c.key;
        EXPECT_EQ(vehicle.coach_sprite != nullptr, c.kind == kBus) << c.key;
        EXPECT_EQ(vehicle.fisherman_sprite != nullptr, c.kind == kFishingBoat) << c.key;
    }
    // Keys match whatever their case but only as a whole: "BUSES" is not a bus, and like "TUG_A"
    // above it falls back to the jet ski.
    EXPECT_EQ(VehicleKindOfKey("pedaloe"), kPedalo);
    EXPECT_EQ(VehicleKindOfKey("BUSES"), kJetSki);
}

TEST_F(VehicleTest, BusUnloadsTowardsFiveUntilItsPayloadSaysOtherwise) {
    // The constructor alone leaves 5. Make's last argument, 3, then replaces it and also becomes
    // the direction the sprite faces.
    const Vehicle bus("BUS");
    EXPECT_EQ(bus.unload_dir, 5);
    const Vehicle& placed = world_.Make("BUS", kWorldOwner, {500.0f, 600.0f, 0.0f}, 3);
    EXPECT_EQ(placed.unload_dir, 3);
    EXPECT_EQ(placed.pos.x, 500.0f);
    EXPECT_EQ(placed.sprite->FacingDirection(), 3);
}

TEST_F(VehicleTest, FishermanTakesPaletteFortyTwoOrTheLastOne) {
    for (const auto& [palettes, expected] : {std::pair{50, 42}, std::pair{43, 42}, std::pair{10, 9}}) {
        // The number of palettes has to be set before the boat is built, because the constructor
        // picks the palette. The pick is the smaller of 42 and the last index, so 43 palettes
        // still give 42 and 10 give 9.
        world_.look.palettes = palettes;
        const Vehicle boat("FISHBOAT");
        EXPECT_EQ(boat.fisherman_sprite->Palette(), expected) << palettes;
    }
}

TEST_F(VehicleTest, OnlyStateOneAndSixtyFiveToSeventyFourExist) {
    Vehicle vehicle("PEDALOE");
    for (std::uint32_t s = 0; s <= 256; ++s) {
        EXPECT_EQ(vehicle.HasState(s), s == 1 || (s >= 65 && s <= 74)) << s;
    }
    // The largest unsigned value would be -1 if read as signed, so a range check done in the wrong
    // type could let it through.
    EXPECT_FALSE(vehicle.HasState(0xFFFFFFFFu));
}

TEST_F(VehicleTest, RouteStopsAndGuestsStopAtTheirRoom) {
    Vehicle vehicle("BUS");
    for (std::size_t i = 0; i < kWayPointRoom; ++i) {
        EXPECT_TRUE(vehicle.RouteStop(static_cast<float>(i), 1.0f, 2.0f));
    }
    EXPECT_FALSE(vehicle.RouteStop(99.0f, 99.0f, 99.0f));
    // The refused stop changes nothing: the count stays at 64 and the last entry keeps the x of 63
    // that the loop gave it.
    EXPECT_EQ(vehicle.way_point_count, 64);
    EXPECT_EQ(vehicle.way_points[63].x, 63.0f);
    for (std::size_t i = 0; i < kVehicleGuestRoom; ++i) {
        ASSERT_TRUE(vehicle.AddGuest(static_cast<std::int32_t>(i)));
    }
    EXPECT_FALSE(vehicle.AddGuest(1234));
    EXPECT_EQ(vehicle.current_capacity, 300u);
}

TEST_F(VehicleTest, SetUpRegistersWithTheOwnerAndIdles) {
    const object::Base& owner = world_.Owner();
    const Vehicle& vehicle = world_.Make("PEDALOE", owner.id);
    EXPECT_EQ(vehicle.state, vs::kIdle);
    // Make sends state 1 from sender -3. While handling it, the vehicle registers with its owner
    // and then sends itself state 65. ElementsAre fixes this order and allows no further post.
    EXPECT_THAT(fakes::VehicleTestWorld::Take(),
                ElementsAre(VehiclePost{3, -3, vehicle.id, 1, -1.0f}, VehiclePost{vc::kRegistered, vehicle.id, owner.id, 0, -1.0f},
                            VehiclePost{3, vehicle.id, vehicle.id, 65, -1.0f}));
}

TEST_F(VehicleTest, VariableTextsForScripts) {
    Vehicle& vehicle = world_.Make("SPDBOAT", world_.Owner().id);
    char16_t text[256] = {};
    vehicle.GetVariableText("VEHICLE_NAME", text);
    EXPECT_EQ(std::u16string(text), u"Name of SPDBOAT");
    const struct {
        std::uint32_t state;
        const char16_t* text;
    } cases[] = {{1, u"Startup"},           {65, u"Waiting Guests"},     {66, u"Heading Stop"},
                 {67, u"Unloading Guests"}, {68, u"Ride In Progress"},  {69, u"Unrecognized State"},
                 {74, u"Unrecognized State"}};
    // 69 and 74 are states a vehicle can be in, yet they have no text of their own and get the
    // fallback. An unknown variable name, by contrast, ends the program, as the death test below
    // shows.
    for (const auto& c : cases) {
        vehicle.SetState(c.state);
        vehicle.GetVariableText("VEHICLE_STATE", text);
        EXPECT_EQ(std::u16string(text), c.text) << c.state;
    }
}

// --- What ends the program ---

// A world that creates the vehicles it is asked for, as the real one does.
class CreatingWorld : public object::fakes::FakeWorld {
public:
    // Reads the payload as a VehicleCreation without looking at the message type, so nothing but
    // creation requests may reach this world. The object gets its type and state 1 before
    // SetUpCreated applies the payload. The result is true only if the request asked for object
    // type 4, the type created here.
    bool ReceiveMessage(const object::Message& message, const void* payload) override {
        const auto& creation = *static_cast<const world::VehicleCreation*>(payload);
        object::Base* object = game::GetObjectManager()->Create(creation.key, 4);
        object->SetType(4);
        object->SetState(1);
        AsVehicle(object)->SetUpCreated(creation);
        ++created;
        return message.data == 4;
    }
    int created = 0;
};

using VehicleDeathTest = VehicleTest;

// The suite name ends in DeathTest, which makes GoogleTest run it before the other suites. Each
// EXPECT_EXIT runs its statement in a child process, so the vehicle in this process is untouched
// by the calls that end the program.
TEST_F(VehicleDeathTest, RefusedRequestsEndTheProgram) {
    // In this style the child starts the test binary again and runs this test from the top up to
    // its statement, so the lines before each check must give the same result on every run.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // EXPECT_EXIT matches its pattern against the child's standard error, so the log has to be
    // written there.
    test::LogToStandardError();
    Vehicle& vehicle = world_.Make("BANANA", world_.Owner().id);
    char16_t text[256] = {};
    EXPECT_EXIT(vehicle.GetVariableText("VEHICLE_SPEED", text), ::testing::ExitedWithCode(5),
                test::LiteralPattern("A script read an unrecognized vehicle variable"));
    EXPECT_EXIT(world_.Send(vehicle.id, object::kChangeState, 2), ::testing::ExitedWithCode(5),
                test::LiteralPattern("State 2 is not supported (object type 4, sender -3)"));
    // The chain can only close if towed vehicles are really created: TUG_A asks for TUG_B, whose
    // own tow is "tug_a". The report shows that keys are compared without regard to case.
    CreatingWorld creating;
    object::SetWorldServices(&creating);
    EXPECT_EXIT(world_.Make("TUG_A", world_.Owner().id), ::testing::ExitedWithCode(5),
                test::LiteralPattern("Vehicle \"TUG_B\": its towed chain comes back to \"tug_a\""));
    // creating is a local, so the fixture's world has to be put back before the test ends, or the
    // services would point to a destroyed object.
    object::SetWorldServices(&world_.objects.world);
}

TEST_F(VehicleTest, ATowedVehicleIsAskedForWithItsTowerAsOwner) {
    CreatingWorld creating;
    // This has to come before Make, because the request for the towed vehicle goes out while the
    // tower is being set up.
    object::SetWorldServices(&creating);
    const Vehicle& tower = world_.Make("TOWER", world_.Owner().id);
    object::SetWorldServices(&world_.objects.world);
    EXPECT_EQ(creating.created, 1);
    bool found = false;
    // The towed vehicle is found by elimination, as the vehicle among the type 4 objects that is
    // not the tower.
    for (object::Base* object : world_.objects.manager->GetObjectsOfType(4)) {
        if (const Vehicle* towed = AsVehicle(object); towed != nullptr && towed != &tower) {
            EXPECT_EQ(towed->owner_id, tower.id);
            EXPECT_EQ(towed->vehicle_type, kJetSki);
            found = true;
        }
    }
    EXPECT_TRUE(found);
    // "NONE" and an empty key tow nothing.
    world_.Make("JETSKIVEHICLE", world_.Owner().id);
    world_.Make("SPDBOAT", world_.Owner().id);
    EXPECT_EQ(creating.created, 1);
}

// --- The protocol, kind by kind ---

TEST_F(VehicleTest, TwoGuestRentalLeavesOneSecondAfterTheSecondBoarding) {
    // The grid is land all round until it is flooded, which PedaloHemmedInByLandReturns relies on.
    world_.Flood();
    const object::Base& owner = world_.Owner();
    Vehicle& boat = world_.Make("FISHBOAT", owner.id);
    const object::Base& first = world_.Guest();
    const object::Base& second = world_.Guest();
    fakes::VehicleTestWorld::Take();
    world_.Send(boat.id, vc::kServeGuest, first.id, owner.id);
    world_.Send(boat.id, vc::kServeGuest, second.id, owner.id);
    // Only the first guest is called, with a 78 delayed by the default animation length of 2. The
    // second request is just noted, and its 78 goes out once the first guest has entered.
    EXPECT_THAT(fakes::VehicleTestWorld::Take(), ElementsAre(VehiclePost{36, owner.id, boat.id, first.id, -1.0f},
                                                             VehiclePost{78, boat.id, first.id, 0, kAnimation},
                                                             VehiclePost{36, owner.id, boat.id, second.id, -1.0f}));
    world_.At(2.0f);
    world_.Send(boat.id, vc::kGuestEnter, 0, first.id);
    EXPECT_THAT(fakes::VehicleTestWorld::Take(), ElementsAre(VehiclePost{51, first.id, boat.id, 0, -1.0f},
                                                             VehiclePost{78, boat.id, second.id, 0, kAnimation}));
    world_.At(4.0f);
    world_.Send(boat.id, vc::kGuestEnter, 0, second.id);
    fakes::VehicleTestWorld::Take();
    // The second guest entered at 4.0, and the wait must be exceeded, not just reached: at 5.0 the
    // boat still idles, at 5.01 it leaves.
    world_.At(5.0f);
    boat.Update();
    EXPECT_EQ(boat.state, vs::kIdle);
    world_.At(5.01f);
    boat.Update();
    EXPECT_EQ(boat.state, vs::kRide);
}

TEST_F(VehicleTest, BusDepartsAfterItsDoorsAndIgnoresASecondSixty) {
    world_.look.lengths["coach_doors"] = 1.5f;
    world_.look.lengths["d_walk_onbus_nobag"] = 0.75f;
    Vehicle& bus = world_.Make("BUS", kWorldOwner);
    bus.RouteStop(1000.0f, 1000.0f, 0.0f);
    bus.RouteStop(2000.0f, 1000.0f, 0.0f);
    // For the bus, the data of this message is the number of guests to wait for, here 2, and not a
    // guest's id as for the fishing boat above.
    world_.Send(bus.id, vc::kServeGuest, 2, kWorldOwner);
    const object::Base& a = world_.Guest();
    const object::Base& b = world_.Guest();
    world_.Send(bus.id, vc::kGuestEnter, 0, a.id);
    fakes::VehicleTestWorld::Take();
    world_.Send(bus.id, vc::kGuestEnter, 0, b.id);
    // The second boarding completes the count, so the bus posts 60 to itself. The delay of 0.75 is
    // the listed length of the boarding walk, which lets the last guest finish it before the doors
    // move.
    EXPECT_THAT(fakes::VehicleTestWorld::Take(),
                ElementsAre(VehiclePost{51, b.id, bus.id, 0, -1.0f}, VehiclePost{60, bus.id, bus.id, 0, 0.75f}));
    world_.sounds.heard.clear();
    world_.Send(bus.id, vc::kPlayAnimation, 0, bus.id);
    world_.Send(bus.id, vc::kPlayAnimation, 0, bus.id);
    // The first 60 starts the doors and posts state 68 for when their 1.5 is over. The second
    // leaves nothing but its own entry, so there is no second sound and no second departure.
    EXPECT_THAT(fakes::VehicleTestWorld::Take(),
                ElementsAre(VehiclePost{60, bus.id, bus.id, 0, -1.0f}, VehiclePost{3, bus.id, bus.id, 68, 1.5f},
                            VehiclePost{60, bus.id, bus.id, 0, -1.0f}));
    EXPECT_THAT(world_.sounds.heard, ElementsAre("3d doorhissopen"));
    EXPECT_THAT(fakes::PlaysOf(bus.coach_sprite), Contains("coach_doors 1"));
    // Moving the clock to 1.5 delivers the delayed state change, which was posted at time 0.
    world_.At(1.5f);
    EXPECT_EQ(bus.state, vs::kDepart);
}

TEST_F(VehicleTest, AnEmptyUnloadIdlesAndTellsTheOwner) {
    const object::Base& owner = world_.Owner();
    Vehicle& ski = world_.Make("JETSKIVEHICLE", owner.id);
    fakes::VehicleTestWorld::Take();
    // With nobody aboard, no guest would ever report leaving and so end the unloading. The vehicle
    // therefore goes back to state 65 and tells its owner straight away.
    world_.Send(ski.id, object::kChangeState, 67, ski.id);
    EXPECT_THAT(fakes::VehicleTestWorld::Take(),
                ElementsAre(VehiclePost{3, ski.id, ski.id, 67, -1.0f}, VehiclePost{3, ski.id, ski.id, 65, -1.0f},
                            VehiclePost{vc::kServed, ski.id, owner.id, 0, -1.0f}));
    EXPECT_EQ(ski.state, vs::kIdle);
}

TEST_F(VehicleTest, GuestsGetOffLastFirstAndTheOwnerHearsEach) {
    const object::Base& owner = world_.Owner();
    Vehicle& pedalo = world_.Make("PEDALOE", owner.id);
    const object::Base& first = world_.Guest();
    const object::Base& second = world_.Guest();
    pedalo.AddGuest(first.id);
    pedalo.AddGuest(second.id);
    fakes::VehicleTestWorld::Take();
    // Unloading calls one guest at a time, starting with the last to board. Each guest's 52
    // releases the next one.
    world_.Send(pedalo.id, object::kChangeState, 67, pedalo.id);
    EXPECT_THAT(fakes::VehicleTestWorld::Take(), ElementsAre(VehiclePost{3, pedalo.id, pedalo.id, 67, -1.0f},
                                                             VehiclePost{79, pedalo.id, second.id, 0, kAnimation}));
    world_.Send(pedalo.id, vc::kGuestLeft, 0, second.id);
    // The next guest's call waits half a second longer than the first did, 2.5 in place of 2. The
    // owner gets the 52 after that call, with the vehicle's id as data.
    EXPECT_THAT(fakes::VehicleTestWorld::Take(),
                ElementsAre(VehiclePost{52, second.id, pedalo.id, 0, -1.0f},
                            VehiclePost{79, pedalo.id, first.id, 0, kAnimation + 0.5f},
                            VehiclePost{52, second.id, owner.id, pedalo.id, -1.0f}));
    world_.Send(pedalo.id, vc::kGuestLeft, 0, first.id);
    // When the last guest leaves, the return to state 65 and the 83 to the owner both go out
    // before the 52 is passed on.
    EXPECT_THAT(fakes::VehicleTestWorld::Take(),
                ElementsAre(VehiclePost{52, first.id, pedalo.id, 0, -1.0f}, VehiclePost{3, pedalo.id, pedalo.id, 65, -1.0f},
                            VehiclePost{83, pedalo.id, owner.id, 0, -1.0f},
                            VehiclePost{52, first.id, owner.id, pedalo.id, -1.0f}));
    // A stray 52 with nobody aboard leaves the count at 0.
    world_.Send(pedalo.id, vc::kGuestLeft, 0, first.id);
    EXPECT_EQ(pedalo.current_capacity, 0u);
}

TEST_F(VehicleTest, BusLeavesItsGuestsBesideTheDoorByUnloadDirection) {
    const struct {
        std::int32_t direction;
        float dx, dy;
    } cases[] = {{7, -63.0f, 14.0f}, {5, 22.0f, 72.0f}, {3, 0.0f, 0.0f}};
    // Starting from 1000, 1000, direction 7 puts the guest at 937, 1014 and direction 5 at 1022,
    // 1072. Direction 3 has no offset, so the guest stands at the bus's own position.
    for (const auto& c : cases) {
        Vehicle& bus = world_.Make("BUS", kWorldOwner, {1000.0f, 1000.0f, 0.0f}, c.direction);
        object::Base& guest = world_.Guest();
        bus.AddGuest(guest.id);
        bus.SetState(vs::kUnload);
        world_.Send(bus.id, vc::kGuestLeft, 0, guest.id);
        EXPECT_EQ(guest.pos.x, 1000.0f + c.dx) << c.direction;
        EXPECT_EQ(guest.pos.y, 1000.0f + c.dy) << c.direction;
    }
}

TEST_F(VehicleTest, FishingBoatWithoutAFishingPointCatchesWhereItIs) {
    // The two catch animations add up to the delay of 6.0 on the state 66 message, so the boat
    // heads on only after both have played.
    world_.look.lengths["rod01_catch_a"] = 3.0f;
    world_.look.lengths["rod01_catch_b"] = 3.0f;
    const object::Base& owner = world_.Owner();
    // Land all round: no fishing point in any direction.
    Vehicle& boat = world_.Make("FISHBOAT", owner.id);
    boat.AddGuest(world_.Guest().id);
    boat.SetState(vs::kRide);
    fakes::VehicleTestWorld::Take();
    world_.Send(boat.id, vc::kArrived, 0, boat.id);
    EXPECT_THAT(fakes::VehicleTestWorld::Take(), ElementsAre(VehiclePost{22, boat.id, boat.id, 0, -1.0f},
                                                             VehiclePost{3, boat.id, boat.id, 66, 6.0f}));
    EXPECT_FALSE(boat.fishing);
}

TEST_F(VehicleTest, StopTurnTurnsAllButTheJetSkiAndTheSpeedBoat) {
    for (const char* key : {"JETSKIVEHICLE", "SPDBOAT", "PEDALOE", "BANANA", "FISHBOAT"}) {
        Vehicle& vehicle = world_.Make(key, world_.Owner().id, {1000.0f, 1000.0f, 0.0f}, 1);
        // The last argument travels in the message's flags and is the direction to turn to.
        world_.Send(vehicle.id, vc::kStopTurn, 0, vehicle.id, 6);
        const bool turns = vehicle.vehicle_type != kJetSki && vehicle.vehicle_type != kSpeedBoat;
        EXPECT_EQ(vehicle.turn_anim, turns) << key;
        if (turns) {
            // 1 to 6: three steps anticlockwise.
            EXPECT_FALSE(vehicle.turn_cw) << key;
            // The way is 1, 0, 7, 6. One of the three steps is already running, which leaves 2 in
            // turns.
            EXPECT_EQ(vehicle.turns, 2) << key;
        }
    }
}

TEST_F(VehicleTest, ATurnStartingAtTimeZeroSkipsItsFirstStep) {
    Vehicle& pedalo = world_.Make("PEDALOE", world_.Owner().id, {1000.0f, 1000.0f, 0.0f}, 2);
    world_.look.lengths["turn_r"] = 1.0f;
    // No time has passed yet, so the turn starts at 0. It needs two steps, 2 to 3 and 3 to 4, but
    // the first is used up without moving the sprite, so the turn ends at 3 with the vehicle
    // moving again.
    pedalo.TurnToDirection(4);
    ASSERT_TRUE(pedalo.turn_anim);
    world_.At(1.0f);
    pedalo.TurnStep(1.0f);
    EXPECT_EQ(pedalo.SpriteDirection(), 2);
    world_.At(2.0f);
    pedalo.TurnStep(2.0f);
    EXPECT_EQ(pedalo.SpriteDirection(), 3);
    EXPECT_FALSE(pedalo.turn_anim);
    EXPECT_TRUE(pedalo.moving);
}

TEST_F(VehicleTest, JetSkiShowsTheOffsetFrameOnHalfSteps) {
    Vehicle& ski = world_.Make("JETSKIVEHICLE", world_.Owner().id);
    ski.SetState(vs::kDepart);
    ski.moving = true;
    // Directions go clockwise in steps of 45 degrees from negative y, so positive x is 2. The
    // velocity 7, -3 lies at about 67 degrees, nearest the half step between 1 and 2, and shows
    // the offset frame of 1. In the same way -2, 5 lies at about 202 degrees, between 4 and 5, and
    // takes 4.
    const struct {
        foundation::Vector2f velocity;
        const char* animation;
        std::int32_t direction;
    } cases[] = {{{0.0f, -10.0f}, "d_jetski_normal", 0}, {{10.0f, 0.0f}, "d_jetski_normal", 2},
                 {{7.0f, -3.0f}, "d_jetski_normal_offset", 1}, {{-2.0f, 5.0f}, "d_jetski_normal_offset", 4}};
    for (const auto& c : cases) {
        fakes::FakeOf(ski.sprite).played.clear();
        fakes::FakeOf(ski.wake_sprite).played.clear();
        ski.velocity = c.velocity;
        ski.UpdateMoving(0.0f);
        EXPECT_THAT(fakes::PlaysOf(ski.sprite), ElementsAre(std::string(c.animation) + " 0"));
        // The wake starts no animation of its own here, but it still has to face the same way as
        // the ski.
        EXPECT_THAT(fakes::PlaysOf(ski.wake_sprite), IsEmpty());
        EXPECT_EQ(ski.SpriteDirection(), c.direction) << c.animation;
        EXPECT_EQ(ski.wake_sprite->FacingDirection(), c.direction);
    }
}

TEST_F(VehicleTest, ClosedMooredFishingBoatHasNoDriverAndCloseZoomDropsPassengers) {
    Vehicle& boat = world_.Make("FISHBOAT", world_.Owner().id, {1000.0f, 1000.0f, 0.0f});
    auto* driver = static_cast<object::fakes::FakeSpriteInstance*>(boat.fisherman_sprite);
    boat.Draw();
    EXPECT_EQ(driver->draws, 0);
    // The driver appears once the boat is out on its ride. The draw count adds up over both calls,
    // so 1 means that the first call drew no driver.
    boat.SetState(vs::kRide);
    boat.Draw();
    EXPECT_EQ(driver->draws, 1);

    Vehicle& ski = world_.Make("JETSKIVEHICLE", world_.Owner().id, {1000.0f, 1000.0f, 0.0f});
    object::Base& rider = world_.Guest();
    ski.AddGuest(rider.id);
    auto& drawn = fakes::FakeOf(rider.sprite).ex_draws;
    // At zoom 2 the rider is drawn 2 units further down than at zoom 1. The list is cleared on
    // each pass, so that drawn[0] belongs to the current zoom.
    for (const auto& [zoom, y] : {std::pair{1, 1000.0f}, std::pair{2, 1002.0f}}) {
        world_.renderer.zoom = zoom;
        drawn.clear();
        ski.Draw();
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].point.y, y) << zoom;
    }
}

// --- Routes, circuits and searches ---

TEST_F(VehicleTest, PedaloHemmedInByLandReturns) {
    Vehicle& pedalo = world_.Make("PEDALOE", world_.Owner().id);
    pedalo.SetState(vs::kRide);
    // No neighbouring tile is water, so the search gets nowhere and the pedalo switches to its
    // return within this call.
    pedalo.RoamPoint();
    EXPECT_EQ(pedalo.state, vs::kReturn);
}

TEST_F(VehicleTest, FishingPointNeedsMoreThanFourTiles) {
    world_.Flood();
    object::Grid& grid = *world_.objects.grid;
    const object::TileCoord start{40, 40};
    // Land k tiles ahead: the tile before it has a land neighbour, so the
    // boat gets k - 2 tiles far.
    for (const auto& [land_at, found] : {std::pair{6, false}, std::pair{7, true}}) {
        // Flooding again removes the land tile of the pass before, which would otherwise still
        // stop the boat short. Land 6 tiles ahead leaves 4 steps and no fishing point, land at 7
        // leaves 5 and is enough.
        world_.Flood();
        object::TileCoord tile = start;
        for (int i = 0; i < land_at; ++i) {
            tile = grid.Neighbour(tile.column, tile.row, 3);
        }
        grid.CellAt(tile).flags = object::tile_flags::kSandWord;
        EXPECT_EQ(SearchFishingTile(grid, start, 3).found, found) << land_at;
        EXPECT_EQ(SearchFishingTile(grid, start, 3).steps, land_at - 2);
    }
}

TEST_F(VehicleTest, LaneCallsWithEvenDirectionsMarkNothing) {
    // Besides the even directions, the list has 8 and -1, which lie just outside the range 0 to 7
    // and must give an empty result too.
    for (const std::int32_t d : {0, 2, 4, 6, 8, -1}) {
        EXPECT_TRUE(MarkedNeighbours(CellMark::kDepartLane, d).empty()) << d;
        EXPECT_TRUE(MarkedNeighbours(CellMark::kMooring, d).empty()) << d;
    }
    Vehicle& ski = world_.Make("JETSKIVEHICLE", world_.Owner().id);
    const object::TileCoord tile{30, 30};
    ski.BlockDepartLane(tile, 2);
    for (object::GridCell* cell : world_.objects.grid->GetNeighbourCells(30, 30)) {
        EXPECT_EQ(cell->flags & object::tile_flags::kBuilding, 0u);
    }
}

TEST_F(VehicleTest, FishingBoatFarFromItsTurnAreaSendsItselfHome) {
    Vehicle& boat = world_.Make("FISHBOAT", world_.Owner().id, {1000.0f, 1000.0f, 0.0f});
    // The boat stands at 1000, 1000. Tile 40, 40 is too far away, so the boat sends its own
    // position. Tile 31, 16 is near enough, so it sends the centre of that tile.
    for (const auto& [area, own] : {std::pair{object::TileCoord{40, 40}, true}, std::pair{object::TileCoord{31, 16}, false}}) {
        boat.turn_area = area;
        fakes::VehicleTestWorld::Take();
        boat.TurnArea();
        const object::WorldPoint p = world_.objects.grid->TileToWorld(area.column, area.row, object::kTileCentre);
        const std::vector<VehiclePost> posts = fakes::VehicleTestWorld::Take();
        ASSERT_FALSE(posts.empty());
        EXPECT_EQ(posts[0].type, 10);
        // Message 10 carries x in flags and y in data, both as whole numbers, so the tile centre
        // is cut to an integer in the same way before comparing.
        EXPECT_EQ(posts[0].flags, own ? 1000 : static_cast<std::int32_t>(p.x)) << area.column;
        EXPECT_EQ(posts[0].data, own ? 1000 : static_cast<std::int32_t>(p.y)) << area.column;
        EXPECT_TRUE(boat.move_to_turn_point);
    }
}

// --- Automatic-test drives ---

TEST_F(VehicleTest, TheTestDrivesCheckRouteStopsStatesAndTheLiveTexts) {
    // The drivers have to be installed first, since the loop below looks them up through their
    // counters and calls them.
    ASSERT_TRUE(InstallVehicleTestDrivers());
    const std::uint64_t kinds = std::size(fakes::kVehicleRows);
    struct Drive {
        const char* label;
        std::int32_t repeat;
        std::uint64_t checks;
    };
    // The route drive makes one check per vehicle kind on each repeat, so two repeats give twice
    // the number of kinds.
    for (const Drive& d : {Drive{"objects.vehicle-route-driver", 2, 2 * kinds},
                           Drive{"objects.vehicle-state-driver", 1, kinds}}) {
        foundation::Counter* counter = foundation::FindCounter(d.label);
        ASSERT_NE(counter, nullptr) << d.label;
        ASSERT_NE(counter->driver, nullptr) << d.label;
        // The totals are read before the drive and only the differences are compared, so counts
        // from earlier use of the same counter don't matter.
        const std::uint64_t calls = counter->calls.load();
        const std::uint64_t failures = counter->failures.load();
        counter->driver(d.repeat);
        EXPECT_EQ(counter->calls.load() - calls, d.checks) << d.label;
        EXPECT_EQ(counter->failures.load(), failures) << d.label;
    }

    // Every live vehicle is drawn and named; a nameless one fails its check.
    Vehicle& ski = world_.Make("JETSKIVEHICLE", world_.Owner().id);
    Vehicle& bus = world_.Make("BUS", kWorldOwner);
    foundation::Counter* live = foundation::FindCounter("objects.vehicle-presentation-live");
    ASSERT_NE(live, nullptr);
    const std::uint64_t calls = live->calls.load();
    const std::uint64_t failures = live->failures.load();
    live->driver(1);
    // Two live vehicles with two checks each, one for drawing and one for the name, make 4. A
    // vehicle left over from the drives above would raise this number.
    EXPECT_EQ(live->calls.load() - calls, 4u);
    EXPECT_EQ(live->failures.load(), failures);
    EXPECT_EQ(fakes::FakeOf(ski.sprite).draws, 1);
    EXPECT_EQ(fakes::FakeOf(bus.coach_sprite).draws, 1);
    // The vehicle holds its definition as const, so the cast is needed to blank the name. Only the
    // bus's name check then fails, which adds exactly one failure.
    const_cast<content::VehicleDefinition*>(bus.definition)->name.clear();
    live->driver(1);
    EXPECT_EQ(live->failures.load(), failures + 1);
}

}  // namespace
}  // namespace tdm::building
