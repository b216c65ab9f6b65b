// The guest and building dialogs' texts: the variables' edge cases as one
// table each, the open status of the hours, hostile templates, text cut to
// the buffer, the unknown names' fatal stops, the self-test, and the dump of
// every variable of six guests and the fixture buildings against its golden.
#include <array>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "building/Building.h"
#include "building/BuildingEvents.h"
#include "building/fakes/FakeBuildingServices.h"
#include "content/text/TextTable.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/Log.h"
#include "foundation/Sha256.h"
#include "foundation/TextConversion.h"
#include "guest/Guest.h"
#include "guest/GuestCounters.h"
#include "guest/fakes/GuestBuildings.h"
#include "guest/fakes/GuestFakes.h"
#include "object/Base.h"
#include "object/FatalExpectations.h"
#include "object/Manager.h"
#include "object/Person.h"
#include "support/TestSupport.h"
#include "world/World.h"
#include "world/managers/CleaningManager.h"
#include "world/managers/RepairManager.h"

namespace tdm::guest {
namespace {

using building::Building;

// Stands in the buffer before each read, so that a variable that writes nothing can be told from
// one that writes an empty text.
constexpr char16_t kUntouched[] = u"<untouched>";

// The text of a variable as UTF-8; "<untouched>" when nothing was written.
std::string Read(object::Base& object, const char* name) {
    // GetVariableText gets a bare pointer and no size, so the buffer must hold at least
    // kVariableTextCapacity units. The range copied over it includes the terminator of the marker,
    // which makes the buffer a valid text even if the call leaves it alone.
    std::array<char16_t, object::kVariableTextCapacity + 8> buffer{};
    std::copy(std::begin(kUntouched), std::end(kUntouched), buffer.begin());
    object.GetVariableText(name, buffer.data());
    return foundation::WideToUtf8(buffer.data());
}

class DialogTextTest : public ::testing::Test {
protected:
    // Installs the probe record as the current world and keeps the one it replaces. The repair and
    // cleaning parts, the first beer and the bar's definition are filled in here because several
    // tests expect their values, such as the capacity of 24 and the refund of $250.
    DialogTextTest() : record_(world::World::ProbeRecord()), previous_world_(game::SetWorld(record_.get())) {
        // release() gives up the unique_ptr's hold, so from here on the record has to keep the
        // part. The tests reach it again through record_->repair().
        record_->ReplacePart(world::kPartRepair, world::RepairManager::Create().release());
        record_->ReplacePart(world::kPartCleaning, world::CleaningManager::Create().release());
        content::BeerDefinition& beer = world_.params->beers[0];
        // Brand and cocktail hold keys of the text table, not the shown words: the cases below
        // expect "Gull Lager" for the brand and "Sea Breeze" for the cocktail.
        std::snprintf(beer.brand.data(), beer.brand.size(), "BEER_BRAND_0");
        std::snprintf(beer.cocktail.data(), beer.cocktail.size(), "BEER_COCKTAIL_0");
        content::BuildingDefinition& bar = world_.params->buildings[building::fakes::kBar];
        bar.guest_capacity = 24;
        bar.refund = 250;
        bar.opening_hours = building::fakes::kNightly;
        world_.params->opening_hours[building::fakes::kNightly].key = "Night";
    }
    // The destructor's body runs before the members are destroyed, so the previous world is back
    // in place by the time record_ frees the probe record.
    ~DialogTextTest() override { game::SetWorld(previous_world_); }

    Building& AddBuilding(const char* key) { return fakes::BuildingScope::Add(*world_.objects, key); }

    fakes::GuestTestWorld world_;
    fakes::BuildingScope buildings_;
    // Progress of building and demolition, set by the tests per building id through its fake. A
    // building without an entry reads as 1.000000 in the demolition case.
    building::fakes::ConstructionScope construction_;
    // Must stay declared before previous_world_: members are initialized in the order of
    // declaration, and the initializer of previous_world_ hands record_.get() to SetWorld.
    std::unique_ptr<world::World> record_;
    world::World* previous_world_;
};

TEST_F(DialogTextTest, GuestVariablesShowTheirEdgeCases) {
    Building& bar = AddBuilding("bar");  // burger in slot 0, lager in slot 1
    // One row changes a guest made for it alone, reads one variable and compares the text. The
    // label only names the row in a failure message.
    struct Case {
        const char* label;
        std::function<void(Guest&)> set;
        const char* variable;
        const char* text;
    };
    // Copied out so that the lambdas can capture a plain number. A guest is at a building when its
    // current field holds that building's id; 4321 serves below as an id that belongs to no
    // building.
    const std::int32_t bar_id = bar.id;
    // A tie of desires goes to the lower index, so 3 at both 4 and 9 shows the text of 4, and with
    // no desire above 0 the accommodation text appears. Headache is capped at 1, while suntan and
    // releif are shown as they are. Sunburn is negated and held to 0 to 1: -0.4 shows 0.40, -2
    // shows 1.00 and 0.3 shows 0.00. Cash and the happiness percentage are cut toward zero, so
    // -3.7 shows $-3 and 0.567 shows 56%; cash of 1e30, too large for an integer, shows $0.
    const Case cases[] = {
        {"all desires 0", [](Guest& g) { g.desires.fill(0.0f); }, "GUEST_DESIRE", "Wants accomdtn"},
        {"all desires below 0", [](Guest& g) { g.desires.fill(-1.0f); }, "GUEST_DESIRE_0", "Wants accomdtn"},
        {"tie of 3 at 4 and 9", [](Guest& g) { g.desires.fill(0.0f); g.desires[4] = g.desires[9] = 3.0f; },
         "GUEST_DESIRE", "Wants pills"},
        {"headache 1.7", [](Guest& g) { g.desires[4] = 1.7f; }, "GUEST_DESIRE_HEADACHE", "1.00"},
        {"headache 0.5", [](Guest& g) { g.desires[4] = 0.5f; }, "GUEST_DESIRE_HEADACHE", "0.50"},
        {"suntan -1", [](Guest& g) { g.desires[22] = -1.0f; }, "GUEST_DESIRE_SUNTAN", "-1.00"},
        {"releif 2.345", [](Guest& g) { g.desires[14] = 2.345f; }, "GUEST_DESIRE_RELEIF", "2.35"},
        {"state 12 at a building", [bar_id](Guest& g) { g.state = 12; g.current = bar_id; g.desired_commodity_slot = 1; },
         "GUEST_CURRENTACTIVITY", "Strolling"},
        {"state 58 at a building", [bar_id](Guest& g) { g.state = 58; g.current = bar_id; g.desired_commodity_slot = 1; },
         "GUEST_CURRENTACTIVITY", "Strolling"},
        {"state 14 at the bar's lager", [bar_id](Guest& g) { g.state = 14; g.current = bar_id; g.desired_commodity_slot = 1; },
         "GUEST_CURRENTACTIVITY", "Buying lager"},
        {"state 14 at a gone building", [](Guest& g) { g.state = 14; g.current = 4321; }, "GUEST_CURRENTACTIVITY",
         "Strolling"},
        {"leaving", [](Guest& g) { g.state = 41; g.activity = true; }, "GUEST_CURRENTACTIVITY", "Leaving"},
        {"entering", [](Guest& g) { g.state = 40; }, "GUEST_CURRENTACTIVITY", "Entering"},
        {"outdoor swimming", [](Guest& g) { g.state = 14; g.activity = true; g.desired_commodity_slot = 2; },
         "GUEST_CURRENTACTIVITY", "Swimming"},
        {"outdoor kind 5", [](Guest& g) { g.activity = true; g.desired_commodity_slot = 5; }, "GUEST_CURRENTACTIVITY",
         "Unknown"},
        {"outdoor peeing", [](Guest& g) { g.activity = true; g.desired_commodity_slot = 6; }, "GUEST_CURRENTACTIVITY",
         "Peeing"},
        {"new guest's best", [](Guest& g) { g.best = -2; }, "GUEST_BEST_TODAY", "best nothing"},
        {"new guest's worst", [](Guest& g) { g.worst = -2; }, "GUEST_WORST_TODAY", "worst nothing"},
        {"best building", [](Guest& g) { g.best = 7; g.best_spot_opinion = false; g.best_type = 0; },
         "GUEST_BEST_TODAY", "Beach Bar"},
        {"best wet shirt", [](Guest& g) { g.best = 7; g.best_spot_opinion = true; g.best_type = 5; },
         "GUEST_BEST_TODAY", "best wettshirt"},
        {"best spot kind 3", [](Guest& g) { g.best = 7; g.best_spot_opinion = true; g.best_type = 3; },
         "GUEST_BEST_TODAY", "best nothing"},
        {"worst kind 4", [](Guest& g) { g.worst = 7; g.worst_spot_opinion = true; g.worst_type = 4; },
         "GUEST_WORST_TODAY", "best nothing"},
        {"worst kind 10", [](Guest& g) { g.worst = 7; g.worst_spot_opinion = true; g.worst_type = 10; },
         "GUEST_WORST_TODAY", "worst drowned"},
        {"worst kind -1", [](Guest& g) { g.worst = 7; g.worst_spot_opinion = true; g.worst_type = -1; },
         "GUEST_WORST_TODAY", "best nothing"},
        {"sunburnt -0.4", [](Guest& g) { g.sunburn = -0.4f; }, "GUEST_SUNBURNT_LEVEL", "0.40"},
        {"sunburnt -2", [](Guest& g) { g.sunburn = -2.0f; }, "GUEST_SUNBURNT_LEVEL", "1.00"},
        {"sunburnt 0.3", [](Guest& g) { g.sunburn = 0.3f; }, "GUEST_SUNBURNT_LEVEL", "0.00"},
        {"depart on day 9", [](Guest& g) { g.nights_to_stay = 3; }, "GUEST_DEPART", "Day 9"},
        {"arrived on day 0", [](Guest& g) { g.day_arrived = 0; }, "GUEST_ARRIVED", "Day 1"},
        {"happy 56.7%", [](Guest& g) { g.happiness = 0.567f; }, "GUEST_HAPPY_PERCENT", "56%"},
        {"happy value", [](Guest& g) { g.happiness = 0.125f; }, "GUEST_HAPPY_VALUE", "0.12"},
        {"cash 12.9", [](Guest& g) { g.cash = 12.9f; }, "GUEST_CASH", "$12"},
        {"cash -3.7", [](Guest& g) { g.cash = -3.7f; }, "GUEST_CASH", "$-3"},
        {"cash 1e30", [](Guest& g) { g.cash = 1e30f; }, "GUEST_CASH", "$0"},
        {"oxygen", [](Guest& g) { g.oxygen = 37; }, "GUEST_OXYGEN_LEVEL", "37"},
        {"overall of 0.5 each", [](Guest& g) { g.opinion.fill(0.5f); }, "GUEST_OPINION_OVERALL", "0.50"},
        {"an opinion", [](Guest& g) { g.opinion[5] = 0.875f; }, "GUEST_OPINION_CLEANLINESS", "0.88"},
        {"drunk", [](Guest& g) { g.drunk = 0.333f; }, "GUEST_DRUNK_LEVEL", "0.33"},
        {"ill", [](Guest& g) { g.food_ill = 1.0f; }, "GUEST_ILL", "1.00"},
        {"thought", [](Guest& g) { g.thoughts = {-1, content::FindTextKey("OPEN"), -1}; }, "GUEST_THOUGHT_1", "Open"},
        {"no thought", [](Guest& g) { g.thoughts = {-1, -1, -1}; }, "GUEST_THOUGHT_0", ""},
        {"name", [](Guest& g) { g.display_name = u"Dora Sand"; }, "GUEST_NAME", "Dora Sand"},
    };
    // Has to be set before the guests are made. The departure row sets only three nights and
    // expects day 9: arrival on day 5, plus 3, plus 1 because days are stored from 0 and shown
    // from 1.
    world_.world.game_day = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new guest for each row keeps the fields changed by one row from reaching the next.
        Guest& guest = world_.Make("f026");
        c.set(guest);
        EXPECT_EQ(Read(guest, c.variable), c.text);
    }
}

TEST_F(DialogTextTest, BuildingVariablesShowTheirEdgeCases) {
    // A reference into the shared table of definitions. Rows that assign to it change what each
    // hire building reads, which is why the loop below puts the table back after each row.
    content::BuildingDefinition& hire = world_.params->buildings[building::fakes::kHire];
    // Like the guests' rows, but each also names the definition its building is made from. A text
    // of "<untouched>" means that the variable is known and yet writes nothing.
    struct Case {
        const char* label;
        const char* key;
        std::function<void(Building&)> set;
        const char* variable;
        const char* text;
    };
    // A producer has negative power and shows it as a positive output: -40 gives 0 when closed, 30
    // in repair state 1, 10 in state 3 and the full 40 in state 7. Times are cut down to the
    // quarter hour, so 14.6 shows 14:30 and 23.99 shows 23:45, with days counted from 1. A
    // negative or NaN time means that nothing happened yet. Slot numbers are read as atoi reads
    // them, so "1x" is slot 1, while slots -1 and 5 write nothing. A price of 2.125 is an exact
    // tie and shows 2.12.
    const Case cases[] = {
        {"closed producer", "hire", [&](Building& b) { hire.power = -40; b.open_status = 1; }, "BUILDING_OUTPUT_POWER", "0"},
        {"open producer, poor", "hire", [&](Building& b) { hire.power = -40; b.open_status = 0; b.repair_state = 1; },
         "BUILDING_OUTPUT_POWER", "30"},
        {"open producer, broken", "hire", [&](Building& b) { hire.power = -40; b.open_status = 0; b.repair_state = 3; },
         "BUILDING_OUTPUT_POWER", "10"},
        {"open producer, state 7", "hire", [&](Building& b) { hire.power = -40; b.open_status = 0; b.repair_state = 7; },
         "BUILDING_OUTPUT_POWER", "40"},
        {"consumer", "hire", [&](Building&) { hire.power = 12; }, "BUILDING_OUTPUT_POWER", "12"},
        {"demand of a closed producer", "hire",
         [](Building& b) { b.power_consumption = static_cast<std::uint32_t>(-40); b.open_status = 1; }, "BUILDING_POWER", "0"},
        {"demand of an open producer", "hire",
         [](Building& b) { b.power_consumption = static_cast<std::uint32_t>(-40); b.open_status = 0; }, "BUILDING_POWER", "40"},
        {"producer's title", "hire", [](Building& b) { b.power_consumption = static_cast<std::uint32_t>(-40); },
         "BUILDING_POWER_TITLE", "Power made"},
        {"consumer's title", "hire", [](Building& b) { b.power_consumption = 7; }, "BUILDING_POWER_TITLE", "Power used"},
        {"income $0.00", "bar", [](Building& b) { b.income_today = 0.0f; }, "BUILDING_INCOMETODAY$", "$0.00"},
        {"cost $0.30", "bar", [](Building& b) { b.cost_today = 0.3f; }, "BUILDING_COSTTODAY$", "$0.30"},
        {"profit $12.50", "bar", [](Building& b) { b.profit_today = 12.5f; }, "BUILDING_PROFITTODAY$", "$12.50"},
        {"average -$0.25", "bar", [](Building& b) { b.average_profit = -0.25f; }, "BUILDING_AVERAGEPROFIT$", "-$0.25"},
        {"age 0", "bar", [](Building& b) { b.age = 0; }, "BUILDING_AGE", "Brand new"},
        {"age 1", "bar", [](Building& b) { b.age = 1; }, "BUILDING_AGE", "One day old"},
        {"age 5", "bar", [](Building& b) { b.age = 5; }, "BUILDING_AGE", "5 days old"},
        {"fault 14:30 day 3", "bar", [](Building& b) { b.last_fault_day_time = 14.6f; b.last_fault_day = 2; },
         "BUILDING_LAST_FAULT", "14:30 on day 3"},
        {"fault at 23:59", "bar", [](Building& b) { b.last_fault_day_time = 23.99f; b.last_fault_day = 0; },
         "BUILDING_LAST_FAULT", "23:45 on day 1"},
        {"no fault", "bar", [](Building& b) { b.last_fault_day_time = -1.0f; }, "BUILDING_LAST_FAULT", "No faults yet"},
        {"fault time NaN", "bar", [](Building& b) { b.last_fault_day_time = std::nanf(""); }, "BUILDING_LAST_FAULT",
         "No faults yet"},
        {"no inspection", "bar", [](Building& b) { b.last_repair_day_time = -1.0f; }, "BUILDING_LASTINSPECT",
         "Never inspected"},
        {"inspection 8:15 day 1", "bar", [](Building& b) { b.last_repair_day_time = 8.25f; b.last_repair_day = 0; },
         "BUILDING_LASTINSPECT", "08:15 on day 1"},
        {"open", "bar", [](Building& b) { b.open_status = 0; }, "BUILDING_OPEN", "Open"},
        {"closed", "bar", [](Building& b) { b.open_status = 1; }, "BUILDING_OPEN", "Closed"},
        {"open status 2", "bar", [](Building& b) { b.open_status = 2; }, "BUILDING_OPEN", "<untouched>"},
        {"closed flag", "bar", [](Building& b) { b.open_status = 1; }, "BI_BUILDING_OPEN", "1"},
        {"night keyword", "bar", [](Building&) {}, "BUILDING_OPENHOURS", "Night-time"},
        {"day keyword", "hire", [](Building&) {}, "BUILDING_OPENHOURS", "Daytime"},
        {"unknown keyword", "hire", [&](Building&) { hire.opening_hours = building::fakes::kAllDay; },
         "BUILDING_OPENHOURS", "HOURS KEYWORD NOT RECOGNISED"},
        {"dangerous", "bar", [](Building& b) { b.repair_state = 2; }, "BUILDING_REPAIRSTATE", "Dangerous"},
        {"repair state 4", "bar", [](Building& b) { b.repair_state = 4; }, "BUILDING_REPAIRSTATE", "<untouched>"},
        {"capacity", "bar", [](Building&) {}, "BUILDING_MAXGUESTS", "24"},
        {"refund", "bar", [](Building&) {}, "BUILDING_CONFIRM_DEMOLISH", "Demolish for $250?"},
        {"beer brand", "bar", [](Building& b) { b.beer = 0; }, "COMMOD_NAME_1", "Gull Lager"},
        {"cocktail", "bar",
         [&](Building& b) {
             b.beer = 0;
             // The behavior is stored as an index into the table of names, so the position found
             // is turned into a distance from its start. With this behavior the beer slot shows
             // the cocktail's text, where the row before shows the brand's.
             world_.params->buildings[building::fakes::kBar].behavior = static_cast<std::int32_t>(
                 std::find(content::kBuildingBehaviorNames.begin(), content::kBuildingBehaviorNames.end(),
                           "cocktail_bar") -
                 content::kBuildingBehaviorNames.begin());
         },
         "COMMOD_NAME_1", "Sea Breeze"},
        {"commodity name", "bar", [](Building&) {}, "COMMOD_NAME_0", "Burger"},
        {"slot without a commodity", "bar", [](Building&) {}, "COMMOD_NAME_3", "<untouched>"},
        {"slot 5", "bar", [](Building&) {}, "COMMOD_PRICE_5", "<untouched>"},
        {"slot -1", "bar", [](Building&) {}, "COMMOD_PRICE_-1", "<untouched>"},
        {"slot read as atoi reads it", "bar", [](Building& b) { b.commodity_price[1] = 4.5f; }, "COMMOD_PRICE_1x",
         "4.50"},
        {"price of a tie", "bar", [](Building& b) { b.commodity_price[0] = 2.125f; }, "COMMOD_PRICE_0", "2.12"},
        {"price", "bar", [](Building& b) { b.commodity_price[0] = 2.005f; }, "COMMOD_PRICE_0", "2.01"},
        {"profit near 0", "bar", [](Building& b) { b.commodity_price[0] = 2.001f; b.commodity_cost[0] = 2.0f; },
         "COMMOD_PROFIT$_0", "$0.00"},
        {"profit", "bar", [](Building& b) { b.commodity_price[0] = 3.5f; b.commodity_cost[0] = 1.25f; },
         "COMMOD_PROFIT$_0", "$2.25"},
        {"slot 2 within a twentieth of a cent of its cost", "bar",
         [](Building& b) { b.commodity_price[2] = 1.5f; b.commodity_cost[2] = 1.4995f; }, "COMMOD_PROFIT$_2", "$0.00"},
        {"slot 2 at 30 cents profit", "bar",
         [](Building& b) { b.commodity_price[2] = 1.5f; b.commodity_cost[2] = 1.2f; }, "COMMOD_PROFIT$_2", "$0.30"},
        {"beer named in capitals", "bar",
         [&](Building& b) { world_.params->commodities[1].name = "BEER"; b.commodity_price[1] = 4.0f; },
         "BUILDING_BEERPRICE", "4.00"},
        {"loss", "bar", [](Building& b) { b.commodity_price[0] = 1.0f; b.commodity_cost[0] = 1.25f; },
         "COMMOD_PROFIT_0", "-0.25"},
        {"beer cost", "bar", [](Building& b) { b.commodity_cost[1] = 1.5f; }, "BUILDING_BEERCOST", "$1.50"},
        {"beer profit", "bar", [](Building& b) { b.commodity_price[1] = 4.0f; b.commodity_cost[1] = 1.5f; },
         "BUILDING_BEERPROFIT$", "$2.50"},
        {"no beer slot", "hire", [](Building&) {}, "BUILDING_BEERPRICE", "<untouched>"},
        {"strength", "bar", [](Building& b) { b.beer_strength = 0.75f; }, "BEER_STRENGTH", "0.75"},
        {"no thought 0", "bar", [](Building&) {}, "BUILDING_THOUGHTS_0", ""},
        {"thought 0", "bar", [](Building& b) { b.AddThought(u"Lovely", 4321); }, "BUILDING_THOUGHTS_0", "Lovely"},
        {"gone thinker", "bar", [](Building& b) { b.AddThought(u"Lovely", 4321); }, "THOUGHTS_NAME_0", "<untouched>"},
        {"construction 40%", "bar", [&](Building& b) { construction_.fake.progress[b.id] = 0.4f; }, "CONSTRUCT_AMOUNT%", "40%"},
        {"construction", "bar", [&](Building& b) { construction_.fake.progress[b.id] = 0.4f; }, "CONSTRUCT_AMOUNT", "0.400000"},
        {"demolition", "bar", [&](Building& b) { construction_.fake.demolition_progress[b.id] = 0.25f; },
         "DEMOLISH_AMOUNT%", "25%"},
        {"no job", "bar", [](Building&) {}, "DEMOLISH_AMOUNT", "1.000000"},
        {"staff on duty", "bar", [](Building& b) { b.female_staff = 1; }, "STAFF_BEACH_OPEN_STATUS_9", "1"},
        {"no staff", "bar", [](Building&) {}, "STAFF_BEACH_OPEN_STATUS_", "0"},
        {"no beach area", "bar", [](Building&) {}, "STAFF_BEACH_OPEN", "0"},
        {"no mechanics", "bar", [](Building&) {}, "BUILDING_REPAIRSTATUS", "No mechanics"},
        {"no cleaners", "bar", [](Building&) {}, "BUILDING_CLEANINGSTATUS", "No cleaners"},
        {"no cleaner", "bar", [](Building&) {}, "BI_CALL_CLEANER_STATE", "0"},
        {"arrivals", "bar", [&](Building&) { record_->statistics.total_guest_arrivals = {3, 4}; },
         "BUILDING_GUESTARRTOTAL", "7 (3 men, 4 women)"},
        {"unhappy today", "bar", [&](Building&) { record_->statistics.today_unhappy_departures = {0, 2}; },
         "BUILDING_GUESTUNTODAY", "2 (0 men, 2 women)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Copied by value before the row runs, because some rows edit the shared definitions and
        // not just their building.
        const content::BuildingDefinition saved = world_.params->buildings[world_.params->GetBuildingId(c.key)];
        const auto commodities = world_.params->commodities;
        // The building is made before the row's change, so a changed definition counts only for
        // variables that look at the definition when they are read. Rows about demand therefore
        // set power_consumption on the building itself.
        Building& building = AddBuilding(c.key);
        c.set(building);
        EXPECT_EQ(Read(building, c.variable), c.text);
        // Puts back the definition, the commodities and the statistics, in which rows leave
        // changes. A failed EXPECT does not leave the loop, so this also runs after a mismatch.
        // The definition's id serves as its index in the table.
        world_.params->buildings[static_cast<std::size_t>(saved.id)] = saved;
        world_.params->commodities = commodities;
        record_->statistics = {};
    }
}

// A plain Person is enough for these tests, and it spares them the setup of real mechanics and
// cleaners. The factory passes only the name, so the type must be set on the object afterwards.
std::unique_ptr<object::Base> MakeWorker(const char* name) { return std::make_unique<object::Person>(name); }

// The repair and cleaning states and the call buttons, with a mechanic and a
// cleaner on the payroll.
TEST_F(DialogTextTest, RepairAndCleaningStatesFollowTheManagersAndTheCalls) {
    // The factories are kept to be put back at the end, since the replacements would otherwise
    // stay registered for later tests. The checks in between use EXPECT, which does not return
    // early, so the last two lines are reached even when one fails.
    const object::ObjectFactory mechanics = object::GetObjectFactory(8);
    const object::ObjectFactory cleaners = object::GetObjectFactory(11);
    object::SetObjectFactory(8, &MakeWorker);
    object::SetObjectFactory(11, &MakeWorker);
    // The 8 given to Create picks the factory; SetType then marks the person as that type. With
    // one worker of each type, the texts move on from the "No mechanics" and "No cleaners" of the
    // table above.
    world_.objects->Create("mechanic", 8)->SetType(8);
    world_.objects->Create("cleaner", 11)->SetType(11);
    Building& bar = AddBuilding("bar");
    world::RepairManager& repairs = *record_->repair();
    EXPECT_EQ(Read(bar, "BUILDING_REPAIRSTATUS"), "No repair needed");
    EXPECT_EQ(Read(bar, "BUILDING_CLEANINGSTATUS"), "Clean");
    EXPECT_EQ(Read(bar, "BI_CALL_MECHANIC_STATE"), "1");
    EXPECT_EQ(Read(bar, "BI_CALL_CLEANER_STATE"), "1");
    // A call alone is enough for the waiting text, without a job at the manager. It is cleared
    // again so that the next text depends on the job only.
    bar.called_repairing = true;
    EXPECT_EQ(Read(bar, "BUILDING_REPAIRSTATUS"), "Waiting for a mechanic");
    bar.called_repairing = false;
    // The manager finds jobs by building id. A breakdown reads as required until the building's
    // urgent flag is set, then as requested.
    repairs.AddJob(bar.id, world::repair_type::kBreakdown);
    EXPECT_EQ(Read(bar, "BUILDING_REPAIRSTATUS"), "Repair required");
    // The urgent flags also turn both call buttons from 1 to 0, although there is still a worker
    // of each type.
    bar.urgent_repairing = true;
    bar.urgent_cleaning = true;
    EXPECT_EQ(Read(bar, "BUILDING_REPAIRSTATUS"), "Repair requested");
    EXPECT_EQ(Read(bar, "BI_CALL_MECHANIC_STATE"), "0");
    EXPECT_EQ(Read(bar, "BI_CALL_CLEANER_STATE"), "0");
    // A second building, because the bar already has its breakdown job. It shows that the text
    // follows the kind of job and that the bar's job does not leak into another building.
    Building& stall = AddBuilding("stall");
    repairs.AddJob(stall.id, world::repair_type::kInspection);
    EXPECT_EQ(Read(stall, "BUILDING_REPAIRSTATUS"), "Inspection required");
    object::SetObjectFactory(8, mechanics);
    object::SetObjectFactory(11, cleaners);
}

TEST_F(DialogTextTest, EventSlotsShowTheirTimesAndPrices) {
    Building& stage = AddBuilding("stage");
    // Creates the slots that the lines below write to. The ASSERT stops the test before a null
    // pointer is followed.
    stage.CreateEvents();
    ASSERT_NE(stage.events, nullptr);
    // The name counts slots from 0 and the text from 1, so EVENT1 reads "Show 2". The start of
    // 20.3 is cut down to the quarter hour, 20:15.
    stage.events->slots[1].start = 20.3f;
    stage.events->slots[1].price = 7.5f;
    stage.events->slots[1].cost = 2.25f;
    EXPECT_EQ(Read(stage, "EVENT1_START_TIME"), "Show 2 at 20:15");
    // Event prices and profits have six decimals, unlike the commodities' two, and the profit is
    // price less cost: 7.5 - 2.25 = 5.25.
    EXPECT_EQ(Read(stage, "EVENT1_PRICE"), "7.500000");
    // Extra letters after PRICE are ignored, but PROFITS is not taken for PROFIT and writes
    // nothing.
    EXPECT_EQ(Read(stage, "EVENT1_PRICEX"), "7.500000");
    EXPECT_EQ(Read(stage, "EVENT1_PROFIT"), "5.250000");
    EXPECT_EQ(Read(stage, "EVENT1_PROFITS"), "<untouched>");
    EXPECT_EQ(Read(stage, "EVENT3_PRICE"), "<untouched>");
    Building& bar = AddBuilding("bar");
    // The bar never had CreateEvents called, so even slot 0 leaves the buffer alone.
    EXPECT_EQ(Read(bar, "EVENT0_PRICE"), "<untouched>");
}

TEST_F(DialogTextTest, TheOpenStatusOfTheHoursIncludesTheEndOfWrappingHours) {
    Building& night = AddBuilding("bar");  // 22 to 6
    Building& all_day = AddBuilding("hire");
    // Replaced after the hire was added, so the row of ones below also shows that the hours are
    // looked up at each read and not kept by the building. Equal start and end mean open around
    // the clock.
    world_.params->opening_hours[building::fakes::kNineToFive] = {0, "day", 8.0f, 8.0f};  // the hire's: 8 to 8
    std::string night_row, all_day_row, broken_row, powerless_row;
    for (int hour = 0; hour < 24; ++hour) {
        // Half past each hour, so that no reading falls on an exact opening or closing time.
        record_->clock.day_time = static_cast<float>(hour) + 0.5f;
        night_row += Read(night, "BI_BUILDING_OPEN_STATUS_0");
        all_day_row += Read(all_day, "BI_BUILDING_OPEN_STATUS_0");
        // Repair state 3 and a lack of power each force the status to 0, whatever the hours. Both
        // are undone before the loop goes on; otherwise the next hour's night reading would be 0
        // as well.
        night.repair_state = 3;
        broken_row += Read(night, "BI_BUILDING_OPEN_STATUS_0");
        night.repair_state = 0;
        night.closed_for_power = true;
        powerless_row += Read(night, "BI_BUILDING_OPEN_STATUS_0");
        // Read while the bar is closed for power: status 1 stays "1" at each hour, where status 0
        // has gone to "0".
        EXPECT_EQ(Read(night, "BI_BUILDING_OPEN_STATUS_1"), "1");
        night.closed_for_power = false;
    }
    //                   0-6 open, 7-21 closed, 22 and 23 open
    EXPECT_EQ(night_row, "111111100000000000000011");
    EXPECT_EQ(all_day_row, std::string(24, '1'));
    EXPECT_EQ(broken_row, std::string(24, '0'));
    EXPECT_EQ(powerless_row, std::string(24, '0'));
}

TEST_F(DialogTextTest, ThoughtNamesAreTheGuestsOwnNames) {
    Building& bar = AddBuilding("bar");
    Guest& guest = world_.Make("m025");
    guest.display_name = u"Arne Dune";
    // The newest thought comes first, so this one moves from index 0 to index 1 when the next is
    // added. The second thinker's id belongs to no guest, which keeps its name unwritten while its
    // text can still be read.
    bar.AddThought(u"Too loud", guest.id);
    bar.AddThought(u"Cheap", 4321);
    EXPECT_EQ(Read(bar, "THOUGHTS_NAME_1"), "Arne Dune");
    EXPECT_EQ(Read(bar, "BUILDING_THOUGHTS_1"), "Too loud");
    EXPECT_EQ(Read(bar, "THOUGHTS_NAME_0"), "<untouched>");
    EXPECT_EQ(Read(bar, "THOUGHTS_NAME_2"), "<untouched>");
    // A missing thought writes an empty text, whereas a missing name writes nothing at all.
    EXPECT_EQ(Read(bar, "BUILDING_THOUGHTS_2"), "");
}

// Texts longer than the buffer are cut to it and terminated, never inside a
// surrogate pair.
TEST_F(DialogTextTest, LongTextsAreCutToTheBuffer) {
    Guest& guest = world_.Make("m025");
    // One unit of the capacity goes to the terminator.
    const std::size_t room = object::kVariableTextCapacity - 1;
    struct Case {
        std::u16string name;
        std::size_t kept;
    };
    // The wave character takes two UTF-16 units. After room - 1 letters only its first half would
    // fit, so the whole pair is dropped and room - 1 units stay; after room - 2 letters it fits
    // exactly and room units stay.
    const Case cases[] = {{std::u16string(room, u'a'), room},
                          {std::u16string(room + 40, u'b'), room},
                          {std::u16string(room - 1, u'c') + u"\U0001F30A", room - 1},
                          {std::u16string(room - 2, u'd') + u"\U0001F30A", room}};
    for (const Case& c : cases) {
        guest.display_name = c.name;
        // Longer than the capacity and filled with a mark, so a write past the end lands in memory
        // the test owns and can be seen.
        std::vector<char16_t> buffer(object::kVariableTextCapacity + 16, u'#');
        guest.GetVariableText("GUEST_NAME", buffer.data());
        // Building the string from a bare pointer stops at the first terminator, so this checks
        // the length of the cut as well as its contents.
        EXPECT_EQ(std::u16string(buffer.data()), c.name.substr(0, c.kept));
        EXPECT_EQ(buffer[object::kVariableTextCapacity], u'#');  // nothing past the buffer
    }
}

TEST_F(DialogTextTest, HostileTemplatesShowUnsubstitutedAndAreLoggedOnce) {
    // Has to live until the end of the test: the reads below name no table and are expected to
    // show this one's templates.
    const content::TextTableHolder hostile = content::TextTable::Construct("zz", fakes::FixturePack());
    std::vector<std::string> log;
    // The hook holds a reference to the local log, so it is removed again before the log goes out
    // of scope.
    foundation::SetLogRawHook([&log](const char* message) { log.emplace_back(message); });
    Guest& guest = world_.Make("m025");
    Building& bar = AddBuilding("bar");
    // An age of 0 or 1 has a text without a number; 4 picks the template that takes one. Likewise,
    // a fault time that is not negative picks the format with a time and day.
    bar.age = 4;
    bar.last_fault_day_time = 3.0f;
    record_->statistics.total_guest_arrivals = {1, 2};
    bar.CreateEvents();
    struct Use {
        object::Base* object;
        const char* variable;
        const char* key;  // the template it shows
    };
    const Use uses[] = {{&guest, "GUEST_ARRIVED", "STAFF_DAY_TEXT"},
                        {&guest, "GUEST_DEPART", "STAFF_DAY_TEXT"},
                        {&bar, "BUILDING_AGE", "BI_BUILD_AGE_N"},
                        {&bar, "BUILDING_LAST_FAULT", "BI_LAST_FAULT_FORMAT"},
                        {&bar, "BUILDING_LASTINSPECT", "BI_LAST_INSPECT_NONE"},
                        {&bar, "BUILDING_GUESTARRTOTAL", "FP_GUEST_FORMAT"},
                        {&bar, "BUILDING_CONFIRM_DEMOLISH", "BI_CONFIRM_DEMOLISH"}};
    // Seven uses in three rounds make 21 reads, yet each of the two template texts may be logged
    // only once. The record of what was logged must therefore go by the text and last across
    // reads, objects and keys.
    for (int round = 0; round < 3; ++round) {
        for (const Use& use : uses) {
            SCOPED_TRACE(use.variable);
            const std::string hostile_template = foundation::WideToUtf8(content::LookupText(use.key));
            // Makes sure that the hostile table is really in use; with ordinary texts the next
            // comparison would prove nothing about mismatched templates.
            EXPECT_THAT(hostile_template, ::testing::AnyOf("%s%n", "%d %d %d %d"));
            EXPECT_EQ(Read(*use.object, use.variable), hostile_template);
        }
    }
    foundation::SetLogRawHook({});
    EXPECT_EQ(std::count(log.begin(), log.end(), "text template does not match its arguments: %s%n"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "text template does not match its arguments: %d %d %d %d"), 1);
}

TEST_F(DialogTextTest, UnknownNamesEndTheProgram) {
    object::testing::FatalLog fatal;
    Guest& guest = world_.Make("m025");
    Building& bar = AddBuilding("bar");
    // A name that lacks its last letter is unknown, not matched as a prefix, and the next one
    // shows that case counts.
    fatal.ExpectFatal([&] { Read(guest, "GUEST_DESIRE_HEADACH"); },
                      "A script read unrecognized guest variable \"GUEST_DESIRE_HEADACH\"");
    fatal.ExpectFatal([&] { Read(guest, "guest_name"); }, "A script read unrecognized guest variable \"guest_name\"");
    fatal.ExpectFatal([&] { Read(bar, "BUILDING_FOO"); }, "A script read unrecognized building variable \"BUILDING_FOO\"");
    // Without a digit the whole name is unknown and fatal, while EVENT3_PRICE, with a digit but no
    // such slot, merely writes nothing.
    fatal.ExpectFatal([&] { Read(bar, "EVENTX_PRICE"); }, "A script read unrecognized building variable \"EVENTX_PRICE\"");
}

TEST_F(DialogTextTest, TheSelfTestReadsEveryVariableOfACopyAndLeavesTheGuest) {
    const foundation::Counter* counter = foundation::FindCounter(counters::kGetVariableText);
    ASSERT_NE(counter, nullptr);
    // The counter may already hold calls from earlier tests in the same process, so only the
    // difference from this value is checked.
    const std::uint64_t before = counter->calls.load();
    Guest::VariableTextFixture();  // no guests: nothing
    EXPECT_EQ(counter->calls.load(), before);
    Guest& guest = world_.Make("m025");
    // Values set on purpose in fields that the self-test might change to reach its various texts.
    // They are compared again afterwards to show that it worked on a copy.
    guest.state = 41;
    guest.activity = true;
    guest.best = 3;
    guest.worst = 4;
    guest.thoughts = {1, 2, 3};
    Guest::VariableTextFixture();
    // One run makes 53 reads, so a change in the number of variables it reads has to be matched
    // here.
    EXPECT_EQ(counter->calls.load(), before + 53);
    EXPECT_EQ(guest.state, 41u);
    EXPECT_TRUE(guest.activity);
    EXPECT_EQ(guest.best, 3);
    EXPECT_EQ(guest.worst, 4);
    EXPECT_THAT(guest.thoughts, ::testing::ElementsAre(1, 2, 3));
}

// --- the dump of every variable ---

std::string Dump(object::Base& object, const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += "  " + name + " = " + Read(object, name.c_str()) + "\n";
    }
    return text;
}

// The order of this list is the order of the lines in the golden, so moving or adding a name
// changes the dump of each building.
std::vector<std::string> BuildingNames() {
    std::vector<std::string> names = {
        "BUILDING_NAME", "BUILDING_OPEN", "BUILDING_OPENHOURS", "BUILDING_MAXGUESTS", "BUILDING_CURRENTGUESTS",
        "BUILDING_SATISFACTION", "BUILDING_INCOMETODAY$", "BUILDING_COSTTODAY$", "BUILDING_PROFITTODAY$",
        "BUILDING_AVERAGEPROFIT$", "BUILDING_POWER", "BUILDING_OUTPUT_POWER", "BUILDING_POWER_TITLE", "BUILDING_AGE",
        "BUILDING_LAST_FAULT", "BUILDING_LASTINSPECT", "BUILDING_NUMFAULTS", "BUILDING_REPAIRSTATE",
        "BUILDING_REPAIRSTATUS", "BUILDING_CLEANINGSTATUS", "BUILDING_REPAIRINTERVAL", "BUILDING_NUMVISITS",
        "BUILDING_SINCECLEANED", "BI_CALL_CLEANER_STATE", "BI_CALL_MECHANIC_STATE", "BUILDING_BEERCOST",
        "BUILDING_BEERPROFIT$", "BUILDING_BEERPRICE", "BEER_STRENGTH", "BI_BUILDING_OPEN",
        "BI_BUILDING_OPEN_STATUS_0", "BI_BUILDING_OPEN_STATUS_1", "BUILDING_GUESTARRTOTAL", "BUILDING_GUESTARRTODAY",
        "BUILDING_GUESTDEPTOTAL", "BUILDING_GUESTDEPTODAY", "BUILDING_GUESTUNTOTAL", "BUILDING_GUESTUNTODAY",
        "BUILDING_CONFIRM_DEMOLISH", "CONSTRUCT_AMOUNT%", "CONSTRUCT_AMOUNT", "DEMOLISH_AMOUNT%", "DEMOLISH_AMOUNT",
        "STAFF_BEACH_OPEN", "STAFF_BEACH_OPEN_STATUS_0"};
    // Three thoughts and three shows, then five commodity slots. For buildings without events or
    // with fewer commodities, such names stay in the list and show up as untouched.
    for (int n = 0; n < 3; ++n) {
        const std::string i = std::to_string(n);
        for (const char* prefix : {"BUILDING_THOUGHTS_", "THOUGHTS_NAME_"}) names.push_back(prefix + i);
        names.push_back("EVENT" + i + "_PRICE");
        names.push_back("EVENT" + i + "_PROFIT");
        names.push_back("EVENT" + i + "_START_TIME");
    }
    for (int n = 0; n < 5; ++n) {
        for (const char* prefix : {"COMMOD_PRICE_", "COMMOD_NAME_", "COMMOD_PROFIT_", "COMMOD_PROFIT$_"}) {
            names.push_back(prefix + std::to_string(n));
        }
    }
    return names;
}

TEST_F(DialogTextTest, EveryVariableOfSixGuestsAndTheFixtureBuildingsMatchesTheGolden) {
    // Day, clock and statistics are fixed so that the dump does not depend on when it runs. At
    // 23.25 the bar's hours from 22 to 6 are open.
    world_.world.game_day = 6;
    record_->clock.day_time = 23.25f;
    record_->statistics.total_guest_arrivals = {40, 38};
    record_->statistics.today_guest_arrivals = {4, 3};
    record_->statistics.total_guest_departures = {20, 21};
    record_->statistics.today_guest_departures = {2, 1};
    record_->statistics.total_unhappy_departures = {5, 6};
    record_->statistics.today_unhappy_departures = {1, 0};
    world_.params->buildings[building::fakes::kHire].power = -40;

    // The buildings: a night bar with a beer, faults and thoughts; a
    // producer; a stage with shows; a site under construction; one being
    // demolished; a broken toilet.
    Building& bar = AddBuilding("bar");
    bar.open_status = 0;
    bar.guests = 7;
    bar.satisfaction = 0.6666f;
    bar.beer = 0;
    bar.beer_strength = 0.4f;
    bar.commodity_price = {2.5f, 4.25f, 0.0f, 0.0f, 0.0f};
    bar.commodity_cost = {1.0f, 1.75f, 0.0f, 0.0f, 0.0f};
    bar.income_today = 123.455f;
    bar.cost_today = 40.005f;
    bar.profit_today = 83.45f;
    // An exact tie at the third decimal, since 0.125 is an eighth. It puts the rounding of
    // negative amounts into the golden.
    bar.average_profit = -12.125f;
    bar.age = 12;
    bar.last_fault_day_time = 14.6f;
    bar.last_fault_day = 2;
    bar.last_repair_day_time = 9.1f;
    bar.last_repair_day = 4;
    bar.faults = 3;
    bar.visits_today = 31;
    bar.visits_since_cleaned = 9;
    bar.power_consumption = 10;
    bar.male_staff = 1;
    Building& generator = AddBuilding("hire");
    generator.open_status = 0;
    generator.repair_state = 2;
    // The field is unsigned, so the producer's -40 is stored as its two's complement pattern, the
    // same form as in the demand rows of the table above.
    generator.power_consumption = static_cast<std::uint32_t>(-40);
    Building& stage = AddBuilding("stage");
    stage.CreateEvents();
    stage.events->slots[2].start = 20.5f;
    stage.events->slots[2].price = 12.5f;
    stage.events->slots[2].cost = 4.0f;
    Building& site = AddBuilding("stall");
    // 0.375 here and 0.8125 below are sums of powers of two, so their six-decimal texts are exact.
    construction_.fake.progress[site.id] = 0.375f;
    Building& wreck = AddBuilding("wine_bar");
    construction_.fake.demolition_progress[wreck.id] = 0.8125f;
    Building& toilet = AddBuilding("toilet");
    toilet.repair_state = 3;
    toilet.urgent_repairing = true;

    // The guests: six of the four fixture types in different moods.
    const char* types[] = {"m025", "f026", "m074", "f075", "m025", "f026"};
    std::vector<Guest*> guests;
    for (int i = 0; i < 6; ++i) {
        Guest& guest = world_.Make(types[i]);
        guest.display_name = u"Guest " + foundation::Utf8ToWide(std::to_string(i + 1));
        for (std::size_t d = 0; d < kDesireCount; ++d) {
            // Spreads the desires from -0.4 to 1.8, so values below 0 and above the cap of 1 both
            // occur. For guest 0 and desire 4, 28 % 23 = 5 gives 0.5 - 0.4 = 0.1.
            guest.desires[d] = static_cast<float>((static_cast<int>(d) * 7 + i * 5) % 23) / 10.0f - 0.4f;
        }
        for (std::size_t o = 0; o < kOpinionCount; ++o) {
            // Steps through tenths from 0.0 to 1.0, shifted by one for each guest so that the
            // overall opinions differ.
            guest.opinion[o] = static_cast<float>((static_cast<int>(o) * 3 + i) % 11) / 10.0f;
        }
        // Each guest gets its own mix of state and place: the second is in state 14 at the bar,
        // the third is leaving, the fourth is entering, and the last is in state 14 at a building
        // that does not exist.
        guest.state = std::array<std::uint32_t, 6>{12, 14, 41, 40, 29, 14}[i];
        guest.activity = i == 4;
        guest.desired_commodity_slot = i == 4 ? 1 : 0;
        guest.current = i == 1 ? bar.id : i == 5 ? 4321 : -1;
        guest.drunk = 0.1f * static_cast<float>(i);
        guest.food_ill = 0.05f * static_cast<float>(i);
        // Runs from 0.6 down to -1.15, which covers a positive level shown as 0, negative levels
        // in between and one beyond the limit of 1.
        guest.sunburn = 0.6f - 0.35f * static_cast<float>(i);
        guest.oxygen = 100 - 9 * i;
        guest.happiness = 0.15f * static_cast<float>(i) + 0.1f;
        // Falls from 75.5 to -80.75, so guests in debt are covered too.
        guest.cash = 75.5f - 31.25f * static_cast<float>(i);
        guest.day_arrived = i;
        // Repeats 3, 2, 1, so the first guest, who arrived on day 0, departs on the day shown as
        // 4.
        guest.nights_to_stay = 3 - i % 3;
        // -2 marks a guest with no best experience yet; the others remember id 5, and only the
        // fourth guest takes it as a spot and not as a building.
        guest.best = i % 2 == 0 ? -2 : 5;
        guest.best_spot_opinion = i == 3;
        guest.best_type = i == 3 ? 4 : 0;
        guest.worst = i % 3 == 0 ? -2 : 8;
        // The third guest alone has a building as its worst, of type 3. For the other guests the
        // type is a kind of spot equal to their index, which matters only where worst is not -2.
        guest.worst_spot_opinion = i != 2;
        guest.worst_type = i == 2 ? 3 : i;
        guest.thoughts = {i % 2 == 0 ? -1 : content::FindTextKey("GOOD"), content::FindTextKey("BI_CLEAN_CLEANING"), -1};
        guests.push_back(&guest);
    }
    // Added in this order, the fourth guest's thought ends up at index 0 and the first guest's at
    // index 1.
    bar.AddThought(u"Great drinks", guests[0]->id);
    bar.AddThought(u"Too dear", guests[3]->id);

    std::string dump;
    std::vector<std::string> guest_names;
    // The names come from Guest itself, so a variable added to that list also appears in the dump
    // and needs a new golden.
    for (const char* name : Guest::DialogVariableNames()) guest_names.emplace_back(name);
    for (Guest* guest : guests) {
        dump += "guest " + std::string(guest->name) + "\n" + Dump(*guest, guest_names);
    }
    for (Building* building : {&bar, &generator, &stage, &site, &wreck, &toilet}) {
        dump += "building " + building->definition->key + "\n" + Dump(*building, BuildingNames());
    }
    // The hash covers the dump only, not its own line, so it can be worked out again from the text
    // above it.
    const std::string text = dump + "sha256 " + foundation::Sha256Hex(dump) + "\n";
    const std::string golden = std::string(TDM_GOLDEN_DIR) + "/dialog_texts.txt";
    // With the variable set, the golden is written first and then read back below, so that run
    // compares the text with itself. Only a run without it checks against the stored file.
    if (std::getenv("TDM_UPDATE_GOLDEN") != nullptr) {
        test::WriteFileBytes(golden, text);
    }
    EXPECT_EQ(text, test::ReadFileBytes(golden));
}

}  // namespace
}  // namespace tdm::guest
