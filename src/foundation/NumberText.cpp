#include "foundation/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <cstdlib>
#include <system_error>

#include <locale.h>

namespace tdm::foundation {

namespace {

// The "C" locale's isspace set.
bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view SkipSpace(std::string_view text) {
    while (!text.empty() && IsCSpace(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

// Removes an optional '+' or '-' and tells whether it was '-'.
bool TakeSign(std::string_view& text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        const bool negative = text.front() == '-';
        text.remove_prefix(1);
        return negative;
    }
    return false;
}

// Created once and kept to the end of the process: the locale object is what
// makes strtod independent of the process's locale.
locale_t CLocale() {
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c_locale;
}

}  // namespace

std::int32_t ParseLeadingInt(std::string_view text) {
    text = SkipSpace(text);
    const bool negative = TakeSign(text);
    std::uint32_t number = 0;
    for (const char c : text) {
        if (!IsDigit(c)) {
            break;
        }
        number = number * 10u + static_cast<std::uint32_t>(c - '0');
    }
    return static_cast<std::int32_t>(negative ? 0u - number : number);
}

std::int32_t ParseClampedInt(std::string_view text) {
    text = SkipSpace(text);
    const bool negative = TakeSign(text);
    // Kept below 2^32 + 10 by stopping once past the largest magnitude.
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;
    std::int64_t number = 0;
    for (const char c : text) {
        if (!IsDigit(c)) {
            break;
        }
        number = number * 10 + (c - '0');
        if (number > kLimit) {
            number = kLimit + 1;
        }
    }
    if (negative) {
        return number >= kLimit ? INT32_MIN : static_cast<std::int32_t>(-number);
    }
    return number >= kLimit ? INT32_MAX : static_cast<std::int32_t>(number);
}

double ParseLeadingDecimal(std::string_view text) {
    text = SkipSpace(text);
    std::size_t length = 0;
    if (length < text.size() && (text[length] == '+' || text[length] == '-')) {
        ++length;
    }
    std::size_t digits = 0;
    while (length < text.size() && IsDigit(text[length])) {
        ++length;
        ++digits;
    }
    if (length < text.size() && text[length] == '.') {
        ++length;
        while (length < text.size() && IsDigit(text[length])) {
            ++length;
            ++digits;
        }
    }
    if (digits == 0) {
        return 0.0;
    }
    // An exponent counts only when at least one digit follows its 'e'.
    if (length < text.size() && (text[length] == 'e' || text[length] == 'E')) {
        std::size_t end = length + 1;
        if (end < text.size() && (text[end] == '+' || text[end] == '-')) {
            ++end;
        }
        if (end < text.size() && IsDigit(text[end])) {
            while (end < text.size() && IsDigit(text[end])) {
                ++end;
            }
            length = end;
        }
    }
    // The prefix is a plain decimal number, so strtod reads all of it and
    // gives HUGE_VAL on overflow.
    const std::string number(text.substr(0, length));
    return StrtodCLocale(number.c_str(), nullptr);
}

float ParseLeadingFloat(std::string_view text) {
    const double value = ParseLeadingDecimal(text);
    // The midpoint between FLT_MAX and 2^128: from it on, rounding gives
    // infinity (a conversion out of range is not defined in C++).
    constexpr double kOverflow = 0x1.ffffffp127;
    if (value >= kOverflow) {
        return std::numeric_limits<float>::infinity();
    }
    if (value <= -kOverflow) {
        return -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

std::optional<double> ParseWholeDecimal(std::string_view text) {
    text = SkipSpace(text);
    const bool negative = TakeSign(text);
    // from_chars would also take "inf", "nan" and a second '-'; strtod's
    // decimal form starts with a digit or the point.
    if (text.empty() || !(IsDigit(text.front()) || text.front() == '.')) {
        return std::nullopt;
    }
    double value = 0.0;
    const char* const end = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

double StrtodCLocale(const char* text, char** end) {
    const locale_t c_locale = CLocale();
    if (c_locale == static_cast<locale_t>(nullptr)) {
        // Without a locale object nothing can be read safely: report no number.
        if (end != nullptr) {
            *end = const_cast<char*>(text);
        }
        return 0.0;
    }
    return strtod_l(text, end, c_locale);
}

}  // namespace tdm::foundation
