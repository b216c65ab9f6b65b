#include "platform/Launcher.h"

#include <csignal>
#include <cstring>
#include <optional>
#include <system_error>

#include "os/ChildProcess.h"
#include "platform/GameDirectory.h"
#include "platform/ProgramPath.h"

namespace tdm::platform {

HostOutcome StartHostProcess(const HostLaunch& launch) {
    HostOutcome outcome;
    // Like system(3): an interrupt from the terminal reaches the host too,
    // which decides how to end; the launcher stays to pass its code on. The
    // launcher ignores the two signals from before the start, so a host that
    // signals at once cannot end it, and the host gets them back at their
    // defaults (ChildProcess resets every signal).
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction saved_int {}, saved_quit {};
    if (launch.wait) {
        ::sigaction(SIGINT, &ignore, &saved_int);
        ::sigaction(SIGQUIT, &ignore, &saved_quit);
    }
    std::optional<os::ChildProcess> child =
        os::ChildProcess::Start({launch.program, launch.arguments, launch.working_directory}, outcome.start_error);
    if (child) {
        if (launch.wait) {
            outcome.exit_code = child->Wait().ExitCode();
        } else {
            child->Release();
        }
    }
    if (launch.wait) {
        ::sigaction(SIGINT, &saved_int, nullptr);
        ::sigaction(SIGQUIT, &saved_quit, nullptr);
    }
    return outcome;
}

std::vector<std::string> HostArguments(const std::filesystem::path& executable, const CommandLineOptions& options) {
    std::vector<std::string> arguments{executable.string(), "--standalone-host", "--game-dir",
                                       HostGameDirectory(options)};
    if (!options.entry) {
        arguments.emplace_back("--no-entry");
    }
    if (!options.game_argv.empty()) {
        arguments.emplace_back("--");
        arguments.insert(arguments.end(), options.game_argv.begin(), options.game_argv.end());
    }
    return arguments;
}

int LaunchStandaloneHost(const CommandLineOptions& options, const LauncherCalls& calls) {
    // The host starts inside the game directory: one that is not there is
    // the player's mistake, named as such rather than as a failed start.
    const std::string game_directory = HostGameDirectory(options);
    std::error_code status_error;
    const std::filesystem::file_status status = std::filesystem::status(game_directory, status_error);
    if (!std::filesystem::is_directory(status)) {
        std::fprintf(calls.console.err, "error: no game directory %s: %s\n", game_directory.c_str(),
                     std::filesystem::exists(status) ? "it is not a folder" : "no such folder (see --game-dir)");
        return 1;
    }
    const std::filesystem::path executable = calls.executable.empty() ? OwnExecutablePath() : calls.executable;
    HostLaunch launch{executable, HostArguments(executable, options), game_directory, options.wait};
    // The host writes to the same console.
    std::fflush(calls.console.out);
    const HostOutcome outcome = calls.start_host(launch);
    if (outcome.start_error != 0) {
        std::fprintf(calls.console.err, "error: standalone: posix_spawn (host) failed: %s\n",
                     std::strerror(outcome.start_error));
        return 1;
    }
    if (!options.wait) {
        return 0;
    }
    const auto code = static_cast<unsigned long>(static_cast<unsigned int>(outcome.exit_code));
    std::fprintf(calls.console.out, "standalone host exited with code %lu (0x%08lX)\n", code, code);
    return outcome.exit_code;
}

}  // namespace tdm::platform
