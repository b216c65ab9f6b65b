/*
 * Runs the disaster schedule as a sorted list with a cursor: events before next_event have
 * started, and current_events holds the indexes of those still running. AddEvent keeps the list
 * sorted by day and hour and shifts the stored indexes; Update compares the list with the world
 * clock and calls End and Start, which pass the effects on to the world, buildings, weather,
 * messages and beer table. Indexes stand in for events throughout, so whatever inserts into the
 * list must adjust the cursor and the running list too. After a load, ResumeAfterLoad brings a
 * freshly built schedule back to the saved repeat.
 */
#include "world/managers/EventManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "save/SectionReader.h"
#include "weather/Weather.h"
#include "world/managers/ManagerBuildings.h"
#include "world/managers/ManagerCounters.h"
#include "world/managers/ManagerGui.h"
#include "world/managers/ManagerWorld.h"

namespace tdm::world {

namespace {

using foundation::Counter;

Counter g_construct{counters::kEventsConstruct};
Counter g_destruct{counters::kEventsDestruct};
Counter g_add_event{counters::kEventsAddEvent};
Counter g_update{counters::kEventsUpdate};

constexpr std::uint8_t kBuildingClass = 2;
constexpr std::int32_t kPlaceMessage = 0;
constexpr std::int32_t kSharkAttackOver = 2;

// A held event lies after the new one: a later day, or the same day and a later hour.
bool Later(const DisasterEvent& held, const DisasterEvent& added) {
    return held.day > added.day || (held.day == added.day && held.hour > added.hour);
}

// One coordinate of a shark: x0 + GameRand % (x1 - x0) with the width in 64
// bits; a width of 0 places on x0. The draw is made either way.
std::int64_t SharkCoordinate(std::int32_t low, std::int32_t high) {
    // With low 100 and high 300 the width is 200, and a draw of 450 gives 100 + 50 = 150; high
    // itself is not reached.
    const std::int64_t width = static_cast<std::int64_t>(high) - low;
    const std::int64_t draw = foundation::GameRand();
    return width == 0 ? low : low + draw % width;
}

// Tests the declared count and the real table size, so BeerAt is called with an index inside both.
// Callers must expect null.
content::BeerDefinition* Beer(std::int32_t beer_type) {
    content::WorldParams* params = content::WorldParams::Get();
    if (params == nullptr || beer_type < 0 || beer_type >= params->beer_count ||
        static_cast<std::size_t>(beer_type) >= params->beers.size()) {
        return nullptr;
    }
    return &params->BeerAt(beer_type);
}

}  // namespace

// The object lists of one tick, gathered the first time a step needs them.
struct EventManager::Tick {
    // An unset optional means not gathered yet, while a gathered empty list is remembered as such
    // and not asked for again. The lists live for one Update, so events handled in the same tick
    // share them.
    std::optional<std::vector<object::Base*>> buildings;
    std::optional<std::vector<object::Base*>> sharks;

    const std::vector<object::Base*>& Of(std::optional<std::vector<object::Base*>>& list, std::uint8_t class_id) {
        if (!list.has_value()) {
            const object::Manager* objects = game::GetObjectManager();
            list = objects != nullptr ? objects->GetObjectsOfType(class_id) : std::vector<object::Base*>{};
        }
        return *list;
    }
};

// Hour 9.5 with duration 25 gives 34.5: one whole day comes off, leaving hour 10.5 on the next
// day. A duration that is not a number fails the loop test at once and stays in the hour. An
// infinite one passes through once, since infinity minus infinity is not a number, and leaves the
// day at the cap.
DisasterEnd EndOfDisaster(const DisasterEvent& event) {
    double end = static_cast<double>(event.hour) + static_cast<double>(event.duration);
    double day = static_cast<double>(event.day);
    constexpr double kLastDay = 4294967295.0;
    while (end >= 24.0) {
        const double whole = std::trunc(end / 24.0);
        end -= whole * 24.0;
        // The cap keeps the day within 32 bits, so the cast in the return is defined.
        day = std::min(day + whole, kLastDay);
    }
    return {static_cast<std::uint32_t>(day), end};
}

bool DisasterHasEnded(const DisasterEvent& event, std::uint32_t day, float hour) {
    const DisasterEnd end = EndOfDisaster(event);
    // The negated comparison makes an end hour that is not a number count as ended on its day; a
    // plain less-than would keep that event running until the next day. An end equal to the hour
    // still runs: an end of 10.625 is not over at 10.625 but is at 10.626.
    return end.day < day || (end.day == day && !(end.hour >= static_cast<double>(hour)));
}

std::unique_ptr<EventManager> EventManager::Construct() {
    // The constructor is private, which rules out std::make_unique. The game context gets a plain
    // pointer while the caller owns the manager, so it has to be given back through Destruct or
    // the slot would point at freed memory.
    std::unique_ptr<EventManager> manager(new EventManager());
    game::SetEventManager(manager.get());
    g_construct.Bump();
    return manager;
}

void EventManager::Destruct(std::unique_ptr<EventManager> manager) {
    // The slot is cleared before the manager is freed, so that a lookup never finds a dead one.
    game::SetEventManager(nullptr);
    manager.reset();
    g_destruct.Bump();
}

void EventManager::AddEvent(DisasterEvent event) {
    // Walks back from the end past later events. With days 1, 3 and 5 held, day 4 stops at place 2
    // and day 5 moves to index 3. Equal times stop the walk, so equals keep the order they were
    // added in.
    std::uint32_t place = event_count;
    while (place > 0 && Later(events[place - 1], event)) --place;
    events.insert(events.begin() + place, std::move(event));
    if (place < event_count) {
        // Keeps the cursor and the running list on the same events as before the insertion.
        if (next_event >= place) ++next_event;
        for (std::uint32_t& running : current_events) {
            if (running >= place) ++running;
        }
    }
    ++event_count;
    g_add_event.Bump();
}

// Ending comes before starting because the effects share single values: a contamination that ends
// sets the level to 0 and would wipe out one started in the same tick. Without a world the clock
// reads day 0, hour 0.
void EventManager::Update() {
    const ManagerWorld* world = GetManagerWorld();
    const std::uint32_t day = world != nullptr ? world->GameDay() : 0;
    const float hour = world != nullptr ? world->DayTime() : 0.0f;
    Tick tick;

    for (std::size_t slot = 0; slot < current_events.size();) {
        const std::uint32_t index = current_events[slot];
        if (!DisasterHasEnded(events[index], day, hour)) {
            ++slot;
            continue;
        }
        End(index, tick);
        // The last entry fills the gap and slot stays put, so the moved entry is tested next: when
        // 4 ends in 4, 5, 6 the list becomes 6, 5. The order of running events is therefore not
        // kept.
        current_events[slot] = current_events.back();
        current_events.pop_back();
        --current_event_count;
    }

    while (next_event < event_count) {
        const DisasterEvent& event = events[next_event];
        // The schedule is sorted, so the first event not yet due ends the search. On its own day
        // an event waits until the clock is past its hour; one from an earlier day starts at any
        // hour.
        if (event.day > day || (event.day == day && hour <= event.hour)) break;
        Start(next_event, tick);
        // A strike is over as soon as it is handed to the weather, so it is not tracked and gets
        // no End.
        if (event.kind != kDisasterStrike) {
            current_events.push_back(next_event);
            ++current_event_count;
        }
        ++next_event;
    }

    // The schedule moves on when the whole pass has started and nothing runs any more. With a
    // period of 7, events on days 2 and 4 move to days 9 and 11. The total is kept in
    // current_day_offset because a load must add it to the script's original days. Moved events
    // start in a later tick at the earliest.
    if (next_event == event_count && day_offset != 0 && current_events.empty()) {
        current_day_offset += day_offset;
        next_event = 0;
        for (std::uint32_t i = 0; i < event_count; ++i) events[i].day += static_cast<std::uint32_t>(day_offset);
    }
    g_update.Bump();
}

void EventManager::Start(std::uint32_t index, Tick& tick) {
    const DisasterEvent& event = events[index];
    switch (event.kind) {
    case kDisasterSharks: {
        ManagerWorld* world = GetManagerWorld();
        for (std::int32_t n = 0; n < event.scale; ++n) {
            const std::int64_t x = SharkCoordinate(event.area[0], event.area[2]);
            const std::int64_t y = SharkCoordinate(event.area[1], event.area[3]);
            // Tested after both draws, so the random sequence advances equally with or without a
            // world.
            if (world == nullptr) continue;
            object::Message message;
            message.sender = object::kWorldId;
            message.receiver = object::kWorldId;
            message.type = kPlaceMessage;
            message.data = kSharkClass;
            SharkPlacement shark;
            // Six bytes: the five letters and the closing zero.
            std::memcpy(shark.name.data(), "Shark", 6);
            shark.owner = static_cast<std::int32_t>(index);
            shark.area = event.area;
            shark.position = {static_cast<float>(x), static_cast<float>(y), 0.0f};
            world->PostPlaceCommand(message, &shark);
        }
        return;
    }
    case kDisasterWaterContamination:
        if (ManagerWorld* world = GetManagerWorld()) world->SetWaterContamination(event.value);
        return;
    case kDisasterBeerShortage: {
        if (ManagerBuildings* buildings = GetManagerBuildings()) {
            for (object::Base* building : tick.Of(tick.buildings, kBuildingClass)) {
                if (buildings->BeerType(*building) != event.beer_type) continue;
                buildings->SetBeerType(*building, event.replacement_beer);
                buildings->SetBeerStrength(*building, event.replacement_strength);
            }
        }
        // Closed even when no building serves this beer; ResumeAfterLoad repeats this step for
        // shortages still running after a load.
        if (content::BeerDefinition* beer = Beer(event.beer_type)) beer->offered = 0;
        TellBeer("BEER_SHORTAGE_TYPE_", event.beer_type);
        return;
    }
    case kDisasterLightning:
        if (weather::Weather* weather = game::GetWeather()) {
            weather->SetThunderLevel(static_cast<std::uint32_t>(event.scale));
            weather->SetLightningArea(event.area[0], event.area[1], event.area[2], event.area[3]);
        }
        return;
    case kDisasterStrike:
        // A strike without a target has nowhere to go: skipped.
        if (!event.target.has_value()) return;
        if (weather::Weather* weather = game::GetWeather()) weather->SetLightningTargetByName(*event.target);
        return;
    default:
        return;
    }
}

void EventManager::End(std::uint32_t index, Tick& tick) {
    const DisasterEvent& event = events[index];
    switch (event.kind) {
    case kDisasterSharks: {
        object::MessageHandler* handler = game::GetMessageHandler();
        if (handler == nullptr) return;
        // Goes to every shark in the list, whichever event placed it. Sender and data carry the
        // schedule index, the same number Start put into the owner field.
        for (object::Base* shark : tick.Of(tick.sharks, kSharkClass)) {
            object::Message message;
            message.sender = static_cast<std::int32_t>(index);
            message.receiver = shark->id;
            message.type = kSharkAttackOver;
            message.data = static_cast<std::int32_t>(index);
            handler->Post(message);
        }
        return;
    }
    case kDisasterWaterContamination:
        if (ManagerWorld* world = GetManagerWorld()) world->SetWaterContamination(0.0f);
        return;
    case kDisasterBeerShortage:
        // Only the offer flag comes back; the buildings that were switched in Start are not
        // touched here.
        if (content::BeerDefinition* beer = Beer(event.beer_type)) beer->offered = 1;
        TellBeer("BEER_RESTORED_TYPE_", event.beer_type);
        return;
    case kDisasterLightning:
        if (weather::Weather* weather = game::GetWeather()) weather->SetThunderLevel(0);
        return;
    default:
        return;
    }
}

void EventManager::TellBeer(const char* prefix, std::int32_t beer_type) {
    const content::BeerDefinition* beer = Beer(beer_type);
    ManagerGui* gui = GetManagerGui();
    // A beer outside the table has no key to name it by: no notice.
    if (beer == nullptr || gui == nullptr) return;
    // Held in a member because the dialog is handed a pointer into the text, which a local string
    // would not outlive.
    beer_notice_ = std::string(prefix) + beer->key;
    gui->OpenDialogWithData("MessageOKBox", beer_notice_.c_str(), nullptr, 1);
}

// Needs checked indexes and days as the script set them, since it adds the total offset: script
// day 5 with a saved offset of 3 becomes day 8. No notice is opened and no bar is switched again.
void EventManager::ResumeAfterLoad() {
    for (const std::uint32_t index : current_events) {
        if (events[index].kind != kDisasterBeerShortage) continue;
        if (content::BeerDefinition* beer = Beer(events[index].beer_type)) beer->offered = 0;
    }
    for (std::uint32_t i = 0; i < event_count; ++i) {
        events[i].day += static_cast<std::uint32_t>(current_day_offset);
    }
}

}  // namespace tdm::world
