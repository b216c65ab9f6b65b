// INI-style files: tidemoor.ini and the original game's Lidoria.ini.
//
// Files are raw bytes (no newline translation, no encoding conversion). Keys
// are read one at a time (or from a section index read once), and a write
// replaces or inserts key lines: every other byte of the file (comments,
// blank lines, unknown keys, the existing line ends) stays as it was. The
// path functions read the file anew on every call; the text functions answer
// from a text read once.
//
// Syntax: a section header is a line whose trimmed text begins with "["; a
// comment begins with ";" ("#" is not a comment); a key line is any other
// non-blank line with "=". Section and key names compare ASCII
// case-insensitively, after trimming blanks (space, tab). Lines before the
// first header belong to no section and are never found. Only the first header
// of a name is used, and of several lines with one key the first wins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tdm::foundation {

// One line of a text: [start, content_end) is its content, `next` the start of
// the following line. Lines end at CR LF, LF or a lone CR.
struct IniLineSpan {
    std::size_t start = 0;
    std::size_t content_end = 0;
    std::size_t next = 0;
};

// The trimmed value of the key, with one pair of matching quotes removed.
std::optional<std::string> IniFindValue(std::string_view text, std::string_view section, std::string_view key);

// The value as text, or the default without its trailing blanks; cut to
// capacity - 1 characters.
std::string IniGetString(const std::filesystem::path& path, std::string_view section, std::string_view key,
                         std::string_view default_value, std::size_t capacity);
std::string IniTextGetString(const std::optional<std::string>& text, std::string_view section,
                             std::string_view key, std::string_view default_value, std::size_t capacity);

// The value as a signed 32-bit number (decimal, or hexadecimal after "0x"; an
// optional sign; digits up to the first other character, wrapping). The default
// when the key is absent or empty; 0 when the value has no digits.
std::int32_t IniGetInt(const std::filesystem::path& path, std::string_view section, std::string_view key,
                       std::int32_t default_value);
std::int32_t IniTextGetInt(const std::optional<std::string>& text, std::string_view section,
                           std::string_view key, std::int32_t default_value);

// The text with the key set to the value: the key's line edited in place, or a
// new line inserted at the end of the section's run of key lines, or a new
// section appended.
std::string IniReplaceValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value);

// One key and its value for IniReplaceValues.
struct IniEntry {
    std::string key;
    std::string value;
};

// The text as IniReplaceValue would leave it after setting every entry in
// turn, in one pass over the text: a file with many keys costs time in
// proportion to its length, not to the length times the number of keys.
std::string IniReplaceValues(std::string_view text, std::string_view section, std::span<const IniEntry> entries);

// The key lines of the first section of a name, read once: every answer is
// the one the text functions would give for that section, each in constant
// time. The index borrows the text, which must outlive it and stay unchanged.
class IniSectionIndex {
public:
    IniSectionIndex(std::string_view text, std::string_view section);

    // As IniFindValue(text, section, key).
    std::optional<std::string> FindValue(std::string_view key) const;
    // As IniTextGetString(text, section, key, default_value, capacity).
    std::string GetString(std::string_view key, std::string_view default_value, std::size_t capacity) const;

private:
    // The lower-case trimmed key -> the line's bytes after its first "=" (the first line of a key wins).
    std::unordered_map<std::string, std::string_view> values_;
};

// Sets the key in the file (a missing file counts as empty). The file is
// replaced through a temporary file and a rename in the same folder, so a
// failed write leaves the old file whole. Returns whether the file was written.
[[nodiscard]] bool IniSetString(const std::filesystem::path& path, std::string_view section, std::string_view key,
                                std::string_view value);

}  // namespace tdm::foundation
