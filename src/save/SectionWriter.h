// The writer of one manager record of a save document ("CleaningManager",
// "Weather", ...): typed fields under labels, nested objects and lists made
// from the labels' shapes, enumerated fields by name, and the first failure
// kept as one line that begins with the record name.
//
// Labels: "name" is a member of the target; "a.b.top" descends through
// objects (a null member becomes an object); "list[]" appends a new null
// element to the array "list" at every use; "list[].member" is the member of
// element k, k counting the earlier uses of that exact label in the scope (an
// element is appended when k reaches the array's size), and everything after
// "[]." is one member name. Dots count only before the first "[]". A dotted
// step into a member that is neither null nor an object raises the JSON
// library's type error (no record meets one).
//
// A list scope (WriteList) writes each element with fresh label counts and
// then restores the enclosing scope. Members keep the order of their first
// write. The target, the context and the error text belong to the caller;
// one writer serves one record on one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "save/SaveContexts.h"

namespace tdm::save {

class SectionWriter {
public:
    SectionWriter(std::string record, const world_save::WriteContext* context, nlohmann::ordered_json& target,
                  std::string& error);

    // The node of the label in the current scope, created as it resolves.
    nlohmann::ordered_json& Child(std::string_view label);

    // The value's name for an enumerated field ("<record>.<label>") that
    // names it, else the signed integer.
    void WriteInt(std::string_view label, std::int32_t value);
    // An unsigned integer; an enumerated field as WriteInt of the value's bits.
    void WriteUnsigned(std::string_view label, std::uint32_t value);
    // A boolean; a byte above 1 records "<record>.<label>: bool value <byte>"
    // and is written true.
    void WriteBool(std::string_view label, std::uint8_t flag);
    void WriteFloat(std::string_view label, float value);
    void WriteIntArray(std::string_view label, const std::int32_t* values, std::size_t count);
    void WriteFloatArray(std::string_view label, const float* values, std::size_t count);
    // The engine text of a 64-byte buffer, up to its first NUL, as UTF-8 (an
    // empty text is "" without a conversion).
    void WriteFixedText(std::string_view label, const char* buffer);
    // The array at `label` (no "[]"): `count` 64-byte buffers lying
    // `stride` bytes apart, each as WriteFixedText writes it. The same
    // value as WriteFixedText("<label>[]", ...) once per buffer, in one step.
    void WriteFixedTexts(std::string_view label, const char* first, std::size_t count, std::size_t stride);
    // The members "wide" (the flag) and "text" of the target: the UTF-16
    // text up to its first NUL unit when the flag is set, else the engine text
    // up to its first NUL byte, both as UTF-8.
    void WriteWideOrNarrowText(std::uint8_t wide, std::u16string_view wide_text, std::string_view text);
    // An array of `count` objects at the label, element i written by
    // `write_element(i)` with plain labels in a scope of its own.
    void WriteList(std::string_view label, std::size_t count, const std::function<void(std::size_t)>& write_element);
    // The JSON value WriteInt would store.
    nlohmann::ordered_json EnumValue(std::string_view label, std::int32_t value) const;
    // Records "<record>.<message>" unless an error is recorded.
    void Fail(std::string_view message);

    const std::string& Record() const { return record_; }
    nlohmann::ordered_json& Target() { return *target_; }
    bool Failed() const { return !error_.empty(); }

private:
    std::string ToUtf8(std::string_view engine_text) const;
    // A 64-byte buffer's text up to its first NUL, as UTF-8.
    std::string FixedTextToUtf8(const char* buffer) const;
    // The enumeration kind of "<record>.<label>", looked up without building
    // the full name on the heap.
    std::int32_t EnumKind(std::string_view label) const;

    std::string record_;
    const world_save::WriteContext* context_;
    nlohmann::ordered_json* target_;
    std::string& error_;
    // Uses per exact label in the current scope: a handful of labels, so a
    // flat list that keeps its storage from one list element to the next.
    std::vector<std::pair<std::string, std::uint32_t>> uses_;
};

// Writes one manager record: empties `error`, replaces `target` by an empty
// object and runs `fields` through a writer on it; true without error.
[[nodiscard]] bool WriteSectionRecord(const char* record, const world_save::WriteContext* context,
                                      nlohmann::ordered_json& target, std::string& error,
                                      const std::function<void(SectionWriter&)>& fields);

}  // namespace tdm::save
