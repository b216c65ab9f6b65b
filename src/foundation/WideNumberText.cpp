/*
 * Numbers become UTF-16 by letting std::to_chars write plain characters into a stack buffer and
 * widening them one by one. Money is rounded once to whole cents, and dollars and cents are both
 * cut from that integer. CopyWideText stands apart: it fits finished text into a fixed buffer.
 */
#include "foundation/WideNumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace tdm::foundation {

namespace {

std::u16string Widened(const char* begin, const char* end) { return std::u16string(begin, end); }

// "%.Nf" of a value of at most 309 digits before the point.
std::u16string Fixed(double value, int decimals) {
    // The largest double has 309 digits before the point; with a sign, the point and 17 decimals
    // that makes 328 characters, so 400 are enough.
    char digits[400];
    const std::to_chars_result result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    return result.ec == std::errc() ? Widened(digits, result.ptr) : std::u16string();
}

}  // namespace

std::u16string WideDecimal(std::int64_t value) {
    char digits[24];
    const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
    return Widened(digits, result.ptr);
}

std::u16string WidePercent(std::int64_t value) { return WideDecimal(value) + u'%'; }

std::u16string WideFixed(double value, int decimals) {
    if (std::isnan(value)) {
        return std::signbit(value) ? u"-nan" : u"nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? u"-inf" : u"inf";
    }
    return Fixed(value, std::clamp(decimals, 0, 17));
}

std::u16string WideMoney(double amount) {
    if (!std::isfinite(amount)) {
        return u"$0.00";
    }
    const double magnitude = std::fabs(amount);
    std::u16string dollars;
    std::int64_t cents = 0;
    // Every double of 2^52 or more is a whole number of dollars.
    if (magnitude >= 4503599627370496.0) {
        dollars = Fixed(magnitude, 0);
    } else {
        // The long double product of a double and 100 is exact (64-bit
        // significand or more), and so is the rounding of it.
        const long double scaled = std::roundl(static_cast<long double>(magnitude) * 100.0L);
        // Below 2^52 dollars the cents stay under 4.6e17 and fit 64 bits. For 0.125 the product
        // 12.5 rounds to 13, giving "$0.13".
        const auto whole = static_cast<std::int64_t>(scaled);
        dollars = WideDecimal(whole / 100);
        cents = whole % 100;
        // An amount such as -0.004 must leave here, or it would read "-$0.00".
        if (whole == 0) {
            return u"$0.00";
        }
    }
    std::u16string text = amount < 0 ? u"-$" : u"$";
    text += dollars;
    text += u'.';
    text += static_cast<char16_t>(u'0' + cents / 10);
    text += static_cast<char16_t>(u'0' + cents % 10);
    return text;
}

void CopyWideText(char16_t* out, std::size_t capacity, std::u16string_view text) {
    if (capacity == 0) {
        return;
    }
    std::size_t length = std::min(text.size(), capacity - 1);
    // If the last unit kept is a high surrogate, its partner was cut off, so it goes too.
    if (length > 0 && length < text.size() && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF) {
        --length;
    }
    std::copy_n(text.begin(), length, out);
    out[length] = u'\0';
}

}  // namespace tdm::foundation
