/*
 * Feeds the variable code with game values from public fields and maps, and logs a chosen set of
 * the queries in calls. A lookup with no entry yields a neutral value (0, an empty text or -1)
 * instead of failing, so a test fills in just what its variable needs. Hours, quarters and
 * formatting go through the game's own functions, so those results are real and not scripted.
 * FallbackText stands apart: has_object decides whether it answers, and fallback_missed remembers
 * that it answered without a text.
 */
#pragma once

// A variable environment for tests: every value a public field the test
// sets, texts from a map (missing keys read empty), the checked formatter of
// the game, and the fallback answering from a map of object texts (no entry:
// the object wrote nothing). Each call is recorded by operation name.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "context/GameClock.h"
#include "ui/variables/GuiVariableEnv.h"

namespace tdm::ui::fakes {

class FakeVariableEnv final : public gui_variable::Env {
public:
    // The comma operator runs Note first and then returns the field, which keeps recording and
    // answer in one expression.
    float PlayerCash() override { return Note("PlayerCash"), cash; }
    std::int32_t GuestCount() override { return Note("GuestCount"), guests; }
    std::int32_t GameDay() override { return Note("GameDay"), day; }
    float DayTime() override { return Note("DayTime"), day_time; }
    float SoundMinDistance() override { return min_distance; }
    float SoundMaxDistance() override { return max_distance; }
    // The key is part of the recorded line, so a test can see which text was asked for even when
    // the map lacks it and the result is empty.
    std::u16string Text(std::string_view key) override {
        Note("Text " + std::string(key));
        const auto found = texts.find(std::string(key));
        return found != texts.end() ? found->second : std::u16string();
    }
    std::int32_t HourOf(float t) override { return game::HourOfTime(t); }
    // The value is whatever QuarterOfTime returns for the time; it is passed on without
    // conversion.
    std::int32_t MinuteOf(float t) override { return game::QuarterOfTime(t); }
    float PowerOutput() override { return power_output; }
    float PowerDemand() override { return power_demand; }
    float PowerUse() override { return power_use; }
    std::uint32_t WeatherColour() override { return weather_colour; }
    std::int32_t LitterCount() override { return litter; }
    std::int32_t CountOfClass(std::int32_t id) override { return Lookup(class_counts, id); }
    std::int32_t SceneryCount() override { return scenery_count; }
    std::int32_t GuestCountOfGender(bool female) override { return female ? female_guests : male_guests; }
    // Kind and gender are packed into one map key: kind 3 with gender 1 reads flows[7]. This is
    // unambiguous only while gender is 0 or 1, since gender 2 of kind 0 would land on gender 0 of
    // kind 1.
    std::int32_t GuestFlow(std::int32_t kind, std::int32_t gender) override {
        return Lookup(flows, kind * 2 + gender);
    }
    // Searches by hand because Lookup takes only maps with integer values.
    float Finance(std::int32_t kind) override {
        const auto found = finance.find(kind);
        return found != finance.end() ? found->second : 0.0f;
    }
    std::int32_t BuildPanelBuilding() override { return build_panel; }
    std::int32_t SceneryPanelItem() override { return scenery_panel; }
    std::string BuildingKey(std::int32_t b) override { return Note("BuildingKey"), LookupText(building_keys, b); }
    std::int32_t BuildingPrice(std::int32_t) override { return building_price; }
    std::int32_t BuildingPower(std::int32_t) override { return building_power; }
    std::string BuildingRequires(std::int32_t) override { return building_requires; }
    std::string BuildingHours(std::int32_t) override { return building_hours; }
    // The reverse of BuildingKey. The map is walked in rising index order, so if two buildings
    // share a key the lowest index wins; -1 means no building has it.
    std::int32_t BuildingIndex(std::string_view key) override {
        for (const auto& [index, k] : building_keys) {
            if (k == key) {
                return index;
            }
        }
        return -1;
    }
    bool BuildingAllowed(std::int32_t) override { return building_allowed; }
    // Here the count matters: an entry of 0 reads as not finished, the same as no entry.
    // HasObjectNamed and FinishedBuildingCount read the same map, so one entry changes the answers
    // of the three together.
    bool HasFinishedBuilding(std::string_view key) override { return Lookup(finished, std::string(key)) > 0; }
    std::int32_t CommodityCount(std::int32_t) override { return static_cast<std::int32_t>(intensities.size()); }
    float CommodityIntensity(std::int32_t, std::int32_t c, bool female) override {
        // Throws std::out_of_range for an index outside the list, so a loop that runs past
        // CommodityCount shows up as a failed test.
        return intensities.at(static_cast<std::size_t>(c))[female ? 1 : 0];
    }
    std::string SceneryKey(std::int32_t) override { return scenery_key; }
    std::int32_t SceneryPrice(std::int32_t) override { return scenery_price; }
    std::string ScenarioDescriptionKey() override { return "DESC_KEY"; }
    std::string ScenarioObjectivesKey() override { return "OBJS_KEY"; }
    std::string ScenarioTitleKey() override { return "TITLE_KEY"; }
    std::int32_t ObjectiveCount() override { return objective_count; }
    // Keys exist for 0 to 3 whatever objective_count says; other numbers give an empty key.
    std::string ObjectiveKey(std::int32_t n) override {
        return n >= 0 && n < 4 ? "OBJECTIVE_" + std::to_string(n) : std::string();
    }
    std::int32_t ObjectiveStatus(std::int32_t n) override { return Lookup(objective_status, n); }
    std::int32_t WorldTally(std::int32_t kind) override { return Lookup(tallies, kind); }
    bool IsSandbox() override { return sandbox; }
    std::int32_t ScenarioNumber() override { return scenario; }
    bool ScenarioComplete(std::int32_t) override { return complete; }
    bool ScenarioAlways(std::int32_t) override { return always; }
    std::int32_t ApartmentCapacity() override { return apartments; }
    // Seven units of width per UTF-16 code unit, so a text of 10 units is 70 wide. Layout results
    // can then be worked out by hand, without a font.
    std::int32_t TextWidth(std::u16string_view text) override { return static_cast<std::int32_t>(text.size()) * 7; }
    // The day is written in both cases, also when the time returned is the default of -1.
    float NextBoatTime(bool today_only, std::int32_t& d) override {
        d = boat_day;
        return today_only ? next_boat_today : next_boat_any;
    }
    // The sign is tested before the cast, because a negative number cast to size_t would become
    // huge. With two boats, 0 and 1 give their times, and 2 or -1 gives -1.
    float BoatTimeToday(std::int32_t n) override {
        return n >= 0 && static_cast<std::size_t>(n) < boats_today.size() ? boats_today[static_cast<std::size_t>(n)]
                                                                          : -1.0f;
    }
    bool HasObjectNamed(std::string_view name) override { return Lookup(finished, std::string(name)) > 0; }
    // Numbers 0 to 4 have a key; others give no value at all, which a caller can tell from an
    // empty string.
    std::optional<std::string> IslandInfoKey(std::int32_t n) override {
        return n >= 0 && n <= 4 ? std::optional<std::string>("ISLAND_" + std::to_string(n)) : std::nullopt;
    }
    std::string ScriptTextKey() override { return "SCRIPT_KEY"; }
    std::string MessageTextKey() override { return "MESSAGE_KEY"; }
    float GameVersion() override { return 1.1f; }
    std::optional<std::string> BrowserHeadingKey() override { return heading; }
    std::int32_t BrowserCount() override { return browser_count; }
    std::int32_t StaffBrowserKind() override { return staff_view; }
    std::int32_t HiredStaffCount() override { return hired; }
    std::int32_t ActiveStaffCount(std::int32_t id) override { return Lookup(active_staff, id); }
    std::int32_t FinishedBuildingCount(std::string_view key) override { return Lookup(finished, std::string(key)); }
    std::int32_t BuildingStaffLimit(std::int32_t) override { return staff_limit; }
    // Three outcomes: without an object it returns false and leaves result alone; with an object
    // and an entry it returns true and the text; with an object but no entry it returns true and
    // an empty text.
    bool FallbackText(std::string_view name, gui_variable::GuiVariableText& result) override {
        Note("FallbackText " + std::string(name));
        if (!has_object) {
            return false;
        }
        const auto found = object_texts.find(std::string(name));
        if (found == object_texts.end()) {
            // Stays set for the life of this object, so one miss among several calls is still
            // visible at the end.
            fallback_missed = true;
            result.text.clear();
        } else {
            result.text = found->second;
        }
        return true;
    }
    // Uses the game's formatter, so a format that does not fit its arguments is treated in a test
    // as it is in the game.
    std::u16string Formatter(std::u16string_view format,
                             std::span<const foundation::TemplateArgument> arguments) override {
        return gui_variable::FormatVariableText(format, arguments);
    }

    float cash = 0.0f;
    std::int32_t guests = 0;
    std::int32_t day = 0;
    float day_time = 0.0f;
    float min_distance = 0.0f;
    float max_distance = 0.0f;
    float power_output = 0.0f;
    float power_demand = 0.0f;
    float power_use = 0.0f;
    std::uint32_t weather_colour = 0;
    std::int32_t litter = 0;
    std::map<std::int32_t, std::int32_t> class_counts;
    std::int32_t scenery_count = 0;
    std::int32_t male_guests = 0;
    std::int32_t female_guests = 0;
    std::map<std::int32_t, std::int32_t> flows;  // kind * 2 + gender
    std::map<std::int32_t, float> finance;
    std::int32_t build_panel = 0;
    std::int32_t scenery_panel = 0;
    std::map<std::int32_t, std::string> building_keys;
    std::int32_t building_price = 0;
    std::int32_t building_power = 0;
    std::string building_requires;
    std::string building_hours;
    bool building_allowed = true;
    std::map<std::string, std::int32_t> finished;
    std::vector<std::array<float, 2>> intensities;
    std::string scenery_key;
    std::int32_t scenery_price = 0;
    std::int32_t objective_count = 0;
    std::map<std::int32_t, std::int32_t> objective_status;
    std::map<std::int32_t, std::int32_t> tallies;
    bool sandbox = false;
    std::int32_t scenario = 0;
    bool complete = false;
    bool always = false;
    std::int32_t apartments = 0;
    std::int32_t boat_day = 0;
    // The time answered when only today's boats are asked for; next_boat_any serves the other
    // case.
    float next_boat_today = -1.0f;
    float next_boat_any = -1.0f;
    std::vector<float> boats_today;
    std::optional<std::string> heading;
    std::int32_t browser_count = 0;
    std::int32_t staff_view = 0;
    std::int32_t hired = 0;
    std::map<std::int32_t, std::int32_t> active_staff;
    std::int32_t staff_limit = 0;
    // While false, FallbackText refuses every name, even one that has an entry in object_texts.
    bool has_object = false;
    std::map<std::string, std::u16string> object_texts;
    std::map<std::string, std::u16string> texts;

    bool fallback_missed = false;
    std::vector<std::string> calls;

private:
    void Note(std::string call) { calls.push_back(std::move(call)); }
    // Searches with find, since operator[] would insert the missing key and cannot be used on a
    // const map. The key type is a parameter because the maps are keyed by number or by name.
    template <typename K>
    static std::int32_t Lookup(const std::map<K, std::int32_t>& map, const K& key) {
        const auto found = map.find(key);
        return found != map.end() ? found->second : 0;
    }
    static std::string LookupText(const std::map<std::int32_t, std::string>& map, std::int32_t key) {
        const auto found = map.find(key);
        return found != map.end() ? found->second : std::string();
    }
};

}  // namespace tdm::ui::fakes
