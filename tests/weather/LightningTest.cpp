// Rain drops, thunder levels, lightning targets, strikes and the bolt.
#include <fstream>
#include <set>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "context/GameContext.h"
#include "foundation/GameRandom.h"
#include "foundation/Log.h"
#include "foundation/Sha256.h"
#include "weather/Weather.h"
#include "weather/fakes/FakeWeatherServices.h"

namespace tdm::weather {
namespace {

using ::testing::ElementsAre;

// Places fake buildings, guests and scenery in a WeatherWorld, runs the weather's rain and
// lightning on them, and checks both the weather's members and what the fakes recorded. A thunder
// level or a named target arms the strikes; StrikeLightning, called directly or by UpdateLighting
// when the time is due, hits and starts a flash, which later UpdateLighting calls carry through to
// its end. Rain and bolt pictures are compared by digest after seeding the shared random generator
// with 1. The last tests drive the same members through text commands and read the answers from
// the log.
const std::filesystem::path kFixtures = TDM_WEATHER_FIXTURE_DIR;

class LightningTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The drift lives in the global game context, so without this a test would start with what
        // an earlier one left there.
        game::GameContext::Get().weatherDrift = 0;
        weather = Weather::Construct(kFixtures / "good");
    }
    void TearDown() override { Weather::Destruct(std::move(weather)); }

    // Makes an object, puts it on the grid and files its key under its id, which is where the
    // lookup by name finds it. It gets no footprint size; a test that needs one adds it to sizes.
    object::Base& Building(const char* key, float x, float y) {
        object::Base& building = world.Create(2, "building");
        building.MoveInGrid(x, y, 0.0f);
        world.weather_buildings.keys[building.id] = key;
        return building;
    }

    fakes::WeatherWorld world;
    std::unique_ptr<Weather> weather;
};

TEST(RainDropCountTest, CountsOfThePartsScreens) {
    struct Case {
        std::int32_t width, height, light, heavy;
    };
    // Light rain has one drop per 240 pixels: 800 x 600 / 240 = 2000. Heavy rain and thunderstorms
    // have twice that, up to 64000: 3840 x 2160 would give 69120 and is cut.
    const Case cases[] = {{800, 600, 2000, 4000}, {1920, 1080, 8640, 17280}, {3840, 2160, 34560, 64000}};
    for (const Case& c : cases) {
        EXPECT_EQ(RainDropCount(kLightRain, c.width, c.height), c.light) << c.width;
        EXPECT_EQ(RainDropCount(kHeavyRain, c.width, c.height), c.heavy) << c.width;
        EXPECT_EQ(RainDropCount(kThunderstorm, c.width, c.height), c.heavy) << c.width;
    }
}

TEST_F(LightningTest, RainFramesEqualThePythonTranscription) {
    std::ifstream cases(kFixtures / "rain.txt");
    std::string line;
    int count = 0;
    while (std::getline(cases, line)) {
        std::istringstream in(line);
        std::uint32_t state = 0;
        int is555 = 0, paused = 0, width = 0, height = 0, frames = 0;
        std::string digest;
        in >> state >> is555 >> paused >> width >> height >> frames >> digest;
        ASSERT_FALSE(in.fail()) << line;
        world.view.width = width;
        world.view.height = height;
        world.frame.Resize(width, height);
        world.frame.is555 = is555 != 0;
        world.world.paused = paused != 0;
        // A varied background, with the product cut to 32 bits, so that the digest also covers how
        // drops mix with the pixels beneath them.
        for (std::size_t i = 0; i < world.frame.pixels.size(); ++i) {
            world.frame.pixels[i] = static_cast<std::uint32_t>(i * 2654435761u);
        }
        // Seeded right before the scatter, so each line starts from the same random sequence
        // whatever the lines before it used up.
        foundation::GameSrand(1);
        Weather::RandomizeRainDrops();
        // A copy, because DrawRain moves the shared drops in place.
        const std::vector<RainDrop> scattered(RainDrops().begin(), RainDrops().end());
        weather->state = state;
        for (int frame = 0; frame < frames; ++frame) weather->DrawRain();
        EXPECT_EQ(foundation::Sha256Hex(std::span(reinterpret_cast<const std::uint8_t*>(world.frame.pixels.data()),
                                                  world.frame.pixels.size() * 4)),
                  digest)
            << line;
        // Paused rain has to leave every drop where it was; running rain has to move at least one.
        // The comparison walks the old list's length, so RainDrops() must not have shrunk.
        const bool unmoved = std::equal(scattered.begin(), scattered.end(), RainDrops().begin(),
                                        [](const RainDrop& a, const RainDrop& b) { return a.x == b.x && a.y == b.y; });
        EXPECT_EQ(unmoved, paused != 0) << line;
        ++count;
    }
    EXPECT_EQ(count, 7);
}

TEST_F(LightningTest, NoRainOutsideTheRainStatesOrOnTinyViews) {
    world.frame.Resize(64, 64);
    world.view.width = 64;
    // A view only 2 rows high gets no rain even in a rain state; the second call has a large
    // enough view but a dry state. One check serves both, as the frame must still be all zero.
    world.view.height = 2;
    weather->state = kHeavyRain;
    weather->DrawRain();
    world.view.height = 64;
    weather->state = kOvercast;
    weather->DrawRain();
    EXPECT_EQ(std::count(world.frame.pixels.begin(), world.frame.pixels.end(), 0u), 64 * 64);
}

TEST_F(LightningTest, ThunderLevelsArmAndStopTheStrikes) {
    world.world.game_time = 100.0f;
    weather->SetThunderLevel(5);
    // The first strike comes 3 seconds after the call plus 0.7 for each level below 10: 100 + 3 +
    // 0.7 x 5 = 106.5.
    EXPECT_EQ(weather->strike_time, 106.5f);
    EXPECT_TRUE(weather->strikes);
    weather->SetThunderLevel(7);  // a running level: stops, whatever the new level
    EXPECT_FALSE(weather->strikes);
    EXPECT_EQ(weather->strike_level, 7);
    weather->SetThunderLevel(0);
    EXPECT_FALSE(weather->strikes);
    EXPECT_EQ(weather->strike_level, 0);
    // Cleared so that a newly set time would be visible.
    weather->strike_time = 0.0f;
    weather->SetThunderLevel(0);  // level 0 on an idle weather arms nothing
    EXPECT_FALSE(weather->strikes);
    EXPECT_EQ(weather->strike_time, 0.0f);
    weather->SetThunderLevel(7);
    EXPECT_TRUE(weather->strikes);
    EXPECT_EQ(weather->strike_time, 100.0f + 3.0f + 0.7f * 3.0f);
    // Back to 0 first, since a new level set over a running one would only stop the strikes.
    weather->SetThunderLevel(0);
    weather->SetThunderLevel(11);  // above 10: practically never
    EXPECT_GT(weather->strike_time, 1e9f);
}

TEST_F(LightningTest, TargetsMatchKeysInEitherCaseAmongTheLast100) {
    std::set<std::int32_t> last_hundred;
    for (int i = 0; i < 150; ++i) {
        object::Base& building = Building(i % 2 == 0 ? "Bar" : "BAR", 64.0f * (i % 100), 128.0f + i);
        // 150 buildings match, and the first 50 of them must not be chosen. The test accepts
        // whichever of the other 100 is picked.
        if (i >= 50) last_hundred.insert(building.id);
    }
    // A longer key that begins with the wanted one. Its id is not in the set, so a match by prefix
    // could be noticed here; "ba" below tests the opposite case.
    Building("bars", 10.0f, 10.0f);
    weather->SetLightningTargetByName("bar");
    EXPECT_TRUE(weather->strikes);
    EXPECT_TRUE(weather->striking_building);
    EXPECT_TRUE(last_hundred.contains(weather->strike_building)) << weather->strike_building;
    // Disarmed by hand, so that a true value afterwards could only come from the failed lookup.
    // That lookup must also keep the earlier target.
    weather->strikes = false;
    const std::int32_t before = weather->strike_building;
    weather->SetLightningTargetByName("ba");
    EXPECT_FALSE(weather->strikes);
    EXPECT_EQ(weather->strike_building, before);
}

TEST_F(LightningTest, AStrikeAtATargetHitsItOnceAndStartlesShelteringGuests) {
    world.frame.Resize(200, 120);
    object::Base& target = Building("hotel", 1000.0f, 2000.0f);
    world.weather_buildings.sizes[target.id] = {3, 3};
    object::Base& guest = world.Create(3, "guest");
    guest.MoveInGrid(1010.0f, 2010.0f, 0.0f);
    // Guest and walker stand on the same spot; only the one in state 13 is startled, so distance
    // alone does not decide it.
    guest.SetState(13);
    object::Base& walker = world.Create(3, "guest");
    walker.MoveInGrid(1010.0f, 2010.0f, 0.0f);
    object::Base& tree = world.Create(1, "tree");
    tree.MoveInGrid(1030.0f, 2030.0f, 0.0f);
    object::Base& rock = world.Create(1, "rock");
    rock.MoveInGrid(1030.0f, 2030.0f, 0.0f);
    // Tree and rock also share a spot, and the rock is spared because it is listed as
    // unrepairable.
    world.scenery.unrepairable.insert(rock.id);
    // Set directly, as SetThunderLevel would arm a strike of its own; the level is needed for the
    // new time checked below.
    weather->strike_level = 10;
    weather->SetLightningTargetByName("HOTEL");
    weather->StrikeLightning(50.0f);
    EXPECT_THAT(world.weather_buildings.hits, ElementsAre(target.id));
    EXPECT_EQ(weather->strike_point, target.GetPosition());
    // The whole map is compared, so an action code given to the walker would fail here.
    EXPECT_EQ(world.guests.action_codes, (std::map<std::int32_t, std::int32_t>{{guest.id, 11}}));
    // The cast is unchecked and relies on the world making FakeMover objects for kind 3.
    const auto& received = static_cast<object::fakes::FakeMover&>(guest).received;
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].type, 3);
    EXPECT_EQ(received[0].data, 33);
    EXPECT_EQ(received[1].type, 21);
    EXPECT_THAT(world.scenery.vandalised, ElementsAre(tree.id));
    // The target is used up by its strike, so the next one does not hit the same building again.
    EXPECT_FALSE(weather->striking_building);
    EXPECT_TRUE(weather->light_flash);
    EXPECT_EQ(weather->flash_time, 50.0f);
    EXPECT_TRUE(weather->strikes);  // level 10 re-arms, 3 seconds on
    // At level 10 nothing is added to the 3 seconds: 50 + 3 = 53.
    EXPECT_EQ(weather->strike_time, 53.0f);
    ASSERT_NE(weather->lightning_lightmap, nullptr);
    // The bolt's mask is as high as the frame, 120 rows.
    EXPECT_EQ(weather->lightning_lightmap->height, 120);
    EXPECT_THAT(world.sound.calls, ElementsAre("play thunderclap volume 1 flags 1 fade 0 -> 1", "volume 1 0.8"));
    world.sound.calls.clear();
    weather->StrikeLightning(51.0f);  // the clap still plays: silenced, nothing new
    EXPECT_THAT(world.sound.calls, ElementsAre("halt 1"));
}

TEST_F(LightningTest, ARandomStrikeHitsTheFirstFootprintReachingItsTile) {
    // Made first and out of reach, so the search has to pass over it to find the other building.
    object::Base& far = Building("far", 3000.0f, 6000.0f);
    object::Base& near = Building("near", 1000.0f, 2000.0f);
    world.weather_buildings.sizes[near.id] = {2, 2};
    const object::TileCoord start = near.GetTile();
    // The strike lands on the tile beside the building's own, which only its 2 x 2 footprint
    // covers.
    const object::TileCoord reached = world.grid->Neighbour(start.column, start.row, 0);
    const object::WorldPoint point = world.grid->TileCentrePoint(reached.column, reached.row);
    // An area one unit wide and high pins the random point to that tile's centre.
    weather->SetLightningArea(static_cast<std::int32_t>(point.x), static_cast<std::int32_t>(point.y),
                              static_cast<std::int32_t>(point.x) + 1, static_cast<std::int32_t>(point.y) + 1);
    weather->StrikeLightning(10.0f);
    EXPECT_THAT(world.weather_buildings.hits, ElementsAre(near.id));
    EXPECT_NE(far.id, near.id);
    EXPECT_FALSE(weather->strikes);  // no thunder level: no further strike
}

TEST_F(LightningTest, ADueStrikeWithNowhereToGoLapses) {
    weather->state = kThunderstorm;
    weather->previous_state = kThunderstorm;
    weather->strikes = true;
    weather->striking_building = true;
    // No building has been made in this test, so the target id leads nowhere. The strike must then
    // be dropped rather than stay due at each update.
    weather->strike_building = 4242;
    world.world.game_time = 5.0f;
    weather->UpdateLighting();
    EXPECT_FALSE(weather->strikes);
    EXPECT_FALSE(weather->light_flash);
}

TEST_F(LightningTest, FlashBrightensThenDrawsTheBoltThenEnds) {
    world.frame.Resize(400, 300);
    world.map_view.origin = {0, 0};
    weather->state = kThunderstorm;
    weather->previous_state = kThunderstorm;
    weather->strikes = true;
    // Level 0 keeps the strike from arming another, so the later updates show this one flash
    // alone.
    weather->strike_level = 0;
    weather->SetLightningArea(100, 200, 300, 400);
    world.world.day_time = 12.5f;
    world.world.game_time = 1.0f;
    weather->UpdateLighting();  // the strike
    ASSERT_TRUE(weather->light_flash);
    ASSERT_NE(weather->lightning_lightmap, nullptr);
    // Blue starts at entry 96 in 565. A low entry has room to brighten, where one near 31 might
    // already be at its limit.
    const std::uint16_t flashed_blue = weather->light_tables[0][96 + 4];
    // The strike at 1.0 set the flash time, so the steps below are 0.2, 0.5 and 0.6 seconds into
    // the flash.
    world.world.game_time = 1.2f;  // the pause between the two bright phases
    weather->UpdateLighting();
    EXPECT_LT(weather->light_tables[0][96 + 4], flashed_blue);
    EXPECT_EQ(world.frame.redraws, 0);
    world.world.game_time = 1.5f;  // the bolt phase
    weather->UpdateLighting();
    EXPECT_EQ(world.frame.redraws, 1);
    // The sets must be equal, so the bolt has to mark some pixels and leave others dark, with no
    // value in between.
    const std::set<std::uint8_t> bytes(world.frame.light_mask.begin(), world.frame.light_mask.end());
    EXPECT_EQ(bytes, (std::set<std::uint8_t>{0, kBoltLight}));
    world.world.game_time = 1.6f;
    weather->UpdateLighting();
    EXPECT_FALSE(weather->light_flash);
    // The mask is released with the flash, so a finished strike leaves nothing to draw.
    EXPECT_EQ(weather->lightning_lightmap, nullptr);
}

TEST_F(LightningTest, TheBoltEqualsThePythonTranscription) {
    std::ifstream cases(kFixtures / "bolt.txt");
    std::string line;
    int count = 0;
    while (std::getline(cases, line)) {
        std::istringstream in(line);
        std::int32_t height = 0, drift_after = 0;
        std::string digest;
        in >> height >> digest >> drift_after;
        ASSERT_FALSE(in.fail()) << line;
        // Seed and drift both start afresh for each line. GenerateBolt changes the drift through
        // its reference, so its final value is part of the expected result.
        foundation::GameSrand(1);
        std::int32_t drift = 0;
        const BoltMask mask = GenerateBolt(height, drift);
        EXPECT_EQ(foundation::Sha256Hex(mask.pixels), digest) << line;
        EXPECT_EQ(drift, drift_after) << line;
        const std::set<std::uint8_t> bytes(mask.pixels.begin(), mask.pixels.end());
        EXPECT_EQ(bytes, (std::set<std::uint8_t>{0, kBoltLight})) << line;
        ++count;
    }
    EXPECT_EQ(count, 4);
    std::int32_t drift = 0;
    EXPECT_TRUE(GenerateBolt(0, drift).pixels.empty());  // no renderer: a mask of 0 rows
}

}  // namespace
}  // namespace tdm::weather

namespace tdm::weather {
namespace {

// Adds the command runner to the lightning fixture, so these tests have the same world, weather
// and Building helper.
class LightningCommandTest : public LightningTest {
protected:
    // The lines the command logged.
    std::vector<std::string> Run(std::string_view command, const std::vector<std::string>& arguments) {
        std::vector<std::string> lines;
        // The hook holds a reference to a local vector, so it has to be removed before the return.
        foundation::SetLogLineHook([&lines](const char* line) { lines.push_back(line); });
        // True means that the command is known, not that it worked: bad arguments also give true
        // and report their failure in the log.
        EXPECT_TRUE(Weather::LightningDriver(command, arguments)) << command;
        foundation::SetLogLineHook(nullptr);
        return lines;
    }
};

TEST(LightningCommandWithoutWorldTest, NeedsAWeatherAndAWorld) {
    std::vector<std::string> lines;
    foundation::SetLogLineHook([&lines](const char* line) { lines.push_back(line); });
    // Without the fixture there is neither weather nor world. A known command logs its failure and
    // returns true; an unknown one returns false and logs nothing, hence the single line.
    EXPECT_TRUE(Weather::LightningDriver("lightning-state", {}));
    EXPECT_FALSE(Weather::LightningDriver("lightning-bolt", {}));
    foundation::SetLogLineHook(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], ::testing::HasSubstr("autotest: FAILED lightning-state needs a world"));
}

TEST_F(LightningCommandTest, AimsArmsAndReports) {
    const object::Base& hotel = Building("hotel", 1000.0f, 2000.0f);
    Building("bar", 10.0f, 20.0f);

    std::vector<std::string> lines = Run("lightning-target", {"nosuch"});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], ::testing::HasSubstr("autotest: lightning-target nosuch target=-1 armed=0"));

    // Index 0 is the building made first, and the answer names it by its key.
    lines = Run("lightning-target", {"building", "0"});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], ::testing::HasSubstr("autotest: lightning-target hotel target=" + std::to_string(hotel.id) +
                                               " armed=1"));

    // A successful lightning command logs nothing. The radius spreads around the building's
    // position: 1000 - 50 = 950 to 1050 across and 1950 to 2050 down, as the state line shows. The
    // point stays 0,0 until something is struck.
    EXPECT_TRUE(Run("lightning", {"3", "building", "0", "50"}).empty());
    EXPECT_EQ(weather->strike_level, 3);
    lines = Run("lightning-state", {});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], ::testing::HasSubstr("autotest: lightning-state strikes=1 level=3 next="));
    EXPECT_THAT(lines[0], ::testing::HasSubstr(" flash=0 target=" + std::to_string(hotel.id) +
                                               " point=0.0,0.0 area=950,1950,1050,2050"));

    // A running thunder is ended first, so the new level arms the strikes again.
    weather->strikes = false;
    EXPECT_TRUE(Run("lightning", {"5", "-10", "-20", "30", "40"}).empty());
    EXPECT_EQ(weather->strike_level, 5);
    EXPECT_TRUE(weather->strikes);
    EXPECT_EQ(weather->strike_area.left, -10);
    EXPECT_EQ(weather->strike_area.bottom, 40);
}

TEST_F(LightningCommandTest, BadArgumentsPrintTheUsage) {
    Building("hotel", 1000.0f, 2000.0f);
    const std::string lightning =
        "autotest: FAILED lightning <level> (<left> <top> <right> <bottom> | building <index> <radius>)";
    const std::string target = "autotest: FAILED lightning-target <KEY> | building <index>";
    // Only one building exists, so index 1 is already out of range. The radius 2147483647 is a
    // valid number by itself, but added to 1000 it passes the 32-bit limit. "4x" checks that a
    // number with trailing text is refused as a whole.
    const struct {
        const char* command;
        std::vector<std::string> arguments;
        const std::string& usage;
    } cases[] = {
        {"lightning", {}, lightning},
        {"lightning", {"3", "1", "2", "3"}, lightning},
        {"lightning", {"-1", "1", "2", "3", "4"}, lightning},
        {"lightning", {"3", "1", "2", "3", "4x"}, lightning},
        {"lightning", {"3", "building", "1", "5"}, lightning},
        {"lightning", {"3", "building", "0", "2147483647"}, lightning},
        {"lightning-target", {}, target},
        {"lightning-target", {"building"}, target},
        {"lightning-target", {"building", "1"}, target},
        {"lightning-target", {"building", "-1"}, target},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines = Run(c.command, c.arguments);
        ASSERT_EQ(lines.size(), 1u) << c.command;
        EXPECT_THAT(lines[0], ::testing::HasSubstr(c.usage)) << c.command << " " << c.arguments.size();
    }
    // Refused commands must change nothing: level and strikes are still as the weather was made.
    EXPECT_EQ(weather->strike_level, 0);
    EXPECT_FALSE(weather->strikes);
}

}  // namespace
}  // namespace tdm::weather
