/*
 * Fills a platform::ProcessCalls with the program's start-up, platform main, legacy save
 * conversion and settings window, then hands it with the arguments to platform::RunProcessMain,
 * whose result is returned.
 */
#include "tidemoor/ProcessMain.h"

#include "platform/ProcessEntry.h"
#include "savegame/LegacySaves.h"
#include "tidemoor/SettingsWindow.h"

namespace tdm::program {

int ProcessMain(int argc, char** argv, const ProgramEntries& entries) {
    platform::ProcessCalls calls;
    calls.host.open_log_and_start = entries.open_log_and_start;
    calls.host.platform_main = entries.platform_main;
    // The conversion's result is dropped here; the timeout is passed on as a plain count of
    // milliseconds.
    calls.host.convert_legacy_saves = [](const std::filesystem::path& save_directory,
                                         const std::filesystem::path& pack_directory,
                                         const std::filesystem::path& converter,
                                         const std::function<void(std::string_view line)>& report,
                                         std::chrono::milliseconds timeout) {
        (void)savegame::ConvertLegacySaves(save_directory, pack_directory, converter, report,
                                           timeout.count());
    };
    // RunSettingsWindow is overloaded; the lambda picks the form without the test hooks.
    calls.run_settings_window = [](const platform::CommandLineOptions& options) {
        return RunSettingsWindow(options);
    };
    return platform::RunProcessMain(argc, argv, calls);
}

}  // namespace tdm::program
