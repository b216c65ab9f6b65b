// The reader of one entry of a save document's "objects" list into a live
// object, field by field, with the checks of each value form.
//
// Labels resolve as in the writer (ObjectStateLabel.h), but nothing is
// created: a missing member, a step through something that is not an
// object, or a list element past the end gives no value. An absent value
// (and for most forms null) reads as 0, 0.0, -1 or the empty text without
// an error. A value of the wrong form records "<prefix>.<label>: <message>"
// (the prefix is "object " and the object's id) and reads as that neutral
// value; only the first error stays, and reading goes on. Nothing throws
// for data.
//
// Operations that take a value read the one given (a record reader may find
// it another way); those without one Find the label first.
//
// The entry, the context, the callbacks and the error text belong to the
// caller and must outlive the reader; one reader serves one entry on one
// thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "object/ObjectLoadCallbacks.h"
#include "object/ObjectStateLabel.h"
#include "object/ObjectStateWriter.h"
#include "object/SavedObjectFields.h"
#include "save/SaveContexts.h"

namespace tdm::object {

// A catalogue lookup of the read context: content key to index (negative: none).
using CatalogIndexLookup = std::function<std::int32_t(std::string_view key)>;

class ObjectStateReader {
public:
    ObjectStateReader(std::string prefix, const nlohmann::json& entry, const world_save::ReadContext& context,
                      const world_save::ObjectLoadCallbacks& callbacks, std::string& error);

    // The value at the label, or null (a pointer into the caller's entry).
    const nlohmann::json* Find(std::string_view label);
    // Records "<prefix>.<label>: <message>" unless an error is recorded.
    void Fail(std::string_view label, std::string_view message);

    // Null and absent 0; booleans 1 or 0; an integer from -2^31 to 2^32 - 1
    // as its low 32 bits (4294967295 is -1). Other integers: "not a 32-bit
    // integer"; anything else, floating-point numbers included: "not an
    // integer"; both 0.
    std::int32_t ReadInteger(std::string_view label, const nlohmann::json* value);
    // A name of an enumerated field as its number ("no state <name>" and 0
    // for a name outside the list); everything else as ReadInteger.
    std::int32_t ReadIntOrState(std::string_view label, const nlohmann::json* value);
    std::int32_t ReadIntOrState(std::string_view label) { return ReadIntOrState(label, Find(label)); }
    // The counterpart of WriteInt: "building.beer" and the guests' building
    // types as catalogue references, other labels as ReadIntOrState.
    std::int32_t ReadInt(std::string_view label);
    // ReadInteger, then "not a byte" outside 0-255 (compared unsigned) and the low 8 bits.
    std::uint8_t ReadByte(std::string_view label, const nlohmann::json* value);
    std::uint8_t ReadByte(std::string_view label) { return ReadByte(label, Find(label)); }
    // Null and absent 0.0; the f32 form; else "not a float" and 0.0.
    float ReadFloat(std::string_view label, const nlohmann::json* value);
    float ReadFloat(std::string_view label) { return ReadFloat(label, Find(label)); }
    // The array at the label when it has exactly `count` elements; null and
    // absent give none quietly, anything else "not a list of <count>".
    const nlohmann::json* FixedList(std::string_view label, std::size_t count);
    // A fixed list into `count` values; without a list every value is 0.
    void ReadIntArray(std::string_view label, std::int32_t* values, std::size_t count);
    void ReadFloatArray(std::string_view label, float* values, std::size_t count);
    // As ReadIntArray into bytes, but an element above 255 records "not a
    // byte" and ends the list there: the later bytes keep their values.
    void ReadByteArray(std::string_view label, std::uint8_t* values, std::size_t count);
    // A list of any length; "not a list" (and empty) for another value.
    void ReadIntVector(std::string_view label, std::vector<std::int32_t>& values);
    // An object of "left", "top", "right", "bottom"; "not a rectangle" otherwise.
    SavedRect ReadRect(std::string_view label);
    // A content key of the kind as its catalogue index; null and absent -1;
    // anything else "no catalog <kind> entry <value as JSON>" and -1.
    std::int32_t ReadCatalogRef(std::string_view label, const nlohmann::json* value, std::string_view kind,
                                const CatalogIndexLookup& lookup);
    // A text in the engine code page shorter than `size` bytes. Absent: the
    // empty text. Not a text, or a character outside the code page: "text
    // outside the pack's code page"; too long: "text of <n> bytes". The
    // result is empty whenever this reader has recorded an error.
    std::string ReadText(std::string_view label, const nlohmann::json* value, std::size_t size);
    std::string ReadText(std::string_view label, std::size_t size) { return ReadText(label, Find(label), size); }
    // A UTF-16 text of fewer than `size` units into the zeroed buffer. Null
    // and absent zero the buffer; "not a text" and "text of <n> units" leave it.
    void ReadWideText(std::string_view label, char16_t* buffer, std::size_t size);

    const world_save::ReadContext& Context() const { return context_; }
    const world_save::ObjectLoadCallbacks& Callbacks() const { return callbacks_; }
    const nlohmann::json& Entry() const { return entry_; }
    const std::string& Prefix() const { return prefix_; }
    bool Failed() const { return !error_.empty(); }

private:
    std::string prefix_;
    const nlohmann::json& entry_;
    const world_save::ReadContext& context_;
    const world_save::ObjectLoadCallbacks& callbacks_;
    std::string& error_;
    LabelUses uses_;
};

// The field decoders' context over a read context: its converter (with the
// decoders' size rule left to them) and its building lookup.
FieldReadContext FieldContextOf(const world_save::ReadContext& context);

// The engine text of UTF-8 through the context's converter, or through
// Windows-1252 when it has none; false at a character without a byte.
bool ToEngineText(const world_save::ReadContext& context, std::string_view utf8, std::string& out);

}  // namespace tdm::object
