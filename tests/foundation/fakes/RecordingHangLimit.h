// A hang-limit hook that records every limit it is given and answers with the
// limit it held before, standing in for the watchdog's threshold. Installed
// for the life of a RecordingHangLimit; the previous hook is put back after.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/HangLimit.h"

namespace tdm::foundation::testing {

class RecordingHangLimit {
public:
    explicit RecordingHangLimit(std::uint32_t current_ms = 20000) : saved_(HangLimitHook) {
        current() = current_ms;
        calls().clear();
        HangLimitHook = &Exchange;
    }
    ~RecordingHangLimit() { HangLimitHook = saved_; }
    RecordingHangLimit(const RecordingHangLimit&) = delete;
    RecordingHangLimit& operator=(const RecordingHangLimit&) = delete;

    // The limits the hook was given, in call order.
    const std::vector<std::uint32_t>& Calls() const { return calls(); }
    // The limit in force now.
    std::uint32_t Current() const { return current(); }

private:
    static std::uint32_t& current() {
        static std::uint32_t value = 0;
        return value;
    }
    static std::vector<std::uint32_t>& calls() {
        static std::vector<std::uint32_t> list;
        return list;
    }
    static std::uint32_t Exchange(std::uint32_t limit_ms) {
        calls().push_back(limit_ms);
        const std::uint32_t previous = current();
        current() = limit_ms;
        return previous;
    }

    HangLimitFunction saved_;
};

}  // namespace tdm::foundation::testing
