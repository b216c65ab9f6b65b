// The small rules that the importer's commands share: the usage text, option
// pairs, job counts and the place of a CD import's scratch spool.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "convert/ToolCommand.h"
#include "foundation/JsonSchemaRegistry.h"

namespace tdm::convert {

// The program's whole help: 55 lines, each ended by a line feed.
std::string_view ImporterUsageText();

// Writes ImporterUsageText to `err` verbatim and returns 2, the exit code of a
// malformed command line.
int PrintImporterUsage(std::ostream& err);

// A job count: present only for 1 to 4 characters, all decimal digits, with a
// value of at least 1 (so "0004" is 4; "", "0", "+4", " 4", "4x" and "10000"
// are refused).
std::optional<int> ParseJobCount(std::string_view text);

// The platform's hardware thread count, at least 1.
int DefaultJobCount();

// Option values of one command line by option word; a repeated option keeps
// its last value.
using OptionValues = std::map<std::string, std::string, std::less<>>;

// Reads option pairs from position 3 (after the command word and its two
// positional words). False, with `values` unspecified, when the line is
// malformed: an option word not in `accepted` (compared case-sensitively), an
// option word in the last position without a value, a "--jobs" value that
// ParseJobCount refuses, or an empty "--language" or "--prefer-language"
// value. Touches no file.
[[nodiscard]] bool ReadOptionPairs(CommandWords words, std::span<const std::string_view> accepted,
                                   OptionValues& values);

// Fills the command's empty schema registry: from the directory of the
// "--schemas" option when `options` holds one (AddSchemaDirectory), else from
// the embedded schemas. False with the registry's message.
[[nodiscard]] bool BuildCommandRegistry(const OptionValues& options, json_schema::Registry& registry,
                                        std::string& error);

// The scratch directory of a CD import writing to `output`: a sibling of the
// output directory named after it with ".spool" appended (out/ and out both
// give <parent>/out.spool), the output made absolute against the current
// directory first. Empty optional when the path cannot be made absolute or
// names no directory (the root, or an empty path).
std::optional<std::filesystem::path> SpoolDirectoryFor(const std::filesystem::path& output);

}  // namespace tdm::convert
