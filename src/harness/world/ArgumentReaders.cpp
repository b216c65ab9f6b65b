// The strict argument readers.
#include "harness/world/ArgumentReaders.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace tdm::test {

bool ParseIntToken(std::string_view text, std::int32_t& value) {
    // Counts the characters after an optional minus sign, so both "" and "-" end up at 0 and are
    // refused before any character is read.
    std::size_t digits = text.size();
    if (!text.empty() && text.front() == '-') {
        --digits;
    }
    if (digits == 0) {
        return false;
    }
    // from_chars accepts a leading "-" but no "+" and no blanks; the first
    // byte after the sign must be a digit.
    const char first = text[text.size() - digits];
    if (first < '0' || first > '9') {
        return false;
    }
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, 10);
    // "12x" converts but stops before the end, and "2147483648" reports a range error; both are
    // refused.
    return error == std::errc{} && stop == end;
}

bool ParseFloatToken(std::string_view text, float& value) {
    const std::string copy(text);  // strtof needs the terminating zero
    char* stop = nullptr;
    value = std::strtof(copy.c_str(), &stop);
    // A zero byte inside the text stops strtof before copy.size() and so fails. "1e50" overflows
    // to infinity and "nan" is not finite, so these fail too.
    return stop != copy.c_str() && stop == copy.c_str() + copy.size() && std::isfinite(value);
}

std::optional<std::int32_t> SetvarWord(std::string_view text) {
    float as_float = 0.0f;
    // "1.0" gives the float's bits, 1065353216, while "1" gives the integer 1. "1e3" has no point
    // and is no integer, so it gives nothing.
    if (text.find('.') != std::string_view::npos && ParseFloatToken(text, as_float)) {
        std::int32_t word = 0;
        std::memcpy(&word, &as_float, sizeof word);
        return word;
    }
    std::int32_t as_int = 0;
    if (ParseIntToken(text, as_int)) {
        return as_int;
    }
    return std::nullopt;
}

float GameTimeOfHour(float hour, std::int32_t day, std::int32_t day_length) {
    const float share = hour / 24.0f;
    const float days = share + static_cast<float>(day);
    float time = days * static_cast<float>(day_length);
    // With day 2 and a length of 600, midnight is 1200 and the next float, about 1200.0001, is
    // returned. Hour 12 on day 1 gives 1.5 x 600 = 900 unchanged.
    if (hour == 0.0f && day > 0) {
        time = std::nextafter(time, std::numeric_limits<float>::infinity());
    }
    return time;
}

LeadingInteger ReadLeadingInteger(std::string_view text) {
    LeadingInteger out;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        out.negative = text[i] == '-';
        ++i;
    }
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        out.digits = true;
        const auto digit = static_cast<std::uint64_t>(text[i] - '0');
        // Tested before multiplying, so the magnitude cannot wrap. 1844674407370955161 may still
        // take a 5, which gives exactly the 64-bit maximum, but a 6 saturates.
        if (out.saturated || out.magnitude > (kMost - digit) / 10) {
            out.saturated = true;
            out.magnitude = kMost;
        } else {
            out.magnitude = out.magnitude * 10 + digit;
        }
    }
    return out;
}

std::uint32_t ReadUnsigned32(std::string_view text) {
    const LeadingInteger number = ReadLeadingInteger(text);
    if (!number.digits) {
        return 0;
    }
    if (number.saturated) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    // Negates modulo 2^64, after which the cast keeps the low 32 bits: "-4294967297" becomes
    // 4294967295.
    const std::uint64_t value = number.negative ? (~number.magnitude + 1) : number.magnitude;
    return static_cast<std::uint32_t>(value);
}

std::optional<std::int32_t> ReadLenientInt(std::string_view text) {
    const LeadingInteger number = ReadLeadingInteger(text);
    constexpr std::uint64_t kHighest = std::numeric_limits<std::int32_t>::max();
    // The negative side reaches one further, so "-2147483648" is accepted and "2147483648" is not.
    // The negation below is done in 64 bits, where that magnitude fits.
    if (!number.digits || number.saturated || number.magnitude > kHighest + (number.negative ? 1 : 0)) {
        return std::nullopt;
    }
    const auto magnitude = static_cast<std::int64_t>(number.magnitude);
    return static_cast<std::int32_t>(number.negative ? -magnitude : magnitude);
}

std::optional<float> ReadLenientFloat(std::string_view text) {
    const std::string copy(text);
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so an old ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    const float value = std::strtof(copy.c_str(), &end);
    if (end == copy.c_str() || errno == ERANGE) {
        return std::nullopt;
    }
    return value;
}

}  // namespace tdm::test
