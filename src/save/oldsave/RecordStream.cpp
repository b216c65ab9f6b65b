/*
 * Decodes the items of a record and words the errors of the stream reader. RecordReader::Next,
 * inline in the header, walks the stream and calls Refuse only for a malformed record; ExpectClass
 * builds on ExpectRecord, which builds on Next. Tag properties come from kRecordTags, with
 * fallback answers for codes outside it.
 */
#include "save/oldsave/RecordStream.h"


namespace tdm::convert {
namespace {

// The serialiser writes the class name behind this label in some streams.
constexpr std::string_view kClassNamePrefix = "Class name : ";

// The bounds test is needed because a RecordTag can hold any byte: 13 gives the last row, 14 gives
// null.
const RecordTagInfo* TagInfo(RecordTag tag) {
    const auto code = static_cast<std::size_t>(tag);
    return code < kRecordTags.size() ? &kRecordTags[code] : nullptr;
}

}  // namespace

std::string_view RecordTypeName(RecordTag tag) {
    const RecordTagInfo* info = TagInfo(tag);
    return info != nullptr ? info->name : std::string_view("unrecognized");
}

std::uint32_t ElementWidth(RecordTag tag) {
    const RecordTagInfo* info = TagInfo(tag);
    return info != nullptr ? info->width : 4;
}

bool IsCountedTag(RecordTag tag) {
    const RecordTagInfo* info = TagInfo(tag);
    return info != nullptr && info->counted;
}

std::uint32_t StreamRecord::Element(std::uint32_t index) const {
    const std::uint32_t width = ElementWidth(tag);
    // The second test counts whole items in the payload, so the loop below stays inside it: 7
    // bytes of width 4 hold one item, and index 1 gives 0.
    if (index >= count || index >= payload.size() / width) {
        return 0;
    }
    // One byte at a time: items need not be aligned in the buffer.
    std::uint32_t value = 0;
    const std::size_t first = static_cast<std::size_t>(index) * width;
    for (std::uint32_t i = 0; i < width; ++i) {
        // Bytes 34 12 of a 2-byte item give 0x34 | 0x12 << 8 = 0x1234.
        value |= static_cast<std::uint32_t>(payload[first + i]) << (8 * i);
    }
    return value;
}

// The result views the payload and lasts only as long as the stream's buffer.
std::string_view StreamRecord::ClassName() const {
    const std::string_view text(reinterpret_cast<const char*>(payload.data()), payload.size());
    return text.starts_with(kClassNamePrefix) ? text.substr(kClassNamePrefix.size()) : text;
}

bool RecordReader::Refuse(Fault fault, StreamRecord& record, std::string& error) const {
    record = StreamRecord{};
    switch (fault) {
        case Fault::kTag:
            // Next has already tested the offset against the size, so the byte exists; to_string
            // prints it as a number.
            return StreamError(offset, "unrecognized record tag " + std::to_string(bytes[offset]), error);
        case Fault::kCount:
            return StreamError(offset, "truncated record count", error);
        case Fault::kNegativeCount:
            return StreamError(offset, "negative record count", error);
        case Fault::kPayload:
            break;
    }
    return StreamError(offset, "truncated record payload", error);
}

bool StreamError(std::uint64_t offset, std::string_view message, std::string& error) {
    // `error` is overwritten before `message` is appended, so `message` must not view it.
    error = "offset " + std::to_string(offset) + ": ";
    error += message;
    return false;
}

bool ExpectRecord(RecordTag tag, std::string_view label, RecordReader& reader, StreamRecord& record,
                  std::string& error) {
    if (!reader.Next(record, error)) {
        // Next leaves the text empty only at the end of the stream; the message of a malformed
        // record is kept.
        if (error.empty()) {
            return StreamError(reader.offset, "missing " + std::string(label), error);
        }
        return false;
    }
    // The cursor is already past this record, so the error takes the record's own offset.
    if (record.tag != tag) {
        return StreamError(record.offset, std::string(label) + ": expected " + std::string(RecordTypeName(tag)), error);
    }
    return true;
}

bool ExpectClass(std::string_view name, RecordReader& reader, StreamRecord& record, std::string& error) {
    if (!ExpectRecord(RecordTag::Class, name, reader, record, error)) {
        return false;
    }
    if (record.ClassName() != name) {
        return StreamError(record.offset, "expected class " + std::string(name), error);
    }
    return true;
}

}  // namespace tdm::convert
