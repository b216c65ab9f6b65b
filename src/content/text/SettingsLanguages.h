// The launcher's settings with the text languages of the active pack.
//
// The settings window offers the languages whose text document the pack holds
// (the user's copy may have brought only some of the six) and starts from the
// one installed in Lidoria.ini, moved to an available one when the pack lacks
// it. The file keys and the installed language come from the settings files
// (foundation/SettingsFile.h); this adds what needs the pack's text tables.
// Main thread of the launcher.
#pragma once

#include <filesystem>
#include <string>

#include "foundation/SettingsFile.h"

namespace tdm::content {

// ReadSettingsFiles(game_directory), then:
// - `languages`: every index 0-5 whose text document "text/<code>.json",
//   resolved through the mod overlay first, is a regular file, ascending;
// - `language`: ChooseTextLanguage from the installed language and the pack's
//   own language (its pack.json), so the installed one when present, else the
//   pack's, else the first available; 0 when the pack holds no text document
//   or a status query fails.
// `notice` receives the language notice ("The selected language (<old>) was
// not imported from your copy of Lidoria. Using <new> instead.") when the
// language was moved and `notice_shown` was false, which it then sets; it is
// empty otherwise. An empty pack directory (no valid pack) holds no
// language. Never fails.
foundation::LauncherSettings LoadSettings(const std::filesystem::path& game_directory,
                                          const std::filesystem::path& pack_directory, bool& notice_shown,
                                          std::string& notice);

// LoadSettings with the launcher's own process-wide notice flag: the notice
// is printed once per process on standard output as
// "settings window: <notice>".
foundation::LauncherSettings LoadSettings(const std::filesystem::path& game_directory,
                                          const std::filesystem::path& pack_directory);

}  // namespace tdm::content
