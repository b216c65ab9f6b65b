// The building's own records in a save document: its show slots, its
// thoughts and its queue, written from the live structures and rebuilt from
// the saved building record.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "building/Building.h"
#include "building/BuildingQueue.h"
#include "content/WorldParams.h"
#include "foundation/AsciiCase.h"
#include "foundation/TextConversion.h"
#include "save/JsonFloatCodec.h"
#include "save/SectionReader.h"

namespace tdm::building {

namespace {

using EventsPointer = std::unique_ptr<BuildingEvents, BuildingEventsDeleter>;

// The catalogue event of a key; -1 when the catalogue has none.
std::int32_t EventOfKey(const std::string& key) {
    const content::WorldParams* params = content::WorldParams::Get();
    if (params == nullptr) {
        return kNoEvent;
    }
    for (std::size_t i = 0; i < params->events.size() && static_cast<std::int32_t>(i) < params->event_count; ++i) {
        if (foundation::EqualsIgnoringAsciiCase(params->events[i].key, key)) {
            return static_cast<std::int32_t>(i);
        }
    }
    return kNoEvent;
}

nlohmann::ordered_json EventKey(std::int32_t event_id) {
    const content::WorldParams* params = content::WorldParams::Get();
    if (params == nullptr || event_id < 0 || event_id >= params->event_count ||
        static_cast<std::size_t>(event_id) >= params->events.size()) {
        return nullptr;
    }
    return params->events[static_cast<std::size_t>(event_id)].key;
}

nlohmann::ordered_json IdList(const std::deque<std::int32_t>& ids) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const std::int32_t id : ids) {
        list.push_back(id);
    }
    return list;
}

// The integer member of an object under its label; 0 when it is missing.
std::int32_t MemberInteger(save::SectionReader& reader, const nlohmann::json& object, const char* member,
                           const std::string& label) {
    const auto found = object.find(member);
    return found != object.end() && !found->is_null() ? reader.ReadInteger(label, *found) : 0;
}

float MemberFloat(save::SectionReader& reader, const nlohmann::json& object, const char* member,
                  const std::string& label) {
    const auto found = object.find(member);
    return reader.ReadFloat(label, found != object.end() ? &*found : nullptr);
}

void MemberIds(save::SectionReader& reader, const nlohmann::json& object, const char* member,
               const std::string& label, std::deque<std::int32_t>& ids) {
    const auto found = object.find(member);
    if (found == object.end() || found->is_null()) {
        return;
    }
    if (!found->is_array()) {
        reader.Fail(label + ": not a list");
        return;
    }
    for (const nlohmann::json& element : *found) {
        ids.push_back(reader.ReadInteger(label, element));
    }
}

const nlohmann::json* Member(const nlohmann::json& record, const char* name) {
    const auto found = record.find(name);
    return found != record.end() && !found->is_null() ? &*found : nullptr;
}

// Fresh show slots from the saved record; null with `error` set when it is bad.
EventsPointer ReadEvents(const nlohmann::json& record, std::string& error) {
    if (!record.is_object()) {
        error = "building.events: not an object";
        return nullptr;
    }
    BuildingEvents::SavedState saved;
    save::SectionReader reader = save::SectionReader::Open("building.events", nullptr, record, error);
    saved.building_id = reader.ReadIntOrState("owner");
    const std::int32_t active = reader.ReadIntOrState("active");
    if (error.empty() && (active < 0 || active > 255)) {
        reader.Fail("active: not a byte");
    }
    saved.running = active != 0;
    if (const nlohmann::json* slots = Member(record, "slots"); slots != nullptr && error.empty()) {
        if (!slots->is_array() || slots->size() != kShowSlots) {
            reader.Fail("slots: not a list of " + std::to_string(kShowSlots));
        }
        for (std::size_t i = 0; error.empty() && i < kShowSlots; ++i) {
            const nlohmann::json& element = (*slots)[i];
            if (!element.is_object()) {
                reader.Fail("slots: not an object");
                break;
            }
            BuildingEvents::SavedSlot& slot = saved.slots[i];
            if (const nlohmann::json* event = Member(element, "event"); event != nullptr) {
                slot.event_id = event->is_string() ? EventOfKey(event->get<std::string>()) : kNoEvent;
                if (slot.event_id == kNoEvent) {
                    reader.Fail("slots[].event: no catalog events entry " + event->dump());
                }
            }
            slot.performer_count = MemberInteger(reader, element, "actor_count", "slots[].actor_count");
            MemberIds(reader, element, "actors", "slots[].actors", slot.performers);
            slot.audience_count = MemberInteger(reader, element, "guest_count", "slots[].guest_count");
            MemberIds(reader, element, "guests", "slots[].guests", slot.audience);
            slot.start = MemberFloat(reader, element, "start", "slots[].start");
            slot.duration = MemberFloat(reader, element, "duration", "slots[].duration");
            slot.price = MemberFloat(reader, element, "price", "slots[].price");
        }
    }
    reader.Close();
    if (!error.empty()) {
        return nullptr;
    }
    EventsPointer fresh(new BuildingEvents());
    fresh->Init(0);
    if (!fresh->Restore(saved, &error)) {
        return nullptr;
    }
    return fresh;
}

// A fresh queue of the building loaded from the saved record with its tail
// and points; null with `error` set when the record is bad.
std::unique_ptr<BuildingQueue> ReadQueue(const Building& building, const nlohmann::json& record, std::string& error) {
    auto fresh = std::make_unique<BuildingQueue>(static_cast<std::uint32_t>(building.definition->max_queue),
                                                 building.serve_point.x, building.serve_point.y,
                                                 building.queue_direction.x, building.queue_direction.y, building.id);
    if (!fresh->Load(record, error) || !fresh->ApplySavedPlaces(record, error)) {
        return nullptr;
    }
    return fresh;
}

// The saved thoughts in their order; false with `error` set when the list is bad.
bool ReadThoughts(const nlohmann::json& list, std::vector<BuildingThought>& saved, std::string& error) {
    if (list.is_null()) {
        return true;
    }
    if (!list.is_array()) {
        error = "building.thoughts: not a list";
        return false;
    }
    const nlohmann::json holder = nlohmann::json::object();
    save::SectionReader reader = save::SectionReader::Open("building", nullptr, holder, error);
    for (const nlohmann::json& element : list) {
        const auto text = element.is_object() ? element.find("text") : element.end();
        if (!element.is_object() || (text != element.end() && !text->is_string())) {
            reader.Fail("thoughts: not an object with a text");
            break;
        }
        BuildingThought thought;
        thought.guest = MemberInteger(reader, element, "object", "thoughts[].object");
        if (text != element.end()) {
            thought.text = foundation::Utf8ToWide(text->get<std::string>());
        }
        if (thought.text.find(u'\0') != std::u16string::npos) {
            reader.Fail("thoughts: text with a terminator inside");
        }
        if (!error.empty()) {
            break;
        }
        saved.push_back(std::move(thought));
    }
    reader.Close();
    return error.empty();
}

}  // namespace

void Building::WriteSavedRecords(nlohmann::ordered_json& record) const {
    if (events != nullptr) {
        nlohmann::ordered_json saved = nlohmann::ordered_json::object();
        saved["owner"] = events->building_id;
        saved["active"] = events->running;
        saved["slots"] = nlohmann::ordered_json::array();
        for (const BuildingEvents::EventSlot& slot : events->slots) {
            nlohmann::ordered_json element = nlohmann::ordered_json::object();
            element["event"] = EventKey(slot.event_id);
            element["actor_count"] = slot.performer_count;
            element["actors"] = IdList(slot.performers);
            element["guest_count"] = slot.audience_count;
            element["guests"] = IdList(slot.audience);
            element["start"] = save::FloatToJsonValue(slot.start);
            element["duration"] = save::FloatToJsonValue(slot.duration);
            element["price"] = save::FloatToJsonValue(slot.price);
            saved["slots"].push_back(std::move(element));
        }
        record["events"] = std::move(saved);
    }
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const std::unique_ptr<BuildingThought>& thought : thoughts) {
        nlohmann::ordered_json element = nlohmann::ordered_json::object();
        element["object"] = thought->guest;
        element["text"] = foundation::WideToUtf8(thought->text);
        list.push_back(std::move(element));
    }
    record["thoughts"] = std::move(list);
    if (queue != nullptr) {
        record["queue"] = queue->Save();
    }
}

bool Building::RestoreSavedRecords(const nlohmann::json& record, std::string& error) {
    error.clear();
    if (!record.is_object()) {
        error = "building: not an object";
        return false;
    }
    // Everything is read before anything changes.
    EventsPointer fresh_events;
    if (const nlohmann::json* saved = Member(record, "events"); saved != nullptr) {
        fresh_events = ReadEvents(*saved, error);
        if (fresh_events == nullptr) {
            return false;
        }
    }
    std::vector<BuildingThought> saved_thoughts;
    const nlohmann::json* thought_list = Member(record, "thoughts");
    if (thought_list != nullptr && !ReadThoughts(*thought_list, saved_thoughts, error)) {
        return false;
    }
    std::unique_ptr<BuildingQueue> fresh_queue;
    if (const nlohmann::json* saved = Member(record, "queue"); saved != nullptr) {
        fresh_queue = ReadQueue(*this, *saved, error);
        if (fresh_queue == nullptr) {
            return false;
        }
    }
    if (fresh_events != nullptr) {
        events = std::move(fresh_events);
    }
    if (thought_list != nullptr) {
        ReplaceThoughts(saved_thoughts);
    }
    if (fresh_queue != nullptr) {
        queue = std::move(fresh_queue);
    }
    return true;
}

void Building::ReplaceThoughts(std::vector<BuildingThought>& saved) {
    thoughts.clear();
    for (BuildingThought& thought : saved) {
        thoughts.push_back(std::make_unique<BuildingThought>(std::move(thought)));
    }
}

bool Building::RestoreEvents(const nlohmann::json& record, std::string& error) {
    error.clear();
    EventsPointer fresh = ReadEvents(record, error);
    if (fresh == nullptr) {
        return false;
    }
    events = std::move(fresh);
    return true;
}

bool Building::RestoreQueue(const nlohmann::json& record, std::string& error) {
    error.clear();
    std::unique_ptr<BuildingQueue> fresh = ReadQueue(*this, record, error);
    if (fresh == nullptr) {
        return false;
    }
    queue = std::move(fresh);
    return true;
}

bool Building::RestoreThoughts(const nlohmann::json& list, std::string& error) {
    error.clear();
    std::vector<BuildingThought> saved;
    if (!ReadThoughts(list, saved, error)) {
        return false;
    }
    ReplaceThoughts(saved);
    return true;
}

}  // namespace tdm::building
