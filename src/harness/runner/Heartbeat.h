// The progress the hang watchdog watches: a heartbeat (the calling thread
// becomes the watched one and the progress count rises) and the hang limit
// that long operations raise while they run.
//
// All three values are atomics: the main thread (and a headless runner's
// tick) writes them, the watchdog thread reads them.
#pragma once

#include <cstdint>
#include <thread>

namespace tdm::test {

inline constexpr std::int32_t kDefaultHangLimitMs = 20000;
// The limit once the frame loop has ended (EnterExitWatch).
inline constexpr std::int32_t kExitHangLimitMs = 120000;

void WatchdogHeartbeat();

// Records a heartbeat, then exchanges the hang limit; returns the previous
// one. The form of foundation::HangLimitHook. A limit past the signed
// 32-bit range is kept as INT32_MAX.
std::uint32_t SetHangLimit(std::uint32_t limit_ms);

// Sets the limit without a heartbeat (the watchdog's start-up value).
void SetStartingHangLimit(std::int32_t limit_ms);

// The frame loop has ended and the process is on its way out: the exit
// list, the game's teardown and, in a sanitizer build, the leak check and
// its report, none of which is a frame. A heartbeat, then the exit's own
// limit (kExitHangLimitMs), which later SetHangLimit calls do not lower; a
// hang report then names the exit.
void EnterExitWatch();
[[nodiscard]] bool InExitWatch();

[[nodiscard]] std::int32_t HangLimitMs();
// 0 until the first heartbeat.
[[nodiscard]] std::uint32_t ProgressCount();
[[nodiscard]] std::thread::id WatchedThread();
// The watched thread's kernel id (0 until the first heartbeat).
[[nodiscard]] std::uint32_t WatchedThreadId();

}  // namespace tdm::test
