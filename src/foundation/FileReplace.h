// Replacing a user's file whole or not at all.
//
// Saves, settings files, pack.json, progress.json and INI files are written to
// a temporary file in the same folder, flushed, and renamed over the old one; a
// failed write is reported and leaves the old file whole. Test output (frame
// shots, dumps) needs the same whole-or-nothing replace but not the disk sync.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tdm::foundation {

// Whether a replaced file must reach the disk before the call returns.
enum class Durability {
    // The new content and the rename are synced: a crash right after the call
    // still finds the new file. For the user's files.
    kSynced,
    // The same atomic rename, without the syncs: other readers see the old file
    // or the new one, never a part; a power cut may lose the newest content.
    kUnsynced,
};

// Writes `bytes` as the new content of `path` (created when missing). On
// failure returns false with a one-line reason in `error`; the old file, if any,
// is unchanged and no temporary file is left behind.
[[nodiscard]] bool ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes,
                                       std::string& error, Durability durability = Durability::kSynced);

// The current content of a file about to be replaced: its bytes, or
// `missing_text` when nothing is at the path (a link, even a dangling one,
// counts as something). False when something is there that cannot be read:
// rewriting it from nothing would throw away everything it holds.
[[nodiscard]] bool ReadFileForReplace(const std::filesystem::path& path, std::string_view missing_text,
                                      std::string& text);

}  // namespace tdm::foundation
