// Opening and closing: the decision by the opening hours, the player's and
// the scripts' open and close, hiding and showing the staff, and telling the
// people of a closing.
#include <algorithm>
#include <array>
#include <cmath>

#include "building/Building.h"
#include "building/Table.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "object/Manager.h"
#include "object/Message.h"
#include "object/MessageHandler.h"
#include "object/WorldServices.h"
#include "world/World.h"

namespace tdm::building {

namespace {

foundation::Counter update_open_state_counter("objects.building-update-open-state");
foundation::Counter open_counter("objects.building-open");
foundation::Counter close_counter("objects.building-close");
foundation::Counter closed_during_hours_counter("objects.building-is-user-or-power-closed-during-hours");
foundation::Counter hide_counter("objects.building-hide-staff-and-events");
foundation::Counter show_counter("objects.building-show-staff-and-events");

// Classes 14 to 18 count as performers with both ends included, and IsServer adds class 6 to them.
constexpr std::uint8_t kServiceStaffClass = 6;
constexpr std::uint8_t kFirstPerformerClass = 14;
constexpr std::uint8_t kLastPerformerClass = 18;
// The people told of a closing, class by class in this order.
constexpr std::array<std::uint8_t, 8> kPeopleClasses = {6, 7, 8, 9, 10, 11, 12, 3};

// Without world services the time reads 0. Hours of 9 to 17 then count as closed, and hours of 20
// to 4 as open.
float DayTime() {
    const object::WorldServices* world = object::GetWorldServices();
    return world != nullptr ? world->DayTime() : 0.0f;
}

bool IsServer(const object::Base& person) {
    return person.type == kServiceStaffClass ||
           (person.type >= kFirstPerformerClass && person.type <= kLastPerformerClass);
}

}  // namespace

// Null means the parameters are not loaded or the id lies outside the table. The callers then take
// 0 for both ends, and equal ends mean open round the clock.
const content::OpeningHours* Building::Hours() const {
    const content::WorldParams* params = content::WorldParams::Get();
    const std::int32_t id = definition->opening_hours;
    // The declared count and the vector's real size are both tested, since the index below relies
    // on the smaller of the two.
    if (params == nullptr || id < 0 || id >= params->opening_hours_count ||
        static_cast<std::size_t>(id) >= params->opening_hours.size()) {
        return nullptr;
    }
    return &params->opening_hours[static_cast<std::size_t>(id)];
}

// Picks a decision and changes nothing; UpdateOpenState carries it out. A power closure is looked
// at first, then the player's closing and a breakdown, and the hours come last.
std::int32_t Building::DecideOpenState() const {
    if (closed_for_power) {
        // The comparison is strict. With a demand of 90 and a need of 10, a supply of 100 keeps
        // the building off and 101 reconnects it.
        const world::World* world = game::GameContext::Get().world;
        // Compared in double precision: a float sum could round up to the supply.
        return world != nullptr && static_cast<double>(world->power.power_demand) + static_cast<double>(definition->power) <
                                       static_cast<double>(world->power.current_power)
                   ? kReconnect
                   : kKeepOpenState;
    }
    // The schedule neither opens nor closes such a building, so its open_status stays as it was.
    if (user_closed || repair_state == kBroken) {
        return kKeepOpenState;
    }
    const content::OpeningHours* hours = Hours();
    const float open = hours != nullptr ? hours->open : 0.0f;
    const float close = hours != nullptr ? hours->close : 0.0f;
    // Time counts in whole hours. At 16.9 the hour is 16 and a closing at 17 has not come yet,
    // while an opening at 9.5 takes effect at 10.
    const float h = std::floor(DayTime());
    // The last case is a span over midnight. For 20 to 4, hour 23 passes the first half, hour 2
    // the second, and hour 12 neither.
    if ((open <= h && h < close) || open == close || (open > close && (h >= open || h < close))) {
        return kOpenNow;
    }
    // Closing is decided just for an open building, so its work is not repeated on later updates.
    // kOpenNow has no such test and comes back on every update within the hours.
    return open_status == kOpen ? kCloseNow : kKeepOpenState;
}

std::int32_t Building::UpdateOpenState() {
    update_open_state_counter.Bump();
    const std::int32_t decision = DecideOpenState();
    switch (decision) {
    case kReconnect:
        // Only the power flag is lifted here. DecideOpenState returned before reading the hours,
        // so opening or closing waits for the next update.
        closed_for_power = false;
        if (world::World* world = game::GameContext::Get().world; world != nullptr) {
            world->UpdateBuildingTotals();
        }
        break;
    case kOpenNow:
        open_status = kOpen;
        ShowStaffAndEvents();
        break;
    case kCloseNow:
        open_status = kClosed;
        ClearQueueForClosing();
        HideStaffAndEvents();
        TellPeopleClosed();
        break;
    default: break;
    }
    return decision;
}

// Opens at any hour and lifts the player's closing, but leaves closed_for_power alone. With hours
// of 9 to 17, an Open at 20 lasts until the next update that reaches the hours, which closes the
// building again.
void Building::Open() {
    open_counter.Bump();
    open_status = kOpen;
    user_closed = false;
    ShowStaffAndEvents();
}

void Building::Close() {
    close_counter.Bump();
    open_status = kClosed;
    ClearQueueForClosing();
    // While this flag is set, DecideOpenState never reaches the hours, so the morning does not
    // reopen the building. Open clears it.
    user_closed = true;
    TellPeopleClosed();
    HideStaffAndEvents();
}

// Tells whether a building shut by the player or for lack of power would otherwise be within its
// hours. The time is not floored and the closing hour is included: with a closing at 17, 17.0 is
// within and 17.2 is not.
bool Building::IsUserOrPowerClosedDuringHours() const {
    closed_during_hours_counter.Bump();
    if (!user_closed && !closed_for_power) {
        return false;
    }
    const content::OpeningHours* hours = Hours();
    const float open = hours != nullptr ? hours->open : 0.0f;
    const float close = hours != nullptr ? hours->close : 0.0f;
    const float t = DayTime();
    if (open < close) {
        return open <= t && t <= close;
    }
    return open == close || t >= open || t <= close;
}

void Building::SetStaffVisibility(bool visible_now) {
    const object::Manager* objects = game::GameContext::Get().objects;
    if (objects == nullptr) {
        return;
    }
    // The two counts together give the used part of one shared staff list, so 3 men and 2 women
    // are entries 0 to 4. The clamp keeps the loop inside the array.
    const auto serving = static_cast<std::size_t>(std::clamp<std::int32_t>(male_staff + female_staff, 0, kStaffRoom));
    for (std::size_t i = 0; i < serving; ++i) {
        object::Base* person = objects->FindById(staff[i]);
        if (person != nullptr && IsServer(*person)) {
            person->visible = visible_now;
            // Hiding also frees the server's place. Showing leaves the busy flags as they are.
            if (!visible_now) {
                staff_busy[i] = false;
            }
        }
    }
    const auto others = static_cast<std::size_t>(std::clamp<std::int32_t>(non_serve_staff_count, 0, kStaffRoom));
    for (std::size_t i = 0; i < others; ++i) {
        object::Base* person = objects->FindById(non_serve_staff[i]);
        if (person != nullptr && IsServer(*person)) {
            person->visible = visible_now;
        }
    }
    const auto tables_listed = std::min<std::size_t>(table_count, kTableRoom);
    for (std::size_t i = 0; i < tables_listed; ++i) {
        const Furniture* table = AsFurniture(objects->FindById(tables[i]));
        if (table == nullptr || !table->definition->has_waiter) {
            continue;
        }
        // A waiter serving at its table is drawn by the table: showing it
        // would draw it twice.
        if (object::Base* waiter = objects->FindById(table->waiter);
            waiter != nullptr && !(visible_now && table->draw_waiter)) {
            waiter->visible = visible_now;
        }
    }
}

void Building::HideStaffAndEvents() {
    hide_counter.Bump();
    SetStaffVisibility(false);
    // Performers are hidden before the event is cancelled, and without a current event both calls
    // are skipped.
    if (events != nullptr && events->CurrentEventId() != kNoEvent) {
        events->HidePerformers();
        events->Cancel();
    }
}

void Building::ShowStaffAndEvents() {
    show_counter.Bump();
    SetStaffVisibility(true);
    if (events != nullptr) {
        events->ShowPerformers();
    }
}

void Building::TellPeopleClosed() {
    game::GameContext& game = game::GameContext::Get();
    if (game.objects == nullptr || game.messages == nullptr) {
        return;
    }
    for (const std::uint8_t class_id : kPeopleClasses) {
        // The message goes to all objects of the class, not just to this building's visitors; the
        // sender id tells them which building closed.
        for (object::Base* person : game.objects->GetObjectsOfType(class_id)) {
            object::Message message;
            message.sender = id;
            message.receiver = person->id;
            message.type = kClosedMessage;
            game.messages->Post(message);
        }
    }
}

}  // namespace tdm::building
