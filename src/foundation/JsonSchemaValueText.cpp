#include "foundation/JsonSchemaValueText.h"

namespace tdm::json_schema {

namespace {

constexpr std::size_t kShownBytes = 40;
constexpr std::size_t kCutBytes = 37;
// Escaping never shortens a string, so serialising this many raw bytes always
// yields more than the shown bytes.
constexpr std::size_t kStringPrefixBytes = kShownBytes + 1;

bool IsContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

std::string DumpScalar(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Appends the serialised string, or a prefix of it that is longer than the
// shown bytes; the prefix ends on a code point boundary.
void AppendString(std::string_view text, std::string& out) {
    if (text.size() <= kStringPrefixBytes) {
        out += DumpScalar(nlohmann::json(text));
        return;
    }
    std::size_t end = kStringPrefixBytes;
    while (end < text.size() && IsContinuationByte(text[end])) {
        ++end;
    }
    std::string dumped = DumpScalar(nlohmann::json(text.substr(0, end)));
    dumped.pop_back();  // the closing quote belongs to the whole string only
    out += dumped;
}

// Serialises until the output is longer than the shown bytes. Each nesting
// level writes at least one byte before descending, so the recursion depth is
// bounded by the shown length.
bool Append(const nlohmann::json& value, std::string& out) {
    if (out.size() > kShownBytes) {
        return false;
    }
    if (value.is_string()) {
        AppendString(value.get_ref<const std::string&>(), out);
    } else if (value.is_array()) {
        out += '[';
        bool first = true;
        for (const auto& element : value) {
            if (!first) {
                out += ',';
            }
            first = false;
            if (!Append(element, out)) {
                return false;
            }
        }
        out += ']';
    } else if (value.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [name, member] : value.items()) {
            if (!first) {
                out += ',';
            }
            first = false;
            AppendString(name, out);
            out += ':';
            if (!Append(member, out)) {
                return false;
            }
        }
        out += '}';
    } else {
        out += DumpScalar(value);
    }
    return out.size() <= kShownBytes;
}

}  // namespace

std::string AbbreviatedDump(const nlohmann::json& value) {
    std::string out;
    Append(value, out);
    if (out.size() > kShownBytes) {
        out.resize(kCutBytes);
        out += "...";
    }
    return out;
}

std::string EscapePointerToken(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::size_t CodePointCount(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) {
        count += IsContinuationByte(c) ? 0 : 1;
    }
    return count;
}

}  // namespace tdm::json_schema
