/*
 * Passes launcher options on to the host as environment variables and decides whether the settings
 * window comes first. Options that are off or empty write nothing, so an inherited value stays in
 * force. ShouldShowSettingsWindow first rules the window out by options and inherited variables,
 * then leaves the pack and settings checks to SettingsWindowWanted.
 */
#include "platform/HostEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "foundation/DataPack.h"
#include "foundation/PlatformServices.h"
#include "foundation/SettingsFile.h"
#include "platform/CommandLine.h"

namespace tdm::platform {

namespace {

bool IsSetNonEmpty(const char* name) {
    const std::optional<std::string> value = foundation::GetEnvUtf8(name);
    return value && !value->empty();
}

}  // namespace

// setenv needs a terminated string, which a string_view does not promise, hence the copy; an
// existing value is overwritten.
void SetEnvironmentValue(const char* name, std::string_view value) {
    ::setenv(name, std::string(value).c_str(), 1);
}

void ExportHostOptions(const CommandLineOptions& options) {
    if (options.hidden) {
        SetEnvironmentValue("TDM_HIDDEN", "1");
    }
    if (options.keep_saves) {
        SetEnvironmentValue("TDM_KEEP_SAVES", "1");
    }
    if (!options.script.empty()) {
        SetEnvironmentValue("TDM_SCRIPT", options.script);
    }
    if (!options.headless.empty()) {
        SetEnvironmentValue("TDM_HEADLESS", options.headless);
        // A headless test script or script list runs through the scripted host.
        if (!IsReplayBotOrChaosFile(options.headless)) {
            // Replaces the value --script set above, so the headless file wins when both are
            // given.
            SetEnvironmentValue("TDM_SCRIPT", options.headless);
        }
    }
    if (!options.max_fps.empty()) {
        SetEnvironmentValue("TDM_MAXFPS", options.max_fps);
    }
    if (!options.movie.empty()) {
        SetEnvironmentValue("TDM_PLAYMOVIE", options.movie);
    }
}

bool ShouldShowSettingsWindow(const CommandLineOptions& options) {
    if (options.no_settings || options.hidden || !options.entry || !options.script.empty() ||
        !options.headless.empty()) {
        return false;
    }
    if (IsSetNonEmpty("TDM_HIDDEN") || IsSetNonEmpty("TDM_SCRIPT") || IsSetNonEmpty("TDM_HEADLESS")) {
        return false;
    }
    return SettingsWindowWanted(options, options.settings);
}

bool SettingsWindowWanted(const CommandLineOptions& options, bool forced) {
    const std::filesystem::path pack_root = foundation::ActivePackRoot();
    if (pack_root.empty()) {
        return false;
    }
    const std::filesystem::path game_dir(options.game_dir);
    std::error_code error;
    // With the error code, a missing or unreadable path gives false instead of throwing.
    if (!std::filesystem::is_regular_file(game_dir / pack_root / "pack.json", error)) {
        return false;
    }
    // A forced window skips reading the settings files.
    return forced || foundation::ReadSettingsFiles(game_dir).show_settings;
}

}  // namespace tdm::platform
