/*
 * The game directory is chosen by probing the disk beside the program, and the forms of it that
 * the launcher and host need are derived from the options. DefaultGameDirectory feeds the
 * program's directory into DefaultGameDirectoryFor, which tries its candidates in order and
 * creates nothing. The host directory and the log path both build on AbsoluteGameDirectory, so
 * they agree on the location.
 */
#include "platform/GameDirectory.h"

#include <system_error>

#include "foundation/PlatformServices.h"
#include "platform/CommandLine.h"
#include "platform/ProgramPath.h"

#ifndef TDM_FALLBACK_GAME_DIR
#error "TDM_FALLBACK_GAME_DIR names the game directory used when none lies beside the program"
#endif

namespace tdm::platform {

const char* const kFallbackGameDirectory = TDM_FALLBACK_GAME_DIR;

namespace {

bool IsDirectory(const std::filesystem::path& path) {
    // With the error code, a missing or unreadable path counts as no directory instead of
    // throwing.
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

}  // namespace

std::string DefaultGameDirectory() {
    const std::filesystem::path directory = ProgramDirectory();
    return DefaultGameDirectoryFor(directory.empty() ? std::nullopt : std::optional(directory.string()));
}

std::string DefaultGameDirectoryFor(const std::optional<std::string>& base) {
    if (!base) {
        return kFallbackGameDirectory;
    }
    // The original game created its Data directory; its spelling may differ.
    const std::optional<std::filesystem::path> data = foundation::FindPathNoCase(*base, "Data");
    // The name search may hit a plain file called Data, which must not qualify the directory.
    if (data && IsDirectory(*data)) {
        return *base;
    }
    const std::filesystem::path userdata = std::filesystem::path(*base) / "userdata";
    if (IsDirectory(userdata)) {
        return userdata.string();
    }
    return kFallbackGameDirectory;
}

std::string AbsoluteGameDirectory(const CommandLineOptions& options) {
    std::string directory = AbsolutePathText(options.game_dir);
    // The empty test comes first because back() needs at least one character.
    if (directory.empty() || directory.back() != '/') {
        directory.push_back('/');
    }
    return directory;
}

std::string HostGameDirectory(const CommandLineOptions& options) {
    std::string directory = AbsoluteGameDirectory(options);
    // "/games/tide//" becomes "/games/tide"; the size test stops the loop before it would empty
    // "/".
    while (directory.size() > 1 && directory.back() == '/') {
        directory.pop_back();
    }
    return directory;
}

std::filesystem::path HostLogPath(const CommandLineOptions& options) {
    // Plain joining works because the directory ends with '/'.
    return AbsoluteGameDirectory(options) + "tidemoor.log";
}

}  // namespace tdm::platform
