#include "foundation/IniFile.h"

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
    std::size_t pos = 0;
    bool negative = false;
    if (value[0] == '-' || value[0] == '+') {
        negative = value[0] == '-';
        pos = 1;
    }
    std::uint32_t base = 10;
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
        number = number * base + static_cast<std::uint32_t>(digit);
    }
    return static_cast<std::int32_t>(negative ? 0u - number : number);
}

// The file's old content for an update. Only a file that is not there counts
// as empty: one that exists but cannot be read must not be overwritten with a
// text that lacks everything it held.
}  // namespace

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
    std::string_view value = IniTrim(content.substr(*IniKeyEnd(content) + 1));
    if (value.size() > 1 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

std::string IniGetString(const std::filesystem::path& path, std::string_view section, std::string_view key,
                         std::string_view default_value, std::size_t capacity) {
    return IniTextGetString(ReadTextFile(path), section, key, default_value, capacity);
}

std::string IniTextGetString(const std::optional<std::string>& text, std::string_view section,
                             std::string_view key, std::string_view default_value, std::size_t capacity) {
    std::optional<std::string> value;
    if (text) {
        value = IniFindValue(*text, section, key);
    }
    std::string result = value ? std::move(*value) : std::string(TrimRight(default_value));
    if (result.size() >= capacity) {
        result.resize(capacity == 0 ? 0 : capacity - 1);
    }
    return result;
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
    std::string result(text);
    // A last line without a line break is ended first, so that an inserted line
    // starts on a line of its own. A lone CR already ends a line: adding CR LF
    // after it would put a blank line into the file.
    if (!result.empty() && result.back() != '\n' && result.back() != '\r') {
        result += "\r\n";
    }
    const std::vector<IniLineSpan> lines = IniSplitLines(result);
    const IniKeyLocation location = IniLocateKey(result, lines, section, key);

    if (location.key_line) {
        const IniLineSpan& line = lines[*location.key_line];
        const std::string_view content = LineContent(result, line);
        const std::size_t value_start = line.start + *IniKeyEnd(content) + 1;
        std::size_t value_end = line.start + TrimRight(content).size();
        if (value_end < value_start) {
            value_end = value_start;
        }
        result.replace(value_start, value_end - value_start, value);
        return result;
    }

    std::string new_line;
    new_line.reserve(key.size() + value.size() + 3);
    new_line.append(key).append("=").append(value).append("\r\n");

    if (location.header_line) {
        std::size_t insert_at = lines[*location.header_line].next;
        for (std::size_t i = *location.header_line + 1; i < lines.size(); ++i) {
            if (EndsKeyRun(LineContent(result, lines[i]))) {
                break;
            }
            insert_at = lines[i].next;
        }
        result.insert(insert_at, new_line);
        return result;
    }

    result.append("[").append(section).append("]\r\n").append(new_line);
    return result;
}

bool IniSetString(const std::filesystem::path& path, std::string_view section, std::string_view key,
                  std::string_view value) {
    // A line break inside a name or value would split the key line and plant
    // lines of its own in the file.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) {
        return false;
    }
    std::string text;
    if (!ReadFileForReplace(path, {}, text)) {
        return false;
    }
    std::string error;
    return ReplaceFileContents(path, IniReplaceValue(text, section, key, value), error);
}

}  // namespace tdm::foundation
