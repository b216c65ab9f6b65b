// The compact JSON writer of the harness's dumps: no blanks, no line breaks.
//
// Commas come from two flags: value-follows-key (a key and its ":" were just
// written) and first-in-container (a "{" or "[" was just opened). Before any
// key, value or element, nothing is written right after a key, and a ","
// when the container already holds an element.
//
// Strings and keys: '"' and '\' get a backslash; every byte below 0x20 and
// from 0x80 is written as \u00xx (lower-case hex); other bytes, 0x7F among
// them, as they are. Floats: the shortest form of "%.9g" (0.1 is
// 0.100000001), independent of the locale. Ints: plain decimal.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace tdm::test {

// A path as the UTF-8 text of the dumps' log lines.
[[nodiscard]] std::string PathText(const std::filesystem::path& path);

class WorldParamsJsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view key);
    // The text up to its first NUL byte.
    void WriteString(std::string_view text);
    // A fixed-size text field: up to its first NUL byte, never past `size`.
    void WriteText(const char* field, std::size_t size);
    void WriteInt(std::int64_t value);
    void WriteFloat(double value);

    // A key and its value.
    void KeyString(std::string_view key, std::string_view text);
    void KeyInt(std::string_view key, std::int64_t value);
    void KeyFloat(std::string_view key, double value);
    void WriteIntArray(std::string_view key, std::span<const std::int32_t> values);
    void WriteShortArray(std::string_view key, std::span<const std::int16_t> values);
    // An array of two-element float arrays.
    void WritePairs(std::string_view key, std::span<const std::array<float, 2>> pairs);

    // Room for `bytes` of text, so that a large document grows once.
    void Reserve(std::size_t bytes) { text_.reserve(bytes); }
    [[nodiscard]] const std::string& text() const { return text_; }
    [[nodiscard]] std::string Take() { return std::move(text_); }

private:
    void BeforeValue();
    void AppendQuoted(std::string_view text);

    std::string text_;
    bool value_follows_key_ = false;
    bool first_in_container_ = true;  // the document is the outermost container
};

}  // namespace tdm::test
