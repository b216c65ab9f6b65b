/*
 * Converts text between UTF-8, UTF-16 and one-byte engine text, with UTF-16 as the meeting point:
 * engine text reaches UTF-8 by way of wide text and back the same way. Two byte mappings exist
 * side by side. The engine's own one gives a C1 control for an unassigned byte, while
 * CodePageToUnicode gives the replacement character. The plain conversions replace what they
 * cannot map, the code page ones return false, and ToEngineCodePage throws after comparing a round
 * trip.
 */
#include "foundation/TextConversion.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "foundation/CodePageTables.h"

namespace tdm::foundation {

namespace {

constexpr char16_t kReplacement = u'\uFFFD';
constexpr std::uint8_t kUnconvertibleByte = '?';

using ReverseMap = std::unordered_map<char16_t, std::uint8_t>;

bool IsContinuation(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

// The length a lead byte announces, with its value bits; 0 for a byte that
// cannot start a sequence (a continuation byte, or 0xF8-0xFF).
struct LeadByte {
    std::size_t length;
    char32_t bits;
};

// The leading one bits give the length and the rest are value bits: 0xE2 is 1110 0010, so it
// yields length 3 and bits 0x02.
LeadByte ReadLeadByte(std::uint8_t byte) {
    if (byte < 0x80) return {1, byte};
    if ((byte & 0xE0) == 0xC0) return {2, static_cast<char32_t>(byte & 0x1F)};
    if ((byte & 0xF0) == 0xE0) return {3, static_cast<char32_t>(byte & 0x0F)};
    if ((byte & 0xF8) == 0xF0) return {4, static_cast<char32_t>(byte & 0x07)};
    return {0, 0};
}

// The smallest value of each sequence length; anything below is an overlong form.
constexpr char32_t kSmallestOfLength[5] = {0, 0, 0x80, 0x800, 0x10000};

// Decodes the sequence at `position`; false when it is invalid in any way.
bool DecodeSequence(std::string_view utf8, std::size_t position, char32_t& value, std::size_t& length) {
    const LeadByte lead = ReadLeadByte(static_cast<std::uint8_t>(utf8[position]));
    // `position` must lie inside the text, so the subtraction cannot wrap; a three-byte lead with
    // just one byte after it is refused here, before the loop could read past the end.
    if (lead.length == 0 || lead.length > utf8.size() - position) return false;
    value = lead.bits;
    for (std::size_t i = 1; i < lead.length; ++i) {
        const auto byte = static_cast<std::uint8_t>(utf8[position + i]);
        if (!IsContinuation(byte)) return false;
        // Each continuation byte adds six bits. For E2 82 AC the value goes 0x02, 0x82, 0x20AC,
        // the euro sign.
        value = (value << 6) | (byte & 0x3F);
    }
    // C0 80 decodes to 0, which is below 0x80, so this second spelling of NUL is refused.
    if (value < kSmallestOfLength[lead.length]) return false;
    // Surrogates are halves of UTF-16 pairs, not characters; letting one through would put an
    // unpaired unit into the wide text.
    if (value >= 0xD800 && value <= 0xDFFF) return false;
    // Four bytes can carry values up to 0x1FFFFF, so F4 90 80 80, which is 0x110000, has to be
    // stopped here.
    if (value > 0x10FFFF) return false;
    length = lead.length;
    return true;
}

void AppendUtf16(std::u16string& out, char32_t value) {
    if (value < 0x10000) {
        out.push_back(static_cast<char16_t>(value));
        return;
    }
    // For 0x1F600 the remainder 0xF600 >> 10 is 0x3D, giving D83D and then DE00. The low unit can
    // skip the subtraction because 0x10000 has no bits in the lowest ten.
    out.push_back(static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
}

// The shortest form is chosen by range: 0xE9 takes two bytes, C3 A9. The caller has already
// replaced lone surrogates, which this function would encode without complaint.
void AppendUtf8(std::string& out, char32_t value) {
    if (value < 0x80) {
        out.push_back(static_cast<char>(value));
    } else if (value < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (value >> 6)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else if (value < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (value >> 12)));
        out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (value >> 18)));
        out.push_back(static_cast<char>(0x80 | ((value >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    }
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

const std::array<char32_t, 128>& HighTable(CodePage page) {
    return page == CodePage::Windows1250 ? detail::kWindows1250High : detail::kWindows1252High;
}

// Both buffer copies share one rule: copy through the terminator, or cut the
// text short with a terminator in the last element and report 0.
template <typename From, typename To, typename Convert>
std::size_t CopyTerminated(const From* text, To* buffer, std::size_t capacity, Convert convert) {
    // The element is converted before the test, so the terminator passes through `convert` too,
    // and both converters map 0 to 0. "abc" with capacity 4 returns 4; with capacity 3 the "c" is
    // overwritten by the terminator and the result is 0.
    for (std::size_t i = 0; i < capacity; ++i) {
        buffer[i] = convert(text[i]);
        if (text[i] == From{}) return i + 1;
    }
    if (capacity > 0) buffer[capacity - 1] = To{};
    return 0;
}

ReverseMap BuildCodePageReverseMap(CodePage page) {
    ReverseMap map;
    map.reserve(256);
    for (unsigned byte = 0; byte < 256; ++byte) {
        const char32_t code = CodePageToUnicode(page, static_cast<std::uint8_t>(byte));
        // An unassigned byte is keyed by its own number, as 0x81 by U+0081 in Windows-1252. Keyed
        // by U+FFFD, such bytes would collide and all but the first would drop out of the map.
        const char16_t key = code == detail::kUnassigned ? static_cast<char16_t>(byte) : static_cast<char16_t>(code);
        // emplace keeps an existing key, so the lower byte wins.
        map.emplace(key, static_cast<std::uint8_t>(byte));
    }
    return map;
}

struct ReverseMaps {
    ReverseMap windows1252 = BuildCodePageReverseMap(CodePage::Windows1252);
    ReverseMap windows1250 = BuildCodePageReverseMap(CodePage::Windows1250);
};

}  // namespace

std::u16string Utf8ToWide(std::string_view utf8) {
    std::u16string out;
    // Enough for the whole result: a sequence of up to three bytes gives one unit and one of four
    // bytes gives two.
    out.reserve(utf8.size());
    std::size_t position = 0;
    // The bytes E2 82 41 give two replacement characters and then "A", because the failed lead is
    // stepped over alone and 82 is then tried as a lead of its own.
    while (position < utf8.size()) {
        char32_t value = 0;
        std::size_t length = 0;
        if (DecodeSequence(utf8, position, value, length)) {
            AppendUtf16(out, value);
            position += length;
        } else {
            // Resume at the next byte, so each stray byte of a broken sequence
            // yields its own replacement character.
            out.push_back(kReplacement);
            ++position;
        }
    }
    return out;
}

std::string WideToUtf8(std::u16string_view wide) {
    std::string out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const char16_t unit = wide[i];
        char32_t value = unit;
        if (IsHighSurrogate(unit)) {
            if (i + 1 < wide.size() && IsLowSurrogate(wide[i + 1])) {
                // The reverse of AppendUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                // The extra step of `i` keeps the low half from being read again as unpaired.
                value = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
                ++i;
            } else {
                // Only the high unit is used up, so an ordinary character after it is still
                // converted.
                value = kReplacement;
            }
        } else if (IsLowSurrogate(unit)) {
            value = kReplacement;
        }
        AppendUtf8(out, value);
    }
    return out;
}

char16_t EngineByteToWideChar(std::uint8_t byte) {
    if (byte >= 0x80 && byte <= 0x9F) return detail::kEngine1252Controls[byte - 0x80];
    return byte;
}

// A result of '?' is ambiguous, since a real question mark gives the same byte; `converted` tells
// the two apart. A C1 control whose byte carries a printable character, such as U+0085, has no
// byte and is reported as unconverted.
std::uint8_t WideCharToEngineByte(char16_t unit, bool* converted) {
    if (converted) *converted = true;
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<std::uint8_t>(unit);
    const auto& table = detail::kEngine1252Controls;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i] == unit) return static_cast<std::uint8_t>(0x80 + i);
    }
    if (converted) *converted = false;
    return kUnconvertibleByte;
}

std::u16string EngineTextToWide(std::string_view engine) {
    std::u16string out;
    out.reserve(engine.size());
    for (const char c : engine) out.push_back(EngineByteToWideChar(static_cast<std::uint8_t>(c)));
    return out;
}

std::string EngineTextToUtf8(std::string_view engine, CodePage page) {
    if (page == CodePage::Windows1252) {
        return WideToUtf8(EngineTextToWide(engine));
    }
    std::u16string wide;
    wide.reserve(engine.size());
    // Unlike the Windows-1252 path, an unassigned byte becomes U+FFFD here and not a C1 control.
    for (const char c : engine) wide.push_back(static_cast<char16_t>(CodePageToUnicode(page, static_cast<std::uint8_t>(c))));
    return WideToUtf8(wide);
}

std::string WideToEngineText(std::u16string_view wide) {
    std::string out;
    out.reserve(wide.size());
    for (const char16_t unit : wide) out.push_back(static_cast<char>(WideCharToEngineByte(unit)));
    return out;
}

std::size_t EngineTextToWideBuffer(const char* text, char16_t* buffer, std::size_t capacity) {
    return CopyTerminated(text, buffer, capacity,
                          [](char c) { return EngineByteToWideChar(static_cast<std::uint8_t>(c)); });
}

std::size_t WideToEngineTextBuffer(const char16_t* text, char* buffer, std::size_t capacity) {
    return CopyTerminated(text, buffer, capacity,
                          [](char16_t unit) { return static_cast<char>(WideCharToEngineByte(unit)); });
}

char32_t CodePageToUnicode(CodePage page, std::uint8_t byte) {
    if (byte < 0x80) return byte;
    return HighTable(page)[byte - 0x80];
}

const std::unordered_map<char16_t, std::uint8_t>& CodePageReverseMap(CodePage page) {
    // Built together on the first lookup; static initialisation is thread-safe.
    static const ReverseMaps maps;
    return page == CodePage::Windows1250 ? maps.windows1250 : maps.windows1252;
}

// `byte` is left untouched when the unit is not found.
bool UnicodeToCodePage(CodePage page, char16_t unit, std::uint8_t& byte) {
    const auto& map = CodePageReverseMap(page);
    const auto found = map.find(unit);
    if (found == map.end()) return false;
    byte = found->second;
    return true;
}

bool WideToCodePage(CodePage page, std::u16string_view wide, std::string& out) {
    out.clear();
    out.reserve(wide.size());
    for (const char16_t unit : wide) {
        std::uint8_t byte = 0;
        if (!UnicodeToCodePage(page, unit, byte)) return false;
        out.push_back(static_cast<char>(byte));
    }
    return true;
}

// The target is the engine's Windows-1252 mapping whatever the language, so a text with U+0142,
// which is in Windows-1250 alone, throws. A real '?' survives the round trip and passes.
std::string ToEngineCodePage(const nlohmann::json& document, std::string_view pointer) {
    const nlohmann::json::json_pointer path{std::string(pointer)};
    if (!document.contains(path)) return {};
    const auto source = document.at(path).get<std::string>();
    std::string engine = WideToEngineText(Utf8ToWide(source));
    // Comparing the round trip with the source bytes catches every loss at
    // once: characters without a byte, invalid UTF-8 and U+FFFD itself.
    if (WideToUtf8(EngineTextToWide(engine)) != source) {
        throw std::runtime_error(std::string(pointer) + ": text is not representable in the engine code page");
    }
    return engine;
}

}  // namespace tdm::foundation
