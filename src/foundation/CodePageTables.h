// The fixed code-page tables behind TextConversion. Internal to the text
// conversion code: other subsystems go through TextConversion.h.
//
// Each table covers the bytes 0x80 to 0xFF (index = byte - 0x80); the bytes
// below 0x80 are ASCII in both code pages and need no table.
#pragma once

#include <array>
#include <cstddef>

namespace tdm::foundation::detail {

// A code point that a byte of an 8-bit code page has no assignment for.
inline constexpr char32_t kUnassigned = U'\uFFFD';

// The published Windows-1252 mapping of 0x80-0xFF; kUnassigned for the five
// bytes it leaves open. Constant data, readable from any thread.
extern const std::array<char32_t, 128> kWindows1252High;
// The published Windows-1250 mapping of 0x80-0xFF, as above.
extern const std::array<char32_t, 128> kWindows1250High;

// The engine's own reading of 0x80-0x9F: Windows-1252, except that the five
// unassigned bytes stand for the C1 control of the same number, so that every
// byte of engine text survives a trip through UTF-16.
extern const std::array<char16_t, 32> kEngine1252Controls;

}  // namespace tdm::foundation::detail
