/*
 * Drives movers through simulated time and checks their fixed-step integration, clamping, arrival,
 * following and walks through a building's points. Most tests set the mover's members directly and
 * then call Update, Integrate or the fixture's Tick, which also delivers delayed messages and
 * advances the clock. Arrival codes come through that delayed queue, so tests that expect one run
 * an extra tick after the mover stops. The last test runs seven movers together from a fixed seed
 * and compares the printed trace with a stored file, so creation and update order matter there.
 */
#include "object/Mover.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/GameRandom.h"
#include "object/Route.h"
#include "object/fakes/ObjectWorld.h"
#include "support/TestSupport.h"

namespace tdm::object {
namespace {

using fakes::FakeMover;
using fakes::FakeObject;
using ::testing::ElementsAre;

// Reduces the received messages to their codes in order of delivery, so a test can check sequence
// and count at once.
std::vector<std::int32_t> Codes(const FakeMover& mover) {
    std::vector<std::int32_t> codes;
    for (const Message& m : mover.received) {
        codes.push_back(m.type);
    }
    return codes;
}

class MoverTest : public ::testing::Test {
protected:
    // One world tick: the movers' updates, then the delayed messages.
    void Tick(const std::vector<Mover*>& movers) {
        for (Mover* mover : movers) {
            mover->Update();
        }
        w_.handler->Update();
        // The clock advances last, so the movers and the message handler of one tick work with the
        // same game_time.
        w_.world.game_time += w_.world.delta_time;
    }
    FakeMover& MakeMover(float x, float y) {
        FakeMover& mover = w_.Create<FakeMover>(4, "mover");
        mover.Teleport(x, y, 0);
        return mover;
    }
    fakes::ObjectWorld w_;
};

// The seed is set twice: first to learn the number, then again so that the constructor draws that
// same number. With r = 47 the top speed is 35 + 7 - 20 = 22. A second draw in the constructor
// would shift the random sequence for everything created later, which is why the number of calls
// is checked too.
TEST_F(MoverTest, ConstructionDrawsOneNumberForTheTopSpeed) {
    foundation::GameSrand(7);
    const int r = foundation::GameRand();
    foundation::GameSrand(7);
    const std::uint64_t before = foundation::GameRandCalls();
    FakeMover mover("m");
    EXPECT_EQ(foundation::GameRandCalls(), before + 1);
    EXPECT_EQ(mover.max_velocity, static_cast<float>(35 + r % 40 - 20));
    EXPECT_EQ(mover.mass, 5.0f);
    EXPECT_EQ(mover.max_force, 15.0f);
    EXPECT_EQ(mover.behaviour, kSeek);
    EXPECT_EQ(mover.follow_object, -1);
    EXPECT_TRUE(mover.control_direction);
    EXPECT_EQ(mover.target_tolerance, 1.5f);
}

TEST_F(MoverTest, TimeIsConsumedInWholeStepsAndCarried) {
    // The expected values fit a step of 0.02 taken while more than that remains: 0.05 gives two
    // steps and leaves 0.01, while exactly 0.02 gives none and is carried whole. A carry of 0.015
    // plus 0.01 makes 0.025, so one step runs and 0.005 is left.
    const struct {
        float delta;
        float carry;
        int steps;
        float left;
    } cases[] = {{0.05f, 0, 2, 0.01f}, {0.02f, 0, 0, 0.02f}, {0.01f, 0.015f, 1, 0.005f}, {0.0f, 0, 0, 0.0f}};
    for (const auto& c : cases) {
        FakeMover& mover = MakeMover(100, 100);
        // Far enough away that the mover cannot arrive within the few steps of a case.
        mover.destination = {3000, 100, 0};
        mover.moving = true;
        mover.last_time_remaining = c.carry;
        w_.world.delta_time = c.delta;
        mover.Update();
        EXPECT_NEAR(mover.last_time_remaining, c.left, 1e-6f) << c.delta;
        // Each step moves by the step's velocity; no step, no move.
        EXPECT_EQ(mover.position.x > 100.0f, c.steps > 0) << c.delta;
    }
}

TEST_F(MoverTest, PositionsAreClampedToTheIslandAndFollowedByPos) {
    FakeMover& mover = MakeMover(100, 100);
    mover.moving = true;
    mover.behaviour = 99;  // no steering: only the clamp acts
    // The upper limits, 4096 and 8192, still count as inside. NAN has to become 0, although a
    // clamp made of plain less-than and greater-than tests could let it through, since both are
    // false for NaN.
    const struct {
        float x, y, cx, cy;
    } cases[] = {{-3, 50, 0, 50}, {5000, 9000, 4096, 8192}, {NAN, -1, 0, 0}, {4096, 8192, 4096, 8192}};
    for (const auto& c : cases) {
        mover.position = {c.x, c.y};
        mover.Update();
        EXPECT_EQ(mover.position.x, c.cx);
        EXPECT_EQ(mover.position.y, c.cy);
        EXPECT_EQ(mover.pos.x, c.cx);
        EXPECT_EQ(mover.pos.y, c.cy);
        // The height is looked up at the clamped point, so a position outside the island does not
        // reach the terrain lookup.
        EXPECT_EQ(mover.pos.z, w_.map_view.TerrainHeightAtTile(static_cast<int>(c.cx), static_cast<int>(c.cy)));
    }
}

TEST_F(MoverTest, ArrivingAtTheTargetBrakesInsteadOfDividingByZero) {
    FakeMover& mover = MakeMover(500, 500);
    mover.behaviour = kArrive;
    // Target and position are the same point, so the distance is 0 and a direction computed by
    // dividing by it would be NaN. The force expected instead is the reversed velocity: 3, -4
    // gives -3, 4.
    mover.target = {500, 500};
    mover.velocity = {3, -4};
    EXPECT_TRUE(mover.Integrate(kMoverStep));
    EXPECT_TRUE(std::isfinite(mover.position.x) && std::isfinite(mover.position.y));
    EXPECT_EQ(mover.steer_force.x, -3.0f);
    EXPECT_EQ(mover.steer_force.y, 4.0f);
    // One step at a speed of about 3 moves the mover roughly 0.06, which is inside the tolerance.
    EXPECT_NEAR(mover.position.x, 500.0f, 0.1f);
    // Without the default radius and with follow distance 0 the speed is the top speed.
    mover.behaviour = kFollow;
    mover.target = {600, 500};
    mover.Integrate(kMoverStep);
    EXPECT_TRUE(std::isfinite(mover.velocity.x));
}

TEST_F(MoverTest, FollowingReportsTheDistanceOnceThenEnds) {
    FakeMover& leader = MakeMover(1000, 1000);
    // Starts 100 units from the leader, well outside the follow distance of 30, so the report has
    // to be earned by moving.
    FakeMover& follower = MakeMover(1000, 1100);
    follower.behaviour = kFollow;
    follower.following = true;
    follower.follow_object = leader.id;
    follower.follow_distance = 30;
    follower.moving = true;
    leader.moving = true;
    leader.behaviour = 99;
    w_.world.delta_time = 0.1f;
    std::vector<Mover*> movers = {&leader, &follower};
    // The limit of 60 ticks keeps the test from hanging if the follower does not end its walk.
    for (int i = 0; i < 60 && follower.moving; ++i) {
        Tick(movers);
        if (i == 30) {
            leader.moving = false;
        }
    }
    Tick(movers);  // delivers the delayed code 22
    EXPECT_THAT(Codes(follower), ElementsAre(mover_codes::kFollowReached, mover_codes::kArrived));
    EXPECT_FALSE(follower.following);
    EXPECT_EQ(follower.follow_object, -1);
    EXPECT_EQ(follower.behaviour, kSeek);
    // The two messages differ in extra: the distance report carries 0, the arrival carries the
    // mover's state.
    EXPECT_EQ(follower.received[0].extra, 0);
    EXPECT_EQ(follower.received[1].extra, static_cast<std::int32_t>(follower.state));
}

TEST_F(MoverTest, WalkPointsBackwardsVisitTwoOneZeroThenEnd) {
    FakeObject& hut = w_.Create<FakeObject>(2, "hut");
    w_.buildings.records[hut.id].walk_points = {{200, 200, 0}, {260, 200, 0}, {260, 260, 0}};
    FakeMover& mover = MakeMover(300, 300);
    mover.walk_in_building = true;
    mover.building = hut.id;
    mover.building_traversal = 1;
    mover.walk_points = 3;
    // A backward walk begins at the last index, so three points start at 2.
    mover.current_walk_point = 2;
    mover.moving = true;
    w_.world.delta_time = 0.05f;
    std::vector<std::int32_t> visited;
    for (int i = 0; i < 2000 && mover.moving; ++i) {
        // Many ticks pass on the way to one point, so an index is stored just when it changes. It
        // is read before the tick, which puts the starting 2 into the list.
        if (visited.empty() || visited.back() != mover.current_walk_point) {
            visited.push_back(mover.current_walk_point);
        }
        Tick({&mover});
    }
    // The mover has stopped, but its arrival code is still waiting; one more tick delivers it.
    Tick({&mover});
    EXPECT_THAT(visited, ElementsAre(2, 1, 0));
    EXPECT_FALSE(mover.walk_in_building);
    EXPECT_THAT(Codes(mover), ElementsAre(mover_codes::kArrived));
    EXPECT_EQ(mover.velocity.x, 0.0f);
}

// A seeded run of every behaviour for 600 ticks, printed and compared with
// the golden file (TDM_UPDATE_GOLDEN=1 rewrites it).
TEST_F(MoverTest, SeededRunMatchesTheGoldenFile) {
    // Must come before the movers are created, because a constructor draws a random number for the
    // top speed. Creating them in another order would hand out other speeds and change the trace.
    foundation::GameSrand(20261215);
    w_.world.delta_time = 0.033f;
    FakeMover& seeker = MakeMover(900, 1800);
    seeker.destination = {1000, 2000, 0};
    seeker.behaviour = kSeek;
    FakeMover& arriver = MakeMover(450, 420);
    arriver.destination = {500, 500, 0};
    arriver.behaviour = kArrive;
    arriver.target_tolerance = 0.5f;
    FakeMover& wanderer = MakeMover(2000, 4000);
    wanderer.destination = {2000, 4000, 0};
    wanderer.behaviour = kWander;
    wanderer.target_tolerance = 0.0f;
    FakeMover& follower = MakeMover(850, 1700);
    follower.behaviour = kFollow;
    follower.following = true;
    follower.follow_object = seeker.id;
    follower.follow_distance = 25;
    FakeObject& hut = w_.Create<FakeObject>(2, "hut");
    w_.buildings.records[hut.id].walk_points = {{1500, 1500, 0}, {1540, 1500, 0}, {1540, 1560, 0}, {1500, 1600, 0}};
    FakeMover& walker = MakeMover(1480, 1650);
    walker.walk_in_building = true;
    walker.building = hut.id;
    walker.building_traversal = 1;
    walker.walk_points = 4;
    walker.current_walk_point = 3;
    // A swimmer on a route whose third step is shallow water.
    auto route = std::make_shared<path::Route>();
    // Swimmer and vehicle share this one route object. The swimmer starts near the first step, 20
    // * 32 = 640 and 20 * 64 = 1280, and goes forwards; the vehicle starts near the last, at 768
    // and 1376, and goes backwards.
    route->steps = {{20, 20}, {21, 20}, {22, 20}, {23, 21}, {24, 21}};
    route->stop = route->steps.back();
    route->type = 2;
    for (const TileCoord tile : route->steps) {
        w_.grid->CellAt(tile).flags = 0x80000000u;
    }
    // Replaces the flags that the loop has just given the third step, so it has to follow the
    // loop.
    w_.grid->CellAt(TileCoord{22, 20}).flags = 0x40000000u;
    FakeMover& swimmer = MakeMover(630, 1290);
    swimmer.path = RouteHolder::OnRoute(route, false);
    swimmer.behaviour = kSeek;
    swimmer.destination = {768, 1376, 0};
    // A vehicle that reports its turns along the same route, walked backwards.
    FakeMover& vehicle = MakeMover(780, 1380);
    vehicle.path = RouteHolder::OnRoute(route, true);
    vehicle.vehicle_path = true;
    vehicle.turn_type = 1;
    vehicle.behaviour = kSeek;
    vehicle.position_offset = 1;
    std::vector<FakeMover*> all = {&seeker, &arriver, &wanderer, &follower, &walker, &swimmer, &vehicle};
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i]->moving = true;
        all[i]->SetState(static_cast<std::uint32_t>(10 + i));  // extra carries the state where it should
    }
    // Tick takes base class pointers. The order is that of all, and it fixes who updates first
    // within a tick.
    std::vector<Mover*> movers(all.begin(), all.end());
    std::ostringstream out;
    // One entry per mover: how many of its messages are already printed, so a message appears
    // once, under the tick that delivered it.
    std::size_t reported[7] = {};
    char line[160];
    for (int tick = 0; tick < 600; ++tick) {
        Tick(movers);
        for (std::size_t i = 0; i < all.size(); ++i) {
            for (; reported[i] < all[i]->received.size(); ++reported[i]) {
                const Message& m = all[i]->received[reported[i]];
                std::snprintf(line, sizeof(line), "%d message %d code %d flags %d data %d extra %d\n", tick,
                              all[i]->id, m.type, m.flags, m.data, m.extra);
                out << line;
            }
        }
        // The vehicle's script drives on after each reported turn.
        if (!vehicle.moving && !vehicle.received.empty() && vehicle.received.back().type == mover_codes::kTurned &&
            vehicle.path != nullptr) {
            // The newest message must be a turn, so a vehicle whose last message is its arrival
            // stays stopped.
            vehicle.moving = true;
        }
        // Positions are printed at ticks 19, 39 and so on up to 599, 30 times in all. Nine
        // significant digits are enough to tell any two floats apart, so even a last-bit change
        // shows.
        if (tick % 20 == 19) {
            for (const FakeMover* mover : all) {
                std::snprintf(line, sizeof(line), "%d mover %d pos %.9g %.9g %.9g moving %d\n", tick, mover->id,
                              mover->pos.x, mover->pos.y, mover->pos.z, mover->moving ? 1 : 0);
                out << line;
            }
        }
    }
    const std::string golden = std::string(TDM_GOLDEN_DIR) + "/mover_run.txt";
    const char* update = std::getenv("TDM_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        // The comparison below then reads back what was just written, so an updating run accepts
        // the new trace; the changed file has to be looked at by hand.
        test::WriteFileBytes(golden, out.str());
    }
    EXPECT_EQ(out.str(), test::ReadFileBytes(golden));
}

}  // namespace
}  // namespace tdm::object
