// Three days of weather from seed 1 against the golden file
// (TDM_UPDATE_GOLDEN=1 rewrites it): a clock stepping 0.05 hours per tick
// through all six states and a level-7 storm, one line per tick.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "context/GameContext.h"
#include "foundation/GameRandom.h"
#include "foundation/Sha256.h"
#include "support/TestSupport.h"
#include "weather/Weather.h"
#include "weather/fakes/FakeWeatherServices.h"

namespace tdm::weather {
namespace {

// Fills the weather's schedule with thirteen state changes, ticks it through three days of 480
// ticks and writes each tick's state, light, strike and sound calls as a line of text. The whole
// text is then compared with the stored file, so a changed random draw or table entry shows up at
// the tick where it first matters. This works only if everything feeding the run is fixed
// beforehand: drift, seed, view size, strike area and clock.
TEST(WeatherRunTest, ThreeDaysThroughEveryStateMatchTheGolden) {
    fakes::WeatherWorld world;
    world.view.width = 320;
    world.view.height = 200;
    world.frame.Resize(320, 200);
    // Drift and random generator are shared by the whole process; both are reset before the
    // weather is made, so that tests run earlier cannot shift the result.
    game::GameContext::Get().weatherDrift = 0;
    foundation::GameSrand(1);
    std::unique_ptr<Weather> weather = Weather::Construct(std::filesystem::path(TDM_WEATHER_FIXTURE_DIR) / "good");
    struct Change {
        std::int32_t day;
        float hour;
        std::uint32_t state;
    };
    const Change changes[] = {
        {0, 6.0f, kHeatWave},  {0, 10.0f, kNormal},       {0, 13.0f, kOvercast}, {0, 16.0f, kLightRain},
        {0, 19.0f, kHeavyRain}, {0, 21.0f, kThunderstorm}, {1, 3.0f, kOvercast},  {1, 9.0f, kNormal},
        {1, 14.0f, kThunderstorm}, {2, 2.0f, kLightRain},  {2, 8.0f, kNormal},    {2, 12.0f, kHeatWave},
        {2, 18.0f, kNormal},
    };
    for (const Change& change : changes) {
        WeatherEntry entry;
        entry.day = change.day;
        entry.hour = change.hour;
        entry.state = change.state;
        // The modifiers follow the state number, so entries of different states carry different
        // values.
        entry.modifiers.fill(0.1f * static_cast<float>(change.state));
        ASSERT_TRUE(weather->InsertEntry(entry));
    }
    weather->SetLightningArea(64, 64, 4000, 8000);
    std::ostringstream out;
    constexpr int kTicksPerDay = 480;
    for (int tick = 0; tick < 3 * kTicksPerDay; ++tick) {
        const std::int32_t day = tick / kTicksPerDay;
        // Worked out from the tick rather than summed up, so rounding errors do not grow over the
        // run: tick 430 is 430 x 0.05 = 21.5 on day 0.
        const float hour = static_cast<float>(tick % kTicksPerDay) * 0.05f;
        world.clock.day = day;
        world.world.day_time = hour;
        // At 1.5 seconds per tick, level 7's delay of 5.1 seconds spans between three and four
        // ticks.
        world.world.game_time = static_cast<float>(tick) * 1.5f;
        // The storm: level 7 on the evening of day 0 and the afternoon of day 1, ended with level 0.
        if (tick == 430 || tick == 770) weather->SetThunderLevel(7);
        // Tick 540 is 3.0 on day 1, just as the schedule turns overcast; tick 1010 is 2.5 on day
        // 2, half an hour into the light rain.
        if (tick == 540 || tick == 1010) weather->SetThunderLevel(0);
        // Emptied before the tick, so a line lists only the sounds of its own tick.
        world.sound.calls.clear();
        weather->Tick();
        const std::string tables = foundation::Sha256Hex(
            std::span(reinterpret_cast<const std::uint8_t*>(weather->light_tables.data()), sizeof weather->light_tables));
        char line[256];
        // Sixteen digits of the digest are enough to show a change and keep the lines short.
        std::snprintf(line, sizeof line,
                      "%d %5.2f state=%u prev=%u keys=%u/%u colour=%06x tables=%.16s strikes=%d level=%d flash=%d "
                      "point=%.0f,%.0f",
                      day, static_cast<double>(hour), weather->state, weather->previous_state, weather->light_previous_index,
                      weather->light_index, weather->last_colour, tables.c_str(), weather->strikes ? 1 : 0,
                      weather->strike_level, weather->light_flash ? 1 : 0, static_cast<double>(weather->strike_point.x),
                      static_cast<double>(weather->strike_point.y));
        out << line;
        for (const std::string& call : world.sound.calls) out << " | " << call;
        out << '\n';
    }
    Weather::Destruct(std::move(weather));
    const std::string golden = std::string(TDM_GOLDEN_DIR) + "/weather_three_days.txt";
    // Rewriting comes before the comparison, so an updating run compares the new file with itself.
    if (const char* update = std::getenv("TDM_UPDATE_GOLDEN"); update != nullptr && std::string(update) == "1") {
        test::WriteFileBytes(golden, out.str());
    }
    EXPECT_EQ(out.str(), test::ReadFileBytes(golden));
}

}  // namespace
}  // namespace tdm::weather
