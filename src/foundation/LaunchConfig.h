// The launch configuration: how the host fills the launch options.
//
// tidemoor.ini in the game directory gives the stored choices; the
// environment variables the launcher sets from its command line override
// them (TDM_WINDOWED, TDM_CONFINEMOUSE, TDM_MAXFPS, TDM_PLAYMOVIE,
// TDM_SCALE); TDM_SCRIPT and TDM_HEADLESS select scripted and headless runs,
// which play no movie and run without a frame cap unless TDM_MAXFPS or
// TDM_PLAYMOVIE say otherwise. Each step is logged with the "config: " prefix;
// the last line holds the values the run uses.
#pragma once

#include <filesystem>

namespace tdm::foundation {

// Fills GetLaunchOptions() from tidemoor.ini in the game directory (created
// with its default text when missing) and the environment; the record's
// current values are the defaults for missing keys. Never fails: an unreadable
// file gives the defaults, an invalid Scale gives 1. Main thread, once during
// start-up, before anything reads the record.
void LoadProgramConfig(const std::filesystem::path& game_directory);

// Sets Windowed in the launch options and stores it as [Display] Windowed in
// the settings file, unless the configuration was never loaded or the run is
// scripted (TDM_SCRIPT set); a failed write is logged. Main thread.
void StoreWindowedSetting(bool windowed);

}  // namespace tdm::foundation
