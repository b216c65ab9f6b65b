/*
 * Turns the record groups of a save into JSON objects, one per group, appended in group order.
 * ConvertObjects gathers the ids of the whole save before converting anything, since an object may
 * refer to one that stands later in the list. ConvertOneObject then checks type, name and
 * catalogue key, writes the identifying members, has ConvertObjectRecords fill in the rest through
 * the field tables, and last adjusts references and a building's direction, which need those
 * members in place. A failure ends the run with its text in the context. ClassIdOf works the other
 * way, from a document object back to a class id.
 */
#include "save/oldsave/ObjectConversion.h"

#include <bit>
#include <cmath>
#include <optional>
#include <utility>

#include "save/ContentKey.h"
#include "save/JsonFloatCodec.h"
#include "save/oldsave/ObjectFieldTables.h"
#include "save/oldsave/SectionConverter.h"

namespace tdm::convert {
namespace {

using nlohmann::ordered_json;

// The offset tells apart groups of the same class, which share one name.
std::string ObjectPrefix(const RecordGroup& group) {
    return group.name + " at " + std::to_string(group.offset);
}

// The number a reference member holds, as the 32 bits an id is compared by;
// none for a value that is no number or a float no 32-bit id can be.
std::optional<std::uint32_t> ReferencedId(const ordered_json& value) {
    // The JSON library does not count booleans as numbers, so they get their own branch: true
    // compares as id 1, false as id 0.
    if (value.is_boolean()) {
        return value.get<bool>() ? 1u : 0u;
    }
    if (value.is_number_integer()) {
        // The cast wraps modulo 2^32, so -1 and 4294967295 count as the same id.
        return static_cast<std::uint32_t>(value.get<std::int64_t>());
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // The bounds lie just outside the 32-bit ranges because the cast below truncates toward
        // zero: -2147483648.5 still gives -2147483648, and 4294967295.9 gives 4294967295. NaN and
        // infinity have no integer value and must be turned away before the cast.
        if (!std::isfinite(number) || number <= -2147483649.0 || number >= 4294967296.0) {
            return std::nullopt;
        }
        // The step through a signed 64-bit integer is needed because converting a negative double
        // straight to unsigned is undefined; -1.0 becomes 4294967295 this way.
        return static_cast<std::uint32_t>(static_cast<std::int64_t>(number));
    }
    return std::nullopt;
}

// Finds the record's position from its address, so `labelled` has to be an element of the group's
// own record list; a copy yields false.
bool TextLengthMatches(const ObjectHandlerContext& handler, const LabelledRecord& labelled) {
    const auto& records = handler.group.records;
    const LabelledRecord* first = records.data();
    if (&labelled < first || &labelled >= first + records.size()) {
        return false;
    }
    const std::size_t next = static_cast<std::size_t>(&labelled - first) + 1;
    if (next >= records.size()) {
        return false;
    }
    const LabelledRecord& text = records[next];
    // A text of 5 characters needs a stored length of 6. The sum is taken in 64 bits so that a
    // 32-bit count cannot wrap to 0.
    return text.label.size() > 5 && text.label.ends_with(".pText") &&
           static_cast<std::uint64_t>(labelled.record.Element(0)) == std::uint64_t{text.record.count} + 1;
}

template <typename Json>
std::uint32_t ClassIdOf(const Json& object) {
    const auto text_of = [&object](const char* member) -> std::string {
        if (!object.is_object()) {
            return {};
        }
        const auto found = object.find(member);
        return found != object.end() && found->is_string() ? found->template get<std::string>() : std::string();
    };
    const std::string kind = text_of("kind");
    // These kinds stand for one class id apiece. Staff and performers cover several, so they fall
    // through to the "class" lookup.
    static constexpr std::pair<std::string_view, std::uint32_t> kPlainKinds[] = {
        {"scenery", 1}, {"building", 2}, {"guest", 3}, {"vehicle", 4}, {"table", 5}, {"animal", 13}};
    for (const auto& [name, id] : kPlainKinds) {
        if (kind == name) {
            return id;
        }
    }
    const std::string class_name = text_of("class");
    for (const ObjectClassName& entry : ObjectClassNames) {
        if (entry.name == class_name) {
            return entry.class_id;
        }
    }
    return 0;
}

// The object is built locally and appended as the last step, so a failure leaves no half-filled
// element in the list.
bool ConvertOneObject(ConversionContext& context, const RecordGroup& group, const ObjectIdSet& ids,
                      ordered_json& objects) {
    const std::string prefix = ObjectPrefix(group);
    const std::uint32_t class_id = group.class_id;
    // The id indexes ObjectKinds further down, so it has to be in range before that.
    if (class_id == 0 || class_id >= ObjectKinds.size()) {
        return FailConversion(context, prefix + ": object type " + std::to_string(class_id));
    }
    const LabelledRecord* name = group.Find("m_Name");
    const LabelledRecord* id = group.Find("m_dwID");
    const LabelledRecord* x = group.Find("m_WorldXYZ.x");
    const LabelledRecord* y = group.Find("m_WorldXYZ.y");
    const LabelledRecord* z = group.Find("m_WorldXYZ.z");
    if (name == nullptr || id == nullptr || x == nullptr || y == nullptr || z == nullptr) {
        return FailConversion(context, prefix + ": no Entity fields");
    }
    const std::string_view text = RecordText(name->record);
    bool clean = true;
    std::string key = save::MakeKey(text, &clean);
    const ObjectKind& kind = ObjectKinds[class_id];
    // A class without a catalogue, such as guests, keeps the key MakeKey returned even when the
    // flag is false.
    if (!clean && !kind.catalog.empty()) {
        return FailConversion(context,
                              prefix + ": name \"" + PrintableSaveText(text) + "\" is not a content key");
    }
    if (key.empty()) {
        return FailConversion(context, prefix + ": empty name");
    }
    // The waiter of class 19 is accepted without a catalogue entry; other staff keys have to be
    // listed.
    if (!kind.catalog.empty() && !CatalogHasKey(context, kind.catalog, key) && !(class_id == 19 && key == "waiter")) {
        return FailConversion(context, prefix + ": " + key + " is not in catalog " + std::string(kind.catalog));
    }
    // ordered_json keeps insertion order, so the identifying members written here lead the
    // element.
    ordered_json object = ordered_json::object();
    object["id"] = id->record.Element(0);
    object["kind"] = kind.kind;
    object["type"] = key;
    if (const std::string_view class_name = ClassNameOf(class_id); !class_name.empty()) {
        object["class"] = class_name;
    }
    // The records hold the coordinates as raw 32-bit patterns, so they are reinterpreted, not
    // converted: 0x3F800000 is 1.0, not 1065353216.
    object["pos"] = ordered_json::array({save::FloatToJsonValue(std::bit_cast<float>(x->record.Element(0))),
                                         save::FloatToJsonValue(std::bit_cast<float>(y->record.Element(0))),
                                         save::FloatToJsonValue(std::bit_cast<float>(z->record.Element(0)))});
    // Has to run before the steps below, which work on the "moving", "scenery" and "sprite"
    // members it fills in.
    if (!ConvertObjectRecords(context, group, key, object)) {
        return false;
    }
    // A mover's building reference is checked against the whole save, and its group is set to 0
    // whatever the record held; a missing "group" is not added.
    if (const auto moving = object.find("moving"); moving != object.end()) {
        ResetDanglingReference(*moving, "building", ids);
        if (moving->is_object() && moving->contains("group")) {
            (*moving)["group"] = 0;
        }
    }
    if (const auto scenery = object.find("scenery"); scenery != object.end()) {
        ResetDanglingReference(*scenery, "owner_building", ids);
    }
    if (class_id == 2) {
        const LabelledRecord* direction = group.Find("sprite.m_iCurrDir");
        if (direction == nullptr || direction->record.Element(0) >= 4) {
            return FailConversion(context, prefix + ": building rotation out of range");
        }
        // Rotation 3 picks entry 6, "w"; the range check above keeps the index within the eight
        // names.
        object["dir"] = CompassNames[2 * direction->record.Element(0)];
        // The direction now stands in the object's own "dir", so the sprite's copy is dropped.
        if (const auto sprite = object.find("sprite"); sprite != object.end() && sprite->is_object()) {
            sprite->erase("dir");
        }
    }
    objects.push_back(std::move(object));
    return true;
}

}  // namespace

bool ConvertObjects(ConversionContext& context, ordered_json& objects) {
    ObjectIdSet ids;
    for (const RecordGroup& group : context.save.objects) {
        // A group without an id is passed over here and fails in ConvertOneObject.
        if (const LabelledRecord* id = group.Find("m_dwID")) {
            ids.insert(id->record.Element(0));
        }
    }
    // An existing array is extended; anything else is replaced by an empty one.
    if (!objects.is_array()) {
        objects = ordered_json::array();
    }
    for (const RecordGroup& group : context.save.objects) {
        if (!ConvertOneObject(context, group, ids, objects)) {
            return false;
        }
    }
    return true;
}

bool ConvertObjectRecords(ConversionContext& context, const RecordGroup& group, const std::string& key,
                          ordered_json& object) {
    ObjectHandlerContext handler{group, context, ObjectPrefix(group), key, object};
    const std::size_t base = group.base_index;
    const std::size_t count = group.records.size();
    // The two opening records must lie before the base and at least one record from it on. A base
    // of 2 is allowed and means an empty class run.
    if (base <= 1 || base >= count || group.class_id >= kObjectClassTableCount) {
        return FailConversion(context, handler.prefix + ": no shared object layers");
    }
    const auto special = [&handler](const LabelledRecord& record, const FieldRow& row) {
        return ObjectSpecialField(handler, record, row);
    };
    const std::span<const LabelledRecord> records(group.records.data(), count);
    // The prop tail opens with m_bGridW, so the record at the base tells which of the two tails
    // follows.
    const FieldTable tail = records[base].label == "m_bGridW" ? StaticFields() : MovingFields();
    // For scenery the base is 24: 2 opening records, 22 of the class and 34 of the tail.
    return ConvertSection(context, handler.prefix, records.subspan(0, 2), ObjectHeaderFields(), object, special) &&
           ConvertSection(context, handler.prefix, records.subspan(2, base - 2),
                          ObjectClassFieldTables()[group.class_id], object, special) &&
           ConvertSection(context, handler.prefix, records.subspan(base), tail, object, special);
}

bool ObjectSpecialField(ObjectHandlerContext& handler, const LabelledRecord& labelled, const FieldRow&) {
    const std::string_view label = labelled.label;
    const StreamRecord& record = labelled.record;
    if (label == "m_bType") {
        if (record.Element(0) != handler.group.class_id) {
            return FailConversion(handler.conversion, handler.prefix + ".m_bType: " +
                                                          std::to_string(record.Element(0)) +
                                                          " is not the object type");
        }
        return true;
    }
    if (label.size() > 10 && label.ends_with(".TextLength")) {
        if (!TextLengthMatches(handler, labelled)) {
            return FailConversion(handler.conversion, handler.prefix + "." + std::string(label) +
                                                          ": not the length of the text with its terminator");
        }
        return true;
    }
    if (label == "m_DayArrived") {
        // For the first m_DayArrived this compares the record with itself and passes.
        const LabelledRecord* first = handler.group.Find("m_DayArrived");
        if (first != nullptr && first->record.Element(0) != record.Element(0)) {
            return FailConversion(handler.conversion, handler.prefix + ".m_DayArrived: differs from the first");
        }
        return true;
    }
    // Whatever label was not handled above is taken as a name here, so a new special row needs its
    // own branch before this point.
    std::string created = save::MakeKey(RecordText(record));
    if (created != handler.key) {
        handler.object["created_as"] = std::move(created);
    }
    return true;
}

void ResetDanglingReference(ordered_json& value, std::string_view member, const ObjectIdSet& ids) {
    if (!value.is_object()) {
        return;
    }
    const auto found = value.find(member);
    if (found == value.end()) {
        return;
    }
    // Null, text and nested values are left as they are.
    if (!found->is_number() && !found->is_boolean()) {
        return;
    }
    // A number that cannot be an id counts as dangling too: 1e12 becomes -1.
    const std::optional<std::uint32_t> id = ReferencedId(*found);
    if (!id || !ids.contains(*id)) {
        *found = -1;
    }
}

std::string_view ClassNameOf(std::uint32_t class_id) {
    for (const ObjectClassName& entry : ObjectClassNames) {
        if (entry.class_id == class_id) {
            return entry.name;
        }
    }
    return {};
}

std::uint32_t ClassIdOfObject(const nlohmann::json& object) { return ClassIdOf(object); }

std::uint32_t ClassIdOfObject(const ordered_json& object) { return ClassIdOf(object); }

}  // namespace tdm::convert
