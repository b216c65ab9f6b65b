#include "object/ScriptWords.h"

namespace tdm::object {

bool IsScriptBlank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

std::size_t SkipScriptComments(std::string_view text) {
    std::size_t at = 0;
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
    ++at;
    while (at < text.size() && !IsScriptBlank(text[at]) && text[at] != ';') {
        ++at;
    }
    word.assign(text.substr(start, at - start));
    return at;
}

}  // namespace tdm::object
