// The operating system's environment, clock, directories and files behind
// narrow-text interfaces.
//
// Narrow path texts are the file system's own bytes (UTF-8 on our systems). A
// backslash in a path text is a separator, because stored paths and the game's
// own path texts use it.
//
// Files of an original installation, and the files in the game directory that
// the original game created (Lidoria.ini, the save folder, data/...), are found
// case-insensitively through FindPathNoCase and ListDirectorySorted; nothing
// else in the code base matches file names without regard to case.
//
// None of these functions throws for a missing file or directory: failure is an
// empty or absent result, or no effect.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::foundation {

// One entry of a directory listing: the file name without directory.
struct DirEntry {
    std::string name;
    bool is_directory = false;
};

// Absent when the variable is not set, else its value (possibly empty).
std::optional<std::string> GetEnvUtf8(const char* name);

// Whole milliseconds of the monotonic clock.
std::int64_t SteadyMillis();

// The directory's entries other than "." and "..", sorted with
// CompareNamesNoCase; an empty text means the current directory. A directory
// that cannot be opened gives an empty list.
std::vector<DirEntry> ListDirectorySorted(std::string_view directory);

// The same listing of a directory path for callers that must tell an empty
// directory from a failure: none when the directory cannot be opened or when
// stepping through it fails part-way.
std::optional<std::vector<DirEntry>> ListDirectoryChecked(const std::filesystem::path& directory);

// Less-than on names: bytes compared as unsigned after mapping a-z to A-Z; a
// prefix sorts first (so "_" comes after every letter).
bool CompareNamesNoCase(std::string_view a, std::string_view b);

// Whether the name starts with the prefix and ends with the suffix, ASCII
// letters compared without regard to case; false when the name is shorter than
// both together.
bool MatchesPrefixSuffixNoCase(std::string_view name, std::string_view prefix, std::string_view suffix);

// The C library's open of a path text; null when it fails. The caller closes it.
// A read-only open ("r" or "rb") never waits and reads only a regular file: a
// FIFO, a socket, a device or a directory gives null at once.
std::FILE* OpenFile(std::string_view path, const char* mode);

// A copy of the path text, as it is handed to the C library.
std::string CopyPathString(std::string_view path);

// Filesystem paths from narrow path texts (backslashes become separators).
std::filesystem::path PathFromString(std::string_view text);
std::filesystem::path PathFromNarrow(const char* text);

// The current directory as a path text; empty when it cannot be read.
std::string CurrentDirectoryString();

// Creates the directory (one level) when nothing exists at the path; a failed
// creation, or anything already there, leaves things as they are.
void EnsureDirectory(std::string_view path);

// Finds `relative` (components separated by '/' or '\') under `root`, matching
// each component exactly first and otherwise without regard to ASCII case (the
// first match in ListDirectorySorted order). Absent when something is missing,
// or when `relative` is absolute, empty, or has a "." or ".." component.
std::optional<std::filesystem::path> FindPathNoCase(const std::filesystem::path& root,
                                                    std::string_view relative);

}  // namespace tdm::foundation
