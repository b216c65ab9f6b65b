// The world script's four test drivers: they need a world, they run without
// a failure line against the recording world, and they put back what the
// commands and assignments changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/Counter.h"
#include "world/fakes/FakeWorldScriptWorld.h"
#include "world/script/WorldScript.h"
#include "world/script/WorldScriptWorld.h"
#include "world/script/LoggedMessages.h"
#include "world/support/LogLines.h"

namespace tdm::world {
namespace {

struct Driver {
    const char* counter;
    const char* failure;  // the line without a world
    bool snapshot;        // writes back what it changed, statistics included
};
const Driver kDrivers[] = {
    {"world.get-script-value.drive", "autotest: FAILED call-drive world.get-script-value: no world", false},
    {"world.set-script-value.drive", "autotest: FAILED call-drive world.set-script-value: no world", true},
    {"world.script-eval-condition-fixture",
     "autotest: FAILED call-drive world.script-eval-condition-fixture: no world", false},
    {"world.script-execute-command-fixture",
     "autotest: FAILED call-drive world.script-execute-command-fixture: no world", true},
};

// The assertions return from this helper only, so a caller goes on with its own checks after a
// missing counter or driver. The name streamed into each failure tells which entry of the table
// was at fault.
void RunDriver(const char* counter, std::int32_t repeat) {
    const foundation::Counter* found = foundation::FindCounter(counter);
    ASSERT_NE(found, nullptr) << counter;
    ASSERT_NE(found->driver, nullptr) << counter;
    found->driver(repeat);
}

// Holds a world filled with values that can be told apart, but does not install it: each test
// passes its own choice to SetWorldScriptWorld and puts the previous one back at the end.
class ScriptDriversTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs before each test, so installing the drivers must also succeed when an earlier test
        // in the same process has already done it.
        ASSERT_TRUE(WorldScript::InstallTestDrivers());
        program_.state_count = 2;
        program_.names[0] = "STATE_PLAY";
        program_.names[1] = "STATE_WORLD_STARTUP";
        program_.current_state = 0;
        world_.program = &program_;
        world_.SetCatalogue({"lager", "stout"}, {"sharks"}, {"bar", "hotel"});
        world_.available = {0, 1};
        world_.default_beer = {1, 0};
        world_.event_active = {0};
        auto& v = world_.values;
        v.script_flags = 0x81;
        // Each variable gets its own value (0, 3, 6 and so on), so a driver that restores the
        // wrong slot, or writes zeros back, shows up in the comparison.
        for (std::size_t i = 0; i < v.script_variables.size(); ++i) v.script_variables[i] = static_cast<std::int32_t>(i * 3);
        v.objective_status = {1, 0, 2, 0};
        v.game_time = 1234.0f;
        v.day_time = 10.5f;
        v.demo_time = 3.0f;
        v.cash = 500.0f;
        v.party_count = 4;
        v.average_beauty = 0.25f;
        world_.weather_day_offset = 2;
        world_.disaster_day_offset = 5;
        world_.followed = 33;
        world_.night = true;
    }

    // world_ keeps a plain pointer to program_, set in SetUp. Both are members of the fixture,
    // which gtest builds anew for each test, so no state of one test reaches the next through
    // them.
    fakes::FakeWorldScriptWorld world_;
    WorldScript program_;
};

TEST_F(ScriptDriversTest, WithoutAWorldEachDriverLogsItsFailure) {
    WorldScriptWorld* previous = SetWorldScriptWorld(nullptr);
    for (const Driver& driver : kDrivers) {
        world::testing::LogLines log;
        RunDriver(driver.counter, 1);
        // Compares the whole list, so the driver must log its failure line once and nothing else.
        EXPECT_EQ(world::testing::LoggedMessages(log.lines), std::vector<std::string>{driver.failure});
    }
    SetWorldScriptWorld(previous);
}

TEST_F(ScriptDriversTest, DriversRunCleanlyAndPutTheWorldBack) {
    WorldScriptWorld* previous = SetWorldScriptWorld(&world_);
    for (const Driver& driver : kDrivers) {
        // Reading refreshes statistics; the drivers that take the snapshot put them back too.
        world_.values.party_count = 4;
        world_.values.average_beauty = 0.25f;
        // A copy by value, taken after the two statistics are set again and before the driver
        // runs, so each driver is measured against its own starting point.
        const fakes::FakeWorldScriptWorld::Values before = world_.values;
        world::testing::LogLines log;
        // Two repeats, so the second pass starts from whatever the first one left behind.
        RunDriver(driver.counter, 2);
        for (const std::string& line : log.lines) EXPECT_EQ(line.find("FAILED"), std::string::npos) << line;
        const auto& v = world_.values;
        EXPECT_EQ(v.script_flags, before.script_flags) << driver.counter;
        EXPECT_EQ(v.script_variables, before.script_variables) << driver.counter;
        EXPECT_EQ(v.objective_status, before.objective_status) << driver.counter;
        EXPECT_EQ(v.game_time, before.game_time) << driver.counter;
        EXPECT_EQ(v.day_time, before.day_time) << driver.counter;
        EXPECT_EQ(v.demo_time, before.demo_time) << driver.counter;
        EXPECT_EQ(v.demo_time_set, before.demo_time_set) << driver.counter;
        EXPECT_EQ(v.cash, before.cash) << driver.counter;
        if (driver.snapshot) {
            EXPECT_EQ(v.party_count, before.party_count) << driver.counter;
            EXPECT_EQ(v.average_beauty, before.average_beauty) << driver.counter;
        }
        // These fields lie outside `values`, so the copy above does not cover them. They are
        // compared with the literals from SetUp instead, and a change left by one driver therefore
        // also fails the checks of the drivers after it.
        EXPECT_EQ(world_.default_beer, (std::vector<std::int32_t>{1, 0})) << driver.counter;
        EXPECT_EQ(world_.beer_active, (std::vector<std::uint8_t>{1, 1})) << driver.counter;
        EXPECT_EQ(world_.event_active, (std::vector<std::uint8_t>{0})) << driver.counter;
        EXPECT_EQ(world_.weather_day_offset, 2) << driver.counter;
        EXPECT_EQ(world_.disaster_day_offset, 5) << driver.counter;
        EXPECT_EQ(world_.followed, 33) << driver.counter;
        EXPECT_TRUE(world_.night) << driver.counter;
        EXPECT_EQ(program_.current_state, 0) << driver.counter;
    }
    // The command driver ran every kind of command that reaches the world.
    for (const char* call : {"PostMessage", "PostPlaceCommand", "AddCellFlags", "AddBeachArea", "AddSeaArea",
                             "AddBoatPoint", "SetBoatEntry", "SetBoatExit", "AddBoatEvent", "AddCircuitPoint",
                             "AddDisasterEvent", "InsertWeatherEntry", "MoveCameraToPoint", "OpenDialogWithValue",
                             "PlaySampleAtVolume"}) {
        // `rfind(call, 0) == 0` is true only when the line starts with the name, so the arguments
        // that follow do not matter. The world's calls are not cleared inside the loop above, so
        // the search covers the runs of all four drivers.
        const bool seen = std::any_of(world_.calls.begin(), world_.calls.end(),
                                      [&](const std::string& line) { return line.rfind(call, 0) == 0; });
        EXPECT_TRUE(seen) << call;
    }
    SetWorldScriptWorld(previous);
}

}  // namespace
}  // namespace tdm::world
