// When a guest sleeps and when it leaves: the bed-time check, which sends it
// to its hotel (or home without one) and counts its nights down, and the
// leaving check, which sends an unhappy guest home at once and a happy one
// after its departure hour and a last wish for a souvenir.
#include <string>

#include "building/Building.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "guest/Guest.h"
#include "guest/GuestCounters.h"
#include "guest/GuestPlaces.h"
#include "guest/GuestServices.h"

namespace tdm::guest {

namespace {

foundation::Counter check_bed_time_counter(counters::kCheckBedTime);
foundation::Counter check_leave_resort_counter(counters::kCheckLeaveResort);

constexpr std::int32_t kGoHomeState = 41;
constexpr float kUnhappy = 0.25f;
// When a guest without a room leaves (FindSomeWhereToStay's hour).
constexpr float kNoRoomLeaveHour = 21.0f;

}  // namespace

void Guest::RecordInHistory(std::int32_t value, bool is_activity) {
    const std::size_t at = static_cast<std::size_t>(array_pos & 1);
    last_ids[at] = value;
    last_activity[at] = is_activity;
    array_pos = array_pos == 0 ? 1 : 0;
}

bool IsBedTime(float bed, float wake, float hour, bool first_day) {
    if (bed < wake) {
        return bed < hour && hour < wake && !first_day;
    }
    if (bed > wake) {
        return hour > bed || (hour < wake && !first_day);
    }
    return false;
}

bool Guest::CheckBedTime() {
    check_bed_time_counter.Bump();
    GuestWorld& world = GetGuestWorld();
    if (!IsBedTime(bed_time, wake_time, world.DayTime(), world.GameDay() == 0)) {
        return false;
    }
    if (nights_to_stay == 0) {
        return false;
    }
    --nights_to_stay;
    if (nights_to_stay == 0) {
        const double r = foundation::GameRand();
        time_to_leave = static_cast<float>(wake_time + 1.0 + 2.0 * r / 32767.0);
    }
    // A hotel that no longer stands is as no hotel.
    building::Building* hotel = LiveBuilding(staying_at);
    if (hotel == nullptr) {
        PostToSelf(object::kChangeState, kGoHomeState, 0.0f, false);
        leaving_early = true;
        AddThought("GUEST_THOUGHT_NO_SPACE");
        return true;
    }
    const std::int32_t hotel_id = staying_at;
    RecordInHistory(hotel_id, false);
    AddThought(("GUEST_THOUGHT_HEAD_" + CommodityKeyOf(*hotel, 0)).c_str());
    PostToSelf(object::kChangeState, static_cast<std::int32_t>(states::kWalkToDesire), 0.0f, false);
    current = hotel_id;
    if (building::Building* still = LiveBuilding(hotel_id); still != nullptr) {
        current_type = still->definition->id;
    }
    desired_commodity_slot = 0;
    activity = false;
    PostMove(moves::kToObject, 1, hotel_id);
    return true;
}

bool Guest::LeaveStayBeingDemolished() {
    if (staying_at == -1 || hotel_released) {
        return false;
    }
    const std::int32_t old_stay = staying_at;
    building::Building* stay = LiveBuilding(old_stay);
    if (stay == nullptr || !stay->HasDemolishJob()) {
        return false;
    }
    const bool asleep = current == old_stay && state == states::kConsuming;
    (void)ReleaseHotelPlace();
    staying_at = -1;
    if (asleep) {
        (void)DemolishedAsleep();
    }
    (void)FindSomeWhereToStay();
    if (staying_at == old_stay) {
        // The first hotel, which takes any guest while it has room, is the
        // one being demolished: a block, or nowhere.
        (void)ReleaseHotelPlace();
        staying_at = -1;
        if (building::Building* block = FirstAccomBlockWithRoom(); block != nullptr) {
            staying_at = block->id;
            ++block->guests;
            hotel_released = false;
        } else {
            nights_to_stay = 0;
            time_to_leave = kNoRoomLeaveHour;
        }
    }
    return true;
}

bool Guest::CheckLeaveResort() {
    check_leave_resort_counter.Bump();
    if (happiness <= kUnhappy) {
        PostToSelf(object::kChangeState, kGoHomeState, 0.0f, false);
        AddThought("GUEST_THOUGHT_THIS_IS_CRAP");
        leaving_early = true;
        return true;
    }
    if (!said_go_home) {
        if (nights_to_stay == 0 && time_to_leave < GetGuestWorld().DayTime()) {
            said_go_home = true;
            desires[kSouvenir] = 1.0f;
        }
        return false;
    }
    AddThought("GUEST_THOUGHT_GO_HOME");
    PostToSelf(object::kChangeState, kGoHomeState, 0.0f, false);
    return true;
}

}  // namespace tdm::guest
