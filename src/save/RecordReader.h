// The reader of a flat save record ("Player", the view's "DUzodev"): typed
// members of one JSON object looked up by their exact names, the first
// failure kept as "<record>.<member>: <message>". A missing member, and every
// member of a record that is not an object, reads as its neutral value (0,
// 0.0, the empty text, null) without an error; a member of the wrong kind
// reads as that value and records the error; reading goes on.
//
// Beside it: WriteViewBool, the range-checked flag of the view record, and
// WideUntilNul, the cut of a UTF-16 text at its first NUL before it is saved.
// The record value and the error text belong to the caller.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tdm::save {

class RecordReader {
public:
    // The caller empties `error` before the first read.
    RecordReader(std::string record, const nlohmann::json& value, std::string& error);

    // The member, or null when the record is not an object or lacks it.
    const nlohmann::json* Find(std::string_view member) const;
    // Null 0; booleans 0 or 1; a JSON integer's low 32 bits (4294967295 is
    // -1); anything else "not an integer" and 0.
    std::int32_t ReadInteger(std::string_view member, const nlohmann::json* value);
    // Null 0.0; the f32 form; anything else "not a float" and 0.0.
    float ReadFloat(std::string_view member, const nlohmann::json* value);
    // The member's text; "not a text" for a present value of another kind.
    std::string ReadText(std::string_view member);
    // Element `index` (0 or 1) of a two-entry array member; null otherwise,
    // with "not a pair" for a present value of another shape.
    const nlohmann::json* PairElement(std::string_view member, std::size_t index);
    // Records "<record>.<member>: <message>" unless an error is recorded.
    void Fail(std::string_view member, std::string_view message);
    bool Ok() const { return error_.empty(); }

private:
    std::string record_;
    const nlohmann::json& value_;
    std::string& error_;
};

// The integer rule of the flat records: booleans 0 or 1, a JSON integer's low
// 32 bits; nothing for any other value (null and floats included).
std::optional<std::int32_t> IntegerLow32(const nlohmann::json& value);

// Stores the flag as a boolean when it is 0 or 1 and returns true; any other
// byte sets `error` to "DUzodev.<member>: bool value <byte>" (whatever it
// held), leaves the node and returns false.
[[nodiscard]] bool WriteViewBool(std::string_view member, std::uint8_t flag, nlohmann::ordered_json& node,
                                 std::string& error);

// The text up to its first NUL unit (all of it without one).
std::u16string WideUntilNul(std::u16string_view text);

}  // namespace tdm::save
