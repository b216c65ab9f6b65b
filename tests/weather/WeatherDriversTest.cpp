// The automatic-test drivers: each names what it misses, and a driven
// operation leaves the weather's members as they were.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/Counter.h"
#include "foundation/Log.h"
#include "weather/Weather.h"
#include "weather/fakes/FakeWeatherServices.h"

namespace tdm::weather {
namespace {

using ::testing::HasSubstr;

// Runs the weather's drivers by counter name and checks what they log and what they leave behind.
// InstallTestDrivers has to come first, since Drive looks up the counter and calls the driver
// attached to it. LogLines collects the log through the one global hook while it lives, so only
// one should exist at a time. One test runs without a weather and expects a failure line for each
// driver; the other runs with a full world and expects silence and unchanged members.
class LogLines {
public:
    LogLines() {
        // The hook keeps this object's address, so the object must stay where it was made until
        // the destructor removes the hook.
        foundation::SetLogLineHook([this](const char* line) { lines.push_back(line); });
    }
    ~LogLines() { foundation::SetLogLineHook(nullptr); }
    std::vector<std::string> lines;
};

// Calls the driver once and leaves the repeating to it. A failed ASSERT ends only this function,
// so the calling test goes on.
void Drive(const char* name, std::int32_t repeat) {
    foundation::Counter* counter = foundation::FindCounter(name);
    ASSERT_NE(counter, nullptr) << name;
    ASSERT_NE(counter->driver, nullptr) << name;
    counter->driver(repeat);
}

TEST(WeatherDriversTest, WithoutAWeatherEachDriverNamesWhatItMisses) {
    Weather::InstallTestDrivers();
    const std::pair<const char*, const char*> cases[] = {
        {"weather.update-lighting-driver", "no weather, world or renderer"},
        {"weather.randomize-rain-drops-driver", "no map view"},
        {"weather.set-override-red-driver", "no weather"},
        {"weather.set-override-green-driver", "no weather"},
        {"weather.set-override-blue-driver", "no weather"},
        {"weather.get-override-red-driver", "no weather"},
        {"weather.get-override-green-driver", "no weather"},
        {"weather.get-override-blue-driver", "no weather"},
        {"weather.set-thunder-level-driver", "no weather or world"},
        {"weather.set-lightning-area-driver", "no weather"},
        {"weather.set-lightning-target-by-name-driver", "no weather or objects"},
        {"weather.get-current-modifiers-driver", "no weather"},
    };
    for (const auto& [name, missing] : cases) {
        // Made anew for each driver, so the count covers that driver alone. One line for a repeat
        // of 3 shows that the failure is reported once, not per repetition.
        LogLines log;
        Drive(name, 3);
        ASSERT_EQ(log.lines.size(), 1u) << name;
        EXPECT_THAT(log.lines[0], HasSubstr(std::string("autotest: FAILED call-drive ") + name + ": " + missing));
    }
}

TEST(WeatherDriversTest, DrivenOperationsRestoreTheMembersTheyTouch) {
    fakes::WeatherWorld world;
    world.frame.Resize(64, 48);
    world.view.width = 64;
    world.view.height = 48;
    std::unique_ptr<Weather> weather = Weather::Construct(std::filesystem::path(TDM_WEATHER_FIXTURE_DIR) / "good");
    Weather::InstallTestDrivers();
    // Values unlike the defaults, so that a driver which reset a member instead of restoring it
    // would be noticed.
    weather->manual_colour = 0x123456;
    weather->strike_level = 3;
    weather->SetLightningArea(1, 2, 3, 4);
    world.world.day_time = 13.5f;
    // Taken after the set-up and before the first driver; the lighting update works on these
    // tables and has to put them back.
    const auto tables = weather->light_tables;
    const std::uint32_t light_index = weather->light_index;
    foundation::Counter* thunder = foundation::FindCounter("weather.set-thunder-level");
    const std::uint64_t thunder_calls = thunder->calls;
    LogLines log;
    for (const char* name : {"weather.update-lighting-driver", "weather.set-override-red-driver",
                             "weather.set-override-blue-driver", "weather.set-thunder-level-driver",
                             "weather.set-lightning-area-driver", "weather.set-lightning-target-by-name-driver",
                             "weather.get-override-green-driver", "weather.get-current-modifiers-driver"}) {
        Drive(name, 5);
    }
    EXPECT_TRUE(log.lines.empty());
    // The driver goes through the counted operation, so 5 repetitions raise its own counter by
    // exactly 5.
    EXPECT_EQ(thunder->calls, thunder_calls + 5);
    EXPECT_EQ(weather->manual_colour, 0x123456u);
    EXPECT_EQ(weather->strike_level, 3);
    EXPECT_EQ(weather->strike_area.left, 1);
    EXPECT_EQ(weather->strike_area.bottom, 4);
    EXPECT_EQ(weather->light_tables, tables);
    EXPECT_EQ(weather->light_index, light_index);
    // Ended here, while the world declared above still exists.
    Weather::Destruct(std::move(weather));
}

}  // namespace
}  // namespace tdm::weather
