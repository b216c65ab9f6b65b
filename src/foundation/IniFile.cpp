/*
 * Reads and edits INI text by splitting it into line spans and working on byte offsets, so
 * whatever an edit does not touch keeps its exact bytes. Lookups go from IniSplitLines through the
 * header and key parsers to ValueOfRaw, which cleans up the value. Edits are collected against one
 * unchanged copy of the text and applied in a single pass. Readers and writers share the same
 * rule: the first section of a name counts, and in it the first line of a key. The path functions
 * load the file on each call; IniSectionIndex scans a section once for many lookups.
 */
#include "foundation/IniFile.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <system_error>

#include "foundation/AsciiCase.h"
#include "foundation/FileRead.h"
#include "foundation/FileReplace.h"
#include "foundation/IniFile_internal.h"
#include "foundation/NumberText.h"

namespace tdm::foundation {

namespace {

// Line breaks are not blanks here; LineContent has already left them out.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view LineContent(std::string_view text, const IniLineSpan& line) {
    return text.substr(line.start, line.content_end - line.start);
}

// A key line is any line that is not blank, a comment or a header; the
// insertion point for a new key lies after the run of such lines.
bool EndsKeyRun(std::string_view content) {
    // Looks only at the first character, so a line without "=" still belongs to the run, although
    // IniKeyEnd finds no key in it.
    const std::string_view trimmed = IniTrim(content);
    return trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[';
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

int DecimalDigit(char c) {
    return (c >= '0' && c <= '9') ? c - '0' : -1;
}

// Digits up to the first other character; the sum wraps like the 32-bit
// arithmetic the settings files were written for.
std::int32_t ParseIniInt(std::string_view value) {
    // The value must not be empty, since its first character is read unchecked; IniTextGetInt
    // returns the default before that can happen.
    std::size_t pos = 0;
    bool negative = false;
    if (value[0] == '-' || value[0] == '+') {
        negative = value[0] == '-';
        pos = 1;
    }
    std::uint32_t base = 10;
    // The prefix is looked for after the sign, so "-0x10" gives -16. A bare "0x" also switches to
    // base 16, finds no digit and gives 0.
    if (pos + 1 < value.size() && value[pos] == '0' && (value[pos + 1] == 'x' || value[pos + 1] == 'X')) {
        base = 16;
        pos += 2;
    }
    std::uint32_t number = 0;
    for (; pos < value.size(); ++pos) {
        const int digit = base == 16 ? HexDigitValue(value[pos]) : DecimalDigit(value[pos]);
        if (digit < 0) {
            break;
        }
        // "12ab" stops at the "a" and gives 12; text with no leading digit gives 0, not the
        // caller's default.
        number = number * base + static_cast<std::uint32_t>(digit);
    }
    // Negating while still unsigned avoids signed overflow: "-2147483648" reaches 2147483648 here
    // and comes out as the smallest 32-bit integer. Likewise "4294967295" comes out as -1.
    return static_cast<std::int32_t>(negative ? 0u - number : number);
}

// A key line's value from the bytes after its "=": trimmed, with one pair of
// matching quotes removed.
std::string ValueOfRaw(std::string_view raw) {
    std::string_view value = IniTrim(raw);
    // The size test keeps a lone quote character as a value of its own. Blanks inside the quotes
    // survive, because trimming happened before the quotes came off.
    if (value.size() > 1 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

// The value, or the default without its trailing blanks; cut to capacity - 1.
std::string ValueOrDefault(std::optional<std::string> value, std::string_view default_value, std::size_t capacity) {
    // A key that is present with nothing after its "=" gives an empty text, not the default;
    // IniTextGetInt treats that case the other way.
    std::string result = value ? std::move(*value) : std::string(TrimRight(default_value));
    // The cut applies to the default as well. Five bytes with a capacity of 5 become four, and a
    // capacity of 0 gives an empty text instead of wrapping below zero.
    if (result.size() >= capacity) {
        result.resize(capacity == 0 ? 0 : capacity - 1);
    }
    return result;
}

// The form in which two names compare equal exactly when IniSectionNameEquals says so.
std::string NameKey(std::string_view name) { return AsciiLowerText(IniTrim(name)); }

// A text change: `erase` bytes at `at` give way to `insert`.
struct TextEdit {
    // Offset in the text before any edit, so edits can be planned in any order without shifting
    // one another.
    std::size_t at = 0;
    std::size_t erase = 0;
    std::string insert;
};

}  // namespace

// Accepts CR, LF and CRLF, even mixed in one text. For "a\r\nb" the spans are {0, 1, 3} and {3, 4,
// 4}: start, end of the content without its break, start of the next line. A text that ends with a
// break gets no extra empty line.
std::vector<IniLineSpan> IniSplitLines(std::string_view text) {
    std::vector<IniLineSpan> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') {
            continue;
        }
        std::size_t next = i + 1;
        if (text[i] == '\r' && next < text.size() && text[next] == '\n') {
            ++next;
        }
        lines.push_back(IniLineSpan{start, i, next});
        start = next;
        // The loop's own increment then lands on the first character of the next line, so the LF
        // of a CRLF is not counted as a second break.
        i = next - 1;
    }
    if (start < text.size()) {
        lines.push_back(IniLineSpan{start, text.size(), text.size()});
    }
    return lines;
}

std::string_view IniTrim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    return TrimRight(text);
}

// Text after the "]" is ignored and a missing "]" is tolerated: "[ Video ] x" and "[Video" both
// give "Video". "[]" is a header with an empty name, which differs from no header at all.
std::optional<std::string_view> IniParseSectionHeader(std::string_view line) {
    const std::string_view trimmed = IniTrim(line);
    if (trimmed.empty() || trimmed.front() != '[') {
        return std::nullopt;
    }
    std::string_view name = trimmed.substr(1);
    const std::size_t close = name.find(']');
    if (close != std::string_view::npos) {
        name = name.substr(0, close);
    }
    return IniTrim(name);
}

// Returns the offset of the first "=" in the untrimmed line, so callers can add it to the line's
// start; later "=" signs belong to the value. It does not rule out headers: "[a=b]" would pass, so
// callers try IniParseSectionHeader first.
std::optional<std::size_t> IniKeyEnd(std::string_view line) {
    const std::string_view trimmed = IniTrim(line);
    if (trimmed.empty() || trimmed.front() == ';') {
        return std::nullopt;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    return equals;
}

// Must agree with NameKey: this comparison serves the line-by-line search, NameKey the hashed
// ones. If only one changed, a key could be found by one and missed by the other.
bool IniSectionNameEquals(std::string_view a, std::string_view b) {
    a = IniTrim(a);
    b = IniTrim(b);
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

// A result with header_line but no key_line means the section exists without the key; neither is
// set when the section is missing. Both are indexes into `lines`, which must come from the same
// text.
IniKeyLocation IniLocateKey(std::string_view text, const std::vector<IniLineSpan>& lines, std::string_view section,
                            std::string_view key) {
    IniKeyLocation location;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view content = LineContent(text, lines[i]);
        if (const std::optional<std::string_view> name = IniParseSectionHeader(content)) {
            // The first section of the name is the only one: its end ends the search.
            if (location.header_line) {
                break;
            }
            if (IniSectionNameEquals(*name, section)) {
                location.header_line = i;
            }
            continue;
        }
        if (!location.header_line) {
            continue;
        }
        const std::optional<std::size_t> key_end = IniKeyEnd(content);
        if (key_end && IniSectionNameEquals(content.substr(0, *key_end), key)) {
            location.key_line = i;
            break;
        }
    }
    return location;
}

std::optional<std::string> IniFindValue(std::string_view text, std::string_view section, std::string_view key) {
    const std::vector<IniLineSpan> lines = IniSplitLines(text);
    const IniKeyLocation location = IniLocateKey(text, lines, section, key);
    if (!location.key_line) {
        return std::nullopt;
    }
    const std::string_view content = LineContent(text, lines[*location.key_line]);
    // IniLocateKey sets key_line only on a line where IniKeyEnd found an "=", so the result can be
    // dereferenced here.
    return ValueOfRaw(content.substr(*IniKeyEnd(content) + 1));
}

std::string IniGetString(const std::filesystem::path& path, std::string_view section, std::string_view key,
                         std::string_view default_value, std::size_t capacity) {
    // A file that cannot be read arrives as an absent text and ends in the default, just like a
    // missing key.
    return IniTextGetString(ReadTextFile(path), section, key, default_value, capacity);
}

std::string IniTextGetString(const std::optional<std::string>& text, std::string_view section,
                             std::string_view key, std::string_view default_value, std::size_t capacity) {
    std::optional<std::string> value;
    if (text) {
        value = IniFindValue(*text, section, key);
    }
    return ValueOrDefault(std::move(value), default_value, capacity);
}

std::int32_t IniGetInt(const std::filesystem::path& path, std::string_view section, std::string_view key,
                       std::int32_t default_value) {
    return IniTextGetInt(ReadTextFile(path), section, key, default_value);
}

std::int32_t IniTextGetInt(const std::optional<std::string>& text, std::string_view section,
                           std::string_view key, std::int32_t default_value) {
    if (!text) {
        return default_value;
    }
    const std::optional<std::string> value = IniFindValue(*text, section, key);
    if (!value || value->empty()) {
        return default_value;
    }
    return ParseIniInt(*value);
}

std::string IniReplaceValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value) {
    const IniEntry entry{std::string(key), std::string(value)};
    return IniReplaceValues(text, section, std::span<const IniEntry>(&entry, 1));
}

std::string IniReplaceValues(std::string_view text, std::string_view section, std::span<const IniEntry> entries) {
    if (entries.empty()) {
        return std::string(text);
    }
    // Every line span and edit offset below refers to this copy, so it must not change once it has
    // been split.
    std::string base(text);
    // As IniReplaceValue: an unended last line is ended first.
    if (!base.empty() && base.back() != '\n' && base.back() != '\r') {
        base += "\r\n";
    }
    const std::vector<IniLineSpan> lines = IniSplitLines(base);

    // The first header of the section, the first line of each key in it, and
    // the end of the run of key lines after the header.
    std::optional<std::size_t> header;
    std::unordered_map<std::string, std::size_t> key_lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view content = LineContent(base, lines[i]);
        if (const std::optional<std::string_view> name = IniParseSectionHeader(content)) {
            if (header) {
                break;
            }
            if (IniSectionNameEquals(*name, section)) {
                header = i;
            }
            continue;
        }
        if (header) {
            if (const std::optional<std::size_t> key_end = IniKeyEnd(content)) {
                // try_emplace keeps the first line of a repeated key. That is the line
                // IniLocateKey finds, so a later read sees the new value; the repeats further down
                // stay as they are.
                key_lines.try_emplace(NameKey(content.substr(0, *key_end)), i);
            }
        }
    }

    // Each key once, at the place of its first entry, with its last value.
    struct Planned {
        // Points into the caller's entries and supplies the key's spelling, while `value` may come
        // from a later entry.
        const IniEntry* entry;
        std::string_view value;
    };
    std::vector<Planned> planned;
    std::unordered_map<std::string, std::size_t> planned_index;
    for (const IniEntry& entry : entries) {
        // Entries a=1, b=2, A=3 give two plans in the order a, b: the third finds the slot of the
        // first and only changes its value to 3, so the key is still spelled "a".
        const auto [at, added] = planned_index.try_emplace(NameKey(entry.key), planned.size());
        if (added) {
            planned.push_back(Planned{&entry, entry.value});
        } else {
            planned[at->second].value = entry.value;
        }
    }

    std::vector<TextEdit> edits;
    std::string new_lines;
    for (const Planned& plan : planned) {
        const auto found = key_lines.find(NameKey(plan.entry->key));
        if (found == key_lines.end()) {
            // Missing keys gather in one block in entry order, because they all go in at a single
            // place.
            new_lines.append(plan.entry->key).append("=").append(plan.value).append("\r\n");
            continue;
        }
        const IniLineSpan& line = lines[found->second];
        const std::string_view content = LineContent(base, line);
        // Only the bytes after the "=" are replaced, which leaves the key's spelling, trailing
        // blanks and line break alone. For "vol = 5 " starting at offset 10, the "=" is at 4, so
        // the value runs from 15 to 17; writing 7 erases " 5" and leaves "vol =7 ".
        const std::size_t value_start = line.start + *IniKeyEnd(content) + 1;
        const std::size_t value_end = std::max(value_start, line.start + TrimRight(content).size());
        edits.push_back(TextEdit{value_start, value_end - value_start, std::string(plan.value)});
    }
    if (!new_lines.empty()) {
        if (header) {
            // Starts right behind the header, which is where the keys go if no key line follows
            // it. With "[a]", "x=1", a blank line and "y=2", the loop stops at the blank line and
            // new keys land after "x=1".
            std::size_t insert_at = lines[*header].next;
            for (std::size_t i = *header + 1; i < lines.size(); ++i) {
                if (EndsKeyRun(LineContent(base, lines[i]))) {
                    break;
                }
                insert_at = lines[i].next;
            }
            edits.push_back(TextEdit{insert_at, 0, std::move(new_lines)});
        } else {
            // The text is empty or ends with a line break by now, so the new header starts a line
            // of its own.
            edits.push_back(TextEdit{base.size(), 0, "[" + std::string(section) + "]\r\n" + new_lines});
        }
    }

    // The edits never overlap: values end before their line's end, and the
    // new lines stand at a line start.
    std::sort(edits.begin(), edits.end(), [](const TextEdit& a, const TextEdit& b) { return a.at < b.at; });
    std::string result;
    result.reserve(base.size() + 64);
    // The first offset of the base text not yet carried over. Each edit copies the untouched bytes
    // up to its place, adds its insertion and skips what it erases, which needs the edits in
    // ascending order.
    std::size_t copied = 0;
    for (const TextEdit& edit : edits) {
        result.append(base, copied, edit.at - copied);
        result.append(edit.insert);
        copied = edit.at + edit.erase;
    }
    result.append(base, copied, std::string::npos);
    return result;
}

// Makes one pass with the rules of IniLocateKey, so lookups give what IniFindValue would give for
// the same text and section.
IniSectionIndex::IniSectionIndex(std::string_view text, std::string_view section) {
    bool inside = false;
    for (const IniLineSpan& line : IniSplitLines(text)) {
        const std::string_view content = LineContent(text, line);
        if (const std::optional<std::string_view> name = IniParseSectionHeader(content)) {
            // Any header after the chosen one ends the scan, even one that repeats the section's
            // name.
            if (inside) {
                break;
            }
            inside = IniSectionNameEquals(*name, section);
            continue;
        }
        if (inside) {
            if (const std::optional<std::size_t> key_end = IniKeyEnd(content)) {
                // The first line of a key wins. The value goes in raw, and FindValue does the
                // trimming and unquoting at each lookup.
                values_.try_emplace(NameKey(content.substr(0, *key_end)), content.substr(*key_end + 1));
            }
        }
    }
}

std::optional<std::string> IniSectionIndex::FindValue(std::string_view key) const {
    const auto found = values_.find(NameKey(key));
    if (found == values_.end()) {
        return std::nullopt;
    }
    return ValueOfRaw(found->second);
}

std::string IniSectionIndex::GetString(std::string_view key, std::string_view default_value,
                                       std::size_t capacity) const {
    return ValueOrDefault(FindValue(key), default_value, capacity);
}

bool IniSetString(const std::filesystem::path& path, std::string_view section, std::string_view key,
                  std::string_view value) {
    // A line break inside a name or value would split the key line and plant
    // lines of its own in the file.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) {
        return false;
    }
    std::string text;
    // A missing file counts as empty text, so the first setting creates the file with its section.
    // One that exists but cannot be read fails here, before anything is written.
    if (!ReadFileForReplace(path, {}, text)) {
        return false;
    }
    std::string error;
    // Uses the default durability, so a true result means the new content was synced before the
    // rename.
    return ReplaceFileContents(path, IniReplaceValue(text, section, key, value), error);
}

}  // namespace tdm::foundation
