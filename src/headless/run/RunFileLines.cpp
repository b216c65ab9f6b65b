// The line rules of the headless run files.
#include "headless/run/RunFileLines.h"

#include <cstdint>

namespace tdm::headless {

// Trims and splits single lines and gives the parser frame its failure text and header check: the
// first line that is neither blank nor a comment goes to Header, and once that succeeds later ones
// go to the caller's entry.
std::string_view TrimRunFileLine(std::string_view line) {
    while (!line.empty() && IsRunFileBlank(line.front())) {
        line.remove_prefix(1);
    }
    while (!line.empty() && (IsRunFileBlank(line.back()) || line.back() == '\r' || line.back() == '\n')) {
        line.remove_suffix(1);
    }
    return line;
}

std::pair<std::string_view, std::string_view> SplitRunFileKey(std::string_view line) {
    std::size_t cut = 0;
    while (cut < line.size() && !IsRunFileBlank(line[cut])) {
        ++cut;
    }
    return {line.substr(0, cut), TrimRunFileLine(line.substr(cut))};
}

bool RunFileParserFrame::Fail(const std::string& message) {
    message_ = "line " + std::to_string(number_) + ": " + message;
    return false;
}

bool RunFileParserFrame::Header(std::string_view key, std::string_view value) {
    // A wrong key and a value that is no whole number share one message; with the right key, a
    // value of 2 is read and then refused as unsupported.
    const auto version = key == magic_ ? WholeRunFileInteger<std::int32_t>(value, true) : std::nullopt;
    if (!version) {
        return Fail("expected '" + std::string(magic_) + " <version>'");
    }
    if (*version != 1) {
        return Fail("unsupported " + std::string(kind_) + " format version " + std::string(value));
    }
    header_ = true;
    return true;
}

}  // namespace tdm::headless
