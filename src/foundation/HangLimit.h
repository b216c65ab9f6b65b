// The process-wide hang-limit hook: long operations raise the watchdog's hang
// limit while they run and put the previous limit back afterwards.
//
// Null until the crash and hang watchdog installs itself; given a new limit
// in milliseconds, the hook returns the previous one. Written once at
// start-up on the main thread, read from the main thread.
#pragma once

#include <cstdint>

namespace tdm::foundation {

using HangLimitFunction = std::uint32_t (*)(std::uint32_t limit_ms);

inline HangLimitFunction HangLimitHook = nullptr;

}  // namespace tdm::foundation
