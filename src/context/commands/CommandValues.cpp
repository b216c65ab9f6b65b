/*
 * Converts field values to and from text: integers, object ids, floats, escaped byte strings and
 * flags. The FormatFieldValue overloads append to the output, while the ParseFieldValue overloads
 * must consume the whole text or fail. Floats pass through a shared pair of functions that choose
 * the shorter layout when writing and check the spelling before converting when reading.
 * FieldReader's helpers at the end find items by name and record failures.
 */
#include "context/commands/CommandValues.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <system_error>

#include "foundation/NumberText.h"

namespace tdm::game {

namespace {

constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

// Masks over the 32 bits of a float: one sign bit, eight exponent bits and 23 mantissa bits, the
// highest of which marks a quiet NaN.
constexpr std::uint32_t kFloatSignBit = 0x80000000u;
constexpr std::uint32_t kFloatExponentBits = 0x7F800000u;
constexpr std::uint32_t kFloatQuietBit = 0x00400000u;
constexpr std::uint32_t kFloatMantissaBits = 0x007FFFFFu;
// The negative NaN whose only mantissa bit is the quiet bit.
constexpr std::uint32_t kIndefiniteNan = 0xFFC00000u;
constexpr std::uint32_t kQuietNan = 0x7FC00000u;

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Writes no terminator and checks no room; the caller's buffer must be large enough, and the
// returned length is the only record of the end.
std::size_t CopyText(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return text.size();
}

// The non-finite spellings, after the sign.
std::size_t WriteNonFinite(std::uint32_t bits, char* out) {
    // Tested first because the general path below would write this pattern as plain "-nan".
    if (bits == kIndefiniteNan) {
        return CopyText(out, "-nan(ind)");
    }
    std::size_t length = 0;
    if ((bits & kFloatSignBit) != 0) {
        out[length++] = '-';
    }
    // With all exponent bits set, an empty mantissa means infinity and any other a NaN.
    if ((bits & kFloatMantissaBits) == 0) {
        return length + CopyText(out + length, "inf");
    }
    return length + CopyText(out + length, (bits & kFloatQuietBit) != 0 ? "nan" : "nan(snan)");
}

// A finite magnitude: the shortest round-trip digits come from the scientific
// form of std::to_chars; the fixed form is laid out from them and taken
// unless the scientific one is strictly shorter.
std::size_t WriteFiniteMagnitude(float magnitude, char* out) {
    char scientific[kCommandFloatTextCapacity];
    const auto result = std::to_chars(scientific, scientific + sizeof scientific, magnitude,
                                      std::chars_format::scientific);
    const std::string_view written(scientific, static_cast<std::size_t>(result.ptr - scientific));
    const std::size_t e = written.find('e');
    // Nine significant digits are enough to round-trip a float, so the shortest form fits here
    // with room to spare.
    char digits[12];
    std::size_t count = 0;
    for (std::size_t i = 0; i < e; ++i) {
        if (written[i] != '.') {
            digits[count++] = written[i];
        }
    }
    int exponent = 0;
    // std::from_chars accepts a leading minus but no plus, so the plus is stepped over.
    const char* exponent_first = written.data() + e + 1 + (written[e + 1] == '+' ? 1 : 0);
    std::from_chars(exponent_first, written.data() + written.size(), exponent);

    const auto digit_count = static_cast<int>(count);
    int fixed_length = 0;
    // Whole digits, padded with zeros if needed, plus a point when digits remain. For 1.5 the
    // digits are "15" and the exponent is 0: max(2, 1) + 1 = 3.
    if (exponent >= 0) {
        fixed_length = std::max(digit_count, exponent + 1) + (digit_count > exponent + 1 ? 1 : 0);
    } else {
        // Counts "0.", the zeros after the point and the digits. For 0.05 the exponent is -2: 2 +
        // 1 + 1 = 4.
        fixed_length = 2 + (-exponent - 1) + digit_count;
    }
    // A tie goes to the fixed form. 10000 takes five characters either way and stays "10000",
    // while 100000 would need six and becomes "1e+05".
    if (static_cast<int>(written.size()) < fixed_length) {
        return CopyText(out, written);
    }
    std::size_t length = 0;
    if (exponent >= 0) {
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        for (std::size_t i = 0; i < whole; ++i) {
            out[length++] = i < count ? digits[i] : '0';
        }
        if (count > whole) {
            out[length++] = '.';
            length += CopyText(out + length, std::string_view(digits + whole, count - whole));
        }
    } else {
        out[length++] = '0';
        out[length++] = '.';
        for (int i = 0; i < -exponent - 1; ++i) {
            out[length++] = '0';
        }
        length += CopyText(out + length, std::string_view(digits, count));
    }
    return length;
}

// `lower` must already be in lower case, as only `text` is folded. The folding covers ASCII
// letters alone and does not depend on the locale.
bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char folded = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (folded != lower[i]) {
            return false;
        }
    }
    return true;
}

bool IsNanPayloadByte(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// "inf", "infinity", "nan" or "nan(...)", any letter case, as the whole text.
bool IsFloatWord(std::string_view text) {
    if (EqualsIgnoringCase(text, "inf") || EqualsIgnoringCase(text, "infinity") || EqualsIgnoringCase(text, "nan")) {
        return true;
    }
    // Five bytes is the length of "nan()", whose empty payload is accepted; the check also keeps
    // the length subtraction below from wrapping.
    if (text.size() < 5 || !EqualsIgnoringCase(text.substr(0, 4), "nan(") || text.back() != ')') {
        return false;
    }
    for (const char c : text.substr(4, text.size() - 5)) {
        if (!IsNanPayloadByte(c)) {
            return false;
        }
    }
    return true;
}

// The decimal grammar over the whole text; `nonzero` tells whether a mantissa
// digit other than '0' occurs.
bool IsDecimalNumber(std::string_view text, bool& nonzero) {
    std::size_t i = 0;
    std::size_t digits = 0;
    nonzero = false;
    const auto take_digits = [&] {
        std::size_t run = 0;
        while (i < text.size() && IsDigit(text[i])) {
            nonzero = nonzero || text[i] != '0';
            ++i;
            ++run;
        }
        return run;
    };
    digits += take_digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        digits += take_digits();
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." does not.
    if (digits == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        // Exponent digits are counted apart from take_digits so that they leave `nonzero` alone;
        // "0e5" is still a true zero.
        std::size_t exponent_digits = 0;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++exponent_digits;
        }
        if (exponent_digits == 0) {
            return false;
        }
    }
    return i == text.size();
}

}  // namespace

std::string PercentEncode(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    FormatFieldValue(text, bytes);
    return text;
}

// The output is cleared first and filled along the way, so after a failure it holds the part
// decoded so far, not its former content.
bool PercentDecodeInto(std::string_view text, std::string& bytes) {
    bytes.clear();
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '%') {
            // Two bytes must follow the percent sign. In "a%4" the sign is at 1, and 1 + 2 reaches
            // the size 3, so the text is refused.
            if (i + 2 >= text.size()) {
                return false;
            }
            const int high = foundation::HexDigitValue(text[i + 1]);
            const int low = foundation::HexDigitValue(text[i + 2]);
            if (high < 0 || low < 0) {
                return false;
            }
            // The first digit is the high half: "%41" gives 4 * 16 + 1 = 65, the letter 'A'.
            bytes += static_cast<char>(high * 16 + low);
            i += 2;
        } else if (IsPlainTextByte(byte)) {
            bytes += static_cast<char>(byte);
        } else {
            // A byte that is not plain must arrive escaped; its raw form is refused.
            return false;
        }
    }
    return true;
}

std::optional<std::string> PercentDecode(std::string_view text) {
    std::string bytes;
    if (!PercentDecodeInto(text, bytes)) {
        return std::nullopt;
    }
    return bytes;
}

std::size_t FormatCommandFloat(float value, char (&text)[kCommandFloatTextCapacity]) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    if ((bits & kFloatExponentBits) == kFloatExponentBits) {
        return WriteNonFinite(bits, text);
    }
    std::size_t length = 0;
    // The sign is taken from the bits and not from a comparison with zero, so negative zero is
    // written as "-0".
    if ((bits & kFloatSignBit) != 0) {
        text[length++] = '-';
    }
    return length + WriteFiniteMagnitude(std::bit_cast<float>(bits & ~kFloatSignBit), text + length);
}

std::string FormatCommandFloat(float value) {
    char text[kCommandFloatTextCapacity];
    return std::string(text, FormatCommandFloat(value, text));
}

std::optional<float> ParseCommandFloat(std::string_view text) {
    // A minus is the only sign taken off here. A leading plus stays in the body, is treated as a
    // word and is refused.
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view body = text.substr(negative ? 1 : 0);
    if (body.empty()) {
        return std::nullopt;
    }
    bool nonzero = false;
    const bool word = !IsDigit(body.front()) && body.front() != '.';
    // Settles which spellings are allowed before std::from_chars sees the text, and fills
    // `nonzero` for the underflow check below.
    if (word ? !IsFloatWord(body) : !IsDecimalNumber(body, nonzero)) {
        return std::nullopt;
    }
    float value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // Also refuses numbers too large for a float, such as "1e50", instead of turning them into
    // infinity.
    if (result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    const auto bits = std::bit_cast<std::uint32_t>(value);
    // Every NaN spelling collapses to one of two quiet patterns, chosen by the sign. Payloads are
    // therefore not kept: "nan(snan)" reads back as a NaN that is written "nan".
    if ((bits & kFloatExponentBits) == kFloatExponentBits && (bits & kFloatMantissaBits) != 0) {
        return std::bit_cast<float>(negative ? kIndefiniteNan : kQuietNan);
    }
    // A nonzero digit in the text with a zero result means the number was too small for a float,
    // so it is refused; "0.000" and "-0" pass.
    if (nonzero && (bits & ~kFloatSignBit) == 0) {
        return std::nullopt;
    }
    return value;
}

void FormatFieldValue(std::string& out, std::int32_t value) {
    // The longest value, -2147483648, takes eleven characters. No terminator is written, so
    // result.ptr marks the end.
    char text[12];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

void FormatFieldValue(std::string& out, CommandObjectId value) {
    char text[12];
    const auto result = std::to_chars(text, text + sizeof text, value.bits);
    out.append(text, result.ptr);
}

void FormatFieldValue(std::string& out, float value) {
    char text[kCommandFloatTextCapacity];
    out.append(text, FormatCommandFloat(value, text));
}

void FormatFieldValue(std::string& out, std::string_view value) {
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsPlainTextByte(byte)) {
            out += c;
        } else {
            const char escape[3] = {'%', kUpperHexDigits[byte >> 4], kUpperHexDigits[byte & 0x0F]};
            out.append(escape, 3);
        }
    }
}

void FormatFieldValue(std::string& out, bool value) { out += value ? '1' : '0'; }

bool ParseFieldValue(std::string_view text, std::int32_t& value) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) {
        ++i;
    }
    // The negative range reaches one further than the positive: -2147483648 against 2147483647.
    const std::uint32_t last_digit = negative ? 8 : 7;
    std::uint32_t magnitude = 0;
    bool any_digit = false;
    bool in_range = true;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        any_digit = true;
        const auto digit = static_cast<std::uint32_t>(text[i] - '0');
        // Tested before multiplying so that the magnitude cannot wrap. At 214748364 a last digit
        // of 7 still fits, and 8 only after a minus. Once out of range the flag stays down, while
        // the loop goes on to the end of the digits.
        if (in_range && (magnitude < 214748364u || (magnitude == 214748364u && digit <= last_digit))) {
            magnitude = magnitude * 10 + digit;
        } else {
            in_range = false;
        }
    }
    if (!any_digit || !in_range || i != text.size()) {
        return false;
    }
    // Negating in unsigned arithmetic also covers the lowest value, whose magnitude 2147483648 has
    // no positive std::int32_t.
    value = negative ? static_cast<std::int32_t>(0u - magnitude) : static_cast<std::int32_t>(magnitude);
    return true;
}

bool ParseFieldValue(std::string_view text, CommandObjectId& value) {
    std::uint32_t number = 0;
    bool in_range = true;
    std::size_t i = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        const auto digit = static_cast<std::uint32_t>(text[i] - '0');
        // The same guard for the full unsigned range: 429496729 * 10 + 5 = 4294967295 is the
        // largest id accepted.
        if (in_range && (number < 429496729u || (number == 429496729u && digit <= 5))) {
            number = number * 10 + digit;
        } else {
            in_range = false;
        }
    }
    // An i of zero means empty text or a first byte that is no digit, so a sign is refused here.
    if (i == 0 || !in_range || i != text.size()) {
        return false;
    }
    value.bits = number;
    return true;
}

bool ParseFieldValue(std::string_view text, float& value) {
    const auto parsed = ParseCommandFloat(text);
    if (!parsed) {
        return false;
    }
    value = *parsed;
    return true;
}

// Unlike the other overloads, which leave `value` alone on failure, this one may leave it cleared
// or partly filled.
bool ParseFieldValue(std::string_view text, std::string& value) { return PercentDecodeInto(text, value); }

bool ParseFieldValue(std::string_view text, bool& value) {
    if (text.size() != 1 || (text[0] != '0' && text[0] != '1')) {
        return false;
    }
    value = text[0] == '1';
    return true;
}

// Returns the caller's own item and not a copy, so a change made through the pointer is visible to
// whoever holds the span. Names are distinct within a line, so the first match is the only one.
FieldPair* FieldReader::Find(std::string_view name) {
    for (FieldPair& pair : pairs_) {
        if (pair.name == name) {
            return &pair;
        }
    }
    return nullptr;
}

// ok_ is cleared even when no error string was given, because ParseCommandFields decides by ok()
// and not by the message.
void FieldReader::FailMissing(std::string_view name) {
    ok_ = false;
    if (error_ != nullptr) {
        error_->assign(kind_);
        error_->append(": missing field ");
        error_->append(name);
    }
}

void FieldReader::FailBadValue(std::string_view name, std::string_view text) {
    ok_ = false;
    if (error_ != nullptr) {
        // Replaces whatever the string held, so the first failure's message survives only if no
        // later field reports one.
        error_->assign(kind_);
        error_->append(": bad value '");
        error_->append(text);
        error_->append("' for ");
        error_->append(name);
    }
}

}  // namespace tdm::game
