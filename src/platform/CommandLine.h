// The game program's command line.
//
// Tidemoor runs twice each time the user starts it: the launcher (the process
// the user started) and the standalone host (the same program, started by the
// launcher with --standalone-host). Both read their arguments with the same
// parser into one CommandLineOptions record. Options are matched exactly and
// case-sensitively against the whole argument; an option that takes a value
// consumes the next argument whatever it looks like; "--" hands every argument
// after it to the game.
//
// The launcher passes what the host needs through the host's command line (the
// game directory, --no-entry, the game arguments) and through environment
// variables that the host inherits (HostEnvironment.h). All texts are UTF-8.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::platform {

// Where the launcher and the host write before the log exists: progress on
// `out`, failures on `err`.
struct ConsoleStreams {
    std::FILE* out = stdout;
    std::FILE* err = stderr;
};

struct CommandLineOptions {
    std::string game_dir;                 // --game-dir, else DefaultGameDirectory()
    std::string game_args;                // the game arguments, each as a blank and its quoted form
    std::vector<std::string> game_argv;   // the same arguments as they were given
    bool wait = true;                     // --no-wait clears it
    bool hidden = false;                  // --hidden
    bool keep_saves = false;              // --keep-saves
    std::string script;                   // --script, made absolute
    std::string max_fps;                  // --max-fps, unchanged
    std::string movie;                    // --movie gives "1"
    std::string headless;                 // --headless, made absolute
    bool standalone_host = false;         // --standalone-host
    bool entry = true;                    // --no-entry clears it
    bool settings = false;                // --settings
    bool no_settings = false;             // --no-settings
    bool help = false;                    // --help or -h: the usage text and nothing else
};

inline constexpr const char* kScriptHeadlessExclusion = "error: --script and --headless exclude each other\n";

// Reads argv[1..argc-1] into `options`. False after writing the usage text
// (an unknown argument, or a value-taking option in the last place) or the
// exclusion line (both --script and --headless) to `err`. On success an empty
// game directory becomes DefaultGameDirectory().
[[nodiscard]] bool ParseLaunchOptions(int argc, const char* const* argv, CommandLineOptions& options,
                                      std::FILE* err = stderr);

// Tries the options the host also understands at argv[index]. True when one
// matched; `index` is then the last argument it consumed ("--" consumes the
// rest). False, with `index` unchanged, for anything else and for a
// value-taking option without its value.
[[nodiscard]] bool ParseHostOption(int argc, const char* const* argv, int& index, CommandLineOptions& options);

// The usage text, with the fallback game directory, on `stream`: standard
// output for --help, standard error after a refused command line.
void PrintUsage(std::FILE* stream = stderr);

// Every option a player may give, as the usage text names it (the
// launcher's internal --standalone-host left out).
std::vector<std::string_view> CommandLineOptionNames();

// The text made absolute against the current directory; unchanged when that
// fails (an empty text, an unreadable current directory).
std::string AbsolutePathText(std::string_view text);

// The argument quoted so that the Windows command-line rules read it back as
// one argument: unchanged when it is not empty and holds no blank, tab or
// double quote; else in double quotes, with the backslashes before a quote
// and before the closing quote doubled and each inner quote escaped. Only the
// host's ready line shows this form; processes are started from argument
// vectors.
std::string QuoteCommandLineArgument(std::string_view text);

// Whether the file name ends with ".replay", ".bot" or ".chaos", ignoring
// ASCII case: a headless file that is not an automatic-test script.
bool IsReplayBotOrChaosFile(std::string_view text);

}  // namespace tdm::platform
