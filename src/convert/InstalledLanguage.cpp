/*
 * Finds which of the six text tables in kTextTableFiles an import should use. ImportTextLanguage
 * drives the choice: ReadInstalledLanguage gets a code from the settings file, and
 * InstalledTextLanguage confirms that the matching table resolves under Data/. TextTableLanguage
 * stands apart and turns a typed word into a code. Failure has no message here: an empty string
 * means no language was found, and callers must test for it.
 */
#include "convert/InstalledLanguage.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "foundation/AsciiCase.h"

namespace tdm::convert {

namespace {

// The original settings file is a few hundred bytes.
constexpr std::uint64_t kSettingsLimit = 1024 * 1024;

constexpr std::string_view kTablePrefix = "text_";
constexpr std::string_view kTableSuffix = ".lde";

}  // namespace

std::string TextTableLanguage(std::string_view word) {
    if (word.size() < 3) {
        return {};
    }
    for (const TextTableFile& row : kTextTableFiles) {
        // The cuts are unconditional, so each row must start with "text_" and end in ".lde".
        // "text_polish.lde" becomes "polish", which the word "POL" matches, giving "pl".
        std::string_view language = row.file_name;
        language.remove_prefix(kTablePrefix.size());
        language.remove_suffix(kTableSuffix.size());
        if (word.size() <= language.size() &&
            foundation::EqualsIgnoringAsciiCase(language.substr(0, word.size()), word)) {
            return std::string(row.code);
        }
    }
    return {};
}

std::string ReadInstalledLanguage(const ByteSource& source) {
    std::string ignored;
    std::vector<std::uint8_t> bytes;
    if (!source.ReadFile("Lidoria.ini", kSettingsLimit, bytes, ignored)) {
        return {};
    }
    std::string_view rest(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    bool in_section = false;
    while (!rest.empty()) {
        const std::size_t feed = rest.find('\n');
        std::string_view line = rest.substr(0, feed);
        // A last line without LF is still parsed: find gives npos, substr takes the whole
        // remainder, and the emptied rest ends the loop.
        rest = feed == std::string_view::npos ? std::string_view() : rest.substr(feed + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.starts_with('[')) {
            // Any other line starting with '[' closes the section, even "[Language] " with a
            // trailing space.
            in_section = line == "[Language]";
            continue;
        }
        constexpr std::string_view kKey = "Language=";
        if (!in_section || !line.starts_with(kKey)) {
            continue;
        }
        // The first such line decides, whatever it holds.
        const std::string_view value = line.substr(kKey.size());
        std::int32_t index = -1;
        const char* end = value.data() + value.size();
        const auto [stop, ec] = std::from_chars(value.data(), end, index);
        // from_chars stops quietly at the first character it can't use, so stop must equal end:
        // "3" selects "de", while "3x" and "3 " are refused. The range check comes before the
        // value indexes the table.
        if (value.empty() || ec != std::errc() || stop != end || index < 0 ||
            index >= static_cast<std::int32_t>(kTextTableFiles.size())) {
            return {};
        }
        return std::string(kTextTableFiles[static_cast<std::size_t>(index)].code);
    }
    return {};
}

bool InstalledTextLanguage(const ByteSource& source, std::string_view code) {
    for (const TextTableFile& row : kTextTableFiles) {
        if (row.code == code) {
            return ResolveInstallPath(source, "Data/" + std::string(row.file_name)).has_value();
        }
    }
    return false;
}

std::string ImportTextLanguage(const ByteSource& source, std::string_view preferred) {
    const std::string installed = ReadInstalledLanguage(source);
    // The settings may name a language whose table is gone, so the code counts only once its file
    // resolves.
    if (!installed.empty() && InstalledTextLanguage(source, installed)) {
        return installed;
    }
    if (InstalledTextLanguage(source, preferred)) {
        return std::string(preferred);
    }
    for (const TextTableFile& row : kTextTableFiles) {
        if (InstalledTextLanguage(source, row.code)) {
            return std::string(row.code);
        }
    }
    return {};
}

}  // namespace tdm::convert
