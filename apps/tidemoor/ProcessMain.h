// The game program's entry into its libraries.
//
// The C entry point hands the process's arguments to ProcessMain (through
// SDL's application runner), which reads the command line and runs the
// process either as the launcher or as the standalone host
// (platform/ProcessEntry.h). The program supplies the calls that lie above the
// platform layer: the start-up and the platform main.
#pragma once

#include <functional>
#include <string>

namespace tdm::program {

// What the host runs: the log and init sequence for a game directory (0 good,
// 4 a step failed, 8 the pack failed) and the platform main (window, frame
// loop, game), whose result is the host's exit code.
struct ProgramEntries {
    std::function<int(const std::string& game_directory)> open_log_and_start;
    std::function<int()> platform_main;
};

// The process's exit code for the given arguments (argv[0] the program).
int ProcessMain(int argc, char** argv, const ProgramEntries& entries);

}  // namespace tdm::program
