// Replacing a user's file whole or not at all.
//
// Saves, settings files, pack.json, progress.json and INI files are written to
// a temporary file in the same folder, flushed, and renamed over the old one; a
// failed write is reported and leaves the old file whole.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tdm::foundation {

// Writes `bytes` as the new content of `path` (created when missing). On
// failure returns false with a one-line reason in `error`; the old file, if any,
// is unchanged and no temporary file is left behind.
[[nodiscard]] bool ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes,
                                       std::string& error);

// The current content of a file about to be replaced: its bytes, or
// `missing_text` when nothing is at the path (a link, even a dangling one,
// counts as something). False when something is there that cannot be read:
// rewriting it from nothing would throw away everything it holds.
[[nodiscard]] bool ReadFileForReplace(const std::filesystem::path& path, std::string_view missing_text,
                                      std::string& text);

}  // namespace tdm::foundation
