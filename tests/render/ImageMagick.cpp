/*
 * Starts external programs for the tests and gathers what they print through a pipe. RunConvert is
 * RunProgram with the program name fixed, and HaveImageMagick looks for that same name on PATH so
 * that tests can find out beforehand whether it will start. RunProgram spawns the child, reads
 * until the pipe ends and only then collects the exit status.
 */
#include "render/ImageMagick.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>

#include <cerrno>
#include <cstdlib>
#include <string_view>

extern char** environ;

namespace tdm::test {

// Splits PATH at the colons and passes over empty entries: "/a::/b" tries /a/convert and
// /b/convert.
bool HaveImageMagick() {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view directory = rest.substr(0, colon);
        if (!directory.empty()) {
            const std::filesystem::path candidate = std::filesystem::path(directory) / "convert";
            if (::access(candidate.c_str(), X_OK) == 0) {
                return true;
            }
        }
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return false;
}

bool RunConvert(const std::vector<std::string>& arguments, std::string& output) {
    return RunProgram("convert", arguments, output);
}

bool RunProgram(const std::string& program, const std::vector<std::string>& arguments, std::string& output,
                bool with_errors) {
    output.clear();
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    if (with_errors) {
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    }
    // File actions run in the order they were added, so the pipe is already duplicated onto the
    // output streams when the child closes both original ends.
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);

    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of `words`, so that vector must be complete before this loop
    // and stay unchanged until the spawn.
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        return false;
    }
    char buffer[65536];
    // End of file comes only when no write end is left open, hence the parent's close above.
    // Reading before waitpid matters too: a child with more output than the pipe holds would
    // otherwise block for ever.
    for (;;) {
        const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (n > 0) {
            output.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal counts as a failure, like a non-zero status.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tdm::test
