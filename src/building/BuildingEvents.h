// The show slots of a stage: three shows a day, each with the event it puts
// on, its time window and price, the performers on stage and the guests in
// the audience.
//
// A building whose behaviour is `stage` creates its record when its
// construction ends (BuildingEvents::Init) and frees it with
// DeleteBuildingEvents when it goes. Its update calls Tick, which starts the
// current slot's show when its time has come (the performers are created
// through the world; they add themselves with AddPerformer) and sends the
// performers off (message 59) when the time is over; message 59 to the
// building calls FinishShow, which dismisses the audience (59) and moves on
// to the next slot. Every message the record posts has the building as its
// sender. Performers and audience are kept by object id. The hours are the
// world's time of day; sums such as start + duration are formed in double
// precision. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace tdm::object {
struct Message;
}

namespace tdm::building {

inline constexpr std::int32_t kNoEvent = -1;
inline constexpr std::size_t kShowSlots = 3;
// The messages of a show: it starts (to the audience), it is over.
inline constexpr std::int32_t kShowStartsMessage = 58;
inline constexpr std::int32_t kShowOverMessage = 59;

struct BuildingEvents {
    // A queue appends at the back; its count is the number added since it
    // was last emptied, and loops run over positions 0 .. count - 1 that the
    // queue holds.
    struct EventSlot {
        std::deque<std::int32_t> performers;
        std::int32_t performer_count = 0;
        std::deque<std::int32_t> audience;
        std::int32_t audience_count = 0;
        float start = 0.0f;     // hour of the day
        float duration = 0.0f;  // hours
        float price = 0.0f;
        float cost = 0.0f;
        float first_intensity = 0.0f;   // male
        float second_intensity = 0.0f;  // female
        std::int32_t event_id = kNoEvent;
    };

    // What a saved game holds of the record.
    struct SavedSlot {
        std::int32_t event_id = kNoEvent;
        std::int32_t performer_count = 0;
        std::deque<std::int32_t> performers;
        std::int32_t audience_count = 0;
        std::deque<std::int32_t> audience;
        float start = 0.0f;
        float duration = 0.0f;
        float price = 0.0f;
    };
    struct SavedState {
        std::int32_t building_id = 0;
        bool running = false;
        std::array<SavedSlot, kShowSlots> slots{};
    };

    std::array<EventSlot, kShowSlots> slots{};
    std::int32_t building_id = 0;
    bool running = false;
    float cost_scale = 1.0f;
    std::int32_t current_slot = 0;

    // Set-up for a building: not running, slots at 9.0, 13.0 and 16.0 for
    // 2.5 hours each, all with the first available event of the catalogue
    // (none: -1), the current slot chosen by the world's hour.
    void Init(std::int32_t building);
    // Puts an event on slot 0-2 (other slots: nothing), taking its price,
    // cost and scaled intensities; -1 (none) sets them to 0. An id the
    // catalogue lacks is its fatal error.
    void SetSlotEvent(std::int32_t slot, std::int32_t event_id);
    // The event of slot 0-2; -1 for another slot.
    std::int32_t GetSlotEvent(std::int32_t slot) const;
    // The slot for an hour: while running the first slot with performers or
    // audience, else the first slot not yet over, else slot 0.
    std::int32_t SelectSlot(float hour) const;
    // The per-tick step between the tick hook's two calls of phase 0.
    void Tick();
    // The per-tick step alone.
    void Update();
    // Dismisses the audience of the current slot (59 after 2 s), stops the
    // show and moves on to the next slot; between the hook's phase-1 calls.
    void FinishShow();
    // Stops the current show at once: performers deleted, audience told
    // (59 at once, flags 1 when the building is closed by the player or for
    // power during its hours); the current slot stays.
    void Cancel();
    void AddPerformer(std::int32_t object);
    void AddAudience(std::int32_t object);
    // A copy of `message` to every audience member of the current slot, each
    // delayed by time - 0.3 + 0.6 x a game random fraction.
    void MessageAudience(const object::Message& message, float time);
    void ShowPerformers();
    void HidePerformers();
    // The current slot's event while running, else -1.
    std::int32_t CurrentEventId() const;
    bool IsCurrentSlot(std::int32_t slot) const;
    // Rebuilds the slots from a saved game, after Init(0). False, changing
    // nothing, when a saved event id is neither -1 nor in the catalogue
    // (`error` says which).
    bool Restore(const SavedState& saved, std::string* error = nullptr);

    // Creates one performer of a class and variant in front of the stage.
    void CreatePerformer(std::int32_t class_id, std::int32_t variant) const;

    const EventSlot& Current() const { return slots[static_cast<std::size_t>(current_slot)]; }
    EventSlot& Current() { return slots[static_cast<std::size_t>(current_slot)]; }
};

// The performers an event puts on stage (its key, ASCII case ignored):
// class id, count and whether each draws its variant at random (0 or 1)
// instead of taking its position. Unknown keys: none.
struct EventActorSpec {
    std::int32_t class_id = 0;
    std::int32_t count = 0;
    bool random_variant = false;
};
EventActorSpec EventActors(std::string_view event_key);

// Frees a record (null is allowed).
void DeleteBuildingEvents(BuildingEvents* events);
struct BuildingEventsDeleter {
    void operator()(BuildingEvents* events) const { DeleteBuildingEvents(events); }
};

// The test harness's hooks, one for all buildings (null: none). The tick
// hook gets (phase 0 tick / 1 finish, record, 0 before / 1 after).
using BuildingEventsTickHook = void (*)(std::int32_t phase, BuildingEvents& events, std::int32_t after);
using BuildingEventsRestoreHook = void (*)(BuildingEvents& events);
BuildingEventsTickHook SetBuildingEventsTickHook(BuildingEventsTickHook hook);
BuildingEventsRestoreHook SetBuildingEventsHook(BuildingEventsRestoreHook hook);

}  // namespace tdm::building
