// The 93 rows of the variable table and the lookup.
#include <cstring>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "foundation/AsciiCase.h"
#include "ui/controls/ControlValues.h"
#include "ui/variables/GuiVariableEnv.h"

namespace tdm::gui_variable {
namespace {

using foundation::TemplateArgument;
using Args = std::initializer_list<TemplateArgument>;

constexpr std::int32_t kRed = 0xFF0000;
constexpr std::size_t kMaxKeyPattern = 127;

TemplateArgument Int(std::int64_t v) { return TemplateArgument::Integer(v); }
TemplateArgument Real(double v) { return TemplateArgument::Real(v); }
TemplateArgument Wide(const std::u16string& v) { return TemplateArgument::WideText(v); }
// NaN and infinities become 0 here, so the rows that print a float as an integer need no check of
// their own.
std::int32_t Trunc(double v) { return IntegerFormOf(v); }

// Cuts the text to kMaxVariableText units. Text that did not come from the formatter, such as a
// long entry of the text table, gets its limit only here.
void Put(GuiVariableText& r, std::u16string_view text) {
    r.text.assign(text.substr(0, std::min(text.size(), kMaxVariableText)));
}
// The span points into the temporary array behind the braces at the call site. That array lives
// until the call ends, so a Formatter that wants the arguments for later has to copy them, as
// FormatMemo::Keep does.
void Format(Env& env, GuiVariableText& r, std::u16string_view format, Args args) {
    Put(r, env.Formatter(format, std::span<const TemplateArgument>(args.begin(), args.size())));
}
void FormatText(Env& env, GuiVariableText& r, std::string_view key, Args args) {
    // The format is held in a local because Format takes only a view of it.
    const std::u16string format = env.Text(key);
    Format(env, r, format, args);
}
void RedIfNegative(GuiVariableText& r, double v) {
    // Tests the amount itself and not the printed digits, so -0.3 turns red although no decimals
    // are shown. Zero and NaN keep the default colour.
    if (v < 0.0) {
        r.colour = kRed;
    }
}
// A key made from a prefix and a value, cut to the pattern's 127 characters.
std::string KeyOf(std::string_view prefix, std::string_view value) {
    std::string key(prefix);
    key += value;
    if (key.size() > kMaxKeyPattern) {
        key.resize(kMaxKeyPattern);
    }
    return key;
}
// The hour is printed as it is and the minute is padded to two digits: hour 9 and minute 5 give
// "9:05".
std::u16string ClockForm(Env& env, float t) {
    const std::array<TemplateArgument, 2> args{Int(env.HourOf(t)), Int(env.MinuteOf(t))};
    return env.Formatter(u"%d:%02d", args);
}

// The dollar sign is part of the format and stands before the minus, so -150 reads "$-150". With
// red false a negative amount keeps the default colour.
void Money(Env& env, GuiVariableText& r, double v, bool red) {
    Format(env, r, u"$%.f", {Real(v)});
    if (red) {
        RedIfNegative(r, v);
    }
}
// Kind is a position in the figures of GameEnv::Finance. Making it a template argument gives each
// row its own plain function pointer, which is what the table stores.
template <int Kind, bool Red>
void FinanceRow(Env& env, GuiVariableText& r) {
    Money(env, r, env.Finance(Kind), Red);
}
void Decimal(Env& env, GuiVariableText& r, std::int64_t v) { Format(env, r, u"%d", {Int(v)}); }
template <int Kind>
void TallyRow(Env& env, GuiVariableText& r) {
    Decimal(env, r, env.WorldTally(Kind));
}

// ---- money, clock, sound, weather
void PlayerMoney(Env& env, GuiVariableText& r) {
    const double cash = env.PlayerCash();
    Format(env, r, u"%.f", {Real(cash)});
    RedIfNegative(r, cash);
}
void PlayerMoneyDollar(Env& env, GuiVariableText& r) { Money(env, r, env.PlayerCash(), true); }
void PlayerMoneyTitle(Env& env, GuiVariableText& r) {
    FormatText(env, r, "CASH_TITLE", {Real(env.PlayerCash())});
}
// Today's income less today's costs: 500 and 650 give "$-150" in red.
void Profit(Env& env, GuiVariableText& r) {
    Money(env, r, static_cast<double>(env.Finance(0) - env.Finance(6)), true);
}
// Drops the fraction where the other money rows leave it to the format, so 99.9 shows as "$99".
// Kind 14 is the total of fines; the row for today's fines uses kind 2.
void FineIncome(Env& env, GuiVariableText& r) { Format(env, r, u"$%d", {Int(Trunc(env.Finance(14)))}); }
void MaxDistance(Env& env, GuiVariableText& r) { Format(env, r, u"%.0f", {Real(env.SoundMaxDistance())}); }
void MinDistance(Env& env, GuiVariableText& r) { Format(env, r, u"%.0f", {Real(env.SoundMinDistance())}); }
void Time(Env& env, GuiVariableText& r) { Put(r, ClockForm(env, env.DayTime())); }
// The stored day counts from 0 and the shown one from 1. It is widened before the addition so that
// the largest 32-bit day does not overflow.
void GameDay(Env& env, GuiVariableText& r) { Decimal(env, r, static_cast<std::int64_t>(env.GameDay()) + 1); }
void GameDayTitle(Env& env, GuiVariableText& r) {
    FormatText(env, r, "DAY_TITLE", {Int(static_cast<std::int64_t>(env.GameDay()) + 1)});
}
// Shifts the wanted byte down and masks off the rest: 0xFF8040 gives 255 for shift 16, 128 for
// shift 8 and 64 for shift 0.
template <int Shift>
void WeatherByte(Env& env, GuiVariableText& r) {
    Decimal(env, r, (env.WeatherColour() >> Shift) & 0xFFu);
}

// ---- counts
void NumGuests(Env& env, GuiVariableText& r) {
    // Writes the digits directly without Formatter, so this row neither asks nor replaces the
    // memo.
    const std::string digits = std::to_string(env.GuestCount());
    r.text.assign(digits.begin(), digits.end());
}
void NumGuestsTitle(Env& env, GuiVariableText& r) { FormatText(env, r, "GUESTS_TITLE", {Int(env.GuestCount())}); }
// The total is the world's counter, while the two parts are counted by walking the guest objects.
// The three numbers are separate reads, not a sum.
void GuestBreakdown(Env& env, GuiVariableText& r) {
    FormatText(env, r, "IS_GUEST_COUNT",
               {Int(env.GuestCount()), Int(env.GuestCountOfGender(false)), Int(env.GuestCountOfGender(true))});
}
void LitterCount(Env& env, GuiVariableText& r) { FormatText(env, r, "IS_LITTER_ITEMS", {Int(env.LitterCount())}); }
void LitterPlain(Env& env, GuiVariableText& r) { Decimal(env, r, env.LitterCount()); }
void SceneryCount(Env& env, GuiVariableText& r) {
    FormatText(env, r, "IS_SCENERY_OBJECTS", {Int(env.SceneryCount())});
}
void BuildingCount(Env& env, GuiVariableText& r) { Decimal(env, r, env.CountOfClass(2)); }
void StaffCount(Env& env, GuiVariableText& r) {
    std::int64_t sum = 0;
    // Covers the class ids listed in kStaffRows; a staff class outside 7 to 12 would have to be
    // added here and in HiredStaffCount.
    for (std::int32_t id = 7; id <= 12; ++id) {
        sum += env.CountOfClass(id);
    }
    Decimal(env, r, static_cast<std::int32_t>(sum));
}
void MechanicCount(Env& env, GuiVariableText& r) { Decimal(env, r, env.CountOfClass(8)); }
void Apartments(Env& env, GuiVariableText& r) { Decimal(env, r, env.ApartmentCapacity()); }
void PowerOutput(Env& env, GuiVariableText& r) { Decimal(env, r, Trunc(env.PowerOutput())); }
void PowerDemand(Env& env, GuiVariableText& r) { Decimal(env, r, Trunc(env.PowerDemand())); }
void PowerUse(Env& env, GuiVariableText& r) { Decimal(env, r, Trunc(env.PowerUse())); }
template <int Kind>
void GuestFlowRow(Env& env, GuiVariableText& r) {
    const std::int32_t m = env.GuestFlow(Kind, 0);
    const std::int32_t f = env.GuestFlow(Kind, 1);
    // The total is added as unsigned, so two very large counts wrap around instead of overflowing
    // a signed integer. The cast back gives the signed form that is printed.
    FormatText(env, r, "FP_GUEST_FORMAT", {Int(static_cast<std::int32_t>(static_cast<std::uint32_t>(m) + f)),
                                           Int(m), Int(f)});
}
// Prints unhappy departures in total and by gender, and their share of the departures. The two
// kinds must cover the same period: the table pairs 5 with 3 for today and 4 with 1 for the whole
// game.
template <int UnhappyKind, int DepartKind>
void UnhappyRow(Env& env, GuiVariableText& r) {
    const std::int32_t um = env.GuestFlow(UnhappyKind, 0);
    const std::int32_t uf = env.GuestFlow(UnhappyKind, 1);
    const std::int64_t u = static_cast<std::int64_t>(um) + uf;
    const std::int64_t d = static_cast<std::int64_t>(env.GuestFlow(DepartKind, 0)) + env.GuestFlow(DepartKind, 1);
    std::int32_t p = 0;
    // Without departures the share stays 0, which avoids dividing by zero.
    if (d != 0) {
        const float hundredth = 0.01f;
        // Dividing by a hundredth of the departures yields a percentage, and the fraction is cut
        // off: 1 unhappy guest among 3 departures is 33.33 and prints 33.
        p = Trunc(static_cast<float>(u) / (static_cast<float>(d) * hundredth));
    }
    FormatText(env, r, "FP_UNHAPPY_FORMAT", {Int(u), Int(um), Int(uf), Int(p)});
}
void UnhappyLeavers(Env& env, GuiVariableText& r) {
    Decimal(env, r, static_cast<std::int64_t>(env.GuestFlow(4, 0)) + env.GuestFlow(4, 1));
}
void ObjectivesDone(Env& env, GuiVariableText& r) {
    const std::int32_t count = env.ObjectiveCount();
    std::int32_t done = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        // Only status 1 counts as done; any other status leaves the number alone.
        done += env.ObjectiveStatus(i) == 1 ? 1 : 0;
    }
    Decimal(env, r, done);
}
void BuildTreeCompleted(Env& env, GuiVariableText& r) {
    const std::int64_t all = env.WorldTally(9);
    // What has been built is the whole less what is left: with 40 in the tree and 12 still to
    // build, the arguments are 28 and 40.
    FormatText(env, r, "PM_BUILD_TREE_FORMAT", {Int(all - env.WorldTally(3)), Int(all)});
}
void FiveUnique(Env& env, GuiVariableText& r) { FormatText(env, r, "PM_5_UNIQUE_FORMAT", {Int(env.WorldTally(1))}); }

// ---- build and scenery panels
void BuildNameText(Env& env, GuiVariableText& r) {
    Put(r, env.Text(KeyOf("BUILDING_NAME_", env.BuildingKey(env.BuildPanelBuilding()))));
}
// The looked-up text goes in as an argument of "%s", not as the format, so a percent sign in it is
// plain text. Compared with a direct Put, this route passes through Formatter and so through the
// memo.
void StringOfText(Env& env, GuiVariableText& r, std::string_view key) {
    const std::u16string text = env.Text(key);
    Format(env, r, u"%s", {Wide(text)});
}
void BuildDesc(Env& env, GuiVariableText& r) {
    StringOfText(env, r, KeyOf("BUILD_DESC_", env.BuildingKey(env.BuildPanelBuilding())));
}
// Shows the name of the building that the selected one requires, in red while the requirement is
// not met.
void BuildTree(Env& env, GuiVariableText& r) {
    const std::int32_t b = env.BuildPanelBuilding();
    // The prerequisite goes from key to index and back to a key, so the text lookup and the
    // finished test below both use the key held in the catalogue. BuildingIndex is fatal for a key
    // the catalogue does not know.
    const std::string required = env.BuildingKey(env.BuildingIndex(env.BuildingRequires(b)));
    StringOfText(env, r, KeyOf("BUILD_SNAME_", required));
    // Either condition is enough for red: the world may refuse the building even though a finished
    // prerequisite stands.
    if (!env.BuildingAllowed(b) || !env.HasFinishedBuilding(required)) {
        r.colour = kRed;
    }
}
// Pairs an opening-hours key from the catalogue with the text key to show. A new kind of hours
// needs an entry here, otherwise its row stays blank.
constexpr std::array<std::array<const char*, 2>, 5> kHours{{{"ALLHOURS", "BI_HOURS_ALLDAY"},
                                                            {"MORNING", "BI_HOURS_MORNING"},
                                                            {"DAY", "BI_HOURS_DAY"},
                                                            {"EVENING", "BI_HOURS_EVENING"},
                                                            {"NIGHT", "BI_HOURS_NIGHT"}}};
void BuildHours(Env& env, GuiVariableText& r) {
    const std::string hours = env.BuildingHours(env.BuildPanelBuilding());
    for (const auto& pair : kHours) {
        if (foundation::EqualsIgnoringAsciiCase(hours, pair[0])) {
            Put(r, env.Text(pair[1]));
            return;
        }
    }
    // Sets the flag instead of clearing the text, so the caller can tell hours without an entry
    // from an empty text. LookupGuiVariableRow does the clearing.
    r.blank = true;
}
void BuildCost(Env& env, GuiVariableText& r) {
    const std::int32_t price = env.BuildingPrice(env.BuildPanelBuilding());
    Decimal(env, r, price);
    // Red means the price cannot be paid. Having exactly the price is enough: 1000 less 1000 is
    // not below 0, while 999.5 less 1000 is.
    if (env.PlayerCash() - static_cast<float>(price) < 0.0f) {
        r.colour = kRed;
    }
}
void BuildPower(Env& env, GuiVariableText& r) {
    // The sign is dropped, so -50 and 50 both show 50. Widening first lets even the smallest
    // 32-bit value have an absolute value.
    Decimal(env, r, std::llabs(static_cast<long long>(env.BuildingPower(env.BuildPanelBuilding()))));
}
// The mean intensity of the type's commodities for a gender; -1 without any.
float MeanIntensity(Env& env, std::int32_t building, bool female) {
    const std::int32_t count = env.CommodityCount(building);
    // Prevents a division by zero. The -1 also keeps a building without commodities from passing
    // the test for appeal below.
    if (count <= 0) {
        return -1.0f;
    }
    float sum = 0.0f;
    for (std::int32_t i = 0; i < count; ++i) {
        sum += env.CommodityIntensity(building, i, female);
    }
    return sum / static_cast<float>(count);
}
template <bool Female>
void BuildMenuAppeal(Env& env, GuiVariableText& r) {
    // A positive mean is needed, so single commodities may be negative: 0.5, -0.2 and 0 average
    // 0.1 and show the text. A mean of exactly 0 does not.
    if (MeanIntensity(env, env.BuildPanelBuilding(), Female) > 0.0f) {
        StringOfText(env, r, "BUILDMENU_APPEAL");
    } else {
        // The lookup does not empty the text before calling a provider, so a row with nothing to
        // say must clear it or the previous text would remain.
        r.text.clear();
    }
}
void SceneryDesc(Env& env, GuiVariableText& r) {
    std::string key = KeyOf("SP_DESC_", env.SceneryKey(env.SceneryPanelItem()));
    // Turns the whole key to upper case, so "palm" leads to "SP_DESC_PALM". Only a to z are
    // changed, which keeps the result independent of the locale.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    StringOfText(env, r, key);
}
void SceneryCost(Env& env, GuiVariableText& r) {
    const std::int32_t price = env.SceneryPrice(env.SceneryPanelItem());
    Decimal(env, r, price);
    if (env.PlayerCash() - static_cast<float>(price) < 0.0f) {
        r.colour = kRed;
    }
}

// ---- scenario texts
void HeadingForm(Env& env, GuiVariableText& r, std::string_view heading, std::string_view key, std::int32_t extra) {
    // The heading is only measured, not put into the text. Its width plus extra becomes the
    // indent: a heading 120 wide with an extra of 35 gives 155.
    r.indent = env.TextWidth(env.Text(heading)) + extra;
    Put(r, env.Text(key));
}
// Both patterns must hold exactly one %d, since the chosen one is handed to snprintf as its
// format. Scenario number 0 gives 1 in the key, as in "MAINSS_SCENARIO1_TITLE".
void NumberedForm(Env& env, GuiVariableText& r, const char* scenario_pattern, const char* sandbox_pattern) {
    char key[kMaxKeyPattern + 1];
    // snprintf cuts a long key to the buffer and always ends it with a terminator. The addition is
    // unsigned so that it cannot overflow.
    std::snprintf(key, sizeof key, env.IsSandbox() ? sandbox_pattern : scenario_pattern,
                  static_cast<int>(static_cast<std::uint32_t>(env.ScenarioNumber()) + 1u));
    Put(r, env.Text(key));
}
void ScenarioDescription(Env& env, GuiVariableText& r) {
    HeadingForm(env, r, "OBJ_SCENARIO_DESCRIPTION", env.ScenarioDescriptionKey(), 0);
}
void ScenarioObjectives(Env& env, GuiVariableText& r) {
    HeadingForm(env, r, "OBJ_SCENARIO_OBJECTIVES", env.ScenarioObjectivesKey(), 0);
}
void ScenarioTitle(Env& env, GuiVariableText& r) {
    // A sandbox takes its title from the numbered keys, and a scenario from the key carried by the
    // world. CurrentTitle uses the numbered keys for both, so it does not depend on the world's
    // texts.
    if (env.IsSandbox()) {
        NumberedForm(env, r, "MAINSS_SCENARIO%d_TITLE", "MAINSS_SANDBOX%d_TITLE");
    } else {
        Put(r, env.Text(env.ScenarioTitleKey()));
    }
}
void CurrentTitle(Env& env, GuiVariableText& r) {
    NumberedForm(env, r, "MAINSS_SCENARIO%d_TITLE", "MAINSS_SANDBOX%d_TITLE");
}
void CurrentDesc(Env& env, GuiVariableText& r) {
    NumberedForm(env, r, "MAINSS_SCENARIO%d_DESC", "MAINSS_SANDBOX%d_DESC");
}
void CurrentStatus(Env& env, GuiVariableText& r) {
    // A sandbox has no completion status, so the text is emptied instead of showing "not
    // completed".
    if (env.IsSandbox()) {
        r.text.clear();
        return;
    }
    const std::int32_t n = env.ScenarioNumber();
    // The order decides: completion is reported first, even if the scenario also has the other
    // flag.
    const char* key = env.ScenarioComplete(n) ? "MAINSS_SCENARIO_COMPLETE"
                      : env.ScenarioAlways(n) ? "MAINSS_SCENARIO_ALWAYS"
                                              : "MAINSS_SCENARIO_NOTCOMPLETED";
    Put(r, env.Text(key));
}
void ScenarioObjective(Env& env, GuiVariableText& r, std::string_view rest) {
    const std::int32_t n = ReadNameNumber(rest);
    // Comparing as unsigned rejects negative numbers with the same test: -1 becomes 4294967295,
    // which is beyond the count. A name that ends right after the prefix reads as 0 and shows the
    // first objective.
    if (static_cast<std::uint32_t>(n) < static_cast<std::uint32_t>(env.ObjectiveCount())) {
        HeadingForm(env, r, "OBJ_SCENARIO_PROGRESS", env.ObjectiveKey(n), 35);
    } else {
        r.text.clear();
    }
}

// ---- ferry panel
void NextFerryTool(Env& env, GuiVariableText& r) {
    std::int32_t day = 0;
    // Looks at today only and shows a dash when no time above 0 comes back; the day is not needed.
    const float t = env.NextBoatTime(true, day);
    Put(r, t > 0.0f ? ClockForm(env, t) : u"-");
}
// Tries today first and prints just the clock. Only if that fails does it look at later days,
// where the day has to be named as well.
void NextFerry(Env& env, GuiVariableText& r) {
    std::int32_t day = 0;
    const float today = env.NextBoatTime(true, day);
    if (today > 0.0f) {
        Put(r, ClockForm(env, today));
        return;
    }
    // This call overwrites day with the day of the boat it found. The stored day counts from 0, so
    // day 4 is printed as 5.
    const float later = env.NextBoatTime(false, day);
    if (later > 0.0f) {
        FormatText(env, r, "FP_ARRIVE_FORMAT",
                   {Int(env.HourOf(later)), Int(env.MinuteOf(later)), Int(static_cast<std::int64_t>(day) + 1)});
    } else {
        r.text.clear();
    }
}
// Joins today's boat times into one line such as "9:00, 13:30", asking for them by number from 0
// until the answer says there is no more.
void FerrySchedule(Env& env, GuiVariableText& r) {
    std::u16string joined;
    // Stops once the text is full, since Put would cut off the rest anyway. This also ends the
    // loop if the environment never reports a last boat.
    for (std::int32_t i = 0; joined.size() < kMaxVariableText && i < std::numeric_limits<std::int32_t>::max(); ++i) {
        const float t = env.BoatTimeToday(i);
        // Written as a negation so that NaN ends the list too. A time of 0 is accepted here,
        // unlike in the two rows for the next boat.
        if (!(t > -1.0f)) {
            break;
        }
        if (i > 0) {
            joined += u", ";
        }
        joined += ClockForm(env, t);
    }
    Put(r, joined);
}
void FerryOrBus(Env& env, GuiVariableText& r, const char* ferry, const char* bus) {
    // The presence of an object named WHARF chooses between the ferry and the bus wording for the
    // whole panel, so title, next and schedule agree with each other.
    Put(r, env.Text(env.HasObjectNamed("WHARF") ? ferry : bus));
}
void FpTitle(Env& env, GuiVariableText& r) { FerryOrBus(env, r, "FP_SUMMARY_FERRY", "FP_SUMMARY_BUS"); }
void FpNext(Env& env, GuiVariableText& r) { FerryOrBus(env, r, "FP_NEXT_FERRY", "FP_NEXT_BUS"); }
void FpSchedule(Env& env, GuiVariableText& r) { FerryOrBus(env, r, "FP_SCHEDULE_FERRY", "FP_SCHEDULE_BUS"); }

// ---- island, browser, staff, other
template <int Number>
void IslandRow(Env& env, GuiVariableText& r) {
    const std::optional<std::string> key = env.IslandInfoKey(Number);
    // Without a key the text becomes empty and the text table is not asked; an empty key is still
    // looked up.
    Put(r, key ? env.Text(*key) : std::u16string());
}
void ScriptText(Env& env, GuiVariableText& r) { StringOfText(env, r, env.ScriptTextKey()); }
void MessageText(Env& env, GuiVariableText& r) { StringOfText(env, r, env.MessageTextKey()); }
void MainVersion(Env& env, GuiVariableText& r) { FormatText(env, r, "MAINMENU_VERSION", {Real(env.GameVersion())}); }
void FilterHeading(Env& env, GuiVariableText& r) {
    const std::optional<std::string> key = env.BrowserHeadingKey();
    if (key) {
        StringOfText(env, r, *key);
    } else {
        r.text.clear();
    }
}
void GuestNum(Env& env, GuiVariableText& r) { FormatText(env, r, "OB_NUM_GUESTS", {Int(env.BrowserCount())}); }
void BuildingNum(Env& env, GuiVariableText& r) { FormatText(env, r, "OB_NUM_BUILDINGS", {Int(env.BrowserCount())}); }

// Ties a staff class to the building that sets its limit and to the text keys for one member and
// for several.
struct StaffRow {
    std::int32_t classId;
    const char* building;
    const char* singular;
    const char* plural;
};
// The index is the kind chosen in the staff browser, so the order is fixed by that and not by the
// class ids, which run 11, 10, 8, 9, 7, 12. Reordering would show the numbers of another trade.
constexpr std::array<StaffRow, 6> kStaffRows{{
    {11, "CLEANERSHACK", "STAFFB_TITLE_CLEANER", "STAFFB_FILTER_CLEANERS"},
    {10, "BUILDERYARD", "STAFFB_TITLE_BUILDER", "STAFFB_FILTER_BUILDERS"},
    {8, "HANDYMAN", "STAFFB_TITLE_MECHANIC", "STAFFB_FILTER_MECHANICS"},
    {9, "REP", "STAFFB_TITLE_REP", "STAFFB_FILTER_REP"},
    {7, "BAYWATCH", "STAFFB_TITLE_LIFEGUARD", "STAFFB_FILTER_LIFEGUARD"},
    {12, "SECURITY_POST", "STAFFB_TITLE_SECURITY", "STAFFB_FILTER_SECURITY"},
}};
// Shows how many members of the chosen kind are active, with the fitting word and the maximum.
// Kind 6 stands for the whole staff and has no maximum; other values outside 0 to 5 leave the row
// blank.
void StaffAmounts(Env& env, GuiVariableText& r) {
    const std::int32_t k = env.StaffBrowserKind();
    if (k == 6) {
        FormatText(env, r, "STAFFB_STAFF_ALL", {Int(env.HiredStaffCount())});
        return;
    }
    if (k < 0 || k > 5) {
        r.blank = true;
        return;
    }
    const StaffRow& row = kStaffRows[static_cast<std::size_t>(k)];
    const std::int32_t c = env.ActiveStaffCount(row.classId);
    // Only exactly 1 takes the singular, so 0 is shown with the plural.
    const std::u16string word = env.Text(c == 1 ? row.singular : row.plural);
    // The maximum is the number of finished buildings times the staff allowed for one: 3 yards
    // with 4 places each allow 12. BuildingIndex is fatal for unknown keys, so the building names
    // in kStaffRows have to exist in the catalogue.
    const std::int64_t limit = static_cast<std::int64_t>(env.FinishedBuildingCount(row.building)) *
                               env.BuildingStaffLimit(env.BuildingIndex(row.building));
    FormatText(env, r, "STAFFB_HIRED_MAXIMUM", {Int(c), Wide(word), Int(static_cast<std::int32_t>(limit))});
}

using Provider = void (*)(Env&, GuiVariableText&);
// A provider writes into a result whose colour, indent and flags are already reset. It has to
// write or clear the text itself.
struct Row {
    const char* name;
    Provider provider;
};

// The names are compared exactly, including case and spelling, so changing one cuts off the
// layouts that use it. The array size has to follow the list: a row too many does not compile,
// while a row too few leaves a null name that the search would read.
constexpr std::array<Row, 92> kRows{{
    {"PlayerMoney", PlayerMoney},
    {"PlayerMoney$", PlayerMoneyDollar},
    {"PlayerMoneyTitle", PlayerMoneyTitle},
    {"MaxDistance", MaxDistance},
    {"MinDistance", MinDistance},
    {"NumGuests", NumGuests},
    {"NumGuestsTitle", NumGuestsTitle},
    {"Time", Time},
    {"GameDay", GameDay},
    {"GameDayTitle", GameDayTitle},
    {"NextFerryTool", NextFerryTool},
    {"NextFerry", NextFerry},
    {"FerrySchedule", FerrySchedule},
    {"FP_TITLE", FpTitle},
    {"FP_NEXT", FpNext},
    {"FP_SCHEDULE", FpSchedule},
    {"ISLAND_TITLE", IslandRow<0>},
    {"ISLAND_AREA", IslandRow<1>},
    {"ISLAND_WEATHER", IslandRow<2>},
    {"ISLAND_TEMP", IslandRow<3>},
    {"ISLAND_HAZARDS", IslandRow<4>},
    {"ScriptText", ScriptText},
    {"MessageText", MessageText},
    {"MAIN_VERSION", MainVersion},
    {"OB_FILTER_HEADING", FilterHeading},
    {"OB_GUEST_NUM", GuestNum},
    {"OB_BUILDING_NUM", BuildingNum},
    {"WORLD_POWER_OUTPUT", PowerOutput},
    {"WORLD_POWER_DEMAND", PowerDemand},
    {"WORLD_POWER_USE", PowerUse},
    {"WEATHER_RED", WeatherByte<16>},
    {"WEATHER_GREEN", WeatherByte<8>},
    {"WEATHER_BLUE", WeatherByte<0>},
    {"LITTER_COUNT", LitterCount},
    {"LITTER_COUNT_NOFORMAT", LitterPlain},
    {"BUILDING_COUNT", BuildingCount},
    {"STAFF_COUNT", StaffCount},
    {"GUEST_BREAKDOWN", GuestBreakdown},
    {"SCENERY_COUNT", SceneryCount},
    {"ARRIVALS_TODAY", GuestFlowRow<2>},
    {"ARRIVALS_TOTAL", GuestFlowRow<0>},
    {"DEPART_TODAY", GuestFlowRow<3>},
    {"DEPART_TOTAL", GuestFlowRow<1>},
    {"UN_DEPART_TODAY", UnhappyRow<5, 3>},
    {"UN_DEPART_TOTAL", UnhappyRow<4, 1>},
    {"WORLD_INCOME_$", FinanceRow<0, true>},
    {"WORLD_INCOME_DEMOLISH_$", FinanceRow<1, false>},
    {"WORLD_INCOME_FINE_$", FinanceRow<2, false>},
    {"WORLD_INCOME_ACC_$", FinanceRow<3, true>},
    {"WORLD_INCOME_ATTRACT_$", FinanceRow<4, true>},
    {"WORLD_INCOME_RETAIL_$", FinanceRow<5, true>},
    {"WORLD_COST_$", FinanceRow<6, false>},
    {"WORLD_COST_CON_$", FinanceRow<7, false>},
    {"WORLD_COST_WAGES_$", FinanceRow<9, false>},
    {"WORLD_COST_STOCK_$", FinanceRow<10, false>},
    {"WORLD_COST_SCEN_$", FinanceRow<8, false>},
    {"WORLD_PROFIT_$", Profit},
    {"WORLD_PROFIT_AVG_$", FinanceRow<11, true>},
    {"WORLD_COST_AVG_$", FinanceRow<12, false>},
    {"WORLD_INCOME_AVG_$", FinanceRow<13, true>},
    {"BUILD_BUILDING_DESC", BuildDesc},
    {"BUILD_BUILDING_TREE", BuildTree},
    {"BUILD_BUILDING_HOURS", BuildHours},
    {"BUILD_COST_AMOUNT", BuildCost},
    {"BUILD_POWER_AMOUNT", BuildPower},
    {"BUILD_NAME_TEXT", BuildNameText},
    {"SP_SCENERY_DESC", SceneryDesc},
    {"SP_SCENERY_COST", SceneryCost},
    {"BUILDMENU_MALE", BuildMenuAppeal<false>},
    {"BUILDMENU_FEMALE", BuildMenuAppeal<true>},
    {"SCENARIO_DESCRIPTION", ScenarioDescription},
    {"SCENARIO_OBJECTIVES", ScenarioObjectives},
    {"SCENARIO_TITLE", ScenarioTitle},
    {"SS_CUR_SCENARIO_DESC", CurrentDesc},
    {"SS_CUR_SCENARIO_TITLE", CurrentTitle},
    {"SS_CUR_SCENARIO_STATUS", CurrentStatus},
    {"OBJECTIVES_DONE", ObjectivesDone},
    {"BUILDING_CONSTRUCTED", TallyRow<0>},
    {"BUILDING_DIFF_CONSTRUCTED", TallyRow<1>},
    {"UNHAPPY_LEAVERS", UnhappyLeavers},
    {"GUEST_PARTYCOUNT", TallyRow<4>},
    {"BUILDING_TREE_COMPELETED", BuildTreeCompleted},
    {"GUESTS_DROWNED", TallyRow<7>},
    {"MECHANIC_COUNT", MechanicCount},
    {"FINE_INCOME_$", FineIncome},
    {"GUESTS_EATEN", TallyRow<8>},
    {"PM_5_UNIQUE", FiveUnique},
    {"SHAG_COUNT", TallyRow<5>},
    {"PISSED_COUNT", TallyRow<6>},
    {"BAR_COUNT", TallyRow<2>},
    {"STAFF_AMOUNTS", StaffAmounts},
    {"NUM_APARTMENTS", Apartments},
}};

// Names with this prefix are resolved by the number behind it and have no row of their own in the
// table.
constexpr std::string_view kObjectivePrefix = "SCENARIO_OBJ_";
// Sample names for listing only; the lookup does not consult them. They cover numbers in and out
// of range, a negative one and the bare prefix.
constexpr std::array<std::string_view, 8> kPrefixNames{"SCENARIO_OBJ_0", "SCENARIO_OBJ_1",  "SCENARIO_OBJ_2",
                                                       "SCENARIO_OBJ_3", "SCENARIO_OBJ_4",  "SCENARIO_OBJ_99",
                                                       "SCENARIO_OBJ_-1", "SCENARIO_OBJ_"};

}  // namespace

// Applies the length limit to the formatted result, so a memo stores text that is already cut.
std::u16string FormatVariableText(std::u16string_view format, std::span<const TemplateArgument> arguments) {
    std::u16string text = foundation::FormatTextTemplate(format, arguments);
    if (text.size() > kMaxVariableText) {
        text.resize(kMaxVariableText);
    }
    return text;
}

// The finite test comes first because NaN and infinity have no integer to truncate to.
std::int32_t IntegerFormOf(double value) { return std::isfinite(value) ? ui::TruncateToInt32(value) : 0; }

// Reads a number the way atoi does: leading white space, an optional sign, then digits up to the
// first other character. " -12x" gives -12, and text without digits gives 0.
std::int32_t ReadNameNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Holding the value at 2^32 keeps the next multiplication by 10 within 64 bits however
        // many digits follow. The limit lies beyond the 32-bit range, so the clamp below still
        // sees the overflow: "99999999999" ends as 2147483647.
        value = std::min<std::int64_t>(value * 10 + (text[i] - '0'), std::int64_t{1} << 32);
    }
    value = negative ? -value : value;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Returns a position in kRows or one of two special codes. The result depends only on the name, so
// a caller may keep it and go straight to LookupGuiVariableRow.
std::int32_t FindGuiVariableRow(std::string_view name) {
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        if (name == kRows[i].name) {
            return static_cast<std::int32_t>(i);
        }
    }
    return name.starts_with(kObjectivePrefix) ? kObjectiveRow : kFallbackRow;
}

// The row must come from FindGuiVariableRow for this same name. The return value is true for table
// and objective rows; otherwise it is the fallback's answer.
bool LookupGuiVariableRow(std::int32_t row, std::string_view name, Env& env, std::int32_t default_colour,
                          GuiVariableText& result) {
    // The result may be reused from an earlier lookup, so colour, indent and flags are reset here.
    // The text is left to the providers.
    result.colour = default_colour;
    result.indent = 0;
    result.blank = false;
    result.unresolved = false;
    if (row >= 0 && static_cast<std::size_t>(row) < kRows.size()) {
        kRows[static_cast<std::size_t>(row)].provider(env, result);
        if (result.blank) {
            result.text.clear();
        }
        return true;
    }
    if (row == kObjectiveRow) {
        // Taking the rest of the name relies on it really having the prefix; substr throws for a
        // name shorter than that.
        ScenarioObjective(env, result, name.substr(kObjectivePrefix.size()));
        return true;
    }
    // Set before the fallback is asked and kept even if it supplies a text, so it marks a name the
    // table does not know and not a failed lookup.
    result.unresolved = true;
    return env.FallbackText(name, result);
}

bool LookupGuiVariable(std::string_view name, Env& env, std::int32_t default_colour, GuiVariableText& result) {
    return LookupGuiVariableRow(FindGuiVariableRow(name), name, env, default_colour, result);
}

// True only if the format and the arguments equal those last kept, so that the stored result can
// stand in for formatting again.
bool FormatMemo::Matches(std::u16string_view format_text, std::span<const TemplateArgument> arguments) const {
    if (!valid_ || format_text != format_ || arguments.size() != arguments_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const TemplateArgument& a = arguments[i];
        const Kept& k = arguments_[i];
        std::uint64_t bits = 0;
        // Reals are compared by their bits. A NaN then matches itself and can reuse the result,
        // while 0.0 and -0.0, which may print differently, do not match.
        std::memcpy(&bits, &a.real, sizeof bits);
        if (a.kind != k.kind || a.integer != k.integer || bits != k.real_bits || a.text != k.text ||
            a.wide_text != k.wide_text) {
            return false;
        }
    }
    return true;
}

// Replaces the single remembered entry. Format and argument texts are copied into the memo's own
// strings, because the caller's views may be gone by the next lookup.
void FormatMemo::Keep(std::u16string_view format_text, std::span<const TemplateArgument> arguments,
                      std::u16string result) {
    format_.assign(format_text);
    arguments_.resize(arguments.size());
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const TemplateArgument& a = arguments[i];
        Kept& k = arguments_[i];
        k.kind = a.kind;
        k.integer = a.integer;
        std::memcpy(&k.real_bits, &a.real, sizeof k.real_bits);
        k.text.assign(a.text);
        k.wide_text.assign(a.wide_text);
    }
    result_ = std::move(result);
    // Until this is set, Matches refuses, so a fresh memo cannot pass off its empty fields as a
    // result.
    valid_ = true;
}

// Counts the 92 rows and the 8 sample names, so valid indices for GuiVariableName run from 0 to
// 99.
std::int32_t GuiVariableNameCount() { return static_cast<std::int32_t>(kRows.size() + kPrefixNames.size()); }

// Lists the table rows first and the sample names after them: index 92 is "SCENARIO_OBJ_0". A
// negative index or one past the end gives an empty view.
std::string_view GuiVariableName(std::int32_t index) {
    if (index < 0) {
        return {};
    }
    const auto i = static_cast<std::size_t>(index);
    if (i < kRows.size()) {
        return kRows[i].name;
    }
    return i - kRows.size() < kPrefixNames.size() ? kPrefixNames[i - kRows.size()] : std::string_view{};
}

}  // namespace tdm::gui_variable
