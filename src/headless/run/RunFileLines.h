// The line rules shared by the headless run files (bot, plan and chaos
// files): "\n" lines numbered from 1 (a final "\n" gives one more, empty
// line), each trimmed of blanks and tabs at its start and of blanks, tabs,
// "\r" and "\n" at its end; a key split from its value at the first blank or
// tab; whole decimal numbers. Pure; any thread.
#pragma once

#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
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

// The frame of a run file's parser: the lines walked as above, blank lines and
// "#" comments skipped, the first other line the header "<magic> 1", every
// failure "line <n>: <message>".
class RunFileParserFrame {
protected:
    // `magic` the header's key ("TDM-bot"), `kind` the file's word in the
    // version message ("bot").
    RunFileParserFrame(std::string_view magic, std::string_view kind) : magic_(magic), kind_(kind) {}

    // Gives `entry(key, value)` every line after the header until it returns
    // false; true when the walk reached the end.
    template <typename Entry>
    bool Walk(std::string_view text, Entry&& entry) {
        return ForEachRunFileLine(text, [&](std::size_t number, std::string_view line) {
            number_ = number;
            if (line.empty() || line.front() == '#') {
                return true;
            }
            const auto [key, value] = SplitRunFileKey(line);
            return header_ ? entry(key, value) : Header(key, value);
        });
    }
    // The message for the current line; false.
    bool Fail(const std::string& message);
    // Hands the message to `error` when one is given.
    void Refuse(std::string* error) const {
        if (error != nullptr) {
            *error = message_;
        }
    }

    std::string message_;
    bool header_ = false;

private:
    bool Header(std::string_view key, std::string_view value);

    std::string_view magic_;
    std::string_view kind_;
    std::size_t number_ = 0;
};

}  // namespace tdm::headless
