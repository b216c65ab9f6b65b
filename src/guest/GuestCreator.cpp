// The guest class's place in the game: the object manager's factory of
// class 3, the world's class-3 creator, and the weather's and the buildings'
// calls on guests.
#include <memory>

#include "building/BuildingSaleServices.h"
#include "content/GuestDefinition.h"
#include "context/GameContext.h"
#include "guest/Guest.h"
#include "guest/GuestDrawingServices.h"
#include "guest/GuestHooks.h"
#include "guest/GuestRecords.h"
#include "object/Manager.h"
#include "object/SpriteBankServices.h"
#include "object/SpriteInstance.h"
#include "weather/WeatherServices.h"
#include "world/WorldCreation.h"

namespace tdm::guest {

namespace {

// Builds the guest from its name alone and hands ownership to the caller. Position and sprite come
// later, through SetUpGuest.
std::unique_ptr<object::Base> MakeGuest(const char* name) { return std::make_unique<Guest>(name); }

// `data` is untyped and the cast is unchecked, so the caller must pass a world::GuestCreation for
// this class. Null data leaves the guest as it was constructed.
void SetUpGuest(world::World&, object::Base& object, const void* data) {
    Guest* guest = AsGuest(&object);
    if (guest != nullptr && data != nullptr) {
        SetUpCreatedGuest(*guest, *static_cast<const world::GuestCreation*>(data));
    }
}

std::int32_t GenderOf(const object::Base& object) {
    const Guest* guest = AsGuest(&object);
    // The conditional covers the whole && test, so any nonzero gender becomes 1: a gender of 2
    // gives 1. An object that is no guest gives 0, like gender 0.
    return guest != nullptr && guest->Type().gender != 0 ? 1 : 0;
}

bool LeavingEarly(const object::Base& object) {
    const Guest* guest = AsGuest(&object);
    return guest != nullptr && guest->leaving_early;
}

float HappinessOf(const object::Base& object) {
    const Guest* guest = AsGuest(&object);
    return guest != nullptr ? guest->happiness : 0.0f;
}

// The weather's calls on a guest.
class WeatherCalls final : public weather::WeatherGuests {
public:
    // Goes through the hook table, so nothing happens while that hook is unset. `modifiers` is
    // passed on without a look at it.
    void ApplyWeatherModifiers(object::Base& object, const float* modifiers) override {
        Guest* guest = AsGuest(&object);
        if (guest != nullptr && Hooks().apply_weather_modifiers != nullptr) {
            Hooks().apply_weather_modifiers(*guest, modifiers);
        }
    }
    void SetActionCode(object::Base& object, std::int32_t code) override {
        if (Guest* guest = AsGuest(&object); guest != nullptr) {
            guest->action_state = code;
        }
    }
};

}  // namespace

void SetUpCreatedGuest(Guest& target, const world::GuestCreation& payload) {
    Guest* guest = &target;
    // Placed before the sprite work so that a guest still gets its position when there is no
    // sprite bank or no instance.
    guest->Teleport(payload.x, payload.y, payload.z);
    object::SpriteBankServices* bank = object::GetSpriteBankServices();
    if (bank == nullptr) {
        return;
    }
    const content::GuestDefinition& type = guest->Type();
    guest->sprite = bank->NewInstance(type.sprite);
    if (guest->sprite == nullptr) {
        return;
    }
    // Sets the animation only when the new instance is not already on the type's default.
    if (guest->sprite->CurrentAnimation() != type.default_sprite) {
        guest->sprite->SetCurrentAnimation(type.default_sprite);
    }
    const object::Manager* objects = game::GetObjectManager();
    // Without an object manager the keyline is set to 0.
    guest->sprite->SetKeyline(objects != nullptr && objects->keyline() ? 1 : 0);
}

namespace {

// A building's sale passes its food-illness chance on to the guest.
class SaleCalls final : public building::BuildingGuests {
public:
    // The chance is narrowed from double to float, so it may be rounded slightly.
    void AddFoodIll(object::Base& object, double chance) override {
        if (Guest* guest = AsGuest(&object); guest != nullptr) {
            guest->AddFoodIll(static_cast<float>(chance));
        }
    }
};

}  // namespace

void InstallGuestClass() {
    object::SetObjectFactory(object::kGuestClass, &MakeGuest);
    // Takes a copy of the current creator, changes four entries and stores it back, so entries set
    // by others survive. Building a fresh one here would drop them.
    world::ClassCreator creator = world::GetClassCreator(object::kGuestClass);
    creator.set_up = &SetUpGuest;
    creator.guest_gender = &GenderOf;
    creator.leaving_early = &LeavingEarly;
    creator.happiness = &HappinessOf;
    world::SetClassCreator(object::kGuestClass, creator);
    // A function-local static is built on the first call and lives until the program ends, so the
    // registered pointer stays valid and a repeated call registers the same object.
    static WeatherCalls weather_calls;
    weather::SetWeatherGuests(&weather_calls);
    static SaleCalls sale_calls;
    building::SetBuildingGuests(&sale_calls);
    Guest::RegisterScriptFunctions();
    InstallGuestPaletteCalls();
    InstallGuestRecordRow();
}

}  // namespace tdm::guest
