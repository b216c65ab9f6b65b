// The crash and hang watchdog, the crash-test commands and the ending
// commands.
//
// InstallCrashWatchdog makes SetHangLimit the process's hang-limit hook (the
// map view's too), sets CrashFilter through the game's import entry
// kernel32.dll!SetUnhandledExceptionFilter and redirects that entry so that no
// later call replaces the filter, reads TDM_HANG_MS and starts the hang
// watchdog thread. A crash, or no heartbeat for longer than the hang limit
// once there was one, is reported through the console printer ("autotest:
// CRASH ..." lines: code and place, registers, the code addresses found on
// the stack, and for a hang eight samples of the watched thread and one line
// per other thread), and the process ends with kCrashExitCode.
//
// Installed at most once per process; the watchdog thread never ends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CrashFilter.h"

namespace tdm::test {

// The exit code of every crash and hang report (seen as its low byte, 173).
inline constexpr std::uint32_t kCrashExitCode = 0xC0DEDEAD;
// The code of the software exception "crash-handled" raises and catches.
inline constexpr std::uint32_t kHandledExceptionCode = 0xE0424242;

// TDM_HANG_MS's value: 1 to 15 decimal digits whose value lies in 1..2^31-1;
// nothing for any other text.
[[nodiscard]] std::optional<std::int32_t> ParseHangLimit(std::string_view text);

// True when installed (or already installed); false when the import entry
// could not be redirected.
[[nodiscard]] bool InstallCrashWatchdog();

// The unhandled-crash filter: reports and ends the process.
void CrashFilter(const platform::CrashReport& report);

// "crash-handled", "crash-test", "crash-test-filter", "crash-test-log-lock",
// "crash-test-hang"; false for any other name.
bool CrashTestCommand(std::string_view name, const std::vector<std::string>& args);

// "close-window", "fatal-error" and "show-error-exit"; false for any other name.
bool EndGameCommand(std::string_view name, const std::vector<std::string>& args);

}  // namespace tdm::test
