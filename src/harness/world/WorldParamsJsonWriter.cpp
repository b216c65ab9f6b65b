/*
 * Builds JSON text in one growing char buffer. Each key, value and opening bracket first passes
 * through BeforeValue, which decides on the comma from the two flags; the text is then appended at
 * used_, after Room has made space. The Key... and array methods are built from these steps. The
 * caller keeps the brackets balanced and follows each key with exactly one value.
 */
#include "harness/world/WorldParamsJsonWriter.h"

#include <array>
#include <charconv>
#include <cstring>

namespace tdm::test {

std::string PathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

namespace {

// How each byte of a string goes out: as it is, after a backslash, as \u00xx,
// or (NUL) ending the text.
enum class ByteKind : std::uint8_t { kPlain, kBackslash, kHex, kEnd };

constexpr std::array<ByteKind, 256> kByteKinds = [] {
    std::array<ByteKind, 256> kinds{};
    for (std::size_t b = 0; b < 256; ++b) {
        kinds[b] = b < 0x20 || b >= 0x80 ? ByteKind::kHex : ByteKind::kPlain;
    }
    // These three entries override what the loop has just stored (plain for the quote and
    // backslash, hex for NUL), so they must come after it.
    kinds['"'] = ByteKind::kBackslash;
    kinds['\\'] = ByteKind::kBackslash;
    kinds[0] = ByteKind::kEnd;
    return kinds;
}();

}  // namespace

std::string WorldParamsJsonWriter::Take() {
    std::string text(buffer_.get(), used_);
    used_ = 0;
    return text;
}

// Doubles the buffer, from at least 256 bytes, or goes straight to the exact need when doubling is
// too little: 256 bytes with 200 used and 400 wanted gives 512, which leaves 312, so 600 is taken.
void WorldParamsJsonWriter::Grow(std::size_t bytes) {
    std::size_t capacity = capacity_ < 256 ? 256 : capacity_ * 2;
    if (capacity - used_ < bytes) {
        capacity = used_ + bytes;
    }
    auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
    // On the first call buffer_ is still null, and memcpy must not be given a null pointer even
    // for zero bytes.
    if (used_ > 0) {
        std::memcpy(buffer.get(), buffer_.get(), used_);
    }
    // Frees the old buffer: pointers from Room and views from text() taken before this are dead.
    buffer_ = std::move(buffer);
    capacity_ = capacity;
}

void WorldParamsJsonWriter::BeforeValue() {
    // The key case is tested first because Key has already cleared first_in_container_; otherwise
    // a comma would land between ":" and the value.
    if (value_follows_key_) {
        value_follows_key_ = false;
    } else if (!first_in_container_) {
        Put(',');
    }
    first_in_container_ = false;
}

void WorldParamsJsonWriter::BeginObject() {
    BeforeValue();
    Put('{');
    // Set after BeforeValue, which clears the flag for the enclosing container.
    first_in_container_ = true;
}

void WorldParamsJsonWriter::EndObject() {
    Put('}');
    // The flag now speaks for the parent, which holds at least this object. Without it an empty
    // object would leave the flag set and the next element would lose its comma.
    first_in_container_ = false;
}

void WorldParamsJsonWriter::BeginArray() {
    BeforeValue();
    Put('[');
    first_in_container_ = true;
}

void WorldParamsJsonWriter::EndArray() {
    Put(']');
    first_in_container_ = false;
}

void WorldParamsJsonWriter::AppendQuoted(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    // The worst case: every byte as \u00xx, and the two quotes.
    char* const start = Room(6 * text.size() + 2);
    // Bytes go through a raw pointer into the room reserved above, and used_ moves once at the
    // end. For a"b the room is 20 bytes and 6 are written.
    char* at = start;
    *at++ = '"';
    for (const char c : text) {
        // Plain char may be signed, so 0xE9 would index the table with a negative number.
        const auto byte = static_cast<unsigned char>(c);
        const ByteKind kind = kByteKinds[byte];
        if (kind == ByteKind::kPlain) {
            *at++ = c;
        } else if (kind == ByteKind::kBackslash) {
            *at++ = '\\';
            *at++ = c;
        } else if (kind == ByteKind::kHex) {
            const char escape[6] = {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 15]};
            std::memcpy(at, escape, sizeof escape);
            at += sizeof escape;
        } else {
            break;
        }
    }
    *at++ = '"';
    used_ += static_cast<std::size_t>(at - start);
}

void WorldParamsJsonWriter::Key(std::string_view key) {
    BeforeValue();
    AppendQuoted(key);
    Put(':');
    value_follows_key_ = true;
}

void WorldParamsJsonWriter::WriteString(std::string_view text) {
    BeforeValue();
    AppendQuoted(text);
}

void WorldParamsJsonWriter::WriteText(const char* field, std::size_t size) {
    BeforeValue();
    AppendQuoted(std::string_view(field, size));
}

void WorldParamsJsonWriter::WriteInt(std::int64_t value) {
    BeforeValue();
    // The longest value, a sign and 19 digits, fits in 24 bytes, so to_chars cannot run out of
    // room.
    char* const at = Room(24);
    used_ = static_cast<std::size_t>(std::to_chars(at, at + 24, value).ptr - buffer_.get());
}

void WorldParamsJsonWriter::WriteFloat(double value) {
    BeforeValue();
    char* const at = Room(40);
    used_ = static_cast<std::size_t>(
        std::to_chars(at, at + 40, value, std::chars_format::general, 9).ptr - buffer_.get());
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
