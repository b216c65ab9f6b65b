#include "tidemoor/ProcessMain.h"

#include "platform/ProcessEntry.h"
#include "tidemoor/SettingsWindow.h"

namespace tdm::program {

int ProcessMain(int argc, char** argv, const ProgramEntries& entries) {
    platform::ProcessCalls calls;
    calls.host.open_log_and_start = entries.open_log_and_start;
    calls.host.platform_main = entries.platform_main;
    calls.run_settings_window = [](const platform::CommandLineOptions& options) {
        return RunSettingsWindow(options);
    };
    return platform::RunProcessMain(argc, argv, calls);
}

}  // namespace tdm::program
