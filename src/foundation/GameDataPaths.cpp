/*
 * Builds the path texts of the intro movie and the music tracks, and checks that a file opens. The
 * movie and music lookups both go through ResolvePackPath, and MusicFilePathWithSuffix appends the
 * file name to whatever directory MusicFilePath settles on. RequireGameFile turns a failed
 * CheckGameFileOpens into a fatal error.
 */
#include "foundation/GameDataPaths.h"

#include <cstdio>
#include <memory>

#include "foundation/DataPack.h"
#include "foundation/Fatal.h"
#include "foundation/LaunchOptions.h"
#include "foundation/PlatformServices.h"

namespace tdm::foundation {

std::string IntroMoviePath(const std::filesystem::path& pack_root) {
    return ResolvePackPath(pack_root, "video/intro.mpg").string();
}

std::string MusicFilePath(const std::filesystem::path& pack_root, std::string_view directory,
                          std::string_view file_name) {
    if (directory != kBuiltInMusicDirectory) {
        return std::string(directory);
    }
    const std::string relative = "music/" + std::string(file_name);
    if (!IsPackRelativePath(relative)) {
        return std::string(directory);
    }
    // Resolves the file rather than the directory, since overlay and pack may each hold some of
    // the tracks; two tracks can get different directories.
    const std::filesystem::path resolved = ResolvePackPath(pack_root, relative);
    return resolved.parent_path().string() + "/";
}

std::string MusicFilePathWithSuffix(const std::filesystem::path& pack_root, std::string_view directory,
                                    std::string_view file_name) {
    return MusicFilePath(pack_root, directory, file_name) + std::string(file_name);
}

bool CheckGameFileOpens(std::string_view path, std::string& error) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenFile(path, "rb"), &std::fclose);
    if (!file) {
        error = std::string(path) + ": cannot open (Import the game data again)";
        return false;
    }
    return true;
}

void RequireGameFile(std::string_view path) {
    if (GetLaunchOptions().Headless) {
        return;
    }
    std::string error;
    if (!CheckGameFileOpens(path, error)) {
        // The text is passed through "%s" because the path in it may contain percent signs.
        FatalError("%s", error.c_str());
    }
}

}  // namespace tdm::foundation
