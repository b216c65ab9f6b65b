/*
 * Walks a UTF-16 format once, copying ordinary units and turning each conversion into a Spec that
 * selects how its argument is fetched and printed. Numbers go through snprintf with a rebuilt
 * narrow format, while text and single characters are padded and cut here. All output passes
 * through one WideSink, which enforces the buffer's bound and remembers an overflow, so the other
 * functions need not check the space left. The argument list is passed by reference throughout:
 * each step must take exactly the arguments its conversion stands for, or the later ones are read
 * wrongly.
 */
#include "platform/WideFormat.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "foundation/TextConversion.h"

namespace tdm::platform {

namespace {

// The text written so far; stops storing once the buffer is full.
class WideSink {
public:
    WideSink(char16_t* buffer, std::size_t capacity) : buffer_(buffer), capacity_(capacity) {}

    void Put(char16_t unit) {
        // One place is kept back for the terminator: with a capacity of 4, three units are stored
        // and the fourth sets overflow_.
        if (length_ + 1 < capacity_) {
            buffer_[length_++] = unit;
        } else {
            overflow_ = true;
        }
    }
    void PutRepeated(char16_t unit, std::size_t count) {
        // Stopping at overflow spares up to 4096 useless rounds for a wide field in a small
        // buffer.
        for (std::size_t i = 0; i < count && !overflow_; ++i) {
            Put(unit);
        }
    }
    // Text from the C library's number conversion: ASCII only.
    void PutAscii(std::string_view text) {
        for (std::size_t i = 0; i < text.size() && !overflow_; ++i) {
            Put(static_cast<unsigned char>(text[i]));
        }
    }
    bool Full() const { return overflow_; }
    int Finish() {
        // In range because Put keeps length_ below capacity_, given a capacity of at least 1;
        // FormatWideV turns 0 away before it makes a sink.
        buffer_[length_] = u'\0';
        return overflow_ ? -1 : static_cast<int>(length_);
    }

private:
    char16_t* buffer_;
    std::size_t capacity_;
    std::size_t length_ = 0;
    bool overflow_ = false;
};

enum class Length { kNone, kChar, kShort, kLong, kLongLong, kIntMax, kSize, kPtrDiff, kLongDouble, kWide };

// One parsed conversion. A width or precision of -1 means not given, which differs from 0: "%.0s"
// prints no text, "%s" all of it. The left flag is held twice, in `left` for the padding done here
// and in `flags` for snprintf.
struct Spec {
    bool left = false;
    std::string flags;  // the C flags as given, for the number conversions
    int width = -1;
    int precision = -1;
    Length length = Length::kNone;
    char16_t conversion = u'\0';
};

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Cuts the upper side only; the callers pass values that are not negative.
int ClampField(long long value) {
    return value > kMaxWideFieldWidth ? kMaxWideFieldWidth : static_cast<int>(value);
}

// Digits past the limit are still consumed but no longer added, so a long run cannot overflow:
// "99999" reaches 9999, skips the last digit and returns 4096. With no digit at all the result is
// 0, which gives "%.f" the precision 0 that C prescribes.
int ReadNumber(const char16_t*& p) {
    long long value = 0;
    while (IsDigit(*p)) {
        if (value <= kMaxWideFieldWidth) {
            value = value * 10 + (*p - u'0');
        }
        ++p;
    }
    return ClampField(value);
}

void ReadFlags(const char16_t*& p, Spec& spec) {
    // The `continue` in each case belongs to this loop, not to the switch, and so moves p on; the
    // first unit that is no flag is left for the width.
    for (;; ++p) {
        switch (*p) {
            case u'-': spec.left = true; spec.flags += '-'; continue;
            case u'+': spec.flags += '+'; continue;
            case u' ': spec.flags += ' '; continue;
            case u'#': spec.flags += '#'; continue;
            case u'0': spec.flags += '0'; continue;
            default: return;
        }
    }
}

void ReadWidthAndPrecision(const char16_t*& p, Spec& spec, va_list& args) {
    if (*p == u'*') {
        ++p;
        const int width = va_arg(args, int);
        // As in C, a negative "*" width means left-aligned: -8 becomes the '-' flag and width 8.
        // It is widened before the sign change because negating the smallest int would overflow.
        if (width < 0) {
            spec.left = true;
            spec.flags += '-';
            spec.width = ClampField(-static_cast<long long>(width));
        } else {
            spec.width = ClampField(width);
        }
    } else if (IsDigit(*p)) {
        spec.width = ReadNumber(p);
    }
    if (*p != u'.') {
        return;
    }
    ++p;
    if (*p == u'*') {
        ++p;
        const int precision = va_arg(args, int);
        // A negative "*" precision counts as not given, as in C.
        spec.precision = precision < 0 ? -1 : ClampField(precision);
    } else {
        spec.precision = ReadNumber(p);
    }
}

void ReadLength(const char16_t*& p, Spec& spec) {
    switch (*p) {
        case u'h':
            ++p;
            spec.length = Length::kShort;
            if (*p == u'h') {
                ++p;
                spec.length = Length::kChar;
            }
            return;
        case u'l':
            ++p;
            spec.length = Length::kLong;
            if (*p == u'l') {
                ++p;
                spec.length = Length::kLongLong;
            }
            return;
        case u'j': ++p; spec.length = Length::kIntMax; return;
        case u'z': ++p; spec.length = Length::kSize; return;
        case u't': ++p; spec.length = Length::kPtrDiff; return;
        case u'L': ++p; spec.length = Length::kLongDouble; return;
        case u'w': ++p; spec.length = Length::kWide; return;
        case u'I':
            // The tests run left to right and stop at the first mismatch, so a format that ends
            // after "I" is not read past its terminator.
            if (p[1] == u'6' && p[2] == u'4') {
                p += 3;
                spec.length = Length::kLongLong;
            } else if (p[1] == u'3' && p[2] == u'2') {
                p += 3;
                // I32 is a plain int here, so it needs no length of its own.
                spec.length = Length::kNone;
            } else {
                ++p;
                spec.length = Length::kSize;
            }
            return;
        default: return;
    }
}

// "%<flags><width>.<precision><length><conversion>" for the C library.
std::string NarrowSpec(const Spec& spec, const char* length, char conversion) {
    // The length comes from the caller in C spelling, because snprintf may not know the prefix in
    // the wide format: "%-8.3I64d" becomes "%-8.3lld". A "*" has already been replaced by its
    // number, so the value is the one argument snprintf takes.
    std::string text = "%" + spec.flags;
    if (spec.width >= 0) {
        text += std::to_string(spec.width);
    }
    if (spec.precision >= 0) {
        text += "." + std::to_string(spec.precision);
    }
    text += length;
    text += conversion;
    return text;
}

// The type of `value` must agree with the length and conversion in `narrow_spec`, since snprintf
// cannot check it. Results of up to 127 characters use the stack buffer; a longer one, such as a
// field of width 200 or 1e300 under "%f", is converted again into a string of the exact size. A
// failed conversion prints nothing, but its argument has been consumed.
template <typename Value>
void PutConverted(WideSink& sink, const std::string& narrow_spec, Value value) {
    char small[128];
    const int needed = std::snprintf(small, sizeof small, narrow_spec.c_str(), value);
    if (needed < 0) {
        return;
    }
    if (static_cast<std::size_t>(needed) < sizeof small) {
        sink.PutAscii(std::string_view(small, static_cast<std::size_t>(needed)));
        return;
    }
    std::string large(static_cast<std::size_t>(needed) + 1, '\0');
    std::snprintf(large.data(), large.size(), narrow_spec.c_str(), value);
    sink.PutAscii(std::string_view(large.data(), static_cast<std::size_t>(needed)));
}

// The type named in va_arg must be the one the caller passed after promotion. Hence h and hh fetch
// an int and leave the narrowing to snprintf: 65537 under "%hd" prints 1. Lengths without a
// meaning for integers, such as L or w, fall to the default and read an int.
void PutSigned(WideSink& sink, const Spec& spec, va_list& args) {
    const char conversion = static_cast<char>(spec.conversion);
    switch (spec.length) {
        case Length::kLong: PutConverted(sink, NarrowSpec(spec, "l", conversion), va_arg(args, long)); return;
        case Length::kLongLong:
            PutConverted(sink, NarrowSpec(spec, "ll", conversion), va_arg(args, long long));
            return;
        case Length::kIntMax:
            PutConverted(sink, NarrowSpec(spec, "j", conversion), va_arg(args, std::intmax_t));
            return;
        case Length::kSize:
        case Length::kPtrDiff:
            PutConverted(sink, NarrowSpec(spec, "t", conversion), va_arg(args, std::ptrdiff_t));
            return;
        case Length::kShort: PutConverted(sink, NarrowSpec(spec, "h", conversion), va_arg(args, int)); return;
        case Length::kChar: PutConverted(sink, NarrowSpec(spec, "hh", conversion), va_arg(args, int)); return;
        default: PutConverted(sink, NarrowSpec(spec, "", conversion), va_arg(args, int)); return;
    }
}

// Mirrors PutSigned with the unsigned types; z and t share one case because both types have the
// same size on this platform.
void PutUnsigned(WideSink& sink, const Spec& spec, va_list& args) {
    const char conversion = static_cast<char>(spec.conversion);
    switch (spec.length) {
        case Length::kLong:
            PutConverted(sink, NarrowSpec(spec, "l", conversion), va_arg(args, unsigned long));
            return;
        case Length::kLongLong:
            PutConverted(sink, NarrowSpec(spec, "ll", conversion), va_arg(args, unsigned long long));
            return;
        case Length::kIntMax:
            PutConverted(sink, NarrowSpec(spec, "j", conversion), va_arg(args, std::uintmax_t));
            return;
        case Length::kSize:
        case Length::kPtrDiff:
            PutConverted(sink, NarrowSpec(spec, "z", conversion), va_arg(args, std::size_t));
            return;
        case Length::kShort:
            PutConverted(sink, NarrowSpec(spec, "h", conversion), va_arg(args, unsigned int));
            return;
        case Length::kChar:
            PutConverted(sink, NarrowSpec(spec, "hh", conversion), va_arg(args, unsigned int));
            return;
        default: PutConverted(sink, NarrowSpec(spec, "", conversion), va_arg(args, unsigned int)); return;
    }
}

void PutFloating(WideSink& sink, const Spec& spec, va_list& args) {
    const char conversion = static_cast<char>(spec.conversion);
    // A float argument arrives promoted to double, so L is the one prefix that changes the type
    // fetched.
    if (spec.length == Length::kLongDouble) {
        PutConverted(sink, NarrowSpec(spec, "L", conversion), va_arg(args, long double));
    } else {
        PutConverted(sink, NarrowSpec(spec, "", conversion), va_arg(args, double));
    }
}

// Pads a text of `length` units to the field width, on the side the flags ask.
template <typename PutText>
void PutPadded(WideSink& sink, const Spec& spec, std::size_t length, PutText put_text) {
    // A width that was not given (-1) becomes 0, and a text longer than its field gets no padding.
    // For width 6 and a text of 4 units, 2 spaces are added. Padding is done with spaces even when
    // the 0 flag is set.
    const std::size_t width = spec.width > 0 ? static_cast<std::size_t>(spec.width) : 0;
    const std::size_t padding = width > length ? width - length : 0;
    if (!spec.left) {
        sink.PutRepeated(u' ', padding);
    }
    put_text();
    if (spec.left) {
        sink.PutRepeated(u' ', padding);
    }
}

void PutWideText(WideSink& sink, const Spec& spec, const char16_t* text) {
    // A null pointer prints as "(null)", and the precision cuts that too: "%.3s" gives "(nu".
    std::u16string_view view = text != nullptr ? std::u16string_view(text) : std::u16string_view(u"(null)");
    if (spec.precision >= 0 && view.size() > static_cast<std::size_t>(spec.precision)) {
        view = view.substr(0, static_cast<std::size_t>(spec.precision));
    }
    PutPadded(sink, spec, view.size(), [&] {
        for (std::size_t i = 0; i < view.size() && !sink.Full(); ++i) {
            sink.Put(view[i]);
        }
    });
}

void PutNarrowText(WideSink& sink, const Spec& spec, const char* text) {
    std::string_view view = text != nullptr ? std::string_view(text) : std::string_view("(null)");
    if (spec.precision >= 0 && view.size() > static_cast<std::size_t>(spec.precision)) {
        view = view.substr(0, static_cast<std::size_t>(spec.precision));
    }
    PutPadded(sink, spec, view.size(), [&] {
        for (std::size_t i = 0; i < view.size() && !sink.Full(); ++i) {
            // The cast to an unsigned byte matters where char is signed: 0xE9 must arrive as 233,
            // not as a negative number.
            sink.Put(foundation::EngineByteToWideChar(static_cast<std::uint8_t>(view[i])));
        }
    });
}

// The legacy rule: lower-case s and c are wide in a wide format, upper-case
// narrow; h forces narrow, l and w force wide.
bool TakesWideArgument(const Spec& spec) {
    // The prefix wins over the letter's case: "%hs" is narrow and "%lS" wide. Other prefixes leave
    // the choice to the letter.
    if (spec.length == Length::kShort) {
        return false;
    }
    if (spec.length == Length::kLong || spec.length == Length::kWide) {
        return true;
    }
    return spec.conversion == u's' || spec.conversion == u'c';
}

void PutConversion(WideSink& sink, const Spec& spec, va_list& args) {
    switch (spec.conversion) {
        case u'd':
        case u'i': PutSigned(sink, spec, args); return;
        case u'u':
        case u'o':
        case u'x':
        case u'X': PutUnsigned(sink, spec, args); return;
        case u'e':
        case u'E':
        case u'f':
        case u'F':
        case u'g':
        case u'G':
        case u'a':
        case u'A': PutFloating(sink, spec, args); return;
        // Any length prefix is dropped, since p takes none in C.
        case u'p': PutConverted(sink, NarrowSpec(spec, "", 'p'), va_arg(args, void*)); return;
        case u's':
        case u'S':
            if (TakesWideArgument(spec)) {
                PutWideText(sink, spec, va_arg(args, const char16_t*));
            } else {
                PutNarrowText(sink, spec, va_arg(args, const char*));
            }
            return;
        case u'c':
        case u'C': {
            // Both character types are promoted to int when passed, so one fetch serves the wide
            // and the narrow form. The precision has no effect on a single character.
            const int value = va_arg(args, int);
            const char16_t unit = TakesWideArgument(spec)
                                      ? static_cast<char16_t>(value)
                                      : foundation::EngineByteToWideChar(static_cast<std::uint8_t>(value));
            PutPadded(sink, spec, 1, [&] { sink.Put(unit); });
            return;
        }
        case u'n':
            // Writing through an argument pointer is never done: the count is
            // not needed and a wrong argument list would turn it into a write
            // anywhere.
            va_arg(args, void*);
            return;
        default: return;
    }
}

// Must list the same letters as the switch in PutConversion: a letter found only here would vanish
// from the output and leave its argument unread. The terminator is not in the list, so a format
// that ends early counts as unknown.
bool IsKnownConversion(char16_t c) {
    return std::u16string_view(u"diuoxXeEfFgGaApsScCn").find(c) != std::u16string_view::npos;
}

}  // namespace

int FormatWideV(char16_t* buffer, std::size_t capacity, const char16_t* format, va_list args) {
    if (buffer == nullptr || capacity == 0) {
        return -1;
    }
    if (format == nullptr) {
        buffer[0] = u'\0';
        return -1;
    }
    WideSink sink(buffer, capacity);
    // A copy, so that the caller's list is left as the C functions leave theirs.
    va_list list;
    // The copy also gives the helpers a real va_list to refer to: where that type is an array, as
    // on x86-64, the parameter itself has decayed to a pointer and could not bind to va_list&.
    va_copy(list, args);
    const char16_t* p = format;
    // Once the buffer has overflowed, the rest of the format and its arguments are not read.
    while (*p != u'\0' && !sink.Full()) {
        if (*p != u'%') {
            sink.Put(*p++);
            continue;
        }
        const char16_t* start = p++;
        if (*p == u'%') {
            sink.Put(u'%');
            ++p;
            continue;
        }
        Spec spec;
        ReadFlags(p, spec);
        ReadWidthAndPrecision(p, spec, list);
        ReadLength(p, spec);
        // The unknown unit itself is not skipped; the outer loop meets it next. In "%5y" the "%5"
        // is copied here and the "y" as ordinary text. An argument already taken for a "*" stays
        // consumed.
        if (!IsKnownConversion(*p)) {
            // Copied as it stands; a format cut short after '%' ends here.
            for (const char16_t* q = start; q != p; ++q) {
                sink.Put(*q);
            }
            continue;
        }
        spec.conversion = *p++;
        PutConversion(sink, spec, list);
    }
    va_end(list);
    return sink.Finish();
}

}  // namespace tdm::platform
