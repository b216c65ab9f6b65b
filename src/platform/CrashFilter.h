// The process's unhandled-crash filter: one function that gets a report of
// every fatal signal (segmentation fault, bus error, illegal instruction,
// arithmetic fault, abort) on the faulting thread, on an alternate signal
// stack, and is expected to end the process.
//
// The filter is set only through the game's import entry
// "kernel32.dll!SetUnhandledExceptionFilter" (the process's own table holds
// InstallUnhandledFilter there), so that whoever redirects that entry decides
// which filter stays. A signal without a filter gets its default action.
// The handler takes no lock; the filter must stay async-signal-safe.
#pragma once

#include <cstdint>

#include "platform/ThreadSampler.h"

namespace tdm::platform {

// Exception codes of the signals.
inline constexpr std::uint32_t kAccessViolation = 0xC0000005;   // SIGSEGV
inline constexpr std::uint32_t kInPageError = 0xC0000006;       // SIGBUS
inline constexpr std::uint32_t kIllegalInstruction = 0xC000001D;  // SIGILL
inline constexpr std::uint32_t kIntegerDivideByZero = 0xC0000094;  // SIGFPE
inline constexpr std::uint32_t kStackBufferOverrun = 0xC0000409;   // SIGABRT

// What the access of an access violation or in-page error was.
enum class AccessKind : std::uint8_t { Read, Write, Execute };

struct CrashReport {
    std::uint32_t code = 0;
    std::uintptr_t address = 0;  // the instruction pointer at the fault
    bool hasAccess = false;      // access violation or in-page error: kind and accessed address
    AccessKind access = AccessKind::Read;
    std::uintptr_t accessed = 0;
    ThreadRegisters registers;
};

using UnhandledFilter = void (*)(const CrashReport& report);

// Makes `filter` the process's filter (null: none) and returns the previous
// one. The first call installs the signal handlers and an alternate signal
// stack for the calling thread. The default form of the import entry.
UnhandledFilter InstallUnhandledFilter(UnhandledFilter filter);

// The exception code of a fatal signal; 0 for any other.
std::uint32_t CrashCodeOfSignal(int signal);

namespace kernel32 {

inline constexpr const char* kModule = "kernel32.dll";

using SetUnhandledExceptionFilterFunction = UnhandledFilter (*)(UnhandledFilter filter);

// The call through the game's table; a table without the entry changes
// nothing and gives null.
UnhandledFilter SetUnhandledExceptionFilter(UnhandledFilter filter);

}  // namespace kernel32

}  // namespace tdm::platform
