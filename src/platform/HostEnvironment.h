// What the launcher hands the host through the environment, and whether the
// launcher shows its settings window first.
//
// The host inherits the launcher's whole environment; the launcher sets in
// its own environment the variables for the options the host must know of
// (TDM_HIDDEN, TDM_KEEP_SAVES, TDM_SCRIPT, TDM_HEADLESS, TDM_MAXFPS,
// TDM_PLAYMOVIE), after the settings window has closed and before the host is
// started. The host's launch configuration reads them (foundation/
// LaunchConfig.h). Main thread only: these change the process environment.
#pragma once

#include <string_view>

namespace tdm::platform {

struct CommandLineOptions;

// Sets the variable in this process's environment; a failure is ignored (the
// host then runs without that option).
void SetEnvironmentValue(const char* name, std::string_view value);

// Sets, in this order: TDM_HIDDEN=1 for --hidden, TDM_KEEP_SAVES=1 for
// --keep-saves, TDM_SCRIPT for --script, TDM_HEADLESS for --headless (and
// TDM_SCRIPT too when the headless file is not a replay, bot or chaos file),
// TDM_MAXFPS for --max-fps and TDM_PLAYMOVIE=1 for --movie. Variables for
// options not given keep the value the launcher's environment has.
void ExportHostOptions(const CommandLineOptions& options);

// False for --no-settings, --hidden, --no-entry, --script or --headless, and
// when TDM_HIDDEN, TDM_SCRIPT or TDM_HEADLESS is set to a non-empty value;
// else SettingsWindowWanted(options, options.settings).
bool ShouldShowSettingsWindow(const CommandLineOptions& options);

// Whether the settings window is due for an imported pack: false when the
// active pack id is invalid or the pack under the game directory has no
// regular pack.json; else `forced`, or the ShowSettings key of the settings
// file.
bool SettingsWindowWanted(const CommandLineOptions& options, bool forced);

}  // namespace tdm::platform
