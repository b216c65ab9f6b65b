// The headless s1 world from seed 1 ticked for 20 game days at a fixed
// 1/60 s per frame and speed level 2: one line per game hour (the clock, the
// object counts, the finances, the power totals, the weather state, the
// script state and the queued messages) and the SHA-256 of all lines equal
// tests/golden/world_tick_s1.txt (TDM_UPDATE_GOLDEN=1 rewrites it).
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "foundation/Sha256.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "support/TestSupport.h"
#include "weather/Weather.h"
#include "world/World.h"
#include "world/support/HeadlessWorld.h"
#include "world/support/WorldDump.h"

namespace tdm::world {
namespace {

using testing::Real;

std::string HourLine(const World& world) {
    std::ostringstream out;
    const Clock& c = world.clock;
    const Finances& f = world.finances;
    const Power& p = world.power;
    out << "day " << c.game_day << " hour " << Real(c.day_time) << " time " << Real(c.game_time) << " delta "
        << Real(c.delta_time) << " | objects " << world.objects()->buildings().size() << " "
        << world.objects()->others().size() << " " << world.objects()->guests().size() << " counts "
        << world.buildings << " " << world.guests << " " << world.litter << " | money "
        << Real(world.player()->cash) << " " << Real(f.income_today) << " " << Real(f.costs_today) << " "
        << Real(f.average_profit) << " " << Real(f.average_cost) << " " << Real(f.average_income) << " "
        << Real(f.profit_history[0]) << " | power " << Real(p.power_use) << " " << Real(p.max_power) << " "
        << Real(p.current_power) << " " << Real(p.power_demand) << " | weather " << world.weather()->state
        << " | script " << world.state << " | queued " << world.messages()->delayed().size() << "\n";
    return out.str();
}

TEST(WorldTickGoldenTest, TwentyDaysOfTheFirstScenario) {
    testing::HeadlessWorld headless;
    World& world = headless.Build("s1");
    world.SetGameSpeedLevel(2);
    std::string lines = HourLine(world);
    float hour = std::trunc(world.clock.day_time);
    while (world.clock.game_day < 20) {
        headless.Frame();
        if (std::trunc(world.clock.day_time) != hour) {
            hour = std::trunc(world.clock.day_time);
            lines += HourLine(world);
        }
    }
    const std::string dump = lines + "sha256 " + foundation::Sha256Hex(lines) + "\n";
    const std::string golden = std::string(TDM_GOLDEN_DIR) + "/world_tick_s1.txt";
    if (std::getenv("TDM_UPDATE_GOLDEN") != nullptr) {
        test::WriteFileBytes(golden, dump);
    }
    EXPECT_EQ(dump, test::ReadFileBytes(golden));
}

}  // namespace
}  // namespace tdm::world
