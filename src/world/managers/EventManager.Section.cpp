// The events manager's save section "EventManager": the cursor into the
// schedule, the running events and the day offsets.
#include <string>

#include "save/SectionReader.h"
#include "save/SectionWriter.h"
#include "world/managers/EventManager.h"

namespace tdm::world {

namespace {

constexpr const char* kRecord = "EventManager";

}  // namespace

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
