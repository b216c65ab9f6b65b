// A printf-style formatter for UTF-16 text (char16_t), bounded by the caller's
// buffer.
//
// It follows the legacy wide form of the system library the game was written
// against: in a wide format, %s and %c take wide arguments (const char16_t*,
// char16_t promoted to int) and %S and %C narrow ones; the h prefix makes
// either narrow and l or w makes either wide. Narrow text is engine text (one
// byte per character, Windows-1252). Numbers are converted by the C library in
// the "C" locale; the flags, width, precision (also as "*") and the length
// prefixes hh, h, l, ll, j, z, t, L, I, I32 and I64 are understood. Widths and
// precisions above kMaxWideFieldWidth are cut to it. %n consumes its pointer
// but writes nothing. A conversion it does not know is copied as it stands.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace tdm::platform {

inline constexpr int kMaxWideFieldWidth = 4096;

// Formats into `buffer`, which holds `capacity` units, never writing beyond
// it. Returns the count of units written without the terminator; -1 when the
// text did not fit (the buffer then holds as much as fits, terminated), when
// capacity is 0 (nothing written) or when the format is null. Any thread.
int FormatWideV(char16_t* buffer, std::size_t capacity, const char16_t* format, va_list args);

}  // namespace tdm::platform
