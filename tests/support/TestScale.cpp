/*
 * Reads the scale from the environment once per process and turns full case counts into smaller
 * ones, held between the caller's minimum and the full count.
 */
#include "support/TestScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tdm::test {

namespace {

double ReadScale() {
    const char* text = std::getenv("TDM_TEST_SCALE");
    if (text == nullptr || *text == '\0') {
        return 1.0;
    }
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // `!(value > 0.0)` also turns away NaN, which strtod parses and `value <= 0.0` would let
    // through.
    if (end == text || *end != '\0' || !(value > 0.0) || value > 1.0) {
        std::fprintf(stderr, "TDM_TEST_SCALE=%s is not a number above 0 and at most 1; running the full counts\n",
                     text);
        return 1.0;
    }
    return value;
}

}  // namespace

double TestScale() {
    static const double scale = ReadScale();
    return scale;
}

std::size_t ScaledCount(std::size_t full, std::size_t minimum) {
    const double scaled = std::ceil(static_cast<double>(full) * TestScale());
    const std::size_t count = scaled >= static_cast<double>(full) ? full : static_cast<std::size_t>(scaled);
    // The full count wins over a larger minimum. ScaledCount(500, 20) at scale 0.01 computes 5 and
    // is raised to 20.
    return std::min(full, std::max(count, minimum));
}

}  // namespace tdm::test
