/*
 * Converts between the game's fixed-width types and the C library's: a 32-bit time becomes a
 * CrtTime copied field by field, UTF-16 numbers are narrowed to ASCII before they are parsed, and
 * format calls go to a bounded formatter. In both formatting families the variadic function only
 * opens and closes the argument list around the call that does the work.
 */
#include "platform/RuntimeShim.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "foundation/NumberText.h"
#include "platform/WideFormat.h"

namespace tdm::platform {

namespace {

bool IsWideSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

}  // namespace

CrtTime CrtLocaltime(std::int32_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) {
        return CrtTime{};
    }
    return CrtTime{local.tm_sec, local.tm_min,  local.tm_hour, local.tm_mday, local.tm_mon,
                   local.tm_year, local.tm_wday, local.tm_yday, local.tm_isdst};
}

double CrtWcstod(const char16_t* text, const char16_t** end) {
    if (end != nullptr) {
        *end = text;
    }
    if (text == nullptr) {
        return 0.0;
    }
    const char16_t* p = text;
    while (IsWideSpace(*p)) {
        ++p;
    }
    // Every number form is ASCII, so the ASCII run after the blanks holds the
    // whole candidate, one byte per unit.
    std::string narrow;
    // A unit of 0x80 or more would lose bits in the cast to char, so the copy stops before it.
    for (const char16_t* q = p; *q != u'\0' && *q < 0x80; ++q) {
        narrow += static_cast<char>(*q);
    }
    char* narrow_end = nullptr;
    const double value = foundation::StrtodCLocale(narrow.c_str(), &narrow_end);
    // Bytes used equal units past p: for "  12.5x" that is 4, so end lands on the x. With 0 used,
    // end stays at text, before the blanks.
    const std::size_t used = static_cast<std::size_t>(narrow_end - narrow.c_str());
    if (end != nullptr && used > 0) {
        *end = p + used;
    }
    return value;
}

int LegacyVsprintf(char* buffer, std::size_t capacity, const char* format, va_list args) {
    // With capacity 0 vsnprintf accepts a null buffer and only measures the text.
    if (capacity == 0) {
        buffer = nullptr;
    }
    return std::vsnprintf(buffer, capacity, format, args);
}

int LegacySprintf(char* buffer, std::size_t capacity, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = LegacyVsprintf(buffer, capacity, format, args);
    va_end(args);
    return result;
}

int LegacyVswprintf(char16_t* buffer, std::size_t capacity, const char16_t* format, va_list args) {
    return FormatWideV(buffer, capacity, format, args);
}

int LegacySwprintf(char16_t* buffer, std::size_t capacity, const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = FormatWideV(buffer, capacity, format, args);
    va_end(args);
    return result;
}

}  // namespace tdm::platform
