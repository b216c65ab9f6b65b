// The standalone host's command line: "--standalone-host --game-dir <dir>"
// with an optional "--no-entry". Opens the log and runs the start-up, then
// (unless --no-entry) the platform main.
#pragma once

namespace tdm::program {

// Exit code: 1 for a bad command line, 4 for a failed start-up, else the
// platform main's result (0 with --no-entry).
int HostMain(int argc, char** argv);

}  // namespace tdm::program
