// The events manager's save section "EventManager": the cursor into the
// schedule, the running events and the day offsets; the world's load checks
// them against the schedule the world script built.
#include <algorithm>
#include <string>
#include <utility>

#include "foundation/Counter.h"

#include "save/SectionReader.h"
#include "save/SectionWriter.h"
#include "world/managers/EventManager.h"
#include "world/managers/ManagerCounters.h"

namespace tdm::world {

namespace {

constexpr const char* kRecord = "EventManager";

foundation::Counter g_load{counters::kEventsLoad};

}  // namespace

// Appends to current_events without clearing it, so the list must be empty beforehand: Load clears
// its copy and ProbeSection starts from a new manager. The unsigned fields are stored as signed
// numbers and cast back, so a next_event of -1 becomes 4294967295 and fails the range check in
// Load.
void EventManager::ReadSection(save::SectionReader& reader) {
    next_event = static_cast<std::uint32_t>(reader.ReadIntOrState("next_event"));
    event_count = static_cast<std::uint32_t>(reader.ReadIntOrState("event_count"));
    current_event_count = static_cast<std::uint32_t>(reader.ReadIntOrState("current_event_count"));
    reader.ReadList("current_events", reader.Find("current_events"), [&](const nlohmann::json& element) {
        current_events.push_back(static_cast<std::uint32_t>(reader.ReadInteger("current_events[]", element)));
    });
    day_offset = reader.ReadIntOrState("day_offset");
    current_day_offset = reader.ReadIntOrState("current_day_offset");
}

bool EventManager::Load(const nlohmann::json& section, std::string& error) {
    // Counts attempts, so a load that fails is counted too.
    g_load.Bump();
    // The copy brings the schedule along, which the section does not hold and the range checks
    // below need.
    EventManager loaded = *this;
    loaded.current_events.clear();
    const bool read = save::ReadSectionRecord(kRecord, nullptr, section, error, [&](save::SectionReader& reader) {
        loaded.ReadSection(reader);
        // A failure while reading is kept as the reported one; half-read values are not
        // range-checked.
        if (!error.empty()) return;
        // Every index used later must lie inside the schedule the world script built.
        if (loaded.event_count > loaded.events.size()) {
            // event_count is checked first because the other two checks measure against it: an
            // index below event_count is then also inside events.
            reader.Fail("event_count: beyond the schedule");
        } else if (loaded.next_event > loaded.event_count) {
            // next_event may equal event_count, which means that each event of the pass has
            // started.
            reader.Fail("next_event: beyond the schedule");
        } else if (!std::all_of(loaded.current_events.begin(), loaded.current_events.end(),
                                [&](std::uint32_t index) { return index < loaded.event_count; })) {
            reader.Fail("current_events[]: beyond the schedule");
        }
    });
    if (!read) return false;  // the manager stays as it was
    // The list's real length replaces the saved number, because Update lowers this count with each
    // entry it removes.
    loaded.current_event_count = static_cast<std::uint32_t>(loaded.current_events.size());
    // Runs after the checks because it indexes events unchecked and changes the shared beer table,
    // which a failed load must leave alone.
    loaded.ResumeAfterLoad();
    *this = std::move(loaded);
    return true;
}

// Tests whether the fields can be read, not their ranges: the scratch manager has an empty
// schedule to measure against.
bool EventManager::ProbeSection(const nlohmann::json& section, std::string& error) {
    EventManager scratch;
    return save::ReadSectionRecord(kRecord, nullptr, section, error,
                                   [&](save::SectionReader& reader) { scratch.ReadSection(reader); });
}

bool WriteEventManagerSection(const EventManager& manager, nlohmann::ordered_json& target, std::string& error) {
    return save::WriteSectionRecord(kRecord, nullptr, target, error, [&](save::SectionWriter& writer) {
        writer.WriteInt("next_event", static_cast<std::int32_t>(manager.next_event));
        writer.WriteInt("event_count", static_cast<std::int32_t>(manager.event_count));
        writer.WriteInt("current_event_count", static_cast<std::int32_t>(manager.current_event_count));
        // Set before the loop so that a manager without running events still writes an empty list.
        writer.Child("current_events") = nlohmann::ordered_json::array();
        for (const std::uint32_t index : manager.current_events) {
            writer.Child("current_events[]") = static_cast<std::int32_t>(index);
        }
        writer.WriteInt("day_offset", manager.day_offset);
        writer.WriteInt("current_day_offset", manager.current_day_offset);
    });
}

bool ReadEventManagerSection(const nlohmann::json& section, std::string& error) {
    return EventManager::ProbeSection(section, error);
}

}  // namespace tdm::world
