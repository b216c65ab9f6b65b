// The controls' test drivers: the check drivers against the settings a
// test script's clicks left behind, and the object drivers' refusal without
// a world.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Counter.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "ui/UiTestSupport.h"
#include "ui/controls/GuiControlDrivers.h"
#include "ui/fakes/FakeGuiGameCore.h"

namespace tdm::ui {
namespace {

// Each test looks a driver up by its counter's name, runs it, and judges it by how far the
// counter's calls and failures move, by the captured log lines and by what the fakes recorded. The
// fixture links one settings object to the fake core and that core to the screen world's host, so
// a test changes settings_ and runs the driver with no further wiring.
class ControlDriversTest : public ::testing::Test {
protected:
    ControlDriversTest() {
        // ASSERT_ macros cannot be used in a constructor, so a failed installation is recorded
        // here and the test body still runs.
        EXPECT_TRUE(InstallGuiControlDrivers());
        core_.settings = &settings_;
        world_.host.core = &core_;
        foundation::SetLogRawHook([this](const char* message) { logged_.emplace_back(message); });
    }
    ~ControlDriversTest() override {
        // The hook captures this and writes to logged_, so it has to be taken out before the
        // members are destroyed.
        foundation::SetLogRawHook(nullptr);
    }

    // Runs the driver `count` and answers the calls and failures it added.
    std::pair<std::uint64_t, std::uint64_t> Drive(const char* name, std::int32_t argument) {
        foundation::Counter* counter = foundation::FindCounter(name);
        EXPECT_NE(counter, nullptr) << name;
        // EXPECT_NE does not stop the function, so this check keeps a missing counter or driver
        // from being dereferenced. The added failure matters because {0, 0} alone would satisfy a
        // row that expects no calls.
        if (counter == nullptr || counter->driver == nullptr) {
            ADD_FAILURE() << name << " has no driver";
            return {0, 0};
        }
        // The counter keeps its totals between runs, and GuiRangeMusicVolume runs three times in
        // one test, so only the difference counts.
        const std::uint64_t calls = counter->calls;
        const std::uint64_t failures = counter->failures;
        counter->driver(argument);
        return {counter->calls - calls, counter->failures - failures};
    }

    test::ScreenWorld world_;
    fakes::FakeGuiGameCore core_;
    foundation::Settings settings_;
    std::vector<std::string> logged_;
};

TEST_F(ControlDriversTest, CheckDriversCheckTheSettingsAsOftenAsTheyAreAsked) {
    struct Case {
        const char* driver;
        void (*set)(foundation::Settings&);
        std::int32_t count;
        std::uint64_t failures;
    };
    // settings_ carries over from row to row, so each row first sets the field it depends on. The
    // count is the number of checks: a volume of 0.5 asked for twice gives two calls and two
    // failures, while 0.51 asked for three times gives three calls and none.
    const Case cases[] = {
        {"GuiRangeMusicVolume", [](foundation::Settings& s) { s.MusicVolume = 0.51f; }, 3, 0},
        {"GuiRangeMusicVolume", [](foundation::Settings& s) { s.MusicVolume = 0.5f; }, 2, 2},
        {"GuiRangeEffectsVolume", [](foundation::Settings& s) { s.EffectsVolume = 0.51f; }, 1, 0},
        {"GuiRangeEffectsVolume", [](foundation::Settings& s) { s.EffectsVolume = 0.75f; }, 0, 0},
        {"GuiControlsSeaOn", [](foundation::Settings& s) { s.SeaEffects = 1; }, 2, 0},
        {"GuiControlsSeaOff", [](foundation::Settings& s) { s.SeaEffects = 1; }, 2, 2},
        {"GuiControlsListOn", [](foundation::Settings& s) { s.PlayListMode = 0; }, 1, 1},
        {"GuiControlsListOff", [](foundation::Settings& s) { s.PlayListMode = 0; }, -4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        c.set(settings_);
        const auto [calls, failures] = Drive(c.driver, c.count);
        // A negative count means no calls. Without the clamp, -4 would turn into a huge unsigned
        // number in the cast.
        EXPECT_EQ(calls, static_cast<std::uint64_t>(std::max(0, c.count)));
        EXPECT_EQ(failures, c.failures);
    }
    logged_.clear();
    settings_.MusicVolume = 0.25f;
    Drive("GuiRangeMusicVolume", 1);
    EXPECT_EQ(std::count(logged_.begin(), logged_.end(),
                         "autotest: FAILED GuiRangeMusicVolume slider click stores the quantized volume 0.250000"),
              1);
}

TEST_F(ControlDriversTest, ObjectDriversWantAWorldAndTheSpeedDriverWritesTheGameVariable) {
    for (const char* driver : {"GuiControlWage", "GuiControlInterval", "GuiControlPrice", "GuiControlEventPrice",
                               "GuiControlVariable", "GuiControlWeather", "GuiControlToggle"}) {
        SCOPED_TRACE(driver);
        logged_.clear();
        // The log is compared as a whole, so each driver must give up after this one line.
        Drive(driver, 7);
        EXPECT_EQ(logged_, std::vector<std::string>{
                               "autotest: FAILED GuiControl command driver needs gameplay and an object id"});
    }
    EXPECT_TRUE(core_.commands.empty());
    Drive("GuiControlSpeed", 2);
    EXPECT_EQ(core_.written, (std::vector<std::pair<std::string, std::int32_t>>{{"GAME_GAME_SPEED", 2}}));
}

TEST_F(ControlDriversTest, TheMusicPanelDriverRunsThePlaylistAction) {
    const auto [calls, failures] = Drive("GuiControlsMusicPanel", 3);
    EXPECT_EQ(calls, 1u);
    EXPECT_EQ(failures, 0u);
    ASSERT_EQ(world_.host.actions.size(), 1u);
    EXPECT_EQ(world_.host.actions[0], (fakes::FakeGuiHost::Action{11, 0}));
    // An argument of 3 led to one call and one action, so here the argument is no repeat count;
    // with 0 no further action is added.
    Drive("GuiControlsMusicPanel", 0);
    EXPECT_EQ(world_.host.actions.size(), 1u);
}

}  // namespace
}  // namespace tdm::ui
