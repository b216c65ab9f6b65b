// The lighting colour and the 18 light tables, against the Part's cases and
// against an independent python3 transcription.
#include <cstring>
#include <fstream>
#include <span>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "foundation/Sha256.h"
#include "weather/Weather.h"
#include "weather/fakes/FakeWeatherServices.h"

namespace tdm::weather {
namespace {

// Builds a Weather from the "good" fixtures, runs ComputeLighting or UpdateLighting on it and
// reads back the light colour and the tables. Compute first gives the record a settled state, with
// the indexes around the hour and both states equal; the blend and transcription tests set the
// members by hand instead. Single entries are checked as packed pixels, whole table sets through
// TablesDigest.
const std::filesystem::path kFixtures = TDM_WEATHER_FIXTURE_DIR;

// The case file holds its floats as hexadecimal bit patterns, so no decimal rounding gets between
// the two implementations: 3f800000 gives 1.0f.
float FromBits(std::uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Hashes the tables' raw memory, so a digest holds for one byte order only. sizeof covers every
// entry because the tables lie inside the object as fixed arrays.
std::string TablesDigest(const Weather& weather) {
    return foundation::Sha256Hex(std::span(reinterpret_cast<const std::uint8_t*>(weather.light_tables.data()),
                                           sizeof weather.light_tables));
}

class LightingTest : public ::testing::Test {
protected:
    void SetUp() override { weather = Weather::Construct(kFixtures / "good"); }
    void TearDown() override { Weather::Destruct(std::move(weather)); }

    // The record as a long-running world has it at `hour`: indexes around it.
    void Compute(float hour, std::uint32_t state, bool is555 = false) {
        // Truncation picks the hour below: 12.5 gives indexes 12 and 13, and 23.5 gives 23 and,
        // through the modulo, 0.
        const std::uint32_t whole = static_cast<std::uint32_t>(hour);
        weather->light_previous_index = whole;
        weather->light_index = (whole + 1) % 24;
        weather->state = state;
        // Equal states keep a state blend out of the colour.
        weather->previous_state = state;
        weather->ComputeLighting(hour, 1000.0f, is555);
    }

    // Declared before the weather, so it is built first and outlives it.
    fakes::WeatherWorld world;
    std::unique_ptr<Weather> weather;
};

TEST_F(LightingTest, NoonIsWhiteAndTableZeroMapsEachChannelToItself) {
    Compute(12.5f, kNormal);
    EXPECT_EQ(weather->last_colour, 0xFFFFFFu);
    // In the 565 format entries 0-31 are red in bits 11-15, 32-95 green in bits 5-10 and 96-127
    // blue in bits 0-4.
    for (std::uint32_t j = 0; j < 32; ++j) {
        EXPECT_EQ(weather->light_tables[0][j], j << 11);
        EXPECT_EQ(weather->light_tables[0][96 + j], j);
    }
    for (std::uint32_t g = 0; g < 64; ++g) EXPECT_EQ(weather->light_tables[0][32 + g], g << 5);
}

TEST_F(LightingTest, ColoursOfThePartsCases) {
    struct Case {
        float hour;
        std::uint32_t state;
        std::uint32_t colour;
    };
    // 7.5 lies halfway between the colours of hours 7 and 8, each channel truncated: red (200 +
    // 218) / 2 = 209, green 167, blue 125. The overcast subtraction borrows nothing between
    // channels and gives 0xE7E7EF.
    const Case cases[] = {
        {7.5f, kNormal, ((0xC8 + 0xDA) / 2) << 16 | ((0x96 + 0xB9) / 2) << 8 | (0x64 + 0x97) / 2},
        {2.0f, kHeavyRain, 0x000024},   // 0x4B4B64 minus 0x505040, clamped
        {12.0f, kHeatWave, 0xFFFFFF},   // no state colour subtracted
        {14.0f, kOvercast, 0xFFFFFF - 0x181810},
    };
    for (const Case& c : cases) {
        Compute(c.hour, c.state);
        EXPECT_EQ(weather->last_colour, c.colour) << c.hour;
    }
}

TEST_F(LightingTest, AStateChangeBlendsOverAQuarterHour) {
    // Set by hand, since Compute would make both states equal and leave nothing to blend.
    weather->light_previous_index = 14;
    weather->light_index = 15;
    weather->previous_state = kNormal;
    weather->state = kOvercast;
    weather->time = 14.0f;
    weather->ComputeLighting(14.1f, 0.0f, false);
    // The blend's share is four times the hours since the change: 0.4 at 14.1. Of 0x18 that takes
    // 9.6, cut to 9, and of 0x10 it takes 6.4, cut to 6, so the colour is 0xF6F6F9.
    const std::uint32_t part = static_cast<std::uint32_t>(0x18 * (4.0f * (14.1f - 14.0f)));
    const std::uint32_t blue = static_cast<std::uint32_t>(0x10 * (4.0f * (14.1f - 14.0f)));
    EXPECT_EQ(weather->last_colour, ((0xFF - part) << 16) | ((0xFF - part) << 8) | (0xFF - blue));
    EXPECT_EQ(weather->previous_state, kNormal);
    // 0.3 hours are past the quarter, so the full state colour is subtracted and previous_state
    // catches up.
    weather->ComputeLighting(14.3f, 0.0f, false);
    EXPECT_EQ(weather->last_colour, 0xFFFFFFu - 0x181810u);
    EXPECT_EQ(weather->previous_state, kOvercast);
}

TEST_F(LightingTest, HeatWaveManualAndWhiteTables) {
    Compute(12.0f, kHeatWave);
    EXPECT_EQ(weather->light_tables[0][31], 31u << 11);  // min(31, 40.3)
    // The heat wave scales by 1.3: 10 becomes 13, while the top entries stop at 31.
    EXPECT_EQ(weather->light_tables[0][10], 13u << 11);
    weather->manual = true;
    // A manual colour takes the place of the hour's. With 0x55 in each channel the red entries of
    // table 0 map to themselves.
    weather->manual_colour = 0x555555;
    Compute(3.0f, kNormal);
    EXPECT_EQ(weather->last_colour, 0x555555u);
    for (std::uint32_t j = 0; j < 32; ++j) EXPECT_EQ(weather->light_tables[0][j], j << 11) << j;
    for (const bool is555 : {false, true}) {
        Compute(3.0f, kNormal, is555);
        // Table 17 keeps 0 black and lifts the lowest non-zero red and green to full intensity.
        // Green's full value is 31 in 555 but 63 in 565.
        const auto& white = weather->light_tables[17];
        EXPECT_EQ(white[0], 0u);
        EXPECT_EQ(white[1], is555 ? 31u << 10 : 31u << 11);
        EXPECT_EQ(white[33], is555 ? 31u << 5 : 63u << 5);
    }
}

TEST_F(LightingTest, Format555LeavesTheLastQuarterOfEachTable) {
    // A marker value shows which entries are written: 555 needs 3 x 32 = 96 of the 128.
    for (auto& table : weather->light_tables) table.fill(0xABCD);
    Compute(12.5f, kNormal, true);
    for (const auto& table : weather->light_tables) {
        EXPECT_EQ(table[96], 0xABCDu);
        EXPECT_EQ(table[127], 0xABCDu);
        EXPECT_EQ(table[64 + 31], 31u);  // blue at 64-95
    }
}

TEST_F(LightingTest, AnOutOfRangeRecordKeepsTheTables) {
    Compute(12.5f, kNormal);
    const std::string before = TablesDigest(*weather);
    weather->state = 14;
    // An hour far from 12.5, so that a recalculation would show in the digest.
    world.world.day_time = 2.0f;
    weather->UpdateLighting();
    EXPECT_EQ(TablesDigest(*weather), before);
}

TEST_F(LightingTest, TheTablesEqualThePythonTranscription) {
    std::ifstream cases(kFixtures / "lighting_cases.txt");
    std::string line;
    int count = 0;
    while (std::getline(cases, line)) {
        std::istringstream in(line);
        std::uint32_t hour = 0, time = 0, flash_time = 0, game_time = 0, manual_colour = 0;
        std::uint32_t state = 0, previous = 0, flash = 0, manual = 0, is555 = 0;
        // Takes the separator between a line's inputs and its expected results; it is not checked.
        std::string bar, digest;
        std::uint32_t last = 0, index = 0, previous_index = 0, previous_after = 0;
        in >> std::hex >> hour >> time >> flash_time >> game_time >> std::dec >> state >> previous >> flash >>
            manual >> std::hex >> manual_colour >> std::dec >> is555 >> bar >> digest >> std::hex >> last >>
            std::dec >> index >> previous_index >> previous_after;
        ASSERT_FALSE(in.fail()) << line;
        // The digest covers entries 96-127 too, which a 555 case leaves alone, so leftovers of the
        // line before would change it.
        for (auto& table : weather->light_tables) table.fill(0);
        weather->light_index = 0;
        weather->light_previous_index = 23;
        weather->last_colour = 0;
        weather->state = state;
        weather->previous_state = previous;
        weather->time = FromBits(time);
        weather->light_flash = flash != 0;
        weather->flash_time = FromBits(flash_time);
        weather->manual = manual != 0;
        weather->manual_colour = manual_colour;
        weather->strikes = false;
        weather->ComputeLighting(FromBits(hour), FromBits(game_time), is555 != 0);
        EXPECT_EQ(TablesDigest(*weather), digest) << line;
        EXPECT_EQ(weather->last_colour, last) << line;
        EXPECT_EQ(weather->light_index, index) << line;
        EXPECT_EQ(weather->light_previous_index, previous_index) << line;
        EXPECT_EQ(weather->previous_state, previous_after) << line;
        ++count;
    }
    // A file that is missing or cut short would otherwise pass, with few or no cases run.
    EXPECT_EQ(count, 2010);
}

}  // namespace
}  // namespace tdm::weather
