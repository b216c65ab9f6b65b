/*
 * Connects the picture painters to the running game on two sides. ImageGameEnv answers their
 * queries, either straight from the world, the settings and the object passed in, or through the
 * shared reads; objects are cast to the type a query needs, and a wrong type reads like a missing
 * one. ImageCanvas turns their drawing steps into calls on a sprite instance, which must be
 * selected before it is measured, changed or drawn. The state kept between calls is the registered
 * load slot source, the blink record in the game context and the canvas's selected handle.
 */
#include "ui/variables/GuiImageGameEnv.h"

#include "audio/SoundSystem.h"
#include "building/Building.h"
#include "building/BuildingEvents.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/Settings.h"
#include "guest/Guest.h"
#include "object/Manager.h"
#include "render/sprite/SpriteBank.h"
#include "staff/Staff.h"
#include "ui/GuiHost.h"
#include "ui/controls/ControlValues.h"
#include "ui/manager/GUIManager.h"
#include "ui/variables/GuiGameReads.h"
#include "ui/variables/LoadSlotSource.h"
#include "world/World.h"

namespace tdm::gui {
namespace {

using reads::BuildingDef;
using reads::SceneryDef;
using reads::ScriptValue;

using reads::TheWorld;

// The fixed time value for every whole draw through ImageCanvas; part draws take none.
constexpr float kDrawTime = 999999.0f;

// Not owned: whoever registers a source must take it out again before destroying it.
LoadSlotSource* gLoadSlots = nullptr;

// Null for a null object as well as for one of another type, so the callers' single test covers
// both.
building::Building* AsBuilding(object::Base* object) { return dynamic_cast<building::Building*>(object); }

}  // namespace

LoadSlotSource* GetLoadSlotSource() { return gLoadSlots; }

// Returns the source it replaces so that a caller can put it back later. Passing null takes the
// source out, after which LoadSlotScenario answers -1.
LoadSlotSource* SetLoadSlotSource(LoadSlotSource* source) {
    LoadSlotSource* previous = gLoadSlots;
    gLoadSlots = source;
    return previous;
}

std::int32_t ImageGameEnv::ResortRating() {
    const world::World* w = TheWorld();
    // The rating also needs the world's object manager; a world without one rates 0.
    return w != nullptr && w->objects() != nullptr ? world::World::ResortRating(*w) : 0;
}
float ImageGameEnv::AverageAttractiveness() {
    return TheWorld() != nullptr ? TheWorld()->statistics.average_attractiveness : 0.0f;
}
float ImageGameEnv::AverageBeauty() { return TheWorld() != nullptr ? TheWorld()->statistics.average_beauty : 0.0f; }
float ImageGameEnv::AverageSafety() { return TheWorld() != nullptr ? TheWorld()->statistics.average_safety : 0.0f; }
float ImageGameEnv::PowerUse() { return TheWorld() != nullptr ? TheWorld()->power.power_use : 0.0f; }
float ImageGameEnv::MaxPower() { return TheWorld() != nullptr ? TheWorld()->power.max_power : 0.0f; }
float ImageGameEnv::CurrentPower() { return TheWorld() != nullptr ? TheWorld()->power.current_power : 0.0f; }
float ImageGameEnv::GameTime() { return TheWorld() != nullptr ? TheWorld()->clock.game_time : 0.0f; }
std::int32_t ImageGameEnv::ScreenWidth() {
    ui::GuiHost* host = ui::GetGuiHost();
    return host != nullptr ? host->ScreenWidth() : 0;
}
float ImageGameEnv::MusicVolume() {
    const audio::SoundSystem* sound = game::GetSoundSystem();
    return sound != nullptr ? sound->GetMusicVolume() : 0.0f;
}
std::string ImageGameEnv::SpriteName(std::int32_t kind) {
    return std::string(gui_variable_image::SpriteNameOfKind(kind));
}
// Hands out a copy, so a change takes effect only once it is written back with SetBlinkState.
gui_variable_image::BlinkState ImageGameEnv::GetBlinkState() { return game::GameContext::Get().powerBarBlink; }
void ImageGameEnv::SetBlinkState(const gui_variable_image::BlinkState& state) {
    game::GameContext::Get().powerBarBlink = state;
}
object::Base* ImageGameEnv::DialogObject() { return reads::DialogOwner(); }
// An object that is not a guest reads 0, the same as a guest whose happiness is 0.
float ImageGameEnv::GuestHappiness(object::Base* object) {
    const auto* guest = dynamic_cast<const guest::Guest*>(object);
    return guest != nullptr ? guest->happiness : 0.0f;
}
float ImageGameEnv::StaffHappiness(object::Base* object) {
    const auto* member = dynamic_cast<const staff::Staff*>(object);
    return member != nullptr ? member->happiness : 0.0f;
}
std::int32_t ImageGameEnv::PowerOutputOf(object::Base* object) {
    const building::Building* b = AsBuilding(object);
    // The definition is tested before the call, so a building without one reports 0 and is never
    // asked for its output.
    return b != nullptr && b->definition != nullptr ? b->GetPowerOutput() : 0;
}
bool ImageGameEnv::NeedsRepair(object::Base* object) {
    const building::Building* b = AsBuilding(object);
    // Every state other than 0 counts as needing repair.
    return b != nullptr && b->repair_state != 0;
}
float ImageGameEnv::MaleIntensityOf(object::Base* object) {
    const building::Building* b = AsBuilding(object);
    return b != nullptr && b->definition != nullptr ? static_cast<float>(b->GetAverageMaleIntensity()) : 0.0f;
}
float ImageGameEnv::FemaleIntensityOf(object::Base* object) {
    const building::Building* b = AsBuilding(object);
    return b != nullptr && b->definition != nullptr ? static_cast<float>(b->GetAverageFemaleIntensity()) : 0.0f;
}
std::int32_t ImageGameEnv::BuildingCount() {
    const object::Manager* objects = reads::Objects();
    return objects != nullptr ? static_cast<std::int32_t>(objects->buildings().size()) : 0;
}
// Uses the same list as BuildingCount, so indexes run from 0 to the count less one and hold only
// while that list is unchanged.
object::Base* ImageGameEnv::BuildingAt(std::int32_t index) {
    const object::Manager* objects = reads::Objects();
    return objects != nullptr && index >= 0 && static_cast<std::size_t>(index) < objects->buildings().size()
               ? objects->buildings()[static_cast<std::size_t>(index)]
               : nullptr;
}
// On false `intensity` is left untouched, so the caller must not rely on it. The slot must pass
// both limits: with five slots 0 to 2 are answered and 3 is refused, with two slots 2 is refused.
bool ImageGameEnv::EventIntensity(object::Base* object, std::int32_t slot, bool female, float& intensity) {
    const building::Building* b = AsBuilding(object);
    if (b == nullptr || b->events == nullptr || slot < 0 || static_cast<std::size_t>(slot) >= b->events->slots.size() ||
        slot > 2) {
        return false;
    }
    const auto& event = b->events->slots[static_cast<std::size_t>(slot)];
    intensity = female ? event.second_intensity : event.first_intensity;
    return true;
}
std::int32_t ImageGameEnv::LoadSlotScenario() {
    LoadSlotSource* source = GetLoadSlotSource();
    // Without a source the answer is -1 rather than the usual 0, which keeps it apart from a
    // scenario number of 0.
    return source != nullptr ? source->LoadSlotScenario() : -1;
}
std::int32_t ImageGameEnv::ScenarioNumber() { return reads::ScenarioNumber(); }
// Script value 0 carries the building index and script value 5, below, the scenery index. Without
// a GUI manager both read 0, which can also be a real index.
std::int32_t ImageGameEnv::BuildPanelBuilding() { return ScriptValue(0); }
std::int32_t ImageGameEnv::SceneryPanelItem() { return ScriptValue(5); }
// An index outside the catalogue gives icon 0, so the panel's value can be passed in unchecked.
std::int32_t ImageGameEnv::BuildingIcon(std::int32_t building) {
    const content::BuildingDefinition* def = BuildingDef(building);
    return def != nullptr ? def->icon : 0;
}
std::int32_t ImageGameEnv::SceneryIcon(std::int32_t scenery) {
    const content::SceneryDefinition* def = SceneryDef(scenery);
    return def != nullptr ? def->icon : 0;
}
float ImageGameEnv::SceneryRating(std::int32_t scenery) {
    const content::SceneryDefinition* def = SceneryDef(scenery);
    return def != nullptr ? def->rating : 0.0f;
}
std::int32_t ImageGameEnv::CommodityCount(std::int32_t building) {
    const content::BuildingDefinition* def = BuildingDef(building);
    return def != nullptr ? def->commodity_count : 0;
}
float ImageGameEnv::CommodityIntensity(std::int32_t building, std::int32_t commodity, bool female) {
    return reads::CommodityIntensity(building, commodity, female);
}
// Goes through the object's own definition, where BuildingIcon looks up a catalogue index.
std::int32_t ImageGameEnv::IconOf(object::Base* object) {
    const building::Building* b = AsBuilding(object);
    return b != nullptr && b->definition != nullptr ? b->definition->icon : 0;
}
std::int32_t ImageGameEnv::ObjectiveCount() { return reads::ObjectiveCount(); }
std::int32_t ImageGameEnv::ObjectiveStatus(std::int32_t objective) { return reads::ObjectiveStatus(objective); }
std::int32_t ImageGameEnv::ProgressHeadingWidth() {
    // The width follows the text table's wording of the heading; a missing entry is measured as an
    // empty text.
    return reads::LayoutTextWidth(reads::TextOf("OBJ_SCENARIO_PROGRESS"));
}
std::int32_t ImageGameEnv::ClassOf(object::Base* object) { return object != nullptr ? object->type : 0; }
bool ImageGameEnv::IsFemaleStaff(object::Base* object) {
    const auto* member = dynamic_cast<const staff::Staff*>(object);
    // Staff without a definition count as not female.
    return member != nullptr && member->definition != nullptr && member->definition->female != 0;
}
std::string ImageGameEnv::GuestTypeKey(object::Base* object) {
    const auto* guest = dynamic_cast<const guest::Guest*>(object);
    // Type() is called only when link0 is set; otherwise the key is empty.
    return guest != nullptr && guest->link0 != nullptr ? guest->Type().key : std::string();
}
bool ImageGameEnv::IsSandbox() { return reads::IsSandbox(); }
std::int32_t ImageGameEnv::Language() {
    const foundation::Settings* settings = ui::ControlSettings();
    return settings != nullptr ? settings->StoredLanguage : 0;
}
// Buildings with an open construction or demolition job do not count, so one still being built
// gives false.
bool ImageGameEnv::HasFinishedBuilding(std::string_view name) { return reads::FinishedNamed(name) > 0; }
gui_variable_image::SpriteMetrics ImageGameEnv::SpriteMetricsOf(std::string_view name) {
    const render::SpriteBank* bank = render::SpriteBank::Get();
    // Without a bank the caller gets default metrics, with no sign that the lookup did not take
    // place.
    return bank != nullptr ? bank->SpriteMetricsOf(name) : gui_variable_image::SpriteMetrics{};
}

// Gives back an instance that is still selected. canvas_ is destroyed only after this body has
// run, so it can still take the release.
ImageCanvas::~ImageCanvas() { ReleaseSelected(); }

void ImageCanvas::SelectSprite(std::string_view sprite, std::int32_t tag, bool keep) {
    // Must come first: the next line overwrites the handle, and the old instance could then no
    // longer be released.
    ReleaseSelected();
    selected_ = canvas_.CreateInstance(sprite, tag);
    // `keep` has no effect when the canvas was built without a place to store the instance.
    // ReleaseSelected does not reset the stored pointer.
    if (keep && kept_ != nullptr) {
        *kept_ = canvas_.InstanceAt(selected_);
    }
}
// Like the setters and draws below, this passes the handle on unchecked, so SelectSprite must come
// first; with nothing selected the handle is -1.
gui_variable_image::SpriteMetrics ImageCanvas::GetMetrics() { return canvas_.InstanceMetrics(selected_); }
void ImageCanvas::SetMode(std::int32_t mode) { canvas_.SetPlayMode(selected_, mode); }
void ImageCanvas::SetFrame(std::int32_t frame) { canvas_.SetFrame(selected_, frame); }
void ImageCanvas::SetDirection(std::int32_t direction) { canvas_.SetDirection(selected_, direction); }
void ImageCanvas::DrawAt(std::int32_t x, std::int32_t y, std::int32_t depth) {
    canvas_.DrawInstance(selected_, x, y, depth, kDrawTime);
}
void ImageCanvas::DrawPart(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t top, std::int32_t right,
                           std::int32_t bottom, std::int32_t depth) {
    // Callers give exclusive right and bottom edges while the widget canvas takes sizes: left 10
    // and right 30 become a width of 20.
    canvas_.DrawInstanceScreen(selected_, x, y, left, top, right - left, bottom - top, depth);
}
void ImageCanvas::ReleaseSelected() {
    // A negative handle means nothing is selected, so a second release, such as the destructor's
    // after a painter's own, does nothing.
    if (selected_ >= 0) {
        canvas_.ReleaseInstance(selected_);
        // Forgets the handle so that it is not released twice.
        selected_ = -1;
    }
}

}  // namespace tdm::gui
