// Child processes started from an argument vector, never through a shell.
//
// A child runs a program named by its path (no PATH search) with the given
// arguments, the parent's whole environment and, when one is named, its own
// working directory; standard input, output and error are the parent's. The
// parent either waits for it (without a limit, or for a while and then kills
// it) or lets it run on alone.
//
// How a child ended is one ChildExit. Its process exit code follows the shell's
// rule: the child's own status byte, or 128 + n when signal n ended it, so a
// launcher that passes the code on tells a crash from a clean exit.
//
// A ChildProcess belongs to the thread that started it; nothing here is shared.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tdm::os {

// How a child process ended.
struct ChildExit {
    bool signalled = false;  // ended by a signal rather than by exiting
    int status = 0;          // the exit status byte, or the signal number
    // The wait for the child failed, so how it ended is unknown; it is then
    // counted as ended by SIGKILL (signalled, status SIGKILL).
    bool wait_failed = false;

    // The exit code to pass on: the status, or 128 + the signal number.
    int ExitCode() const;
};

// What to start: `arguments` is the whole argument vector, the program's own
// name first (an empty vector passes the program path as that name).
struct ChildCommand {
    std::filesystem::path program;
    std::vector<std::string> arguments;
    std::filesystem::path working_directory;  // empty: the parent's
    // Standard input, output and error on /dev/null instead of the parent's.
    bool null_standard_handles = false;
};

class ChildProcess {
public:
    // Starts the child. None, with the system's error number in `error`
    // (ENOENT for a missing program or working directory, EACCES for one
    // that cannot be run), when it could not be started.
    [[nodiscard]] static std::optional<ChildProcess> Start(const ChildCommand& command, int& error);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // A child neither waited for nor released is killed and reaped, so that
    // an early return leaves no process behind.
    ~ChildProcess();

    pid_t Id() const { return pid_; }

    // Blocks until the child ends and reaps it. Wait, WaitFor and Kill on a
    // child already reaped or released return a zero ChildExit at once.
    ChildExit Wait();

    // Waits at most `limit`; none when the child is still running then (it
    // keeps running; call again, Kill or Release).
    std::optional<ChildExit> WaitFor(std::chrono::milliseconds limit);

    // Ends the child with SIGKILL and reaps it; returns how it ended (it may
    // have exited on its own just before).
    ChildExit Kill();

    // Forgets the child without waiting: it runs on alone.
    void Release();

private:
    explicit ChildProcess(pid_t pid);
    void Close();

    pid_t pid_ = -1;
    int pidfd_ = -1;
};

// Starts the command, waits at most `limit` and kills the child when it runs
// longer. `timed_out` tells whether it was killed for that.
struct ChildRun {
    bool started = false;
    int start_error = 0;  // errno when not started
    bool timed_out = false;
    ChildExit exit;
};
ChildRun RunChild(const ChildCommand& command, std::chrono::milliseconds limit);

}  // namespace tdm::os
