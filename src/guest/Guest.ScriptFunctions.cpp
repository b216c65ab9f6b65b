// The guest's script functions: the script function table, CallFunction and
// the functions simple enough to be carried out in it.
#include <algorithm>
#include <array>

#include "building/Building.h"
#include "content/GuestDefinition.h"
#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "foundation/Fatal.h"
#include "foundation/GameRandom.h"
#include "guest/Guest.h"
#include "guest/GuestCounters.h"
#include "guest/GuestHooks.h"
#include "guest/GuestPlaces.h"
#include "guest/GuestScript.h"
#include "guest/GuestServices.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/SpriteInstance.h"
#include "object/script/ScriptServices.h"

namespace tdm::guest {

namespace {

// CallFunction adds one here on entry and then one to exactly one of the next two counters, so
// this count is their sum once the calls have finished.
foundation::Counter call_function_counter(counters::kCallFunction);
foundation::Counter delegated_counter(counters::kCallFunctionDelegated);
foundation::Counter inline_counter(counters::kCallFunctionInline);

// The single-precision 1/7 by which ImproveOpinions spreads its value.
constexpr double kSeventh = 0.1428571492433548;
// The single-precision 1/24 of WakeUpTime's hours.
constexpr double kHourOfDay = 0.0416666679;
// The length of the ride ring. The save table writes and reads the same five entries with a
// literal 5, so both must change together.
constexpr std::int32_t kRideCount = 5;
// This and the next three are message types and the extra values sent with them, not script
// function numbers, although 56 and 60 also occur as function numbers.
constexpr std::int32_t kWakeUp = 56;
constexpr std::int32_t kWakeUpExtra = 43;
constexpr std::int32_t kCrowdAnimation = 60;
constexpr std::int32_t kCrowdAnimationExtra = 62;
// The comparison is strict: 24 visits since the last cleaning are still accepted, and the 25th
// brings the penalty.
constexpr std::int32_t kStenchVisits = 24;
// OpinionEffect is asked with two indices per opinion, and a fall uses the odd one. An opinion
// numbered 2 would give 2 * 2 + 1 = 5.
constexpr std::int32_t kCleanlinessFall = 2 * kCleanliness + 1;
constexpr std::int32_t kSafetyFall = 2 * kSafety + 1;
constexpr std::uint32_t kOffenceFighting = 2;

// --- the operations of the table ---------------------------------------

template <GuestStep GuestHooks::*hook>
bool StepHook(Guest& guest) {
    // The hook is looked up at call time and not at registration, so one installed later works
    // without filling the table again. A step has no result, so true is returned whether or not a
    // hook is set.
    if (const GuestStep step = Hooks().*hook; step != nullptr) {
        step(guest);
    }
    return true;
}
// A hook that does not exist yet does nothing and reports no failure.
template <GuestOperation GuestHooks::*hook>
bool OperationHook(Guest& guest) {
    const GuestOperation operation = Hooks().*hook;
    return operation == nullptr || operation(guest);
}
template <bool (Guest::*member)()>
bool Member(Guest& guest) {
    // Wraps a member function in a plain function, so that the table can hold it beside the hooks
    // under one pointer type.
    return (guest.*member)();
}
template <GuestOperation GuestPaletteCalls::*call>
bool PaletteCall(Guest& guest) {
    // Like the hooks, a palette call that is not set counts as success.
    const GuestOperation operation = PaletteCalls().*call;
    return operation == nullptr || operation(guest);
}
// The run drawn is the script's business; the call always succeeds.
bool ChooseFunSlide(Guest& guest) { return guest.ChooseFunSlideAction(), true; }

struct TableEntry {
    // The script's function number, which is also the index of the slot in the table.
    std::uint32_t number;
    GuestOperation operation;
};

// The 58 numbers of the table with their operations, in registration order.
constexpr std::array<TableEntry, 58> kTableEntries = {{
    {0, &StepHook<&GuestHooks::update_desires>},
    {1, &StepHook<&GuestHooks::update_opinions>},
    {2, &OperationHook<&GuestHooks::update_drowning>},
    {3, &Member<&Guest::SearchDesire>},
    {4, &OperationHook<&GuestHooks::decide_swim_action>},
    {5, &Member<&Guest::AlterDesires>},
    {6, &Member<&Guest::GetConsumePoint>},
    {7, &PaletteCall<&GuestPaletteCalls::randomise_pallete>},
    {14, &Member<&Guest::GotoDancePoint>},
    {15, &OperationHook<&GuestHooks::find_fight_point>},
    {16, &OperationHook<&GuestHooks::find_fight_person>},
    {17, &Member<&Guest::CreateLitter>},
    {18, &Member<&Guest::SetSurfacePoint>},
    {20, &PaletteCall<&GuestPaletteCalls::randomise_attached_pallete>},
    {21, &Member<&Guest::LookForTotty>},
    {24, &Member<&Guest::MoveActionPerson>},
    {25, &Member<&Guest::FaceEachOther>},
    {26, &Member<&Guest::HeadForBin>},
    {27, &Member<&Guest::FindSomeWhereToStay>},
    {31, &Member<&Guest::MissedDesire>},
    {34, &OperationHook<&GuestHooks::alter_price_opinion>},
    {35, &OperationHook<&GuestHooks::alter_queue_opinion>},
    {36, &OperationHook<&GuestHooks::alter_safety_opinion>},
    {38, &Member<&Guest::SurfToBeach>},
    {41, &Member<&Guest::GetNextPoolPoint>},
    {42, &OperationHook<&GuestHooks::look_for_vandal_item>},
    {43, &OperationHook<&GuestHooks::vandalise_bin>},
    {46, &Member<&Guest::LookForBench>},
    {49, &Member<&Guest::LookForIllPoint>},
    {50, &Member<&Guest::WalkAlongPath>},
    {51, &Member<&Guest::WanderBeach>},
    {53, &Member<&Guest::HuddleComplaintsOffice>},
    {54, &ChooseFunSlide},
    {55, &Member<&Guest::SetupFunPoolSwim>},
    {59, &OperationHook<&GuestHooks::do_spot_opinion>},
    {60, &OperationHook<&GuestHooks::send_out_fighting_msgs>},
    {61, &Member<&Guest::GenerateBlockedMessage>},
    {62, &Member<&Guest::GetSeaEntry>},
    {63, &Member<&Guest::SendOutToplessMessages>},
    {64, &Member<&Guest::GetonPath>},
    {65, &Member<&Guest::WindSurfStraight>},
    {66, &OperationHook<&GuestHooks::update_purchase_opinion>},
    {67, &OperationHook<&GuestHooks::update_price_score>},
    {69, &Member<&Guest::WalkToWindSurf>},
    {71, &Member<&Guest::SendOutDeathMessage>},
    {76, &Member<&Guest::SetupStartValues>},
    {77, &Member<&Guest::DemolishedAsleep>},
    {78, &Member<&Guest::HuddleWharf>},
    {79, &Member<&Guest::AddDrowningThought>},
    {80, &Member<&Guest::NoPathToAccomadation>},
    {82, &Member<&Guest::AddBuildingFullThought>},
    {83, &Member<&Guest::SetupSnogOffset>},
    {85, &Member<&Guest::AddThoughtIDidnt>},
    {86, &Member<&Guest::AddThoughtIDidIt>},
    {87, &Member<&Guest::AddCommodBeachClosed>},
    {88, &Member<&Guest::HeadForEntryPoint>},
    {89, &Member<&Guest::GotoWorldUnloadPoint>},
    {91, &Member<&Guest::AddIllPurchaseThought>},
}};

// Compares the numbers position by position at compile time. A new operation therefore needs its
// number at the same place in kTableFunctionNumbers, as well as a larger array size here.
constexpr bool EntriesFollowNumbers() {
    for (std::size_t i = 0; i < kTableEntries.size(); ++i) {
        if (kTableEntries[i].number != kTableFunctionNumbers[i]) {
            return false;
        }
    }
    return true;
}
static_assert(EntriesFollowNumbers(), "the table's operations follow its numbers");

// The slots start as null and are filled by Guest::RegisterScriptFunctions. Until that has run,
// CallFunction passes each number on to CallInline, so a table function such as 3 would end in the
// fatal error.
std::array<GuestOperation, kScriptFunctionTableSize>& Table() {
    static std::array<GuestOperation, kScriptFunctionTableSize> table{};
    return table;
}

// --- the functions carried out here ----------------------------------------

void Post(Guest& guest, std::int32_t receiver, std::int32_t code, std::int32_t flags, std::int32_t data,
          std::int32_t extra, float delay, bool delayed) {
    // Without a message handler the message is dropped silently, and the callers are not told.
    object::MessageHandler* handler = game::GetMessageHandler();
    if (handler == nullptr) {
        return;
    }
    object::Message message;
    message.sender = guest.id;
    message.receiver = receiver;
    message.type = code;
    message.flags = flags;
    message.data = data;
    message.extra = extra;
    // The delay counts only when `delayed` is set. Callers that post at once pass 0.
    if (delayed) {
        handler->PostDelayed(message, delay);
    } else {
        handler->Post(message);
    }
}

// Without a current message the value is 0, so the opinion functions 19, 56 and 57 add or subtract
// nothing.
float MessageFloat(const Guest& guest) {
    return guest.current_message != nullptr ? guest.current_message->float_data : 0.0f;
}

void FaceSender(Guest& guest) {
    // The message holds only the sender's id, and the sender may be gone by now, so it is looked
    // up again. If it is not found, or the guest has no sprite, the guest keeps its direction.
    const object::Manager* objects = game::GetObjectManager();
    const object::Base* sender =
        guest.current_message != nullptr && objects != nullptr ? objects->FindById(guest.current_message->sender)
                                                               : nullptr;
    if (sender != nullptr && guest.sprite != nullptr) {
        guest.sprite->FaceTowards(sender->GetPosition(), guest.GetPosition());
    }
}

void PlayToiletSound(Guest& guest) {
    if (object::ScriptSoundServices* sounds = object::GetScriptSoundServices(); sounds != nullptr) {
        sounds->PlaySample3D("toilet1", guest.pos.x, guest.pos.y, guest.pos.z, 1, -1);
    }
}

// The ring of the last five rides: the newest at `start`; when the ring is
// full the oldest entry (`end`) makes way.
void AddRide(Guest& guest) {
    // With start 3 and end 0, the new ride goes to slot 4 and the ring is full. The next one moves
    // start to 0 and overwrites the oldest entry there; start now equals end, so end moves on to
    // 1.
    RideRing& rides = guest.rides;
    rides.start = (rides.start + 1) % kRideCount;
    // The ride recorded is the guest's destination at this moment, so the script has to call this
    // before the destination changes.
    rides.last[static_cast<std::size_t>(rides.start)] = guest.destination_object;
    if (rides.start == rides.end) {
        rides.end = (rides.end + 1) % kRideCount;
    }
}

// Only the bound each direction has: a rise is capped at 1, a fall stops at 0.
void RaiseOpinions(Guest& guest, double amount) {
    // The amount is added to each opinion alike. With an amount of 0.25, an opinion of 0.5 becomes
    // 0.75 and one of 0.9 stops at 1.
    for (float& value : guest.opinion) {
        value = static_cast<float>(std::min(value + amount, 1.0));
    }
}
void LowerOpinions(Guest& guest, double amount) {
    for (float& value : guest.opinion) {
        value = static_cast<float>(std::max(value - amount, 0.0));
    }
}

void DoIFancySender(Guest& guest) {
    // State 3 comes up in about 1/3 of the calls. Otherwise a second draw gives state 8 in about
    // 2/9 and state 2 in about 4/9 of them. One or two random numbers are used up, depending on
    // the first.
    if (foundation::GameRand() % 3 == 0) {
        guest.action_state = 3;
        return;
    }
    guest.action_state = foundation::GameRand() % 3 == 0 ? 8 : 2;
}

void WalkToBeach(Guest& guest) {
    // With no search hook or no place found, the guest keeps its walk points and gets no move
    // message.
    const SunbatheSearch search = Hooks().find_sunbathe_point;
    const PlaceRecord* place = search != nullptr ? search(guest) : nullptr;
    if (place == nullptr) {
        return;
    }
    guest.walk_points_of_guest[0].x = place->target.x;
    guest.walk_points_of_guest[0].y = place->target.y;
    // The target was put in slot 0, so the index must point there. Only x and y of that slot were
    // set; its z stays as it was.
    guest.walk_point = 0;
    guest.PostMove(moves::kOverGround, Truncated(place->target.x), Truncated(place->target.y));
}

void FindWalkPoint(Guest& guest) {
    // Only chooses the point. Unlike WalkToBeach, no move message is posted, so starting the walk
    // is left to whatever runs next.
    guest.walk_points_of_guest[0] = GetGuestWorld().RandomWalkPoint();
    guest.walk_point = 0;
}

void WakeUpTime(Guest& guest) {
    GuestWorld& world = guest::GetGuestWorld();
    const float hour = world.DayTime();
    // Hours until the next wake time, across midnight if needed. At hour 22 with wake time 8 this
    // is 24 - 22 + 8 = 10 hours; with a day of 240 seconds the delay becomes 10 / 24 * 240 = 100
    // seconds. If both times are equal, the delay is 0.
    const double hours = guest.wake_time >= hour ? guest.wake_time - hour : 24.0 - hour + guest.wake_time;
    const auto delay = static_cast<float>(hours * kHourOfDay * world.DayLengthSeconds());
    Post(guest, guest.id, kWakeUp, 0, 0, kWakeUpExtra, delay, true);
}

// Function 37 heads for the place's target point and function 47 for its nearest point. Without a
// sea point no move is posted.
void SwimToSea(Guest& guest, bool nearest) {
    const PlaceRecord* place = guest.FindNearestSeaPoint(guest.pos.x, guest.pos.y);
    if (place == nullptr) {
        return;
    }
    const object::WorldPoint point = nearest ? place->nearest : place->target;
    guest.PostMove(moves::kSwimToPoint, Truncated(point.x), Truncated(point.y));
}

void GiveBackHire(Guest& guest, bool board) {
    // Here activity_person holds the id of the hire building, not of a person. If that building no
    // longer exists, the returned item is counted nowhere.
    if (building::Building* hire = LiveBuilding(guest.activity_person); hire != nullptr) {
        ++(board ? hire->boards : hire->lilos);
    }
}

void Sunburn(Guest& guest) {
    GuestWorld& world = GetGuestWorld();
    const std::int32_t day_length = world.DayLengthSeconds();
    // The day length is a divisor below, so a zero length has to leave here.
    if (day_length == 0) {
        return;
    }
    // The game hours passed in this update. An update of 0.5 seconds in a day of 240 seconds gives
    // 0.05; weather kind 0 doubles it to 0.1, and lotion halves that to 0.05 again.
    double d = static_cast<double>(world.DeltaTime()) * 24.0 / day_length;
    if (world.WeatherKind() == 0) {
        d *= 2.0;
    }
    if (guest.applied_lotion) {
        d *= 0.5;
    }
    guest.sunburn = static_cast<float>(guest.sunburn - d);
    // The value runs downwards and is held at -1. Once there, the next call with time passed drops
    // below -1 again, so the first aid desire is set back to 1 each time while the guest stays in
    // this state.
    if (guest.sunburn < -1.0f) {
        guest.sunburn = -1.0f;
        guest.desires[kFirstAid] = 1.0f;
    }
}

void BadSafetyOpinion(Guest& guest) {
    // The fall comes from the guest's own OpinionEffect, and the opinion stops at 0.
    guest.opinion[kSafety] = std::max(0.0f, guest.opinion[kSafety] - guest.OpinionEffect(kSafetyFall));
}

void CheckToiletStench(Guest& guest) {
    // This comes before the toilet is checked, so the desperate walk ends even if the toilet is
    // gone or has not been visited too often.
    if (foundation::EqualsIgnoringAsciiCase(guest.walk_animation, "D_WALK_DESPERATE")) {
        guest.walk_animation = "D_WALK_NORMAL";
    }
    const building::Building* toilet = LiveBuilding(guest.destination_object);
    if (toilet == nullptr || toilet->visits_since_cleaned <= kStenchVisits) {
        return;
    }
    const float fall = 3.0f * guest.OpinionEffect(kCleanlinessFall);
    guest.opinion[kCleanliness] = std::max(0.0f, guest.opinion[kCleanliness] - fall);
    // Records the full fall, even where the opinion stopped at 0. With an effect of 0.1 the fall
    // is 0.3: an opinion of 0.2 drops to 0, while clean_score becomes -0.3.
    guest.clean_score = -fall;
}

void RandomCrowdAnim(Guest& guest) {
    // Two separate statements keep the order of the draws fixed. The first chooses data 1 or 2,
    // the second the delay: 0 gives 7 seconds and 32767 gives 30.
    const std::int32_t r1 = foundation::GameRand();
    const std::int32_t r2 = foundation::GameRand();
    const auto delay = static_cast<float>(7.0 + 23.0 * r2 / 32767.0);
    Post(guest, guest.id, kCrowdAnimation, 1, 1 + r1 % 2, kCrowdAnimationExtra, delay, true);
}

void ReleaseHotel(Guest& guest) {
    // Goes further than function 33, which keeps staying_at. The place must be released before the
    // id is cleared, since ReleaseHotelPlace finds the hotel through it.
    if (guest.staying_at != -1) {
        guest.ReleaseHotelPlace();
        guest.staying_at = -1;
    }
}

const char* ByGender(const Guest& guest, const char* female, const char* male) {
    // Any gender value other than 0 selects the female text.
    return guest.Type().gender != 0 ? female : male;
}

// Also removes a wake-up or crowd animation message that the guest has posted to itself and that
// is still waiting. A script that still needs one has to ask for it again.
void ClearDelayedMessages(Guest& guest) {
    if (object::MessageHandler* handler = game::GetMessageHandler(); handler != nullptr) {
        handler->ClearDelayedForReceiver(guest.id);
    }
}

[[noreturn]] void NoSuchFunction() { foundation::FatalError("A script called a function guests do not have"); }

// The functions carried out here; false for a number guests do not have.
bool CallInline(Guest& guest, std::uint32_t function) {
    // These numbers do not overlap with kTableEntries. CallFunction tries the table first, so a
    // case added here for a registered number would be reached only while its slot is empty.
    switch (function) {
    case 8: FaceSender(guest); return true;
    case 9: PlayToiletSound(guest); return true;
    case 10: AddRide(guest); return true;
    case 11: guest.visible = false; return true;
    case 12: guest.visible = true; return true;
    case 19:
        // The message's value is spread thinly: 0.7 raises each opinion by about 0.1.
        RaiseOpinions(guest, MessageFloat(guest) * kSeventh);
        guest.AddThought("GUEST_THOUGHT_TALKED_TO_REP");
        return true;
    case 22: DoIFancySender(guest); return true;
    case 23: WalkToBeach(guest); return true;
    case 28: FindWalkPoint(guest); return true;
    case 29:
    case 30:
        if (guest.sprite != nullptr) {
            // Function 30 sets the mark and function 29 clears it.
            guest.sprite->SetMark(function == 30 ? 1 : 0);
        }
        return true;
    case 32: WakeUpTime(guest); return true;
    case 33: guest.ReleaseHotelPlace(); return true;
    case 37: SwimToSea(guest, false); return true;
    case 39: GiveBackHire(guest, true); return true;
    case 40: GiveBackHire(guest, false); return true;
    case 44: Sunburn(guest); return true;
    case 45: Post(guest, guest.activity_person, object::kChangeState, 0, 0, 0, 0.0f, false); return true;
    case 47: SwimToSea(guest, true); return true;
    case 48: BadSafetyOpinion(guest); return true;
    case 52: guest.ShowThumbsOverlay(); return true;
    case 56: RaiseOpinions(guest, MessageFloat(guest)); return true;
    case 57: LowerOpinions(guest, MessageFloat(guest)); return true;
    case 58: CheckToiletStench(guest); return true;
    case 68: RandomCrowdAnim(guest); return true;
    case 70: ReleaseHotel(guest); return true;
    case 72: guest.AddThought(ByGender(guest, "GUEST_THOUGHT_PULLED_FEMALE", "GUEST_THOUGHT_PULLED_MALE")); return true;
    case 73:
        guest.AddThought(ByGender(guest, "GUEST_THOUGHT_SEX_FEMALE", "GUEST_THOUGHT_SEX_MALE"));
        GetGuestWorld().CountRomance();
        return true;
    case 74: guest.AddThought("GUEST_THOUGHT_DUMPED"); return true;
    case 75: guest.AddThought("GUEST_THOUGHT_GETLOST"); return true;
    case 81: guest.AddThought("GUEST_THOUGHT_THIS_IS_CRAP"); return true;
    case 84:
        guest.offence_state = kOffenceFighting;
        guest.time_of_offence = GetGuestWorld().GameTime();
        return true;
    case 90: guest.ShowThumbsDown(); return true;
    case kClearMyDelayedMsgs: ClearDelayedMessages(guest); return true;
    default: return false;
    }
}

}  // namespace

// Null does not mean that guests lack the function. It is also the answer for numbers carried out
// by CallInline, and for table numbers before registration.
GuestOperation ScriptFunctionEntry(std::uint32_t number) {
    return number < kScriptFunctionTableSize ? Table()[number] : nullptr;
}

// One shared set of calls, returned by reference so that other code can fill it in. PaletteCall
// reads it on each call, so later changes take effect at once.
GuestPaletteCalls& PaletteCalls() {
    static GuestPaletteCalls calls;
    return calls;
}

// Running it again only writes the same entries. The numbers index the table without a check, so
// kScriptFunctionTableSize must be greater than 91, the highest number registered.
bool Guest::RegisterScriptFunctions() {
    std::array<GuestOperation, kScriptFunctionTableSize>& table = Table();
    for (const TableEntry& entry : kTableEntries) {
        table[entry.number] = entry.operation;
    }
    return true;
}

bool Guest::ReleaseHotelPlace() {
    // A guest may pass through here twice, by function 33 and later by function 70. The flag keeps
    // the hotel's guest count from being lowered a second time.
    if (staying_at == -1 || hotel_released) {
        return false;
    }
    // Set before the hotel is looked up, so a place in a hotel that no longer exists also counts
    // as released, although the result is then false.
    hotel_released = true;
    building::Building* hotel = LiveBuilding(staying_at);
    if (hotel == nullptr) {
        return false;
    }
    --hotel->guests;
    return true;
}

void Guest::CallFunction(std::uint32_t function) {
    call_function_counter.BumpOnOneThread();
    // The table has precedence, and a number outside it or with an empty slot falls through to the
    // inline functions. A number that neither knows is fatal.
    if (function < kScriptFunctionTableSize) {
        if (const GuestOperation operation = Table()[function]; operation != nullptr) {
            delegated_counter.BumpOnOneThread();
            // The operation's result is dropped, so a script does not learn from this call whether
            // the function succeeded.
            operation(*this);
            return;
        }
    }
    inline_counter.BumpOnOneThread();
    if (!CallInline(*this, function)) {
        NoSuchFunction();
    }
}

}  // namespace tdm::guest
