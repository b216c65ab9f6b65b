#include "foundation/JsonSchemaClassPattern.h"

#include <limits>

namespace tdm::json_schema {

namespace {

// The engine's own limit on a repeat count.
constexpr std::size_t kMaxRepeat = 65535;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}
bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsAlphanumeric(char c) {
    return IsDigit(c) || IsLower(c) || IsUpper(c);
}

// Characters that stand for themselves outside a class in every position.
bool IsPlainLiteral(char c) {
    return IsAlphanumeric(c) || c == ' ' || c == '_' || c == '-' || c == '/' || c == ':' || c == ',' ||
           c == '=' || c == '@';
}

// Characters that stand for themselves inside a class; "-" is handled apart.
bool IsClassLiteral(char c) {
    return c >= 0x20 && c <= 0x7E && c != '\\' && c != '[' && c != ']' && c != '^' && c != '-';
}

// Reads "[...]" at `at` (just past the "["); false for any form the plain
// reading might get wrong. Ranges are taken only between two digits, two
// lower-case or two upper-case letters; a "-" is a literal only as the first
// or last member.
bool ReadClass(std::string_view text, std::size_t& at, std::array<std::uint64_t, 2>& set) {
    const auto add = [&](unsigned char c) { set[c >> 6] |= std::uint64_t{1} << (c & 63); };
    const std::size_t start = at;
    while (at < text.size() && text[at] != ']') {
        const char c = text[at];
        if (c == '-') {
            const bool first = at == start;
            const bool last = at + 1 < text.size() && text[at + 1] == ']';
            if (!first && !last) {
                return false;
            }
            add('-');
            ++at;
            continue;
        }
        if (!IsClassLiteral(c)) {
            return false;
        }
        if (at + 2 < text.size() && text[at + 1] == '-' && text[at + 2] != ']') {
            const char end = text[at + 2];
            const bool same_kind = (IsDigit(c) && IsDigit(end)) || (IsLower(c) && IsLower(end)) ||
                                   (IsUpper(c) && IsUpper(end));
            if (!same_kind || end < c) {
                return false;
            }
            for (char k = c; k <= end; ++k) {
                add(static_cast<unsigned char>(k));
            }
            at += 3;
            continue;
        }
        add(static_cast<unsigned char>(c));
        ++at;
    }
    if (at == text.size() || at == start) {
        return false;  // unclosed or empty
    }
    ++at;  // the "]"
    return true;
}

bool ReadCount(std::string_view text, std::size_t& at, std::size_t& value) {
    const std::size_t start = at;
    value = 0;
    while (at < text.size() && IsDigit(text[at])) {
        value = value * 10 + static_cast<std::size_t>(text[at] - '0');
        if (value > kMaxRepeat) {
            return false;
        }
        ++at;
    }
    return at > start;
}

// Reads a repeat after the last class: "+", "*", "{n}", "{n,}" or "{n,m}".
bool ReadRepeat(std::string_view text, std::size_t& at, std::size_t& min, std::size_t& max) {
    if (text[at] == '+' || text[at] == '*') {
        min = text[at] == '+' ? 1 : 0;
        max = std::numeric_limits<std::size_t>::max();
        ++at;
        return true;
    }
    if (text[at] != '{') {
        return false;
    }
    ++at;
    if (!ReadCount(text, at, min) || at == text.size()) {
        return false;
    }
    if (text[at] == '}') {
        max = min;
    } else if (text[at] == ',') {
        ++at;
        if (at < text.size() && text[at] == '}') {
            max = std::numeric_limits<std::size_t>::max();
        } else if (!ReadCount(text, at, max) || at == text.size() || text[at] != '}' || max < min) {
            return false;
        }
    } else {
        return false;
    }
    ++at;  // the "}"
    return true;
}

}  // namespace

std::optional<ClassPattern> ClassPattern::Parse(std::string_view pattern) {
    if (pattern.size() < 3 || pattern.front() != '^' || pattern.back() != '$') {
        return std::nullopt;
    }
    const std::string_view body = pattern.substr(1, pattern.size() - 2);
    ClassPattern parsed;
    std::vector<ByteSet> classes;
    std::size_t at = 0;
    bool repeated = false;
    while (at < body.size()) {
        if (repeated) {
            return std::nullopt;  // only the last class may repeat
        }
        ByteSet set{};
        if (body[at] == '[') {
            ++at;
            if (!ReadClass(body, at, set)) {
                return std::nullopt;
            }
        } else if (IsPlainLiteral(body[at])) {
            const auto c = static_cast<unsigned char>(body[at]);
            set[c >> 6] |= std::uint64_t{1} << (c & 63);
            ++at;
        } else {
            return std::nullopt;
        }
        classes.push_back(set);
        if (at < body.size() && (body[at] == '+' || body[at] == '*' || body[at] == '{')) {
            if (!ReadRepeat(body, at, parsed.last_min_, parsed.last_max_)) {
                return std::nullopt;
            }
            repeated = true;
        }
    }
    if (classes.empty()) {
        return std::nullopt;
    }
    parsed.last_ = classes.back();
    classes.pop_back();
    parsed.once_ = std::move(classes);
    return parsed;
}

ClassPattern::Answer ClassPattern::Search(std::string_view subject) const {
    // A mismatch is an answer only for an ASCII subject: the rest is looked
    // at for bytes above 0x7F before it is given.
    const auto no_match_from = [&](std::size_t at) {
        for (; at < subject.size(); ++at) {
            if (static_cast<unsigned char>(subject[at]) >= 0x80) {
                return Answer::NotAscii;
            }
        }
        return Answer::NoMatch;
    };
    const std::size_t rest = subject.size() < once_.size() ? 0 : subject.size() - once_.size();
    if (subject.size() < once_.size() || rest < last_min_ || rest > last_max_) {
        return no_match_from(0);
    }
    // The classes hold ASCII bytes only, so a byte above 0x7F always stops
    // the walk.
    for (std::size_t i = 0; i < once_.size(); ++i) {
        if (!Contains(once_[i], static_cast<unsigned char>(subject[i]))) {
            return no_match_from(i);
        }
    }
    for (std::size_t i = once_.size(); i < subject.size(); ++i) {
        if (!Contains(last_, static_cast<unsigned char>(subject[i]))) {
            return no_match_from(i);
        }
    }
    return Answer::Match;
}

}  // namespace tdm::json_schema
