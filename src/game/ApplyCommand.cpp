/*
 * Carries out one game command against the running world, or refuses it with a short reason.
 * ApplyCommand makes sure that the world exists, finds the row of the command's kind in kKinds,
 * runs the row's range test if it has one, and then calls the matching Apply overload through
 * ApplyAs. The overloads make their checks first and change the game only once these have passed,
 * so a refusal on those checks leaves things as they were. InstallCommandApplier registers the
 * entry point, and the demolish command also depends on a lookup installed through
 * SetSellButtonLookup.
 */
#include "game/ApplyCommand.h"

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "building/Building.h"
#include "building/BuildingEvents.h"
#include "content/WorldParams.h"
#include "content/tuning/FeedbackVocabulary.h"
#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "game/GameCommands.h"
#include "object/Base.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/Prop.h"
#include "object/TileFlags.h"
#include "staff/Staff.h"
#include "ui/placement/PlacementOperations.h"
#include "world/World.h"
#include "world/managers/CleaningManager.h"
#include "world/managers/RepairManager.h"

namespace tdm::game {

namespace {

namespace c = commands;

constexpr CommandResult kOk{true, ""};
constexpr CommandResult Reject(const char* message) { return {false, message}; }

// These numbers are compared with an object's type, and the static_casts to Building and Staff
// below rely on that comparison. Staff classes are the closed range from kFirstStaffClass to
// kLastStaffClass, 7 to 12.
constexpr std::uint8_t kBuildingClass = 2;
constexpr std::uint8_t kLifeguardClass = 7;
constexpr std::uint8_t kMechanicClass = 8;
constexpr std::uint8_t kRepClass = 9;
constexpr std::uint8_t kCleanerClass = 11;
constexpr std::uint8_t kSecurityClass = 12;
constexpr std::uint8_t kFirstStaffClass = 7;
constexpr std::uint8_t kLastStaffClass = 12;
// This is a count, so valid slots lie below it; kLastHour and kLastSpeedLevel are themselves valid
// values.
constexpr std::int32_t kShowSlots = 3;
constexpr std::int32_t kLastHour = 23;
constexpr std::int32_t kLastSpeedLevel = 2;
constexpr std::int32_t kPathsCategory = 1;
// The 32-bit float nearest 999.99, the GUI's highest price.
constexpr float kHighestPrice = 999.99f;

// The home building keys by hire type.
constexpr std::array<std::string_view, 6> kHomeKeys = {"CLEANERSHACK", "BUILDERYARD", "HANDYMAN",
                                                       "REP",          "BAYWATCH",    "SECURITY_POST"};

// Null until SetSellButtonLookup installs a function. While it is null HasSellButton answers
// false, and the demolish command refuses every building.
SellButtonLookup g_sell_button_lookup = nullptr;

// What every kind reads: present once the world check passed.
struct Scope {
    // The references are filled from pointers that ApplyCommand has tested for null, so the code
    // below uses them without testing again. A Scope lives for one command only.
    world::World& world;
    object::Manager& objects;
    object::Grid& grid;
    content::WorldParams& params;
};

// ---- Shared lookups (they change nothing) ----

object::Base* FindLiveObject(const Scope& scope, CommandObjectId id) {
    // The id -1 means no object and is turned away before the search. The id of the object found
    // is compared once more, so an object that carries another id counts as absent.
    const std::int32_t wanted = id.Object();
    if (wanted == -1) {
        return nullptr;
    }
    object::Base* object = scope.objects.FindById(wanted);
    return object != nullptr && object->id == wanted ? object : nullptr;
}

// Negative coordinates fail first, and the upper bounds are compared in 64 bits so that the
// signedness of the grid's sizes cannot change the answer. On a grid 64 wide, x = 63 passes and x
// = 64 fails.
bool IsTileOnMap(const Scope& scope, std::int32_t x, std::int32_t y) {
    return x >= 0 && y >= 0 && static_cast<std::int64_t>(x) < static_cast<std::int64_t>(scope.grid.width()) &&
           static_cast<std::int64_t>(y) < static_cast<std::int64_t>(scope.grid.height());
}

// Searches from the front, so the first of two entries with the same key wins; upper and lower
// case are equal. The pointer refers into the list itself and is const when the list is.
template <typename List>
auto* FindByKey(List& list, std::string_view key) {
    for (auto& entry : list) {
        if (foundation::EqualsIgnoringAsciiCase(entry.key, key)) {
            return &entry;
        }
    }
    // The decltype operand is never evaluated, so this gives a null pointer of the right type even
    // for an empty list.
    return static_cast<decltype(&list.front())>(nullptr);
}

// Gives the entry's own id, not its position in the list, and -1 when the key is unknown. Callers
// must test for -1 before they use the id for a lookup.
template <typename List>
std::int32_t FindIdByKey(const List& list, std::string_view key) {
    const auto* entry = FindByKey(list, key);
    return entry != nullptr ? entry->id : -1;
}

// The pointer is set only when the result is ok, so callers test the result first and then use the
// building without a null check.
struct BuildingTarget {
    CommandResult result;
    building::Building* building = nullptr;
};

// Shared gate for the commands that act on one building. Success also promises a definition that
// is not null, which the set-price and demolish commands read without testing. The order matters:
// the class is checked before the cast, and the definition before its menu is read.
BuildingTarget CheckBuildingTarget(const Scope& scope, CommandObjectId id) {
    object::Base* object = FindLiveObject(scope, id);
    if (object == nullptr) {
        return {Reject("no such object id")};
    }
    if (object->type != kBuildingClass) {
        return {Reject("not a building")};
    }
    auto* building = static_cast<building::Building*>(object);
    if (building->definition == nullptr || foundation::EqualsIgnoringAsciiCase(building->definition->menu, "NONE")) {
        return {Reject("building has no dialog")};
    }
    if (building->waiting_for_death) {
        return {Reject("building is being removed")};
    }
    // A building that is going up or coming down takes no orders, even though the object already
    // exists or still exists.
    if (building->HasBuildJob() || building->HasDemolishJob()) {
        return {Reject("building is under construction or demolition")};
    }
    return {kOk, building};
}

struct StaffTarget {
    CommandResult result;
    staff::Staff* member = nullptr;
};

// The staff counterpart of CheckBuildingTarget: a live object, of class 7 to 12, not waiting to be
// removed. Any staff class passes, so a command meant for one class must compare the type itself,
// as ApplyObjectControl does.
StaffTarget CheckStaffTarget(const Scope& scope, CommandObjectId id) {
    object::Base* object = FindLiveObject(scope, id);
    if (object == nullptr) {
        return {Reject("no such object id")};
    }
    if (object->type < kFirstStaffClass || object->type > kLastStaffClass) {
        return {Reject("not a staff member")};
    }
    if (object->waiting_for_death) {
        return {Reject("staff member is being removed")};
    }
    return {kOk, static_cast<staff::Staff*>(object)};
}

// ---- GUI ranges ----

bool IntInRange(std::int32_t value, std::uint32_t low, std::uint32_t high) {
    const auto v = static_cast<std::uint32_t>(value);
    return v >= low && v <= high;
}
bool FloatInRange(float value, float low, float high) { return value >= low && value <= high; }  // NaN fails

// ---- Object controls ----

// The control value of a kind, or false when it has none.
bool IntControlValue(std::int32_t value, bool byte_range, std::int32_t& out) {
    if (byte_range && static_cast<std::uint32_t>(value) > 255u) {
        return false;
    }
    out = value;
    return true;
}
// SetVariable is handed a pointer to 32 bits whatever the keyword, so a float travels as its bit
// pattern and not as a rounded number: 1.0f is passed as 1065353216.
std::int32_t FloatBits(float value) { return std::bit_cast<std::int32_t>(value); }

// Common path of the commands that set one keyword on an object. `required` is the class the
// keyword belongs to, and `lifeguard` admits class 7 besides it. The tests run from object to
// class to state to value, which decides the message when several things are wrong.
CommandResult ApplyObjectControl(const Scope& scope, CommandObjectId id, std::uint8_t required, bool lifeguard,
                                 const char* keyword, bool has_value, std::int32_t value) {
    object::Base* object = FindLiveObject(scope, id);
    if (object == nullptr) {
        return Reject("no such object id");
    }
    if (object->type != required && !(lifeguard && object->type == kLifeguardClass)) {
        return Reject("control not allowed for this object");
    }
    // The shared target checks look the object up again by id. The class test above has already
    // settled which of the two applies.
    const CommandResult target = object->type == kBuildingClass ? CheckBuildingTarget(scope, id).result
                                                                 : CheckStaffTarget(scope, id).result;
    if (!target.ok) {
        return target;
    }
    // A bad value is refused only here, so that a command with both a wrong object and a wrong
    // value is answered for the object.
    if (!has_value) {
        return Reject("control takes 0..255");
    }
    object->SetVariable(keyword, &value);
    return kOk;
}

// The outcome of the byte test is passed on instead of being returned at once, which leaves the
// order of refusals to ApplyObjectControl.
CommandResult IntControl(const Scope& scope, CommandObjectId id, std::uint8_t required, const char* keyword,
                         std::int32_t value, bool byte_range) {
    std::int32_t control = 0;
    const bool has_value = IntControlValue(value, byte_range, control);
    return ApplyObjectControl(scope, id, required, false, keyword, has_value, control);
}

// Makes no range test of its own. The kinds that come through here have a FloatRange in their
// kKinds row, which also keeps NaN out.
CommandResult FloatControl(const Scope& scope, CommandObjectId id, std::uint8_t required, const char* keyword,
                           float value) {
    return ApplyObjectControl(scope, id, required, false, keyword, true, FloatBits(value));
}

// For keywords put together at run time, such as one with a slot number. It checks nothing, so the
// caller must have accepted the object and the value.
void SetFloatVariable(object::Base& object, const std::string& keyword, float value) {
    const std::int32_t bits = FloatBits(value);
    object.SetVariable(keyword.c_str(), &bits);
}

// ---- The kinds ----

bool HasPrerequisite(const content::BuildingDefinition& entry) {
    return !entry.prerequisite.empty() && !foundation::EqualsIgnoringAsciiCase(entry.prerequisite, "none");
}

// Key, locks, direction and origin are settled before the footprint is tried, so the placement
// code receives a direction of 0 to 3 and a tile on the map. PlaceBuildingAt is the step that
// changes the world, and its false is reported as a lack of cash.
CommandResult Apply(const Scope& s, const c::PlaceBuilding& cmd) {
    const content::BuildingDefinition* entry = FindByKey(s.params.buildings, cmd.key);
    if (entry == nullptr) {
        return Reject("no such building key");
    }
    if (entry->footprint == nullptr) {
        return Reject("building has no footprint");
    }
    // A kind that requires no other building has no tree to be locked by
    // (the world's query answers true for it, which would refuse every such
    // kind).
    if (HasPrerequisite(*entry) && world::World::BuildingLockedByTree(s.world, entry->id)) {
        return Reject("building locked by the tree");
    }
    if (!world::World::BuildingAllowed(s.world, entry->id)) {
        return Reject("building not allowed");
    }
    // The unsigned comparison refuses negative directions as well.
    if (static_cast<std::uint32_t>(cmd.dir) > 3u) {
        return Reject("direction outside 0..3");
    }
    if (!IsTileOnMap(s, cmd.x, cmd.y)) {
        return Reject("origin off the map");
    }
    if (!ui::CanPlaceBuildingAt(s.world, *entry, cmd.x, cmd.y, cmd.dir)) {
        return Reject("footprint does not fit");
    }
    if (!ui::PlaceBuildingAt(s.world, *entry, cmd.x, cmd.y, cmd.dir)) {
        return Reject("not enough cash");
    }
    return kOk;
}

CommandResult Apply(const Scope& s, const c::PlaceScenery& cmd) {
    const content::SceneryDefinition* entry = FindByKey(s.params.scenery, cmd.key);
    if (entry == nullptr) {
        return Reject("no such scenery key");
    }
    // The category divides the scenery list between two commands: entries of kPathsCategory go to
    // PaintSurface and the others come here, so an entry is never accepted by both.
    if (entry->category == kPathsCategory) {
        return Reject("paths and grass are painted, not placed");
    }
    // Scenery takes eight directions where buildings take four.
    if (static_cast<std::uint32_t>(cmd.dir) > 7u) {
        return Reject("direction outside 0..7");
    }
    if (!IsTileOnMap(s, cmd.x, cmd.y)) {
        return Reject("origin off the map");
    }
    if (!ui::CanPlaceSceneryAt(s.world, *entry, cmd.x, cmd.y, cmd.dir)) {
        return Reject("footprint does not fit");
    }
    if (!ui::PlaceSceneryAt(s.world, *entry, cmd.x, cmd.y, cmd.dir)) {
        return Reject("not enough cash");
    }
    return kOk;
}

CommandResult Apply(const Scope& s, const c::PaintSurface& cmd) {
    const content::SceneryDefinition* entry = FindByKey(s.params.scenery, cmd.key);
    if (entry == nullptr) {
        return Reject("no such scenery key");
    }
    if (entry->category != kPathsCategory) {
        return Reject("not a path or grass");
    }
    if (!IsTileOnMap(s, cmd.x, cmd.y)) {
        return Reject("tile off the map");
    }
    if (!ui::CanTakeSurface(s.world, *entry, cmd.x, cmd.y)) {
        return Reject("tile cannot take the surface");
    }
    // Cash is tested here because PaintSurfaceTile gives no result to test afterwards. A price
    // equal to the cash is accepted: 50 - 50 is 0, while 50 - 51 is below 0 and refused.
    if (static_cast<double>(s.world.player()->cash) - static_cast<double>(entry->cost) < 0.0) {
        return Reject("not enough cash");
    }
    ui::PaintSurfaceTile(s.world, *entry, cmd.x, cmd.y);
    return kOk;
}

CommandResult Apply(const Scope& s, const c::Dozer& cmd) {
    if (!IsTileOnMap(s, cmd.x, cmd.y)) {
        return Reject("tile off the map");
    }
    if (!ui::DozerCanRemoveAt(s.world, cmd.x, cmd.y)) {
        return Reject("nothing the dozer can remove");
    }
    ui::DozerRemoveAt(s.world, cmd.x, cmd.y);
    return kOk;
}

CommandResult Apply(const Scope& s, const c::Demolish& cmd) {
    const BuildingTarget target = CheckBuildingTarget(s, cmd.object);
    if (!target.result.ok) {
        return target.result;
    }
    // The menu name can be read without a test because CheckBuildingTarget refused a building
    // without a definition.
    if (!HasSellButton(target.building->definition->menu)) {
        return Reject("building dialog has no sell button");
    }
    target.building->ShutDown();
    return kOk;
}

// Goes from the profession to its hire type, from there to the key of the home building, and then
// to the placed buildings of that name. The first one with room hires.
CommandResult Apply(const Scope& s, const c::HireStaff& cmd) {
    std::string_view home_key;
    for (const content::Profession& row : content::FeedbackVocabulary::Get().professions) {
        if (row.name == cmd.profession) {  // the last matching row decides
            // Hire type 4 gives "BAYWATCH". A type outside the table clears the key again, even if
            // an earlier row had set it, and the command then ends as "no such profession".
            home_key = row.hire_type >= 0 && static_cast<std::size_t>(row.hire_type) < kHomeKeys.size()
                           ? kHomeKeys[static_cast<std::size_t>(row.hire_type)]
                           : std::string_view();
        }
    }
    if (home_key.empty()) {
        return Reject("no such profession");
    }
    const content::BuildingDefinition* home = FindByKey(s.params.buildings, home_key);
    if (home == nullptr) {
        return Reject("no home building in this world");
    }
    // Both classes must be known, since the call to HireStaff below does not say which of the two
    // is wanted.
    if (FindIdByKey(s.params.staff, home->male_staff_file) == -1 ||
        FindIdByKey(s.params.staff, home->female_staff_file) == -1) {
        return Reject("pack has no such staff class");
    }
    const std::string key(home_key);
    const std::vector<object::Base*> named = s.objects.GetObjectsNamed(key.c_str());
    for (object::Base* object : named) {
        if (object->type != kBuildingClass) {
            continue;  // only buildings of the home's name take staff
        }
        auto* building = static_cast<building::Building*>(object);
        // Men and women share one limit. With a staff_max of 4, a building with 2 and 1 still has
        // room, and one with 2 and 2 is passed over. A building with a build or demolish job is
        // skipped too, and the search goes on.
        const auto staff = static_cast<std::uint32_t>(building->male_staff + building->female_staff);
        if (staff < static_cast<std::uint32_t>(home->staff_max) && !building->HasBuildJob() &&
            !building->HasDemolishJob()) {
            static_cast<void>(building->HireStaff());
            return kOk;
        }
    }
    // The second text also covers the case where objects of that name exist but none of them is a
    // building.
    return Reject(named.empty() ? "no home building" : "no free place in a home building");
}

CommandResult Apply(const Scope& s, const c::DismissStaff& cmd) {
    const StaffTarget target = CheckStaffTarget(s, cmd.staff);
    if (!target.result.ok) {
        return target.result;
    }
    // A staff member stores its home as an object id, so the building has to be looked up, and may
    // be gone. The dismissal is carried out by the home building, which is why a member without
    // one cannot be dismissed.
    object::Base* home = FindLiveObject(s, CommandObjectId::FromObject(target.member->home));
    if (target.member->home == -1 || home == nullptr || home->type != kBuildingClass) {
        return Reject("staff member has no home");
    }
    static_cast<void>(static_cast<building::Building*>(home)->DismissStaff(target.member->id));
    return kOk;
}

CommandResult Apply(const Scope& s, const c::SetStaffWage& cmd) {
    const StaffTarget target = CheckStaffTarget(s, cmd.staff);
    if (!target.result.ok) {
        return target.result;
    }
    // SetVariable takes the address of a 32-bit integer, hence the local copy.
    const std::int32_t wage = cmd.wage;
    target.member->SetVariable("STAFF_WAGES", &wage);
    return kOk;
}

CommandResult Apply(const Scope& s, const c::CopyStaffWage& cmd) {
    const StaffTarget target = CheckStaffTarget(s, cmd.staff);
    if (!target.result.ok) {
        return target.result;
    }
    // This writes the field directly instead of going through the "STAFF_WAGES" keyword, so the
    // happiness target has to be recalculated by hand afterwards.
    target.member->wage = cmd.wage;
    target.member->RecalculateHappinessTarget();
    return kOk;
}

CommandResult Apply(const Scope& s, const c::SetStaffShift& cmd) {
    const StaffTarget target = CheckStaffTarget(s, cmd.staff);
    if (!target.result.ok) {
        return target.result;
    }
    // Each hour is tested alone and their order is free: a shift from 22 to 6 passes.
    if (static_cast<std::uint32_t>(cmd.start) > kLastHour || static_cast<std::uint32_t>(cmd.end) > kLastHour) {
        return Reject("shift hours outside 0..23");
    }
    target.member->SetShift(cmd.start, cmd.end);
    return kOk;
}

CommandResult Apply(const Scope& s, const c::SendStaff& cmd) {
    const StaffTarget target = CheckStaffTarget(s, cmd.staff);
    if (!target.result.ok) {
        return target.result;
    }
    const object::TileCoord tile = s.grid.PointToTile(cmd.x, cmd.y);
    // This must come before CellAt, which is given the tile as an index into the grid.
    if (!IsTileOnMap(s, static_cast<std::int32_t>(tile.column), static_cast<std::int32_t>(tile.row))) {
        return Reject("point off the map");
    }
    const std::uint32_t flags = s.grid.CellAt(tile).flags;
    // The tile needs the free-land flag and must not have the building flag; one without the other
    // is not enough.
    if ((flags & object::tile_flags::kBuilding) != 0 || (flags & object::tile_flags::kFreeLand) == 0) {
        return Reject("tile cannot take the order");
    }
    // The answer of DirectToPoint is dropped, so the command reports success once the order has
    // been given.
    static_cast<void>(target.member->DirectToPoint(cmd.x, cmd.y));
    return kOk;
}

CommandResult Apply(const Scope& s, const c::SendStaffTo& cmd) {
    const StaffTarget target = CheckStaffTarget(s, cmd.staff);
    if (!target.result.ok) {
        return target.result;
    }
    // The target may be an object of any class; it only has to exist.
    if (FindLiveObject(s, cmd.target) == nullptr) {
        return Reject("no such target id");
    }
    static_cast<void>(target.member->DirectToTarget(cmd.target.Object()));
    return kOk;
}

CommandResult Apply(const Scope& s, const c::SetBuildingOpen& cmd) {
    const BuildingTarget target = CheckBuildingTarget(s, cmd.building);
    if (!target.result.ok) {
        return target.result;
    }
    if (cmd.open) {
        target.building->Open();
    } else {
        target.building->Close();
    }
    return kOk;
}

CommandResult Apply(const Scope& s, const c::CallRepair& cmd) {
    const BuildingTarget target = CheckBuildingTarget(s, cmd.building);
    if (!target.result.ok) {
        return target.result;
    }
    // A world without a repair manager is tolerated: no job is queued, but the building is still
    // marked as ordered.
    if (world::RepairManager* repairs = s.world.repair(); repairs != nullptr) {
        repairs->AddUrgentJob(target.building->id);
    }
    target.building->SetRepairOrdered(true);
    return kOk;
}

CommandResult Apply(const Scope& s, const c::CallCleaner& cmd) {
    const BuildingTarget target = CheckBuildingTarget(s, cmd.building);
    if (!target.result.ok) {
        return target.result;
    }
    if (world::CleaningManager* cleaning = s.world.cleaning(); cleaning != nullptr) {
        static_cast<void>(cleaning->AddUrgentJob(target.building->id));
    }
    // The mark is set whatever AddUrgentJob answered, and also when there is no cleaning manager.
    target.building->SetCleaningOrdered(true);
    return kOk;
}

CommandResult Apply(const Scope& s, const c::SetPrice& cmd) {
    const BuildingTarget target = CheckBuildingTarget(s, cmd.building);
    if (!target.result.ok) {
        return target.result;
    }
    // The number of slots comes from the building's definition: with a commodity_count of 3, slots
    // 0 to 2 pass and slot 2 sets "COMMOD_PRICE_2".
    if (cmd.slot < 0 || cmd.slot >= target.building->definition->commodity_count) {
        return Reject("no such commodity slot");
    }
    SetFloatVariable(*target.building, "COMMOD_PRICE_" + std::to_string(cmd.slot), cmd.price);
    return kOk;
}

// The show-slot checks that set-event-price and set-show share.
CommandResult CheckShowSlot(const building::Building& building, std::int32_t slot) {
    // A negative slot becomes a large unsigned number and fails here as well.
    if (static_cast<std::uint32_t>(slot) >= kShowSlots) {
        return Reject("show slot outside 0..2");
    }
    // Both callers use `events` right after this check without testing it.
    if (building.events == nullptr) {
        return Reject("building has no show schedule");
    }
    return kOk;
}

CommandResult Apply(const Scope& s, const c::SetEventPrice& cmd) {
    const BuildingTarget target = CheckBuildingTarget(s, cmd.building);
    if (!target.result.ok) {
        return target.result;
    }
    if (const CommandResult slot = CheckShowSlot(*target.building, cmd.slot); !slot.ok) {
        return slot;
    }
    // The price of the slot now running stays fixed; the other slots can still be changed.
    if (target.building->events->IsCurrentSlot(cmd.slot)) {
        return Reject("show in progress");
    }
    SetFloatVariable(*target.building, "EVENT" + std::to_string(cmd.slot) + "_PRICE", cmd.price);
    return kOk;
}

CommandResult Apply(const Scope& s, const c::SetBeer& cmd) {
    const BuildingTarget target = CheckBuildingTarget(s, cmd.building);
    if (!target.result.ok) {
        return target.result;
    }
    const std::int32_t beer = FindIdByKey(s.params.beers, cmd.key);
    // An unknown key must be refused before BeerAt is asked, as -1 names no entry.
    if (beer == -1) {
        return Reject("no such beer key");
    }
    if (s.params.BeerAt(beer).offered == 0) {
        return Reject("beer not offered");
    }
    target.building->SetBeerType(beer);
    return kOk;
}

CommandResult Apply(const Scope& s, const c::SetShow& cmd) {
    const BuildingTarget target = CheckBuildingTarget(s, cmd.building);
    if (!target.result.ok) {
        return target.result;
    }
    if (const CommandResult slot = CheckShowSlot(*target.building, cmd.slot); !slot.ok) {
        return slot;
    }
    const std::int32_t show = FindIdByKey(s.params.events, cmd.key);
    if (show == -1) {
        return Reject("no such show key");
    }
    // The show's id serves as an index here, so the ids in the events list must equal the
    // positions of their entries.
    if (s.params.events[static_cast<std::size_t>(show)].available == 0) {
        return Reject("show not available");
    }
    if (target.building->events->IsCurrentSlot(cmd.slot)) {
        return Reject("show in progress");
    }
    target.building->events->SetSlotEvent(cmd.slot, show);
    return kOk;
}

CommandResult Apply(const Scope& s, const c::ResumeGame&) {
    // Both pause flags are cleared. SetPaused touches only the first, so it cannot lift a forced
    // pause.
    s.world.clock.paused = false;
    s.world.clock.forced_paused = false;
    return kOk;
}

CommandResult Apply(const Scope& s, const c::BreakObject& cmd) {
    object::Base* object = FindLiveObject(s, cmd.object);
    if (object == nullptr) {
        return Reject("no such object id");
    }
    // Only raises a flag on the object, whatever its class and even if it is waiting to be
    // removed.
    object->debug_break = true;
    return kOk;
}

CommandResult Apply(const Scope& s, const c::SetGameSpeed& cmd) {
    if (static_cast<std::uint32_t>(cmd.level) > kLastSpeedLevel) {
        return Reject("speed level outside 0..2");
    }
    s.world.SetGameSpeedLevel(cmd.level);
    return kOk;
}

CommandResult Apply(const Scope& s, const c::SetPaused& cmd) {
    s.world.clock.paused = cmd.paused;
    return kOk;
}

CommandResult Apply(const Scope& s, const c::SetRepairInterval& cmd) {
    // No byte limit applies, because the kind's row in kKinds already holds the value to 0..999.
    return IntControl(s, cmd.object, kBuildingClass, "BUILDING_REPAIRINTERVAL", cmd.value, false);
}
CommandResult Apply(const Scope& s, const c::SetBeerStrength& cmd) {
    return FloatControl(s, cmd.object, kBuildingClass, "BEER_STRENGTH", cmd.value);
}
CommandResult Apply(const Scope& s, const c::SetBeerPrice& cmd) {
    return FloatControl(s, cmd.object, kBuildingClass, "BUILDING_BEERPRICE", cmd.value);
}
CommandResult Apply(const Scope& s, const c::SetBuildingOpenPolicy& cmd) {
    return IntControl(s, cmd.object, kBuildingClass, "BI_BUILDING_OPEN", cmd.value, false);
}
// The keyword applies to a lifeguard or to the building that serves as a lifeguard post. Only the
// building needs the extra test here; a missing object or one of another class falls through to
// ApplyObjectControl, which gives the refusal.
CommandResult Apply(const Scope& s, const c::SetBeachOpenPolicy& cmd) {
    const object::Base* object = FindLiveObject(s, cmd.object);
    if (object != nullptr && object->type == kBuildingClass) {
        const auto* building = static_cast<const building::Building*>(object);
        // The behavior is compared by name through the name table, and the bound is tested before
        // the table is read.
        const bool post = building->definition != nullptr &&
                          static_cast<std::size_t>(building->definition->behavior) < content::kBuildingBehaviorNames.size() &&
                          content::kBuildingBehaviorNames[static_cast<std::size_t>(building->definition->behavior)] ==
                              "lifeguard_post";
        if (!post) {
            return Reject("building has no beach toggle");
        }
    }
    return ApplyObjectControl(s, cmd.object, kBuildingClass, true, "STAFF_BEACH_OPEN", true, cmd.value);
}
// The cleaner and mechanic settings have no range in kKinds. Their limit is the byte test of
// IntControl, so a value of 256 is answered with "control takes 0..255" and not with the GUI range
// message.
CommandResult Apply(const Scope& s, const c::SetCleanerToilets& cmd) {
    return IntControl(s, cmd.object, kCleanerClass, "CLEANER_TOILETS", cmd.value, true);
}
CommandResult Apply(const Scope& s, const c::SetCleanerBins& cmd) {
    return IntControl(s, cmd.object, kCleanerClass, "CLEANER_BINS", cmd.value, true);
}
CommandResult Apply(const Scope& s, const c::SetCleanerLitter& cmd) {
    return IntControl(s, cmd.object, kCleanerClass, "CLEANER_LITTER", cmd.value, true);
}
CommandResult Apply(const Scope& s, const c::SetMechanicRepair& cmd) {
    return IntControl(s, cmd.object, kMechanicClass, "MECHANIC_REPAIR", cmd.value, true);
}
CommandResult Apply(const Scope& s, const c::SetMechanicVandals& cmd) {
    return IntControl(s, cmd.object, kMechanicClass, "MECHANIC_VANDALS", cmd.value, true);
}
CommandResult Apply(const Scope& s, const c::SetMechanicWater& cmd) {
    return IntControl(s, cmd.object, kMechanicClass, "MECHANIC_WATER", cmd.value, true);
}
CommandResult Apply(const Scope& s, const c::SetRepGuestTime& cmd) {
    return FloatControl(s, cmd.object, kRepClass, "REP_GUEST_TIME", cmd.value);
}
CommandResult Apply(const Scope& s, const c::SetSecurityHarshness& cmd) {
    return FloatControl(s, cmd.object, kSecurityClass, "SECURITY_HARSHNESS", cmd.value);
}

// ---- The kind table: one row per kind, in kind order ----

// A GUI range test of one field: none, or the field within its range.
using RangeTest = bool (*)(const GameCommand& command);

// The field is a template argument, so each instance is a plain function that fits RangeTest.
// std::get throws if the command holds another kind, so an instance belongs only in the row of its
// own T.
template <typename T, auto Field, std::uint32_t Low, std::uint32_t High>
bool IntRange(const GameCommand& command) {
    return IntInRange(std::get<T>(command).*Field, Low, High);
}
// The float ranges: a share (0 to 1) or a price (0 to 999.99).
template <typename T, auto Field, bool Price>
bool FloatRange(const GameCommand& command) {
    // The upper price bound is the same float constant that 999.99f yields, so that price passes
    // and 1000 fails.
    return FloatInRange(std::get<T>(command).*Field, 0.0f, Price ? kHighestPrice : 1.0f);
}

// Gives all the Apply overloads one signature for the table; the type T picks the overload.
template <typename T>
CommandResult ApplyAs(const Scope& scope, const GameCommand& command) {
    return Apply(scope, std::get<T>(command));
}

// Walks the variant's alternatives at compile time and gives the position of T. A type that is not
// a command runs past the last alternative and does not compile.
template <typename T, std::size_t I = 0>
constexpr std::size_t KindIndexOf() {
    if constexpr (std::is_same_v<std::variant_alternative_t<I, GameCommand>, T>) {
        return I;
    } else {
        return KindIndexOf<T, I + 1>();
    }
}

struct KindRow {
    // Read only by RowsInKindOrder at compile time; at run time the row's position stands for the
    // kind.
    std::size_t kind;
    RangeTest range;  // null: the kind has no GUI range
    CommandResult (*apply)(const Scope& scope, const GameCommand& command);  // target, own checks, effect
};

template <typename T>
constexpr KindRow Row(RangeTest range = nullptr) {
    return {KindIndexOf<T>(), range, &ApplyAs<T>};
}

// ApplyCommand indexes this table by kind, so a new command needs its row at the same position as
// in the variant. Should a row be left out at the end, the array fills up with a row of kind 0,
// which the check below refuses.
constexpr std::array<KindRow, kCommandKindCount> kKinds = {
    Row<c::PlaceBuilding>(),
    Row<c::PlaceScenery>(),
    Row<c::PaintSurface>(),
    Row<c::Dozer>(),
    Row<c::Demolish>(),
    Row<c::HireStaff>(),
    Row<c::DismissStaff>(),
    Row<c::SetStaffWage>(&IntRange<c::SetStaffWage, &c::SetStaffWage::wage, 0, 999>),
    Row<c::CopyStaffWage>(&IntRange<c::CopyStaffWage, &c::CopyStaffWage::wage, 5, 999>),
    Row<c::SetStaffShift>(),
    Row<c::SendStaff>(),
    Row<c::SendStaffTo>(),
    Row<c::SetBuildingOpen>(),
    Row<c::CallRepair>(),
    Row<c::CallCleaner>(),
    Row<c::SetPrice>(&FloatRange<c::SetPrice, &c::SetPrice::price, true>),
    Row<c::SetEventPrice>(&FloatRange<c::SetEventPrice, &c::SetEventPrice::price, true>),
    Row<c::SetBeer>(),
    Row<c::SetShow>(),
    Row<c::ResumeGame>(),
    Row<c::BreakObject>(),
    Row<c::SetGameSpeed>(),
    Row<c::SetPaused>(),
    Row<c::SetRepairInterval>(&IntRange<c::SetRepairInterval, &c::SetRepairInterval::value, 0, 999>),
    Row<c::SetBeerStrength>(&FloatRange<c::SetBeerStrength, &c::SetBeerStrength::value, false>),
    Row<c::SetBeerPrice>(&FloatRange<c::SetBeerPrice, &c::SetBeerPrice::value, true>),
    Row<c::SetBuildingOpenPolicy>(),
    Row<c::SetBeachOpenPolicy>(),
    Row<c::SetCleanerToilets>(),
    Row<c::SetCleanerBins>(),
    Row<c::SetCleanerLitter>(),
    Row<c::SetMechanicRepair>(),
    Row<c::SetMechanicVandals>(),
    Row<c::SetMechanicWater>(),
    Row<c::SetRepGuestTime>(&FloatRange<c::SetRepGuestTime, &c::SetRepGuestTime::value, false>),
    Row<c::SetSecurityHarshness>(&FloatRange<c::SetSecurityHarshness, &c::SetSecurityHarshness::value, false>),
};

constexpr bool RowsInKindOrder() {
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
        if (kKinds[i].kind != i) {
            return false;
        }
    }
    return true;
}
static_assert(RowsInKindOrder(), "one row per kind, in kind order");

}  // namespace

// The range test comes before any look at the target: a price of 1000 for an unknown building is
// answered with "value outside GUI range".
CommandResult ApplyCommand(const GameCommand& command) {
    GameContext& context = GameContext::Get();
    if (context.world == nullptr || context.objects == nullptr) {
        return Reject("no world");
    }
    content::WorldParams* params = content::WorldParams::Get();
    if (params == nullptr || context.grid == nullptr) {
        return Reject("no world");
    }
    const KindRow& row = kKinds[CommandKindIndex(command)];
    if (row.range != nullptr && !row.range(command)) {
        return Reject("value outside GUI range");
    }
    // Built only now because the pointers may be followed only after the tests above.
    const Scope scope{*context.world, *context.objects, *context.grid, *params};
    return row.apply(scope, command);
}

// The value returned by SetCommandApplier is dropped, so an applier set earlier cannot be restored
// from here.
void InstallCommandApplier() { static_cast<void>(SetCommandApplier(&ApplyCommand)); }

// Hands back the previous lookup so that a caller can put it back later; passing null removes the
// lookup.
SellButtonLookup SetSellButtonLookup(SellButtonLookup lookup) { return std::exchange(g_sell_button_lookup, lookup); }

bool HasSellButton(std::string_view menu) { return g_sell_button_lookup != nullptr && g_sell_button_lookup(menu); }

}  // namespace tdm::game
