// JsonSource's rebuilt answers: records whose value no single document
// member holds in the stream's form.
#include <algorithm>
#include <array>
#include <bit>
#include <string>

#include "foundation/TextConversion.h"
#include "save/JsonFloatCodec.h"
#include "save/oldsave/DocumentRecords.h"
#include "save/oldsave/JsonSource.h"
#include "save/oldsave/ObjectConversion.h"

namespace tdm::convert {
namespace {

using nlohmann::json;

// The sizes are data of the stream and are written as they stand, never computed from a type of
// this program. ReadSectionSize matches the section text exactly against the group's name. The
// array length must follow the number of rows: a length left too large would add empty rows.
constexpr std::array<SectionSize, 12> kSectionSizes = {{
    {"World", 3556},
    {"WorldMap", 340},
    {"Path", 4},
    {"ObjectManager", 214024},
    {"Player", 132},
    {"FerryManager", 3556},
    {"RepairManager", 24},
    {"FeedbackManager", 536},
    {"MessageHandler", 8},
    {"DUzodev", 356},
    {"CleaningManager", 16},
    {"ConstructionManager", 1012},
}};

// ReadSpecial compares the label exactly as the record spells it, so m_MapVelocity.y takes element
// 1 of view.velocity. Member names differ from the labels and cannot be derived from them.
constexpr std::array<ViewPair, 10> kViewPairs = {{
    {"m_MapX", "camera", 0},
    {"m_MapY", "camera", 1},
    {"m_MapPosition.x", "position", 0},
    {"m_MapPosition.y", "position", 1},
    {"m_MapVelocity.x", "velocity", 0},
    {"m_MapVelocity.y", "velocity", 1},
    {"m_iMoveMapStartX", "move_start", 0},
    {"m_iMoveMapStartY", "move_start", 1},
    {"m_iMoveMapDestX", "move_destination", 0},
    {"m_iMoveMapDestY", "move_destination", 1},
}};

// The member `name` of `node` when `node` is an object holding it, else null.
const json* MemberOf(const json* node, std::string_view name) {
    // Accepting null lets calls be chained through levels that may be absent, with one test at the
    // end. A member that is present with a JSON null value still gives a non-null pointer.
    if (node == nullptr || !node->is_object()) {
        return nullptr;
    }
    const auto found = node->find(name);
    return found != node->end() ? &*found : nullptr;
}

// Whether `node` is an object holding `name`.
bool Holds(const json* node, std::string_view name) {
    return MemberOf(node, name) != nullptr;
}

// The text of the member, or null when absent; `wrong` is set when the
// member is there but no text.
const std::string* MemberText(const json* node, std::string_view name, bool& wrong) {
    // The flag is only ever set here, never cleared, so the caller starts it at false and can tell
    // an absent member from a mistyped one after a null result.
    const json* member = MemberOf(node, name);
    if (member == nullptr) {
        return nullptr;
    }
    if (!member->is_string()) {
        wrong = true;
        return nullptr;
    }
    return &member->get_ref<const std::string&>();
}

}  // namespace

std::span<const SectionSize> SectionSizes() {
    return kSectionSizes;
}

std::span<const ViewPair> ViewPairs() {
    return kViewPairs;
}

// The tag decides only how wide the number is written; the value depends on the group alone. A
// section without a row is an error, not a zero.
bool JsonSource::ReadSectionSize(const RecordGroup& group, std::string_view label, RecordTag tag,
                                 std::vector<std::uint8_t>& bytes) {
    for (const SectionSize& size : kSectionSizes) {
        if (size.section == group.name) {
            AppendLittleEndian(bytes, static_cast<std::uint32_t>(size.size), ElementWidth(tag));
            return true;
        }
    }
    return Fail(group, label, "no section size");
}

// Copies one number of a list member into the record. The path serves only the error texts, and
// nothing is appended unless the element exists and converts.
bool JsonSource::AppendListNumber(const RecordGroup& group, std::string_view label, const json* node,
                                  std::string_view name, std::string_view path, std::uint32_t index,
                                  RecordTag tag, std::vector<std::uint8_t>& bytes) {
    const json* list = MemberOf(node, name);
    if (list == nullptr || !list->is_array() || index >= list->size()) {
        return Fail(group, label, "no element " + std::to_string(index) + " at " + std::string(path));
    }
    const std::optional<std::uint32_t> bits = JsonNumberBits((*list)[index]);
    if (!bits) {
        return Fail(group, label, "not a value of " + std::string(path));
    }
    AppendLittleEndian(bytes, *bits, ElementWidth(tag));
    return true;
}

// Answers the map records. Island size, flags and heights are recognised by label; every other
// label that reaches this method is taken as an entry of map.areas_open.
bool JsonSource::ReadWorldMap(const RecordGroup& group, std::string_view label,
                              std::vector<std::uint8_t>& bytes, RecordTag tag) {
    const json* map = MemberOf(&document_, "map");
    const std::uint32_t width = ElementWidth(tag);
    if (label == "m_IslandSize") {
        const json* size = MemberOf(map, "island_size");
        // An absent island size is written as zero, while a present one that is no number fails.
        // The lists below have no such default: a missing element there is an error.
        if (size == nullptr) {
            AppendLittleEndian(bytes, 0, width);
            return true;
        }
        const std::optional<std::uint32_t> bits = JsonNumberBits(*size);
        if (!bits) {
            return Fail(group, label, "not a value of map.island_size");
        }
        AppendLittleEndian(bytes, *bits, width);
        return true;
    }
    if (label == "m_uiFlags" || label == "m_usZOffset") {
        // These labels carry no index of their own that is read here; OccurrenceIndex supplies the
        // element number from the group and label.
        const bool flags = label == "m_uiFlags";
        return AppendListNumber(group, label, map, flags ? "flags" : "heights",
                                flags ? "map.flags" : "map.heights", OccurrenceIndex(group, label), tag,
                                bytes);
    }
    // The index is read from the digits after the first bracket, so a label ending in [12] gives
    // 1, then 1 * 10 + 2 = 12. Without a bracket the loop starts at the end of the label and the
    // index stays 0.
    const std::size_t open = label.find('[');
    std::uint32_t i = 0;
    for (std::size_t at = open == std::string_view::npos ? label.size() : open + 1;
         at < label.size() && label[at] >= '0' && label[at] <= '9'; ++at) {
        i = i * 10u + static_cast<std::uint32_t>(label[at] - '0');
    }
    const json* areas = MemberOf(map, "areas_open");
    if (areas == nullptr || !areas->is_array() || i >= areas->size()) {
        return Fail(group, label, "no element " + std::to_string(i) + " at map.areas_open");
    }
    // get<bool> throws on any other type, so a number such as 1 is refused here instead of being
    // read as true.
    if (!(*areas)[i].is_boolean()) {
        return Fail(group, label, "not a value of map.areas_open");
    }
    AppendLittleEndian(bytes, (*areas)[i].get<bool>() ? 1u : 0u, width);
    return true;
}

// Chooses the rebuilding rule by group name first and label second. Each named group ends in its
// own return, so only groups not named here reach ReadObjectSpecial, which works on the current
// object.
bool JsonSource::ReadSpecial(const RecordGroup& group, std::string_view label, const DocumentField& field,
                             RecordTag tag, std::uint32_t count, std::vector<std::uint8_t>& bytes,
                             std::uint32_t& records) {
    const std::uint32_t width = ElementWidth(tag);
    // A count of zero stands for a single value, so the zero fill still produces one element.
    const std::uint32_t c = count == 0 ? 1 : count;
    const auto zeros = [&bytes, width](std::uint32_t n) {
        bytes.insert(bytes.end(), std::size_t{n} * width, 0);
    };
    if (group.name == "World") {
        const json* world = MemberOf(&document_, "world");
        const json* buildings = MemberOf(world, "available_buildings");
        // Anything but an array counts as an empty list. The loop below dereferences the pointer
        // only for indexes under this length, which keeps a null pointer from being used.
        const std::size_t listed = buildings != nullptr && buildings->is_array() ? buildings->size() : 0;
        if (label == "m_MapName") {
            bool wrong = false;
            const std::string* map = MemberText(world, "map_id", wrong);
            if (wrong) {
                return Fail(group, label, "not a text at map_id");
            }
            // The map id appears twice in the path: an id of "isle" gives
            // data/Scenario/isle/isle.biz. An absent or empty id is still encoded, as an empty
            // text and without the path around it.
            const std::string name = map == nullptr || map->empty()
                                         ? std::string()
                                         : "data/Scenario/" + *map + "/" + *map + ".biz";
            if (!EncodeText(name, bytes, records)) {
                return Fail(group, label, "text outside the pack's code page");
            }
            return true;
        }
        if (label == "m_NumValidBuildings") {
            AppendLittleEndian(bytes, static_cast<std::uint32_t>(listed), width);
            return true;
        }
        if (label == "m_ValidBuildingIDs") {
            // The record always has exactly count values. With 3 keys and a count of 5 it holds
            // three catalogue indexes and then two zeros. Zero is also a possible index, so the
            // padding cannot be told from an entry by its value; m_NumValidBuildings gives the
            // number listed.
            for (std::uint32_t i = 0; i < count; ++i) {
                if (i >= listed) {
                    AppendLittleEndian(bytes, 0, width);
                    continue;
                }
                const json& key = (*buildings)[i];
                // A key that is no text gets a negative number as well, so it fails in the same
                // branch as a key the catalogue lacks.
                const std::int32_t p =
                    key.is_string() ? CatalogIndexOf("buildings", key.get_ref<const std::string&>()) : -2;
                if (p < 0) {
                    return Fail(group, label, "building not in the catalog");
                }
                AppendLittleEndian(bytes, static_cast<std::uint32_t>(p), width);
            }
            return true;
        }
        // World labels without a rule of their own are filled with zeros instead of being
        // reported.
        zeros(c);
        return true;
    }
    if (group.name == "ObjectManager") {
        const json* objects = Objects();
        std::uint32_t counts[3] = {};
        const std::size_t n = objects != nullptr ? objects->size() : 0;
        for (std::size_t k = 0; k < n; ++k) {
            const std::uint32_t class_id = ClassIdOfObject((*objects)[k]);
            // Class 2 is tallied in slot 0, class 3 in slot 1, and every other class, including an
            // unknown 0, in slot 2. The list of ids below sorts objects the same way, and the two
            // must stay in step.
            ++counts[class_id == 2 ? 0 : class_id == 3 ? 1 : 2];
        }
        if (label == "m_dwNumActiveObjects" || label == "m_dwNumActiveBuildingObjects" ||
            label == "m_dwNumActiveGuestObjects" || label == "m_dwNumActiveOtherObjects") {
            const std::uint32_t value = label == "m_dwNumActiveObjects" ? counts[0] + counts[1] + counts[2]
                                        : label == "m_dwNumActiveBuildingObjects" ? counts[0]
                                        : label == "m_dwNumActiveGuestObjects"    ? counts[1]
                                                                                  : counts[2];
            AppendLittleEndian(bytes, value, width);
            return true;
        }
        if (label == "m_dwObjectIDList" && count != 0) {
            // Slots that no object claims keep 0xFFFFFFFF, since 0 could be a real id.
            std::vector<std::uint32_t> slots(count, 0xFFFFFFFFu);
            std::uint32_t seen[3] = {};
            constexpr std::uint32_t kBase[3] = {0, 500, 2000};
            for (std::size_t k = 0; k < n; ++k) {
                const json& object = (*objects)[k];
                const std::uint32_t class_id = ClassIdOfObject(object);
                const int kind = class_id == 2 ? 0 : class_id == 3 ? 1 : 2;
                // Each class group has its own starting slot and fills upwards in document order:
                // the second class 3 object lands in 500 + 1 = 501. The counter advances even when
                // the slot is then skipped for lying beyond the record.
                const std::uint64_t slot = std::uint64_t{kBase[kind]} + seen[kind]++;
                if (slot >= count) {
                    continue;
                }
                const json* id = MemberOf(&object, "id");
                const std::optional<std::uint32_t> bits = id != nullptr ? JsonNumberBits(*id) : std::nullopt;
                // One object without a usable id fails the whole record; leaving its slot at the
                // empty value would silently lose the object.
                if (!bits) {
                    return Fail(group, label, "no id of object " + std::to_string(k));
                }
                slots[static_cast<std::size_t>(slot)] = *bits;
            }
            for (const std::uint32_t id : slots) {
                AppendLittleEndian(bytes, id, width);
            }
            return true;
        }
        return Fail(group, label, "not rebuilt");
    }
    if (group.name == "DUzodev") {
        const json* view = MemberOf(&document_, "view");
        if (label == "burnqueue size") {
            const json* queue = MemberOf(view, "burn_queue");
            AppendLittleEndian(
                bytes, queue != nullptr && queue->is_array() ? static_cast<std::uint32_t>(queue->size()) : 0,
                width);
            return true;
        }
        for (const ViewPair& pair : kViewPairs) {
            if (pair.label != label) {
                continue;
            }
            const json* member = MemberOf(view, pair.member);
            // A missing pair is read as zero, but a pair that is present must be a list long
            // enough for the index. Leniency covers absence only, not malformed data.
            if (member == nullptr) {
                AppendLittleEndian(bytes, 0, width);
                return true;
            }
            if (!member->is_array()) {
                return Fail(group, label, "bad pair");
            }
            if (pair.index >= member->size()) {
                return Fail(
                    group, label,
                    "no element " + std::to_string(pair.index) + " at view." + std::string(pair.member));
            }
            if (!AppendJsonValues((*member)[pair.index], tag, 1, bytes)) {
                return Fail(group, label, "bad pair");
            }
            return true;
        }
        return Fail(group, label, "not rebuilt");
    }
    if (group.name == "ConstructionManager") {
        // The label is not examined, so every record of this group that arrives here receives the
        // number of builders, or 0 when the root or the list is absent.
        const json* builders = field.root != nullptr ? MemberOf(field.root, "builders") : nullptr;
        AppendLittleEndian(
            bytes,
            builders != nullptr && builders->is_array() ? static_cast<std::uint32_t>(builders->size()) : 0,
            width);
        return true;
    }
    return ReadObjectSpecial(group, label, tag, bytes, records);
}

// Rebuilds records that belong to one object, so it depends on CurrentObject being set by the walk
// before the call. Most rules test labels by equality; the thought length matches by ending and
// therefore stands last.
bool JsonSource::ReadObjectSpecial(const RecordGroup& group, std::string_view label, RecordTag tag,
                                   std::vector<std::uint8_t>& bytes, std::uint32_t& records) {
    const std::uint32_t width = ElementWidth(tag);
    const json* object = CurrentObject();
    if (object == nullptr) {
        return Fail(group, label, "no tdm.save field for this label");
    }
    if (label == "Object type" || label == "m_bType") {
        const std::uint32_t class_id = ClassIdOfObject(*object);
        // Class 0 means that the object's kind has no class number. The flag from MemberText is
        // ignored on purpose of the message alone: a kind that is no text is simply quoted as
        // empty.
        if (class_id == 0) {
            bool wrong = false;
            const std::string* kind = MemberText(object, "kind", wrong);
            return Fail(group, label, "no object type for kind " + (kind != nullptr ? *kind : std::string()));
        }
        AppendLittleEndian(bytes, class_id, width);
        return true;
    }
    if (label == "Object Name" || label == "m_Name") {
        bool wrong = false;
        // "Object Name" prefers created_as and falls back to type; m_Name goes straight to type.
        // The fallback runs only when created_as is absent, because a mistyped one has set the
        // flag and must be reported.
        const std::string* name = label == "Object Name" ? MemberText(object, "created_as", wrong) : nullptr;
        if (name == nullptr && !wrong) {
            name = MemberText(object, "type", wrong);
        }
        if (wrong) {
            return Fail(group, label,
                        label == "Object Name" && Holds(object, "created_as") ? "not a text at created_as"
                                                                              : "not a text at type");
        }
        if (!EncodeText(name != nullptr ? *name : std::string(), bytes, records)) {
            return Fail(group, label, "bad name");
        }
        return true;
    }
    if (label == "m_dwID") {
        const json* id = MemberOf(object, "id");
        if (id == nullptr) {
            return Fail(group, label, "no value at id");
        }
        const std::optional<std::uint32_t> bits = JsonNumberBits(*id);
        if (!bits) {
            return Fail(group, label, "not a value of id");
        }
        AppendLittleEndian(bytes, *bits, width);
        return true;
    }
    if (label == "m_WorldXYZ.x" || label == "m_WorldXYZ.y" || label == "m_WorldXYZ.z") {
        // The last letter gives the element: x is 0, y is 1 and z is 2.
        const std::uint32_t k = static_cast<std::uint32_t>(label.back() - 'x');
        const json* pos = MemberOf(object, "pos");
        if (pos == nullptr || !pos->is_array() || k >= pos->size()) {
            return Fail(group, label, "no element " + std::to_string(k) + " at pos");
        }
        const std::optional<float> value = save::FloatFromJsonRecord((*pos)[k]);
        if (!value) {
            return Fail(group, label, "not a value of pos");
        }
        // The float's bit pattern is written, not its rounded integer value: 1.0 is stored as
        // 0x3F800000.
        AppendLittleEndian(bytes, std::bit_cast<std::uint32_t>(*value), width);
        return true;
    }
    if (label == "on path") {
        // Only the presence of the path matters, so even an empty one gives 1. A missing "moving"
        // passes through as null and gives 0.
        AppendLittleEndian(bytes, Holds(MemberOf(object, "moving"), "path") ? 1u : 0u, width);
        return true;
    }
    if (label == "attached sprite" || label == "m_pAttachedSprite") {
        bool attached = false;
        // Iterating an object visits its member values, so this looks one level down for any part
        // that holds "attached", whatever that part is called.
        for (const json& member : *object) {
            attached = attached || Holds(&member, "attached");
        }
        AppendLittleEndian(bytes, attached ? 1u : 0u, width);
        return true;
    }
    if (label == "Events" || label == "m_QueueValue") {
        AppendLittleEndian(
            bytes, Holds(MemberOf(object, "building"), label == "Events" ? "events" : "queue") ? 1u : 0u,
            width);
        return true;
    }
    if (label == "m_DayArrived") {
        // The value is copied from a record of this label already in the group, so that record
        // must be stored before this one is asked for. The assignment replaces whatever the buffer
        // held instead of appending to it.
        const LabelledRecord* first = group.Find("m_DayArrived");
        if (first == nullptr) {
            return Fail(group, label, "no first record");
        }
        bytes.assign(first->record.payload.begin(), first->record.payload.end());
        return true;
    }
    constexpr std::string_view kLength = ".TextLength";
    if (label.ends_with(kLength)) {
        // The suffix has 11 characters but only 10 are cut, which keeps the dot: "a.TextLength"
        // becomes "a.pText", the label of the text being measured.
        const std::string text_label = std::string(label.substr(0, label.size() - 10)) + "pText";
        DocumentField text;
        if (!FindField(group, text_label, false, text) || text.value == nullptr) {
            return Fail(group, label, "no thought text");
        }
        if (!text.value->is_string()) {
            return Fail(group, label, "not a text at " + text.member_path);
        }
        const std::u16string wide = foundation::Utf8ToWide(text.value->get_ref<const std::string&>());
        // The length counts 16-bit units plus the closing zero, so "abc" gives 4. A character
        // outside the basic plane counts as two units.
        AppendLittleEndian(bytes, static_cast<std::uint32_t>(wide.size() + 1), width);
        return true;
    }
    return Fail(group, label, "not rebuilt");
}

// Supplies the default for a field whose value the document lacks. It reads the kind from the
// field's row, so the row must have been found. The two named records are tested before the kind,
// otherwise they would get their kind's general default.
bool JsonSource::ReadMissing(const RecordGroup& group, std::string_view label, const DocumentField& field,
                             RecordTag tag, std::uint32_t count, std::vector<std::uint8_t>& bytes,
                             std::uint32_t& records) {
    const std::uint32_t width = ElementWidth(tag);
    const FieldKind kind = field.row->kind;
    if (group.name == "ObjectManager" && label == "m_dwNextFreeObjectID") {
        const json* objects = Objects();
        std::uint32_t next = 0;
        for (std::size_t k = 0; objects != nullptr && k < objects->size(); ++k) {
            const json* id = MemberOf(&(*objects)[k], "id");
            const std::optional<std::uint32_t> bits = id != nullptr ? JsonNumberBits(*id) : std::nullopt;
            if (!bits) {
                return Fail(group, label, "no id of object " + std::to_string(k));
            }
            // One past the highest id in use: ids 3 and 7 give 8, and a document without objects
            // gives 0. Gaps are not reused.
            next = std::max(next, *bits + 1u);
        }
        AppendLittleEndian(bytes, next, width);
        return true;
    }
    if (group.name == "FerryManager" && label == "Current It") {
        AppendLittleEndian(bytes, 0xFFFFFFFFu, width);
        return true;
    }
    if (kind == FieldKind::WideText || kind == FieldKind::Text || kind == FieldKind::Name) {
        // Zero records reports success without any bytes, so an absent text yields no record,
        // unlike the empty name that ReadObjectSpecial encodes.
        records = 0;
        return true;
    }
    if (kind == FieldKind::BuildingKey || kind == FieldKind::BeerKey || kind == FieldKind::EventKey) {
        // Zero would name the first catalogue entry, so an absent key is written as all ones.
        AppendLittleEndian(bytes, 0xFFFFFFFFu, width);
        return true;
    }
    // Other kinds become zeros over the full length: a count of 3 at width 4 gives 12 bytes, and a
    // count of 0 gives one element.
    bytes.insert(bytes.end(), std::size_t{count == 0 ? 1u : count} * width, 0);
    return true;
}

}  // namespace tdm::convert
