// Needs, desires and moods: the desire and opinion steps against the
// independent model over random guests, the purchases made and missed, the
// start values, the mood queries and the hook table.
#include <bit>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "building/BuildingSaleServices.h"
#include "content/GuestDefinition.h"
#include "context/GameContext.h"
#include "foundation/GameRandom.h"
#include "guest/Guest.h"
#include "guest/GuestHooks.h"
#include "guest/fakes/GuestBuildings.h"
#include "guest/fakes/GuestFakes.h"
#include "guest/fakes/GuestModel.h"
#include "object/FatalExpectations.h"
#include "support/TestSupport.h"

namespace tdm::guest {
namespace {

using fakes::Hex;

// Every random input of the model test comes from this one engine, so the order of calls fixes the
// values: adding, removing or moving one draw changes all that follow it. The standard
// distributions may give different numbers in another standard library, which does no harm here
// because the drawn values are written into the case text.
class Draw {
public:
    explicit Draw(std::uint32_t seed) : engine_(seed) {}
    float Between(float low, float high) { return std::uniform_real_distribution<float>(low, high)(engine_); }
    // Both ends are included, so an index draw must stop at the last element: Int(0, 8) for an
    // array of nine.
    std::int32_t Int(std::int32_t low, std::int32_t high) {
        return std::uniform_int_distribution<std::int32_t>(low, high)(engine_);
    }
    bool Chance(double p) { return std::bernoulli_distribution(p)(engine_); }
    std::uint32_t Word() { return static_cast<std::uint32_t>(engine_()); }

private:
    std::mt19937 engine_;
};

// Turns a guest's state after its steps into one line of text. The answers are compared as text,
// so the order of the fields and the single spaces between them are part of the format.
std::string StateLine(const Guest& guest) {
    std::ostringstream line;
    for (const float value : guest.desires) line << Hex(value) << ' ';
    for (const float value : guest.opinion) line << Hex(value) << ' ';
    line << Hex(guest.drunk) << ' ' << Hex(guest.food_ill) << ' ' << Hex(guest.happiness) << ' ' << int{guest.ill}
         << ' ' << guest.walk_animation << ' ' << guest.stand_animation << ' ';
    // The test puts -1 in both fields before the steps; if both still hold it, no step has chosen
    // a walking speed, and a dash stands in for the pair.
    if (guest.max_velocity == -1.0f && guest.max_force == -1.0f) {
        line << '-';
    } else {
        line << Hex(guest.max_velocity) << ' ' << Hex(guest.max_force);
    }
    return line.str();
}

// Runs 1000 guests through 100 steps each. Everything a step depends on is written to a text
// script as it is drawn, one state line is kept per guest, and the comparison happens once at the
// end.
TEST(GuestStepsTest, DesireAndOpinionStepsMatchTheModelOverRandomGuests) {
    fakes::GuestTestWorld world;
    game::GameContext& context = game::GameContext::Get();
    Draw draw(20261215);
    // Runs parallel to the definitions from kMale025 onwards: keys[kind] must name the type at
    // kMale025 + kind, or a guest would be built from one definition while the script records
    // another.
    const char* keys[] = {"m025", "f026", "m074", "f075"};
    // Includes 37, the state in which the opinion step leaves the opinions alone, together with
    // its neighbours.
    const std::uint32_t states[] = {0, 12, 13, 14, 37, 38, 39, 40, 41};
    // The mixed upper and lower case is deliberate input: walk names must be recognised whatever
    // their case, above all the desperate walk, which a guest keeps.
    const char* walks[] = {"D_WALK_NORMAL", "d_walk_sad", "d_walk_drunk", "d_walk_normal", "D_WALK_DESPERATE",
                           "d_walk_Desperate"};
    std::ostringstream cases;
    std::vector<std::string> answers;
    for (int g = 0; g < 1000; ++g) {
        const std::int32_t kind = g % 4;
        // A reference into the world's own table, so the draws below change the definition in
        // place. Each guest overwrites the same fields again before it is built.
        content::GuestDefinition& type = world.params->guests[static_cast<std::size_t>(fakes::kMale025 + kind)];
        for (auto& effect : type.opinion_effects) effect = {draw.Between(0.0f, 0.2f), draw.Between(0.0f, 0.2f)};
        type.drunk_decay = draw.Between(0.0f, 0.05f);
        type.flirt_decay = draw.Between(0.0f, 0.05f);
        type.fight_decay = draw.Between(0.0f, 0.05f);
        type.vandalise_decay = draw.Between(0.0f, 0.05f);
        type.ill_decay = draw.Between(0.0f, 0.01f);
        type.attractiveness_preference = draw.Between(0.0f, 1.0f);
        Guest guest(keys[kind]);
        guest.state = states[draw.Int(0, 8)];
        // A continuous draw would hardly ever hit 0.5 exactly, the lowest drunkenness that gives
        // the drunk walk, so one guest in ten is put right on it.
        guest.drunk = draw.Chance(0.1) ? 0.5f : draw.Between(0.0f, 1.0f);
        const std::int32_t ill_case = draw.Int(0, 5);
        // An illness breaks out above 0.99, not at it. One guest in six starts on the limit, one
        // in six just past it, and the rest are drawn from a range that reaches slightly beyond
        // it.
        guest.food_ill = ill_case == 0 ? 0.99f : ill_case == 1 ? 0.991f : draw.Between(0.0f, 0.995f);
        guest.ill = draw.Chance(0.1);
        guest.walk_animation = walks[draw.Int(0, 5)];
        guest.stand_animation = "-";
        guest.max_velocity = guest.max_force = -1.0f;
        // The range goes past both ends of 0 to 1 on purpose: values above 1 must be capped, while
        // negative ones must survive.
        for (float& desire : guest.desires) desire = draw.Between(-0.5f, 1.2f);
        for (float& preference : guest.person) preference = draw.Between(0.0f, 0.01f);
        for (float& opinion : guest.opinion) opinion = draw.Between(0.0f, 1.0f);
        if (draw.Chance(0.2)) guest.opinion[kVariety] = 0.0f;
        for (float& tolerance : guest.tolerance) tolerance = draw.Between(0.0f, 1.0f);
        std::array<std::int32_t, 6> census{};
        for (std::int32_t& cell : census) cell = draw.Int(0, 50);
        // One guest in ten meets a live count of zero, although the census cells may be non-zero
        // at the same time.
        const std::int32_t live = draw.Chance(0.1) ? 0 : draw.Int(1, 300);
        context.guestCounters = census;
        context.liveGuests = live;
        const std::uint32_t seed = draw.Word();

        // This line has to be written before the steps run, since they change the guest. The
        // fields have no labels, so their order alone tells the reader which value is which.
        cases << "guest " << seed << ' ' << guest.state << ' ' << type.gender << ' '
              << Hex(type.attractiveness_preference) << ' ' << Hex(guest.drunk) << ' ' << Hex(guest.food_ill) << ' '
              << int{guest.ill} << ' ' << guest.walk_animation;
        for (const float v : guest.desires) cases << ' ' << Hex(v);
        for (const float v : guest.person) cases << ' ' << Hex(v);
        for (const float v : guest.opinion) cases << ' ' << Hex(v);
        for (const float v : guest.tolerance) cases << ' ' << Hex(v);
        for (const auto& e : type.opinion_effects) cases << ' ' << Hex(e.low) << ' ' << Hex(e.high);
        for (const float v : {type.drunk_decay, type.flirt_decay, type.fight_decay, type.vandalise_decay, type.ill_decay})
            cases << ' ' << Hex(v);
        for (const std::int32_t cell : census) cases << ' ' << cell;
        // Happiness is drawn late but still before the first step, and it closes the guest line
        // after the live count.
        guest.happiness = draw.Between(0.0f, 1.0f);
        cases << ' ' << live << ' ' << Hex(guest.happiness) << '\n';

        // Seeded after the guest is built, so nothing drawn during construction can shift the
        // steps' sequence. The same seed stands first in the guest line. Draw has its own engine,
        // so the draws inside the loop don't consume game random numbers.
        foundation::GameSrand(seed);
        for (int step = 0; step < 100; ++step) {
            // About one step in five has no elapsed time, which mixes paused steps in with running
            // ones.
            world.world.clock.delta_time = draw.Chance(0.2) ? 0.0f : draw.Between(0.0f, 4.0f);
            world.world.scenic_value = draw.Between(0.0f, 1.0f);
            world.world.litter = draw.Int(0, 3);
            const bool weather = draw.Chance(0.1);
            cases << "env " << Hex(world.world.clock.delta_time) << ' ' << Hex(world.world.scenic_value) << ' '
                  << world.world.litter << ' ' << int{weather};
            // The modifiers are redrawn and appended only when the weather flag is 1; after a 0
            // the env line ends at once. They are applied before the desire step, so that step
            // sees the changed desires.
            if (weather) {
                for (float& modifier : world.world.modifiers) {
                    modifier = draw.Between(-0.3f, 0.3f);
                    cases << ' ' << Hex(modifier);
                }
                Hooks().apply_weather_modifiers(guest, nullptr);
            }
            cases << '\n';
            Hooks().update_desires(guest);
            Hooks().update_opinions(guest);
        }
        // Closes one guest's block. Blocks and answers must stay in step, one answer for each
        // "end", in the same order.
        cases << "end\n";
        answers.push_back(StateLine(guest));
    }
    fakes::ExpectModelAnswers(cases.str(), answers);
}

// Gives each test a fresh world whose first two commodity families carry names that lead to
// desires: MEALS to kMeals and ALCOHOL to kAlcohol. The purchase tests depend on these two indices
// matching what the bar sells.
class GuestDesiresTest : public ::testing::Test {
protected:
    GuestDesiresTest() {
        world_.params->commodity_families[0].name = "MEALS";
        world_.params->commodity_families[1].name = "ALCOHOL";
    }

    object::Base& AddBar() { return fakes::BuildingScope::Add(*world_.objects, "bar"); }

    // Declared before buildings_, so it is built first and destroyed last.
    fakes::GuestTestWorld world_;
    fakes::BuildingScope buildings_;
};

// With no time elapsed, growth and decay add nothing, which leaves the cap at 1 and the outbreak
// of illness as the only visible effects.
TEST_F(GuestDesiresTest, APausedStepOnlyCapsDesiresAndBreaksOutAnIllness) {
    Guest& guest = world_.Make("m025");
    world_.world.clock.delta_time = 0.0f;
    guest.desires[kMeals] = 1.5f;
    guest.desires[kFight] = 0.3f;
    guest.desires[kSleep] = -0.25f;
    guest.drunk = 0.6f;
    struct Case {
        float food_ill;
        bool ill_after;
        float food_ill_after;
    };
    // The limit itself, 0.99, leaves the guest healthy; 0.991 sets the flag and lifts the illness
    // to a full 1.0.
    for (const Case c : {Case{0.99f, false, 0.99f}, Case{0.991f, true, 1.0f}, Case{0.5f, false, 0.5f}}) {
        // The second case leaves the flag set, so it must be cleared for the third to start
        // healthy.
        guest.ill = false;
        guest.food_ill = c.food_ill;
        guest.UpdateDesires();
        EXPECT_EQ(guest.ill, c.ill_after) << c.food_ill;
        EXPECT_EQ(guest.food_ill, c.food_ill_after) << c.food_ill;
    }
    EXPECT_EQ(guest.desires[kMeals], 1.0f);
    EXPECT_EQ(guest.desires[kFight], 0.3f);
    EXPECT_EQ(guest.desires[kSleep], -0.25f);  // no lower clamp
    EXPECT_EQ(guest.drunk, 0.6f);
    // Once ill, food illness no longer decays.
    world_.world.clock.delta_time = 10.0f;
    guest.food_ill = 0.5f;
    guest.ill = true;
    guest.UpdateDesires();
    EXPECT_EQ(guest.food_ill, 0.5f);
}

// Modifiers are added to the desires: 0.25 - 0.75 gives -0.5, which stays, while 0.75 + 0.5 gives
// 1.25 and ends at 1.0. The zero time step keeps growth out of the sums, and the values are exact
// in binary, so plain equality works.
TEST_F(GuestDesiresTest, ANegativeWeatherModifierLeavesADesireBelowZero) {
    Guest& guest = world_.Make("m025");
    world_.world.modifiers[kSwimFun] = -0.75f;
    world_.world.modifiers[kSunbathe] = 0.5f;
    guest.desires[kSwimFun] = 0.25f;
    guest.desires[kSunbathe] = 0.75f;
    Hooks().apply_weather_modifiers(guest, nullptr);
    world_.world.clock.delta_time = 0.0f;
    guest.UpdateDesires();
    EXPECT_EQ(guest.desires[kSwimFun], -0.5f);
    EXPECT_EQ(guest.desires[kSunbathe], 1.0f);
}

TEST_F(GuestDesiresTest, WalkingStyleFollowsDrunkennessAndHappiness) {
    Guest& guest = world_.Make("m025");
    struct Case {
        float drunk;
        float opinion;  // every opinion, so happiness is this value
        const char* walk_before;
        const char* walk_after;
        const char* stand_after;
        std::int32_t low, high;
    };
    // The rows show the precedence. Drunkenness of 0.5 wins even at happiness 0.1, which would
    // otherwise be sad; 0.49 is not yet drunk, and happiness 0.4 is not yet sad, while 0.39 is. A
    // desperate walk is kept even at drunkenness 0.9. Zero bounds in the last row mean that the
    // speed must stay untouched.
    const Case cases[] = {
        {0.5f, 0.1f, "D_WALK_NORMAL", "d_walk_drunk", "d_stand_drunk", 27, 33},
        {0.49f, 0.4f, "D_WALK_NORMAL", "d_walk_normal", "d_stand_normal", 53, 67},
        {0.0f, 0.39f, "d_walk_normal", "d_walk_sad", "d_stand_sad", 27, 33},
        {0.9f, 0.9f, "d_Walk_Desperate", "d_Walk_Desperate", "unchanged", 0, 0},
    };
    for (const Case& c : cases) {
        // The state must not be 37, where opinions are not updated.
        guest.state = 12;
        guest.drunk = c.drunk;
        guest.opinion.fill(c.opinion);
        // Each opinion owns two neighbouring tolerances, at 2k and 2k + 1; 0 and 2 enclose all the
        // opinions used here.
        for (std::size_t k = 0; k < kOpinionCount; ++k) {  // tolerances nothing passes
            guest.tolerance[2 * k] = 0.0f;
            guest.tolerance[2 * k + 1] = 2.0f;
        }
        guest.opinion[kVariety] = c.opinion;
        guest.walk_animation = c.walk_before;
        guest.stand_animation = "unchanged";
        guest.max_velocity = -1.0f;
        world_.world.scenic_value = 0.0f;
        world_.world.litter = 0;
        // These counts live in the shared game context rather than in the fixture, so each case
        // sets them itself instead of relying on what was there.
        game::GameContext::Get().liveGuests = 1;
        game::GameContext::Get().guestCounters.fill(1);
        guest.UpdateOpinions();
        EXPECT_EQ(guest.walk_animation, c.walk_after) << c.walk_before;
        EXPECT_EQ(guest.stand_animation, c.stand_after) << c.walk_before;
        if (c.low != 0) {
            EXPECT_GE(guest.max_velocity, c.low);
            EXPECT_LE(guest.max_velocity, c.high);
            EXPECT_FLOAT_EQ(guest.max_force, guest.max_velocity / 3.0f);
        } else {
            EXPECT_EQ(guest.max_velocity, -1.0f);
        }
    }
}

// The timer is a delayed message from the guest to itself, due at 40 + 2 = 42. It must be sent in
// state 37 too, where the opinions stand still; otherwise the chain of steps would end there.
TEST_F(GuestDesiresTest, EveryOpinionStepArmsTheTimerTwoSecondsAhead) {
    Guest& guest = world_.Make("m025");
    world_.world.clock.game_time = 40.0f;
    for (const std::uint32_t state : {37u, 12u}) {
        guest.state = state;
        // The first pass leaves its timer in the queue, so the check is for one more message than
        // before, not for a fixed size.
        const auto before = world_.messages->delayed().size();
        const float opinion = guest.opinion[kBeauty];
        world_.world.scenic_value = 100.0f;
        guest.UpdateOpinions();
        ASSERT_EQ(world_.messages->delayed().size(), before + 1);
        const object::Message& timer = world_.messages->delayed().back();
        EXPECT_EQ(timer.type, codes::kOpinionTimer);
        EXPECT_EQ(timer.sender, guest.id);
        EXPECT_EQ(timer.receiver, guest.id);
        EXPECT_EQ(timer.time, 42.0f);
        if (state == 37) {
            EXPECT_EQ(guest.opinion[kBeauty], opinion);  // not updated in state 37
        } else {
            EXPECT_GT(guest.opinion[kBeauty], opinion);
        }
    }
}

// Purchases: the commodity of the destination's slot names a family, which
// names a desire.
struct Purchase {
    const char* what;
    std::int32_t slot;  // the bar sells burger (MEALS) in 0, lager (ALCOHOL) in 1
    std::uint32_t state;
    Desire desire;
    // Expected relief after the purchase, starting from 0.5.
    float relief_after;
};

TEST_F(GuestDesiresTest, APurchaseSatisfiesItsDesireAndFillsTheBladderOutsideStateFourteen) {
    Guest& guest = world_.Make("m025");
    object::Base& bar = AddBar();
    const Purchase cases[] = {{"meal", 0, 12, kMeals, 0.6f},
                              {"drink", 1, 12, kAlcohol, 0.6f},
                              {"drink while consuming", 1, 14, kAlcohol, 0.5f}};
    for (const Purchase& c : cases) {
        guest.destination_object = bar.id;
        guest.desired_commodity_slot = c.slot;
        guest.state = c.state;
        guest.desires[c.desire] = 0.8f;
        guest.desires[kRelief] = 0.5f;
        guest.times_blocked = 4;
        EXPECT_TRUE(guest.AlterDesires());
        EXPECT_EQ(guest.desires[c.desire], 0.0f) << c.what;
        EXPECT_FLOAT_EQ(guest.desires[kRelief], c.relief_after) << c.what;
        EXPECT_EQ(guest.times_blocked, 0) << c.what;
    }
    // The bar and slot 1 are still set from the last case, so this is another drink: 0.95 + 0.1
    // would be 1.05 and is capped at 1.0.
    guest.desires[kRelief] = 0.95f;
    guest.state = 12;
    guest.AlterDesires();
    EXPECT_EQ(guest.desires[kRelief], 1.0f);
    // No destination: nothing but the blocked count.
    guest.destination_object = -1;
    guest.desires[kAlcohol] = 0.7f;
    guest.times_blocked = 2;
    EXPECT_TRUE(guest.AlterDesires());
    EXPECT_EQ(guest.desires[kAlcohol], 0.7f);
    EXPECT_EQ(guest.times_blocked, 0);
}

// While retrying_desire is false, a miss only sets retry_missed_desire. Once it is true, the next
// miss gives the desire up, setting it to 0 and lowering variety by the high value of the type's
// variety effect.
TEST_F(GuestDesiresTest, AMissedPurchaseIsRetriedOnceAndThenCostsVariety) {
    Guest& guest = world_.Make("m025");
    object::Base& bar = AddBar();
    guest.destination_object = bar.id;
    guest.desired_commodity_slot = 1;
    guest.desires[kAlcohol] = 0.8f;
    guest.opinion[kVariety] = 0.5f;
    guest.retrying_desire = false;
    EXPECT_TRUE(guest.MissedDesire());
    EXPECT_TRUE(guest.retry_missed_desire);
    EXPECT_EQ(guest.desires[kAlcohol], 0.8f);
    EXPECT_EQ(guest.opinion[kVariety], 0.5f);
    guest.retrying_desire = true;
    EXPECT_TRUE(guest.MissedDesire());
    EXPECT_EQ(guest.desires[kAlcohol], 0.0f);
    const float fall = world_.params->guests[fakes::kMale025].opinion_effects[kVariety].high;
    EXPECT_FLOAT_EQ(guest.opinion[kVariety], 0.5f - fall);
    // The family of a retried bladder purchase costs no variety.
    world_.params->commodity_families[1].name = "relief";
    guest.desires[kRelief] = 0.9f;
    guest.opinion[kVariety] = 0.5f;
    EXPECT_TRUE(guest.MissedDesire());
    EXPECT_EQ(guest.desires[kRelief], 0.0f);
    EXPECT_EQ(guest.opinion[kVariety], 0.5f);
}

// Two lookups that must end in a fatal invariant: a slot past the end of the building's goods, and
// an object id that finds nothing. A destination of -1 is different: it means no destination and
// is accepted.
TEST_F(GuestDesiresTest, ABrokenPurchaseLookupStopsTheProgram) {
    Guest& guest = world_.Make("m025");
    object::Base& bar = AddBar();
    guest.destination_object = bar.id;
    guest.desired_commodity_slot = 2;  // the bar sells two commodities
    object::testing::FatalLog::ExpectInvariant([&] { guest.AlterDesires(); }, "objects.guest-alter-desires",
                                               "an index outside the tables");
    guest.destination_object = 99999;  // gone
    object::testing::FatalLog::ExpectInvariant([&] { guest.MissedDesire(); }, "objects.guest-missed-desire",
                                               "an index outside the tables");
}

// The start values are compared with the definition, not with literals, so the test holds when the
// type's numbers change. Note that bladder_start goes into the relief desire.
TEST_F(GuestDesiresTest, StartValuesComeFromTheType) {
    Guest& guest = world_.Make("f026");
    const content::GuestDefinition& type = world_.params->guests[fakes::kFemale026];
    EXPECT_TRUE(guest.SetupStartValues());
    EXPECT_EQ(guest.drunk, type.drunk_start);
    EXPECT_EQ(guest.desires[kRelief], type.bladder_start);
    EXPECT_EQ(guest.food_ill, type.ill_start);
    EXPECT_EQ(guest.sunburn, type.sunburn_start);
    EXPECT_EQ(guest.desires[kVandal], type.vandalise_start);
    EXPECT_EQ(guest.desires[kFight], type.fight_start);
    EXPECT_EQ(guest.desires[kFlirt], type.flirt_start);
}

TEST_F(GuestDesiresTest, MoodQueries) {
    Guest& guest = world_.Make("m025");
    struct Tone {
        float sunburn;
        std::int32_t days;
        float hours;
        float tone;
        float severity;
    };
    guest.day_arrived = 2;
    guest.time_arrived = 6.0f;
    // Without a burn the tone follows the time since arrival, day 2 at 6:00: day 3 at 18:00 is 1.5
    // days and gives 0.5, and day 5 at 6:00 is 3 days and gives 1.0. Below zero, sunburn sets the
    // severity, capped at 1, and the tone is 1 plus that: -0.5 gives 1.5, and -3 gives 2.0.
    for (const Tone c : {Tone{10.0f, 3, 18.0f, 0.5f, 0.0f}, Tone{0.0f, 5, 6.0f, 1.0f, 0.0f},
                         Tone{-0.5f, 2, 6.0f, 1.5f, 0.5f}, Tone{-3.0f, 2, 6.0f, 2.0f, 1.0f}}) {
        guest.sunburn = c.sunburn;
        world_.world.game_day = c.days;
        world_.world.clock.day_time = c.hours;
        EXPECT_FLOAT_EQ(guest.GetPaletteTone(), c.tone) << c.sunburn;
        EXPECT_FLOAT_EQ(guest.GetSunburnSeverity(), c.severity) << c.sunburn;
    }
    for (const std::uint32_t state : {12u, 13u, 58u}) {
        guest.state = state;
        EXPECT_TRUE(guest.IsApproachable()) << state;
    }
    for (const std::uint32_t state : {0u, 14u, 57u, 64u}) {
        guest.state = state;
        EXPECT_FALSE(guest.IsApproachable()) << state;
    }
    struct Has {
        std::uint32_t state;
        bool has;
    };
    // The known states are not one unbroken range: 2, 11 and 20 are gaps, and 65 lies just past
    // 64, which exists.
    for (const Has c : {Has{0, true}, Has{1, true}, Has{2, false}, Has{5, true}, Has{11, false}, Has{12, true},
                        Has{20, false}, Has{21, true}, Has{64, true}, Has{65, false}}) {
        EXPECT_EQ(guest.HasState(c.state), c.has) << c.state;
    }
    // 0.9 + 0.25 would be 1.15, so the sum is capped at 1.
    guest.food_ill = 0.9f;
    guest.AddFoodIll(0.25f);
    EXPECT_EQ(guest.GetFoodIllness(), 1.0f);
}

// Reaches the guest through the interface that buildings use for sales. The amounts add up under
// the same cap: 0.5 + 0.25 is 0.75, and a further 0.5 stops at 1.0.
TEST_F(GuestDesiresTest, ABuildingsSaleRaisesTheGuestsFoodIllness) {
    Guest& guest = world_.Make("m025");
    building::Building& bar = fakes::BuildingScope::Add(*world_.objects, "bar");
    building::BuildingGuests* sales = building::GetBuildingGuests();
    ASSERT_NE(sales, nullptr);
    guest.food_ill = 0.5f;
    sales->AddFoodIll(guest, 0.25);
    EXPECT_EQ(guest.food_ill, 0.75f);
    sales->AddFoodIll(guest, 0.5);
    EXPECT_EQ(guest.food_ill, 1.0f);
    sales->AddFoodIll(bar, 0.5);  // not a guest: nothing happens
}

TEST_F(GuestDesiresTest, TheHookTableCanBeSwappedAndIsRestored) {
    Guest& guest = world_.Make("m025");
    // The replacement hook has to be a lambda without captures to fit a plain function pointer, so
    // its counter must be static. It is reset below because a static keeps its value if the test
    // runs again in the same process.
    static int calls = 0;
    calls = 0;
    {
        // The inner block matters: the table is restored when this object is destroyed, and the
        // checks after the block look at the restored entries.
        ScopedGuestHooks scope;
        Hooks().update_desires = [](Guest&) { ++calls; };
        Hooks().update_desires(guest);
        EXPECT_EQ(calls, 1);
    }
    EXPECT_EQ(Hooks().update_desires, DefaultGuestHooks().update_desires);
    EXPECT_NE(Hooks().update_opinions, nullptr);
    EXPECT_NE(Hooks().apply_weather_modifiers, nullptr);
}

}  // namespace
}  // namespace tdm::guest
