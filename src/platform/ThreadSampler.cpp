#include "platform/ThreadSampler.h"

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
// How long a stopped thread waits for the sampler before it goes on alone.
constexpr std::int64_t kMostHeldNs = 2'000'000'000;

// The sample being taken: its number (0: none), the answer of the handler
// (the number it served) and the number the sampler released.
std::atomic<std::uint64_t> g_request{0};
std::atomic<std::uint64_t> g_answered{0};
std::atomic<std::uint64_t> g_released{0};
ThreadRegisters g_registers;

int SampleSignal() { return SIGRTMIN + 4; }

std::int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void OnSampleSignal(int, siginfo_t* info, void* context) {
    const int saved_errno = errno;
    const std::uint64_t request = g_request.load(std::memory_order_acquire);
    if (request != 0 && info->si_code == SI_TKILL && info->si_pid == getpid()) {
        const mcontext_t& m = static_cast<ucontext_t*>(context)->uc_mcontext;
        g_registers = {static_cast<std::uintptr_t>(m.gregs[REG_RIP]), static_cast<std::uintptr_t>(m.gregs[REG_RSP]),
                       static_cast<std::uintptr_t>(m.gregs[REG_RAX]), static_cast<std::uintptr_t>(m.gregs[REG_RBX]),
                       static_cast<std::uintptr_t>(m.gregs[REG_RCX]), static_cast<std::uintptr_t>(m.gregs[REG_RDX]),
                       static_cast<std::uintptr_t>(m.gregs[REG_RSI]), static_cast<std::uintptr_t>(m.gregs[REG_RDI]),
                       static_cast<std::uintptr_t>(m.gregs[REG_RBP])};
        g_answered.store(request, std::memory_order_release);
        const std::int64_t give_up = MonotonicNs() + kMostHeldNs;
        while (g_released.load(std::memory_order_acquire) != request && MonotonicNs() < give_up) {
            __builtin_ia32_pause();
        }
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

}  // namespace

std::size_t CopyStackWords(std::uintptr_t address, std::uintptr_t* words, std::size_t count) {
    if (count == 0) {
        return 0;
    }
    iovec local{words, count * sizeof(std::uintptr_t)};
    iovec remote{reinterpret_cast<void*>(address), count * sizeof(std::uintptr_t)};
    const ssize_t read = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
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
    g_request.store(request, std::memory_order_release);
    if (syscall(SYS_tgkill, getpid(), static_cast<pid_t>(tid), SampleSignal()) != 0) {
        g_request.store(0, std::memory_order_release);
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
    while (g_answered.load(std::memory_order_acquire) != request) {
        if (std::chrono::steady_clock::now() > deadline) {
            g_request.store(0, std::memory_order_release);
            g_released.store(request, std::memory_order_release);
            return false;
        }
        std::this_thread::yield();
    }
    registers = g_registers;
    words = CopyStackWords(registers.rsp, stack, capacity);
    g_request.store(0, std::memory_order_release);
    g_released.store(request, std::memory_order_release);
    return true;
}

}  // namespace tdm::platform
