// The building's records in a save document: the building record, and its
// show slots, thoughts and queue, written from the live structures and
// rebuilt from the saved building record.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "building/Building.h"
#include "building/BuildingQueue.h"
#include "building/BuildingRecord.h"
#include "content/WorldParams.h"
#include "foundation/AsciiCase.h"
#include "foundation/FatalInvariant.h"
#include "foundation/TextConversion.h"
#include "object/Manager.h"
#include "object/ObjectRecordTable.h"
#include "object/ObjectRecords.h"
#include "object/ObjectStateReader.h"
#include "object/ObjectStateWriter.h"
#include "object/PropRecord.h"
#include "object/RecordFields.h"
#include "object/SpriteInstance.h"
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

// --- The building record ---------------------------------------------------


namespace {

using object::FieldRef;
using F = object::FieldForm;
using Writer = object::ObjectStateWriter;
using Reader = object::ObjectStateReader;

// Fixed lists of the building's live arrays, in both directions.
template <std::size_t N>
void WriteInts(const std::array<std::int32_t, N>& values, std::string_view label, Writer& writer) {
    writer.WriteIntArray(label, values.data(), N);
}
template <std::size_t N>
void ReadInts(std::array<std::int32_t, N>& values, std::string_view label, Reader& reader) {
    reader.ReadIntArray(label, values.data(), N);
}
template <std::size_t N>
void WriteFlags(const std::array<bool, N>& values, std::string_view label, Writer& writer) {
    std::array<std::uint8_t, N> bytes{};
    for (std::size_t i = 0; i < N; ++i) {
        bytes[i] = values[i] ? 1 : 0;
    }
    writer.WriteByteArray(label, bytes.data(), N);
}
template <std::size_t N>
void ReadFlags(std::array<bool, N>& values, std::string_view label, Reader& reader) {
    std::array<std::uint8_t, N> bytes{};
    for (std::size_t i = 0; i < N; ++i) {
        bytes[i] = values[i] ? 1 : 0;
    }
    reader.ReadByteArray(label, bytes.data(), N);
    for (std::size_t i = 0; i < N; ++i) {
        values[i] = bytes[i] != 0;
    }
}
template <std::size_t N>
void WriteFloats(const std::array<float, N>& values, std::string_view label, Writer& writer) {
    writer.WriteFloatArray(label, values.data(), N);
}
template <std::size_t N>
void ReadFloats(std::array<float, N>& values, std::string_view label, Reader& reader) {
    reader.ReadFloatArray(label, values.data(), N);
}

// One intensity of every commodity slot: 0 male, 1 female.
template <std::size_t Sex>
void WriteIntensities(const Building& b, std::string_view label, Writer& writer) {
    std::array<float, kCommoditySlots> values{};
    for (std::size_t i = 0; i < kCommoditySlots; ++i) {
        values[i] = b.commodity_intensity[i][Sex];
    }
    WriteFloats(values, label, writer);
}
template <std::size_t Sex>
void ReadIntensities(Building& b, std::string_view label, Reader& reader) {
    std::array<float, kCommoditySlots> values{};
    ReadFloats(values, label, reader);
    for (std::size_t i = 0; i < kCommoditySlots; ++i) {
        b.commodity_intensity[i][Sex] = values[i];
    }
}

void WriteRect4(const std::array<std::int32_t, 4>& r, std::string_view label, Writer& writer) {
    writer.WriteRect(label, {r[0], r[1], r[2], r[3]});
}
void ReadRect4(std::array<std::int32_t, 4>& r, std::string_view label, Reader& reader) {
    const object::SavedRect rect = reader.ReadRect(label);
    r = {rect.left, rect.top, rect.right, rect.bottom};
}

// The sprite records: the definition's animation sprites, then the
// construction sprite when the building has one.
void WriteSprites(const Building& b, std::string_view label, Writer& writer) {
    const std::size_t count = static_cast<std::size_t>(std::max(b.definition->animation_count, 0));
    for (std::size_t i = 0; i < count && i < b.animation_sprites.size(); ++i) {
        nlohmann::ordered_json& node = writer.Child(label);
        if (b.animation_sprites[i] != nullptr) {
            object::WriteSprite(*b.animation_sprites[i], node, writer);
        } else {
            node = nlohmann::ordered_json::object();
        }
    }
    if (b.construction_sprite != nullptr) {
        object::WriteSprite(*b.construction_sprite, writer.Child(label), writer);
    }
}
void ReadSprites(Building& b, std::string_view label, Reader& reader) {
    const std::size_t count = static_cast<std::size_t>(std::max(b.definition->animation_count, 0));
    for (std::size_t i = 0; i < count && i < b.animation_sprites.size(); ++i) {
        const nlohmann::json* value = reader.Find(label);
        if (b.animation_sprites[i] != nullptr) {
            object::ReadSprite(*b.animation_sprites[i], value, reader);
        }
    }
    if (b.construction_sprite != nullptr) {
        object::ReadSprite(*b.construction_sprite, reader.Find(label), reader);
    }
}

void WriteConstructionFlags(const Building& b, std::string_view, Writer& writer) {
    const auto& context = writer.Context();
    writer.Child("building.under_construction") = context.is_under_construction && context.is_under_construction(b.id);
    writer.Child("building.under_demolition") = context.is_under_demolition && context.is_under_demolition(b.id);
}
void ReadConstructionFlags(Building& b, std::string_view, Reader& reader) {
    const std::uint8_t building = reader.ReadByte("building.under_construction");
    const std::uint8_t demolition = reader.ReadByte("building.under_demolition");
    if (building == 0 && demolition == 0 && !b.burn_limbo) {
        b.burn = true;
    }
}

// The event slots, thoughts and queue, through the building's own code.
void WriteSubRecords(const Building& b, std::string_view label, Writer& writer) {
    b.WriteSavedRecords(writer.Child(label));
}
void ReadSubRecords(Building& b, std::string_view label, Reader& reader) {
    const nlohmann::json* record = reader.Find(label);
    if (reader.Failed() || record == nullptr || !record->is_object()) {
        return;
    }
    std::string error;
    if (!b.RestoreSavedRecords(*record, error)) {
        const std::size_t colon = error.find(": ");
        reader.Fail(error.substr(0, colon), colon != std::string::npos ? error.substr(colon + 2) : std::string());
    }
}

// The custom rows of a live array or rectangle member.
template <auto Member>
void WriteIntsOf(const Building& b, std::string_view l, Writer& w) { WriteInts(b.*Member, l, w); }
template <auto Member>
void ReadIntsOf(Building& b, std::string_view l, Reader& r) { ReadInts(b.*Member, l, r); }
template <auto Member>
void WriteFlagsOf(const Building& b, std::string_view l, Writer& w) { WriteFlags(b.*Member, l, w); }
template <auto Member>
void ReadFlagsOf(Building& b, std::string_view l, Reader& r) { ReadFlags(b.*Member, l, r); }
template <auto Member>
void WriteFloatsOf(const Building& b, std::string_view l, Writer& w) { WriteFloats(b.*Member, l, w); }
template <auto Member>
void ReadFloatsOf(Building& b, std::string_view l, Reader& r) { ReadFloats(b.*Member, l, r); }
template <auto Member>
void WriteRectOf(const Building& b, std::string_view l, Writer& w) { WriteRect4(b.*Member, l, w); }
template <auto Member>
void ReadRectOf(Building& b, std::string_view l, Reader& r) { ReadRect4(b.*Member, l, r); }

using Row = object::RecordField<Building>;

// In written order; the construction flags' row writes both flags, the
// sub-records' row (label "building") the event slots, thoughts and queue.
constexpr std::array<Row, 92> kBuildingFields = {{
    {"building.staff", F::kCustom, nullptr, &WriteIntsOf<&Building::staff>, &ReadIntsOf<&Building::staff>},
    {"building.male_staff", F::kInt, [](Building& b) { return FieldRef(b.male_staff); }},
    {"building.female_staff", F::kInt, [](Building& b) { return FieldRef(b.female_staff); }},
    {"building.non_serve_staff", F::kCustom, nullptr, &WriteIntsOf<&Building::non_serve_staff>, &ReadIntsOf<&Building::non_serve_staff>},
    {"building.non_serve_staff_count", F::kInt, [](Building& b) { return FieldRef(b.non_serve_staff_count); }},
    {"building.staff_busy", F::kCustom, nullptr, &WriteFlagsOf<&Building::staff_busy>, &ReadFlagsOf<&Building::staff_busy>},
    {"building.burn", F::kBool, [](Building& b) { return FieldRef(b.burn); }},
    {"building.entrance", F::kBool, [](Building& b) { return FieldRef(b.entrance); }},
    {"building.queue_point.x", F::kFloat, [](Building& b) { return FieldRef(b.queue_point.x); }},
    {"building.queue_point.y", F::kFloat, [](Building& b) { return FieldRef(b.queue_point.y); }},
    {"building.queue_point.z", F::kFloat, [](Building& b) { return FieldRef(b.queue_point.z); }},
    {"building.serve_point.x", F::kFloat, [](Building& b) { return FieldRef(b.serve_point.x); }},
    {"building.serve_point.y", F::kFloat, [](Building& b) { return FieldRef(b.serve_point.y); }},
    {"building.serve_point.z", F::kFloat, [](Building& b) { return FieldRef(b.serve_point.z); }},
    {"building.entrance_point.x", F::kFloat, [](Building& b) { return FieldRef(b.entrance_point.x); }},
    {"building.entrance_point.y", F::kFloat, [](Building& b) { return FieldRef(b.entrance_point.y); }},
    {"building.entrance_point.z", F::kFloat, [](Building& b) { return FieldRef(b.entrance_point.z); }},
    {"building.queue_direction.x", F::kFloat, [](Building& b) { return FieldRef(b.queue_direction.x); }},
    {"building.queue_direction.y", F::kFloat, [](Building& b) { return FieldRef(b.queue_direction.y); }},
    {"building.queue_direction.z", F::kFloat, [](Building& b) { return FieldRef(b.queue_direction.z); }},
    {"building.top_world_pos.x", F::kFloat, [](Building& b) { return FieldRef(b.top_world_pos.x); }},
    {"building.top_world_pos.y", F::kFloat, [](Building& b) { return FieldRef(b.top_world_pos.y); }},
    {"building.top_world_pos.z", F::kFloat, [](Building& b) { return FieldRef(b.top_world_pos.z); }},
    {"building.placed", F::kFloat, [](Building& b) { return FieldRef(b.placed); }},
    {"building.lilos", F::kInt, [](Building& b) { return FieldRef(b.lilos); }},
    {"building.boards", F::kInt, [](Building& b) { return FieldRef(b.boards); }},
    {"building.snorkels", F::kInt, [](Building& b) { return FieldRef(b.snorkels); }},
    {"building.current_capacity", F::kInt, [](Building& b) { return FieldRef(b.current_capacity); }},
    {"building.vehicle_count", F::kInt, [](Building& b) { return FieldRef(b.vehicle_count); }},
    {"building.vehicles", F::kCustom, nullptr, &WriteIntsOf<&Building::vehicles>, &ReadIntsOf<&Building::vehicles>},
    {"building.vehicle_in_use", F::kCustom, nullptr, &WriteFlagsOf<&Building::vehicle_in_use>, &ReadFlagsOf<&Building::vehicle_in_use>},
    {"building.last_message_time", F::kFloat, [](Building& b) { return FieldRef(b.last_message_time); }},
    {"building.lights_on", F::kFloat, [](Building& b) { return FieldRef(b.lights_on); }},
    {"building.lights_off", F::kFloat, [](Building& b) { return FieldRef(b.lights_off); }},
    {"building.has_ball", F::kBool, [](Building& b) { return FieldRef(b.has_ball); }},
    {"building.ball_position.x", F::kFloat, [](Building& b) { return FieldRef(b.ball_position.x); }},
    {"building.ball_position.y", F::kFloat, [](Building& b) { return FieldRef(b.ball_position.y); }},
    {"building.ball_position.z", F::kFloat, [](Building& b) { return FieldRef(b.ball_position.z); }},
    {"building.open_status", F::kUnsigned, [](Building& b) { return FieldRef(b.open_status); }},
    {"building.guests", F::kInt, [](Building& b) { return FieldRef(b.guests); }},
    {"building.satisfaction", F::kFloat, [](Building& b) { return FieldRef(b.satisfaction); }},
    {"building.commodity_intensity_male", F::kCustom, nullptr, &WriteIntensities<0>, &ReadIntensities<0>},
    {"building.commodity_intensity_female", F::kCustom, nullptr, &WriteIntensities<1>, &ReadIntensities<1>},
    {"building.commodity_price", F::kCustom, nullptr, &WriteFloatsOf<&Building::commodity_price>, &ReadFloatsOf<&Building::commodity_price>},
    {"building.commodity_price_factor", F::kCustom, nullptr, &WriteFloatsOf<&Building::commodity_price_factor>, &ReadFloatsOf<&Building::commodity_price_factor>},
    {"building.commodity_cost", F::kCustom, nullptr, &WriteFloatsOf<&Building::commodity_cost>, &ReadFloatsOf<&Building::commodity_cost>},
    {"building.beer_strength", F::kFloat, [](Building& b) { return FieldRef(b.beer_strength); }},
    {"building.beer", F::kInt, [](Building& b) { return FieldRef(b.beer); }},
    {"building.income_today", F::kFloat, [](Building& b) { return FieldRef(b.income_today); }},
    {"building.cost_today", F::kFloat, [](Building& b) { return FieldRef(b.cost_today); }},
    {"building.profit_today", F::kFloat, [](Building& b) { return FieldRef(b.profit_today); }},
    {"building.average_profit", F::kFloat, [](Building& b) { return FieldRef(b.average_profit); }},
    {"building.age", F::kInt, [](Building& b) { return FieldRef(b.age); }},
    {"building.profit_history", F::kCustom, nullptr, &WriteFloatsOf<&Building::profit_history>, &ReadFloatsOf<&Building::profit_history>},
    {"building.last_fault_day_time", F::kFloat, [](Building& b) { return FieldRef(b.last_fault_day_time); }},
    {"building.last_fault_day", F::kInt, [](Building& b) { return FieldRef(b.last_fault_day); }},
    {"building.faults", F::kInt, [](Building& b) { return FieldRef(b.faults); }},
    {"building.user_repair_interval", F::kInt, [](Building& b) { return FieldRef(b.user_repair_interval); }},
    {"building.repair_interval", F::kInt, [](Building& b) { return FieldRef(b.repair_interval); }},
    {"building.repair_state", F::kUnsigned, [](Building& b) { return FieldRef(b.repair_state); }},
    {"building.was_broken", F::kBool, [](Building& b) { return FieldRef(b.was_broken); }},
    {"building.last_repair_call", F::kInt, [](Building& b) { return FieldRef(b.last_repair_call); }},
    {"building.last_repair_day_time", F::kFloat, [](Building& b) { return FieldRef(b.last_repair_day_time); }},
    {"building.last_repair_day", F::kInt, [](Building& b) { return FieldRef(b.last_repair_day); }},
    {"building.visits_today", F::kInt, [](Building& b) { return FieldRef(b.visits_today); }},
    {"building.visits_since_cleaned", F::kInt, [](Building& b) { return FieldRef(b.visits_since_cleaned); }},
    {"building.last_fail_time", F::kInt, [](Building& b) { return FieldRef(b.last_fail_time); }},
    {"building.power_consumption", F::kUnsigned, [](Building& b) { return FieldRef(b.power_consumption); }},
    {"building.cleaned_today", F::kInt, [](Building& b) { return FieldRef(b.cleaned_today); }},
    {"building.closed_for_power", F::kBool, [](Building& b) { return FieldRef(b.closed_for_power); }},
    {"building.user_closed", F::kBool, [](Building& b) { return FieldRef(b.user_closed); }},
    {"building.called_for_inspection", F::kBool, [](Building& b) { return FieldRef(b.called_for_inspection); }},
    {"building.called_for_repair", F::kBool, [](Building& b) { return FieldRef(b.called_for_repair); }},
    {"building.built_by_user", F::kBool, [](Building& b) { return FieldRef(b.built_by_user); }},
    {"building.table_count", F::kUnsigned, [](Building& b) { return FieldRef(b.table_count); }},
    {"building.tables", F::kCustom, nullptr, &WriteIntsOf<&Building::tables>, &ReadIntsOf<&Building::tables>},
    {"building.burn_limbo", F::kBool, [](Building& b) { return FieldRef(b.burn_limbo); }},
    {"building.screen_extents", F::kCustom, nullptr, &WriteRectOf<&Building::screen_extents>, &ReadRectOf<&Building::screen_extents>},
    {"building.screen_rect", F::kCustom, nullptr, &WriteRectOf<&Building::screen_rect>, &ReadRectOf<&Building::screen_rect>},
    {"building.time_in_limbo", F::kFloat, [](Building& b) { return FieldRef(b.time_in_limbo); }},
    {"building.shadow_offset", F::kUnsigned, [](Building& b) { return FieldRef(b.shadow_offset); }},
    {"building.pick_offset", F::kUnsigned, [](Building& b) { return FieldRef(b.pick_offset); }},
    {"building.light_map_offset", F::kUnsigned, [](Building& b) { return FieldRef(b.light_map_offset); }},
    {"building.sound_playing", F::kBool, [](Building& b) { return FieldRef(b.sound_playing); }},
    {"building.sound_id", F::kUnsigned, [](Building& b) { return FieldRef(b.sound_id); }},
    {"building.sprites[]", F::kCustom, nullptr, &WriteSprites, &ReadSprites},
    {"building.under_construction", F::kCustom, nullptr, &WriteConstructionFlags, &ReadConstructionFlags},
    {"building", F::kCustom, nullptr, &WriteSubRecords, &ReadSubRecords},
    {"building.lounger_count", F::kUnsigned, [](Building& b) { return FieldRef(b.lounger_count); }},
    {"building.loungers", F::kCustom, nullptr, &WriteIntsOf<&Building::loungers>, &ReadIntsOf<&Building::loungers>},
    {"building.influence_area", F::kInt, [](Building& b) { return FieldRef(b.influence_area); }},
    {"building.anim_time", F::kFloat, [](Building& b) { return FieldRef(b.anim_time); }},
}};

// The building of a class-2 object; the object manager makes only buildings for it.
template <typename Object>
auto& BuildingOf(Object& object) {
    auto* building = AsBuilding(&object);
    if (building == nullptr) {
        foundation::FatalInvariant("building.building-record", "a class-2 object that is not a building");
    }
    return *building;
}

void WriteEntry(const object::Base& object, Writer& writer) {
    const Building& building = BuildingOf(object);
    WriteBuildingState(building, writer);
    object::WriteStaticAndBase(building, writer);
}

void ReadEntry(object::Base& object, Reader& reader) {
    Building& building = BuildingOf(object);
    ReadBuildingState(building, reader);
    object::ReadStaticAndBase(building, reader);
}

}  // namespace

void WriteBuildingState(const Building& building, Writer& writer) {
    // Each growth of the record's member list is an allocation and a move of every member.
    nlohmann::ordered_json& record = writer.Child("building");
    if (record.is_null()) {
        record = nlohmann::ordered_json::object();
        record.get_ref<nlohmann::ordered_json::object_t&>().reserve(kBuildingFields.size() + 4);
    }
    object::WriteFields<Building>(kBuildingFields, building, writer);
}

void ReadBuildingState(Building& building, Reader& reader) {
    object::ReadFields<Building>(kBuildingFields, building, reader);
}

void InstallBuildingRecordRow() {
    object::SetObjectRecordRow(object::kBuildingClass, {&WriteEntry, &ReadEntry, nullptr});
}

}  // namespace tdm::building
