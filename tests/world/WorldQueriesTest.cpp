// The world's queries over a headless world: the scenario's buildings and
// the build tree, the counts, the rating, the hour, random walkable points,
// the browsing order and the circuits.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/WorldParams.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "object/Base.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/ObjectCounters.h"
#include "world/World.h"
#include "world/WorldCreation.h"
#include "world/support/HeadlessWorld.h"

namespace tdm::world {
namespace {

using testing::HeadlessWorld;

// Guests carry their happiness in hundred-thousandths in draw_offset_x (a
// negative mean reads 0, not the top band);
// buildings mark a build job with draw_offset_x 1 and a demolition job with 2.
float HappinessOf(const object::Base& guest) { return static_cast<float>(guest.draw_offset_x) / 100000.0f; }
bool BuildJob(const object::Base& building) { return building.draw_offset_x == 1; }
bool DemolishJob(const object::Base& building) { return building.draw_offset_x == 2; }

class WorldQueriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The world belongs to headless_; world_ is a plain pointer into it, valid for the length
        // of one test.
        world_ = &headless_.Build("s1");
        // SetClassCreator takes no world, so an entry set here would still be in force for later
        // tests. It hands back the entry it replaces, which TearDown needs to undo the change.
        previous_guests_ = SetClassCreator(3, {.happiness = &HappinessOf});
        previous_buildings_ = SetClassCreator(2, {.has_build_job = &BuildJob, .has_demolish_job = &DemolishJob});
        // The start-up objects are not this test's.
        const std::vector<object::Base*> doomed[] = {world_->objects()->buildings(), world_->objects()->guests()};
        // The array holds copies of the manager's two lists, so the loops do not depend on what
        // DestroyObject does to the originals.
        for (const std::vector<object::Base*>& list : doomed) {
            for (object::Base* object : list) {
                world_->objects()->DestroyObject(object->id);
            }
        }
    }
    // This runs before the fixture's members are destroyed, so the headless world is torn down
    // with the original entries back in place.
    void TearDown() override {
        SetClassCreator(3, previous_guests_);
        SetClassCreator(2, previous_buildings_);
    }

    // The job goes into draw_offset_x, where the two job hooks look for it: 0 is a finished
    // building, 1 one under construction, 2 one being demolished. Tests change the field later to
    // move a building on.
    object::Base& AddBuilding(const char* name, std::int32_t job = 0) {
        object::Base* building = world_->objects()->Create(name, object::kBuildingClass);
        building->SetType(object::kBuildingClass);
        building->draw_offset_x = job;
        return *building;
    }
    // The queries take a kind as a number, so the key is looked up in the params of the same world
    // that the queries are given.
    std::int32_t Kind(const char* key) const { return world_->params()->GetBuildingId(key); }

    HeadlessWorld headless_;
    World* world_ = nullptr;
    ClassCreator previous_guests_;
    ClassCreator previous_buildings_;
};

// Fractions are cut, not rounded: 75000 and 100000 average 0.875 and rate 87. The top band is full
// somewhere above 0.955, which still rates 95, and no later than 0.965, which rates 100. No guests
// at all rate 0.
TEST_F(WorldQueriesTest, TheRatingIsTheMeanHappinessInPercentWithTheTopBandFull) {
    struct Case {
        std::vector<std::int32_t> happiness;  // hundred-thousandths
        std::int32_t rating;
    };
    const Case cases[] = {
        {{}, 0}, {{95500}, 95}, {{96500}, 100}, {{75000, 100000}, 87}, {{50000, 60000, 70000}, 60}, {{0}, 0}, {{-20000, 10000}, 0},
    };
    for (const Case& c : cases) {
        // A copy again, because the loop destroys what it walks. The last case's guests have to
        // go, or they would enter this case's mean.
        const std::vector<object::Base*> guests = world_->objects()->guests();
        for (object::Base* guest : guests) {
            world_->objects()->DestroyObject(guest->id);
        }
        for (const std::int32_t h : c.happiness) {
            object::Base* guest = world_->objects()->Create("guest_00", object::kGuestClass);
            guest->SetType(object::kGuestClass);
            guest->draw_offset_x = h;
        }
        // Both entry points are asked after each change of guests, so a rating carried over from
        // the previous case would show, such as 95 where 100 is due.
        EXPECT_EQ(World::ResortRating(*world_), c.rating) << ::testing::PrintToString(c.happiness);
        EXPECT_EQ(World::ComputeResortRating(*world_), c.rating);
    }
}

TEST_F(WorldQueriesTest, TheBuildTreeAllowsAndLocksKinds) {
    // building_99: one instance, requires tree_0; building_98: two, no
    // prerequisite; building_97: three, requires tree_2.
    const std::int32_t one = Kind("building_99");
    const std::int32_t free = Kind("building_98");
    const std::int32_t tree = Kind("building_97");
    // Being in the scenario is separate from being allowed: building_99 is listed, but its tree_0
    // does not stand yet.
    EXPECT_TRUE(World::BuildingInScenario(*world_, one));
    EXPECT_FALSE(World::BuildingAllowed(*world_, one));
    EXPECT_TRUE(World::BuildingLockedByTree(*world_, one));
    EXPECT_TRUE(World::BuildingAllowed(*world_, free));
    // Locked is not the opposite of allowed. A kind without a prerequisite may be built and is
    // still reported as locked, so a caller cannot derive one answer from the other.
    EXPECT_TRUE(World::BuildingLockedByTree(*world_, free));

    // The prerequisite under construction allows but still locks.
    object::Base& prerequisite = AddBuilding("TREE_2", 1);
    // The building was created as TREE_2 and satisfies tree_2, so the match ignores case.
    EXPECT_TRUE(World::BuildingAllowed(*world_, tree));
    EXPECT_TRUE(World::BuildingLockedByTree(*world_, tree));
    // Clearing the job finishes the prerequisite, and that alone lifts the lock.
    prerequisite.draw_offset_x = 0;
    EXPECT_FALSE(World::BuildingLockedByTree(*world_, tree));

    // A single-instance kind that stands is neither allowed nor locked.
    AddBuilding("tree_0");
    EXPECT_TRUE(World::BuildingAllowed(*world_, one));
    // The job of 1 matters: an instance still under construction already uses up the limit of one.
    AddBuilding("building_99", 1);
    EXPECT_FALSE(World::BuildingAllowed(*world_, one));
    EXPECT_FALSE(World::BuildingLockedByTree(*world_, one));

    // A kind outside the scenario is neither.
    world_->available_building_count = 1;
    // A count of 1 cuts the scenario's list down to its first entry, which is not building_97. The
    // finished TREE_2 still stands, so the refusals below come from the list and not from the
    // tree.
    EXPECT_FALSE(World::BuildingInScenario(*world_, tree));
    EXPECT_FALSE(World::BuildingAllowed(*world_, tree));
    EXPECT_FALSE(World::BuildingLockedByTree(*world_, tree));
}

TEST_F(WorldQueriesTest, CountsTakeEveryBuildingOfTheKeyOrOnlyTheFinishedOnes) {
    const std::int32_t kind = Kind("building_98");
    EXPECT_EQ(World::CountBuildings(*world_, kind), 0u);
    EXPECT_EQ(World::CountFinishedBuildings(*world_, kind), 0u);
    AddBuilding("building_98");
    AddBuilding("BUILDING_98", 1);
    AddBuilding("building_98", 2);
    AddBuilding("building_97");
    // Three of the four buildings match, the upper-case name included. Only the first has no job,
    // so one under construction and one being demolished both drop out of the finished count.
    EXPECT_EQ(World::CountBuildings(*world_, kind), 3u);
    EXPECT_EQ(World::CountFinishedBuildings(*world_, kind), 1u);
}

TEST_F(WorldQueriesTest, TheHourIsTheWholeHourOfTheDay) {
    const struct {
        float day_time;
        std::int32_t hour;
    } cases[] = {{9.0f, 9}, {9.999f, 9}, {0.5f, 0}, {23.99f, 23}, {24.0f, 24}};
    for (const auto& c : cases) {
        // The fraction is cut, so 9.999 is still hour 9, and the end of the day is not wrapped:
        // 24.0 gives 24, not 0.
        world_->clock.day_time = c.day_time;
        EXPECT_EQ(World::Hour(*world_), c.hour) << c.day_time;
    }
}

TEST_F(WorldQueriesTest, RandomWalkPointsLieOnWalkableCells) {
    object::Grid& grid = *world_->grid();
    foundation::GameSrand(3);
    for (int i = 0; i < 50; ++i) {
        const object::WorldPoint point = World::RandomWalkPoint();
        // Both ends can occur. A number of 0 gives 1, and the largest, 32767, gives 3998 + 1 =
        // 3999 for x and 7998 + 1 = 7999 for y.
        EXPECT_GE(point.x, 1.0f);
        EXPECT_LE(point.x, 3999.0f);
        EXPECT_GE(point.y, 1.0f);
        EXPECT_LE(point.y, 7999.0f);
        EXPECT_EQ(point.z, 0.0f);
        const std::uint32_t word = grid.CellAt(grid.PointToTile(point.x, point.y)).flags;
        // One bit of the first mask is enough to make a cell walkable, but a single bit of the
        // second rules it out again, so the two masks need separate checks.
        EXPECT_NE(word & 0x10000082u, 0u);
        EXPECT_EQ(word & 0x8010u, 0u);
    }
    // Without a walkable cell the search gives up after 100,000 draws.
    for (std::uint32_t column = 0; column < grid.width(); ++column) {
        for (std::uint32_t row = 0; row < grid.height(); ++row) {
            // This word has a ruling-out bit and none of the walkable ones, so it fails both
            // halves of the test.
            grid.CellAt(column, row).flags = 0x8000u;
        }
    }
    const std::uint64_t before = foundation::GameRandCalls();
    (void)World::RandomWalkPoint();
    // Each draw uses one number for x and one for y: 100,000 x 2 = 200,000.
    EXPECT_EQ(foundation::GameRandCalls() - before, 200000u);
}

// The search as a plain loop: two game numbers a draw, the cell through
// PointToTile and CellAt.
object::WorldPoint PlainWalkPoint(const object::Grid& grid) {
    object::WorldPoint point;
    for (int draw = 0; draw < 100000; ++draw) {
        // x must be drawn before y, since the order of the numbers decides the point. The
        // arithmetic stays in double until the final cast, because the test compares the floats
        // for exact equality.
        point.x = static_cast<float>(static_cast<double>(foundation::GameRand()) / 32767.0 * 3998.0 + 1.0);
        point.y = static_cast<float>(static_cast<double>(foundation::GameRand()) / 32767.0 * 7998.0 + 1.0);
        const std::uint32_t word = grid.CellAt(grid.PointToTile(point.x, point.y)).flags;
        // When no draw succeeds the loop simply runs out, and the last point drawn is returned
        // although its cell is not walkable.
        if ((word & 0x10000082u) != 0 && (word & 0x8010u) == 0) {
            break;
        }
    }
    return point;
}

// The state is global because the generator is installed as a plain function pointer, which cannot
// carry any.
std::uint32_t g_played_state = 0;
// Bits 16 to 30 of the state give 0 to 32767, the range the search divides by. From state 1 the
// next state is 1103527590, and the number returned is 16838. The unsigned product wraps by design
// of the type.
int PlayedNumber() {
    g_played_state = g_played_state * 1103515245u + 12345u;
    return static_cast<int>((g_played_state >> 16) & 0x7FFFu);
}

TEST_F(WorldQueriesTest, RandomWalkPointDrawsAsThePlainSearch) {
    object::Grid& grid = *world_->grid();
    // Few walkable cells, so that a search takes many draws; some of them
    // also blocked.
    for (std::size_t i = 0; i < grid.cells().size(); ++i) {
        // The first match wins, and each of the three walkable bits gets cells of its own: cell 97
        // gets 0x2, cell 211 gets 0x80 and cell 313 gets 0x10000000, all unblocked. Cell 291, at 3
        // x 97, is walkable but blocked. About one cell in a hundred is left to find.
        const std::uint32_t walkable = i % 97 == 0    ? 0x2u
                                       : i % 211 == 0 ? 0x80u
                                       : i % 313 == 0 ? 0x10000000u
                                                      : 0u;
        grid.cells()[i].flags = walkable | (i % 3 == 0 ? 0x8000u : 0u) | (i % 5 == 0 ? 0x10u : 0u);
    }
    const foundation::Counter& queries = *foundation::FindCounter(object::counters::kGridQueries);
    // Equal points alone would not prove equal searches. The numbers used, the grid queries
    // counted and the number that comes next must agree too, or code running after the search
    // would see a difference.
    struct Run {
        object::WorldPoint point;
        std::uint64_t numbers;
        std::uint64_t queries;
        int next;
    };
    const auto run = [&](std::uint32_t seed, auto&& search) {
        // Both generators restart from the seed, whichever is installed, so the fast and the plain
        // search see the same numbers.
        foundation::GameSrand(seed);
        g_played_state = seed;
        const std::uint64_t calls = foundation::GameRandCalls();
        const std::uint64_t counted = queries.calls.load();
        const object::WorldPoint point = search();
        // Braced initialisers are evaluated from left to right, so the count is taken before
        // GameRand draws the extra number for next. In another order that number would be counted
        // as part of the search.
        return Run{point, foundation::GameRandCalls() - calls, queries.calls.load() - counted,
                   foundation::GameRand()};
    };
    std::uint64_t numbers = 0;
    // The thread's own generator, then numbers played through another one;
    // on the cells and on a held copy of their flags.
    for (const bool played : {false, true}) {
        foundation::SetGameRandGenerator(played ? &PlayedNumber : nullptr);
        for (const bool held : {false, true}) {
            // The optional limits the copy to one pass. The flags were set before it is taken and
            // do not change during the comparison, so it agrees with the cells.
            std::optional<object::HeldCellFlags> copy;
            if (held) {
                copy.emplace(grid);
            }
            for (const std::uint32_t seed : {1u, 3u, 77u, 4242u, 123456u, 0xFFFFFFFFu}) {
                SCOPED_TRACE(::testing::Message()
                             << seed << (played ? " played" : "") << (held ? " held" : ""));
                const Run fast = run(seed, [] { return World::RandomWalkPoint(); });
                const Run plain = run(seed, [&] { return PlainWalkPoint(grid); });
                EXPECT_EQ(fast.point.x, plain.point.x);
                EXPECT_EQ(fast.point.y, plain.point.y);
                EXPECT_EQ(fast.point.z, 0.0f);
                EXPECT_EQ(fast.numbers, plain.numbers);
                numbers += fast.numbers;
                EXPECT_EQ(fast.queries, plain.queries);
                EXPECT_EQ(fast.next, plain.next);
            }
        }
    }
    // The override would otherwise stay installed for whatever draws game numbers next.
    foundation::SetGameRandGenerator(nullptr);
    // The searches went past many unwalkable cells.
    EXPECT_GT(numbers, 12u * 20u);
}

TEST_F(WorldQueriesTest, BrowsingRunsThroughNamesCyclically) {
    // Definition names "building.building_<key>.name": 97 < 98 < 99.
    const std::int32_t b99 = AddBuilding("building_99").id;
    const std::int32_t b97 = AddBuilding("building_97").id;
    const std::int32_t b98 = AddBuilding("building_98").id;
    EXPECT_EQ(World::AdjacentBuilding(b97, true), b98);
    EXPECT_EQ(World::AdjacentBuilding(b98, true), b99);
    EXPECT_EQ(World::AdjacentBuilding(b99, true), b97);
    EXPECT_EQ(World::AdjacentBuilding(b97, false), b99);
    // An id that belongs to no building has no neighbour, which reads as -1.
    EXPECT_EQ(World::AdjacentBuilding(123456, true), -1);

    // Staff: names with a-z folded; a prefix first; one of a class is its own neighbour.
    const auto staff = [this](const char* name, std::uint8_t class_id) {
        object::Base* member = world_->objects()->Create(name, class_id);
        member->SetType(class_id);
        return member->id;
    };
    // Folded, the order is al, alice, bob. Compared byte by byte, ALICE would come before al, and
    // al would be followed by bob. SetUp clears no staff, so the wrap from al back to bob needs
    // class 8 to hold just these three.
    const std::int32_t bob = staff("bob", 8);
    const std::int32_t alice = staff("ALICE", 8);
    const std::int32_t al = staff("al", 8);
    const std::int32_t only = staff("zed", 11);
    EXPECT_EQ(World::AdjacentStaff(al, 8, true), alice);
    EXPECT_EQ(World::AdjacentStaff(alice, 8, true), bob);
    EXPECT_EQ(World::AdjacentStaff(al, 8, false), bob);
    EXPECT_EQ(World::AdjacentStaff(only, 11, true), only);
    // The class must fit the id: zed exists, but in class 11, so class 8 does not know it.
    EXPECT_EQ(World::AdjacentStaff(only, 8, true), -1);
}

TEST_F(WorldQueriesTest, CircuitsHoldFortyPointsEach) {
    world_->circuit_point_counts = {0, 0};
    for (std::int32_t i = 0; i < 41; ++i) {
        // The last pass offers a 41st point, which is dropped without a sign to the caller.
        World::AddCircuitPoint(*world_, 1, i, 2 * i);
    }
    // The circuits are numbered 0 and 1. A point for circuit 2 is ignored, and its count below
    // reads 0.
    World::AddCircuitPoint(*world_, 2, 5, 5);
    EXPECT_EQ(World::CircuitPointCount(*world_, 0), 0u);
    EXPECT_EQ(World::CircuitPointCount(*world_, 1), 40u);
    EXPECT_EQ(World::CircuitPointCount(*world_, 2), 0u);
    const auto& points = World::CircuitPoints(*world_, 1);
    // The fortieth point is still (39, 78), so the surplus (40, 80) did not overwrite the last
    // slot.
    EXPECT_EQ(points[39].x, 39);
    EXPECT_EQ(points[39].y, 78);
}

}  // namespace
}  // namespace tdm::world
