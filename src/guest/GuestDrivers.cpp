// The guests' test drivers, installed on their counters at start-up: the
// attached-sprite lifecycle fixture, the self-test of the mood queries and
// the random-sound contract; and the harness's four accessor drives.
#include <string>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "guest/Guest.h"
#include "guest/GuestCounters.h"
#include "guest/GuestDrawingServices.h"
#include "guest/GuestDrivers.h"
#include "guest/GuestSoundCapture.h"
#include "guest/GuestSwimming.h"
#include "object/Manager.h"
#include "object/SpriteBankServices.h"
#include "object/SpriteInstance.h"

namespace tdm::guest {

namespace {

// Shared by each run of the fixture. It is bumped only for guests that have a sprite, because the
// others leave the loop body before reaching it.
foundation::Counter lifecycle_counter(counters::kLifecycleAttachedFixture);

}  // namespace

void LifecycleAttachedFixture(std::int32_t argument) {
    const object::Manager* objects = game::GetObjectManager();
    if (objects == nullptr) {
        return;
    }
    object::SpriteBankServices* bank = object::GetSpriteBankServices();
    for (object::Base* object : objects->guests()) {
        Guest* guest = AsGuest(object);
        if (guest == nullptr || guest->sprite == nullptr) {
            continue;
        }
        // The old instance goes back to the bank before the pointer is cleared below, so the guest
        // does not keep pointing at a released sprite.
        if (guest->attached != nullptr && bank != nullptr) {
            bank->ReleaseInstance(guest->attached);
        }
        guest->attached = nullptr;
        // Testing the remainder against 0 also accepts negative odd arguments, since -3 % 2 is -1.
        // With an even argument the guest stays without an attached sprite.
        if (argument % 2 != 0 && bank != nullptr) {
            guest->attached = bank->NewInstance(guest->sprite->SpriteName());
        }
        lifecycle_counter.Bump();
    }
}

void MoodQueriesSelfTest(std::int32_t) {
    const object::Manager* objects = game::GetObjectManager();
    // The empty test has to come before front(), which is undefined on an empty list.
    Guest* guest = objects != nullptr && !objects->guests().empty() ? AsGuest(objects->guests().front()) : nullptr;
    if (guest == nullptr) {
        return;
    }
    // The loops below overwrite these fields on a live guest, so the values are copied out first
    // and written back at the end.
    const float sunburn = guest->sunburn;
    const std::uint32_t state = guest->state;
    const float food_ill = guest->food_ill;
    for (const float value : {0.0f, -0.5f, -2.0f}) {
        guest->sunburn = value;
        (void)guest->GetSunburnSeverity();
    }
    for (const std::uint32_t value : {0u, 12u, 13u, 58u, 64u}) {
        guest->state = value;
        (void)guest->IsApproachable();
    }
    (void)guest->GetPaletteTone();
    (void)guest->GetFoodIllness();
    // Comes after GetFoodIllness, which therefore reads the guest's own value; the last assignment
    // undoes what this adds.
    guest->AddFoodIll(0.25f);
    guest->sunburn = sunburn;
    guest->state = state;
    guest->food_ill = food_ill;
}

// The self-test ignores its argument, so the 0 has no meaning.
void Guest::DriveIllnessAccessors() { MoodQueriesSelfTest(0); }

void Guest::DriveFacingAccessors() {
    const object::Manager* objects = game::GetObjectManager();
    Guest* guest = objects != nullptr && !objects->guests().empty() ? AsGuest(objects->guests().front()) : nullptr;
    if (guest == nullptr || guest->sprite == nullptr) {
        return;
    }
    object::SpriteInstance& sprite = *guest->sprite;
    // Held by value, so the direction changes below leave it untouched and the last statement can
    // put the animation back.
    const object::SpriteAnimationState kept = sprite.AnimationState();
    // Runs one step past each end of the eight directions 0 to 7, so the clamp is exercised at -1
    // and at 8.
    for (std::int32_t direction = -1; direction <= 8; ++direction) {
        sprite.SetDirectionClamped(direction);
        (void)sprite.FacingDirection();
    }
    constexpr float kRound[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    for (const auto& [dx, dy] : kRound) {
        (void)sprite.SetFacingFromVector(dx, dy);
        // A target 32 units off along each axis at the guest's own height: from (100, 200) the
        // entry (1, -1) gives (132, 168).
        const object::WorldPoint at{guest->pos.x + 32.0f * dx, guest->pos.y + 32.0f * dy, guest->pos.z};
        sprite.FaceTowards(at, guest->pos);
        (void)sprite.FacingDirection();
    }
    sprite.SetAnimationState(kept);
}

void Guest::DriveSelection() { SelectionSelfTest(); }

void Guest::DriveVariableTexts() { VariableTextFixture(); }

bool InstallGuestDrivers() {
    // The && chain stops at the first failure: later drivers are then not installed, while those
    // already installed stay.
    return foundation::SetCounterDriver(counters::kLifecycleAttachedFixture, &LifecycleAttachedFixture) &&
           foundation::SetCounterDriver(counters::kGetSunburnSeverity, &MoodQueriesSelfTest) &&
           foundation::SetCounterDriver(counters::kPlayRandomSoundContract, &PlayRandomSoundDriver) &&
           foundation::SetCounterDriver(counters::kSetupSnogOffset, &SnogAndSurfaceSelfTest) &&
           InstallGuestDrawingDrivers();
}

}  // namespace tdm::guest
