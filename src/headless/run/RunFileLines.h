// The line rules shared by the headless run files (bot, plan and chaos
// files): "\n" lines numbered from 1 (a final "\n" gives one more, empty
// line), each trimmed of blanks and tabs at its start and of blanks, tabs,
// "\r" and "\n" at its end; a key split from its value at the first blank or
// tab; whole decimal numbers. Pure; any thread.
#pragma once

#include <charconv>
#include <cstddef>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

namespace tdm::headless {

[[nodiscard]] constexpr bool IsRunFileBlank(char c) {
    return c == ' ' || c == '\t';
}

[[nodiscard]] std::string_view TrimRunFileLine(std::string_view line);

// Key and trimmed value, split at the first blank or tab (the value is empty
// when there is none).
[[nodiscard]] std::pair<std::string_view, std::string_view> SplitRunFileKey(std::string_view line);

// Calls `visit(number, trimmed line)` for every line until it returns false;
// false when a visit stopped the walk.
template <typename Visit>
bool ForEachRunFileLine(std::string_view text, Visit&& visit) {
    std::size_t number = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        ++number;
        const std::string_view line =
            text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
        if (!visit(number, TrimRunFileLine(line))) {
            return false;
        }
        if (end == std::string_view::npos) {
            return true;
        }
        start = end + 1;
    }
}

// A whole decimal integer: digits only, with a leading "-" when
// `allow_sign`; no "+", nothing else, no overflow.
template <typename Integer>
[[nodiscard]] std::optional<Integer> WholeRunFileInteger(std::string_view text, bool allow_sign) {
    if (text.empty() || (!allow_sign && text.front() == '-') || text.front() == '+') {
        return std::nullopt;
    }
    Integer value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace tdm::headless
