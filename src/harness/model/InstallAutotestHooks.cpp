// Puts the checking wrappers, the message capture and the weather
// activation report into their slots.
#include "context/GameContext.h"
#include "harness/model/GuestChecks.h"
#include "harness/model/MessageCapture.h"
#include "object/MessageHandler.h"
#include "weather/Weather.h"

namespace tdm::test::model {

namespace {

// Keeps the slot's function as the live routine and stores the wrapper; a
// slot without a routine stays empty (its callers skip it). A slot that
// already holds the wrapper keeps its live routine (installed again, the
// wrapper would call itself for ever).
template <typename Slot>
void Wrap(Slot guest::GuestHooks::*slot, Slot wrapper) {
    guest::GuestHooks& hooks = guest::Hooks();
    if (hooks.*slot == wrapper) {
        return;
    }
    LiveRoutines().*slot = hooks.*slot;
    if (hooks.*slot != nullptr) {
        hooks.*slot = wrapper;
    }
}

}  // namespace

bool InstallAutotestHooks() {
    object::MessageHandler::SetHooks(&CaptureGuestPost, &CaptureGuestPostDelayed);
    weather::Weather::SetTickHook(&ReportWeatherActivation);
    using H = guest::GuestHooks;
    Wrap(&H::update_desires, &CheckUpdateDesires);
    Wrap(&H::update_opinions, &CheckUpdateOpinions);
    Wrap(&H::alter_queue_opinion, &CheckAlterQueueOpinion);
    Wrap(&H::alter_safety_opinion, &CheckAlterSafetyOpinion);
    Wrap(&H::update_price_score, &CheckUpdatePriceScore);
    Wrap(&H::alter_price_opinion, &CheckAlterPriceOpinion);
    Wrap(&H::update_purchase_opinion, &CheckUpdatePurchaseOpinion);
    Wrap(&H::do_spot_opinion, &CheckDoSpotOpinion);
    Wrap(&H::check_bed_time, &CheckBedTime);
    Wrap(&H::check_leave_resort, &CheckLeaveResort);
    Wrap(&H::update_drowning, &CheckUpdateDrowning);
    Wrap(&H::decide_swim_action, &CheckDecideSwimAction);
    Wrap(&H::start_bad_guts, &CheckStartBadGuts);
    Wrap(&H::look_for_vandal_item, &CheckLookForVandalItem);
    Wrap(&H::vandalise_bin, &CheckVandaliseBin);
    Wrap(&H::find_fight_point, &CheckFindFightPoint);
    Wrap(&H::find_fight_person, &CheckFindFightPerson);
    Wrap(&H::send_out_fighting_msgs, &CheckSendOutFightingMsgs);
    Wrap(&H::set_repeat_action, &CheckSetRepeatAction);
    Wrap(&H::find_sunbathe_point, &CheckFindSunbathePoint);
    Wrap(&H::find_swim_point, &CheckFindSwimPoint);
    Wrap(&H::apply_weather_modifiers, &CheckWeatherModifiers);
    return true;
}

}  // namespace tdm::test::model
