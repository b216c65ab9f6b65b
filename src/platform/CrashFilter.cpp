/*
 * Fatal signals are turned into a CrashReport and handed to one process-wide filter kept in an
 * atomic pointer. InstallUnhandledFilter sets up the handlers once and then swaps the pointer;
 * OnFatalSignal reads it, fills the report from the saved x86-64 registers and calls it. If the
 * filter returns, or none is set, the handler restores the signal's default action so that the
 * process still ends.
 */
#include "platform/CrashFilter.h"

#include <atomic>
#include <csignal>

#include <ucontext.h>

#include "platform/ImportTable.h"

namespace tdm::platform {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// Page-fault error bits of the kernel's trap record.
constexpr std::uintptr_t kFaultWrite = 0x2;
constexpr std::uintptr_t kFaultInstruction = 0x10;

std::atomic<UnhandledFilter> g_filter{nullptr};
// Static memory, so the handler still has room to run when the crash is an overflow of the
// thread's own stack.
alignas(16) char g_alternate_stack[64 * 1024];

void OnFatalSignal(int signal, siginfo_t* info, void* context) {
    // Loaded once, so the null test and the call use the same pointer even if another thread swaps
    // the filter in between.
    const UnhandledFilter filter = g_filter.load();
    if (filter != nullptr) {
        const mcontext_t& m = static_cast<ucontext_t*>(context)->uc_mcontext;
        CrashReport report;
        report.code = CrashCodeOfSignal(signal);
        report.address = static_cast<std::uintptr_t>(m.gregs[REG_RIP]);
        // The values are matched by position, so their order must follow the members of
        // ThreadRegisters.
        report.registers = {static_cast<std::uintptr_t>(m.gregs[REG_RIP]),
                            static_cast<std::uintptr_t>(m.gregs[REG_RSP]),
                            static_cast<std::uintptr_t>(m.gregs[REG_RAX]),
                            static_cast<std::uintptr_t>(m.gregs[REG_RBX]),
                            static_cast<std::uintptr_t>(m.gregs[REG_RCX]),
                            static_cast<std::uintptr_t>(m.gregs[REG_RDX]),
                            static_cast<std::uintptr_t>(m.gregs[REG_RSI]),
                            static_cast<std::uintptr_t>(m.gregs[REG_RDI]),
                            static_cast<std::uintptr_t>(m.gregs[REG_RBP])};
        if (signal == SIGSEGV || signal == SIGBUS) {
            const auto error = static_cast<std::uintptr_t>(m.gregs[REG_ERR]);
            report.hasAccess = true;
            // The instruction bit is tested first. An error value of 0x14 has bit 0x10 set and
            // gives Execute, 0x6 has only 0x2 of the two and gives Write, and 0x4 has neither and
            // gives Read.
            report.access = (error & kFaultInstruction) != 0 ? AccessKind::Execute
                            : (error & kFaultWrite) != 0     ? AccessKind::Write
                                                             : AccessKind::Read;
            report.accessed = reinterpret_cast<std::uintptr_t>(info->si_addr);
        }
        filter(report);
    }
    // No filter, or one that returned: the signal's default action.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    // A genuine fault happens again when the handler returns and the instruction is retried, this
    // time under the default action. An abort, or a signal sent by a process (code 0 or below),
    // would not recur, so it is raised again; it stays blocked until this handler returns.
    if (signal == SIGABRT || info->si_code <= 0) {
        raise(signal);
    }
}

bool InstallHandlers() {
    stack_t stack{};
    stack.ss_sp = g_alternate_stack;
    stack.ss_size = sizeof g_alternate_stack;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = &OnFatalSignal;
    // Without SA_ONSTACK the alternate stack would go unused, and without SA_SIGINFO the handler
    // would not receive info and context.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) {
        sigaction(signal, &action, nullptr);
    }
    return true;
}

}  // namespace

std::uint32_t CrashCodeOfSignal(int signal) {
    switch (signal) {
        case SIGSEGV:
            return kAccessViolation;
        case SIGBUS:
            return kInPageError;
        case SIGILL:
            return kIllegalInstruction;
        case SIGFPE:
            return kIntegerDivideByZero;
        case SIGABRT:
            return kStackBufferOverrun;
        default:
            return 0;
    }
}

UnhandledFilter InstallUnhandledFilter(UnhandledFilter filter) {
    // The static's initialiser runs once, even with concurrent callers. Passing a null filter
    // later leaves the handlers in place, and they then go straight to the default action.
    static const bool installed = InstallHandlers();
    (void)installed;
    return g_filter.exchange(filter);
}

namespace kernel32 {

UnhandledFilter SetUnhandledExceptionFilter(UnhandledFilter filter) {
    // Looked up on each call, so a redirection made later takes effect. A null result can mean a
    // missing entry or simply no previous filter.
    const ImportFunction entry = GameImports().Address(kModule, "SetUnhandledExceptionFilter");
    return entry != nullptr ? FromImport<SetUnhandledExceptionFilterFunction>(entry)(filter) : nullptr;
}

}  // namespace kernel32

}  // namespace tdm::platform
