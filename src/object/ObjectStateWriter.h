// The writer of one entry of a save document's "objects" list.
//
// Record writers write their fields as pairs of a label (ObjectStateLabel.h)
// and a value; each write resolves its label into the entry, creating what
// is missing, and replaces the value found there. Members keep the order in
// which they were first created.
//
// Value forms: flags are booleans (a byte above 1 is written true and
// records "<prefix>.<label>: bool value <byte>"), bytes and unsigned words
// unsigned integers, signed words integers or, for the enumerated fields,
// their names, floats the f32 form, catalogue references content keys (null
// for -1), texts UTF-8. Only the first error of an entry is kept; after it
// every field is still written. The prefix is the object's kind and id
// ("guest 17"). A label that walks through a value that is not an object
// records "<prefix>.<label>: not an object" and its write goes nowhere.
//
// The entry, the context and the error text belong to the caller and must
// outlive the writer; one writer serves one entry on one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "object/ObjectStateLabel.h"
#include "save/SaveContexts.h"

namespace tdm::object {

// A rectangle as records keep it.
struct SavedRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    friend bool operator==(const SavedRect&, const SavedRect&) = default;
};

// A catalogue lookup of the write context: index to content key.
using CatalogKeyLookup = std::function<std::string(std::int32_t index)>;

class ObjectStateWriter {
public:
    ObjectStateWriter(std::string prefix, const world_save::WriteContext& context, nlohmann::ordered_json& target,
                      std::string& error);

    // The node the label names (Child's walk creates it); record writers set
    // values of their own shape there.
    nlohmann::ordered_json& Child(std::string_view label);

    void WriteBool(std::string_view label, std::uint8_t flag);
    // As WriteBool, but "moving.building_traversal" is written as its number.
    void WriteFlag(std::string_view label, std::uint8_t flag);
    void WriteByte(std::string_view label, std::uint8_t value);
    // The guests' three building types and "building.beer" as catalogue
    // references; any other label as WriteEnum.
    void WriteInt(std::string_view label, std::int32_t value);
    // The name of the value for an enumerated field that names it, else the number.
    void WriteEnum(std::string_view label, std::int32_t value);
    void WriteUnsigned(std::string_view label, std::uint32_t value);
    void WriteFloat(std::string_view label, float value);
    // The key of the index (kind "buildings", "beers" or "events" names it in
    // the error); null for -1.
    void WriteCatalogRef(std::string_view label, std::int32_t index, std::string_view kind,
                         const CatalogKeyLookup& lookup);
    // The engine text up to its first NUL, at most `size` bytes.
    void WriteText(std::string_view label, const char* buffer, std::size_t size);
    // The UTF-16 text up to its NUL unit; the empty text for null.
    void WriteWideText(std::string_view label, const char16_t* text);
    void WriteWideTextN(std::string_view label, const char16_t* buffer, std::size_t size);
    void WriteByteArray(std::string_view label, const std::uint8_t* values, std::size_t count);
    void WriteIntArray(std::string_view label, const std::int32_t* values, std::size_t count);
    void WriteFloatArray(std::string_view label, const float* values, std::size_t count);
    void WriteRect(std::string_view label, const SavedRect& rect);

    // Records "<prefix>.<label>: <message>" unless an error is recorded.
    void Fail(std::string_view label, std::string_view message);
    // The engine text as UTF-8 through the context (Windows-1252 without a converter).
    std::string ToUtf8(std::string_view engine_text) const;

    const world_save::WriteContext& Context() const { return context_; }
    const std::string& Prefix() const { return prefix_; }
    nlohmann::ordered_json& Target() { return target_; }
    bool Failed() const { return !error_.empty(); }

    // The flag rule of WriteBool: the boolean of the byte; a byte above 1
    // records "<prefix>.<label>: bool value <byte>".
    bool FlagValue(std::string_view label, std::uint8_t flag);

private:

    std::string prefix_;
    const world_save::WriteContext& context_;
    nlohmann::ordered_json& target_;
    std::string& error_;
    LabelUses uses_;
    nlohmann::ordered_json discard_;
};

// An object of the members "x" and "y", each the f32 form.
nlohmann::ordered_json MakePoint2(float x, float y);

}  // namespace tdm::object
