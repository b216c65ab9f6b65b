/*
 * Finds settings in a text by their single quotes, turns each key and value into a KeyValueLine
 * record, and answers lookups over such records. ForEachKeyValueLine is the one walk over the
 * text; counting and reading both go through it, so they agree on how many settings a text holds.
 * ReadKeyValueLines passes each value's bytes to ParseKeyValueValue, which reads numbers with
 * ParseDecimal and narrows them with ToFloat. The Find functions need only the finished records.
 */
#include "convert/graphics/KeyValueLines.h"

#include <bit>
#include <limits>

#include "foundation/AsciiCase.h"

namespace tdm::convert {
namespace {

constexpr char kSingleQuote = '\'';
constexpr char kDoubleQuote = '"';
constexpr char kCarriageReturn = '\r';

// The game's token bytes end at 'y', not at '~': 'z' and the signs after it
// separate.
bool IsTokenByte(char c) {
    // Seen as unsigned, bytes from 128 up lie above 121, so they separate whether plain char is
    // signed or not.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 33 && byte <= 121;
}

// Gives `length` when no token byte is left, so the result always serves as a position and needs
// no separate failure value. NextByte keeps the same rule.
int NextTokenByte(const char* text, int from, int length) {
    int i = from;
    while (i < length && !IsTokenByte(text[i])) {
        ++i;
    }
    return i;
}

int NextByte(const char* text, int from, int length, char wanted) {
    int i = from;
    while (i < length && text[i] != wanted) {
        ++i;
    }
    return i;
}

// Counts quotes inside comments too, so this can be true although FindKeyQuote then finds no key.
bool HoldsTwoSingleQuotes(const char* text, int from, int length) {
    const int first = NextByte(text, from, length, kSingleQuote);
    return first < length && NextByte(text, first + 1, length, kSingleQuote) < length;
}

// The key's opening quote from `from` on. A '/' after a byte that is not a
// quote skips to the next carriage return; the first scanned byte never
// starts a comment.
int FindKeyQuote(const char* text, int from, int length) {
    int i = from;
    while (i < length) {
        if (text[i] == kSingleQuote) {
            return i;
        }
        // After a comment the scan stands on the carriage return, which is stepped over like any
        // other byte, so a '/' right behind it opens the next comment.
        ++i;
        if (i < length && text[i] == '/') {
            i = NextByte(text, i, length, kCarriageReturn);
        }
    }
    return length;
}

// The length includes both double quotes: "ab" gives 4, and an unclosed "ab at the end of the text
// gives 3. A bare 12.5 followed by a space gives 4.
int ValueLength(const char* text, int value, int length) {
    if (value >= length) {
        return 0;
    }
    if (text[value] == kDoubleQuote) {
        const int close = NextByte(text, value + 1, length, kDoubleQuote);
        return close < length ? close - value + 1 : length - value;
    }
    const int end = [&] {
        int i = value;
        while (i < length && IsTokenByte(text[i])) {
            ++i;
        }
        return i;
    }();
    return end - value;
}

// Rounds to single precision; magnitudes at or beyond the midpoint between
// the largest float and 2^128 become infinities, as the hardware's rounding
// gives them.
float ToFloat(double value) {
    // Converting a double outside float's range is undefined in C++, so overflow is sorted out
    // before the cast.
    constexpr double kOverflow = 0x1.ffffffp127;
    if (value >= kOverflow) {
        return std::numeric_limits<float>::infinity();
    }
    if (value <= -kOverflow) {
        return -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// For the 13 bytes 'A' 5 'B' "x" the callback gets (0, 4, 1) and then (6, 10, 3), and the result
// is 2.
int ForEachKeyValueLine(const char* text, int length,
                        const std::function<void(int keyQuote, int value, int valueLength)>& line) {
    const int n = length < 0 ? 0 : length;
    int count = 0;
    int p = NextTokenByte(text, 0, n);
    while (HoldsTwoSingleQuotes(text, p, n)) {
        const int q = FindKeyQuote(text, p, n);
        const int close = q < n ? NextByte(text, q + 1, n, kSingleQuote) : n;
        // When the remaining quotes all sit in comments, q, k and v all become n. The callback
        // then gets (n, n, 0), the count still rises by one, and p = n ends the loop.
        const int k = close < n ? close + 1 : n;
        const int v = NextTokenByte(text, k, n);
        const int m = ValueLength(text, v, n);
        if (line) {
            line(q, v, m);
        }
        ++count;
        // The next search starts behind the value, which itself lies behind the key's closing
        // quote, so p grows on every pass and quotes within a value are not taken for a key.
        p = NextTokenByte(text, v + m, n);
    }
    return count;
}

int CountKeyValueLines(const char* text, int length) {
    return ForEachKeyValueLine(text, length, nullptr);
}

std::vector<KeyValueLine> ReadKeyValueLines(const char* text, int length) {
    const int n = length < 0 ? 0 : length;
    std::vector<KeyValueLine> lines;
    ForEachKeyValueLine(text, n, [&](int q, int v, int m) {
        KeyValueLine record = ParseKeyValueValue(text + v, m);
        // A callback with q == n has no key, and the record's key stays empty. A key without a
        // closing quote takes the rest of the text, because NextByte then gives n.
        if (q < n) {
            const int close = NextByte(text, q + 1, n, kSingleQuote);
            record.key.assign(text + q + 1, static_cast<std::size_t>(close - q - 1));
        }
        lines.push_back(std::move(record));
    });
    return lines;
}

std::vector<KeyValueLine> ReadKeyValueLines(std::span<const std::uint8_t> bytes) {
    // Positions are ints, so a longer input is cut to the largest int before the narrowing cast.
    const std::size_t limit = static_cast<std::size_t>(std::numeric_limits<int>::max());
    const std::size_t size = bytes.size() < limit ? bytes.size() : limit;
    return ReadKeyValueLines(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(size));
}

KeyValueLine ParseKeyValueValue(const char* value, int length) {
    KeyValueLine record;
    if (length <= 0) {
        return record;
    }
    const std::string_view text(value, static_cast<std::size_t>(length));
    const char first = text.front();
    // The first byte alone decides for a number, so a lone '-' is a number too and reads as -0.
    if (first == '-' || first == '.' || IsDigit(first)) {
        record.type = kKeyValueNumber;
        record.has_number = true;
        record.number = ToFloat(ParseDecimal(text));
        return record;
    }
    const std::size_t open = text.find(kDoubleQuote);
    // Without a first quote, `open` is npos and is passed on as "no second quote" rather than used
    // in open + 1, which would wrap to 0.
    const std::size_t second = open == std::string_view::npos ? open : text.find(kDoubleQuote, open + 1);
    if (second != std::string_view::npos) {
        record.type = kKeyValueString;
        record.has_string = true;
        // For "ab" the second quote is at 3, so two bytes from position 1 are taken.
        record.string.assign(text.substr(1, second - 1));
    }
    return record;
}

double ParseDecimal(std::string_view value) {
    // The game weighs fraction digits by powers of the float nearest 0.1,
    // widened to double, one multiplication per digit.
    constexpr double kTenth = static_cast<double>(0.1f);
    std::size_t i = 0;
    const bool negative = i < value.size() && value[i] == '-';
    if (negative) {
        ++i;
    }
    double result = 0.0;
    for (; i < value.size() && IsDigit(value[i]); ++i) {
        // Digits gather in double, and the only narrowing to float is the one in ToFloat. For 9.81
        // the result is 9 + 8w + 1w², with w = kTenth.
        result = result * 10.0 + (value[i] - '0');
    }
    if (i < value.size() && value[i] == '.') {
        double weight = 1.0;
        for (++i; i < value.size() && IsDigit(value[i]); ++i) {
            weight *= kTenth;
            result += (value[i] - '0') * weight;
        }
    }
    // The sign is applied last, so -0 keeps its sign bit, which CompareKeyValueLines can tell from
    // 0.
    return negative ? -result : result;
}

// `field` is left as it was when the records are equal.
bool CompareKeyValueLines(const KeyValueLine& a, const KeyValueLine& b, std::string* field) {
    const char* differs = nullptr;
    if (a.key != b.key) {
        differs = "key";
    } else if (a.type != b.type) {
        differs = "type";
    } else if (a.has_string != b.has_string || a.string != b.string) {
        differs = "string";
    } else if (a.has_number != b.has_number ||
               (a.has_number && std::bit_cast<std::uint32_t>(a.number) != std::bit_cast<std::uint32_t>(b.number))) {
        differs = "number";
    }
    if (differs != nullptr && field != nullptr) {
        *field = differs;
    }
    return differs == nullptr;
}

const KeyValueLine* FindKeyValue(std::span<const KeyValueLine> lines, std::string_view name) {
    // Searching from the back lets a later setting override an earlier one with the same key.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (foundation::EqualsIgnoringAsciiCase(it->key, name)) {
            return &*it;
        }
    }
    return nullptr;
}

std::optional<float> FindKeyValueNumber(std::span<const KeyValueLine> lines, std::string_view name) {
    const KeyValueLine* line = FindKeyValue(lines, name);
    // Only the last matching line counts: if it holds a string, the result is empty even when an
    // earlier line with this key holds a number.
    if (line == nullptr || line->type != kKeyValueNumber) {
        return std::nullopt;
    }
    return line->number;
}

std::optional<std::string> FindKeyValueString(std::span<const KeyValueLine> lines, std::string_view name) {
    const KeyValueLine* line = FindKeyValue(lines, name);
    if (line == nullptr || line->type != kKeyValueString) {
        return std::nullopt;
    }
    return line->string;
}

}  // namespace tdm::convert
