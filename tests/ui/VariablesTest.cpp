// The variable table over a recording environment, the picture painters over
// a recording canvas, the camera frame, and the variable widgets and keywords.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "foundation/Counter.h"
#include "ui/fakes/FakeGuiGameCore.h"
#include "foundation/TextDrawObserver.h"
#include "support/TestScale.h"
#include "support/TestSupport.h"
#include "content/gui/GuiContent.h"
#include "context/GameContext.h"
#include "render/canvas/LiveCanvas.h"
#include "ui/variables/GuiVariableGameEnv.h"
#include "render/canvas/RecordingCanvas.h"
#include "ui/containers/GuiDialog.h"
#include "ui/UiCounters.h"
#include "ui/UiTestSupport.h"
#include "ui/script/GuiScriptState.h"
#include "ui/fakes/FakeGuiHost.h"
#include "ui/fakes/FakeImageEnv.h"
#include "ui/fakes/FakeVariableEnv.h"
#include "ui/fakes/RecordingImageCanvas.h"
#include "ui/variables/GuiImageEnv.h"
#include "ui/variables/GuiVariable.h"
#include "ui/variables/GuiVariableEnv.h"

namespace tdm::ui {
namespace {

using fakes::FakeImageEnv;
using fakes::FakeVariableEnv;
using fakes::RecordingImageCanvas;
using gui_variable::GuiVariableText;
using gui_variable::LookupGuiVariable;
using gui_variable_image::ImageRequest;

// An arbitrary colour handed to each lookup as the fallback. Because it differs from kRed, a
// result of 0x123456 shows that the row left the colour alone, and a result of 0xFF0000 that the
// row chose red itself.
constexpr std::int32_t kDefault = 0x123456;
constexpr std::int32_t kRed = 0xFF0000;

// A counter that cannot be found by its label reads as 0, so a test may ask before the first
// count. The values keep adding up across tests in the process, so callers compare a reading taken
// before with one taken after, never with a fixed number.
std::uint64_t Count(const char* label) {
    const foundation::Counter* counter = foundation::FindCounter(label);
    return counter != nullptr ? counter->calls.load() : 0;
}

// Each UTF-16 unit is converted to a char by itself, which is right only for ASCII. A text with
// other characters would lose the upper byte of each unit, so expectations and model texts that
// pass through here have to stay ASCII.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// The return value of the lookup and the result it filled are kept side by side because they can
// disagree: a name answered by the shown object gives found true and result.unresolved true at
// once.
struct Shown {
    bool found = false;
    GuiVariableText result;
};
// Starts from a new result each time, so nothing from an earlier lookup can show through. The
// environment is passed by non-const reference because a lookup may leave traces in it, such as
// fallback_missed.
Shown Lookup(const std::string& name, FakeVariableEnv& env) {
    Shown shown;
    shown.found = LookupGuiVariable(name, env, kDefault, shown.result);
    return shown;
}

// ---- the variable table

TEST(VariableTable, MoneyClockAndCounts) {
    struct Case {
        const char* name;
        float cash;
        float day_time;
        const char* text;
        std::int32_t colour;
    };
    // The minus sign follows the dollar sign, and cash is rounded to the nearest whole number, so
    // 1234.6 reads $1235. The clock is cut down to the quarter hour: 9.99 is 9 hours and 59
    // minutes and reads 9:45, 13.6 is 13:36 and reads 13:30. The hour has no leading zero, the
    // minutes have two digits.
    const Case cases[] = {
        {"PlayerMoney$", -12.4f, 0.0f, "$-12", kRed},
        {"PlayerMoney", -12.4f, 0.0f, "-12", kRed},
        {"PlayerMoney$", 1234.6f, 0.0f, "$1235", kDefault},
        {"Time", 0.0f, 9.99f, "9:45", kDefault},
        {"Time", 0.0f, 0.0f, "0:00", kDefault},
        {"Time", 0.0f, 13.6f, "13:30", kDefault},
        {"GameDay", 0.0f, 0.0f, "1", kDefault},
    };
    for (const Case& c : cases) {
        FakeVariableEnv env;
        env.cash = c.cash;
        env.day_time = c.day_time;
        const Shown shown = Lookup(c.name, env);
        EXPECT_TRUE(shown.found) << c.name;
        EXPECT_EQ(Narrow(shown.result.text), c.text) << c.name;
        EXPECT_EQ(shown.result.colour, c.colour) << c.name;
        EXPECT_FALSE(shown.result.unresolved) << c.name;
    }
}

// Finance entries are keyed by number: 0 feeds the income side, 6 the cost side. Costs are held as
// positive amounts and subtracted, so 10 - 30 gives a profit of $-20 in red. The cost row prints a
// negative amount too, but without the colour change, so the red rule belongs to the row and not
// to the sign.
TEST(VariableTable, NegativeCostKeepsTheDefaultColourAndProfitTurnsRed) {
    FakeVariableEnv env;
    env.finance = {{0, 10.0f}, {6, -30.0f}};
    EXPECT_EQ(Lookup("WORLD_COST_$", env).result.colour, kDefault);
    EXPECT_EQ(Narrow(Lookup("WORLD_COST_$", env).result.text), "$-30");
    env.finance = {{0, 10.0f}, {6, 30.0f}};
    const Shown profit = Lookup("WORLD_PROFIT_$", env);
    EXPECT_EQ(Narrow(profit.result.text), "$-20");
    EXPECT_EQ(profit.result.colour, kRed);
}

// Two ways of turning a float into text meet here. Rows that go through an integer read 0 for NaN
// and infinity and stop at the largest 32-bit value, so 3.0e9 shows 2147483647. Cash is printed
// from the float itself, so its largest value takes 39 digits. NaN cash keeps the default colour,
// since NaN is not below zero.
TEST(VariableTable, ValuesWithoutAnIntegerFormReadZeroAndHugeCashStaysWithinTheResult) {
    FakeVariableEnv env;
    env.finance = {{14, std::numeric_limits<float>::quiet_NaN()}};
    env.power_output = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Narrow(Lookup("FINE_INCOME_$", env).result.text), "$0");
    EXPECT_EQ(Narrow(Lookup("WORLD_POWER_OUTPUT", env).result.text), "0");
    env.power_output = 3.0e9f;
    EXPECT_EQ(Narrow(Lookup("WORLD_POWER_OUTPUT", env).result.text), "2147483647");
    env.cash = std::numeric_limits<float>::max();
    const Shown huge = Lookup("PlayerMoney$", env);
    EXPECT_EQ(huge.result.text.size(), 40u);  // "$" and 39 digits
    EXPECT_LE(huge.result.text.size(), gui_variable::kMaxVariableText);
    env.cash = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Lookup("PlayerMoney$", env).result.colour, kDefault);
}

// The part after the prefix is read as a zero-based index. With three objectives, 2 is the last
// one that has a text, while 3, -1 and 99 are still found but give an empty text.
TEST(VariableTable, ObjectivesByPrefixIndentAfterTheHeading) {
    FakeVariableEnv env;
    env.objective_count = 3;
    env.texts = {{"OBJ_SCENARIO_PROGRESS", u"Goal:"}, {"OBJECTIVE_2", u"Third"}, {"OBJECTIVE_0", u"First"}};
    const Shown third = Lookup("SCENARIO_OBJ_2", env);
    EXPECT_EQ(Narrow(third.result.text), "Third");
    // The indent grows with the heading text: "Goal:" has 5 characters at 7 each, plus a fixed 35,
    // which makes 70.
    EXPECT_EQ(third.result.indent, 5 * 7 + 35);
    for (const char* none : {"SCENARIO_OBJ_3", "SCENARIO_OBJ_-1", "SCENARIO_OBJ_99"}) {
        const Shown shown = Lookup(none, env);
        EXPECT_TRUE(shown.found) << none;
        EXPECT_TRUE(shown.result.text.empty()) << none;
    }
    // Number parsing is lenient: a suffix without digits counts as 0 and so names the first
    // objective, and a leading space is skipped, so " 2" is still 2.
    EXPECT_EQ(Narrow(Lookup("SCENARIO_OBJ_x", env).result.text), "First");
    EXPECT_EQ(Narrow(Lookup("SCENARIO_OBJ_ 2", env).result.text), "Third");
}

// A flow entry is keyed by flow * 2 + way, so each flow has two neighbouring entries. The arrivals
// row shows their sum and then both parts: 3 and 4 give 7 (3/4).
TEST(VariableTable, GuestFlowsAndUnhappyShare) {
    FakeVariableEnv env;
    env.texts = {{"FP_GUEST_FORMAT", u"%d (%d/%d)"}, {"FP_UNHAPPY_FORMAT", u"%d %d %d %d%%"}};
    env.flows = {{2 * 2 + 0, 3}, {2 * 2 + 1, 4}};
    EXPECT_EQ(Narrow(Lookup("ARRIVALS_TODAY", env).result.text), "7 (3/4)");
    // Flow 3 has no entries yet, so the total that the share is divided by is 0. The row must then
    // show 0% and not divide.
    EXPECT_EQ(Narrow(Lookup("UN_DEPART_TODAY", env).result.text), "0 0 0 0%");
    // Flow 5 holds the unhappy guests, 1 + 2 = 3, and flow 3 the total, 4 + 4 = 8. 3 of 8 is 37.5
    // percent, which is cut to 37 and not rounded up to 38.
    env.flows = {{5 * 2 + 0, 1}, {5 * 2 + 1, 2}, {3 * 2 + 0, 4}, {3 * 2 + 1, 4}};
    EXPECT_EQ(Narrow(Lookup("UN_DEPART_TODAY", env).result.text), "3 1 2 37%");
}

TEST(VariableTable, StaffAmountsBySingularPluralAllAndNone) {
    struct Case {
        std::int32_t view;
        std::int32_t cleaners;
        const char* text;
        bool blank;
    };
    // View 0 counts the cleaners, and only exactly 1 takes the singular word; 0 takes the plural
    // like 2. View 6 stands for all staff and uses the hired total of 9. Views on either side of
    // the range, -1 and 7, give an empty text with blank set.
    const Case cases[] = {
        {0, 1, "1 cleaner of 6", false},
        {0, 0, "0 cleaners of 6", false},
        {0, 2, "2 cleaners of 6", false},
        {6, 0, "all 9", false},
        {7, 1, "", true},
        {-1, 1, "", true},
    };
    for (const Case& c : cases) {
        FakeVariableEnv env;
        env.texts = {{"STAFFB_HIRED_MAXIMUM", u"%d %s of %d"},
                     {"STAFFB_TITLE_CLEANER", u"cleaner"},
                     {"STAFFB_FILTER_CLEANERS", u"cleaners"},
                     {"STAFFB_STAFF_ALL", u"all %d"}};
        env.staff_view = c.view;
        env.active_staff = {{11, c.cleaners}};
        // The maximum in the text is the limit for one building times the finished buildings of
        // that kind: 3 * 2 = 6. The building is reached through its key, so building_keys and
        // finished have to use the same string.
        env.finished = {{"CLEANERSHACK", 2}};
        env.building_keys = {{4, "CLEANERSHACK"}};
        env.staff_limit = 3;
        env.hired = 9;
        const Shown shown = Lookup("STAFF_AMOUNTS", env);
        EXPECT_EQ(Narrow(shown.result.text), c.text) << c.view << " " << c.cleaners;
        EXPECT_EQ(shown.result.blank, c.blank) << c.view;
    }
}

// The hours word is compared without regard to case, so "Evening" finds the evening text. A word
// that matches no known opening time sets blank, which is how a caller can tell it from a row
// whose text merely came out empty.
TEST(VariableTable, OpeningHoursMatchWithoutCaseAndOthersAreBlank) {
    FakeVariableEnv env;
    env.texts = {{"BI_HOURS_EVENING", u"Evenings"}};
    env.building_hours = "Evening";
    EXPECT_EQ(Narrow(Lookup("BUILD_BUILDING_HOURS", env).result.text), "Evenings");
    env.building_hours = "Lunch";
    const Shown other = Lookup("BUILD_BUILDING_HOURS", env);
    EXPECT_TRUE(other.result.blank);
    EXPECT_TRUE(other.result.text.empty());
}

// Times of day are fractions of an hour, so 17.5 reads 17:30. The two rows for the next boat
// differ when there is none: the tool row shows a dash, the other an empty text.
TEST(VariableTable, FerryTimes) {
    FakeVariableEnv env;
    env.texts = {{"FP_ARRIVE_FORMAT", u"%d:%02d day %d"}};
    env.boats_today = {8.0f, 17.5f};
    EXPECT_EQ(Narrow(Lookup("FerrySchedule", env).result.text), "8:00, 17:30");
    EXPECT_EQ(Narrow(Lookup("NextFerryTool", env).result.text), "-");
    EXPECT_EQ(Narrow(Lookup("NextFerry", env).result.text), "");
    env.next_boat_any = 9.25f;
    // The stored day counts from zero and is shown one higher, so 3 becomes "day 4".
    env.boat_day = 3;
    EXPECT_EQ(Narrow(Lookup("NextFerry", env).result.text), "9:15 day 4");
    env.next_boat_today = 11.5f;
    EXPECT_EQ(Narrow(Lookup("NextFerryTool", env).result.text), "11:30");
    env.boats_today.clear();
    EXPECT_EQ(Narrow(Lookup("FerrySchedule", env).result.text), "");
}

// The colour follows the number of finished buildings of the required kind, while the text comes
// from the required building's key in both cases. Once one HUT is counted, the row falls back to
// the caller's default colour.
TEST(VariableTable, BuildTreeRedUntilTheRequiredBuildingStands) {
    FakeVariableEnv env;
    env.building_keys = {{0, "BAR"}, {1, "HUT"}};
    env.building_requires = "HUT";
    env.texts = {{"BUILD_SNAME_HUT", u"Hut"}};
    const Shown unbuilt = Lookup("BUILD_BUILDING_TREE", env);
    EXPECT_EQ(Narrow(unbuilt.result.text), "Hut");
    EXPECT_EQ(unbuilt.result.colour, kRed);
    env.finished = {{"HUT", 1}};
    EXPECT_EQ(Lookup("BUILD_BUILDING_TREE", env).result.colour, kDefault);
}

TEST(VariableTable, SandboxTitlesAndStatus) {
    FakeVariableEnv env;
    // The scenario number counts from zero but the text keys count from one, so scenario 2 reads
    // the keys with a 3 in them. SCENARIO_TITLE uses the scenario's own key until sandbox is set,
    // and then changes to the numbered sandbox title.
    env.scenario = 2;
    env.texts = {{"MAINSS_SCENARIO3_TITLE", u"Third"}, {"MAINSS_SANDBOX3_TITLE", u"Sand"}, {"TITLE_KEY", u"Own"},
                 {"MAINSS_SCENARIO_ALWAYS", u"always"}, {"MAINSS_SCENARIO_NOTCOMPLETED", u"open"}};
    EXPECT_EQ(Narrow(Lookup("SCENARIO_TITLE", env).result.text), "Own");
    EXPECT_EQ(Narrow(Lookup("SS_CUR_SCENARIO_TITLE", env).result.text), "Third");
    EXPECT_EQ(Narrow(Lookup("SS_CUR_SCENARIO_STATUS", env).result.text), "open");
    env.always = true;
    EXPECT_EQ(Narrow(Lookup("SS_CUR_SCENARIO_STATUS", env).result.text), "always");
    env.sandbox = true;
    EXPECT_EQ(Narrow(Lookup("SCENARIO_TITLE", env).result.text), "Sand");
    // env.always is still true at this point, so the empty status shows that sandbox is decided
    // before the other states.
    EXPECT_EQ(Narrow(Lookup("SS_CUR_SCENARIO_STATUS", env).result.text), "");
}

TEST(VariableTable, UnknownNamesGoToTheShownObject) {
    FakeVariableEnv env;
    // Row names are compared with their case, so "playermoney" is not the PlayerMoney row and goes
    // on to the shown object. With no object there is nobody to ask and the lookup reports false.
    const Shown nobody = Lookup("playermoney", env);
    EXPECT_FALSE(nobody.found);
    EXPECT_TRUE(nobody.result.unresolved);
    env.has_object = true;
    env.object_texts = {{"GAUGE", u"50"}};
    const Shown known = Lookup("GAUGE", env);
    EXPECT_TRUE(known.found);
    EXPECT_TRUE(known.result.unresolved);
    EXPECT_EQ(Narrow(known.result.text), "50");
    EXPECT_FALSE(env.fallback_missed);
    // While an object is shown, a name is found even when that object has no text for it. The miss
    // shows only in fallback_missed and in the empty text, so found alone does not prove that
    // there was an answer.
    const Shown missing = Lookup("NOPE", env);
    EXPECT_TRUE(missing.found);
    EXPECT_TRUE(env.fallback_missed);
    EXPECT_TRUE(missing.result.text.empty());
}

TEST(VariableTable, HostileTemplatesShowUnchanged) {
    // A template is formatted only when its conversions fit the values the row supplies; otherwise
    // its characters are shown as they stand. The samples have wrong kinds, four numbers where the
    // guest row supplies three, a very large field width, a pointer conversion and a lone percent
    // sign.
    for (const char16_t* hostile : {u"%s%n", u"%d %d %d %d", u"%999999d", u"%p", u"%"}) {
        FakeVariableEnv env;
        env.texts = {{"CASH_TITLE", hostile}, {"IS_GUEST_COUNT", hostile}, {"DAY_TITLE", hostile}};
        for (const char* row : {"PlayerMoneyTitle", "GUEST_BREAKDOWN", "GameDayTitle"}) {
            EXPECT_EQ(Lookup(row, env).result.text, std::u16string(hostile)) << row;
        }
    }
    // The counterpart with a fitting template: three number conversions for three values, taken in
    // the order total, men, women.
    FakeVariableEnv env;
    env.texts = {{"IS_GUEST_COUNT", u"%d guests: %d men, %d women"}};
    env.guests = 5;
    env.male_guests = 2;
    env.female_guests = 3;
    EXPECT_EQ(Narrow(Lookup("GUEST_BREAKDOWN", env).result.text), "5 guests: 2 men, 3 women");
}

TEST(VariableTable, LongTextsAreCutAtTheResultSize) {
    FakeVariableEnv env;
    // Both texts are longer than the limit, so the size must come out exactly at kMaxVariableText.
    // The first is reached through a numbered key and the second through the key of the script
    // text.
    env.texts = {{"ISLAND_0", std::u16string(3000, u'a')}, {"SCRIPT_KEY", std::u16string(3000, u'b')}};
    EXPECT_EQ(Lookup("ISLAND_TITLE", env).result.text.size(), gui_variable::kMaxVariableText);
    EXPECT_EQ(Lookup("ScriptText", env).result.text.size(), gui_variable::kMaxVariableText);
    // This text is built from pieces rather than copied: 2000 boats at "8:00" with separators
    // would make 11998 characters, so the limit has to hold while the list grows as well.
    env.boats_today = std::vector<float>(2000, 8.0f);
    EXPECT_EQ(Lookup("FerrySchedule", env).result.text.size(), gui_variable::kMaxVariableText);
}

TEST(VariableTable, NameListing) {
    // The fixed count also guards the index checks below. The last two entries are objective
    // names, and an index just past the end gives an empty name rather than a failure.
    ASSERT_EQ(gui_variable::GuiVariableNameCount(), 100);
    EXPECT_EQ(gui_variable::GuiVariableName(0), "PlayerMoney");
    EXPECT_EQ(gui_variable::GuiVariableName(91), "NUM_APARTMENTS");
    EXPECT_EQ(gui_variable::GuiVariableName(98), "SCENARIO_OBJ_-1");
    EXPECT_EQ(gui_variable::GuiVariableName(99), "SCENARIO_OBJ_");
    EXPECT_EQ(gui_variable::GuiVariableName(100), "");
    // The first 92 names are rows of the table itself, so each must resolve with no object shown.
    // The names after them are left out of this loop.
    for (std::int32_t i = 0; i < 92; ++i) {
        FakeVariableEnv env;
        EXPECT_FALSE(Lookup(std::string(gui_variable::GuiVariableName(i)), env).result.unresolved) << i;
    }
}

// ---- the table against its python3 copy (variable_models.py)

std::string Hex(std::string_view text) {
    // Names and texts are written as hex digits so that a tab, comma, colon or line break inside
    // them cannot be taken for a separator of the case line. "A:" becomes 413a.
    static const char* digits = "0123456789abcdef";
    std::string hex;
    // The loop variable is unsigned because a byte of 0x80 or more in a signed char would be
    // negative, and its shifted value would index in front of the digit table.
    for (const unsigned char c : text) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}
std::string Hex(const std::u16string& text) { return Hex(Narrow(text)); }
// The %a form writes the binary value exactly, so the model starts from the same number and not
// from one rounded to decimal digits. NaN and the infinities are spelled out first because
// printf's form for them, such as a sign on NaN, varies between platforms.
std::string Float(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value > 0 ? "inf" : "-inf";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}
// Writes the entries in the map's own order, with commas between them and none in front of the
// first. An empty map gives an empty string, so its key still appears in the description with
// nothing after the equals sign.
template <typename Map, typename Write>
std::string Joined(const Map& map, Write write) {
    std::string all;
    for (const auto& [key, value] : map) {
        all += (all.empty() ? "" : ",") + write(key, value);
    }
    return all;
}

// The environment as the model reads it (see variable_models.py).
std::string Describe(const FakeVariableEnv& e) {
    auto number = [](const auto& k, const auto& v) { return std::to_string(k) + ":" + std::to_string(v); };
    std::string d;
    // Each entry begins with a tab, so the whole description can be put straight after the hexed
    // name to make one case line. Since values are numbers or hex, no tab can turn up inside one.
    auto add = [&](const char* key, const std::string& value) { d += std::string("\t") + key + "=" + value; };
    add("cash", Float(e.cash));
    add("guests", std::to_string(e.guests));
    add("day", std::to_string(e.day));
    add("day_time", Float(e.day_time));
    add("min_distance", Float(e.min_distance));
    add("max_distance", Float(e.max_distance));
    add("power_output", Float(e.power_output));
    add("power_demand", Float(e.power_demand));
    add("power_use", Float(e.power_use));
    add("weather_colour", std::to_string(e.weather_colour));
    add("litter", std::to_string(e.litter));
    add("class_counts", Joined(e.class_counts, number));
    add("scenery_count", std::to_string(e.scenery_count));
    add("male_guests", std::to_string(e.male_guests));
    add("female_guests", std::to_string(e.female_guests));
    add("flows", Joined(e.flows, number));
    // Finance needs its own writer: the shared number lambda goes through std::to_string, which
    // gives a float six decimals and would not carry every value exactly.
    add("finance", Joined(e.finance, [](std::int32_t k, float v) { return std::to_string(k) + ":" + Float(v); }));
    add("build_panel", std::to_string(e.build_panel));
    // The entries whose key ends in _t have both halves in hex, even the numbers, so building 4 is
    // written as 34. The other maps of numbers stay in plain decimal.
    add("building_keys_t", Joined(e.building_keys, [](std::int32_t k, const std::string& v) {
            return Hex(std::to_string(k)) + ":" + Hex(v);
        }));
    add("building_price", std::to_string(e.building_price));
    add("building_power", std::to_string(e.building_power));
    add("building_requires", Hex(e.building_requires));
    add("building_hours", Hex(e.building_hours));
    add("building_allowed", e.building_allowed ? "1" : "0");
    add("finished_t", Joined(e.finished, [](const std::string& k, std::int32_t v) {
            return Hex(k) + ":" + Hex(std::to_string(v));
        }));
    std::string intensities;
    for (const auto& pair : e.intensities) {
        intensities += (intensities.empty() ? "" : ",") + Float(pair[0]) + "/" + Float(pair[1]);
    }
    add("intensities", intensities);
    add("scenery_key", Hex(e.scenery_key));
    add("scenery_price", std::to_string(e.scenery_price));
    add("objective_count", std::to_string(e.objective_count));
    add("objective_status", Joined(e.objective_status, number));
    add("tallies", Joined(e.tallies, number));
    add("sandbox", e.sandbox ? "1" : "0");
    add("scenario", std::to_string(e.scenario));
    add("complete", e.complete ? "1" : "0");
    add("always", e.always ? "1" : "0");
    add("apartments", std::to_string(e.apartments));
    add("boat_day", std::to_string(e.boat_day));
    add("next_boat_today", Float(e.next_boat_today));
    add("next_boat_any", Float(e.next_boat_any));
    std::string boats;
    for (const float t : e.boats_today) {
        boats += (boats.empty() ? "" : ",") + Float(t);
    }
    add("boats_today", boats);
    // A missing heading is written as a dash. Hex output holds only digits and the letters a to f,
    // so the dash cannot be mistaken for a key, and an empty key would still differ from no key.
    add("heading", e.heading ? Hex(*e.heading) : "-");
    add("browser_count", std::to_string(e.browser_count));
    add("staff_view", std::to_string(e.staff_view));
    add("hired", std::to_string(e.hired));
    add("active_staff", Joined(e.active_staff, number));
    add("staff_limit", std::to_string(e.staff_limit));
    add("has_object", e.has_object ? "1" : "0");
    auto texts = [](const std::string& k, const std::u16string& v) { return Hex(k) + ":" + Hex(v); };
    add("object_texts", Joined(e.object_texts, texts));
    add("texts", Joined(e.texts, texts));
    return d;
}

// The environments of the comparison: cash, clock, boats, objectives, staff
// views, sandbox and texts varied together; every fourth without texts, and
// some with hostile templates.
FakeVariableEnv ModelEnv(std::int32_t i) {
    FakeVariableEnv e;
    // Five cash values against three clock values have no common factor, so 15 environments in a
    // row cover all pairs. The cash list holds a negative amount, NaN and a value far beyond any
    // integer type.
    const float cashes[] = {-12.4f, std::numeric_limits<float>::quiet_NaN(), 3.0e38f, 0.0f, 2500.5f};
    e.cash = cashes[i % 5];
    const float hours[] = {0.0f, 9.99f, 13.6f};
    e.day_time = hours[i % 3];
    e.day = i * 7;
    e.guests = i % 6 == 5 ? -3 : i * 11;
    e.male_guests = i;
    e.female_guests = 2 * i;
    e.min_distance = 2.5f * static_cast<float>(i);
    e.max_distance = 100.4f;
    e.power_output = i % 7 == 0 ? std::numeric_limits<float>::infinity() : 12.9f * static_cast<float>(i);
    e.power_demand = -4.5f;
    e.power_use = 3.3f;
    e.weather_colour = 0x00A1B2C3u + static_cast<std::uint32_t>(i);
    e.litter = i * 3;
    e.class_counts = {{2, i}, {7, 1}, {8, i % 3}, {9, 2}, {11, i % 4}, {12, 1}};
    e.scenery_count = 40 - i;
    e.flows = {{0, 10 + i}, {1, 12}, {2, i % 3}, {3, i % 2}, {4, i % 5}, {5, 1}, {6, i % 3}, {7, 0},
               {8, 2}, {9, i % 2}, {10, i % 4}, {11, 0}};
    // All fifteen finance keys are filled. Amounts such as -0.4 and 0.49 lie close to zero, where
    // rounding and the sign matter, and key 14 is NaN in every third environment.
    e.finance = {{0, 100.5f * static_cast<float>(i)}, {1, 3.0f}, {2, 1.5f}, {3, -2.5f}, {4, 1e9f}, {5, -0.4f},
                 {6, 50.25f * static_cast<float>(i % 4)}, {7, 2.0f}, {8, 4.0f}, {9, 8.0f}, {10, 16.0f},
                 {11, -7.5f}, {12, 7.5f}, {13, 0.49f}, {14, i % 3 == 0 ? std::numeric_limits<float>::quiet_NaN()
                                                                         : 55.9f}};
    e.build_panel = i % 3;
    e.building_keys = {{0, "BAR"}, {1, "HUT"}, {2, "CLEANERSHACK"}};
    e.building_price = 1000 * i;
    e.building_power = i % 2 == 0 ? -25 : 25;
    e.building_requires = i % 3 == 0 ? "HUT" : "BAR";
    // The hours words mix upper and lower case and include an empty one, so matching without case
    // and the fallback for an unmatched word are both compared with the model.
    const char* opening[] = {"Evening", "ALLHOURS", "lunch", "night", "DAY", ""};
    e.building_hours = opening[i % 6];
    e.building_allowed = i % 5 != 0;
    e.finished = {{"HUT", i % 2}, {"CLEANERSHACK", 1 + i % 3}, {"WHARF", i % 3 == 0 ? 1 : 0}, {"BAYWATCH", 2}};
    if (i % 4 != 1) {
        e.intensities = {{0.5f - 0.1f * static_cast<float>(i % 6), 0.2f}, {0.1f, -0.3f * static_cast<float>(i % 3)}};
    }
    e.scenery_key = i % 2 == 0 ? "palm_tree" : "Rock1";
    e.scenery_price = 99 * i;
    e.objective_count = i % 5;
    e.objective_status = {{0, 1}, {1, i % 2}, {2, 1}, {3, 3}};
    for (std::int32_t k = 0; k < 10; ++k) {
        e.tallies[k] = k * i - 3;
    }
    e.sandbox = i % 2 == 1;
    e.scenario = i % 4;
    e.complete = i % 3 == 0;
    e.always = i % 4 == 0;
    e.apartments = 8 * i;
    switch (i % 3) {
        case 0: break;                                                       // no boats
        case 1: e.boats_today = {8.0f, 17.5f}; e.next_boat_today = 17.5f; break;  // two today
        default: e.next_boat_any = 9.3f; e.boat_day = i; break;                // another day
    }
    // Three states of the heading occur: none at all when i % 5 is 2, a key with a text, and
    // OB_HEAD_MISSING, a key that the texts below do not contain.
    if (i % 5 != 2) {
        e.heading = i % 2 == 0 ? "OB_HEAD_HAPPY" : "OB_HEAD_MISSING";
    }
    e.browser_count = i;
    // The views run from 0 to 7, so they include 6, the view of all staff, and 7, which lies
    // beyond the known views and must come out blank.
    e.staff_view = i % 8;
    e.hired = i + 1;
    e.active_staff = {{11, i % 3}, {10, 1}, {8, 0}, {9, 2}, {7, 1}, {12, i % 2}};
    e.staff_limit = 3;
    e.has_object = i % 3 != 2;
    e.object_texts = {{"GAUGE", u"50"}, {"playermoney", u"own"}};
    // This return has to stay behind all other fields: it leaves only the texts empty, so that
    // rows are compared with missing keys while their numbers still vary.
    if (i % 4 == 3) {
        return e;  // missing keys
    }
    // Environments 2, 8, 14 and so on. These numbers are even, while the early return above takes
    // only odd ones, so each of them does reach the templates that do not fit.
    const bool hostile = i % 6 == 2;
    e.texts = {{"CASH_TITLE", hostile ? u"%s%n" : u"Cash: $%.f"},
               {"DAY_TITLE", u"Day %d"},
               {"GUESTS_TITLE", hostile ? u"%d %d %d %d" : u"Guests: %d"},
               {"IS_GUEST_COUNT", hostile ? u"%d %d %d %d" : u"%d (%d m, %d f)"},
               {"IS_LITTER_ITEMS", u"%d litter items"},
               {"IS_SCENERY_OBJECTS", u"%5d objects"},
               {"FP_GUEST_FORMAT", u"%d (%d/%d)"},
               {"FP_UNHAPPY_FORMAT", hostile ? u"%s%n" : u"%d (%d/%d) %d%%"},
               {"PM_BUILD_TREE_FORMAT", u"%d of %d"},
               {"PM_5_UNIQUE_FORMAT", u"%d/5"},
               {"FP_ARRIVE_FORMAT", u"%d:%02d on day %d"},
               {"MAINMENU_VERSION", u"Version %.2f"},
               {"OB_NUM_GUESTS", u"%d guests"},
               {"OB_NUM_BUILDINGS", u"%d buildings"},
               {"STAFFB_STAFF_ALL", u"%d staff"},
               {"STAFFB_HIRED_MAXIMUM", u"%d %s (of %d)"},
               {"STAFFB_TITLE_CLEANER", u"cleaner"},
               {"STAFFB_FILTER_CLEANERS", u"cleaners"},
               {"STAFFB_TITLE_BUILDER", u"builder"},
               {"STAFFB_FILTER_BUILDERS", u"builders"},
               {"STAFFB_FILTER_REP", u"reps"},
               {"STAFFB_TITLE_LIFEGUARD", u"lifeguard"},
               {"STAFFB_FILTER_SECURITY", u"guards"},
               {"BUILDING_NAME_BAR", u"Bar"},
               {"BUILDING_NAME_HUT", u"Hut"},
               {"BUILD_DESC_HUT", u"A hut 100%"},
               {"BUILD_SNAME_HUT", u"Hut"},
               {"BUILD_SNAME_BAR", u"Bar"},
               {"BI_HOURS_EVENING", u"Evenings"},
               {"BI_HOURS_ALLDAY", u"All day"},
               {"BI_HOURS_NIGHT", u"Nights"},
               {"BUILDMENU_APPEAL", u"Appeals"},
               {"SP_DESC_PALM_TREE", u"A palm"},
               {"SP_DESC_ROCK1", u"A rock"},
               {"OBJ_SCENARIO_DESCRIPTION", u"About:"},
               {"OBJ_SCENARIO_OBJECTIVES", u"Goals"},
               {"OBJ_SCENARIO_PROGRESS", u"Progress"},
               {"DESC_KEY", u"The island"},
               {"OBJS_KEY", u"Build"},
               {"TITLE_KEY", u"Title"},
               {"OBJECTIVE_0", u"First"},
               {"OBJECTIVE_1", u"Second"},
               {"OBJECTIVE_2", u"Third"},
               {"OBJECTIVE_3", u"Fourth"},
               {"MAINSS_SCENARIO1_TITLE", u"One"},
               {"MAINSS_SCENARIO2_DESC", u"Two"},
               {"MAINSS_SANDBOX3_TITLE", u"Sand three"},
               {"MAINSS_SANDBOX4_DESC", u"Sand four"},
               {"MAINSS_SCENARIO_COMPLETE", u"Done"},
               {"MAINSS_SCENARIO_ALWAYS", u"Always"},
               {"MAINSS_SCENARIO_NOTCOMPLETED", u"Open"},
               {"FP_SUMMARY_FERRY", u"Ferry"},
               {"FP_SUMMARY_BUS", u"Bus"},
               {"FP_NEXT_FERRY", u"Next ferry"},
               {"FP_SCHEDULE_BUS", u"Bus times"},
               {"ISLAND_0", u"Isle"},
               {"ISLAND_3", u"Warm"},
               {"SCRIPT_KEY", u"Script %d text"},
               {"MESSAGE_KEY", u"Message"},
               {"OB_HEAD_HAPPY", u"Happiness"}};
    return e;
}

TEST(VariableTable, AgreesWithThePythonCopy) {
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < gui_variable::GuiVariableNameCount(); ++i) {
        names.emplace_back(gui_variable::GuiVariableName(i));
    }
    // Names beyond the listing: the prefix with a leading space, with no digits and with a number
    // too large for 32 bits, then names that the shown object may or may not answer. Together with
    // the 100 listed names this makes 106 rows for each environment, or 3816 for 36 environments.
    for (const char* extra : {"SCENARIO_OBJ_ 2", "SCENARIO_OBJ_x", "SCENARIO_OBJ_99999999999", "GAUGE",
                              "playermoney", "NOPE"}) {
        names.emplace_back(extra);
    }
    std::string cases;
    std::vector<std::string> answers;
    // Every environment varies each value in turn; the sanitizer run keeps the first 12.
    const auto count = static_cast<std::int32_t>(tdm::test::ScaledCount(36, 12));
    for (std::int32_t i = 0; i < count; ++i) {
        const FakeVariableEnv model = ModelEnv(i);
        const std::string described = Describe(model);
        for (const std::string& name : names) {
            // The environment is built anew for each name because a lookup may change it. The
            // description above comes from a separate copy that no lookup has touched.
            FakeVariableEnv env = ModelEnv(i);
            GuiVariableText result;
            const bool found = LookupGuiVariable(name, env, kDefault, result);
            // Cases and answers grow in step, one line and one entry for each lookup, so a row can
            // be matched by its position. Adding to one without the other would shift every later
            // comparison.
            cases += Hex(name) + described + "\n";
            answers.push_back(Hex(result.text) + "|" + std::to_string(result.colour) + "|" +
                              std::to_string(result.indent) + "|" + (result.blank ? "1" : "0") + "|" +
                              (result.unresolved ? "1" : "0") + "|" + (found ? "1" : "0"));
        }
    }
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_VARIABLE_MODELS, "rows"}, cases, answers, "variable row");
}

// ---- the painters

std::string PaintLive(const std::string& name, FakeImageEnv& env, RecordingImageCanvas& canvas,
                      std::int32_t* result = nullptr) {
    // The rectangle is left 10, top 20, right 130, bottom 60, so 120 wide and 40 high. The
    // positions and part widths expected in the painter tests follow from these numbers.
    const ImageRequest request{name, 10, 20, 130, 60, nullptr};
    const std::int32_t r = gui_variable_image::PaintLiveImage(request, env, canvas);
    if (result != nullptr) {
        *result = r;
    }
    return canvas.Joined();
}

// The five directions a star painter chose.
std::string StarStates(const RecordingImageCanvas& canvas) {
    // Gathers the number after each "direction " in drawing order; the prefix is 10 characters
    // long. One digit per star results, so "22221" means four stars at the highest step and a last
    // one at the middle step.
    std::string states;
    for (const std::string& call : canvas.calls) {
        if (call.starts_with("direction ")) {
            states += call.substr(10);
        }
    }
    return states;
}

TEST(ImagePainters, CoarseAndFineStars) {
    struct Case {
        const char* name;
        std::int32_t rating;
        float intensity;
        const char* states;
    };
    // For the coarse stars each full 10 points raise one star by one step, and a star holds two:
    // 95 gives nine steps, 22221, while 9 gives none. A negative rating paints all stars full. The
    // fine stars round tenths up, so 0.01 already gives one step and 0.11 two, but exactly 0 draws
    // no stars at all.
    const Case cases[] = {
        {"STAR_RATING_SMALL", 9, 0, "00000"},   {"STAR_RATING_SMALL", 10, 0, "10000"},
        {"STAR_RATING_SMALL", 20, 0, "20000"},  {"STAR_RATING_SMALL", 95, 0, "22221"},
        {"STAR_RATING_SMALL", 100, 0, "22222"}, {"STAR_RATING_SMALL", -5, 0, "22222"},
        {"BI_MALE_APPEAL_STARS", 0, 0.01f, "10000"}, {"BI_MALE_APPEAL_STARS", 0, 0.11f, "20000"},
        {"BI_MALE_APPEAL_STARS", 0, 1.0f, "22222"},  {"BI_MALE_APPEAL_STARS", 0, 0.0f, ""},
    };
    for (const Case& c : cases) {
        FakeImageEnv env;
        env.rating = c.rating;
        env.dialog_object = FakeImageEnv::Key(50);
        env.dialog_intensity = {c.intensity, 0.0f};
        RecordingImageCanvas canvas;
        canvas.metrics = {{"UI3_STARS", {3, 12, 11}}, {"UI3_bi_stars", {3, 12, 11}}};
        PaintLive(c.name, env, canvas);
        EXPECT_EQ(StarStates(canvas), c.states) << c.name << " " << c.rating << " " << c.intensity;
    }
    FakeImageEnv env;
    env.rating = 100;
    RecordingImageCanvas two;
    // The first number of the metrics is the count of directions. With only two of them a full
    // star is direction 1 and not 2. Each star is placed one sprite width further right: 10, 22,
    // 34, 46, 58.
    two.metrics = {{"UI3_BAR_STARS", {2, 12, 11}}};
    EXPECT_EQ(PaintLive("STAR_RATING_UI3", env, two),
              "select UI3_BAR_STARS 1 0; direction 1; at 10 20 0; direction 1; at 22 20 0; direction 1; at 34 20 0; "
              "direction 1; at 46 20 0; direction 1; at 58 20 0; release");
}

TEST(ImagePainters, OutputBarAndScreenWidth) {
    // With no maximum power there is no share to work out, so nothing is drawn, not even the
    // sprite selection. With 50 of 100 the bar shows half of its 120 pixels, which is the part
    // width of 60.
    FakeImageEnv env;
    RecordingImageCanvas none;
    EXPECT_EQ(PaintLive("POWER_OUTPUT", env, none), "");
    env.max_power = 100.0f;
    env.current_power = 50.0f;
    RecordingImageCanvas wide;
    wide.metrics = {{"UI3_POWERBAR", {3, 120, 9}}};
    EXPECT_EQ(PaintLive("POWER_OUTPUT", env, wide),
              "select UI3_POWERBAR 1 1; direction 2; part 10 20 0 0 60 9 0; release");
    // One pixel under 800 changes to the UI2 sprite. Only the first call is checked, because this
    // canvas was given no metrics for that sprite.
    env.screen_width = 799;
    RecordingImageCanvas narrow;
    PaintLive("POWER_OUTPUT", env, narrow);
    EXPECT_EQ(narrow.calls.front(), "select UI2_POWERBAR 1 1");
}

TEST(ImagePainters, UseBarBlinksWhileUseExceedsOutput) {
    FakeImageEnv env;
    env.max_power = 100.0f;
    env.current_power = 50.0f;
    env.power_use = 80.0f;
    // Hidden first, then shown and hidden in turn every 0.75 of game time.
    const float times[] = {0.0f, 0.5f, 0.76f, 1.0f, 1.52f, 2.3f};
    const bool shown[] = {false, false, true, true, false, true};
    // The environment must live through the whole loop, since the blink state is kept in it
    // between paints; only the canvas is new each time. The changes fall at 0.76, 1.52 and 2.3,
    // just past 0.75, 1.5 and 2.25. When shown, the bar is 80 of 100 of 120 pixels, which is 96.
    for (std::size_t i = 0; i < std::size(times); ++i) {
        env.game_time = times[i];
        RecordingImageCanvas canvas;
        canvas.metrics = {{"UI3_POWERBAR", {2, 120, 9}}};
        const std::string calls = PaintLive("POWER_USE", env, canvas);
        EXPECT_EQ(calls.find("part") != std::string::npos, shown[i]) << times[i] << ": " << calls;
        if (shown[i]) {
            EXPECT_NE(calls.find("direction 1; part 10 20 0 0 96 9 0"), std::string::npos) << calls;
        }
    }
    // Once use drops below the output of 50, the bar is drawn at 12 pixels and the blink state is
    // put back to not blinking and shown, whatever phase the blinking had reached.
    env.power_use = 10.0f;
    RecordingImageCanvas steady;
    steady.metrics = {{"UI3_POWERBAR", {2, 120, 9}}};
    EXPECT_NE(PaintLive("POWER_USE", env, steady).find("part 10 20 0 0 12 9 0"), std::string::npos);
    EXPECT_EQ(env.blink.blinking, 0);
    EXPECT_EQ(env.blink.shown, 1);
}

TEST(ImagePainters, SmileysPipsAndObjects) {
    struct Case {
        float happiness;
        const char* frame;
    };
    // The happiness range is spread over frames 0 to 4, and the top value 1.0 must stay on frame 4
    // rather than run one past the last.
    for (const Case c : {Case{1.0f, "frame 4"}, Case{0.39f, "frame 1"}, Case{0.0f, "frame 0"}}) {
        FakeImageEnv env;
        env.dialog_object = FakeImageEnv::Key(3);
        env.guest_happiness = c.happiness;
        RecordingImageCanvas canvas;
        EXPECT_EQ(PaintLive("GUEST_SMILEY", env, canvas),
                  std::string("select UI3_gp_smile 1 1; mode 3; ") + c.frame + "; at 10 20 0; release");
    }
    FakeImageEnv env;
    RecordingImageCanvas nobody;
    std::int32_t result = 0;
    // With no object shown the painter draws nothing and says so through its result, which lets
    // the caller tell this case from a picture that was handled but has nothing to draw.
    EXPECT_EQ(PaintLive("STAFF_BROWSER_SMILEY", env, nobody, &result), "");
    EXPECT_EQ(result, gui_variable_image::kPainterNoObject);
    struct Pips {
        float volume;
        int lit;
    };
    // Volume is cut to tenths: 0.55 lights 5 pips and 0.01 none, and NaN counts as silence. All
    // ten pips are drawn every time, and only the lit ones use frame 1, so the two counts are
    // taken separately.
    for (const Pips p : {Pips{0.55f, 5}, Pips{0.01f, 0}, Pips{0.0f, 0}, Pips{1.0f, 10},
                         Pips{std::numeric_limits<float>::quiet_NaN(), 0}}) {
        env.volume = p.volume;
        RecordingImageCanvas canvas;
        PaintLive("MP3_VOL_PIPS", env, canvas);
        int lit = 0;
        int pips = 0;
        for (const std::string& call : canvas.calls) {
            lit += call == "frame 1" ? 1 : 0;
            pips += call.starts_with("at 10 ") ? 1 : 0;
        }
        EXPECT_EQ(lit, p.lit) << p.volume;
        EXPECT_EQ(pips, 10);
        EXPECT_EQ(canvas.calls[3], "at 10 48 0");  // the lowest pip: bottom - 12
    }
}

TEST(ImagePainters, StillPictures) {
    FakeImageEnv env;
    const ImageRequest request{"SANDBOX_TITLE", 5, 6, 100, 30, nullptr};
    struct Case {
        bool sandbox;
        std::int32_t language;
        const char* calls;
    };
    // Outside sandbox the painter still reports the picture as handled, although it draws nothing.
    // Language 3 has its own label sprite, while 0 and 6 use the one without a suffix.
    for (const Case c : {Case{false, 1, ""}, Case{true, 0, "select ui3_fe_sandboxlabel 1 1; at 5 6 65535; release"},
                         Case{true, 3, "select ui3_fe_sandboxlabel_g 1 1; at 5 6 65535; release"},
                         Case{true, 6, "select ui3_fe_sandboxlabel 1 1; at 5 6 65535; release"}}) {
        env.sandbox = c.sandbox;
        env.language = c.language;
        RecordingImageCanvas canvas;
        EXPECT_EQ(gui_variable_image::PaintStillImage(request, env, canvas), gui_variable_image::kPainterHandled);
        EXPECT_EQ(canvas.Joined(), c.calls);
    }
    // The icon number counts from zero, so with three objectives OBJ_ICON_3 lies past the end and
    // draws nothing, while OBJ_ICON_2 is the last. Its x of 55 is the left edge 5 plus the heading
    // width 40 plus a gap of 10.
    env.objective_count = 3;
    env.objective_status = 3;
    env.heading_width = 40;
    RecordingImageCanvas third;
    gui_variable_image::PaintStillImage({"OBJ_ICON_3", 5, 6, 100, 30, nullptr}, env, third);
    EXPECT_EQ(third.Joined(), "");
    RecordingImageCanvas second;
    gui_variable_image::PaintStillImage({"OBJ_ICON_2", 5, 6, 100, 30, nullptr}, env, second);
    EXPECT_EQ(second.Joined(), "select UI3_obj_checks 0 1; mode 3; at 55 6 65535; release");
    RecordingImageCanvas repeat;
    gui_variable_image::PaintStillImage({"UI3_PANEL_REPEAT", 0, 6, 100, 30, nullptr}, env, repeat);
    // The filler is 32 wide and is repeated from 0. The last piece does not start at 96, where it
    // would run over the edge, but at 100 - 32 = 68, so it ends flush and overlaps the one before
    // it.
    EXPECT_EQ(repeat.Joined(), "select UI3_Bar_Filler 1 1; at 0 6 65535; at 32 6 65535; at 64 6 65535; at 68 6 65535; "
                               "release");
    env.class_id = 9;
    env.female_staff = true;
    env.dialog_object = FakeImageEnv::Key(1);
    RecordingImageCanvas photo;
    gui_variable_image::PaintStillImage({"STAFF_PHOTO", 5, 6, 100, 30, nullptr}, env, photo);
    EXPECT_EQ(photo.Joined(), "select ui3_st_ph_rep_f 0 1; at 5 6 65535; release");
    // A result of 0 means that the name belongs to the other painter. The two checks ask each
    // painter for a name of its counterpart.
    EXPECT_EQ(gui_variable_image::PaintStillImage({"STAR_RATING_UI3", 0, 0, 0, 0, nullptr}, env, photo), 0);
    EXPECT_EQ(gui_variable_image::PaintLiveImage({"STAFF_PHOTO", 0, 0, 0, 0, nullptr}, env, photo), 0);
}

TEST(ImagePainters, NameListingsBelongToOnePainterEach) {
    ASSERT_EQ(gui_variable_image::LiveImageNameCount(), 27);
    ASSERT_EQ(gui_variable_image::StillImageNameCount(), 16);
    // An object and events are set up before the loops, so that the painters which depend on them
    // have something to work with. Each listed name must be claimed by exactly one painter, so
    // adding a name to both lists, or listing one that no painter handles, fails here.
    FakeImageEnv env;
    env.dialog_object = FakeImageEnv::Key(1);
    env.has_events = true;
    for (std::int32_t i = 0; i < 27; ++i) {
        RecordingImageCanvas canvas;
        const ImageRequest request{gui_variable_image::LiveImageName(i), 0, 0, 64, 64, nullptr};
        EXPECT_NE(gui_variable_image::PaintLiveImage(request, env, canvas), 0) << request.name;
        EXPECT_EQ(gui_variable_image::PaintStillImage(request, env, canvas), 0) << request.name;
    }
    for (std::int32_t i = 0; i < 16; ++i) {
        RecordingImageCanvas canvas;
        const ImageRequest request{gui_variable_image::StillImageName(i), 0, 0, 64, 64, nullptr};
        EXPECT_NE(gui_variable_image::PaintStillImage(request, env, canvas), 0) << request.name;
        EXPECT_EQ(gui_variable_image::PaintLiveImage(request, env, canvas), 0) << request.name;
    }
}

// ---- the painters against their python3 copy (painter_models.py)

std::string DescribeImageEnv(const FakeImageEnv& e) {
    std::string d;
    auto add = [&](const char* key, const std::string& value) { d += std::string("\t") + key + "=" + value; };
    auto pairs = [](const std::vector<std::array<float, 2>>& list) {
        std::string all;
        for (const auto& pair : list) {
            all += (all.empty() ? "" : ",") + Float(pair[0]) + "/" + Float(pair[1]);
        }
        return all;
    };
    add("rating", std::to_string(e.rating));
    add("attractiveness", Float(e.attractiveness));
    add("beauty", Float(e.beauty));
    add("safety", Float(e.safety));
    add("power_use", Float(e.power_use));
    add("max_power", Float(e.max_power));
    add("current_power", Float(e.current_power));
    add("game_time", Float(e.game_time));
    add("screen_width", std::to_string(e.screen_width));
    add("volume", Float(e.volume));
    // The blink state is written as it is before painting, because the use bar decides from it and
    // from the game time whether to show or hide.
    add("blink", std::to_string(e.blink.blinking) + "/" + Float(e.blink.next_toggle) + "/" +
                     std::to_string(e.blink.shown));
    add("dialog", e.dialog_object != nullptr ? "1" : "0");
    add("guest_happiness", Float(e.guest_happiness));
    add("staff_happiness", Float(e.staff_happiness));
    add("output_of", std::to_string(e.output_of));
    add("needs_repair", e.needs_repair ? "1" : "0");
    add("buildings", pairs(e.buildings));
    add("has_events", e.has_events ? "1" : "0");
    add("event_male", Float(e.event_male));
    add("event_female", Float(e.event_female));
    add("load_slot", std::to_string(e.load_slot));
    add("scenario", std::to_string(e.scenario));
    add("building_icon", std::to_string(e.building_icon));
    add("scenery_icon", std::to_string(e.scenery_icon));
    add("scenery_rating", Float(e.scenery_rating));
    add("commodities", pairs(e.commodities));
    add("objective_count", std::to_string(e.objective_count));
    add("objective_status", std::to_string(e.objective_status));
    add("heading_width", std::to_string(e.heading_width));
    add("class_id", std::to_string(e.class_id));
    add("female_staff", e.female_staff ? "1" : "0");
    add("guest_type", Hex(e.guest_type));
    add("sandbox", e.sandbox ? "1" : "0");
    add("language", std::to_string(e.language));
    // Only the names are written, without their flags. Each entry therefore counts as finished for
    // the model, and ModelImageEnv must add entries only with the value true.
    std::string finished;
    for (const auto& [name, on] : e.finished) {
        finished += (finished.empty() ? "" : ",") + Hex(name);
    }
    add("finished", finished);
    add("dialog_intensity", Float(e.dialog_intensity[0]) + "/" + Float(e.dialog_intensity[1]));
    return d;
}

FakeImageEnv ModelImageEnv(std::int32_t i) {
    FakeImageEnv e;
    // Ratings are placed on both sides of the star steps, such as 9 and 10 or 19 and 20, and also
    // just outside the range of 0 to 100.
    const std::int32_t ratings[] = {-5, 0, 9, 10, 19, 20, 55, 95, 100, 101};
    e.rating = ratings[i % 10];
    // Eleven values, among them NaN, a negative and one above 1. The fields below read this list
    // with different offsets, so one environment holds a mix, and any 11 environments in a row
    // take each of these fields through all values. That is why even a run of 12 is enough to
    // cover them.
    const float fractions[] = {0.0f, 0.01f, 0.099f, 0.1f, 0.55f, 0.95f, 1.0f, -0.2f,
                               std::numeric_limits<float>::quiet_NaN(), 2.5f, 0.39f};
    e.attractiveness = fractions[i % 11];
    e.beauty = fractions[(i + 3) % 11];
    e.safety = fractions[(i + 5) % 11];
    // Maximum and current power become 0 at different intervals, so a bar is painted with no
    // scale, with no output and, now and then, with other mixtures of the two.
    e.max_power = i % 6 == 0 ? 0.0f : 100.0f;
    e.current_power = i % 7 == 3 ? 0.0f : 50.0f + static_cast<float>(i % 5);
    e.power_use = i % 3 == 0 ? 80.0f : 10.0f * static_cast<float>(i % 4);
    e.game_time = 0.4f * static_cast<float>(i);
    e.screen_width = i % 2 == 0 ? 799 : 1024;
    e.volume = fractions[(i + 1) % 11];
    // The blink state starts at many points of its cycle, not only at rest: the flag, the next
    // change and the shown state repeat after 4, 9 and 3 environments, while the game time keeps
    // rising by 0.4.
    e.blink.blinking = static_cast<std::uint8_t>(i % 4 == 1);
    e.blink.next_toggle = 0.3f * static_cast<float>(i % 9);
    e.blink.shown = static_cast<std::uint8_t>(i % 3 == 1);
    e.dialog_object = i % 5 == 4 ? nullptr : FakeImageEnv::Key(77);
    e.guest_happiness = fractions[(i + 2) % 11];
    e.staff_happiness = fractions[(i + 7) % 11];
    e.output_of = i % 3;
    e.needs_repair = i % 2 == 1;
    for (std::int32_t b = 0; b < i % 4; ++b) {
        e.buildings.push_back({fractions[(i + b) % 11], fractions[(i + 2 * b + 1) % 11]});
    }
    e.has_events = i % 3 != 2;
    e.event_male = fractions[(i + 4) % 11];
    e.event_female = fractions[(i + 6) % 11];
    e.load_slot = i % 4 == 0 ? -1 : i % 4;
    e.scenario = i % 5;
    e.building_icon = i;
    e.scenery_icon = 2 * i;
    e.scenery_rating = fractions[(i + 8) % 11];
    for (std::int32_t c = 0; c < i % 3; ++c) {
        e.commodities.push_back({fractions[(i + c) % 11], fractions[(i + c + 4) % 11]});
    }
    e.objective_count = i % 5;
    e.objective_status = i % 4;
    e.heading_width = 37;
    const std::int32_t classes[] = {7, 8, 9, 10, 11, 12, 3};
    e.class_id = classes[i % 7];
    e.female_staff = i % 2 == 0;
    const char* types[] = {"fit_bloke", "GAIL", "shaz", "guest_00"};
    e.guest_type = types[i % 4];
    e.sandbox = i % 3 != 0;
    e.language = i % 8;
    if (i % 2 == 0) {
        e.finished = {{"WATERCLN", true}, {"CLUB2", true}};
    } else {
        e.finished = {{"GENSTORE", true}};
    }
    e.dialog_intensity = {fractions[(i + 9) % 11], fractions[(i + 10) % 11]};
    return e;
}

void FillModelMetrics(RecordingImageCanvas& canvas) {
    for (const char* name :
         {"UI3_BAR_STARS", "UI2_BAR_STARS", "UI3_STARS", "UI2_POWERBAR", "UI3_POWERBAR", "UI3_ob_listsmiles",
          "UI3_gp_smile", "UI3_bi_stars", "ui3_fe_is_pics_small", "ui3_progress_i_tick", "UI3_Bar_Filler",
          "ui3_fe_is_pics_large", "ui3_gp_guests", "ui3_fe_sandboxlabel", "ui3_fe_sandboxlabel_f",
          "ui3_fe_sandboxlabel_i", "ui3_fe_sandboxlabel_g", "ui3_fe_sandboxlabel_s", "ui3_fe_sandboxlabel_p"}) {
        // The sizes are worked out from the length of the name alone. UI3_STARS has 9 characters
        // and so gets 4 directions, 19 wide and 7 high. The case lines carry no sizes, so the
        // model has to apply the same rule, and a change here needs the same change there.
        const auto n = static_cast<std::int32_t>(std::strlen(name));
        canvas.metrics[name] = {3 + n % 2, 10 + n, 5 + n % 7};
    }
    // A kind may give a name that is already in the list above. That does no harm, since the same
    // name always leads to the same sizes.
    for (std::int32_t kind = 0; kind < 17; ++kind) {
        const std::string_view name = gui_variable_image::SpriteNameOfKind(kind);
        const auto n = static_cast<std::int32_t>(name.size());
        canvas.metrics[std::string(name)] = {3 + n % 2, 10 + n, 5 + n % 7};
    }
}

TEST(ImagePainters, AgreeWithThePythonCopy) {
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < gui_variable_image::LiveImageNameCount(); ++i) {
        names.emplace_back(gui_variable_image::LiveImageName(i));
    }
    for (std::int32_t i = 0; i < gui_variable_image::StillImageNameCount(); ++i) {
        names.emplace_back(gui_variable_image::StillImageName(i));
    }
    // Names at the edges of the number parsing and of the case rule: negative, without digits, too
    // large for 32 bits and with a leading space. With the 43 listed names this makes 51, each
    // painted by both painters, so 102 rows for each environment.
    for (const char* extra : {"EVENT_MALE_APPEAL_5", "EVENT_FEMALE_APPEAL_-1", "EVENT_MALE_APPEAL_x", "OBJ_ICON_x",
                              "OBJ_ICON_99999999999", "OBJ_ICON_ 2", "OBJ_ICON_-1", "star_rating_ui3"}) {
        names.emplace_back(extra);
    }
    std::string cases;
    std::vector<std::string> answers;
    const std::int32_t rects[][4] = {{10, 20, 130, 60}, {0, 0, 0, 0}, {5, 7, 200, 90}};
    const auto count = static_cast<std::int32_t>(tdm::test::ScaledCount(44, 12));
    for (std::int32_t i = 0; i < count; ++i) {
        for (const std::string& name : names) {
            // Each name goes to both painters, so the refusals are compared with the model as well
            // as the pictures.
            for (const bool live : {true, false}) {
                const auto& r = rects[static_cast<std::size_t>(i % 3)];
                // The painters can change the blink state, so each call gets its own environment,
                // and the description is taken before painting. Taken afterwards, it would give
                // the model the end state as its start.
                FakeImageEnv env = ModelImageEnv(i);
                cases += std::string(live ? "live" : "still") + "\t" + Hex(name) + "\t" + std::to_string(r[0]) + "," +
                         std::to_string(r[1]) + "," + std::to_string(r[2]) + "," + std::to_string(r[3]) +
                         DescribeImageEnv(env) + "\n";
                RecordingImageCanvas canvas;
                FillModelMetrics(canvas);
                const ImageRequest request{name, r[0], r[1], r[2], r[3], nullptr};
                const std::int32_t result = live ? gui_variable_image::PaintLiveImage(request, env, canvas)
                                                 : gui_variable_image::PaintStillImage(request, env, canvas);
                char toggle[64];
                // Nine significant digits are enough to tell any two floats apart, so a wrong time
                // for the next change cannot be hidden by rounding.
                std::snprintf(toggle, sizeof toggle, "%.9g", static_cast<double>(env.blink.next_toggle));
                answers.push_back(std::to_string(result) + "|" + canvas.Joined() + "|" +
                                  std::to_string(env.blink.blinking) + " " + toggle + " " +
                                  std::to_string(env.blink.shown));
            }
        }
    }
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_PAINTER_MODELS, "paint"}, cases, answers, "painter");
}

TEST(CameraFrame, CornersEdgesAndPieces) {
    const auto metrics = [](std::string_view name) -> gui_canvas::SpriteMetrics {
        // The corner names are tested first, so a name that contains "upper" or "low" and also
        // ends in "_left" or "_right" gets the corner size of 40 by 30 and not that of an edge.
        if (name.find("upper") != std::string_view::npos || name.find("low") != std::string_view::npos) {
            return {1, 40, 30};
        }
        if (name.ends_with("_top") || name.ends_with("_bottom")) {
            return {1, 100, 10};
        }
        if (name.ends_with("_left") || name.ends_with("_right")) {
            return {1, 10, 100};
        }
        return {1, 200, 50};
    };
    gui_canvas::RecordingCanvas narrow(metrics);
    gui_variable_image::DrawCameraFrame(narrow, 640, 480, 2.5f);
    // The canvas also records the creation of sprites, which is no drawing. Leaving those calls
    // out gives exactly four draws at 640 wide.
    std::int32_t drawn = 0;
    for (const auto& call : narrow.Calls()) {
        drawn += call.kind != gui_canvas::RecordedCanvasKind::kCreate ? 1 : 0;
    }
    EXPECT_EQ(drawn, 4);
    gui_canvas::RecordingCanvas mid(metrics);
    gui_variable_image::DrawCameraFrame(mid, 1024, 768, 2.5f);
    bool b_edges = false;
    bool strip = false;
    std::int32_t top_pieces = 0;
    std::int32_t left_pieces = 0;
    for (const auto& call : mid.Calls()) {
        b_edges = b_edges || call.name == "ui3_cam_b_top";
        if (call.name == "ui3_cam_b_filmstrip" && call.kind == gui_canvas::RecordedCanvasKind::kClipped) {
            // Assigned and not combined with the earlier value, so if several clipped filmstrip
            // calls came, the last one would decide. The expected y is 768 - 70 = 698.
            strip = call.x == 463 && call.y == 768 - 70;
        }
        if (call.kind == gui_canvas::RecordedCanvasKind::kDraw && call.name == "ui3_cam_b_top") {
            // Rightward pieces: the sprite's left columns, full height.
            EXPECT_EQ(call.rect[0], 0);
            EXPECT_EQ(call.rect[1], 0);
            EXPECT_EQ(call.rect[3], 10);
            ++top_pieces;
        }
        if (call.kind == gui_canvas::RecordedCanvasKind::kDraw && call.name == "ui3_cam_b_left") {
            // Downward pieces: rows 18 to 82 of a sprite 100 rows high.
            EXPECT_EQ(call.rect[1], 18);
            EXPECT_LE(call.rect[3], 64);
            ++left_pieces;
        }
    }
    EXPECT_TRUE(b_edges);
    EXPECT_TRUE(strip);
    // The span is 844 pixels, which holds 13 whole steps of 64 with 12 left over, hence 14 pieces.
    // The left edge spans 608 pixels, 9 steps with 32 left over, hence 10. The ends, 984 and 738,
    // are the frame size less one corner sprite, 1024 - 40 and 768 - 30.
    EXPECT_EQ(top_pieces, 14);   // from 140 to 984 in steps of 64
    EXPECT_EQ(left_pieces, 10);  // from 130 to 738
}

TEST(CameraFrame, PhotoCapacityAndDrops) {
    EXPECT_EQ(gui_variable_image::PhotoCapacity(640), 6);
    EXPECT_EQ(gui_variable_image::PhotoCapacity(800), 8);
    EXPECT_EQ(gui_variable_image::PhotoCapacity(1024), 11);
    EXPECT_EQ(gui_variable_image::PhotoCapacity(1280), 15);
    // The number to drop leaves room for one more photo: count - capacity + 1, and never below 0.
    // So a full strip of 11 drops one, 10 of 11 drops none, and 14 of 11 drops four.
    EXPECT_EQ(gui_variable_image::PhotosToDrop(11, 11), 1);
    EXPECT_EQ(gui_variable_image::PhotosToDrop(10, 11), 0);
    EXPECT_EQ(gui_variable_image::PhotosToDrop(14, 11), 4);
    EXPECT_EQ(gui_variable_image::CameraCommentKey(36), "CAMERA_COMMENT_1");
}

// ---- the widgets

TEST(VariableWidgets, FontWithoutLayoutCountsUndefined) {
    fakes::FakeGuiHost host;
    GuiVariable variable({0, 0, 100, 20}, "PlayerMoney", 12, 0, 0);
    EXPECT_EQ(variable.kind, kKindVariable);
    // The reading is taken just before the refreshes because the counter belongs to the whole
    // process. Each refresh counts once more; the widget does not stop after the first.
    const auto before = Count(kCounterGuiVariableUndefined);
    variable.Refresh();
    variable.Refresh();
    EXPECT_EQ(Count(kCounterGuiVariableUndefined), before + 2);
}

TEST(VariableWidgets, ImageInvalidatedWhenShownAndUndefinedWithoutObject) {
    fakes::FakeGuiHost host;
    GuiVariableImage image({0, 0, 50, 50}, "GUEST_PHOTO");
    EXPECT_EQ(image.kind, kKindVariableImage);
    const auto before = Count(kCounterGuiVariableImageUndefined);
    image.Draw();
    EXPECT_FALSE(image.dirty);
    // The second draw adds nothing, because the first one cleared dirty even though its picture
    // was undefined. Hiding and showing again sets dirty, and only then does the next draw ask the
    // painter and count again.
    image.Draw();
    EXPECT_EQ(Count(kCounterGuiVariableImageUndefined), before + 1);
    image.SetVisible(false);
    image.SetVisible(true);
    EXPECT_TRUE(image.dirty);
    image.Draw();
    EXPECT_EQ(Count(kCounterGuiVariableImageUndefined), before + 2);
}

TEST(VariableWidgets, KeywordsBuildTheWidgetsAndTheTextFollowsTheLookup) {
    test::ScreenWorld world;
    test::VariableObject gauge;
    world.host.owner = &gauge;
    GuiScriptState state;
    state.manager = &world.host;
    // Two fonts are declared so that index 1 is the second, which sets it apart from a default of
    // 0. The numbers after the name are font, colour and alignment flags, with an optional tooltip
    // key. The TGA line at the end shows that reading goes on properly after these keywords.
    ParseScript(state,
                "Font(guisans)\r\nFont(guisans)\r\n"
                "Variable(10,20,110,40,GAUGE,1,255,3)\r\nVariable(30,20,130,40,GAUGE,1,65280,0,TIP_V)\r\n"
                "VariableImage(5,5,50,50,GUEST_SMILEY,TIP_X)\r\nTGA(1,1,2,2,after)\r\n");
    ASSERT_EQ(state.widgets.size(), 4u);
    auto* right = dynamic_cast<GuiVariable*>(state.widgets[0].get());
    auto* kept = dynamic_cast<GuiVariable*>(state.widgets[1].get());
    auto* smiley = dynamic_cast<GuiVariableImage*>(state.widgets[2].get());
    ASSERT_NE(right, nullptr);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(smiley, nullptr);
    EXPECT_EQ(right->name, "GAUGE");
    EXPECT_EQ(right->font, 1);
    EXPECT_EQ(right->colour, 255);
    EXPECT_EQ(right->alignFlags, 3);
    EXPECT_EQ(kept->tooltipKey.value_or(""), "TIP_V");
    EXPECT_EQ(smiley->name, "GUEST_SMILEY");
    EXPECT_EQ(smiley->tooltipKey.value_or(""), "TIP_X");
    EXPECT_EQ(smiley->boundObject, nullptr);

    // Both variables use font 1 and so share this one layout. Each refresh writes its own colour
    // and box into it, which is why the values are checked straight after each call.
    TextLayout* layout = world.host.fonts.LayoutAt(1);
    ASSERT_NE(layout, nullptr);
    layout->SetAlign(2);
    right->Refresh();
    EXPECT_EQ(layout->alignment(), 1);  // flag 1 wins over flag 2
    EXPECT_EQ(layout->colour(), 255u);
    EXPECT_EQ(layout->box_left(), 10);
    EXPECT_EQ(layout->box_width(), 100);
    EXPECT_FALSE(layout->two_tone());
    ASSERT_FALSE(gauge.asked.empty());
    EXPECT_EQ(gauge.asked.back(), "GAUGE");
    // The alignment has to be set again, because the refresh of the other widget left it at 1.
    // Without this, the check below could not show that a widget with no flags leaves it alone.
    layout->SetAlign(2);
    kept->Refresh();
    EXPECT_EQ(layout->alignment(), 2);  // no flag: the layout keeps its alignment
    EXPECT_EQ(layout->colour(), 65280u);
    EXPECT_EQ(layout->box_left(), 30);

    const auto undefined = Count(kCounterGuiVariableUndefined);
    world.host.owner = nullptr;
    kept->Refresh();
    EXPECT_EQ(Count(kCounterGuiVariableUndefined), undefined);  // nothing asked, nothing counted
}

// A variable widget keeps its last formatted text: an unchanged value shows
// the same text again, a changed one (the version, then a bit of the real)
// its new text at the next refresh, with the name's row looked up again
// when the name changes.
TEST(VariableWidgets, TheTextFollowsEachChangeFromRefreshToRefresh) {
    // The hook takes a plain function without captures, so the texts need a static place. A local
    // struct cannot have static data members, hence the static variable inside a function.
    struct Seen {
        static void Outer(const void*, std::int32_t, std::int32_t, std::u16string_view text) {
            Texts().emplace_back(text);
        }
        static std::vector<std::u16string>& Texts() {
            static std::vector<std::u16string> all;
            return all;
        }
    };
    test::ScreenWorld world;
    fakes::FakeGuiGameCore core;
    world.host.core = &core;
    GuiScriptState state;
    state.manager = &world.host;
    ParseScript(state, "Font(guisans)\r\nFont(guisans)\r\nVariable(10,20,210,40,MAIN_VERSION,1,255,2)\r\n");
    auto* version = dynamic_cast<GuiVariable*>(state.widgets.at(0).get());
    ASSERT_NE(version, nullptr);
    const foundation::TextDrawHooks hooks{&Seen::Outer, nullptr};
    // The hooks belong to the whole process and are held by pointer, while this set lives on the
    // stack. The earlier pointer has to be put back before the function ends, or later drawing
    // would call through an object that is gone.
    const foundation::TextDrawHooks* saved = foundation::GetTextDrawHooks();
    foundation::SetTextDrawHooks(&hooks);
    Seen::Texts().clear();
    version->Refresh();
    version->Refresh();
    core.version = 2.5f;
    version->Refresh();
    // The next float after 2.5 prints the same, so the expected text repeats. The value has still
    // changed, which means the kept text must be made again rather than shown from before.
    core.version = std::nextafter(2.5f, 3.0f);  // formats alike; another value all the same
    version->Refresh();
    core.version = 0.0f;
    version->Refresh();
    // 0.0f and -0.0f compare equal, so a test for change with == would keep "Version 0.0". Only a
    // comparison of the bits notices the sign.
    core.version = -0.0f;  // equal to 0 but shown with its sign
    version->Refresh();
    version->name = "LITTER_COUNT_NOFORMAT";
    version->Refresh();
    foundation::SetTextDrawHooks(saved);
    // core was declared after world and is destroyed before it, so the pointer is cleared while
    // both still exist.
    world.host.core = nullptr;
    // Seven refreshes give seven entries: the hook sees a draw on each refresh, including those
    // where the text was reused.
    EXPECT_EQ(Seen::Texts(), (std::vector<std::u16string>{u"Version 1.1", u"Version 1.1", u"Version 2.5",
                                                           u"Version 2.5", u"Version 0.0", u"Version -0.0",
                                                           u"0"}));
}

// The filter heading follows the browser's filter kind in the game context.
TEST(VariableWidgets, FilterHeadingFollowsTheBrowsersKind) {
    test::ScreenWorld world;
    ASSERT_TRUE(content::GuiContent::Process().Load(test::GuiGame()));
    const auto headings = content::GuiContent::Process().GetHeadings();
    ASSERT_FALSE(headings.empty());
    // The filter kind lives in the context shared by the process, so it is kept here and put back
    // at the end for the tests that follow.
    const std::int32_t saved = game::GameContext::Get().browserFilterKind;
    for (const content::HeadingRow& row : headings) {
        game::GameContext::Get().browserFilterKind = row.filter_kind;
        gui::GameEnv env;
        // Each heading row is checked at two levels: the environment must return the row's text
        // key, and the lookup must turn that key into the text the content holds for it.
        EXPECT_EQ(env.BrowserHeadingKey().value_or("none"), row.text);
        GuiVariableText result;
        ASSERT_TRUE(LookupGuiVariable("OB_FILTER_HEADING", env, 0, result));
        EXPECT_EQ(result.text, std::u16string(content::LookupText(row.text)));
    }
    // No heading has this kind, so the environment has no key to give. The variable is still a
    // known row, so the lookup succeeds and the text is empty.
    game::GameContext::Get().browserFilterKind = 999;
    gui::GameEnv env;
    EXPECT_FALSE(env.BrowserHeadingKey().has_value());
    GuiVariableText result;
    ASSERT_TRUE(LookupGuiVariable("OB_FILTER_HEADING", env, 0, result));
    EXPECT_TRUE(result.text.empty());
    game::GameContext::Get().browserFilterKind = saved;
}

// ---- pictures

void ExpectVariablesGolden(const test::ScreenWorld& world, const std::string& name) {
    const std::filesystem::path drawn = std::filesystem::path(TDM_GUI_PICTURES) / (name + ".png");
    // The folder may be missing on a first run; creating one that is already there does nothing. A
    // failed ASSERT further down leaves only this helper, so the calling test goes on with its
    // next picture.
    std::filesystem::create_directories(drawn.parent_path());
    ASSERT_TRUE(world.WritePicture(drawn));
    test::ExpectGoldenPicture(drawn, name);
}

// The status dialog of the GUI pack with every text row and picture name,
// drawn (cached pass) and refreshed (live pass) over no world: the values
// read their neutral forms, the shown object answers the unknown names.
TEST(VariableGoldens, StatusDialog) {
    test::ScreenWorld world(800, 600);
    test::VariableObject gauge;
    // The host keeps a plain pointer, so gauge has to live for as long as the dialog is drawn and
    // refreshed. It answers the names in the layout that the table does not know.
    world.host.owner = &gauge;
    GuiScriptState state;
    state.manager = &world.host;
    ParseScript(state, test::ScreenWorld::LayoutText("test_status.gui"));
    ASSERT_EQ(state.dialogs.size(), 1u);
    GuiDialog* dialog = state.dialogs[0];
    dialog->SetParentOrigin(dialog->rect.left, dialog->rect.top);
    dialog->SetVisible(true);
    dialog->Draw();
    dialog->Refresh();
    ExpectVariablesGolden(world, "variables_status");
}

TEST(VariableGoldens, CameraFrameAtFourWidths) {
    // The height is three quarters of the width: 480, 600, 768 and 960. The world is created anew
    // for each width, so nothing drawn for one size can remain in the next picture.
    for (const std::int32_t width : {640, 800, 1024, 1280}) {
        const std::int32_t height = width * 3 / 4;
        test::ScreenWorld world(width, height);
        render::LiveCanvas canvas;
        gui_variable_image::DrawCameraFrame(canvas, width, height, 0.0f);
        ExpectVariablesGolden(world, "camera_frame_" + std::to_string(width));
    }
}

}  // namespace
}  // namespace tdm::ui
