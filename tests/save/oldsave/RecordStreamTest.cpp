/*
 * Drives RecordReader and the Expect helpers over short byte runs and pins down the layout they
 * decode: a tag byte, a four-byte little-endian count for the counted tags, then the items. A
 * successful Next fills one StreamRecord and moves the reader's offset past it, so the calls in a
 * test follow the order of the records in the stream. A false Next has two meanings, told apart by
 * the error text: empty at the end of the bytes, set when a record is malformed. The Expect
 * helpers report the end as an error too, and put the caller's label into the text.
 */
#include "save/oldsave/RecordStream.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "save/oldsave/StreamBuilder.h"

namespace tdm::convert {
namespace {

using testing::StreamBuilder;

// The leading bool takes two bytes, so the record under test starts at offset 2 and a wrong offset
// in a record or an error can't pass for the default 0.
TEST(RecordStreamTest, EveryTagReadsWithItsWidthAndCountFieldAndFourteenIsRefused) {
    const struct {
        std::uint8_t code;
        const char* name;
        std::uint32_t width;
        bool counted;
    } cases[] = {
        {0, "class", 1, true},    {1, "string", 1, true}, {2, "bool", 1, false},     {3, "float", 4, false},
        {4, "int", 4, false},     {5, "short", 2, false}, {6, "uint", 4, false},     {7, "int[]", 4, true},
        {8, "wstring", 2, true},  {9, "byte", 1, false},  {10, "byte[]", 1, true},   {11, "float[]", 4, true},
        {12, "dword", 4, false},  {13, "word", 2, false}, {14, "unrecognized", 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordTag tag = static_cast<RecordTag>(c.code);
        EXPECT_EQ(RecordTypeName(tag), c.name);
        EXPECT_EQ(ElementWidth(tag), c.width);
        EXPECT_EQ(IsCountedTag(tag), c.counted);

        // One item of 0x11 0x22 0x33 0x44 cut to the width, behind a bool.
        std::vector<std::uint8_t> bytes = {2, 1, c.code};
        // The count is a little-endian 1, so an int[] of one item takes 1 + 4 + 4 = 9 bytes where
        // a plain int takes 5.
        if (c.counted) {
            bytes.insert(bytes.end(), {1, 0, 0, 0});
        }
        const std::uint8_t items[] = {0x11, 0x22, 0x33, 0x44};
        bytes.insert(bytes.end(), items, items + c.width);
        RecordReader reader(bytes);
        StreamRecord record;
        // Next must empty this text on success, or a caller would take the message of an earlier
        // call for a new error.
        std::string error = "left over";
        ASSERT_TRUE(reader.Next(record, error));
        EXPECT_EQ(error, "");
        // Codes 0 to 13 are readable. Code 14 has a placeholder name and a width, both checked
        // above, but reading it must fail and leave the offset on its tag.
        if (c.code > 13) {
            EXPECT_FALSE(reader.Next(record, error));
            EXPECT_EQ(error, "offset 2: unrecognized record tag 14");
            EXPECT_EQ(reader.offset, 2u);
            continue;
        }
        ASSERT_TRUE(reader.Next(record, error)) << error;
        EXPECT_EQ(record.offset, 2u);
        EXPECT_EQ(record.tag, tag);
        EXPECT_EQ(record.count, 1u);
        EXPECT_EQ(record.Bytes().size(), c.width);
        EXPECT_EQ(reader.offset, bytes.size());
        // Indexed by width, with the first byte lowest: 1 gives 0x11, 2 gives 0x2211 and 4 gives
        // 0x44332211. No tag in the table has width 0 or 3, so those entries only fill the gaps.
        const std::uint32_t expected[] = {0, 0x11, 0x2211, 0, 0x44332211};
        EXPECT_EQ(record.Element(0), expected[c.width]);
        EXPECT_FALSE(reader.Next(record, error));
        EXPECT_EQ(error, "");
    }
}

// Element gives an unsigned 32-bit value whatever the tag: FF FF in a short is 65535, not -1. An
// index at or past the count gives 0, so Element(5) of the three-item int[] is 0.
TEST(RecordStreamTest, ElementsAreZeroExtendedAndZeroPastTheItems) {
    const StreamBuilder stream = StreamBuilder()
                                     .Record(RecordTag::Short, {0xFF, 0xFF})
                                     .Record(RecordTag::IntArray, {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0})
                                     .Int(-1);
    RecordReader reader(stream.Bytes());
    StreamRecord record;
    std::string error;
    ASSERT_TRUE(reader.Next(record, error));
    EXPECT_EQ(record.Element(0), 65535u);
    EXPECT_EQ(record.Element(1), 0u);
    ASSERT_TRUE(reader.Next(record, error));
    EXPECT_EQ(record.count, 3u);
    EXPECT_EQ(record.Element(1), 4294967295u);
    EXPECT_EQ(record.Element(2), 3u);
    EXPECT_EQ(record.Element(5), 0u);
    ASSERT_TRUE(reader.Next(record, error));
    // Restoring the sign is the caller's part: Element gives 4294967295 here and the cast makes it
    // -1.
    EXPECT_EQ(static_cast<std::int32_t>(record.Element(0)), -1);
}

// A good bool comes first in each case, so the refusal must name offset 2. Counts are checked as
// signed 32-bit numbers: 00 00 00 80 is 2147483648, hence negative. FF FF FF 7F is the largest
// count allowed, and as a float[] it asks for 8589934588 bytes, a size that no longer fits in 32
// bits.
TEST(RecordStreamTest, MalformedRecordsAreRefusedAtTheirTagWithTheCursorKept) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"a counted tag as the last byte", {2, 0, 1}, "offset 2: truncated record count"},
        {"one count byte", {2, 0, 1, 5}, "offset 2: truncated record count"},
        {"three count bytes", {2, 0, 1, 5, 0, 0}, "offset 2: truncated record count"},
        {"count FF FF FF FF", {2, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}, "offset 2: negative record count"},
        {"count 00 00 00 80", {2, 0, 1, 0, 0, 0, 0x80, 'a'}, "offset 2: negative record count"},
        {"count FF FF FF 7F", {2, 0, 11, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4}, "offset 2: truncated record payload"},
        {"an int[] of 3 in 11 bytes", {2, 0, 7, 3, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         "offset 2: truncated record payload"},
        {"a float of 3 bytes", {2, 0, 3, 1, 2, 3}, "offset 2: truncated record payload"},
        {"tag 255", {2, 0, 255}, "offset 2: unrecognized record tag 255"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordReader reader(c.bytes);
        StreamRecord record;
        std::string error;
        ASSERT_TRUE(reader.Next(record, error));
        EXPECT_FALSE(reader.Next(record, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(reader.offset, 2u);
        EXPECT_EQ(record.count, 0u);  // the out record is cleared
    }
}

TEST(RecordStreamTest, AnEmptyStreamEndsAtOnceAndACountOfZeroMovesFiveBytes) {
    RecordReader empty;
    StreamRecord record;
    std::string error = "left over";
    EXPECT_FALSE(empty.Next(record, error));
    EXPECT_EQ(error, "");

    // A byte[] with count 0 is its tag and four count bytes, so the byte record 9, 7 begins at
    // offset 5.
    const std::vector<std::uint8_t> bytes = {10, 0, 0, 0, 0, 9, 7};
    RecordReader reader(bytes);
    ASSERT_TRUE(reader.Next(record, error));
    EXPECT_EQ(record.count, 0u);
    EXPECT_TRUE(record.Bytes().empty());
    EXPECT_EQ(reader.offset, 5u);
    ASSERT_TRUE(reader.Next(record, error));
    EXPECT_EQ(record.Element(0), 7u);
}

// The prefix ends in a space, so "Class name :World" keeps its whole text. A trailing zero byte
// stays in the name too, which makes the six-byte "World" differ from the expected five.
TEST(RecordStreamTest, ClassNamesLoseTheirPrefixOnlyWhenItIsWhole) {
    const struct {
        std::string payload;
        std::string name;
        bool world;
    } cases[] = {
        {"Class name : World", "World", true},
        {"World", "World", true},
        {std::string("World\0", 6), std::string("World\0", 6), false},
        {"Class name :World", "Class name :World", false},
        {"Class name : ", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StreamBuilder stream = StreamBuilder().Class(c.payload);
        RecordReader reader(stream.Bytes());
        StreamRecord record;
        std::string error;
        ASSERT_TRUE(reader.Next(record, error));
        EXPECT_EQ(record.ClassName(), c.name);

        // The first reader has already moved past the class record, so ExpectClass needs one that
        // starts at 0.
        RecordReader expecting(stream.Bytes());
        EXPECT_EQ(ExpectClass("World", expecting, record, error), c.world);
        EXPECT_EQ(error, c.world ? "" : "offset 0: expected class World");
    }
}

TEST(RecordStreamTest, ExpectedRecordsNameTheirLabelWhenMissingOrOfAnotherType) {
    const StreamBuilder stream = StreamBuilder().Int(3).Float(1.6f);
    RecordReader reader(stream.Bytes());
    StreamRecord record;
    std::string error;
    ASSERT_TRUE(ExpectRecord(RecordTag::Int, "scenario", reader, record, error));
    EXPECT_EQ(record.Element(0), 3u);
    // Copied while the cursor is at 5, so the float can still be read whatever the refused call
    // below does to the first reader.
    RecordReader at_float = reader;
    EXPECT_FALSE(ExpectRecord(RecordTag::Int, "guests", reader, record, error));
    EXPECT_EQ(error, "offset 5: guests: expected int");
    ASSERT_TRUE(ExpectRecord(RecordTag::Float, "version", at_float, record, error));
    EXPECT_FALSE(ExpectRecord(RecordTag::Float, "day_time", at_float, record, error));
    EXPECT_EQ(error, "offset 10: missing day_time");
    EXPECT_FALSE(ExpectClass("Lidoria Save", at_float, record, error));
    EXPECT_EQ(error, "offset 10: missing Lidoria Save");
    // Set up by hand to start at the float: a record of another tag gives "expected class",
    // without the name that a class of another name gets.
    RecordReader before_float;
    before_float.bytes = stream.Bytes().data();
    before_float.size = stream.Bytes().size();
    before_float.offset = 5;
    EXPECT_FALSE(ExpectClass("World", before_float, record, error));
    EXPECT_EQ(error, "offset 5: World: expected class");

    std::string text;
    // StreamError returns false, so a failing function can return its result directly.
    EXPECT_FALSE(StreamError(42, "records after the weather section", text));
    EXPECT_EQ(text, "offset 42: records after the weather section");
}

}  // namespace
}  // namespace tdm::convert
