// The ends of the game program: fatal errors, the error box, and process exit.
//
// Every path logs first and then ends the process through ExitNow, so the exit
// list runs and the cause is in tidemoor.log even when no console is visible.
// A fatal end is never reported as success: FatalError and ShowErrorAndExit
// exit with kFatalExitCode in every kind of run. A headless run additionally
// prints its failure line on standard output for the runner that started it.
//
// All functions may be called from any thread; the ones that end the process
// do not return.
#pragma once

#include <cstddef>
#include <string_view>

namespace tdm::foundation {

// The exit code of every fatal end.
inline constexpr int kFatalExitCode = 5;

// The longest message the fatal paths keep, in bytes (a 512-byte buffer with its terminator).
inline constexpr std::size_t kFatalMessageMax = 511;

// Ends the process with the code through the C library's exit (the exit list runs).
[[noreturn]] void ExitNow(int code);

// Logs "game exit: code %d (C++ %s)" with the code and the name of the ending
// function (the frame loop's normal end logs it too, then returns).
void LogGameExit(const char* name, int code);

// LogGameExit, then ExitNow(code). A normal end passes 0.
[[noreturn]] void ExitGame(const char* name, int code = 0);

// Formats the message (cut to 511 bytes), logs "FatalError: %s" and exits with
// kFatalExitCode. Headless runs print and log "tdm-sim: FAILED fatal-error %s"
// first; other runs end through ExitGame("FatalError", kFatalExitCode).
[[noreturn]] void FatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Converts the message to UTF-8 (cut to at most 511 bytes at a character
// boundary), logs "ShowErrorAndExit: %s", shows it in an error box titled
// "Tidemoor error" over the window (none: an unowned box; hidden mode: no box)
// and ends through ExitGame("ShowErrorAndExit", kFatalExitCode).
[[noreturn]] void ShowErrorAndExit(void* window, std::u16string_view message);

// Delivers a real SIGSEGV to the process for the crash-handling tests; should a
// handler return, the process aborts.
[[noreturn]] void RaiseTestAccessViolation();

}  // namespace tdm::foundation
