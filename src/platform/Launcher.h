// The launcher's half of the two-process start: it restarts the running
// program as the standalone host in the game directory and waits for it.
//
// The host is started from an argument vector (never through a shell) with
// the launcher's whole environment, so the variables ExportHostOptions set
// reach it; it shares the launcher's console. The launcher's exit code is the
// host's: its exit status, or 128 + n when signal n ended it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/CommandLine.h"

namespace tdm::platform {

// The host process to start.
struct HostLaunch {
    std::filesystem::path program;
    std::vector<std::string> arguments;  // the whole vector, the program first
    std::filesystem::path working_directory;
    bool wait = true;
};

// How starting (and, when waiting, running) the host went.
struct HostOutcome {
    int start_error = 0;  // the system's error number; 0 when the host started
    int exit_code = 0;    // when waited for: its exit status, or 128 + signal
};

// Starts the host; waits for it when launch.wait is set, else leaves it
// running alone.
using HostStarter = std::function<HostOutcome(const HostLaunch& launch)>;

// The real HostStarter: a child process (os/ChildProcess.h). While it waits,
// SIGINT and SIGQUIT are ignored by the launcher (the host, started with
// every signal at its default, gets them from the terminal as well), so the
// launcher still reports how the host ended.
HostOutcome StartHostProcess(const HostLaunch& launch);

struct LauncherCalls {
    HostStarter start_host = StartHostProcess;
    // The program to restart; empty means OwnExecutablePath().
    std::filesystem::path executable;
    ConsoleStreams console;
};

// The host's argument vector: the executable, "--standalone-host",
// "--game-dir" and HostGameDirectory(options), "--no-entry" when
// options.entry is false, then "--" and the game arguments as given when
// there are any.
std::vector<std::string> HostArguments(const std::filesystem::path& executable, const CommandLineOptions& options);

// Flushes the console's output, starts the host in HostGameDirectory(options)
// and returns its exit code after writing "standalone host exited with code
// <decimal> (0x<8 hex digits>)"; with options.wait false returns 0 once the
// host started. A game directory that is no folder gives 1 and "error: no
// game directory <dir>: no such folder (see --game-dir)" (or ": it is not a
// folder") without starting anything; a host that cannot be started gives 1
// and "error: standalone: posix_spawn (host) failed: <reason>" on the error
// stream.
int LaunchStandaloneHost(const CommandLineOptions& options, const LauncherCalls& calls);

}  // namespace tdm::platform
