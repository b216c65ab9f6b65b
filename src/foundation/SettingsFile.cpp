/*
 * Reads the launcher's settings from two INI files into one LauncherSettings record and writes
 * back the differences between two such records. Reading takes each file's text once and picks out
 * the values, with a default for whatever is missing or unusable. Storing compares the old and new
 * records first, then edits the whole text in memory and hands it to ReplaceFileContents in one
 * call per file. The kFileKeys table drives both the comparison and the writing of the program's
 * own file, while the language takes a separate path into the game's file. No state is kept
 * between calls, so the caller has to hold on to the old record.
 */
#include "foundation/SettingsFile.h"

#include <charconv>
#include <string>
#include <system_error>

#include "foundation/FileRead.h"
#include "foundation/FileReplace.h"
#include "foundation/IniFile.h"
#include "foundation/NumberText.h"
#include "foundation/PlatformServices.h"
#include "foundation/Settings.h"

namespace tdm::foundation {

namespace {

// Written byte for byte, CR LF line ends, the last line ended too (853 bytes).
constexpr std::string_view kDefaultSettingsText =
    "; Tidemoor settings (read at start-up)\r\n"
    "\r\n"
    "[Display]\r\n"
    "; 1 = window 800x600 (movable, alt-tab friendly), 0 = borderless fullscreen on the monitor\r\n"
    "; Alt+Enter switches between the two and stores the choice here\r\n"
    "Windowed=1\r\n"
    "; 1 = in gameplay keep the mouse in the active game window, so the screen edge scrolls the map;\r\n"
    "; Alt+Tab or the options (Esc) let it go, 0 = the mouse leaves the window freely\r\n"
    "ConfineMouse=1\r\n"
    "; window size multiplier (1..4, decimals allowed), capped at the monitor size\r\n"
    "Scale=1\r\n"
    "; frame rate cap, 0 = unlimited (render as fast as possible)\r\n"
    "MaxFps=60\r\n"
    "\r\n"
    "[Intro]\r\n"
    "; 1 = play the Morvask intro movie (in the game window when Windowed=1), 0 = skip it\r\n"
    "PlayMovie=1\r\n"
    "\r\n"
    "[Launcher]\r\n"
    "; 1 = show the settings window before the game starts, 0 = start the game at once\r\n"
    "; (Tidemoor --settings shows the window once more)\r\n"
    "ShowSettings=1\r\n";

// The original game's texts are read into buffers of this size.
constexpr std::size_t kOriginalTextCapacity = 128;

// Both limits are allowed values. The lower one is also the scale used when the stored text is
// rejected.
constexpr double kMinScale = 1.0;
constexpr double kMaxScale = 4.0;

// The file keys in the order they are stored.
enum class FileKey { Windowed, ConfineMouse, Scale, MaxFps, PlayMovie, ShowSettings };

// Ties a key to its place in the INI text. The views point at string literals, so they stay valid
// for the whole run.
struct FileKeyInfo {
    FileKey key;
    std::string_view section;
    std::string_view name;
};

// StoreSettings walks this table to see whether the file needs a write, and StoreFileKeys walks it
// to make the edits. A new key needs a row here and a case in both FieldDiffers and FieldText.
// ReadSettingsFiles spells out the section and key names itself, so the two spellings must stay
// equal.
constexpr FileKeyInfo kFileKeys[] = {
    {FileKey::Windowed, "Display", "Windowed"},   {FileKey::ConfineMouse, "Display", "ConfineMouse"},
    {FileKey::Scale, "Display", "Scale"},         {FileKey::MaxFps, "Display", "MaxFps"},
    {FileKey::PlayMovie, "Intro", "PlayMovie"},   {FileKey::ShowSettings, "Launcher", "ShowSettings"},
};

bool FieldDiffers(FileKey key, const LauncherSettings& a, const LauncherSettings& b) {
    switch (key) {
        case FileKey::Windowed: return a.windowed != b.windowed;
        case FileKey::ConfineMouse: return a.confine_mouse != b.confine_mouse;
        // An exact comparison: 1.5 and 1.5000001 count as different, although ScaleText writes
        // both as 1.5.
        case FileKey::Scale: return a.scale != b.scale;
        case FileKey::MaxFps: return a.max_fps != b.max_fps;
        case FileKey::PlayMovie: return a.play_movie != b.play_movie;
        case FileKey::ShowSettings: return a.show_settings != b.show_settings;
    }
    // Reached only by a value outside the enumeration. The switch has no default case, so a
    // compiler can warn about an enumerator that was left out.
    return false;
}

std::string FlagText(bool value) {
    return value ? "1" : "0";
}

// The shortest form printf's "%g" gives, without a locale.
std::string ScaleText(double scale) {
    // Six significant digits with sign, point and exponent fit well within 32 characters, so the
    // result's error code is not consulted.
    char buffer[32];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, scale, std::chars_format::general, 6);
    // to_chars writes no terminating zero, so the end pointer sets the length. For example 2.0
    // becomes "2" and 1.25 stays "1.25".
    return std::string(buffer, result.ptr);
}

std::string FieldText(FileKey key, const LauncherSettings& settings) {
    switch (key) {
        case FileKey::Windowed: return FlagText(settings.windowed);
        case FileKey::ConfineMouse: return FlagText(settings.confine_mouse);
        case FileKey::Scale: return ScaleText(settings.scale);
        case FileKey::MaxFps: return std::to_string(settings.max_fps);
        case FileKey::PlayMovie: return FlagText(settings.play_movie);
        case FileKey::ShowSettings: return FlagText(settings.show_settings);
    }
    return {};
}

bool OriginalVersionIsCurrent(const std::optional<std::string>& text) {
    // The fallback "default" differs from "1", so a missing key counts as not current. The
    // comparison is on text, not on a number: "01" does not match.
    return IniTextGetString(text, "Lidoria Options", "Version", "default", kOriginalTextCapacity) == "1";
}

bool StoreFileKeys(const std::filesystem::path& path, const LauncherSettings& old_settings,
                   const LauncherSettings& new_settings) {
    std::string text;
    if (!ReadFileForReplace(path, kDefaultSettingsText, text)) {
        return false;
    }
    for (const FileKeyInfo& info : kFileKeys) {
        if (FieldDiffers(info.key, old_settings, new_settings)) {
            // Each edit works on the result of the one before, so several changed keys end up in a
            // single file replacement.
            text = IniReplaceValue(text, info.section, info.name, FieldText(info.key, new_settings));
        }
    }
    std::string error;
    return ReplaceFileContents(path, text, error);
}

// Reads, edits and replaces the game's file in the same way as StoreFileKeys, but a missing file
// starts from no text instead of a default one.
bool StoreLanguage(const std::filesystem::path& game_directory, std::int32_t language) {
    const std::filesystem::path path = OriginalSettingsPath(game_directory);
    std::string text;
    if (!ReadFileForReplace(path, {}, text)) {
        return false;
    }
    // The game ignores the language of a file without the current version mark.
    if (!OriginalVersionIsCurrent(text)) {
        // Without this mark ReadOriginalLanguage would answer 0 whatever language is stored below.
        text = IniReplaceValue(text, "Lidoria Options", "Version", "1");
    }
    // The number is written as unsigned: 3 gives "3", while -1 would give "4294967295".
    text = IniReplaceValue(text, "Language", "Language", std::to_string(static_cast<std::uint32_t>(language)));
    std::string error;
    return ReplaceFileContents(path, text, error);
}

}  // namespace

// A value outside the limits is rejected, not clamped: "2.5" gives 2.5, but "0.5" and "4.5" give
// nothing. The caller chooses the fallback.
std::optional<double> ParseScaleText(std::string_view text) {
    const std::optional<double> value = ParseWholeDecimal(text);
    if (!value || *value < kMinScale || *value > kMaxScale) {
        return std::nullopt;
    }
    return value;
}

std::int32_t ReadOriginalLanguage(const std::filesystem::path& original_settings_path) {
    const std::optional<std::string> text = ReadTextFile(original_settings_path);
    if (!OriginalVersionIsCurrent(text)) {
        return 0;
    }
    const std::string value = IniTextGetString(text, "Language", "Language", "default", kOriginalTextCapacity);
    if (value == "default") {
        return 0;
    }
    const std::int32_t language = ParseLeadingInt(value);
    // An index out of range falls back to 0 and is not moved to the nearest valid one, so "7"
    // gives 0, not 5.
    return (language < 0 || language > 5) ? 0 : language;
}

LauncherSettings ReadSettingsFiles(const std::filesystem::path& game_directory) {
    // One read serves all six keys, so they come from the same state of the file.
    const std::optional<std::string> text = ReadTextFile(game_directory / kSettingsFileName);
    LauncherSettings settings;
    // The fallbacks here repeat the member initialisers of LauncherSettings and the values in
    // kDefaultSettingsText; change all three together. For the flags, any number other than 0
    // means on.
    settings.windowed = IniTextGetInt(text, "Display", "Windowed", 1) != 0;
    settings.confine_mouse = IniTextGetInt(text, "Display", "ConfineMouse", 1) != 0;
    // Unusable text such as "8" gives a scale of 1, the same as a missing key.
    settings.scale =
        ParseScaleText(IniTextGetString(text, "Display", "Scale", "1", kScaleTextCapacity)).value_or(kMinScale);
    settings.max_fps = IniTextGetInt(text, "Display", "MaxFps", 60);
    settings.play_movie = IniTextGetInt(text, "Intro", "PlayMovie", 1) != 0;
    settings.show_settings = IniTextGetInt(text, "Launcher", "ShowSettings", 1) != 0;
    settings.language = ReadOriginalLanguage(OriginalSettingsPath(game_directory));
    return settings;
}

bool StoreSettings(const std::filesystem::path& game_directory, const LauncherSettings& old_settings,
                   const LauncherSettings& new_settings) {
    bool result = true;
    bool any_file_key = false;
    for (const FileKeyInfo& info : kFileKeys) {
        // Once one difference is found, the short circuit skips the remaining comparisons.
        any_file_key = any_file_key || FieldDiffers(info.key, old_settings, new_settings);
    }
    // The check comes before the file is touched, because StoreFileKeys would rewrite or create
    // the file even without an edit to make.
    if (any_file_key) {
        result = StoreFileKeys(game_directory / kSettingsFileName, old_settings, new_settings);
    }
    if (old_settings.language != new_settings.language) {
        // The call stands left of the && so that the language is still stored when the first write
        // failed. With the operands swapped, an earlier failure would skip it.
        result = StoreLanguage(game_directory, new_settings.language) && result;
    }
    return result;
}

bool WriteDefaultSettingsFile(const std::filesystem::path& path) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link is reported as a link and not as
    // missing. The error_code overload reports a failure through the type instead of throwing.
    const std::filesystem::file_type type = std::filesystem::symlink_status(path, ec).type();
    if (type == std::filesystem::file_type::none) {
        return false;  // the status could not be read
    }
    // Whatever already stands at the path is left untouched, a directory included.
    if (type != std::filesystem::file_type::not_found) {
        return true;
    }
    std::string error;
    return ReplaceFileContents(path, kDefaultSettingsText, error);
}

}  // namespace tdm::foundation
