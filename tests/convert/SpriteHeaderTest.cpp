/*
 * Builds sprite headers byte by byte and checks what ParseSpriteHeader reads from them, or the
 * line with which it refuses. HeaderBytes is the shared builder: its methods append to one buffer
 * and return the same object, so calls must be chained in file order. After the file head, a
 * sprite is a name, a type, four extent bytes for type 5, counted palettes of 768 bytes and
 * counted animations. The tests go from a full header through the zero-byte rules for stamp and
 * names to single faults, and end with a cut at each length.
 */
#include "convert/SpriteHeader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tdm::convert {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes header bytes field by field, little-endian.
struct HeaderBytes {
    Bytes bytes;

    // Keeps just the low byte of value, which lets U16 and U32 pass shifted values without
    // masking: U16(0x1234) appends 0x34, then 0x12.
    HeaderBytes& U8(std::uint32_t value) {
        bytes.push_back(static_cast<std::uint8_t>(value));
        return *this;
    }
    HeaderBytes& U16(std::uint32_t value) { return U8(value).U8(value >> 8); }
    HeaderBytes& U32(std::uint32_t value) { return U16(value).U16(value >> 16); }
    HeaderBytes& Raw(const Bytes& raw) {
        bytes.insert(bytes.end(), raw.begin(), raw.end());
        return *this;
    }
    // The length takes one byte, so a name must stay within 255 characters for the two to agree. A
    // zero byte inside the string is counted and written like any other.
    HeaderBytes& Name(const std::string& name) {
        U8(static_cast<std::uint32_t>(name.size()));
        return Raw(Bytes(name.begin(), name.end()));
    }
    // Stamp (20 bytes, zero-padded), version and sprite count.
    HeaderBytes& File(const std::string& stamp, std::uint32_t version, std::uint32_t count) {
        // The stamp must not be longer than this field. With the two numbers after it, the file
        // head is 20 + 4 + 4 = 28 bytes.
        Bytes field(20, 0);
        std::copy(stamp.begin(), stamp.end(), field.begin());
        return Raw(field).U32(version).U32(count);
    }
    // One animation record after its name.
    HeaderBytes& Animation(const std::string& name, std::uint32_t offset) {
        // 21 bytes follow the name, so a record with an empty name takes 22 bytes and one named
        // Walk takes 26; the truncation cases count on both. 0xFFF6 is -10 as a signed 16-bit
        // value.
        return Name(name).U16(3).U8(8).U16(40).U16(30).U16(0xFFF6).U16(25).U32(offset).U32(1234).U16(17);
    }
};

// A type-1 sprite without palettes or animations: 13 bytes plus the name.
HeaderBytes& PlainSprite(HeaderBytes& header, const std::string& name) {
    return header.Name(name).U32(1).U32(0).U32(0);
}

TEST(SpriteHeaderTest, ParsesEveryField) {
    Bytes palette(768);
    for (std::size_t index = 0; index < palette.size(); ++index) {
        // Neighbouring bytes differ in this pattern, so a palette read one byte too early or too
        // late would not compare equal.
        palette[index] = static_cast<std::uint8_t>(index * 7);
    }
    HeaderBytes header;
    header.File("LD sprites 2.1", 7, 3);
    header.Name("Beach\0xyz").U32(5).Raw({4, 3, 2, 1}).U32(2).Raw(palette).Raw(Bytes(768, 9)).U32(2);
    // The second offset lies near the top of the 32-bit range and has to come through unchanged;
    // the header alone gives no reason to refuse it.
    header.Animation("Image", 24).Animation("Shadow", 0xFFFFFFF0u);
    // Type 3 has no extent bytes, so the palette count follows the type directly and depth_extents
    // stays all zero. An empty name is valid here for a sprite and in the next record for an
    // animation.
    header.Name("").U32(3).U32(0).U32(0);
    header.Name("cursor").U32(6).U32(0).U32(1).Animation("", 5);

    SpriteHeader parsed;
    std::string error;
    ASSERT_TRUE(ParseSpriteHeader(header.bytes, parsed, error)) << error;
    EXPECT_EQ(parsed.stamp, "LD sprites 2.1");
    EXPECT_EQ(parsed.version, 7u);
    ASSERT_EQ(parsed.records.size(), 3u);

    const SpriteRecord& beach = parsed.records[0];
    EXPECT_EQ(beach.name, "Beach");
    EXPECT_EQ(beach.type, 5u);
    EXPECT_EQ(beach.depth_extents, (std::array<std::uint8_t, 4>{4, 3, 2, 1}));
    ASSERT_EQ(beach.palettes.size(), 2u);
    EXPECT_TRUE(std::equal(palette.begin(), palette.end(), beach.palettes[0].begin()));
    EXPECT_EQ(beach.palettes[1][767], 9);
    ASSERT_EQ(beach.animations.size(), 2u);
    const SpriteAnimRecord& image = beach.animations[0];
    EXPECT_EQ(image.name, "Image");
    EXPECT_EQ(image.frames, 3);
    EXPECT_EQ(image.directions, 8);
    EXPECT_EQ(image.width, 40);
    EXPECT_EQ(image.height, 30);
    EXPECT_EQ(image.hotspot_x, -10);
    EXPECT_EQ(image.hotspot_y, 25);
    EXPECT_EQ(image.block_offset, 24u);
    EXPECT_EQ(image.pixel_bytes, 1234u);
    EXPECT_EQ(image.unique_frames, 17);
    EXPECT_EQ(beach.animations[1].name, "Shadow");
    EXPECT_EQ(beach.animations[1].block_offset, 0xFFFFFFF0u);

    EXPECT_EQ(parsed.records[1].name, "");
    EXPECT_EQ(parsed.records[1].type, 3u);
    EXPECT_EQ(parsed.records[1].depth_extents, (std::array<std::uint8_t, 4>{}));
    EXPECT_EQ(parsed.records[2].name, "cursor");
    ASSERT_EQ(parsed.records[2].animations.size(), 1u);
    EXPECT_EQ(parsed.records[2].animations[0].block_offset, 5u);
}

TEST(SpriteHeaderTest, StampWithoutZeroByteKeepsAllTwentyBytes) {
    HeaderBytes header;
    // Twenty letters leave no room for a zero byte, so the parser has to stop at the end of the
    // field and not run on into the version.
    header.File("ABCDEFGHIJKLMNOPQRST", 1, 0);
    SpriteHeader parsed;
    std::string error;
    ASSERT_TRUE(ParseSpriteHeader(header.bytes, parsed, error)) << error;
    EXPECT_EQ(parsed.stamp, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_TRUE(parsed.records.empty());
}

TEST(SpriteHeaderTest, NameFieldIsSkippedWholeAfterItsZeroByte) {
    HeaderBytes header;
    // The explicit length 7 keeps the zero byte and Dxy in the string, where a plain literal would
    // end at Cab. If parsing resumed right after the zero byte, the type would be read from Dxy
    // and would not be 2.
    header.File("s", 1, 1).Name(std::string("Cab\0Dxy", 7)).U32(2).U32(0).U32(0);
    SpriteHeader parsed;
    std::string error;
    ASSERT_TRUE(ParseSpriteHeader(header.bytes, parsed, error)) << error;
    EXPECT_EQ(parsed.records[0].name, "Cab");
    EXPECT_EQ(parsed.records[0].type, 2u);
}

// Every refusal, each from the smallest header that shows it, with its exact line.
TEST(SpriteHeaderTest, RefusalsNameTheFirstProblem) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::string message;
    };
    // The deduced return type is a HeaderBytes by value, so the result is copied before the
    // temporary it came from ends. Each case then extends its own copy.
    const auto file = [](std::uint32_t count) { return HeaderBytes().File("st", 2, count); };
    std::vector<Case> cases;
    // One byte less than the file head.
    cases.push_back({"27 bytes", Bytes(27, 0), "sprite header: truncated file header"});
    cases.push_back({"empty file", Bytes{}, "sprite header: truncated file header"});
    {
        HeaderBytes h = file(0);
        h.U8(0);
        cases.push_back({"one byte after an empty header", h.bytes, "sprite header: 1 bytes after the last record"});
    }
    {
        HeaderBytes h = file(1);
        // 12 bytes are one short of the smallest sprite record, so the count is refused before a
        // record is read.
        h.Raw(Bytes(12, 0));
        cases.push_back({"one sprite in 40 bytes", h.bytes, "sprite header: implausible sprite count 1"});
    }
    {
        HeaderBytes h = file(0xFFFFFFFFu);
        h.Raw(Bytes(100, 0));
        cases.push_back({"huge sprite count", h.bytes, "sprite header: implausible sprite count 4294967295"});
    }
    {
        HeaderBytes h = file(1);
        // The length promises 200 characters and 12 follow. Together they are 13 bytes, enough for
        // the count check, which leaves the name as the first fault.
        h.U8(200).Raw(Bytes(12, 'a'));
        cases.push_back({"name past the end", h.bytes, "sprite header: record 0: truncated"});
    }
    {
        HeaderBytes h = file(2);
        PlainSprite(h, "one");
        // The long name brings this record to 16 bytes like the first, 32 in all, enough for a
        // count of two. The type has 2 of its 4 bytes, and the message gives the record's number
        // without its name.
        h.Name("abcdefghijklm").U16(1);
        cases.push_back({"type cut short", h.bytes, "sprite header: record 1: truncated"});
    }
    {
        // Enough bytes for the sprite count, but a type-5 record finds three
        // of its four depth-extent bytes.
        HeaderBytes h = file(1);
        h.Name("Hut_big").U32(5).Raw({1, 2, 3});
        cases.push_back({"type 5 with three bytes after its type", h.bytes,
                         "sprite header: record 0 (Hut_big): truncated palettes"});
    }
    {
        HeaderBytes h = file(1);
        h.Name("Pal").U32(1).U32(1).Raw(Bytes(767, 0));
        cases.push_back({"palette past the end", h.bytes, "sprite header: record 0 (Pal): truncated palettes"});
    }
    {
        HeaderBytes h = file(1);
        // The padding behind the zero byte lifts the record from 10 to 17 bytes, past the minimum
        // of 13, while the message still shows Pal.
        h.Name(std::string("Pal\0padding", 10)).U32(1).U16(0);
        cases.push_back({"palette count cut short", h.bytes, "sprite header: record 0 (Pal): truncated palettes"});
    }
    {
        HeaderBytes h = file(1);
        h.Name(std::string("Anim\0pad", 8)).U32(3).U32(0).U16(0);
        cases.push_back({"animation count cut short", h.bytes,
                         "sprite header: record 0 (Anim): truncated animations"});
    }
    {
        HeaderBytes h = file(1);
        // Two animations need at least 2 * 22 = 44 bytes, so 43 are refused on the count.
        h.Name("Anim").U32(3).U32(0).U32(2).Raw(Bytes(43, 0));
        cases.push_back({"two animations in 43 bytes", h.bytes,
                         "sprite header: record 0 (Anim): truncated animations"});
    }
    {
        // 44 bytes fit two animations of 22, but the first one's name makes it longer.
        HeaderBytes h = file(1);
        h.Name("Anim").U32(3).U32(0).U32(2).Animation("Walk", 0);
        // Walk takes 26 bytes and leaves 18, fewer than the 22 a second record needs. The count
        // check has passed by then, so the message speaks of one animation.
        h.Raw(Bytes(44 - 26, 0));
        cases.push_back({"animation names past the end", h.bytes,
                         "sprite header: record 0 (Anim): truncated animation"});
    }
    {
        HeaderBytes h = file(1);
        PlainSprite(h, "one").Raw({1, 2, 3});
        cases.push_back({"three bytes after the last record", h.bytes,
                         "sprite header: 3 bytes after the last record"});
    }
    // The records are complete, so nothing but the type can be refused. The last value must be
    // printed unsigned, as 2147483649.
    for (const std::uint32_t type : {0u, 4u, 7u, 0x80000001u}) {
        HeaderBytes h = file(1);
        h.Name("Odd").U32(type).U32(0).U32(0);
        cases.push_back({"unsupported type", h.bytes,
                         "sprite header: record 0 (Odd): unsupported sprite type " + std::to_string(type)});
    }
    for (const Case& c : cases) {
        SpriteHeader parsed;
        std::string error;
        EXPECT_FALSE(ParseSpriteHeader(c.bytes, parsed, error)) << c.name;
        EXPECT_EQ(error, c.message) << c.name;
    }
}

// Every shorter prefix of a valid header is refused with a line, never read past.
TEST(SpriteHeaderTest, EveryTruncationIsRefused) {
    HeaderBytes header;
    header.File("st", 2, 2);
    header.Name("Hut").U32(5).Raw({1, 2, 3, 4}).U32(1).Raw(Bytes(768, 3)).U32(1).Animation("Idle", 0);
    PlainSprite(header, "ui");
    SpriteHeader parsed;
    std::string error;
    // The whole header has to parse first, or the refusals below would say nothing about the cuts.
    ASSERT_TRUE(ParseSpriteHeader(header.bytes, parsed, error)) << error;
    for (std::size_t size = 0; size < header.bytes.size(); ++size) {
        // A new vector holds the prefix alone, so the bytes behind the cut are not there to be
        // read by accident.
        const Bytes prefix(header.bytes.begin(), header.bytes.begin() + static_cast<std::ptrdiff_t>(size));
        SpriteHeader part;
        // Cleared so that a line from the previous round cannot pass for this one.
        error.clear();
        EXPECT_FALSE(ParseSpriteHeader(prefix, part, error)) << size;
        // With position 0, rfind can match at the start alone, so this asks whether the line
        // begins with the prefix.
        EXPECT_EQ(error.rfind("sprite header: ", 0), 0u) << size << ": " << error;
    }
}

}  // namespace
}  // namespace tdm::convert
