/*
 * Builds one JSON entry from engine values, creating the objects and lists that a label passes
 * through. Child finds or makes the node for a label and the Write operations fill it. When a
 * label cannot be reached, Child records the error and hands out a scrap node, so callers write
 * without testing. List labels are counted as in the reader, so repeated writes to one list label
 * must come in element order.
 */
#include "object/ObjectStateWriter.h"

#include <algorithm>

#include "content/EnumeratedFields.h"
#include "foundation/TextConversion.h"
#include "object/SavedObjectFields.h"
#include "save/JsonFloatCodec.h"
#include "save/JsonMembers.h"

namespace tdm::object {

namespace {

// The room a new object starts with; most groups of a record hold two or
// three members.
constexpr std::size_t kFirstMemberRoom = 4;

using Members = nlohmann::ordered_json::object_t;

// Walks `path` from `node`, creating objects and members as it goes; false
// when a step meets a value that is neither null nor an object.
//
// The search runs from the last member, which is where the fields of one
// record, written one after another, find their group.
bool WalkCreating(nlohmann::ordered_json*& node, std::string_view path) {
    // A null node becomes an object when a step has to go through it, which covers new members and
    // the null elements that Child pads lists with. A number, text or array in the way stops the
    // walk.
    return ForEachSegment(path, [&node](std::string_view segment) {
        if (node->is_null()) {
            *node = nlohmann::ordered_json::object();
            node->get_ref<Members&>().reserve(kFirstMemberRoom);
        } else if (!node->is_object()) {
            return false;
        }
        auto& members = node->get_ref<Members&>();
        for (auto member = members.rbegin(); member != members.rend(); ++member) {
            // Sizes and first bytes settle most mismatches without a call.
            const std::string& key = member->first;
            // The empty-segment test keeps front() from being called on an empty view.
            if (key.size() == segment.size() && (segment.empty() || key.front() == segment.front()) &&
                key == segment) {
                node = &member->second;
                return true;
            }
        }
        node = &save::AppendMember(members, segment);
        return true;
    });
}

}  // namespace

ObjectStateWriter::ObjectStateWriter(std::string prefix, const world_save::WriteContext& context,
                                     nlohmann::ordered_json& target, std::string& error)
    : prefix_(std::move(prefix)), context_(context), target_(target), error_(error) {}

// The returned reference is for immediate use: ordered_json keeps members in a vector, so a later
// Child call that adds a member may move the node.
nlohmann::ordered_json& ObjectStateWriter::Child(std::string_view label) {
    const LabelParts parts = SplitLabel(label);
    nlohmann::ordered_json* node = &target_;
    bool walked = WalkCreating(node, parts.head);
    if (walked && parts.list) {
        // Counts belong to the exact label. The first uses of "table.chairs[].seated" and of
        // another label under "table.chairs[]" both land on element 0, so their fields meet in one
        // object.
        const std::uint32_t index = uses_.Next(label);
        if (!node->is_array()) {
            *node = nlohmann::ordered_json::array();
        }
        // Fills the list up to the wanted element; for index 2 in an empty list three nulls are
        // added.
        while (node->size() <= index) {
            node->push_back(nullptr);
        }
        node = &(*node)[index];
        walked = WalkCreating(node, parts.tail);
    }
    if (!walked) {
        Fail(label, "not an object");
        // Reset on each failure, so a value written to the scrap node earlier does not show
        // through.
        discard_ = nullptr;
        return discard_;
    }
    return *node;
}

void ObjectStateWriter::Fail(std::string_view label, std::string_view message) {
    if (error_.empty()) {
        error_.reserve(prefix_.size() + label.size() + message.size() + 3);
        error_.append(prefix_).append(".").append(label).append(": ").append(message);
    }
}

// A flag of 2 or more records an error but still counts as true.
bool ObjectStateWriter::FlagValue(std::string_view label, std::uint8_t flag) {
    if (flag > 1) {
        Fail(label, "bool value " + std::to_string(flag));
    }
    return flag != 0;
}

void ObjectStateWriter::WriteBool(std::string_view label, std::uint8_t flag) {
    // The node is fetched in its own statement so that a label error is recorded before a bad flag
    // value. In a single assignment the right side would be evaluated first, and its message would
    // be the one kept.
    nlohmann::ordered_json& node = Child(label);
    node = FlagValue(label, flag);
}

void ObjectStateWriter::WriteFlag(std::string_view label, std::uint8_t flag) {
    // This field keeps its number, so a value above 1 is written as it is and raises no error.
    if (label == "moving.building_traversal") {
        WriteByte(label, flag);
        return;
    }
    WriteBool(label, flag);
}

void ObjectStateWriter::WriteByte(std::string_view label, std::uint8_t value) {
    Child(label) = static_cast<std::uint64_t>(value);
}

// The label alone decides the form. ReadInt makes the same choice, so a label added to one needs
// adding to the other.
void ObjectStateWriter::WriteInt(std::string_view label, std::int32_t value) {
    if (IsGuestBuildingTypeField(label)) {
        WriteCatalogRef(label, value, "buildings", context_.building_key);
    } else if (label == "building.beer") {
        WriteCatalogRef(label, value, "beers", context_.beer_key);
    } else {
        WriteEnum(label, value);
    }
}

void ObjectStateWriter::WriteEnum(std::string_view label, std::int32_t value) {
    nlohmann::ordered_json& node = Child(label);
    const std::int32_t kind = content::EnumKindOfField(label);
    if (kind == content::kEnumNotEnumerated) {
        node = static_cast<std::int64_t>(value);
    } else {
        node = content::EnumFieldToJson(kind, value, &context_.object_states);
    }
}

// For a label that is not enumerated, 0xFFFFFFFF is written as 4294967295, where WriteInt would
// give -1. ReadInteger turns both into the same 32 bits.
void ObjectStateWriter::WriteUnsigned(std::string_view label, std::uint32_t value) {
    if (content::EnumKindOfField(label) != content::kEnumNotEnumerated) {
        WriteEnum(label, static_cast<std::int32_t>(value));
        return;
    }
    Child(label) = static_cast<std::uint64_t>(value);
}

void ObjectStateWriter::WriteFloat(std::string_view label, float value) {
    save::FloatToJson(Child(label), value);
}

void ObjectStateWriter::WriteCatalogRef(std::string_view label, std::int32_t index, std::string_view kind,
                                        const CatalogKeyLookup& lookup) {
    nlohmann::ordered_json& node = Child(label);
    // -1 stands for no entry and is written as null, which ReadCatalogRef reads back as -1. Other
    // negative indexes go to the lookup.
    if (index == -1) {
        node = nullptr;
        return;
    }
    std::string key = lookup ? lookup(index) : std::string();
    // A missing lookup and an unknown index both end here with an empty key. The error is recorded
    // and the empty text is still written.
    if (key.empty()) {
        Fail(label, "no catalog " + std::string(kind) + " entry " + std::to_string(index));
    }
    node = std::move(key);
}

std::string ObjectStateWriter::ToUtf8(std::string_view engine_text) const {
    if (context_.to_utf8) {
        return context_.to_utf8(engine_text);
    }
    return foundation::EngineTextToUtf8(engine_text, foundation::CodePage::Windows1252);
}

void ObjectStateWriter::WriteText(std::string_view label, const char* buffer, std::size_t size) {
    // The search is bounded by `size`, so a buffer without a terminator is written whole and not
    // read past its end.
    const char* end = std::find(buffer, buffer + size, '\0');
    Child(label) = ToUtf8(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

void ObjectStateWriter::WriteWideText(std::string_view label, const char16_t* text) {
    // A null pointer gives the empty text. Other pointers must lead to a terminated string, since
    // no size limits the scan; WriteWideTextN is the bounded form.
    Child(label) = text != nullptr ? foundation::WideToUtf8(std::u16string_view(text)) : std::string();
}

void ObjectStateWriter::WriteWideTextN(std::string_view label, const char16_t* buffer, std::size_t size) {
    const char16_t* end = std::find(buffer, buffer + size, u'\0');
    Child(label) =
        foundation::WideToUtf8(std::u16string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

void ObjectStateWriter::WriteByteArray(std::string_view label, const std::uint8_t* values,
                                       std::size_t count) {
    // The list is built apart and stored with one Child call, so a list label is counted once for
    // the whole array. Starting from an array and not from null makes a count of 0 write an empty
    // list.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    list.get_ref<nlohmann::ordered_json::array_t&>().reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        list.push_back(static_cast<std::uint64_t>(values[i]));
    }
    Child(label) = std::move(list);
}

void ObjectStateWriter::WriteIntArray(std::string_view label, const std::int32_t* values, std::size_t count) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    list.get_ref<nlohmann::ordered_json::array_t&>().reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        list.push_back(static_cast<std::int64_t>(values[i]));
    }
    Child(label) = std::move(list);
}

void ObjectStateWriter::WriteFloatArray(std::string_view label, const float* values, std::size_t count) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    list.get_ref<nlohmann::ordered_json::array_t&>().reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        list.push_back(save::FloatToJsonValue(values[i]));
    }
    Child(label) = std::move(list);
}

void ObjectStateWriter::WriteRect(std::string_view label, const SavedRect& rect) {
    nlohmann::ordered_json node = nlohmann::ordered_json::object();
    // Sides are written as unsigned 32-bit numbers: a left of -10 becomes 4294967286, which
    // ReadInteger turns back into -10.
    node["left"] = static_cast<std::uint32_t>(rect.left);
    node["top"] = static_cast<std::uint32_t>(rect.top);
    node["right"] = static_cast<std::uint32_t>(rect.right);
    node["bottom"] = static_cast<std::uint32_t>(rect.bottom);
    Child(label) = std::move(node);
}

nlohmann::ordered_json MakePoint2(float x, float y) {
    nlohmann::ordered_json point = nlohmann::ordered_json::object();
    // The reference to "x" is used up before "y" is added, since adding a member may move the
    // earlier one.
    save::FloatToJson(point["x"], x);
    save::FloatToJson(point["y"], y);
    return point;
}

}  // namespace tdm::object
