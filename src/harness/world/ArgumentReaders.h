// The strict readers of numeric script arguments used by the world
// commands, the setvar word built from an argument, and the game time that
// "set-hour" stores. None of them logs.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tdm::test {

// True and `value` written for an optional "-" followed by one or more
// decimal digits and nothing else, inside the signed 32-bit range. On false
// `value` must not be relied on.
[[nodiscard]] bool ParseIntToken(std::string_view text, std::int32_t& value);

// The C library's string-to-float conversion (the program never changes
// the C locale): true when it read at least one character, stopped exactly
// at the end of the text, and gave a finite value. `value` receives the
// converted number even on false.
[[nodiscard]] bool ParseFloatToken(std::string_view text, float& value);

// The 32-bit word handed to an object's SetVariable: a text holding "."
// that reads as a float gives the float's bits; otherwise a text that reads
// as an integer gives the integer. Nothing for any other text.
[[nodiscard]] std::optional<std::int32_t> SetvarWord(std::string_view text);

// The game time of `hour` (0 <= hour < 24) on day `day` with a day length
// of `day_length` seconds, in single precision: (hour / 24 + day) x length;
// hour 0 on a day above 0 takes the next float above that.
[[nodiscard]] float GameTimeOfHour(float hour, std::int32_t day, std::int32_t day_length);

// The lenient readers of the query and manager commands, which read a
// number the way the C library does and stop at the first byte they cannot
// use.
//
// A leading integer: optional blanks, an optional sign, decimal digits.
// `digits` is false when no digit follows the sign; `magnitude` saturates
// at the largest 64-bit unsigned value (`saturated` then set).
struct LeadingInteger {
    bool digits = false;
    bool negative = false;
    bool saturated = false;
    std::uint64_t magnitude = 0;
};
[[nodiscard]] LeadingInteger ReadLeadingInteger(std::string_view text);

// The C library's unsigned conversion taken as an unsigned 32-bit value: no
// digits read as 0, a negative number wraps ("-1" is 4294967295), a number
// past 64 bits reads as the largest value.
[[nodiscard]] std::uint32_t ReadUnsigned32(std::string_view text);

// A leading integer inside the signed 32-bit range; nothing when the text
// has no leading number or it is out of range.
[[nodiscard]] std::optional<std::int32_t> ReadLenientInt(std::string_view text);

// The C library's string-to-float conversion of the text's leading number;
// nothing when it reads no character or the number is out of range.
[[nodiscard]] std::optional<float> ReadLenientFloat(std::string_view text);

}  // namespace tdm::test
