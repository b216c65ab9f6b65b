/*
 * Supplies the header line of a converted script and turns an original scenario folder name into a
 * scenario id. The name is folded to lower case once and then tried against two prefixes, so
 * "SandScenario07" gives "sandbox07" and "Scenario12" gives "s12".
 */
#include "content/ConvertedScript.h"

#include <algorithm>

#include "foundation/AsciiCase.h"

namespace tdm::content {

namespace {

constexpr std::string_view kObjectFirstLine = "#tdm-script 1 object\n";
constexpr std::string_view kWorldFirstLine = "#tdm-script 1 world\n";

// The digits after `prefix` when `lower` is the prefix followed by at least
// one digit and nothing else.
std::optional<std::string_view> DigitsAfter(std::string_view lower, std::string_view prefix) {
    // The <= also turns away the bare prefix, which would otherwise pass the digit test below with
    // an empty rest.
    if (lower.size() <= prefix.size() || lower.substr(0, prefix.size()) != prefix) {
        return std::nullopt;
    }
    const std::string_view digits = lower.substr(prefix.size());
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return digits;
}

}  // namespace

std::string_view ScriptFirstLine(int kind) {
    return kind == kObjectScript ? kObjectFirstLine : kWorldFirstLine;
}

std::optional<std::string> ScenarioIdOfFolder(std::string_view folder) {
    // Must stay a named local: the digits found below are views into this string.
    const std::string lower = foundation::AsciiLowerText(folder);
    if (const auto digits = DigitsAfter(lower, "sandscenario")) {
        return "sandbox" + std::string(*digits);
    }
    if (const auto digits = DigitsAfter(lower, "scenario")) {
        return "s" + std::string(*digits);
    }
    return std::nullopt;
}

}  // namespace tdm::content
