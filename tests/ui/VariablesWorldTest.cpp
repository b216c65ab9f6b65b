// The two game environments of the variable texts and pictures against a
// headless s1 world of the world's fixture pack with real buildings and
// guests: every operation equals the world's own field or query.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "building/Building.h"
#include "content/WorldParams.h"
#include "content/text/TextTable.h"
#include "context/GameContext.h"
#include "guest/Guest.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "staff/Staff.h"
#include "staff/StaffClasses.h"
#include "ui/variables/GuiImageGameEnv.h"
#include "ui/variables/GuiVariableGameEnv.h"
#include "weather/Weather.h"
#include "world/World.h"
#include "world/WorldCreation.h"
#include "world/managers/FerryManager.h"
#include "world/support/HeadlessWorld.h"

namespace tdm::ui {
namespace {

// One comparison: a label for the failure message and two closures, one asking the environment and
// one asking the world. Both return double, which holds the floats, 32-bit integers and bools used
// here exactly, so a single list can mix them without losing a digit.
struct Row {
    const char* what;
    std::function<double()> env;
    std::function<double()> world;
};

// Runs both closures of a row only now, not when the row was built, so whatever they capture by
// reference must still be alive and unchanged at this call. The label is streamed into the failure
// because the shared comparison line says nothing about which row broke.
void ExpectRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        const double a = row.env();
        const double b = row.world();
        // NaN never equals itself, so a plain comparison would fail even when both sides agree on
        // NaN. Here two NaNs pass and a NaN against a number fails.
        if (std::isnan(a) || std::isnan(b)) {
            EXPECT_EQ(std::isnan(a), std::isnan(b)) << row.what;
        } else {
            // Exact equality is intended: the environment should hand on the world's value itself,
            // so a tolerance would hide a value recomputed or read from a neighbouring field.
            EXPECT_EQ(a, b) << row.what;
        }
    }
}

// Shared fixture that builds a fresh world for each test and fills its record with known numbers.
// The tests below rely on those numbers, partly through literal texts such as "Day 3", so changing
// one here means updating the expected texts as well.
class VariablesWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The classes are installed ahead of everything else because the Create calls further
        // down, and those in the staff test, produce objects of these classes.
        building::InstallBuildingClass();
        guest::InstallGuestClass();
        staff::InstallStaffClasses();
        world_ = &headless_.Build("s1");
        // Known values in the world's record.
        w().player()->cash = -12.4f;
        // The day is stored counting from zero while the title counts from one: 2 here is shown as
        // "Day 3".
        w().clock.game_day = 2;
        w().clock.day_time = 13.6f;
        w().clock.game_time = 77.25f;
        w().power = {31.5f, 120.0f, 90.25f, 44.0f};
        w().litter = 17;
        // Set before the guests are created below, and the order matters: each of the four
        // creations raises the count, so the title test expects 23 + 4 = 27. Assigning it
        // afterwards would give 23.
        w().guests = 23;
        // The figures in this record are all different, so an environment that reads the wrong
        // field or swaps the two genders gives a wrong number instead of passing by luck.
        auto& s = w().statistics;
        s.total_guest_arrivals = {5, 6};
        s.total_guest_departures = {7, 8};
        s.today_guest_arrivals = {9, 10};
        s.today_guest_departures = {11, 12};
        s.total_unhappy_departures = {13, 14};
        s.today_unhappy_departures = {15, 16};
        s.buildings_constructed = 21;
        s.different_buildings_constructed = 22;
        s.bars_constructed = 23;
        s.buildings_left_to_build = 24;
        s.party_count = 25;
        s.romance_count = 26;
        s.drunk_count = 27;
        s.guests_drowned = 28;
        s.guests_eaten = 29;
        s.average_attractiveness = 0.25f;
        s.average_beauty = 0.5f;
        s.average_safety = 0.75f;
        w().unbuilt_after_startup = 30;
        auto& f = w().finances;
        float v = 1.5f;
        // Walks the finance fields by pointer and gives each its own value in steps of one:
        // income_today gets 1.5, and total_fines, the fifteenth, gets 15.5. Steps of one from 1.5
        // are exact in a float, so nothing is rounded.
        for (float* figure : {&f.income_today, &f.demolition_income_today, &f.fine_income_today,
                              &f.accommodation_income_today, &f.attraction_income_today, &f.retail_income_today,
                              &f.costs_today, &f.construction_cost_today, &f.scenery_cost_today, &f.wages_cost_today,
                              &f.stock_cost_today, &f.average_profit, &f.average_cost, &f.average_income,
                              &f.total_fines}) {
            *figure = v;
            v += 1.0f;
        }
        // Index 2 holds the only 2, so the ObjectiveStatus row for that index cannot be satisfied
        // by reading another entry.
        w().objective_status = {1, 0, 2, 1};
        // Real buildings and guests beside the start-up objects.
        const char* placed[] = {"bar", "toilet", "lifeguard_post"};
        // Places the buildings on row 44 at columns 44, 47 and 50, three tiles apart. A failed
        // ASSERT leaves SetUp and gtest then skips the test body, so no test runs on a half-filled
        // world.
        for (std::int32_t i = 0; i < 3; ++i) {
            world::BuildingCreation building;
            world::CopyCreationText(building.key, sizeof building.key, placed[i]);
            building.column = 44 + 3 * i;
            building.row = 44;
            ASSERT_NE(w().CreateBuilding(building), nullptr) << placed[i];
        }
        for (std::int32_t i = 0; i < 4; ++i) {
            world::GuestCreation guest;
            world::CopyCreationText(guest.key, sizeof guest.key, "guest_00");
            // Creation takes world coordinates, not tiles, so the grid converts the centre of
            // tiles 50 to 53 on row 50 into a point first.
            const object::WorldPoint point = w().grid()->TileCentrePoint(50 + static_cast<std::uint32_t>(i), 50);
            guest.x = point.x;
            guest.y = point.y;
            ASSERT_NE(w().CreateGuest(guest), nullptr);
        }
    }

    world::World& w() { return *world_; }

    world::testing::HeadlessWorld headless_;
    // Non-owning pointer to the world that headless_ returns from Build; null until SetUp has run,
    // so w() must not be called earlier.
    world::World* world_ = nullptr;
};

// Collects rows for the numeric reads and runs them together near the end, while keys and optional
// values are compared on the spot because they do not fit a double. The environment is given no
// world, so it has to find the fixture's one by itself.
TEST_F(VariablesWorldTest, TextEnvironmentReadsTheWorld) {
    gui::GameEnv env;
    world::World& world = w();
    // The last rows have fixed answers. Objective 9 lies outside the four set statuses and reads
    // 0. For 13.6 the hour is 13, and the remaining 0.6 hour is 36 minutes but is expected as 30,
    // so minutes are coarsened and not exact.
    std::vector<Row> rows = {
        {"PlayerCash", [&] { return env.PlayerCash(); }, [&] { return world.player()->cash; }},
        {"GuestCount", [&] { return env.GuestCount(); }, [&] { return world.guests; }},
        {"GameDay", [&] { return env.GameDay(); }, [&] { return world.clock.game_day; }},
        {"DayTime", [&] { return env.DayTime(); }, [&] { return world.clock.day_time; }},
        {"PowerOutput", [&] { return env.PowerOutput(); }, [&] { return world.power.current_power; }},
        {"PowerDemand", [&] { return env.PowerDemand(); }, [&] { return world.power.power_demand; }},
        {"PowerUse", [&] { return env.PowerUse(); }, [&] { return world.power.power_use; }},
        {"LitterCount", [&] { return env.LitterCount(); }, [&] { return world.litter; }},
        {"WeatherColour", [&] { return env.WeatherColour(); }, [&] { return world.weather()->manual_colour; }},
        {"CountOfClass 2", [&] { return env.CountOfClass(2); },
         [&] { return world.objects()->CountOfType(object::kBuildingClass); }},
        {"CountOfClass 3", [&] { return env.CountOfClass(3); },
         [&] { return world.objects()->CountOfType(object::kGuestClass); }},
        {"ObjectiveCount", [&] { return env.ObjectiveCount(); }, [&] { return world.texts.objective_count; }},
        {"ObjectiveStatus 2", [&] { return env.ObjectiveStatus(2); }, [&] { return world.objective_status[2]; }},
        {"ObjectiveStatus 9", [&] { return env.ObjectiveStatus(9); }, [] { return 0; }},
        {"HourOf 13.6", [&] { return env.HourOf(13.6f); }, [] { return 13; }},
        {"MinuteOf 13.6", [&] { return env.MinuteOf(13.6f); }, [] { return 30; }},
    };
    const world::GuestStatistics& s = world.statistics;
    // The position in this array is the kind number passed to GuestFlow, so the order must stay as
    // it is. Kind 3 with gender 1, for example, is the second count of today_guest_departures, 12.
    const world::GenderCounts* flows[] = {&s.total_guest_arrivals,     &s.total_guest_departures,
                                          &s.today_guest_arrivals,     &s.today_guest_departures,
                                          &s.total_unhappy_departures, &s.today_unhappy_departures};
    // Kind 6 is one past the last flow and must read 0. The closures take kind and gender by
    // value, since the loop variables are gone by the time the rows run.
    for (std::int32_t kind = 0; kind < 7; ++kind) {
        for (std::int32_t gender = 0; gender < 2; ++gender) {
            rows.push_back({"GuestFlow", [&env, kind, gender] { return env.GuestFlow(kind, gender); },
                            [&flows, kind, gender] { return kind < 6 ? (*flows[kind])[gender] : 0; }});
        }
    }
    const world::Finances& f = world.finances;
    // A copy of the figures in the order of the Finance kinds, 0 to 14. It is taken once, so
    // nothing between here and ExpectRows may change the world's finances.
    const float figures[] = {f.income_today,      f.demolition_income_today, f.fine_income_today,
                             f.accommodation_income_today, f.attraction_income_today, f.retail_income_today,
                             f.costs_today,       f.construction_cost_today, f.scenery_cost_today,
                             f.wages_cost_today,  f.stock_cost_today,        f.average_profit,
                             f.average_cost,      f.average_income,          f.total_fines};
    // Starts at -1 and ends at 15 to cover one kind outside each end. Unlike GuestFlow and
    // WorldTally, an unknown finance kind falls back to the first figure, income_today, instead of
    // 0.
    for (std::int32_t kind = -1; kind < 16; ++kind) {
        rows.push_back({"Finance", [&env, kind] { return env.Finance(kind); },
                        [&figures, kind] { return kind >= 0 && kind < 15 ? figures[kind] : figures[0]; }});
    }
    const std::int32_t tallies[] = {s.buildings_constructed, s.different_buildings_constructed, s.bars_constructed,
                                    s.buildings_left_to_build, s.party_count, s.romance_count, s.drunk_count,
                                    s.guests_drowned, s.guests_eaten, world.unbuilt_after_startup};
    // Ten tallies exist, so kind 10 is the out-of-range probe and must give 0.
    for (std::int32_t kind = 0; kind < 11; ++kind) {
        rows.push_back({"WorldTally", [&env, kind] { return env.WorldTally(kind); },
                        [&tallies, kind] { return kind < 10 ? tallies[kind] : 0; }});
    }
    const content::WorldParams& params = *world.params();
    for (std::int32_t b = 0; b < params.building_count; ++b) {
        const content::BuildingDefinition& def = params.GetBuildingDef(b);
        rows.push_back({"BuildingPrice", [&env, b] { return env.BuildingPrice(b); }, [&def] { return def.build_cost; }});
        rows.push_back({"BuildingPower", [&env, b] { return env.BuildingPower(b); }, [&def] { return def.power; }});
        rows.push_back({"BuildingStaffLimit", [&env, b] { return env.BuildingStaffLimit(b); },
                        [&def] { return def.staff_max; }});
        rows.push_back({"CommodityCount", [&env, b] { return env.CommodityCount(b); },
                        [&def] { return def.commodity_count; }});
        // Looks the key up and expects the same index back, which also requires each building key
        // to be unique: with a duplicate, one of the two definitions would get the other's index.
        rows.push_back({"BuildingIndex", [&env, &def] { return env.BuildingIndex(def.key); }, [b] { return b; }});
        rows.push_back({"BuildingAllowed", [&env, b] { return env.BuildingAllowed(b); },
                        [&world, b] { return world::World::BuildingAllowed(world, b); }});
        // The environment is asked by key and the world by index, so this row also depends on the
        // key lookup being right.
        rows.push_back({"FinishedBuildingCount", [&env, &def] { return env.FinishedBuildingCount(def.key); },
                        [&world, b] { return world::World::CountFinishedBuildings(world, b); }});
        // Passing true must select the second entry of the commodity's intensity pair, the one at
        // index 1.
        for (std::int32_t c = 0; c < def.commodity_count; ++c) {
            rows.push_back({"CommodityIntensity", [&env, b, c] { return env.CommodityIntensity(b, c, true); },
                            [&def, c] { return def.commodity_intensities[c][1]; }});
        }
        EXPECT_EQ(env.BuildingKey(b), def.key);
        EXPECT_EQ(env.BuildingRequires(b), def.prerequisite);
    }
    for (std::int32_t i = 0; i < params.scenery_count; ++i) {
        rows.push_back({"SceneryPrice", [&env, i] { return env.SceneryPrice(i); },
                        [&params, i] { return params.GetSceneryDef(i).cost; }});
        EXPECT_EQ(env.SceneryKey(i), params.GetSceneryDef(i).key);
    }
    // The ferry checks are skipped when the world has none.
    if (world.ferry() != nullptr) {
        // The two day variables start out different on purpose. If the environment never wrote its
        // day, -5 would cast to 4294967291 and could not match a world_day left at 0.
        std::int32_t day = -5;
        std::uint32_t world_day = 0;
        const float next = env.NextBoatTime(false, day);
        EXPECT_EQ(next, static_cast<float>(world.ferry()->GetNextBoatTime(false, world_day)));
        EXPECT_EQ(static_cast<std::uint32_t>(day), world_day);
        for (std::int32_t n = 0; n < 6; ++n) {
            rows.push_back({"BoatTimeToday", [&env, n] { return env.BoatTimeToday(n); },
                            [&world, n] { return static_cast<float>(world.ferry()->GetBoatTimeToday(n)); }});
        }
    }
    ExpectRows(rows);
    EXPECT_EQ(env.ScenarioTitleKey(), world.texts.title);
    EXPECT_EQ(env.ScenarioDescriptionKey(), world.texts.description);
    // The fallback "?" turns a missing key into an ordinary mismatch, where dereferencing an empty
    // optional would be undefined.
    EXPECT_EQ(env.IslandInfoKey(2).value_or("?"), world.texts.weather);
    EXPECT_FALSE(env.IslandInfoKey(5).has_value());
    // Guards against an empty pack: with no building definitions the loop above would add no rows
    // and the test would pass without checking them.
    EXPECT_GT(params.building_count, 0);
}

// The staff rows' reads over real staff: hired counts every member of the six
// staff classes, active only those not sacked, each class on its own.
TEST_F(VariablesWorldTest, StaffReadsCountHiredAndActiveMembersOfEachClass) {
    gui::GameEnv env;
    constexpr std::int32_t kClasses[] = {7, 8, 9, 10, 11, 12};
    // Active counts per class before hiring. The checks below compare differences, so staff
    // already present in the world do not disturb them.
    std::map<std::int32_t, std::int32_t> before;
    for (const std::int32_t c : kClasses) {
        before[c] = env.ActiveStaffCount(c);
    }
    const std::int32_t hired_before = env.HiredStaffCount();
    // Kinds: 1 lifeguard (class 7), 2 mechanic (8), 3 cleaner (11).
    const std::pair<const char*, std::int32_t> hires[] = {
        {"cleaner", 3}, {"cleaner", 3}, {"cleaner", 3}, {"mechanic", 2}, {"lifeguard", 1}, {"mechanic", 2}};
    std::vector<staff::Staff*> hired;
    for (const auto& [key, kind] : hires) {
        world::StaffCreation member;
        world::CopyCreationText(member.key, sizeof member.key, key);
        hired.push_back(staff::AsStaff(w().CreateStaff(member, kind)));
        // Must be fatal, because members of this list are dereferenced right after the loop.
        ASSERT_NE(hired.back(), nullptr) << key;
    }
    hired[1]->sacked = 1;  // a sacked cleaner is still hired, no longer active
    hired[3]->sacked = 1;

    struct Expected {
        std::int32_t class_id;
        std::int32_t active_added;
    };
    // Three cleaners less one sacked leaves 2 in class 11, two mechanics less one leaves 1 in
    // class 8, and the lifeguard stays 1 in class 7. The zero entries show that a hire does not
    // leak into another staff class.
    for (const Expected& e : {Expected{11, 2}, Expected{8, 1}, Expected{7, 1}, Expected{9, 0}, Expected{10, 0},
                              Expected{12, 0}}) {
        EXPECT_EQ(env.ActiveStaffCount(e.class_id) - before[e.class_id], e.active_added) << e.class_id;
    }
    // All six hires count here, the two sacked ones included, which is what separates this number
    // from the active ones.
    EXPECT_EQ(env.HiredStaffCount() - hired_before, 6);
    EXPECT_EQ(env.HiredStaffCount(), w().objects()->CountOfType(7) + w().objects()->CountOfType(8) +
                                         w().objects()->CountOfType(9) + w().objects()->CountOfType(10) +
                                         w().objects()->CountOfType(11) + w().objects()->CountOfType(12));
    // Classes outside the byte, and guests (no staff), count none.
    EXPECT_EQ(env.ActiveStaffCount(-1), 0);
    EXPECT_EQ(env.ActiveStaffCount(256), 0);
    // Class 3 is not empty, as the fixture made four guests; the 0 comes from their not being
    // staff.
    EXPECT_EQ(env.ActiveStaffCount(3), 0);
}

// Checks the picture environment in three parts: rows over the world and its buildings and guests,
// index limits of BuildingAt, and the blink record, which lives outside the world.
TEST_F(VariablesWorldTest, ImageEnvironmentReadsTheWorldAndTheBlinkRecord) {
    gui::ImageGameEnv env;
    world::World& world = w();
    std::vector<Row> rows = {
        {"ResortRating", [&] { return env.ResortRating(); }, [&] { return world::World::ResortRating(world); }},
        {"AverageAttractiveness", [&] { return env.AverageAttractiveness(); },
         [&] { return world.statistics.average_attractiveness; }},
        {"AverageBeauty", [&] { return env.AverageBeauty(); }, [&] { return world.statistics.average_beauty; }},
        {"AverageSafety", [&] { return env.AverageSafety(); }, [&] { return world.statistics.average_safety; }},
        {"PowerUse", [&] { return env.PowerUse(); }, [&] { return world.power.power_use; }},
        {"MaxPower", [&] { return env.MaxPower(); }, [&] { return world.power.max_power; }},
        {"CurrentPower", [&] { return env.CurrentPower(); }, [&] { return world.power.current_power; }},
        {"GameTime", [&] { return env.GameTime(); }, [&] { return world.clock.game_time; }},
        {"BuildingCount", [&] { return env.BuildingCount(); },
         [&] { return static_cast<double>(world.objects()->buildings().size()); }},
        {"LoadSlotScenario", [&] { return env.LoadSlotScenario(); }, [] { return -1; }},
    };
    for (std::size_t i = 0; i < world.objects()->buildings().size(); ++i) {
        object::Base* object = world.objects()->buildings()[i];
        const auto* b = dynamic_cast<const building::Building*>(object);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(env.BuildingAt(static_cast<std::int32_t>(i)), object);
        rows.push_back({"PowerOutputOf", [&env, object] { return env.PowerOutputOf(object); },
                        [b] { return b->GetPowerOutput(); }});
        rows.push_back({"NeedsRepair", [&env, object] { return env.NeedsRepair(object); },
                        [b] { return b->repair_state != 0; }});
        // The world's average is cast to float before it is widened again, so the exact comparison
        // takes place at float precision.
        rows.push_back({"MaleIntensityOf", [&env, object] { return env.MaleIntensityOf(object); },
                        [b] { return static_cast<float>(b->GetAverageMaleIntensity()); }});
        rows.push_back({"IconOf", [&env, object] { return env.IconOf(object); }, [b] { return b->definition->icon; }});
        rows.push_back({"ClassOf", [&env, object] { return env.ClassOf(object); }, [] { return 2; }});
    }
    for (object::Base* object : world.objects()->guests()) {
        const auto* g = dynamic_cast<const guest::Guest*>(object);
        ASSERT_NE(g, nullptr);
        rows.push_back({"GuestHappiness", [&env, object] { return env.GuestHappiness(object); },
                        [g] { return g->happiness; }});
        EXPECT_EQ(env.GuestTypeKey(object), g->Type().key);
    }
    ExpectRows(rows);
    // The fixture's own three buildings and four guests are the least there can be; start-up
    // objects may add more. This proves that the two loops above had something to check.
    EXPECT_GE(world.objects()->buildings().size(), 3u);
    EXPECT_GE(world.objects()->guests().size(), 4u);
    EXPECT_EQ(env.BuildingAt(-1), nullptr);
    // The count itself is one past the last valid index, so it must give null just like -1.
    EXPECT_EQ(env.BuildingAt(env.BuildingCount()), nullptr);

    gui_variable_image::BlinkState blink;
    blink.blinking = 1;
    blink.next_toggle = 3.5f;
    blink.shown = 1;
    env.SetBlinkState(blink);
    EXPECT_EQ(game::GameContext::Get().powerBarBlink.next_toggle, 3.5f);
    // Reads through a newly made environment to show that the record is kept in the game context
    // and not in the instance that set it.
    EXPECT_EQ(gui::ImageGameEnv().GetBlinkState().blinking, 1);
    // The context is global and outlives this test, so the record is put back to its defaults. The
    // EXPECT checks above do not stop the test, so this line is reached even when they fail.
    game::GameContext::Get().powerBarBlink = {};
}

// The rows that format a pack text, over the pack's English table and over
// its hostile "zz" table, whose templates do not match their arguments: the
// hostile ones show unchanged.
TEST_F(VariablesWorldTest, PackTemplatesFormatAndHostileOnesShowUnchanged) {
    const std::filesystem::path pack = std::filesystem::path(TDM_WORLD_GAME_DIR) / "packs" / "base";
    struct Case {
        const char* row;
        const char* key;
        const char16_t* english;
    };
    // The texts follow from the fixture's numbers. Arrivals: 9 + 10 = 19. Unhappy departures: 15 +
    // 16 = 31, against 11 + 12 = 23 departures today, is 134.78 percent, cut to 134 and not
    // rounded up. Building tree: 30 unbuilt at start-up less 24 still left gives 6 of 30.
    const Case cases[] = {
        {"PlayerMoneyTitle", "CASH_TITLE", u"Cash: $-12"},
        {"GameDayTitle", "DAY_TITLE", u"Day 3"},
        {"NumGuestsTitle", "GUESTS_TITLE", u"Guests: 27"},
        {"LITTER_COUNT", "IS_LITTER_ITEMS", u"17 litter items"},
        {"ARRIVALS_TODAY", "FP_GUEST_FORMAT", u"19 (9 men, 10 women)"},
        {"UN_DEPART_TODAY", "FP_UNHAPPY_FORMAT", u"31 (15 men, 16 women) 134%"},
        {"BUILDING_TREE_COMPELETED", "PM_BUILD_TREE_FORMAT", u"6 of 30"},
        {"MAIN_VERSION", "MAINMENU_VERSION", u"Version 1.1"},
    };
    {
        // The holder must stay alive while the lookups run. The enclosing block ends its life
        // before the hostile table is constructed, so the two tables never exist together.
        const content::TextTableHolder english = content::TextTable::Construct("en", pack);
        for (const Case& c : cases) {
            gui::GameEnv env;
            gui_variable::GuiVariableText result;
            ASSERT_TRUE(gui_variable::LookupGuiVariable(c.row, env, 0, result)) << c.row;
            EXPECT_EQ(result.text, std::u16string(c.english)) << c.row;
        }
    }
    const content::TextTableHolder hostile = content::TextTable::Construct("zz", pack);
    std::int32_t unchanged = 0;
    for (const Case& c : cases) {
        gui::GameEnv env;
        gui_variable::GuiVariableText result;
        ASSERT_TRUE(gui_variable::LookupGuiVariable(c.row, env, 0, result)) << c.row;
        const std::u16string shown = result.text;
        // Either raw template coming back untouched means that formatting was refused and the
        // template itself was shown.
        if (shown == u"%s%n" || shown == u"%d %d %d %d") {
            ++unchanged;
        } else {
            // "%d %d %d %d" matches the four integers of the unhappy row.
            EXPECT_EQ(std::string(c.row), "UN_DEPART_TODAY") << std::string(shown.begin(), shown.end());
        }
    }
    // A lower bound on the eight rows, so the loop cannot pass merely because few texts came back
    // raw. The branch above already fails for any changed row other than the unhappy one.
    EXPECT_GE(unchanged, 6);
}

}  // namespace
}  // namespace tdm::ui
