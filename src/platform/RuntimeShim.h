// The C run-time functions the rest of the game calls instead of the system
// library directly.
//
// Each binds the C library's own function in a bounded, locale-independent
// form: local time through localtime_r, wide-text numbers through strtod in the
// "C" locale, narrow formatting through vsnprintf, and wide formatting (UTF-16,
// char16_t) through this layer's own bounded formatter, which keeps the
// system library's legacy rule that %s in a wide format takes a wide text.
// None of them keeps state; any thread.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace tdm::platform {

// A broken-down local time, fields as in the C library's struct tm.
struct CrtTime {
    std::int32_t second = 0;
    std::int32_t minute = 0;
    std::int32_t hour = 0;
    std::int32_t day_of_month = 0;
    std::int32_t month = 0;  // 0..11
    std::int32_t years_since_1900 = 0;
    std::int32_t weekday = 0;  // 0 is Sunday
    std::int32_t day_of_year = 0;
    std::int32_t daylight = 0;  // positive while daylight saving time is in effect
};

// The local time of `seconds` since 1970 (widened to the 64-bit time value).
// A time the library cannot convert gives a record of zeros.
CrtTime CrtLocaltime(std::int32_t seconds);

// strtod on UTF-16 text in the "C" locale: leading white space, then the
// longest number form (decimal, hexadecimal, infinity, NaN). `end` (when not
// null) receives the first unit after the number, or `text` when there is
// none; units outside ASCII end the number. A null text gives 0.
double CrtWcstod(const char16_t* text, const char16_t** end);

// vsnprintf: writes at most `capacity` bytes including the terminator (none
// with capacity 0) and returns the length the whole text would have, or a
// negative value on an encoding error. The format must be the program's own,
// never text from content or saves.
int LegacySprintf(char* buffer, std::size_t capacity, const char* format, ...) __attribute__((format(printf, 3, 4)));
int LegacyVsprintf(char* buffer, std::size_t capacity, const char* format, va_list args);

// The wide formatter (see WideFormat.h): at most `capacity` units including
// the terminator; returns the length written, or -1 when the text was cut (the
// buffer then holds the cut text), when capacity is 0 or the format is null.
int LegacySwprintf(char16_t* buffer, std::size_t capacity, const char16_t* format, ...);
int LegacyVswprintf(char16_t* buffer, std::size_t capacity, const char16_t* format, va_list args);

}  // namespace tdm::platform
