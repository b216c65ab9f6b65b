// What the guests do in the water and when they misbehave: swimming on,
// drowning, food illness, fights, the topless sight, vandalism, kissing, and
// the fun slide and pool. The operations are members of Guest (Guest.h);
// here are their counter labels, the hook defaults they fill and the
// self-test driver of the kissing and surfacing steps.
//
// Main thread only.
#pragma once

#include <cstdint>

namespace tdm::guest {

struct GuestHooks;

// Message codes of these operations.
namespace swim_codes {
inline constexpr std::int32_t kDrowningAlarm = 53;   // data = the sea area of the guest
inline constexpr std::int32_t kDeathNotice = 62;     // to every lifeguard
inline constexpr std::int32_t kPlayAnimation = 60;   // data = the interned animation name
inline constexpr std::int32_t kStopMoving = 21;
inline constexpr std::int32_t kLookAround = 84;
inline constexpr std::int32_t kSlideDone = 57;       // extra 59, handled by the guest's script
inline constexpr std::int32_t kSlideDoneExtra = 59;
}  // namespace swim_codes

// The spot-opinion kinds these operations send (code 73).
namespace spot_kinds {
inline constexpr std::int32_t kFight = 3;
inline constexpr std::int32_t kTopless = 4;
inline constexpr std::int32_t kEaten = 8;
inline constexpr std::int32_t kDrowned = 10;
}  // namespace spot_kinds

// The states these operations use.
namespace swim_states {
inline constexpr std::uint32_t kBeingEaten = 54;
inline constexpr std::int32_t kBadGuts = 56;
inline constexpr std::uint32_t kWalkToDesire = 13;
inline constexpr std::uint32_t kFightChosen = 31;
inline constexpr std::int32_t kVandalisedTarget = 4;
}  // namespace swim_states

// The class id of lifeguards.
inline constexpr std::uint8_t kLifeguardClass = 7;

namespace counters {
inline constexpr const char* kDecideSwimAction = "objects.guest-decide-swim-action";
inline constexpr const char* kUpdateDrowning = "objects.guest-update-drowning";
inline constexpr const char* kSendOutDeathMessage = "objects.guest-send-out-death-message";
inline constexpr const char* kStartBadGuts = "objects.guest-start-bad-guts";
inline constexpr const char* kFindFightPerson = "objects.guest-find-fight-person";
inline constexpr const char* kFindFightPoint = "objects.guest-find-fight-point";
inline constexpr const char* kSendOutFightingMsgs = "objects.guest-send-out-fighting-msgs";
inline constexpr const char* kSendOutToplessMessages = "objects.guest-send-out-topless-messages";
inline constexpr const char* kLookForVandalItem = "objects.guest-look-for-vandal-item";
inline constexpr const char* kVandaliseBin = "objects.guest-vandalise-bin";
inline constexpr const char* kSetupSnogOffset = "objects.guest-setup-snog-offset";
inline constexpr const char* kFaceEachOther = "objects.guest-face-each-other";
inline constexpr const char* kChooseFunSlideAction = "objects.guest-choose-fun-slide-action";
inline constexpr const char* kSetupFunPoolSwim = "objects.guest-setup-fun-pool-swim";
inline constexpr const char* kGetNextPoolPoint = "objects.guest-get-next-pool-point";
}  // namespace counters

// Fills the hook entries of swimming, drowning, food illness, fights and
// vandalism with their defaults (the fights' and vandalism's through
// SetFightHookDefaults).
void SetSwimHookDefaults(GuestHooks& hooks);
void SetFightHookDefaults(GuestHooks& hooks);

// The self-test of kissing and surfacing: on the first two guests with
// sprites, the second made the first's partner, SetupSnogOffset and
// FaceEachOther in each direction 0-7 (the partner moved back after each),
// IsEntryPointClear, and SetSurfacePoint from the first sea tile of a scan
// of every third row and column; everything changed is put back. It checks
// nothing itself: a broken invariant stops the run. Nothing with fewer than
// two such guests.
void SnogAndSurfaceSelfTest(std::int32_t argument);

}  // namespace tdm::guest
