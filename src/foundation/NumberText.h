// Numbers read from settings texts and environment values, the way the C
// run-time's atoi and strtod read them, but without a locale: the decimal
// point is always '.', and the process's locale is never consulted or set
// (the process never sets one).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tdm::foundation {

// atoi: leading white space, an optional sign, then decimal digits up to the
// first other character; 0 when there is no digit. Overflow wraps in 32 bits
// instead of being undefined. Never fails; any thread.
std::int32_t ParseLeadingInt(std::string_view text);

// atoi as the original game's readers use it: leading white space, an
// optional sign, then decimal digits up to the first other character; 0 when
// there is no digit. A value beyond 32 bits is clamped to INT32_MIN or
// INT32_MAX. Never fails; any thread.
std::int32_t ParseClampedInt(std::string_view text);

// atof as the original game's readers use it: leading white space, an
// optional sign, digits with an optional '.' and fraction and an optional
// exponent, up to the first other character; 0 when no such number starts the
// text. Only decimal forms count: "inf", "nan" and "0x1p3" read as 0 (the last
// as the 0 before its 'x'). A value beyond the range of double gives an
// infinity of its sign. Never fails; any thread.
double ParseLeadingDecimal(std::string_view text);

// ParseLeadingDecimal narrowed to float: a value beyond the range of float
// after rounding gives an infinity of its sign.
float ParseLeadingFloat(std::string_view text);

// strtod over the whole text: leading white space, an optional sign, digits
// with an optional '.' and fraction, an optional exponent. Absent when no
// number starts the text, when anything follows it, when it is not finite
// ("inf", "nan") or lies beyond the range of double. Hexadecimal forms are not
// numbers here ("0x2" reads as 0 followed by text). Any thread.
std::optional<double> ParseWholeDecimal(std::string_view text);

// strtod in the "C" locale: leading white space, then the longest decimal,
// hexadecimal, infinity or NaN form; `end` (when not null) receives the first
// character after it, or `text` when no number starts it. Out-of-range values
// give HUGE_VAL or a value near 0 as strtod does. `text` must not be null. Any
// thread.
double StrtodCLocale(const char* text, char** end);

// The value of one hexadecimal digit (0-9, a-f, A-F), or -1 for any other byte.
constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace tdm::foundation
