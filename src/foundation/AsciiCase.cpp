/*
 * Folds case byte by byte through AsciiLower, so the process locale has no influence.
 */
#include "foundation/AsciiCase.h"

#include <algorithm>

namespace tdm::foundation {

std::string AsciiLowerText(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), AsciiLower);
    return lower;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // The sizes must be compared first: std::equal reads as many bytes of `b` as `a` has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

}  // namespace tdm::foundation
