// The program's own settings file, tidemoor.ini in the game directory.
//
// Six keys: [Display] Windowed, ConfineMouse, Scale, MaxFps; [Intro]
// PlayMovie; [Launcher] ShowSettings. A missing file is created with a
// commented default text; after that only the lines of changed keys are
// rewritten, so a file edited by hand keeps its comments and layout. The
// launcher's settings window reads and edits LauncherSettings; the host reads
// the same keys again, with environment overrides, through the launch
// configuration (LaunchConfig.h).
//
// The text language the settings window offers is stored in the original
// game's settings file, Lidoria.ini, which the game reads its language from.
//
// Every write replaces the whole file through a temporary file and a rename
// in its folder, so a failed write leaves the old file as it was. Nothing here
// keeps state between calls; callable from any one thread at a time per file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace tdm::foundation {

inline constexpr std::string_view kSettingsFileName = "tidemoor.ini";
// The Scale text is read into a buffer of this size (at most 63 characters).
inline constexpr std::size_t kScaleTextCapacity = 64;

// What the settings window shows and edits (filled by LoadSettings,
// content/text/SettingsLanguages.h). Language indexes are those of the
// text tables: 0 en, 1 fr, 2 it, 3 de, 4 es, 5 pl.
struct LauncherSettings {
    std::vector<std::int32_t> languages;  // indexes whose text table the pack holds, ascending
    std::int32_t language = 0;
    bool windowed = true;
    double scale = 1.0;
    bool confine_mouse = true;
    std::int32_t max_fps = 60;
    bool play_movie = true;
    bool show_settings = true;
};

// The Scale text as a window multiplier: a whole decimal number (see
// ParseWholeDecimal) that is finite and within 1..4. Absent otherwise.
std::optional<double> ParseScaleText(std::string_view text);

// The language index the original game's settings file selects: 0 unless
// [Lidoria Options] Version is exactly "1"; then [Language] Language read with
// atoi ("default", a missing key and anything outside 0..5 give 0). A missing
// or unreadable file gives 0.
std::int32_t ReadOriginalLanguage(const std::filesystem::path& original_settings_path);

// The six keys of tidemoor.ini in the game directory (missing keys and a
// missing file give the defaults) and, as `language`, the language installed
// in Lidoria.ini. `languages` stays empty: which text tables the pack holds,
// and which of them to use when the installed one is absent, is decided with
// the content readers' text tables by LoadSettings (content/text/
// SettingsLanguages.h), which starts from this record. Never fails.
LauncherSettings ReadSettingsFiles(const std::filesystem::path& game_directory);

// Writes the fields that differ between `old_settings` and `new_settings`:
// the file keys into tidemoor.ini (a missing file first receives the default
// text), the language into Lidoria.ini (with Version=1 when that key is not
// "1"). Unchanged fields are never written; nothing is written when nothing
// changed. Each file is replaced at most once. Returns true when every needed
// write succeeded; a file that exists but cannot be read is left alone and
// gives false.
[[nodiscard]] bool StoreSettings(const std::filesystem::path& game_directory, const LauncherSettings& old_settings,
                                 const LauncherSettings& new_settings);

// Creates the file with the commented default text when nothing exists at the
// path (a link, also a dangling one, counts as existing). True when the file
// existed or was written; false when its status cannot be read for a reason
// other than "not found" or the write failed (no file is then left behind).
[[nodiscard]] bool WriteDefaultSettingsFile(const std::filesystem::path& path);

}  // namespace tdm::foundation
