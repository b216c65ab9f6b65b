// The game directory: where the original game's data, the data packs, the
// settings file, the log and the save games lie.
//
// The launcher takes it from --game-dir or finds a default beside the program;
// the host gets it on its command line and works with it as an absolute path
// that ends with one '/', the form the start-up joins file names to.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tdm::platform {

struct CommandLineOptions;

// The game directory used when the program finds none beside itself, fixed
// when the program is built (the build option TDM_FALLBACK_GAME_DIR).
extern const char* const kFallbackGameDirectory;

// The default game directory: DefaultGameDirectoryFor the program's own
// directory.
std::string DefaultGameDirectory();

// The default game directory for a program in `base` (a directory text that
// ends with a separator; none when it is unknown): `base` as it is when it
// holds the original game's Data directory (its name in any case), else
// base/userdata (the layout of a release archive, without a trailing
// separator) when that directory exists, else kFallbackGameDirectory.
std::string DefaultGameDirectoryFor(const std::optional<std::string>& base);

// options.game_dir made absolute against the current directory (unchanged
// when that fails) and ended with one '/' unless its last component is
// already empty. Forward slashes stay; no component is resolved.
std::string AbsoluteGameDirectory(const CommandLineOptions& options);

// AbsoluteGameDirectory without its trailing separators ("/" stays): the
// host's working directory and the --game-dir the launcher hands it.
std::string HostGameDirectory(const CommandLineOptions& options);

// AbsoluteGameDirectory followed by "tidemoor.log".
std::filesystem::path HostLogPath(const CommandLineOptions& options);

}  // namespace tdm::platform
