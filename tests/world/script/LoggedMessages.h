// The messages of collected log lines, without the time and thread prefix
// ("[hh:mm:ss.mmm][ tid] ") and the line end.
#pragma once

#include <string>
#include <vector>

namespace tdm::world::testing {

inline std::vector<std::string> LoggedMessages(const std::vector<std::string>& lines) {
    std::vector<std::string> messages;
    for (std::string line : lines) {
        const std::size_t prefix = line.find("] ");
        if (!line.empty() && line[0] == '[' && prefix != std::string::npos) line.erase(0, prefix + 2);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        messages.push_back(line);
    }
    return messages;
}

}  // namespace tdm::world::testing
