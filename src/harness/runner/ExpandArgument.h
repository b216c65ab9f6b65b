// The "$" references of a script argument: "$name" (name: ASCII letters,
// digits, "-", "_") is replaced by the probe's value (ReadProbe) just before
// the command runs. A whole number is written as a decimal integer, any
// other value in the shortest form that reads back to the same float.
#pragma once

#include <string>
#include <string_view>

namespace tdm::test {

// False with the failing name (empty for a "$" without a name; also for a
// probe that does not answer or whose value is not finite).
[[nodiscard]] bool ExpandArgument(std::string_view argument, std::string& expanded, std::string& failing_name);

// The text a probe value becomes.
[[nodiscard]] std::string ProbeValueText(double value);

}  // namespace tdm::test
