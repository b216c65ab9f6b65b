/*
 * Samples a running thread by signalling it and letting the signal handler fill file-level
 * storage. SampleThread publishes a request number, sends the signal and waits until the same
 * number comes back as the answer; the data in between needs no lock, because the acquire and
 * release operations on the two atomics order it. The handler runs on the sampled thread, so it
 * keeps to atomics, plain stores and system calls.
 */
#include "platform/ThreadSampler.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <mutex>
#include <thread>

#include <sys/syscall.h>
#include <sys/uio.h>
#include <ucontext.h>
#include <unistd.h>

namespace tdm::platform {

namespace {

constexpr auto kAnswerWait = std::chrono::milliseconds(250);
constexpr std::size_t kMostWords = 512;

// The sample being asked for: its number (0: none). The handler claims it by
// setting it back to 0, fills the registers and words, then answers with the
// number; a sampler that gives up takes the number back the same way, so a
// late handler never writes into the next sample.
std::atomic<std::uint64_t> g_request{0};
// Request numbers start at 1, so the initial 0 never looks like an answer.
std::atomic<std::uint64_t> g_answered{0};
std::size_t g_capacity = 0;
ThreadRegisters g_registers;
std::uintptr_t g_words[kMostWords];
std::size_t g_word_count = 0;

// A function, because SIGRTMIN is a run-time value in glibc and not a constant.
int SampleSignal() { return SIGRTMIN + 4; }

void OnSampleSignal(int, siginfo_t* info, void* context) {
    // The interrupted code may be between a failed call and its look at errno, which the system
    // call below can change.
    const int saved_errno = errno;
    std::uint64_t request = g_request.load(std::memory_order_acquire);
    // Accepts just a tgkill from this process with a request open. The exchange then lets one
    // handler win the request; a sampler that has given up makes it fail, and the storage stays
    // untouched.
    if (request != 0 && info->si_code == SI_TKILL && info->si_pid == getpid() &&
        g_request.compare_exchange_strong(request, 0, std::memory_order_acq_rel)) {
        const mcontext_t& m = static_cast<ucontext_t*>(context)->uc_mcontext;
        g_registers = {static_cast<std::uintptr_t>(m.gregs[REG_RIP]), static_cast<std::uintptr_t>(m.gregs[REG_RSP]),
                       static_cast<std::uintptr_t>(m.gregs[REG_RAX]), static_cast<std::uintptr_t>(m.gregs[REG_RBX]),
                       static_cast<std::uintptr_t>(m.gregs[REG_RCX]), static_cast<std::uintptr_t>(m.gregs[REG_RDX]),
                       static_cast<std::uintptr_t>(m.gregs[REG_RSI]), static_cast<std::uintptr_t>(m.gregs[REG_RDI]),
                       static_cast<std::uintptr_t>(m.gregs[REG_RBP])};
        g_word_count = CopyStackWords(g_registers.rsp, g_words, g_capacity);
        g_answered.store(request, std::memory_order_release);
    }
    errno = saved_errno;
}

bool InstallSampleHandler() {
    struct sigaction action {};
    action.sa_sigaction = &OnSampleSignal;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    return sigaction(SampleSignal(), &action, nullptr) == 0;
}

bool WaitForAnswer(std::uint64_t request, std::chrono::steady_clock::time_point deadline) {
    while (g_answered.load(std::memory_order_acquire) != request) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

}  // namespace

std::size_t CopyStackWords(std::uintptr_t address, std::uintptr_t* words, std::size_t count) {
    if (count == 0) {
        return 0;
    }
    iovec local{words, count * sizeof(std::uintptr_t)};
    iovec remote{reinterpret_cast<void*>(address), count * sizeof(std::uintptr_t)};
    const ssize_t read = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
    // Bytes become whole words, rounded down; an error (-1) counts as no words.
    return read > 0 ? static_cast<std::size_t>(read) / sizeof(std::uintptr_t) : 0;
}

bool SampleThread(std::uint32_t tid, ThreadRegisters& registers, std::uintptr_t* stack, std::size_t capacity,
                  std::size_t& words) {
    static std::mutex mutex;
    static const bool installed = InstallSampleHandler();
    static std::uint64_t next = 0;
    words = 0;
    if (!installed) {
        return false;
    }
    const std::lock_guard<std::mutex> lock(mutex);
    const std::uint64_t request = ++next;
    // Must be set before the request is published, as the handler reads it after claiming. The cap
    // keeps the copy inside g_words.
    g_capacity = capacity < kMostWords ? capacity : kMostWords;
    g_request.store(request, std::memory_order_release);
    if (syscall(SYS_tgkill, getpid(), static_cast<pid_t>(tid), SampleSignal()) != 0) {
        g_request.store(0, std::memory_order_release);
        return false;
    }
    if (!WaitForAnswer(request, std::chrono::steady_clock::now() + kAnswerWait)) {
        std::uint64_t unclaimed = request;
        // Whoever changes the number to 0 first owns the outcome: if the sampler does, the sample
        // is abandoned; if the handler did, the storage is being written and must not be reused
        // yet.
        if (g_request.compare_exchange_strong(unclaimed, 0, std::memory_order_acq_rel)) {
            return false;  // no handler took it, and none will
        }
        // A handler is filling it in and does not block: its answer comes.
        if (!WaitForAnswer(request, std::chrono::steady_clock::time_point::max())) {
            return false;
        }
    }
    // Copied while the lock is still held, since the next sample overwrites the shared storage.
    registers = g_registers;
    words = g_word_count;
    std::copy(g_words, g_words + words, stack);
    return true;
}

}  // namespace tdm::platform
