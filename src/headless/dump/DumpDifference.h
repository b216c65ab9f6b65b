// Where two dump texts part: the first line that differs, shown from both.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tdm::headless {

// Nothing for equal texts; otherwise "line <n> <label_a>=[<line of a>]
// <label_b>=[<line of b>]", each line cut to 160 bytes and "<end>" for a
// text that has no such line.
[[nodiscard]] std::optional<std::string> DescribeFirstDifference(std::string_view a, std::string_view b,
                                                                 std::string_view label_a,
                                                                 std::string_view label_b);

}  // namespace tdm::headless
