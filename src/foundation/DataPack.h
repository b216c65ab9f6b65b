// Data packs: the active pack, its start-up check and pack-relative lookups
// through the mod overlay.
//
// Converted content lives in one pack directory, packs/<id>, chosen by the
// environment variable TDM_PACK (default "base"). The directory "mod" beside
// "packs" overlays every pack with the same inner layout: a regular file there
// under a pack-relative path wins over the pack's own file of that path.
//
// Nothing here keeps state or caches: every call reads the environment and the
// file system again, so a file dropped into the overlay while the game runs is
// seen by the next lookup. All functions may be called from any thread.
//
// Pack-relative paths often come from outside data (documents naming sheets,
// palettes, layout files). Such a path must be relative and free of "." and
// ".." components (either separator counts), so that it stays under the root;
// the lookups refuse anything else (see IsPackRelativePath).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::foundation {

// TDM_PACK when it is set and not empty, else "base". Not validated here.
std::string ActivePackId();

// "packs" joined with the id; none when the id is empty or holds a character
// other than a-z, 0-9, '_' and '-'.
std::optional<std::filesystem::path> PackDirectoryForId(std::string_view id);

// The relative pack directory of ActivePackId(); empty when that id is invalid.
std::filesystem::path ActivePackRoot();

// The start-up check of the active pack under `game_dir`. False with one line
// in `error` for an invalid id, or, only when TDM_PACK is set and not empty,
// when <game_dir>/packs/<id>/pack.json is not a regular file. `error` is left
// alone on success.
[[nodiscard]] bool ValidatePack(const std::filesystem::path& game_dir, std::string& error);

// The overlay directory of a pack root: two levels up, then "mod"
// (packs/base gives mod). A trailing separator of the root is ignored.
std::filesystem::path ModOverlayRoot(const std::filesystem::path& pack_root);

// Whether a path taken from outside data may be joined to a pack root:
// IsSafeRelativePath of its generic form (not empty, not absolute, no drive,
// no empty, "." or ".." component, '/' and '\' both separating).
bool IsPackRelativePath(const std::filesystem::path& relative);

// IsPackRelativePath with a message: false with "<path>: not a relative path
// inside the pack" in `error` (path in forward-slash form).
[[nodiscard]] bool CheckPackRelativePath(const std::filesystem::path& relative, std::string& error);

// The overlay copy of `relative` when it is a regular file, else the pack's
// own path (which need not exist; the caller's open reports that). A relative
// path refused by IsPackRelativePath gives an empty path, which no open
// accepts; readers of outside data call CheckPackRelativePath first for a
// clear message.
std::filesystem::path ResolvePackPath(const std::filesystem::path& pack_root, const std::filesystem::path& relative);

// ResolvePackPath with the directory's parent as the root and the directory's
// last component joined with `name` as the relative path, for documents that
// name files beside themselves. Meant for directories directly in a pack root.
std::filesystem::path ResolvePackPathBeside(const std::filesystem::path& directory, const std::filesystem::path& name);

// The stems of the regular files with exactly this extension (".json", case
// included) in `subdirectory` of the overlay and of the pack, unique and in
// ascending byte order. Unreadable directories are skipped; an unsafe
// subdirectory or nothing found gives an empty list.
std::vector<std::string> ListPackFileStems(const std::filesystem::path& pack_root,
                                           const std::filesystem::path& subdirectory, std::string_view extension);

}  // namespace tdm::foundation
