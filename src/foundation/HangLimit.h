// The process-wide hang-limit hook: long operations raise the watchdog's hang
// limit while they run and put the previous limit back afterwards.
//
// Null until the crash and hang watchdog installs itself; given a new limit
// in milliseconds, the hook returns the previous one. Written once at
// start-up on the main thread, read from the main thread.
//
// HangLimitScope is the one way a long operation (saving, queueing a load,
// loading the world, building the map cache) raises the limit: it raises it
// for its own lifetime and restores the limit it replaced on every way out.
// Nested scopes restore in the reverse order of their opening.
#pragma once

#include <cstdint>

namespace tdm::foundation {

using HangLimitFunction = std::uint32_t (*)(std::uint32_t limit_ms);

inline HangLimitFunction HangLimitHook = nullptr;

// The limit of the long operations: two minutes.
inline constexpr std::uint32_t kLongOperationHangLimitMs = 120000;

class HangLimitScope {
public:
    // With `raise` and a hook installed: keeps the hook and calls it with
    // `limit_ms`, keeping the limit it returns. Otherwise it does nothing,
    // now and at its end.
    explicit HangLimitScope(bool raise = true, std::uint32_t limit_ms = kLongOperationHangLimitMs);
    // Calls the kept hook, if any, with the kept previous limit.
    ~HangLimitScope();
    HangLimitScope(const HangLimitScope&) = delete;
    HangLimitScope& operator=(const HangLimitScope&) = delete;

    // The limit in force before the scope; 0 when it kept no hook.
    std::uint32_t previous() const { return previous_; }

private:
    HangLimitFunction hook_ = nullptr;
    std::uint32_t previous_ = 0;
};

}  // namespace tdm::foundation
