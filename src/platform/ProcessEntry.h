// The program's entry road: one parse of the command line, then either the
// standalone host or the launcher.
//
// With --standalone-host the process is the host (StandaloneHost.h) and the
// settings options are ignored. Otherwise it is the launcher: it may show the
// settings window, exports the host's options to its environment and starts
// the host (Launcher.h). The calls into the program above this layer arrive in
// ProcessCalls; the program's ProcessMain fills them.
#pragma once

#include <functional>

#include "platform/CommandLine.h"
#include "platform/Launcher.h"
#include "platform/StandaloneHost.h"

namespace tdm::platform {

// The settings window's result when the user quit instead of playing.
inline constexpr int kSettingsWindowQuit = 1;

struct ProcessCalls {
    HostCalls host;
    LauncherCalls launcher;
    // Shows the settings window and returns kSettingsWindowQuit when the user
    // quit; empty while the program has no settings window (the host is then
    // started as when the window cannot be shown).
    std::function<int(const CommandLineOptions& options)> run_settings_window;
};

// The exit code of the process: 1 for a command line that does not parse
// (its message on launcher.console.err); the host's result with
// --standalone-host; 0 when the user quit the settings window; else what
// LaunchStandaloneHost returns, after ExportHostOptions.
int RunProcessMain(int argc, const char* const* argv, const ProcessCalls& calls);

}  // namespace tdm::platform
