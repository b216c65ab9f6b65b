// The fields of a small list record of a manager section (a queued job, a
// delayed message, a boat), as one table that serves writing and reading.
//
// Each row names a label, its value form and the member it stands for. The
// writer writes the rows in table order through the section writer; the
// reader reads the same labels in the same order into a record the list
// reader has just appended. Forms: a signed integer (by name for an
// enumerated field), an unsigned integer (a stored -1 is 4294967295), a
// float, and a flag (a bool member, read true for a nonzero low byte). A
// missing label reads 0; bad values record the reader's own error texts.
#pragma once

#include <cstdint>

#include "save/SectionReader.h"
#include "save/SectionWriter.h"

namespace tdm::save {

enum class FieldForm : std::uint8_t { Int, Unsigned, Float, Flag };

template <typename Record>
struct RecordField {
    const char* label;
    FieldForm form;
    std::int32_t Record::* int_member = nullptr;
    std::uint32_t Record::* unsigned_member = nullptr;
    float Record::* float_member = nullptr;
    bool Record::* flag_member = nullptr;
};

template <typename Record>
constexpr RecordField<Record> IntField(const char* label, std::int32_t Record::* member) {
    return {label, FieldForm::Int, member};
}
// A signed field kept in an unsigned member (a count).
template <typename Record>
constexpr RecordField<Record> IntField(const char* label, std::uint32_t Record::* member) {
    return {label, FieldForm::Int, nullptr, member};
}
// An unsigned field kept in a signed member (an object id, a location code).
template <typename Record>
constexpr RecordField<Record> UnsignedField(const char* label, std::int32_t Record::* member) {
    return {label, FieldForm::Unsigned, member};
}
template <typename Record>
constexpr RecordField<Record> UnsignedField(const char* label, std::uint32_t Record::* member) {
    return {label, FieldForm::Unsigned, nullptr, member};
}
template <typename Record>
constexpr RecordField<Record> FloatField(const char* label, float Record::* member) {
    return {label, FieldForm::Float, nullptr, nullptr, member};
}
template <typename Record>
constexpr RecordField<Record> FlagField(const char* label, bool Record::* member) {
    return {label, FieldForm::Flag, nullptr, nullptr, nullptr, member};
}

// `fields` is a table of RecordField<Record> (an array or a span).
template <typename Fields, typename Record>
void WriteRecordFields(SectionWriter& writer, const Fields& fields, const Record& record) {
    for (const RecordField<Record>& field : fields) {
        switch (field.form) {
            case FieldForm::Int:
                writer.WriteInt(field.label, field.int_member != nullptr
                                                 ? record.*field.int_member
                                                 : static_cast<std::int32_t>(record.*field.unsigned_member));
                break;
            case FieldForm::Unsigned:
                writer.WriteUnsigned(field.label, field.unsigned_member != nullptr
                                                      ? record.*field.unsigned_member
                                                      : static_cast<std::uint32_t>(record.*field.int_member));
                break;
            case FieldForm::Float:
                writer.WriteFloat(field.label, record.*field.float_member);
                break;
            case FieldForm::Flag:
                writer.WriteBool(field.label, record.*field.flag_member ? 1 : 0);
                break;
        }
    }
}

template <typename Fields, typename Record>
void ReadRecordFields(SectionReader& reader, const Fields& fields, Record& record) {
    for (const RecordField<Record>& field : fields) {
        switch (field.form) {
            case FieldForm::Int:
            case FieldForm::Unsigned: {
                const std::int32_t value = reader.ReadIntOrState(field.label);
                if (field.unsigned_member != nullptr) {
                    record.*field.unsigned_member = static_cast<std::uint32_t>(value);
                } else {
                    record.*field.int_member = value;
                }
                break;
            }
            case FieldForm::Float:
                record.*field.float_member = reader.ReadFloat(field.label, reader.Find(field.label));
                break;
            case FieldForm::Flag:
                record.*field.flag_member = (static_cast<std::uint32_t>(reader.ReadIntOrState(field.label)) & 0xFFu) != 0;
                break;
        }
    }
}

// A list of records under `label`: WriteList with one element per record.
template <typename Fields, typename Container>
void WriteRecordList(SectionWriter& writer, const char* label, const Fields& fields, const Container& records) {
    auto it = records.begin();
    writer.WriteList(label, records.size(), [&](std::size_t) { WriteRecordFields(writer, fields, *it++); });
}

// Reads the list under `label`, appending one default record per element.
template <typename Fields, typename Container>
void ReadRecordList(SectionReader& reader, const char* label, const Fields& fields, Container& records) {
    reader.ReadList(label, reader.Find(label), [&](const nlohmann::json&) {
        records.emplace_back();
        ReadRecordFields(reader, fields, records.back());
    });
}

}  // namespace tdm::save
