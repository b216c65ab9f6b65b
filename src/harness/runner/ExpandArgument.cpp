// The "$" references of a script argument.
#include "harness/runner/ExpandArgument.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "harness/probes/ProbeRegistry.h"

namespace tdm::test {

namespace {

// Turns "$name" references into probe values by one pass over the argument: ExpandArgument copies
// other characters, takes the longest run of name bytes after a "$" and appends what
// ProbeValueText makes of the value.
bool IsNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Whole numbers beyond the 64-bit range are written in full with "%.0f"
// rather than truncated into an integer that cannot hold them.
constexpr double kInt64Limit = 9223372036854775808.0;

}  // namespace

std::string ProbeValueText(double value) {
    // Room for the longest "%.0f" result: the largest double has 309 digits, plus a sign and the
    // terminator.
    char text[400];
    if (std::trunc(value) == value) {
        if (std::fabs(value) < kInt64Limit) {
            std::snprintf(text, sizeof text, "%" PRId64, static_cast<std::int64_t>(value));
        } else {
            std::snprintf(text, sizeof text, "%.0f", value);
        }
        return text;
    }
    const float single = static_cast<float>(value);
    // Tries growing precision until the text reads back equal: 0.25 gives "0.2" at one digit, then
    // "0.25" at two. Nine digits are enough for any finite float.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(single));
        if (std::strtof(text, nullptr) == single) {
            break;
        }
    }
    return text;
}

bool ExpandArgument(std::string_view argument, std::string& expanded, std::string& failing_name) {
    expanded.clear();
    std::size_t i = 0;
    while (i < argument.size()) {
        if (argument[i] != '$') {
            expanded += argument[i++];
            continue;
        }
        const std::size_t start = ++i;
        while (i < argument.size() && IsNameByte(argument[i])) {
            ++i;
        }
        const std::string_view name = argument.substr(start, i - start);
        double value = 0;
        if (name.empty() || !ReadProbe(name, value) || !std::isfinite(value)) {
            // The text expanded so far stays in the output, so it is usable only after true.
            failing_name = std::string(name);
            return false;
        }
        expanded += ProbeValueText(value);
    }
    return true;
}

}  // namespace tdm::test
