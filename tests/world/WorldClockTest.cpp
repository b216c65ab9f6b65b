// The world clock's step and day arithmetic, and the daily roll of the
// finances, against the python3 transcriptions of world_tick_models.py.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "world/World.h"
#include "world/WorldClock.h"

namespace tdm::world {
namespace {

// Reads a float from the hex digits of its bit pattern, so model values arrive without decimal
// rounding: 3f800000 gives 1.0f. The memcpy reinterprets the bits without breaking aliasing rules,
// and stoul throws if the text has no hex digits.
float FromBits(const std::string& hex) {
    const auto bits = static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Comparing bits is stricter than comparing floats: 0.0 and -0.0 differ, and a NaN equals itself
// when its pattern is the same.
std::uint32_t Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The directory is a macro that the build has to define as a string literal, or this won't
// compile.
std::string ModelPath(const char* name) { return std::string(TDM_WORLD_TICK_MODEL_DIR) + "/" + name; }

// The day loop as the game runs it: subtract L while the rest exceeds L.
DayAndHour LoopDayAndHour(double game_time, std::int32_t length) {
    double rest = game_time;
    std::int32_t day = 0;
    // The comparison is strict, so an exact multiple stays with the day it ends: 600 with length
    // 600 is day 0 at hour 24. Negative times and NaN skip the loop and stay on day 0. The cost
    // grows with the day and infinity would never end, so pass only finite, moderate times.
    while (rest > length) {
        rest -= length;
        ++day;
    }
    // The factor is worked out before the multiplication. Another grouping could round
    // differently, and the results are compared bit by bit.
    return {day, static_cast<float>((24.0 / length) * rest)};
}

TEST(WorldClockTest, StepsEqualTheTranscription) {
    std::ifstream in(ModelPath("clock_cases.txt"));
    // A missing model file must fail here, as the read loop would otherwise just run zero times.
    ASSERT_TRUE(in) << ModelPath("clock_cases.txt");
    std::string line;
    std::size_t count = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::int32_t paused = 0;
        std::int32_t length = 0;
        std::int32_t day = 0;
        std::string speed, delta, time, out_time, out_delta, out_hour;
        // One case per line: five inputs, then the expected time, delta, day and hour. The flag,
        // length and day are decimal; the other fields are hex bit patterns.
        fields >> paused >> speed >> delta >> time >> length >> out_time >> out_delta >> day >> out_hour;
        // A new clock for each line, so no case depends on the one before.
        Clock clock;
        clock.paused = paused != 0;
        clock.speed = FromBits(speed);
        clock.game_time = FromBits(time);
        AdvanceClock(clock, FromBits(delta), length);
        ASSERT_EQ(Bits(clock.game_time), Bits(FromBits(out_time))) << line;
        ASSERT_EQ(Bits(clock.delta_time), Bits(FromBits(out_delta))) << line;
        ASSERT_EQ(clock.game_day, day) << line;
        ASSERT_EQ(Bits(clock.day_time), Bits(FromBits(out_hour))) << line;
        ++count;
    }
    // Guards against a cut-off file, which would otherwise pass with few cases checked.
    EXPECT_GE(count, 10000u);
}

TEST(WorldClockTest, TheDayDivisionEqualsTheLoopAtMultiplesAndTheirNeighbours) {
    // Day 0 puts the base at zero, so base - 0.5 is also a negative time. The largest, 600 *
    // 1000000, lies beyond the range where a float can hold every whole number.
    const struct {
        std::int32_t length;
        double days;
    } cases[] = {{600, 0}, {600, 1}, {600, 2}, {600, 3}, {600, 1000}, {600, 1000000}, {1, 1}, {1, 524288},
                 {7, 3}, {1440, 17}, {86400, 5}, {3, 33333}};
    for (const auto& c : cases) {
        const double base = c.days * c.length;
        // Tries the boundary itself, its nearest neighbours both as double and as float, and half
        // a second to each side. A division that rounds the wrong way would land on the wrong day
        // here.
        for (const double time : {std::nextafter(base, 0.0), base, std::nextafter(base, 1e300),
                                  static_cast<double>(std::nextafter(static_cast<float>(base), 0.0f)),
                                  static_cast<double>(std::nextafter(static_cast<float>(base), 1e30f)),
                                  base + 0.5, base - 0.5}) {
            const DayAndHour expected = LoopDayAndHour(time, c.length);
            const DayAndHour got = ComputeDayAndHour(time, c.length);
            EXPECT_EQ(got.day, expected.day) << c.length << " " << time;
            EXPECT_EQ(Bits(got.hour), Bits(expected.hour)) << c.length << " " << time;
        }
    }
    // 1200 with L = 600 is still day 1 at 24.0.
    EXPECT_EQ(ComputeDayAndHour(1200.0, 600).day, 1);
    EXPECT_EQ(ComputeDayAndHour(1200.0, 600).hour, 24.0f);
}

TEST(WorldClockTest, NonFiniteTimesAndBadDayLengthsEndCleanly) {
    const DayAndHour nan = ComputeDayAndHour(std::numeric_limits<double>::quiet_NaN(), 600);
    // NaN leaves the day at 0 but carries through to the hour.
    EXPECT_EQ(nan.day, 0);
    EXPECT_TRUE(std::isnan(nan.hour));
    const DayAndHour inf = ComputeDayAndHour(std::numeric_limits<double>::infinity(), 600);
    // The day is capped at the largest 32-bit value, since converting an out-of-range
    // floating-point number to an integer is undefined.
    EXPECT_EQ(inf.day, std::numeric_limits<std::int32_t>::max());
    const DayAndHour negative = ComputeDayAndHour(-std::numeric_limits<double>::infinity(), 600);
    EXPECT_EQ(negative.day, 0);
    // A day length below 1 is taken as 1.
    EXPECT_EQ(ComputeDayAndHour(2.5, 0).day, 2);
    // With length 1, 2.5 leaves a rest of 0.5 after two days.
    EXPECT_EQ(ComputeDayAndHour(2.5, -600).day, 2);
    EXPECT_EQ(ComputeDayAndHour(3.0e38, 600).day, std::numeric_limits<std::int32_t>::max());
}

TEST(WorldClockTest, TheSpeedTableAndItsLevels) {
    std::unique_ptr<World> world = World::ProbeRecord();
    const float factors[] = {1.0f, 2.0f, 8.0f};
    for (std::int32_t level = 0; level < 3; ++level) {
        world->SetGameSpeedLevel(level);
        EXPECT_EQ(world->clock.speed_level, level);
        EXPECT_EQ(world->clock.speed, factors[level]);
        EXPECT_EQ(World::GetSpeedFactorOfLevel(level), factors[level]);
    }
    // Sets the speed directly and leaves the level at 2, the last one set in the loop. From here
    // on, the level no longer tells the speed.
    world->SetSpeedFactor(3.5f);
    EXPECT_EQ(world->clock.speed, 3.5f);
    EXPECT_EQ(world->clock.speed_level, 2);
}

// The two arrays use different orders: index 1 is income in the histories but cost in the
// averages. The comparisons below depend on this.
struct RollState {
    std::array<std::vector<float>, 3> histories;  // profit, income, cost
    std::array<float, 3> averages{};              // profit, cost, income
};

TEST(WorldClockTest, TheRollsOfDayOneAndDayTwoHundredEqualTheTranscription) {
    std::ifstream in(ModelPath("roll_cases.txt"));
    ASSERT_TRUE(in);
    std::vector<std::pair<float, float>> days;
    // Keyed by day number. Only days 1 and 200 have an expected state, though all 200 days are
    // rolled.
    std::map<std::int32_t, RollState> states;
    std::string line;
    std::int32_t current = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string word;
        fields >> word;
        if (word == "day") {
            std::int32_t n = 0;
            std::string income, costs;
            fields >> n >> income >> costs;
            days.emplace_back(FromBits(income), FromBits(costs));
        } else if (word == "state") {
            // Lines that follow belong to this day until the next such line, so a state line has
            // to come before its values.
            fields >> current;
        } else if (word == "averages") {
            for (float& average : states[current].averages) {
                std::string hex;
                fields >> hex;
                average = FromBits(hex);
            }
        } else {
            // Any word that isn't profit or income counts as cost, so a misspelled word would end
            // up there.
            const std::size_t which = word == "profit" ? 0 : word == "income" ? 1 : 2;
            std::string hex;
            while (fields >> hex) {
                states[current].histories[which].push_back(FromBits(hex));
            }
        }
    }
    ASSERT_EQ(days.size(), 200u);
    ASSERT_EQ(states.size(), 2u);

    std::unique_ptr<World> world = World::ProbeRecord();
    // Not zero, so the checks can tell that the total survives each roll while the daily amounts
    // are cleared.
    world->finances.total_fines = 77.0f;
    for (std::size_t i = 0; i < days.size(); ++i) {
        const auto n = static_cast<std::int32_t>(i + 1);
        Finances& f = world->finances;
        f.income_today = days[i].first;
        f.costs_today = days[i].second;
        f.wages_cost_today = 12.0f;
        f.retail_income_today = 3.0f;
        // The clock already shows the new day when the roll runs, so the first pass rolls on day
        // 1.
        world->clock.game_day = n;
        world->RollDailyStats();
        EXPECT_EQ(f.income_today, 0.0f);
        EXPECT_EQ(f.costs_today, 0.0f);
        EXPECT_EQ(f.wages_cost_today, 0.0f);
        EXPECT_EQ(f.retail_income_today, 0.0f);
        EXPECT_EQ(f.total_fines, 77.0f);
        // Uses count because the subscript operator would insert an empty state for a day that has
        // none.
        if (states.count(n) == 0) {
            continue;
        }
        const RollState& expected = states[n];
        // Listed as profit, income, cost to match the order of the expected histories.
        const std::array<const std::array<float, kHistoryDays>*, 3> got = {&f.profit_history, &f.income_history,
                                                                           &f.cost_history};
        for (std::size_t h = 0; h < 3; ++h) {
            // Has to stop the test on a mismatch, because the loop below indexes the expected
            // values up to this size.
            ASSERT_EQ(expected.histories[h].size(), kHistoryDays);
            for (std::size_t k = 0; k < kHistoryDays; ++k) {
                EXPECT_EQ(Bits((*got[h])[k]), Bits(expected.histories[h][k])) << "day " << n << " history " << h
                                                                              << " entry " << k;
            }
        }
        EXPECT_EQ(Bits(f.average_profit), Bits(expected.averages[0])) << n;
        EXPECT_EQ(Bits(f.average_cost), Bits(expected.averages[1])) << n;
        EXPECT_EQ(Bits(f.average_income), Bits(expected.averages[2])) << n;
    }
    // The roll that begins day n books day n - 1 (days[n - 1]): day 199's
    // values lead, day 72's are the oldest kept and day 71's dropped out.
    EXPECT_EQ(world->finances.income_history[0], days[199].first);
    EXPECT_EQ(world->finances.income_history[127], days[72].first);
}

TEST(WorldClockTest, DayZeroTakesTheDayItselfAndNaNRollsCleanly) {
    std::unique_ptr<World> world = World::ProbeRecord();
    world->finances.income_today = 500.0f;
    world->finances.costs_today = 200.0f;
    // A large older value that must not enter the average: the expected profit is just 500 - 200 =
    // 300. The value itself moves one place on, to index 2.
    world->finances.profit_history[1] = 1000.0f;
    world->clock.game_day = 0;
    world->RollDailyStats();
    EXPECT_EQ(world->finances.average_profit, 300.0f);
    EXPECT_EQ(world->finances.average_cost, 200.0f);
    EXPECT_EQ(world->finances.average_income, 500.0f);
    EXPECT_EQ(world->finances.profit_history[2], 1000.0f);

    // The NaN reaches the income average and, through income minus costs, the newest profit entry.
    // Today's income is still reset to 0, so the next day starts from a number.
    world->finances.income_today = std::numeric_limits<float>::quiet_NaN();
    world->clock.game_day = 3;
    world->RollDailyStats();
    EXPECT_TRUE(std::isnan(world->finances.average_income));
    EXPECT_TRUE(std::isnan(world->finances.profit_history[0]));
    EXPECT_EQ(world->finances.income_today, 0.0f);
}

}  // namespace
}  // namespace tdm::world
