// Field tables of object state records.
//
// A state record ("moving", "vehicle", "shark", ...) is a list of fields in
// their written order. Each record keeps that list once, as a constexpr
// table of RecordField rows: the field's label, its value form and how to
// reach the live member. WriteFields walks the table with the entry's
// writer and ReadFields with its reader, so both directions share one
// order. A member whose form no plain row covers (a route, a list of
// sprites) is a custom row with its own write and read functions, called
// in its place in the table.
//
// Forms and their calls (ObjectStateWriter.h, ObjectStateReader.h):
//   kInt       WriteInt       ReadInt    a signed 32-bit member
//   kUnsigned  WriteUnsigned  ReadInt    a 32-bit member written unsigned
//   kFloat     WriteFloat     ReadFloat
//   kBool      WriteBool      ReadByte   a flag; reading takes any byte
//   kFlag      WriteFlag      ReadByte   as kBool, but a label WriteFlag
//                                        writes as a number stays a number
//   kByte      WriteByte      ReadByte
// Integer forms reach int32, uint32, bool and byte members; kFloat reaches
// float members. A byte member keeps the byte read; a bool member holds
// only true or false, so any byte but 0 reads as true and is written back
// as true. A row whose form does not fit its member is a programming
// error and ends the program (FatalInvariant "object.record-field").
//
// Main thread only, inside the writing or reading of one entry.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tdm::object {

class ObjectStateWriter;
class ObjectStateReader;

enum class FieldForm : std::uint8_t {
    kInt,
    kUnsigned,
    kFloat,
    kBool,
    kFlag,
    kByte,
    kCustom,
};

// A live member of a record: where it is and of which type.
class FieldRef {
public:
    FieldRef(std::int32_t& value) : kind_(Kind::kInt32), pointer_(&value) {}
    FieldRef(std::uint32_t& value) : kind_(Kind::kUint32), pointer_(&value) {}
    FieldRef(float& value) : kind_(Kind::kFloat), pointer_(&value) {}
    FieldRef(bool& value) : kind_(Kind::kBool), pointer_(&value) {}
    FieldRef(std::uint8_t& value) : kind_(Kind::kByte), pointer_(&value) {}

    // The member as 32 bits (a bool 0 or 1) and its replacement, truncated
    // to the member's width (a bool is true for any value but 0).
    std::uint32_t Bits() const;
    void SetBits(std::uint32_t value) const;
    float Float() const;
    void SetFloat(float value) const;

private:
    enum class Kind : std::uint8_t { kInt32, kUint32, kFloat, kBool, kByte };
    Kind kind_;
    void* pointer_;
};

template <typename T>
struct RecordField {
    std::string_view label;
    FieldForm form = FieldForm::kInt;
    // The plain forms: the member of the object.
    FieldRef (*at)(T& object) = nullptr;
    // kCustom: writes and reads the member at the label.
    void (*write)(const T& object, std::string_view label, ObjectStateWriter& writer) = nullptr;
    void (*read)(T& object, std::string_view label, ObjectStateReader& reader) = nullptr;
};

// One plain field at its label in its form.
void WriteField(std::string_view label, FieldForm form, FieldRef member, ObjectStateWriter& writer);
void ReadField(std::string_view label, FieldForm form, FieldRef member, ObjectStateReader& reader);

template <typename T>
void WriteFields(std::span<const RecordField<T>> fields, const T& object, ObjectStateWriter& writer) {
    for (const RecordField<T>& field : fields) {
        if (field.form == FieldForm::kCustom) {
            field.write(object, field.label, writer);
        } else {
            // The accessors serve both directions; writing only reads the member.
            WriteField(field.label, field.form, field.at(const_cast<T&>(object)), writer);
        }
    }
}

template <typename T>
void ReadFields(std::span<const RecordField<T>> fields, T& object, ObjectStateReader& reader) {
    for (const RecordField<T>& field : fields) {
        if (field.form == FieldForm::kCustom) {
            field.read(object, field.label, reader);
        } else {
            ReadField(field.label, field.form, field.at(object), reader);
        }
    }
}

}  // namespace tdm::object
