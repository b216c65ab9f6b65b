#include "harness/world/WorldParamsJsonWriter.h"

#include <charconv>
#include <cstring>

namespace tdm::test {

std::string PathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

void WorldParamsJsonWriter::BeforeValue() {
    if (value_follows_key_) {
        value_follows_key_ = false;
    } else if (!first_in_container_) {
        text_ += ',';
    }
    first_in_container_ = false;
}

void WorldParamsJsonWriter::BeginObject() {
    BeforeValue();
    text_ += '{';
    first_in_container_ = true;
}

void WorldParamsJsonWriter::EndObject() {
    text_ += '}';
    first_in_container_ = false;
}

void WorldParamsJsonWriter::BeginArray() {
    BeforeValue();
    text_ += '[';
    first_in_container_ = true;
}

void WorldParamsJsonWriter::EndArray() {
    text_ += ']';
    first_in_container_ = false;
}

void WorldParamsJsonWriter::AppendQuoted(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    const std::size_t end = text.find('\0');
    if (end != std::string_view::npos) {
        text = text.substr(0, end);
    }
    text_ += '"';
    std::size_t plain = 0;  // the start of the run of bytes written as they are
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\') {
            continue;
        }
        text_.append(text.data() + plain, i - plain);
        plain = i + 1;
        if (byte == '"' || byte == '\\') {
            text_ += '\\';
            text_ += static_cast<char>(byte);
        } else {
            const char escape[6] = {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 15]};
            text_.append(escape, sizeof escape);
        }
    }
    text_.append(text.data() + plain, text.size() - plain);
    text_ += '"';
}

void WorldParamsJsonWriter::Key(std::string_view key) {
    BeforeValue();
    AppendQuoted(key);
    text_ += ':';
    value_follows_key_ = true;
}

void WorldParamsJsonWriter::WriteString(std::string_view text) {
    BeforeValue();
    AppendQuoted(text);
}

void WorldParamsJsonWriter::WriteText(const char* field, std::size_t size) {
    const void* nul = std::memchr(field, 0, size);
    WriteString(std::string_view(field, nul != nullptr ? static_cast<const char*>(nul) - field : size));
}

void WorldParamsJsonWriter::WriteInt(std::int64_t value) {
    BeforeValue();
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text_.append(buffer, result.ptr);
}

void WorldParamsJsonWriter::WriteFloat(double value) {
    BeforeValue();
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 9);
    text_.append(buffer, result.ptr);
}

void WorldParamsJsonWriter::KeyString(std::string_view key, std::string_view text) {
    Key(key);
    WriteString(text);
}

void WorldParamsJsonWriter::KeyInt(std::string_view key, std::int64_t value) {
    Key(key);
    WriteInt(value);
}

void WorldParamsJsonWriter::KeyFloat(std::string_view key, double value) {
    Key(key);
    WriteFloat(value);
}

void WorldParamsJsonWriter::WriteIntArray(std::string_view key, std::span<const std::int32_t> values) {
    Key(key);
    BeginArray();
    for (const std::int32_t v : values) {
        WriteInt(v);
    }
    EndArray();
}

void WorldParamsJsonWriter::WriteShortArray(std::string_view key, std::span<const std::int16_t> values) {
    Key(key);
    BeginArray();
    for (const std::int16_t v : values) {
        WriteInt(v);
    }
    EndArray();
}

void WorldParamsJsonWriter::WritePairs(std::string_view key, std::span<const std::array<float, 2>> pairs) {
    Key(key);
    BeginArray();
    for (const auto& pair : pairs) {
        BeginArray();
        WriteFloat(pair[0]);
        WriteFloat(pair[1]);
        EndArray();
    }
    EndArray();
}

}  // namespace tdm::test
