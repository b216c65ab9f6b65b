// The reads the two variable environments (texts and pictures) share: the
// registered services, the game core's answers through GuiGameCore, the
// catalogue's commodity intensities, the finished buildings of a name, the
// objectives, the width in text layout 1 and the shown object's own text.
//
// Every read answers a neutral value (0, empty, null, false) when the
// service it needs is absent. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/variables/GuiVariableEnv.h"

namespace tdm::world {
class World;
}  // namespace tdm::world
namespace tdm::object {
class Manager;
struct Base;
}  // namespace tdm::object
namespace tdm::content {
class WorldParams;
struct BuildingDefinition;
struct SceneryDefinition;
}  // namespace tdm::content
namespace tdm::ui {
class GuiGameCore;
}  // namespace tdm::ui

namespace tdm::gui::reads {

world::World* TheWorld();
object::Manager* Objects();
content::WorldParams* Catalogue();
// The GUI manager's game core; null without one.
ui::GuiGameCore* Core();
// The registered GUI host's current owner.
object::Base* DialogOwner();

// The catalogue entries of a building or scenery index; null outside the
// catalogue or without one.
const content::BuildingDefinition* BuildingDef(std::int32_t building);
const content::SceneryDefinition* SceneryDef(std::int32_t scenery);
// The GUI manager's script value; 0 without a GUI manager.
std::int32_t ScriptValue(std::int32_t index);

// The text table's text of the key; empty when missing or without a table.
std::u16string TextOf(std::string_view key);
std::int32_t HourOf(float time_of_day);
std::int32_t MinuteOf(float time_of_day);
bool IsSandbox();
std::int32_t ScenarioNumber();

// The intensity of a building type's commodity slot for a gender; 0 outside
// the type's slots.
float CommodityIntensity(std::int32_t building, std::int32_t commodity, bool female);
// Buildings of that name (ASCII case ignored) with neither an open
// construction job nor an open demolition job.
std::int32_t FinishedNamed(std::string_view name);
std::int32_t ObjectiveCount();
std::int32_t ObjectiveStatus(std::int32_t objective);
// Width in the GUI's text layout 1; 0 without it.
std::int32_t LayoutTextWidth(std::u16string_view text);

// The object's text of the variable into `result` (a 1026-unit buffer with
// the marker 0xFFFF first): false without an object; when the marker stays,
// `missed` is set and the text emptied.
bool AskObject(object::Base* object, std::string_view name, gui_variable::GuiVariableText& result, bool& missed);

}  // namespace tdm::gui::reads
