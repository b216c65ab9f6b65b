// The game directory below which the media and music commands resolve the
// path words of a script, and the one check every such word passes first.
//
// The script runner sets the directory before it offers a command to the
// media families; until then it is the current directory. Main thread only.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tdm::test {

void SetMediaGameDirectory(const std::filesystem::path& directory);
[[nodiscard]] const std::filesystem::path& MediaGameDirectory();

// True for a relative path without "." or ".." parts, an absolute part or a
// drive (foundation::IsSafeRelativePath). Otherwise logs
// "autotest: FAILED <command> unsafe path <word>" and returns false.
[[nodiscard]] bool RequireSafeMediaPath(std::string_view command, const std::string& word);

// RequireSafeMediaPath for a folder word, which may end in one separator
// ("music\\", "packs/base/music/").
[[nodiscard]] bool RequireSafeMediaFolder(std::string_view command, const std::string& word);

// The word below the game directory, backslashes read as separators.
[[nodiscard]] std::filesystem::path MediaPath(std::string_view word);

}  // namespace tdm::test
