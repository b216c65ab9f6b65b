// Code addresses as text, for crash reports and profiles.
//
// An address becomes, in the first form that applies:
//   "<function>+0x<offset> (dll)"  when the program's symbols are visible (it is
//                                  linked with -rdynamic) and the address lies
//                                  in a named function: the demangled name and
//                                  the distance from the function's start;
//   "<file>+0x<offset>"            when it lies in a loaded file: the file name
//                                  without directory and the distance from the
//                                  file's load address (low 32 bits);
//   "%08x"                         otherwise: the low 32 bits of the address.
// One process-wide mutex serialises every lookup, because the crash path and
// the sampling profiler's thread may ask at the same time. Lookups allocate
// and take that mutex, so they are not for signal handlers that interrupted
// arbitrary code; CaptureCallStack is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tdm::platform {

// Whether the program's own symbols can be named (checked once per process).
bool SymbolsReady();

// Writes the text of the address into the buffer of `size` bytes with
// snprintf semantics; returns snprintf's result. Any thread.
int FormatCodeAddress(const void* address, char* buffer, std::size_t size);

// The text of the address (at most 511 bytes), replacing `text`. Has the
// shape of foundation::CodeAddressSymbolizer, the hook behind
// DescribeCodeAddress. Any thread.
void SymbolizeCodeAddress(std::string& text, const void* address);

// The demangled name of the function the address lies in, as the profiler
// lists it: "-" when there is none (the name cut to 511 bytes). `module`
// gets the file name without directory of the loaded file that holds the
// address ("" when none) and `base` its load address (0 when none). Any thread.
std::string SymbolNameAt(const void* address, std::string& module, std::uintptr_t& base);

// Fills `frames` with the return addresses of the calling thread's stack,
// innermost first; returns how many were written. The unwinder is loaded at
// start-up, so this is safe inside a crash handler. Any thread.
std::size_t CaptureCallStack(void** frames, std::size_t capacity);

}  // namespace tdm::platform
