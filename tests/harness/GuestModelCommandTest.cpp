// The guest model commands on a bare world record and the fixture pack's
// weather: the hour of an inserted weather entry at the end of the day and
// at its start, a refused entry, the power report without buildings, the
// argument forms the family does not take and numbers it cannot read.
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "context/GameContext.h"
#include "harness/HarnessLog.h"
#include "harness/model/GuestModelCommand.h"
#include "object/Manager.h"
#include "weather/Weather.h"
#include "world/World.h"

namespace tdm::test::model {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Lends a bare world record to the process-wide game context for the length of one test. A test
// goes through Run, which sends a command to GuestModelCommand and hands back the log lines it
// produced; the test then compares those lines and, for weather, the schedule itself.
class GuestModelCommandTest : public ::testing::Test {
protected:
    GuestModelCommandTest()
        : world_(world::World::ProbeRecord()),
          weather_(weather::Weather::Construct(std::string(TDM_WORLD_GAME_DIR) + "/packs/base")),
          objects_(object::Manager::Construct()) {
        game::GameContext& context = game::GameContext::Get();
        previous_world_ = context.world;
        context.world = world_.get();
        // The pack's weather may bring entries of its own; starting from an empty schedule lets
        // the tests count just what they insert.
        weather_->ClearEntries();
    }
    // Objects and weather are moved into their Destruct functions, and the context gets its former
    // world back before the members are destroyed. The context therefore does not keep the address
    // of world_ once that is gone.
    ~GuestModelCommandTest() override {
        object::Manager::Destruct(std::move(objects_));
        weather::Weather::Destruct(std::move(weather_));
        game::GameContext::Get().world = previous_world_;
    }
    // The first Take throws away lines logged earlier, so the result belongs to this command
    // alone. A true return means that the command took the arguments, not that it succeeded:
    // refusals and unreadable numbers also return true and show up as FAILED lines.
    std::vector<std::string> Run(std::string_view name, std::vector<std::string> args) {
        log_.Take();
        EXPECT_TRUE(GuestModelCommand(name, args)) << name;
        return log_.Take();
    }

    CapturedLog log_;
    std::unique_ptr<world::World> world_;
    std::unique_ptr<weather::Weather> weather_;
    std::unique_ptr<object::Manager> objects_;
    world::World* previous_world_ = nullptr;
};

TEST_F(GuestModelCommandTest, AnInsertedEntryStartsAtTheHourWithTheOffsetWithinTheDay) {
    struct Case {
        float now;
        std::vector<std::string> args;
        float hour;
        std::int32_t day;
    };
    // Without a third argument the entry lands 0.1 hours before now: 23.95 gives 23.85 on day 4.
    // An offset of 0.2 at 23.9 passes midnight, so 24.1 becomes 0.1 on day 5. At 0.05 the sum
    // would be -0.05, and the hour stops at 0 with the day still 4.
    const Case cases[] = {{23.95f, {"3", "0.5"}, 23.95f - 0.1f, 4},
                          {23.9f, {"3", "0.5", "0.2"}, 23.9f + 0.2f - 24.0f, 5},
                          {0.05f, {"3", "0.5"}, 0.0f, 4}};
    for (const Case& c : cases) {
        weather_->ClearEntries();
        world_->clock.day_time = c.now;
        world_->clock.game_day = 4;
        EXPECT_THAT(Run("weather-insert", c.args),
                    ElementsAre("autotest: weather-insert kind=3 softdrinks=0.5"));
        ASSERT_EQ(weather_->schedule.size(), 1u);
        EXPECT_FLOAT_EQ(weather_->schedule.front()->hour, c.hour) << c.now;
        EXPECT_EQ(weather_->schedule.front()->day, c.day);
        // Exact comparison works here because 0.5 has an exact float form.
        EXPECT_EQ(weather_->schedule.front()->modifiers[9], 0.5f);
        EXPECT_EQ(weather_->schedule.front()->state, 3u);
    }
    EXPECT_THAT(Run("weather-insert", {"99", "0.5"}),
                testing::Contains("autotest: FAILED weather-insert kind=99 refused"));
    // The refused kind adds nothing. The entry left is the one from the last case, which is why
    // the state line below reads day 4 and hour 0.
    EXPECT_EQ(weather_->schedule.size(), 1u);
    EXPECT_THAT(Run("weather-state", {}),
                ElementsAre(HasSubstr("events=1 (kind=3 day=4 hour=0 mods [9]=0.5)")));
}

TEST_F(GuestModelCommandTest, PowerReportWithoutBuildingsAndTheFormsTheFamilyLeaves) {
    EXPECT_THAT(Run("power-state", {}),
                ElementsAre("autotest: power world demandAll=0 capacity=0 output=0 demand=0 | recomputed "
                            "recDemandAll=0 recCapacity=0 recOutput=0 recDemand=0 | buildings=0"));
    EXPECT_THAT(Run("power-generators", {"shut"}), ElementsAre("autotest: power-generators shut (0)"));
    // These forms return false, the same answer as for an unknown name, so they are checked
    // without Run, which expects true.
    for (const auto& [name, args] :
         std::vector<std::pair<std::string, std::vector<std::string>>>{{"opinion-helpers", {"maybe"}},
                                                                       {"opinion-helpers", {"on", "off"}},
                                                                       {"opinion-helpers", {}},
                                                                       {"weather-insert", {"3"}},
                                                                       {"power-generators", {}},
                                                                       {"no-such-command", {}}}) {
        EXPECT_FALSE(GuestModelCommand(name, args)) << name;
    }
    EXPECT_THAT(Run("guest-queue-probe", {}),
                ElementsAre("autotest: FAILED guest-queue-probe needs three fresh guests and an empty queue"));
    EXPECT_THAT(Run("desire-dump", {"x"}), ElementsAre("autotest: FAILED desire-dump invalid arguments"));
    // This number is above the 32-bit integer range and gets the same answer as text that is no
    // number.
    EXPECT_THAT(Run("desire-dump", {"99999999999"}),
                ElementsAre("autotest: FAILED desire-dump invalid arguments"));
    // Here the argument can be read, so the command gets as far as looking for a guest and fails
    // with a different message.
    EXPECT_THAT(Run("desire-dump", {"7"}), ElementsAre("autotest: FAILED desire-dump needs a guest"));
    EXPECT_THAT(Run("weather-insert", {"3", "soft"}),
                ElementsAre("autotest: FAILED weather-insert invalid arguments"));
    // No mismatch is not enough to pass: a report over zero calls still ends in a FAILED line.
    EXPECT_THAT(Run("desire-report", {}),
                ElementsAre("autotest: desire-model calls=0 mismatches=0 atCap=0 maxError=0 ",
                            "autotest: FAILED desire-model"));
}

}  // namespace
}  // namespace tdm::test::model
