// The world tick: the clock, the managers and objects in their fixed order,
// the day cycle, the delayed messages, the deletions, the camera and the
// hotkeys; and the missing-staff check with its driver.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "content/tuning/FeedbackVocabulary.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "foundation/Log.h"
#include "foundation/StaticTables.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "weather/Weather.h"
#include "world/World.h"
#include "world/WorldClock.h"
#include "world/WorldCounters.h"
#include "world/WorldParts.h"
#include "world/WorldServices.h"
#include "world/managers/EventManager.h"
#include "world/managers/FeedbackManager.h"
#include "world/managers/FerryManager.h"
#include "world/script/WorldScript.h"

namespace tdm::world {

namespace {

foundation::Counter update_counter(counters::kUpdate);
foundation::Counter speed_counter(counters::kSetGameSpeedLevel);
foundation::Counter update_objects_counter(counters::kUpdateObjects);
foundation::Counter deleted_pass_counter(counters::kProcessDeletedObjects);
foundation::Counter deleted_counter(counters::kProcessDeletedObjectsDeleted);
foundation::Counter day_cycle_counter(counters::kUpdateDayCycle);
foundation::Counter staff_counter(counters::kCheckMissingStaffFeedback);
foundation::Counter staff_drive_counter(counters::kCheckMissingStaffFeedbackDrive);

// Posted with the clock's day number as data, which starts at 0 and has already moved on to the
// new day when the message goes out.
constexpr std::int32_t kNewDayMessage = 38;
constexpr std::int32_t kNewHourMessage = 85;
// The classes told of a new day after the buildings, in this order.
constexpr std::uint8_t kNewDayClasses[] = {6, 7, 8, 9, 10, 11, 12, 3};
// Both bounds are inclusive. Classes 7 to 12 get the hourly message, while the daily one also
// reaches the buildings and classes 6 and 3.
constexpr std::uint8_t kFirstFieldStaffClass = 7;
constexpr std::uint8_t kLastFieldStaffClass = 12;
// These two hours are compared with clock.day_time, so they are hours of the day and not game
// seconds.
constexpr float kNightHour = 19.0f;
constexpr float kMorningHour = 7.0f;
constexpr float kStaffCheckHours = 3.0f;

// The debug keys' scan codes.
constexpr std::int32_t kLeftShift = 42;
constexpr std::int32_t kLeftAlt = 56;
constexpr std::int32_t kKey4 = 5;
constexpr std::int32_t kKeyT = 20;
constexpr float kDebugCash = 5000.0f;

// The result is used as a divisor, so a length of 0 or below becomes 1 and the hour calculation
// never divides by zero.
std::int32_t SafeDayLength(std::int32_t day_length) { return day_length < 1 ? 1 : day_length; }

// The three object lists in the order the passes walk them.
std::vector<const std::vector<object::Base*>*> PassLists(const object::Manager& objects) {
    // The pointers lead to the manager's live lists, not to copies, so a pass sees objects that
    // are added or removed while it walks.
    return {&objects.buildings(), &objects.others(), &objects.guests()};
}

// The receiver is left for the caller, who sets it anew for each post.
object::Message WorldMessage(std::int32_t type, std::int32_t data) {
    object::Message message;
    message.sender = object::kWorldId;
    message.type = type;
    message.data = data;
    return message;
}

}  // namespace

// Splits a running time in game seconds into whole days and an hour of the day. With a day of 1000
// seconds, time 2500 leaves a rest of 500, so the result is day 2, hour 12. A time of exactly 2000
// leaves a rest of 1000 and reads day 1, hour 24: the last instant of a day belongs to that day,
// not to the next one.
DayAndHour ComputeDayAndHour(double game_time, std::int32_t day_length) {
    const double length = static_cast<double>(SafeDayLength(day_length));
    DayAndHour result;
    double rest = game_time;
    // The test is strict, so a time equal to the day length skips the division and stays in the
    // first day at hour 24. A NaN also fails the test and passes through to the hour.
    if (game_time > length) {
        if (std::isinf(game_time)) {
            // Repeated subtraction would never end; the clock is past every day.
            result.day = std::numeric_limits<std::int32_t>::max();
            result.hour = std::numeric_limits<float>::quiet_NaN();
            return result;
        }
        // The loop subtracts L while the rest exceeds L: the rest is the
        // exact remainder, L itself where the remainder is 0, and the day
        // the exact quotient of what was taken away.
        rest = std::fmod(game_time, length);
        if (rest == 0.0) {
            rest = length;
        }
        // Rounding removes the small error the division may leave, so the cast cannot drop a day.
        // The limit is tested before the cast because converting a double beyond the int32 range
        // is undefined.
        const double days = std::round((game_time - rest) / length);
        result.day = days >= static_cast<double>(std::numeric_limits<std::int32_t>::max())
                         ? std::numeric_limits<std::int32_t>::max()
                         : static_cast<std::int32_t>(days);
    }
    result.hour = static_cast<float>((24.0 / length) * rest);
    return result;
}

// Moves the clock by one frame. While paused the step is 0, yet the hour and day are still derived
// again from game_time. A long frame is cut to kMaxClockStep, and delta_time holds the cut value,
// so it agrees with the distance game_time was asked to move.
void AdvanceClock(Clock& clock, float frame_delta, std::int32_t day_length) {
    float step = clock.paused ? 0.0f : clock.speed * frame_delta;
    clock.delta_time = step;
    if (step > kMaxClockStep) {
        clock.delta_time = kMaxClockStep;
        step = kMaxClockStep;
    }
    // The sum is formed in double and rounded to float once, when it is stored.
    clock.game_time = static_cast<float>(static_cast<double>(clock.game_time) + static_cast<double>(step));
    const DayAndHour now = ComputeDayAndHour(static_cast<double>(clock.game_time), day_length);
    clock.day_time = now.hour;
    clock.game_day = now.day;
}

// Runs one frame in a fixed order. The clock goes first, so later steps see the new time; the
// objects act before the day cycle posts its messages, and the message handler runs after both. A
// pause stops the clock and the object updates, but the managers, messages, deletions and input
// still run. The parts and services tested for null here may be absent, and their step is then
// skipped.
void World::Update() {
    update_counter.Bump();
    ApplyZoomRequest();
    if (map_view() != nullptr) {
        map_view()->ApplyViewport();
    }
    // Must come before AdvanceClock, which overwrites day_time. It keeps the hour of the frame
    // before, apart from previous_day_time, which UpdateDayCycle maintains for itself.
    clock.last_day_time = clock.day_time;
    const WorldGameCore* core = GetWorldGameCore();
    AdvanceClock(clock, core != nullptr ? core->FrameDelta() : 0.0f, day_length);
    UpdateBuildingTotals();
    if (weather() != nullptr) {
        weather()->Tick();
    }
    if (events() != nullptr) {
        events()->Update();
    }
    if (providers() != nullptr) {
        providers()->Rebuild();
    }
    if (!clock.paused) {
        UpdateObjects();
    }
    CheckMissingStaffFeedback();
    if (feedback() != nullptr) {
        feedback()->Update();
    }
    UpdateDayCycle();
    if (messages() != nullptr) {
        messages()->Update();
    }
    // Runs after the object updates and the message handler, so an object marked for death in
    // either of them is removed in the same frame.
    ProcessDeletedObjects();
    UpdateCameraInput();
    if (!view_controls.hotkeys_suspended) {
        UpdateHotkeys();
    }
    // Both modifiers must be held for the debug keys to act. This block stands outside the
    // hotkeys_suspended test, so suspending the hotkeys does not turn it off.
    if (const WorldInput* input = GetWorldInput();
        input != nullptr && input->IsKeyHeld(kLeftShift) && input->IsKeyHeld(kLeftAlt)) {
        if (input->WasKeyPressed(kKey4) && player() != nullptr) {
            player()->cash += kDebugCash;
        }
        if (input->WasKeyPressed(kKeyT)) {
            view_controls.debug_view = !view_controls.debug_view;
        }
    }
    if (map_view() != nullptr) {
        map_view()->UpdateCamera();
    }
    if (script_ != nullptr) {
        script_->RunOnUpdateList();
    }
    // Sets the clip rectangle back to the full renderer area at the end of the frame.
    if (WorldRenderer* renderer = GetWorldRenderer()) {
        renderer->SetClipRect(0, 0, renderer->Width(), renderer->Height());
    }
}

// Keeps the level and its factor in step. SetSpeedFactor changes the factor alone and leaves
// speed_level as it was.
void World::SetGameSpeedLevel(std::int32_t level) {
    speed_counter.Bump();
    clock.speed_level = level;
    clock.speed = GetSpeedFactorOfLevel(level);
}

float World::GetSpeedFactorOfLevel(std::int32_t level) {
    // Levels outside the table (callers check the range) run at level 0's factor.
    const std::array<float, 3>& factors = foundation::GetSpeedTable();
    return level >= 0 && level < static_cast<std::int32_t>(factors.size()) ? factors[static_cast<std::size_t>(level)]
                                                                           : factors[0];
}

// Calls Update on the living objects, walking each list from its end. Objects marked for death are
// passed over and wait for ProcessDeletedObjects.
void World::UpdateObjects() {
    update_objects_counter.Bump();
    if (objects() == nullptr) {
        return;
    }
    for (const std::vector<object::Base*>* list : PassLists(*objects())) {
        // Objects appended during the walk sit past the first count and wait
        // for the next tick.
        for (std::size_t i = list->size(); i-- > 0;) {
            // An Update may shorten the list. If the walk stands at index 4 of five entries and
            // three are removed, indexes 3 and 2 now lie past the end and are skipped, and the
            // walk goes on at 1.
            if (i >= list->size()) {
                continue;
            }
            object::Base* object = (*list)[i];
            if (!object->waiting_for_death) {
                object->Update();
            }
        }
    }
}

// Frees the objects that were marked for death earlier. Marking and freeing are separate steps, so
// an object is not destroyed in the middle of its own Update.
void World::ProcessDeletedObjects() {
    deleted_pass_counter.Bump();
    if (objects() == nullptr) {
        return;
    }
    bool removed = false;
    for (const std::vector<object::Base*>* list : PassLists(*objects())) {
        for (std::size_t i = list->size(); i-- > 0;) {
            if (i >= list->size()) {
                continue;
            }
            object::Base* object = (*list)[i];
            if (!object->waiting_for_death) {
                continue;
            }
            removed = true;
            deleted_counter.Bump();
            // The order matters: the world's bookkeeping and the exit from the state both need the
            // object alive, and DestroyObject ends its life. The pointer must not be used after
            // that call.
            OnObjectDeleting(*object);
            object->OnExitState();
            objects()->DestroyObject(object->id);
        }
    }
    // Pending dialogs are opened once after the whole pass, when no marked object is halfway
    // through its removal.
    if (removed) {
        if (WorldGui* gui = GetWorldGui()) {
            gui->OpenPendingDialogs();
        }
    }
}

// Finds day and hour changes by comparing the whole hours of this call and the one before. Going
// from 23.9 to 0.1 gives 23 and 0: the hour fell, so a new day began, and it also changed, so the
// hourly messages follow. Going from 8.9 to 9.0 triggers the hourly part alone.
void World::UpdateDayCycle() {
    day_cycle_counter.Bump();
    const float now = clock.day_time;
    const float before = clock.previous_day_time;
    const float now_hour = std::trunc(now);
    const float before_hour = std::trunc(before);
    if (before_hour > now_hour && objects() != nullptr && messages() != nullptr) {
        object::Message message = WorldMessage(kNewDayMessage, clock.game_day);
        // A copy of the list, so the loop stays valid even if the manager's list changes while
        // messages are posted.
        const std::vector<object::Base*> buildings = objects()->buildings();
        for (object::Base* building : buildings) {
            message.receiver = building->id;
            messages()->Post(message);
        }
        for (const std::uint8_t class_id : kNewDayClasses) {
            PostMessageToClass(*messages(), class_id, message);
        }
        if (ferry() != nullptr) {
            ferry()->ResetCursor();
        }
        // Restarts the counts of the day; the total_ counts beside them keep running.
        statistics.today_guest_arrivals = {};
        statistics.today_guest_departures = {};
        statistics.today_unhappy_departures = {};
        RollDailyStats();
    }
    if (before_hour != now_hour && objects() != nullptr && messages() != nullptr) {
        object::Message message = WorldMessage(kNewHourMessage, clock.game_day);
        for (object::Base* staff : objects()->GetStaff()) {
            if (staff->type < kFirstFieldStaffClass || staff->type > kLastFieldStaffClass) {
                continue;
            }
            message.receiver = staff->id;
            messages()->Post(message);
        }
    }
    if (WorldMusic* music = GetWorldMusic()) {
        // Each switch fires on the frame that crosses its hour. Midnight, from 23.9 to 0.1, meets
        // neither condition, so the night music carries on until 7.
        if (before < kNightHour && now >= kNightHour) {
            music->SetNight(true);
        } else if (before < kMorningHour && now >= kMorningHour) {
            music->SetNight(false);
        }
    }
    // Stored on every call, even when the messages were skipped for lack of a part, so one change
    // of hour is not handled twice.
    clock.previous_day_time = now;
}

// Once the due time has passed, collects the vocabulary rows whose staff class has no object in
// the world and adds the feedback of one of them, picked at random.
void World::CheckMissingStaffFeedback() {
    staff_counter.Bump();
    // A NaN on either side compares false and skips the check.
    if (!(clock.game_time > clock.next_staff_feedback_time)) {
        return;
    }
    if (objects() != nullptr) {
        std::vector<const content::MissingStaffRow*> candidates;
        for (const content::MissingStaffRow& row : content::FeedbackVocabulary::Get().missing_staff) {
            if (objects()->CountOfType(static_cast<std::uint8_t>(row.staff_class)) == 0) {
                candidates.push_back(&row);
            }
        }
        if (!candidates.empty()) {
            // The draw happens only with at least one candidate, which also keeps the modulo from
            // dividing by zero. It comes before the feedback test, so the random sequence does not
            // depend on that part being present.
            const auto pick = static_cast<std::size_t>(foundation::GameRand()) % candidates.size();
            if (feedback() != nullptr) {
                feedback()->AddKey(candidates[pick]->key, object::kWorldId, candidates[pick]->message_type);
            }
        }
    }
    // The next check is set even if nothing was missing. With a day of 480 seconds an hour lasts
    // 20, so the next check is due 60 game seconds from now.
    const float hour = static_cast<float>(SafeDayLength(day_length)) * (1.0f / 24.0f);
    clock.next_staff_feedback_time = clock.game_time + kStaffCheckHours * hour;
}

namespace {

// The check over a grid of both times, then both restored.
void DriveMissingStaff(std::int32_t) {
    World* world = CurrentWorld();
    if (world == nullptr || world->objects() == nullptr) {
        foundation::LogPrint("autotest: FAILED call-drive world.check-missing-staff-feedback: no world");
        return;
    }
    const float game_time = world->clock.game_time;
    const float next = world->clock.next_staff_feedback_time;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // The neighbouring floats of both times probe the strict comparison just below, at and just
    // above equality; the infinities and NaN probe its special cases. Twelve values for each time
    // give 144 calls.
    const float values[] = {game_time,
                            std::nextafter(game_time, -kInf),
                            std::nextafter(game_time, kInf),
                            next,
                            std::nextafter(next, -kInf),
                            std::nextafter(next, kInf),
                            0.0f,
                            1e9f,
                            -5.0f,
                            kInf,
                            -kInf,
                            std::numeric_limits<float>::quiet_NaN()};
    for (const float time : values) {
        for (const float due : values) {
            world->clock.game_time = time;
            world->clock.next_staff_feedback_time = due;
            world->CheckMissingStaffFeedback();
        }
    }
    world->clock.game_time = game_time;
    world->clock.next_staff_feedback_time = next;
}

}  // namespace

// Registers the driver under its own counter, then passes on the result of the daily statistics
// installer.
bool World::InstallTickTestDrivers() {
    foundation::SetCounterDriver(counters::kCheckMissingStaffFeedbackDrive, &DriveMissingStaff);
    return InstallDailyStatsTestDriver();
}

}  // namespace tdm::world
