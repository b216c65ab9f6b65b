/*
 * Sends one command message at a time to a fresh mover on a small painted island and checks what
 * it sets up: return value, codes sent at once or delayed, moving flag, behaviour and route type.
 * The fixture paints the grid and installs two hooks that write codes into file-level lists, which
 * the table loop clears before each command. Grid flags are compared before and after, so a search
 * that leaves marks behind fails the row. The last test reads a counter to show that a code
 * outside the table reaches the common reception.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Counter.h"
#include "object/Mover.h"
#include "object/ObjectCounters.h"
#include "object/Route.h"
#include "object/RouteFinder.h"
#include "object/TileFlags.h"
#include "object/fakes/ObjectWorld.h"

namespace tdm::object {
namespace {

using namespace tile_flags;
using fakes::FakeMover;
using fakes::FakeObject;

// What the mover sent itself: at once, and delayed.
std::vector<std::int32_t> g_sent;
// Both lists are file-level because the hooks are plain functions and have no object to store
// into.
std::vector<std::int32_t> g_delayed;

// Keeps just the type code, so a row compares which codes were sent and in what order, not their
// sender or payload.
bool RecordPost(MessageHandler&, const Message& message) {
    g_sent.push_back(message.type);
    return true;
}
// The delay itself is dropped; a row can tell that code 22 was delayed, not for how long.
bool RecordPostDelayed(MessageHandler&, const Message& message, float) {
    g_delayed.push_back(message.type);
    return true;
}

// The island of these tests: grass in columns 10-40, a paved row 20 across
// it, a bare beach strip east of the grass (columns 41-47, rows 10-14, one of
// its tiles with a path bit), shallow water in columns 60-90.
class MoverCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Grid& grid = *w_.grid;
        for (std::uint32_t c = 10; c <= 40; ++c) {
            for (std::uint32_t r = 10; r <= 40; ++r) {
                grid.CellAt(c, r).flags = r == 20 ? (kPath | kGrassWord) : kGrassWord;
            }
        }
        for (std::uint32_t c = 41; c <= 47; ++c) {
            for (std::uint32_t r = 10; r <= 14; ++r) {
                grid.CellAt(c, r).flags = kBeach;
            }
        }
        // Overwrites a tile the loop above has just set to bare beach, so it has to come after
        // that loop.
        grid.CellAt(41, 12).flags = kBeach | kPath;  // next to the start below
        for (std::uint32_t c = 60; c <= 90; ++c) {
            for (std::uint32_t r = 10; r <= 40; ++r) {
                grid.CellAt(c, r).flags = kShallowWaterWord;
            }
        }
        MessageHandler::SetHooks(&RecordPost, &RecordPostDelayed);
    }
    // The hooks outlive the fixture, so they are taken out here; otherwise later tests would still
    // post into these lists.
    void TearDown() override { MessageHandler::SetHooks(nullptr, nullptr); }

    WorldPoint Centre(std::uint32_t c, std::uint32_t r) const { return w_.grid->TileCentrePoint(c, r); }
    // Copies the flags of all 128 x 128 cells row by row, so that two calls can be compared as a
    // whole.
    std::vector<std::uint32_t> Flags() const {
        std::vector<std::uint32_t> flags;
        for (std::uint32_t r = 0; r < 128; ++r) {
            for (std::uint32_t c = 0; c < 128; ++c) {
                flags.push_back(w_.grid->CellAt(c, r).flags);
            }
        }
        return flags;
    }

    fakes::ObjectWorld w_;
    // Declared after w_ because members are initialised in declaration order and this one needs
    // the grid.
    RouteFinder finder_{*w_.grid};
};

TEST_F(MoverCommandsTest, EachCodeSetsUpItsMovement) {
    FakeObject& thing = w_.Create<FakeObject>(5, "thing");
    thing.SetPositionXYZ(Centre(30, 30).x, Centre(30, 30).y, 0);
    FakeObject& hut = w_.Create<FakeObject>(kBuildingClass, "hut");
    w_.buildings.records[hut.id].serve = Centre(35, 35);
    w_.buildings.records[hut.id].queue_tail = Centre(33, 33);
    w_.buildings.records[hut.id].walk_points = {{1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {4, 4, 0}};
    FakeObject& shed = w_.Create<FakeObject>(kBuildingClass, "shed");  // no walk points
    constexpr std::int32_t kMissing = 9999;

    // For point codes such as 5 or 15, flags carries x and data carries y: tile 30, 30 is 30 * 32
    // = 960 and 30 * 64 = 1920. For object codes such as 6, 14 or 26, data carries the object's id
    // instead. Failure differs by code: 5 into the sea sends 7 but still moves, without a route,
    // while 6 to a missing object sends 7 and stays still.
    const struct {
        const char* what;
        std::int32_t code;
        TileCoord from;
        std::function<std::pair<std::int32_t, std::int32_t>()> fields;  // flags, data
        bool result;
        std::vector<std::int32_t> sent;
        std::vector<std::int32_t> delayed;
        bool moving;
        std::int32_t behaviour;
        std::int32_t route_kind;  // -1 none
    } rows[] = {
        {"5 over land", 5, {12, 12}, [&] { return std::pair{30 * 32, 30 * 64}; }, true, {}, {}, true, kSeek, 1},
        {"5 where it stands", 5, {12, 12}, [&] { return std::pair{12 * 32, 12 * 64}; }, true, {}, {22}, false, kSeek, -1},
        {"5 into the sea", 5, {12, 12}, [&] { return std::pair{75 * 32, 30 * 64 + 32}; }, true, {7}, {}, true, kSeek, -1},
        {"5 from bare beach", 5, {42, 12}, [&] { return std::pair{30 * 32, 30 * 64}; }, true, {}, {}, true, kSeek, 1},
        {"6 to an object", 6, {12, 12}, [&] { return std::pair{0, thing.id}; }, true, {}, {}, true, kSeek, 1},
        {"6 to no object", 6, {12, 12}, [&] { return std::pair{0, kMissing}; }, true, {7}, {}, false, kSeek, -1},
        {"8 along the path", 8, {12, 20}, [&] { return std::pair{30 * 32, 20 * 64}; }, true, {}, {}, true, kSeek, 0},
        {"8 to the next paved tile", 8, {12, 20}, [&] { return std::pair{14 * 32, 20 * 64}; }, true, {}, {}, true, kSeek, -1},
        {"8 off the path, far", 8, {12, 30}, [&] { return std::pair{75 * 32, 30 * 64 + 32}; }, true, {17}, {}, false, kSeek, -1},
        {"9 to no object", 9, {12, 12}, [&] { return std::pair{1, kMissing}; }, true, {17}, {}, false, kSeek, -1},
        {"10 arrive", 10, {12, 12}, [&] { return std::pair{30 * 32, 30 * 64}; }, false, {}, {}, true, kArrive, 1},
        {"11 by sea", 11, {62, 20}, [&] { return std::pair{85 * 32, 30 * 64 + 32}; }, false, {}, {}, true, kSeek, 3},
        {"12 drive by sea", 12, {62, 20}, [&] { return std::pair{85 * 32, 30 * 64 + 32}; }, false, {}, {}, true, kSeek, 3},
        {"13 blocked allowed", 13, {12, 12}, [&] { return std::pair{30 * 32, 30 * 64}; }, true, {}, {}, true, kSeek, 4},
        {"14 to the hut's queue", 14, {12, 12}, [&] { return std::pair{0, hut.id}; }, true, {}, {}, true, kSeek, 4},
        {"15 straight", 15, {12, 12}, [&] { return std::pair{30 * 32, 30 * 64}; }, true, {}, {}, true, kSeek, -1},
        {"16 head for the hut", 16, {12, 12}, [&] { return std::pair{1, hut.id}; }, true, {}, {}, true, kSeek, -1},
        {"21 stop", 21, {12, 12}, [&] { return std::pair{0, 0}; }, true, {}, {}, false, kSeek, -1},
        {"24 resume", 24, {12, 12}, [&] { return std::pair{0, 0}; }, true, {}, {}, true, kSeek, -1},
        {"26 follow", 26, {12, 12}, [&] { return std::pair{40, thing.id}; }, true, {}, {}, true, kFollow, 1},
        {"28 walk points backwards", 28, {12, 12}, [&] { return std::pair{1, hut.id}; }, true, {}, {}, true, kSeek, -1},
        {"28 no walk points", 28, {12, 12}, [&] { return std::pair{0, shed.id}; }, true, {}, {22}, false, kSeek, -1},
        {"29 face", 29, {12, 12}, [&] { return std::pair{0, 0}; }, true, {}, {}, false, kSeek, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A new mover for each row, so no route, destination or flag of an earlier command can
        // satisfy a later one.
        FakeMover& mover = w_.Create<FakeMover>(4, "mover");
        const WorldPoint from = Centre(row.from.column, row.from.row);
        mover.Teleport(from.x, from.y, 0);
        // Codes 21 and 29 start out moving because their rows expect false afterwards. The others
        // start still, so a true must come from the command.
        mover.SetMoving(row.code == 24 ? false : row.code == 21 || row.code == 29);
        const std::vector<std::uint32_t> before = Flags();
        // Cleared after the mover is placed, so the lists hold what the command itself caused.
        g_sent.clear();
        g_delayed.clear();
        Message message;
        // The face command has flags and data of 0, so the other object can be named just by the
        // sender.
        message.sender = row.code == 29 ? thing.id : mover.id;
        message.receiver = mover.id;
        message.type = row.code;
        std::tie(message.flags, message.data) = row.fields();
        EXPECT_EQ(mover.ReceiveMessage(message), row.result);
        EXPECT_EQ(g_sent, row.sent);
        EXPECT_EQ(g_delayed, row.delayed);
        EXPECT_EQ(mover.moving, row.moving);
        EXPECT_EQ(mover.behaviour, row.behaviour);
        EXPECT_EQ(mover.path != nullptr ? mover.path->route->type : -1, row.route_kind);
        EXPECT_EQ(Flags(), before);  // no search mark is left, the beach path bit included
        // Rows 11 and 12 share start, destination and expected route type 3; these two members
        // tell the drive command apart.
        if (row.code == 12) {
            EXPECT_TRUE(mover.vehicle_path);
            EXPECT_EQ(mover.turn_type, 1);
        }
        // Codes 16 and 14 both name the hut but take different points of its record: 16 goes to
        // serve at 35, 35 and 14 to queue_tail at 33, 33.
        if (row.code == 16) {
            EXPECT_EQ(mover.destination, Centre(35, 35));  // the serve position
        }
        if (row.code == 26) {
            EXPECT_TRUE(mover.following);
            EXPECT_EQ(mover.follow_distance, 40);
            EXPECT_EQ(mover.follow_object, thing.id);
        }
        // Flag 1 asks for the backward walk, so it starts at the last index, 4 - 1 = 3. The shed
        // row has no points, does not move and is left out here.
        if (row.code == 28 && row.moving) {
            EXPECT_EQ(mover.current_walk_point, 3);
            EXPECT_EQ(mover.walk_points, 4);
        }
        if (row.code == 14) {
            EXPECT_EQ(mover.destination, Centre(33, 33));  // the queue's tail
        }
    }
}

TEST_F(MoverCommandsTest, OtherCodesGoToTheCommonReception) {
    FakeMover& mover = w_.Create<FakeMover>(4, "mover");
    const foundation::Counter* common = foundation::FindCounter(counters::kMoverReceiveCommon);
    ASSERT_NE(common, nullptr);
    // The counter may already hold calls from earlier tests, so the check is on the increase and
    // not on the total.
    const std::uint64_t before = common->calls.load();
    Message message;
    message.type = 99;
    message.receiver = mover.id;
    EXPECT_FALSE(mover.ReceiveMessage(message));
    EXPECT_EQ(common->calls.load(), before + 1);
}

}  // namespace
}  // namespace tdm::object
