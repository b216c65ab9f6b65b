// Test scripts and script lists.
//
// A script is text, one command per line (LF or CR LF): words separated by
// blanks, tabs, vertical tabs, form feeds or carriage returns; the first word
// is the command, the rest its arguments; an empty line or one whose first
// word begins with "#" is a comment. A leading UTF-8 byte-order mark is
// skipped. "click", "click-client" and "gui-click" expand into five commands
// each (move, wait 50 3, down, wait 100 6, up). A click without its two
// coordinates is kept as one "click" command, which the dispatcher rejects
// with its line.
//
// A headless run refuses the commands that need the hidden game (input,
// frames, renderer state, GUI, audio, window): each one adds a refusal text
// "`name` (line N)" and the whole command list is emptied.
//
// A script list (".list") names one script per line, relative to the list's
// folder; blanks, tabs and carriage returns at the end of a line are dropped,
// empty lines and lines whose first non-blank byte is "#" are comments.
// Every entry must be a safe relative path (foundation/SafeRelativePath.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "harness/runner/ScriptCommand.h"

namespace tdm::test {

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::vector<std::string> refused;
};

// Parses script text into `out` (appends); `headless` applies the refusals.
void ParseScriptText(std::string_view text, bool headless, ParsedScript& out);

// Whether a headless run refuses the command (by name, or by its first argument).
[[nodiscard]] bool HeadlessRefuses(std::string_view name, const std::vector<std::string>& args);

// Reads and parses the file, then logs "autotest: %zu commands from %s".
// False (after "autotest: cannot open script %s") when it cannot be read.
[[nodiscard]] bool ParseScriptFile(const std::filesystem::path& path, bool headless, ParsedScript& out);

// Reads a list's entries (joined to the list's folder) into `scripts`. False
// with one logged line when the list cannot be read, an entry is not a safe
// relative path (naming list and line), or no script is named.
[[nodiscard]] bool ReadScriptList(const std::filesystem::path& list, std::vector<std::filesystem::path>& scripts);

// The path's UTF-8 text, as every message that names a file writes it.
[[nodiscard]] std::string PathToUtf8(const std::filesystem::path& path);

}  // namespace tdm::test
