/*
 * Answers requests for old-save records from a JSON save document, encoding each value into record
 * bytes. ReadRecord takes a label, ReadValue finds its field through FindField and encodes the
 * value by the row's kind, and the finished record joins the group. State is kept between calls:
 * an "Object type" request moves on to the next object, and the records already in a group decide
 * which of several rows with one label is used. Records therefore have to be requested in stream
 * order.
 */
#include "save/oldsave/JsonSource.h"

#include <bit>
#include <cmath>
#include <utility>

#include "content/EnumeratedFields.h"
#include "foundation/TextConversion.h"
#include "save/JsonFloatCodec.h"
#include "save/oldsave/DocumentRecords.h"
#include "save/oldsave/FieldLookup.h"
#include "save/oldsave/ObjectConversion.h"
#include "save/oldsave/ObjectFieldTables.h"
#include "save/oldsave/SectionFieldTables.h"

namespace tdm::convert {
namespace {

using nlohmann::json;

// The text of a JSON string, or null for any other value.
const std::string* TextOf(const json* value) {
    return value != nullptr && value->is_string() ? &value->get_ref<const std::string&>() : nullptr;
}

}  // namespace

// Gives a number as the 32 bits of a record element: true is 1, -1 is 0xFFFFFFFF, 3.9 is 3. Wider
// integers keep their low 32 bits; null, texts, arrays and objects give nothing.
std::optional<std::uint32_t> JsonNumberBits(const json& value) {
    if (value.is_boolean()) {
        return value.get<bool>() ? 1u : 0u;
    }
    if (value.is_number_unsigned()) {
        return static_cast<std::uint32_t>(value.get<std::uint64_t>());
    }
    if (value.is_number_integer()) {
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(value.get<std::int64_t>()));
    }
    if (value.is_number_float()) {
        const double truncated = std::trunc(value.get<double>());
        // The range joins the signed and unsigned 32-bit ranges and has to be tested before the
        // casts, which are undefined outside it. The test is negated because NaN fails both
        // comparisons.
        if (!(truncated >= -2147483648.0 && truncated <= 4294967295.0)) {
            return std::nullopt;  // NaN too
        }
        return truncated < 0 ? static_cast<std::uint32_t>(static_cast<std::int32_t>(truncated))
                             : static_cast<std::uint32_t>(truncated);
    }
    return std::nullopt;
}

std::map<std::uint32_t, std::uint8_t> ReverseCodePage(const std::string& language) {
    const foundation::CodePage page =
        language == "pl" ? foundation::CodePage::Windows1250 : foundation::CodePage::Windows1252;
    std::map<std::uint32_t, std::uint8_t> reverse;
    for (std::uint32_t b = 0; b < 256; ++b) {
        const char32_t c = foundation::CodePageToUnicode(page, static_cast<std::uint8_t>(b));
        // A byte that decodes to the replacement character is filed under its own value, so such
        // bytes do not all share one key. emplace keeps the first entry, so the lowest byte wins
        // when two give the same key.
        const std::uint32_t key = c == U'\uFFFD' ? b : static_cast<std::uint32_t>(c);
        reverse.emplace(key, static_cast<std::uint8_t>(b));
    }
    return reverse;
}

JsonSource::JsonSource(const json& document, const json& catalog_index, const save::SaveOrigin& origin,
                       PayloadStore& storage, std::string& error)
    : document_(document),
      catalog_index_(catalog_index),
      origin_(origin),
      storage_(storage),
      error_(error),
      reverse_code_page_(ReverseCodePage(origin.language)) {}

// The record joins the group only on success, so a refused label does not count as an occurrence
// later.
bool JsonSource::ReadRecord(RecordGroup& group, std::string_view label, RecordTag tag, std::uint32_t count,
                            StreamRecord* out) {
    current_.assign(group.name).append(".").append(label);
    // A count of 0 asks for one element. The text kinds replace this number with the length they
    // encode.
    std::uint32_t records = count == 0 ? 1 : count;
    std::vector<std::uint8_t> bytes;
    if (!ReadValue(group, label, tag, count, bytes, records)) {
        return false;
    }
    // The record holds only a span, so the bytes move into storage_ first; the store has to live
    // as long as any group that carries the record.
    const std::vector<std::uint8_t>& stored = storage_.emplace_back(std::move(bytes));
    const StreamRecord record{0, tag, records, std::span<const std::uint8_t>(stored.data(), stored.size())};
    group.AddRecord(label, record);
    if (out != nullptr) {
        *out = record;
    }
    return true;
}

bool JsonSource::ReadValue(const RecordGroup& group, std::string_view label, RecordTag tag,
                           std::uint32_t count, std::vector<std::uint8_t>& bytes, std::uint32_t& records) {
    const std::uint32_t width = ElementWidth(tag);
    if (label == "sizeof") {
        return ReadSectionSize(group, label, tag, bytes);
    }
    if (label == "Object type") {
        // Moves on before the lookup, because FindField reads the current object; the labels that
        // follow stay with this object until the next "Object type".
        ++object_index_;
    }
    if (group.name == "WorldMap") {
        return ReadWorldMap(group, label, bytes, tag);
    }
    DocumentField field;
    if (!FindField(group, label, true, field)) {
        return Fail(group, label, "no tdm.save field for this label");
    }
    const FieldRow& row = *field.row;
    const FieldKind kind = row.kind;
    switch (kind) {
        case FieldKind::AppendU32: {
            // The member path names the whole list and the label's last index picks the element.
            // With the path "a[].b" and the indexes 2 and 5, the marker takes 2 and element 5 of b
            // is read.
            const json* list = field.root != nullptr
                                   ? ResolveMemberPath(*field.root, field.member_path, field.indexes)
                                   : nullptr;
            const std::uint32_t i = field.indexes.empty() ? 0 : field.indexes.back();
            // A section that lacks the list gets its answer from ReadMissing, while in an object a
            // missing list is an error. A list that is too short fails in both.
            if (list == nullptr && !IsObjectGroup(group)) {
                return ReadMissing(group, label, field, tag, count, bytes, records);
            }
            if (list == nullptr || !list->is_array() || i >= list->size()) {
                return Fail(group, label, "no element " + std::to_string(i));
            }
            const std::optional<std::uint32_t> bits = JsonNumberBits((*list)[i]);
            if (!bits) {
                return Fail(group, label, "not a value of " + field.member_path);
            }
            AppendLittleEndian(bytes, *bits, width);
            return true;
        }
        case FieldKind::EmptyList:
            // The record carries the list's size; a missing value, or one that is no list, is
            // written as 0.
            AppendLittleEndian(bytes,
                               field.value != nullptr && field.value->is_array()
                                   ? static_cast<std::uint32_t>(field.value->size())
                                   : 0,
                               width);
            return true;
        case FieldKind::Dropped:
        case FieldKind::Special:
            return ReadSpecial(group, label, field, tag, count, bytes, records);
        default:
            break;
    }
    if (field.value == nullptr) {
        // An object without "sprite.dir" may carry the direction as a letter in its own "dir",
        // written as its position in kDirs: "s" gives 2. The contains test comes first because []
        // on a const object needs the key to exist.
        if (field.member_path == "sprite.dir" && field.root != nullptr && field.root->is_object() &&
            field.root->contains("dir")) {
            const std::string* dir = TextOf(&(*field.root)["dir"]);
            constexpr std::string_view kDirs[] = {"n", "e", "s", "w"};
            for (std::uint32_t d = 0; dir != nullptr && d < 4; ++d) {
                if (*dir == kDirs[d]) {
                    AppendLittleEndian(bytes, d, width);
                    return true;
                }
            }
            return Fail(group, label, "bad dir");
        }
        if (!IsObjectGroup(group)) {
            return ReadMissing(group, label, field, tag, count, bytes, records);
        }
        return Fail(group, label, "no value at " + field.member_path);
    }
    const json& value = *field.value;
    switch (kind) {
        case FieldKind::ByteFlag:
            // JSON parsed from text holds 7 as unsigned, but a value set from a signed int is a
            // signed integer, so both forms are tested. 256 and -1 are refused rather than cut to
            // a byte.
            if ((value.is_number_unsigned() && value.get<std::uint64_t>() <= 255) ||
                (value.is_number_integer() && !value.is_number_unsigned() && value.get<std::int64_t>() >= 0 &&
                 value.get<std::int64_t>() <= 255)) {
                AppendLittleEndian(bytes, *JsonNumberBits(value), width);
                return true;
            }
            return Fail(group, label, "not a byte flag at " + field.member_path);
        case FieldKind::WideText: {
            const std::string* text = TextOf(&value);
            if (text == nullptr) {
                return Fail(group, label, "not a text at " + field.member_path);
            }
            EncodeWideText(*text, bytes, records);
            return true;
        }
        case FieldKind::Text:
        case FieldKind::Name: {
            const std::string* text = TextOf(&value);
            if (text == nullptr) {
                return Fail(group, label, "not a text at " + field.member_path);
            }
            if (!EncodeText(*text, bytes, records)) {
                return Fail(group, label, "text outside the pack's code page");
            }
            return true;
        }
        case FieldKind::BuildingKey:
        case FieldKind::BeerKey:
        case FieldKind::EventKey: {
            // Null stands for no entry and is written as -1, in as many bytes as the tag's
            // elements have.
            if (value.is_null()) {
                AppendLittleEndian(bytes, 0xFFFFFFFFu, width);
                return true;
            }
            const std::string_view catalog = kind == FieldKind::BuildingKey ? "buildings"
                                             : kind == FieldKind::BeerKey   ? "beers"
                                                                            : "events";
            const std::string* key = TextOf(&value);
            if (key == nullptr) {
                return Fail(group, label, "not a text at " + field.member_path);
            }
            const std::int32_t position = CatalogIndexOf(catalog, *key);
            // An unknown key is marked by -2, since -1 is already the stored form of no entry.
            if (position == -2) {
                return Fail(group, label, "not in catalog " + std::string(catalog));
            }
            AppendLittleEndian(bytes, static_cast<std::uint32_t>(position), width);
            return true;
        }
        case FieldKind::Enum: {
            const content::EnumFieldValue number =
                content::EnumFieldFromJson(row.enumeration, value, &origin_.object_states);
            if (!number.present) {
                return Fail(group, label, "no state at " + field.member_path);
            }
            AppendLittleEndian(bytes, static_cast<std::uint32_t>(number.value), width);
            return true;
        }
        default:
            // The requested tag, not the row's kind, decides between float and integer bytes here.
            if (!AppendJsonValues(value, tag, records, bytes)) {
                return Fail(group, label, "not a value of " + field.member_path);
            }
            return true;
    }
}

// False means that no row fits the label, or that the group has no place or current object. True
// with a null field.value means the label is known but the document has nothing at its path;
// ReadValue can still answer some of those.
bool JsonSource::FindField(const RecordGroup& group, std::string_view label, bool with_occurrence,
                           DocumentField& field) {
    FieldTable table;
    const json* root = nullptr;
    if (IsObjectGroup(group)) {
        root = CurrentObject();
        if (root == nullptr) {
            return false;
        }
        // An id beyond the class tables leaves the table empty for the class's own labels, and the
        // lookup below then fails.
        const std::uint32_t class_id = ClassIdOfObject(*root);
        if (label == "Object type" || label == "Object Name") {
            table = ObjectHeaderFields();
        } else if (group.base_index != 0 && group.records.size() >= group.base_index) {
            table = class_id == 1 || class_id == 2 || class_id == 5 ? StaticFields() : MovingFields();
        } else if (class_id < kObjectClassTableCount) {
            table = ObjectClassFieldTables()[class_id];
        }
    } else {
        bool placed = false;
        for (const SectionPlace& place : SectionPlaces()) {
            if (place.section != group.name) {
                continue;
            }
            placed = true;
            root = &document_;
            std::string_view rest = place.place;
            // Walks the place name by name: "a.b" goes to a, then b, and an empty place stays at
            // the document. A missing step leaves root null, yet the row is still looked up, so
            // that ReadMissing can answer for it.
            while (root != nullptr && !rest.empty()) {
                const std::size_t dot = rest.find('.');
                const std::string_view name = rest.substr(0, dot);
                rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
                const auto member = root->is_object() ? root->find(name) : root->end();
                root = root->is_object() && member != root->end() ? &*member : nullptr;
            }
            break;
        }
        if (!placed) {
            return false;
        }
        table = FindNamedFieldTable(SectionFieldTables(), group.name);
    }
    const std::uint32_t occurrence = with_occurrence ? OccurrenceIndex(group, label) : 0;
    FieldMatch match = FindFieldRow(table, label, occurrence);
    if (match.row == nullptr) {
        return false;
    }
    field.row = match.row;
    field.member_path = std::move(match.member);
    field.indexes.clear();
    static_cast<void>(NormaliseLabel(label, &field.indexes));
    field.root = root;
    field.value = root != nullptr && !field.member_path.empty()
                      ? ResolveMemberPath(*root, field.member_path, field.indexes)
                      : nullptr;
    return true;
}

// Returns how often the label already stands in the group, which is the occurrence number of the
// record about to be added: after two of them it gives 2. Counts are kept between calls and only
// new records are added to them; another group, or one that has shrunk, starts the count again.
std::uint32_t JsonSource::OccurrenceIndex(const RecordGroup& group, std::string_view label) {
    if (counted_group_ != &group || group.records.size() < counted_records_) {
        label_counts_.clear();
        counted_group_ = &group;
        counted_records_ = 0;
    }
    for (std::size_t i = counted_records_; i < group.records.size(); ++i) {
        const std::string_view counted = group.records[i].label;
        const auto found = label_counts_.find(counted);
        if (found != label_counts_.end()) {
            ++found->second;
        } else {
            label_counts_.emplace(std::string(counted), 1u);
        }
    }
    counted_records_ = group.records.size();
    const auto found = label_counts_.find(label);
    return found != label_counts_.end() ? found->second : 0;
}

// Tells whether the document has a value for the label, without moving to another object or
// setting error_.
bool JsonSource::HasRecord(const RecordGroup& group, std::string_view label, std::span<const RecordTag>) {
    current_.assign(group.name).append(".").append(label);
    if (group.name == "WorldMap") {
        const json* map = document_.is_object() && document_.contains("map") ? &document_["map"] : nullptr;
        if (map == nullptr || !map->is_object()) {
            return false;
        }
        if (label == "m_uiFlags") {
            const auto flags = map->find("flags");
            return flags != map->end() && flags->is_array() &&
                   OccurrenceIndex(group, "m_uiFlags") < flags->size();
        }
        const std::size_t open = label.find('[');
        const auto areas = map->find("areas_open");
        if (open == std::string_view::npos || areas == map->end() || !areas->is_array()) {
            return false;
        }
        // The range is tested after every digit, which keeps i far from overflowing 64 bits.
        // "m_Points->Closed[12]" gives 12 and needs at least 13 entries in areas_open.
        std::uint64_t i = 0;
        std::size_t at = open + 1;
        if (at >= label.size() || label[at] < '0' || label[at] > '9') {
            return false;
        }
        for (; at < label.size() && label[at] >= '0' && label[at] <= '9'; ++at) {
            i = i * 10 + static_cast<std::uint64_t>(label[at] - '0');
            if (i > 0xFFFFFFFFull) {
                return false;
            }
        }
        return i < areas->size();
    }
    DocumentField field;
    return FindField(group, label, false, field) && field.value != nullptr;
}

bool JsonSource::EnterClass(RecordGroup& group, std::string_view name) {
    // The name selects the tables for the labels that follow, and IsObjectGroup judges the group
    // by it.
    group.name = std::string(name);
    return true;
}

bool JsonSource::Describe(std::uint64_t, const RecordGroup& group, std::string_view label,
                          std::string_view message) {
    return Fail(group, label, message);
}

// Always returns false, so callers can return the call itself. A later failure replaces the text
// of an earlier one.
bool JsonSource::Fail(const RecordGroup& group, std::string_view label, std::string_view message) {
    error_.assign(group.name).append(".").append(label).append(": ").append(message);
    return false;
}

// Gives the key's first position in the list, or -2 when the catalogue, the list or the key is not
// found.
std::int32_t JsonSource::CatalogIndexOf(std::string_view kind, std::string_view key) const {
    if (!catalog_index_.is_object()) {
        return -2;
    }
    const auto list = catalog_index_.find(kind);
    if (list == catalog_index_.end() || !list->is_array()) {
        return -2;
    }
    for (std::size_t i = 0; i < list->size() && i < 0x7FFFFFFF; ++i) {
        const json& element = (*list)[i];
        if (element.is_string() && element.get_ref<const std::string&>() == key) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -2;
}

// Writes one byte per UTF-16 unit. A unit without a byte in the code page ends the loop with false
// and leaves the earlier bytes in place; ReadRecord then discards them. The count is the whole
// size of bytes, so bytes has to be empty on entry.
bool JsonSource::EncodeText(std::string_view text, std::vector<std::uint8_t>& bytes,
                            std::uint32_t& count) const {
    bool complete = true;
    for (const char16_t unit : foundation::Utf8ToWide(text)) {
        const auto found = reverse_code_page_.find(static_cast<std::uint32_t>(unit));
        if (found == reverse_code_page_.end()) {
            complete = false;
            break;
        }
        bytes.push_back(found->second);
    }
    count = static_cast<std::uint32_t>(bytes.size());
    return complete;
}

void JsonSource::EncodeWideText(std::string_view text, std::vector<std::uint8_t>& bytes,
                                std::uint32_t& count) {
    const std::u16string wide = foundation::Utf8ToWide(text);
    for (const char16_t unit : wide) {
        AppendLittleEndian(bytes, unit, 2);
    }
    // The count is in UTF-16 units, not bytes: a character above U+FFFF counts as two.
    count = static_cast<std::uint32_t>(wide.size());
}

void JsonSource::AppendLittleEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value,
                                    std::uint32_t width) {
    // The low byte goes first: 0x1234 with width 2 gives 34 12, and anything above the width is
    // cut off. The limit of 4 keeps the shift below 32, where it would become undefined.
    for (std::uint32_t i = 0; i < width && i < 4; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// A list has to hold exactly count elements, and a single value serves only a count of 1. On
// false, bytes may already hold the elements before the bad one.
bool JsonSource::AppendJsonValues(const json& node, RecordTag tag, std::uint32_t count,
                                  std::vector<std::uint8_t>& bytes) const {
    if (node.is_array()) {
        if (node.size() != count) {
            return false;
        }
        for (const json& element : node) {
            if (!AppendJsonScalar(element, tag, bytes)) {
                return false;
            }
        }
        return true;
    }
    return count == 1 && AppendJsonScalar(node, tag, bytes);
}

bool JsonSource::AppendJsonScalar(const json& node, RecordTag tag, std::vector<std::uint8_t>& bytes) const {
    const std::uint32_t width = ElementWidth(tag);
    if (tag == RecordTag::Float || tag == RecordTag::FloatArray) {
        const std::optional<float> value = save::FloatFromJsonRecord(node);
        if (!value) {
            return false;
        }
        AppendLittleEndian(bytes, std::bit_cast<std::uint32_t>(*value), width);
        return true;
    }
    // JsonNumberBits would cut off a fraction, so JSON floats are kept out and 2.5, or even 2.0,
    // fails for an integer tag. The types let through always give bits, so the dereference is
    // valid.
    if (node.is_boolean() || node.is_number_integer() || node.is_number_unsigned()) {
        AppendLittleEndian(bytes, *JsonNumberBits(node), width);
        return true;
    }
    return false;
}

// Returns the value at the end of the path, or null when a step is missing. Each "[]" uses up the
// first index left: "a[].b" with 3 goes to a, its element 3, then b. Indexes left over are
// ignored, which the AppendU32 case of ReadValue depends on.
const json* JsonSource::ResolveMemberPath(const json& node, std::string_view path,
                                          std::span<const std::uint32_t> indexes) {
    const json* at = &node;
    while (true) {
        const std::size_t dot = path.find('.');
        const std::size_t brackets = path.find("[]");
        // The brackets count only when they belong to the next name; in "a.b[]" the dot comes
        // first, so a is taken as a plain member.
        if (brackets != std::string_view::npos && (dot == std::string_view::npos || brackets < dot)) {
            const std::string_view name = path.substr(0, brackets);
            if (!at->is_object()) {
                return nullptr;
            }
            const auto member = at->find(name);
            if (member == at->end() || !member->is_array() || indexes.empty() ||
                indexes.front() >= member->size()) {
                return nullptr;
            }
            at = &(*member)[indexes.front()];
            indexes = indexes.subspan(1);
            path = path.substr(brackets + 2);
            if (path.empty()) {
                return at;
            }
            if (path.front() == '.') {
                path = path.substr(1);
            }
            continue;
        }
        const std::string_view name = path.substr(0, dot);
        if (!at->is_object()) {
            return nullptr;
        }
        const auto member = at->find(name);
        if (member == at->end()) {
            return nullptr;
        }
        at = &*member;
        if (dot == std::string_view::npos) {
            return at;
        }
        path = path.substr(dot + 1);
    }
}

// Every group that is not a known section is read as an object, so a section has to be named here
// or in SectionSizes; otherwise its labels would be looked up in the current object.
bool JsonSource::IsObjectGroup(const RecordGroup& group) {
    if (group.name == "EventManager" || group.name == "Weather") {
        return false;
    }
    for (const SectionSize& size : SectionSizes()) {
        if (size.section == group.name) {
            return false;
        }
    }
    return true;
}

const json* JsonSource::Objects() const {
    if (!document_.is_object()) {
        return nullptr;
    }
    const auto objects = document_.find("objects");
    return objects != document_.end() && objects->is_array() ? &*objects : nullptr;
}

const json* JsonSource::CurrentObject() const {
    const json* objects = Objects();
    // A negative index means that no object has been started, and one past the end that the
    // document has run out of objects; FindField fails in both cases.
    if (objects == nullptr || object_index_ < 0 ||
        static_cast<std::uint64_t>(object_index_) >= objects->size()) {
        return nullptr;
    }
    return &(*objects)[static_cast<std::size_t>(object_index_)];
}

}  // namespace tdm::convert
