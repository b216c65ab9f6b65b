// Registers and stack words of another thread of this process, for the hang
// watchdog and the sampling profiler.
//
// A sample sends the thread a real-time signal (tgkill); its handler stores
// the interrupted registers and copies the stack words above the stack
// pointer with process_vm_readv on this process, then the thread goes on at
// once (it never waits for the sampler, which may not be running). A copy
// stops at the first unmapped page, so a stack listing never reads past the
// top of a thread's stack. One sample at a time (a process-wide lock); at
// most 512 words; a thread that blocks the signal or does not answer within
// 250 ms is not sampled.
//
// CopyStackWords is async-signal-safe (one system call), so the crash filter
// uses it on its own stack.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tdm::platform {

struct ThreadRegisters {
    std::uintptr_t rip = 0;
    std::uintptr_t rsp = 0;
    std::uintptr_t rax = 0;
    std::uintptr_t rbx = 0;
    std::uintptr_t rcx = 0;
    std::uintptr_t rdx = 0;
    std::uintptr_t rsi = 0;
    std::uintptr_t rdi = 0;
    std::uintptr_t rbp = 0;
};

// Copies up to `count` 64-bit words from `address` upwards into `words`;
// returns how many were readable before the first unmapped page.
std::size_t CopyStackWords(std::uintptr_t address, std::uintptr_t* words, std::size_t count);

// Stops the thread `tid` (a kernel thread id of this process, not the
// caller's) for one sample: its registers, and up to `capacity` stack words
// from its stack pointer into `stack` (`words` gets the count). False when
// the thread could not be signalled or did not answer; nothing is then valid.
bool SampleThread(std::uint32_t tid, ThreadRegisters& registers, std::uintptr_t* stack, std::size_t capacity,
                  std::size_t& words);

}  // namespace tdm::platform
