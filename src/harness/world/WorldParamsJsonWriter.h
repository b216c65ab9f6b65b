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
#include <cstring>
#include <filesystem>
#include <memory>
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
    void Reserve(std::size_t bytes) {
        if (bytes > capacity_) {
            Grow(bytes - used_);
        }
    }
    [[nodiscard]] std::string_view text() const { return std::string_view(buffer_.get(), used_); }
    // The text so far; the writer starts over empty.
    [[nodiscard]] std::string Take();

private:
    void BeforeValue();
    void AppendQuoted(std::string_view text);
    // At least `bytes` more bytes of room past the text.
    char* Room(std::size_t bytes) {
        if (capacity_ - used_ < bytes) {
            Grow(bytes);
        }
        return buffer_.get() + used_;
    }
    void Grow(std::size_t bytes);
    void Put(char c) { *Room(1) = c; ++used_; }
    void Put(const char* bytes, std::size_t n) {
        std::memcpy(Room(n), bytes, n);
        used_ += n;
    }

    // The text is the first used_ bytes of a buffer of capacity_ bytes.
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    std::size_t capacity_ = 0;
    bool value_follows_key_ = false;
    bool first_in_container_ = true;  // the document is the outermost container
};

}  // namespace tdm::test
