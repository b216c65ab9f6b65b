/*
 * Adds the pack's available languages and a usable starting language to the settings read from the
 * game directory. The longer overload does the work with a flag lent by the caller; the shorter
 * one lends its own static flag and prints the notice.
 */
#include "content/text/SettingsLanguages.h"

#include <cstdint>
#include <cstdio>

#include "content/text/Language.h"
#include "content/text/LanguageChoice.h"
#include "content/text/TextDocument.h"

namespace tdm::content {

foundation::LauncherSettings LoadSettings(const std::filesystem::path& game_directory,
                                          const std::filesystem::path& pack_directory, bool& notice_shown,
                                          std::string& notice) {
    notice.clear();
    foundation::LauncherSettings settings = foundation::ReadSettingsFiles(game_directory);
    // The installed language moves to a local and the setting drops to 0, so that the early return
    // and a failed choice both leave 0 behind.
    std::int32_t chosen = settings.language;
    settings.language = 0;
    // Without a pack every relative path would resolve against the current
    // directory, so an invalid pack offers nothing.
    if (pack_directory.empty()) {
        return settings;
    }
    for (std::int32_t index = 0; index < kLanguageCount; ++index) {
        if (HasTextTable(pack_directory, index)) {
            settings.languages.push_back(index);
        }
    }
    // Filled by a failed choice but not passed on: the caller just sees language 0.
    std::string error;
    if (ChooseTextLanguage(notice_shown, pack_directory, chosen, notice, error, ReadPackLanguage(pack_directory))) {
        settings.language = chosen;
    }
    return settings;
}

foundation::LauncherSettings LoadSettings(const std::filesystem::path& game_directory,
                                          const std::filesystem::path& pack_directory) {
    // Static, so that a second load in the same process moves the language without printing again.
    static bool notice_shown = false;
    std::string notice;
    foundation::LauncherSettings settings = LoadSettings(game_directory, pack_directory, notice_shown, notice);
    if (!notice.empty()) {
        std::printf("settings window: %s\n", notice.c_str());
        std::fflush(stdout);
    }
    return settings;
}

}  // namespace tdm::content
