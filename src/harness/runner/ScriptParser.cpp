// Test scripts and script lists.
#include "harness/runner/ScriptParser.h"

#include <array>
#include <fstream>
#include <iterator>
#include <sstream>

#include "foundation/Log.h"
#include "foundation/SafeRelativePath.h"

namespace tdm::test {

namespace {

// Matched against the whole command name, so "shot" does not catch "expect-shot", which has its
// own entry.
constexpr std::array<std::string_view, 22> kRefusedNames{
    "move",           "down",          "up",           "click",
    "move-client",    "click-client",  "relative-motion", "input-focus",
    "close-window",   "fatal-error",   "show-error-exit", "shot",
    "expect-shot",    "res",           "object-select", "cursor-contract",
    "keyboard-contract", "input-object-contract", "graphics-modules", "mp3-scan",
    "id3-read",       "sound-bank-contract"};

// Each entry refuses every name that begins with it, so "gui-" covers "gui-click" and "gui-move".
// The array size must equal the number of entries: a leftover empty view is a prefix of every name
// and would refuse every command.
constexpr std::array<std::string_view, 9> kRefusedPrefixes{"gui-",     "sdl-",    "music-",   "sample-", "samples-",
                                                           "spatial-", "window-", "display-", "posted-"};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The newline is missing because callers cut the text at newlines first. The carriage return
// counts as a break so that CR LF scripts leave no stray byte on the last word.
bool IsWordBreak(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsWordBreak(line[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && !IsWordBreak(line[i])) {
            ++i;
        }
        // Trailing breaks end the scan with an empty word, which is dropped, so a blank line gives
        // an empty vector.
        if (i > start) {
            words.emplace_back(line.substr(start, i - start));
        }
    }
    return words;
}

bool NameRefused(std::string_view name) {
    for (std::string_view refused : kRefusedNames) {
        if (name == refused) {
            return true;
        }
    }
    for (std::string_view prefix : kRefusedPrefixes) {
        if (name.starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

// Looks at the first argument alone, whatever the command is called: "map-blocks" must match
// whole, while "map-hash" also matches any longer word that starts with it.
bool ArgumentRefused(const std::vector<std::string>& args) {
    return !args.empty() && (args[0] == "map-blocks" || args[0].starts_with("map-hash"));
}

void AddPress(std::vector<ScriptCommand>& out, ScriptCommand first, const char* button, std::uint32_t line) {
    out.push_back(std::move(first));
    out.push_back({"wait", {"50", "3"}, line});
    out.push_back({"down", {button}, line});
    out.push_back({"wait", {"100", "6"}, line});
    out.push_back({"up", {button}, line});
}

// Needs at least one word, since the first is moved into the name and the arguments are taken from
// the second on.
void AddCommand(std::vector<std::string> words, std::uint32_t line, std::vector<ScriptCommand>& out) {
    ScriptCommand command{std::move(words[0]), {}, line};
    command.args.assign(std::make_move_iterator(words.begin() + 1), std::make_move_iterator(words.end()));
    const std::vector<std::string>& args = command.args;
    // "click 10 20 right" becomes move 10 20, wait 50 3, down 1, wait 100 6, up 1. A third word
    // other than "right" means button 0, and words after the third are dropped.
    if ((command.name == "click" || command.name == "click-client") && args.size() >= 2) {
        const char* button = args.size() >= 3 && args[2] == "right" ? "1" : "0";
        const char* move = command.name == "click" ? "move" : "move-client";
        AddPress(out, {move, {args[0], args[1]}, line}, button, line);
        return;
    }
    if (command.name == "gui-click") {
        std::vector<std::string> selector = args;
        const char* button = "0";
        // The selector may have any number of words, so the button can only be told by the last
        // one: "gui-click a b right" gives "gui-move a b" and button 1. An empty selector is still
        // expanded, leaving "gui-move" without arguments.
        if (!selector.empty() && selector.back() == "right") {
            selector.pop_back();
            button = "1";
        }
        AddPress(out, {"gui-move", std::move(selector), line}, button, line);
        return;
    }
    out.push_back(std::move(command));
}

}  // namespace

// Takes the arguments without the command name and uses the same two checks as ParseScriptText, so
// both give the same answer for a command.
bool HeadlessRefuses(std::string_view name, const std::vector<std::string>& args) {
    return NameRefused(name) || ArgumentRefused(args);
}

void ParseScriptText(std::string_view text, bool headless, ParsedScript& out) {
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    std::uint32_t line = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++line;
        std::vector<std::string> words = SplitWords(text.substr(start, end - start));
        start = end + 1;
        if (words.empty() || words[0].starts_with('#')) {
            continue;
        }
        // Refusal is decided before a shorthand is expanded, so the message names the "click" that
        // the script contains and not the "move" it would turn into.
        if (headless) {
            std::vector<std::string> args(words.begin() + 1, words.end());
            if (NameRefused(words[0])) {
                out.refused.push_back("`" + words[0] + "` (line " + std::to_string(line) + ")");
                continue;
            }
            if (ArgumentRefused(args)) {
                out.refused.push_back("`" + words[0] + " " + args[0] + "` (line " + std::to_string(line) + ")");
                continue;
            }
        }
        AddCommand(std::move(words), line, out.commands);
    }
    // One refusal drops everything, so a script never runs in part. Since `out` is appended to,
    // refusals it already held on entry clear the commands as well.
    if (!out.refused.empty()) {
        out.commands.clear();
    }
}

bool ParseScriptFile(const std::filesystem::path& path, bool headless, ParsedScript& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        foundation::LogPrint("autotest: cannot open script %s", PathToUtf8(path).c_str());
        return false;
    }
    std::ostringstream text;
    // An empty file leaves `text` empty, which parses to zero commands and still returns true.
    text << file.rdbuf();
    ParseScriptText(text.str(), headless, out);
    foundation::LogPrint("autotest: %zu commands from %s", out.commands.size(), PathToUtf8(path).c_str());
    return true;
}

bool ReadScriptList(const std::filesystem::path& list, std::vector<std::filesystem::path>& scripts) {
    std::ifstream file(list, std::ios::binary);
    const std::string list_text = PathToUtf8(list);
    if (!file) {
        foundation::LogPrint("autotest: cannot open script list %s", list_text.c_str());
        return false;
    }
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(list, error);
    // The error-code overload does not throw. If no absolute path can be had, the entries are
    // joined to the folder as the caller gave it.
    if (error) {
        absolute = list;
    }
    const std::filesystem::path folder = absolute.parent_path();
    std::string line;
    std::uint32_t number = 0;
    bool first = true;
    while (std::getline(file, line)) {
        ++number;
        // Only the first line can carry the mark. It has to go before the "#" test, or a comment
        // on that line would be taken for an entry.
        if (first && line.starts_with(kByteOrderMark)) {
            line.erase(0, kByteOrderMark.size());
        }
        first = false;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
            line.pop_back();
        }
        // Only the ends of the line are trimmed. Blanks inside stay, so "my test.txt" is one
        // entry, unlike in a script, where it would be two words.
        const std::size_t begin = line.find_first_not_of(" \t");
        if (begin == std::string::npos || line[begin] == '#') {
            continue;
        }
        std::string entry = line.substr(begin);
        // The entry is checked as written, before its backslashes are changed. On failure the
        // entries of earlier lines remain in `scripts`, so the caller must not use them after
        // false.
        if (!foundation::IsSafeRelativePath(entry)) {
            foundation::LogPrint("autotest: script list %s line %u: %s is not a path below the list's folder",
                                 list_text.c_str(), number, entry.c_str());
            return false;
        }
        for (char& c : entry) {
            c = c == '\\' ? '/' : c;
        }
        // Going through u8string makes the path read the bytes as UTF-8 and not in the platform's
        // own narrow encoding.
        scripts.push_back(folder / std::filesystem::path(std::u8string(entry.begin(), entry.end())));
    }
    // Tests the caller's vector, so it must be passed in empty for this to tell whether the list
    // named a script.
    if (scripts.empty()) {
        foundation::LogPrint("autotest: script list %s names no script", list_text.c_str());
        return false;
    }
    return true;
}

// u8string yields char8_t text, so the bytes are copied unchanged into a plain string that the log
// calls can print.
std::string PathToUtf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace tdm::test
