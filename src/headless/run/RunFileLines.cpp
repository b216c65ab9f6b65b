// The line rules of the headless run files.
#include "headless/run/RunFileLines.h"

namespace tdm::headless {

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

}  // namespace tdm::headless
