// The guest's script variables: GetValue and SetValue by the object-script
// vocabulary's variable numbers, and the person's operations behind the
// numbers the guest leaves to it.
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "building/Building.h"
#include "building/Providers.h"
#include "building/Scenery.h"
#include "content/GuestDefinition.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "foundation/Log.h"
#include "guest/Guest.h"
#include "guest/GuestCounters.h"
#include "guest/GuestScript.h"
#include "guest/GuestServices.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/ScriptStrings.h"
#include "object/SpriteBankServices.h"
#include "object/SpriteInstance.h"
#include "object/TileFlags.h"
#include "object/script/Runtime.h"

namespace tdm::guest {

namespace {

// Reads and writes a guest's state for scripts, which name each value by number and pass it as a
// tag and a payload. Guest::GetValue and Guest::SetValue treat numbers 11 to 36 as a block indexed
// into the desires, then switch on the rest, with small helpers for values that need a building, a
// message, the grid or a sprite. Numbers without a case go through PersonValues to the Person
// base. Reads are not all passive, since reading variable 82 spends lotion. Several values depend
// on fields written earlier, such as the walk point index, the destination object and
// activity_person.
foundation::Counter get_value_counter(counters::kGetValue);
foundation::Counter set_value_counter(counters::kSetValue);
// Bumped on top of set_value_counter by the writes to 57, 58, 59 and 81, which act on the attached
// sprite or a bin. The bump comes before the checks, so a write that then does nothing still
// counts.
foundation::Counter set_value_external_counter(counters::kSetValueExternal);

using object::ScriptValue;

// The variable numbers the guest answers (the vocabulary's values).
namespace var {
// Scripts address values by these numbers, so changing one redirects the scripts that use it.
// Numbers left out here, such as 42, 47 to 49 and 54, have no case in either switch and end up
// with the person.
constexpr std::uint32_t kSender = 0;
constexpr std::uint32_t kVehicle = 1;
constexpr std::uint32_t kOpinionBeauty = 2;
constexpr std::uint32_t kWalkpoint = 3;
constexpr std::uint32_t kWalkanimation = 4;
constexpr std::uint32_t kMessData = 5;
constexpr std::uint32_t kMessFloatData = 6;
constexpr std::uint32_t kFidget = 7;
constexpr std::uint32_t kDesireCommodFam = 8;
constexpr std::uint32_t kDrunk = 9;
constexpr std::uint32_t kCash = 10;
// The desires must stay one unbroken run, because the variable minus 11 is the index into
// kDesireOfVariable. The table's size is derived from both ends, 36 - 11 + 1 = 26 entries.
constexpr std::uint32_t kFirstDesire = 11;
constexpr std::uint32_t kLastDesire = 36;
// Lies inside the desire run and has its own name because SetValue caps this one at 1. Its table
// index is 26 - 11 = 15, which is kRelief.
constexpr std::uint32_t kDesireToilet = 26;
constexpr std::uint32_t kCommodPrice = 37;
constexpr std::uint32_t kOxygen = 38;
constexpr std::uint32_t kDesiredCommodText = 39;
constexpr std::uint32_t kDesiredCommod = 40;
constexpr std::uint32_t kOpinionCost = 41;
constexpr std::uint32_t kMessFlags = 43;
constexpr std::uint32_t kHappiness = 44;
constexpr std::uint32_t kMaxPrice = 45;
constexpr std::uint32_t kActivity = 46;
constexpr std::uint32_t kStopAction = 50;
constexpr std::uint32_t kWalkpointX = 51;
constexpr std::uint32_t kWalkpointY = 52;
constexpr std::uint32_t kEventID = 53;
constexpr std::uint32_t kStandAnimation = 55;
constexpr std::uint32_t kMyDir = 56;
constexpr std::uint32_t kAttachedSprite = 57;
constexpr std::uint32_t kAttachedAnimation = 58;
constexpr std::uint32_t kAttachedDirection = 59;
constexpr std::uint32_t kRepeatAction = 60;
constexpr std::uint32_t kCurrentAnimation = 61;
constexpr std::uint32_t kAttachedOffsetX = 62;
constexpr std::uint32_t kAttachedOffsetY = 63;
constexpr std::uint32_t kActionState = 64;
constexpr std::uint32_t kFightPerson = 65;
constexpr std::uint32_t kWorstOpinion = 66;
constexpr std::uint32_t kWorstOpinionVal = 67;
constexpr std::uint32_t kBestOpinion = 68;
constexpr std::uint32_t kBestOpinionVal = 69;
constexpr std::uint32_t kActionPerson = 70;
constexpr std::uint32_t kWalkSpeed = 71;
constexpr std::uint32_t kJustLittered = 72;
constexpr std::uint32_t kActionFat = 73;
constexpr std::uint32_t kWharfID = 75;
constexpr std::uint32_t kIceDropScore = 76;
constexpr std::uint32_t kHotelID = 77;
constexpr std::uint32_t kStayingAt = 78;
constexpr std::uint32_t kMsgChar = 79;
constexpr std::uint32_t kImMale = 80;
constexpr std::uint32_t kLitterInBin = 81;
constexpr std::uint32_t kApplyLotion = 82;
constexpr std::uint32_t kAppliedLotion = 83;
constexpr std::uint32_t kFoodIll = 85;
constexpr std::uint32_t kImIll = 86;
constexpr std::uint32_t kFoodIllDecay = 87;
constexpr std::uint32_t kLeavingEarly = 90;
constexpr std::uint32_t kComplaintsHut = 91;
constexpr std::uint32_t kTopless = 92;
constexpr std::uint32_t kMessState = 93;
constexpr std::uint32_t kAmountLotion = 94;
constexpr std::uint32_t kNumTimesBlocked = 95;
constexpr std::uint32_t kNotOnPath = 96;
constexpr std::uint32_t kCurEvent = 97;
constexpr std::uint32_t kStageDirection = 98;
constexpr std::uint32_t kMySeaArea = 99;
constexpr std::uint32_t kMissedPurchase = 100;
constexpr std::uint32_t kMyOffence = 101;
constexpr std::uint32_t kNoOffence = 102;
constexpr std::uint32_t kDesiredCommodSeaClosed = 103;
constexpr std::uint32_t kIsEntryPointClear = 104;
constexpr std::uint32_t kSunburnLevel = 105;
}  // namespace var

// The desires of variables 11-36, in the order of the variables.
constexpr std::array<Desire, var::kLastDesire - var::kFirstDesire + 1> kDesireOfVariable = {
    kStroll,   kSunbathe, kSwimFun,  kAccommodation, kAlcohol, kAmusement, kFirstAid,  kPills,  kMeals,
    kPartyFun, kShower,   kSnacks,   kSoftDrinks,    kSouvenir, kSportFun, kRelief,    kWaterFun, kLeave,
    kVandal,   kFight,    kFlirt,    kUmbrellas,     kLotion,  kHardSex,   kSleep,     kScared};
// The desire variables a script may set; the others are the person's.
constexpr bool IsSettableDesire(std::uint32_t variable) {
    // Limits writes only. GetValue answers the whole run from the guest's desires, while SetValue
    // hands a number not listed here, such as 14, to the person and leaves the guest's desire as
    // it was.
    switch (variable) {
    case 11: case 12: case 13: case 18: case 20: case 21: case 26: case 29: case 30: case 31: case 34: case 35:
        return true;
    default: return false;
    }
}

constexpr std::size_t kTextRoom = kAnimationNameBytes - 1;
// The single-precision third of the walking force.
constexpr float kForceOfSpeed = 0.33333334f;

// Handles of texts read from the guest by text: one per distinct text, from
// a copy that lives as long as the process, so a text read again and again
// (an animation name) does not add a handle each time.
class TextHandles {
public:
    // The first request for a text stores a copy and interns it; later requests for an equal text
    // return the stored handle without calling Intern again. Entries are not removed, so the table
    // grows with the number of distinct texts.
    std::uint32_t Of(std::string_view text) {
        if (auto found = handles_.find(text); found != handles_.end()) {
            return found->second;
        }
        auto [entry, added] = handles_.emplace(std::string(text), 0u);
        // Interns the stored key and not the argument: a string_view need not end in a zero byte,
        // and the caller's buffer may change or go away. Keys of an unordered_map stay at their
        // address when it rehashes, so this pointer remains good as more texts are added.
        entry->second = object::ScriptStrings::Intern(entry->first.c_str());
        return entry->second;
    }

private:
    // The transparent hash, together with std::equal_to<>, lets find take a string_view directly,
    // so a repeated lookup builds no temporary std::string.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> handles_;
};

ScriptValue TextValue(std::string_view text) {
    // One table serves all guests and all text reads in this file. It has no lock, so calls have
    // to come from one thread at a time.
    static TextHandles handles;
    return ScriptValue::Text(handles.Of(text));
}

std::int32_t IntOf(std::uint32_t tag, std::uint32_t payload) {
    // The tag decides how the payload is converted, so a number sent under another tag goes
    // through the script runtime's own conversion and is not reinterpreted here.
    return static_cast<std::int32_t>(script_program::ScriptValueToInteger(ScriptValue::Make(tag, payload)));
}
float FloatOf(std::uint32_t tag, std::uint32_t payload) {
    return script_program::ScriptValueToFloat(ScriptValue::Make(tag, payload));
}
// A byte field takes the low 8 bits of the payload whatever the tag.
bool ByteOf(std::uint32_t payload) { return (payload & 0xFFu) != 0; }
// The text of a value; null for a value that is no valid text handle.
const char* TextOf(std::uint32_t tag, std::uint32_t payload) {
    // The tag is tested first so that a number is not mistaken for a text handle. Callers take
    // null as "ignore this write".
    return tag == object::kTagText ? object::ResolveScriptText(payload) : nullptr;
}

// Copies a script text into an animation-name field, which holds 39
// characters; a longer text is cut, the first time with a log line.
void CopyName(const Guest& guest, const char* text, std::string& field) {
    // The text must not be null; SetValue checks that before calling. With room for 39 characters,
    // a 45-character name keeps its first 39, and the cut name is what later reads return.
    const std::size_t length = std::strlen(text);
    if (length > kTextRoom) {
        // One flag is shared by all guests and both animation fields, so a script that repeats a
        // long name cannot flood the log. Later cuts are silent.
        static bool logged = false;
        if (!logged) {
            logged = true;
            foundation::LogPrint("guest %d: a script text of %zu characters cut at %zu: \"%s\"", guest.id, length,
                                 kTextRoom, text);
        }
    }
    field.assign(text, std::min(length, kTextRoom));
}

// 3 above 0.5, 2 at exactly 0.5, 1 above 0.1, else 0.
std::int32_t OpinionGrade(float value) {
    // The tests run from the top down, so each needs only its lower bound. An opinion of 0.3 fails
    // the first two and gives 1; exactly 0.1f gives 0.
    if (value > 0.5f) return 3;
    if (value == 0.5f) return 2;
    if (value > 0.1f) return 1;
    return 0;
}
std::size_t LowestOpinion(const std::array<float, kOpinionCount>& opinion) {
    // Starts above the opinions it expects, so the first one below 2 takes over. The strict
    // comparison keeps the earliest index on a tie: 0.4, 0.2, 0.2 gives index 1. If none is below
    // 2, the result is index 0.
    float lowest = 2.0f;
    std::size_t index = 0;
    for (std::size_t k = 0; k < kOpinionCount; ++k) {
        if (opinion[k] < lowest) {
            lowest = opinion[k];
            index = k;
        }
    }
    return index;
}
std::size_t HighestOpinion(const std::array<float, kOpinionCount>& opinion) {
    // Mirror of LowestOpinion, starting below zero so that an opinion of 0 can still win. Ties
    // again go to the earliest index.
    float highest = -1.0f;
    std::size_t index = 0;
    for (std::size_t k = 0; k < kOpinionCount; ++k) {
        if (opinion[k] > highest) {
            highest = opinion[k];
            index = k;
        }
    }
    return index;
}

// The id of the first building of the behaviour; 0 when there is none.
std::int32_t FirstBuildingOfKind(std::int32_t behaviour) {
    const object::Manager* objects = game::GetObjectManager();
    if (objects == nullptr) {
        return 0;
    }
    // With several buildings of the kind, the answer is whichever the manager lists first, not the
    // nearest to the guest. Scripts get 0 for "none".
    const std::vector<object::Base*> buildings = objects->GetBuildingsOfKind(behaviour);
    return buildings.empty() ? 0 : buildings.front()->id;
}

object::Base* LiveObject(std::int32_t id) {
    // Ids are looked up again on each use and no pointer is kept, so callers must handle null for
    // an object that can't be found.
    const object::Manager* objects = game::GetObjectManager();
    return objects != nullptr ? objects->FindById(id) : nullptr;
}

// The commodity id of the slot of the building; -1 without building or slot.
std::int32_t SlotCommodityOf(const building::Building* building, std::int32_t slot) {
    return building != nullptr ? building->SlotCommodity(slot) : -1;
}

ScriptValue DesiredCommodityFamily(const Guest& guest) {
    const content::WorldParams* params = content::WorldParams::Get();
    // Follows a chain: destination object, building, slot, commodity, family, name. A break at any
    // link gives text handle 0, not an error. The -1 from SlotCommodityOf for a missing building
    // is caught by the range check below.
    const std::int32_t commodity = SlotCommodityOf(LiveBuilding(guest.destination_object), guest.desired_commodity_slot);
    if (params == nullptr || commodity < 0 || commodity >= params->commodity_count) {
        return ScriptValue::Text(0);
    }
    const std::int32_t family = params->GetCommodityFamilyOf(commodity);
    // The family number comes from data, so it is checked against the table before it is used as
    // an index. The sign test must come first, because the cast would turn -1 into a huge unsigned
    // number.
    if (family < 0 || static_cast<std::size_t>(family) >= params->commodity_families.size()) {
        return ScriptValue::Text(0);
    }
    return TextValue(params->commodity_families[static_cast<std::size_t>(family)].name);
}

ScriptValue DesiredCommodityName(const Guest& guest) {
    const content::WorldParams* params = content::WorldParams::Get();
    // Same lookup as DesiredCommodityFamily, stopping at the commodity itself. The range check
    // keeps an invalid id away from GetCommodityName.
    const std::int32_t commodity = SlotCommodityOf(LiveBuilding(guest.destination_object), guest.desired_commodity_slot);
    if (params == nullptr || commodity < 0 || commodity >= params->commodity_count) {
        return ScriptValue::Text(0);
    }
    return TextValue(params->GetCommodityName(commodity));
}

ScriptValue CommodityPrice(const Guest& guest) {
    building::Building* building = LiveBuilding(guest.destination_object);
    // A missing building reads as 0, so a script can't tell it from a price of zero by this value
    // alone.
    return ScriptValue::Float(
        building != nullptr ? static_cast<float>(building->GetSlotPrice(guest.desired_commodity_slot)) : 0.0f);
}

ScriptValue MaximumPrice(const Guest& guest) {
    building::Building* building = LiveBuilding(guest.destination_object);
    if (building == nullptr) {
        return ScriptValue::Float(0.0f);
    }
    const double reference = building->GetSlotReferencePrice(guest.desired_commodity_slot);
    // The tolerances lie in pairs, two per opinion, and this takes the second of the price pair as
    // a factor. With a factor of 1.5 and a reference price of 4, the guest's limit is 6.
    return ScriptValue::Float(static_cast<float>(guest.tolerance[2 * kPrice + 1] * reference));
}

ScriptValue CurrentEvent(const Guest& guest) {
    const building::Building* building = LiveBuilding(guest.destination_object);
    if (building == nullptr) {
        return ScriptValue::Integer(0);
    }
    // Two different negatives: 0 means there is no building at the destination, -1 means the
    // building exists but has no events object.
    return ScriptValue::Integer(building->events != nullptr ? building->events->CurrentEventId() : -1);
}

ScriptValue StageDirection(const Guest& guest) {
    const building::Building* building = LiveBuilding(guest.destination_object);
    if (building == nullptr || building->sprite == nullptr) {
        return ScriptValue::Integer(0);
    }
    // Turns the building's facing into an odd direction number for the guest: facings 0, 1, 2 and
    // 3 give 7, 5, 3 and 1. The 0 returned above for a missing building or sprite is never a
    // result of this formula.
    return ScriptValue::Integer(7 - 2 * building->sprite->FacingDirection());
}

ScriptValue ActionFat(const Guest& guest) {
    // Judges the other party by sprite name, with case ignored, so a renamed or added sprite has
    // to be reflected in this test.
    const object::Base* partner = LiveObject(guest.activity_person);
    if (partner == nullptr || partner->sprite == nullptr) {
        return ScriptValue::Byte(0);
    }
    const std::string_view name = partner->sprite->SpriteName();
    return ScriptValue::Bool(foundation::EqualsIgnoringAsciiCase(name, "SHAZ") ||
                             foundation::EqualsIgnoringAsciiCase(name, "FAT_BLOKE"));
}

ScriptValue LitterInBin(const Guest& guest) {
    // The bin's id is read from activity_person, the same field that elsewhere names a partner. A
    // script has to point variable 70 at the bin first; an object that is not scenery reads as 0
    // items.
    const building::Scenery* bin = building::AsScenery(LiveObject(guest.activity_person));
    return ScriptValue::Integer(bin != nullptr ? bin->items : 0);
}

// Variable 82: one dose of lotion when the guest has some and none is on;
// the LOTION desire wakes when the last dose goes or there is none to take.
ScriptValue ApplyLotion(Guest& guest) {
    // A read that changes the guest, so asking twice is not the same as asking once. With one dose
    // left and none on, the first read leaves lotion at 0, sets applied_lotion, raises the desire
    // to 1 and returns 1; a second read returns 0.
    if (guest.lotion != 0 && !guest.applied_lotion) {
        --guest.lotion;
        guest.applied_lotion = true;
        if (guest.lotion == 0) {
            guest.desires[kLotion] = 1.0f;
        }
        return ScriptValue::Byte(1);
    }
    // Reached with no lotion left and also with a dose already on. In the second case no dose is
    // spent, but the desire is still set to 1.
    guest.desires[kLotion] = 1.0f;
    return ScriptValue::Byte(0);
}

// Neither path nor ground around a building, and not plain sand.
ScriptValue NotOnPath(const Guest& guest) {
    object::Grid* grid = game::GameContext::Get().grid;
    if (grid == nullptr) {
        return ScriptValue::Byte(0);
    }
    namespace tf = object::tile_flags;
    const std::uint32_t flags = grid->GetCellAtPoint(guest.pos.x, guest.pos.y).flags;
    // The second test masks two flags and compares with sand alone, so sand counts as allowed
    // ground only without a building on it. A cell with none of these flags gives true, a path
    // cell gives false, and a cell with both sand and building but no path or surround gives true.
    const bool off = (flags & (tf::kPath | tf::kAroundBuilding)) == 0 && (flags & (tf::kBuilding | tf::kSand)) != tf::kSand;
    return ScriptValue::Bool(off);
}

ScriptValue SeaArea(const Guest& guest) {
    const object::Grid* grid = game::GameContext::Get().grid;
    if (grid == nullptr) {
        return ScriptValue::Integer(-1);
    }
    // While the guest walks to a desire, the answer is for walk point 1 and not for where it
    // stands, so the sea area can differ from the one under its feet.
    const object::WorldPoint point = guest.state == states::kWalkToDesire ? guest.walk_points_of_guest[1] : guest.pos;
    return ScriptValue::Integer(grid->GetSeaAreaOfPoint(point));
}

// The walk point's coordinate, axis 0 x and 1 y; null for an index outside
// the guest's walk points.
float* WalkPointCoordinate(Guest& guest, int axis) {
    // SetValue stores walk_point unchecked, so the range is checked here, at each use. The sign
    // test goes first because the cast would make a negative index large.
    if (guest.walk_point < 0 || static_cast<std::size_t>(guest.walk_point) >= guest.walk_points_of_guest.size()) {
        return nullptr;
    }
    // Returns a pointer into the guest's own array, so GetValue reads and SetValue writes through
    // the same lookup. Use it at once and don't keep it.
    object::WorldPoint& point = guest.walk_points_of_guest[static_cast<std::size_t>(guest.walk_point)];
    return axis == 0 ? &point.x : &point.y;
}

void SetAttachedSprite(Guest& guest, const char* name) {
    object::SpriteBankServices* bank = object::GetSpriteBankServices();
    // The old instance is released before a new one is requested, even when the name is the same,
    // so setting the same sprite again starts from a fresh instance. Clearing the pointer keeps a
    // released instance from being used when no new one follows.
    if (guest.attached != nullptr) {
        if (bank != nullptr) {
            bank->ReleaseInstance(guest.attached);
        }
        guest.attached = nullptr;
    }
    // "NONE", in any case, only detaches. It is also the text GetValue returns for a guest without
    // an attached sprite, so a value read earlier can be written back.
    if (!foundation::EqualsIgnoringAsciiCase(name, "NONE") && bank != nullptr) {
        guest.attached = bank->NewInstance(name);
    }
}

// "Reverse_<name>" plays <name> backwards once, "Clamp_<name>" forwards
// once and holds; any other name loops.
void PlayAttachedAnimation(Guest& guest, const char* text) {
    // Needs an attached sprite; SetValue checks for it. "Reverse_Wave" drops 8 characters and
    // plays "Wave" in mode 1, "Clamp_Wave" drops 6 and plays it in mode 2, and plain "Wave" stays
    // in mode 0.
    const std::string_view name = text;
    std::string_view played = name;
    std::int32_t mode = 0;
    if (name.find("Reverse_") != std::string_view::npos) {
        played = name.substr(std::min<std::size_t>(8, name.size()));
        mode = 1;
    } else if (name.find("Clamp_") != std::string_view::npos) {
        played = name.substr(std::min<std::size_t>(6, name.size()));
        mode = 2;
    }
    guest.attached->SetPlayMode(mode);
    const object::WorldPoint at = guest.GetPosition();
    guest.attached->PlayAnimation(played, GetGuestWorld().GameTime(), &at);
}

void SetWalkSpeed(Guest& guest, std::int32_t n) {
    // Zero for n from -3 to 3. Returning then avoids a remainder by zero below and leaves the
    // previous speed and force in place.
    const std::int32_t q = n / 4;
    if (q == 0) {
        return;
    }
    // Spreads guests around the requested speed. For n = 40, q is 10 and a random remainder of 7
    // gives j = 7 - 5 = 2, so the velocity is 42 and the force about 14. Both use the same j,
    // which keeps their ratio fixed.
    const std::int32_t j = foundation::GameRand() % q - n / 8;
    guest.max_velocity = static_cast<float>(n + j);
    guest.max_force = static_cast<float>(n + j) * kForceOfSpeed;
}

ScriptValue MessageValue(const Guest& guest, std::uint32_t variable) {
    const object::Message* message = guest.current_message;
    if (message == nullptr) {
        // Without a current message the result is zero but keeps the type the variable normally
        // has, so a script sees a float, a text or an integer as usual.
        return variable == var::kMessFloatData ? ScriptValue::Float(0.0f)
               : variable == var::kMsgChar     ? ScriptValue::Text(0)
                                               : ScriptValue::Integer(0);
    }
    switch (variable) {
    case var::kSender: return ScriptValue::Integer(message->sender);
    case var::kMessData: return ScriptValue::Integer(message->data);
    case var::kMessFloatData: return ScriptValue::Float(message->float_data);
    case var::kMessFlags: return ScriptValue::Integer(message->flags);
    // The same data field as kMessData, passed on as a text handle and not as a number. It means
    // something only if the sender put a handle there.
    case var::kMsgChar: return ScriptValue::Text(static_cast<std::uint32_t>(message->data));
    // Serves kMessState, the one number GetValue sends here that has no case above.
    default: return ScriptValue::Integer(message->extra);
    }
}

}  // namespace

PersonValueCalls& PersonValues() {
    // The qualified Person:: calls matter: a plain guest.GetValue would pick the guest's version,
    // reach its default case and come back here without end. The table is returned by non-const
    // reference, so its entries can be replaced while running.
    static PersonValueCalls calls{
        [](Guest& guest, std::uint32_t variable, object::ScriptOperand operand) {
            return guest.object::Person::GetValue(variable, operand);
        },
        [](Guest& guest, std::uint32_t variable, object::ScriptOperand target, std::uint32_t tag,
           std::uint32_t payload) { guest.object::Person::SetValue(variable, target, tag, payload); }};
    return calls;
}

// Hands the caller's pointer straight to the string table, without the copy and the reuse of
// handles that TextValue adds.
std::uint32_t InternScriptText(const char* text) { return object::ScriptStrings::Intern(text); }

object::ScriptValue Guest::GetValue(std::uint32_t variable, object::ScriptOperand operand) {
    get_value_counter.BumpOnOneThread();
    // Handled before the switch, since one table lookup covers all 26 numbers. Variable 12 has
    // index 1 and reads kSunbathe.
    if (variable >= var::kFirstDesire && variable <= var::kLastDesire) {
        return ScriptValue::Float(desires[kDesireOfVariable[variable - var::kFirstDesire]]);
    }
    switch (variable) {
    case var::kSender:
    case var::kMessData:
    case var::kMessFloatData:
    case var::kMessFlags:
    case var::kMsgChar:
    case var::kMessState: return MessageValue(*this, variable);
    case var::kVehicle: return ScriptValue::Integer(vehicle);
    case var::kOpinionBeauty: return ScriptValue::Float(opinion[kBeauty]);
    case var::kWalkpoint: return ScriptValue::Integer(walk_point);
    case var::kWalkanimation: return TextValue(walk_animation);
    case var::kFidget: return ScriptValue::Bool(fidget);
    case var::kDesireCommodFam: return DesiredCommodityFamily(*this);
    case var::kDrunk: return ScriptValue::Float(drunk);
    case var::kCash: return ScriptValue::Float(cash);
    case var::kCommodPrice: return CommodityPrice(*this);
    // Goes through an unsigned type first, so a negative count reads as a very large positive
    // float: -1 becomes about 4.29 billion.
    case var::kOxygen: return ScriptValue::Float(static_cast<float>(static_cast<std::uint32_t>(oxygen)));
    case var::kDesiredCommodText: return DesiredCommodityName(*this);
    case var::kDesiredCommod: return ScriptValue::Integer(desired_commodity_slot);
    case var::kOpinionCost: return ScriptValue::Float(opinion[kPrice]);
    case var::kHappiness: return ScriptValue::Float(happiness);
    case var::kMaxPrice: return MaximumPrice(*this);
    case var::kActivity: return ScriptValue::Bool(activity);
    case var::kStopAction: return ScriptValue::Bool(stop_action);
    case var::kWalkpointX:
    case var::kWalkpointY: {
        const float* coordinate = WalkPointCoordinate(*this, variable == var::kWalkpointX ? 0 : 1);
        // A walk point index out of range reads as 0, which looks the same as a real coordinate of
        // 0.
        return ScriptValue::Float(coordinate != nullptr ? *coordinate : 0.0f);
    }
    case var::kEventID: return ScriptValue::Integer(event);
    case var::kMyDir: return ScriptValue::Integer(sprite != nullptr ? sprite->FacingDirection() : 0);
    case var::kAttachedSprite: return TextValue(attached != nullptr ? attached->SpriteName() : "NONE");
    case var::kRepeatAction: return ScriptValue::Integer(repeat_action);
    case var::kCurrentAnimation: return TextValue(current_animation);
    case var::kActionState: return ScriptValue::Integer(action_state);
    case var::kFightPerson: return ScriptValue::Integer(fight_person);
    case var::kWorstOpinion: return ScriptValue::Integer(static_cast<std::int32_t>(LowestOpinion(opinion)));
    // Gives the grade from 0 to 3 and not the raw opinion; kWorstOpinion gives the index it
    // belongs to. A lowest opinion of 0.05 reads as 0.
    case var::kWorstOpinionVal: return ScriptValue::Integer(OpinionGrade(opinion[LowestOpinion(opinion)]));
    case var::kBestOpinion: return ScriptValue::Integer(static_cast<std::int32_t>(HighestOpinion(opinion)));
    case var::kBestOpinionVal: return ScriptValue::Integer(OpinionGrade(opinion[HighestOpinion(opinion)]));
    case var::kActionPerson: return ScriptValue::Integer(activity_person);
    case var::kJustLittered: return ScriptValue::Bool(just_littered);
    case var::kActionFat: return ActionFat(*this);
    case var::kWharfID: {
        const std::int32_t wharf = FirstBuildingOfKind(building::behaviours::kShipStop);
        // A ship stop is preferred and a bus stop is the fallback, so the id may belong to either
        // kind. It is 0 when neither exists.
        return ScriptValue::Integer(wharf != 0 ? wharf : FirstBuildingOfKind(building::behaviours::kBusStop));
    }
    case var::kIceDropScore:
        // Scales by ten and drops the fraction, so a litter value of 0.37 reads as 3.
        return ScriptValue::Integer(static_cast<std::int32_t>(object::TruncateToInt64(Type().litter * 10.0f)));
    case var::kHotelID: return ScriptValue::Integer(FirstBuildingOfKind(building::behaviours::kHotel));
    case var::kStayingAt: return ScriptValue::Integer(staying_at);
    case var::kImMale: return ScriptValue::Bool(Type().gender == 0);
    case var::kLitterInBin: return LitterInBin(*this);
    case var::kApplyLotion: return ApplyLotion(*this);
    case var::kAppliedLotion: return ScriptValue::Bool(applied_lotion);
    case var::kFoodIll: return ScriptValue::Float(food_ill);
    case var::kImIll: return ScriptValue::Bool(ill);
    // The amount for the current time step, worked out from the guest type: a decay of 0.02 with a
    // step of 0.5 gives 0.01. Reading it does not change food_ill.
    case var::kFoodIllDecay: return ScriptValue::Float(Type().ill_decay * GetGuestWorld().DeltaTime());
    case var::kLeavingEarly: return ScriptValue::Bool(leaving_early);
    case var::kComplaintsHut: return ScriptValue::Integer(FirstBuildingOfKind(building::behaviours::kComplaintsHut));
    case var::kTopless: return ScriptValue::Bool(topless);
    case var::kAmountLotion: return ScriptValue::Integer(lotion);
    case var::kNumTimesBlocked: return ScriptValue::Integer(times_blocked);
    case var::kNotOnPath: return NotOnPath(*this);
    case var::kCurEvent: return CurrentEvent(*this);
    case var::kStageDirection: return StageDirection(*this);
    case var::kMySeaArea: return SeaArea(*this);
    case var::kMissedPurchase: return ScriptValue::Bool(missed_purchase);
    case var::kMyOffence: return ScriptValue::Integer(static_cast<std::int32_t>(offence_state));
    case var::kNoOffence: return ScriptValue::Integer(0);
    case var::kDesiredCommodSeaClosed:
        // Negated, so true means the slot can't be used. It asks about current and not
        // destination_object, which the price and name of the same slot use.
        return ScriptValue::Bool(!building::Providers::IsSlotUsable(current, desired_commodity_slot));
    case var::kIsEntryPointClear: return ScriptValue::Bool(IsEntryPointClear());
    // Also takes numbers that have a case only in SetValue: 55, 58, 59, 62, 63, 71 and 105.
    // Reading one of those gives the person's answer, not what was stored in the guest.
    default: return PersonValues().get(*this, variable, operand);
    }
}

void Guest::SetValue(std::uint32_t variable, object::ScriptOperand target, std::uint32_t tag, std::uint32_t payload) {
    set_value_counter.BumpOnOneThread();
    if (variable >= var::kFirstDesire && variable <= var::kLastDesire) {
        if (!IsSettableDesire(variable)) {
            PersonValues().set(*this, variable, target, tag, payload);
            return;
        }
        const float value = FloatOf(tag, payload);
        // Only the toilet desire has an upper limit: 1.4 is stored as 1. The other settable
        // desires keep the value as given, and none has a lower limit.
        desires[kDesireOfVariable[variable - var::kFirstDesire]] =
            variable == var::kDesireToilet && value > 1.0f ? 1.0f : value;
        return;
    }
    switch (variable) {
    case var::kVehicle: vehicle = IntOf(tag, payload); return;
    case var::kOpinionBeauty: opinion[kBeauty] = FloatOf(tag, payload); return;
    // Set this before variables 51 and 52, which read and write the coordinates of whichever point
    // it selects.
    case var::kWalkpoint: walk_point = IntOf(tag, payload); return;
    case var::kWalkanimation:
    case var::kStandAnimation:
        // A value that is not a valid text leaves the old animation name in place and does not
        // clear it.
        if (const char* text = TextOf(tag, payload); text != nullptr) {
            CopyName(*this, text, variable == var::kWalkanimation ? walk_animation : stand_animation);
        }
        return;
    // Flags test only the low byte of the payload, with no conversion by tag: an integer 256
    // stores false, 257 stores true.
    case var::kFidget: fidget = ByteOf(payload); return;
    case var::kDrunk: drunk = FloatOf(tag, payload); return;
    case var::kCash: cash = FloatOf(tag, payload); return;
    case var::kOxygen: oxygen = IntOf(tag, payload); return;
    case var::kDesiredCommod: desired_commodity_slot = IntOf(tag, payload); return;
    case var::kOpinionCost: opinion[kPrice] = FloatOf(tag, payload); return;
    case var::kHappiness: happiness = FloatOf(tag, payload); return;
    case var::kActivity: activity = ByteOf(payload); return;
    case var::kStopAction: stop_action = ByteOf(payload); return;
    case var::kWalkpointX:
    case var::kWalkpointY:
        // A write through an invalid walk point index is dropped without a sign to the script.
        if (float* coordinate = WalkPointCoordinate(*this, variable == var::kWalkpointX ? 0 : 1); coordinate != nullptr) {
            *coordinate = FloatOf(tag, payload);
        }
        return;
    case var::kEventID: event = IntOf(tag, payload); return;
    case var::kMyDir:
        if (sprite != nullptr) {
            // Wraps any integer into 0 to 7. The remainder keeps the sign in C++, so -3 stays -3
            // and needs the added 8 to become 5; 11 becomes 3.
            const std::int32_t d = IntOf(tag, payload) % 8;
            sprite->SetDirectionClamped(d < 0 ? d + 8 : d);
        }
        return;
    case var::kAttachedSprite:
        set_value_external_counter.BumpOnOneThread();
        if (const char* text = TextOf(tag, payload); text != nullptr) {
            SetAttachedSprite(*this, text);
        }
        return;
    case var::kAttachedAnimation:
        set_value_external_counter.BumpOnOneThread();
        // Has an effect only once variable 57 has attached a sprite; before that the animation is
        // dropped and not kept for later.
        if (const char* text = TextOf(tag, payload); text != nullptr && attached != nullptr) {
            PlayAttachedAnimation(*this, text);
        }
        return;
    case var::kAttachedDirection:
        set_value_external_counter.BumpOnOneThread();
        // The only accepted text is "MyDir", in any case. It copies the guest's facing at this
        // moment, so a later turn of the guest needs another write.
        if (const char* text = TextOf(tag, payload);
            text != nullptr && attached != nullptr && sprite != nullptr &&
            foundation::EqualsIgnoringAsciiCase(text, "MyDir")) {
            attached->SetDirectionClamped(sprite->FacingDirection());
        }
        return;
    case var::kRepeatAction: repeat_action = IntOf(tag, payload); return;
    case var::kAttachedOffsetX: attached_offset_x = IntOf(tag, payload); return;
    case var::kAttachedOffsetY: attached_offset_y = IntOf(tag, payload); return;
    case var::kActionState: action_state = IntOf(tag, payload); return;
    case var::kFightPerson: fight_person = IntOf(tag, payload); return;
    case var::kActionPerson: activity_person = IntOf(tag, payload); return;
    case var::kWalkSpeed: SetWalkSpeed(*this, IntOf(tag, payload)); return;
    case var::kJustLittered: just_littered = ByteOf(payload); return;
    case var::kLitterInBin:
        set_value_external_counter.BumpOnOneThread();
        // Writes to the bin named by activity_person, so variable 70 must already hold its id.
        // Nothing happens if that object is not found or is not scenery.
        if (building::Scenery* bin = building::AsScenery(LiveObject(activity_person)); bin != nullptr) {
            bin->SetBinLitter(IntOf(tag, payload));
        }
        return;
    case var::kAppliedLotion: applied_lotion = ByteOf(payload); return;
    case var::kFoodIll: food_ill = FloatOf(tag, payload); return;
    case var::kImIll: ill = ByteOf(payload); return;
    case var::kLeavingEarly: leaving_early = ByteOf(payload); return;
    case var::kTopless: topless = ByteOf(payload); return;
    case var::kAmountLotion: lotion = IntOf(tag, payload); return;
    case var::kNumTimesBlocked: times_blocked = IntOf(tag, payload); return;
    case var::kMissedPurchase: missed_purchase = ByteOf(payload); return;
    case var::kSunburnLevel: sunburn = FloatOf(tag, payload); return;
    // Writes to values the guest only computes or reports, such as the prices, the opinion grades
    // or staying_at, also arrive here and leave the guest's own fields to the person's handling.
    default: PersonValues().set(*this, variable, target, tag, payload); return;
    }
}

}  // namespace tdm::guest
