// The building's records in a save document: the building record with its
// event slots, thoughts and queue, and the rebuilding of those three from
// what the record's readers hand to the load callbacks.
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
#include "building/BuildingTransferRecords.h"
#include "content/WorldParams.h"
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

namespace tdm::building {

namespace {

using Writer = object::ObjectStateWriter;
using Reader = object::ObjectStateReader;

// Copies the ids in their own order into a JSON array. The value starts as array(), so an empty
// list is written as [] and not as null. Ids can be any container with size() whose elements
// convert to std::int32_t.
template <typename Ids>
nlohmann::ordered_json IdList(const Ids& ids) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // The JSON value has no reserve of its own, so the room is made in the vector beneath it.
    // get_ref throws when the value is not an array, so this has to come after the assignment
    // above.
    list.get_ref<nlohmann::ordered_json::array_t&>().reserve(ids.size());
    for (const std::int32_t id : ids) {
        list.push_back(id);
    }
    return list;
}

// The labels of one slot's members, built once per record.
struct SlotLabels {
    // For the record "building.events", element becomes "building.events.slots[]." and event
    // becomes "building.events.slots[].event". The brackets hold no index, so one set of strings
    // serves for all the slots of a record.
    explicit SlotLabels(std::string_view record)
        : element(std::string(record) + ".slots[]."),
          event(element + "event"),
          actor_count(element + "actor_count"),
          actors(element + "actors"),
          guest_count(element + "guest_count"),
          guests(element + "guests"),
          start(element + "start"),
          duration(element + "duration"),
          price(element + "price") {}
    // Has to stay the first member: members are initialised in the order of their declaration, and
    // the eight labels below are built from this one. Declared after them, it would be read before
    // it was constructed.
    std::string element;
    std::string event;
    std::string actor_count;
    std::string actors;
    std::string guest_count;
    std::string guests;
    std::string start;
    std::string duration;
    std::string price;
};

// Joins a record's label and a member's name with a dot: "building.queue" and "owner" give
// "building.queue.owner". The extra 1 in the reserve is for that dot. The result owns its text, so
// it can be passed as a temporary or kept in a local when a label is needed twice.
std::string Member(std::string_view record, std::string_view member) {
    std::string label;
    label.reserve(record.size() + member.size() + 1);
    label.append(record).append(".").append(member);
    return label;
}

// Treats a member that is missing and one that is written as JSON null alike. A caller has to test
// this before it asks the value for its type, since the pointer may be null.
bool Absent(const nlohmann::json* value) { return value == nullptr || value->is_null(); }

}  // namespace

// Writes no member at all for a building without events. ReadBuildingEvents takes the missing
// record as a reason to leave the loaded building's events alone, so an empty object here would
// mean something else.
void WriteBuildingEvents(Writer& writer, std::string_view label, const Building& building) {
    if (building.events == nullptr) {
        return;
    }
    const BuildingEvents& events = *building.events;
    writer.WriteInt(Member(label, "owner"), events.building_id);
    writer.WriteBool(Member(label, "active"), events.running ? 1 : 0);
    // Sets the list up before its elements are written, so that the record holds a list of slots
    // and not a missing member even if the loop adds nothing.
    writer.Child(Member(label, "slots")) = nlohmann::ordered_json::array();
    const SlotLabels labels(label);
    for (const BuildingEvents::EventSlot& slot : events.slots) {
        // Written as a reference into the "events" catalog through the context's event_key, not as
        // the bare number. ReadBuildingEvents turns it back through event_index, so the two
        // context members have to agree on the catalog.
        writer.WriteCatalogRef(labels.event, slot.event_id, "events", writer.Context().event_key);
        // The count is stored beside the list and not derived from it, so the two can differ and
        // both are carried over. The cast decides how a negative count looks in the document: -1
        // becomes 4294967295.
        writer.WriteUnsigned(labels.actor_count, static_cast<std::uint32_t>(slot.performer_count));
        writer.Child(labels.actors) = IdList(slot.performers);
        writer.WriteUnsigned(labels.guest_count, static_cast<std::uint32_t>(slot.audience_count));
        writer.Child(labels.guests) = IdList(slot.audience);
        writer.WriteFloat(labels.start, slot.start);
        writer.WriteFloat(labels.duration, slot.duration);
        writer.WriteFloat(labels.price, slot.price);
    }
}

// Writes the list even when the building has no thoughts. The reference from Child is held through
// the loop, which is sound because the loop adds to this list alone; a further Child call in
// between could move the ordered object's members and leave the reference dangling.
void WriteBuildingThoughts(Writer& writer, std::string_view label, const Building& building) {
    nlohmann::ordered_json& list = writer.Child(label);
    list = nlohmann::ordered_json::array();
    list.get_ref<nlohmann::ordered_json::array_t&>().reserve(building.thoughts.size());
    for (const std::unique_ptr<BuildingThought>& thought : building.thoughts) {
        // Built from c_str(), the view ends at the first terminator, so a text of "ab", a
        // terminator and "cd" is written as "ab". ReadBuildingThoughts refuses a text with a
        // terminator inside, so writing the whole string could make a document that does not load.
        const std::u16string_view text(thought->text.c_str());  // up to its terminator
        nlohmann::ordered_json element = nlohmann::ordered_json::object();
        element["object"] = thought->guest;
        element["text"] = foundation::WideToUtf8(std::u16string(text));
        list.push_back(std::move(element));
    }
}

// Leaves the record out for a building without a queue, which ReadBuildingQueue answers by keeping
// the queue that construction made.
void WriteBuildingQueue(Writer& writer, std::string_view label, const Building& building) {
    if (building.queue == nullptr) {
        return;
    }
    const BuildingQueue& queue = *building.queue;
    writer.WriteInt(Member(label, "owner"), queue.owner());
    writer.WriteUnsigned(Member(label, "max_length"), queue.max_length());
    writer.Child(Member(label, "serve_point")) = object::MakePoint2(queue.serve_point().x, queue.serve_point().y);
    writer.Child(Member(label, "direction")) = object::MakePoint2(queue.direction().x, queue.direction().y);
    // Guests and commodities are parallel lists: entry i of one belongs to entry i of the other.
    // Both have to be written in queue order and at the same length, or ReadBuildingQueue refuses
    // the record.
    writer.Child(Member(label, "guests")) = IdList(queue.guests());
    writer.Child(Member(label, "commodities")) = IdList(queue.commodities());
    // ReadBuildingQueue takes neither the tail nor the points below from the record. A change to
    // how they are written therefore does not alter the queue that a load rebuilds.
    writer.Child(Member(label, "tail")) = object::MakePoint2(queue.tail().x, queue.tail().y);
    // A count of zero leaves the member out instead of writing an empty list. Otherwise the points
    // go out in index order, from 0 to count - 1.
    if (const std::uint32_t count = QueuePointCount(queue); count > 0) {
        nlohmann::ordered_json points = nlohmann::ordered_json::array();
        for (std::uint32_t i = 0; i < count; ++i) {
            points.push_back(object::MakePoint2(queue.points()[i].x, queue.points()[i].y));
        }
        writer.Child(Member(label, "points")) = std::move(points);
    }
}

// Gathers the whole record into a plain structure first and hands it to the
// restore_building_events callback at the end, so a failure on the way leaves the building's
// events as they were. Building::RestoreEvents takes the same structure and makes the live object
// from it.
void ReadBuildingEvents(Reader& reader, std::string_view label, Building& building) {
    const nlohmann::json* record = reader.Find(label);
    if (Absent(record)) {
        return;  // the building keeps what its construction gave it
    }
    if (!record->is_object()) {
        reader.Fail(label, "not an object");
        return;
    }
    world_save::BuildingEventsJson saved;
    const std::string owner = Member(label, "owner");
    saved.owner = reader.ReadInteger(owner, reader.Find(owner));
    saved.active = reader.ReadByte(Member(label, "active"));
    const std::string slots_label = Member(label, "slots");
    // The list is checked against kShowSlots before its contents are read, because the loop below
    // runs over the fixed slots of the saved structure and not over the elements of the JSON list.
    const nlohmann::json* slots = reader.FixedList(slots_label, kShowSlots);
    if (reader.Failed()) {
        return;
    }
    // A null list that is no failure skips the slots. They then reach the callback with the values
    // that BuildingEventsJson gives them, while owner and active come from the record.
    if (slots != nullptr) {
        // The elements are checked in a pass of their own, so that a list with one bad element is
        // refused before a single slot is read.
        for (const nlohmann::json& element : *slots) {
            if (!element.is_object()) {
                reader.Fail(slots_label, "not an object");
                return;
            }
        }
        const SlotLabels labels(label);
        // The labels are the same for each slot, so nothing here names an index: slots and list
        // elements are paired by the order of the calls. Reading a label twice for one slot, or
        // skipping it for another, would upset that pairing.
        for (world_save::BuildingEventSlotJson& slot : saved.slots) {
            slot.event = reader.ReadCatalogRef(labels.event, reader.Find(labels.event), "events",
                                               reader.Context().event_index);
            slot.actor_count = reader.ReadInteger(labels.actor_count, reader.Find(labels.actor_count));
            reader.ReadIntVector(labels.actors, slot.actors);
            slot.guest_count = reader.ReadInteger(labels.guest_count, reader.Find(labels.guest_count));
            reader.ReadIntVector(labels.guests, slot.guests);
            slot.start = reader.ReadFloat(labels.start);
            slot.duration = reader.ReadFloat(labels.duration);
            slot.price = reader.ReadFloat(labels.price);
        }
    }
    // Failures are noted on the reader and do not interrupt the reads above, so this one test
    // covers them all. It has to stay the last step before the callback.
    if (!reader.Failed()) {
        reader.Callbacks().restore_building_events(building, saved);
    }
}

// Unlike the events and queue readers, this one goes on when the record is missing or null: the
// callback then gets an empty list. Passed on to Building::RestoreThoughts, that clears the
// thoughts the building has.
void ReadBuildingThoughts(Reader& reader, std::string_view label, Building& building) {
    std::vector<world_save::BuildingThoughtJson> saved;
    const nlohmann::json* list = reader.Find(label);
    if (!Absent(list)) {
        if (!list->is_array()) {
            reader.Fail(label, "not a list");
            return;
        }
        // Names the member in messages. The value itself is looked up in the element below, not
        // through the reader, so the label is the same for each thought.
        const std::string object_label = std::string(label) + "[].object";
        saved.reserve(list->size());
        for (const nlohmann::json& element : *list) {
            // An element that is not an object has no members to look up, so end() stands in for
            // the result. The test on the next line asks is_object() first and refuses such an
            // element before the iterator is used.
            const auto text = element.is_object() ? element.find("text") : element.end();
            if (!element.is_object() || (text != element.end() && !text->is_string())) {
                reader.Fail(label, "not an object with a text");
                return;
            }
            world_save::BuildingThoughtJson thought;
            const auto object = element.find("object");
            // A missing member is passed on as a null pointer, so the reader's own rule for absent
            // integers applies here too.
            thought.object = reader.ReadInteger(object_label, object != element.end() ? &*object : nullptr);
            // A missing text is allowed and leaves the string empty; a text that is there but is
            // not a string was refused above.
            if (text != element.end()) {
                thought.text = foundation::Utf8ToWide(text->get_ref<const std::string&>());
            }
            if (thought.text.find(u'\0') != std::u16string::npos) {
                reader.Fail(label, "text with a terminator inside");
                return;
            }
            saved.push_back(std::move(thought));
        }
    }
    // ReadInteger may have noted a failure for an object id inside the loop without ending it. The
    // list is handed over whole or not at all.
    if (!reader.Failed()) {
        reader.Callbacks().restore_building_thoughts(building, saved);
    }
}

// Collects the record, checks the lists against each other and the limit, and then calls
// restore_building_queue. As with the events, the building's queue is not touched on the way.
void ReadBuildingQueue(Reader& reader, std::string_view label, Building& building) {
    const nlohmann::json* record = reader.Find(label);
    if (Absent(record)) {
        return;  // the building keeps what its construction gave it
    }
    if (!record->is_object()) {
        reader.Fail(label, "not an object");
        return;
    }
    world_save::BuildingQueueJson saved;
    const std::string owner = Member(label, "owner");
    const std::string max_length = Member(label, "max_length");
    saved.owner = reader.ReadInteger(owner, reader.Find(owner));
    saved.max_length = reader.ReadInteger(max_length, reader.Find(max_length));
    // Points are written as one object with x and y, while the reader takes each coordinate by its
    // own path, such as "building.queue.serve_point.x". The short name passed first does not take
    // part in the lookup.
    saved.serve_x = reader.ReadFloat("serve_point", reader.Find(Member(label, "serve_point.x")));
    saved.serve_y = reader.ReadFloat("serve_point", reader.Find(Member(label, "serve_point.y")));
    saved.direction_x = reader.ReadFloat("direction", reader.Find(Member(label, "direction.x")));
    saved.direction_y = reader.ReadFloat("direction", reader.Find(Member(label, "direction.y")));
    reader.ReadIntVector(Member(label, "guests"), saved.guests);
    reader.ReadIntVector(Member(label, "commodities"), saved.commodities);
    // The queue indexes its guests and commodities together: lists of two
    // lengths, or more guests than the limit, are refused here, before a
    // load could act on them.
    const auto limit = static_cast<std::uint32_t>(saved.max_length);
    // For example, 3 guests with 2 commodities are refused, and so are 3 guests with 3 commodities
    // when max_length is 2. Exactly as many guests as the limit are accepted, as is an empty queue
    // with a limit of 0.
    if (saved.guests.size() != saved.commodities.size() || saved.guests.size() > limit) {
        reader.Fail(label, std::to_string(saved.guests.size()) + " guests, " + std::to_string(saved.commodities.size()) +
                               " commodities for max_length " + std::to_string(limit));
    }
    if (!reader.Failed()) {
        reader.Callbacks().restore_building_queue(building, saved);
    }
}

// Builds a new BuildingEvents beside the old one and swaps it in once Restore has accepted the
// state. On false the building still has its former events. Pointers to the former object dangle
// after a true result, since the assignment destroys it.
bool Building::RestoreEvents(const world_save::BuildingEventsJson& saved, std::string* error) {
    BuildingEvents::SavedState state;
    state.building_id = saved.owner;
    state.running = saved.active != 0;
    // Slots are copied by position, so slot i of the record becomes slot i of the live events.
    // Both arrays have to hold at least kShowSlots entries.
    for (std::size_t i = 0; i < kShowSlots; ++i) {
        const world_save::BuildingEventSlotJson& from = saved.slots[i];
        BuildingEvents::SavedSlot& to = state.slots[i];
        to.event_id = from.event;
        to.performer_count = from.actor_count;
        // assign replaces what the target holds and takes its length from the list, not from the
        // count copied above; judging whether the two fit is left to Restore.
        to.performers.assign(from.actors.begin(), from.actors.end());
        to.audience_count = from.guest_count;
        to.audience.assign(from.guests.begin(), from.guests.end());
        to.start = from.start;
        to.duration = from.duration;
        to.price = from.price;
    }
    // The type carries its own deleter, which std::make_unique cannot supply, so the object is
    // created with new and owned at once. An early return below then frees it through
    // BuildingEventsDeleter.
    std::unique_ptr<BuildingEvents, BuildingEventsDeleter> fresh(new BuildingEvents());
    fresh->Init(0);
    if (!fresh->Restore(state, error)) {
        return false;
    }
    // The last step on purpose: nothing after it can fail, so the building never holds
    // half-restored events.
    events = std::move(fresh);
    return true;
}

// Follows the same pattern as RestoreEvents: the new queue replaces the old one after Load has
// accepted the record, and on false the old queue stays. The building needs its definition by now,
// since the limit is read through that pointer without a test.
bool Building::RestoreQueue(const world_save::BuildingQueueJson& saved, std::string& error) {
    // The queue starts from the building's current serve_point, queue_direction and id, and Load
    // then applies the record. The rows for those two points stand before building.queue in the
    // field table, so reading in table order has them loaded by the time of that row.
    auto fresh = std::make_unique<BuildingQueue>(static_cast<std::uint32_t>(definition->max_queue), serve_point.x,
                                                 serve_point.y, queue_direction.x, queue_direction.y, id);
    if (!fresh->Load(saved, error)) {
        return false;
    }
    queue = std::move(fresh);
    return true;
}

// Replaces the whole list and keeps the saved order. There is no result to test, as the texts and
// the list's shape were checked by ReadBuildingThoughts. An empty list leaves the building without
// thoughts.
void Building::RestoreThoughts(const std::vector<world_save::BuildingThoughtJson>& saved) {
    thoughts.clear();
    for (const world_save::BuildingThoughtJson& from : saved) {
        auto thought = std::make_unique<BuildingThought>();
        thought->text = from.text;
        thought->guest = from.object;
        thoughts.push_back(std::move(thought));
    }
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
    // N comes from the member's type, so the length in the document follows the array's
    // declaration. Changing the size of such an array changes the saved format with it.
    writer.WriteIntArray(label, values.data(), N);
}
template <std::size_t N>
void ReadInts(std::array<std::int32_t, N>& values, std::string_view label, Reader& reader) {
    reader.ReadIntArray(label, values.data(), N);
}
// Flags go through a byte array because the writer takes bytes while the member holds bool. True
// becomes 1 and false 0, so {true, false, true} is written as 1, 0, 1.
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
        // The bytes start from the live flags, so entries that ReadByteArray leaves alone come
        // back with the value they had. Starting from zeros would clear them.
        bytes[i] = values[i] ? 1 : 0;
    }
    reader.ReadByteArray(label, bytes.data(), N);
    for (std::size_t i = 0; i < N; ++i) {
        // Any byte other than 0 counts as true, so a 2 in the document also sets the flag, and a
        // later save writes it as 1.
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
    // The live table is indexed by slot and then by sex, while the document has one flat list for
    // each sex. This picks out one column: for Sex 1, element 2 of the list is
    // commodity_intensity[2][1].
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
    // Puts the list back into its column and leaves the other sex untouched, so the two rows can
    // be read independently.
    for (std::size_t i = 0; i < kCommoditySlots; ++i) {
        b.commodity_intensity[i][Sex] = values[i];
    }
}

void WriteRect4(const std::array<std::int32_t, 4>& r, std::string_view label, Writer& writer) {
    // The array holds left, top, right and bottom in that order. ReadRect4 puts the named sides
    // back at the same indices, so the two have to change together.
    writer.WriteRect(label, {r[0], r[1], r[2], r[3]});
}
void ReadRect4(std::array<std::int32_t, 4>& r, std::string_view label, Reader& reader) {
    const object::SavedRect rect = reader.ReadRect(label);
    r = {rect.left, rect.top, rect.right, rect.bottom};
}

// The sprite records: the definition's animation sprites, then the
// construction sprite when the building has one.
void WriteSprites(const Building& b, std::string_view label, Writer& writer) {
    // The count is raised to 0 before the cast because a negative number would turn into a huge
    // std::size_t. The loop is also bounded by the vector, so the smaller of the two decides: a
    // count of 5 with 3 sprites writes 3 records.
    const std::size_t count = static_cast<std::size_t>(std::max(b.definition->animation_count, 0));
    for (std::size_t i = 0; i < count && i < b.animation_sprites.size(); ++i) {
        nlohmann::ordered_json& node = writer.Child(label);
        if (b.animation_sprites[i] != nullptr) {
            object::WriteSprite(*b.animation_sprites[i], node, writer);
        } else {
            // An empty slot still gets a record, an empty object, so that the sprites after it
            // keep their place in the list. Without it, the reader would give the next sprite's
            // record to this slot.
            node = nlohmann::ordered_json::object();
        }
    }
    // The construction sprite has no mark of its own in the list; what tells it apart is that it
    // comes after the animation sprites.
    if (b.construction_sprite != nullptr) {
        object::WriteSprite(*b.construction_sprite, writer.Child(label), writer);
    }
}
// Loads into sprites that exist already and creates none. The building therefore needs the same
// definition, number of animation sprites and construction sprite as the one that was saved, or
// records and sprites will not line up.
void ReadSprites(Building& b, std::string_view label, Reader& reader) {
    const std::size_t count = static_cast<std::size_t>(std::max(b.definition->animation_count, 0));
    for (std::size_t i = 0; i < count && i < b.animation_sprites.size(); ++i) {
        // The record is fetched before the slot is tested, matching the placeholder that
        // WriteSprites leaves for an empty slot. Moving the lookup inside the test would shift the
        // records of the sprites that follow.
        const nlohmann::json* value = reader.Find(label);
        if (b.animation_sprites[i] != nullptr) {
            object::ReadSprite(*b.animation_sprites[i], value, reader);
        }
    }
    if (b.construction_sprite != nullptr) {
        object::ReadSprite(*b.construction_sprite, reader.Find(label), reader);
    }
}

// Serves a single table row but writes two members, so it spells out both paths and ignores the
// label. The state is not held in the building: it is asked for by id through the writer's
// context.
void WriteConstructionFlags(const Building& b, std::string_view, Writer& writer) {
    const auto& context = writer.Context();
    // A context without the callback yields false, so a document can also be written where nothing
    // tracks construction.
    writer.Child("building.under_construction") = context.is_under_construction && context.is_under_construction(b.id);
    writer.Child("building.under_demolition") = context.is_under_demolition && context.is_under_demolition(b.id);
}
// Uses the two flags to settle burn and does not put the building back under construction or
// demolition itself. Its row has to come after those of burn and burn_limbo: it tests the loaded
// burn_limbo, and a later burn row would overwrite its result.
void ReadConstructionFlags(Building& b, std::string_view, Reader& reader) {
    const std::uint8_t building = reader.ReadByte("building.under_construction");
    const std::uint8_t demolition = reader.ReadByte("building.under_demolition");
    // With both flags 0 and burn_limbo false, burn becomes true even if the record stored false.
    // If one flag is set, or burn_limbo is true, burn keeps the value its own row read.
    if (building == 0 && demolition == 0 && !b.burn_limbo) {
        b.burn = true;
    }
}

// The event slots, thoughts and queue in the row's order of arguments.
template <auto Write>
void WriteSubRecord(const Building& b, std::string_view l, Writer& w) { Write(w, l, b); }
// The function is a template argument, so each use makes a plain function of the shape a table row
// expects. Its one job is to swap the order from object, label, reader to reader, label, object.
template <auto Read>
void ReadSubRecord(Building& b, std::string_view l, Reader& r) { Read(r, l, b); }

// The custom rows of a live array or rectangle member.
template <auto Member>
void WriteIntsOf(const Building& b, std::string_view l, Writer& w) { WriteInts(b.*Member, l, w); }
// Inside these templates Member is the pointer to a building member and hides the label helper of
// the same name. The helper is therefore out of reach here, and the row's label is passed on as it
// is.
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
// Meant for members stored as four integers; a pointer to a member of another type does not
// compile, as WriteRect4 takes exactly that array.
template <auto Member>
void WriteRectOf(const Building& b, std::string_view l, Writer& w) { WriteRect4(b.*Member, l, w); }
template <auto Member>
void ReadRectOf(Building& b, std::string_view l, Reader& r) { ReadRect4(b.*Member, l, r); }

using Row = object::RecordField<Building>;

// In written order; the construction flags' row writes both flags.
constexpr std::array<Row, 94> kBuildingFields = {{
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
    {"building.events", F::kCustom, nullptr, &WriteSubRecord<&WriteBuildingEvents>, &ReadSubRecord<&ReadBuildingEvents>},
    {"building.thoughts", F::kCustom, nullptr, &WriteSubRecord<&WriteBuildingThoughts>, &ReadSubRecord<&ReadBuildingThoughts>},
    {"building.queue", F::kCustom, nullptr, &WriteSubRecord<&WriteBuildingQueue>, &ReadSubRecord<&ReadBuildingQueue>},
    {"building.lounger_count", F::kUnsigned, [](Building& b) { return FieldRef(b.lounger_count); }},
    {"building.loungers", F::kCustom, nullptr, &WriteIntsOf<&Building::loungers>, &ReadIntsOf<&Building::loungers>},
    {"building.influence_area", F::kInt, [](Building& b) { return FieldRef(b.influence_area); }},
    {"building.anim_time", F::kFloat, [](Building& b) { return FieldRef(b.anim_time); }},
}};

// The building of a class-2 object; the object manager makes only buildings for it.
template <typename Object>
auto& BuildingOf(Object& object) {
    // The return type follows the argument: a const object gives a const Building, so WriteEntry
    // cannot change what it saves, while ReadEntry gets one it can fill.
    auto* building = AsBuilding(&object);
    // A wrong type here means the object and its class number disagree, which no document content
    // can repair, so it is a fatal error and not a failed read. The dereference below counts on
    // FatalInvariant not returning.
    if (building == nullptr) {
        foundation::FatalInvariant("building.building-record", "a class-2 object that is not a building");
    }
    return *building;
}

// The building's own fields go first and those shared with other objects after them. ReadEntry
// keeps the same order, so the two functions should be changed as a pair.
void WriteEntry(const object::Base& object, Writer& writer) {
    const Building& building = BuildingOf(object);
    WriteBuildingState(building, writer);
    object::WriteStaticAndBase(building, writer);
}

// Whether the installed pack has the building type the factory would make.
bool MakesBuilding(const char* name) {
    // With no parameters loaded the answer is false, the same as for a name the pack does not
    // define.
    const content::WorldParams* params = content::WorldParams::Get();
    return params != nullptr && params->FindBuildingDef(name) != nullptr;
}

// The shared part is read even if the building part has noted a failure; neither step returns a
// result, so the outcome has to be taken from the reader.
void ReadEntry(object::Base& object, Reader& reader) {
    Building& building = BuildingOf(object);
    ReadBuildingState(building, reader);
    object::ReadStaticAndBase(building, reader);
}

}  // namespace

// Writes the fields in table order, so that order is the order of members in the document. Adding
// a field means adding a row and raising the array's size of 94, because a size that is too large
// leaves empty rows at the end.
void WriteBuildingState(const Building& building, Writer& writer) {
    // Each growth of the record's member list is an allocation and a move of every member.
    nlohmann::ordered_json& record = writer.Child("building");
    // The reserve is made when the record is new. One that already has members is left alone,
    // since assigning object() would drop them. The object type of ordered_json is a vector, which
    // is why it can reserve at all; here it makes room for 98 members.
    if (record.is_null()) {
        record = nlohmann::ordered_json::object();
        record.get_ref<nlohmann::ordered_json::object_t&>().reserve(kBuildingFields.size() + 4);
    }
    object::WriteFields<Building>(kBuildingFields, building, writer);
}

// Plain rows are bound to the live members and fill them directly, while events, thoughts and
// queue are held back until their records have been read whole. Problems stay on the reader, so
// the caller has to ask it afterwards.
void ReadBuildingState(Building& building, Reader& reader) {
    object::ReadFields<Building>(kBuildingFields, building, reader);
}

// The entry functions are local to this source, so installing them in the record table is how the
// save and load code reaches them. It has to run before a class-2 object is saved or loaded
// through that table.
void InstallBuildingRecordRow() {
    object::SetObjectRecordRow(object::kBuildingClass, {&WriteEntry, &ReadEntry, nullptr, &MakesBuilding});
}

}  // namespace tdm::building
