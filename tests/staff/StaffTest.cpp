// The staff record and its kinds in the headless fixture world: what each
// kind starts with, the happiness target, sacking, the counts and the staff
// browsers, the tear-downs, the world's creators, the collections and the
// fatal ends.
#include "staff/Staff.h"

#include <cstring>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "building/BuildingStaffServices.h"
#include "content/StaffDefinition.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "object/FatalExpectations.h"
#include "object/Manager.h"
#include "object/fakes/FakeSprites.h"
#include "object/script/WorldScriptHost.h"
#include "staff/StaffKinds.h"
#include "staff/support/StaffWorld.h"
#include "world/World.h"
#include "world/managers/FeedbackManager.h"

namespace tdm::staff {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::StaffWorld;

// The counter found is dereferenced without a check, so a label nobody registered would crash
// here. The tests read a count before the action and expect that reading plus a number, so calls
// counted by earlier tests don't disturb them.
std::uint64_t Calls(const char* label) { return foundation::FindCounter(label)->calls.load(); }

// Reads the tally from the game context, with the enum's numeric value as the array index, so the
// order of CountedKind must match the layout of hiredStaffCount.
std::int32_t Hired(CountedKind kind) {
    return game::GameContext::Get().hiredStaffCount[static_cast<std::size_t>(kind)];
}

// The cast is unchecked and holds only because StaffWorld hands out fake sprite instances. A null
// sprite passes through as null, which is why the caller asserts on the result before reading
// fields.
const object::fakes::FakeSpriteInstance* SpriteOf(const Staff& staff) {
    return static_cast<const object::fakes::FakeSpriteInstance*>(staff.sprite);
}

// Copies the keys in queue order, duplicates included. Tests depend on both: they compare whole
// lists with ElementsAre and take back() as the message added last.
std::vector<std::string> WaitingKeys() {
    std::vector<std::string> keys;
    for (const world::FeedbackPendingEntry& entry : game::GetWorld()->feedback()->pending) {
        keys.push_back(entry.message.key);
    }
    return keys;
}

// Hires one member for each sprite case in a fixed order inside one world. The list of created
// sprites near the end repeats that order, so a hire added or moved here has to be moved there
// too.
TEST(StaffKindsTest, EachKindStartsWithItsScriptLimitsSpriteAndValues) {
    StaffWorld staff_world;
    // A nonzero keyline, so that a sprite which received the copy (1) can be told from one which
    // did not (0).
    staff_world.objects().SetKeylines(1);
    // Set before the first hire because the records take their last task time from the clock as
    // they are created; 9.5 comes back in the builder, cleaner and mechanic checks.
    staff_world.world().clock.day_time = 9.5f;
    // Remembers how many sprites already exist, so the later comparison covers just those made by
    // the hires.
    const std::size_t sprites_before = staff_world.sprites.created.size();

    // The dynamic_cast is itself a check: it gives null if the class id produced another type, and
    // the ASSERT then ends the test before the pointer is used. The other kinds are hired the same
    // way.
    auto* builder = dynamic_cast<Builder*>(staff_world.Hire(kBuilderClass, "builder"));
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->max_force, 65.0f);
    EXPECT_EQ(builder->max_velocity, 65.0f);
    EXPECT_EQ(builder->feedback_status, 6u);
    EXPECT_EQ(builder->required_feedback, 1u);
    EXPECT_EQ(builder->last_task_time, 9.5f);
    EXPECT_EQ(builder->last_start_time, 7);

    auto* cleaner = dynamic_cast<Cleaner*>(staff_world.Hire(kCleanerClass, "cleaner"));
    ASSERT_NE(cleaner, nullptr);
    EXPECT_EQ(cleaner->max_force, 30.0f);
    EXPECT_EQ(cleaner->max_velocity, 50.0f);
    // Adds the three settings up, so a new cleaner with each of them at 1 gives 3, and one
    // switched off would give 2.
    EXPECT_EQ(cleaner->clean_toilets + cleaner->clean_litter + cleaner->clean_bins, 3);
    EXPECT_EQ(cleaner->feedback_status, 0x2000007Eu);
    EXPECT_EQ(cleaner->last_task_time, 9.5f);

    auto* lifeguard = dynamic_cast<Lifeguard*>(staff_world.Hire(kLifeguardClass, "lifeguard"));
    ASSERT_NE(lifeguard, nullptr);
    EXPECT_EQ(lifeguard->feedback_status, 0xFEu);
    EXPECT_EQ(lifeguard->attached, nullptr);

    auto* mechanic = dynamic_cast<Mechanic*>(staff_world.Hire(kMechanicClass, "mechanic"));
    ASSERT_NE(mechanic, nullptr);
    EXPECT_EQ(mechanic->jobs, 7u);
    EXPECT_EQ(mechanic->feedback_status, 0x3Eu);
    EXPECT_EQ(mechanic->last_task_time, 9.5f);

    auto* rep = dynamic_cast<Rep*>(staff_world.Hire(kRepClass, "rep_f"));
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(rep->min_talk_time, 3);
    EXPECT_EQ(rep->max_talk_time, 10);
    EXPECT_EQ(rep->time_with_guests, 0.5f);
    EXPECT_EQ(rep->feedback_status, 0u);
    EXPECT_EQ(rep->required_feedback, 1u);

    auto* guard = dynamic_cast<SecurityGuard*>(staff_world.Hire(kSecurityGuardClass, "security"));
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->max_force, 15.0f);  // the mover's own limit stays
    EXPECT_EQ(guard->max_velocity, 50.0f);
    EXPECT_EQ(guard->offender, -1);
    EXPECT_EQ(guard->tolerance_level, 1);
    EXPECT_EQ(guard->tolerance, 0.5f);
    EXPECT_EQ(guard->feedback_status, 0x1Eu);
    EXPECT_EQ(guard->minor_fine_amount, 25.0f);
    EXPECT_EQ(guard->serious_fine_amount, 150.0f);

    auto* barman = dynamic_cast<ServiceStaff*>(staff_world.Hire(kServiceStaffClass, "barman"));
    auto* dj = dynamic_cast<ServiceStaff*>(staff_world.Hire(kServiceStaffClass, "dj"));
    auto* snooty = dynamic_cast<SnootyStaff*>(staff_world.Hire(kSnootyStaffClass, "snooty"));
    ASSERT_NE(barman, nullptr);
    ASSERT_NE(dj, nullptr);
    ASSERT_NE(snooty, nullptr);
    EXPECT_EQ(snooty->max_force, 20.0f);
    EXPECT_EQ(snooty->max_velocity, 60.0f);

    // Sprites: the definition's sprite name (the snooty figure's own key),
    // the keyline copied except for reps and service staff, and the
    // standing animations played at once where the kind asks for them.
    struct SpriteCase {
        const Staff* staff;
        const char* sprite;
        std::uint8_t keyline;
        std::int32_t animation;  // 0 the bank's first, 1 "stand", 2 "d_stand_snooty"
    };
    // The barman and the dj share a class id and differ in their key, yet expect animations 1 and
    // 0, so the standing animation isn't settled by the class alone. The same holds for nothing
    // else in the table, where each class appears once.
    const SpriteCase sprites[] = {
        {builder, "builder", 1, 0}, {cleaner, "cleaner", 1, 0}, {lifeguard, "lifeguard", 1, 0},
        {mechanic, "mechanic", 1, 0}, {rep, "rep_f", 0, 0}, {guard, "security", 1, 0},
        {barman, "barman", 0, 1}, {dj, "dj", 0, 0}, {snooty, "snooty", 0, 2},
    };
    for (const SpriteCase& c : sprites) {
        // Names the sprite in a failure message; without it a mismatch inside the loop would not
        // show which member caused it.
        SCOPED_TRACE(c.sprite);
        ASSERT_NE(SpriteOf(*c.staff), nullptr);
        EXPECT_EQ(SpriteOf(*c.staff)->name, c.sprite);
        EXPECT_EQ(SpriteOf(*c.staff)->keyline, c.keyline);
        EXPECT_EQ(SpriteOf(*c.staff)->current, c.animation);
    }
    // Skips the sprites counted before the hires. ElementsAre then demands exactly nine names in
    // hire order, so a kind that made its sprite twice, or not at all, would fail here even though
    // its own sprite looks right.
    const std::vector<std::string> created(staff_world.sprites.created.begin() + sprites_before,
                                           staff_world.sprites.created.end());
    EXPECT_THAT(created, ElementsAre("builder", "cleaner", "lifeguard", "mechanic", "rep_f",
                                                         "security", "barman", "dj", "snooty"));

    // Without scripts in the host no kind holds one; the service staff and
    // the snooty figure have no display name.
    for (const Staff* staff : {static_cast<const Staff*>(builder), static_cast<const Staff*>(barman)}) {
        EXPECT_EQ(staff->link0, nullptr);
    }
    EXPECT_EQ(barman->guest_logic, nullptr);
    EXPECT_TRUE(barman->display_name.empty());
    EXPECT_TRUE(snooty->display_name.empty());
    // Expects "Builder " to begin right after the first space. In "Ann Builder 1" the first space
    // is at 3 and the word at 4, which passes. A name that starts with "Builder " gives 0 against
    // 8 and fails, and a name lacking the word gives npos and fails too.
    EXPECT_EQ(builder->display_name.find(u"Builder "), builder->display_name.find(u' ') + 1);
}

TEST(StaffKindsTest, KindsFindTheirObjectScriptsByName) {
    StaffWorld staff_world;
    object::WorldScriptHost* host = staff_world.world().script_host();
    const char* reference = "Data\\Script\\Object\\SharkLogic.lgc";
    // Registered before the hires, since the members pick up their scripts while being created.
    // The three names share one file reference, so the later check that the builder and cleaner
    // scripts differ shows that the entry is found by name and not by file.
    for (const char* name : {"BuilderLogic", "CleanerLogic", "GuestLogic"}) {
        host->AddObjectScript(name, reference);
    }
    const Staff* builder = staff_world.Hire(kBuilderClass, "builder");
    const Staff* cleaner = staff_world.Hire(kCleanerClass, "cleaner");
    const Staff* mechanic = staff_world.Hire(kMechanicClass, "mechanic");
    const auto* barman = dynamic_cast<const ServiceStaff*>(staff_world.Hire(kServiceStaffClass, "barman"));
    ASSERT_NE(barman, nullptr);
    EXPECT_EQ(builder->link0, host->FindObjectScript("BuilderLogic"));
    EXPECT_EQ(cleaner->link0, host->FindObjectScript("CleanerLogic"));
    EXPECT_NE(builder->link0, cleaner->link0);
    // No "MechanicLogic" or similar entry was added above, so the mechanic is left with a null
    // link instead of failing to be created.
    EXPECT_EQ(mechanic->link0, nullptr);
    // Service staff keep their script in guest_logic, and link0 stays null even though a matching
    // script exists in the host.
    EXPECT_EQ(barman->link0, nullptr);
    EXPECT_EQ(barman->guest_logic, host->FindObjectScript("GuestLogic"));
}

TEST(StaffRecordTest, ConstructionCopiesTheDefinitionAndStartsTheRecord) {
    StaffWorld staff_world;
    staff_world.world().clock.game_day = 6;
    const std::uint64_t constructs = Calls("objects.staff-construct");
    const Staff* cleaner = staff_world.Hire(kCleanerClass, "cleaner");
    ASSERT_NE(cleaner, nullptr);
    EXPECT_EQ(Calls("objects.staff-construct"), constructs + 1);
    ASSERT_NE(cleaner->definition, nullptr);
    EXPECT_EQ(cleaner->definition->key, "cleaner");
    EXPECT_EQ(cleaner->wage, 40);
    EXPECT_EQ(cleaner->salary_expectation, 40.0f);
    EXPECT_EQ(cleaner->happiness, 0.25f);
    EXPECT_EQ(cleaner->start_time, 6);
    EXPECT_EQ(cleaner->end_time, 14);
    EXPECT_EQ(cleaner->scale, 1.25f);
    EXPECT_EQ(cleaner->expectation_growth, 0.02f);
    EXPECT_EQ(cleaner->hired_on, 7);
    EXPECT_EQ(cleaner->goto_object, -1);
    EXPECT_EQ(cleaner->sacked, 0);
    // The target is already worked out at creation: wage 40 against an expectation of 40 gives
    // 0.75. The rate is half the distance from the present happiness, (0.75 - 0.25) / 2 = 0.25.
    EXPECT_EQ(cleaner->target_happiness, 0.75f);
    EXPECT_EQ(cleaner->happiness_rate, 0.25f);
    EXPECT_EQ(cleaner->happiness_changing, 1);
    // A zero first character makes each thought an empty string; what follows it in the buffer is
    // not checked.
    for (const Thought& thought : cleaner->thoughts) {
        EXPECT_EQ(thought[0], u'\0');
    }

    // A waiter is looked up nowhere (any letter case, exactly six letters).
    const Staff* waiter = staff_world.Hire(kSnootyStaffClass, "wAITER");
    ASSERT_NE(waiter, nullptr);
    EXPECT_EQ(waiter->definition, nullptr);
    EXPECT_EQ(waiter->wage, 0);
    EXPECT_EQ(waiter->scale, 0.0f);
    EXPECT_EQ(waiter->target_happiness, 0.0f);
    // The key must match in length as well as in letters: seven letters that begin with the word
    // are refused, and so are its first five.
    EXPECT_TRUE(IsWaiterKey("Waiter"));
    EXPECT_FALSE(IsWaiterKey("Waiters"));
    EXPECT_FALSE(IsWaiterKey("Waite"));
}

TEST(StaffRecordTest, HappinessTargetFollowsPayAndOverwork) {
    StaffWorld staff_world;
    Staff* staff = staff_world.Hire(kCleanerClass, "cleaner");
    ASSERT_NE(staff, nullptr);
    struct Case {
        std::int32_t wage;
        float expectation;
        std::uint32_t hours_in_row;
        float happiness;
        float target;
        float rate;
    };
    // Overwork starts above ten hours and takes 0.1 per hour from the target: 12 hours cost 0.2,
    // while 25 hours would cost 1.5 and the result stops at 0. The wage -1 read unsigned is about
    // 4.29 billion, far past the cap of 1. The hours go the other way: 0xFFFFFFFF is taken as -1,
    // which is below ten and costs nothing.
    const Case cases[] = {
        {40, 40.0f, 0, 0.5f, 0.75f, 0.125f},     // pay as expected
        {60, 40.0f, 0, 0.5f, 1.0f, 0.25f},       // 1.5 times the expectation
        {90, 40.0f, 0, 1.0f, 1.0f, 0.0f},        // beyond it: still 1
        {80, 40.0f, 12, 0.0f, 0.8f, 0.4f},       // two hours of overwork: 1 - 0.2
        {80, 40.0f, 10, 0.0f, 1.0f, 0.5f},       // ten hours are no overwork
        {400, 40.0f, 25, 0.5f, 0.0f, -0.25f},    // 25 hours: nothing is left
        {0, 0.0f, 0, 0.6f, 0.0f, -0.3f},         // 0 / 0 is not a number: 0
        {-1, 40.0f, 0, 0.0f, 1.0f, 0.5f},        // the wage reads unsigned
        {10, 0.0f, 0, 0.0f, 1.0f, 0.5f},         // no expectation at all: 1
        {40, 40.0f, 0xFFFFFFFFu, 0.0f, 0.75f, 0.375f},  // a negative count is no overwork
    };
    const std::uint64_t before = Calls("objects.staff-recalculate-happiness-target");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.wage << " / " << c.expectation << ", hours " << c.hours_in_row);
        staff->wage = c.wage;
        staff->salary_expectation = c.expectation;
        staff->hours_in_row = c.hours_in_row;
        staff->happiness = c.happiness;
        // Cleared first because creating the member already set it to 1; the check after the call
        // would otherwise pass without the call doing anything.
        staff->happiness_changing = 0;
        staff->RecalculateHappinessTarget();
        EXPECT_FLOAT_EQ(staff->target_happiness, c.target);
        EXPECT_FLOAT_EQ(staff->happiness_rate, c.rate);
        EXPECT_EQ(staff->happiness_changing, 1);
    }
    // One count per row shows that a recalculation does not trigger another one.
    EXPECT_EQ(Calls("objects.staff-recalculate-happiness-target"), before + std::size(cases));
}

TEST(StaffRecordTest, SackingPaysTenTimesTheRecommendedWage) {
    StaffWorld staff_world;
    world::World& world = staff_world.world();
    Staff* builder = staff_world.Hire(kBuilderClass, "builder");  // recommended wage 40
    Staff* waiter = staff_world.Hire(kSnootyStaffClass, "Waiter");
    ASSERT_NE(builder, nullptr);
    ASSERT_NE(waiter, nullptr);
    // The cash and the two cost totals start at different nonzero values, so adding to a total can
    // be told from overwriting it. Ten times 40 is 400: cash goes from 1000 to 600, costs from 5
    // to 405, wages from 7 to 407.
    world.player()->cash = 1000.0f;
    world.finances.costs_today = 5.0f;
    world.finances.wages_cost_today = 7.0f;
    builder->Sack();
    EXPECT_EQ(builder->sacked, 1);
    EXPECT_EQ(world.player()->cash, 600.0f);
    EXPECT_EQ(world.finances.costs_today, 405.0f);
    EXPECT_EQ(world.finances.wages_cost_today, 407.0f);
    // A waiter has no definition to pay from.
    waiter->Sack();
    EXPECT_EQ(waiter->sacked, 1);
    EXPECT_EQ(world.player()->cash, 600.0f);
    EXPECT_EQ(world.finances.costs_today, 405.0f);
}

// Per working kind: the first one hired turns its browser to the list and
// removes the waiting "no such staff" messages, later ones change nothing,
// the last one gone turns the browser back.
TEST(StaffCountsTest, TheFirstHiredAndTheLastGoneTurnTheKindsBrowser) {
    struct Case {
        std::uint8_t class_id;
        const char* key;
        CountedKind kind;
        const char* feedback;
        // Whether the first hire clears the waiting messages. It is false for builders alone,
        // whose message stays in the queue although their browser still turns.
        bool removes;
    };
    const Case cases[] = {
        {kCleanerClass, "cleaner", CountedKind::kCleaners, "FEEDBACK_NO_CLEANERS", true},
        {kLifeguardClass, "lifeguard_f", CountedKind::kLifeguards, "FEEDBACK_NO_LIFEGUARDS", true},
        {kMechanicClass, "mechanic", CountedKind::kMechanics, "FEEDBACK_NO_MECHANICS", true},
        {kRepClass, "rep", CountedKind::kReps, "FEEDBACK_NO_REPS", true},
        {kSecurityGuardClass, "security", CountedKind::kSecurityGuards, "FEEDBACK_NO_SECURITY", true},
        {kBuilderClass, "builder", CountedKind::kBuilders, "FEEDBACK_NO_BUILDERS", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A fresh world for each row gives empty message and switch lists; the check that the
        // tally is 0 confirms that nobody is left over from the row before.
        StaffWorld staff_world;
        world::FeedbackManager* feedback = staff_world.world().feedback();
        ASSERT_NE(feedback, nullptr);
        // Two messages carry the kind's key, one with -1 and one with 3 as the second argument,
        // and an unrelated one sits between them. The first hire must therefore remove by key
        // whatever that argument is, go on after the first match, and leave the unrelated message
        // alone.
        feedback->AddKey(c.feedback, -1, 7);
        feedback->AddKey("FEEDBACK_OTHER", -1, 7);
        feedback->AddKey(c.feedback, 3, 7);
        ASSERT_EQ(WaitingKeys().size(), 3u);
        ASSERT_EQ(Hired(c.kind), 0);

        const Staff* first = staff_world.Hire(c.class_id, c.key);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(Hired(c.kind), 1);
        // The GUI double records a pair of class id and direction, 1 for turning to the list and 0
        // for turning back.
        EXPECT_THAT(staff_world.gui.switches, ElementsAre(std::make_pair(std::int32_t{c.class_id}, 1)));
        if (c.removes) {
            EXPECT_THAT(WaitingKeys(), ElementsAre("FEEDBACK_OTHER"));
        } else {
            EXPECT_EQ(WaitingKeys().size(), 3u);
        }

        // Puts the message back after the first hire has cleared it. With the tally going from 1
        // to 2, the second hire must neither remove it nor turn the browser again.
        feedback->AddKey(c.feedback, -1, 7);
        const Staff* second = staff_world.Hire(c.class_id, c.key);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(Hired(c.kind), 2);
        EXPECT_EQ(staff_world.gui.switches.size(), 1u);
        EXPECT_EQ(WaitingKeys().back(), c.feedback);

        // The step from 2 to 1 is silent, and the step from 1 to 0 adds the second switch. Neither
        // pointer is used once its object has been destroyed.
        staff_world.objects().DestroyObject(first->id);
        EXPECT_EQ(Hired(c.kind), 1);
        EXPECT_EQ(staff_world.gui.switches.size(), 1u);
        staff_world.objects().DestroyObject(second->id);
        EXPECT_EQ(Hired(c.kind), 0);
        EXPECT_THAT(staff_world.gui.switches,
                    ElementsAre(std::make_pair(std::int32_t{c.class_id}, 1), std::make_pair(std::int32_t{c.class_id}, 0)));
    }
}

TEST(StaffCountsTest, ServiceAndSnootyStaffAreNotCounted) {
    StaffWorld staff_world;
    staff_world.Hire(kServiceStaffClass, "barman");
    staff_world.Hire(kSnootyStaffClass, "snooty");
    // Goes through the whole tally and not one entry, so a barman or snooty figure counted under
    // some other kind would be noticed as well.
    for (const std::int32_t count : game::GameContext::Get().hiredStaffCount) {
        EXPECT_EQ(count, 0);
    }
    EXPECT_TRUE(staff_world.gui.switches.empty());
}

TEST(StaffTearDownTest, KindsLeaveTheRollTheMessagesAndTheirAttachedSprites) {
    StaffWorld staff_world;
    world::FeedbackManager* feedback = staff_world.world().feedback();
    const Staff* builder = staff_world.Hire(kBuilderClass, "builder");
    const Staff* mechanic = staff_world.Hire(kMechanicClass, "mechanic");
    auto* lifeguard = dynamic_cast<Lifeguard*>(staff_world.Hire(kLifeguardClass, "lifeguard"));
    auto* rep = dynamic_cast<Rep*>(staff_world.Hire(kRepClass, "rep"));
    ASSERT_TRUE(builder != nullptr && mechanic != nullptr && lifeguard != nullptr && rep != nullptr);
    // Taken from the same sprite double that counts releases, so the tear-down of the attached
    // sprites shows up in its totals.
    lifeguard->attached = staff_world.sprites.NewInstance("float");
    rep->attached = staff_world.sprites.NewInstance("clipboard");
    // One message names the mechanic and the other the builder. The builder is destroyed first and
    // its message is still waiting afterwards, whereas the mechanic's is gone once the mechanic
    // is.
    feedback->AddKey("FEEDBACK_MECHANIC_BUSY", mechanic->id, 9);
    feedback->AddKey("FEEDBACK_OTHER", builder->id, 9);

    // The id is copied because the roll is compared after the builder has been destroyed, when its
    // record can no longer be read.
    const std::int32_t builder_id = builder->id;
    const std::uint64_t destroys = Calls("objects.builder-destroy");
    staff_world.objects().DestroyObject(builder_id);
    EXPECT_THAT(staff_world.roll.removed, ElementsAre(builder_id));
    EXPECT_EQ(Calls("objects.builder-destroy"), destroys + 1);

    staff_world.objects().DestroyObject(mechanic->id);
    EXPECT_THAT(WaitingKeys(), ElementsAre("FEEDBACK_OTHER"));

    // Read after the builder and mechanic are gone, so their sprites are not part of the four: two
    // members with two sprites each.
    const int released = staff_world.sprites.released;
    staff_world.objects().DestroyObject(lifeguard->id);
    staff_world.objects().DestroyObject(rep->id);
    // Each: its own sprite and its attached one.
    EXPECT_EQ(staff_world.sprites.released, released + 4);
    EXPECT_EQ(staff_world.sprites.Find("float"), nullptr);
    EXPECT_EQ(staff_world.sprites.Find("clipboard"), nullptr);
}

TEST(StaffCreatorsTest, MembersStandAtThePayloadPointWithTheirHome) {
    StaffWorld staff_world;
    const std::uint64_t homes = Calls("objects.staff-set-home");
    const Staff* cleaner = staff_world.Hire(kCleanerClass, "cleaner", 1200.0f, 900.0f, 0.0f, 17);
    // The trailing arguments are the point, then the home (18), then the builder's number (3). The
    // fractional x of 1300.5 would reveal a coordinate cut to an integer, and the nonzero z shows
    // that the height reaches the home point.
    auto* builder = dynamic_cast<Builder*>(staff_world.Hire(kBuilderClass, "builder", 1300.5f, 950.0f, 2.0f, 18, 3));
    ASSERT_NE(cleaner, nullptr);
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(cleaner->type, kCleanerClass);
    EXPECT_EQ(cleaner->pos.x, 1200.0f);
    EXPECT_EQ(cleaner->pos.y, 900.0f);
    EXPECT_EQ(cleaner->position.x, 1200.0f);
    EXPECT_EQ(cleaner->home, 17);
    EXPECT_EQ(builder->pos.x, 1300.5f);
    EXPECT_EQ(builder->home, 18);
    EXPECT_EQ(builder->number, 3);
    EXPECT_EQ(builder->home_point.x, 1300.5f);
    EXPECT_EQ(builder->home_point.y, 950.0f);
    EXPECT_EQ(builder->home_point.z, 2.0f);
    // Two members were created, so setting the home runs once for each.
    EXPECT_EQ(Calls("objects.staff-set-home"), homes + 2);
}

// The hires are ordered so that nearly every new member displaces the previous answer of
// FirstOfAnyKind: barman before snooty, then builder, lifeguard, cleaner and mechanic, each ahead
// of those hired earlier. This precedence is separate from the order in CollectOnePerKind, where
// the lifeguard leads and the barman comes last.
TEST(StaffCollectionsTest, OnePerKindAndFirstOfAnyFollowTheirClassOrders) {
    StaffWorld staff_world;
    EXPECT_TRUE(Staff::CollectOnePerKind().empty());
    EXPECT_EQ(Staff::FirstOfAnyKind(), nullptr);
    const Staff* snooty = staff_world.Hire(kSnootyStaffClass, "snooty");
    const Staff* barman = staff_world.Hire(kServiceStaffClass, "barman");
    EXPECT_EQ(Staff::FirstOfAnyKind(), barman);
    const Staff* builder = staff_world.Hire(kBuilderClass, "builder");
    EXPECT_EQ(Staff::FirstOfAnyKind(), builder);
    const Staff* rep = staff_world.Hire(kRepClass, "rep");
    // A second rep, whose pointer is not kept: the collection must hold one rep, and it is the one
    // hired first.
    staff_world.Hire(kRepClass, "rep_f");
    const Staff* lifeguard = staff_world.Hire(kLifeguardClass, "lifeguard");
    EXPECT_EQ(Staff::FirstOfAnyKind(), lifeguard);
    const Staff* cleaner = staff_world.Hire(kCleanerClass, "cleaner");
    EXPECT_EQ(Staff::FirstOfAnyKind(), cleaner);
    const Staff* mechanic = staff_world.Hire(kMechanicClass, "mechanic");
    EXPECT_EQ(Staff::FirstOfAnyKind(), mechanic);
    const Staff* guard = staff_world.Hire(kSecurityGuardClass, "security");
    // Compared by pointer and position, so the members as well as their order must match. The
    // const_casts only fit the pointers to the collection's element type; nothing is changed
    // through them.
    const std::vector<object::Base*> expected = {
        const_cast<Staff*>(lifeguard), const_cast<Staff*>(mechanic), const_cast<Staff*>(rep),
        const_cast<Staff*>(builder),   const_cast<Staff*>(cleaner),  const_cast<Staff*>(guard),
        const_cast<Staff*>(snooty),    const_cast<Staff*>(barman)};
    EXPECT_EQ(Staff::CollectOnePerKind(), expected);
}

TEST(StaffSlotsTest, ServiceAndSnootyStaffAnswerTheirOwnStateSlots) {
    StaffWorld staff_world;
    Staff* barman = staff_world.Hire(kServiceStaffClass, "barman");
    Staff* snooty = staff_world.Hire(kSnootyStaffClass, "snooty");
    Staff* builder = staff_world.Hire(kBuilderClass, "builder");
    ASSERT_TRUE(barman != nullptr && snooty != nullptr && builder != nullptr);
    struct Case {
        std::uint32_t state;
        bool service;
        bool snooty;
    };
    // States 2 and 76 lie directly after accepted ones, so a range check that runs one too far
    // would fail. State 75 separates the two kinds: service staff have it and the snooty figure
    // does not.
    for (const Case c : {Case{0, true, true}, Case{1, true, true}, Case{2, false, false}, Case{75, true, false},
                         Case{76, false, false}}) {
        EXPECT_EQ(barman->HasState(c.state), c.service) << c.state;
        EXPECT_EQ(snooty->HasState(c.state), c.snooty) << c.state;
    }
    const std::uint64_t snooty_calls = Calls("objects.snooty-staff");
    EXPECT_TRUE(snooty->OnEnterState(42));
    EXPECT_EQ(Calls("objects.snooty-staff"), snooty_calls + 1);
    // Read after the entry call above, so the three that follow are what it measures: two exits
    // answering true and one DirectToObject answering false.
    const std::uint64_t defaults = Calls("objects.default-methods");
    EXPECT_TRUE(barman->OnExitState());
    EXPECT_TRUE(snooty->OnExitState());
    EXPECT_FALSE(barman->DirectToObject(7));
    EXPECT_EQ(Calls("objects.default-methods"), defaults + 3);

    builder->select_level = 2;
    builder->ClearSelection();
    EXPECT_EQ(builder->select_level, 0);

    // Service staff post their messages like a plain object; the other kinds
    // keep the mover's, which sends nothing.
    object::Base* target = staff_world.objects().Create("Target", 4);
    // Emptied after the target is created, so that anything received before this point cannot
    // count towards the one message expected.
    world::testing::ReceivedMessages().clear();
    object::Message message;
    message.receiver = target->id;
    message.type = 83;
    builder->SendMessage(message);
    barman->SendMessage(message);
    ASSERT_EQ(world::testing::ReceivedMessages().size(), 1u);
    EXPECT_EQ(world::testing::ReceivedMessages()[0].type, 83);
}

TEST(StaffSlotsTest, BuildingsReachSackingGenderAndTheBuildersNumber) {
    StaffWorld staff_world;
    building::BuildingStaff* services = building::GetBuildingStaff();
    ASSERT_NE(services, nullptr);
    Staff* builder = staff_world.Hire(kBuilderClass, "builder", 0.0f, 0.0f, 0.0f, 5, 4);
    Staff* rep = staff_world.Hire(kRepClass, "rep_f");
    Staff* waiter = staff_world.Hire(kSnootyStaffClass, "Waiter");
    object::Base* other = staff_world.objects().Create("Other", 4);
    ASSERT_TRUE(builder != nullptr && rep != nullptr && waiter != nullptr);
    // The builder answers the 4 it was hired with, while a member of another kind gets 0 instead
    // of an error.
    EXPECT_EQ(services->BuilderNumber(*builder), 4);
    EXPECT_EQ(services->BuilderNumber(*rep), 0);
    EXPECT_FALSE(services->IsFemale(*builder));
    EXPECT_TRUE(services->IsFemale(*rep));
    // The waiter has no definition and the plain object is no staff member at all; both answer
    // false, so callers may ask about either.
    EXPECT_FALSE(services->IsFemale(*waiter));
    EXPECT_FALSE(services->IsFemale(*other));
    services->Sack(*rep);
    services->Sack(*other);  // not a staff member: nothing happens
    EXPECT_EQ(rep->sacked, 1);
    EXPECT_EQ(builder->sacked, 0);
}

TEST(StaffDeathTest, AWaiterOfASpriteBearingKindEnds) {
    // The world refuses a key the catalogue lacks before it creates
    // anything; the object manager's factory does not.
    object::testing::FatalLog log;
    log.ExpectFatal(
        [] {
            // The world is built inside the callback, so it belongs to the run that is expected to
            // end. The same key is accepted for the snooty class in other tests; here the class is
            // the lifeguard's, number 7 in the message.
            StaffWorld staff_world;
            staff_world.objects().Create("Waiter", kLifeguardClass);
        },
        "Staff of class 7 cannot be created from the key \"Waiter\"");
}

TEST(StaffTest, TheCreationPostsTheFirstStateOfTheKind) {
    StaffWorld staff_world;
    Staff* builder = staff_world.Hire(kBuilderClass, "builder");
    ASSERT_NE(builder, nullptr);
    // The change-state message the creation posted is held for the kinds' states.
    ASSERT_EQ(testing::HeldMessages().size(), 1u);
    EXPECT_EQ(testing::HeldMessages()[0].message.type, object::kChangeState);
    EXPECT_EQ(testing::HeldMessages()[0].message.data, 1);
    EXPECT_TRUE(builder->HasState(1));
}

}  // namespace
}  // namespace tdm::staff
