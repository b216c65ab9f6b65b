// Collects the log lines written while it exists (the driver tests read
// their "autotest: ..." lines from it).
#pragma once

#include <string>
#include <vector>

#include "foundation/Log.h"

namespace tdm::world::testing {

class LogLines {
public:
    LogLines() {
        foundation::SetLogLineHook([this](const char* line) { lines.push_back(line); });
    }
    ~LogLines() { foundation::SetLogLineHook(nullptr); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    std::vector<std::string> lines;
};

}  // namespace tdm::world::testing
