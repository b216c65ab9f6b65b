// The show slots of a stage: set-up, the slot of an hour, the show's start
// and end, the performers and the audience, and the restore from a saved game.
#include "building/BuildingEvents.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "building/Building.h"
#include "building/BuildingWorld_internal.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/Fatal.h"
#include "foundation/GameRandom.h"
#include "foundation/Log.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "world/WorldCreation.h"

namespace tdm::building {

namespace {

// Drives a stage through its daily shows as a small state machine made of `running` and
// `current_slot`. Update starts a show inside the current slot's window; once the window is over
// it sends the performers off but leaves `running` set. FinishShow then dismisses the audience,
// clears `running` and moves to the next slot, whereas Cancel stops the show and keeps the slot.
// Restore rebuilds the same state from saved data and picks the slot again by the hour. The two
// hooks are shared by all records.
BuildingEventsTickHook g_tick_hook = nullptr;
BuildingEventsRestoreHook g_restore_hook = nullptr;

constexpr std::array<float, kShowSlots> kSlotStarts = {9.0f, 13.0f, 16.0f};
constexpr float kSlotDuration = 2.5f;
constexpr float kAudienceDelay = 2.0f;
// A closed stage skips a slot that is over only within this many hours of its start.
constexpr double kSkipWindowHours = 5.0;
// Where the performers appear, in the footprint's axes.
constexpr float kStageOffsetA = -122.0f;
constexpr float kStageOffsetB = -286.0f;

struct ActorRow {
    std::string_view key;
    EventActorSpec spec;
};
// The numbers are class id, count and random variant. WEIGHTLIFTER gives three performers of class
// 16 with variants 0, 1 and 2; CABARET gives one of class 14 whose variant is drawn as 0 or 1.
constexpr ActorRow kActors[] = {
    {"WEIGHTLIFTER", {16, 3, false}}, {"SINGING", {15, 1, false}}, {"CATWALK", {17, 3, false}},
    {"CABARET", {14, 1, true}},       {"WETTSHIRT", {18, 4, false}}, {"AEROBICS", {20, 1, true}},
};

double End(const BuildingEvents::EventSlot& slot) {
    return static_cast<double>(slot.start) + static_cast<double>(slot.duration);
}

object::Message FromBuilding(std::int32_t building, std::int32_t receiver, std::int32_t type) {
    object::Message message;
    message.sender = building;
    message.receiver = receiver;
    message.type = type;
    return message;
}

// Positions 0 .. count - 1 that the queue holds.
template <typename F>
void ForEach(const std::deque<std::int32_t>& queue, std::int32_t count, F&& f) {
    // Bounded by the count and by the queue's real size, since Restore takes both from the save
    // without comparing them. The size is read again on each pass, so a queue that shrinks during
    // `f` is not overrun.
    for (std::int32_t i = 0; i < count && static_cast<std::size_t>(i) < queue.size(); ++i) {
        f(queue[static_cast<std::size_t>(i)]);
    }
}

// Queue and count are reset together; a count left behind would make ForEach reach entries added
// later that were not counted.
void Empty(std::deque<std::int32_t>& queue, std::int32_t& count) {
    queue.clear();
    count = 0;
}

object::Base* Find(std::int32_t id) {
    const object::Manager* objects = game::GameContext::Get().objects;
    return objects != nullptr ? objects->FindById(id) : nullptr;
}

// Checks the id against the declared count and the loaded list, so a catalogue whose list is
// shorter than its count is not read past its end. False for kNoEvent and when no parameters are
// loaded.
bool InCatalogue(std::int32_t event_id) {
    const content::WorldParams* params = content::WorldParams::Get();
    return params != nullptr && event_id >= 0 && event_id < params->event_count &&
           static_cast<std::size_t>(event_id) < params->events.size();
}

}  // namespace

EventActorSpec EventActors(std::string_view event_key) {
    for (const ActorRow& row : kActors) {
        if (foundation::EqualsIgnoringAsciiCase(row.key, event_key)) {
            return row.spec;
        }
    }
    // The default spec has count 0, so an event with an unknown key runs its show without
    // performers.
    return {};
}

void BuildingEvents::Init(std::int32_t building) {
    building_id = building;
    running = false;
    // Must be set before the SetSlotEvent calls below, which multiply the intensities by it.
    cost_scale = 1.0f;
    current_slot = 0;
    std::int32_t chosen = kNoEvent;
    if (const content::WorldParams* params = content::WorldParams::Get(); params != nullptr) {
        for (std::int32_t id = 0; id < params->event_count && static_cast<std::size_t>(id) < params->events.size();
             ++id) {
            // The lowest available id wins; if none is available, `chosen` stays kNoEvent and the
            // slots get zero prices.
            if (params->events[static_cast<std::size_t>(id)].available != 0) {
                chosen = id;
                break;
            }
        }
    }
    for (std::size_t i = 0; i < kShowSlots; ++i) {
        slots[i].start = kSlotStarts[i];
        slots[i].duration = kSlotDuration;
        slots[i].performer_count = 0;
        slots[i].audience_count = 0;
        SetSlotEvent(static_cast<std::int32_t>(i), chosen);
    }
    // Comes last because SelectSlot reads the start and duration just written, and goes by the
    // hour because `running` is already false.
    current_slot = SelectSlot(detail::DayTime());
}

void BuildingEvents::SetSlotEvent(std::int32_t slot, std::int32_t event_id) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= kShowSlots) {
        return;
    }
    EventSlot& s = slots[static_cast<std::size_t>(slot)];
    s.event_id = event_id;
    // Handled before the parameters are fetched, so clearing a slot works without a catalogue,
    // while a real event without one is fatal.
    if (event_id == kNoEvent) {
        s.price = s.cost = s.first_intensity = s.second_intensity = 0.0f;
        return;
    }
    const content::WorldParams* params = content::WorldParams::Get();
    if (params == nullptr) {
        foundation::FatalError("Building events: no world parameters for event %d", event_id);
    }
    const content::EventDefinition& event = params->GetEventDefinition(event_id);
    s.price = event.price;
    s.cost = event.cost;
    s.first_intensity = cost_scale * event.male_intensity;
    s.second_intensity = cost_scale * event.female_intensity;
}

std::int32_t BuildingEvents::GetSlotEvent(std::int32_t slot) const {
    return slot >= 0 && static_cast<std::size_t>(slot) < kShowSlots ? slots[static_cast<std::size_t>(slot)].event_id
                                                                    : kNoEvent;
}

std::int32_t BuildingEvents::SelectSlot(float hour) const {
    // A running show is found by who is in it, not by the hour, so one that has overrun its window
    // keeps its slot. With both queues empty in all slots the choice falls through to the hour.
    if (running) {
        for (std::size_t i = 0; i < kShowSlots; ++i) {
            if (!slots[i].performers.empty() || !slots[i].audience.empty()) {
                return static_cast<std::int32_t>(i);
            }
        }
    }
    const double h = hour;
    for (std::size_t i = 0; i < kShowSlots; ++i) {
        // With the default times, 10.0 gives slot 0 (before 11.5) and 12.0 gives slot 1 (not yet
        // 13.0). At 18.5 slot 2 has just ended, no slot matches, and slot 0 is returned for the
        // next day.
        if (h <= static_cast<double>(slots[i].start) || h < End(slots[i])) {
            return static_cast<std::int32_t>(i);
        }
    }
    return 0;
}

void BuildingEvents::Tick() {
    if (g_tick_hook != nullptr) {
        g_tick_hook(0, *this, 0);
    }
    Update();
    if (g_tick_hook != nullptr) {
        g_tick_hook(0, *this, 1);
    }
}

void BuildingEvents::Update() {
    const double h = detail::DayTime();
    EventSlot& s = Current();
    if (!running) {
        const Building* building = AsBuilding(Find(building_id));
        const bool open = building != nullptr && building->open_status == kOpen;
        if (!open) {
            // The building tells itself that the show is over, which leads to FinishShow and the
            // next slot. For slot 0 this happens after 11.5 and before 14.0.
            if (h > End(s) && h - static_cast<double>(s.start) < kSkipWindowHours) {
                detail::Post(FromBuilding(building_id, building_id, kShowOverMessage));
            }
            return;
        }
        // Both ends are exclusive: slot 0 can start after 9.0 and before 11.5, including late in
        // the window when the stage opens only then.
        if (static_cast<double>(s.start) < h && h < End(s)) {
            s.performer_count = 0;
            // Guards the EventAt call. A slot without a valid event still starts its show and
            // tells the audience, but creates no performers.
            if (InCatalogue(s.event_id)) {
                const EventActorSpec actors = EventActors(content::WorldParams::Get()->EventAt(s.event_id).key);
                for (std::int32_t i = 0; i < actors.count; ++i) {
                    // The game's random sequence advances only for events with a random variant;
                    // the others use the loop position.
                    const std::int32_t variant = actors.random_variant ? foundation::GameRand() % 2 : i;
                    CreatePerformer(actors.class_id, variant);
                }
            }
            ForEach(s.audience, s.audience_count, [&](std::int32_t member) {
                detail::PostDelayed(FromBuilding(building_id, member, kShowStartsMessage), kAudienceDelay);
            });
            running = true;
        }
        return;
    }
    // `running` stays true here, because the audience is still seated until FinishShow. The
    // performers' queue is emptied, so later ticks find nobody to tell a second time.
    if (h > End(s)) {
        ForEach(s.performers, s.performer_count,
                [&](std::int32_t performer) { detail::Post(FromBuilding(building_id, performer, kShowOverMessage)); });
        Empty(s.performers, s.performer_count);
    }
}

void BuildingEvents::CreatePerformer(std::int32_t class_id, std::int32_t variant) const {
    const Building* building = AsBuilding(Find(building_id));
    world::PerformerCreation payload;
    payload.variant = variant;
    payload.building = building_id;
    // Without the building the payload keeps its default x and y, and the creation is still
    // posted.
    if (building != nullptr) {
        const object::TileCoord tile = building->GetTile();
        const object::WorldPoint point = object::Grid::GetFootprintOffsetPoint(
            tile.column, tile.row, static_cast<std::uint32_t>(building->definition->width),
            static_cast<std::uint32_t>(building->definition->height), kStageOffsetA, kStageOffsetB,
            static_cast<std::uint32_t>(building->Rotation()));
        payload.x = point.x;
        payload.y = point.y;
    }
    payload.z = 0.0f;
    detail::PostCreation(class_id, &payload);
}

void BuildingEvents::FinishShow() {
    if (g_tick_hook != nullptr) {
        g_tick_hook(1, *this, 0);
    }
    // The reference is bound before current_slot moves, so the audience told and emptied is that
    // of the show that ended.
    EventSlot& s = Current();
    ForEach(s.audience, s.audience_count, [&](std::int32_t member) {
        detail::PostDelayed(FromBuilding(building_id, member, kShowOverMessage), kAudienceDelay);
    });
    Empty(s.audience, s.audience_count);
    running = false;
    // Wraps after the last slot: (2 + 1) % 3 = 0, the first show of the next day.
    current_slot = (current_slot + 1) % static_cast<std::int32_t>(kShowSlots);
    if (g_tick_hook != nullptr) {
        g_tick_hook(1, *this, 1);
    }
}

void BuildingEvents::Cancel() {
    EventSlot& s = Current();
    ForEach(s.performers, s.performer_count, [](std::int32_t performer) {
        if (object::Base* object = Find(performer); object != nullptr) {
            // Performers are marked for removal instead of getting message 59 as at a normal end.
            // An id that no longer finds an object is skipped.
            object->waiting_for_death = true;
        }
    });
    Empty(s.performers, s.performer_count);
    const Building* building = AsBuilding(Find(building_id));
    const std::int32_t flags = building != nullptr && building->IsUserOrPowerClosedDuringHours() ? 1 : 0;
    ForEach(s.audience, s.audience_count, [&](std::int32_t member) {
        object::Message message = FromBuilding(building_id, member, kShowOverMessage);
        message.flags = flags;
        detail::Post(message);
    });
    Empty(s.audience, s.audience_count);
    // current_slot is not advanced, so Update can start the same slot again: a show cancelled at
    // 10.0 may restart at 10.5 if the stage is open, as its window lasts until 11.5.
    running = false;
}

void BuildingEvents::AddPerformer(std::int32_t object) {
    Current().performers.push_back(object);
    ++Current().performer_count;
}

void BuildingEvents::AddAudience(std::int32_t object) {
    Current().audience.push_back(object);
    ++Current().audience_count;
}

void BuildingEvents::MessageAudience(const object::Message& message, float time) {
    const EventSlot& s = Current();
    ForEach(s.audience, s.audience_count, [&](std::int32_t member) {
        object::Message copy = message;
        copy.receiver = member;
        // Spreads the reactions by up to 0.3 s either way, so the guests do not act in step. For
        // time 2.0, a random 0 gives 1.7 and 32767 gives 2.3.
        const auto delay = static_cast<float>(static_cast<double>(time) - 0.3 +
                                              0.6 * static_cast<double>(foundation::GameRand()) / 32767.0);
        detail::PostDelayed(copy, delay);
    });
}

namespace {

void SetPerformersVisible(const BuildingEvents::EventSlot& s, bool visible) {
    // Walks the whole queue, not the first performer_count entries as ForEach does.
    for (const std::int32_t performer : s.performers) {
        if (object::Base* object = Find(performer); object != nullptr) {
            object->visible = visible;
        }
    }
}

}  // namespace

void BuildingEvents::ShowPerformers() { SetPerformersVisible(Current(), true); }
void BuildingEvents::HidePerformers() { SetPerformersVisible(Current(), false); }

std::int32_t BuildingEvents::CurrentEventId() const { return running ? Current().event_id : kNoEvent; }

bool BuildingEvents::IsCurrentSlot(std::int32_t slot) const { return running && slot == current_slot; }

bool BuildingEvents::Restore(const SavedState& saved, std::string* error) {
    // The ids of all slots are checked before anything is written; this is what lets a refused
    // save leave the record unchanged.
    for (std::size_t i = 0; i < kShowSlots; ++i) {
        const std::int32_t id = saved.slots[i].event_id;
        if (id != kNoEvent && !InCatalogue(id)) {
            char line[96];
            std::snprintf(line, sizeof line, "building events: slot %zu: event %d is not in the catalogue", i, id);
            foundation::LogPrint("%s", line);
            if (error != nullptr) {
                *error = line;
            }
            return false;
        }
    }
    building_id = saved.building_id;
    running = saved.running;
    for (std::size_t i = 0; i < kShowSlots; ++i) {
        const SavedSlot& from = saved.slots[i];
        EventSlot& to = slots[i];
        // Must come before the price is assigned below: it fills in the catalogue price, which the
        // saved one then replaces. Cost and intensities are not in the save, so they stay as
        // derived here from the catalogue and cost_scale.
        SetSlotEvent(static_cast<std::int32_t>(i), from.event_id);
        to.performer_count = from.performer_count;
        to.performers = from.performers;
        to.audience_count = from.audience_count;
        to.audience = from.audience;
        to.start = from.start;
        to.duration = from.duration;
        to.price = from.price;
    }
    // Without world services current_slot is left alone. The choice has to follow the loop above,
    // since SelectSlot looks at the restored queues and times.
    if (object::GetWorldServices() != nullptr) {
        const std::int32_t chosen = SelectSlot(detail::DayTime());
        if (chosen != current_slot) {
            foundation::LogPrint("building events: restored slot index %d -> %d", current_slot, chosen);
        }
        current_slot = chosen;
    }
    if (g_restore_hook != nullptr) {
        g_restore_hook(*this);
    }
    return true;
}

void DeleteBuildingEvents(BuildingEvents* events) { delete events; }

BuildingEventsTickHook SetBuildingEventsTickHook(BuildingEventsTickHook hook) {
    // Handing back the old hook lets a caller put it back afterwards.
    const BuildingEventsTickHook previous = g_tick_hook;
    g_tick_hook = hook;
    return previous;
}

BuildingEventsRestoreHook SetBuildingEventsHook(BuildingEventsRestoreHook hook) {
    const BuildingEventsRestoreHook previous = g_restore_hook;
    g_restore_hook = hook;
    return previous;
}

}  // namespace tdm::building
