// The hook table and its defaults.
#include "guest/GuestHooks.h"

#include "guest/Guest.h"

namespace tdm::guest {

namespace {

void UpdateDesiresDefault(Guest& guest) { guest.UpdateDesires(); }
void UpdateOpinionsDefault(Guest& guest) { guest.UpdateOpinions(); }
void ApplyWeatherModifiersDefault(Guest& guest, const float* modifiers) { guest.ApplyWeatherModifiers(modifiers); }

}  // namespace

GuestHooks DefaultGuestHooks() {
    GuestHooks hooks;
    hooks.update_desires = &UpdateDesiresDefault;
    hooks.update_opinions = &UpdateOpinionsDefault;
    hooks.apply_weather_modifiers = &ApplyWeatherModifiersDefault;
    SetPlaceHookDefaults(hooks);
    return hooks;
}

GuestHooks& Hooks() {
    static GuestHooks hooks = DefaultGuestHooks();
    return hooks;
}

}  // namespace tdm::guest
