// Building a world from the fixture scenarios, its record afterwards, the
// order in which its parts are built and freed, and the fatal content errors.
#include "world/World.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "object/Manager.h"
#include "support/TestSupport.h"
#include "world/WorldParts.h"
#include "world/fakes/FakeWorldParts.h"
#include "world/support/HeadlessWorld.h"

namespace tdm::world {
namespace {

using ::testing::ElementsAre;
using ::testing::ExitedWithCode;
using testing::CallLog;
using testing::HeadlessWorld;

// Plain functions share this list: the deleter below appends to it and the tests read it. As a
// static it outlives a single test, so each test that installs the recorder clears it first;
// otherwise entries from an earlier teardown would show up in the comparison.
std::vector<std::int32_t>& FreedParts() {
    static std::vector<std::int32_t> freed;
    return freed;
}

// The world being torn down, when a test watches it, and per freed part
// whether that part's member was already null and every higher one still set.
const World* g_watched = nullptr;
// Gains one entry per freed part while g_watched is set, and none while it is null, so a test that
// doesn't watch a world leaves this list alone.
std::vector<bool>& MembersInOrder() {
    static std::vector<bool> seen;
    return seen;
}

// Records the part number, then frees the part as the world would.
void RecordingDeleter(std::int32_t part, void* pointer) {
    FreedParts().push_back(part);
    // The check has to run before the part is destroyed, because it captures what that part's
    // destructor would find in the world. For part 3 it wants member 3 already null and members 4
    // and up still set. For the highest part the loop body never runs, so only its own member
    // decides.
    if (g_watched != nullptr) {
        bool in_order = g_watched->PartPointer(static_cast<WorldPart>(part)) == nullptr;
        for (std::int32_t higher = part + 1; higher < kWorldPartCount; ++higher) {
            in_order = in_order && g_watched->PartPointer(static_cast<WorldPart>(higher)) != nullptr;
        }
        MembersInOrder().push_back(in_order);
    }
    // Handing over to the real routine keeps ownership right: the part is still freed, and the
    // fakes still log their destruction, which the tests compare as well.
    World::DestroyPart(part, pointer);
}

std::vector<std::string> LinesStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        // Searching backwards from position 0 can match only at the start of the line, so
        // "map-view" further along a line does not count. An empty prefix would match every line.
        // Matches keep their log order, which the ElementsAre checks rely on.
        if (line.rfind(prefix, 0) == 0) {
            out.push_back(line);
        }
    }
    return out;
}

TEST(WorldConstructionTest, ANewGameStartsAtNineOnDayZeroWithTheScenariosRecord) {
    HeadlessWorld headless;
    World& world = headless.Build("s1");

    EXPECT_EQ(game::GetWorld(), &world);
    EXPECT_EQ(world.clock.game_day, 0);
    // All three day times start equal at 9, so a new world shows no elapsed time between the
    // current value and the earlier ones. The game time below follows from the same start: 9 hours
    // of 25 game seconds give 225.
    EXPECT_EQ(world.clock.day_time, 9.0f);
    EXPECT_EQ(world.clock.last_day_time, 9.0f);
    EXPECT_EQ(world.clock.previous_day_time, 9.0f);
    // Day length 600: an hour is 25 game seconds.
    EXPECT_EQ(world.clock.game_time, 225.0f);
    EXPECT_EQ(world.clock.next_staff_feedback_time, 300.0f);
    EXPECT_EQ(world.clock.game_start_time, 12.5f);
    EXPECT_EQ(world.clock.speed, 1.0f);
    EXPECT_EQ(world.clock.speed_level, 0);
    EXPECT_FALSE(world.clock.paused);
    EXPECT_EQ(World::Hour(world), 9);
    EXPECT_EQ(world.player()->cash, 25000.0f);
    EXPECT_EQ(world.player()->name, u"Test Player");
    EXPECT_TRUE(world.breakdowns_allowed);
    EXPECT_TRUE(world.litter_allowed);
    // Both flags describe work in progress, so they must be down again once Build returns.
    EXPECT_FALSE(world.startup);
    EXPECT_FALSE(world.loading);
    EXPECT_EQ(world.map_id, "isle");
    EXPECT_EQ(world.grid_path, "data/Scenario/isle/islegrid.dat");

    EXPECT_EQ(world.texts.title, "SCEN_S1_TITLE");
    EXPECT_EQ(world.texts.status_title, "ST_TITLE");
    EXPECT_EQ(world.texts.area, "ST_AREA");
    EXPECT_EQ(world.texts.weather, "ST_WEATHER");
    EXPECT_EQ(world.texts.temperature, "ST_TEMP");
    EXPECT_EQ(world.texts.hazards, "ST_HAZARDS");
    EXPECT_EQ(world.texts.description, "SCEN_DESC");
    EXPECT_EQ(world.texts.objectives_title, "SCEN_OBJ_TITLE");
    // Five objectives: all counted, four texts kept.
    EXPECT_EQ(world.texts.objective_count, 5u);
    EXPECT_THAT(world.texts.objectives, ElementsAre("OBJ_1", "OBJ_2", "OBJ_3", "OBJ_4"));

    const content::WorldParams& params = *world.params();
    // An assertion that stops the test, since the loop reads the first three entries and they mean
    // something only if three were filled.
    ASSERT_EQ(world.available_building_count, 3);
    for (std::int32_t i = 0; i < 3; ++i) {
        // The array stores values that the parameters translate back to keys, so the comparison is
        // made on keys. The scenario's order is kept: index 0 gives building_99, 1 gives
        // building_98 and 2 gives building_97.
        EXPECT_EQ(params.GetBuildingKey(world.available_buildings[static_cast<std::size_t>(i)]),
                  "building_" + std::to_string(99 - i));
    }
    EXPECT_EQ(game::GameContext::Get().view.zoom, 2);
    EXPECT_EQ(world.objects()->keyline(), true);
    EXPECT_EQ(world.state, 0);
}

TEST(WorldConstructionTest, PartsAreBuiltInOrderAndFreedByNumber) {
    HeadlessWorld headless;
    World& world = headless.Build("s1");
    // Every slot must be filled here for the later check to work: an empty slot never reaches the
    // deleter, so the complete run of freed numbers is possible only when no part is null.
    for (std::int32_t part = 0; part < kWorldPartCount; ++part) {
        EXPECT_NE(world.PartPointer(static_cast<WorldPart>(part)), nullptr) << "part " << part;
    }
    EXPECT_NE(world.script(), nullptr);
    const std::vector<std::string> built = CallLog();
    EXPECT_THAT(LinesStartingWith(built, "map-view"),
                ElementsAre("map-view construct data/Scenario/isle/isle.biz", "map-view clear-cache-reuse",
                            "map-view water data/wateranims/WaterAnim1.bin", "map-view set-up 32 32 128 0.500000",
                            "map-view depth 0 0", "map-view camera 2048 3072",
                            "map-view move-camera 2000.000000 4000.000000 0.000000 0.000000"));
    // The upper parts and services, in construction order; the start-up
    // state's sound and menu come between the scripted sound and the providers.
    std::vector<std::string> order;
    // The map view's lines were compared on their own above. Leaving them out lets this list pin
    // the order of the remaining parts and services without fixing where the map view's lines fall
    // among them.
    for (const std::string& line : built) {
        if (line.rfind("map-view", 0) != 0) {
            order.push_back(line);
        }
    }
    EXPECT_THAT(order, ElementsAre("renderer sea on", "construction construct", "radar build 12 34 radar_isle",
                                   "radar name ProgressIsle", "scripted-sound new", "scripted-sound reset",
                                   "scripted-sound load ''", "sound play sample_wave 1.000000 1 0",
                                   "gui open ScenarioIntro none 1", "providers construct", "providers rebuild"));

    FreedParts().clear();
    // Installed only after the build, with both lists and the call log emptied, so that what
    // follows records the teardown alone.
    const PartDeleter previous = World::SetPartDeleter(&RecordingDeleter);
    CallLog().clear();
    MembersInOrder().clear();
    g_watched = &world;
    headless.Destroy();
    // The world is gone once Destroy returns, so the pointer is dropped at once. Left set, the
    // next recorded deletion in another test would read freed memory.
    g_watched = nullptr;
    World::SetPartDeleter(previous);
    std::vector<std::int32_t> expected;
    for (std::int32_t part = 0; part < kWorldPartCount; ++part) {
        expected.push_back(part);
    }
    EXPECT_EQ(FreedParts(), expected);
    // Each part finds its own member cleared and the higher parts still there.
    EXPECT_EQ(MembersInOrder(), std::vector<bool>(kWorldPartCount, true));
    // The freeing order is neither the build order nor its reverse. Construction, scripted sound
    // and providers were built in that sequence, yet the providers go first and construction goes
    // before the scripted sound. Only the part number decides.
    EXPECT_THAT(CallLog(), ElementsAre("providers destroy", "map-view destruct", "construction destroy",
                                       "scripted-sound unload", "scripted-sound free"));
    EXPECT_EQ(game::GetWorld(), nullptr);
    EXPECT_EQ(game::GetObjectManager(), nullptr);
    EXPECT_EQ(game::GetMessageHandler(), nullptr);
    EXPECT_EQ(game::GetWeather(), nullptr);
    EXPECT_EQ(content::WorldParams::Get(), nullptr);
}

TEST(WorldConstructionTest, ReplacingAPartFreesTheOldOneUnderItsNumber) {
    HeadlessWorld headless;
    World& world = headless.Build("s2");
    FreedParts().clear();
    const PartDeleter previous = World::SetPartDeleter(&RecordingDeleter);
    CallLog().clear();
    // The argument is evaluated before the call, so the new providers log their construction
    // before the old ones are destroyed. The world owns the new object from here on. A null
    // replacement, as on the next line, still frees the old part and leaves the slot empty.
    world.ReplacePart(kPartProviders, new testing::FakeProviders());
    world.ReplacePart(kPartConstruction, nullptr);
    // Put back before the world goes out of scope, so its teardown adds nothing to the list
    // compared below.
    World::SetPartDeleter(previous);
    // The parentheses around the vector are needed: without them the macro would split its
    // arguments at the comma inside the braces.
    EXPECT_EQ(FreedParts(), (std::vector<std::int32_t>{kPartProviders, kPartConstruction}));
    EXPECT_THAT(CallLog(), ElementsAre("providers construct", "providers destroy", "construction destroy"));
}

TEST(WorldConstructionTest, ARecordWithoutPartsFreesNothing) {
    FreedParts().clear();
    const PartDeleter previous = World::SetPartDeleter(&RecordingDeleter);
    std::unique_ptr<World> record = World::ProbeRecord();
    EXPECT_EQ(record->objects(), nullptr);
    EXPECT_EQ(record->script(), nullptr);
    // The record must die while the recorder is still installed, or a wrongly freed part would go
    // unnoticed. The null Destruct call that follows checks that destroying no world is accepted
    // and frees nothing.
    record.reset();
    World::Destruct(nullptr);
    World::SetPartDeleter(previous);
    EXPECT_TRUE(FreedParts().empty());
}

TEST(WorldConstructionTest, AChangeOfStateWithoutAScriptStillStoresTheState) {
    std::unique_ptr<World> record = World::ProbeRecord();
    object::Message message;
    message.receiver = -2;
    message.type = object::kChangeState;
    message.data = 4;
    // The state is stored by the world itself, so the message succeeds and takes effect even
    // though a probe record has no script to tell.
    EXPECT_TRUE(record->ReceiveMessage(message, nullptr));
    EXPECT_EQ(record->state, 4);
    message.type = 77;  // handed to the script, which is absent
    EXPECT_TRUE(record->ReceiveMessage(message, nullptr));
}

TEST(WorldConstructionTest, AScenarioWithoutOptionalMembersBuildsWithEmptyTexts) {
    HeadlessWorld headless;
    World& world = headless.Build("s2");
    EXPECT_EQ(world.texts.status_title, "");
    EXPECT_EQ(world.texts.hazards, "");
    EXPECT_EQ(world.texts.description, "");
    EXPECT_EQ(world.texts.objective_count, 0u);
    EXPECT_THAT(LinesStartingWith(CallLog(), "radar"), ElementsAre("radar build 0 0 none", "radar name none"));
    EXPECT_EQ(world.available_building_count, 2);
    // The short script leaves the map view more than half the loading bar.
    EXPECT_GT(world.map_share, 0.5f);
}

TEST(WorldConstructionTest, TheLoadingShareOfTheMapFollowsTheScriptLength) {
    struct Case {
        const char* scenario;
        bool loading;
    };
    const Case cases[] = {{"s1", false}, {"s1", true}, {"s2", false}, {"s2", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scenario) + (c.loading ? " loading" : " new"));
        // The script's length without its first line.
        const std::string text = test::ReadFileBytes(testing::WorldGameDir() / "packs" / "base" / "scenarios" /
                                                     c.scenario / "world.wsc");
        // Everything up to and including the first newline is dropped. A text without a newline
        // would count in full, because npos + 1 wraps round to 0.
        const auto length = static_cast<double>(text.size() - (text.find('\n') + 1));
        if (std::string(c.scenario) == "s1") {
            // Pins the fixture's size, because the expected share for s1 rests on it.
            EXPECT_EQ(length, 145489.0);
        }
        HeadlessWorld headless;
        World& world = headless.Build(c.scenario, c.loading);
        // Loading always gives the map half the bar. A new game gives it more the shorter the
        // script is, but never under half. For s1, 145489 times the factor comes out just above 1,
        // so the subtraction lands a hair below 0.5 and max lifts it to 0.5. The sum is done in
        // double and narrowed last, and the comparison is exact.
        const float expected =
            c.loading ? 0.5f : static_cast<float>(std::max(0.5, 1.0 - length * 6.873372058180394e-6 * 0.5));
        EXPECT_EQ(world.map_share, expected);
        EXPECT_FALSE(world.loading);
    }
}

TEST(WorldConstructionTest, AvailableBuildingsPastTheHundredAndTwentyEighthAreIgnored) {
    HeadlessWorld headless;
    World& world = headless.Build("s3");
    ASSERT_EQ(world.available_building_count, 128);
    const content::WorldParams& params = *world.params();
    // The three keys repeat in the order 99, 98, 97, so remainder 1 picks the second. Index 127 is
    // the last slot kept, which the assertion on the count has shown to be filled.
    EXPECT_EQ(params.GetBuildingKey(world.available_buildings[127]), "building_98");  // 127 mod 3 = 1
}

TEST(WorldConstructionTest, NoUpperPartsOrServicesBuildsAHeadlessWorld) {
    HeadlessWorld headless(HeadlessWorld::Options{.day_length = std::nullopt, .fake_parts = false, .fake_services = false});
    World& world = headless.Build("s1");
    EXPECT_EQ(world.map_view(), nullptr);
    EXPECT_EQ(world.providers(), nullptr);
    EXPECT_EQ(world.construction(), nullptr);
    EXPECT_EQ(world.scripted_sound(), nullptr);
    EXPECT_EQ(world.clock.game_start_time, 0.0f);
    EXPECT_EQ(world.objects()->keyline(), false);
    EXPECT_TRUE(CallLog().empty());
}

// Googletest runs suites whose names end in DeathTest before the others, so keep that ending when
// renaming.
TEST(WorldConstructionDeathTest, UnusableContentEndsTheProgramWithItsMessage) {
    struct Case {
        const char* scenario;
        std::optional<std::int32_t> day_length;
        bool fail_water;
        std::string message;
    };
    const Case cases[] = {
        {"s9", std::nullopt, false,
         "Scenario: packs/base/scenarios/s9/scenario.json: cannot open packs/base/scenarios/s9/scenario.json. "
         "Import the game data again"},
        {"s2", -1, false, "Game parameter iDAY_LENGTH_IN_SECONDS is missing or below 1. Import the game data again"},
        {"s2", 0, false, "Game parameter iDAY_LENGTH_IN_SECONDS is missing or below 1. Import the game data again"},
        {"s2", std::nullopt, true, "Couldn't load water animation - data/wateranims/WaterAnim1.bin"},
        {"s5", std::nullopt, false, "Unrecognized building type \"building_00\" in the gameplay data"},
        // The start-up state switches on a beer the catalogue lacks.
        {"s4", std::nullopt, false, "Unrecognized beer \"NoSuchBeer\" in the gameplay data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The block runs in a child process. The exit ends only the child, and the fail_water
        // switch set inside it never reaches this process or the next case. Logging goes to
        // standard error because that is the output the expected message is matched against.
        EXPECT_EXIT(
            {
                test::LogToStandardError();
                testing::FakeMapView::fail_water = c.fail_water;
                HeadlessWorld headless(HeadlessWorld::Options{.day_length = c.day_length});
                headless.Build(c.scenario);
            },
            ExitedWithCode(5), test::LiteralPattern("FatalError: " + c.message));
    }
}

}  // namespace
}  // namespace tdm::world
