// The wait and build-tree bots: against the python transcription (bots.py)
// over the seeded cases of bot_cases.py (fit bitmaps as the placement
// answers), and their edge cases: the one speed request, equal cash, the
// 100-tick retry while the next type is placed, the search centre, a type
// that fits nowhere, an instance under construction.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "context/commands/CommandText.h"
#include "headless/bot/BotFiles.h"
#include "headless/bot/BuildTreeBot.h"
#include "headless/bot/WaitBot.h"
#include "headless/bot/WorldSnapshot.h"
#include "headless/fakes/FakeQueries.h"

namespace tdm::bot {
namespace {

using testing::FakeQueries;

// Joins the commands with " | " in the order they were issued, so a comparison pins their number
// and order as well as their content. An empty list gives "", which the tests below use to assert
// that a bot issued nothing.
std::string Texts(const std::vector<game::GameCommand>& commands) {
    std::string out;
    for (const game::GameCommand& command : commands) {
        out += (out.empty() ? "" : " | ") + game::FormatCommand(command);
    }
    return out;
}

// Width and height come from the case, not from the snapshot entry, so that they match the
// FakeQueries grid the fit bitmaps were set on. The json is const and operator[] cannot add a
// missing key here, so every key read below has to be present in the case.
WorldSnapshot SnapshotOf(const nlohmann::json& s, std::int32_t width, std::int32_t height) {
    WorldSnapshot snapshot;
    snapshot.tick = s["tick"].get<std::uint32_t>();
    snapshot.speedLevel = s["speed"].get<std::int32_t>();
    snapshot.cash = s["cash"].get<float>();
    snapshot.gridWidth = width;
    snapshot.gridHeight = height;
    for (const auto& t : s["types"]) {
        BuildingTypeInfo type;
        type.key = t["key"].get<std::string>();
        type.cost = t["cost"].get<std::int32_t>();
        type.allowed = t["allowed"].get<bool>();
        type.lockedByTree = t["locked"].get<bool>();
        type.instances = t["instances"].get<std::int32_t>();
        snapshot.buildingTypes.push_back(type);
    }
    // Only the tile is filled in, which is what the mean taken by SearchCentre needs; the
    // remaining fields keep their defaults.
    for (const auto& b : s["buildings"]) {
        BuildingInfo building;
        building.column = b["column"].get<std::int32_t>();
        building.row = b["row"].get<std::int32_t>();
        snapshot.buildings.push_back(building);
    }
    return snapshot;
}

// Each snapshot adds two lines, the wait bot's first and the build-tree bot's second. The expected
// file is compared by position, so changing this order or the line format breaks every comparison
// after it.
TEST(BotTranscription, BothBotsIssueTheTranscriptionsCommandsOverTheSeededCases) {
    std::ifstream cases_file(TDM_BOT_CASES);
    // Stops with the path when the file cannot be opened; otherwise parse would throw on the empty
    // input and hide the cause.
    ASSERT_TRUE(cases_file) << TDM_BOT_CASES;
    const nlohmann::json cases = nlohmann::json::parse(cases_file);
    std::ifstream expected_file(TDM_BOT_EXPECTED);
    ASSERT_TRUE(expected_file) << TDM_BOT_EXPECTED;
    std::vector<std::string> expected;
    // getline drops the line feed, so one at the end of the file adds no empty last entry.
    for (std::string line; std::getline(expected_file, line);) expected.push_back(line);

    std::vector<std::string> actual;
    std::size_t placements = 0;
    for (const auto& c : cases) {
        const auto width = c["width"].get<std::int32_t>();
        const auto height = c["height"].get<std::int32_t>();
        // The queries and both bots live for the whole case. The build-tree bot remembers its
        // speed request and its recent placements between calls, so a new bot for each snapshot
        // would issue other commands.
        FakeQueries queries(width, height);
        for (const auto& [key, bitmap] : c["fits"].items()) queries.SetFits(key, bitmap.get<std::string>());
        WaitBot wait;
        BuildTreeBot tree;
        const std::string name = c["name"].get<std::string>();
        for (const auto& s : c["snapshots"]) {
            const WorldSnapshot snapshot = SnapshotOf(s, width, height);
            std::vector<game::GameCommand> commands;
            wait.Act(snapshot, queries, commands);
            actual.push_back(name + " wait @" + std::to_string(snapshot.tick) + " " + Texts(commands));
            // Act appends to the vector, so without this the build-tree line would repeat the wait
            // bot's commands.
            commands.clear();
            tree.Act(snapshot, queries, commands);
            for (const auto& command : commands)
                placements += std::holds_alternative<game::commands::PlaceBuilding>(command);
            actual.push_back(name + " build-tree @" + std::to_string(snapshot.tick) + " " + Texts(commands));
        }
    }
    // Keeps the comparison from passing on next to nothing: an empty case list and an empty
    // expected file would agree line for line.
    ASSERT_GT(cases.size(), 300u);
    EXPECT_GT(placements, 100u);  // the cases do place buildings
    // Has to come before the loop, which indexes expected by the positions of actual.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        // Stops at the first difference, since the bots carry state and later lines of that case
        // would mostly differ as a consequence. The number counts from 1, as lines of the expected
        // file do.
        ASSERT_EQ(actual[i], expected[i]) << "line " << i + 1;
    }
}

// Sets just what a type needs to be placed; the tests change single fields afterwards to make it
// ineligible.
BuildingTypeInfo Type(const std::string& key, std::int32_t cost) {
    BuildingTypeInfo type;
    type.key = key;
    type.cost = cost;
    type.allowed = true;
    return type;
}

// Level 2 draws no speed request from the bots, so the expected texts hold placements alone. The 9
// x 9 grid has its centre at 9 / 2 = 4 on both axes, hence the x=4 y=4 in the expectations.
WorldSnapshot Island(std::uint32_t tick, float cash, std::vector<BuildingTypeInfo> types) {
    WorldSnapshot snapshot;
    snapshot.tick = tick;
    snapshot.cash = cash;
    snapshot.speedLevel = 2;
    snapshot.gridWidth = 9;
    snapshot.gridHeight = 9;
    snapshot.buildingTypes = std::move(types);
    return snapshot;
}

// One bot serves all the rows on purpose: it asks in the first row and again in the second, so the
// wait bot keeps no "already asked" flag, unlike the build-tree bot. What holds it back is the
// tick and the current level.
TEST(WaitBotTest, AsksForTheFastestSpeedOnlyAtTickZeroAndOnlyWhenSlower) {
    FakeQueries queries(1, 1);
    WaitBot bot;
    struct Case {
        std::uint32_t tick;
        std::int32_t speed;
        const char* commands;
    };
    for (const Case& c : {Case{0, 0, "set-game-speed level=2"}, Case{0, 1, "set-game-speed level=2"},
                          Case{0, 2, ""}, Case{25, 0, ""}, Case{50, 1, ""}}) {
        WorldSnapshot snapshot;
        snapshot.tick = c.tick;
        snapshot.speedLevel = c.speed;
        std::vector<game::GameCommand> commands;
        bot.Act(snapshot, queries, commands);
        EXPECT_EQ(Texts(commands), c.commands) << c.tick << " " << c.speed;
    }
    EXPECT_EQ(bot.Period(), 25u);
}

TEST(BuildTreeBotTest, SpeedIsAskedOnceAndOnlyWhenTheFirstCallWasSlower) {
    FakeQueries queries(9, 9);
    BuildTreeBot slow_first;
    std::vector<game::GameCommand> commands;
    WorldSnapshot snapshot = Island(0, 0.0f, {});
    snapshot.speedLevel = 0;
    slow_first.Act(snapshot, queries, commands);
    // The vector is not cleared between the two calls, so a repeated request would show up as a
    // second command after " | ".
    slow_first.Act(snapshot, queries, commands);
    EXPECT_EQ(Texts(commands), "set-game-speed level=2");

    // Fast at the first call: the flag stays clear, so a later drop is answered once.
    BuildTreeBot fast_first;
    commands.clear();
    snapshot.speedLevel = 2;
    fast_first.Act(snapshot, queries, commands);
    snapshot.speedLevel = 1;
    fast_first.Act(snapshot, queries, commands);
    fast_first.Act(snapshot, queries, commands);
    EXPECT_EQ(Texts(commands), "set-game-speed level=2");
}

TEST(BuildTreeBotTest, EligibilityCashRetryAndInstances) {
    FakeQueries queries(9, 9);
    // One character for each cell, 9 x 9 = 81; '1' means the type fits there and '0' that it does
    // not.
    queries.SetFits("a", std::string(81, '1'));
    queries.SetFits("b", std::string(81, '1'));
    queries.SetFits("nowhere", std::string(81, '0'));
    std::vector<game::GameCommand> commands;

    BuildTreeBot equal_cash;
    // Cash has to exceed the cost: 500 against 500 issues nothing, 500.5 does. The second call
    // comes only 25 ticks later with the same bot, so a type skipped for lack of cash does not
    // start the 100-tick wait.
    equal_cash.Act(Island(0, 500.0f, {Type("a", 500)}), queries, commands);
    EXPECT_EQ(Texts(commands), "");
    equal_cash.Act(Island(25, 500.5f, {Type("a", 500)}), queries, commands);
    EXPECT_EQ(Texts(commands), "place-building key=a x=4 y=4 dir=0");

    // A rejected placement (still no instance) comes back at the fourth call
    // after it; meanwhile the next type is placed, one a call.
    BuildTreeBot retry;
    std::vector<std::string> calls;
    // Six calls at ticks 0 to 125. The snapshots never show an instance, which is how a rejected
    // placement looks to the bot.
    for (std::uint32_t tick = 0; tick <= 125; tick += 25) {
        commands.clear();
        retry.Act(Island(tick, 1000.0f, {Type("nowhere", 1), Type("a", 10), Type("b", 10)}), queries,
                  commands);
        calls.push_back(Texts(commands));
    }
    // "a" goes out at tick 0 and is due again at 100; "b" goes out at 25 and is due at 125; at 50
    // and 75 both are waiting. "nowhere" is first in the list and affordable at cost 1, yet
    // finding no tile for it does not use up the call.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "place-building key=a x=4 y=4 dir=0", "place-building key=b x=4 y=4 dir=0", "", "",
                         "place-building key=a x=4 y=4 dir=0", "place-building key=b x=4 y=4 dir=0"}));

    // Under construction counts as an instance; locked and not allowed are skipped.
    BuildingTypeInfo building = Type("a", 10);
    building.instances = 1;
    BuildingTypeInfo locked = Type("b", 10);
    locked.lockedByTree = true;
    BuildingTypeInfo banned = Type("b", 10);
    banned.allowed = false;
    // A new bot, so no wait left by the earlier calls can be the reason for the silence. Cash and
    // fit bitmaps would allow all three types, which leaves the instance count and the two flags.
    BuildTreeBot skipping;
    commands.clear();
    skipping.Act(Island(0, 1000.0f, {building, locked, banned}), queries, commands);
    EXPECT_EQ(Texts(commands), "");
}

TEST(BuildTreeBotTest, SearchStartsAtTheGridCentreThenAtTheMeanOfTheBuildings) {
    WorldSnapshot snapshot = Island(0, 0.0f, {});
    snapshot.gridWidth = 7;
    snapshot.gridHeight = 4;
    // Integer halves of the grid: 7 / 2 = 3 and 4 / 2 = 2.
    EXPECT_EQ(SearchCentre(snapshot).column, 3);
    EXPECT_EQ(SearchCentre(snapshot).row, 2);
    snapshot.buildings.resize(3);
    snapshot.buildings[0].column = -4;
    snapshot.buildings[1].column = 0;
    snapshot.buildings[2].column = 0;  // -4 / 3 truncates to -1
    snapshot.buildings[0].row = 5;
    snapshot.buildings[1].row = 5;
    snapshot.buildings[2].row = 6;  // 16 / 3 = 5
    // Rounding down would give -2 instead. The result also shows that a mean outside the grid is
    // returned as it is, not clamped.
    EXPECT_EQ(SearchCentre(snapshot).column, -1);
    EXPECT_EQ(SearchCentre(snapshot).row, 5);
}

TEST(BuildTreeBotTest, RingOrderVisitsFullEdgeRowsAndTheTwoSideColumnsBetween) {
    FakeQueries queries(5, 5);
    // With no cell fitting, the search has to run through the whole grid, and queries.asked
    // records the order it took.
    queries.SetFits("k", std::string(25, '0'));
    WorldSnapshot snapshot = Island(0, 0.0f, {});
    snapshot.gridWidth = 5;
    snapshot.gridHeight = 5;
    EXPECT_FALSE(FindBuildingTile(snapshot, queries, "k").has_value());
    std::vector<std::pair<std::int32_t, std::int32_t>> order;
    for (const auto& [key, column, row, rotation] : queries.asked) {
        EXPECT_EQ(rotation, 0);
        order.emplace_back(column, row);
    }
    ASSERT_EQ(order.size(), 25u);  // cells off the grid are never asked about
    // The centre 5 / 2 = 2, then the eight cells at distance 1: row 1 in full, the two sides of
    // row 2, row 3 in full. The last two entries open the ring at distance 2.
    const std::vector<std::pair<std::int32_t, std::int32_t>> first_rings{
        {2, 2}, {1, 1}, {2, 1}, {3, 1}, {1, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}, {0, 0}, {1, 0}};
    // Taking eleven entries relies on the size check above, which ends the test when fewer were
    // asked.
    EXPECT_EQ(std::vector(order.begin(), order.begin() + 11), first_rings);
}

}  // namespace
}  // namespace tdm::bot
