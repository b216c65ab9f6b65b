/*
 * Command-line arguments become fields of one CommandLineOptions record through tables that pair
 * an option's name with a small function that sets its field. ParseLaunchOptions walks argv and
 * offers each argument first to ParseHostOption, which moves the shared index past whatever it
 * consumed, and then to the launcher's own flags. Checks that involve several options, and the
 * default game directory, wait until the walk is over. The text helpers make paths absolute while
 * options are being set and build the quoted form of the game arguments.
 */
#include "platform/CommandLine.h"

#include <cstddef>
#include <filesystem>
#include <system_error>

#include "foundation/AsciiCase.h"
#include "platform/GameDirectory.h"

namespace tdm::platform {

namespace {

// The usage text: every option the launcher takes, one line each, then the
// game directory's default, which ends with the fallback directory.
constexpr const char* kUsage =
    "Usage: Tidemoor [options] [-- <game arguments>]\n"
    "  --game-dir <dir>     the game directory: packs/, mod/, savegames/, tidemoor.ini, tidemoor.log\n"
    "  --settings           show the settings window before the game, even when tidemoor.ini turns it off\n"
    "  --no-settings        start without the settings window\n"
    "  --movie              play the intro movie, even when the settings turn it off\n"
    "  --max-fps <n>        at most n frames a second (0: no limit)\n"
    "  --hidden             a window that takes no focus and stays behind the others; message boxes only logged\n"
    "  --no-wait            start the game and return at once instead of waiting for it to end\n"
    "  --keep-saves         leave the original game's old saves in savegames/ unconverted\n"
    "  --no-entry           start up and check the start-up, then end without opening the window\n"
    "  --script <file>      run an automatic-test script in the game window\n"
    "  --headless <file>    play a .replay, .bot or .chaos file, or a test script, without a window\n"
    "  --help, -h           show this text\n"
    "  default game dir: this program's directory when it holds the game's Data, else its userdata/ directory\n"
    "  (a release archive), else ";

// The options without a value that the host parser sets.
struct FlagOption {
    // Compared with the whole argument, so "--movie=1" does not match "--movie".
    std::string_view name;
    void (*set)(CommandLineOptions&);
};
constexpr FlagOption kHostFlags[] = {
    {"--no-wait", [](CommandLineOptions& o) { o.wait = false; }},
    {"--hidden", [](CommandLineOptions& o) { o.hidden = true; }},
    {"--keep-saves", [](CommandLineOptions& o) { o.keep_saves = true; }},
    {"--movie", [](CommandLineOptions& o) { o.movie.assign(1, '1'); }},
};
// The launcher's own flags, tried when no host option matched.
constexpr FlagOption kLauncherFlags[] = {
    {"--standalone-host", [](CommandLineOptions& o) { o.standalone_host = true; }},
    {"--no-entry", [](CommandLineOptions& o) { o.entry = false; }},
    {"--settings", [](CommandLineOptions& o) { o.settings = true; }},
    {"--no-settings", [](CommandLineOptions& o) { o.no_settings = true; }},
    {"--help", [](CommandLineOptions& o) { o.help = true; }},
    {"-h", [](CommandLineOptions& o) { o.help = true; }},
};

// The options that take the next argument as their value.
struct ValueOption {
    std::string_view name;
    void (*set)(CommandLineOptions&, std::string_view value);
};
// A repeated option overwrites the earlier value, so the last one wins. The script and headless
// paths are made absolute here, so a later change of working directory cannot alter which file
// they mean, while the game directory stays as typed until AbsoluteGameDirectory. The frame limit
// is stored as text without a check that it is a number.
constexpr ValueOption kValueOptions[] = {
    {"--game-dir", [](CommandLineOptions& o, std::string_view v) { o.game_dir = v; }},
    {"--script", [](CommandLineOptions& o, std::string_view v) { o.script = AbsolutePathText(v); }},
    {"--headless", [](CommandLineOptions& o, std::string_view v) { o.headless = AbsolutePathText(v); }},
    {"--max-fps", [](CommandLineOptions& o, std::string_view v) { o.max_fps = v; }},
};

// Taking the table by array reference lets the compiler deduce N, so a new row needs no count
// changed elsewhere. The result points into the table itself, which lives as long as the program.
template <typename Option, std::size_t N>
const Option* FindOption(const Option (&table)[N], std::string_view argument) {
    for (const Option& option : table) {
        if (option.name == argument) {
            return &option;
        }
    }
    return nullptr;
}

}  // namespace

bool ParseHostOption(int argc, const char* const* argv, int& index, CommandLineOptions& options) {
    // The caller must pass an index below argc; it is not checked here.
    const std::string_view argument = argv[index];
    if (const FlagOption* flag = FindOption(kHostFlags, argument)) {
        flag->set(options);
        return true;
    }
    if (const ValueOption* option = FindOption(kValueOptions, argument)) {
        // With argc 2 and "--script" at index 1, 1 + 1 >= 2 holds, so there is no value to read.
        // ParseLaunchOptions then finds no launcher flag of that name either and prints the usage
        // text.
        if (index + 1 >= argc) {
            return false;
        }
        // The index stops on the value, not after it, because the caller's loop adds the final
        // step.
        option->set(options, argv[++index]);
        return true;
    }
    if (argument == "--") {
        // The leading blank lets game_args be appended directly to other text: the arguments a and
        // b c give the text  a "b c", while game_argv keeps both unquoted.
        for (++index; index < argc; ++index) {
            options.game_args += ' ';
            options.game_args += QuoteCommandLineArgument(argv[index]);
            options.game_argv.emplace_back(argv[index]);
        }
        // The loop ends with index at argc, one past the last argument consumed. Stepping back
        // keeps the rule that index names a consumed argument; when "--" itself comes last, that
        // is "--".
        index = argc - 1;
        return true;
    }
    return false;
}

bool ParseLaunchOptions(int argc, const char* const* argv, CommandLineOptions& options, std::FILE* err) {
    for (int index = 1; index < argc; ++index) {
        if (ParseHostOption(argc, argv, index, options)) {
            continue;
        }
        // A refused argument leaves index where it was, so this looks at the same argument again.
        // A help flag does not end the walk: "--help" followed by an unknown argument is still
        // refused.
        if (const FlagOption* flag = FindOption(kLauncherFlags, argv[index])) {
            flag->set(options);
            continue;
        }
        PrintUsage(err);
        return false;
    }
    // Tested after the loop, so the order of the two options does not matter.
    if (!options.script.empty() && !options.headless.empty()) {
        std::fputs(kScriptHeadlessExclusion, err);
        return false;
    }
    // This also covers a --game-dir given with an empty value.
    if (options.game_dir.empty()) {
        options.game_dir = DefaultGameDirectory();
    }
    return true;
}

void PrintUsage(std::FILE* stream) {
    std::fputs(kUsage, stream);
    std::fputs(kFallbackGameDirectory, stream);
    std::fputs("\n", stream);
}

std::vector<std::string_view> CommandLineOptionNames() {
    std::vector<std::string_view> names;
    for (const FlagOption& option : kHostFlags) {
        names.push_back(option.name);
    }
    for (const ValueOption& option : kValueOptions) {
        names.push_back(option.name);
    }
    for (const FlagOption& option : kLauncherFlags) {
        // The names are views of string literals, so they stay valid after the vector is returned.
        if (option.name != "--standalone-host") {
            names.push_back(option.name);
        }
    }
    return names;
}

std::string AbsolutePathText(std::string_view text) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(text), error);
    // This overload reports failure through the error code instead of throwing.
    if (error || absolute.empty()) {
        return std::string(text);
    }
    return absolute.string();
}

std::string QuoteCommandLineArgument(std::string_view text) {
    // An empty argument must go on to the quoted form, since without quotes it would vanish from
    // the command line.
    if (!text.empty() && text.find_first_of(" \t\"") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    // Backslashes are held back and counted until the next character shows whether they need
    // doubling. For a\"b the count is 1 when the quote arrives, so 2 * 1 + 1 = 3 backslashes are
    // written before it, giving a\\\"b inside the outer quotes.
    std::size_t backslashes = 0;
    for (const char c : text) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes only escape when a quote follows them.
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        quoted.push_back(c);
        backslashes = 0;
    }
    quoted.append(2 * backslashes, '\\');
    quoted.push_back('"');
    return quoted;
}

bool IsReplayBotOrChaosFile(std::string_view text) {
    for (const std::string_view suffix : {".replay", ".bot", ".chaos"}) {
        // The length test must come first: for a text shorter than the suffix the unsigned
        // subtraction would wrap round and substr would throw.
        if (text.size() >= suffix.size() &&
            foundation::EqualsIgnoringAsciiCase(text.substr(text.size() - suffix.size()), suffix)) {
            return true;
        }
    }
    return false;
}

}  // namespace tdm::platform
