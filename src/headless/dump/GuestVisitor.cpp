/*
 * Writes a guest's state as named fields, followed by the moving block and the base block that it
 * shares with other objects. The order follows the record layout, so a field stays in its place
 * even where its name comes up twice.
 */
#include <span>

#include "guest/Guest.h"
#include "headless/dump/Visitors_internal.h"
#include "headless/dump/WorldFieldCollector.h"

namespace tdm::headless::dump {

void VisitGuestObject(WorldFieldCollector& c, const object::Base& object) {
    c.RecordFixedText("object.name", object.name, sizeof object.name);
    const auto* guest = dynamic_cast<const guest::Guest*>(&object);
    // An object of type 3 that is not a Guest gets its name and base block, without the moving
    // block.
    if (guest == nullptr) {
        VisitBaseBlock(c, object);
        return;
    }
    // The spans take their length from the arrays, so a change in an array's size changes the
    // record without an edit here.
    c.Floats("guest.tolerance", std::span<const float>(guest->tolerance));
    c.Floats("guest.person", std::span<const float>(guest->person));
    c.Floats("guest.desires", std::span<const float>(guest->desires));
    c.Floats("guest.opinion", std::span<const float>(guest->opinion));
    c.I32("guest.vehicle", guest->vehicle);
    c.Flag("guest.activity", guest->activity);
    c.F32("guest.drunk", guest->drunk);
    c.I32("guest.oxygen", guest->oxygen);
    c.F32("guest.cash", guest->cash);
    c.F32("guest.happiness", guest->happiness);
    c.I32("guest.action_state", guest->action_state);
    c.I32("guest.staying_at", guest->staying_at);
    c.F32("guest.wake_time", guest->wake_time);
    c.F32("guest.bed_time", guest->bed_time);
    c.I32("guest.nights_to_stay", guest->nights_to_stay);
    c.I32("guest.day_arrived", guest->day_arrived);
    c.F32("guest.time_arrived", guest->time_arrived);
    c.F32("guest.time_to_leave", guest->time_to_leave);
    c.F32("guest.sunburn", guest->sunburn);
    // The arrival day a second time: the record layout has it twice.
    c.I32("guest.day_arrived", guest->day_arrived);
    c.F32("guest.food_ill", guest->food_ill);
    c.Flag("guest.ill", guest->ill);
    // The moving block goes before the base block, as VisitObject does for its plain moving types.
    VisitMovingBlock(c, object);
    VisitBaseBlock(c, object);
}

}  // namespace tdm::headless::dump
