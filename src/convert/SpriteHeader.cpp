/*
 * Decodes the header in one forward pass. ParseSpriteHeader reads the fixed leading fields
 * straight from the bytes, then hands a single HeaderCursor to ParseRecord once per record, so a
 * record begins exactly where the one before it stopped. The cursor only reports success or
 * failure; ParseRecord turns a failure into a message, because it knows the record's index and
 * name. Counts are compared with what the remaining bytes could hold before a list is sized from
 * them.
 */
#include "convert/SpriteHeader.h"

#include <algorithm>
#include <cstring>

namespace tdm::convert {
namespace {

// 20 stamp bytes, then version and sprite count of 4 bytes each.
constexpr std::size_t kFileHeaderSize = 28;
constexpr std::size_t kStampSize = 20;
constexpr std::size_t kSmallestRecord = 13;  // empty name, type, palette and animation counts
// 1 name length byte + 2 + 1 + 2 + 2 + 2 + 2 + 4 + 4 + 2, the fields ReadAnimation reads when the
// name is empty.
constexpr std::size_t kSmallestAnimation = 22;
constexpr std::size_t kPaletteSize = 768;

struct KindWord {
    std::uint32_t type;
    const char* word;
};

// Also the list of accepted types: ParseRecord refuses a code without a row here, 4 for example,
// so adding a row makes the parser accept that type.
constexpr KindWord kKindWords[] = {
    {1, "ui"}, {2, "special"}, {3, "character"}, {5, "building"}, {6, "object_variants"},
};

std::uint32_t LoadU32(const std::uint8_t* at) {
    // Each byte is widened to unsigned 32 bits before its shift; as a plain int, a top byte of 128
    // or more would be shifted into the sign bit. Bytes 01 02 00 00 give 513.
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// Bytes up to the first zero byte, or all of them.
std::string TextUpToZero(const std::uint8_t* at, std::size_t size) {
    const std::uint8_t* end = std::find(at, at + size, std::uint8_t{0});
    return std::string(at, end);
}

std::string RecordPrefix(std::size_t index) {
    return "sprite header: record " + std::to_string(index);
}

std::string NamedRecordPrefix(std::size_t index, const std::string& name) {
    return RecordPrefix(index) + " (" + name + "): ";
}

// Fills one sprite record; false with `error` set.
bool ParseRecord(HeaderCursor& cursor, std::size_t index, SpriteRecord& record, std::string& error) {
    if (!cursor.ReadName(record.name) || !cursor.ReadU32(record.type)) {
        error = RecordPrefix(index) + ": truncated";
        return false;
    }
    const std::string named = NamedRecordPrefix(index, record.name);
    // The type decides whether extent bytes follow, so an unknown one must be refused before
    // reading further.
    if (SpriteKindWord(record.type)[0] == '\0') {
        error = named + "unsupported sprite type " + std::to_string(record.type);
        return false;
    }
    if (record.type == static_cast<std::uint32_t>(SpriteType::Building) &&
        !cursor.ReadBytes(record.depth_extents.data(), record.depth_extents.size())) {
        error = named + "truncated palettes";
        return false;
    }
    std::uint32_t paletteCount = 0;
    // Dividing the bytes left avoids a product that could overflow. With 1600 bytes left, 1600 /
    // 768 is 2, so a count of 3 fails before the resize.
    if (!cursor.ReadU32(paletteCount) || paletteCount > cursor.Remaining() / kPaletteSize) {
        error = named + "truncated palettes";
        return false;
    }
    record.palettes.resize(paletteCount);
    for (SpritePalette& palette : record.palettes) {
        if (!cursor.ReadBytes(palette.data(), palette.size())) {
            error = named + "truncated palettes";
            return false;
        }
    }
    std::uint32_t animationCount = 0;
    // This bounds the allocation only. Names take extra bytes, so a count that passes here can
    // still run out of input, and every ReadAnimation below is checked too.
    if (!cursor.ReadU32(animationCount) || animationCount > cursor.Remaining() / kSmallestAnimation) {
        error = named + "truncated animations";
        return false;
    }
    record.animations.resize(animationCount);
    for (SpriteAnimRecord& animation : record.animations) {
        if (!cursor.ReadAnimation(animation)) {
            error = named + "truncated animation";
            return false;
        }
    }
    return true;
}

}  // namespace

const char* SpriteKindWord(std::uint32_t type) {
    for (const KindWord& entry : kKindWords) {
        if (entry.type == type) {
            return entry.word;
        }
    }
    return "";
}

bool HeaderCursor::ReadU8(std::uint8_t& value) {
    if (Remaining() < 1) {
        return false;
    }
    value = bytes_[position_++];
    return true;
}

bool HeaderCursor::ReadU16(std::uint16_t& value) {
    if (Remaining() < 2) {
        return false;
    }
    value = static_cast<std::uint16_t>(bytes_[position_] | bytes_[position_ + 1] << 8);
    position_ += 2;
    return true;
}

bool HeaderCursor::ReadU32(std::uint32_t& value) {
    if (Remaining() < 4) {
        return false;
    }
    value = LoadU32(bytes_.data() + position_);
    position_ += 4;
    return true;
}

bool HeaderCursor::ReadBytes(std::uint8_t* out, std::size_t size) {
    if (Remaining() < size) {
        return false;
    }
    // An empty read may come with null pointers, which memcpy does not allow even for size 0.
    if (size > 0) {
        std::memcpy(out, bytes_.data() + position_, size);
    }
    position_ += size;
    return true;
}

bool HeaderCursor::ReadName(std::string& name) {
    // ReadU8 has already moved past the length byte when the name proves too short, so the start
    // is kept to put the cursor back.
    const std::size_t start = position_;
    std::uint8_t length = 0;
    if (!ReadU8(length) || Remaining() < length) {
        position_ = start;
        return false;
    }
    name = TextUpToZero(bytes_.data() + position_, length);
    // Moves by the stored length, not by the text kept: a length of 8 whose third byte is zero
    // yields 2 characters but skips 8 bytes.
    position_ += length;
    return true;
}

bool HeaderCursor::ReadAnimation(SpriteAnimRecord& animation) {
    std::uint16_t hotspotX = 0;
    std::uint16_t hotspotY = 0;
    // The chain runs left to right and stops at the first failure, so the order of the calls is
    // the file layout.
    if (!ReadName(animation.name) || !ReadU16(animation.frames) || !ReadU8(animation.directions) ||
        !ReadU16(animation.width) || !ReadU16(animation.height) || !ReadU16(hotspotX) || !ReadU16(hotspotY) ||
        !ReadU32(animation.block_offset) || !ReadU32(animation.pixel_bytes) || !ReadU16(animation.unique_frames)) {
        return false;
    }
    // The hotspot is signed in the file; stored 0xFFFE becomes -2.
    animation.hotspot_x = static_cast<std::int16_t>(hotspotX);
    animation.hotspot_y = static_cast<std::int16_t>(hotspotY);
    return true;
}

bool ParseSpriteHeader(std::span<const std::uint8_t> bytes, SpriteHeader& header, std::string& error) {
    if (bytes.size() < kFileHeaderSize) {
        error = "sprite header: truncated file header";
        return false;
    }
    header.stamp = TextUpToZero(bytes.data(), kStampSize);
    header.version = LoadU32(bytes.data() + 20);
    const std::uint32_t count = LoadU32(bytes.data() + 24);
    // Checked before the record list is made: a damaged count asks for no memory.
    if (count > (bytes.size() - kFileHeaderSize) / kSmallestRecord) {
        error = "sprite header: implausible sprite count " + std::to_string(count);
        return false;
    }
    // Replaces whatever records a reused header still held.
    header.records.assign(count, SpriteRecord{});
    HeaderCursor cursor(bytes.subspan(kFileHeaderSize));
    for (std::size_t index = 0; index < header.records.size(); ++index) {
        if (!ParseRecord(cursor, index, header.records[index], error)) {
            return false;
        }
    }
    if (cursor.Remaining() != 0) {
        error = "sprite header: " + std::to_string(cursor.Remaining()) + " bytes after the last record";
        return false;
    }
    return true;
}

}  // namespace tdm::convert
