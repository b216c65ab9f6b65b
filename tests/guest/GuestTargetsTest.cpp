// Where a guest moves: bins, a coach's unloading point, a windsurf hire,
// the rays to a path and to the shore, the walk along a path, the windsurf
// run, the surfacing point, the beach wander, the dance floor, the sea entry
// and the place to stay, on ASCII grids; and the bound on the searches that
// never end on their own.
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "building/BuildingServices.h"
#include "building/fakes/FakeBuildingServices.h"
#include "content/GuestDefinition.h"
#include "content/text/TextTable.h"
#include "context/GameContext.h"
#include "foundation/FatalInvariant.h"
#include "guest/Guest.h"
#include "guest/GuestAnimationRecorder.h"
#include "guest/GuestBounds.h"
#include "guest/GuestPlaces.h"
#include "guest/fakes/GuestPlacesWorld.h"
#include "object/Grid.h"
#include "object/FatalExpectations.h"
#include "platform/InvariantHook.h"
#include "object/script/ObjectScript.h"

namespace tdm::guest {
namespace {

using fakes::Sent;
using fakes::ToSelf;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Tests that measure steps and directions from the guest start here. The map is 128 tiles wide and
// wraps, so a ray or walk that runs far enough comes round again, which some cases below depend
// on.
constexpr object::TileCoord kHome{40, 40};

// Messages carry whole numbers while world points are floats. The cast cuts towards zero, so an
// expected value must be cut in the same way and not rounded, or points with a fraction would
// differ by one.
std::int32_t X(const object::WorldPoint& p) { return static_cast<std::int32_t>(p.x); }
std::int32_t Y(const object::WorldPoint& p) { return static_cast<std::int32_t>(p.y); }

// Runs the body in a child that stops at the start-up's invariant hook:
// the hook's code (222 as the parent sees it), and the check and message.
void ExpectStop(const std::function<void()>& body, const char* check, const char* message) {
    // EXPECT_EXIT runs the block in a child process, so the hooks installed there and whatever the
    // body changes never reach the parent. The mask is needed because a process exit status keeps
    // only its low eight bits.
    EXPECT_EXIT(
        {
            platform::InstallInvariantHooks();
            body();
        },
        ::testing::ExitedWithCode(static_cast<int>(foundation::kInvariantExitCode & 0xFF)), "");
    // The body is handed over a second time here to compare the check and the message, which the
    // exit code alone can't show. A body must therefore stand being run again from the state its
    // caller prepared.
    object::testing::FatalLog::ExpectInvariant(body, check, message);
}

// Gives a test one world filled with a single kind of tile, 'g' unless told otherwise, and one
// source of scripted random numbers. Tests that loop over cases build a local world for each case
// instead, so that tiles, buildings and unread messages of one case can't leak into the next.
class GuestTargetsTest : public ::testing::Test {
protected:
    explicit GuestTargetsTest(char fill = 'g') : world_(fill) {}

    // Returns a reference into the shared parameters, so a change made through it applies to every
    // guest of that type in this world and not just to one guest.
    content::GuestDefinition& TypeOf(std::int32_t index) {
        return world_.guests.params->guests[static_cast<std::size_t>(index)];
    }

    fakes::GuestPlacesWorld world_;
    fakes::ScriptedRand rand_;
};

TEST(GuestBoundsTest, ABoundedLoopStopsAtItsLimitWithOneLogLine) {
    fakes::LogCapture log;
    int calls = 0;
    // The callback returns true when its work is done. This one never does, as the count only
    // rises from 1, so the loop must stop by itself after exactly 25 calls, return false and write
    // one line.
    EXPECT_FALSE(RepeatBounded(7, "the test draw", 25, [&] { return ++calls < 0; }));
    EXPECT_EQ(calls, 25);
    EXPECT_THAT(log.lines, ElementsAre("guest 7: the test draw gave up after 25 tries"));
    log.lines.clear();
    calls = 0;
    // Success on the third call returns true at once: no further calls are made, and nothing is
    // logged.
    EXPECT_TRUE(RepeatBounded(7, "the test draw", 25, [&] { return ++calls == 3; }));
    EXPECT_EQ(calls, 3);
    EXPECT_THAT(log.lines, IsEmpty());
}

// The guest first looks for a usable bin nearer than 160 and only then draws a number against the
// litter value of its type. The call returns true either way, so action_state and the message tell
// the outcomes apart.
TEST_F(GuestTargetsTest, HeadForBinTakesTheNearestUsableBinBelow160WithTheLitterChance) {
    struct Case {
        const char* what;
        std::vector<float> distances;  // bins to the right of the guest
        std::vector<char> kinds;       // 'u' usable, 'v' vandalised, 'f' full
        float litter;
        int r;
        std::int32_t action;  // 2: walks to the bin at index `bin`
        std::size_t bin;
    };
    // The chance compares r / 32767 with litter. With litter 0.5, r = 16383 gives 0.49998 and the
    // guest walks, while 16384 gives 0.50002 and it doesn't. With litter 0 even r = 0 fails,
    // because the comparison is strict. The distance limit is strict too: 159 counts and 160 does
    // not.
    const Case cases[] = {
        {"just below 160", {159.0f}, {'u'}, 0.5f, 0, 2, 0},
        {"at 160", {160.0f}, {'u'}, 0.5f, 0, 1, 0},
        {"the nearer of two", {150.0f, 40.0f}, {'u', 'u'}, 0.5f, 0, 2, 1},
        {"a vandalised bin is passed", {40.0f, 150.0f}, {'v', 'u'}, 0.5f, 0, 2, 1},
        {"a full bin is passed", {40.0f, 150.0f}, {'f', 'u'}, 0.5f, 0, 2, 1},
        {"litter 0 never walks", {40.0f}, {'u'}, 0.0f, 0, 1, 0},
        {"the chance just below", {40.0f}, {'u'}, 0.5f, 16383, 2, 0},
        {"the chance just above", {40.0f}, {'u'}, 0.5f, 16384, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fakes::GuestPlacesWorld world('p');
        fakes::ScriptedRand rand;
        Guest& guest = world.Make("m025", kHome);
        world.guests.params->guests[fakes::kMale025].litter = c.litter;
        std::vector<building::Scenery*> bins;
        for (std::size_t i = 0; i < c.distances.size(); ++i) {
            building::Scenery& bin = world.AddScenery("BIN", kHome);
            bin.pos.x += c.distances[i];
            bin.vandalised = c.kinds[i] == 'v';
            // A bin counts as full once its items reach the capacity in its definition. The other
            // bins hold 3 items, so they are neither empty nor full.
            bin.items = c.kinds[i] == 'f' ? bin.definition->capacity : 3;
            bins.push_back(&bin);
        }
        rand.Push({c.r});
        const std::uint64_t draws = foundation::GameRandCalls();
        EXPECT_TRUE(guest.HeadForBin());
        EXPECT_EQ(guest.action_state, c.action);
        // The draw is made only when a bin was found, so "at 160" must use no random number, while
        // "litter 0 never walks" still uses one. Comparing with a std::string compares the text
        // and not the two pointers.
        const bool found = c.what != std::string("at 160");
        EXPECT_EQ(foundation::GameRandCalls() - draws, found ? 1u : 0u);
        if (c.action == 2) {
            const building::Scenery& bin = *bins[c.bin];
            // The guest keeps the id of the chosen bin, so in "the nearer of two" it must be that
            // of the second bin made, at distance 40.
            EXPECT_EQ(guest.activity_person, bin.id);
            EXPECT_THAT(world.Take(), ElementsAre(ToSelf(guest, moves::kToPoint, X(bin.pos), Y(bin.pos))));
        } else {
            EXPECT_THAT(world.Take(), IsEmpty());
        }
    }
}

TEST_F(GuestTargetsTest, ACoachUnloadsBesideItselfByItsFacingAndOtherObjectsLeaveItToTheScript) {
    Guest& guest = world_.Make("m025", kHome);
    const object::WorldPoint at{1000.0f, 2000.0f, 0.0f};
    struct Case {
        std::int32_t kind;
        std::int32_t facing;
        Sent expected;
    };
    // For a bus the target is the vehicle's position plus an offset picked by facing: 7 gives
    // (-63, +14), 5 gives (+22, +72), and 3 gives the position itself. A jet ski with facing 7
    // gets no offset and no target at all, which shows that the kind is tested before the facing.
    const Case cases[] = {
        {building::kBus, 7, ToSelf(guest, moves::kToPoint, 937, 2014)},
        {building::kBus, 5, ToSelf(guest, moves::kToPoint, 1022, 2072)},
        {building::kBus, 3, ToSelf(guest, moves::kToPoint, 1000, 2000)},
        {building::kJetSki, 7, ToSelf(guest, moves::kNoTarget, 0, 0, 41)},
    };
    for (const Case& c : cases) {
        // Each case adds one more vehicle on the same spot and the earlier ones stay in the world.
        // Only the id in activity_person tells the guest which one is meant.
        building::Vehicle& vehicle = world_.AddVehicle(c.kind, at, c.facing);
        guest.activity_person = vehicle.id;
        EXPECT_TRUE(guest.GotoWorldUnloadPoint());
        EXPECT_THAT(world_.Take(), ElementsAre(c.expected)) << c.kind << " facing " << c.facing;
    }
    // A building's id takes the same way out as a vehicle that is not a bus. An id that belongs to
    // no object is different and stops at the invariant, as the last test shows.
    guest.activity_person = world_.AddBuilding("bar", {50, 50}).id;
    EXPECT_TRUE(guest.GotoWorldUnloadPoint());
    EXPECT_THAT(world_.Take(), ElementsAre(ToSelf(guest, moves::kNoTarget, 0, 0, 41)));
}

TEST_F(GuestTargetsTest, AWindsurfHireIsReachedAtItsFootprintOffsetPoint) {
    Guest& guest = world_.Make("m025", kHome);
    for (const std::int32_t facing : {0, 1, 2, 3}) {
        building::Building& hire = world_.AddBuilding("hire", {60, 60}, facing);
        guest.activity_person = hire.id;
        EXPECT_TRUE(guest.WalkToWindSurf());
        // The expected point comes from the grid's own function, so the test pins the arguments:
        // the hire's tile, a 2 by 3 footprint, the offset (-95, -63) and the rotation. Rotations 0
        // to 3 are the full valid range; 4 is a broken case in the last test.
        const object::WorldPoint point = object::Grid::GetFootprintOffsetPoint(
            60, 60, 2, 3, -95.0f, -63.0f, static_cast<std::uint32_t>(facing));
        EXPECT_THAT(world_.Take(), ElementsAre(ToSelf(guest, moves::kOverGround, X(point), Y(point)))) << facing;
    }
}

TEST_F(GuestTargetsTest, GetonPathSendsTheRaysInTheirOrderAndTakesTheFirstReachableTile) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::uint32_t, int>> paths;  // (direction, steps) of path tiles
        char kind;
        std::uint32_t direction;  // of the expected tile
        int steps;
    };
    // All rays grow together, one step at a time, so the smallest step count wins: 2 steps in
    // direction 6 beat 4 in direction 0. At equal distance the order of the directions decides,
    // not the order in which the tiles were laid, which is why the tie lists direction 2 first.
    const Case cases[] = {
        {"the tie of directions 2 and 0 goes to 0", {{2, 3}, {0, 3}}, 'p', 0, 3},
        {"the nearer ray wins", {{0, 4}, {6, 2}}, 'p', 6, 2},
        {"a blocked path is reachable ground", {{4, 5}}, 'x', 4, 5},
        {"sand is reachable ground", {{2, 7}}, 's', 2, 7},
        {"a path far away", {{6, 300}}, 'p', 6, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fakes::GuestPlacesWorld world('g');
        Guest& guest = world.Make("m025", kHome);
        for (const auto& [direction, steps] : c.paths) {
            // The rest of the map is 'g', which stops no ray, so the tiles set here are the only
            // ones a ray can end on.
            world.map.Set(world.map.Step(kHome, direction, steps), c.kind);
        }
        const object::TileCoord expected = world.map.Step(kHome, c.direction, c.steps);
        // The path-walk start finds the same tile, and none within a reach
        // short of it (the near cases: far rays wrap round the map).
        const object::Grid& grid = *game::GameContext::Get().grid;
        EXPECT_EQ(StartPathWalk(grid, kHome, 512), std::optional(expected));
        if (c.steps < 10) {
            // The reach is a limit on steps: with the tile 3 steps away, a reach of 2 must find
            // nothing.
            EXPECT_EQ(StartPathWalk(grid, kHome, c.steps - 1), std::nullopt);
        }
        EXPECT_TRUE(guest.GetonPath());
        const object::WorldPoint centre = world.map.Centre(expected);
        // The exact float centre is stored as the first walk point, while the message carries the
        // same point cut to whole numbers. Both have to name the same tile.
        EXPECT_EQ(guest.walk_points_of_guest[0], centre);
        EXPECT_THAT(world.Take(), ElementsAre(ToSelf(guest, moves::kToPoint, X(centre), Y(centre))));
    }
}

TEST_F(GuestTargetsTest, SurfToBeachSwimsToTheTileBeforeTheShoreAndTheLaterRaysOfTheSweepMayPostAgain) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::uint32_t, int>> shores;  // (direction, steps) of shore markers
        std::vector<std::pair<std::uint32_t, int>> posts;   // the tiles swum to, as (direction, steps)
    };
    // The guest swims to the tile one step short of the shore marker, so a shore at 4 steps gives
    // a target at 3. In the sweep that finds a shore, directions 2 to 4 are skipped after a hit in
    // direction 1, but direction 6 is still examined and sends a second message, in sweep order.
    const Case cases[] = {
        {"one shore", {{3, 4}}, {{3, 3}}},
        {"the nearer shore ends the search", {{1, 5}, {6, 2}}, {{6, 1}}},
        {"a hit skips the rays before 5", {{1, 3}, {3, 3}}, {{1, 2}}},
        {"the rays from 5 still post in that sweep", {{1, 3}, {6, 3}}, {{1, 2}, {6, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fakes::GuestPlacesWorld world('~');
        Guest& guest = world.Make("m025", kHome);
        for (const auto& [direction, steps] : c.shores) {
            world.map.Set(world.map.Step(kHome, direction, steps), 'b');
        }
        EXPECT_TRUE(guest.SurfToBeach());
        std::vector<Sent> expected;
        for (const auto& [direction, steps] : c.posts) {
            const object::WorldPoint centre = world.map.Centre(world.map.Step(kHome, direction, steps));
            expected.push_back(ToSelf(guest, moves::kSwimToPoint, X(centre), Y(centre)));
        }
        EXPECT_EQ(world.Take(), expected);
    }
    // No shore: every ray ends at the rock or the map's edge, and the guest
    // swims to the nearest sea point.
    fakes::GuestPlacesWorld world('~');
    // The drawing covers columns and rows 38 to 42: a ring of rock round a 3 by 3 patch of sea
    // with the guest in its middle. Registering that patch as a sea area gives FindNearestSeaPoint
    // something to return; without it the dereference below would have no record.
    world.map.Draw(38, 38, {"#####", "#~~~#", "#~~~#", "#~~~#", "#####"});
    world.map.grid->AddSeaArea(world.map.Area("~", 39, 39, 41, 41));
    Guest& guest = world.Make("m025", kHome);
    EXPECT_TRUE(guest.SurfToBeach());
    const PlaceRecord nearest = *guest.FindNearestSeaPoint(guest.pos.x, guest.pos.y);
    // Drops the message of the first call, so that the check below sees only what the second call
    // sends.
    world.Take();
    EXPECT_TRUE(guest.SurfToBeach());
    EXPECT_THAT(world.Take(),
                ElementsAre(ToSelf(guest, moves::kSwimToPoint, X(nearest.nearest), Y(nearest.nearest))));
}

// Adds a script object and the animation recorder for tests whose guest plays an animation. The
// recorder is reached through a global function, so it is reset both before and after each test;
// otherwise entries from one test would be counted in the next.
class GuestWalkAlongPathTest : public GuestTargetsTest {
protected:
    GuestWalkAlongPathTest() {
        // Construct and Destruct set up and tear down the script in storage that this fixture
        // owns, so they must stay paired. Guests get only the address of script_, through link1.
        script_program::ObjectScript::Construct(script_);
        GetAnimationRecorder() = {};
        GetAnimationRecorder().on = 1;
    }
    ~GuestWalkAlongPathTest() override {
        GetAnimationRecorder() = {};
        script_program::ObjectScript::Destruct(script_);
    }
    script_program::ObjectScript script_;
};

TEST_F(GuestWalkAlongPathTest, TheWalkGoesStraightToTheLastWalkableTileWithTheThoughtOfWhatWasMissed) {
    struct Case {
        const char* what;
        std::uint32_t state;
        bool activity;
        std::int32_t slot;
        const char* walk;
        const char* thought;  // null: none
        std::int32_t action;
    };
    // Only a guest in the kWalkAlongPath state counts as lost. For such a guest activity and the
    // slot choose the thought: activity with slot 2 is the sea, activity with slot 1 the beach,
    // and no activity names the type of the building in current. The first case has the same
    // desperate walk as the beach case but is not lost, so its action stays 0.
    const Case cases[] = {
        {"not lost", 13, false, 0, "D_WALK_DESPERATE", nullptr, 0},
        {"lost on the way to the sea", states::kWalkAlongPath, true, 2, "D_WALK_NORMAL", "GUEST_THOUGHT_NO_PATH_SEA",
         0},
        {"lost on the way to the beach", states::kWalkAlongPath, true, 1, "D_WALK_DESPERATE",
         "GUEST_THOUGHT_NO_PATH_BEACH", 1},
        {"lost on the way to the bar", states::kWalkAlongPath, false, 0, "D_WALK_NORMAL",
         "GUEST_THOUGHT_NO_PATH_bar", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fakes::GuestPlacesWorld world('g');
        fakes::ScriptedRand rand;
        Guest& guest = world.Make("m025", kHome);
        building::Building& bar = world.AddBuilding("bar", {90, 90});
        // Walkable neighbours in directions 1 and 3; direction 3 leads on for four tiles.
        world.map.Set(world.map.Step(kHome, 1), 'p');
        for (int i = 1; i <= 4; ++i) {
            // The third tile is of another walkable kind, which must not end the walk. The fifth
            // tile in this direction is still 'g', so the fourth is the last one reached.
            world.map.Set(world.map.Step(kHome, 3, i), i == 3 ? 'a' : 'p');
        }
        guest.state = c.state;
        guest.activity = c.activity;
        guest.desired_commodity_slot = c.slot;
        guest.walk_animation = c.walk;
        guest.current = bar.id;
        guest.current_type = building::fakes::kBar;
        guest.missed_purchase = false;
        guest.opinion[kVariety] = 0.5f;
        // All slots start at -1, so a thought that was added shows up in slot 0 and a missing one
        // leaves -1 there.
        guest.thoughts = {-1, -1, -1};
        rand.Push({3, 0});  // 3 mod 2 + 1: the second walkable direction; then the thought's variant
        EXPECT_TRUE(guest.WalkAlongPath());
        const object::WorldPoint last = world.map.Centre(world.map.Step(kHome, 3, 4));
        EXPECT_EQ(guest.walk_points_of_guest[0], last);
        EXPECT_EQ(guest.walk_point, 0);
        EXPECT_EQ(guest.action_state, c.action);
        EXPECT_THAT(world.Take(), ElementsAre(ToSelf(guest, moves::kOverGround, X(last), Y(last))));
        const bool lost = c.state == states::kWalkAlongPath;
        EXPECT_EQ(guest.missed_purchase, lost);
        if (c.thought != nullptr) {
            // The draw of 0 selects the first variant of the text, whose key ends in 1. When the
            // guest is not lost, no thought is made.
            EXPECT_EQ(guest.thoughts[0], content::FindTextKey((std::string(c.thought) + "1").c_str()));
        } else {
            EXPECT_EQ(guest.thoughts[0], -1);
        }
        // A missed building gets a thought of its own as well. Sea and beach are not buildings, so
        // the bar's list stays empty in those cases even though current still holds its id.
        EXPECT_EQ(bar.thoughts.size(), lost && !c.activity ? 1u : 0u);
        const double fall = world.guests.params->guests[fakes::kMale025].opinion_effects[kVariety].high;
        // Being lost lowers the variety opinion by the type's high effect and never below 0. The
        // fall is worked out in double and cast at the end.
        EXPECT_FLOAT_EQ(guest.opinion[kVariety], lost ? static_cast<float>(std::max(0.0, 0.5 - fall)) : 0.5f);
    }
}

TEST_F(GuestWalkAlongPathTest, NoWalkableNeighbourStandsThinksAndAsksAgainTwoSecondsLater) {
    // The fixture's ground is all 'g', so none of the neighbours can be walked on.
    Guest& guest = world_.Make("m025", kHome);
    guest.link1 = reinterpret_cast<std::uintptr_t>(&script_);
    guest.state = states::kWalkAlongPath;
    guest.missed_purchase = false;
    rand_.Push({0});
    EXPECT_TRUE(guest.WalkAlongPath());
    EXPECT_TRUE(guest.missed_purchase);
    EXPECT_EQ(guest.thoughts[0], content::FindTextKey("GUEST_THOUGHT_NO_PATH_ATALL1"));
    // This has to be an ASSERT: the next lines read the first entry, which would be out of range
    // in an empty list.
    ASSERT_EQ(GetAnimationRecorder().lists[0].size(), 1u);
    EXPECT_EQ(GetAnimationRecorder().lists[0][0].name, "StandAnimation");
    EXPECT_TRUE(GetAnimationRecorder().lists[0][0].keep);
    // The guest sends itself its own state again with a delay of 2 seconds. This retry lets it go
    // on once a path has been built, where a retry without delay would repeat the search at once.
    EXPECT_THAT(world_.Take(),
                ElementsAre(ToSelf(guest, moves::kNoTarget, 0, 0, static_cast<std::int32_t>(states::kWalkAlongPath),
                                   2.0f)));
}

TEST_F(GuestWalkAlongPathTest, AWalkableRingRoundTheWrappedMapEndsAtTheBoundWithOneLogLine) {
    // Row 40 is a path all the way round; direction 1 steps two columns along it.
    for (std::uint32_t column = 0; column < 128; ++column) {
        world_.map.Set({column, 40}, 'p');
    }
    Guest& guest = world_.Make("m025", kHome);
    fakes::LogCapture log;
    // Both neighbours along the row can be walked on, and a draw of 0 takes the first of them,
    // direction 1.
    rand_.Push({0});
    EXPECT_TRUE(guest.WalkAlongPath());
    // 128 tiles walked from the neighbour (the ring has 64 tiles on the even columns).
    const object::WorldPoint last = world_.map.Centre(world_.map.Step(kHome, 1, kStraightWalkLimit));
    EXPECT_EQ(guest.walk_points_of_guest[0], last);
    EXPECT_THAT(world_.Take(), ElementsAre(ToSelf(guest, moves::kOverGround, X(last), Y(last))));
    EXPECT_THAT(log.lines, ElementsAre("guest " + std::to_string(guest.id) +
                                       ": the straight path walk gave up after 128 tries"));
}

TEST_F(GuestWalkAlongPathTest, WindSurfStraightSailsOneToFiveTilesAheadOrTurns) {
    Guest& guest = world_.Make("m025", kHome);
    guest.link1 = reinterpret_cast<std::uintptr_t>(&script_);
    // Open sea for seven tiles in direction 2, land in direction 6.
    for (int i = 1; i <= 7; ++i) {
        world_.map.Set(world_.map.Step(kHome, 2, i), '~');
    }
    // A reference into the fake sprite, so assigning to it later in the test turns the guest
    // without making a new one.
    auto& facing = static_cast<object::fakes::FakeSpriteInstance*>(guest.sprite)->facing;
    facing = 2;
    // The distance is r mod 5 + 1: 0 gives 1 tile, 4 gives 5, 7 gives 3 and 32767 gives 3. Seven
    // open tiles lie ahead, so the draw alone sets the distance here.
    for (const int r : {0, 4, 7, 32767}) {
        rand_.Push({r});
        EXPECT_TRUE(guest.WindSurfStraight());
        const object::WorldPoint centre = world_.map.Centre(world_.map.Step(kHome, 2, r % 5 + 1));
        EXPECT_THAT(world_.Take(), ElementsAre(ToSelf(guest, moves::kSwimToPoint, X(centre), Y(centre)))) << r;
    }
    // A building two tiles ahead stops the count at one.
    world_.map.Set(world_.map.Step(kHome, 2, 2), 'w');
    // The draw asks for 5 tiles, but the count stops before the building, so the guest sails 1.
    rand_.Push({4});
    EXPECT_TRUE(guest.WindSurfStraight());
    const object::WorldPoint one = world_.map.Centre(world_.map.Step(kHome, 2, 1));
    EXPECT_THAT(world_.Take(), ElementsAre(ToSelf(guest, moves::kSwimToPoint, X(one), Y(one))));

    // The guest now faces land with no open tile ahead, so instead of sailing it turns. That
    // branch needs an attached board, because guest and board each play their half of the turn;
    // without a board it stops at the invariant.
    facing = 6;
    auto* board = static_cast<object::fakes::FakeSpriteInstance*>(world_.guests.bank.NewInstance("board"));
    guest.attached = board;
    guest.action_state = 3;
    world_.guests.world.clock.game_time = 12.5f;
    EXPECT_TRUE(guest.WindSurfStraight());
    EXPECT_EQ(guest.action_state, 5);
    ASSERT_EQ(GetAnimationRecorder().lists[0].size(), 1u);
    EXPECT_EQ(GetAnimationRecorder().lists[0][0].name, "D_WINDSURF_TURNL");
    EXPECT_FALSE(GetAnimationRecorder().lists[0][0].keep);
    EXPECT_EQ(board->play_mode, 2);
    ASSERT_EQ(board->played.size(), 1u);
    EXPECT_EQ(board->played[0].name, "WINDSURF_TURNL");
    // The board's animation starts at the current game time and at the guest's position, which
    // keeps the two sprites together during the turn.
    EXPECT_EQ(board->played[0].now, 12.5f);
    EXPECT_EQ(board->played[0].point, guest.pos);
    // The delay of the second message is the length the recorder reports for the animation, so the
    // guest goes on only when the turn is over.
    EXPECT_THAT(world_.Take(), ElementsAre(Sent{67, guest.id, guest.id, 1, 3, 0, -1.0f},
                                           ToSelf(guest, 57, 0, 0, 61, kRecordedAnimationLength)));
}

TEST_F(GuestTargetsTest, SetSurfacePointDrawsAroundTheGuestUntilTheSeaAndGivesUpWithoutOne) {
    // Sea from column 45 on; the guest surfaces at (40, 40) on land.
    for (std::uint32_t row = 0; row < 128; ++row) {
        for (std::uint32_t column = 45; column < 128; ++column) {
            world_.map.Set({column, row}, '~');
        }
    }
    Guest& guest = world_.Make("m025", kHome);
    TypeOf(fakes::kMale025).swim_distance = 400.0f;
    const object::WorldPoint start = guest.pos;
    // First draw: 400 left of the guest (land); second: 399.98 right and 400 down (sea).
    rand_.Push({0, 16384, 32767, 32767});
    EXPECT_TRUE(guest.SetSurfacePoint());
    // Offsets count from where the guest started, not from the rejected try. The sum is done in
    // double and cast last, as the points are compared exactly.
    const float x = static_cast<float>(start.x + (2.0 * 400.0 * 32767 / 32767.0 - 400.0));
    const float y = static_cast<float>(start.y + (2.0 * 400.0 * 32767 / 32767.0 - 400.0));
    EXPECT_EQ(guest.pos, (object::WorldPoint{x, y, start.z}));
    EXPECT_EQ(rand_.Left(), 0u);

    fakes::GuestPlacesWorld dry('g');
    fakes::LogCapture log;
    Guest& walker = dry.Make("m025", kHome);
    const object::WorldPoint before = walker.pos;
    const std::uint64_t draws = foundation::GameRandCalls();
    EXPECT_TRUE(walker.SetSurfacePoint());
    EXPECT_EQ(walker.pos, before);
    // Two draws for each of the 10000 tries. When all of them fail, the guest stays exactly where
    // it was instead of taking the last try.
    EXPECT_EQ(foundation::GameRandCalls() - draws, 2u * kDrawTryLimit);
    EXPECT_THAT(log.lines, ElementsAre("guest " + std::to_string(walker.id) +
                                       ": the surfacing point draw gave up after 10000 tries"));
}

TEST_F(GuestTargetsTest, WanderBeachDrawsInTheNearestChainUntilABeachCell) {
    // Two chains: the near one round (40, 44) and a far one.
    world_.map.Draw(38, 43, {"sBsss", "ssBss"});
    world_.map.Draw(80, 80, {"ssss"});
    world_.map.grid->AddBeachArea(world_.map.Area("sB", 80, 80, 90, 90));
    // The near chain is added after the far one, so taking whichever chain was registered first
    // would fail here.
    world_.map.grid->AddBeachArea(world_.map.Area("sB", 30, 30, 50, 50));
    Guest& guest = world_.Make("m025", kHome);
    // The near chain's rectangle is columns 38-42, rows 43-44: the first draw
    // (column 39, row 43) is a building, the second (42, 44) is sand.
    rand_.Push({8192, 0, 32767, 32767});
    EXPECT_TRUE(guest.WanderBeach());
    const object::WorldPoint centre = world_.map.Centre({42, 44});
    EXPECT_EQ(guest.walk_points_of_guest[0], centre);
    EXPECT_EQ(guest.walk_point, 0);
    EXPECT_THAT(world_.Take(), ElementsAre(ToSelf(guest, moves::kOverGround, X(centre), Y(centre))));
    EXPECT_EQ(rand_.Left(), 0u);
}

TEST_F(GuestTargetsTest, AChainWithoutBeachCellsEndsAtTheBoundOnTheNearestTile) {
    world_.map.Draw(38, 43, {"sssss"});
    // The area is collected while the tiles are still sand and keeps its cells when the map is
    // drawn over. That is how a chain comes to have no beach left.
    world_.map.grid->AddBeachArea(world_.map.Area("s"));
    // Built over since: no cell of the chain is beach any longer.
    world_.map.Draw(38, 43, {"BBBBB"});
    Guest& guest = world_.Make("m025", kHome);
    fakes::LogCapture log;
    EXPECT_TRUE(guest.WanderBeach());
    // Column 40 in row 43 is the chain's tile nearest to the guest at (40, 40). It serves as the
    // target after the last try, so the guest gets a walk even though no draw was accepted.
    const object::WorldPoint centre = world_.map.Centre({40, 43});
    EXPECT_EQ(guest.walk_points_of_guest[0], centre);
    EXPECT_THAT(world_.Take(), ElementsAre(ToSelf(guest, moves::kOverGround, X(centre), Y(centre))));
    EXPECT_THAT(log.lines,
                ElementsAre("guest " + std::to_string(guest.id) + ": the beach wander gave up after 10000 tries"));
}

TEST_F(GuestTargetsTest, GotoDancePointTakesADrawnFloorTileWithTheDanceFlagAndNotTheGuestsOwn) {
    // A 2 x 3 floor facing 0 at (44, 44): w = 3 up-left steps, h = 2 up-right steps from each.
    building::Building& floor =
        world_.AddBuilding("dance_floor", {44, 44}, 0);
    // Filled in pairs: tiles[0] and tiles[1] belong to the first step, tiles[2] and tiles[3] to
    // the second, tiles[4] and tiles[5] to the third. The checks below rely on this order.
    std::vector<object::TileCoord> tiles;
    object::TileCoord outer{44, 44};
    for (int i = 0; i < 3; ++i) {
        object::TileCoord inner = outer;
        for (int j = 0; j < 2; ++j) {
            tiles.push_back(inner);
            world_.map.Set(inner, 'D');
            inner = world_.map.Step(inner, 0);
        }
        outer = world_.map.Step(outer, 6);
    }
    const object::TileCoord own = tiles[1];
    Guest& guest = world_.Make("m025", own);
    guest.destination_object = floor.id;
    // r for an offset d in -8..8: trunc(16 r / 32767) = d + 8.
    const auto r_for = [](std::int64_t offset) { return static_cast<int>(((offset + 8) * 32767 + 15) / 16); };
    const auto push = [&](object::TileCoord t) {
        rand_.Push({r_for(static_cast<std::int64_t>(t.column) - own.column),
                    r_for(static_cast<std::int64_t>(t.row) - own.row)});
    };
    // The first candidate is only drawn (on the floor, never taken); the
    // guest's own tile and a floor tile whose dance flag is gone are passed;
    // then tiles[4] is taken.
    world_.map.Set(tiles[2], 'a');
    push(tiles[0]);
    push(tiles[1]);
    push(tiles[2]);
    push(tiles[4]);
    // These two numbers shift the target inside the chosen tile by up to 10 each way: 0 gives -10
    // for x and 32767 gives +10 for y, as the expected message shows.
    rand_.Push({0, 32767});
    EXPECT_TRUE(guest.GotoDancePoint());
    const object::WorldPoint centre = world_.map.Centre(tiles[4]);
    EXPECT_THAT(world_.Take(), ElementsAre(ToSelf(guest, moves::kOverGround, static_cast<std::int32_t>(centre.x - 10.0),
                                                  static_cast<std::int32_t>(centre.y + 10.0))));
    // The candidate in hand is tested before the next one is drawn.
    EXPECT_EQ(rand_.Left(), 0u);
}

TEST_F(GuestTargetsTest, TheSeaEntryWalksToTheNearestSeaPointAndSwimsFromThere) {
    world_.map.Draw(44, 36, {"~~~~~~~~", "~~~~~~~~", "~~~~~~~~", "~~~~~~~~", "~~~~~~~~", "~~~~~~~~",
                             "~~~~~~~~", "~~~~~~~~", "~~~~~~~~"});
    world_.map.grid->AddSeaArea(world_.map.Area("~"));
    Guest& guest = world_.Make("m025", kHome);
    // Leftovers of an earlier walk. GetSeaEntry must clear x and y of the old points and set
    // walk_point back to 0, while z is left alone: (5, 6, 7) becomes (0, 0, 7).
    guest.walk_points_of_guest[2] = {5.0f, 6.0f, 7.0f};
    guest.walk_point = 2;
    EXPECT_TRUE(guest.GetSeaEntry());
    const PlaceRecord record = *guest.FindNearestSeaPoint(guest.pos.x, guest.pos.y);
    // The nearest point does not depend on the draws.
    EXPECT_EQ(guest.walk_points_of_guest[0].x, record.nearest.x);
    EXPECT_EQ(guest.walk_points_of_guest[0].y, record.nearest.y);
    EXPECT_EQ(guest.walk_points_of_guest[2], (object::WorldPoint{0.0f, 0.0f, 7.0f}));
    EXPECT_EQ(guest.walk_point, 0);
    const std::vector<Sent> sent = world_.Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], ToSelf(guest, moves::kOverGround, X(record.nearest), Y(record.nearest)));
    // Works on the point that GetSeaEntry stored in walk_points_of_guest[0], so the two calls must
    // come in this order. The target is the same; only the way of moving changes from walking to
    // swimming.
    EXPECT_TRUE(guest.HeadForEntryPoint());
    EXPECT_THAT(world_.Take(), ElementsAre(ToSelf(guest, moves::kSwimToPoint, X(guest.walk_points_of_guest[0]),
                                                  Y(guest.walk_points_of_guest[0]))));
    // The entry is clear until a building stands on it or beside it.
    const object::TileCoord entry =
        world_.map.grid->PointToTile(guest.walk_points_of_guest[0].x, guest.walk_points_of_guest[0].y);
    EXPECT_TRUE(guest.IsEntryPointClear());
    world_.map.Set(world_.map.Step(entry, 4), 'w');
    EXPECT_FALSE(guest.IsEntryPointClear());
}

TEST_F(GuestTargetsTest, FindSomeWhereToStayTriesTheFirstHotelThenTheOpenAccomBlocks) {
    struct Case {
        const char* what;
        std::int32_t nights;
        std::vector<const char*> buildings;  // "hotel", "full hotel", "accom", "full accom", "closed accom"
        int stays;                           // index into buildings, -1 nowhere
    };
    // Hotels and blocks follow different rules. Only the first hotel counts, so when it is full a
    // second hotel with room is passed over and the block at index 2 is taken. Blocks are tried in
    // turn until one is open and has room.
    const Case cases[] = {
        {"no nights", 0, {"hotel"}, -1},
        {"the first hotel", 2, {"hotel", "accom"}, 0},
        {"only the first hotel is tried", 2, {"full hotel", "hotel", "accom"}, 2},
        {"no hotel at all", 2, {"accom"}, 0},
        {"the first open accom block with room", 2, {"full accom", "closed accom", "accom", "accom"}, 2},
        {"nothing free", 2, {"full hotel", "full accom"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fakes::GuestPlacesWorld world('p');
        Guest& guest = world.Make("m025", kHome);
        std::vector<building::Building*> made;
        for (const std::string kind : c.buildings) {
            // The number of buildings made so far is added to the row, which gives each building
            // its own tile.
            building::Building& b = world.AddBuilding(kind.find("hotel") != std::string::npos ? "hotel" : "accom_block",
                                                      {60, static_cast<std::uint32_t>(60 + made.size())});
            b.guests = kind.find("full") != std::string::npos ? b.definition->guest_capacity : 1;
            b.open_status = kind.find("closed") != std::string::npos ? building::kClosed : building::kOpen;
            made.push_back(&b);
        }
        guest.nights_to_stay = c.nights;
        guest.time_to_leave = 5.0f;
        EXPECT_TRUE(guest.FindSomeWhereToStay());
        if (c.stays >= 0) {
            building::Building& stay = *made[static_cast<std::size_t>(c.stays)];
            EXPECT_EQ(guest.staying_at, stay.id);
            // Each place with room starts with 1 guest, so 2 proves that this guest was counted in
            // exactly once.
            EXPECT_EQ(stay.guests, 2);
            EXPECT_EQ(guest.nights_to_stay, c.nights);
            EXPECT_EQ(guest.time_to_leave, 5.0f);
        } else {
            EXPECT_EQ(guest.staying_at, -1);
            // With nowhere to stay, the planned nights are dropped and the leaving time is set to
            // 21, so the guest goes the same day instead of waiting for a room.
            EXPECT_EQ(guest.nights_to_stay, 0);
            EXPECT_EQ(guest.time_to_leave, 21.0f);
        }
    }
}

// A guest whose place is being demolished gives it back, so that the
// demolition, which waits for the building's last guest, goes on: it moves to
// another place with room or, without one, leaves at the hour a guest
// without a room leaves; asleep there, it has the thought of it.
TEST_F(GuestTargetsTest, AGuestWhosePlaceIsDemolishedGivesItBackAndMovesOrLeaves) {
    struct Case {
        const char* what;
        std::vector<const char*> buildings;  // the first is the guest's place
        bool demolished;
        bool asleep;
        int stays;  // index into buildings, -1 nowhere
    };
    // Giving a place back frees room in it, so a search that simply starts over could hand the
    // guest the same first hotel again. The hotel cases make sure that the place being demolished
    // is ruled out and that the blocks are tried after it.
    const Case cases[] = {
        {"not demolished: nothing changes", {"accom", "accom"}, false, false, 0},
        {"another block with room", {"accom", "full accom", "accom"}, true, false, 2},
        {"asleep there", {"accom", "accom"}, true, true, 1},
        {"no other place", {"accom", "full accom"}, true, false, -1},
        {"the first hotel, which FindSomeWhereToStay gives again: a block", {"hotel", "accom"}, true, false, 1},
        {"the first hotel and no block with room", {"hotel", "full accom"}, true, false, -1},
        {"a block while the first hotel has room", {"accom", "hotel"}, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fakes::GuestPlacesWorld world('p');
        building::fakes::FakeBuildingConstruction construction;
        // The fake replaces a global service for this case only. The old pointer must be put back
        // before the fake goes out of scope, so the checks in between are EXPECTs: an ASSERT would
        // return early and leave the global pointing at a dead object.
        building::BuildingConstruction* const previous = building::SetBuildingConstruction(&construction);
        Guest& guest = world.Make("m025", kHome);
        std::vector<building::Building*> made;
        for (const std::string kind : c.buildings) {
            building::Building& b = world.AddBuilding(kind.find("hotel") != std::string::npos ? "hotel" : "accom_block",
                                                      {60, static_cast<std::uint32_t>(60 + made.size())});
            // In the first building, the single guest counted here stands for the test's own
            // guest, so its count must fall from 1 to 0 when the place is given back.
            b.guests = kind.find("full") != std::string::npos ? b.definition->guest_capacity : 1;
            b.open_status = building::kOpen;
            made.push_back(&b);
        }
        building::Building& place = *made.front();
        guest.staying_at = place.id;
        guest.hotel_released = false;
        guest.nights_to_stay = 2;
        guest.time_to_leave = 5.0f;
        // Asleep means consuming in the very building the guest stays at, so both current and
        // state have to be set.
        if (c.asleep) {
            guest.current = place.id;
            guest.state = states::kConsuming;
        }
        const float comfort = guest.opinion[0];
        if (c.demolished) {
            construction.demolish_jobs.insert(place.id);
        }
        EXPECT_EQ(guest.LeaveStayBeingDemolished(), c.demolished);
        // After the first call the guest no longer belongs to the demolished place, so a repeated
        // call finds nothing to do. Without that, the guest count would be lowered twice.
        EXPECT_FALSE(guest.LeaveStayBeingDemolished()) << "once only";
        EXPECT_EQ(place.guests, c.demolished ? 0 : 1) << "the demolished place is given back";
        if (c.stays >= 0) {
            building::Building& stay = *made[static_cast<std::size_t>(c.stays)];
            EXPECT_EQ(guest.staying_at, stay.id);
            EXPECT_EQ(stay.guests, c.demolished ? 2 : 1);
            EXPECT_EQ(guest.nights_to_stay, 2);
            EXPECT_EQ(guest.time_to_leave, 5.0f);
        } else {
            EXPECT_EQ(guest.staying_at, -1);
            EXPECT_EQ(guest.nights_to_stay, 0);
            EXPECT_EQ(guest.time_to_leave, 21.0f);
        }
        // Only a guest asleep there loses comfort. The second condition covers a type that starts
        // at 0, where the opinion has no room to fall.
        EXPECT_EQ(guest.opinion[0] < comfort, c.asleep && comfort > 0.0f) << "the demolished-asleep thought";
        building::SetBuildingConstruction(previous);
    }
}

TEST_F(GuestTargetsTest, TheBrokenCasesStopAtTheInvariant) {
    Guest& guest = world_.Make("m025", kHome);
    // The fixture's map has no path, sand or beach area, so both searches come up empty. Here that
    // stops the program, unlike the bounded draws above, which log a line and go on.
    ExpectStop([&] { guest.GetonPath(); }, counters::kGetonPath, "no ray meets a walkable tile");
    ExpectStop([&] { guest.WanderBeach(); }, counters::kWanderBeach, "no beach chain to walk");
    // An id that no object in this world has.
    guest.activity_person = 9999;
    ExpectStop([&] { guest.GotoWorldUnloadPoint(); }, counters::kGotoWorldUnloadPoint, "no vehicle object or sprite");
    building::Vehicle& coach = world_.AddVehicle(building::kBus, guest.pos, 7);
    world_.guests.bank.ReleaseInstance(coach.sprite);
    // The released sprite must not stay referenced by the coach. The null pointer is also the
    // second half of the condition under test: the vehicle exists but has no sprite.
    coach.sprite = nullptr;
    guest.activity_person = coach.id;
    ExpectStop([&] { guest.GotoWorldUnloadPoint(); }, counters::kGotoWorldUnloadPoint, "no vehicle object or sprite");
    guest.activity_person = world_.AddBuilding("hire", {60, 60}, 4).id;
    ExpectStop([&] { guest.WalkToWindSurf(); }, counters::kWalkToWindSurf, "no building, sprite or a rotation past 3");
    guest.destination_object = 9999;
    ExpectStop([&] { guest.GotoDancePoint(); }, counters::kGotoDancePoint, "no dance floor or no reachable tile");
    // A separate guest, because the body below removes its definition for good. The last check
    // still needs the first guest whole.
    Guest& lost = world_.Make("m025", kHome);
    lost.state = states::kWalkAlongPath;
    ExpectStop(
        [&] {
            lost.link0 = nullptr;
            lost.WalkAlongPath();
        }, counters::kWalkAlongPath, "the guest has no definition");
    // Facing land without a board.
    ExpectStop([&] { guest.WindSurfStraight(); }, counters::kWindSurfStraight, "no sprite or board sprite");
}

}  // namespace
}  // namespace tdm::guest
