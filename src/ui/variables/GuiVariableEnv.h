// The variable environment: what a variable text of a layout reads of the
// running game, and the table that turns a variable name into its text.
//
// gui_variable::Env is the query interface of every value a row shows (cash,
// clock, counts, finances, catalogue entries, GUI selections, texts); the
// providers of the table see only this interface, never a game object. The
// game implements it as gui::GameEnv (GuiVariableGameEnv.h); tests use the
// recording fake of tests/ui/fakes/.
//
// LookupGuiVariable fills one GuiVariableText for a name: 92 exact rows, then
// the prefix row "SCENARIO_OBJ_", then the Env's FallbackText (the shown
// object's own variable text). Every formatted row goes through the Env's
// Formatter, which must be the checked template formatter: pack texts used as
// formats never reach printf.
//
// Main thread only; the table is constant.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/TextTemplate.h"

namespace tdm::gui_variable {

// Longest text a row writes, in UTF-16 units (the record's 1026 with the NUL).
inline constexpr std::size_t kMaxVariableText = 1025;

// The result of one lookup.
struct GuiVariableText {
    std::u16string text;         // at most kMaxVariableText units
    std::int32_t colour = 0;     // 0xRRGGBB; the caller's default unless a row sets red
    std::int32_t indent = 0;     // pixels right of the widget's left edge
    bool blank = false;          // the value does not apply; text is emptied
    bool unresolved = false;     // no row knew the name; the fallback ran
};

class Env {
public:
    virtual ~Env() = default;
    virtual float PlayerCash() = 0;
    virtual std::int32_t GuestCount() = 0;
    virtual std::int32_t GameDay() = 0;
    virtual float DayTime() = 0;
    virtual float SoundMinDistance() = 0;
    virtual float SoundMaxDistance() = 0;
    // The text table's text of the key; empty when missing.
    virtual std::u16string Text(std::string_view key) = 0;
    virtual std::int32_t HourOf(float time_of_day) = 0;
    virtual std::int32_t MinuteOf(float time_of_day) = 0;
    virtual float PowerOutput() = 0;
    virtual float PowerDemand() = 0;
    virtual float PowerUse() = 0;
    virtual std::uint32_t WeatherColour() = 0;
    virtual std::int32_t LitterCount() = 0;
    virtual std::int32_t CountOfClass(std::int32_t class_id) = 0;
    virtual std::int32_t SceneryCount() = 0;
    virtual std::int32_t GuestCountOfGender(bool female) = 0;
    virtual std::int32_t GuestFlow(std::int32_t kind, std::int32_t gender) = 0;
    virtual float Finance(std::int32_t kind) = 0;
    virtual std::int32_t BuildPanelBuilding() = 0;
    virtual std::int32_t SceneryPanelItem() = 0;
    virtual std::string BuildingKey(std::int32_t building) = 0;
    virtual std::int32_t BuildingPrice(std::int32_t building) = 0;
    virtual std::int32_t BuildingPower(std::int32_t building) = 0;
    virtual std::string BuildingRequires(std::int32_t building) = 0;
    virtual std::string BuildingHours(std::int32_t building) = 0;
    virtual std::int32_t BuildingIndex(std::string_view key) = 0;
    virtual bool BuildingAllowed(std::int32_t building) = 0;
    virtual bool HasFinishedBuilding(std::string_view key) = 0;
    virtual std::int32_t CommodityCount(std::int32_t building) = 0;
    virtual float CommodityIntensity(std::int32_t building, std::int32_t commodity, bool female) = 0;
    virtual std::string SceneryKey(std::int32_t scenery) = 0;
    virtual std::int32_t SceneryPrice(std::int32_t scenery) = 0;
    virtual std::string ScenarioDescriptionKey() = 0;
    virtual std::string ScenarioObjectivesKey() = 0;
    virtual std::string ScenarioTitleKey() = 0;
    virtual std::int32_t ObjectiveCount() = 0;
    // Empty for a number of 4 or more.
    virtual std::string ObjectiveKey(std::int32_t objective) = 0;
    virtual std::int32_t ObjectiveStatus(std::int32_t objective) = 0;
    virtual std::int32_t WorldTally(std::int32_t kind) = 0;
    virtual bool IsSandbox() = 0;
    virtual std::int32_t ScenarioNumber() = 0;
    virtual bool ScenarioComplete(std::int32_t scenario) = 0;
    virtual bool ScenarioAlways(std::int32_t scenario) = 0;
    virtual std::int32_t ApartmentCapacity() = 0;
    virtual std::int32_t TextWidth(std::u16string_view text) = 0;
    // The next boat's hour and its day in `day`; -1 when there is none (with
    // today_only: none today).
    virtual float NextBoatTime(bool today_only, std::int32_t& day) = 0;
    // Hour of today's boat of that number; -1 past the last.
    virtual float BoatTimeToday(std::int32_t number) = 0;
    virtual bool HasObjectNamed(std::string_view name) = 0;
    // 0 title, 1 area, 2 weather, 3 temperature, 4 hazards; none otherwise.
    virtual std::optional<std::string> IslandInfoKey(std::int32_t number) = 0;
    virtual std::string ScriptTextKey() = 0;
    virtual std::string MessageTextKey() = 0;
    virtual float GameVersion() = 0;
    // None when no heading row has the browser's filter kind.
    virtual std::optional<std::string> BrowserHeadingKey() = 0;
    virtual std::int32_t BrowserCount() = 0;
    virtual std::int32_t StaffBrowserKind() = 0;
    virtual std::int32_t HiredStaffCount() = 0;
    virtual std::int32_t ActiveStaffCount(std::int32_t class_id) = 0;
    virtual std::int32_t FinishedBuildingCount(std::string_view key) = 0;
    virtual std::int32_t BuildingStaffLimit(std::int32_t building) = 0;
    // The shown object's text of the name into `result`; false without an object.
    virtual bool FallbackText(std::string_view name, GuiVariableText& result) = 0;
    // Fills a wide format with the arguments of the kinds given; at most
    // kMaxVariableText units. Must not read beyond the arguments.
    virtual std::u16string Formatter(std::u16string_view format,
                                     std::span<const foundation::TemplateArgument> arguments) = 0;
};

// The checked formatter every Env should use: FormatTextTemplate cut to
// kMaxVariableText units (a mismatching template shows unchanged, logged once).
std::u16string FormatVariableText(std::u16string_view format,
                                  std::span<const foundation::TemplateArgument> arguments);

// Fills `result` for `name`; false only when no row knew the name and the
// fallback had no object to ask.
bool LookupGuiVariable(std::string_view name, Env& env, std::int32_t default_colour, GuiVariableText& result);

// The row that answers a name, for a caller that looks the same name up again
// and again: an exact row's index, kObjectiveRow for the "SCENARIO_OBJ_"
// prefix, kFallbackRow for the Env's fallback.
inline constexpr std::int32_t kObjectiveRow = -1;
inline constexpr std::int32_t kFallbackRow = -2;
std::int32_t FindGuiVariableRow(std::string_view name);
// LookupGuiVariable through the row FindGuiVariableRow gave for `name`.
bool LookupGuiVariableRow(std::int32_t row, std::string_view name, Env& env, std::int32_t default_colour,
                          GuiVariableText& result);

// The last text a formatter made, with its format and arguments (their texts
// copied), so that a caller showing a value that did not change does not
// format it again: a widget keeps one and its Env's Formatter asks it.
class FormatMemo {
public:
    // The kept text when the format and every argument (kind and value; reals
    // bit for bit) equal the last call's; otherwise `format(format_text,
    // arguments)`, kept.
    template <typename FormatFunction>
    const std::u16string& Format(std::u16string_view format_text,
                                 std::span<const foundation::TemplateArgument> arguments, FormatFunction&& format) {
        if (!Matches(format_text, arguments)) {
            Keep(format_text, arguments, format(format_text, arguments));
        }
        return result_;
    }

private:
    struct Kept {
        foundation::TemplateArgumentKind kind{};
        std::int64_t integer = 0;
        std::uint64_t real_bits = 0;
        std::string text;
        std::u16string wide_text;
    };
    [[nodiscard]] bool Matches(std::u16string_view format_text,
                               std::span<const foundation::TemplateArgument> arguments) const;
    void Keep(std::u16string_view format_text, std::span<const foundation::TemplateArgument> arguments,
              std::u16string result);

    bool valid_ = false;
    std::u16string format_;
    std::vector<Kept> arguments_;
    std::u16string result_;
};

// The names for listings: 92 exact rows, then "SCENARIO_OBJ_0" .. "_4",
// "_99", "_-1" and the bare prefix (100 in all). Empty past the end.
std::int32_t GuiVariableNameCount();
std::string_view GuiVariableName(std::int32_t index);

// A number cut toward zero to 32 bits through the controls' helper (saturated
// beyond the range); 0 for a value without an integer form (infinite, NaN).
std::int32_t IntegerFormOf(double value);

// A C decimal integer at the start of `text` (blanks, one sign, digits; no
// digits read as 0), saturated to 32 bits.
std::int32_t ReadNameNumber(std::string_view text);

}  // namespace tdm::gui_variable
