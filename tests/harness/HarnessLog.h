// The messages logged while a test runs, without their time and thread
// prefix; the log watch stays installed beside the capture.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "harness/probes/LogWatch.h"

namespace tdm::test {

// Collects log lines between two Take() calls, so a test can compare exactly what one step logged.
// The hook holds a pointer to this object, hence no copying.
class CapturedLog {
public:
    CapturedLog() {
        InstallAutotestLogWatch();
        foundation::SetLogLineHook([this](const char* line) {
            std::string text(line);
            // With "[a][b] text", "][" is at 2, the search from 4 finds "] " at 5, and the message
            // starts at 7. A line without "] " is kept whole.
            const std::size_t thread = text.find("][");
            const std::size_t start = text.find("] ", thread == std::string::npos ? 0 : thread + 2);
            text = start == std::string::npos ? text : text.substr(start + 2);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
                text.pop_back();
            }
            const std::lock_guard lock(mutex_);
            messages_.push_back(text);
        });
    }
    // An uncleared hook would write into a destroyed object.
    ~CapturedLog() { foundation::SetLogLineHook({}); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    std::vector<std::string> Take() {
        const std::lock_guard lock(mutex_);
        return std::exchange(messages_, {});
    }

private:
    std::mutex mutex_;
    std::vector<std::string> messages_;
};

}  // namespace tdm::test
