/*
 * Moves single fields between live members and a save entry. WriteField and ReadField choose the
 * writer or reader call by the field's form, while FieldRef converts by the member's real type,
 * with 32 raw bits as the common currency for all but floats. A form and a member that do not fit
 * end the program instead of saving a wrong value.
 */
#include "object/RecordFields.h"

#include "foundation/FatalInvariant.h"
#include "object/ObjectStateReader.h"
#include "object/ObjectStateWriter.h"

namespace tdm::object {

namespace {

// Being noreturn, it may stand at the end of functions that return a value.
[[noreturn]] void Mismatch() { foundation::FatalInvariant("object.record-field", "a form that does not fit its member"); }

}  // namespace

// A signed -1 becomes 0xFFFFFFFF here, and the kInt form casts it back to -1 when writing.
std::uint32_t FieldRef::Bits() const {
    switch (kind_) {
    case Kind::kInt32: return static_cast<std::uint32_t>(*static_cast<const std::int32_t*>(pointer_));
    case Kind::kUint32: return *static_cast<const std::uint32_t*>(pointer_);
    case Kind::kBool: return *static_cast<const bool*>(pointer_) ? 1u : 0u;
    case Kind::kByte: return *static_cast<const std::uint8_t*>(pointer_);
    case Kind::kFloat: break;
    }
    Mismatch();
}

// The value 256 shows the difference in width: a bool becomes true, a byte becomes 0.
void FieldRef::SetBits(std::uint32_t value) const {
    switch (kind_) {
    case Kind::kInt32: *static_cast<std::int32_t*>(pointer_) = static_cast<std::int32_t>(value); return;
    case Kind::kUint32: *static_cast<std::uint32_t*>(pointer_) = value; return;
    case Kind::kBool: *static_cast<bool*>(pointer_) = value != 0; return;
    case Kind::kByte: *static_cast<std::uint8_t*>(pointer_) = static_cast<std::uint8_t>(value); return;
    case Kind::kFloat: break;
    }
    Mismatch();
}

float FieldRef::Float() const {
    if (kind_ != Kind::kFloat) {
        Mismatch();
    }
    return *static_cast<const float*>(pointer_);
}

void FieldRef::SetFloat(float value) const {
    if (kind_ != Kind::kFloat) {
        Mismatch();
    }
    *static_cast<float*>(pointer_) = value;
}

void WriteField(std::string_view label, FieldForm form, FieldRef member, ObjectStateWriter& writer) {
    switch (form) {
    case FieldForm::kInt: writer.WriteInt(label, static_cast<std::int32_t>(member.Bits())); return;
    case FieldForm::kUnsigned: writer.WriteUnsigned(label, member.Bits()); return;
    case FieldForm::kFloat: writer.WriteFloat(label, member.Float()); return;
    case FieldForm::kBool: writer.WriteBool(label, static_cast<std::uint8_t>(member.Bits())); return;
    case FieldForm::kFlag: writer.WriteFlag(label, static_cast<std::uint8_t>(member.Bits())); return;
    case FieldForm::kByte: writer.WriteByte(label, static_cast<std::uint8_t>(member.Bits())); return;
    // WriteFields sends custom rows to their own functions, so one arriving here is an error.
    case FieldForm::kCustom: break;
    }
    Mismatch();
}

void ReadField(std::string_view label, FieldForm form, FieldRef member, ObjectStateReader& reader) {
    switch (form) {
    // One signed read serves both forms, as the cast keeps all the bits: a -1 from ReadInt is
    // stored in a uint32 member as 4294967295.
    case FieldForm::kInt:
    case FieldForm::kUnsigned: member.SetBits(static_cast<std::uint32_t>(reader.ReadInt(label))); return;
    case FieldForm::kFloat: member.SetFloat(reader.ReadFloat(label)); return;
    // The byte is passed on unchanged, and the member's type decides what is kept: a 7 stays 7 in
    // a byte member and becomes true in a bool.
    case FieldForm::kBool:
    case FieldForm::kFlag:
    case FieldForm::kByte: member.SetBits(reader.ReadByte(label)); return;
    case FieldForm::kCustom: break;
    }
    Mismatch();
}

}  // namespace tdm::object
