/*
 * Fills printf-style templates from a list of typed arguments, for narrow and wide text alike.
 * Substitute walks the template, ParseConversion reads each conversion into its parts, and
 * AppendConversion checks the parts against the next argument before it formats. The template
 * itself is not handed to snprintf: numbers go through a spec rebuilt from the parsed parts, and
 * text is padded by hand. The result is all or nothing: on a mismatch the partial output is
 * dropped, and FormatTextTemplate returns the template unchanged and logs it once.
 */
#include "foundation/TextTemplate.h"

#include <cstdio>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "foundation/Log.h"
#include "foundation/TextConversion.h"

namespace tdm::foundation {

namespace {

// The prefixes hh, h, l and ll. For integers, None and Long both mean 32 bits.
enum class Length : std::uint8_t { None, Char, Short, Long, LongLong };

// One parsed conversion, without its "%".
struct Conversion {
    std::string flags;
    int width = -1;      // -1: none
    int precision = -1;  // -1: none
    Length length = Length::None;
    char letter = 0;
};

template <typename CharT>
bool IsOneOf(CharT unit, std::string_view set) {
    // The range test comes before the narrowing cast: without it U+0164 would be cut to 0x64 and
    // taken for the letter "d".
    return unit < 0x80 && set.find(static_cast<char>(unit)) != std::string_view::npos;
}

template <typename CharT>
bool IsDigit(CharT unit) {
    return unit >= '0' && unit <= '9';
}

// Digits at `i` as a field size; false when it exceeds kMaxTemplateField.
template <typename CharT>
bool ReadField(std::basic_string_view<CharT> text, std::size_t& i, int& value) {
    // Without digits the field is 0 and the call succeeds, so "%.f" means precision 0, as in
    // printf.
    value = 0;
    while (i < text.size() && IsDigit(text[i])) {
        value = value * 10 + static_cast<int>(text[i] - '0');
        // Tested after every digit, so a long run of digits is refused as soon as it passes the
        // limit.
        if (value > kMaxTemplateField) {
            return false;
        }
        ++i;
    }
    return true;
}

// The conversion after a "%" at `i` (which is left after its letter); false
// for anything outside the accepted forms. The letter is checked against the
// argument later.
template <typename CharT>
bool ParseConversion(std::basic_string_view<CharT> text, std::size_t& i, Conversion& conversion) {
    // Leading zeros are taken here as flags, so "%05d" gives the flag "0" and width 5.
    while (i < text.size() && IsOneOf(text[i], "-+ #0")) {
        conversion.flags.push_back(static_cast<char>(text[i]));
        ++i;
    }
    // The digit test leaves the width at -1 when none is written, which PrintfSpec reads as no
    // width.
    if (i < text.size() && IsDigit(text[i]) && !ReadField(text, i, conversion.width)) {
        return false;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (!ReadField(text, i, conversion.precision)) {
            return false;
        }
    }
    if (i < text.size() && (text[i] == 'h' || text[i] == 'l')) {
        const CharT first = text[i++];
        // Only the same letter twice counts as doubled: "lld" is LongLong, while "hld" becomes
        // Short and then fails, because "l" is not a conversion letter.
        const bool doubled = i < text.size() && text[i] == first;
        i += doubled ? 1 : 0;
        conversion.length = first == 'h' ? (doubled ? Length::Char : Length::Short)
                                         : (doubled ? Length::LongLong : Length::Long);
    }
    // This list is the gate for what can reach snprintf. "%n" and "%p" fail here, and so does
    // "%*d", which would need a second argument for its width.
    if (i >= text.size() || !IsOneOf(text[i], "diuoxXcseEfFgG")) {
        return false;
    }
    conversion.letter = static_cast<char>(text[i++]);
    return true;
}

// "%", the flags, width and precision, then `tail` (length and letter).
std::string PrintfSpec(const Conversion& conversion, std::string_view tail) {
    // Flag "-", width 8, precision 3 and the tail "lld" give "%-8.3lld".
    std::string spec = "%" + conversion.flags;
    if (conversion.width >= 0) {
        spec += std::to_string(conversion.width);
    }
    if (conversion.precision >= 0) {
        spec += "." + std::to_string(conversion.precision);
    }
    spec += tail;
    return spec;
}

// Formats one number with a spec built from checked parts only.
template <typename Value>
std::string FormatNumber(const std::string& spec, Value value) {
    // The first call only measures. The type of `value` must agree with the end of the spec, since
    // snprintf cannot check it: long long for d and i, unsigned long long for u, o, x and X,
    // double for the rest.
    const int length = std::snprintf(nullptr, 0, spec.c_str(), value);
    // A length of 0 is a valid result, as for "%.0d" with the value 0; a negative one is a
    // formatting error. Both give empty text.
    if (length <= 0) {
        return {};
    }
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::snprintf(buffer.data(), buffer.size(), spec.c_str(), value);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// Imitates passing the value as the narrower C type: 300 with "hh" becomes 44, and 4294967295
// without a prefix becomes -1.
std::int64_t CutSigned(std::int64_t value, Length length) {
    switch (length) {
        case Length::Char:
            return static_cast<std::int8_t>(value);
        case Length::Short:
            return static_cast<std::int16_t>(value);
        case Length::None:
        case Length::Long:
            return static_cast<std::int32_t>(value);
        case Length::LongLong:
            break;
    }
    return value;
}

// The unsigned counterpart: -1 gives 255 with "hh" and 4294967295 without a prefix.
std::uint64_t CutUnsigned(std::int64_t value, Length length) {
    switch (length) {
        case Length::Char:
            return static_cast<std::uint8_t>(value);
        case Length::Short:
            return static_cast<std::uint16_t>(value);
        case Length::None:
        case Length::Long:
            return static_cast<std::uint32_t>(value);
        case Length::LongLong:
            break;
    }
    return static_cast<std::uint64_t>(value);
}

// Appends `text` cut to the precision and padded with blanks to the width.
template <typename CharT>
void AppendPadded(std::basic_string<CharT>& out, std::basic_string_view<CharT> text, const Conversion& conversion) {
    // Precision and width count elements of CharT, so bytes in narrow text. "%-6.3s" with "abcdef"
    // gives "abc" and three blanks; of the flags only "-" has an effect here.
    if (conversion.precision >= 0 && text.size() > static_cast<std::size_t>(conversion.precision)) {
        text = text.substr(0, static_cast<std::size_t>(conversion.precision));
    }
    const std::size_t width = conversion.width > 0 ? static_cast<std::size_t>(conversion.width) : 0;
    const std::size_t padding = width > text.size() ? width - text.size() : 0;
    const bool left = conversion.flags.find('-') != std::string::npos;
    if (!left) {
        out.append(padding, CharT(' '));
    }
    out.append(text);
    if (left) {
        out.append(padding, CharT(' '));
    }
}

template <typename CharT>
void AppendAscii(std::basic_string<CharT>& out, const std::string& ascii) {
    for (const char c : ascii) {
        // Going through unsigned char keeps a byte above 0x7F from being sign-extended into a wide
        // unit.
        out.push_back(static_cast<CharT>(static_cast<unsigned char>(c)));
    }
}

// Appends one conversion of one argument; false when they do not match.
template <typename CharT>
bool AppendConversion(std::basic_string<CharT>& out, const Conversion& conversion, const TemplateArgument& argument) {
    constexpr bool kWide = sizeof(CharT) == 2;
    switch (conversion.letter) {
        case 'd':
        case 'i':
            if (argument.kind != TemplateArgumentKind::Integer) {
                return false;
            }
            // The tail is "ll" whatever prefix the template had, because CutSigned has already
            // applied that prefix and the argument passed is a long long.
            AppendAscii(out, FormatNumber(PrintfSpec(conversion, std::string("ll") + conversion.letter),
                                          static_cast<long long>(CutSigned(argument.integer, conversion.length))));
            return true;
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            if (argument.kind != TemplateArgumentKind::Integer) {
                return false;
            }
            AppendAscii(out,
                        FormatNumber(PrintfSpec(conversion, std::string("ll") + conversion.letter),
                                     static_cast<unsigned long long>(CutUnsigned(argument.integer, conversion.length))));
            return true;
        case 'c': {
            if (argument.kind != TemplateArgumentKind::Character || conversion.length != Length::None) {
                return false;
            }
            // A Character argument travels in the `integer` field; a narrow template keeps its low
            // 8 bits, a wide one 16.
            const CharT unit = kWide ? static_cast<CharT>(argument.integer & 0xFFFF)
                                     : static_cast<CharT>(argument.integer & 0xFF);
            Conversion whole = conversion;
            // Otherwise AppendPadded would apply the precision, and "%.0c" would cut away the
            // character itself.
            whole.precision = -1;
            AppendPadded(out, std::basic_string_view<CharT>(&unit, 1), whole);
            return true;
        }
        case 's':
            if (conversion.length != Length::None) {
                return false;
            }
            // The text must have the template's own width; nothing is converted. The choice is
            // made at compile time because AppendPadded needs the view and `out` to share one
            // character type.
            if constexpr (kWide) {
                if (argument.kind != TemplateArgumentKind::WideText) {
                    return false;
                }
                AppendPadded(out, argument.wide_text, conversion);
            } else {
                if (argument.kind != TemplateArgumentKind::Text) {
                    return false;
                }
                AppendPadded(out, argument.text, conversion);
            }
            return true;
        default:  // e E f F g G
            // "%lf" is accepted and means the same as "%f", so the prefix is left out of the
            // rebuilt spec.
            if (argument.kind != TemplateArgumentKind::Real ||
                (conversion.length != Length::None && conversion.length != Length::Long)) {
                return false;
            }
            AppendAscii(out, FormatNumber(PrintfSpec(conversion, std::string(1, conversion.letter)), argument.real));
            return true;
    }
}

template <typename CharT>
std::optional<std::basic_string<CharT>> Substitute(std::basic_string_view<CharT> text,
                                                   std::span<const TemplateArgument> arguments) {
    std::basic_string<CharT> out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '%') {
            out.push_back(text[i++]);
            continue;
        }
        ++i;
        // Only two adjacent percent signs make a literal one. "%5%" is refused by the letter
        // check, and so is a lone "%" at the end of the template.
        if (i < text.size() && text[i] == '%') {
            out.push_back(text[i++]);
            continue;
        }
        Conversion conversion;
        // The order of the tests matters: the count is checked before arguments[next] is read.
        if (!ParseConversion(text, i, conversion) || next >= arguments.size() ||
            !AppendConversion(out, conversion, arguments[next])) {
            return std::nullopt;
        }
        ++next;
    }
    // Surplus arguments are a mismatch too: "%d" with two integers fails although each conversion
    // succeeded.
    if (next != arguments.size()) {
        return std::nullopt;
    }
    return out;
}

// Logs a template that did not match, once per distinct text.
void ReportMismatch(const std::string& shown) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    {
        // The inner block releases the lock before LogPrint runs, so other threads do not wait for
        // the log.
        const std::lock_guard<std::mutex> lock(mutex);
        if (!reported.insert(shown).second) {
            return;
        }
    }
    // The template is passed as an argument of "%s", so its own percent signs are not interpreted
    // by the log.
    LogPrint("text template does not match its arguments: %s", shown.c_str());
}

}  // namespace

TemplateArgument TemplateArgument::Integer(std::int64_t value) {
    TemplateArgument argument;
    argument.kind = TemplateArgumentKind::Integer;
    argument.integer = value;
    return argument;
}

TemplateArgument TemplateArgument::Real(double value) {
    TemplateArgument argument;
    argument.kind = TemplateArgumentKind::Real;
    argument.real = value;
    return argument;
}

// Stores a view, not a copy: the characters must stay alive until the formatting call has
// returned. The same holds for WideText.
TemplateArgument TemplateArgument::Text(std::string_view value) {
    TemplateArgument argument;
    argument.kind = TemplateArgumentKind::Text;
    argument.text = value;
    return argument;
}

TemplateArgument TemplateArgument::WideText(std::u16string_view value) {
    TemplateArgument argument;
    argument.kind = TemplateArgumentKind::WideText;
    argument.wide_text = value;
    return argument;
}

TemplateArgument TemplateArgument::Character(char16_t value) {
    TemplateArgument argument;
    argument.kind = TemplateArgumentKind::Character;
    argument.integer = value;
    return argument;
}

std::string FormatTextTemplate(std::string_view text_template, std::span<const TemplateArgument> arguments) {
    if (std::optional<std::string> out = Substitute(text_template, arguments)) {
        return *std::move(out);
    }
    // An empty template (a text the table lacks) shows nothing whatever its
    // arguments; there is no template to mend.
    if (!text_template.empty()) {
        ReportMismatch(std::string(text_template));
    }
    return std::string(text_template);
}

std::string FormatTextTemplate(std::string_view text_template, std::initializer_list<TemplateArgument> arguments) {
    // The span points into the initializer list, whose elements live until the caller's full
    // expression ends, so it must not be kept beyond this call.
    return FormatTextTemplate(text_template, std::span<const TemplateArgument>(arguments.begin(), arguments.size()));
}

std::u16string FormatTextTemplate(std::u16string_view text_template, std::span<const TemplateArgument> arguments) {
    if (std::optional<std::u16string> out = Substitute(text_template, arguments)) {
        return *std::move(out);
    }
    if (!text_template.empty()) {
        // Converted to UTF-8 for the log, so a wide and a narrow template with the same text share
        // one entry and are reported once between them.
        ReportMismatch(WideToUtf8(text_template));
    }
    return std::u16string(text_template);
}

std::u16string FormatTextTemplate(std::u16string_view text_template,
                                  std::initializer_list<TemplateArgument> arguments) {
    return FormatTextTemplate(text_template, std::span<const TemplateArgument>(arguments.begin(), arguments.size()));
}

}  // namespace tdm::foundation
