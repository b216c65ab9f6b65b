// Numbers read from settings texts and environment values, the way the C
// run-time's atoi and strtod read them, but without a locale: the decimal
// point is always '.', and the process's locale is never consulted or set.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tdm::foundation {

// atoi: leading white space, an optional sign, then decimal digits up to the
// first other character; 0 when there is no digit. Overflow wraps in 32 bits
// instead of being undefined. Never fails; any thread.
std::int32_t ParseLeadingInt(std::string_view text);

// strtod over the whole text: leading white space, an optional sign, digits
// with an optional '.' and fraction, an optional exponent. Absent when no
// number starts the text, when anything follows it, when it is not finite
// ("inf", "nan") or lies beyond the range of double. Hexadecimal forms are not
// numbers here ("0x2" reads as 0 followed by text). Any thread.
std::optional<double> ParseWholeDecimal(std::string_view text);

}  // namespace tdm::foundation
