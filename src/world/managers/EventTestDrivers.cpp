// The events manager's automatic-test drivers.
//
// "events.manager-update" runs bursts of disasters of every kind on the
// world's own manager, each burst on the day after the last scheduled event,
// and afterwards puts the manager and the clock back and checks that they
// are as the scripted run left them. "events.manager-lifecycle-fixture" puts
// a scripted schedule into a mid-repeat state for the save tests.
#include <cmath>
#include <limits>
#include <mutex>

#include "content/WorldParams.h"
#include "content/scenario/MapDocuments.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/Fatal.h"
#include "foundation/Log.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "world/managers/EventManager.h"
#include "world/managers/ManagerBuildings.h"
#include "world/managers/ManagerCounters.h"
#include "world/managers/ManagerWorld.h"

namespace tdm::world {

namespace {

foundation::Counter g_lifecycle_fixture{counters::kEventsLifecycleFixture};

constexpr const char* kRestoreDetail = "event burst restore: state differs from the scripted one";

// The counter is registered on the first call, so it does not exist for the counter registry until
// a burst run reaches its check.
foundation::Counter& BurstRestoredCounter() {
    static foundation::Counter counter;
    static std::once_flag once;
    std::call_once(once, [] { foundation::RegisterCounter(counter, counters::kEventsBurstRestored); });
    return counter;
}

// The beer a building serves, from the first building serving one; -1 without.
std::int32_t BarBeer() {
    const object::Manager* objects = game::GetObjectManager();
    const ManagerBuildings* buildings = GetManagerBuildings();
    if (objects == nullptr || buildings == nullptr) return -1;
    for (const object::Base* building : objects->GetObjectsOfType(2)) {
        const std::int32_t beer = buildings->BeerType(*building);
        // A negative beer type marks a building that serves none, so the search goes on.
        if (beer >= 0) return beer;
    }
    return -1;
}

// Fills what all kinds share; the other fields keep the defaults of DisasterEvent until the caller
// sets those its kind uses.
DisasterEvent Event(std::int32_t kind, std::uint32_t day, float hour, float duration) {
    DisasterEvent event;
    event.kind = kind;
    event.day = day;
    event.hour = hour;
    event.duration = duration;
    return event;
}

// Compares the public record; the notice text is left out. Floats are compared by value, so an
// event whose duration is not a number is unequal even to its own copy.
bool SameState(const EventManager& a, const EventManager& b) {
    return a.events == b.events && a.current_events == b.current_events && a.next_event == b.next_event &&
           a.event_count == b.event_count && a.current_event_count == b.current_event_count &&
           a.day_offset == b.day_offset && a.current_day_offset == b.current_day_offset;
}

void DriveUpdate(std::int32_t repeat) {
    ManagerWorld* world = GetManagerWorld();
    EventManager* manager = game::GameContext::Get().events;
    if (world == nullptr || manager == nullptr) {
        foundation::LogPrint("autotest: FAILED event driver needs gameplay");
        return;
    }
    const content::WorldParams* params = content::WorldParams::Get();
    const std::int32_t bar_beer = BarBeer();
    // Two beers are needed so that the replacement differs from the beer that runs short.
    if (bar_beer < 0 || params == nullptr || params->beer_count < 2) {
        foundation::LogPrint("autotest: FAILED event driver needs a bar");
        return;
    }
    content::EventArea area;
    std::string error;
    if (!content::ReadMapEventArea(content::PackRootDirectory(), world->MapGridPath(), area, error)) {
        foundation::FatalError("%s", error.c_str());
    }
    const std::array<std::int32_t, 4> rect = {area.min_x, area.min_y, area.max_x, area.max_y};
    // Taken before the clock or the schedule is touched; the final comparison measures against
    // this copy.
    const EventManager saved = *manager;
    const std::uint32_t saved_day = world->GameDay();
    const float saved_hour = world->DayTime();

    for (std::int32_t burst = 0; burst < repeat; ++burst) {
        std::uint32_t day = world->GameDay();
        if (manager->event_count > 0) {
            // The schedule is sorted, so its last event has the latest day. With that day at 12
            // and today at 10 the burst runs on day 13, behind all scripted events. Moving the
            // clock there also makes scripted events still waiting due, and the first Update
            // starts them.
            const std::uint32_t after_last = manager->events[manager->event_count - 1].day + 1;
            day = std::max(day, after_last);
        }
        world->SetGameDay(day);
        world->SetDayTime(9.0f);
        constexpr float kStart = 9.125f;  // 09:07:30
        // Forty contaminations share one start time, so they start in a single tick in the order
        // added. The last has a duration that is not a number: it starts at 9.126 and is ended by
        // the next step, at 9.5, while the others run on.
        for (int level = 0; level < 40; ++level) {
            DisasterEvent contamination = Event(kDisasterWaterContamination, day, kStart,
                                                level == 39 ? std::numeric_limits<float>::quiet_NaN() : 1.5f);
            contamination.value = static_cast<float>(level) * 0.01f;
            manager->AddEvent(contamination);
        }
        DisasterEvent sharks = Event(kDisasterSharks, day, kStart, 1.5f);
        sharks.scale = 3;
        sharks.area = rect;
        manager->AddEvent(sharks);
        DisasterEvent shortage = Event(kDisasterBeerShortage, day, kStart, 1.5f);
        shortage.beer_type = bar_beer;
        // The next beer in the table, wrapping at the end: with two beers, beer 1 is replaced by
        // beer 0.
        shortage.replacement_beer = (bar_beer + 1) % params->beer_count;
        shortage.replacement_strength = 1.0f;
        manager->AddEvent(shortage);
        DisasterEvent storm = Event(kDisasterLightning, day, kStart, 1.5f);
        storm.scale = 2;
        storm.area = rect;
        manager->AddEvent(storm);
        DisasterEvent strike = Event(kDisasterStrike, day, kStart, 1.5f);
        strike.target = "POWERGEN";
        manager->AddEvent(strike);
        // Runs past midnight: 9.5 plus 25 hours ends at 10.5 on the following day.
        DisasterEvent long_contamination = Event(kDisasterWaterContamination, day, 9.5f, 25.0f);
        long_contamination.value = 0.5f;
        manager->AddEvent(long_contamination);

        // Each pair of hours sits on a boundary and just past it. Nothing of the burst starts at
        // 9.125, and the main group starts at 9.126. The long contamination waits at 9.5 and
        // starts at 9.501. The events of 1.5 hours still run at 10.625 and end at 10.626. The
        // values 9.125, 1.5 and 10.625 are exact as floats, so the equal cases really are equal.
        for (const float hour : {9.125f, 9.126f, 9.5f, 9.501f, 10.625f, 10.626f}) {
            world->SetDayTime(hour);
            manager->Update();
        }
        world->SetGameDay(day + 1);
        // The same boundary for the long contamination: still running at 10.5, ended at 10.501.
        for (const float hour : {10.5f, 10.501f}) {
            world->SetDayTime(hour);
            manager->Update();
        }
    }

    *manager = saved;
    world->SetGameDay(saved_day);
    world->SetDayTime(saved_hour);
    // Two hours that are both not a number count as restored, which a plain comparison would deny.
    const bool same = SameState(*manager, saved) && world->GameDay() == saved_day &&
                      (world->DayTime() == saved_hour || (std::isnan(world->DayTime()) && std::isnan(saved_hour)));
    BurstRestoredCounter().Check(same, kRestoreDetail);
    if (!same) foundation::LogPrint("autotest: FAILED %s", kRestoreDetail);
}

// Leaves its state in place for the save that follows, unlike DriveUpdate, which restores what it
// found.
void DriveLifecycleFixture(std::int32_t /*repeat*/) {
    EventManager* manager = game::GameContext::Get().events;
    if (GetManagerWorld() == nullptr || manager == nullptr || manager->event_count == 0) {
        foundation::LogPrint("autotest: FAILED event lifecycle driver needs scripted events");
        return;
    }
    content::WorldParams* params = content::WorldParams::Get();
    manager->current_events.clear();
    for (std::uint32_t slot = 0; slot < 40; ++slot) {
        // Gives 40 entries whatever the schedule's length: with 3 events the indexes run 0, 1, 2,
        // 0, 1 and so on. The modulo needs the test for an empty schedule above.
        const std::uint32_t index = slot % manager->event_count;
        manager->current_events.push_back(index);
        const DisasterEvent& event = manager->events[index];
        if (event.kind == kDisasterBeerShortage && params != nullptr && event.beer_type >= 0 &&
            event.beer_type < params->beer_count) {
            // Start would have closed this beer; the running list is filled by hand here, so the
            // flag has to be set to match.
            params->BeerAt(event.beer_type).offered = 0;
        }
    }
    manager->current_event_count = static_cast<std::uint32_t>(manager->current_events.size());
    // All events count as started, so the pass is waiting for the running ones to end.
    manager->next_event = manager->event_count;
    manager->day_offset = 2;
    manager->current_day_offset = 3;
    // The days move by the same 3 as current_day_offset, so a load that adds the offset to the
    // script's days arrives at this schedule.
    for (std::uint32_t i = 0; i < manager->event_count; ++i) manager->events[i].day += 3;
    g_lifecycle_fixture.Bump();
    foundation::LogPrint("autotest: event lifecycle fixture active=%zu events=%d offset=%d",
                         manager->current_events.size(), static_cast<int>(manager->event_count), 3);
}

}  // namespace

bool EventManager::InstallTestDrivers() {
    foundation::SetCounterDriver(counters::kEventsUpdate, &DriveUpdate);
    foundation::SetCounterDriver(counters::kEventsLifecycleFixture, &DriveLifecycleFixture);
    return true;
}

}  // namespace tdm::world
