// Wear, breakdowns, repairs and power: the power figures, the wear step's
// inspections and rolls, lightning, setting broken, the mechanic's visits,
// the power check when construction ends, shedding and reconnection.
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "building/Building.h"
#include "building/fakes/BuildingTestWorld.h"
#include "content/text/TextTable.h"
#include "foundation/GameRandom.h"
#include "weather/WeatherServices.h"
#include "world/WorldCreation.h"
#include "world/managers/FeedbackManager.h"
#include "world/managers/RepairManager.h"

namespace tdm::building {
namespace {

using ::testing::ElementsAre;

// Drives a building's wear in a small fake world and checks the result flags, the changed fields,
// the repair jobs, the feedback lines and the posted messages. Wear runs from 0 to 3, and 3 is
// broken: the wear step and lightning raise it, SetBroken sets it at once, and a mechanic's visits
// bring it back to 0. Power is tied to this, since a worn generator supplies less and a building
// short of power closes until supply allows it back. Clock, random draw and catalogue figures are
// set by hand, so an outcome follows from the numbers in the test.
struct Job {
    std::int32_t object;
    // 0 for an inspection, 2 for the urgent repair of a broken building.
    std::int32_t type;
    friend bool operator==(const Job&, const Job&) = default;
};

class BuildingWearTest : public ::testing::Test {
protected:
    BuildingWearTest()
        : text_(content::TextTable::Assemble(
              "en", {{"BUILDING_NAME_bar", u"Bar"},
                     {"FEEDBACK_BUILDING_BROKEN", u"%s broke"},
                     {"FEEDBACK_BUILDING_REPAIRED", u"%s mended"},
                     {"FEEDBACK_BUILDING_REPAIRED_NOPOWER", u"%s mended, no power"}})) {
        // release() gives up the pointer, so ownership passes to the record. Both managers have to
        // be in place before a test reads jobs or feedback, because the helpers below use them
        // without a null check.
        world_.record->ReplacePart(world::kPartRepair, world::RepairManager::Create().release());
        world_.record->ReplacePart(world::kPartFeedback, world::FeedbackManager::Construct().release());
        world_.record->breakdowns_allowed = true;
        world_.params->buildings[fakes::kBar].failure_percent = 5;
        world_.params->buildings[fakes::kBar].failure_age = 1;
        world_.params->buildings[fakes::kBar].failure_average_time = 2.0f;
    }
    // DrawAlways replaces the generator for the whole process, so it is reset here to keep fixed
    // draws out of later tests.
    ~BuildingWearTest() override { foundation::SetGameRandGenerator(nullptr); }

    std::vector<Job> Jobs() const {
        std::vector<Job> jobs;
        for (const world::RepairJob& job : world_.record->repair()->building_jobs) {
            jobs.push_back({job.object, job.type});
        }
        return jobs;
    }
    // A message is found whether it is still pending or already in the history; history lines come
    // first.
    std::vector<std::u16string> Feedback() const {
        std::vector<std::u16string> lines;
        for (const world::FeedbackHistoryEntry& entry : world_.record->feedback()->history) {
            lines.push_back(entry.message.text);
        }
        for (const world::FeedbackPendingEntry& entry : world_.record->feedback()->pending) {
            lines.push_back(entry.message.text);
        }
        return lines;
    }
    static void DrawAlways(std::int32_t value) {
        // The lambda captures nothing, so the value lives in a static. A later call changes the
        // draw for a generator that is already installed.
        static std::int32_t draw = 0;
        draw = value;
        foundation::SetGameRandGenerator([] { return draw; });
    }
    // The day and the hour live in two different clocks, and elapsed time depends on both: day 3
    // at hour 0 is hour 72.
    void At(std::int32_t day, float hour) {
        world_.record->clock.game_day = day;
        world_.clock.day_time = hour;
    }

    // Declared before world_, so the texts exist before the world is built and outlast it.
    content::TextTableHolder text_;
    fakes::BuildingTestWorld world_;
};

TEST_F(BuildingWearTest, PowerOutputOfConsumersAndGeneratorsByWear) {
    Building& bar = world_.Make("bar");
    // Positive power is a demand and is returned unchanged, even when the building is broken and
    // closed. Negative power is a supply that loses a quarter per wear level and drops to 0 when
    // closed. Fractions are cut: 101 at level 1 is 75.75 and gives 75. Wear values outside 0 to 3
    // count as no wear.
    const struct {
        std::int32_t power;
        std::int32_t repair_state;
        std::int32_t open_status;
        std::int32_t output;
    } cases[] = {
        {40, 3, kClosed, 40}, {0, 0, kOpen, 0},     {-100, 0, kOpen, 100}, {-100, 1, kOpen, 75},
        {-100, 2, kOpen, 50}, {-100, 3, kOpen, 25}, {-100, 2, kClosed, 0}, {-101, 1, kOpen, 75},
        {-100, 7, kOpen, 100}, {-100, -1, kOpen, 100},
    };
    for (const auto& c : cases) {
        world_.params->buildings[fakes::kBar].power = c.power;
        bar.repair_state = c.repair_state;
        bar.open_status = c.open_status;
        EXPECT_EQ(bar.GetPowerOutput(), c.output) << c.power << " " << c.repair_state << " " << c.open_status;
    }
}

TEST_F(BuildingWearTest, TheWearStepRollsAtTheAverageTimeWithAChanceByAge) {
    Building& bar = world_.Make("bar");
    bar.repair_interval = 0;  // no inspections here
    bar.open_status = kOpen;
    // chance = age x 1 + 5, clamped to 0-90; the roll r = draw mod 100 hits below it.
    const struct {
        std::int32_t age;
        std::int32_t draw;
        bool hits;
    } cases[] = {{0, 4, true}, {0, 5, false}, {100, 89, true}, {100, 90, false}, {100, 190, false},
                 {-10, 0, false}, {-1000000, 0, false}, {2000000000, 89, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "age " << c.age << " draw " << c.draw);
        bar.age = c.age;
        bar.repair_state = 0;
        bar.last_fail_time = 0;
        DrawAlways(c.draw);
        At(0, 1.9f);  // one hour since the last roll: below the average time of 2
        EXPECT_EQ(bar.WearStep(), wear::kActive);
        // Time counts in whole hours: 1.9 was 1, while 2.5 is 2, which reaches the average time
        // and is stored as the last roll.
        At(0, 2.5f);
        const std::uint32_t outcome = bar.WearStep();
        // A miss still reports kRolled and restarts the wait.
        EXPECT_EQ(outcome, wear::kActive | wear::kRolled | (c.hits ? wear::kWearStep : 0u));
        EXPECT_EQ(bar.last_fail_time, 2);
        EXPECT_EQ(bar.repair_state, c.hits ? 1 : 0);
    }
}

TEST_F(BuildingWearTest, NothingWearsWithoutAFailurePercentOrWithBreakdownsOff) {
    Building& bar = world_.Make("bar");
    // A draw of 0 hits at any chance above zero, so unchanged wear here cannot be put down to a
    // lucky roll.
    DrawAlways(0);
    At(5, 12.0f);
    world_.params->buildings[fakes::kBar].failure_percent = 0;
    bar.age = 1000;
    EXPECT_EQ(bar.WearStep(), 0u);
    world_.params->buildings[fakes::kBar].failure_percent = 5;
    world_.record->breakdowns_allowed = false;
    EXPECT_EQ(bar.WearStep(), 0u);
    EXPECT_EQ(bar.repair_state, 0);
    EXPECT_TRUE(Jobs().empty());
    // Lightning does not ask.
    bar.SetState(states::kWorking);
    EXPECT_EQ(bar.ApplyLightningDamage(), 1);
}

TEST_F(BuildingWearTest, InspectionsFollowTheIntervalOnBothClocks) {
    Building& bar = world_.Make("bar");
    // A long average time keeps failure rolls out of the results, leaving the inspections alone.
    world_.params->buildings[fakes::kBar].failure_average_time = 1000.0f;
    bar.user_repair_interval = 6;
    bar.repair_interval = 3;
    bar.last_repair_call = 0;
    bar.last_repair_day = 0;
    bar.last_repair_day_time = 1.0f;
    At(0, 3.9f);  // three hours since the call, but only 2.9 since the last repair
    EXPECT_EQ(bar.WearStep(), wear::kActive);
    // 4.0 - 1.0 is exactly the interval of 3, so reaching the interval is enough. Both clocks have
    // to agree before an inspection is called.
    At(0, 4.0f);
    EXPECT_EQ(bar.WearStep(), wear::kActive | wear::kInspection);
    EXPECT_THAT(Jobs(), ElementsAre(Job{bar.id, 0}));
    EXPECT_TRUE(bar.called_for_inspection);
    EXPECT_EQ(bar.last_repair_call, 4);
    // The next interval is taken from user_repair_interval, replacing the 3 used for this call.
    EXPECT_EQ(bar.repair_interval, 6);
    // By hour 72, 68 hours have passed since the call, far more than 6, but the open call blocks
    // another.
    At(3, 0.0f);
    EXPECT_EQ(bar.WearStep(), wear::kActive);  // already called
}

TEST_F(BuildingWearTest, AVeryWornBuildingBreaksClosesAndCallsOneUrgentRepair) {
    Building& bar = world_.Make("bar");
    bar.repair_interval = 0;
    // One level below broken, so the next hit breaks the building and is reported as kBreak in
    // place of kWearStep.
    bar.repair_state = 2;
    bar.open_status = kOpen;
    DrawAlways(0);
    At(2, 10.5f);
    EXPECT_EQ(bar.WearStep(), wear::kActive | wear::kRolled | wear::kBreak);
    EXPECT_EQ(bar.repair_state, Building::kBroken);
    EXPECT_TRUE(bar.was_broken);
    EXPECT_EQ(bar.open_status, kClosed);
    EXPECT_EQ(bar.faults, 1);
    EXPECT_EQ(bar.last_fault_day, 2);
    EXPECT_FLOAT_EQ(bar.last_fault_day_time, 10.5f);
    EXPECT_TRUE(bar.called_for_repair);
    EXPECT_THAT(Jobs(), ElementsAre(Job{bar.id, 2}));
    EXPECT_THAT(Feedback(), ElementsAre(u"Bar broke"));
    // A broken building takes no further hits.
    At(3, 10.5f);
    EXPECT_EQ(bar.WearStep(), wear::kActive | wear::kRolled);
    EXPECT_EQ(bar.faults, 1);

    // A repair already called files no second job.
    Building& other = world_.Make("bar");
    other.SetState(states::kWorking);
    other.repair_state = 2;
    // The result is still 2, for a break, but the flag holds back the job, so the list keeps the
    // first building's entry alone.
    other.called_for_repair = true;
    EXPECT_EQ(other.ApplyLightningDamage(), 2);
    EXPECT_THAT(Jobs(), ElementsAre(Job{bar.id, 2}));
}

TEST_F(BuildingWearTest, LightningWearsAndBreaksOnlyWorkingBuildings) {
    Building& bar = world_.Make("bar");
    // The result is 1 for added wear, 2 for a break and 0 for no effect. The rows share one
    // building, and just the third breaks it, which is why a single fault is expected at the end.
    const struct {
        std::uint32_t state;
        std::int32_t before;
        std::int32_t result;
        std::int32_t after;
    } cases[] = {{states::kWorking, 0, 1, 1}, {states::kWorking, 1, 1, 2}, {states::kWorking, 2, 2, 3},
                 {states::kWorking, 3, 0, 3}, {states::kUnderConstruction, 0, 0, 0}, {4, 1, 0, 1}};
    for (const auto& c : cases) {
        bar.SetState(c.state);
        bar.repair_state = c.before;
        EXPECT_EQ(bar.ApplyLightningDamage(), c.result) << c.state << " " << c.before;
        EXPECT_EQ(bar.repair_state, c.after);
    }
    EXPECT_EQ(bar.faults, 1);
    EXPECT_EQ(bar.open_status, kClosed);
}

TEST_F(BuildingWearTest, SetBrokenKeepsTheOpenStateAndThreeVisitsMendIt) {
    Building& bar = world_.Make("bar");
    bar.open_status = kOpen;
    At(1, 9.25f);
    // Unlike a break from the wear step, this leaves an open building open, though it still counts
    // a fault and files the repair.
    bar.SetBroken();
    EXPECT_EQ(bar.repair_state, Building::kBroken);
    EXPECT_EQ(bar.open_status, kOpen);
    EXPECT_EQ(bar.faults, 1);
    EXPECT_THAT(Jobs(), ElementsAre(Job{bar.id, 2}));
    bar.was_broken = true;
    // Sets the flags by hand so that the last visit can be seen to clear them.
    bar.mechanic_claimed = bar.called_repairing = bar.urgent_repairing = bar.called_for_inspection = true;
    // Discards messages posted so far, so the list read below holds the replies to the visits.
    fakes::BuildingTestWorld::TakePosted();

    const std::int32_t mechanic = 4321;
    At(1, 11.0f);
    // Three visits are needed from wear 3. The first two answer the mechanic with 91 and leave his
    // claim in place; the third answers 92 and ends the job.
    EXPECT_EQ(bar.ReceiveRepairVisit(mechanic), repair::kMore);
    EXPECT_EQ(bar.ReceiveRepairVisit(mechanic), repair::kMore);
    EXPECT_FLOAT_EQ(bar.last_repair_day_time, -1.0f);  // only the last visit counts as a repair
    EXPECT_TRUE(bar.mechanic_claimed);
    At(1, 12.0f);
    EXPECT_EQ(bar.ReceiveRepairVisit(mechanic), repair::kDone | repair::kNotified);
    std::vector<std::int32_t> replies;
    for (const fakes::PostedMessage& posted : fakes::BuildingTestWorld::TakePosted()) {
        EXPECT_EQ(posted.message.receiver, mechanic);
        EXPECT_EQ(posted.message.sender, bar.id);
        replies.push_back(posted.message.type);
    }
    EXPECT_THAT(replies, ElementsAre(91, 91, 92));
    EXPECT_EQ(bar.repair_state, 0);
    EXPECT_FALSE(bar.mechanic_claimed || bar.called_repairing || bar.urgent_repairing);
    EXPECT_FALSE(bar.called_for_inspection || bar.called_for_repair || bar.was_broken);
    EXPECT_FLOAT_EQ(bar.last_repair_day_time, 12.0f);
    EXPECT_EQ(bar.last_repair_day, 1);
    EXPECT_THAT(Feedback(), ElementsAre(u"Bar mended"));

    // A sound building still answers 92; one mended while shed says so.
    bar.was_broken = true;
    bar.closed_for_power = true;
    EXPECT_EQ(bar.ReceiveRepairVisit(mechanic), repair::kDone | repair::kNotified | repair::kNoPower);
    EXPECT_THAT(Feedback(), ElementsAre(u"Bar mended", u"Bar mended, no power"));

    bar.repair_state = 3;
    bar.was_broken = bar.called_for_repair = true;
    // Resets the wear and the breakdown flags without a mechanic, and leaves the open state as it
    // was.
    bar.ClearBreakdown();
    EXPECT_EQ(bar.repair_state, 0);
    EXPECT_FALSE(bar.was_broken || bar.called_for_repair);
    EXPECT_EQ(bar.open_status, kOpen);
}

TEST_F(BuildingWearTest, ConstructionEndsClosedForPowerWhenTheSupplyIsShort) {
    struct Case {
        std::int32_t power;
        std::int32_t behaviour;
        float use, max, current;
        bool closed;
    };
    // A building that needs power closes when the current supply is below the use: 90 against 100
    // closes, 100 against 100 does not. One with no demand stays open. The mechanic's home is
    // measured against the maximum instead, so it stays open at 200 with a current supply of 90
    // and closes when the maximum is 90.
    const Case cases[] = {
        {40, 22, 100.0f, 200.0f, 90.0f, true},
        {40, 22, 100.0f, 200.0f, 100.0f, false},
        {0, 22, 100.0f, 200.0f, 10.0f, false},
        {40, behaviours::kMechanicHome, 100.0f, 200.0f, 90.0f, false},
        {40, behaviours::kMechanicHome, 100.0f, 90.0f, 90.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.power << " " << c.behaviour << " " << c.current);
        world_.params->buildings[fakes::kBar].power = c.power;
        world_.params->buildings[fakes::kBar].behavior = c.behaviour;
        Building& bar = world_.Make("bar");
        bar.open_status = kOpen;
        // Starts the flag at the opposite of the expected value, so the check has to write it in
        // both outcomes.
        bar.closed_for_power = !c.closed;
        world_.record->SetPowerTotals(c.use, c.max, c.current);
        // The guest gives the closing message someone to reach. Messages are then cleared, so what
        // is read afterwards comes from the check itself.
        world_.objects.Create(3, "guest");
        fakes::BuildingTestWorld::TakePosted();
        EXPECT_EQ(bar.CheckPowerAtConstructionEnd(), c.closed);
        EXPECT_EQ(bar.closed_for_power, c.closed);
        EXPECT_EQ(bar.open_status, c.closed ? kClosed : kOpen);
        EXPECT_EQ(fakes::BuildingTestWorld::TakePosted().empty(), !c.closed);  // 45 to the people
    }
}

TEST_F(BuildingWearTest, ShedBuildingsCloseAndReconnectOnlyBelowTheSupply) {
    world_.params->buildings[fakes::kBar].power = 40;
    Building& bar = world_.Make("bar");
    bar.open_status = kOpen;
    bar.ShedPower();
    EXPECT_TRUE(bar.closed_for_power);
    EXPECT_EQ(bar.open_status, kClosed);
    world_.record->power.current_power = 100.0f;
    world_.record->power.power_demand = 60.0f;  // 60 + 40 is not below 100
    EXPECT_EQ(bar.UpdateOpenState(), Building::kKeepOpenState);
    // 59.5 + 40 = 99.5, which is below 100. Equality is not enough, as the step before shows.
    world_.record->power.power_demand = 59.5f;
    EXPECT_EQ(bar.UpdateOpenState(), Building::kReconnect);
    EXPECT_FALSE(bar.closed_for_power);

    // 2^24 + 3 rounds up to the supply of 2^24 + 4 in single precision; the sum is below it.
    world_.params->buildings[fakes::kBar].power = 3;
    // The reconnection above cleared the flag, so the building has to be shed again before it can
    // reconnect.
    bar.ShedPower();
    world_.record->power.current_power = 16777220.0f;
    // Floats of this size are 2 apart, so 16777219 would round to 16777220 and equal the supply.
    // The comparison therefore needs a sum wider than float.
    world_.record->power.power_demand = 16777216.0f;
    EXPECT_EQ(bar.UpdateOpenState(), Building::kReconnect);
}

TEST_F(BuildingWearTest, TheWorldReachesPowerBreakageAndLightningThroughTheClassHooks) {
    world_.params->buildings[fakes::kBar].power = -100;
    Building& bar = world_.Make("bar");
    bar.open_status = kOpen;
    bar.repair_state = 1;
    const world::ClassCreator creator = world::GetClassCreator(object::kBuildingClass);
    ASSERT_NE(creator.power_output, nullptr);
    // A supply of 100 at wear level 1 gives 75, the same figure as calling the building directly.
    EXPECT_EQ(creator.power_output(bar), 75);
    creator.shed_power(bar);
    EXPECT_TRUE(creator.closed_for_power(bar));
    // A building created broken.
    world::BuildingCreation payload;
    // Set-up with this flag files the urgent repair as well as setting the wear to 3.
    payload.broken = true;
    Building& broken = world_.Make("bar");
    SetUpCreatedBuilding(broken, payload);
    EXPECT_EQ(broken.repair_state, Building::kBroken);
    EXPECT_THAT(Jobs(), ElementsAre(Job{broken.id, 2}));
    // Lightning through the weather's view.
    ASSERT_NE(weather::GetWeatherBuildings(), nullptr);
    // Lightning passes over a building in another state, so it is made a working one before the
    // strike.
    bar.SetState(states::kWorking);
    weather::GetWeatherBuildings()->ApplyLightningDamage(bar);
    EXPECT_EQ(bar.repair_state, 2);
    EXPECT_EQ(weather::GetWeatherBuildings()->DefinitionKey(bar), "bar");
}

}  // namespace
}  // namespace tdm::building
