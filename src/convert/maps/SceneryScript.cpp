/*
 * Pulls the scenery placements out of a script in one forward pass, without building a syntax
 * tree. ParseSceneryScript asks NextScriptToken for one word after another, and the shared
 * position is the only state between calls, so the order of the reads is the grammar. An empty
 * word always means the end of the text, which is fine between statements and an error inside one.
 */
#include "convert/maps/SceneryScript.h"

namespace tdm::convert::maps {
namespace {

bool IsSeparator(std::uint8_t byte) {
    return byte == '\t' || byte == '\n' || byte == '\r' || byte == ' ';
}

bool Fail(std::string& error, const char* message) {
    error = message;
    return false;
}

// Whether the C library's atoi reads the word as 0 or more: white space, an
// optional sign, then the digits up to the first other byte (none read as 0).
bool ReadsNonNegative(std::string_view word) {
    std::size_t at = 0;
    while (at < word.size() && (word[at] == ' ' || (word[at] >= '\t' && word[at] <= '\r'))) {
        ++at;
    }
    if (at >= word.size() || word[at] != '-') {
        return true;
    }
    for (++at; at < word.size() && word[at] >= '0' && word[at] <= '9'; ++at) {
        if (word[at] != '0') {
            return false;
        }
    }
    return true;
}

bool IsRandom(std::string_view word) {
    constexpr std::string_view kRandom = "random";
    if (word.size() != kRandom.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i] >= 'A' && word[i] <= 'Z' ? static_cast<char>(word[i] - 'A' + 'a') : word[i];
        if (c != kRandom[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string NextScriptToken(std::span<const std::uint8_t> text, std::size_t& position) {
    for (;;) {
        while (position < text.size() && IsSeparator(text[position])) {
            ++position;
        }
        // The line feed is left for the separator loop, and going round again handles several
        // comment lines in a row. A '/' inside a word stays part of it.
        if (position < text.size() && text[position] == '/') {
            while (position < text.size() && text[position] != '\n') {
                ++position;
            }
            continue;
        }
        break;
    }
    if (position >= text.size()) {
        return {};
    }
    if (text[position] == ';') {
        ++position;
        return ";";
    }
    const std::size_t start = position;
    // The first byte is neither a separator nor ';', so the word has at least one byte and the
    // position always advances. "Tree;" gives "Tree", then ";" on the next call.
    while (position < text.size() && !IsSeparator(text[position]) && text[position] != ';') {
        ++position;
    }
    return std::string(reinterpret_cast<const char*>(text.data() + start), position - start);
}

bool ParseSceneryScript(std::span<const std::uint8_t> text, std::vector<SceneryScriptEntry>& entries,
                        std::string& error) {
    entries.clear();
    std::size_t position = 0;
    for (;;) {
        const std::string token = NextScriptToken(text, position);
        if (token.empty()) {
            return true;
        }
        if (token != "Create" || NextScriptToken(text, position) != "Scenery") {
            continue;
        }
        SceneryScriptEntry entry;
        entry.scenery = NextScriptToken(text, position);
        if (entry.scenery.empty() || entry.scenery == ";") {
            return Fail(error, "missing scenery definition");
        }
        const std::string first = NextScriptToken(text, position);
        // `first` needs no test for being empty: at the end of the text the next read is empty too
        // and reports the missing coordinate.
        if (!IsRandom(first)) {
            if (NextScriptToken(text, position).empty()) {
                return Fail(error, "missing scenery coordinate");
            }
            // The direction is read only when the first coordinate is not negative; otherwise the
            // next word already belongs to the body.
            if (ReadsNonNegative(first) && NextScriptToken(text, position).empty()) {
                return Fail(error, "missing scenery direction");
            }
        }
        for (std::string word = NextScriptToken(text, position); word != ";";
             word = NextScriptToken(text, position)) {
            if (word.empty()) {
                return Fail(error, "unterminated Create Scenery");
            }
            if (word == "Number") {
                // Takes the count word here so that it cannot be mistaken for the name.
                if (NextScriptToken(text, position).empty()) {
                    return Fail(error, "missing scenery count");
                }
            } else {
                // Later words overwrite earlier ones: "A Number 3 B ;" leaves "B".
                entry.name = word;
            }
        }
        if (entry.name.empty()) {
            return Fail(error, "empty scenery name");
        }
        entries.push_back(std::move(entry));
    }
}

}  // namespace tdm::convert::maps
