// The chaos bot: against the python transcription (chaos_bot.py) over the
// seeded snapshot sequences of chaos_cases.py (seeds 1-50, 2,000 snapshots,
// fit bitmaps as the placement answers), and the edge cases of its random
// stream and pickers: the seed constant, a free RandomBelow(0), an empty
// world, a zero grid, no building types, a paused world, the burst.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "context/commands/CommandText.h"
#include "headless/bot/WorldSnapshot.h"
#include "headless/chaos/ChaosBot.h"
#include "headless/fakes/FakeQueries.h"

namespace tdm::chaos {
namespace {

using bot::testing::FakeQueries;

// The text form makes a mismatch readable and pins the order of the commands within one call,
// which follows the order of the random draws.
std::string Texts(const std::vector<game::GameCommand>& commands) {
    std::string out;
    for (const game::GameCommand& command : commands) {
        out += (out.empty() ? "" : " | ") + game::FormatCommand(command);
    }
    return out;
}

std::vector<std::string> Strings(const nlohmann::json& list) {
    return list.get<std::vector<std::string>>();
}

// Types are bare keys in these cases, so cost, flags and instances stay at their defaults, as do
// cash and speed, which the cases do not carry.
bot::WorldSnapshot SnapshotOf(const nlohmann::json& s, std::int32_t width, std::int32_t height) {
    bot::WorldSnapshot snapshot;
    snapshot.tick = s["tick"].get<std::uint32_t>();
    snapshot.paused = s["paused"].get<bool>();
    snapshot.gridWidth = width;
    snapshot.gridHeight = height;
    for (const auto& key : s["types"]) {
        bot::BuildingTypeInfo type;
        type.key = key.get<std::string>();
        snapshot.buildingTypes.push_back(type);
    }
    for (const auto& b : s["buildings"]) {
        bot::BuildingInfo building;
        building.id = b["id"].get<std::int32_t>();
        building.column = b["column"].get<std::int32_t>();
        building.row = b["row"].get<std::int32_t>();
        snapshot.buildings.push_back(building);
    }
    // The position in the "staff" list is the staff class, so the case file needs one list for
    // each class, in the order of the staff class constants, even when it is empty.
    for (std::size_t i = 0; i < bot::kStaffClassCount; ++i) {
        snapshot.staffIds[i] = s["staff"][i].get<std::vector<std::int32_t>>();
    }
    snapshot.sceneryKeys = Strings(s["scenery"]);
    snapshot.pathKeys = Strings(s["paths"]);
    snapshot.beerKeys = Strings(s["beers"]);
    snapshot.eventKeys = Strings(s["events"]);
    return snapshot;
}

// The random stream and the remembered ids carry over from one snapshot to the next. One draw too
// many or too few therefore shifts the commands that follow, and the first differing line is the
// one to look at.
TEST(ChaosBotTranscription, TheBotIssuesTheTranscriptionsCommandsForSeedsOneToFifty) {
    std::ifstream cases_file(TDM_CHAOS_CASES);
    ASSERT_TRUE(cases_file) << TDM_CHAOS_CASES;
    const nlohmann::json cases = nlohmann::json::parse(cases_file);
    std::ifstream expected_file(TDM_CHAOS_EXPECTED);
    ASSERT_TRUE(expected_file) << TDM_CHAOS_EXPECTED;
    std::vector<std::string> expected;
    for (std::string line; std::getline(expected_file, line);) expected.push_back(line);

    std::vector<std::string> actual;
    std::set<std::size_t> kinds;
    std::size_t fitted = 0;
    for (const auto& c : cases) {
        const auto width = c["width"].get<std::int32_t>();
        const auto height = c["height"].get<std::int32_t>();
        FakeQueries queries(width, height);
        for (const auto& [key, bitmap] : c["fits"].items()) queries.SetFits(key, bitmap.get<std::string>());
        const auto seed = c["seed"].get<std::uint32_t>();
        // One bot for each case, made outside the snapshot loop; making it inside would restart
        // the stream at the seed for every snapshot.
        ChaosBot bot(seed);
        for (const auto& s : c["snapshots"]) {
            const bot::WorldSnapshot snapshot = SnapshotOf(s, width, height);
            std::vector<game::GameCommand> commands;
            bot.Act(snapshot, queries, commands);
            for (const auto& command : commands) {
                // The variant index identifies the kind of command; the set is compared with the
                // number of kinds after the loop, so a kind that never comes up fails the test.
                kinds.insert(command.index());
                const auto* place = std::get_if<game::commands::PlaceBuilding>(&command);
                // Asked after Act has returned, so this query cannot influence the commands being
                // counted.
                if (place != nullptr && queries.CanPlaceBuilding(place->key, place->x, place->y, place->dir)) {
                    ++fitted;
                }
            }
            actual.push_back("seed " + std::to_string(seed) + " @" + std::to_string(snapshot.tick) + " " +
                             Texts(commands));
        }
    }
    // Fixed sizes, 50 seeds and 2000 lines, so that a shortened case file cannot pass together
    // with an equally short expected file.
    ASSERT_EQ(cases.size(), 50u);
    ASSERT_EQ(actual.size(), 2000u);
    EXPECT_EQ(kinds.size(), game::kCommandKindCount) << "every command kind is made";
    EXPECT_GT(fitted, 0u) << "some placements come from a fitting try";
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        ASSERT_EQ(actual[i], expected[i]) << "line " << i + 1;
    }
}

TEST(ChaosBotTest, TheStreamStartsAtTheChaosConstantAndZeroCostsNoDraw) {
    ChaosBot one(1);
    EXPECT_EQ(one.RandomState(), 0x6368616F73000001ull);
    // The seed is combined by exclusive or: 0x73000000 ^ 0x01020304 = 0x72020304. An or would give
    // 0x73020304 and a sum 0x74020304; seed 1 alone could not tell the three apart.
    EXPECT_EQ(ChaosBot(0x01020304u).RandomState(), 0x6368616F72020304ull);
    // A bound of 0 returns 0 and leaves the state alone. Drawing here would shift every later
    // command made from the same seed.
    EXPECT_EQ(one.RandomBelow(0), 0u);
    EXPECT_EQ(one.RandomState(), 0x6368616F73000001ull);
    // The published SplitMix64 step: the state grows by the golden ratio.
    const std::uint64_t first = one.NextSplitMix64();
    // The sum passes 2^64 and wraps, which is well defined for unsigned values and part of the
    // generator.
    EXPECT_EQ(one.RandomState(), 0x6368616F73000001ull + 0x9E3779B97F4A7C15ull);
    // The mixing works on the state after the addition, not on the one before it.
    std::uint64_t z = 0x6368616F73000001ull + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    EXPECT_EQ(first, z ^ (z >> 31));
    // Both ends of RandomBetween are reached, and nothing beyond them.
    std::set<std::int32_t> seen;
    // 2000 draws over five values leave practically no chance of missing one, and the fixed seed
    // makes the outcome the same on every run.
    for (int i = 0; i < 2000; ++i) seen.insert(one.RandomBetween(-2, 2));
    EXPECT_EQ(seen, (std::set<std::int32_t>{-2, -1, 0, 1, 2}));
    // The whole 32-bit range wraps to a span of 0: no draw, the lower end.
    const std::uint64_t before = one.RandomState();
    // The lowest value is written as a subtraction because 2147483648 does not fit an int, so
    // negating it would not give an int constant.
    EXPECT_EQ(one.RandomBetween(-2147483647 - 1, 2147483647), -2147483647 - 1);
    EXPECT_EQ(one.RandomState(), before);
}

TEST(ChaosBotTest, AnEmptyWorldGetsOddIdsAndAZeroGridGetsTheOrigin) {
    const bot::WorldSnapshot empty;
    ChaosBot bot(9);
    // Ids that stand in when there is nothing to pick from. Staff ids come from this set alone,
    // building ids also from the range 0 to 4999.
    const std::set<std::int32_t> odd{0, -1, 2147483647, 123456};
    for (int i = 0; i < 200; ++i) {
        EXPECT_TRUE(odd.count(bot.PickStaffId(empty)) == 1);
        const std::int32_t any = bot.PickBuildingId(empty);
        EXPECT_TRUE(odd.count(any) == 1 || (any >= 0 && any < 5000)) << any;
    }
    // In-map tiles of a zero grid are (0, 0); edge tiles use the size 1.
    std::set<std::pair<std::int32_t, std::int32_t>> tiles;
    for (int i = 0; i < 500; ++i) {
        const ChaosTile tile = bot.PickTile(empty);
        // PickTile can also return tiles far from the map, which are left out here. The window is
        // one wider on each side than the values accepted below, so an edge tile off by one, at -1
        // or 2, is kept and fails.
        if (tile.x >= -1 && tile.x <= 2 && tile.y >= -1 && tile.y <= 2) tiles.insert({tile.x, tile.y});
    }
    for (const auto& [x, y] : tiles) {
        EXPECT_TRUE((x == 0 || x == 1) && (y == 0 || y == 1)) << x << "," << y;
    }
    // These three have to turn up; (1, 1) is accepted above but not demanded.
    EXPECT_TRUE(tiles.count({0, 0}) == 1 && tiles.count({1, 0}) == 1 && tiles.count({0, 1}) == 1);
}

TEST(ChaosBotTest, PlacementKeysWithoutTypesComeFromScenery) {
    bot::WorldSnapshot snapshot;
    snapshot.gridWidth = 8;
    snapshot.gridHeight = 8;
    snapshot.sceneryKeys = {"palm"};
    FakeQueries queries(8, 8);
    ChaosBot bot(3);
    std::set<std::string> keys;
    for (int i = 0; i < 300; ++i) {
        // std::get throws when the command is of another kind, so the loop also checks that the
        // requested action yields a placement. The set then shows both sources of keys: the
        // scenery list and a key that matches nothing in the snapshot.
        const auto command = bot.MakeChaosCommand(ChaosActionKind::kPlaceBuilding, snapshot, queries);
        keys.insert(std::get<game::commands::PlaceBuilding>(command).key);
    }
    EXPECT_EQ(keys, (std::set<std::string>{"palm", "NOSUCHKEY"}));
}

TEST(ChaosBotTest, APausedWorldIsResumedSixTimesInTenAndThePauseActionToggles) {
    bot::WorldSnapshot snapshot;
    snapshot.paused = true;
    FakeQueries queries(1, 1);
    ChaosBot bot(5);
    int resumed = 0;
    constexpr int kCalls = 2000;
    for (int i = 0; i < kCalls; ++i) {
        // The first draw decides the resume: a copy of the bot tells.
        ChaosBot probe = bot;
        // The copy has the same random state, so its first draw equals the first one Act makes,
        // while the bot's own stream does not move. This holds only as long as Act decides the
        // resume before any other draw.
        const bool resume = probe.RandomChance(60);
        std::vector<game::GameCommand> commands;
        bot.Act(snapshot, queries, commands);
        ASSERT_FALSE(commands.empty());
        if (resume) {
            const std::string first = game::FormatCommand(commands.front());
            EXPECT_TRUE(first == "resume-game" || first == "set-paused paused=0") << first;
        }
        // One to three random commands follow.
        const std::size_t random = commands.size() - (resume ? 1 : 0);
        // The resume command comes on top of the random ones, so a call gives one to four commands
        // in all.
        EXPECT_TRUE(random >= 1 && random <= 3) << commands.size();
        resumed += resume ? 1 : 0;
    }
    // Of 2000 calls about 1200 should resume; the bounds are 1100 and 1300, more than four
    // standard deviations (about 22 each) away.
    EXPECT_GT(resumed, kCalls * 55 / 100);
    EXPECT_LT(resumed, kCalls * 65 / 100);
    // The pause action sends the opposite of the snapshot's flag: 0 for a paused world, 1 for a
    // running one.
    EXPECT_EQ(game::FormatCommand(bot.MakeChaosCommand(ChaosActionKind::kPause, snapshot, queries)),
              "set-paused paused=0");
    snapshot.paused = false;
    EXPECT_EQ(game::FormatCommand(bot.MakeChaosCommand(ChaosActionKind::kPause, snapshot, queries)),
              "set-paused paused=1");
}

TEST(ChaosBotTest, TheSameSeedAndSnapshotsGiveTheSameCommandsAndIdsAreRemembered) {
    bot::WorldSnapshot snapshot;
    snapshot.gridWidth = 16;
    snapshot.gridHeight = 16;
    snapshot.buildings.resize(2);
    snapshot.buildings[0].id = 40;
    snapshot.buildings[1].id = 7;
    snapshot.staffIds[bot::kMechanics] = {12};
    FakeQueries queries(16, 16);
    ChaosBot a(77);
    ChaosBot b(77);
    ChaosBot c(78);
    std::string texts_a;
    std::string texts_b;
    std::string texts_c;
    for (int i = 0; i < 50; ++i) {
        std::vector<game::GameCommand> ca;
        std::vector<game::GameCommand> cb;
        std::vector<game::GameCommand> cc;
        a.Act(snapshot, queries, ca);
        b.Act(snapshot, queries, cb);
        c.Act(snapshot, queries, cc);
        texts_a += Texts(ca) + "\n";
        texts_b += Texts(cb) + "\n";
        texts_c += Texts(cc) + "\n";
        // Removed after the three bots have acted once, so each of them has already seen id 7.
        if (i == 0) snapshot.buildings.pop_back();  // id 7 is gone but stays known
    }
    EXPECT_EQ(texts_a, texts_b);
    EXPECT_NE(texts_a, texts_c);
    // Building and staff ids share one list, in ascending order and without repeats: 40 and 12
    // were seen in all 50 rounds and 40 came before 7 in the snapshot.
    EXPECT_EQ(a.KnownIds(), (std::vector<std::int32_t>{7, 12, 40}));
}

}  // namespace
}  // namespace tdm::chaos
