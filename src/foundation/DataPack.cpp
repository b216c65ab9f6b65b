/*
 * Turns the pack id from the environment into a directory and resolves content files below a pack
 * root, where a regular file in the "mod" tree takes the place of the pack's own. ValidatePack and
 * ActivePackRoot both derive the directory from ActivePackId. The resolvers take the root as an
 * argument and refuse an unsuitable relative path before they touch the file system. Nothing is
 * cached, so the environment and the files are consulted anew on each call.
 */
#include "foundation/DataPack.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "foundation/PlatformServices.h"
#include "foundation/SafeRelativePath.h"

namespace tdm::foundation {

namespace {

constexpr const char* kPackEnvironmentVariable = "TDM_PACK";
constexpr const char* kDefaultPackId = "base";

// Neither a dot nor a separator is accepted, so an id is a single path component and can't be
// "..".
bool IsPackIdCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Any failure to read the status (missing, no access, dangling link) counts as
// "no regular file".
bool IsRegularFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// A path with a trailing separator has an empty last component; its parent
// path is the same path without that separator.
std::filesystem::path WithoutTrailingSeparator(const std::filesystem::path& path) {
    // The last condition spares a bare root such as "/", which has no shorter form.
    if (!path.empty() && !path.has_filename() && path.has_relative_path()) {
        return path.parent_path();
    }
    return path;
}

std::string ForwardSlashText(const std::filesystem::path& path) {
    std::string text = path.generic_string();
    // Where a backslash is an ordinary name character, generic_string keeps it. The result serves
    // messages only and may not name the same file.
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

// Lists one directory into `stems`. A listing that cannot be opened adds
// nothing; a listing that fails part-way keeps what it found so far.
void CollectStems(const std::filesystem::path& directory, const std::filesystem::path& extension,
                  std::set<std::string>& stems) {
    std::error_code ec;
    std::filesystem::directory_iterator it(directory, ec);
    if (ec) {
        return;
    }
    const std::filesystem::directory_iterator end;
    while (it != end) {
        const std::filesystem::path name = it->path().filename();
        // The extension is compared exactly, with its dot and in its case: for ".json", "a.b.json"
        // gives the stem "a.b".
        if (name.extension() == extension && IsRegularFile(it->path())) {
            stems.insert(name.stem().string());
        }
        it.increment(ec);
        if (ec) {
            return;
        }
    }
}

}  // namespace

std::string ActivePackId() {
    std::optional<std::string> value = GetEnvUtf8(kPackEnvironmentVariable);
    if (value && !value->empty()) {
        return *value;
    }
    return kDefaultPackId;
}

std::optional<std::filesystem::path> PackDirectoryForId(std::string_view id) {
    if (id.empty() || !std::all_of(id.begin(), id.end(), IsPackIdCharacter)) {
        return std::nullopt;
    }
    return std::filesystem::path("packs") / std::filesystem::path(std::string(id));
}

std::filesystem::path ActivePackRoot() {
    // An invalid id gives an empty path, not the default pack; ValidatePack words the reason.
    return PackDirectoryForId(ActivePackId()).value_or(std::filesystem::path());
}

bool ValidatePack(const std::filesystem::path& game_dir, std::string& error) {
    const std::string id = ActivePackId();
    const std::optional<std::filesystem::path> pack_dir = PackDirectoryForId(id);
    if (!pack_dir) {
        error = "TDM_PACK \"" + id + "\" is not a pack id (lowercase letters, digits, _ and -)";
        return false;
    }
    // The default pack is not looked for here: a missing packs/base shows up
    // at the first content reader that cannot open its document.
    const std::optional<std::string> configured = GetEnvUtf8(kPackEnvironmentVariable);
    // The id alone can't tell an explicitly set "base", which is checked, from the fallback, which
    // is not. An empty variable counts as unset, as in ActivePackId.
    if (configured && !configured->empty()) {
        const std::filesystem::path root = game_dir / *pack_dir;
        if (!IsRegularFile(root / "pack.json")) {
            error = "no pack.json in " + ForwardSlashText(root);
            return false;
        }
    }
    return true;
}

std::filesystem::path ModOverlayRoot(const std::filesystem::path& pack_root) {
    // "game/packs/base/" is trimmed to "game/packs/base" and gives "game/mod". Untrimmed, the
    // first parent_path would only drop the separator and the result would be "game/packs/mod".
    return WithoutTrailingSeparator(pack_root).parent_path().parent_path() / "mod";
}

bool IsPackRelativePath(const std::filesystem::path& relative) {
    // Joining an absolute path with "/" discards the left side, so a rooted path would replace the
    // pack root instead of extending it.
    return !relative.has_root_path() && IsSafeRelativePath(relative.generic_string());
}

bool CheckPackRelativePath(const std::filesystem::path& relative, std::string& error) {
    if (IsPackRelativePath(relative)) {
        return true;
    }
    error = ForwardSlashText(relative) + ": not a relative path inside the pack";
    return false;
}

std::filesystem::path ResolvePackPath(const std::filesystem::path& pack_root, const std::filesystem::path& relative) {
    if (!IsPackRelativePath(relative)) {
        return {};
    }
    std::filesystem::path overlay = ModOverlayRoot(pack_root) / relative;
    // Only a regular file overrides; a directory of that name in the overlay does not. The pack's
    // own path is returned unchecked, so a missing file shows when it is opened.
    if (IsRegularFile(overlay)) {
        return overlay;
    }
    return pack_root / relative;
}

std::filesystem::path ResolvePackPathBeside(const std::filesystem::path& directory, const std::filesystem::path& name) {
    const std::filesystem::path trimmed = WithoutTrailingSeparator(directory);
    // For "packs/base/maps" and "a.json" the root is "packs/base" and the relative path
    // "maps/a.json". The directory must therefore lie directly below the pack root.
    return ResolvePackPath(trimmed.parent_path(), trimmed.filename() / name);
}

std::vector<std::string> ListPackFileStems(const std::filesystem::path& pack_root,
                                           const std::filesystem::path& subdirectory, std::string_view extension) {
    if (!IsPackRelativePath(subdirectory)) {
        return {};
    }
    const std::filesystem::path wanted = PathFromString(extension);
    // The set merges a stem found in both trees into one and returns the names sorted, whatever
    // order the directories list them in.
    std::set<std::string> stems;
    CollectStems(ModOverlayRoot(pack_root) / subdirectory, wanted, stems);
    CollectStems(pack_root / subdirectory, wanted, stems);
    return {stems.begin(), stems.end()};
}

}  // namespace tdm::foundation
