// Floating-point numbers read by the C library's rules in the "C" locale,
// whatever locale the process runs in (the process never sets one).
#pragma once

namespace tdm::foundation {

// strtod in the "C" locale: leading white space, then the longest decimal,
// hexadecimal, infinity or NaN form; `end` (when not null) receives the first
// character after it, or `text` when no number starts it. Out-of-range values
// give HUGE_VAL or a value near 0 as strtod does. `text` must not be null. Any
// thread.
double StrtodCLocale(const char* text, char** end);

}  // namespace tdm::foundation
