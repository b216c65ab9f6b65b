/*
 * Gives the variable environments null-tolerant access to the running game. The small accessors
 * fetch a service anew at each call and keep nothing, and the other reads build on them, testing
 * for null before they go on to a definition, a list or a text. Indexes are checked against the
 * catalogue or container before use, so callers may pass raw values. AskObject differs in that it
 * reports through its return value and two output parameters.
 */
#include "ui/variables/GuiGameReads.h"

#include <array>

#include "building/Building.h"
#include "content/WorldParams.h"
#include "content/text/TextTable.h"
#include "context/GameClock.h"
#include "context/GameContext.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "ui/GuiGameCore.h"
#include "ui/GuiHost.h"
#include "ui/manager/GUIManager.h"
#include "ui/text/TextLayout.h"
#include "world/World.h"

namespace tdm::gui::reads {

world::World* TheWorld() { return game::GetWorld(); }

object::Manager* Objects() { return game::GetObjectManager(); }

content::WorldParams* Catalogue() { return content::WorldParams::Get(); }

// Null has two causes, no host or a host without a core, and callers need only the one test.
ui::GuiGameCore* Core() {
    ui::GuiHost* host = ui::GetGuiHost();
    return host != nullptr ? host->ControlCore() : nullptr;
}

object::Base* DialogOwner() {
    ui::GuiHost* host = ui::GetGuiHost();
    return host != nullptr ? host->CurrentOwner() : nullptr;
}

// Points at the catalogue's own entry, which the caller does not own. With a count of 40, index 39
// is found while 40 and -1 give null.
const content::BuildingDefinition* BuildingDef(std::int32_t building) {
    const content::WorldParams* params = Catalogue();
    return params != nullptr && building >= 0 && building < params->building_count ? &params->GetBuildingDef(building)
                                                                                   : nullptr;
}

const content::SceneryDefinition* SceneryDef(std::int32_t scenery) {
    const content::WorldParams* params = Catalogue();
    return params != nullptr && scenery >= 0 && scenery < params->scenery_count ? &params->GetSceneryDef(scenery)
                                                                               : nullptr;
}

std::int32_t ScriptValue(std::int32_t index) {
    ui::GUIManager* gui = game::GetGuiManager();
    return gui != nullptr ? gui->ScriptValue(index) : 0;
}

std::u16string TextOf(std::string_view key) {
    if (key.empty()) {
        return {};  // no entry has the empty key; spares the table a full search
    }
    // The view may lack a terminating zero, so the key is copied into a string that lives until
    // the call is over.
    const char16_t* text = content::LookupText(std::string(key).c_str());
    return text != nullptr ? std::u16string(text) : std::u16string();
}

// Without a core the game clock's own function answers, so this read does not fall back to 0.
std::int32_t HourOf(float time_of_day) {
    ui::GuiGameCore* core = Core();
    return core != nullptr ? core->HourOfTime(time_of_day) : game::HourOfTime(time_of_day);
}

// Hands on the result of QuarterOfTime unscaled.
std::int32_t MinuteOf(float time_of_day) {
    ui::GuiGameCore* core = Core();
    return core != nullptr ? core->QuarterOfTime(time_of_day) : game::QuarterOfTime(time_of_day);
}

bool IsSandbox() {
    ui::GuiGameCore* core = Core();
    return core != nullptr && core->IsSandbox();
}

std::int32_t ScenarioNumber() {
    ui::GuiGameCore* core = Core();
    return core != nullptr ? core->ScenarioNumber() : 0;
}

float CommodityIntensity(std::int32_t building, std::int32_t commodity, bool female) {
    const content::WorldParams* params = Catalogue();
    if (params == nullptr || building < 0 || building >= params->building_count) {
        return 0.0f;
    }
    const content::BuildingDefinition& def = params->GetBuildingDef(building);
    // The slot must lie below both the declared count and the real size of the table, as the two
    // are stored separately.
    if (commodity < 0 || commodity >= def.commodity_count ||
        static_cast<std::size_t>(commodity) >= def.commodity_intensities.size()) {
        return 0.0f;
    }
    // Column 0 holds the male value and column 1 the female one.
    return def.commodity_intensities[static_cast<std::size_t>(commodity)][female ? 1 : 0];
}

std::int32_t FinishedNamed(std::string_view name) {
    const object::Manager* objects = Objects();
    if (objects == nullptr) {
        return 0;
    }
    std::int32_t count = 0;
    for (object::Base* object : objects->GetObjectsNamed(std::string(name).c_str())) {
        // Objects of that name that are not buildings turn null here and add nothing. Three
        // matching buildings, one with an open construction job, count as 2.
        const auto* b = dynamic_cast<const building::Building*>(object);
        count += b != nullptr && !b->HasBuildJob() && !b->HasDemolishJob() ? 1 : 0;
    }
    return count;
}

std::int32_t ObjectiveCount() {
    const world::World* w = TheWorld();
    return w != nullptr ? static_cast<std::int32_t>(w->texts.objective_count) : 0;
}

std::int32_t ObjectiveStatus(std::int32_t objective) {
    // An index out of range gives 0, which a caller cannot tell from a stored status of 0.
    const world::World* w = TheWorld();
    return w != nullptr && objective >= 0 && static_cast<std::size_t>(objective) < w->objective_status.size()
               ? w->objective_status[static_cast<std::size_t>(objective)]
               : 0;
}

std::int32_t LayoutTextWidth(std::u16string_view text) {
    gui_canvas::TextLayouts* layouts = gui_canvas::GetTextLayouts();
    // The cast gives null both for a missing layout and for one of another type, so one test
    // covers both.
    const auto* layout = layouts != nullptr ? dynamic_cast<const ui::TextLayout*>(layouts->LayoutAt(1)) : nullptr;
    return layout != nullptr ? layout->TextWidth(text) : 0;
}

bool AskObject(object::Base* object, std::string_view name, gui_variable::GuiVariableText& result, bool& missed) {
    if (object == nullptr) {
        return false;
    }
    std::array<char16_t, gui_variable::kMaxVariableText + 1> buffer{};
    // The marker tells an untouched buffer from an empty answer: an object that writes "" leaves 0
    // here, which counts as answered.
    buffer[0] = 0xFFFF;
    object->GetVariableText(std::string(name).c_str(), buffer.data());
    // Ends the text within the buffer even if the object filled it completely, because assign
    // reads up to the first zero.
    buffer.back() = 0;
    if (buffer[0] == 0xFFFF) {
        // Only ever set, never cleared here, so the caller must start it as false. The function
        // still returns true in this case, because an object was there to ask.
        missed = true;
        result.text.clear();
    } else {
        result.text.assign(buffer.data());
    }
    return true;
}

}  // namespace tdm::gui::reads
