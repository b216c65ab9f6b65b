/*
 * Checks the frame timer's tick arithmetic on hand-set fields, then drives the clock self-test
 * through the call-drive command. The second test reads the result from two sides: the raw log
 * line caught by a hook and the failure count of the counter.
 */
#include "game/GameCoreDrivers.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "context/GameClock.h"
#include "foundation/Counter.h"
#include "foundation/Log.h"
#include "game/FrameTimer.h"

namespace tdm::game {
namespace {

TEST(FrameTimerTest, MeasureLeavesOutTheOverheadAndKiloTicksUseTheLow32Bits) {
    FrameTimer timer;
    timer.Start();
    EXPECT_NE(timer.startTicks, 0u);
    timer.Measure();
    EXPECT_GE(timer.elapsedTicks, 0);
    // An overhead larger than the interval leaves a negative count.
    timer.overheadTicks = std::numeric_limits<std::int32_t>::max();
    timer.Restart();
    EXPECT_LT(timer.elapsedTicks, 0);

    // The count is cut to its low 32 bits as a signed number, then divided by 1000 towards zero:
    // 0x100002710 keeps 0x2710, which is 10000 and gives 10, while 0x80000000 turns into
    // -2147483648 and gives -2147483.
    const struct {
        std::int64_t elapsed;
        std::int32_t kilo;
    } cases[] = {
        {0, 0}, {999, 0}, {1000, 1}, {-1500, -1}, {0x100002710LL, 10}, {0x80000000LL, -2147483},
    };
    for (const auto& c : cases) {
        timer.elapsedTicks = c.elapsed;
        EXPECT_EQ(timer.ElapsedKiloTicks(), c.kilo) << c.elapsed;
    }

    timer = FrameTimer{};
    timer.elapsedTicks = 12345;
    timer.Calibrate();
    EXPECT_EQ(timer.elapsedTicks, 0);
    EXPECT_GE(timer.overheadTicks, 0);
    EXPECT_NE(timer.startTicks, 0u);
}

TEST(GameCoreDriversTest, ClockSelfTestPassesItsEightChecksPerRun) {
    std::vector<std::string> log;
    foundation::SetLogRawHook([&log](const char* message) { log.emplace_back(message); });
    ASSERT_TRUE(InstallGameCoreDrivers());
    foundation::Counter* counter = foundation::FindCounter(kCounterGameCoreClocks);
    ASSERT_NE(counter, nullptr);
    const std::vector<std::string> arguments = {"GameCoreClocks", "3"};
    ASSERT_TRUE(foundation::HandleCallCommand("call-drive", arguments));
    // The hook writes into the local log, so it comes off before that vector dies.
    foundation::SetLogRawHook(nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"autotest: call-drive GameCoreClocks 3 calls-delta=24"});
    EXPECT_EQ(counter->failures.load(), 0u);
}

}  // namespace
}  // namespace tdm::game
