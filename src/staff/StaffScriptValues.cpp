// The working kinds' script states and values: which states each kind's
// object script may enter and the variables each kind answers and takes
// itself; every other number goes on to the staff base's values.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "building/Building.h"
#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "guest/Guest.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/ScriptStrings.h"
#include "object/SpriteBankServices.h"
#include "object/SpriteInstance.h"
#include "object/script/Runtime.h"
#include "staff/ConstructionManager.h"
#include "staff/StaffCounters.h"
#include "staff/StaffKinds.h"
#include "staff/StaffScript_internal.h"
#include "world/World.h"

namespace tdm::staff {

namespace script_detail {

// Gives null when the game has no object manager yet, so callers test one pointer for both a
// missing manager and an id that finds nothing.
object::Base* FindObject(std::int32_t id) {
    const object::Manager* objects = game::GetObjectManager();
    return objects != nullptr ? objects->FindById(id) : nullptr;
}

// Built on FindObject, so it is looked up afresh on each call. Callers must test for null before
// using the building.
building::Building* FindBuilding(std::int32_t id) { return building::AsBuilding(FindObject(id)); }

// Reads the world clock's day_time, or 0 when there is no world. The kinds subtract last_task_time
// from it to answer kIdleTime, so both must be in the same unit.
float HourOfDay() {
    const world::World* world = game::GetWorld();
    return world != nullptr ? world->clock.day_time : 0.0f;
}

float GameTime() {
    const world::World* world = game::GetWorld();
    return world != nullptr ? world->clock.game_time : 0.0f;
}

// Rebuilds a script value from its raw tag and payload, because the conversion depends on the tag.
// The result is narrowed to 32 bits, the width of the fields it is stored in.
std::int32_t ValueToInt(std::uint32_t tag, std::uint32_t payload) {
    return static_cast<std::int32_t>(script_program::ScriptValueToInteger(object::ScriptValue::Make(tag, payload)));
}

float ValueToFloat(std::uint32_t tag, std::uint32_t payload) {
    return script_program::ScriptValueToFloat(object::ScriptValue::Make(tag, payload));
}

// Goes through a 64-bit integer and then keeps the low 32 bits. Casting straight to 32 bits would
// be undefined for a value outside that range, while this wraps.
std::int32_t FloatAsInt(double value) { return static_cast<std::int32_t>(object::TruncateToInt64(value)); }

// Hands out the interned text's handle tagged as an integer, not as text. Compare
// kCurrentAnimation, which uses ScriptValue::Text; a script sees a different tag for the two.
object::ScriptValue TextAsInt(const char* text) {
    return object::ScriptValue::Integer(static_cast<std::int32_t>(object::ScriptStrings::Intern(text)));
}

// A home that finds no building counts as not closed, so a member without a home does not read as
// shut out.
bool HomeClosed(std::int32_t home) {
    const building::Building* building = FindBuilding(home);
    return building != nullptr && !building->IsOpen();
}

// The handler gets a local copy, so the caller's message stays unchanged whatever Post does with
// its argument. With no handler the message is dropped silently.
void Post(const object::Message& message) {
    if (object::MessageHandler* handler = game::GetMessageHandler(); handler != nullptr) {
        object::Message copy = message;
        handler->Post(copy);
    }
}

void PostDelayed(const object::Message& message, float delay) {
    if (object::MessageHandler* handler = game::GetMessageHandler(); handler != nullptr) {
        object::Message copy = message;
        handler->PostDelayed(copy, delay);
    }
}

// Sender and receiver are the same id, so the message comes back to the object that sent it.
// Fields not set here keep the defaults of object::Message, and callers fill in what else they
// need.
object::Message ToSelf(std::int32_t id, std::int32_t type) {
    object::Message message;
    message.sender = id;
    message.receiver = id;
    message.type = type;
    return message;
}

}  // namespace script_detail

namespace {

using object::ScriptValue;
using namespace script_detail;

// One set of counters for each kind, built from that kind's labels. Each is bumped on entry,
// before the switch, so calls that end up in the staff base are counted as well.
struct ValueCounters {
    explicit ValueCounters(const counters::ScriptCounters& labels)
        : has_state(labels.has_state), get_value(labels.get_value), set_value(labels.set_value) {}
    foundation::Counter has_state;
    foundation::Counter get_value;
    foundation::Counter set_value;
};

ValueCounters builder_values(counters::kBuilderScript);
ValueCounters cleaner_values(counters::kCleanerScript);
ValueCounters lifeguard_values(counters::kLifeguardScript);
ValueCounters mechanic_values(counters::kMechanicScript);
ValueCounters rep_values(counters::kRepScript);
ValueCounters security_values(counters::kSecurityGuardScript);

// Both ends belong to the range, so a single state is written with the same number twice, as in
// {6, 6}.
struct StateRange {
    std::uint32_t first;
    std::uint32_t last;
};

// The kinds' states by kind number: cleaner, lifeguard, mechanic, rep,
// security guard, builder.
constexpr std::array<StateRange, 6> kCleanerStates = {{{0, 1}, {6, 6}, {76, 77}, {104, 117}, {131, 131}, {1, 1}}};
// State 0 is missing here, unlike in the other tables, so a lifeguard may not enter it. The spare
// entries repeat {1, 1} because that state is allowed already. Leaving them out would zero-fill
// them to {0, 0} and let state 0 in.
constexpr std::array<StateRange, 6> kLifeguardStates = {{{1, 1}, {6, 6}, {76, 87}, {131, 131}, {1, 1}, {1, 1}}};
constexpr std::array<StateRange, 6> kMechanicStates = {{{0, 1}, {6, 6}, {76, 77}, {88, 94}, {131, 131}, {1, 1}}};
constexpr std::array<StateRange, 6> kRepStates = {{{0, 1}, {6, 11}, {76, 77}, {131, 131}, {1, 1}, {1, 1}}};
// The range 118 to 131 already takes in 131, which the other tables list in an entry of its own.
constexpr std::array<StateRange, 6> kSecurityStates = {{{0, 1}, {6, 6}, {76, 77}, {118, 131}, {1, 1}, {1, 1}}};
// This table stops at 76 where others go on to 77, and it is the one that accepts 132.
constexpr std::array<StateRange, 6> kBuilderStates = {{{0, 1}, {6, 6}, {76, 76}, {95, 103}, {131, 132}, {1, 1}}};

// The builder's facings by work point number.
constexpr std::array<std::int32_t, 20> kFacings = {2, 6, 7, 3, 0, 1, 2, 4, 3, 1, 4, 6, 0, 2, 7, 3, 4, 1, 7, 3};

// The variable numbers the kinds answer.
namespace var {
// These numbers are what a script passes as the variable, so they must stay in step with the
// scripts. Which of them can be read or written is decided by the switches below, kind by kind.
constexpr std::uint32_t kSender = 0;
constexpr std::uint32_t kMessData = 5;
constexpr std::uint32_t kMessFlags = 43;
constexpr std::uint32_t kStopAction = 50;
constexpr std::uint32_t kMyDir = 56;
constexpr std::uint32_t kCurrentAnimation = 61;
constexpr std::uint32_t kActionState = 64;
constexpr std::uint32_t kFoundLitter = 106;
constexpr std::uint32_t kFoundBin = 107;
constexpr std::uint32_t kFoundToilet = 110;
constexpr std::uint32_t kIdleTime = 111;
// The home id goes out under different numbers: 112 from the builder and the mechanic, 251
// (kSecurityOffice) from the security guard and 271 (kOwner) from the rep.
constexpr std::uint32_t kHome = 112;
constexpr std::uint32_t kLitterDistance = 113;
constexpr std::uint32_t kEmptyBinAnimation = 114;
constexpr std::uint32_t kStaticBinAnimation = 115;
constexpr std::uint32_t kBinPosX = 118;
constexpr std::uint32_t kBinPosY = 119;
constexpr std::uint32_t kUrgentClean = 120;
constexpr std::uint32_t kUrgentType = 121;
constexpr std::uint32_t kStaffWalkpoint = 122;
constexpr std::uint32_t kFoundMisdemeanour = 133;
constexpr std::uint32_t kMisdemeanourX = 134;
constexpr std::uint32_t kMisdemeanourY = 135;
constexpr std::uint32_t kShouldReprimand = 136;
constexpr std::uint32_t kShouldDetain = 137;
constexpr std::uint32_t kTolerance = 138;
constexpr std::uint32_t kActionToTake = 139;
constexpr std::uint32_t kOffender = 140;
constexpr std::uint32_t kFightWith = 141;
constexpr std::uint32_t kNumMinorFines = 142;
constexpr std::uint32_t kNumSeriousFines = 143;
constexpr std::uint32_t kMinorFineCost = 144;
constexpr std::uint32_t kSeriousFineCost = 145;
constexpr std::uint32_t kPatrolVelocity = 146;
constexpr std::uint32_t kDoubleFine = 147;
constexpr std::uint32_t kFineOffsetX = 148;
constexpr std::uint32_t kFineOffsetY = 149;
constexpr std::uint32_t kFineLevel = 150;
constexpr std::uint32_t kExitPointX = 151;
constexpr std::uint32_t kExitPointY = 152;
constexpr std::uint32_t kSaving = 153;
constexpr std::uint32_t kSavingId = 154;
constexpr std::uint32_t kInSea = 155;
constexpr std::uint32_t kEnteringSea = 156;
constexpr std::uint32_t kTimesPathBlocked = 157;
constexpr std::uint32_t kSavingX = 158;
constexpr std::uint32_t kSavingY = 159;
constexpr std::uint32_t kDistanceToSender = 160;
constexpr std::uint32_t kRescue = 161;
constexpr std::uint32_t kRescueSwim = 162;
constexpr std::uint32_t kInMyArea = 163;
constexpr std::uint32_t kAtHotel = 164;
constexpr std::uint32_t kDrawingGuest = 165;
constexpr std::uint32_t kSavingDistance = 166;
constexpr std::uint32_t kRescueThenDeath = 167;
constexpr std::uint32_t kGuestAlreadyBeingSaved = 168;
constexpr std::uint32_t kFoundRepair = 169;
constexpr std::uint32_t kFoundBetterJob = 170;
constexpr std::uint32_t kIsBuilding = 171;
constexpr std::uint32_t kRepairType = 173;
constexpr std::uint32_t kWateringPosX = 174;
constexpr std::uint32_t kWateringPosY = 175;
constexpr std::uint32_t kLookForNearestJob = 176;
constexpr std::uint32_t kJobType = 177;
constexpr std::uint32_t kBuildEntPointX = 178;
constexpr std::uint32_t kBuildEntPointY = 179;
constexpr std::uint32_t kBuildFacing = 180;
constexpr std::uint32_t kRestFacing = 181;
constexpr std::uint32_t kBuilderNumber = 182;
constexpr std::uint32_t kStaffWage = 183;
constexpr std::uint32_t kTellOff = 224;
constexpr std::uint32_t kHomeEntranceX = 249;
constexpr std::uint32_t kHomeEntranceY = 250;
constexpr std::uint32_t kSecurityOffice = 251;
constexpr std::uint32_t kHomeClosed = 252;
constexpr std::uint32_t kNearestValidTileX = 253;
constexpr std::uint32_t kNearestValidTileY = 254;
constexpr std::uint32_t kAnimRepeats = 255;
constexpr std::uint32_t kWaitTillMorning = 256;
constexpr std::uint32_t kWhistling = 257;
constexpr std::uint32_t kAmIDemolishing = 258;
constexpr std::uint32_t kIsJobStillValid = 259;
constexpr std::uint32_t kBuilderLocation = 260;
constexpr std::uint32_t kNight = 262;
constexpr std::uint32_t kInHut = 263;
constexpr std::uint32_t kTalkingId = 264;
constexpr std::uint32_t kTalkTime = 265;
constexpr std::uint32_t kTalkTimeFloat = 266;
constexpr std::uint32_t kBoostPercent = 267;
constexpr std::uint32_t kSentToGuest = 268;
constexpr std::uint32_t kGuestOffsetX = 269;
constexpr std::uint32_t kGuestOffsetY = 270;
constexpr std::uint32_t kOwner = 271;
}  // namespace var

// The lifeguard's attached-sprite thought and the builder's location thoughts.
constexpr std::uint32_t kGuestInTroubleThought = 0x40;
// The builder pushes one of these two on arriving at location 4, picked by job_type.
constexpr std::uint32_t kDemolishThought = 0x10;
constexpr std::uint32_t kConstructThought = 0x8;
// Pushed by the security guard when the script reads kFoundMisdemeanour while one is found.
constexpr std::uint32_t kSuspiciousThought = 0x20;

// A linear scan that stops at the first match, so overlapping or repeated ranges do no harm and
// their order does not matter.
template <std::size_t N>
bool InRanges(const std::array<StateRange, N>& ranges, std::uint32_t state) {
    for (const StateRange& range : ranges) {
        if (state >= range.first && state <= range.last) {
            return true;
        }
    }
    return false;
}

ScriptValue Int(std::int32_t value) { return ScriptValue::Integer(value); }
// Turns a one-byte field into a script boolean: any nonzero byte reads as true, and the exact byte
// is lost.
ScriptValue Flag(std::uint8_t value) { return ScriptValue::Bool(value != 0); }
ScriptValue Real(float value) { return ScriptValue::Float(value); }

// The low byte of a written payload, for the one-byte fields.
std::uint8_t LowByte(std::uint32_t payload) { return static_cast<std::uint8_t>(payload & 0xFFu); }

// The count sits in the game context rather than in the builder, so a value written by one
// builder's script is what the next builder reads.
std::int32_t WhistleCount() { return game::GameContext::Get().whistleCount; }

// Resolves the stored id on each call instead of keeping a pointer, so a guest that has gone
// cannot be left dangling. Callers must handle null.
const guest::Guest* RescuedGuest(const Lifeguard& lifeguard) {
    return guest::AsGuest(FindObject(lifeguard.saving_guest));
}

}  // namespace

// --- States ---

bool Staff::KindHasState(std::int32_t kind, std::uint32_t state) {
    // The case numbers fix which table belongs to which kind. The HasState overrides below pass
    // the same numbers as literals, so renumbering means changing both. An unknown kind has no
    // states at all.
    switch (kind) {
        case 0:
            return InRanges(kCleanerStates, state);
        case 1:
            return InRanges(kLifeguardStates, state);
        case 2:
            return InRanges(kMechanicStates, state);
        case 3:
            return InRanges(kRepStates, state);
        case 4:
            return InRanges(kSecurityStates, state);
        case 5:
            return InRanges(kBuilderStates, state);
        default:
            return false;
    }
}

// The counter is bumped here and not in KindHasState, so asking by kind number directly leaves the
// script counts alone.
bool Builder::HasState(std::uint32_t new_state) {
    builder_values.has_state.Bump();
    return KindHasState(5, new_state);
}
bool Cleaner::HasState(std::uint32_t new_state) {
    cleaner_values.has_state.Bump();
    return KindHasState(0, new_state);
}
bool Lifeguard::HasState(std::uint32_t new_state) {
    lifeguard_values.has_state.Bump();
    return KindHasState(1, new_state);
}
bool Mechanic::HasState(std::uint32_t new_state) {
    mechanic_values.has_state.Bump();
    return KindHasState(2, new_state);
}
bool Rep::HasState(std::uint32_t new_state) {
    rep_values.has_state.Bump();
    return KindHasState(3, new_state);
}
bool SecurityGuard::HasState(std::uint32_t new_state) {
    security_values.has_state.Bump();
    return KindHasState(4, new_state);
}

// --- Shared writable variables ---

void Staff::SetSpriteDirection(std::uint32_t tag, std::uint32_t payload) {
    // Without a sprite there is nothing to turn. The write is dropped and the direction is not
    // remembered for a later sprite.
    if (sprite == nullptr) {
        return;
    }
    // A negative direction reads as a large unsigned one: the last direction.
    const std::int32_t direction = ValueToInt(tag, payload);
    sprite->SetDirectionClamped(direction < 0 ? INT32_MAX : direction);
}

// Shared by the lifeguard and the rep, which pass their own attached sprite and offsets by
// reference. True means the variable belongs here, even if its value was unusable and nothing
// changed. False tells the caller to send the write on to Staff::SetValue.
bool Staff::SetAttachedValue(std::uint32_t variable, std::uint32_t tag, std::uint32_t payload,
                             object::SpriteInstance*& attached, std::int32_t& offset_x, std::int32_t& offset_y) {
    switch (variable) {
        // All three carry a text in the payload, so they leave the switch and share the name
        // lookup below.
        case 57:
        case 58:
        case 59:
            break;
        case 62:
            // The offsets are stored whether or not a sprite is attached, so a script may set them
            // before or after naming one.
            offset_x = ValueToInt(tag, payload);
            return true;
        case 63:
            offset_y = ValueToInt(tag, payload);
            return true;
        default:
            return false;
    }
    // 57-59 name a text; a value that is no text handle changes nothing.
    const char* text = payload >= object::kTextHandleBase && payload <= 0x7EFFFFFFu
                           ? object::ScriptStrings::Resolve(payload)
                           : nullptr;
    // Still true: the number was recognised, and passing it on would let the staff base act on a
    // variable that is handled here.
    if (text == nullptr) {
        return true;
    }
    const std::string_view name(text);
    object::SpriteBankServices* bank = object::GetSpriteBankServices();
    // 57 swaps the attached sprite: the old instance goes back to the bank before the pointer is
    // overwritten, since the pointer is needed for the release.
    if (variable == 57) {
        if (attached != nullptr && bank != nullptr) {
            bank->ReleaseInstance(attached);
        }
        // Cleared in every case, so a name that attaches nothing leaves null here and not the
        // released instance.
        attached = nullptr;
        // The name "NONE", in any mix of upper and lower case, detaches the sprite and attaches no
        // new one.
        if (!foundation::EqualsIgnoringAsciiCase(name, "NONE") && bank != nullptr) {
            attached = bank->NewInstance(name);
        }
        return true;
    }
    // 58 and 59 act on the sprite made by 57, so a script has to write 57 first. Without one they
    // are accepted and do nothing.
    if (attached == nullptr) {
        return true;
    }
    // 58 starts the named animation at the current game time and at the staff member's own
    // position.
    if (variable == 58) {
        const object::WorldPoint at = GetPosition();
        attached->PlayAnimation(name, GameTime(), &at);
    } else if (foundation::EqualsIgnoringAsciiCase(name, "MyDir")) {
        // 59 knows one name, "MyDir", which copies the facing of the member's own sprite once;
        // later turns are not followed. Without an own sprite the direction is 0. Other names
        // change nothing.
        attached->SetDirectionClamped(sprite != nullptr ? sprite->FacingDirection() : 0);
    }
    return true;
}

// --- Builder ---

object::ScriptValue Builder::GetValue(std::uint32_t variable, object::ScriptOperand operand) {
    builder_values.get_value.Bump();
    ConstructionManager* manager = ConstructionManager::Get();
    // Looked up before the switch for the cases that need it. kLookForNearestJob changes
    // destination_object afterwards, so in that case target and site still stand for the old
    // destination and must not be used.
    const object::Base* target = FindObject(destination_object);
    const building::Building* site = building::AsBuilding(target);
    switch (variable) {
        case var::kActionState:
            return Int(action_state);
        case var::kIdleTime:
            return Real(HourOfDay() - last_task_time);
        case var::kHome:
            return Int(home);
        // Reading this variable changes the builder: it searches for a job and stores what it
        // finds in destination_object and job_type, which kJobType and the work point variables
        // then use. A script should read it before those.
        case var::kLookForNearestJob: {
            // With no jobs counted the function leaves early and destination_object keeps its old
            // value. The 2 must match the one passed to FindJobForBuilder, so that both look at
            // the same set of jobs.
            if (manager == nullptr || manager->CountJobs(2) == 0) {
                return Flag(0);
            }
            std::int32_t kind = 0;
            const std::int32_t building = manager->FindJobForBuilder(id, GetPosition(), 2, kind);
            // Stored before the test, so a search that finds nothing resets the destination to -1,
            // while job_type keeps the kind of the last job found.
            destination_object = building;
            if (building == -1) {
                return Flag(0);
            }
            job_type = kind;
            return Flag(1);
        }
        case var::kJobType:
            return Int(job_type);
        case var::kBuildEntPointX:
        case var::kBuildEntPointY: {
            if (manager == nullptr || target == nullptr) {
                return Int(0);
            }
            // The point depends on the builder's number and present position as well as on the
            // destination. X and Y are asked for in separate reads, so the point is worked out
            // anew for each.
            const object::WorldPoint point = manager->GetWorkPoint(destination_object, number, GetPosition());
            return Int(FloatAsInt(variable == var::kBuildEntPointX ? point.x : point.y));
        }
        case var::kBuildFacing: {
            if (target == nullptr) {
                return Int(0);
            }
            const std::int32_t facing =
                manager != nullptr ? manager->GetWorkPointDirection(destination_object, number) : 0;
            // A direction of 0 from the manager means none was given, and the facing then comes
            // from the table by builder number. Number 7 gives kFacings[7], which is 4; a number
            // outside 0 to 19 gives 0.
            if (facing != 0) {
                return Int(facing);
            }
            return Int(number >= 0 && number < 20 ? kFacings[static_cast<std::size_t>(number)] : 0);
        }
        case var::kRestFacing:
            // Uses the same table shifted by ten, so numbers from -10 to 9 fit: -10 reads entry 0
            // and gives 2, 0 reads entry 10 and gives 4, 9 reads entry 19 and gives 3. The bounds
            // keep the index within the twenty entries.
            return Int(number >= -10 && number < 10 ? kFacings[static_cast<std::size_t>(number + 10)] : 0);
        case var::kBuilderNumber:
            return Int(number);
        case var::kHomeEntranceX:
            // The builder answers from its stored home_point, so this works without looking up the
            // home building. The security guard answers the same two numbers from the building's
            // entrance.
            return Int(FloatAsInt(home_point.x));
        case var::kHomeEntranceY:
            return Int(FloatAsInt(home_point.y));
        case var::kNearestValidTileX:
            return Int(nearest_valid_tile_x);
        case var::kNearestValidTileY:
            return Int(nearest_valid_tile_y);
        case var::kAnimRepeats:
            return Int(anim_repeats);
        case var::kWaitTillMorning:
            return Int(wait_till_morning);
        case var::kWhistling:
            return Int(WhistleCount());
        case var::kAmIDemolishing:
            return ScriptValue::Bool(site != nullptr && site->HasDemolishJob());
        case var::kIsJobStillValid:
            // The job counts as valid while the destination is a building with either kind of job.
            // A destination that no longer finds a building ends it.
            return ScriptValue::Bool(site != nullptr && (site->HasDemolishJob() || site->HasBuildJob()));
        case var::kBuilderLocation:
            // Answers from the manager's record and not from the location field, so a written
            // value outside 0 to 5, which reaches the field alone, does not show here.
            return Int(manager != nullptr ? manager->GetBuilderLocation(id) : -1);
        case var::kNight:
            return Int(night);
        case var::kInHut:
            return Int(in_hut);
        default:
            return Staff::GetValue(variable, operand);
    }
}

void Builder::SetValue(std::uint32_t variable, object::ScriptOperand target, std::uint32_t tag,
                       std::uint32_t payload) {
    builder_values.set_value.Bump();
    const std::int32_t value = ValueToInt(tag, payload);
    switch (variable) {
        case var::kMyDir:
            // Passes the raw tag and payload, because SetSpriteDirection does its own conversion.
            SetSpriteDirection(tag, payload);
            return;
        case var::kActionState:
            action_state = value;
            return;
        case var::kAnimRepeats:
            anim_repeats = value;
            return;
        case var::kWaitTillMorning:
            wait_till_morning = value;
            return;
        case var::kWhistling:
            game::GameContext::Get().whistleCount = value;
            return;
        case var::kBuilderLocation:
            // The field takes any value, but the manager is told of 0 to 5 only.
            location = value;
            if (value >= 0 && value <= 5) {
                if (ConstructionManager* manager = ConstructionManager::Get(); manager != nullptr) {
                    manager->SetBuilderLocation(id, value);
                }
                // Location 4 brings up a thought on each such write, also when the builder was
                // there already and when there is no manager. A nonzero job_type picks the
                // demolish thought, zero the construct one.
                if (value == 4) {
                    PushThought(job_type != 0 ? kDemolishThought : kConstructThought);
                }
            }
            return;
        case var::kNight:
            night = value;
            return;
        case var::kInHut:
            in_hut = value;
            return;
        default:
            // The tag and payload go on unconverted, so the staff base can read them as the type
            // it needs.
            Staff::SetValue(variable, target, tag, payload);
            return;
    }
}

// --- Cleaner ---

object::ScriptValue Cleaner::GetValue(std::uint32_t variable, object::ScriptOperand operand) {
    cleaner_values.get_value.Bump();
    switch (variable) {
        case var::kActionState:
            return Int(action_state);
        case var::kFoundLitter:
            return Flag(litter_found);
        case var::kFoundBin:
            return Flag(bin_found);
        case var::kFoundToilet:
            return Flag(toilet_found);
        case var::kIdleTime:
            return Real(HourOfDay() - last_task_time);
        // Answers the square that SetValue stored, not the distance written: after writing 12 a
        // script reads 144.
        case var::kLitterDistance:
            return Int(litter_distance);
        case var::kEmptyBinAnimation:
            // The animation names are fixed texts handed out as integer handles, the same for
            // every cleaner.
            return TextAsInt("bin_emptyfullbin_anim");
        case var::kStaticBinAnimation:
            return TextAsInt("bin_emptybin_static");
        case var::kBinPosX:
            return Int(FloatAsInt(bin_pos.x));
        case var::kBinPosY:
            return Int(FloatAsInt(bin_pos.y));
        case var::kUrgentClean:
            return Flag(urgent_clean);
        case var::kUrgentType:
            return Int(urgent_type);
        case var::kStaffWalkpoint:
            return Int(walk_point);
        case var::kStaffWage:
            return Int(wage);
        case var::kHomeClosed:
            // Asked of the home building at each read, so a script sees it open or close without
            // any message.
            return ScriptValue::Bool(HomeClosed(home));
        default:
            return Staff::GetValue(variable, operand);
    }
}

void Cleaner::SetValue(std::uint32_t variable, object::ScriptOperand target, std::uint32_t tag,
                       std::uint32_t payload) {
    cleaner_values.set_value.Bump();
    const std::int32_t value = ValueToInt(tag, payload);
    switch (variable) {
        case var::kMyDir:
            SetSpriteDirection(tag, payload);
            return;
        case var::kActionState:
            action_state = value;
            return;
        case var::kLitterDistance:
            // Kept squared, ready to compare with squared distances without a square root. The
            // product is unsigned because signed overflow is undefined: 12 and -12 both store 144,
            // while 70000 wraps to 605032704.
            litter_distance = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) *
                                                        static_cast<std::uint32_t>(value));
            return;
        case var::kUrgentClean:
            // Takes the low byte of the raw payload and not the converted value. A payload of 1
            // stores 1, but 0x100 stores 0 and reads back as false. The other one-byte fields in
            // these setters follow the same rule.
            urgent_clean = LowByte(payload);
            return;
        case var::kUrgentType:
            urgent_type = value;
            return;
        case var::kStaffWalkpoint:
            walk_point = value;
            return;
        default:
            // What the cleaner has found, the bin position and the wage have no case above, so a
            // script's write to them goes to the staff base and leaves these answers as they are.
            Staff::SetValue(variable, target, tag, payload);
            return;
    }
}

// --- Lifeguard ---

object::ScriptValue Lifeguard::GetValue(std::uint32_t variable, object::ScriptOperand operand) {
    lifeguard_values.get_value.Bump();
    // Resolved once per read for the cases that describe the guest being rescued. It is null when
    // saving_guest finds no guest, and each of those cases has its own answer for that.
    const guest::Guest* guest = RescuedGuest(*this);
    switch (variable) {
        case var::kStopAction:
            return Flag(stop_action);
        case var::kCurrentAnimation:
            // Interning reads up to the terminating zero, so current_animation must hold a
            // terminated string. The answer is tagged as text here.
            return ScriptValue::Text(object::ScriptStrings::Intern(current_animation.data()));
        case var::kActionState:
            return Int(action_state);
        case var::kExitPointX:
            return Real(exit_point.x);
        case var::kExitPointY:
            return Real(exit_point.y);
        case var::kSaving:
            return Flag(saving);
        case var::kSavingId:
            return Int(saving_guest);
        case var::kInSea:
            return Flag(in_sea);
        case var::kEnteringSea:
            return Flag(entering_sea);
        case var::kTimesPathBlocked:
            return Int(times_path_blocked);
        case var::kSavingX:
            // Without a guest both coordinates read 0, which a script cannot tell from a real
            // position at 0; kSavingId gives it the id to check.
            return Real(guest != nullptr ? guest->pos.x : 0.0f);
        case var::kSavingY:
            return Real(guest != nullptr ? guest->pos.y : 0.0f);
        // Measures to the guest in saving_guest, not to the sender of a message. Without such a
        // guest the distance is 0, the same as standing on the spot.
        case var::kDistanceToSender: {
            if (guest == nullptr) {
                return Real(0.0f);
            }
            // The first operand is widened before subtracting, so the differences and squares are
            // worked out in double. Offsets of 3, 4 and 0 give 5.
            const double dx = static_cast<double>(guest->pos.x) - pos.x;
            const double dy = static_cast<double>(guest->pos.y) - pos.y;
            const double dz = static_cast<double>(guest->pos.z) - pos.z;
            return Real(static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz)));
        }
        case var::kRescue:
            return TextAsInt("rescue");
        case var::kRescueSwim:
            return TextAsInt("rescue_swim");
        case var::kInMyArea:
            return Flag(in_my_area);
        case var::kAtHotel:
            return Flag(at_hotel);
        case var::kSavingDistance:
            // A fixed number for every lifeguard; no field stands behind it.
            return Int(600);
        case var::kRescueThenDeath:
            return Flag(rescue_then_death);
        case var::kGuestAlreadyBeingSaved:
            // Read from the guest's own action_state, so it can be true whichever lifeguard is
            // asking.
            return ScriptValue::Bool(guest != nullptr && guest->action_state == 1);
        case var::kTellOff:
            return TextAsInt("D_STAND_SAD");
        case var::kHomeClosed:
            return ScriptValue::Bool(HomeClosed(home));
        default:
            return Staff::GetValue(variable, operand);
    }
}

void Lifeguard::SetValue(std::uint32_t variable, object::ScriptOperand target, std::uint32_t tag,
                         std::uint32_t payload) {
    lifeguard_values.set_value.Bump();
    const std::int32_t value = ValueToInt(tag, payload);
    switch (variable) {
        case var::kStopAction:
            stop_action = LowByte(payload);
            return;
        case var::kMyDir:
            SetSpriteDirection(tag, payload);
            return;
        case var::kActionState:
            action_state = value;
            return;
        case var::kExitPointX:
            exit_point.x = ValueToFloat(tag, payload);
            return;
        case var::kExitPointY:
            exit_point.y = ValueToFloat(tag, payload);
            return;
        case var::kSaving:
            saving = LowByte(payload);
            // Every nonzero write pushes the thought, even if the lifeguard was saving already;
            // writing 0 clears the flag quietly.
            if (saving != 0) {
                PushThought(kGuestInTroubleThought);
            }
            return;
        case var::kSavingId:
            // Changes the guest behind kSavingX, kSavingY, kDistanceToSender and
            // kGuestAlreadyBeingSaved from the next read on. The saving flag is separate and has
            // to be written on its own.
            saving_guest = value;
            return;
        case var::kInSea:
            in_sea = LowByte(payload);
            return;
        case var::kEnteringSea:
            entering_sea = LowByte(payload);
            return;
        case var::kTimesPathBlocked:
            times_path_blocked = value;
            return;
        case var::kAtHotel:
            at_hotel = LowByte(payload);
            return;
        case var::kDrawingGuest:
            // Can be written here but has no case in Lifeguard::GetValue, so reading the same
            // number is left to the staff base.
            draw_guest = LowByte(payload);
            return;
        default:
            // The attached-sprite variables are tried before the staff base, so 57 to 59, 62 and
            // 63 do not reach it from a lifeguard.
            if (!SetAttachedValue(variable, tag, payload, attached, attached_offset_x, attached_offset_y)) {
                Staff::SetValue(variable, target, tag, payload);
            }
            return;
    }
}

// --- Mechanic ---

object::ScriptValue Mechanic::GetValue(std::uint32_t variable, object::ScriptOperand operand) {
    mechanic_values.get_value.Bump();
    switch (variable) {
        case var::kActionState:
            return Int(action_state);
        case var::kIdleTime:
            return Real(HourOfDay() - last_task_time);
        case var::kHome:
            return Int(home);
        case var::kStaticBinAnimation:
            return TextAsInt("bin_emptybin_static");
        case var::kStaffWalkpoint:
            return Int(walk_point);
        case var::kFoundRepair:
            return Flag(found_repair);
        case var::kFoundBetterJob:
            return Flag(found_better_job);
        case var::kIsBuilding: {
            const object::Base* target = FindObject(destination_object);
            // Tests the class of whatever the destination id finds now. An id that finds nothing
            // answers false, the same as an object that is no building.
            return ScriptValue::Bool(target != nullptr && target->type == object::kBuildingClass);
        }
        case var::kRepairType:
            return Int(repair_type);
        case var::kWateringPosX:
            // Fractions are cut off toward zero, so the script gets a whole-number position.
            return Int(FloatAsInt(watering_pos.x));
        case var::kWateringPosY:
            return Int(FloatAsInt(watering_pos.y));
        default:
            return Staff::GetValue(variable, operand);
    }
}

void Mechanic::SetValue(std::uint32_t variable, object::ScriptOperand target, std::uint32_t tag,
                        std::uint32_t payload) {
    mechanic_values.set_value.Bump();
    switch (variable) {
        case var::kMyDir:
            SetSpriteDirection(tag, payload);
            return;
        case var::kActionState:
            action_state = ValueToInt(tag, payload);
            return;
        case var::kStaffWalkpoint:
            walk_point = ValueToInt(tag, payload);
            return;
        case var::kFoundRepair:
            // Unlike the cleaner's found flags, this one and found_better_job can be written by
            // the script, which lets it clear them once it has acted on them.
            found_repair = LowByte(payload);
            return;
        case var::kFoundBetterJob:
            found_better_job = LowByte(payload);
            return;
        default:
            Staff::SetValue(variable, target, tag, payload);
            return;
    }
}

// --- Rep ---

object::ScriptValue Rep::GetValue(std::uint32_t variable, object::ScriptOperand operand) {
    rep_values.get_value.Bump();
    const object::Message none;
    // With no message being handled the reference binds to a default one, so the three message
    // variables answer its default fields instead of reading through null. No message is copied.
    const object::Message& message = current_message != nullptr ? *current_message : none;
    switch (variable) {
        case var::kSender:
            return Int(message.sender);
        case var::kMessData:
            return Int(message.data);
        case var::kMessFlags:
            return Int(message.flags);
        case var::kStopAction:
            return Flag(stop_action);
        case var::kCurrentAnimation:
            return ScriptValue::Text(object::ScriptStrings::Intern(current_animation.data()));
        case var::kActionState:
            return Int(action_state);
        case var::kTalkingId:
            return Int(talking_guest);
        // Adds the span between the shortest and longest time once for each whole unit of
        // time_with_guests; the fraction is cut off first. With 10 and 30, a value of 0.9 gives
        // 10, 1.0 gives 30 and 2.5 gives 50. The sums are unsigned, so overflow wraps.
        case var::kTalkTime: {
            const auto low = static_cast<std::uint32_t>(min_talk_time);
            const auto span = static_cast<std::uint32_t>(max_talk_time) - low;
            const auto factor = static_cast<std::uint32_t>(FloatAsInt(time_with_guests));
            return Int(static_cast<std::int32_t>(low + span * factor));
        }
        case var::kTalkTimeFloat:
            return Real(time_with_guests);
        case var::kBoostPercent: {
            // Eight tenths of time_with_guests, but at least 0.1 and with no upper limit: 0.5
            // gives 0.4, 0.1 would give 0.08 and is raised to 0.1, 2.0 gives 1.6.
            const double boost = static_cast<double>(time_with_guests) * static_cast<double>(0.8f);
            return Real(static_cast<float>(boost < 0.1 ? 0.1 : boost));
        }
        case var::kSentToGuest:
            // Goes out as a number and not through Flag, so a stored 2 reads back as 2 where a
            // flag would read true.
            return Int(sent_to_guest);
        case var::kGuestOffsetX:
            return Int(FloatAsInt(guest_offset_x));
        case var::kGuestOffsetY:
            return Int(FloatAsInt(guest_offset_y));
        case var::kOwner:
            return Int(home);
        default:
            return Staff::GetValue(variable, operand);
    }
}

void Rep::SetValue(std::uint32_t variable, object::ScriptOperand target, std::uint32_t tag, std::uint32_t payload) {
    rep_values.set_value.Bump();
    switch (variable) {
        case var::kStopAction:
            // Stored from the low byte and read back through Flag, so any nonzero byte becomes
            // true.
            stop_action = LowByte(payload);
            return;
        case var::kMyDir:
            SetSpriteDirection(tag, payload);
            return;
        case var::kActionState:
            action_state = ValueToInt(tag, payload);
            return;
        case var::kTalkingId:
            talking_guest = ValueToInt(tag, payload);
            return;
        case var::kSentToGuest:
            sent_to_guest = LowByte(payload);
            return;
        default:
            // The rep has its own attached sprite and offsets, handled as the lifeguard's are.
            // Other numbers go on to the staff base.
            if (!SetAttachedValue(variable, tag, payload, attached, attached_offset_x, attached_offset_y)) {
                Staff::SetValue(variable, target, tag, payload);
            }
            return;
    }
}

// --- Security guard ---

object::ScriptValue SecurityGuard::GetValue(std::uint32_t variable, object::ScriptOperand operand) {
    security_values.get_value.Bump();
    switch (variable) {
        case var::kActionState:
            return Int(action_state);
        // Reading this has a side effect: while the flag is set, each read pushes the thought
        // again. A script that polls it therefore pushes one thought per poll.
        case var::kFoundMisdemeanour:
            if (misdemeanour_found != 0) {
                PushThought(kSuspiciousThought);
            }
            return Flag(misdemeanour_found);
        case var::kMisdemeanourX:
            return Real(misdemeanour_pos.x);
        case var::kMisdemeanourY:
            return Real(misdemeanour_pos.y);
        case var::kShouldReprimand:
            return Flag(should_reprimand);
        case var::kShouldDetain:
            return Flag(should_detain);
        case var::kTolerance:
            return Int(tolerance_level);
        case var::kActionToTake:
            return Int(action);
        case var::kOffender:
            return Int(offender);
        case var::kFightWith:
            return Int(fight_with);
        case var::kNumMinorFines:
            return Int(minor_fines_today);
        case var::kNumSeriousFines:
            return Int(serious_fines_today);
        case var::kMinorFineCost:
            return Real(minor_fine_amount);
        case var::kSeriousFineCost:
            return Real(serious_fine_amount);
        case var::kDoubleFine:
            return Flag(double_fine);
        case var::kFineOffsetX:
            // The offsets and counts go out as whole numbers, while the two fine amounts above
            // keep their fractions.
            return Int(FloatAsInt(fine_offset.x));
        case var::kFineOffsetY:
            return Int(FloatAsInt(fine_offset.y));
        case var::kFineLevel:
            return Int(fine_level);
        case var::kHomeEntranceX:
        case var::kHomeEntranceY: {
            // The entrance is taken from the home building at each read, so it follows a change of
            // home. With no such building both coordinates are 0.
            const building::Building* hut = FindBuilding(home);
            if (hut == nullptr) {
                return Int(0);
            }
            return Int(FloatAsInt(variable == var::kHomeEntranceX ? hut->entrance_point.x : hut->entrance_point.y));
        }
        case var::kSecurityOffice:
            return Int(home);
        case var::kHomeClosed:
            return ScriptValue::Bool(HomeClosed(home));
        default:
            return Staff::GetValue(variable, operand);
    }
}

void SecurityGuard::SetValue(std::uint32_t variable, object::ScriptOperand target, std::uint32_t tag,
                             std::uint32_t payload) {
    security_values.set_value.Bump();
    switch (variable) {
        case var::kMyDir:
            SetSpriteDirection(tag, payload);
            return;
        case var::kActionState:
            action_state = ValueToInt(tag, payload);
            return;
        case var::kPatrolVelocity:
            // The value is taken as a whole number and read as unsigned before it becomes a float,
            // so a script should pass zero or more: 40 gives 40.0, while a negative number turns
            // into a very large speed.
            max_velocity = static_cast<float>(static_cast<std::uint32_t>(ValueToInt(tag, payload)));
            return;
        default:
            // The fines, the offender and the flags on what to do have no case above: a script can
            // read them from the guard, but its writes to them go to the staff base.
            Staff::SetValue(variable, target, tag, payload);
            return;
    }
}

}  // namespace tdm::staff
