// The hook table and its defaults.
#include "guest/GuestHooks.h"

#include "guest/Guest.h"
#include "guest/GuestSwimming.h"

namespace tdm::guest {

namespace {

// The table holds plain function pointers, which cannot store the address of a member function, so
// each member gets a free function of the matching signature.
void UpdateDesiresDefault(Guest& guest) { guest.UpdateDesires(); }
void UpdateOpinionsDefault(Guest& guest) { guest.UpdateOpinions(); }
void ApplyWeatherModifiersDefault(Guest& guest, const float* modifiers) { guest.ApplyWeatherModifiers(modifiers); }
// The comma runs the member, drops any result and yields true, so an operation wrapped this way
// does not report failure to the script.
bool AlterQueueOpinionDefault(Guest& guest) { return guest.AlterQueueOpinion(), true; }
bool AlterSafetyOpinionDefault(Guest& guest) { return guest.AlterSafetyOpinion(), true; }
bool UpdatePriceScoreDefault(Guest& guest) { return guest.UpdatePriceScore(), true; }
bool AlterPriceOpinionDefault(Guest& guest) { return guest.AlterPriceOpinion(), true; }
bool UpdatePurchaseOpinionDefault(Guest& guest) { return guest.UpdatePurchaseOpinion(), true; }
bool DoSpotOpinionDefault(Guest& guest) { return guest.DoSpotOpinion(), true; }
// Here the member's own answer is passed on, so false can reach the caller.
bool CheckBedTimeDefault(Guest& guest) { return guest.CheckBedTime(); }
bool CheckLeaveResortDefault(Guest& guest) { return guest.CheckLeaveResort(); }

}  // namespace

GuestHooks DefaultGuestHooks() {
    GuestHooks hooks;
    hooks.update_desires = &UpdateDesiresDefault;
    hooks.update_opinions = &UpdateOpinionsDefault;
    hooks.apply_weather_modifiers = &ApplyWeatherModifiersDefault;
    // Both helpers write into this same local table; entries that neither they nor the assignments
    // here set stay null.
    SetPlaceHookDefaults(hooks);
    SetSwimHookDefaults(hooks);
    hooks.alter_queue_opinion = &AlterQueueOpinionDefault;
    hooks.alter_safety_opinion = &AlterSafetyOpinionDefault;
    hooks.update_price_score = &UpdatePriceScoreDefault;
    hooks.alter_price_opinion = &AlterPriceOpinionDefault;
    hooks.update_purchase_opinion = &UpdatePurchaseOpinionDefault;
    hooks.do_spot_opinion = &DoSpotOpinionDefault;
    hooks.check_bed_time = &CheckBedTimeDefault;
    hooks.check_leave_resort = &CheckLeaveResortDefault;
    return hooks;
}

GuestHooks& Hooks() {
    // Built on the first call, so even an initialiser running before main gets a filled table.
    static GuestHooks hooks = DefaultGuestHooks();
    return hooks;
}

}  // namespace tdm::guest
