// The field values of the command text form: how each of the five value
// types is written and read back, and the reading and writing of one field.
//
// Value types and their written forms:
// - signed integer (std::int32_t): decimal, '-' before a negative value, no
//   plus sign, no leading zeros. Read: an optional '-', one or more digits and
//   nothing else, within -2147483648..2147483647 (leading zeros are accepted).
// - object id (CommandObjectId): unsigned decimal, the id -1 as 4294967295.
//   Read: one or more digits (no sign) and nothing else, at most 4294967295.
// - float: FormatCommandFloat / ParseCommandFloat.
// - text (std::string): PercentEncode / PercentDecode; the empty value is the
//   empty text.
// - flag (bool): "1" or "0", and exactly that when read.
// No written value holds a blank, a tab or a raw '=', so every value survives
// the line's split into items; nothing is ever quoted.
//
// The codec checks only the syntax of a value and the range of its type; what
// a value means is decided when the command is applied. Values are read in
// place from views into the line, without a locale; reading a number or a
// flag allocates nothing. All functions are pure and may run on any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "context/commands/GameCommand.h"

namespace tdm::game {

// The bytes of a text value that stand for themselves: printable ASCII 0x21 to
// 0x7E except '%' and '='.
constexpr bool IsPlainTextByte(unsigned char byte) {
    return byte >= 0x21 && byte <= 0x7E && byte != '%' && byte != '=';
}

// The escaped text of a byte string: plain bytes as they are, every other byte
// as '%' and two upper-case hexadecimal digits (a UTF-8 character becomes one
// escape per byte).
std::string PercentEncode(std::string_view bytes);

// The bytes of an escaped text; absent when a byte is not plain (a blank, a
// raw '=', a control byte, 0x7F, a byte from 0x80) or a '%' is not followed by
// two hexadecimal digits of either case. Escapes of plain bytes are accepted.
std::optional<std::string> PercentDecode(std::string_view text);

// PercentDecode into `bytes` (replacing its content); false when the text does
// not decode, and `bytes` then holds an unspecified part of it.
bool PercentDecodeInto(std::string_view text, std::string& bytes);

// The longest text FormatCommandFloat writes ("-1.1754942e-38", "-nan(snan)").
inline constexpr std::size_t kCommandFloatTextCapacity = 16;

// The text of a 32-bit float: the shortest digits that read back as the same
// float (among those, the nearest to the exact value), in fixed notation
// unless scientific notation ("1e+05", "1.5e-07": at least two exponent
// digits) is strictly shorter; '-' for a set sign bit, also on zero. Non-finite
// values: "inf", and for NaNs "nan" (quiet bit set), "nan(snan)" (quiet bit
// clear), "nan(ind)" for the negative NaN whose only mantissa bit is the quiet
// bit; each with '-' when the sign bit is set.
std::string FormatCommandFloat(float value);

// FormatCommandFloat into `text`; returns the text's length.
std::size_t FormatCommandFloat(float value, char (&text)[kCommandFloatTextCapacity]);

// The float of a whole text: an optional '-' (no '+'), then a decimal number
// (digits with at most one '.', at least one digit in all, then optionally 'e'
// or 'E', an optional sign and one or more digits) rounded to the nearest
// float, or "inf", "infinity" or "nan" in any letter case, "nan" optionally
// followed by a parenthesised run of letters, digits and '_'. Absent for the
// empty text, hexadecimal forms, anything before or after the number, a value
// too large for a float and a non-zero value that would round to zero. Every
// NaN text reads as the quiet NaN of its sign (bits 0x7FC00000 / 0xFFC00000).
std::optional<float> ParseCommandFloat(std::string_view text);

// Append the written form of a value to `out`.
void FormatFieldValue(std::string& out, std::int32_t value);
void FormatFieldValue(std::string& out, CommandObjectId value);
void FormatFieldValue(std::string& out, float value);
void FormatFieldValue(std::string& out, std::string_view value);
void FormatFieldValue(std::string& out, bool value);

// Read a value text into `value`; false when the text is not a valid value of
// the type (then `value` is unspecified).
[[nodiscard]] bool ParseFieldValue(std::string_view text, std::int32_t& value);
[[nodiscard]] bool ParseFieldValue(std::string_view text, CommandObjectId& value);
[[nodiscard]] bool ParseFieldValue(std::string_view text, float& value);
[[nodiscard]] bool ParseFieldValue(std::string_view text, std::string& value);
[[nodiscard]] bool ParseFieldValue(std::string_view text, bool& value);

// One name=value item of a parsed line: views into the line, valid while the
// line lives. The name is never empty; the value is still escaped.
struct FieldPair {
    std::string_view name;
    std::string_view value;
    bool used = false;
};

// Writes one field: a blank, the name, '=' and the value's written form.
struct FieldWriter {
    std::string& out;

    template <class Value>
    void operator()(std::string_view name, const Value& value) const {
        out += ' ';
        out += name;
        out += '=';
        FormatFieldValue(out, value);
    }
};

// Reads the fields of one command of one kind from the items of a line. Once a
// field is missing or bad, the reader is no longer ok and reads nothing more;
// the message (kind name + ": missing field " + field name, or kind name +
// ": bad value '" + the value as the line holds it + "' for " + field name)
// replaces the content of the error sink when one is given.
class FieldReader {
public:
    FieldReader(std::string_view kind, std::span<FieldPair> pairs, std::string* error)
        : kind_(kind), pairs_(pairs), error_(error) {}

    // Reads the field from the first item of that name and marks the item used.
    template <class Value>
    void operator()(std::string_view name, Value& value) {
        if (!ok_) {
            return;
        }
        FieldPair* pair = Find(name);
        if (pair == nullptr) {
            FailMissing(name);
        } else if (!ParseFieldValue(pair->value, value)) {
            FailBadValue(name, pair->value);
        } else {
            pair->used = true;
        }
    }

    // False after the first missing or bad field.
    bool ok() const { return ok_; }

private:
    FieldPair* Find(std::string_view name);
    void FailMissing(std::string_view name);
    void FailBadValue(std::string_view name, std::string_view text);

    std::string_view kind_;
    std::span<FieldPair> pairs_;
    std::string* error_;
    bool ok_ = true;
};

}  // namespace tdm::game
