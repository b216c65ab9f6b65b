/*
 * Answers the variable table's questions about the running game by finding the world, object
 * manager, catalogue, GUI manager or game core anew on each call and reducing the answer to a
 * plain number or a copied string. The table knows only the Env interface, so the number codes it
 * passes in, such as the kind of a finance figure, are resolved here by position in small arrays.
 * Where a service is absent the methods fall back to a fixed value such as 0, -1 or an empty key.
 * Several answers are forwarded to the helpers in reads. The only state is fallback_missed and
 * memo, used by the last two methods.
 */
#include "ui/variables/GuiVariableGameEnv.h"

#include <array>
#include <cstring>

#include "audio/SoundSystem.h"
#include "building/Building.h"
#include "content/WorldParams.h"
#include "content/gui/GuiContent.h"
#include "content/text/TextTable.h"
#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "guest/Guest.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "staff/Staff.h"
#include "ui/GuiGameCore.h"
#include "ui/manager/GUIManager.h"
#include "ui/variables/GuiGameReads.h"
#include "weather/Weather.h"
#include "world/World.h"
#include "world/managers/FerryManager.h"

namespace tdm::gui {
namespace {

using reads::BuildingDef;
using reads::SceneryDef;
using reads::ScriptValue;

using world::World;
using reads::Catalogue;
using reads::Objects;
using reads::TheWorld;

}  // namespace

// Both the world and its player have to exist. A world without a player also reads as 0, which the
// price rows then treat as having no money.
float GameEnv::PlayerCash() {
    World* w = TheWorld();
    return w != nullptr && w->player() != nullptr ? w->player()->cash : 0.0f;
}
std::int32_t GameEnv::GuestCount() { return TheWorld() != nullptr ? TheWorld()->guests : 0; }
std::int32_t GameEnv::GameDay() { return TheWorld() != nullptr ? TheWorld()->clock.game_day : 0; }
float GameEnv::DayTime() { return TheWorld() != nullptr ? TheWorld()->clock.day_time : 0.0f; }
float GameEnv::SoundMinDistance() {
    audio::SoundSystem* sound = game::GetSoundSystem();
    return sound != nullptr ? sound->ReferenceDistance() : 0.0f;
}
float GameEnv::SoundMaxDistance() {
    audio::SoundSystem* sound = game::GetSoundSystem();
    return sound != nullptr ? sound->MaximumDistance() : 0.0f;
}
std::u16string GameEnv::Text(std::string_view key) { return reads::TextOf(key); }
std::int32_t GameEnv::HourOf(float time_of_day) { return reads::HourOf(time_of_day); }
std::int32_t GameEnv::MinuteOf(float time_of_day) { return reads::MinuteOf(time_of_day); }
float GameEnv::PowerOutput() { return TheWorld() != nullptr ? TheWorld()->power.current_power : 0.0f; }
float GameEnv::PowerDemand() { return TheWorld() != nullptr ? TheWorld()->power.power_demand : 0.0f; }
float GameEnv::PowerUse() { return TheWorld() != nullptr ? TheWorld()->power.power_use : 0.0f; }
// The three weather rows of the table each take one byte out of this value, so the fallback 0
// shows as 0 for red, green and blue alike.
std::uint32_t GameEnv::WeatherColour() {
    World* w = TheWorld();
    return w != nullptr && w->weather() != nullptr ? w->weather()->manual_colour : 0u;
}
std::int32_t GameEnv::LitterCount() { return TheWorld() != nullptr ? TheWorld()->litter : 0; }
std::int32_t GameEnv::CountOfClass(std::int32_t class_id) {
    const object::Manager* objects = Objects();
    // The range test must come before the cast to one byte: 256 would otherwise become 0 and count
    // the objects of class 0.
    return objects != nullptr && class_id >= 0 && class_id <= 255
               ? static_cast<std::int32_t>(objects->CountOfType(static_cast<std::uint8_t>(class_id)))
               : 0;
}
std::int32_t GameEnv::SceneryCount() {
    const object::Manager* objects = Objects();
    if (objects == nullptr) {
        return 0;
    }
    std::int32_t count = 0;
    for (const object::Base* item : objects->GetObjectsOfType(object::kSceneryClass)) {
        // An object of the scenery class is left out when its name contains "litter" in any ASCII
        // case, so "Litter_Can" is not counted. LitterCount reads the world's own counter instead.
        count += foundation::AsciiLowerText(item->name).find("litter") == std::string::npos ? 1 : 0;
    }
    return count;
}
std::int32_t GameEnv::GuestCountOfGender(bool female) {
    const object::Manager* objects = Objects();
    if (objects == nullptr) {
        return 0;
    }
    std::int32_t count = 0;
    for (object::Base* object : objects->guests()) {
        const auto* guest = dynamic_cast<const guest::Guest*>(object);
        // Gender 1 is female and any other value counts as male, so a guest falls into exactly one
        // of the two calls. Objects that are not a Guest are counted in neither.
        count += guest != nullptr && (guest->Type().gender == 1) == female ? 1 : 0;
    }
    return count;
}
// Picks one counter by kind and then by gender, where the table prints index 0 as the male and
// index 1 as the female figure. GuestFlow(3, 1) is today's departures of female guests.
std::int32_t GameEnv::GuestFlow(std::int32_t kind, std::int32_t gender) {
    World* w = TheWorld();
    if (w == nullptr || kind < 0 || kind > 5 || gender < 0 || gender > 1) {
        return 0;
    }
    const world::GuestStatistics& s = w->statistics;
    // The position here is the kind number. The template arguments of GuestFlowRow and UnhappyRow
    // in the table rely on this order, so an entry may not move without changing them.
    const std::array<const world::GenderCounts*, 6> flows{&s.total_guest_arrivals,   &s.total_guest_departures,
                                                          &s.today_guest_arrivals,   &s.today_guest_departures,
                                                          &s.total_unhappy_departures, &s.today_unhappy_departures};
    return (*flows[static_cast<std::size_t>(kind)])[static_cast<std::size_t>(gender)];
}
// The kinds index the list below: 0 is today's income, 6 today's costs and 14 the total of fines.
// The table subtracts kind 6 from kind 0 to get the profit.
float GameEnv::Finance(std::int32_t kind) {
    World* w = TheWorld();
    if (w == nullptr) {
        return 0.0f;
    }
    const world::Finances& f = w->finances;
    // The figures are copied from the world in the order that the FinanceRow arguments in the
    // table count on. Inserting one in the middle would shift the rows after it to a wrong amount.
    const std::array<float, 15> figures{f.income_today,           f.demolition_income_today, f.fine_income_today,
                                        f.accommodation_income_today, f.attraction_income_today,
                                        f.retail_income_today,    f.costs_today,             f.construction_cost_today,
                                        f.scenery_cost_today,     f.wages_cost_today,        f.stock_cost_today,
                                        f.average_profit,         f.average_cost,            f.average_income,
                                        f.total_fines};
    // Unlike the other selectors here, a kind outside 0 to 14 does not read 0 but gives today's
    // income.
    return kind >= 0 && kind < 15 ? figures[static_cast<std::size_t>(kind)] : f.income_today;
}
std::int32_t GameEnv::BuildPanelBuilding() { return ScriptValue(0); }
std::int32_t GameEnv::SceneryPanelItem() { return ScriptValue(5); }
std::string GameEnv::BuildingKey(std::int32_t building) {
    const content::BuildingDefinition* def = BuildingDef(building);
    return def != nullptr ? def->key : std::string();
}
std::int32_t GameEnv::BuildingPrice(std::int32_t building) {
    const content::BuildingDefinition* def = BuildingDef(building);
    return def != nullptr ? def->build_cost : 0;
}
std::int32_t GameEnv::BuildingPower(std::int32_t building) {
    const content::BuildingDefinition* def = BuildingDef(building);
    return def != nullptr ? def->power : 0;
}
std::string GameEnv::BuildingRequires(std::int32_t building) {
    const content::BuildingDefinition* def = BuildingDef(building);
    return def != nullptr ? def->prerequisite : std::string();
}
// Goes from the building type to its opening_hours index and from there to the key of that entry.
// An index outside the list gives an empty key, which matches no entry of the table's kHours, so
// that row ends up blank.
std::string GameEnv::BuildingHours(std::int32_t building) {
    const content::BuildingDefinition* def = BuildingDef(building);
    const content::WorldParams* params = Catalogue();
    if (def == nullptr || def->opening_hours < 0 ||
        static_cast<std::size_t>(def->opening_hours) >= params->opening_hours.size()) {
        return {};
    }
    return params->opening_hours[static_cast<std::size_t>(def->opening_hours)].key;
}
// Without a catalogue the result is -1, so a caller has to be ready for an index that names no
// building.
std::int32_t GameEnv::BuildingIndex(std::string_view key) {
    const content::WorldParams* params = Catalogue();
    return params != nullptr ? params->GetBuildingId(key) : -1;
}
// The world's rule is asked only after the index is known to have a definition, and it needs a
// world to judge by.
bool GameEnv::BuildingAllowed(std::int32_t building) {
    World* w = TheWorld();
    return w != nullptr && BuildingDef(building) != nullptr && World::BuildingAllowed(*w, building);
}
bool GameEnv::HasFinishedBuilding(std::string_view key) { return reads::FinishedNamed(key) > 0; }
std::int32_t GameEnv::CommodityCount(std::int32_t building) {
    const content::BuildingDefinition* def = BuildingDef(building);
    return def != nullptr ? def->commodity_count : 0;
}
float GameEnv::CommodityIntensity(std::int32_t building, std::int32_t commodity, bool female) {
    return reads::CommodityIntensity(building, commodity, female);
}
std::string GameEnv::SceneryKey(std::int32_t scenery) {
    const content::SceneryDefinition* def = SceneryDef(scenery);
    return def != nullptr ? def->key : std::string();
}
std::int32_t GameEnv::SceneryPrice(std::int32_t scenery) {
    const content::SceneryDefinition* def = SceneryDef(scenery);
    return def != nullptr ? def->cost : 0;
}
std::string GameEnv::ScenarioDescriptionKey() { return TheWorld() != nullptr ? TheWorld()->texts.description : ""; }
std::string GameEnv::ScenarioObjectivesKey() { return TheWorld() != nullptr ? TheWorld()->texts.objectives_title : ""; }
std::string GameEnv::ScenarioTitleKey() { return TheWorld() != nullptr ? TheWorld()->texts.title : ""; }
std::int32_t GameEnv::ObjectiveCount() { return reads::ObjectiveCount(); }
std::string GameEnv::ObjectiveKey(std::int32_t objective) {
    World* w = TheWorld();
    // The world holds four objective keys, so this bound protects the array even if ObjectiveCount
    // reports a different number.
    return w != nullptr && objective >= 0 && objective < 4 ? w->texts.objectives[static_cast<std::size_t>(objective)]
                                                          : std::string();
}
std::int32_t GameEnv::ObjectiveStatus(std::int32_t objective) { return reads::ObjectiveStatus(objective); }
// Kinds 0 to 8 come from the guest statistics, while kind 9 is a field of the world itself. The
// table uses kind 9 as the whole of the build tree and kind 3 as the part still to build.
std::int32_t GameEnv::WorldTally(std::int32_t kind) {
    World* w = TheWorld();
    if (w == nullptr || kind < 0 || kind > 9) {
        return 0;
    }
    const world::GuestStatistics& s = w->statistics;
    // As with the finance figures, the position is the kind that the TallyRow arguments name, so
    // new tallies belong at the end, together with a wider range test above and a larger array
    // size.
    const std::array<std::int32_t, 10> tallies{s.buildings_constructed, s.different_buildings_constructed,
                                               s.bars_constructed,      s.buildings_left_to_build,
                                               s.party_count,           s.romance_count,
                                               s.drunk_count,           s.guests_drowned,
                                               s.guests_eaten,          w->unbuilt_after_startup};
    return tallies[static_cast<std::size_t>(kind)];
}
bool GameEnv::IsSandbox() { return reads::IsSandbox(); }
std::int32_t GameEnv::ScenarioNumber() { return reads::ScenarioNumber(); }
// The table asks this before ScenarioAlways, so a scenario with both flags is reported as
// complete.
bool GameEnv::ScenarioComplete(std::int32_t scenario) {
    ui::GuiGameCore* core = reads::Core();
    return core != nullptr && core->ScenarioHasFlag(scenario, 8);
}
bool GameEnv::ScenarioAlways(std::int32_t scenario) {
    ui::GuiGameCore* core = reads::Core();
    return core != nullptr && core->ScenarioHasFlag(scenario, 4);
}
// Adds up guest_capacity over the buildings named exactly ACCOMBLK or HOTEL; the comparison
// respects case. Two blocks of 20 and a hotel of 50 give 90. Buildings without a definition are
// skipped because the capacity is read from there.
std::int32_t GameEnv::ApartmentCapacity() {
    const object::Manager* objects = Objects();
    if (objects == nullptr) {
        return 0;
    }
    // The sum is kept in 64 bits so that adding cannot overflow; it is narrowed once at the end.
    std::int64_t sum = 0;
    for (object::Base* object : objects->buildings()) {
        const auto* b = dynamic_cast<const building::Building*>(object);
        if (b != nullptr && b->definition != nullptr &&
            (std::strcmp(b->name, "ACCOMBLK") == 0 || std::strcmp(b->name, "HOTEL") == 0)) {
            sum += b->definition->guest_capacity;
        }
    }
    return static_cast<std::int32_t>(sum);
}
std::int32_t GameEnv::TextWidth(std::u16string_view text) { return reads::LayoutTextWidth(text); }
// Returns -1 when there is no world or ferry, and then leaves day as the caller set it. A caller
// therefore initialises day before the call.
float GameEnv::NextBoatTime(bool today_only, std::int32_t& day) {
    World* w = TheWorld();
    if (w == nullptr || w->ferry() == nullptr) {
        return -1.0f;
    }
    std::uint32_t next_day = 0;
    const double hour = w->ferry()->GetNextBoatTime(today_only, next_day);
    // day is written whatever hour came back, so it means something only when the returned time
    // says there is a boat.
    day = static_cast<std::int32_t>(next_day);
    return static_cast<float>(hour);
}
// The -1 for a missing ferry is also the value at which the table's schedule loop stops, so such a
// schedule comes out empty.
float GameEnv::BoatTimeToday(std::int32_t number) {
    World* w = TheWorld();
    return w != nullptr && w->ferry() != nullptr ? static_cast<float>(w->ferry()->GetBoatTimeToday(number)) : -1.0f;
}
bool GameEnv::HasObjectNamed(std::string_view name) {
    const object::Manager* objects = Objects();
    // The view need not end in a terminator, while CountNamed takes a C string, hence the
    // temporary copy. It lives until the comparison is done.
    return objects != nullptr && objects->CountNamed(std::string(name).c_str()) > 0;
}
// Tells two kinds of absence apart: a number outside 0 to 4 has no key at all, while a valid
// number without a world has an empty key. The number is therefore tested before the world.
std::optional<std::string> GameEnv::IslandInfoKey(std::int32_t number) {
    World* w = TheWorld();
    if (number < 0 || number > 4) {
        return std::nullopt;
    }
    if (w == nullptr) {
        return std::string();
    }
    const world::ScenarioTexts& t = w->texts;
    const std::array<const std::string*, 5> keys{&t.status_title, &t.area, &t.weather, &t.temperature, &t.hazards};
    return *keys[static_cast<std::size_t>(number)];
}
std::string GameEnv::ScriptTextKey() {
    ui::GUIManager* gui = game::GetGuiManager();
    // The dialog's integer value is read as the address of a character string, so while this is
    // asked it must be 0 or point to a terminated string. MessageTextKey reads the dialog's data
    // pointer in the same way.
    const auto* key = gui != nullptr ? reinterpret_cast<const char*>(gui->DialogValue()) : nullptr;
    return key != nullptr ? std::string(key) : std::string();
}
std::string GameEnv::MessageTextKey() {
    ui::GUIManager* gui = game::GetGuiManager();
    const auto* key = gui != nullptr ? static_cast<const char*>(gui->DialogData()) : nullptr;
    return key != nullptr ? std::string(key) : std::string();
}
float GameEnv::GameVersion() {
    ui::GuiGameCore* core = reads::Core();
    return core != nullptr ? core->GameVersion() : 1.1f;
}
// Finds the heading for the filter kind currently held in the game context. The empty optional
// covers content that is not loaded as well as a kind without a heading, and the table then shows
// no text.
std::optional<std::string> GameEnv::BrowserHeadingKey() {
    const content::GuiContent& content = content::GuiContent::Process();
    if (!content.Loaded()) {
        return std::nullopt;
    }
    const std::int32_t kind = game::GameContext::Get().browserFilterKind;
    for (const content::HeadingRow& row : content.GetHeadings()) {
        // A matching row with a null text does not end the search; a later row of the same kind
        // can still supply the heading.
        if (row.filter_kind == kind && row.text != nullptr) {
            return std::string(row.text);
        }
    }
    return std::nullopt;
}
// The guest row and the building row of the table both read this one slot and differ only in the
// text around the number.
std::int32_t GameEnv::BrowserCount() { return ScriptValue(6); }
std::int32_t GameEnv::StaffBrowserKind() { return ScriptValue(10); }
std::int32_t GameEnv::HiredStaffCount() {
    std::int32_t sum = 0;
    // These are the six class ids that also appear in the table's kStaffRows. This total has no
    // test for sacked members, which ActiveStaffCount does have.
    for (std::int32_t id = 7; id <= 12; ++id) {
        sum += CountOfClass(id);
    }
    return sum;
}
std::int32_t GameEnv::ActiveStaffCount(std::int32_t class_id) {
    const object::Manager* objects = Objects();
    if (objects == nullptr || class_id < 0 || class_id > 255) {
        return 0;
    }
    std::int32_t count = 0;
    for (object::Base* object : objects->GetObjectsOfType(static_cast<std::uint8_t>(class_id))) {
        const auto* member = dynamic_cast<const staff::Staff*>(object);
        // A member counts only while sacked is 0, so the number can drop before the object itself
        // is gone from the manager.
        count += member != nullptr && member->sacked == 0 ? 1 : 0;
    }
    return count;
}
std::int32_t GameEnv::FinishedBuildingCount(std::string_view key) { return reads::FinishedNamed(key); }
std::int32_t GameEnv::BuildingStaffLimit(std::int32_t building) {
    const content::BuildingDefinition* def = BuildingDef(building);
    return def != nullptr ? def->staff_max : 0;
}
// Passes fallback_missed on to AskObject, which is why the caller must look at the flag before
// this environment is used for another name.
bool GameEnv::FallbackText(std::string_view name, gui_variable::GuiVariableText& result) {
    return reads::AskObject(reads::DialogOwner(), name, result, fallback_missed);
}
std::u16string GameEnv::Formatter(std::u16string_view format,
                                  std::span<const foundation::TemplateArgument> arguments) {
    if (memo != nullptr) {
        // The memo receives the formatting step as a callable, so both paths use
        // FormatVariableText and share its length limit.
        return memo->Format(format, arguments, [](std::u16string_view text, auto args) {
            return gui_variable::FormatVariableText(text, args);
        });
    }
    return gui_variable::FormatVariableText(format, arguments);
}

}  // namespace tdm::gui
