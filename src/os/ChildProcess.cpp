/*
 * Starts child processes with posix_spawn, waits for them with or without a time limit, and kills
 * those still owned when their ChildProcess goes away. A positive `pid_` means a child that this
 * object has yet to reap. Reaping sets it to -1 at once, because the system may then give the
 * number to another process and a later kill would hit that one. `pidfd_` only serves to wake the
 * timed wait early and is closed together with the pid. RunChild joins start, timed wait and kill
 * into one call.
 */
#include "os/ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

// The parent's environment, which Start passes on to the child.
extern char** environ;

namespace tdm::os {

namespace {

using Clock = std::chrono::steady_clock;

ChildExit ExitFromStatus(int status) {
    ChildExit exit;
    if (WIFSIGNALED(status)) {
        exit.signalled = true;
        exit.status = WTERMSIG(status);
    } else {
        exit.status = WEXITSTATUS(status);
    }
    return exit;
}

// waitpid without giving up on a signal interruption; how the child ended
// when it was reaped, none when `flags` holds WNOHANG and it still runs. A
// wait that fails (the child reaped elsewhere, SIGCHLD ignored) gives a
// ChildExit with wait_failed set: the child counts as killed.
std::optional<ChildExit> Reap(pid_t pid, int flags) {
    int status = 0;
    for (;;) {
        const pid_t result = ::waitpid(pid, &status, flags);
        if (result == pid) {
            return ExitFromStatus(status);
        }
        // Zero comes back only under WNOHANG and means that the child is still running.
        if (result == 0) {
            return std::nullopt;
        }
        if (errno != EINTR) {
            ChildExit exit;
            exit.signalled = true;
            exit.status = SIGKILL;
            exit.wait_failed = true;
            return exit;
        }
    }
}

// A descriptor that becomes readable when the child ends; -1 on kernels
// without pidfd_open, where the timed wait polls instead.
int OpenPidDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
    const long fd = ::syscall(SYS_pidfd_open, pid, 0);
    return fd >= 0 ? static_cast<int>(fd) : -1;
#else
    (void)pid;
    return -1;
#endif
}

// The spawn attributes: the child starts with no blocked signal and every
// signal at its default action, whatever the parent had ignored.
struct SpawnAttributes {
    posix_spawnattr_t attributes;
    SpawnAttributes() {
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigdefault(&attributes, &all);
        // Without these flags posix_spawn ignores the mask and the default set stored above.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
    // A copy would make two destructors destroy the same attributes.
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
};

// Holds the file actions so that the early returns in Start release them too.
struct SpawnActions {
    posix_spawn_file_actions_t actions;
    SpawnActions() { posix_spawn_file_actions_init(&actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
};

}  // namespace

// Follows the shell convention: a child ended by signal 9 gives 137, while a normal exit with 3
// gives 3.
int ChildExit::ExitCode() const {
    return signalled ? 128 + status : status;
}

std::optional<ChildProcess> ChildProcess::Start(const ChildCommand& command, int& error) {
    const std::string program = command.program.string();
    // A copy, because argv needs writable character pointers. They point into these strings, so
    // `arguments` must stay unchanged until posix_spawn returns.
    std::vector<std::string> arguments = command.arguments;
    if (arguments.empty()) {
        arguments.push_back(program);
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    // The argument array has to end with a null pointer.
    argv.push_back(nullptr);

    SpawnActions actions;
    if (!command.working_directory.empty()) {
        // The directory changes in the child before the program is executed, so a relative program
        // path is resolved against the new directory. The parent's own directory is untouched.
        const int result = posix_spawn_file_actions_addchdir_np(&actions.actions, command.working_directory.c_str());
        if (result != 0) {
            error = result;
            return std::nullopt;
        }
    }
    if (command.null_standard_handles) {
        for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
            const int result = posix_spawn_file_actions_addopen(&actions.actions, fd, "/dev/null",
                                                                fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
            if (result != 0) {
                error = result;
                return std::nullopt;
            }
        }
    }
    SpawnAttributes attributes;
    pid_t pid = -1;
    // The error number is the return value, not errno. The path is used as given, with no search
    // through PATH.
    const int result = ::posix_spawn(&pid, program.c_str(), &actions.actions, &attributes.attributes, argv.data(), environ);
    if (result != 0) {
        error = result;
        return std::nullopt;
    }
    error = 0;
    return ChildProcess(pid);
}

ChildProcess::ChildProcess(pid_t pid) : pid_(pid), pidfd_(OpenPidDescriptor(pid)) {}

// The source is left with -1 in both members, so its destructor neither kills the child nor closes
// the descriptor.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), pidfd_(std::exchange(other.pidfd_, -1)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    // Without this test a self-move would kill the child it is meant to keep.
    if (this != &other) {
        if (pid_ > 0) {
            Kill();
        }
        Close();
        pid_ = std::exchange(other.pid_, -1);
        pidfd_ = std::exchange(other.pidfd_, -1);
    }
    return *this;
}

// A child that should outlive this object has to be given up with Release first.
ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        Kill();
    }
    Close();
}

void ChildProcess::Close() {
    if (pidfd_ >= 0) {
        ::close(pidfd_);
        pidfd_ = -1;
    }
}

ChildExit ChildProcess::Wait() {
    if (pid_ <= 0) {
        return ChildExit{};
    }
    // Without WNOHANG, Reap returns only with a result, so the dereference always has a value.
    const ChildExit exit = *Reap(pid_, 0);
    pid_ = -1;
    Close();
    return exit;
}

// An empty result means the limit passed: the child still runs and stays owned, so the call can be
// repeated or followed by Kill.
std::optional<ChildExit> ChildProcess::WaitFor(std::chrono::milliseconds limit) {
    if (pid_ <= 0) {
        return ChildExit{};
    }
    const Clock::time_point deadline = Clock::now() + limit;
    for (;;) {
        // Checked before the deadline, so a limit of zero still looks once, and a child that ended
        // during the last sleep is reported as ended.
        if (const std::optional<ChildExit> exit = Reap(pid_, WNOHANG)) {
            pid_ = -1;
            Close();
            return *exit;
        }
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            return std::nullopt;
        }
        // Rounded up, so that the wait never ends before the limit.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        // poll takes its timeout as an int, so one wait is capped at 60000 ms and the loop covers
        // the rest: 150000 ms takes waits of about 60000, 60000 and 30000. Without a descriptor
        // the child is checked about every 5 ms.
        if (pidfd_ >= 0) {
            pollfd wanted{pidfd_, POLLIN, 0};
            // Readable once the child ended; an interruption just loops.
            ::poll(&wanted, 1, static_cast<int>(std::min<long long>(left.count(), 60000)));
        } else {
            std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(5)));
        }
    }
}

// A child that has ended but isn't reaped yet keeps its pid, and the signal no longer changes its
// result, so Wait then reports its own exit.
ChildExit ChildProcess::Kill() {
    if (pid_ <= 0) {
        return ChildExit{};
    }
    ::kill(pid_, SIGKILL);
    return Wait();
}

// Forgets the child without a signal or a wait; it runs on, and this object no longer reaps it.
void ChildProcess::Release() {
    pid_ = -1;
    Close();
}

ChildRun RunChild(const ChildCommand& command, std::chrono::milliseconds limit) {
    ChildRun run;
    std::optional<ChildProcess> child = ChildProcess::Start(command, run.start_error);
    if (!child) {
        return run;
    }
    run.started = true;
    if (std::optional<ChildExit> exit = child->WaitFor(limit)) {
        run.exit = *exit;
    } else {
        // `timed_out` stays set even if the child ends by itself just before the kill; `exit` then
        // holds its own status.
        run.timed_out = true;
        run.exit = child->Kill();
    }
    return run;
}

}  // namespace tdm::os
