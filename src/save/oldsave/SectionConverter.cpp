/*
 * Converts labelled records into JSON members, driven by a field table. ConvertSectionByName finds
 * a group and passes its records to ConvertSection, which looks up the row of each, has MakeValue
 * build the value and, on Step::Write, hands it to WriteMemberPath. WriteMemberPath and
 * WriteListElement call each other to go down through nested lists, using up one index per list
 * marker. AppendU32 rows bypass that route and add to the output inside MakeValue, while Special
 * rows are left to the caller's handler.
 */
#include "save/oldsave/SectionConverter.h"

#include <bit>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "content/EnumeratedFields.h"
#include "save/JsonFloatCodec.h"
#include "save/oldsave/FieldLookup.h"

namespace tdm::convert {
namespace {

using nlohmann::ordered_json;

// Element i of a record as the two's-complement number of its 32 bits (a
// 2-byte element 0xFFFF stays 65535).
std::int32_t Signed(const StreamRecord& record, std::uint32_t index = 0) {
    return static_cast<std::int32_t>(record.Element(index));
}

ordered_json Float(const StreamRecord& record, std::uint32_t index = 0) {
    // The 32 bits are reinterpreted, not converted: 0x3F800000 gives 1.0.
    return save::FloatToJsonValue(std::bit_cast<float>(record.Element(index)));
}

// The catalogue list a key row reads.
std::string_view CatalogListOf(FieldKind kind) {
    switch (kind) {
        case FieldKind::BuildingKey:
            return "buildings";
        case FieldKind::BeerKey:
            return "beers";
        // MakeValue calls this for the three key kinds only, so the default stands for EventKey. A
        // new key kind needs its own case here.
        default:
            return "events";
    }
}

// What one record does to the output once its row is known.
enum class Step { Write, Done, Failed };

// "<section>.<raw label>", the start of a record's error texts.
std::string Where(std::string_view section, std::string_view raw) {
    std::string where;
    where.reserve(section.size() + 1 + raw.size());
    where.append(section).append(".").append(raw);
    return where;
}

// Makes the value of `labelled` by its row's kind. Write: `value` goes to
// the member path. Done: the record is finished (nothing to write, or it
// wrote itself). Failed: the error text is set.
Step MakeValue(ConversionContext& context, std::string_view section, const LabelledRecord& labelled,
               const FieldRow& row, const std::string& member, ordered_json& output,
               SpecialFieldHandler handler, ordered_json& value) {
    const StreamRecord& record = labelled.record;
    const std::string_view raw = labelled.label;
    switch (row.kind) {
        case FieldKind::F32:
            value = Float(record);
            return Step::Write;
        case FieldKind::I32:
            value = Signed(record);
            return Step::Write;
        case FieldKind::U32:
        case FieldKind::ByteFlag:
            // Stays unsigned: the bits FFFFFFFF give 4294967295 here, but -1 in an I32 row.
            value = record.Element(0);
            return Step::Write;
        case FieldKind::Bool: {
            const std::uint32_t flag = record.Element(0);
            if (flag > 1) {
                FailConversion(context, Where(section, raw) + ": bool value " + std::to_string(flag));
                return Step::Failed;
            }
            value = flag == 1;
            return Step::Write;
        }
        case FieldKind::I32List:
        case FieldKind::F32List: {
            // Made an array before the loop, so a record without items gives an empty list and not
            // null.
            value = ordered_json::array();
            for (std::uint32_t i = 0; i < record.count; ++i) {
                value.push_back(row.kind == FieldKind::I32List ? ordered_json(Signed(record, i))
                                                               : Float(record, i));
            }
            return Step::Write;
        }
        case FieldKind::AppendU32: {
            // The member is used as a plain key here, not as a path, so dots and list markers in
            // it are not followed. A missing member appears as null and becomes a list; records 5
            // and 7 then give [5, 7].
            ordered_json& list = output[member];
            if (list.is_null()) {
                list = ordered_json::array();
            }
            list.push_back(record.Element(0));
            return Step::Done;
        }
        case FieldKind::WideText:
            value = WideRecordText(record);
            return Step::Write;
        case FieldKind::Text:
        case FieldKind::Name:
            value = EngineTextToUtf8(context, RecordText(record));
            return Step::Write;
        case FieldKind::BuildingKey:
        case FieldKind::BeerKey:
        case FieldKind::EventKey: {
            const std::int32_t index = Signed(record);
            if (index == -1) {
                return Step::Write;  // null: no entry
            }
            const std::string_view list = CatalogListOf(row.kind);
            // Only -1 means no entry. Any other index, negative ones included, is looked up, and
            // an empty key counts as not found.
            std::string key = CatalogKeyAt(context, list, index);
            if (key.empty()) {
                FailConversion(context, Where(section, raw) + ": no catalog " + std::string(list) +
                                            " entry " + std::to_string(index));
                return Step::Failed;
            }
            value = std::move(key);
            return Step::Write;
        }
        case FieldKind::Enum:
            value = content::EnumFieldToJson(row.enumeration, Signed(record), &context.origin.object_states);
            return Step::Write;
        case FieldKind::EmptyList:
            // The record's content is not looked at; the member becomes an empty list whatever it
            // holds.
            value = ordered_json::array();
            return Step::Write;
        case FieldKind::Special:
            // Nothing is written here after the handler returns, so the output of a Special row is
            // whatever the handler puts there.
            if (handler && !handler(labelled, row)) {
                return Step::Failed;
            }
            return Step::Done;
        case FieldKind::Nested:
        case FieldKind::Dropped:
            // These rows make the label known without giving it output here; with no row at all,
            // ConvertSection would reject the record.
            return Step::Done;
    }
    // Every case above returns, so only a kind without a case gets here, and its record would be
    // skipped without an error. Give a new kind its case.
    return Step::Done;
}

// The member of a list element when the path is "<name>[]" or
// "<name>[].<rest>"; the rest is empty for the first form.
bool WriteListElement(ordered_json& object, std::string_view name, std::string_view rest,
                      std::span<const std::uint32_t> indexes, ordered_json&& value) {
    if (indexes.empty()) {
        return false;
    }
    const std::uint32_t h = indexes.front();
    // A new member starts as null. Index 0 turns it into a list; any other index leaves it null
    // and fails the array test below.
    ordered_json& list = object[std::string(name)];
    if (list.is_null() && h == 0) {
        list = ordered_json::array();
    }
    // An index equal to the size is the next element, a larger one would leave a gap: with 2
    // elements, 2 is accepted and 3 fails.
    if (!list.is_array() || h > list.size()) {
        return false;
    }
    if (rest.empty()) {
        if (h < list.size()) {
            return false;  // the element exists
        }
        list.push_back(std::move(value));
        return true;
    }
    // The first record with a new index opens the element; later records with the same index add
    // their members to it.
    if (h == list.size()) {
        list.push_back(ordered_json::object());
    }
    // One index is used up here, so an inner marker takes the next one: path "a[].b[]" with
    // indexes 2 and 0 writes a[2].b[0].
    return WriteMemberPath(list[h], rest, indexes.subspan(1), std::move(value));
}

}  // namespace

bool WriteMemberPath(ordered_json& object, std::string_view path, std::span<const std::uint32_t> indexes,
                     ordered_json value) {
    // ordered_json keeps members in a vector, so an insertion can move siblings. The pointer stays
    // valid because each turn inserts only below it.
    ordered_json* at = &object;
    while (true) {
        const std::size_t dot = path.find('.');
        const std::size_t list = path.find("[]");
        // A dot is followed only if it comes before the first marker. For "a.b[].c" the first turn
        // steps into a; the second sees "b[].c" and goes on to the list branch.
        if (dot != std::string_view::npos && (list == std::string_view::npos || dot < list)) {
            // operator[] turns a null into an object and throws type error
            // 305 for any other value that is not an object.
            at = &(*at)[std::string(path.substr(0, dot))];
            path.remove_prefix(dot + 1);
            continue;
        }
        if (list == std::string_view::npos) {
            const std::string name(path);
            // The test is for the key, not the value, so a member written as null also counts as
            // written.
            if (at->is_object() && at->contains(name)) {
                return false;
            }
            (*at)[name] = std::move(value);
            return true;
        }
        std::string_view rest = path.substr(list + 2);
        if (rest.starts_with('.')) {
            rest.remove_prefix(1);
        }
        return WriteListElement(*at, path.substr(0, list), rest, indexes, std::move(value));
    }
}

bool ConvertSection(ConversionContext& context, std::string_view section,
                    std::span<const LabelledRecord> records, FieldTable table, ordered_json& output,
                    SpecialFieldHandler handler) {
    // The keys view the records' labels, which must stay unchanged during the call.
    std::unordered_map<std::string_view, std::uint32_t> seen;
    std::vector<std::uint32_t> indexes;
    for (const LabelledRecord& labelled : records) {
        const std::string_view raw = labelled.label;
        // The count before the increment is used, so three records with one label are looked up as
        // 0, 1 and 2. Raw labels are counted: "X[0]" and "X[1]" are each occurrence 0.
        const std::uint32_t occurrence = seen[raw]++;
        const FieldMatch match = FindFieldRow(table, raw, occurrence);
        // An occurrence above 0 means the label's first record did find a row, or the run would
        // have ended there; the text therefore reports a repeat and not an unknown label.
        if (match.row == nullptr) {
            return FailConversion(
                context, Where(section, raw) +
                             (occurrence > 0 ? ": written twice" : ": no tdm.save field and not dropped"));
        }
        ordered_json value;
        const Step step =
            MakeValue(context, section, labelled, *match.row, match.member, output, handler, value);
        if (step == Step::Failed) {
            return false;
        }
        if (step == Step::Done) {
            continue;
        }
        // The row is already settled, so only the label's list indexes are wanted. The vector is
        // shared by the whole run and must be emptied for each record.
        indexes.clear();
        (void)NormaliseLabel(raw, &indexes);
        if (!WriteMemberPath(output, match.member, indexes, std::move(value))) {
            return FailConversion(context,
                                  Where(section, raw) + ": written twice or list element out of order");
        }
    }
    // Runs after the records, so lists they filled are kept and the empty ones come last in the
    // member order.
    for (const FieldRow& row : table) {
        if (row.kind != FieldKind::AppendU32) {
            continue;
        }
        if (!output.is_object() || !output.contains(row.member)) {
            // With no records the output may still be null; operator[] then makes it an object.
            output[row.member] = ordered_json::array();
        }
    }
    return true;
}

bool ConvertSectionByName(ConversionContext& context, std::string_view section, FieldTable table,
                          ordered_json& output, SpecialFieldHandler handler) {
    const RecordGroup* group = context.save.FindSection(section);
    // A missing section is an error, but one without records succeeds and still gets its empty
    // lists.
    if (group == nullptr) {
        return FailConversion(context, "no " + std::string(section) + " section");
    }
    return ConvertSection(context, section, group->records, table, output, handler);
}

}  // namespace tdm::convert
