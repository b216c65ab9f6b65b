// Letter case of ASCII text, the way the engine compares keys, file names and
// commands: only 'A'-'Z' and 'a'-'z' have a case; every other byte (code-page
// letters included) stands for itself.
#pragma once

#include <string>
#include <string_view>

namespace tdm::foundation {

// 'A'-'Z' become 'a'-'z'; every other byte is returned unchanged.
constexpr char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The text with AsciiLower applied to every byte.
std::string AsciiLowerText(std::string_view text);

// Equal lengths and equal bytes after AsciiLower.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace tdm::foundation
