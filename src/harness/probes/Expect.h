// The expectation commands "expect", "expect-range", "expect-last",
// "expect-last-range", "expect-same" and "expect-text": each writes exactly
// one "autotest: PASS" or "autotest: FAILED" line, which the log watch counts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tdm::test {

// False when the name is not one of the six; true otherwise, whatever the outcome.
bool ExpectCommand(std::string_view name, const std::vector<std::string>& args);

// False (value untouched) when `index` is past the arguments. Otherwise
// writes strtod's reading of the argument and returns whether the whole
// argument was one number.
[[nodiscard]] bool ArgNumber(const std::vector<std::string>& args, std::size_t index, double& value);

void ReportCheckError(std::string_view label, std::string_view reason);
void ReportValueCheck(std::string_view label, bool passed, double expected, double actual);
void ReportRangeCheck(std::string_view label, bool passed, double low, double high, double actual);

}  // namespace tdm::test
