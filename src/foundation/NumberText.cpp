#include "foundation/NumberText.h"

#include <charconv>
#include <cmath>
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
