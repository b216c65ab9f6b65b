// The process-wide log.
//
// Every component writes plain-text messages through the printf-style
// LogPrint. Each message becomes one time-stamped line
// "[hh:mm:ss.mmm][  tid] message\n" that is handed to up to two installed hooks
// (the raw hook gets the bare message, the line hook the whole line) and is
// appended to the log file (tidemoor.log in the game directory), opened
// unbuffered in append mode so that a crash loses no line.
//
// ConsolePrint is the second printer: it takes no lock and writes through three
// direct-output hooks (open, write, prefix) that the platform layer installs.
// The crash filter, the hang watchdog and the fatal-invariant hook use it where
// the log mutex may be held by a thread that will never release it.
//
// Messages carry a lower-case component prefix chosen by the caller
// ("config: ", "samples: ", "instance lock: "); the log adds only the time and
// thread prefix and the line break.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>

namespace tdm::foundation {

// Receives the message without prefix and line break. Runs with the log mutex
// held: it must not call LogPrint, OpenLogFile, CloseLogFile or a hook setter.
using LogRawHook = std::function<void(const char* message)>;
// Receives the complete line (prefix, message, line break). Same rules as above.
using LogLineHook = std::function<void(const char* line)>;

// The direct-output hooks, installed together. Plain function pointers, so that
// ConsolePrint stays usable from a signal handler.
struct LogConsoleHooks {
    // Takes the log file stream; returns an operating-system handle, or -1.
    std::intptr_t (*open)(std::FILE* stream) = nullptr;
    // Writes the bytes to the handle; returns the count written or a negative value.
    int (*write)(std::intptr_t handle, const void* bytes, std::uint32_t length) = nullptr;
    // Writes a line prefix into the buffer; returns its length or a negative value.
    int (*prefix)(char* buffer, std::size_t capacity) = nullptr;
};

// Formats and logs one message (cut to 2047 bytes). Callable from any thread at
// any time, also before the log file is open (the line then reaches the hooks
// only). Never throws: a failed lock or write drops the line.
void LogPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes the log line of a message into the buffer with snprintf semantics;
// returns the formatter's result.
int FormatLogLine(char* buffer, std::size_t capacity, const char* message);

// The calling thread's id as printed in log lines (the kernel's thread id),
// cached per thread.
std::uint32_t LogThreadId();

// Opens the log file if none is open (append, unbuffered), then opens the
// direct output from it. A failed open is silent.
void OpenLogFile(const std::filesystem::path& path);

// Closes the log file if one is open. The direct output stays open.
void CloseLogFile();

// Install or (with an empty function) remove the hooks; each takes the log mutex.
void SetLogRawHook(LogRawHook hook);
void SetLogLineHook(LogLineHook hook);
void SetLogConsoleHooks(const LogConsoleHooks& hooks);

// Obtains the direct-output handle from the open hook, once; a handle once
// obtained is never replaced.
void OpenConsoleOutput(std::FILE* stream);

// Formats a message and writes it, with the prefix hook's prefix and a line
// break, through the direct output. Takes no lock; writes nothing when the
// prefix hook fails or the direct output is not open.
void ConsolePrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Hands bytes to the write hook when the direct output is open.
void ConsoleWrite(const char* bytes, std::uint32_t length);

// Logs "process exit" and closes the log file. Registered with the C run-time's
// exit list by start-up; the direct output stays open for later crash lines.
void LogProcessExit();

}  // namespace tdm::foundation
