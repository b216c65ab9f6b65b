// The original game's binary save stream: one flat run of typed records.
//
// A record is one tag byte; for the counted tags a 4-byte little-endian item
// count (at most 2^31 - 1: the original reads it as signed); then count items
// of the tag's width. Nothing names a field, nothing pads or aligns, and every
// number is little-endian. Which record means what follows from its position
// alone: the layouts in SectionLayouts.h, ObjectLayouts.h and MoverLayouts.h
// give the positions meaning.
//
// A StreamRecord never copies its payload: it views the caller's byte buffer,
// which must outlive every record taken from it. Errors are texts of the form
// "offset <decimal>: <message>" in a caller-supplied string; nothing throws.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tdm::convert {

// The tag byte. Only 0 to 13 occur in a well-formed stream; the enumeration
// may carry any byte so that the name and width lookups can answer for it.
enum class RecordTag : std::uint8_t {
    Class = 0,
    String = 1,
    Bool = 2,
    Float = 3,
    Int = 4,
    Short = 5,
    Uint = 6,
    IntArray = 7,
    WString = 8,
    Byte = 9,
    ByteArray = 10,
    FloatArray = 11,
    Dword = 12,
    Word = 13,
};

// One row per tag code: its name in messages, its item width and whether a
// count field follows the tag byte.
struct RecordTagInfo {
    std::string_view name;
    std::uint8_t width;
    bool counted;
};

inline constexpr std::array<RecordTagInfo, 14> kRecordTags = {{
    {"class", 1, true},
    {"string", 1, true},
    {"bool", 1, false},
    {"float", 4, false},
    {"int", 4, false},
    {"short", 2, false},
    {"uint", 4, false},
    {"int[]", 4, true},
    {"wstring", 2, true},
    {"byte", 1, false},
    {"byte[]", 1, true},
    {"float[]", 4, true},
    {"dword", 4, false},
    {"word", 2, false},
}};

// "class", "string", ... from the table; "unrecognized" above 13.
[[nodiscard]] std::string_view RecordTypeName(RecordTag tag);
// The item width in bytes (4 for codes outside the table).
[[nodiscard]] std::uint32_t ElementWidth(RecordTag tag);
// True for class, string, int[], wstring, byte[] and float[].
[[nodiscard]] bool IsCountedTag(RecordTag tag);

// One record as read. A value type; its payload views the file's bytes.
struct StreamRecord {
    std::uint64_t offset = 0;  // of the tag byte, from the start of the file
    RecordTag tag = RecordTag::Class;
    std::uint32_t count = 0;  // 1 for the uncounted tags
    std::span<const std::uint8_t> payload;  // count x width bytes

    // Item i assembled little-endian and zero-extended (a short FF FF gives
    // 65535, an int of -1 gives 4294967295); 0 past the items. Element 0 of a
    // single-value record is its value, a float as its 32 bits.
    [[nodiscard]] std::uint32_t Element(std::uint32_t index) const;
    // The payload bytes (empty for an empty payload).
    [[nodiscard]] std::span<const std::uint8_t> Bytes() const { return payload; }
    // The payload as a class name: without the 13-byte prefix "Class name : "
    // when it begins with it, else unchanged. Nothing is trimmed.
    [[nodiscard]] std::string_view ClassName() const;
};

// The cursor over a stream held in memory. Copying it copies the cursor, so a
// copy can read ahead without moving the original.
struct RecordReader {
    const std::uint8_t* bytes = nullptr;
    std::uint64_t size = 0;
    std::uint64_t offset = 0;  // of the next tag byte

    RecordReader() = default;
    explicit RecordReader(std::span<const std::uint8_t> stream) : bytes(stream.data()), size(stream.size()) {}

    // Reads the record at the cursor. True with `record` filled and the cursor
    // past it. False at the end of the stream with `error` empty, or on a
    // malformed record with `error` set and the cursor left on it; `record`
    // is then empty. Inline: the parse calls it for every record.
    [[nodiscard]] bool Next(StreamRecord& record, std::string& error) {
        error.clear();
        if (offset >= size) {
            record = StreamRecord{};
            return false;
        }
        const std::uint8_t code = bytes[offset];
        if (code >= kRecordTags.size()) {
            return Refuse(Fault::kTag, record, error);
        }
        const RecordTagInfo& info = kRecordTags[code];
        // Without branches on the tag's kind, which follows no pattern a
        // predictor learns: the count field is read whenever four bytes
        // follow, and used only for a counted tag.
        static constexpr std::uint8_t kNoCount[4] = {};
        const std::uint64_t start = offset + 1;
        const std::uint64_t after_tag = size - start;
        const std::uint8_t* at = after_tag >= 4 ? bytes + start : kNoCount;
        const std::uint32_t stored = static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
                                     static_cast<std::uint32_t>(at[2]) << 16 |
                                     static_cast<std::uint32_t>(at[3]) << 24;
        const bool counted = info.counted;
        if (counted & ((after_tag < 4) | (stored > 0x7FFFFFFFu))) {
            return Refuse(after_tag < 4 ? Fault::kCount : Fault::kNegativeCount, record, error);
        }
        const std::uint32_t count = counted ? stored : 1;
        const std::uint64_t first = start + (counted ? 4 : 0);
        // At most 2^31 - 1 items of 4 bytes: the length cannot overflow 64 bits.
        const std::uint64_t length = static_cast<std::uint64_t>(count) * info.width;
        if (length > size - first) {
            return Refuse(Fault::kPayload, record, error);
        }
        record.offset = offset;
        record.tag = static_cast<RecordTag>(code);
        record.count = count;
        record.payload = std::span<const std::uint8_t>(bytes + first, static_cast<std::size_t>(length));
        offset = first + length;
        return true;
    }

private:
    enum class Fault { kTag, kCount, kNegativeCount, kPayload };
    // The error of the malformed record at the cursor; always false.
    bool Refuse(Fault fault, StreamRecord& record, std::string& error) const;
};

// Sets `error` to "offset <offset>: <message>" and returns false.
bool StreamError(std::uint64_t offset, std::string_view message, std::string& error);

// The next record, which must exist and carry `tag`: "missing <label>" at the
// end of the stream, "<label>: expected <type>" for another tag, or the
// reader's own message.
[[nodiscard]] bool ExpectRecord(RecordTag tag, std::string_view label, RecordReader& reader, StreamRecord& record,
                                std::string& error);

// The next record, which must be a class record naming `name` exactly: the
// errors of ExpectRecord with the class name as the label, then
// "expected class <name>".
[[nodiscard]] bool ExpectClass(std::string_view name, RecordReader& reader, StreamRecord& record, std::string& error);

}  // namespace tdm::convert
