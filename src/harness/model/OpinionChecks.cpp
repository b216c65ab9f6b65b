// The checks of the visit judgements (price, queue, safety), the bed-time
// and leaving decisions and the swim-on choice.
#include <algorithm>
#include <cmath>

#include "building/Building.h"
#include "building/BuildingQueue.h"
#include "content/BuildingDefinition.h"
#include "content/GuestDefinition.h"
#include "context/GameContext.h"
#include "guest/Guest.h"
#include "guest/GuestServices.h"
#include "harness/model/GuestChecks.h"
#include "harness/model/MessageCapture.h"
#include "harness/model/ModelChecks.h"
#include "harness/model/ModelStats.h"
#include "object/Grid.h"
#include "object/TileFlags.h"

namespace tdm::test::model {

namespace {

// Each check stands in for one live guest routine: it notes the inputs before the call, works out
// the branch they should lead to, runs the routine and compares the guest afterwards. Where
// messages matter the routine runs through RunObserved, and its posts are read from the shared
// capture, which the next observed run starts afresh. Differences go only into the routine's
// record in Stats(); the caller gets the live result unchanged. With the switch off, or without
// the building a judgement needs, the routine simply runs and nothing is compared.
constexpr std::int32_t kPriceLow = 2 * guest::kPrice;
// Tolerances and opinion effects are indexed in pairs: the low end of opinion k is entry 2k, the
// high end entry 2k + 1.
constexpr std::int32_t kPriceHigh = 2 * guest::kPrice + 1;
constexpr std::int32_t kCrowdingLow = 2 * guest::kCrowding;
constexpr std::int32_t kCrowdingHigh = 2 * guest::kCrowding + 1;
constexpr std::int32_t kVarietyHigh = 2 * guest::kVariety + 1;
constexpr std::int32_t kSafetyLow = 2 * guest::kSafety;
constexpr std::int32_t kSafetyHigh = 2 * guest::kSafety + 1;
// This and the next two are data words of a kChangeState message; kSwimToSeaPoint and kToObject
// are message types.
constexpr std::int32_t kSearchDesire = 12;
constexpr std::int32_t kWalkToDesire = 13;
constexpr std::int32_t kGoHome = 41;
constexpr std::int32_t kSwimToSeaPoint = 11;
constexpr std::int32_t kToObject = 9;

// An empty slot counts as a routine that returned false and changed nothing.
bool RunLive(guest::GuestOperation live, guest::Guest& guest) {
    return live != nullptr && live(guest);
}

// Runs the live routine with the guest observed and the first state change forgotten.
bool RunObserved(guest::GuestOperation live, guest::Guest& guest) {
    ResetCapture(&guest);
    // Otherwise a change of state seen in an earlier call could stand in for one this routine did
    // not post.
    Capture().state_change_seen = false;
    const bool result = RunLive(live, guest);
    // Ends the recording only; the captured words stay for the caller to read.
    Capture().current_guest = nullptr;
    return result;
}

}  // namespace

bool CheckAlterPriceOpinion(guest::Guest& guest) {
    const guest::GuestOperation live = LiveRoutines().alter_price_opinion;
    if (!ModelChecksEnabled()) {
        return RunLive(live, guest);
    }
    HelperStats& stats = Stats().price_opinion;
    building::Building* building = DestinationBuilding(guest);
    // The price comes from the current message, so a guest without one cannot be judged and the
    // call counts as skipped.
    if (building == nullptr || guest.current_message == nullptr) {
        ++stats.skipped;
        return RunLive(live, guest);
    }
    const double reference = building->GetSlotReferencePrice(guest.desired_commodity_slot);
    const double price = guest.current_message->float_data;
    // Without a positive reference the price itself is judged, plus 1: a price of 3 gives 4.
    // Otherwise 12 against a reference of 8 gives 1.5, which is dear for a tolerance of 1.4 but
    // not for one of 1.5.
    const double ratio = reference > 0.0 ? price / reference : price + 1.0;
    const bool dear = ratio > guest.tolerance[kPriceHigh];
    const float old_opinion = guest.opinion[guest::kPrice];
    const float old_score = guest.current_score;
    const bool result = RunLive(live, guest);
    ++stats.calls;
    ++stats.branches[dear ? 1 : 0];
    // Read after the call, as the effects in the other checks are, so the comparison counts on the
    // routine leaving the effect as it was.
    const double e = guest.OpinionEffect(kPriceHigh);
    // The opinion stops at 0 while the visit score below does not: with both at 0.03 and an effect
    // of 0.05, the wanted values are 0 and -0.02.
    RecordHelperCheck(
        stats, "opinion",
        NearlyEqual(guest.opinion[guest::kPrice], dear ? Clamp01(old_opinion - e) : old_opinion), &guest);
    RecordHelperCheck(stats, "visit score",
                      NearlyEqual(guest.current_score, dear ? old_score - e : old_score), &guest);
    // Asked in one direction only, so a flag that was already set does not fail an acceptable
    // price.
    RecordHelperCheck(stats, "missed flag", !dear || guest.missed_purchase, &guest);
    return result;
}

bool CheckAlterQueueOpinion(guest::Guest& guest) {
    const guest::GuestOperation live = LiveRoutines().alter_queue_opinion;
    if (!ModelChecksEnabled()) {
        return RunLive(live, guest);
    }
    HelperStats& stats = Stats().queue_opinion;
    building::Building* building = DestinationBuilding(guest);
    if (building == nullptr) {
        ++stats.skipped;
        return RunLive(live, guest);
    }
    const float low = guest.tolerance[kCrowdingLow];
    const float high = guest.tolerance[kCrowdingHigh];
    // Stands when the building has no queue by definition. A low tolerance of 2.0 gives length 2,
    // which is not below it; 2.5 is cut to 2 and counts as a short queue.
    std::int32_t length = static_cast<std::int32_t>(low);
    if (building->definition != nullptr && building->definition->max_queue != 0) {
        length = building->queue != nullptr ? static_cast<std::int32_t>(building->queue->guests().size()) : 0;
    }
    // 0 is a short queue, 1 an acceptable one, 2 a long one. With tolerances 2 and 5, length 1
    // gives 0, lengths 2 to 5 give 1, and 6 gives 2.
    const int branch = low > static_cast<float>(length) ? 0 : (static_cast<float>(length) > high ? 2 : 1);
    const float old_crowding = guest.opinion[guest::kCrowding];
    const float old_queue = guest.queue_score;
    const float old_score = guest.current_score;
    const bool result = RunObserved(live, guest);
    ++stats.calls;
    ++stats.branches[static_cast<std::size_t>(branch)];
    const GuestMessageCapture& capture = Capture();
    // A long queue is judged by the values captured at the first change of state, not by the guest
    // after the call, which may have moved on by then. If no such message was posted, all five
    // checks fail.
    if (branch == 2) {
        const bool seen = capture.state_change_seen;
        RecordHelperCheck(stats, "long: message", seen && capture.state_change_data == kSearchDesire, &guest);
        RecordHelperCheck(stats, "long: action state", seen && capture.state_change_action_state == 0,
                          &guest);
        RecordHelperCheck(stats, "long: missed flag", seen && capture.state_change_missed, &guest);
        // The wanted value is not clamped here: 0.1 with an effect of 0.3 wants -0.2. The other
        // branches compare the final opinion with a clamped one.
        RecordHelperCheck(
            stats, "long: crowding",
            seen && NearlyEqual(capture.state_change_crowding,
                                static_cast<double>(old_crowding) - guest.OpinionEffect(kCrowdingHigh)),
            &guest);
        RecordHelperCheck(
            stats, "long: visit score",
            seen && NearlyEqual(capture.state_change_score, static_cast<double>(old_score) -
                                                                guest.OpinionEffect(kCrowdingHigh) -
                                                                guest.OpinionEffect(kVarietyHigh)),
            &guest);
        return result;
    }
    RecordHelperCheck(stats, "state", guest.action_state == 1, &guest);
    // Only a short queue adds to the queue score; an acceptable one must leave it alone.
    const double want_queue =
        branch == 0 ? static_cast<double>(old_queue) + guest.OpinionEffect(kCrowdingLow) : old_queue;
    RecordHelperCheck(stats, "queue score", NearlyEqual(guest.queue_score, want_queue), &guest);
    RecordHelperCheck(stats, "crowding", NearlyEqual(guest.opinion[guest::kCrowding], Clamp01(old_crowding)),
                      &guest);
    return result;
}

bool CheckAlterSafetyOpinion(guest::Guest& guest) {
    const guest::GuestOperation live = LiveRoutines().alter_safety_opinion;
    if (!ModelChecksEnabled()) {
        return RunLive(live, guest);
    }
    HelperStats& stats = Stats().safety_opinion;
    building::Building* building = DestinationBuilding(guest);
    if (building == nullptr) {
        ++stats.skipped;
        return RunLive(live, guest);
    }
    // Repair states 0, 1, 2 and 3 give 0.99, 0.66, 0.33 and 0. With tolerances 0.4 and 0.8 these
    // fall into branches 0, 1, 2 and 2.
    const double safety = (3 - building->repair_state) * 0.33;
    const int branch =
        guest.tolerance[kSafetyLow] > safety ? 2 : (safety > guest.tolerance[kSafetyHigh] ? 0 : 1);
    // Noted before the call, in case the routine changes the destination. A guest with staying_at
    // -1 cannot match, since a building was found and the destination is therefore not -1.
    const bool at_own_hotel = guest.staying_at == guest.destination_object;
    const float old_safety = guest.opinion[guest::kSafety];
    const float old_safety_score = guest.safety_score;
    const float old_score = guest.current_score;
    const bool result = RunObserved(live, guest);
    ++stats.calls;
    ++stats.branches[static_cast<std::size_t>(branch)];
    const GuestMessageCapture& capture = Capture();
    const double fall = guest.OpinionEffect(kSafetyHigh);
    if (branch == 2) {
        const bool seen = capture.state_change_seen;
        // In the guest's own hotel bad repair must send the guest home; anywhere else it sends the
        // guest to search again.
        RecordHelperCheck(stats, "bad: message",
                          seen && capture.state_change_data == (at_own_hotel ? kGoHome : kSearchDesire),
                          &guest);
        RecordHelperCheck(stats, "bad: action state", seen && capture.state_change_action_state == 0, &guest);
        RecordHelperCheck(stats, "bad: missed flag", seen && capture.state_change_missed, &guest);
        RecordHelperCheck(
            stats, "bad: opinion",
            seen && NearlyEqual(capture.state_change_safety, static_cast<double>(old_safety) - fall), &guest);
        RecordHelperCheck(
            stats, "bad: visit score",
            seen && NearlyEqual(capture.state_change_score, static_cast<double>(old_score) - fall), &guest);
        // Asked only of a guest in the own hotel; elsewhere the flag may have either value.
        RecordHelperCheck(stats, "bad: leaving early", !at_own_hotel || guest.leaving_early, &guest);
        return result;
    }
    RecordHelperCheck(stats, "state", guest.action_state == 1, &guest);
    // A good state replaces the score instead of adding to it, unlike the queue score: an old 0.4
    // with an effect of 0.2 wants 0.2.
    const double want_score = branch == 0 ? guest.OpinionEffect(kSafetyLow) : old_safety_score;
    RecordHelperCheck(stats, "safety score", NearlyEqual(guest.safety_score, want_score), &guest);
    RecordHelperCheck(stats, "opinion", NearlyEqual(guest.opinion[guest::kSafety], Clamp01(old_safety)),
                      &guest);
    return result;
}

bool CheckBedTime(guest::Guest& guest) {
    const guest::GuestOperation live = LiveRoutines().check_bed_time;
    if (!ModelChecksEnabled()) {
        return RunLive(live, guest);
    }
    HelperStats& stats = Stats().bed_time;
    const guest::GuestWorld& world = guest::GetGuestWorld();
    const std::int32_t nights = guest.nights_to_stay;
    // The night and the counters are taken before the call, because the routine uses up a night
    // and the branch depends on the number there was.
    const bool night = IsNightTime(guest.wake_time, guest.bed_time, world.DayTime(), world.GameDay() == 0);
    const std::int32_t hotel = guest.staying_at;
    const bool result = RunObserved(live, guest);
    ++stats.calls;
    if (night && nights > 0) {
        // Branch 2 is the last night, branch 1 a night with more to follow.
        ++stats.branches[nights <= 1 ? 2 : 1];
        RecordHelperCheck(stats, "night used", guest.nights_to_stay == nights - 1, &guest);
        if (nights == 1) {
            // A guest waking at 7 must get a leaving time from 8 to 10; the 0.0001 allows for
            // rounding.
            RecordHelperCheck(stats, "time to leave",
                              guest.time_to_leave >= guest.wake_time + 1.0 - 0.0001 &&
                                  guest.time_to_leave <= guest.wake_time + 3.0 + 0.0001,
                              &guest);
        }
        // A hotel of -1 means none, so the guest must go home instead of to bed.
        if (hotel == -1) {
            RecordHelperCheck(stats, "no hotel: leaves", EarlyMessageSeen(object::kChangeState, 0, kGoHome),
                              &guest);
            RecordHelperCheck(stats, "no hotel: leaving early", guest.leaving_early, &guest);
        } else {
            // Both messages must be among the first four posts, but their order is not checked.
            RecordHelperCheck(stats, "hotel: go to sleep",
                              EarlyMessageSeen(object::kChangeState, 0, kWalkToDesire) &&
                                  EarlyMessageSeen(kToObject, 1, hotel),
                              &guest);
            RecordHelperCheck(stats, "hotel: destination",
                              guest.current == hotel && guest.desired_commodity_slot == 0, &guest);
        }
        return result;
    }
    ++stats.branches[0];
    // Reached by day and also at night with no nights left; in either case the routine must do
    // nothing that shows.
    RecordHelperCheck(stats, "idle: nights", guest.nights_to_stay == nights, &guest);
    RecordHelperCheck(stats, "idle: no message", Capture().record_count == 0, &guest);
    return result;
}

bool CheckLeaveResort(guest::Guest& guest) {
    const guest::GuestOperation live = LiveRoutines().check_leave_resort;
    if (!ModelChecksEnabled()) {
        return RunLive(live, guest);
    }
    HelperStats& stats = Stats().leave_resort;
    const float hour = guest::GetGuestWorld().DayTime();
    // Exactly 0.25 still counts as unhappy.
    const bool unhappy = guest.happiness <= 0.25f;
    const bool souvenir_flag = guest.said_go_home;
    // The hour must be past the leaving time: with 9.0 the wish is due at 9.5 but not at 9.0.
    const bool expect_souvenir = guest.nights_to_stay == 0 && hour > guest.time_to_leave;
    const float old_souvenirs = guest.desires[guest::kSouvenir];
    const bool result = RunObserved(live, guest);
    ++stats.calls;
    // Unhappiness goes before the flag. The flag's old value decides, because the routine itself
    // may set it: one call sets the flag and raises the desire without a message, and a later call
    // that finds it set must send the guest home.
    const int branch = unhappy ? 0 : (souvenir_flag ? 1 : 2);
    ++stats.branches[static_cast<std::size_t>(branch)];
    if (branch != 2) {
        RecordHelperCheck(stats, "message", EarlyMessageSeen(object::kChangeState, 0, kGoHome), &guest);
        RecordHelperCheck(stats, "result", result, &guest);
        if (branch == 0) {
            RecordHelperCheck(stats, "leaving early", guest.leaving_early, &guest);
        }
        return result;
    }
    RecordHelperCheck(stats, "message", Capture().record_count == 0, &guest);
    RecordHelperCheck(stats, "result", !result, &guest);
    // The flag was clear before the call in this branch, so it must be set now exactly when the
    // leaving time has passed.
    RecordHelperCheck(stats, "souvenir flag", guest.said_go_home == expect_souvenir, &guest);
    RecordHelperCheck(stats, "souvenir desire",
                      NearlyEqual(guest.desires[guest::kSouvenir], expect_souvenir ? 1.0 : old_souvenirs),
                      &guest);
    return result;
}

bool CheckDecideSwimAction(guest::Guest& guest) {
    const guest::GuestOperation live = LiveRoutines().decide_swim_action;
    if (!ModelChecksEnabled()) {
        return RunLive(live, guest);
    }
    HelperStats& stats = Stats().swim_action;
    // A copy, so the range is measured from where the guest stood before the routine ran.
    const object::WorldPoint position = guest.pos;
    const double range = guest.Type().swim_distance;
    const bool result = RunObserved(live, guest);
    ++stats.calls;
    const GuestMessageCapture& capture = Capture();
    const bool one = capture.record_count == 1 && capture.records[0].type == kSwimToSeaPoint;
    RecordHelperCheck(stats, "one MT_SWIM2SEAPOINT", one, &guest);
    // Without exactly one message of this type there is no target to judge. The call is counted
    // but no branch is, so the branches can add up to less than the calls.
    if (!one) {
        return result;
    }
    ++stats.branches[range > 100.0 ? 1 : 0];
    const CapturedWords& m = capture.records[0];
    RecordHelperCheck(stats, "sender and receiver are the guest",
                      m.sender == guest.id && m.receiver == guest.id, &guest);
    // The message carries the target's x in its flags word and its y in its data word.
    const double tx = static_cast<float>(m.flags);
    const double ty = static_cast<float>(m.data);
    // The range clamped into the draw's bounds: a guest within the range of
    // an edge (or past it) swims to the edge, outside its own range.
    const auto within = [range](double target, double from, double low, double high) {
        // The slack of 1 leaves room for targets cut to whole numbers. At x 200 with range 500 the
        // target may lie from 10 to 701; at x 4300 with range 100 both ends clamp to 4000, leaving
        // 3999 to 4000.
        return target >= low && target <= high && target >= std::clamp(from - range, low, high) - 1.0 &&
               target <= std::clamp(from + range, low, high) + 1.0;
    };
    RecordHelperCheck(stats, "within the clamped swim range",
                      within(tx, position.x, 10.0, 4000.0) && within(ty, position.y, 10.0, 8000.0), &guest);
    object::Grid* grid = game::GameContext::Get().grid;
    // Stays false without a grid or with an empty one, so the check then fails instead of being
    // skipped.
    bool free_sea = false;
    if (grid != nullptr && grid->width() != 0 && grid->height() != 0) {
        const std::uint32_t word =
            grid->GetCellAtPoint(static_cast<float>(tx + 0.5), static_cast<float>(ty + 0.5)).flags;
        // Bit 0x4 must be set and bit 0x10 clear; other bits are ignored.
        free_sea = (word & 0x14u) == 0x4u;
    }
    RecordHelperCheck(stats, "target tile is free sea", free_sea, &guest);
    return result;
}

}  // namespace tdm::test::model
