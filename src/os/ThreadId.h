// The operating system's id of the calling thread.
#pragma once

#include <cstdint>

namespace tdm::os {

// The kernel's id of the calling thread (gettid). Never fails; async-signal-safe,
// so the crash filter and the watchdog may call it.
std::uint32_t CurrentThreadId();

}  // namespace tdm::os
