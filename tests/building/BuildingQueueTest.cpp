// The building queue: its standing points against a python3 transcription
// over hand-made and random grids, the messages of joining, leaving,
// boarding and emptying with their delays, and loading a saved queue,
// damaged records included.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "building/BuildingQueue.h"
#include "building/fakes/PostedTrace.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "object/TileFlags.h"

namespace tdm::building {
namespace {

using fakes::At;
using fakes::Posted;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
namespace msg = queue_messages;

// Draws are 0, 1, 2 and so on, counted in a global because the generator is a plain function
// pointer. Setting it back to 0 for each case makes the draws repeatable and independent of the
// cases before.
int g_draws = 0;
int CountingRand() { return g_draws++; }

// A counter that cannot be found counts as 0 calls, so a test can take a reading before the code
// has first touched that counter.
std::uint64_t Calls(const char* name) {
    const foundation::Counter* counter = foundation::FindCounter(name);
    return counter != nullptr ? counter->calls.load() : 0;
}

// Takes the rest of the line as x y pairs, after the caller has read the leading word. A line with
// no pairs gives an empty list, which is what a queue without laid-out points has.
std::vector<QueuePoint> ReadPoints(std::istringstream& in) {
    std::vector<QueuePoint> points;
    for (QueuePoint p; in >> p.x >> p.y;) {
        points.push_back(p);
    }
    return points;
}

// Queues lay themselves out over the grid of world_, so a test prepares the ground before it
// constructs one. What a queue tells its guests is then read from the trace, and each TakeTrace
// empties it for the next check.
class BuildingQueueTest : public ::testing::Test {
protected:
    // Takes CountingRand out again, so later tests do not draw from it.
    ~BuildingQueueTest() override { foundation::SetGameRandGenerator(nullptr); }

    // A path of `count` tiles along the step from the serve point.
    void LayPath(QueuePoint from, QueuePoint step, int count) {
        // Starts at 1, so the serve point's own tile is left as it is. From (1024, 2048) with a
        // step of 16, six tiles reach to (1120, 2144).
        for (int i = 1; i <= count; ++i) {
            world_.objects.grid->GetCellAtPoint(from.x + step.x * i, from.y + step.y * i).flags = object::tile_flags::kPath;
        }
    }

    fakes::BuildingTestWorld world_;
};

// The file is a small script run line by line. A case line builds a new queue, and the lines after
// it change the ground, add guests or state the points and tail expected at that moment, so their
// order matters.
TEST_F(BuildingQueueTest, PointsMatchTheTranscriptionOnFixedAndRandomGrids) {
    std::ifstream file(TDM_QUEUE_POINTS);
    ASSERT_TRUE(file) << TDM_QUEUE_POINTS;
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    foundation::SetGameRandGenerator(&CountingRand);
    std::unique_ptr<BuildingQueue> queue;
    std::string name;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> touched;
    int cases = 0;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        std::istringstream in(lines[at]);
        std::string word;
        in >> word;
        SCOPED_TRACE(name + ": " + lines[at].substr(0, 100));
        if (word == "case") {
            // The grid is shared by all cases; clearing just the cells written to puts it back
            // without a pass over the whole map.
            for (const auto& [c, r] : touched) {
                world_.objects.grid->CellAt(c, r).flags = 0;
            }
            touched.clear();
            g_draws = 0;
            ++cases;
            std::uint32_t max_length = 0;
            float sx = 0, sy = 0, dx = 0, dy = 0;
            in >> name >> max_length >> sx >> sy >> dx >> dy;
            // The ground comes first; the queue lays its points out over it.
            for (; at + 1 < lines.size() && lines[at + 1].rfind("cell ", 0) == 0; ++at) {
                // The inner loop looks one line ahead and moves the outer index on, so the outer
                // loop never sees these cell lines. The 5 skips the word and its space.
                std::istringstream cell(lines[at + 1].substr(5));
                std::uint32_t c = 0, r = 0, flags = 0;
                cell >> c >> r >> flags;
                world_.objects.grid->CellAt(c, r).flags = flags;
                touched.emplace_back(c, r);
            }
            queue = std::make_unique<BuildingQueue>(max_length, sx, sy, dx, dy, 700);
        } else if (word == "points" || word == "final") {
            EXPECT_THAT(queue->points(), ElementsAreArray(ReadPoints(in)));
        } else if (word == "change") {
            std::uint32_t c = 0, r = 0, flags = 0;
            in >> c >> r >> flags;
            // Here the ground changes under a queue that already exists, unlike the cell lines,
            // which come before its construction.
            world_.objects.grid->CellAt(c, r).flags = flags;
            touched.emplace_back(c, r);
        } else if (word == "join") {
            QueuePoint tail, direction;
            in >> tail.x >> tail.y >> direction.x >> direction.y;
            // The id comes from the number of guests before joining: 1000 for the first, 1001 for
            // the second.
            const auto guest = 1000 + static_cast<std::int32_t>(queue->guests().size());
            EXPECT_TRUE(queue->Enqueue(guest, 2, true));
            EXPECT_EQ(queue->tail(), tail);
            EXPECT_EQ(queue->direction(), direction);
            // The message carries whole numbers, so the tail's fractions are cut off in it while
            // tail() keeps them.
            EXPECT_THAT(fakes::TakeTrace(),
                        ElementsAre(At(msg::kJoined, guest), At(msg::kStandAt, guest, static_cast<std::int32_t>(tail.x),
                                                                 static_cast<std::int32_t>(tail.y))));
        } else if (word == "end") {
            QueuePoint expected, end;
            in >> expected.x >> expected.y;
            queue->GetTailPoint(end);
            EXPECT_EQ(end, expected);
            EXPECT_EQ(queue->tail(), expected);
        }
    }
    // A missing or shortened block of the file would otherwise pass unnoticed.
    EXPECT_EQ(cases, 205);
}

TEST_F(BuildingQueueTest, JoiningAndLeavingTellTheGuestsWhereToStand) {
    const QueuePoint serve{1024.0f, 2048.0f};
    LayPath(serve, {16.0f, 16.0f}, 6);
    BuildingQueue queue(3, serve.x, serve.y, 16.0f, 16.0f, 700);
    // Length 3 gives 4 points, each one step further from the serve point: the first is serve + 1
    // step, the last serve + 4 steps.
    ASSERT_EQ(queue.points().size(), 4u);
    EXPECT_EQ(queue.points()[0], (QueuePoint{1040.0f, 2064.0f}));
    EXPECT_EQ(queue.points()[3], (QueuePoint{1088.0f, 2112.0f}));

    // The first guest is sent to the second point (1056, 2080), not the first; the first point is
    // where a guest goes on becoming head after a Dequeue.
    EXPECT_TRUE(queue.Enqueue(11, 0, true));
    EXPECT_TRUE(queue.Enqueue(12, 4, true));
    EXPECT_TRUE(queue.Enqueue(13, 1, false));  // queued without a word
    // A refused guest is not queued but does get a message of its own.
    EXPECT_FALSE(queue.Enqueue(14, 1, true));  // full
    EXPECT_THAT(fakes::TakeTrace(), ElementsAre(At(msg::kJoined, 11), At(msg::kStandAt, 11, 1056, 2080),
                                             At(msg::kJoined, 12), At(msg::kStandAt, 12, 1072, 2096),
                                             At(msg::kQueueFull, 14)));

    std::int32_t guest = 0, commodity = 0;
    ASSERT_TRUE(queue.Dequeue(guest, commodity));
    EXPECT_EQ(guest, 11);
    EXPECT_EQ(commodity, 0);
    // The new head goes to the first point, the next behind it, 3 s later.
    EXPECT_THAT(fakes::TakeTrace(),
                ElementsAre(At(msg::kStandAt, 12, 1040, 2064, 3.0f), At(msg::kStandAt, 13, 1056, 2080, 3.0f)));
    // Two guests remain, so the tail falls back to the second point. Guest 13 joined silently but
    // is still told to move up.
    EXPECT_EQ(queue.tail(), (QueuePoint{1056.0f, 2080.0f}));
    // The commodities move with their guests: the 0 left with guest 11.
    EXPECT_THAT(queue.commodities(), ElementsAre(4, 1));
}

TEST_F(BuildingQueueTest, RefusalsAndAnEmptyQueue) {
    BuildingQueue no_room(0, 100.0f, 100.0f, 16.0f, 16.0f, 5);
    EXPECT_TRUE(no_room.points().empty());
    // With a length of 0 the guest is told there is no room even though the last argument is
    // false, and the message differs from that of a full queue.
    EXPECT_FALSE(no_room.Enqueue(21, 0, false));
    EXPECT_THAT(fakes::TakeTrace(true), ElementsAre(At(msg::kNoQueueRoom, 21, 0, 0, -1.0f, 0.0f, 5)));

    // Values that no queue entry has, to show that a failed Dequeue leaves its outputs untouched.
    std::int32_t guest = 77, commodity = 78;
    EXPECT_FALSE(no_room.Dequeue(guest, commodity));
    EXPECT_EQ(guest, 77);
    EXPECT_EQ(commodity, 78);
    EXPECT_TRUE(fakes::TakeTrace().empty());
}

TEST_F(BuildingQueueTest, AFreeQueueMovesUpAlongItsDirection) {
    const QueuePoint serve{2000.0f, 3000.5f};
    LayPath(serve, {-16.0f, 16.0f}, 14);
    BuildingQueue queue(12, serve.x, serve.y, -16.0f, 16.0f, 9);
    // At length 12 no points are laid out, unlike the short queues above; places are reckoned from
    // the serve point and the direction instead.
    EXPECT_TRUE(queue.points().empty());
    for (std::int32_t g = 1; g <= 3; ++g) {
        EXPECT_TRUE(queue.Enqueue(g, 0, true));
    }
    // Three guests put the tail three steps out: 2000 - 48 = 1952 and 3000.5 + 48 = 3048.5.
    EXPECT_EQ(queue.tail(), (QueuePoint{1952.0f, 3048.5f}));
    fakes::TakeTrace();
    std::int32_t guest = 0, commodity = 0;
    ASSERT_TRUE(queue.Dequeue(guest, commodity));
    // In a free queue the new head goes to the serve point itself, and the next guest stands one
    // step behind. The message cuts 3000.5 to 3000, while the tail keeps its half.
    EXPECT_THAT(fakes::TakeTrace(),
                ElementsAre(At(msg::kStandAt, 2, 2000, 3000, 3.0f), At(msg::kStandAt, 3, 1984, 3016, 3.0f)));
    EXPECT_EQ(queue.tail(), (QueuePoint{1984.0f, 3016.5f}));
}

TEST_F(BuildingQueueTest, BoardingAndEmptyingTellEveryGuestInOrder) {
    struct Case {
        const char* what;
        std::vector<Posted> expected;
    };
    // Boarding first tells the vehicle, 60, that 3 guests are coming, then calls the guests half a
    // second apart. Closing and breakdown differ only in the last value, 6 or 7.
    const Case cases[] = {
        {"board", {At(msg::kBoardingStarts, 60, 0, 3), At(msg::kBoardVehicle, 31, 0, 60, 0.0f),
                   At(msg::kBoardVehicle, 32, 0, 60, 0.5f), At(msg::kBoardVehicle, 33, 0, 60, 1.0f)}},
        {"closing", {At(msg::kQueueEmptied, 31, 0, 6), At(msg::kQueueEmptied, 32, 0, 6),
                     At(msg::kQueueEmptied, 33, 0, 6)}},
        {"breakdown", {At(msg::kQueueEmptied, 31, 0, 7), At(msg::kQueueEmptied, 32, 0, 7),
                       At(msg::kQueueEmptied, 33, 0, 7)}},
    };
    const QueuePoint serve{1024.0f, 2048.0f};
    LayPath(serve, {16.0f, 16.0f}, 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildingQueue queue(5, serve.x, serve.y, 16.0f, 16.0f, 8);
        for (std::int32_t g = 31; g <= 33; ++g) {
            queue.Enqueue(g, g - 30, true);
        }
        fakes::TakeTrace();
        // Gives, for example, objects.building-queue-clear-for-closing-with-guests. Boarding has
        // no such counter here, so its name stays empty.
        const std::string with = std::string(c.what) == "board" ? "" : std::string("objects.building-queue-clear-for-") + c.what + "-with-guests";
        // Counters outlive a single test, so the check compares with the reading before and not
        // with a fixed number.
        const std::uint64_t with_before = with.empty() ? 0 : Calls(with.c_str());
        if (std::string(c.what) == "board") {
            queue.BoardQueuedGuests(60);
        } else if (std::string(c.what) == "closing") {
            queue.ClearForClosing();
            queue.ClearForClosing();  // an empty queue tells nobody
        } else {
            queue.ClearForBreakdown();
            queue.ClearForBreakdown();
        }
        EXPECT_THAT(fakes::TakeTrace(), ElementsAreArray(c.expected));
        EXPECT_TRUE(queue.guests().empty());
        EXPECT_TRUE(queue.commodities().empty());
        EXPECT_EQ(queue.tail(), serve);
        if (!with.empty()) {
            // Each clearing ran twice, but the second found the queue empty and must not count.
            EXPECT_EQ(Calls(with.c_str()), with_before + 1);
        }
    }
}

TEST_F(BuildingQueueTest, JoiningWritesTheQueueOffsets) {
    game::GameContext::Get().queueOffsets = {};
    // Nothing joins here: constructing the queue is enough to fill the offsets just cleared,
    // scaled to the step of 16.
    BuildingQueue queue(2, 0.0f, 0.0f, 16.0f, 16.0f, 1);
    EXPECT_EQ(game::GameContext::Get().queueOffsets[0][0], -16.0f);
    EXPECT_EQ(game::GameContext::Get().queueOffsets[1][7], 32.0f);
}

// A good record. The guests are deliberately out of numerical order, so sorting them would show,
// and the tail and points hold values that Load must not take over.
nlohmann::json SavedQueue() {
    return nlohmann::json::parse(R"({"owner": 44, "max_length": 4, "serve_point": {"x": 1024, "y": 2048},
        "direction": {"x": 16, "y": 16}, "guests": [7, 5, 9], "commodities": [2, 0, 1],
        "tail": {"x": 1, "y": 2}, "points": []})");
}

TEST_F(BuildingQueueTest, LoadingKeepsTheGuestsInOrderAndLaysOutItsOwnLength) {
    LayPath({1024.0f, 2048.0f}, {16.0f, 16.0f}, 8);
    // Starts with another owner, length, serve point and direction than the record, so each
    // checked field has to come from Load.
    BuildingQueue queue(2, 0.0f, 0.0f, -16.0f, 16.0f, 1);
    const QueuePoint tail = queue.tail();
    std::string error;
    ASSERT_TRUE(queue.Load(SavedQueue(), error)) << error;
    EXPECT_EQ(queue.owner(), 44);
    EXPECT_EQ(queue.max_length(), 4u);
    EXPECT_THAT(queue.guests(), ElementsAre(7, 5, 9));
    EXPECT_THAT(queue.commodities(), ElementsAre(2, 0, 1));
    EXPECT_EQ(queue.serve_point(), (QueuePoint{1024.0f, 2048.0f}));
    EXPECT_EQ(queue.tail(), tail);  // the save reader's to set
    // The record's empty list is ignored and the points are laid out anew: length 4 gives 5, the
    // last at 1024 + 5 * 16 = 1104 and 2048 + 5 * 16 = 2128.
    ASSERT_EQ(queue.points().size(), 5u);
    EXPECT_EQ(queue.points()[4], (QueuePoint{1104.0f, 2128.0f}));
    // The loaded queue serves on without going past its points.
    std::int32_t guest = 0, commodity = 0;
    // The fourth guest fills the queue and takes the last of the 5 points.
    EXPECT_TRUE(queue.Enqueue(3, 3, true));
    EXPECT_EQ(queue.tail(), (QueuePoint{1104.0f, 2128.0f}));
    EXPECT_TRUE(queue.Dequeue(guest, commodity));
    EXPECT_EQ(guest, 7);

    nlohmann::json free_queue = SavedQueue();
    // A long queue has no points, so loading must also drop the 5 laid out before.
    free_queue["max_length"] = 30;
    ASSERT_TRUE(queue.Load(free_queue, error)) << error;
    EXPECT_TRUE(queue.points().empty());
}

TEST_F(BuildingQueueTest, DamagedSavedQueuesAreRefusedAndChangeNothing) {
    struct Case {
        const char* what;
        const char* record;  // null: the good record with `edit` applied
        const char* key;
        const char* value;
        // An empty text stands for a message checked by its start alone.
        const char* error;
    };
    // The last three are well-formed records that contradict themselves: the two lists must be
    // equally long and fit within max_length.
    const Case cases[] = {
        {"not an object", "[1, 2]", nullptr, nullptr, "building queue.section is not an object"},
        {"truncated", nullptr, nullptr, nullptr, ""},
        {"guests not a list", nullptr, "guests", "7", "building queue.guests: not a list"},
        {"guest not a number", nullptr, "guests", R"([7, "x", 9])", "building queue.guests: not an integer"},
        {"fractional commodity", nullptr, "commodities", "[2, 0.5, 1]", "building queue.commodities: not an integer"},
        {"owner a text", nullptr, "owner", R"("me")", ""},
        {"serve point a text", nullptr, "serve_point", R"({"x": "left", "y": 3})", "building queue.serve_point.x: not a float"},
        {"lists differ", nullptr, "commodities", "[2, 0]", "building queue: 3 guests, 2 commodities for max_length 4"},
        {"too many guests", nullptr, "max_length", "2", "building queue: 3 guests, 3 commodities for max_length 2"},
        {"no room at all", nullptr, "max_length", "0", "building queue: 3 guests, 3 commodities for max_length 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildingQueue queue(3, 10.0f, 20.0f, 16.0f, -16.0f, 6);
        // One guest is already queued, so a Load that cleared or half filled the lists before
        // refusing would be caught.
        queue.Enqueue(1, 1, false);
        nlohmann::json record;
        if (c.record != nullptr) {
            record = nlohmann::json::parse(c.record);
        } else if (std::string(c.what) == "truncated") {
            const std::string text = SavedQueue().dump();
            EXPECT_FALSE(nlohmann::json::accept(text.substr(0, text.size() / 2)));
            // With exceptions turned off the parser returns a discarded value for the broken text,
            // and Load must refuse that as well.
            record = nlohmann::json::parse(text.substr(0, text.size() / 2), nullptr, false);
        } else {
            record = SavedQueue();
            record[c.key] = nlohmann::json::parse(c.value);
        }
        std::string error;
        EXPECT_FALSE(queue.Load(record, error));
        if (*c.error != '\0') {
            EXPECT_EQ(error, c.error);
        } else {
            EXPECT_THAT(error, ::testing::StartsWith("building queue."));
        }
        // All of this is the state from construction and the one Enqueue, including the 4 points
        // of length 3.
        EXPECT_EQ(queue.owner(), 6);
        EXPECT_EQ(queue.max_length(), 3u);
        EXPECT_THAT(queue.guests(), ElementsAre(1));
        EXPECT_EQ(queue.serve_point(), (QueuePoint{10.0f, 20.0f}));
        EXPECT_EQ(queue.points().size(), 4u);
    }
}

}  // namespace
}  // namespace tdm::building
