/*
 * Parses the command line once and picks one road from it: usage text, host, or launcher, each
 * giving the exit code.
 */
#include "platform/ProcessEntry.h"

#include "platform/HostEnvironment.h"

namespace tdm::platform {

int RunProcessMain(int argc, const char* const* argv, const ProcessCalls& calls) {
    CommandLineOptions options;
    if (!ParseLaunchOptions(argc, argv, options, calls.launcher.console.err)) {
        return 1;
    }
    if (options.help) {
        PrintUsage(calls.launcher.console.out);
        return 0;
    }
    if (options.standalone_host) {
        return RunStandaloneHost(options, calls.host);
    }
    // An empty function is tested first, since calling it would throw; results other than quit go
    // on to the launch.
    if (calls.run_settings_window && ShouldShowSettingsWindow(options) &&
        calls.run_settings_window(options) == kSettingsWindowQuit) {
        return 0;
    }
    ExportHostOptions(options);
    return LaunchStandaloneHost(options, calls.launcher);
}

}  // namespace tdm::platform
