/*
 * Keeps a timetable sorted by hour, walks it with a cursor and turns a due boat into guest counts
 * per type. AddBoatEvent fills the two lists; PopDueBoat takes at most one boat per call and hands
 * it to FillArrival, which passes performance boats on to FillPerformance. RecordDeparture builds
 * up the averages and tallies that FillPerformance uses, and PopDueBoat clears them once the
 * arrival is filled. The cursor is a list iterator, so code that erases or replaces boats must
 * move it or set it anew. The two time queries leave the cursor alone.
 */
#include "world/managers/FerryManager.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <string_view>
#include <utility>

#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "object/Manager.h"
#include "world/managers/ManagerBuildings.h"
#include "world/managers/ManagerCounters.h"
#include "world/managers/ManagerGuests.h"
#include "world/managers/ManagerWorld.h"

namespace tdm::world {

namespace {

using foundation::Counter;
using foundation::GameRand;

// Each counter is bumped before any early return, so it counts calls and not successes: PopDueBoat
// counts even when no boat arrives.
Counter g_construct{counters::kFerryConstruct};
Counter g_destruct{counters::kFerryDestruct};
Counter g_add_boat_event{counters::kFerryAddBoatEvent};
Counter g_pop_due_boat{counters::kFerryPopDueBoat};
Counter g_reset_cursor{counters::kFerryResetCursor};
Counter g_get_next_boat_time{counters::kFerryGetNextBoatTime};
Counter g_get_boat_time_today{counters::kFerryGetBoatTimeToday};
Counter g_record_guest_leaving{counters::kFerryRecordGuestLeaving};

constexpr std::uint8_t kBuildingClass = 2;
constexpr std::int32_t kFemale = 1;

struct Clock {
    std::uint32_t day = 0;
    float hour = 0.0f;
};

// Without a world the clock reads day 0, hour 0.
Clock WorldClock() {
    const ManagerWorld* world = GetManagerWorld();
    if (world == nullptr) return {};
    return {world->GameDay(), world->DayTime()};
}

// The scenario's guest types, at most one per boat slot.
std::int32_t GuestTypeCount(const content::WorldParams* params) {
    // Null parameters give 0, so loops bounded by this count never touch `params`. A guest_count
    // of 25 with 22 entries gives 20, and a negative one gives 0.
    if (params == nullptr) return 0;
    const std::int32_t count = std::min<std::int32_t>(params->guest_count, static_cast<std::int32_t>(params->guests.size()));
    return std::clamp<std::int32_t>(count, 0, static_cast<std::int32_t>(kBoatGuestSlots));
}

// The index is not checked: `type` must be below GuestTypeCount.
bool IsFemale(const content::WorldParams& params, std::int32_t type) {
    return params.guests[static_cast<std::size_t>(type)].gender == kFemale;
}

// The whole part of a finite value that fits 32 bits; 0 otherwise (not a
// number, infinite or out of range).
std::int32_t WholeOrZero(double value) {
    // 7.9 gives 7, -7.9 gives -7 and 3e9 gives 0. The tests come before the cast because
    // converting a double that does not fit is undefined in C++.
    if (!std::isfinite(value)) return 0;
    const double whole = std::trunc(value);
    if (whole < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        whole > static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return 0;
    }
    return static_cast<std::int32_t>(whole);
}

// The scan stops at 64 bytes even when no terminator is found. The view points into the boat's own
// array and must not outlive it.
std::string_view KeyOf(const std::array<char, kBoatGuestKeyBytes>& key) {
    return std::string_view(key.data(), strnlen(key.data(), key.size()));
}

// The day a boat next arrives on, counted from today (`time_flags` 0-2).
std::uint32_t ArrivalDay(const BoatEvent& boat, std::uint32_t today) {
    // On day 5, a one-day boat of day 3 gives 3, which GetNextBoatTime then passes over as gone; a
    // "Day+" boat of day 3 gives 5, one of day 8 gives 8.
    if (boat.time_flags == kBoatOnDay) return boat.day;
    if (boat.time_flags == kBoatFromDay) return std::max(today, boat.day);
    return today;
}

bool RunsToday(const BoatEvent& boat, std::uint32_t today) {
    if (today == std::numeric_limits<std::uint32_t>::max()) return true;
    if (boat.time_flags == kBoatOnDay) return boat.day == today;
    if (boat.time_flags == kBoatFromDay) return boat.day <= today;
    return true;
}

}  // namespace

std::unique_ptr<FerryManager> FerryManager::Construct() {
    g_construct.Bump();
    // The default constructor is private, which std::make_unique could not reach, hence the plain
    // new.
    return std::unique_ptr<FerryManager>(new FerryManager());
}

std::unique_ptr<FerryManager> FerryManager::Bare() { return std::make_unique<FerryManager>(object::kBare); }

void FerryManager::Destruct(std::unique_ptr<FerryManager> manager) {
    g_destruct.Bump();
    manager.reset();
}

void FerryManager::AddBoatEvent(BoatEvent boat) {
    g_add_boat_event.Bump();
    // The caller's hour and day are overwritten. The stamped hour has already been reached, so the
    // boat passes PopDueBoat's hour test for the rest of the day.
    if (boat.time_flags == kBoatNow) {
        const Clock clock = WorldClock();
        boat.time = clock.hour;
        boat.day = clock.day;
        performances.push_back(std::move(boat));
        return;
    }
    auto place = boats.end();
    if (!std::isnan(boat.time)) {
        for (auto it = boats.begin(); it != boats.end(); ++it) {
            // Because equal hours also match, a new 9.0 boat lands ahead of a 9.0 boat already
            // listed.
            if (it->time >= boat.time) {
                place = it;
                break;
            }
        }
    }
    // Inserting into a std::list leaves other iterators valid, so the cursor stays on its boat. A
    // boat placed behind the cursor but not first waits for the next ResetCursor; a new first boat
    // pulls the cursor back to itself, which also sets a cursor that was unset.
    const auto added = boats.insert(place, std::move(boat));
    if (added == boats.begin()) cursor_ = added;
}

bool FerryManager::PopDueBoat(BoatArrival& arrival) {
    g_pop_due_boat.Bump();
    // A cursor at the end holds back waiting performances too, whereas an unset cursor does not.
    if (cursor_.has_value() && *cursor_ == boats.end()) return false;
    const bool from_performances = !performances.empty();
    BoatList::iterator candidate;
    if (from_performances) {
        candidate = performances.begin();
    } else if (!boats.empty() && cursor_.has_value()) {
        candidate = *cursor_;
    } else {
        return false;
    }
    const Clock clock = WorldClock();
    // Comparing with NaN is false, so without the second test a boat with no valid hour would
    // count as due at once.
    if (clock.hour < candidate->time || std::isnan(candidate->time)) return false;
    const std::int32_t flags = candidate->time_flags;
    // A timetable boat whose first day is still to come is stepped over once its hour is reached.
    // This call then yields nothing, and the next one looks at the boat after it.
    if ((flags == kBoatOnDay || flags == kBoatFromDay) && candidate->day > clock.day) {
        ++*cursor_;
        return false;
    }

    arrival = BoatArrival{};
    // The arrival has to be filled before the resets below, since a performance reads the tallies
    // and averages, and before any erase, since `candidate` is still in its list.
    FillArrival(*candidate, arrival);
    happy = 0;
    unhappy = 0;
    const std::int32_t types = GuestTypeCount(content::WorldParams::Get());
    for (std::int32_t i = 0; i < types; ++i) average_happiness[static_cast<std::size_t>(i)] = 0.0f;

    if (from_performances) {
        if (flags == kBoatOnDay || flags == kBoatNow) performances.erase(candidate);
        return true;
    }
    // The cursor passes the boat before a one-day boat (or a stray "Now"
    // boat of a loaded timetable) leaves the list, so it never points at a
    // freed entry.
    ++*cursor_;
    if (flags == kBoatOnDay || flags == kBoatNow) boats.erase(candidate);
    return true;
}

void FerryManager::FillArrival(const BoatEvent& boat, BoatArrival& arrival) {
    const content::WorldParams* params = content::WorldParams::Get();
    const std::int32_t types = GuestTypeCount(params);
    switch (boat.guest_info) {
    case kBoatRandomGuests:
    case kBoatFixedGuests: {
        // With no guest types there is no slot to put a guest in: nobody comes.
        if (types == 0) return;
        std::int32_t count = 0;
        if (boat.guest_info == kBoatRandomGuests) {
            // For 12 guests the draw gives 0 to 11 and 0 is raised to 1, so 1 to 11 come. A bound
            // of 0 skips the draw, which avoids dividing by zero, and still brings one guest.
            count = boat.guests == 0 ? 0 : GameRand() % boat.guests;
            if (count == 0) count = 1;
        } else {
            count = std::max(boat.guests, 0);
        }
        // Each guest draws a type separately, so the counts add up to `count`.
        for (std::int32_t g = 0; g < count; ++g) ++arrival.counts[static_cast<std::size_t>(GameRand() % types)];
        arrival.total = count;
        return;
    }
    case kBoatGuestList: {
        // Summed unsigned, because signed overflow would be undefined.
        std::uint32_t total = 0;
        for (std::int32_t i = 0; i < types; ++i) {
            // The entry's place in the boat's list and the type's slot are separate indexes: the
            // key decides which slot the count goes to.
            const std::size_t entry = static_cast<std::size_t>(i);
            const std::string_view key = KeyOf(boat.guest_keywords[entry]);
            if (key.empty()) continue;
            const std::int32_t slot = params->GetGuestId(key);
            const std::int32_t bound = boat.guest_counts[entry];
            // A random entry with a bound of 4 gives 0 to 3, and a draw of 0 stays 0 here, unlike
            // for a kBoatRandomGuests boat.
            std::int32_t count = bound;
            // A random count with a bound of 0 brings nobody (no draw).
            if (boat.guest_random[entry] != 0) count = bound == 0 ? 0 : GameRand() % bound;
            if (slot >= 0 && static_cast<std::size_t>(slot) < kBoatGuestSlots) {
                arrival.counts[static_cast<std::size_t>(slot)] = count;
            }
            total += static_cast<std::uint32_t>(count);
        }
        arrival.total = static_cast<std::int32_t>(total);
        return;
    }
    case kBoatPerformance:
        FillPerformance(boat, arrival);
        return;
    default:
        return;
    }
}

// Sets the size of the crowd from the resort rating, splits it into male and female by the
// buildings' intensities, then divides each part among the types of that gender by their average
// happiness.
void FerryManager::FillPerformance(const BoatEvent& boat, BoatArrival& arrival) {
    departures_at_performance = static_cast<std::int32_t>(happy + unhappy);
    const ManagerWorld* world = GetManagerWorld();
    const std::uint32_t rating = world != nullptr ? world->ResortRating() : 0;
    // 0.01f widened to double is slightly below 0.01, so 30 guests at rating 80 give 23.9999995,
    // which truncates to 23. Changing the constant to a double would shift such results.
    const double product =
        static_cast<double>(boat.guests) * (static_cast<double>(rating) * static_cast<double>(0.01f));
    const double whole = std::trunc(product);
    // Two is the fallback when the product truncates to 0, as 8 guests at rating 10 do (0.8), or
    // does not fit 64 bits.
    std::int64_t shared = 2;
    if (std::isfinite(whole) && whole != 0.0 && whole >= -9223372036854775808.0 && whole < 9223372036854775808.0) {
        shared = static_cast<std::int64_t>(whole);
    }
    arrival.performance = true;

    float male = 0.0f;
    float female = 0.0f;
    const object::Manager* objects = game::GetObjectManager();
    const ManagerBuildings* buildings = GetManagerBuildings();
    if (objects != nullptr && buildings != nullptr) {
        for (const object::Base* building : objects->GetObjectsOfType(kBuildingClass)) {
            male = static_cast<float>(male + buildings->AverageMaleIntensity(*building));
            female = static_cast<float>(female + buildings->AverageFemaleIntensity(*building));
        }
    }
    // A crowd of 23 with sums of 30 male and 10 female gives 17.25, so 17 male and 6 female. With
    // both sums 0 the result is NaN, male_share stays 0 and the whole crowd falls to the female
    // share.
    const double male_share_value =
        static_cast<double>(shared) * static_cast<double>(male) / (static_cast<double>(male) + static_cast<double>(female));
    std::int64_t male_share = 0;
    if (std::isfinite(male_share_value) && std::fabs(male_share_value) < 9.0e18) {
        male_share = static_cast<std::int64_t>(std::trunc(male_share_value));
    }
    const std::int64_t share[2] = {male_share, shared - male_share};  // [0] male, [1] female

    const content::WorldParams* params = content::WorldParams::Get();
    const std::int32_t types = GuestTypeCount(params);
    auto weight_of = [&](bool female_types) {
        float weight = 0.0f;
        for (std::int32_t i = 0; i < types; ++i) {
            if (IsFemale(*params, i) == female_types) weight += average_happiness[static_cast<std::size_t>(i)];
        }
        return weight;
    };
    float weight[2] = {weight_of(false), weight_of(true)};
    for (int gender = 0; gender < 2; ++gender) {
        // A gender that has guests to place but practically no recorded happiness gets random
        // averages from 0 to 1. Otherwise the division below would be by zero and none of its
        // guests would come. The draws overwrite average_happiness itself, which PopDueBoat clears
        // afterwards.
        if (static_cast<double>(weight[gender]) > 0.000001 || share[gender] == 0) continue;
        for (std::int32_t i = 0; i < types; ++i) {
            if (IsFemale(*params, i) != (gender == 1)) continue;
            average_happiness[static_cast<std::size_t>(i)] = static_cast<float>(GameRand()) / 32767.0f;
        }
        weight[gender] = weight_of(gender == 1);
    }
    std::uint32_t total = 0;
    for (std::int32_t i = 0; i < types; ++i) {
        const int gender = IsFemale(*params, i) ? 1 : 0;
        const std::size_t slot = static_cast<std::size_t>(i);
        // A share of 17 over averages 60 and 40 gives 10.2 and 6.8, so 10 and 6. The fractions are
        // dropped, which is why the total is summed from the counts and can be below `shared`.
        const std::int32_t count = WholeOrZero(static_cast<double>(share[gender]) *
                                               static_cast<double>(average_happiness[slot]) /
                                               static_cast<double>(weight[gender]));
        arrival.counts[slot] = count;
        total += static_cast<std::uint32_t>(count);
    }
    arrival.total = static_cast<std::int32_t>(total);
    performance_guests = arrival.total;
}

void FerryManager::ResetCursor() {
    g_reset_cursor.Bump();
    // For an empty timetable this sets the cursor to the end, which is not the same as unset.
    cursor_ = boats.begin();
}

double FerryManager::GetNextBoatTime(bool today_only, std::uint32_t& day) {
    g_get_next_boat_time.Bump();
    if (boats.empty()) return -1.0;
    const Clock clock = WorldClock();
    // From here on `day` is written even when the result is -1: it holds today unless a later
    // winner replaces it.
    day = clock.day;
    // Hours since day 0: day 5 at 6.0 gives 126. The value is rounded to float while `at` stays
    // double; around day 10000 the float moves in steps of 1/64 hour.
    const float now = static_cast<float>(static_cast<double>(clock.day) * 24.0 + static_cast<double>(clock.hour));
    const BoatEvent* winner = nullptr;
    std::uint32_t winner_day = 0;
    double best = 0.0;
    for (const BoatEvent& boat : boats) {
        // A boat of a loaded timetable marked "Now" has no arrival day.
        if (boat.time_flags != kBoatOnDay && boat.time_flags != kBoatDaily && boat.time_flags != kBoatFromDay) continue;
        std::uint32_t arrives = ArrivalDay(boat, clock.day);
        double at = static_cast<double>(arrives) * 24.0 + static_cast<double>(boat.time);
        // On day 3 at 10.0 (hour 82) a daily 9.0 boat would be at 81, so it moves to day 4, hour
        // 105.
        if (static_cast<double>(now) >= at && boat.time_flags == kBoatDaily) {
            arrives = clock.day + 1;
            at = static_cast<double>(arrives) * 24.0 + static_cast<double>(boat.time);
        }
        // Passed over: gone already, or an hour that is not a number.
        if (!(at > static_cast<double>(now))) continue;
        const double wait = at - static_cast<double>(now);
        // The strict comparison lets the boat listed first win a tie.
        if (winner == nullptr || wait < best) {
            winner = &boat;
            winner_day = arrives;
            best = wait;
        }
    }
    if (winner == nullptr) return -1.0;
    day = winner_day;
    // The winner is the soonest of the boats considered, so if it comes on a later day, none of
    // them is left for today.
    if (today_only && winner_day != clock.day) return -1.0;
    return static_cast<double>(winner->time);
}

double FerryManager::GetBoatTimeToday(std::int32_t n) {
    g_get_boat_time_today.Bump();
    if (n < 0) return -1.0;
    const std::uint32_t today = WorldClock().day;
    std::int32_t seen = 0;
    for (const BoatEvent& boat : boats) {
        // Boats count in timetable order whether or not their hour has passed. With 8.0 on day 4
        // only, 9.0 daily and 14.5 from day 2, day 3 gives 9.0 for n = 0, 14.5 for n = 1 and -1
        // for n = 2.
        if (!RunsToday(boat, today)) continue;
        if (seen == n) return static_cast<double>(boat.time);
        ++seen;
    }
    return -1.0;
}

void FerryManager::RecordGuestLeaving(const object::Base& guest) {
    const ManagerGuests* guests = GetManagerGuests();
    if (guests == nullptr) {
        // Without guest services the departure still counts as a content one, with type -1 so that
        // no average changes.
        RecordDeparture(-1, 0.0f, false);
        return;
    }
    RecordDeparture(guests->GuestTypeId(guest), guests->Happiness(guest), guests->LeftUnhappy(guest));
}

void FerryManager::RecordDeparture(std::int32_t guest_type, float happiness, bool left_unhappy) {
    g_record_guest_leaving.Bump();
    if (guest_type >= 0 && static_cast<std::size_t>(guest_type) < kBoatGuestSlots) {
        float& average = average_happiness[static_cast<std::size_t>(guest_type)];
        // Not a true mean: each departure weighs as much as all earlier ones together. From 0, two
        // guests at 80 give 40 and then 60.
        average = (average + happiness) * 0.5f;
    }
    if (left_unhappy) {
        ++unhappy;
    } else {
        ++happy;
    }
}

std::optional<std::size_t> FerryManager::CursorIndex() const {
    if (!cursor_.has_value()) return std::nullopt;
    // Walks the list from its start, so the cost grows with the index; the cursor must belong to
    // `boats`.
    return static_cast<std::size_t>(std::distance(boats.begin(), BoatList::const_iterator(*cursor_)));
}

void FerryManager::SetCursorIndex(std::optional<std::size_t> index) {
    if (!index.has_value()) {
        cursor_.reset();
        return;
    }
    auto it = boats.begin();
    for (std::size_t i = 0; i < *index && it != boats.end(); ++i) ++it;
    cursor_ = it;
}

FerryManager* GetFerryManager() { return game::GameContext::Get().managerServices.ferry; }
// The slot holds a plain pointer: swapping it frees neither manager.
FerryManager* SetFerryManager(FerryManager* manager) {
    return std::exchange(game::GameContext::Get().managerServices.ferry, manager);
}

}  // namespace tdm::world
