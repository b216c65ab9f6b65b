// The watchdog's heartbeat and hang limit.
#include "harness/runner/Heartbeat.h"

#include <atomic>
#include <limits>

#include "os/ThreadId.h"

namespace tdm::test {

namespace {

// Holds the values a hang watchdog reads: the watched thread, a progress count and the limit in
// milliseconds. SetHangLimit and EnterExitWatch record a heartbeat before they touch the limit.
// After EnterExitWatch, SetHangLimit can raise the limit but not take it below kExitHangLimitMs.
std::atomic<std::int32_t> hang_limit{kDefaultHangLimitMs};
std::atomic<std::uint32_t> progress{0};
std::atomic<std::thread::id> watched{};
std::atomic<std::uint32_t> watched_tid{0};
std::atomic<bool> exiting{false};

}  // namespace

void WatchdogHeartbeat() {
    watched.exchange(std::this_thread::get_id());
    watched_tid.exchange(os::CurrentThreadId());
    // Raised last, so a reader that sees the new count also sees the thread that made it.
    progress.fetch_add(1);
}

std::uint32_t SetHangLimit(std::uint32_t limit_ms) {
    WatchdogHeartbeat();
    constexpr auto kMost = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
    auto limit = static_cast<std::int32_t>(limit_ms > kMost ? kMost : limit_ms);
    // During the exit, a request for 20000 stores 120000, while 300000 is kept.
    if (exiting.load() && limit < kExitHangLimitMs) {
        limit = kExitHangLimitMs;
    }
    return static_cast<std::uint32_t>(hang_limit.exchange(limit));
}

void EnterExitWatch() {
    WatchdogHeartbeat();
    exiting.store(true);
    if (hang_limit.load() < kExitHangLimitMs) {
        hang_limit.store(kExitHangLimitMs);
    }
}

bool InExitWatch() { return exiting.load(); }

void SetStartingHangLimit(std::int32_t limit_ms) { hang_limit.store(limit_ms); }

std::int32_t HangLimitMs() { return hang_limit.load(); }
std::uint32_t ProgressCount() { return progress.load(); }
std::thread::id WatchedThread() { return watched.load(); }
std::uint32_t WatchedThreadId() { return watched_tid.load(); }

}  // namespace tdm::test
