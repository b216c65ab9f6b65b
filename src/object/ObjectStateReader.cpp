/*
 * Resolves labels to values inside one JSON entry and turns them into engine integers, floats,
 * texts, lists and rectangles. Find does the lookup, and the Read operations check the form of
 * what it returns. The byte, integer-list and rectangle readers go through ReadInteger and so
 * share its range rules. Errors go to a text owned by the caller, where the first one stays. Since
 * Find counts the uses of list labels, the number and order of calls decide which element is read.
 */
#include "object/ObjectStateReader.h"

#include <algorithm>
#include <limits>

#include "content/EnumeratedFields.h"
#include "foundation/TextConversion.h"
#include "object/SavedObjectFields.h"
#include "save/JsonFloatCodec.h"

namespace tdm::object {

namespace {

bool Absent(const nlohmann::json* value) { return value == nullptr || value->is_null(); }

// Walks `path` from `node` without creating anything; null when a step is
// missing or meets a value that is not an object.
const nlohmann::json* Walk(const nlohmann::json* node, std::string_view path) {
    // The outcome is carried in `node`, so the returned bool is not needed. An empty path takes no
    // step and gives the starting node back, which is how a label ending in "[]" yields the
    // element itself.
    ForEachSegment(path, [&node](std::string_view segment) {
        if (!node->is_object()) {
            node = nullptr;
            return false;
        }
        const auto it = node->find(segment);
        if (it == node->end()) {
            node = nullptr;
            return false;
        }
        node = &*it;
        return true;
    });
    return node;
}

}  // namespace

// The error text is shared by reference: if it already holds a message, later failures are not
// recorded and ReadText gives empty texts.
ObjectStateReader::ObjectStateReader(std::string prefix, const nlohmann::json& entry,
                                     const world_save::ReadContext& context,
                                     const world_save::ObjectLoadCallbacks& callbacks, std::string& error)
    : prefix_(std::move(prefix)), entry_(entry), context_(context), callbacks_(callbacks), error_(error) {}

const nlohmann::json* ObjectStateReader::Find(std::string_view label) {
    const LabelParts parts = SplitLabel(label);
    const nlohmann::json* node = Walk(&entry_, parts.head);
    if (!parts.list) {
        return node;
    }
    // The use is counted before the array is checked, so a missing or short list still moves the
    // count on. A second Find of the same list label therefore reads the next element; to read one
    // value twice, keep the pointer.
    const std::uint32_t index = uses_.Next(label);
    if (node == nullptr || !node->is_array() || node->size() <= index) {
        return nullptr;
    }
    return Walk(&(*node)[index], parts.tail);
}

void ObjectStateReader::Fail(std::string_view label, std::string_view message) {
    if (error_.empty()) {
        error_.reserve(prefix_.size() + label.size() + message.size() + 3);
        error_.append(prefix_).append(".").append(label).append(": ").append(message);
    }
}

std::int32_t ObjectStateReader::ReadInteger(std::string_view label, const nlohmann::json* value) {
    if (Absent(value)) {
        return 0;
    }
    if (value->is_boolean()) {
        return value->get<bool>() ? 1 : 0;
    }
    // The unsigned test must come first, because is_number_integer is also true for unsigned
    // numbers. Fetched as int64, 18446744073709551615 would turn into -1 and pass the range check
    // below.
    if (value->is_number_unsigned()) {
        const std::uint64_t number = value->get<std::uint64_t>();
        if (number > std::numeric_limits<std::uint32_t>::max()) {
            Fail(label, "not a 32-bit integer");
            return 0;
        }
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(number));
    }
    if (value->is_number_integer()) {
        const std::int64_t number = value->get<std::int64_t>();
        if (number < std::numeric_limits<std::int32_t>::min() ||
            number > static_cast<std::int64_t>(std::numeric_limits<std::uint32_t>::max())) {
            Fail(label, "not a 32-bit integer");
            return 0;
        }
        // The low 32 bits are kept: -5 passes through 4294967291 and comes back as -5, while a
        // signed 4294967294 becomes -2.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(number));
    }
    Fail(label, "not an integer");
    return 0;
}

std::int32_t ObjectStateReader::ReadIntOrState(std::string_view label, const nlohmann::json* value) {
    // Names are taken just for enumerated fields. A string at another label falls through to
    // ReadInteger and fails as "not an integer", and an enumerated field may also hold a plain
    // number.
    if (value != nullptr && value->is_string()) {
        const std::int32_t kind = content::EnumKindOfField(label);
        if (kind != content::kEnumNotEnumerated) {
            const content::EnumFieldValue named = content::EnumFieldFromJson(kind, *value, &context_.object_states);
            if (named.present) {
                return named.value;
            }
            Fail(label, "no state " + value->get_ref<const std::string&>());
            return 0;
        }
    }
    return ReadInteger(label, value);
}

// The labels must be the ones WriteInt treats as references. Their absent value is -1, where an
// ordinary integer gives 0.
std::int32_t ObjectStateReader::ReadInt(std::string_view label) {
    if (label == "building.beer") {
        return ReadCatalogRef(label, Find(label), "beers", context_.beer_index);
    }
    if (IsGuestBuildingTypeField(label)) {
        return ReadCatalogRef(label, Find(label), "buildings", context_.building_index);
    }
    return ReadIntOrState(label);
}

std::uint8_t ObjectStateReader::ReadByte(std::string_view label, const nlohmann::json* value) {
    const std::int32_t number = ReadInteger(label, value);
    // The unsigned comparison catches negatives as well: -1 becomes 4294967295. After the error
    // the value is still cut to its low bits, so 300 gives 44.
    if (static_cast<std::uint32_t>(number) > 255u) {
        Fail(label, "not a byte");
    }
    return static_cast<std::uint8_t>(number);
}

float ObjectStateReader::ReadFloat(std::string_view label, const nlohmann::json* value) {
    if (Absent(value)) {
        return 0.0f;
    }
    if (const std::optional<float> number = save::FloatFromJson(*value)) {
        return *number;
    }
    Fail(label, "not a float");
    return 0.0f;
}

const nlohmann::json* ObjectStateReader::FixedList(std::string_view label, std::size_t count) {
    const nlohmann::json* value = Find(label);
    if (Absent(value)) {
        return nullptr;
    }
    // The exact length is what lets the array readers index the list up to `count` without a check
    // of their own.
    if (!value->is_array() || value->size() != count) {
        Fail(label, "not a list of " + std::to_string(count));
        return nullptr;
    }
    return value;
}

void ObjectStateReader::ReadIntArray(std::string_view label, std::int32_t* values, std::size_t count) {
    const nlohmann::json* list = FixedList(label, count);
    for (std::size_t i = 0; i < count; ++i) {
        // A bad element becomes 0 and the loop goes on; the error names the list, not the
        // position.
        values[i] = list != nullptr ? ReadInteger(label, &(*list)[i]) : 0;
    }
}

void ObjectStateReader::ReadFloatArray(std::string_view label, float* values, std::size_t count) {
    const nlohmann::json* list = FixedList(label, count);
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = list != nullptr ? ReadFloat(label, &(*list)[i]) : 0.0f;
    }
}

void ObjectStateReader::ReadByteArray(std::string_view label, std::uint8_t* values, std::size_t count) {
    const nlohmann::json* list = FixedList(label, count);
    if (list == nullptr) {
        std::fill(values, values + count, std::uint8_t{0});
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t number = ReadInteger(label, &(*list)[i]);
        if (static_cast<std::uint32_t>(number) > 255u) {
            Fail(label, "not a byte");
            // With bytes 1, 2, 3 in place, the list [7, 300, 9] leaves 7, 2, 3. An element that is
            // no integer at all reads as 0 and does not end the loop.
            return;
        }
        values[i] = static_cast<std::uint8_t>(number);
    }
}

void ObjectStateReader::ReadIntVector(std::string_view label, std::vector<std::int32_t>& values) {
    // Cleared first, so that the early returns below leave an empty vector and not the former
    // contents.
    values.clear();
    const nlohmann::json* list = Find(label);
    if (Absent(list)) {
        return;
    }
    if (!list->is_array()) {
        Fail(label, "not a list");
        return;
    }
    values.reserve(list->size());
    for (const nlohmann::json& element : *list) {
        // Bad elements are stored as 0 and not skipped, which keeps the later ones at their
        // positions.
        values.push_back(ReadInteger(label, &element));
    }
}

SavedRect ObjectStateReader::ReadRect(std::string_view label) {
    const nlohmann::json* value = Find(label);
    if (Absent(value)) {
        return {};
    }
    if (!value->is_object()) {
        Fail(label, "not a rectangle");
        return {};
    }
    // A missing side counts as absent and reads as 0. Errors carry the rectangle's label, not the
    // side's name.
    const auto member = [&](const char* name) {
        const auto it = value->find(name);
        return ReadInteger(label, it != value->end() ? &*it : nullptr);
    };
    SavedRect rect;
    rect.left = member("left");
    rect.top = member("top");
    rect.right = member("right");
    rect.bottom = member("bottom");
    return rect;
}

std::int32_t ObjectStateReader::ReadCatalogRef(std::string_view label, const nlohmann::json* value,
                                               std::string_view kind, const CatalogIndexLookup& lookup) {
    if (Absent(value)) {
        return -1;
    }
    // An empty std::function throws when called, so a context without this lookup must end in the
    // error below.
    if (value->is_string() && lookup) {
        const std::int32_t index = lookup(value->get_ref<const std::string&>());
        if (index >= 0) {
            return index;
        }
    }
    Fail(label, "no catalog " + std::string(kind) + " entry " + value->dump());
    return -1;
}

std::string ObjectStateReader::ReadText(std::string_view label, const nlohmann::json* value, std::size_t size) {
    if (value == nullptr) {
        return {};
    }
    std::string converted;
    // JSON null is not a string, so it fails here, unlike a missing member.
    if (!value->is_string() || !ToEngineText(context_, value->get_ref<const std::string&>(), converted)) {
        Fail(label, "text outside the pack's code page");
    } else if (converted.size() >= size) {
        Fail(label, "text of " + std::to_string(converted.size()) + " bytes");
    }
    return error_.empty() ? converted : std::string();
}

void ObjectStateReader::ReadWideText(std::string_view label, char16_t* buffer, std::size_t size) {
    const nlohmann::json* value = Find(label);
    if (Absent(value)) {
        std::fill(buffer, buffer + size, u'\0');
        return;
    }
    if (!value->is_string()) {
        Fail(label, "not a text");
        return;
    }
    const std::u16string wide = foundation::Utf8ToWide(value->get_ref<const std::string&>());
    // Checked before the buffer is touched, so a failure keeps the old text. The length is in
    // UTF-16 units, so a character beyond the basic plane counts as two.
    if (wide.size() >= size) {
        Fail(label, "text of " + std::to_string(wide.size()) + " units");
        return;
    }
    // The whole buffer is zeroed, which ends the text and clears what a longer former text left
    // behind it.
    std::fill(buffer, buffer + size, u'\0');
    std::copy(wide.begin(), wide.end(), buffer);
}

bool ToEngineText(const world_save::ReadContext& context, std::string_view utf8, std::string& out) {
    out.clear();
    if (context.to_engine_text) {
        return context.to_engine_text(utf8, out);
    }
    return foundation::WideToCodePage(foundation::CodePage::Windows1252, foundation::Utf8ToWide(utf8), out);
}

// Both callbacks hold a reference to `context`, so it must outlive the returned object. The size
// argument is ignored here, and a context without a building lookup answers -1, as for an unknown
// key.
FieldReadContext FieldContextOf(const world_save::ReadContext& context) {
    FieldReadContext fields;
    fields.to_code_page = [&context](std::string_view utf8, std::size_t, std::string& out) {
        return ToEngineText(context, utf8, out);
    };
    fields.building_kind = [&context](std::string_view key) {
        return context.building_index ? context.building_index(key) : -1;
    };
    return fields;
}

}  // namespace tdm::object
