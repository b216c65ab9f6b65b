// The bots' view of the world: the snapshot without a world, the snapshot of
// the seeded dump world against the world's own lists (day, clock, cash,
// guests by gender, staff counts and ids by class, building ids in order,
// grid size, objectives cut to four), the instance counts, the live
// placement queries' edge cases as one table, the hourly samples and the
// variety-drop keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "headless/bot/BotDiagnostics.h"
#include "headless/bot/BotRun.h"
#include "headless/bot/LiveQueries.h"
#include "headless/bot/WorldSnapshot.h"
#include "headless/dump/WorldDump.h"
#include "headless/support/DumpWorld.h"

namespace tdm::bot {
namespace {

// These tests check that TakeWorldSnapshot copies the world held in GameContext into plain values,
// and that the live queries and the hourly sample answer from that same world. The plain tests
// work on hand-made data or need the context to hold no world; the LiveWorldTest cases each run on
// their own DumpWorld. Expected values are gathered by walking the world's lists or decoding the
// text dump, so snapshot and world are read by separate paths. No tick may run between taking a
// snapshot and comparing it, or the two describe different moments.
TEST(WorldSnapshotTest, WithoutAWorldOnlyTheTickIsSet) {
    ASSERT_EQ(game::GameContext::Get().world, nullptr);
    const WorldSnapshot snapshot = TakeWorldSnapshot(77);
    EXPECT_EQ(snapshot.tick, 77u);
    EXPECT_EQ(snapshot.day, 0);
    EXPECT_EQ(snapshot.cash, 0.0f);
    EXPECT_EQ(snapshot.gridWidth, 0);
    EXPECT_TRUE(snapshot.buildings.empty());
    EXPECT_TRUE(snapshot.buildingTypes.empty());
    EXPECT_TRUE(snapshot.sceneryKeys.empty());
    EXPECT_EQ(snapshot.staffCounts, (std::array<std::int32_t, kStaffClassCount>{}));

    // Both calls must return the same object, and it can be asked before a world exists:
    // placements are then refused and the beach area is -1.
    Queries& live = GetLiveQueries();
    EXPECT_EQ(&live, &GetLiveQueries());
    EXPECT_FALSE(live.CanPlaceBuilding("building_99", 1, 1, 0));
    EXPECT_FALSE(live.CanPlaceScenery("scenery_99", 1, 1, 0));
    EXPECT_EQ(live.BeachAreaOfCell(1, 1), -1);
}

TEST(WorldSnapshotTest, InstancesCountEveryBuildingAndFinishedOnlyThoseWithoutJobs) {
    // Filled in by hand, as the counting reads only the snapshot's own lists and needs no world.
    WorldSnapshot snapshot;
    snapshot.buildingTypes.resize(3);
    snapshot.buildingTypes[0].key = "hotel";
    snapshot.buildingTypes[1].key = "Hotel";  // exact comparison
    snapshot.buildingTypes[2].key = "bar";
    const auto building = [](const char* key, bool build, bool demolish) {
        BuildingInfo info;
        info.key = key;
        info.hasBuildJob = build;
        info.hasDemolishJob = demolish;
        return info;
    };
    snapshot.buildings = {building("hotel", false, false), building("hotel", true, false),
                          building("hotel", false, true), building("bar", true, false)};
    // The key "hotel" matches three buildings, but one has a build job and another a demolish job,
    // so instances is 3 and finished 1. The lone bar is still being built: 1 and 0.
    CountBuildingInstances(snapshot);
    EXPECT_EQ(snapshot.buildingTypes[0].instances, 3);
    EXPECT_EQ(snapshot.buildingTypes[0].finished, 1);
    EXPECT_EQ(snapshot.buildingTypes[1].instances, 0);
    EXPECT_EQ(snapshot.buildingTypes[2].instances, 1);
    EXPECT_EQ(snapshot.buildingTypes[2].finished, 0);
    // Compared by address, since the lookup returns a pointer into buildingTypes; resizing that
    // vector would leave such a pointer dangling. A mere prefix such as "hote" finds nothing.
    EXPECT_EQ(snapshot.FindBuildingType("hotel"), &snapshot.buildingTypes[0]);
    EXPECT_EQ(snapshot.FindBuildingType("Hotel"), &snapshot.buildingTypes[1]);
    EXPECT_EQ(snapshot.FindBuildingType("hote"), nullptr);
}

// The 32 bits of a dump record "<section>\t<field>\t<kind>\t<8 hex digits>"
// (little-endian bytes), read from the dump text.
std::uint32_t DumpWord(const std::string& dump, const std::string& section, const std::string& field) {
    // The tab after the field name keeps a field from matching a longer one that starts with the
    // same letters.
    const std::string head = section + "\t" + field + "\t";
    // The leading newline ties the match to the start of a line, so a record on the very first
    // line of the dump would not be found.
    const std::size_t at = dump.find("\n" + head);
    EXPECT_NE(at, std::string::npos) << head;
    // EXPECT_NE records the failure but lets the function go on, so it must return here before
    // npos is used as an offset.
    if (at == std::string::npos) return 0;
    // The match starts at the newline, so at + 1 + head.size() is the first character of the kind;
    // the next tab ends the kind and the digits follow it.
    const std::size_t hex = dump.find('\t', at + 1 + head.size()) + 1;
    std::uint32_t word = 0;
    // Takes the last pair of digits first, because the lowest byte is written first: "0000c03f" is
    // read as 3f, c0, 00, 00 and gives 0x3fc00000, the bits of 1.5f.
    for (int byte = 3; byte >= 0; --byte) {
        word =
            (word << 8) | static_cast<std::uint32_t>(std::stoul(dump.substr(hex + 2 * byte, 2), nullptr, 16));
    }
    return word;
}

// GoogleTest builds a new fixture object for each test, so a test may change the clock, the cash
// or the objectives without touching the next one.
class LiveWorldTest : public ::testing::Test {
protected:
    headless::testing::DumpWorld world_;
};

TEST_F(LiveWorldTest, SnapshotCopiesTheWorld) {
    world::World& w = world_.world();
    // Four different values, so a swapped or repeated entry would show. They must be set before
    // the snapshot is taken, which is a copy.
    w.objective_status = {3, 4, 5, 6};
    const WorldSnapshot s = TakeWorldSnapshot(5);
    EXPECT_EQ(s.tick, 5u);
    // The values the world dump holds for the same tick.
    headless::WorldDump dump;
    std::string error;
    ASSERT_TRUE(headless::BuildWorldDump(w, world_.Draws(), dump, error)) << error;
    // Integers and floats alike are compared as 32-bit words, so a float has to agree to the last
    // bit and not just when rounded for print.
    EXPECT_EQ(static_cast<std::uint32_t>(s.day), DumpWord(dump.text, "World", "game_day"));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(s.hour), DumpWord(dump.text, "World", "day_time"));
    EXPECT_EQ(static_cast<std::uint32_t>(s.guests), DumpWord(dump.text, "World", "guests"));
    EXPECT_EQ(static_cast<std::uint32_t>(s.speedLevel), DumpWord(dump.text, "World", "speed_level"));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(s.cash), DumpWord(dump.text, "Player", "Cash"));
    EXPECT_EQ(s.day, w.clock.game_day);
    EXPECT_EQ(s.hour, w.clock.day_time);
    EXPECT_EQ(s.cash, w.player()->cash);
    // Level 2 is what DumpWorld sets before it ticks the clock.
    EXPECT_EQ(s.speedLevel, 2);
    EXPECT_EQ(s.gridWidth, 128);
    EXPECT_EQ(s.gridHeight, 128);
    // s1 has five objectives: four are kept.
    EXPECT_EQ(s.objectiveCount, 4);
    EXPECT_EQ(s.objectiveStatus, (std::array<std::int32_t, 4>{3, 4, 5, 6}));
    // The guests the guest class made, by their type's gender.
    std::int32_t male = 0;
    std::int32_t female = 0;
    for (const object::Base* o : world_.objects().guests()) {
        const guest::Guest* g = guest::AsGuest(o);
        // Guests without a link0 are left out of both counts. Gender 1 counts as female and every
        // other value as male.
        if (g != nullptr && g->link0 != nullptr) (g->Type().gender == 1 ? female : male) += 1;
    }
    EXPECT_EQ(s.maleGuests, male);
    EXPECT_EQ(s.femaleGuests, female);
    // Without this, a world with no counted guests would pass the two comparisons above as 0
    // equals 0.
    EXPECT_GT(male + female, 0);

    std::vector<std::int32_t> building_ids;
    for (const BuildingInfo& b : s.buildings) building_ids.push_back(b.id);
    std::vector<std::int32_t> expected_buildings;
    for (const object::Base* b : world_.objects().buildings()) expected_buildings.push_back(b->id);
    // Comparing whole vectors checks the order as well as the ids.
    EXPECT_EQ(building_ids, expected_buildings);
    const auto bar = std::find_if(s.buildings.begin(), s.buildings.end(),
                                  [&](const BuildingInfo& b) { return b.id == world_.bar->id; });
    // Has to be an ASSERT, as the lines below dereference the iterator.
    ASSERT_NE(bar, s.buildings.end());
    EXPECT_EQ(bar->key, "bar");
    EXPECT_EQ(bar->prices.size(), bar->referencePrices.size());
    EXPECT_LE(bar->prices.size(), kSnapshotSlotLimit);

    // Staff by class, in the order of the list of other objects.
    for (std::size_t c = 0; c < kStaffClassCount; ++c) {
        std::vector<std::int32_t> ids;
        for (const object::Base* o : world_.objects().others()) {
            if (o->type == kSnapshotStaffClasses[c]) ids.push_back(o->id);
        }
        EXPECT_EQ(s.staffIds[c], ids) << "class " << int(kSnapshotStaffClasses[c]);
        EXPECT_EQ(s.staffCounts[c], static_cast<std::int32_t>(ids.size()));
        // DumpWorld hires a member of each kind; an empty list here would make the two checks
        // above hold trivially.
        EXPECT_FALSE(ids.empty()) << "the dump world has every staff kind";
    }
    // One type per available entry, in the world's order.
    ASSERT_EQ(s.buildingTypes.size(), static_cast<std::size_t>(w.available_building_count));
    const content::WorldParams& params = *content::WorldParams::Get();
    for (std::size_t i = 0; i < s.buildingTypes.size(); ++i) {
        EXPECT_EQ(s.buildingTypes[i].key,
                  params.buildings[static_cast<std::size_t>(w.available_buildings[i])].key);
    }
    // Scenery and path keys share one limit, so it is their sum that is bounded.
    EXPECT_LE(s.sceneryKeys.size() + s.pathKeys.size(), kSnapshotSceneryLimit);
    EXPECT_LE(s.beerKeys.size(), kSnapshotBeerLimit);

    // A copy: later changes of the world leave it alone.
    const float cash = s.cash;
    w.player()->cash += 1000.0f;
    EXPECT_EQ(s.cash, cash);
}

TEST_F(LiveWorldTest, LivePlacementQueriesAndTheirEdgeCases) {
    Queries& live = GetLiveQueries();
    const WorldSnapshot s = TakeWorldSnapshot(0);
    // A catalogue building and a tile where it fits, found by the live
    // answer itself.
    std::string key;
    std::int32_t column = -1;
    std::int32_t row = -1;
    for (const content::BuildingDefinition& entry : content::WorldParams::Get()->buildings) {
        // Only even tiles at rotation 0 are tried, to shorten the search. The break leaves just
        // the inner loop; the column < 0 condition then ends this one, and the check after it ends
        // the walk over the catalogue.
        for (std::int32_t y = 0; y < s.gridHeight && column < 0; y += 2) {
            for (std::int32_t x = 0; x < s.gridWidth; x += 2) {
                if (live.CanPlaceBuilding(entry.key, x, y, 0)) {
                    key = entry.key;
                    column = x;
                    row = y;
                    break;
                }
            }
        }
        if (column >= 0) break;
    }
    ASSERT_GE(column, 0) << "no building fits anywhere";
    std::string upper = key;
    // Subtracting 32 turns an ASCII small letter into its capital: 'a' is 97 and 'A' 65. The live
    // query has to accept this spelling, while FindBuildingType tells "hotel" from "Hotel".
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
    // The answer is already worked out when the table is built; the text only names the case in a
    // failure.
    struct Case {
        const char* what;
        bool got;
        bool expected;
    };
    // The stand-by name avoids indexing an empty list; the check after the table still fails the
    // test if there are no path keys.
    const std::string path = s.pathKeys.empty() ? std::string("no_path") : s.pathKeys[0];
    // Each building case after the first changes one argument of the placement known to fit, so a
    // refusal can only come from that argument. With no scenery keys the || yields true, which
    // fails the case instead of reading an empty vector.
    const Case cases[] = {
        {"fits", live.CanPlaceBuilding(key, column, row, 0), true},
        {"upper-case key", live.CanPlaceBuilding(upper, column, row, 0), true},
        {"rotation 4", live.CanPlaceBuilding(key, column, row, 4), false},
        {"rotation -1", live.CanPlaceBuilding(key, column, row, -1), false},
        {"column = width", live.CanPlaceBuilding(key, s.gridWidth, row, 0), false},
        {"row -1", live.CanPlaceBuilding(key, column, -1, 0), false},
        {"unknown key", live.CanPlaceBuilding("no_such_building", column, row, 0), false},
        {"path as scenery", live.CanPlaceScenery(path, column, row, 0), false},
        {"scenery direction 8",
         s.sceneryKeys.empty() || live.CanPlaceScenery(s.sceneryKeys[0], column, row, 8), false},
        {"scenery off the grid", s.sceneryKeys.empty() || live.CanPlaceScenery(s.sceneryKeys[0], -1, 0, 0),
         false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
    EXPECT_FALSE(s.pathKeys.empty());
    EXPECT_EQ(live.BeachAreaOfCell(-1, 0), -1);
    EXPECT_EQ(live.BeachAreaOfCell(0, s.gridHeight), -1);
    // Tile 64, 64 lies inside the 128 by 128 grid but need not belong to a beach, so -1 is
    // accepted too.
    EXPECT_GE(live.BeachAreaOfCell(64, 64), -1);
}

TEST_F(LiveWorldTest, OneSampleLinePerGameHourAndNoneWithoutAWorld) {
    world::World& w = world_.world();
    HourSample state;
    // Counts the newlines printed by one call. The state is captured by reference, so each call
    // sees the hour the previous one left.
    const auto lines = [&](std::uint32_t tick) {
        ::testing::internal::CaptureStdout();
        PrintHourlySample(tick, state);
        const std::string out = ::testing::internal::GetCapturedStdout();
        return static_cast<int>(std::count(out.begin(), out.end(), '\n'));
    };
    EXPECT_EQ(lines(0), 1);  // the first call prints
    EXPECT_EQ(state.hour, static_cast<std::int32_t>(w.clock.day_time));
    EXPECT_EQ(lines(1), 0);    // the same hour
    w.clock.day_time += 3.5f;  // a jump of several hours: one line
    EXPECT_EQ(lines(2), 1);
    EXPECT_EQ(lines(3), 0);
    game::GameContext& context = game::GameContext::Get();
    world::World* held = context.world;
    // The clock moves on while the context has no world. Call 4 must print nothing and must not
    // use up the new hour either, or call 5 would stay silent.
    context.world = nullptr;
    w.clock.day_time += 1.0f;
    EXPECT_EQ(lines(4), 0);
    context.world = held;
    EXPECT_EQ(lines(5), 1);
}

TEST(BotDiagnosticsTest, VarietyDropKeys) {
    struct Case {
        std::int32_t desire;
        const char* building;
        bool crowd;
        const char* thought;
        const char* key;
    };
    // A key is the desire's name, "@", the building or "-", "/queue" when crowd is set, then ":"
    // and the thought's stem. Both 26 and -1 give NONE, and a null thought gives "?".
    const Case cases[] = {
        {0, "hotel", false, "GUEST_THOUGHT_FULL_2", "ACCOMDTN@hotel:GUEST_THOUGHT_FULL"},
        {25, "", true, "Too crowded", "SCARED@-/queue:Too crowded"},
        {26, "bar", false, "x", "NONE@bar:x"},
        {-1, "", false, nullptr, "NONE@-:?"},
        {8, "kiosk", true, "12_3__", "SNACKS@kiosk/queue:"},
        {14, "toilet", false, "a1b_2", "RELIEF@toilet:a1b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VarietyDropKey(c.desire, c.building, c.crowd, c.thought), c.key);
    }
    // The stem loses its whole tail of digits and underscores, not just one number. Those further
    // in stay, as in "a1b_2" above, which gives "a1b"; a text made only of them ends up empty.
    EXPECT_EQ(ThoughtStem("FULL_01_"), "FULL");
    EXPECT_EQ(ThoughtStem(""), "");
}

}  // namespace
}  // namespace tdm::bot
