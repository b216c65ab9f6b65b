/*
 * Splits script text into words without reading past its end. The word reader passes blanks, then
 * comments, and returns a count the caller adds to its own position; line numbers are counted
 * separately from an offset.
 */
#include "object/ScriptWords.h"

#include <algorithm>

namespace tdm::object {

bool IsScriptBlank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

std::size_t SkipScriptComments(std::string_view text) {
    std::size_t at = 0;
    // Repeats because another comment may follow directly on the next line.
    while (at < text.size() && text[at] == '/') {
        while (at < text.size() && text[at] != '\n') {
            ++at;
        }
        while (at < text.size() && IsScriptBlank(text[at])) {
            ++at;
        }
    }
    return at;
}

std::size_t NextScriptWord(std::string_view text, std::string& word) {
    word.clear();
    std::size_t at = 0;
    while (at < text.size() && IsScriptBlank(text[at])) {
        ++at;
    }
    at += SkipScriptComments(text.substr(at));
    if (at >= text.size()) {
        return at;
    }
    if (text[at] == ';') {
        word = ";";
        return at + 1;
    }
    const std::size_t start = at;
    // The first character is already known to belong to the word. A later "/" does not end it, so
    // "a/b" is one word.
    ++at;
    while (at < text.size() && !IsScriptBlank(text[at]) && text[at] != ';') {
        ++at;
    }
    word.assign(text.substr(start, at - start));
    return at;
}

std::size_t ScriptLineAt(std::string_view text, std::size_t offset) {
    const std::string_view before = text.substr(0, std::min(offset, text.size()));
    return 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
}

}  // namespace tdm::object
