// The staff behaviour frame in the headless fixture world: the happiness
// drift, the hourly and daily bookkeeping against the python3 reading, the
// unhappiness report and its re-arming, the state entry, the reports, the
// walk to an object's front and the common script values.
#include <bit>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "building/Building.h"
#include "content/StaffDefinition.h"
#include "context/GameContext.h"
#include "object/Manager.h"
#include "staff/StaffKinds.h"
#include "staff/support/StaffWorld.h"
#include "support/TestSupport.h"
#include "world/World.h"
#include "world/managers/FeedbackManager.h"

namespace tdm::staff {
namespace {

using testing::HeldMessages;
using testing::StaffWorld;

// Prints the bit pattern of the float as eight hex digits, so both sides are compared exactly and
// no decimal rounding can hide a difference; 1.0f gives 3f800000. The ninth character holds the
// terminator.
std::string Hex(float value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", std::bit_cast<std::uint32_t>(value));
    return text;
}

// Addresses the message as coming from the world. The tests hand it straight to ReceiveMessage, so
// its effect is there on return, without a queue in between.
object::Message WorldMessage(std::int32_t receiver, std::int32_t type) {
    object::Message message;
    message.sender = object::kWorldId;
    message.receiver = receiver;
    message.type = type;
    return message;
}

// Counts a report whichever of the two lists holds it, so the tests don't depend on when a pending
// message moves to the history.
std::size_t Told(const world::FeedbackManager& feedback) { return feedback.history.size() + feedback.pending.size(); }

// Three game days of hours and updates, printed hour by hour, against the
// python3 reading of the same steps.
TEST(StaffFrameTest, ThreeGameDaysAgreeWithTheTranscription) {
    // One world serves all the cases, so each case has to set again whatever the one before it
    // changed: day length, cash, today's wages and the clock.
    StaffWorld world;
    building::Building& home = world.MakeBuilding("bar");
    struct Case {
        std::int32_t wage;
        float growth, happiness, expectation;
        std::int32_t start, end, day_length;
        float dt;
        std::int32_t ticks;
        std::uint32_t open;
    };
    // In open, bit h says whether the home is open in hour h: 0x0FF0F0 opens it from 4 to 7 and
    // from 12 to 19. The ticks need not fill the hour exactly: 4 ticks of 25 s make the 100 s hour
    // of a 2400 s day, while 2 ticks of 40 s overrun the 20 s hour of a 480 s day.
    const Case cases[] = {
        {32, 1.0f, 0.5f, 30.0f, 0, 24, 2400, 25.0f, 4, 0x000000},  // 0.5, 0.65, 0.725: never works
        {32, 1.1f, 0.5f, 30.0f, 22, 6, 2400, 25.0f, 4, 0xFFFFFF},  // the night shift
        {40, 1.05f, 0.9f, 40.0f, 8, 8, 2400, 3.0f, 7, 0xFFFFFF},   // no working hour at all
        {25, 1.1f, 0.2f, 30.0f, 0, 24, 1200, 12.5f, 4, 0xFFFFFF},  // overwork from the eleventh hour
        {30, 1.2f, 0.7f, 25.0f, 6, 20, 1200, 1.5f, 33, 0x0FF0F0},  // the home opens and closes
        {50, 1.0f, 0.1f, 0.0f, 9, 17, 12, 0.25f, 3, 0xFFFFFF},     // a 12 s day, no expectation
        {10, 0.9f, 1.0f, 20.0f, 3, 2, 480, 40.0f, 2, 0xF0F0F0},    // big steps jump the stopping band
    };
    std::ostringstream lines;
    std::vector<std::string> answers;
    std::vector<float> first_hours;
    for (const Case& c : cases) {
        auto* member = dynamic_cast<Mechanic*>(world.Hire(kMechanicClass, "mechanic"));
        ASSERT_NE(member, nullptr);
        member->home = home.id;
        member->wage = c.wage;
        member->expectation_growth = c.growth;
        member->happiness = c.happiness;
        member->salary_expectation = c.expectation;
        member->SetShift(c.start, c.end);
        // Comes after the wage, growth, happiness, expectation and shift are in place, so that the
        // target starts from the case's values and not from those the member was hired with.
        member->RecalculateHappinessTarget();
        world.world().day_length = c.day_length;
        // Cash and the day's wages start equal in each case, so the printed sums don't carry over
        // from the previous member.
        world.world().player()->cash = 25000.0f;
        world.world().finances.wages_cost_today = 0.0f;
        // One input line per case for the script, with floats as bit patterns and the opening
        // hours in hex. The stream is set back to decimal afterwards because the next case prints
        // its integers through it.
        lines << "frame " << c.wage << ' ' << member->definition->recommended_wage << ' ' << Hex(c.growth) << ' '
              << Hex(c.happiness) << ' ' << Hex(c.expectation) << ' ' << c.start << ' ' << c.end << ' '
              << c.day_length << ' ' << Hex(c.dt) << ' ' << c.ticks << ' ' << std::hex << c.open << std::dec
              << '\n';
        for (std::int32_t day = 0; day < 3; ++day) {
            for (std::int32_t hour = 0; hour < 24; ++hour) {
                world.world().clock.day_time = static_cast<float>(hour);
                // Picks the bit of this hour: with 0x0FF0F0, hour 4 gives 1 and opens the home,
                // hour 8 gives 0 and closes it.
                home.open_status = (c.open >> hour) & 1u ? building::kOpen : building::kClosed;
                // The new-day message goes out at midnight of the second and third day, ahead of
                // that hour's message. The first day begins without one, so the starting
                // expectation holds through it.
                if (day > 0 && hour == 0) {
                    member->ReceiveMessage(WorldMessage(member->id, 38));
                }
                // The hourly step runs before the updates of the hour, so the ticks already drift
                // with what it has set.
                member->ReceiveMessage(WorldMessage(member->id, 85));
                for (std::int32_t tick = 0; tick < c.ticks; ++tick) {
                    world.world().clock.delta_time = c.dt;
                    member->Update();
                }
                // Keeps the happiness after hours 0 and 1 of the first case for the hand-worked
                // check below.
                if (&c == &cases[0] && day == 0 && hour < 2) {
                    first_hours.push_back(member->happiness);
                }
                answers.push_back("hour " + std::to_string(day) + ' ' + std::to_string(hour) + ' ' +
                                  Hex(member->happiness) + ' ' + Hex(member->target_happiness) + ' ' +
                                  Hex(member->happiness_rate) + ' ' + std::to_string(member->happiness_changing) +
                                  ' ' + std::to_string(static_cast<std::int32_t>(member->hours_in_row)) + ' ' +
                                  std::to_string(member->idle_time_per_hour) + ' ' +
                                  Hex(world.world().player()->cash) + ' ' +
                                  Hex(world.world().finances.wages_cost_today) + ' ' +
                                  Hex(member->salary_expectation));
            }
        }
        // Time stands still while the member is removed, and no step from this case is left for
        // the next hire.
        world.world().clock.delta_time = 0.0f;
        world.objects().DestroyObject(member->id);
    }
    // Half the remaining distance to 0.8 each game hour.
    ASSERT_EQ(first_hours.size(), 2u);
    // The first hour goes half of the way from 0.5 to 0.8, which is 0.15, and the second half of
    // the remaining 0.15, which is 0.075.
    EXPECT_NEAR(first_hours[0], 0.65f, 1e-6f);
    EXPECT_NEAR(first_hours[1], 0.725f, 1e-6f);
    // The script gets all the cases at once and has to give one answer for each of the 7 x 72
    // hours, in the order they were pushed.
    test::ExpectProgramAnswers({TDM_PYTHON, TDM_STAFF_FRAME_SCRIPT}, lines.str(), answers);
}

TEST(StaffFrameTest, TheHourlyAndDailyStepsByCase) {
    StaffWorld world;
    building::Building& home = world.MakeBuilding("bar");
    auto* member = dynamic_cast<Cleaner*>(world.Hire(kCleanerClass, "cleaner"));
    ASSERT_NE(member, nullptr);
    member->home = home.id;
    // A shift from 0 to 24 covers the whole day, so in the steps below the home alone decides
    // whether the member works.
    member->SetShift(0, 24);
    home.open_status = building::kOpen;
    world::World& w = world.world();
    world::FeedbackManager& feedback = *w.feedback();

    // The eleventh hour in a row pushes the overworked thought, and so does the twelfth.
    member->hours_in_row = 9;
    member->feedback_messages = 0;
    member->ReceiveMessage(WorldMessage(member->id, 85));
    EXPECT_EQ(member->feedback_messages, 0);
    member->ReceiveMessage(WorldMessage(member->id, 85));
    EXPECT_EQ(member->hours_in_row, 11u);
    EXPECT_EQ(member->feedback_messages, 1);

    // A closed home pays nothing and counts as an hour off; the hour's wage otherwise.
    const float cash = w.player()->cash;
    const float costs = w.finances.costs_today;
    home.open_status = building::kClosed;
    member->ReceiveMessage(WorldMessage(member->id, 85));
    // An hour off takes one from the row and doesn't reset it: 11 becomes 10.
    EXPECT_EQ(member->hours_in_row, 10u);
    EXPECT_EQ(w.player()->cash, cash);
    home.open_status = building::kOpen;
    member->ReceiveMessage(WorldMessage(member->id, 85));
    EXPECT_EQ(w.player()->cash, cash - static_cast<float>(member->wage));
    EXPECT_EQ(w.finances.costs_today, costs + static_cast<float>(member->wage));
    // An id that no building has. The hour must pass without a wage or a worked hour, and both
    // place checks must answer false.
    member->home = 999999;  // a missing home: never at work
    member->hours_in_row = 0;
    member->ReceiveMessage(WorldMessage(member->id, 85));
    EXPECT_EQ(member->hours_in_row, 0u);
    EXPECT_FALSE(member->IsAtWork());
    EXPECT_FALSE(member->IsAtHome());

    // A new day with recommended wage r and growth 1.1 raises the expectation by r / 10.
    member->salary_expectation = 30.0f;
    member->expectation_growth = 1.1f;
    const float r = static_cast<float>(member->definition->recommended_wage);
    // The kind's word is marked first so that the zero read after the new day shows that the day
    // clears it.
    feedback.MarkStaffMessage(0x4, kCleanerClass);
    member->ReceiveMessage(WorldMessage(member->id, 38));
    // The step is r times the growth above one: with r = 30 and growth 1.1 it adds 3 to the
    // expectation of 30.
    EXPECT_NEAR(member->salary_expectation, 30.0f + r * 0.1f, 1e-4f);
    EXPECT_EQ(feedback.StaffMessages(kCleanerClass), 0u);

    // Unhappy at 0.59: told once; re-armed only on hours divisible by 4.
    struct Step {
        float happiness;
        float hour;  // -1: no new hour before the report
        std::size_t told;  // reports so far
    };
    member->happiness = 0.59f;
    const std::size_t before = Told(feedback);
    // The first report is told and its repeat is not. Hour 5.5 doesn't re-arm, hour 8 does. At 12
    // the happiness of 0.6 is not low enough to report, and the 0.59 at 13 stays silent too. Hour
    // 16.9 counts as 16, which divides by 4, so the third report goes out.
    for (const Step s : {Step{0.59f, -1, 1}, Step{0.59f, -1, 1}, Step{0.59f, 5.5f, 1}, Step{0.59f, 8.0f, 2},
                         Step{0.6f, 12.0f, 2}, Step{0.59f, 13.0f, 2}, Step{0.59f, 16.9f, 3}}) {
        member->happiness = s.happiness;
        if (s.hour >= 0) {
            w.clock.day_time = s.hour;
            // The hourly step may move the happiness, so the case's value is put back before the
            // report looks at it; otherwise 0.59 could drift across the limit.
            const float kept = member->happiness;
            member->ReceiveMessage(WorldMessage(member->id, 85));
            member->happiness = kept;
        }
        member->ReportUnhappiness();
        // Counts from the reports already there, so what the earlier steps told doesn't matter.
        EXPECT_EQ(Told(feedback) - before, s.told) << s.hour;
    }
    // This bit of the member's own word is set once the report is out, and it keeps the next call
    // silent.
    EXPECT_NE(member->feedback_status & 0x800000u, 0u);
}

TEST(StaffFrameTest, ReportsSetTheWordsTellThePlayerAndStopTheIcon) {
    StaffWorld world;
    auto* mechanic = dynamic_cast<Mechanic*>(world.Hire(kMechanicClass, "mechanic"));
    ASSERT_NE(mechanic, nullptr);
    world::FeedbackManager& feedback = *world.world().feedback();
    // The counts below are differences from here, since hiring may have told something already.
    const std::size_t before = Told(feedback);

    // Can't do the job: reported once while the bit is clear and the order failed.
    mechanic->feedback_status = 0;
    mechanic->cant_do_job = 0;
    // Without a failed order nothing is told, yet the call still sets 0x400000.
    EXPECT_FALSE(mechanic->ReportCantDoJob(9, "mechanic_icon", true));
    EXPECT_EQ(mechanic->feedback_status, 0x400000u);
    // The bit left by the previous call would hold the report back, so it is cleared before the
    // failing case.
    mechanic->feedback_status = 0;
    mechanic->cant_do_job = 1;
    mechanic->required_feedback = 0x2;
    // The words required so far go out with the report: 0x2 joins 0x400000 to give 0x400002. After
    // that, required_feedback and cant_do_job are both zero.
    EXPECT_TRUE(mechanic->ReportCantDoJob(9, "mechanic_icon", true));
    EXPECT_EQ(mechanic->current_feedback, 0x400002u);
    EXPECT_EQ(mechanic->required_feedback, 0u);
    EXPECT_EQ(mechanic->cant_do_job, 0);
    // The bit is set and the failure mark is gone, so a second call tells nothing and touches no
    // button.
    EXPECT_FALSE(mechanic->ReportCantDoJob(9, "mechanic_icon", true));
    EXPECT_EQ(Told(feedback) - before, 1u);
    ASSERT_EQ(world.gui.buttons.size(), 1u);
    // The pair is the icon's name and the value it was set to; zero stops it.
    EXPECT_EQ(world.gui.buttons[0], std::make_pair(std::string("mechanic_icon"), 0));

    // A kind-wide message marks the kind's word.
    mechanic->ReportProfessionFeedback(0x2, kMechanicClass, 9, "mechanic_icon");
    EXPECT_EQ(feedback.StaffMessages(kMechanicClass) & 0x2u, 0x2u);
    EXPECT_EQ(mechanic->current_feedback, 0x2u);
    EXPECT_EQ(Told(feedback) - before, 2u);

    // The sacked report follows from the mark, once for all staff.
    Staff* other = world.Hire(kCleanerClass, "cleaner");
    mechanic->sacked = 1;
    other->sacked = 1;
    // Three updates of two sacked members add one report. The mark is shared between the kinds, so
    // neither the cleaner nor the mechanic's second update tells it again.
    mechanic->Update();
    other->Update();
    mechanic->Update();
    EXPECT_EQ(Told(feedback) - before, 3u);
    EXPECT_NE(feedback.StaffMessages(6) & 0x10000000u, 0u);
}

TEST(StaffFrameTest, StateEntryTellsTheHomeAndSetsTheWayHome) {
    StaffWorld world;
    building::Building& home = world.MakeBuilding("lifeguard_post");
    // A value of its own on the home, so that the 3 found on the lifeguard later must have come
    // from there.
    home.influence_area = 3;
    auto* builder = dynamic_cast<Builder*>(world.Hire(kBuilderClass, "builder", 0, 0, 0, home.id));
    auto* lifeguard = dynamic_cast<Lifeguard*>(world.Hire(kLifeguardClass, "lifeguard", 0, 0, 0, home.id));
    auto* cleaner = dynamic_cast<Cleaner*>(world.Hire(kCleanerClass, "cleaner", 0, 0, 0, home.id));
    ASSERT_TRUE(builder && lifeguard && cleaner);
    std::vector<object::Message> to_home;
    world::testing::ReceivedMessages().clear();
    // Entering state 1 puts the builder on the roll, and the lifeguard takes over the influence
    // area of its home. The roll must hold the builder alone, so the lifeguard may not add itself.
    EXPECT_TRUE(builder->OnEnterState(1));
    EXPECT_TRUE(lifeguard->OnEnterState(1));
    EXPECT_EQ(world.roll.added, std::vector<std::int32_t>{builder->id});
    EXPECT_EQ(lifeguard->influence_area, 3);
    struct Case {
        Staff* member;
        std::uint32_t state;
        bool way_home;
    };
    // The same state can differ by kind: 105 sends the cleaner home but leaves the builder's
    // destination alone, while 96 sends the builder home.
    for (const Case c : {Case{cleaner, 105, true}, Case{builder, 105, false}, Case{builder, 96, true},
                         Case{lifeguard, 92, false}}) {
        // A destination that is no object's id, set again before each entry. If it is still -5
        // afterwards, the state did not choose a way home.
        c.member->destination_object = -5;
        EXPECT_TRUE(c.member->OnEnterState(c.state));
        EXPECT_EQ(c.member->destination_object, c.way_home ? home.id : -5) << c.state;
    }
    EXPECT_TRUE(cleaner->OnExitState());
}

TEST(StaffFrameTest, TheWalkToAnObjectsFrontFollowsItsFacing) {
    StaffWorld world;
    Staff* cleaner = world.Hire(kCleanerClass, "cleaner");
    Staff* target = world.Hire(kMechanicClass, "mechanic", 500.0f, 800.0f, 0.0f);
    ASSERT_TRUE(cleaner && target && target->sprite);
    target->SetPositionXYZ(500.0f, 800.0f, 0.0f);
    struct Case {
        std::int32_t facing;
        float x, y;
    };
    // The target stands at 500, 800. Facing 0 puts the front 31 below it at y 831, and facing 6
    // puts it 31 to the right at x 531. The diagonal facing 3 takes 22 from both, since 31 times
    // 0.707 is about 22. Facing 8 lies past the eight directions and adds nothing.
    for (const Case c : {Case{0, 500, 831}, Case{3, 478, 778}, Case{6, 531, 800}, Case{8, 500, 800}}) {
        // The facing is written straight into the fake sprite, which is where the walk reads it
        // from.
        static_cast<object::fakes::FakeSpriteInstance*>(target->sprite)->facing = c.facing;
        // Emptied for each case so that the single message expected below is this walk's own.
        HeldMessages().clear();
        float out[2] = {};
        EXPECT_TRUE(cleaner->WalkToObjectFront(target->id, out));
        EXPECT_EQ(out[0], c.x) << c.facing;
        EXPECT_EQ(out[1], c.y) << c.facing;
        ASSERT_EQ(HeldMessages().size(), 1u);
        // The walk is a message of type 8 with x in flags and y in data, both cut to whole
        // numbers; the same point goes to the caller through out.
        EXPECT_EQ(HeldMessages()[0].message.type, 8);
        EXPECT_EQ(HeldMessages()[0].message.flags, static_cast<std::int32_t>(c.x));
        EXPECT_EQ(HeldMessages()[0].message.data, static_cast<std::int32_t>(c.y));
    }
    float out[2] = {1, 2};
    // With no such object the walk fails and leaves the caller's point as it was.
    EXPECT_FALSE(cleaner->WalkToObjectFront(999999, out));
    EXPECT_EQ(out[0], 1.0f);

}

TEST(StaffFrameTest, TheCommonScriptValues) {
    StaffWorld world;
    building::Building& home = world.MakeBuilding("bar");
    Staff* member = world.Hire(kCleanerClass, "cleaner", 0, 0, 0, home.id);
    ASSERT_NE(member, nullptr);
    // An empty operand, as the variables read and set here need no further argument.
    const object::ScriptOperand none;
    const auto get = [&](std::uint32_t variable) { return member->GetValue(variable, none); };

    // FoundDirecting reads the payload as a float whatever the tag.
    member->SetValue(128, none, object::kTagInteger, 1);
    EXPECT_EQ(member->found_directing, 0);
    member->SetValue(128, none, object::kTagFloat, std::bit_cast<std::uint32_t>(1.0f));
    EXPECT_EQ(member->found_directing, 1);
    EXPECT_EQ(get(128).word, object::ScriptValue::Byte(1).word);

    // The integer is taken as unsigned: read as signed it would give -1. As a float, 4294967295
    // rounds to 4294967296, and so does the literal it is compared with.
    member->SetValue(71, none, object::kTagInteger, 0xFFFFFFFFu);
    EXPECT_EQ(member->max_velocity, 4294967295.0f);
    // A text can't be a number here, so the velocity becomes 0 and the payload of 5 is ignored.
    member->SetValue(71, none, object::kTagText, 5);
    EXPECT_EQ(member->max_velocity, 0.0f);
    // Floats are cut toward zero, so -7.9 gives -7 and not -8.
    member->SetValue(132, none, object::kTagFloat, std::bit_cast<std::uint32_t>(-7.9f));
    EXPECT_EQ(member->last_action, -7);

    // Reading cuts toward zero as well: 12.9 gives 12 and -3.7 gives -3.
    member->wander_pos = {12.9f, -3.7f, 0.0f};
    EXPECT_EQ(get(116).word, object::ScriptValue::Integer(12).word);
    EXPECT_EQ(get(117).word, object::ScriptValue::Integer(-3).word);

    object::Message message;
    // Four different numbers, so a variable that reads the wrong field of the message can't pass
    // by chance.
    message.sender = 4;
    message.data = 5;
    message.flags = 6;
    message.extra = 7;
    // The member just borrows this local message, so the pointer has to be cleared again before
    // the message goes out of scope.
    member->current_message = &message;
    EXPECT_EQ(get(0).word, object::ScriptValue::Integer(4).word);
    EXPECT_EQ(get(5).word, object::ScriptValue::Integer(5).word);
    EXPECT_EQ(get(43).word, object::ScriptValue::Integer(6).word);
    EXPECT_EQ(get(93).word, object::ScriptValue::Integer(7).word);
    member->current_message = nullptr;

    // At work: in the shift with the home open; at home: within a unit of its serve point.
    const object::WorldPoint serve = home.GetServePosition();
    // Each axis is off by 0.9, which is about 1.27 in a straight line. The member still counts as
    // at home, so the unit is measured on each axis separately.
    member->SetPositionXYZ(serve.x + 0.9f, serve.y - 0.9f, 0.0f);
    member->SetShift(8, 18);
    // The last moment of the shift: 17.99 is still inside 8 to 18.
    world.world().clock.day_time = 17.99f;
    home.open_status = building::kOpen;
    EXPECT_EQ(get(125).word, object::ScriptValue::Integer(1).word);
    EXPECT_EQ(get(172).word, object::ScriptValue::Byte(1).word);
    home.open_status = building::kClosed;
    // Closing the home ends the work although neither the clock nor the shift has changed.
    EXPECT_EQ(get(125).word, object::ScriptValue::Integer(0).word);
    // The limit itself is outside: exactly one unit off on x is no longer at home.
    member->SetPositionXYZ(serve.x + 1.0f, serve.y, 0.0f);
    EXPECT_EQ(get(172).word, object::ScriptValue::Byte(0).word);
    // Numbers the staff do not know go on to the person.
    EXPECT_EQ(get(272).word, object::UnknownVariableValue(272).word);
}

}  // namespace
}  // namespace tdm::staff
