/*
 * Answers the image code's questions about the game from plain fields, so a test sets up a scene
 * by assigning values before the call. Buildings exist only as indices: BuildingAt turns an index
 * into a key, and Intensity turns that key back into the index to find the stored pair. The blink
 * record is the one piece of state that the code under test can write, and it lasts between calls
 * on the same object. Nothing is recorded here, so tests judge the result by what gets drawn or
 * returned.
 */
#pragma once

// An image environment for tests: every value a public field, the sprite
// table of the game, the blink record held here, objects as opaque keys.

#include <map>
#include <string>

#include "ui/variables/GuiImageEnv.h"

namespace tdm::ui::fakes {

class FakeImageEnv final : public gui_variable_image::Env {
public:
    std::int32_t ResortRating() override { return rating; }
    float AverageAttractiveness() override { return attractiveness; }
    float AverageBeauty() override { return beauty; }
    float AverageSafety() override { return safety; }
    float PowerUse() override { return power_use; }
    float MaxPower() override { return max_power; }
    float CurrentPower() override { return current_power; }
    float GameTime() override { return game_time; }
    std::int32_t ScreenWidth() override { return screen_width; }
    float MusicVolume() override { return volume; }
    std::string SpriteName(std::int32_t kind) override {
        return std::string(gui_variable_image::SpriteNameOfKind(kind));
    }
    // Returns what SetBlinkState last stored, or the default record before the first store, so
    // blinking can be followed over several calls while the test moves game_time.
    gui_variable_image::BlinkState GetBlinkState() override { return blink; }
    void SetBlinkState(const gui_variable_image::BlinkState& state) override { blink = state; }
    object::Base* DialogObject() override { return dialog_object; }
    float GuestHappiness(object::Base*) override { return guest_happiness; }
    float StaffHappiness(object::Base*) override { return staff_happiness; }
    std::int32_t PowerOutputOf(object::Base*) override { return output_of; }
    bool NeedsRepair(object::Base*) override { return needs_repair; }
    float MaleIntensityOf(object::Base* b) override { return Intensity(b, 0); }
    float FemaleIntensityOf(object::Base* b) override { return Intensity(b, 1); }
    std::int32_t BuildingCount() override { return static_cast<std::int32_t>(buildings.size()); }
    // The index is not compared with the building count; a key past the end simply matches no
    // entry in Intensity.
    object::Base* BuildingAt(std::int32_t i) override { return Key(i); }
    // Slots 0 to 2 share one pair of values, so a test cannot tell the slots apart by intensity. A
    // null object, another slot or has_events false gives false.
    bool EventIntensity(object::Base* b, std::int32_t slot, bool female, float& out) override {
        if (b == nullptr || slot < 0 || slot > 2 || !has_events) {
            return false;
        }
        // Written only on success; on false the caller's variable keeps its old value.
        out = female ? event_female : event_male;
        return true;
    }
    std::int32_t LoadSlotScenario() override { return load_slot; }
    std::int32_t ScenarioNumber() override { return scenario; }
    std::int32_t BuildPanelBuilding() override { return 0; }
    std::int32_t SceneryPanelItem() override { return 0; }
    std::int32_t BuildingIcon(std::int32_t) override { return building_icon; }
    std::int32_t SceneryIcon(std::int32_t) override { return scenery_icon; }
    float SceneryRating(std::int32_t) override { return scenery_rating; }
    // The building number is ignored, so every building offers the same commodities.
    std::int32_t CommodityCount(std::int32_t) override { return static_cast<std::int32_t>(commodities.size()); }
    float CommodityIntensity(std::int32_t, std::int32_t c, bool female) override {
        // An index outside the list throws std::out_of_range; a negative one becomes a huge size_t
        // and throws too.
        return commodities.at(static_cast<std::size_t>(c))[female ? 1 : 0];
    }
    // Shares its field with BuildingIcon, so the two cannot differ within one test.
    std::int32_t IconOf(object::Base*) override { return building_icon; }
    std::int32_t ObjectiveCount() override { return objective_count; }
    std::int32_t ObjectiveStatus(std::int32_t) override { return objective_status; }
    std::int32_t ProgressHeadingWidth() override { return heading_width; }
    std::int32_t ClassOf(object::Base*) override { return class_id; }
    bool IsFemaleStaff(object::Base*) override { return female_staff; }
    std::string GuestTypeKey(object::Base*) override { return guest_type; }
    bool IsSandbox() override { return sandbox; }
    std::int32_t Language() override { return language; }
    // Presence of the name decides, not the mapped bool: an entry set to false still counts as
    // finished.
    bool HasFinishedBuilding(std::string_view name) override { return finished.count(std::string(name)) > 0; }
    gui_variable_image::SpriteMetrics SpriteMetricsOf(std::string_view) override { return {}; }

    // A non-null object key; no object is ever dereferenced.
    static object::Base* Key(std::int32_t i) {
        // The step of 16 keeps keys distinct: index 0 gives 0x1000 and index 2 gives 0x1020.
        return reinterpret_cast<object::Base*>(static_cast<std::uintptr_t>(0x1000 + 16 * i));
    }

    std::int32_t rating = 0;
    float attractiveness = 0.0f;
    float beauty = 0.0f;
    float safety = 0.0f;
    float power_use = 0.0f;
    float max_power = 0.0f;
    float current_power = 0.0f;
    float game_time = 0.0f;
    std::int32_t screen_width = 800;
    float volume = 0.0f;
    gui_variable_image::BlinkState blink;
    object::Base* dialog_object = nullptr;
    float guest_happiness = 0.0f;
    float staff_happiness = 0.0f;
    std::int32_t output_of = 0;
    bool needs_repair = false;
    std::vector<std::array<float, 2>> buildings;  // male, female intensity by index
    bool has_events = false;
    float event_male = 0.0f;
    float event_female = 0.0f;
    std::int32_t load_slot = -1;
    std::int32_t scenario = 0;
    std::int32_t building_icon = 0;
    std::int32_t scenery_icon = 0;
    float scenery_rating = 0.0f;
    std::vector<std::array<float, 2>> commodities;
    std::int32_t objective_count = 0;
    std::int32_t objective_status = 0;
    std::int32_t heading_width = 0;
    std::int32_t class_id = 0;
    bool female_staff = false;
    std::string guest_type;
    bool sandbox = false;
    std::int32_t language = 0;
    std::map<std::string, bool> finished;
    // Male, then female intensity for an object that is not in buildings, such as the dialog's.
    std::array<float, 2> dialog_intensity{};

private:
    // Compares b with the key of each index, 0 for male and 1 for female. With two buildings,
    // Key(1) reads buildings[1], while Key(2) or null falls through to dialog_intensity.
    float Intensity(object::Base* b, int gender) {
        for (std::size_t i = 0; i < buildings.size(); ++i) {
            if (b == Key(static_cast<std::int32_t>(i))) {
                return buildings[i][static_cast<std::size_t>(gender)];
            }
        }
        return dialog_intensity[static_cast<std::size_t>(gender)];
    }
};

}  // namespace tdm::ui::fakes
