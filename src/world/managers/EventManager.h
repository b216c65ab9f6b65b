// The events manager: the scenario's disaster schedule.
//
// The world script adds disasters (shark attacks, water contamination, beer
// shortages, thunderstorms and single lightning strikes), each with a day and
// an hour of the world clock; the world ticks the manager once per frame,
// right after the weather. A tick ends the running disasters whose duration
// has run out, starts those whose time has come, and, when the scenario sets
// a repeat period in days, moves the whole schedule on by that period once
// every disaster of a pass has started and ended.
//
// Only the cursor is saved (section "EventManager"): the disasters come again
// from the world script, and a load puts the cursor, the running disasters
// and the repeat offset back onto that freshly built schedule.
//
// One manager exists per world; Construct registers it in the game context's
// events slot and Destruct clears it. The clock, the water contamination and
// shark creation come through ManagerWorld, the beer of the bars through
// ManagerBuildings, the player's beer notice through ManagerGui; thunder and
// strikes go to the weather, shark messages through the message handler.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tdm::save {
class SectionReader;
}

namespace tdm::world {

// The kinds of disaster (the world script's type words).
inline constexpr std::int32_t kDisasterSharks = 0;              // "Sharks"
inline constexpr std::int32_t kDisasterWaterContamination = 1;  // "WaterContamination"
inline constexpr std::int32_t kDisasterBeerShortage = 2;        // "BeerShortage"
inline constexpr std::int32_t kDisasterLightning = 3;           // "Lightning"
inline constexpr std::int32_t kDisasterStrike = 4;              // "Strike"

// The object class of a shark.
inline constexpr std::uint8_t kSharkClass = 13;

struct DisasterEvent {
    std::int32_t kind = kDisasterSharks;
    std::array<std::int32_t, 4> area{};  // x0, y0, x1, y1: where sharks swim; where lightning strikes
    float duration = 0.0f;                // hours
    float hour = 0.0f;                    // start, hour of the day 0-24
    std::uint32_t day = 0;                // the world day it starts on
    std::int32_t scale = 0;               // sharks; thunder level
    float value = 0.0f;                   // water contamination level
    std::int32_t beer_type = 0;           // the beer that runs short
    std::int32_t replacement_beer = 0;    // what the bars serving it switch to
    float replacement_strength = 0.5f;    // at which strength
    std::optional<std::string> target;    // the building key a strike hits

    friend bool operator==(const DisasterEvent&, const DisasterEvent&) = default;
};

// What the world is handed to create a shark (with a placement message of
// data 13): the name "Shark", the starting event's index, the area it keeps
// to and its position.
struct SharkPlacement {
    std::array<char, 64> name{};
    std::int32_t owner = 0;
    std::array<std::int32_t, 4> area{};
    std::array<float, 3> position{};
};

// When an event ends: its day and hour (0 to under 24, or not a number when
// the duration is not one). Computed in double precision; the day stops at
// 4294967295.
struct DisasterEnd {
    std::uint32_t day = 0;
    double hour = 0.0;
};
DisasterEnd EndOfDisaster(const DisasterEvent& event);
// Whether an event that started has ended at day `day`, hour `hour`: its end
// day is earlier, or it is that day and the end is not at or after the hour.
bool DisasterHasEnded(const DisasterEvent& event, std::uint32_t day, float hour);

class EventManager {
public:
    // A manager with everything zero, registered in the game context's
    // events slot. Counts "events.manager-construct".
    static std::unique_ptr<EventManager> Construct();
    // Clears the events slot and frees the manager (null allowed). Counts
    // "events.manager-destruct".
    static void Destruct(std::unique_ptr<EventManager> manager);

    // Adds an event to the end of the schedule. One that lies before an
    // event already held (a later day, or the same day and a later hour) is
    // sorted in after its equals instead, and the cursor and the running
    // indices at or after its place move up by one.
    void AddEvent(DisasterEvent event);

    // One tick at the world's day and hour: ends, starts, repeats.
    void Update();

    // Reads the section "EventManager" from `section` onto the schedule the
    // world script built. True when `error` stayed empty; otherwise it holds
    // the first failure, among them "EventManager.event_count: beyond the
    // schedule", "EventManager.next_event: beyond the schedule" and
    // "EventManager.current_events[]: beyond the schedule". The section is
    // read into a copy that replaces the manager only when it read cleanly:
    // after a failure the manager is exactly as it was.
    [[nodiscard]] bool Load(const nlohmann::json& section, std::string& error);
    // Reads the six saved fields: "next_event", "event_count",
    // "current_event_count", "current_events", "day_offset",
    // "current_day_offset" (missing keys read 0).
    void ReadSection(save::SectionReader& reader);
    // Reads the section into a manager made for the call, which is dropped
    // afterwards; no live manager or schedule is touched.
    [[nodiscard]] static bool ProbeSection(const nlohmann::json& section, std::string& error);

    // Installs the drivers of "events.manager-update" and
    // "events.manager-lifecycle-fixture"; true.
    static bool InstallTestDrivers();

    // The record, in its declared order; the schedule holds at least
    // event_count events, and every index below is below event_count.
    std::vector<DisasterEvent> events;
    std::vector<std::uint32_t> current_events;
    std::uint32_t next_event = 0;
    std::uint32_t event_count = 0;
    std::uint32_t current_event_count = 0;
    std::int32_t day_offset = 0;
    std::int32_t current_day_offset = 0;

    // The text the last beer notice showed; the dialog reads it until the next one.
    const std::string& BeerNotice() const { return beer_notice_; }

    // Only Construct makes managers; the drivers copy one.
    EventManager(const EventManager&) = default;
    EventManager& operator=(const EventManager&) = default;

private:
    EventManager() = default;
    struct Tick;
    void Start(std::uint32_t index, Tick& tick);
    void End(std::uint32_t index, Tick& tick);
    void TellBeer(const char* prefix, std::int32_t beer_type);
    // After a load: the beers of running shortages are out again and the
    // first event_count events move on by current_day_offset days.
    void ResumeAfterLoad();

    std::string beer_notice_;
};

// The save section "EventManager": the three counters, "current_events"
// (the running schedule indexes) and the two day offsets.
[[nodiscard]] bool WriteEventManagerSection(const EventManager& manager, nlohmann::ordered_json& target,
                                            std::string& error);
// The document check's reading: EventManager::ProbeSection.
[[nodiscard]] bool ReadEventManagerSection(const nlohmann::json& section, std::string& error);

}  // namespace tdm::world
