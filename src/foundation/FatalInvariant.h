// The program's assertion for states that must never occur, and the hooks the
// platform layer installs for it.
//
// FatalInvariant hands a check name (a counter label or "Class::Method") and a
// message saying what was found to the installed invariant hook, then aborts.
// The start-up hook writes its line through ConsolePrint and ends the process
// at once with kInvariantExitCode, without the exit list. A parent process sees
// only the low 8 bits of that code: 222.
//
// The hooks record also carries the code-address symbolizer that crash reports
// and profiles use through DescribeCodeAddress. Both are installed together;
// neither takes a lock here, so they work while another thread holds the log
// mutex.
#pragma once

#include <cstdint>
#include <string>

namespace tdm::foundation {

// The exit code of a process stopped by the invariant hook.
inline constexpr std::uint32_t kInvariantExitCode = 0xC0DEC0DE;

// Writes the text of a code address into `text` (replacing it).
using CodeAddressSymbolizer = void (*)(std::string& text, const void* address);
// Reports a broken invariant; expected not to return.
using InvariantHook = void (*)(const char* check, const char* message);

struct InvariantHooks {
    CodeAddressSymbolizer symbolizer = nullptr;
    InvariantHook invariant = nullptr;
};

// Installs both hooks at once; a later call replaces them. Any thread.
void SetAddressSymbolizer(const InvariantHooks& hooks);

// The text of a code address through the installed symbolizer, else the
// address in lower-case hexadecimal ("%zx"). Any thread.
std::string DescribeCodeAddress(const void* address);

// Calls the installed invariant hook with the check and the message (null
// texts count as empty), then aborts the process in every case.
[[noreturn]] void FatalInvariant(const char* check, const char* message);

}  // namespace tdm::foundation
