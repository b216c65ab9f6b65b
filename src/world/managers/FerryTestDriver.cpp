// The ferry manager's automatic-test driver: a scratch timetable of every
// kind of boat walked through six days hour by hour, then a crowd of
// departing guests. It compares nothing; it has to run through cleanly.
#include <cmath>
#include <cstring>
#include <limits>

#include "content/WorldParams.h"
#include "foundation/Counter.h"
#include "foundation/Log.h"
#include "world/managers/FerryManager.h"
#include "world/managers/ManagerCounters.h"
#include "world/managers/ManagerWorld.h"

namespace tdm::world {

namespace {

// Leaves the guest list arrays empty; a kBoatGuestList boat also needs ListEveryGuestType.
BoatEvent Boat(std::int32_t flags, std::int32_t info, std::uint32_t day, float time, std::int32_t guests) {
    BoatEvent boat;
    boat.time_flags = flags;
    boat.guest_info = info;
    boat.day = day;
    boat.time = time;
    boat.guests = guests;
    return boat;
}

// Every guest type of the scenario, alternately a fixed and a random count.
void ListEveryGuestType(BoatEvent& boat, const content::WorldParams& params) {
    // A negative guest_count is raised to 0 before the cast, which would otherwise turn it into a
    // huge size.
    const std::size_t types =
        std::min<std::size_t>({kBoatGuestSlots, params.guests.size(), static_cast<std::size_t>(std::max(params.guest_count, 0))});
    for (std::size_t i = 0; i < types; ++i) {
        const std::string& key = params.guests[i].key;
        // Keys are cut to 63 characters so that the terminator fits.
        const std::size_t length = std::min(key.size(), kBoatGuestKeyBytes - 1);
        std::memcpy(boat.guest_keywords[i].data(), key.data(), length);
        boat.guest_keywords[i][length] = '\0';
        // Counts cycle through 0 to 3 and odd entries are random: fixed 0, random below 1, fixed
        // 2, random below 3, then again from fixed 0.
        boat.guest_counts[i] = static_cast<std::int32_t>(i % 4);
        boat.guest_random[i] = static_cast<std::int32_t>(i % 2);
    }
}

void DrivePopDueBoat(std::int32_t repeat) {
    ManagerWorld* world = GetManagerWorld();
    const content::WorldParams* params = content::WorldParams::Get();
    if (world == nullptr || params == nullptr) {
        foundation::LogPrint("autotest: FAILED ferry driver needs gameplay");
        return;
    }
    // The scratch manager reads the live world's clock, so the driver moves that clock and must
    // put day and hour back at the end.
    const std::uint32_t saved_day = world->GameDay();
    const float saved_hour = world->DayTime();
    const float not_a_number = std::numeric_limits<float>::quiet_NaN();
    constexpr float kMoods[] = {0.0f, 37.5f, -12.25f, 1e-30f, 1e9f, 100.0f};
    for (std::int32_t pass = 0; pass < repeat; ++pass) {
        std::unique_ptr<FerryManager> ferry = FerryManager::Construct();
        world->SetGameDay(0);
        world->SetDayTime(6.0f);
        std::uint32_t day = 0;
        // Asked before any boat is added, to take the empty-timetable path.
        ferry->GetNextBoatTime(false, day);

        BoatEvent listed = Boat(kBoatFromDay, kBoatGuestList, 2, 14.5f, 0);
        ListEveryGuestType(listed, *params);
        BoatEvent listed_once = Boat(kBoatOnDay, kBoatGuestList, 4, 8.0f, 0);
        ListEveryGuestType(listed_once, *params);
        // Added out of hour order to exercise the sorted insert. The timetable ends up as 8.0, 9.0
        // (from day 3), 9.0 (daily), 11.25, 14.5, 17.0, 23.5 and the NaN boat last; the "Now" boat
        // goes to the performances.
        ferry->AddBoatEvent(Boat(kBoatDaily, kBoatFixedGuests, 0, 9.0f, 6));
        ferry->AddBoatEvent(Boat(kBoatOnDay, kBoatRandomGuests, 1, 11.25f, 12));
        ferry->AddBoatEvent(listed);
        ferry->AddBoatEvent(Boat(kBoatDaily, kBoatPerformance, 0, 17.0f, 30));
        ferry->AddBoatEvent(listed_once);
        ferry->AddBoatEvent(Boat(kBoatFromDay, kBoatRandomGuests, 3, 9.0f, 0));
        ferry->AddBoatEvent(Boat(kBoatOnDay, kBoatFixedGuests, 0, 23.5f, 0));
        ferry->AddBoatEvent(Boat(kBoatNow, kBoatPerformance, 0, 0.0f, 8));
        ferry->AddBoatEvent(Boat(kBoatDaily, kBoatFixedGuests, 0, not_a_number, 3));

        BoatArrival arrival;
        // A NaN clock hour is not less than any boat's hour, so the waiting performance arrives
        // here, before any departure has been recorded.
        world->SetDayTime(not_a_number);
        ferry->PopDueBoat(arrival);
        for (std::uint32_t d = 0; d <= 5; ++d) {
            world->SetGameDay(d);
            // Stands in for the daily reset; without it the cursor would stay where the previous
            // day left it.
            ferry->ResetCursor();
            for (int hour = 0; hour < 24; ++hour) {
                world->SetDayTime(static_cast<float>(hour));
                ferry->GetNextBoatTime(false, day);
                ferry->GetNextBoatTime(true, day);
                ferry->GetNextBoatTime(hour % 2 == 0, day);
                // Eight boats at first, so -1 and 8 probe just outside both ends.
                for (std::int32_t n = -1; n <= 8; ++n) ferry->GetBoatTimeToday(n);
                ferry->PopDueBoat(arrival);
            }
        }
        for (int g = 0; g < 40; ++g) {
            // Types run from -1 to 21, so -1, 20 and 21 only count the departure. Every third
            // guest leaves unhappy: 14 of the 40.
            ferry->RecordDeparture(g % 23 - 1, kMoods[g % 6], g % 3 == 0);
        }
        FerryManager::Destruct(std::move(ferry));
    }
    world->SetGameDay(saved_day);
    world->SetDayTime(saved_hour);
}

}  // namespace

bool FerryManager::InstallTestDrivers() {
    foundation::SetCounterDriver(counters::kFerryPopDueBoat, &DrivePopDueBoat);
    return true;
}

}  // namespace tdm::world
