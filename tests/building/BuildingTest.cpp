// The building record: construction from its definition (the random draws,
// stock, prices, beer, sprites), destruction, the new-day roll, the script
// variables, and the set-up of a building created from a creation payload.
#include "building/Building.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "building/fakes/BuildingCatalog.h"
#include "building/fakes/FakeBuildingServices.h"
#include "content/WorldParams.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "object/FatalExpectations.h"
#include "object/Manager.h"
#include "world/WorldCreation.h"

namespace tdm::building {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

using fakes::kBar;
using fakes::kHire;
using fakes::kWineBar;
using fakes::kStall;

// Runs building records against a fake catalogue and fake services. The fixture makes the
// catalogue current and seeds the generator before a test body starts, because construction looks
// its key up in the one and draws from the other. Tests then change catalogue entries between
// constructions, roll days, or pass in script values and a creation payload, and read the public
// fields back. The current catalogue, the class registrations and the counters are global state,
// so tests restore them or compare with starting values.
std::unique_ptr<content::WorldParams> MakeParams(std::int32_t beers = 2) { return fakes::MakeBuildingCatalog(beers); }

// Member order matters: params_ comes first because the initializer of previous_ installs it, and
// the destructor body puts the former catalogue back while params_ is still alive.
class BuildingTest : public ::testing::Test {
protected:
    BuildingTest() : params_(MakeParams()), previous_(content::WorldParams::SetCurrent(params_.get())) {
        foundation::GameSrand(1);
    }
    ~BuildingTest() override { content::WorldParams::SetCurrent(previous_); }

    std::unique_ptr<Building> Make(const char* key, std::uint32_t state = states::kWorking) {
        auto building = std::make_unique<Building>(key);
        building->SetType(object::kBuildingClass);
        building->SetState(state);
        return building;
    }

    std::unique_ptr<content::WorldParams> params_;
    content::WorldParams* previous_;
    fakes::BuildingServicesScope services_;
};

// The three draws of one construction, from the generator's own steps.
struct Draws {
    std::int32_t repair_interval;
    float lights_on;
    float lights_off;
};
// Steps its own copy of the state, so the shared generator does not advance. The order is the
// contract: interval first, then lights on, then lights off.
Draws ExpectedDraws(std::uint32_t seed) {
    std::uint32_t state = seed;
    const int first = foundation::NextLcgRand(state);
    const int second = foundation::NextLcgRand(state);
    const int third = foundation::NextLcgRand(state);
    const float unit = 1.0f / 32767.0f;
    // The scaling is done in float, the addition in double, and the sum is narrowed again. The
    // test compares for exact equality, so these rounding steps must match the constructor's. A
    // first draw of 10 gives an interval of 10 % 8 + 1 = 3.
    return {first % 8 + 1, static_cast<float>(19.5 + static_cast<double>(second * unit)),
            static_cast<float>(5.5 + static_cast<double>(third * unit))};
}

TEST_F(BuildingTest, ConstructionDrawsRepairIntervalThenLightHoursAndCopiesTheDefinition) {
    services_.world.day_time = 13.75f;
    const auto bar = Make("BAR");
    const Draws draws = ExpectedDraws(1);
    EXPECT_EQ(bar->repair_interval, draws.repair_interval);
    EXPECT_EQ(bar->lights_on, draws.lights_on);
    EXPECT_EQ(bar->lights_off, draws.lights_off);
    // The hour 13.75 is cut to 13, not rounded to 14.
    EXPECT_EQ(bar->last_repair_call, 13);
    EXPECT_EQ(bar->last_fail_time, 13);
    EXPECT_EQ(bar->definition, &params_->buildings[kBar]);
    EXPECT_EQ(bar->open_status, kClosed);
    EXPECT_EQ(bar->influence_area, -1);
    EXPECT_EQ(bar->user_repair_interval, 8);
    EXPECT_EQ(bar->last_fault_day_time, -1.0f);
    EXPECT_EQ(bar->walk_point_count, 2);
    ASSERT_NE(bar->walk_points, nullptr);
    EXPECT_EQ(bar->walk_points->at(1)[0], 3.0f);
    EXPECT_EQ(bar->commodity_intensity[1][1], 1.25f);
    EXPECT_EQ(bar->commodity_price_factor[0], 1.0f);
    EXPECT_EQ(bar->commodity_price_factor[2], 0.0f);  // past the definition's slots
    EXPECT_EQ(bar->commodity_price[0], 2.0f);
    EXPECT_EQ(bar->commodity_cost[0], 1.0f);
    EXPECT_EQ(bar->lilos + bar->boards + bar->snorkels, 0);

    // A second building from the same random state draws the same values.
    foundation::GameSrand(1);
    const auto again = Make("bar");
    EXPECT_EQ(again->repair_interval, bar->repair_interval);
    EXPECT_EQ(again->lights_on, bar->lights_on);
    EXPECT_EQ(again->lights_off, bar->lights_off);
}

TEST_F(BuildingTest, EquipmentHireStartsWithTwentyOfEachRental) {
    const auto hire = Make("hire");
    EXPECT_EQ(hire->lilos, 20);
    EXPECT_EQ(hire->boards, 20);
    EXPECT_EQ(hire->snorkels, 20);
}

TEST_F(BuildingTest, SpritesAreMadeSetAndReleased) {
    {
        const auto bar = Make("bar");
        EXPECT_THAT(services_.bank.created, ElementsAre("bar_sprite", "bar_sign", "BeachDisco_Anim", "bar_site",
                                                        "UI3_fb_shortage", "UI3_fb_spanner"));
        using Call = fakes::FakeBuildingSprites::Call;
        EXPECT_THAT(services_.sprites.calls,
                    ElementsAre(Call{"type", "BeachDisco_Anim", 12}, Call{"rate", "UI3_fb_shortage", 2},
                                Call{"rate", "UI3_fb_spanner", 2}));
        // A playing sound and a known id make the destructor's stop call recognisable. The inner
        // scope ends the building before the releases and sound calls are checked.
        bar->sound_playing = true;
        bar->id = 7;
    }
    EXPECT_EQ(services_.bank.released, 6);
    EXPECT_THAT(services_.sound.calls, ElementsAre(std::pair<std::string, std::int32_t>("stop", 7)));
}

// Beer choice: the first catalogue beer for a building with an alcohol
// commodity; the beer slot takes its price and its cost at strength 0.5.
TEST_F(BuildingTest, TheFirstCatalogueBeerIsServedWhereAlcoholIsSold) {
    // Beer 0 is the first catalogue entry, and -1 stands for no beer. The beer's price of 4
    // replaces the slot's own 3, and the cost becomes 1.5 + 0.5 * 0.25 = 1.625.
    const auto bar = Make("bar");
    EXPECT_EQ(bar->beer, 0);
    EXPECT_EQ(bar->FindBeerSlot(), 1);
    EXPECT_EQ(bar->commodity_price[1], 4.0f);
    EXPECT_EQ(bar->commodity_cost[1], 1.5f + 0.5f * 0.25f);
    EXPECT_EQ(bar->commodity_price[0], 2.0f);

    // A beer is still chosen here, but with no slot to receive it the price and cost stay those of
    // the definition.
    const auto wine = Make("wine_bar");  // alcohol, but no slot named "Beer"
    EXPECT_EQ(wine->beer, 0);
    EXPECT_EQ(wine->FindBeerSlot(), -1);
    EXPECT_EQ(wine->commodity_price[0], 2.0f);
    EXPECT_EQ(wine->commodity_cost[0], 1.0f);

    const auto stall = Make("stall");  // no alcohol
    EXPECT_EQ(stall->beer, -1);

    // The display name is compared in any ASCII letter case.
    for (const char* name : {"BEER", "beer", "bEEr"}) {
        params_->commodities[1].name = name;
        const auto shouting = Make("bar");
        EXPECT_EQ(shouting->FindBeerSlot(), 1) << name;
        EXPECT_EQ(shouting->commodity_price[1], 4.0f) << name;
    }
    // The whole name has to match, so a longer name that starts with Beer does not count.
    params_->commodities[1].name = "Beers";
    EXPECT_EQ(Make("bar")->FindBeerSlot(), -1);
    params_->commodities[1].name = "Beer";

    auto none = MakeParams(0);
    content::WorldParams::SetCurrent(none.get());
    const auto dry = Make("bar");
    EXPECT_EQ(dry->beer, -1);
    EXPECT_EQ(dry->commodity_price[1], 3.0f);
    EXPECT_EQ(dry->commodity_cost[1], 2.0f);
    // The local catalogue dies at the end of this body, before the fixture's destructor runs, so
    // the current pointer is moved off it here.
    content::WorldParams::SetCurrent(params_.get());
}

TEST_F(BuildingTest, NewDayRollsOnlyAWorkingBuilding) {
    const auto site = Make("bar", states::kUnderConstruction);
    // A non-zero profit would reveal an unwanted shift, since it would put 5 at the front of the
    // history.
    site->profit_today = 5.0f;
    EXPECT_FALSE(site->RollDay());
    EXPECT_EQ(site->age, 0);
    EXPECT_EQ(site->profit_history[0], 0.0f);
}

// Day rolls at ages 1, 64 and 100: the history holds the newest profit
// first, and the average runs over min(age, 64) days.
TEST_F(BuildingTest, NewDayShiftsTheHistoryAndAveragesTheLastDays) {
    const auto bar = Make("bar");
    std::vector<float> profits;
    for (int day = 1; day <= 100; ++day) {
        // The day's figures are set again on every pass because the roll moves the profit into the
        // history and zeroes the daily totals.
        bar->income_today = static_cast<float>(day);
        bar->cost_today = 0.5f;
        bar->profit_today = bar->income_today - bar->cost_today;
        bar->visits_today = 3;
        bar->cleaned_today = 1;
        // A newest-first model of the history, kept without the limit of 64 and cut to size when
        // compared.
        profits.insert(profits.begin(), bar->profit_today);
        ASSERT_TRUE(bar->RollDay());
        EXPECT_EQ(bar->age, day);
        // Day 1 has one entry, day 64 just fills the history, and by day 100 the 36 oldest profits
        // have dropped out. The averages are 0.5, 32 and 68; for the last, days 37 to 100 sum to
        // 4352, and 4352 / 64 = 68.
        if (day == 1 || day == 64 || day == 100) {
            const std::size_t days = std::min<std::size_t>(day, 64);
            float sum = 0.0f;
            for (std::size_t i = 0; i < days; ++i) {
                sum += profits[i];
            }
            EXPECT_FLOAT_EQ(bar->average_profit, sum / static_cast<float>(days)) << "day " << day;
            EXPECT_EQ(bar->profit_history[0], static_cast<float>(day) - 0.5f);
        }
    }
    EXPECT_THAT(std::vector<float>(bar->profit_history.begin(), bar->profit_history.end()),
                ElementsAreArray(std::vector<float>(profits.begin(), profits.begin() + 64)));
    EXPECT_EQ(bar->income_today + bar->cost_today + bar->profit_today, 0.0f);
    EXPECT_EQ(bar->visits_today + bar->cleaned_today, 0);
    // Each roll halves the intensity and multiplies the price factor by 1.5. Repeating the hundred
    // multiplications in float, instead of raising to a power, keeps the rounding the same for the
    // exact comparison.
    float intensity = 1.5f;
    float factor = 1.0f;
    for (int day = 0; day < 100; ++day) {
        intensity *= 0.5f;
        factor *= 1.5f;
    }
    EXPECT_EQ(bar->commodity_intensity[1][0], intensity);
    EXPECT_EQ(bar->commodity_price_factor[1], factor);
    EXPECT_EQ(bar->commodity_price_factor[2], 0.0f);  // no slot there
}

// SetVariable takes a pointer to a 32-bit integer, and float variables travel in it as raw bits:
// 1.0f is passed as 0x3F800000, not as 1.
std::int32_t Bits(float value) {
    std::int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST_F(BuildingTest, ScriptVariablesSetTheirFields) {
    struct Case {
        const char* name;
        std::int32_t value;
        const char* building;
        std::function<void(const Building&)> check;
    };
    // The interval cases pack two fields into one number: 55 means both are 5, and 11 shows that 0
    // is raised to 1 in both. COMMOD_PRICE_3 writes a slot beyond the two the bar defines, which a
    // creation payload does not do. EVENT1_PRICE_X is accepted and leaves the price of slot 0
    // alone.
    const std::vector<Case> cases = {
        {"BUILDING_REPAIRINTERVAL", 5, "bar",
         [](const Building& b) { EXPECT_EQ(b.user_repair_interval * 10 + b.repair_interval, 55); }},
        {"BUILDING_REPAIRINTERVAL", 0, "bar",
         [](const Building& b) { EXPECT_EQ(b.user_repair_interval * 10 + b.repair_interval, 11); }},
        {"COMMOD_PRICE_3", Bits(7.5f), "bar", [](const Building& b) { EXPECT_EQ(b.commodity_price[3], 7.5f); }},
        {"COMMOD_PRICE_0", Bits(1.25f), "bar", [](const Building& b) { EXPECT_EQ(b.commodity_price[0], 1.25f); }},
        {"BEER_STRENGTH", Bits(2.0f), "bar",
         [](const Building& b) {
             // A new strength also updates the cost of the beer slot: 1.5 + 2.0 * 0.25 = 2.0.
             EXPECT_EQ(b.beer_strength, 2.0f);
             EXPECT_EQ(b.commodity_cost[1], 1.5f + 2.0f * 0.25f);
         }},
        {"BEER_STRENGTH", Bits(2.0f), "stall",
         [](const Building& b) {
             // Without a beer the strength is stored, but the cost of slot 0 stays as it was.
             EXPECT_EQ(b.beer_strength, 2.0f);
             EXPECT_EQ(b.commodity_cost[0], 1.0f);
         }},
        {"BUILDING_BEERPRICE", Bits(9.0f), "bar", [](const Building& b) { EXPECT_EQ(b.commodity_price[1], 9.0f); }},
        {"BUILDING_BEERPRICE", Bits(9.0f), "wine_bar",
         [](const Building& b) { EXPECT_EQ(b.commodity_price[0], 2.0f); }},
        {"EVENT1_PRICE_X", Bits(3.0f), "bar", [](const Building& b) { EXPECT_EQ(b.commodity_price[0], 2.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto building = Make(c.building);
        building->SetVariable(c.name, &c.value);
        c.check(*building);
    }
}

// An unknown label gives the largest 64-bit value instead of 0. A mistyped label then fails the
// checks below, since adding 2 to that value wraps to 1.
std::uint64_t Calls(const char* label) {
    const foundation::Counter* counter = foundation::FindCounter(label);
    return counter != nullptr ? counter->calls.load() : ~std::uint64_t{0};
}

TEST_F(BuildingTest, ConstructionDestructionAndScriptVariablesAreCountedByName) {
    // The counters may already hold counts from other tests in the same process, so the checks are
    // relative to these starting values.
    const std::uint64_t constructed = Calls("objects.building-construct");
    const std::uint64_t destroyed = Calls("objects.building-destroy");
    const std::uint64_t variables = Calls("objects.building-set-variable");
    {
        const auto bar = Make("bar");
        const auto stall = Make("stall");
        EXPECT_EQ(Calls("objects.building-construct"), constructed + 2);
        EXPECT_EQ(Calls("objects.building-destroy"), destroyed);
        const std::int32_t value = 3;
        bar->SetVariable("BUILDING_REPAIRINTERVAL", &value);
        EXPECT_EQ(Calls("objects.building-set-variable"), variables + 1);
    }
    EXPECT_EQ(Calls("objects.building-destroy"), destroyed + 2);
}

TEST_F(BuildingTest, ReducingTheSelectionToAHoverClearsTheSelectionLevel) {
    const auto bar = Make("bar");
    bar->select_level = 2;
    // Calling through the base type checks that the level is also cleared for a caller that does
    // not know the object is a building.
    object::Base& base = *bar;
    base.ReduceSelectionToHover();
    EXPECT_EQ(bar->select_level, 0);
}

TEST_F(BuildingTest, UnrecognizedScriptVariablesEndTheProgram) {
    object::testing::FatalLog log;
    // The names fail in different ways: a slot number that is not accepted, no number, text after
    // the number, an extra letter, and an event name unlike the accepted EVENT1_PRICE_X.
    for (const char* name : {"COMMOD_PRICE_7", "COMMOD_PRICE_", "COMMOD_PRICE_1x", "BUILDING_REPAIRINTERVALS", "EVENT3_PRICE"}) {
        log.ExpectFatal(
            [&] {
                const auto bar = Make("bar");
                const std::int32_t value = 0;
                bar->SetVariable(name, &value);
            },
            std::string("A script set unrecognized building variable \"") + name + "\"");
    }
}

// The world's class-2 set-up: footprint sides by rotation, the queue step,
// the power demand, the payload's prices, beer and age.
TEST_F(BuildingTest, CreationPayloadSetsTheBuildingUp) {
    InstallBuildingClass();
    const world::ClassCreator creator = world::GetClassCreator(object::kBuildingClass);
    ASSERT_NE(creator.set_up, nullptr);
    ASSERT_NE(object::GetObjectFactory(object::kBuildingClass), nullptr);
    params_->buildings[kBar].power = 40;

    world::BuildingCreation payload;
    world::CopyCreationText(payload.key, sizeof payload.key, "bar");
    payload.rotation = 1;
    // kKeepPrice leaves a slot's price alone, so slot 0 stays at 2. The 12.5 for slot 1 gives way
    // to the beer's price, and the 6 for slot 3 is dropped.
    payload.prices = {world::kKeepPrice, 12.5f, world::kKeepPrice, 6.0f, world::kKeepPrice};
    // Index 1 selects the second catalogue beer, with a price of 5 and a cost of 2.5 + 0.75 * 0.25
    // = 2.6875.
    payload.beer_id = 1;
    payload.beer_strength = 0.75f;
    payload.age = 3;
    std::unique_ptr<object::Base> made = object::GetObjectFactory(object::kBuildingClass)("bar");
    made->SetType(object::kBuildingClass);
    Building* bar = AsBuilding(made.get());
    ASSERT_NE(bar, nullptr);
    SetUpCreatedBuilding(*bar, payload);

    EXPECT_EQ(bar->grid_w, 3);
    EXPECT_EQ(bar->grid_h, 2);
    EXPECT_EQ(bar->queue_direction.x, 16.0f);
    EXPECT_EQ(bar->queue_direction.y, -16.0f);
    EXPECT_EQ(bar->power_consumption, 40u);
    EXPECT_EQ(bar->commodity_price[0], 2.0f);
    EXPECT_EQ(bar->commodity_price[3], 0.0f);  // past the definition's two slots
    EXPECT_EQ(bar->beer, 1);
    EXPECT_EQ(bar->beer_strength, 0.75f);
    EXPECT_EQ(bar->commodity_price[1], 5.0f);  // the beer's price replaces the payload's
    EXPECT_EQ(bar->commodity_cost[1], 2.5f + 0.75f * 0.25f);
    EXPECT_EQ(bar->age, 3);
    EXPECT_FALSE(bar->entrance);
    EXPECT_THAT(services_.sprites.calls.back(), (fakes::FakeBuildingSprites::Call{"direction", "bar_sprite", 1}));

    // A beer that is not offered keeps the first catalogue beer.
    params_->beers[1].offered = 0;
    std::unique_ptr<object::Base> other = object::GetObjectFactory(object::kBuildingClass)("bar");
    other->SetType(object::kBuildingClass);
    SetUpCreatedBuilding(*AsBuilding(other.get()), payload);
    EXPECT_EQ(AsBuilding(other.get())->beer, 0);
    // Both registrations are global, so they are cleared to keep them from reaching later tests.
    object::SetObjectFactory(object::kBuildingClass, nullptr);
    world::SetClassCreator(object::kBuildingClass, {});
}

TEST_F(BuildingTest, QueueDirectionFollowsTheRotation) {
    const auto bar = Make("bar");
    // One building takes the rows in turn, so their order matters: rotation 7 is expected to keep
    // the step that rotation 3 left.
    const std::pair<std::int32_t, object::WorldPoint> cases[] = {
        {0, {16.0f, 16.0f, 0.0f}}, {1, {16.0f, -16.0f, 0.0f}}, {2, {-16.0f, -16.0f, 0.0f}},
        {3, {-16.0f, 16.0f, 0.0f}}, {7, {-16.0f, 16.0f, 0.0f}},  // unknown: unchanged
    };
    for (const auto& [rotation, step] : cases) {
        bar->SetQueueDirectionFromRotation(rotation);
        EXPECT_EQ(bar->queue_direction.x, step.x) << rotation;
        EXPECT_EQ(bar->queue_direction.y, step.y) << rotation;
    }
}

}  // namespace
}  // namespace tdm::building
