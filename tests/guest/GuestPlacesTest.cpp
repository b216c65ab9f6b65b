// Where a guest carries out its desire: the consume point (a seated friend,
// a bench, a free spot), the rest on a bench, the first-aid post, the
// huddles, the flirt with the bar as fallback, walking hand in hand, litter,
// the repeat count, and the beach and sea searches, on ASCII grids.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/GuestDefinition.h"
#include "foundation/Counter.h"
#include "foundation/FatalInvariant.h"
#include "foundation/GameRandom.h"
#include "guest/Guest.h"
#include "guest/GuestAnimationRecorder.h"
#include "guest/GuestBounds.h"
#include "guest/GuestHooks.h"
#include "guest/GuestPlaces.h"
#include "guest/fakes/GuestPlacesWorld.h"
#include "object/FatalExpectations.h"
#include "object/Grid.h"
#include "object/ObjectCounters.h"
#include "platform/InvariantHook.h"

namespace tdm::guest {
namespace {

using fakes::Sent;
using fakes::ToSelf;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The tile most guests of these tests stand on. The places of benches, friends and bars are chosen
// by their distance from it, so moving it changes which of them is the nearest.
constexpr object::TileCoord kHome{40, 40};

// Cuts the fraction off towards zero, because the walk messages carry their target as whole
// numbers.
std::int32_t X(const object::WorldPoint& p) {
    return static_cast<std::int32_t>(p.x);
}
std::int32_t Y(const object::WorldPoint& p) {
    return static_cast<std::int32_t>(p.y);
}

// The expected record of a state change from one object to another. The record names the receiver
// before the sender, the reverse of this function's parameters, which read in the direction of
// sending.
Sent ChangeState(const object::Base& from, const object::Base& to, std::int32_t state) {
    return {object::kChangeState, to.id, from.id, 0, state, 0, -1.0f};
}

// Takes the body twice: once in a death test, where a child process must end with the invariant's
// exit code, and once for the log check of the name and message. The body must therefore bear
// repeating. The code is masked with 0xFF because an exit status keeps only its low eight bits.
void ExpectStop(const std::function<void()>& body, const char* check, const char* message) {
    EXPECT_EXIT(
        {
            platform::InstallInvariantHooks();
            body();
        },
        ::testing::ExitedWithCode(static_cast<int>(foundation::kInvariantExitCode & 0xFF)), "");
    object::testing::FatalLog::ExpectInvariant(body, check, message);
}

// Seeds the generator a draw test runs on: a scripted one, installed in
// `scripted`, or the thread's own default one.
void UseGenerator(std::optional<fakes::ScriptedRand>& scripted, bool installed, std::uint32_t seed) {
    // The caller owns the optional, so the scripted generator stays installed for as long as the
    // caller's variable lives. The other branch has to remove a generator explicitly, since the
    // fixture holds a scripted one of its own.
    if (installed) {
        scripted.emplace();
    } else {
        foundation::SetGameRandGenerator(nullptr);
    }
    // Seeding comes last so that it reaches the generator just chosen and not the one that was in
    // place before.
    foundation::GameSrand(seed);
}

// Shared setup for the place searches: a world on an ASCII grid, filled with one kind of ground,
// and a scripted generator. The default fill is path, where guests may walk; the sea tests pass
// grass to get ground that they may not walk on.
class GuestPlacesTest : public ::testing::Test {
protected:
    explicit GuestPlacesTest(char fill = 'p') : world_(fill) {
        world_.guests.params->scenery[building::fakes::scenery_kinds::kBench].capacity = 2;
    }

    // A guest of the type on the tile, registered in the grid's cell.
    Guest& Place(const char* key, object::TileCoord tile) {
        Guest& guest = world_.Make(key, tile);
        // The position is set to zero first and then reached again with MoveInGrid, which enters
        // the guest in its cell on the way. Without that, searches that go through the grid, such
        // as the one for people near a tile, would not find it.
        const object::WorldPoint at = guest.pos;
        guest.pos = {};
        guest.MoveInGrid(at.x, at.y, 0.0f);
        return guest;
    }
    // Gives the shared definition, not a copy, so a change here holds for every guest of that type
    // in this world.
    content::GuestDefinition& TypeOf(std::int32_t index) {
        return world_.guests.params->guests[static_cast<std::size_t>(index)];
    }

    fakes::GuestPlacesWorld world_;
    // Pushed numbers are handed out in order, and Left() tells how many were not taken. A check
    // for zero therefore proves that the code drew exactly as many numbers as the test foresaw.
    fakes::ScriptedRand rand_;
};

// Outside state 45 a guest who finds a usable bench draws once more to decide whether to take it.
// When it does, the bench is told to change to state 4 before the guest sets off, so other guests
// see it as busy.
TEST_F(GuestPlacesTest, OutsideTheSeatedStateABenchIsUsedOnlyOnOneChanceInTen) {
    Guest& guest = Place("m025", kHome);
    building::Scenery& bench = world_.AddScenery("BENCH", {42, 40});
    guest.state = 13;
    rand_.Push({20});  // 20 mod 10 = 0
    EXPECT_TRUE(guest.GetConsumePoint());
    EXPECT_EQ(guest.action_state, 20);
    EXPECT_THAT(world_.Take(),
                ElementsAre(ChangeState(guest, bench, 4), ToSelf(guest, moves::kToObject, 0, bench.id)));
    // Any other draw walks to a free spot within 250 of the guest.
    guest.action_state = 7;
    // 21 mod 10 is 1, so the bench is left alone. The next two numbers give the spot: 300 mod 500
    // - 250 = 50 to the right and 1499 mod 500 - 250 = 249 down. The offsets thus run from -250 to
    // 249.
    rand_.Push({21, 300, 1499});
    EXPECT_TRUE(guest.GetConsumePoint());
    EXPECT_EQ(guest.action_state, 7);
    EXPECT_THAT(world_.Take(),
                ElementsAre(ToSelf(guest, moves::kOverGround, X(guest.pos) + 50, Y(guest.pos) + 249)));
    EXPECT_EQ(rand_.Left(), 0u);
}

TEST_F(GuestPlacesTest, TheNearestUsableBenchWinsAndTheLaterOneOnATie) {
    // One row of benches and the index of the one the guest should take. The flag chance_drawn is
    // false where no bench is near enough, because the draw of one in ten is not made then and the
    // first number already belongs to the free spot.
    struct Case {
        const char* what;
        std::vector<std::pair<object::TileCoord, char>> benches;  // 'u' usable, 'v' vandalised, 'f' full,
                                                                  // 'b' busy (state 4), 'n' no scenery type,
                                                                  // 'i' items at the limit
        int used;                                                 // index, -1 none
        bool chance_drawn = true;
    };
    // The last row differs from the others that are refused. A vandalised, full, busy or typeless
    // bench is passed over for the next one, while a nearest bench at its item limit still wins
    // the search and the draw, and then sends the guest to a free spot although a usable bench
    // stands at (43, 40).
    const Case cases[] = {
        {"the later on a tie", {{{42, 40}, 'u'}, {{38, 40}, 'u'}}, 1},
        {"the nearer", {{{44, 40}, 'u'}, {{41, 40}, 'u'}, {{45, 40}, 'u'}}, 1},
        {"five tiles is near enough", {{{45, 40}, 'u'}}, 0},
        {"six is not", {{{46, 40}, 'u'}}, -1, false},
        {"vandalised", {{{41, 40}, 'v'}, {{43, 40}, 'u'}}, 1},
        {"no free place", {{{41, 40}, 'f'}, {{43, 40}, 'u'}}, 1},
        {"in state 4", {{{41, 40}, 'b'}, {{43, 40}, 'u'}}, 1},
        {"without a scenery type", {{{41, 40}, 'n'}, {{43, 40}, 'u'}}, 1},
        {"the nearest is at its item limit", {{{41, 40}, 'i'}, {{43, 40}, 'u'}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds its own world, as the benches of earlier cases would otherwise stay
        // within reach. The generator is also new, so numbers that a bench case leaves unread do
        // not run into the next case.
        fakes::GuestPlacesWorld world('p');
        fakes::ScriptedRand rand;
        world.guests.params->scenery[building::fakes::scenery_kinds::kBench].capacity = 2;
        Guest& guest = world.Make("m025", kHome);
        guest.state = 13;
        std::vector<building::Scenery*> benches;
        for (const auto& [tile, kind] : c.benches) {
            building::Scenery& bench = world.AddScenery("BENCH", tile);
            bench.vandalised = kind == 'v';
            if (kind == 'f') bench.attached_count = bench.max_attached;
            if (kind == 'b') bench.state = 4;
            if (kind == 'n') bench.definition = nullptr;
            // Two is the capacity the test gives the bench type, so this bench has no room for
            // another item.
            if (kind == 'i') bench.items = 2;
            benches.push_back(&bench);
        }
        if (c.chance_drawn) {
            rand.Push({0});
        }
        // 250 is the middle of the draw, an offset of 0 on both axes, so a guest who finds no
        // bench is sent to the point it already stands on. In the bench cases these two numbers
        // are left over.
        rand.Push({250, 250});
        EXPECT_TRUE(guest.GetConsumePoint());
        if (c.used >= 0) {
            const building::Scenery& bench = *benches[static_cast<std::size_t>(c.used)];
            EXPECT_THAT(world.Take(), ElementsAre(ChangeState(guest, bench, 4),
                                                  ToSelf(guest, moves::kToObject, 0, bench.id)));
        } else {
            EXPECT_THAT(world.Take(),
                        ElementsAre(ToSelf(guest, moves::kOverGround, X(guest.pos), Y(guest.pos))));
        }
        // The type was taken away for the search alone, and the scenery gets it back before the
        // world is torn down.
        if (c.what == std::string("without a scenery type")) {
            benches[0]->definition = &world.guests.params->scenery[building::fakes::scenery_kinds::kBench];
        }
    }
}

TEST_F(GuestPlacesTest, ASeatedGuestJoinsTheFirstSeatedFriendWithAWalkableSide) {
    Guest& guest = Place("m025", kHome);
    Guest& standing = Place("f026", {41, 40});
    Guest& far_side = Place("f026", {42, 41});
    Guest& seated = Place("f026", {43, 42});
    // A friend counts as seated with state 45 and action state 2 together. The standing guest has
    // the action state but not the state, so it is passed over. Of the two that qualify, far_side
    // comes first but is cut off by the grass on its left, which leaves seated.
    guest.state = 45;
    standing.state = 13;
    standing.action_state = 2;
    far_side.state = 45;
    far_side.action_state = 2;
    seated.state = 45;
    seated.action_state = 2;
    // The point 20 left of the first seated friend is not walkable.
    world_.map.Set(world_.map.grid->PointToTile(far_side.pos.x - 20.0f, far_side.pos.y), 'g');
    EXPECT_TRUE(guest.GetConsumePoint());
    EXPECT_EQ(guest.action_state, 1);
    EXPECT_EQ(guest.activity_person, seated.id);
    EXPECT_THAT(world_.Take(),
                ElementsAre(ToSelf(guest, moves::kOverGround, X(seated.pos) - 20, Y(seated.pos))));
    // Without a friend the seated guest draws a free spot and stands.
    seated.action_state = 0;
    // Clearing the action state is enough to make both friends unfit, though they stay in state
    // 45. The guest then draws a spot without the one-in-ten draw that other states make for a
    // bench, so the two numbers pushed are the offsets.
    far_side.action_state = 0;
    guest.action_state = 3;
    rand_.Push({250, 250});
    EXPECT_TRUE(guest.GetConsumePoint());
    EXPECT_EQ(guest.action_state, 0);
    EXPECT_THAT(world_.Take(), ElementsAre(ToSelf(guest, moves::kOverGround, X(guest.pos), Y(guest.pos))));
}

TEST_F(GuestPlacesTest, TheFreeSpotStaysBelowX4096AndFallsBackOnTheGuestsOwnPoint) {
    // At column 127 the guest's x is 4064: +32 reaches 4096, which is off the map.
    Guest& guest = Place("m025", {127, 40});
    guest.state = 13;
    // The first pair gives 282 - 250 = +32, so x would be 4064 + 32 = 4096, and it is thrown away
    // together with its y. The second pair gives -1 and +1, which is on the map and is taken.
    rand_.Push({282, 250, 249, 251});
    EXPECT_TRUE(guest.GetConsumePoint());
    EXPECT_THAT(world_.Take(),
                ElementsAre(ToSelf(guest, moves::kOverGround, X(guest.pos) - 1, Y(guest.pos) + 1)));

    // On a map of grass no spot can be accepted, so the draw runs to its limit. The guest still
    // gets a move message, with its own point as the target, and the call still reports success;
    // the log line is the only sign that the search failed.
    fakes::GuestPlacesWorld dry('g');
    fakes::LogCapture log;
    Guest& walker = dry.Make("m025", kHome);
    walker.state = 45;
    walker.action_state = 5;
    EXPECT_TRUE(walker.GetConsumePoint());
    EXPECT_EQ(walker.action_state, 0);
    EXPECT_THAT(dry.Take(), ElementsAre(ToSelf(walker, moves::kOverGround, X(walker.pos), Y(walker.pos))));
    EXPECT_THAT(log.lines, ElementsAre("guest " + std::to_string(walker.id) +
                                       ": the consume spot draw gave up after 10000 tries"));
}

TEST_F(GuestPlacesTest, LookForBenchSitsDownOnceAndRemembersTheBenchAndTheFormerDestination) {
    Guest& guest = Place("m025", kHome);
    building::Scenery& bench = world_.AddScenery("BENCH", {42, 40});
    guest.destination_object = 777;
    // LookForBench takes the bench without drawing, unlike GetConsumePoint, so the count of
    // generator calls has to stay the same.
    const std::uint64_t draws = foundation::GameRandCalls();
    EXPECT_TRUE(guest.LookForBench());
    EXPECT_EQ(foundation::GameRandCalls(), draws);
    EXPECT_TRUE(guest.has_sat_down);
    // Two fields serve a second purpose while the guest rests: fight_person holds the bench and
    // activity_person the destination it had before. Code that reads either of them has to know
    // which state the guest is in.
    EXPECT_EQ(guest.fight_person, bench.id);
    EXPECT_EQ(guest.activity_person, 777);
    EXPECT_THAT(world_.Take(), ElementsAre(ChangeState(guest, bench, 4), ChangeState(guest, guest, 53),
                                           ToSelf(guest, moves::kToObject, 0, bench.id)));
    // The flag has_sat_down ends the second call early. It still returns true, although a usable
    // bench is near, but posts nothing.
    EXPECT_TRUE(guest.LookForBench());
    EXPECT_THAT(world_.Take(), IsEmpty());
}

TEST_F(GuestPlacesTest, ASickGuestGoesToAnOpenFirstAidPostElseToItsHotelElseHome) {
    Guest& guest = Place("m025", kHome);
    building::Building& closed = world_.AddBuilding("FIRSTAID", {60, 60});
    closed.open_status = building::kClosed;
    // The draw picks among all first-aid posts, closed ones included: further down, one closed and
    // one open post make it 3 mod 2 = 1. A closed pick is not replaced by another post; the guest
    // goes to its hotel instead, or home if it has none.
    rand_.Push({0});
    EXPECT_TRUE(guest.LookForIllPoint());
    EXPECT_TRUE(guest.leaving_early);
    EXPECT_THAT(world_.Take(), ElementsAre(ChangeState(guest, guest, 41)));
    guest.leaving_early = false;
    building::Building& hotel = world_.AddBuilding("hotel", {70, 70});
    guest.staying_at = hotel.id;
    rand_.Push({0});
    EXPECT_TRUE(guest.LookForIllPoint());
    EXPECT_FALSE(guest.leaving_early);
    EXPECT_THAT(world_.Take(), ElementsAre(ToSelf(guest, moves::kToObject, 1, hotel.id)));
    building::Building& open = world_.AddBuilding("FIRSTAID", {64, 60});
    open.open_status = building::kOpen;
    rand_.Push({3});  // 3 mod 2: the second post
    EXPECT_TRUE(guest.LookForIllPoint());
    EXPECT_THAT(world_.Take(), ElementsAre(ToSelf(guest, moves::kToObject, 1, open.id)));
}

TEST_F(GuestPlacesTest, TheVandalTargetsOfEachKindAreWhatTheByNameQueryGivesInItsOrder) {
    // Names of any case, near misses, a name filling the whole field and a
    // guest named like a bench (the guests come before the scenery).
    const auto rename = [](object::Base& object, const char* name) {
        std::memset(object.name, 0, sizeof object.name);
        // A name as long as the field fills it without a closing zero, so whatever compares these
        // names has to stop at the size of the field. Clearing the field first removes the rest of
        // a longer name.
        std::memcpy(object.name, name, std::min(std::strlen(name), sizeof object.name));
    };
    for (const char* name : {"BIN", "bench", "Street_Lamp", "Bins", "Bi", "STREET_LAMPS", "bin", "BENCH", "",
                             "BinBinBinBinBinBinBinBinBinBinBin"}) {
        rename(world_.AddScenery("BIN", {30, 30}), name);
    }
    rename(Place("m025", kHome), "Bench");
    const object::Manager& objects = *world_.guests.objects;
    VandalTargetLists lists;
    const VandalTargetLists& found = FindVandalTargets(objects, lists);
    // With nothing held, the function fills the lists it is given and returns them. While a
    // HeldVandalTargets exists, it returns the held lists instead and leaves the argument alone,
    // so callers must use the returned reference and not their own variable.
    EXPECT_EQ(&found, &lists);
    const char* const kinds[] = {"Bin", "Bench", "STREET_LAMP"};
    for (std::size_t kind = 0; kind < found.size(); ++kind) {
        SCOPED_TRACE(kinds[kind]);
        EXPECT_EQ(found[kind], objects.GetObjectsNamed(kinds[kind]));
    }
    // Case is ignored but the whole name has to match: "BIN" and "bin" count, while "Bins", "Bi"
    // and the long one do not. The benches are "bench", "BENCH" and the guest named "Bench", and
    // the one lamp is "Street_Lamp".
    EXPECT_EQ(found[0].size(), 2u);
    ASSERT_EQ(found[1].size(), 3u);
    EXPECT_EQ(found[1].front()->type, object::kGuestClass);
    EXPECT_EQ(found[2].size(), 1u);
    // Held, the lists of the moment of holding are given (a scenery
    // added meanwhile is not among them); afterwards a fresh pass again.
    {
        const HeldVandalTargets held(objects);
        rename(world_.AddScenery("BIN", {31, 31}), "Bin");
        VandalTargetLists unused;
        const VandalTargetLists& during = FindVandalTargets(objects, unused);
        EXPECT_NE(&during, &unused);
        EXPECT_EQ(during, lists);
    }
    VandalTargetLists after;
    // The held lists are gone with the scope, so the bin that was added meanwhile now appears as
    // the third.
    EXPECT_EQ(FindVandalTargets(objects, after)[0], objects.GetObjectsNamed("Bin"));
    EXPECT_EQ(after[0].size(), 3u);
}

TEST_F(GuestPlacesTest, TheHuddlesGatherOnTheRightGroundNearTheServePoint) {
    struct Case {
        const char* what;
        const char* building;
        char ground;  // under the first candidate
        bool first_taken;
    };
    // The complaints hut gathers its guests on path. The wharf, which may be a ship stop or a bus
    // stop, takes sand and the ground at a bus stop. The rows marked false put the wrong ground
    // under the first candidate and so run the search to its end.
    const Case cases[] = {
        {"the hut on a path", "complaints_hut", 'p', true},
        {"the hut not on sand", "complaints_hut", 's', false},
        {"the wharf on sand", "ship_stop", 's', true},
        {"the wharf at a bus stop", "bus_stop", 'a', true},
        {"the wharf not on grass", "ship_stop", 'g', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fakes::GuestPlacesWorld world('g');
        fakes::ScriptedRand rand;
        Guest& guest = world.Make("m025", kHome);
        building::Building& place = world.AddBuilding(c.building, {60, 60});
        // The serve point is set away from the building's position, so a guest gathering round the
        // building itself would miss the expected point.
        place.serve_point = {place.pos.x + 10.0f, place.pos.y + 20.0f, 0.0f};
        const object::WorldPoint serve = place.GetServePosition();
        // u1 = u2 = 1: the candidate is half a spread right of and below the serve point.
        const float spread = std::string(c.building) == "complaints_hut" ? 100.0f : 200.0f;
        // A candidate is the serve point plus (u - 0.5) times the spread on each axis. Two draws
        // of 32767 give u = 1, so the hut's candidate lies 50 right and 50 down and the wharf's
        // 100 each way.
        const object::WorldPoint first{serve.x + spread / 2.0f, serve.y + spread / 2.0f, 0.0f};
        world.map.Set(world.map.grid->PointToTile(first.x, first.y), c.ground);
        rand.Push({32767, 32767});
        if (!c.first_taken) {
            // Then 999 candidates at the serve point's corner on grass and the 1001st: the serve point.
            for (int i = 0; i < 2 * 1000; ++i) {
                // A zero is u = 0, the opposite corner, which lies on grass. With the first pair
                // that makes 1001 pairs: a thousand candidates are refused, and the numbers of the
                // last pair are drawn although the serve point is then used in its place.
                rand.Push({0});
            }
        }
        if (std::string(c.building) == "complaints_hut") {
            EXPECT_TRUE(guest.HuddleComplaintsOffice());
        } else {
            EXPECT_TRUE(guest.HuddleWharf());
        }
        const object::WorldPoint point = c.first_taken ? first : object::WorldPoint{serve.x, serve.y, 0.0f};
        EXPECT_EQ(guest.walk_points_of_guest[0].x, point.x);
        EXPECT_EQ(guest.walk_points_of_guest[0].y, point.y);
        EXPECT_EQ(guest.walk_point, 0);
        EXPECT_THAT(world.Take(), ElementsAre(ToSelf(guest, moves::kOverGround, X(point), Y(point))));
        EXPECT_EQ(rand.Left(), 0u);
    }
}

TEST_F(GuestPlacesTest, AMaleGuestFlirtsWithAMatchingWomanNearbyAndOtherwiseHeadsForTheBar) {
    Guest& guest = Place("m025", kHome);
    Guest& woman = Place("f026", {41, 40});
    woman.state = 13;
    // A match needs the woman's attractiveness to equal the man's preference. One of the cases
    // below is off by 0.01, and that is enough to fail.
    TypeOf(fakes::kMale025).attractiveness_preference = TypeOf(fakes::kFemale026).attractiveness;
    // The people near the guest: the guest itself and the woman, in the grid's order.
    const std::vector<object::Base*> people = world_.guests.objects->GetPeopleNearTile(40, 40, 2);
    ASSERT_EQ(people.size(), 2u);
    // The draw is an index into the people near the guest, who include the guest itself. Their
    // order comes from the grid, so the test looks up where the woman stands instead of assuming
    // it.
    const int woman_index = people[0] == &woman ? 0 : 1;
    rand_.Push({woman_index});
    EXPECT_TRUE(guest.LookForTotty());
    EXPECT_EQ(guest.action_state, 1);
    EXPECT_EQ(guest.activity_person, woman.id);
    // The woman gets a message of type 21 and then the change to state 35 before the guest starts
    // walking to the point 20 left of her. She is also turned towards the guest straight away,
    // which the sprite's list of faced points shows.
    EXPECT_THAT(world_.Take(),
                ElementsAre(Sent{21, woman.id, guest.id, 0, 0, 0, -1.0f}, ChangeState(guest, woman, 35),
                            ToSelf(guest, moves::kOverGround, X(woman.pos) - 20, Y(woman.pos))));
    const auto& faced = static_cast<object::fakes::FakeSpriteInstance*>(woman.sprite)->faced;
    ASSERT_EQ(faced.size(), 1u);
    EXPECT_EQ(faced[0].first, guest.pos);
    EXPECT_EQ(faced[0].second, woman.pos);

    // No match: picking itself, a preference that differs, or a woman looking.
    struct Case {
        const char* what;
        int pick;  // 0: the woman, 1: the guest itself
        float preference_offset;
        bool woman_looks;
        float flirt;
    };
    // Each row spoils one condition and leaves the rest in order. What happens next hangs on the
    // flirt desire: at 0 the guest goes to state 12, and above 0 it heads for a tile near the
    // nearest open bar.
    const Case cases[] = {
        {"picks itself, no flirt", 1, 0.0f, false, 0.0f},
        {"another preference", 0, 0.01f, false, 0.0f},
        {"a woman looks, flirt", 0, 0.0f, true, 0.5f},
    };
    // A closed bar next door, an open one further off and a stall without alcohol nearer.
    building::Building& closed = world_.AddBuilding("bar", {42, 40});
    closed.open_status = building::kClosed;
    world_.AddBuilding("stall", {44, 40}).open_status = building::kOpen;
    building::Building& open = world_.AddBuilding("wine_bar", {50, 50});
    open.open_status = building::kOpen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypeOf(fakes::kMale025).attractiveness_preference =
            TypeOf(fakes::kFemale026).attractiveness + c.preference_offset;
        // A woman who looks does not approach anyone, yet the number for the pick is still drawn,
        // so the pushed index has to be there for her as well.
        Guest& looker = c.woman_looks ? woman : guest;
        looker.desires[kFlirt] = c.flirt;
        const int index = c.pick == 0 ? woman_index : 1 - woman_index;
        rand_.Push({index});
        if (c.flirt > 0.0f) {
            // The offsets are counted from the wine bar at (50, 50), giving (51, 49). The bar at
            // (42, 40) is nearer but closed, and the stall at (44, 40) is open but sells no
            // alcohol.
            rand_.Push({8, 6});  // the bar tile draw: one column right, one row up
        }
        EXPECT_TRUE(looker.LookForTotty());
        if (c.flirt > 0.0f) {
            const object::WorldPoint centre = world_.map.Centre({51, 49});
            EXPECT_THAT(world_.Take(), ElementsAre(ToSelf(looker, moves::kOverGround, X(centre), Y(centre))));
        } else {
            EXPECT_THAT(world_.Take(), ElementsAre(ChangeState(looker, looker, 12)));
        }
        EXPECT_EQ(rand_.Left(), 0u);
    }
    EXPECT_EQ(FindNearestOpenBar(kHome), &open);
}

TEST_F(GuestPlacesTest, TheNearestOpenBarFallsBackOnTheFirstBuildingAndItsTileDrawOnTheBarsTile) {
    EXPECT_EQ(FindNearestOpenBar(kHome), nullptr);
    Guest& guest = Place("m025", kHome);
    EXPECT_FALSE(FindBarTile(guest).has_value());
    building::Building& stall = world_.AddBuilding("stall", {20, 20});
    world_.AddBuilding("toilet", {30, 30});
    // Without a bar the first building is given, not the nearest one: the stall at (20, 20) is
    // further from (40, 40) than the toilet at (30, 30). A caller therefore cannot rely on getting
    // a place that sells drinks, only on getting null when there is no building at all.
    EXPECT_EQ(FindNearestOpenBar(kHome), &stall);
    // No walkable tile round it: its own tile after the bound, with one log line.
    fakes::GuestPlacesWorld dry('g');
    fakes::LogCapture log;
    Guest& walker = dry.Make("m025", kHome);
    dry.AddBuilding("bar", {70, 20});
    // On grass none of the drawn tiles can be walked on. The result is still a tile, the
    // building's own, so an empty optional means that there was no building and not that the draw
    // failed.
    const std::optional<object::TileCoord> tile = FindBarTile(walker);
    ASSERT_TRUE(tile.has_value());
    EXPECT_EQ(*tile, (object::TileCoord{70, 20}));
    EXPECT_THAT(log.lines, ElementsAre("guest " + std::to_string(walker.id) +
                                       ": the bar tile draw gave up after 10000 tries"));
}

TEST_F(GuestPlacesTest, HandInHandThePartnerWalksBesideTheGuestAndTheHandsSwap) {
    // The recorder is shared by the whole program, so the test resets it here and again at the
    // end; recording left on would carry over into later tests.
    GetAnimationRecorder() = {};
    GetAnimationRecorder().on = 1;
    Guest& guest = Place("m025", kHome);
    Guest& partner = Place("f026", {41, 40});
    guest.activity_person = partner.id;
    static_cast<object::fakes::FakeSpriteInstance*>(partner.sprite)->directions = 8;
    struct Row {
        float dx;
        float dy;
        bool left;
    };
    // One row for each facing direction. The partner's offset repeats after four directions, so 0
    // and 4 share (18, 0), but the hand does not: directions 0, 1, 6 and 7 need the swap and 2 to
    // 5 do not.
    const Row rows[8] = {{18, 0, true},  {12, 10, true},  {0, 18, false}, {12, -12, false},
                         {18, 0, false}, {12, 10, false}, {0, 18, true},  {12, -12, true}};
    guest.state = 13;
    for (std::int32_t direction = 0; direction < 8; ++direction) {
        SCOPED_TRACE(direction);
        static_cast<object::fakes::FakeSpriteInstance*>(guest.sprite)->facing = direction;
        GetAnimationRecorder().lists[0].clear();
        const Row& row = rows[direction];
        // Set again in each round because the swap gives the guest the other hand's animation. The
        // test starts from the left hand each time, so a swap is expected exactly where the row
        // says so.
        guest.current_animation = "D_WALK_HOLDHAND_LEFT";
        EXPECT_TRUE(guest.MoveActionPerson());
        EXPECT_EQ(partner.pos, (object::WorldPoint{guest.pos.x + row.dx, guest.pos.y + row.dy, guest.pos.z}));
        EXPECT_EQ(partner.sprite->FacingDirection(), direction);
        const auto& played = GetAnimationRecorder().lists[0];
        if (row.left) {
            ASSERT_EQ(played.size(), 2u);
            EXPECT_EQ(played[0].guest, &guest);
            EXPECT_EQ(played[0].name, "D_WALK_HOLDHAND_RIGHT");
            EXPECT_EQ(played[1].guest, &partner);
            EXPECT_EQ(played[1].name, "D_WALK_HOLDHAND_LEFT");
            EXPECT_TRUE(played[0].keep);
        } else {
            EXPECT_THAT(played, IsEmpty());
        }
    }
    // In state 39 the partner stands on the guest and nothing swaps; a
    // partner with fewer directions shows its last.
    guest.state = 39;
    // With four directions the partner's last one is 3, so the guest's facing of 6 cannot be
    // copied and is cut down to 3. In the loop above both have eight and the direction carries
    // over unchanged.
    static_cast<object::fakes::FakeSpriteInstance*>(partner.sprite)->directions = 4;
    static_cast<object::fakes::FakeSpriteInstance*>(guest.sprite)->facing = 6;
    GetAnimationRecorder().lists[0].clear();
    EXPECT_TRUE(guest.MoveActionPerson());
    EXPECT_EQ(partner.pos, guest.pos);
    EXPECT_EQ(partner.sprite->FacingDirection(), 3);
    EXPECT_THAT(GetAnimationRecorder().lists[0], IsEmpty());
    GetAnimationRecorder() = {};
}

TEST_F(GuestPlacesTest, LitterFollowsTheAnimationAndIsCreatedOnlyWhereLitterIsAllowed) {
    struct Case {
        const char* animation;
        int r;
        const char* litter;  // null: none
    };
    // The animation name picks the litter, without regard to case, as "d_walk_burger" shows. A
    // drink has two outcomes and takes an extra number to choose between them: 3 gives the crushed
    // can and 4 the standing one.
    const Case cases[] = {
        {"D_STAND_DROPDRINK", 3, "Littercancrush"},
        {"D_WALK_DRINK", 4, "Littercanstand"},
        {"D_STAND_DROPICE", 0, "Littericesplat"},
        {"d_walk_burger", 0, "Litterburger"},
        {"D_STAND_DROPBURGER", 0, "Litterburger"},
        {"D_STAND_VOMIT", 0, "LitterPuke"},
        {"D_WALK_NORMAL", 0, nullptr},
    };
    Guest& guest = Place("m025", {41, 43});
    world_.World().litter_allowed = true;
    world_.guests.world.clock.game_time = 33.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation);
        world_.sink.sceneries.clear();
        world_.sink.received.clear();
        guest.just_littered = false;
        guest.offence_state = 0;
        guest.current_animation = c.animation;
        if (c.litter != nullptr) {
            // Both cans begin with "Litterca", and they are the only litter that draws twice. The
            // number that chooses the can comes before the one for the frame, so the order of the
            // pushes matters.
            if (std::string(c.litter).find("Litterca") == 0) {
                rand_.Push({c.r});
            }
            rand_.Push({13});
        }
        const std::uint64_t draws = foundation::GameRandCalls();
        EXPECT_TRUE(guest.CreateLitter());
        if (c.litter == nullptr) {
            // An animation without litter must not touch the generator, since even one extra draw
            // would shift the numbers for everything that follows.
            EXPECT_EQ(foundation::GameRandCalls(), draws);
            EXPECT_THAT(world_.sink.sceneries, IsEmpty());
            EXPECT_FALSE(guest.just_littered);
            continue;
        }
        ASSERT_EQ(world_.sink.sceneries.size(), 1u);
        const world::SceneryCreation& made = world_.sink.sceneries[0];
        EXPECT_STREQ(made.type_key, c.litter);
        EXPECT_STREQ(made.name, "Litter");
        EXPECT_EQ(made.column, 41);
        EXPECT_EQ(made.row, 43);
        EXPECT_TRUE(made.has_frame);
        // The second number is 13 and the frame is its remainder by 8, which is 5.
        EXPECT_EQ(made.frame, 13 % 8);
        EXPECT_EQ(made.owner_building, -2);
        ASSERT_EQ(world_.sink.received.size(), 1u);
        const object::Message& m = world_.sink.received[0];
        EXPECT_EQ(std::vector<std::int32_t>({m.sender, m.receiver, m.type, m.data}),
                  std::vector<std::int32_t>({-2, -2, 0, 1}));
        EXPECT_TRUE(guest.just_littered);
        EXPECT_EQ(guest.time_littered, 33.0f);
        // Dropping litter also counts as an offence: the guest gets offence state 1, stamped with
        // the same game time as the litter.
        EXPECT_EQ(guest.offence_state, 1u);
        EXPECT_EQ(guest.time_of_offence, 33.0f);
        EXPECT_EQ(rand_.Left(), 0u);
    }
    // Litter not allowed: no field changes and nothing is created.
    world_.World().litter_allowed = false;
    // The flags are cleared once more so that leftovers of the loop cannot hide a write. The sink
    // was emptied at the start of the last round, which created nothing, so an empty list here
    // shows that this call added nothing either.
    guest.just_littered = false;
    guest.offence_state = 0;
    guest.current_animation = "D_STAND_VOMIT";
    EXPECT_TRUE(guest.CreateLitter());
    EXPECT_FALSE(guest.just_littered);
    EXPECT_EQ(guest.offence_state, 0u);
    EXPECT_THAT(world_.sink.sceneries, IsEmpty());
}

TEST_F(GuestPlacesTest, TheRepeatCountScalesTheTypesMaximumForTheConsumedDesires) {
    Guest& guest = Place("m025", kHome);
    TypeOf(fakes::kMale025).maxima.fill(4);
    struct Case {
        std::int32_t desire;
        float factor;
        std::int32_t before;
        std::int32_t after;
    };
    // With a maximum of 4, meals at 0.2 come to 0.8 and give 1, at 2.5 they give 10, and a fight
    // at 0.5 gives 2; the earlier count is overwritten. Sunbathing, pills, strolling, umbrellas
    // and being scared ignore the factor: they keep their count, and a count of 0 becomes 1.
    const Case cases[] = {
        {kMeals, 0.2f, 7, 1},     {kMeals, 2.5f, 7, 10},   {kAlcohol, 1.0f, 0, 4}, {kFight, 0.5f, 0, 2},
        {kSunbathe, 3.0f, 6, 6},  {kSunbathe, 3.0f, 0, 1}, {kPills, 3.0f, 0, 1},   {kStroll, 3.0f, 2, 2},
        {kUmbrellas, 3.0f, 5, 5}, {kScared, 3.0f, 0, 1},
    };
    for (const Case& c : cases) {
        guest.repeat_action = c.before;
        EXPECT_EQ(Hooks().set_repeat_action(guest, c.desire, c.factor), 1);
        EXPECT_EQ(guest.repeat_action, c.after) << c.desire << " x " << c.factor;
    }
}

TEST_F(GuestPlacesTest, TheSunbathePointIsAFreeBeachCellAllRoundInTheNearestArea) {
    // A wide beach with a building in its middle, and a shoreline row below.
    world_.map.Draw(30, 44, {"ssssssssssss", "ssssssssssss", "sssssBssssss", "ssssssssssss", "bbbbbbbbbbbb"});
    world_.map.Draw(90, 90, {"ssss"});
    // The far beach is added first, so a search that simply took the first area would end up on
    // the wrong one.
    world_.map.grid->AddBeachArea(world_.map.Area("sbB", 80, 80, 100, 100));
    world_.map.grid->AddBeachArea(world_.map.Area("sbB", 20, 40, 50, 50));
    Guest& guest = Place("m025", kHome);
    // The nearest cell by its top corner to the guest's centre.
    object::TileCoord nearest = world_.map.grid->beach_areas()[0].tiles[0];
    // The expected cell is found by going through every cell of both beaches. The distance runs
    // from the cell's top corner, and the strict comparison keeps the first of equally near cells.
    double best = 1e9;
    for (const object::GridArea& area : world_.map.grid->beach_areas()) {
        for (const object::TileCoord& cell : area.tiles) {
            const object::WorldPoint p = world_.map.Top(cell);
            const double d = std::hypot(p.x - guest.pos.x, p.y - guest.pos.y);
            if (d < best) {
                best = d;
                nearest = cell;
            }
        }
    }
    // The area spans columns 30-41, rows 44-48. First draw (35, 46) is the
    // building; second (30, 44) lies on the edge (its neighbours off the beach);
    // third (35, 45) touches the building; fourth (38, 45) is free all round.
    const auto r_for = [](int offset, int span) { return (offset * 32767 + span - 1) / span; };
    // r_for gives the smallest draw that lands on an offset. For offset 5 in a span of 11 it is
    // 14895, as 14895 * 11 / 32767 is just over 5, while 14894 falls just short. Added to the left
    // column 30, that is column 35. Each pair is a column and then a row.
    rand_.Push({r_for(5, 11), r_for(2, 4), 0, 0, r_for(5, 11), r_for(1, 4), r_for(8, 11), r_for(1, 4)});
    const PlaceRecord* record = Hooks().find_sunbathe_point(guest);
    ASSERT_NE(record, nullptr);
    const object::WorldPoint near_point = world_.map.Top(nearest);
    // Both points of the record lie 32 below the top corner of their cell. The sea searches differ
    // here: their target is the top corner itself.
    EXPECT_EQ(record->nearest, (object::WorldPoint{near_point.x, near_point.y + 32.0f, 0.0f}));
    const object::WorldPoint target = world_.map.Top({38, 45});
    EXPECT_EQ(record->target, (object::WorldPoint{target.x, target.y + 32.0f, 0.0f}));
    EXPECT_EQ(rand_.Left(), 0u);
}

TEST_F(GuestPlacesTest, ABeachNeverFreeAllRoundGivesTheNearestCellAfterAThousandDraws) {
    world_.map.Draw(30, 44, {"bbbbbbbb", "ssssssss"});
    world_.map.grid->AddBeachArea(world_.map.Area("sb"));
    Guest& guest = Place("m025", kHome);
    // Through an installed generator and through the default one (whose
    // state the search may step at once): the numbers of 1,001 draws taken,
    // the next number the one after them.
    for (const bool installed : {true, false}) {
        SCOPED_TRACE(installed ? "installed generator" : "default generator");
        if (!installed) {
            // The fixture's scripted generator is in place for the first round and is removed for
            // the second. The rounds have to run in this order, because nothing installs it again.
            foundation::SetGameRandGenerator(nullptr);
        }
        foundation::GameSrand(77);
        std::uint32_t expected = 77;
        // Each draw takes a column and a row, so the test's own copy of the generator moves on by
        // 2002 numbers. The last check then compares the next number of both, which would differ
        // if the search had taken one more or one fewer.
        for (int i = 0; i < 2 * 1001; ++i) {
            (void)foundation::NextLcgRand(expected);
        }
        const std::uint64_t draws = foundation::GameRandCalls();
        const PlaceRecord* record = guest.FindSunbathePoint();
        EXPECT_EQ(foundation::GameRandCalls() - draws, 2u * 1001u);
        EXPECT_EQ(record->target, record->nearest);
        EXPECT_EQ(foundation::GameRand(), foundation::NextLcgRand(expected));
    }
}

// The swimmers' point draw on a held copy of the flags draws what it draws
// on the cells: the same point and answer, the same numbers taken and the
// same lookups counted, near and far, on either generator.
TEST(GuestPointDrawTest, TheDrawOnHeldFlagsIsTheDrawOnTheCells) {
    object::Grid grid(128, 128, 64);
    for (std::size_t i = 0; i < grid.cells().size(); ++i) {
        // One cell in 23 can be accepted, so a draw usually passes over several others first. That
        // gives the two ways of reading the flags enough lookups to differ in.
        grid.cells()[i].flags = i % 23 == 0 ? 1u : 0u;
    }
    const foundation::Counter& queries = *foundation::FindCounter(object::counters::kGridQueries);
    const auto accept = [](std::uint32_t flags) { return flags == 1u; };
    struct Draw {
        bool found;
        float x;
        float y;
        std::uint64_t numbers;
        std::uint64_t queries;
        int next;
    };
    // Runs one draw from a fixed start and seed and collects all that can be observed of it. The
    // held copy is not handed to DrawPointAround; it takes effect by existing, so it has to stay
    // alive until the draw is over.
    const auto draw = [&](bool held, bool installed, std::uint32_t seed, double distance) {
        std::optional<object::HeldCellFlags> copy;
        if (held) {
            copy.emplace(grid);
        }
        std::optional<fakes::ScriptedRand> scripted;
        UseGenerator(scripted, installed, seed);
        const std::uint64_t calls = foundation::GameRandCalls();
        const std::uint64_t counted = queries.calls.load();
        float x = 1500.0f;
        float y = 3000.0f;
        const bool found = DrawPointAround(1, "the test draw", grid, distance, accept, x, y);
        // The values in braces are evaluated from left to right, which the last one depends on:
        // GameRand() takes one more number, and it must do so after the calls have been counted.
        // Reordering the members of Draw would add it to the count.
        return Draw{found,
                    x,
                    y,
                    foundation::GameRandCalls() - calls,
                    queries.calls.load() - counted,
                    foundation::GameRand()};
    };
    std::uint64_t numbers = 0;
    for (const bool installed : {false, true}) {
        for (const double distance : {20.0, 300.0, 3000.0}) {
            for (const std::uint32_t seed : {5u, 77u, 4242u}) {
                SCOPED_TRACE(::testing::Message()
                             << distance << " " << seed << (installed ? " installed" : ""));
                const Draw plain = draw(false, installed, seed, distance);
                const Draw held = draw(true, installed, seed, distance);
                EXPECT_EQ(held.found, plain.found);
                EXPECT_EQ(held.x, plain.x);
                EXPECT_EQ(held.y, plain.y);
                EXPECT_EQ(held.numbers, plain.numbers);
                EXPECT_EQ(held.queries, plain.queries);
                EXPECT_EQ(held.next, plain.next);
                // Adds up the numbers taken over all 18 combinations. The check at the end asks
                // for more than four pairs a draw on average, which guards against a test that
                // passes because every first candidate was accepted.
                numbers += plain.numbers;
            }
        }
    }
    foundation::SetGameRandGenerator(nullptr);
    // The draws went past many cells not taken.
    EXPECT_GT(numbers, 18u * 2u * 4u);
}

TEST_F(GuestPlacesTest, DrawsThatCannotSucceedTakeTheirRandomNumbersAll) {
    // On grass the bar has no walkable cell in reach and the complaints hut
    // no path: the bar's 10,000 pairs, and the hut's 1,000 pairs and the
    // last one, through an installed generator and the default one (whose
    // state the searches may step at once).
    struct Case {
        const char* what;
        const char* building;
        std::uint64_t numbers;
    };
    // The bar's draw gives up after 10000 pairs, which is 20000 numbers. The huddle takes 1001
    // pairs, or 2002 numbers: a thousand refused candidates and the last pair, whose numbers are
    // taken without being used.
    const Case cases[] = {{"the bar tile draw", "bar", 2u * 10000u},
                          {"the huddle", "complaints_hut", 2u * 1001u}};
    for (const Case& c : cases) {
        for (const bool installed : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (installed ? ", installed generator" : ", default generator"));
            fakes::GuestPlacesWorld dry('g');
            fakes::LogCapture log;
            Guest& guest = dry.Make("m025", kHome);
            building::Building& building = dry.AddBuilding(c.building, {70, 20});
            building.serve_point = {building.pos.x + 10.0f, building.pos.y + 20.0f, 0.0f};
            std::optional<fakes::ScriptedRand> scripted;
            UseGenerator(scripted, installed, 77);
            std::uint32_t expected = 77;
            // The expected generator state is reached by plain steps, one for each number. A
            // shortcut in the search has to leave the thread's generator in this very state, which
            // the last check of the loop tests with the next number.
            for (std::uint64_t i = 0; i < c.numbers; ++i) {
                (void)foundation::NextLcgRand(expected);
            }
            const std::uint64_t draws = foundation::GameRandCalls();
            if (std::string(c.building) == "bar") {
                EXPECT_EQ(FindBarTile(guest), std::optional(building.GetTile()));
                EXPECT_THAT(log.lines, ElementsAre("guest " + std::to_string(guest.id) +
                                                   ": the bar tile draw gave up after 10000 tries"));
            } else {
                EXPECT_TRUE(guest.HuddleComplaintsOffice());
                const object::WorldPoint serve = building.GetServePosition();
                EXPECT_EQ(guest.walk_points_of_guest[0].x, serve.x);
                EXPECT_EQ(guest.walk_points_of_guest[0].y, serve.y);
            }
            EXPECT_EQ(foundation::GameRandCalls() - draws, c.numbers);
            EXPECT_EQ(foundation::GameRand(), foundation::NextLcgRand(expected));
        }
    }
}

TEST_F(GuestPlacesTest,
       TheBarTileDrawsGiveTheSameTilesAndNumbersWithTheBarsReachHeldAndStartAfreshAtAnotherBar) {
    // On grass with one path cell in the reach of each of two open wine bars,
    // at different offsets: three draws round the first bar, then three
    // round a nearer second, with and without a held reach, through an
    // installed generator and the default one.
    struct Outcome {
        std::vector<std::optional<object::TileCoord>> tiles;
        std::uint64_t numbers = 0;
        int next = 0;
    };
    // The path cells lie at different offsets from their bars: (73, 18) is 3 right and 2 up of
    // (70, 20), and (16, 64) is 4 left and 4 down of (20, 60). An offset remembered from the first
    // bar would miss the second one's cell.
    constexpr object::TileCoord kFirstCell{73, 18};
    constexpr object::TileCoord kSecondCell{16, 64};
    const auto draw = [](bool held, bool installed) {
        fakes::GuestPlacesWorld dry('g');
        dry.map.Set(kFirstCell, 'p');
        dry.map.Set(kSecondCell, 'p');
        Guest& guest = dry.Make("m025", kHome);
        dry.AddBuilding("wine_bar", {70, 20}).open_status = building::kOpen;
        std::optional<fakes::ScriptedRand> scripted;
        UseGenerator(scripted, installed, 77);
        const std::uint64_t before = foundation::GameRandCalls();
        std::optional<HeldBarReach> reach;
        // The held reach is made before the second bar exists. It therefore has to notice when the
        // nearest open bar becomes another one and read the ground afresh.
        if (held) {
            reach.emplace();
        }
        Outcome outcome;
        for (int run = 0; run < 6; ++run) {
            // From (40, 40) the new bar is 20 columns and 20 rows away, while the first is 30 and
            // 20, so from the fourth draw on it is the nearest.
            if (run == 3) {
                dry.AddBuilding("wine_bar", {20, 60}).open_status = building::kOpen;
            }
            outcome.tiles.push_back(FindBarTile(guest, false));
        }
        outcome.numbers = foundation::GameRandCalls() - before;
        outcome.next = foundation::GameRand();
        return outcome;
    };
    // The installed generator's numbers come one GameRand call at a time:
    // the default one's, stepped on the thread's state, are the same.
    const Outcome called = draw(false, true);
    // Each bar has one tile in reach that can be walked on, so the tiles are known without knowing
    // the draws. How many numbers it took is not, and so this outcome serves as the measure for
    // the other four.
    EXPECT_THAT(called.tiles,
                ElementsAre(kFirstCell, kFirstCell, kFirstCell, kSecondCell, kSecondCell, kSecondCell));
    for (const bool installed : {true, false}) {
        SCOPED_TRACE(installed ? "installed generator" : "default generator");
        for (const bool held : {false, true}) {
            SCOPED_TRACE(held ? "held reach" : "reach of each draw");
            const Outcome outcome = draw(held, installed);
            EXPECT_EQ(outcome.tiles, called.tiles);
            EXPECT_EQ(outcome.numbers, called.numbers);
            EXPECT_EQ(outcome.next, called.next);
        }
    }
}

TEST_F(GuestPlacesTest, TheSunbathePointsAreTheSameWithTheBeachCellsHeldAndAnotherAreaStartsAfresh) {
    // Two beaches with cells free all round: five searches from a guest by
    // the first, five from one by the second, with and without the cells
    // held, through an installed generator and the default one.
    struct Outcome {
        std::vector<object::WorldPoint> targets;
        std::uint64_t numbers = 0;
        int next = 0;
    };
    const auto search = [](bool held, bool installed) {
        fakes::GuestPlacesWorld beach('p');
        beach.map.Draw(30, 44,
                       {"ssssssssssss", "ssssssssssss", "sssssBssssss", "ssssssssssss", "bbbbbbbbbbbb"});
        beach.map.Draw(84, 84, {"sssssss", "sssssss", "sssBsss", "sssssss"});
        beach.map.grid->AddBeachArea(beach.map.Area("sbB", 80, 80, 100, 100));
        beach.map.grid->AddBeachArea(beach.map.Area("sbB", 20, 40, 50, 50));
        Guest& first = beach.Make("m025", kHome);
        Guest& second = beach.Make("m025", {86, 86});
        std::optional<fakes::ScriptedRand> scripted;
        UseGenerator(scripted, installed, 5);
        const std::uint64_t before = foundation::GameRandCalls();
        std::optional<HeldBeachCells> cells;
        // The cells are held over all ten searches. After the fifth the nearest area becomes
        // another one, and cells kept from the first guest's beach would then give the second
        // guest points on the wrong beach.
        if (held) {
            cells.emplace();
        }
        Outcome outcome;
        for (Guest* guest : {&first, &second}) {
            for (int run = 0; run < 5; ++run) {
                outcome.targets.push_back(guest->FindSunbathePoint()->target);
            }
        }
        outcome.numbers = foundation::GameRandCalls() - before;
        outcome.next = foundation::GameRand();
        return outcome;
    };
    for (const bool installed : {true, false}) {
        SCOPED_TRACE(installed ? "installed generator" : "default generator");
        const Outcome plain = search(false, installed);
        const Outcome held = search(true, installed);
        ASSERT_EQ(plain.targets.size(), 10u);
        EXPECT_EQ(held.targets, plain.targets);
        EXPECT_EQ(held.numbers, plain.numbers);
        EXPECT_EQ(held.next, plain.next);
        // Each guest's points lie on its own beach.
        EXPECT_LT(plain.targets[4].x, plain.targets[5].x);
    }
}

TEST_F(GuestPlacesTest, AFreeCellDrawnAfterManyTakenOnesIsStillTheSunbathePoint) {
    // The beach of the first sunbathe test: (35, 46) is the building, (38, 45)
    // free all round; twenty draws of the building before the free cell.
    world_.map.Draw(30, 44, {"ssssssssssss", "ssssssssssss", "sssssBssssss", "ssssssssssss", "bbbbbbbbbbbb"});
    world_.map.grid->AddBeachArea(world_.map.Area("sbB"));
    Guest& guest = Place("m025", kHome);
    const auto r_for = [](int offset, int span) { return (offset * 32767 + span - 1) / span; };
    for (int i = 0; i < 20; ++i) {
        // Twenty refused pairs on the building's cell come before the free one, so the answer
        // depends on the 21st pair. All 42 numbers must be used up, which shows that the long run
        // of refusals neither skips a draw nor takes an extra one.
        rand_.Push({r_for(5, 11), r_for(2, 4)});
    }
    rand_.Push({r_for(8, 11), r_for(1, 4)});
    const PlaceRecord* record = guest.FindSunbathePoint();
    const object::WorldPoint target = world_.map.Top({38, 45});
    EXPECT_EQ(record->target, (object::WorldPoint{target.x, target.y + 32.0f, 0.0f}));
    EXPECT_EQ(rand_.Left(), 0u);
}

// The same fixture on grass, so that only what a test draws is sea. The water has to be drawn
// before AddSea is called, as the area is made from the tiles that are on the map at that moment.
class GuestSeaSearchTest : public GuestPlacesTest {
protected:
    GuestSeaSearchTest() : GuestPlacesTest('g') {}

    // A block of open sea `size` wide and high at (left, top).
    void Sea(std::uint32_t left, std::uint32_t top, std::uint32_t size) {
        for (std::uint32_t row = top; row < top + size; ++row) {
            for (std::uint32_t column = left; column < left + size; ++column) {
                world_.map.Set({column, row}, '~');
            }
        }
    }
    object::GridArea& AddSea(std::uint32_t left, std::uint32_t top, std::uint32_t size, bool closed = false) {
        // The area's bounds are inclusive, hence the - 1, while Sea stops before left + size. The
        // mark 'w' is taken into the area along with open water, so an area may hold sea cells
        // that are built over and not free to swim in.
        world_.map.grid->AddSeaArea(
            world_.map.Area("~w", left, top, left + size - 1, top + size - 1, closed));
        return world_.map.grid->sea_areas().back();
    }
};

TEST_F(GuestSeaSearchTest, TheSwimSearchUsesOnlyOpenAreasAndTheNearestSearchAll) {
    Sea(42, 40, 12);  // near the guest, closed
    Sea(90, 90, 12);  // far, open
    AddSea(42, 40, 12, true);
    AddSea(90, 90, 12, false);
    Guest& guest = Place("m025", kHome);
    // Both records are copied out of the returned pointers, so comparing them does not depend on
    // what the second search does to the record of the first.
    const PlaceRecord swim = *Hooks().find_swim_point(guest, guest.pos.x, guest.pos.y);
    const PlaceRecord nearest = *guest.FindNearestSeaPoint(guest.pos.x, guest.pos.y);
    const object::TileCoord swim_cell = world_.map.grid->PointToTile(swim.nearest.x, swim.nearest.y);
    const object::TileCoord near_cell = world_.map.grid->PointToTile(nearest.nearest.x, nearest.nearest.y);
    EXPECT_EQ(swim_cell, (object::TileCoord{90, 90}));
    EXPECT_EQ(near_cell, (object::TileCoord{42, 40}));
    // The targets lie in the nearest cell's area and pass the strict or loose test.
    const object::TileCoord target = world_.map.grid->PointToTile(swim.target.x, swim.target.y + 32.0f);
    // The target is the top corner of its cell, a point on the border with other cells; the 32
    // added above moves it well inside the cell before the tile is looked up. Either coordinate
    // below 90 would mean a point outside the far area.
    EXPECT_GE(target.column, 90u);
    EXPECT_GE(target.row, 90u);
    // Every area closed: no swim place, while the nearest sea point is still found.
    world_.map.grid->SetAreaClosed(object::kSeaAreaKind, 1);
    // The first area was closed from the start, so closing area 1 leaves none open. The swim
    // search reports that with null, which its callers have to expect, while the other search does
    // not care whether an area is closed.
    EXPECT_EQ(guest.FindSwimPoint(guest.pos.x, guest.pos.y), nullptr);
    EXPECT_NE(guest.FindNearestSeaPoint(guest.pos.x, guest.pos.y), nullptr);
}

TEST_F(GuestSeaSearchTest, TheStartCellSkipsAreasWithoutAFreeCellAndTheSwimSearchSkipsClosedOnes) {
    // Area 0: open, every cell built over; area 1: closed; area 2: open.
    Sea(42, 40, 3);
    for (std::uint32_t row = 40; row < 43; ++row) {
        for (std::uint32_t column = 42; column < 45; ++column) {
            // Turns the whole first block into sea that is built over. The area is open and the
            // nearest to the guest, but it has no free cell to start from, so both searches have
            // to go on to another one.
            world_.map.Set({column, row}, 'w');
        }
    }
    Sea(60, 40, 8);
    Sea(90, 90, 8);
    AddSea(42, 40, 3);
    AddSea(60, 40, 8, true);
    AddSea(90, 90, 8);
    Guest& guest = Place("m025", kHome);
    // Area 0 has no free cell and area 1 is closed, so the swim search ends at (90, 90). The
    // nearest search passes over area 0 for the same reason but accepts the closed area, and so
    // finds (60, 40).
    const PlaceRecord swim = *guest.FindSwimPoint(guest.pos.x, guest.pos.y);
    EXPECT_EQ(world_.map.grid->PointToTile(swim.nearest.x, swim.nearest.y), (object::TileCoord{90, 90}));
    const PlaceRecord nearest = *guest.FindNearestSeaPoint(guest.pos.x, guest.pos.y);
    EXPECT_EQ(world_.map.grid->PointToTile(nearest.nearest.x, nearest.nearest.y),
              (object::TileCoord{60, 40}));
}

TEST_F(GuestSeaSearchTest, TheTargetIsDrawnStrictlyThenLooselyAndTheNearestCellOnceTheDrawsGiveUp) {
    Sea(50, 40, 9);
    world_.map.Set({54, 45}, 'g');  // two steps in direction 6 from (56, 46)
    AddSea(50, 40, 9);
    Guest& guest = Place("m025", kHome);
    const auto r_for = [](int offset, int span) { return (offset * 32767 + span - 1) / span; };
    // Strict: (54, 44) has sea two steps away in 0, 2, 4 and 6.
    rand_.Push({r_for(4, 8), r_for(4, 8)});
    // The area runs over columns 50 to 58 and rows 40 to 48, a span of 8 each way. Two draws for
    // offset 4 give (54, 44), which passes the strict test at once, so no more numbers are needed.
    const PlaceRecord strict = *guest.FindSwimPoint(guest.pos.x, guest.pos.y);
    EXPECT_EQ(strict.target, world_.map.Top({54, 44}));
    // The strict draw at the top edge (54, 40) fails; the loose one at (56, 46)
    // passes with direction 6 one step away, where two steps meet land.
    rand_.Push({r_for(4, 8), 0, r_for(6, 8), r_for(6, 8)});
    // The refused strict draw at (54, 40) is followed by a loose one with a column and a row of
    // its own: offset 6 on both axes gives (56, 46). The land at (54, 45) is there so that this
    // cell would fail the strict test.
    const PlaceRecord loose = *guest.FindSwimPoint(guest.pos.x, guest.pos.y);
    EXPECT_EQ(loose.target, world_.map.Top({56, 46}));
    EXPECT_EQ(rand_.Left(), 0u);

    // A sea one tile wide never passes: the nearest cell, one log line.
    fakes::GuestPlacesWorld narrow('g');
    fakes::LogCapture log;
    for (std::uint32_t column = 50; column < 60; ++column) {
        narrow.map.Set({column, 40}, '~');
    }
    narrow.map.grid->AddSeaArea(narrow.map.Area("~"));
    Guest& swimmer = narrow.Make("m025", kHome);
    const PlaceRecord none = *swimmer.FindSwimPoint(swimmer.pos.x, swimmer.pos.y);
    // Target and nearest point name the same cell but different spots in it: the target is the top
    // corner and the nearest point lies 32 below it. The fallback therefore shows as equal x and a
    // y that differs by 32.
    EXPECT_EQ(none.target.x, none.nearest.x);
    EXPECT_EQ(none.target.y + 32.0f, none.nearest.y);
    EXPECT_THAT(log.lines, ElementsAre("guest " + std::to_string(swimmer.id) +
                                       ": the loose sea draw gave up after 10000 tries"));
}

// Covers the cases that count as a broken world and stop the program, as opposed to those that a
// search reports to its caller. A beach or sea search without any area stops, and so does a huddle
// without its building.
TEST_F(GuestSeaSearchTest, TheSearchesWithoutTheirAreasStopAtTheInvariant) {
    Guest& guest = Place("m025", kHome);
    ExpectStop([&] { guest.FindSunbathePoint(); }, counters::kFindSunbathePoint,
               "the beach redraw loop ran out");
    ExpectStop([&] { guest.FindNearestSeaPoint(guest.pos.x, guest.pos.y); }, counters::kFindNearestSeaPoint,
               "the sea search ran out");
    // No open area: the swim search has none; an empty first area fails both.
    EXPECT_EQ(guest.FindSwimPoint(guest.pos.x, guest.pos.y), nullptr);
    world_.map.grid->AddSeaArea(object::GridArea{});
    // The area just added is open but has no cells. That is no longer the case of having no open
    // area, which gives null, so the search goes ahead, finds no start cell and stops at the
    // invariant.
    ExpectStop([&] { guest.FindSwimPoint(guest.pos.x, guest.pos.y); }, counters::kFindSwimPoint,
               "the sea search ran out");
    ExpectStop([&] { guest.HuddleComplaintsOffice(); }, counters::kHuddleComplaintsOffice,
               "no complaints hut");
    ExpectStop([&] { guest.HuddleWharf(); }, counters::kHuddleWharf, "no wharf");
}

}  // namespace
}  // namespace tdm::guest
