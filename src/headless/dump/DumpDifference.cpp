/*
 * Finds the first byte at which two texts part, turns it into a line number and quotes that line
 * from both.
 */
#include "headless/dump/DumpDifference.h"

#include <algorithm>

namespace tdm::headless {
namespace {

constexpr std::size_t kShownLine = 160;

std::string_view LineAt(std::string_view text, std::size_t start) {
    // A text that stops before this line has no byte at start. An empty line is shown as "<end>"
    // too.
    if (start >= text.size()) {
        return "<end>";
    }
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
        end = text.size();
    }
    const std::string_view line = text.substr(start, std::min(end - start, kShownLine));
    return line.empty() ? std::string_view("<end>") : line;
}

}  // namespace

std::optional<std::string> DescribeFirstDifference(std::string_view a, std::string_view b, std::string_view label_a,
                                                   std::string_view label_b) {
    if (a == b) {
        return std::nullopt;
    }
    const std::size_t common = std::min(a.size(), b.size());
    std::size_t at = 0;
    // If one text is the start of the other, the loop ends at the shorter one's size.
    while (at < common && a[at] == b[at]) {
        ++at;
    }
    std::size_t line = 1;
    std::size_t line_start = 0;
    // The texts agree before the found byte, so counting in one gives a line start valid for both.
    // For "x\nab" and "x\nac" the byte is 3, the line is 2 and it starts at 2.
    for (std::size_t i = 0; i < at; ++i) {
        if (a[i] == '\n') {
            ++line;
            line_start = i + 1;
        }
    }
    std::string text = "line " + std::to_string(line) + " ";
    text += label_a;
    text += "=[";
    text += LineAt(a, line_start);
    text += "] ";
    text += label_b;
    text += "=[";
    text += LineAt(b, line_start);
    text += "]";
    return text;
}

}  // namespace tdm::headless
