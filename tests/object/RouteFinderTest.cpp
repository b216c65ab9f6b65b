/*
 * Checks the route search against a separate script on random grids, then pins down its edge cases
 * by hand. The random tests fill a grid with tile words, pick ends that suit a mode, search, and
 * turn each result into text that can be compared. The fixture tests use a small map of half grass
 * and half shallow water with a fake clock, and cover what a route holds, when a search fails and
 * which tiles each kind allows. A finder works on the grid it was given, so tests may change tiles
 * between searches.
 */
#include "object/RouteFinder.h"

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "context/GameContext.h"
#include "object/Grid.h"
#include "object/TileFlags.h"
#include "object/WorldServices.h"
#include "support/TestSupport.h"

namespace tdm::object {
namespace {

using namespace tile_flags;

constexpr RouteMode kAllModes[] = {RouteMode::kLand, RouteMode::kLandOrBlocked, RouteMode::kSea,
                                   RouteMode::kPavement};

// The route kind whose tile test a mode uses.
std::int32_t ModeKind(RouteMode mode) {
    // Indexed by the mode's number, so the order must follow the enum. Kind 2, shallow water or
    // land, has no entry: a land search reaches it through its last argument.
    constexpr std::int32_t kinds[] = {1, 4, 3, 0};
    return kinds[static_cast<std::size_t>(mode)];
}

// A route as "none" or "route <kind> c,r c,r ...", the transcription's form.
std::string Describe(const std::unique_ptr<RouteHolder>& holder) {
    // A failed search has no holder, so this test must come before the route is read.
    if (holder == nullptr) {
        return "none";
    }
    std::string text = "route " + std::to_string(holder->route->type);
    for (const TileCoord& step : holder->route->steps) {
        text += " " + std::to_string(step.column) + "," + std::to_string(step.row);
    }
    return text;
}

// Tile words that the tests of all four modes tell apart, the open kinds of
// ground weighted up so that routes exist.
constexpr std::uint32_t kWords[] = {
    kGrassWord, kGrassWord, kGrassWord, kSandWord, kSandWord, kShallowWaterWord, kShallowWaterWord, kDeepSeaWord,
    kDeepSeaWord, kPath | kGrassWord, kPath | kGrassWord, kAroundBuilding, kBeach, kSand, kSandWord | kBlocked,
    kGrassWord | kBlocked, kGrassWord | kBuilding, kPath | kBlocked, kShallowWaterWord | kBuilding, kBorder,
    kBlocked, 0,
};

// Open ground of three kinds: each random grid is mostly of one, so that
// every mode finds routes on some grids.
constexpr std::uint32_t kLandGround[] = {kGrassWord, kSandWord, kPath | kGrassWord};
// Each of these words passes the sea test, as the pavement words below pass theirs; see the table
// in TileTestsByKindAndByModeSwitches.
constexpr std::uint32_t kSeaGround[] = {kShallowWaterWord, kDeepSeaWord, kShallowWater};
constexpr std::uint32_t kPavementGround[] = {kPath | kGrassWord, kSand, kAroundBuilding, kSandWord};

void FillRandomly(Grid& grid, std::mt19937& random, int theme) {
    std::uniform_int_distribution<std::size_t> any(0, std::size(kWords) - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    for (std::uint32_t row = 0; row < grid.height(); ++row) {
        for (std::uint32_t column = 0; column < grid.width(); ++column) {
            // Drawn for each tile even when the theme then replaces it. About 65 tiles in 100 get
            // the theme's ground and the rest keep this mixed word, which puts obstacles in the
            // way.
            std::uint32_t word = kWords[any(random)];
            if (percent(random) < 65) {
                switch (theme % 3) {
                    case 0:
                        word = kLandGround[random() % std::size(kLandGround)];
                        break;
                    case 1:
                        word = kSeaGround[random() % std::size(kSeaGround)];
                        break;
                    default:
                        word = kPavementGround[random() % std::size(kPavementGround)];
                        break;
                }
            }
            grid.CellAt(column, row).flags = word;
        }
    }
}

// A tile passing the mode's test when the grid has one (a few tries), else any tile.
TileCoord PickEnd(const Grid& grid, RouteMode mode, std::mt19937& random) {
    std::uniform_int_distribution<std::uint32_t> column(0, grid.width() - 1);
    std::uniform_int_distribution<std::uint32_t> row(0, grid.height() - 1);
    TileCoord tile{column(random), row(random)};
    // Draws again up to 50 times. The last draw is returned untested, so an end can still fail the
    // mode's test, and the search must then answer as the script does.
    for (int i = 0; i < 50 && !TileAllowedForKind(grid.CellAt(tile).flags, ModeKind(mode)); ++i) {
        tile = {column(random), row(random)};
    }
    return tile;
}

struct Query {
    RouteMode mode;
    TileCoord start;
    TileCoord stop;
};

// A world that only tells the time.
class FakeWorld : public WorldServices {
public:
    // Registers itself while it lives and leaves no services behind, so two of these must not
    // overlap.
    FakeWorld() { SetWorldServices(this); }
    ~FakeWorld() override { SetWorldServices(nullptr); }
    float GameTime() const override { return game_time; }
    float DeltaTime() const override { return 0.0f; }
    float DayTime() const override { return 0.0f; }
    bool Paused() const override { return false; }
    bool StartingUp() const override { return false; }
    bool ReceiveMessage(const Message&, const void*) override { return false; }
    float game_time = 0.0f;
};

TEST(RouteFinderTest, SameStepsAsThePlainTranscriptionOnRandomGridsInEveryMode) {
    // The fixed seed repeats the same run with a given standard library. The distributions may
    // give other numbers with another one, but the script reads the grids made here, so both sides
    // still see the same input.
    std::mt19937 random(1234);
    const struct {
        std::uint32_t width, height;
    } sizes[] = {{16, 16}, {32, 32}, {24, 40}, {40, 24}};
    std::ostringstream cases;
    std::vector<std::string> answers;
    int found[4] = {};
    for (int g = 0; g < 200; ++g) {
        const auto size = sizes[g % std::size(sizes)];
        Grid grid(size.width, size.height, 64);
        // Built before the grid is filled, so the search has to read the tile flags when it runs
        // and not when it is set up.
        RouteFinder finder(grid);
        // Dividing by 4 keeps one theme through all four sizes: grids 0 to 3 are land, 4 to 7 sea,
        // 8 to 11 pavement, then land again.
        FillRandomly(grid, random, g / 4);
        cases << "grid " << size.width << " " << size.height << " 64\n" << std::hex;
        for (std::uint32_t row = 0; row < size.height; ++row) {
            for (std::uint32_t column = 0; column < size.width; ++column) {
                cases << grid.CellAt(column, row).flags << " ";
            }
        }
        // std::hex stays in force on the stream, so it must be undone here or the coordinates and
        // sizes that follow would be written in hex.
        cases << std::dec << "\n";
        for (const RouteMode mode : kAllModes) {
            for (int q = 0; q < 2; ++q) {
                // Braces evaluate their parts from left to right, so the start is drawn before the
                // stop. Function arguments would leave that order open and change the run from one
                // compiler to the next.
                const Query query{mode, PickEnd(grid, mode, random), PickEnd(grid, mode, random)};
                cases << "query " << static_cast<int>(mode) << " " << query.start.column << " " << query.start.row
                      << " " << query.stop.column << " " << query.stop.row << "\n";
                bool success = true;
                const auto holder = finder.FindRoute(mode, false, query.start.column, query.start.row,
                                                     query.stop.column, query.stop.row, success);
                EXPECT_EQ(success, holder != nullptr);
                // Failed searches are added as well, to keep one answer for each query line, in
                // the same order.
                answers.push_back(Describe(holder));
                found[static_cast<int>(mode)] += holder != nullptr ? 1 : 0;
            }
        }
    }
    // Enough routes in every mode for the comparison to mean something.
    for (const int count : found) {
        // Each mode gets 200 grids times 2 queries, so more than 80 of 400 must find a route.
        EXPECT_GT(count, 80) << found[0] << " " << found[1] << " " << found[2] << " " << found[3];
    }
    test::ExpectProgramAnswers({TDM_PYTHON, TDM_ROUTE_SEARCH_SCRIPT}, cases.str(), answers, "query");
}

TEST(RouteFinderTest, EarlierSearchesDoNotChangeALaterOne) {
    std::mt19937 random(99);
    Grid grid(64, 64, 64);
    FillRandomly(grid, random, 0);
    // Clears a field of grass around both ends used below, so that the repeated search has a route
    // to find.
    for (std::uint32_t row = 10; row < 50; ++row) {
        for (std::uint32_t column = 10; column < 50; ++column) {
            grid.CellAt(column, row).flags = kGrassWord;
        }
    }
    RouteFinder finder(grid);
    bool success = true;
    const std::string first = Describe(finder.FindLandRoute(12, 12, 45, 40, success, false));
    ASSERT_NE(first, "none");
    // Mixes modes, ends and the second argument on the same finder, so that anything one search
    // leaves behind would show in the repeat.
    for (int i = 0; i < 500; ++i) {
        const RouteMode mode = kAllModes[i % 4];
        const TileCoord a = PickEnd(grid, mode, random);
        const TileCoord b = PickEnd(grid, mode, random);
        (void)finder.FindRoute(mode, i % 3 == 0, a.column, a.row, b.column, b.row, success);
    }
    EXPECT_EQ(Describe(finder.FindLandRoute(12, 12, 45, 40, success, false)), first);
    // A new finder must agree too, which shows that the first answer did not depend on the state
    // of the one that gave it.
    RouteFinder fresh(grid);
    EXPECT_EQ(Describe(fresh.FindLandRoute(12, 12, 45, 40, success, false)), first);
}

class RouteEdgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (std::uint32_t column = 0; column < 32; ++column) {
            for (std::uint32_t row = 0; row < 32; ++row) {
                // Columns 0 to 15 are grass, open to land but not to sea; 16 to 31 are shallow
                // water, the other way round.
                grid.CellAt(column, row).flags = column < 16 ? kGrassWord : kShallowWaterWord;
            }
        }
    }
    Grid grid{32, 32, 64};
    // Keep this below the grid it is built from: members are made in the order they are declared.
    RouteFinder finder{grid};
    FakeWorld world;
};

TEST_F(RouteEdgeTest, RoutesCarryTheirKindEndsAndTime) {
    // Set before the search, because the route takes its time stamp from the world's clock.
    world.game_time = 12.5f;
    bool success = true;
    auto holder = finder.FindLandRoute(2, 2, 2, 6, success, true);
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(success);
    const path::Route& route = *holder->route;
    EXPECT_EQ(route.time_stamp, 12.5f);
    EXPECT_EQ(route.ref_count, 1u);
    EXPECT_EQ(route.start, (TileCoord{2, 2}));
    EXPECT_EQ(route.stop, (TileCoord{2, 6}));
    // The type stays land although the last argument also opened shallow water to this search.
    EXPECT_EQ(route.type, 1);
    EXPECT_TRUE(route.valid);
    EXPECT_EQ(route.steps, (std::vector<TileCoord>{{2, 3}, {2, 4}, {2, 5}}));  // inner tiles only
    EXPECT_TRUE(route.IsStraight());
    EXPECT_FALSE(holder->reverse);
    EXPECT_EQ(holder->current_step, 0u);
    EXPECT_STREQ(RouteKindName(route.type), "land");

    auto sea = finder.FindSeaRoute(20, 2, 20, 4, success);
    ASSERT_NE(sea, nullptr);
    EXPECT_EQ(sea->route->type, 3);
    EXPECT_EQ(sea->route->steps, (std::vector<TileCoord>{{20, 2}, {20, 3}, {20, 4}}));  // with both ends

    const auto reversed = RouteHolder::OnRoute(holder->route, true);
    // A reversed holder starts at the far end: index 2 of the three steps.
    EXPECT_EQ(reversed->current_step, 2u);
    EXPECT_EQ(holder->route.use_count(), 2);
    // Takes the holder over, so it must not be used afterwards. The route outlives it because the
    // second holder shares it, and the count falls from 2 to 1.
    ReleaseRouteHolder(std::move(holder));
    EXPECT_EQ(reversed->route.use_count(), 1);
    ReleaseRouteHolder(nullptr);
}

TEST_F(RouteEdgeTest, SearchesThatFindNothingClearTheSuccessFlag) {
    const struct {
        RouteMode mode;
        TileCoord start;
        TileCoord stop;
        const char* why;
    } cases[] = {
        {RouteMode::kLand, {5, 5}, {5, 5}, "start equal to stop"},
        {RouteMode::kLand, {5, 5}, {20, 5}, "a stop tile that fails the test"},
        {RouteMode::kSea, {5, 5}, {20, 5}, "a start tile that fails the test"},
        {RouteMode::kLand, {4, 4}, {5, 4}, "edge neighbours: no tile between them"},
        {RouteMode::kLand, {4, 4}, {4, 5}, "corner neighbours: no tile between them"},
        {RouteMode::kPavement, {2, 2}, {2, 9}, "grass is no pavement"},
    };
    for (const auto& c : cases) {
        // Set to true for each case, so the false checked below must come from this search.
        bool success = true;
        EXPECT_EQ(finder.FindRoute(c.mode, false, c.start.column, c.start.row, c.stop.column, c.stop.row, success),
                  nullptr)
            << c.why;
        EXPECT_FALSE(success) << c.why;
    }
    // The same pair of edge neighbours by sea is a route of the two tiles.
    bool success = true;
    const auto sea = finder.FindSeaRoute(20, 4, 21, 4, success);
    ASSERT_NE(sea, nullptr);
    // Land routes leave both ends out, so neighbours have no steps and count as not found. Sea
    // routes keep the ends, so the same pair gives two steps.
    EXPECT_EQ(sea->route->steps, (std::vector<TileCoord>{{20, 4}, {21, 4}}));
    // A wall with no gap: two columns, since a step right crosses one.
    for (std::uint32_t row = 0; row < 32; ++row) {
        // With column 8 alone blocked, a step right from column 7 to 9 would pass over it.
        grid.CellAt(8, row).flags = kGrassWord | kBlocked;
        grid.CellAt(9, row).flags = kGrassWord | kBlocked;
    }
    EXPECT_EQ(finder.FindLandRoute(2, 2, 12, 2, success, false), nullptr);
    EXPECT_FALSE(success);
}

TEST_F(RouteEdgeTest, TileTestsByKindAndByModeSwitches) {
    const struct {
        std::uint32_t flags;
        bool pavement, land, shallow_or_land, sea, land_or_blocked;
    } cases[] = {
        {kGrassWord, false, true, true, false, true},
        {kSandWord, true, true, true, false, true},
        {kSand, true, false, false, false, false},
        {kSand | kBuilding, false, false, false, false, false},
        {kPath | kGrassWord, true, true, true, false, true},
        {kPath | kBlocked, false, false, false, false, true},
        {kAroundBuilding, true, true, false, false, true},
        {kAroundBuilding | kBlocked, false, false, false, false, true},
        {kShallowWaterWord, false, false, true, true, false},
        {kShallowWater, false, false, false, true, false},
        {kShallowWaterWord | kBuilding, false, false, true, false, false},
        {kDeepSeaWord, false, false, false, true, false},
        {kBeach, false, false, false, false, false},
    };
    // Kind 2 is not simply land plus shallow water: kAroundBuilding passes as land but not here,
    // and shallow water with a building passes here but not as sea.
    for (const auto& c : cases) {
        grid.CellAt(3, 3).flags = c.flags;
        SCOPED_TRACE(::testing::Message() << std::hex << c.flags);
        EXPECT_EQ(finder.IsPavementTile(3, 3), c.pavement);
        EXPECT_EQ(finder.IsLandTile(3, 3), c.land);
        EXPECT_EQ(finder.TileAllowed(3, 3, 2), c.shallow_or_land);
        EXPECT_EQ(finder.IsSeaTile(3, 3), c.sea);
        EXPECT_EQ(finder.IsLandOrBlockedTile(3, 3), c.land_or_blocked);
        // Kinds run from 0 to 4; a number on either side of that range allows no tile.
        EXPECT_FALSE(finder.TileAllowed(3, 3, 5));
        EXPECT_FALSE(finder.TileAllowed(3, 3, -1));
    }

    // The switches follow the last search; a sea search turns its own off again.
    bool success = true;
    grid.CellAt(3, 3).flags = kShallowWaterWord;
    (void)finder.FindLandRoute(1, 1, 1, 9, success, true);
    EXPECT_TRUE(finder.TileAllowedInMode(3, 3));  // shallow or land
    (void)finder.FindSeaRoute(20, 1, 20, 9, success);
    EXPECT_FALSE(finder.TileAllowedInMode(3, 3));  // plain land again
    grid.CellAt(3, 3).flags = kSand;
    (void)finder.FindPavementRoute(1, 1, 1, 9, success);
    // Grass is no pavement, so this search finds nothing, yet its switch stays on: bare kSand
    // passes the pavement test but not the land test.
    EXPECT_TRUE(finder.TileAllowedInMode(3, 3));
    // Deep sea passes only the sea test, so the middle switch is the one for sea. A building
    // closes the tile even with it on.
    EXPECT_TRUE(RouteFinder::TileAllowedBySwitches(kDeepSeaWord, false, true, false));
    EXPECT_FALSE(RouteFinder::TileAllowedBySwitches(kDeepSeaWord | kBuilding, false, true, false));
}

TEST(RouteDirectionTest, DirectionsRunClockwiseFromUp) {
    const struct {
        TileCoord a;
        TileCoord b;
        std::uint32_t direction;
    } cases[] = {
        {{10, 10}, {11, 10}, 3}, {{2, 2}, {2, 3}, 4}, {{2, 3}, {2, 2}, 0}, {{10, 10}, {12, 10}, 2},
        {{10, 10}, {8, 10}, 6},  {{10, 10}, {9, 9}, 7},  {{11, 10}, {10, 11}, 5}, {{10, 10}, {11, 9}, 1},
    };
    // Even and odd columns are staggered. From column 10 the tile down-right is (11, 10), in the
    // same row, while from column 11 the tile down-left is (10, 11), one row on. A step straight
    // right spans two columns, as from 10 to 12.
    for (const auto& c : cases) {
        EXPECT_EQ(RouteDirection(64, c.a, c.b), c.direction)
            << c.a.column << "," << c.a.row << " -> " << c.b.column << "," << c.b.row;
    }
    Grid grid(128, 128, 64);
    path::Route route;
    route.steps = {{2, 2}};
    // One step has no direction to compare, so it does not count as straight.
    EXPECT_FALSE(route.IsStraight());
    route.steps = {{2, 2}, {2, 3}, {2, 4}};
    EXPECT_TRUE(route.IsStraight());
    // The steps so far run straight down, direction 4; going on from (2, 4) to (3, 4) is direction
    // 3, which breaks the line.
    route.steps.push_back({3, 4});
    EXPECT_FALSE(route.IsStraight());
}

}  // namespace
}  // namespace tdm::object
