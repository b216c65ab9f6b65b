/*
 * Builds the process-wide launch options in layers, each overwriting the one before: the settings
 * file, then the script and headless rules, then the scale, then the integer environment
 * overrides. The file is read once into an optional text that both the plain settings and the
 * scale are taken from. A later change of the windowed choice goes to the same record and, where
 * allowed, back to the same file, whose path was kept during loading.
 */
#include "foundation/LaunchConfig.h"

#include <optional>
#include <string>
#include <system_error>

#include "foundation/FileRead.h"
#include "foundation/IniFile.h"
#include "foundation/LaunchOptions.h"
#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "foundation/PlatformServices.h"
#include "foundation/SettingsFile.h"
#include "foundation/TextConversion.h"

namespace tdm::foundation {

namespace {

// One environment override of a launch option.
struct EnvOverride {
    const char* variable;
    // A plain function pointer is enough because the lambdas in the table capture nothing, which
    // also lets the table be constexpr.
    void (*apply)(LaunchOptions& options, std::int32_t value);
};

// Applied in this order, after the script and headless rules, so that an
// explicit TDM_MAXFPS or TDM_PLAYMOVIE wins over them.
constexpr EnvOverride kEnvOverrides[] = {
    {"TDM_WINDOWED", [](LaunchOptions& o, std::int32_t v) { o.Windowed = v != 0; }},
    {"TDM_MAXFPS", [](LaunchOptions& o, std::int32_t v) { o.MaxFps = v; }},
    {"TDM_PLAYMOVIE", [](LaunchOptions& o, std::int32_t v) { o.PlayMovie = v != 0; }},
    {"TDM_CONFINEMOUSE", [](LaunchOptions& o, std::int32_t v) { o.ConfineMouse = v != 0; }},
};

void CreateMissingSettingsFile(const std::filesystem::path& path) {
    // Only a file that is not there gets the default text; any other status
    // error leaves the path alone.
    std::error_code ec;
    // symlink_status does not follow links, so a dangling symbolic link counts as present and is
    // not replaced by the default file.
    if (std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found) {
        return;
    }
    if (WriteDefaultSettingsFile(path)) {
        LogPrint("config: created default tidemoor.ini");
    }
}

void ReadSettingsFile(const std::optional<std::string>& text, LaunchOptions& options) {
    // The current option is passed as the fallback, so a missing key keeps it; any non-zero number
    // counts as true.
    options.Windowed = IniTextGetInt(text, "Display", "Windowed", options.Windowed) != 0;
    options.ConfineMouse = IniTextGetInt(text, "Display", "ConfineMouse", options.ConfineMouse) != 0;
    options.MaxFps = IniTextGetInt(text, "Display", "MaxFps", options.MaxFps);
    options.PlayMovie = IniTextGetInt(text, "Intro", "PlayMovie", options.PlayMovie) != 0;
}

void ApplyRunMode(LaunchOptions& options) {
    const std::optional<std::string> script = GetEnvUtf8("TDM_SCRIPT");
    if (script) {
        options.MaxFps = 0;
        options.PlayMovie = false;
        LogPrint("config: script mode, MaxFps=0 PlayMovie=0 unless overridden");
    }
    const std::optional<std::string> headless = GetEnvUtf8("TDM_HEADLESS");
    if (headless && !headless->empty()) {
        options.Headless = true;
        // A script takes precedence over a replay: with both variables set, HeadlessFile stays
        // untouched and the text of TDM_HEADLESS only switches the mode on.
        options.HeadlessScript = script.has_value();
        if (!options.HeadlessScript) {
            options.HeadlessFile = Utf8ToWide(*headless);
        }
        options.MaxFps = 0;
        options.PlayMovie = false;
        LogPrint("config: headless mode (%s), MaxFps=0 PlayMovie=0", options.HeadlessScript ? "script" : "replay");
    }
}

double ReadScale(const std::optional<std::string>& text) {
    std::string scale = IniTextGetString(text, "Display", "Scale", "1", kScaleTextCapacity);
    // A TDM_SCALE too long for the text buffer is taken as no text at all.
    if (std::optional<std::string> variable = GetEnvUtf8("TDM_SCALE")) {
        // The variable replaces the file's text before parsing, so a TDM_SCALE that does not parse
        // ends in 1, not in the Scale of the settings file.
        scale = variable->size() < kScaleTextCapacity ? std::move(*variable) : std::string();
    }
    if (const std::optional<double> value = ParseScaleText(scale)) {
        return *value;
    }
    LogPrint("config: invalid Scale, using 1");
    return 1.0;
}

}  // namespace

void LoadProgramConfig(const std::filesystem::path& game_directory) {
    LaunchOptions& options = GetLaunchOptions();
    options.SettingsPath = game_directory / kSettingsFileName;
    CreateMissingSettingsFile(options.SettingsPath);
    const std::optional<std::string> text = ReadTextFile(options.SettingsPath);
    ReadSettingsFile(text, options);
    ApplyRunMode(options);
    options.Scale = ReadScale(text);
    // Must stay after ApplyRunMode: with TDM_HEADLESS set and a TDM_MAXFPS that parses to 30,
    // MaxFps goes to 0 there and to 30 here. An unset variable leaves its option alone.
    for (const EnvOverride& entry : kEnvOverrides) {
        if (const std::optional<std::string> value = GetEnvUtf8(entry.variable)) {
            entry.apply(options, ParseLeadingInt(*value));
        }
    }
    LogPrint("config: Windowed=%d ConfineMouse=%d Scale=%g MaxFps=%d PlayMovie=%d", options.Windowed ? 1 : 0,
             options.ConfineMouse ? 1 : 0, options.Scale, static_cast<int>(options.MaxFps),
             options.PlayMovie ? 1 : 0);
}

void StoreWindowedSetting(bool windowed) {
    LaunchOptions& options = GetLaunchOptions();
    // Set before the early return, so the running program sees the new choice even when nothing is
    // written or the write fails.
    options.Windowed = windowed;
    // Scripted runs never write the settings file: a test must not change the
    // player's choices.
    if (options.SettingsPath.empty() || GetEnvUtf8("TDM_SCRIPT")) {
        return;
    }
    if (!IniSetString(options.SettingsPath, "Display", "Windowed", windowed ? "1" : "0")) {
        LogPrint("config: could not store Windowed");
    }
}

}  // namespace tdm::foundation
