// The reader of one section of a save document: a JSON object such as a
// manager's record, read field by field with typed reads by key.
//
// Keys are paths: "a.b" descends through object members; "list[]" gives the
// next element of the array "list" each time that exact key text is looked
// up again, and "list[].member" that element's member. Every key text keeps
// its own count, so two keys walk the same list independently.
//
// The reader never throws on bad data. The first mismatch becomes the
// section's error text, "<section>.<message>", and stays; later reads go on
// quietly and yield a neutral value (0, 0.0f, no list element). A missing key
// is never a failure: it reads as 0 or an empty list. A section load opens a
// reader, reads while the error text is empty, takes an empty error text as
// success and closes the reader.
//
// The section value, the section name, the context and the error text belong
// to the caller and must outlive the reader; the reader never changes the
// JSON values. One reader is used by one thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "save/SaveContexts.h"

namespace tdm::save {

class SectionReader {
public:
    // Runs once per list element, with the element itself; keys looked up
    // inside resolve against that element.
    using ElementReader = std::function<void(const nlohmann::json& element)>;

    // Stores the arguments and empties `error`; a `value` that is not a JSON
    // object fails with "section is not an object".
    [[nodiscard]] static SectionReader Open(const char* section, const world_save::ReadContext* context,
                                            const nlohmann::json& value, std::string& error);

    // Counts `key` and resolves it against the current value; null when any
    // step is missing, not an object, or an index is past the array's end.
    // The result points into the caller's document.
    const nlohmann::json* Find(std::string_view key);

    // Sets the error text to "<section>.<message>" unless it is already set.
    void Fail(std::string_view message);

    // A boolean (1 or 0) or an integer number from -2^31 to 2^32 - 1 (its low
    // 32 bits, so 4294967295 reads -1). Any other value, floating-point
    // numbers such as 3.0 included, fails with "<label>: not an integer", an
    // integer outside that range with "<label>: not a 32-bit integer"; both
    // give 0.
    std::int32_t ReadInteger(std::string_view label, const nlohmann::json& value);

    // The integer under `key`: 0 without error when the key is missing, an
    // array's number of elements, a name of the enumerated field
    // "<section>.<key>" (an unknown name fails with "<key>: no state <name>"),
    // or else ReadInteger with the key as label.
    std::int32_t ReadIntOrState(std::string_view key);
    std::int32_t ReadIntOrState(std::string_view key, std::int32_t& target);

    // Runs `read` once per element of `list_value` (the value Find gave for
    // `list`). Null: nothing happens. Not an array: fails with
    // "<list>: not a list". The loop stops before the next element once the
    // error text is set. Inside, key counts start from zero for every element;
    // afterwards the current value and the key counts are those from before.
    void ReadList(std::string_view list, const nlohmann::json* list_value, const ElementReader& read);

    // A float of the save document's float form (a number, or "f32:" and
    // eight hexadecimal digits of its bits); null gives 0.0f without error;
    // anything else fails with "<label>: not a float" and gives 0.0f.
    float ReadFloat(std::string_view label, const nlohmann::json* value);

    // Fills `target` from the array under `label`, which must hold exactly
    // target.size() entries, each read by ReadFloat; otherwise fails with
    // "<label>: not a list of <count>" and leaves `target` untouched. A missing
    // label fills `target` with zeros.
    void ReadFloatArray(std::string_view label, std::span<float> target);

    // As ReadFloatArray, each entry by ReadInteger.
    void ReadIntArray(std::string_view label, std::span<std::int32_t> target);

    // The UTF-8 text of a string value; no value gives the empty text, any
    // other value fails with "<label>: not a text" and gives it too.
    std::string ReadText(std::string_view label, const nlohmann::json* value);
    // The engine text of UTF-8 through the read context's converter; without
    // a context, or for a character outside the code page, fails with
    // "<label>: text outside the pack's code page" and returns false.
    bool ToEngineText(std::string_view label, std::string_view utf8, std::string& out);
    // The text under `label` into a 64-byte engine buffer with its NUL; 64
    // bytes or more fail with "<label>: text of <n> bytes". On any failure
    // the buffer keeps its content.
    void ReadFixedText(std::string_view label, char* buffer);

    // Frees the key counts; the reader must not be used afterwards.
    void Close();

    const char* Section() const { return section_; }
    const world_save::ReadContext* Context() const { return context_; }
    // The value keys resolve against: the section, or the list element being read.
    const nlohmann::json* Value() const { return value_; }
    // How often the exact key text has been looked up in the current scope.
    std::uint32_t ReadCount(std::string_view key) const;

private:
    SectionReader(const char* section, const world_save::ReadContext* context, const nlohmann::json& value,
                  std::string& error);

    const char* section_;
    const world_save::ReadContext* context_;
    const nlohmann::json* value_;
    std::map<std::string, std::uint32_t, std::less<>> reads_;
    std::string* error_;
};

// A text saved as "wide" (the flag; only its low byte counts) and "text":
// UTF-16 of fewer than 512 units when wide, else engine text of fewer than
// 128 bytes. The three parts are reset first; a text too long fails with
// "text: text of <n> units" or "text: text of <n> bytes" and stays empty.
void ReadWideOrNarrowText(SectionReader& reader, std::uint8_t& wide, std::u16string& wide_text, std::string& text);

// Reads one manager record: opens a reader on the section (which empties
// `error`), runs `reads` when it opened, closes it; true without error.
[[nodiscard]] bool ReadSectionRecord(const char* record, const world_save::ReadContext* context,
                                     const nlohmann::json& section, std::string& error,
                                     const std::function<void(SectionReader&)>& reads);

}  // namespace tdm::save
