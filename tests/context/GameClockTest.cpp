#include "context/GameClock.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "context/GameContext.h"
#include "fakes/FakeGameCoreServices.h"
#include "foundation/PlatformServices.h"
#include "foundation/StaticTables.h"
#include "support/TestScale.h"

namespace tdm::game {
namespace {

std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Every reset and update of the Python transcription's random sequences,
// on one clock carried from sequence to sequence, bit for bit. TDM_TEST_SCALE
// takes the first share of the ten thousand sequences (at least a thousand).
TEST(GameClockTest, AgreesBitForBitWithTheTranscription) {
    std::ifstream in(TDM_GAME_CLOCK_TABLE);
    ASSERT_TRUE(in) << TDM_GAME_CLOCK_TABLE;
    const std::size_t sequences = ::tdm::test::ScaledCount(10000, 1000);
    GameClock clock;
    std::string line;
    std::size_t resets = 0, updates = 0, samples = 0, backwards = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string operation;
        fields >> operation;
        if (operation == "reset") {
            if (resets == sequences) {
                break;
            }
            std::uint32_t start = 0;
            fields >> start;
            const std::int32_t fps = clock.fps;
            ASSERT_EQ(&clock.Reset(start), &clock);
            ASSERT_EQ(clock.fps, fps) << "a reset keeps the last sample";
            ++resets;
            continue;
        }
        ASSERT_EQ(operation, "update") << line;
        std::uint32_t now = 0, seconds = 0, previous = 0, delta = 0, mark = 0;
        std::int32_t fps = 0, frames = 0, mark_frame = 0;
        fields >> now >> fps >> frames >> mark_frame >> std::hex >> seconds >> previous >> delta >> mark;
        ASSERT_FALSE(fields.fail()) << line;
        const std::int32_t frame_before = clock.fpsMarkFrame;
        clock.Update(now);
        ASSERT_EQ(clock.fps, fps) << line;
        ASSERT_EQ(clock.frameCount, frames) << line;
        ASSERT_EQ(clock.fpsMarkFrame, mark_frame) << line;
        ASSERT_EQ(Bits(clock.seconds), seconds) << line;
        ASSERT_EQ(Bits(clock.previousSeconds), previous) << line;
        ASSERT_EQ(Bits(clock.delta), delta) << line;
        ASSERT_EQ(Bits(clock.fpsMarkSeconds), mark) << line;
        samples += clock.fpsMarkFrame != frame_before ? 1 : 0;
        backwards += clock.delta < 0.0f ? 1 : 0;
        ++updates;
    }
    EXPECT_EQ(resets, sequences);
    // The sequences reach every branch many times over: per sequence more
    // than fifteen updates, one fps sample and one step backwards.
    EXPECT_GT(updates, 15 * sequences);
    EXPECT_GT(samples, sequences);
    EXPECT_GT(backwards, sequences);
}

// A stall: the mark moves one second per frame until it has caught up; a
// reset zeroes everything but fps.
TEST(GameClockTest, AStallIsCaughtUpOneSampleAFrame) {
    GameClock clock;
    clock.Reset(1000);
    for (std::uint32_t t : {1100u, 1200u, 1700u, 2600u}) {
        clock.Update(t);
    }
    EXPECT_EQ(clock.fps, 4);
    EXPECT_EQ(clock.fpsMarkSeconds, 1.0f);
    clock.Update(6000);  // five seconds in
    EXPECT_NEAR(clock.delta, 3.4f, 1e-6f);
    EXPECT_EQ(clock.fpsMarkSeconds, 2.0f);
    EXPECT_EQ(clock.fps, 1);
    // 5000 x the widened float 0.001 lies a little above 5.0: the mark
    // catches up to 5.0, and delta, taken against the rounded seconds, is a
    // hair above 0.
    for (const float mark : {3.0f, 4.0f, 5.0f}) {
        clock.Update(6000);
        EXPECT_EQ(clock.fpsMarkSeconds, mark);
        EXPECT_EQ(clock.fps, 1);
        EXPECT_EQ(clock.fpsMarkFrame, clock.frameCount);
        EXPECT_GT(clock.delta, 0.0f);
        EXPECT_LT(clock.delta, 1e-6f);
    }
    clock.Update(6000);
    EXPECT_EQ(clock.fpsMarkSeconds, 5.0f) << "caught up";
    EXPECT_EQ(clock.fpsMarkFrame, clock.frameCount - 1);

    clock.drawKiloTicks = 7;
    clock.updateKiloTicks = 9;
    clock.Reset(5);
    const GameClock fresh = [] {
        GameClock c;
        c.fps = 1;
        c.startMs = 5;
        return c;
    }();
    EXPECT_EQ(std::memcmp(&clock, &fresh, sizeof clock), 0);
}

TEST(GameClockTest, HourAndQuarterOfATimeOfDay) {
    const struct {
        float hours;
        std::int32_t hour, quarter;
    } cases[] = {
        {12.249f, 12, 0}, {12.25f, 12, 15}, {12.5f, 12, 30}, {12.75f, 12, 45}, {0.0f, 0, 0}, {23.99f, 23, 45},
        // floor -1, whose low 32 bits read unsigned put the hour far above the time
        {-0.5f, -1, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0, 0},
        // beyond the 64-bit range the hour is 0 and the minutes huge
        {1e20f, 0, 45},
        // inside it, the hour is cut to its low 32 bits
        {4294971392.0f, 4096, 45},
    };
    const std::uint64_t before = GameCoreCalls().calls.load();
    for (const auto& c : cases) {
        EXPECT_EQ(HourOfTime(c.hours), c.hour) << c.hours;
        EXPECT_EQ(QuarterOfTime(c.hours), c.quarter) << c.hours;
    }
    EXPECT_EQ(GameCoreCalls().calls.load() - before, 2 * std::size(cases));
    EXPECT_EQ(foundation::FindCounter(kCounterGameCoreCalls), &GameCoreCalls());
}

// The speed table's reset, below the game core, counts on its counter too.
TEST(GameClockTest, SpeedTableResetCountsOnTheGameCoresCounter) {
    const std::uint64_t before = GameCoreCalls().calls.load();
    foundation::ResetSpeedTable();
    EXPECT_EQ(GameCoreCalls().calls.load() - before, 1u);
    EXPECT_EQ(foundation::GetSpeedTable(), (std::array<float, 3>{1.0f, 2.0f, 8.0f}));
}

TEST(GameClockTest, ResetGameClockResetsTheRegisteredCoresClockOnly) {
    ResetGameClock();  // no game core: nothing to reset, nothing breaks

    GameClock clock;
    clock.frameCount = 42;
    clock.fps = 30;
    test::FakeGameCoreServices core;
    core.clock = &clock;
    int game = 0;
    ASSERT_EQ(SetGame(reinterpret_cast<Game*>(&game), &core), nullptr);
    const auto before = static_cast<std::uint32_t>(foundation::SteadyMillis());
    ResetGameClock();
    const auto after = static_cast<std::uint32_t>(foundation::SteadyMillis());
    SetGame(nullptr, nullptr);
    EXPECT_EQ(clock.frameCount, 0);
    EXPECT_EQ(clock.fps, 30);
    EXPECT_LE(clock.startMs - before, after - before);
}

}  // namespace
}  // namespace tdm::game
