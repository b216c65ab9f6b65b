// The sampling profiler of the "profile" command.
//
// "profile on" starts a thread that every 2 ms stops the thread that ran the
// command (the game thread) for one sample: its instruction pointer and the
// 400 stack words above its stack pointer (fewer where the stack ends). The
// pointer counts in the "self" table; each distinct stack word that lies in
// the program's own executable (the span of its PT_LOAD segments) counts once
// per sample in the "incl" table; keys are addresses aligned down to 16.
// "profile off [n]" stops it and logs the samples and the n (default 60)
// highest entries of both tables with module, offset and demangled name.
// The tables stay until the next start. Main thread, except ProfileSample.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::test {

// Handles "profile" (any other name: false); a wrong use logs
// "autotest: FAILED profile (expected on or off [n], and not already in that state)".
bool ProfileCommand(std::string_view name, const std::vector<std::string>& args);

// One sample of the game thread; the sampler thread's step.
void ProfileSample();

// Logs the samples line and up to n entries of each table (n as unsigned
// 64-bit: a negative n lists everything).
void ProfileReport(long long n);

// Samples taken since the last start; any thread.
[[nodiscard]] std::uint32_t ProfileSampleCount();

}  // namespace tdm::test
