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

}  // namespace tdm::test
