/*
 * Feeds small JSON objects to RecordReader and compares both the value each read returns and the
 * message left in an error string that the test owns. Readers take that string by reference, so it
 * is cleared between groups of reads, and several readers in turn report into it. A failed read
 * still returns a plain value, which is why value and message are checked separately. The last
 * test covers the writing helper for flags and the cut of wide texts at a NUL.
 */
#include "save/RecordReader.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tdm::save {
namespace {

using nlohmann::json;

TEST(RecordReaderTest, MembersOfEachKind) {
    const json view = json::parse(R"({"camera": [1, 2, 3], "position": [1.5, true], "cell": [3.9, 2],
        "big": 4294967295, "flag": true, "f": "f32:7f800000", "name": "n"})");
    std::string error;
    RecordReader reader("DUzodev", view, error);
    // "camera" has three elements, so neither index counts as part of a pair: both reads give 0
    // and leave one message.
    EXPECT_EQ(reader.ReadInteger("camera", reader.PairElement("camera", 0)), 0);
    EXPECT_EQ(reader.ReadInteger("camera", reader.PairElement("camera", 1)), 0);
    EXPECT_EQ(error, "DUzodev.camera: not a pair");
    error.clear();
    EXPECT_EQ(reader.ReadFloat("position", reader.PairElement("position", 0)), 1.5f);
    EXPECT_EQ(reader.ReadFloat("position", reader.PairElement("position", 1)), 0.0f);
    EXPECT_EQ(error, "DUzodev.position: not a float");
    error.clear();
    // 3.9 is refused, not truncated to 3, and the failure does not stop the next element from
    // being read as 2.
    EXPECT_EQ(reader.ReadInteger("cell", reader.PairElement("cell", 0)), 0);
    EXPECT_EQ(reader.ReadInteger("cell", reader.PairElement("cell", 1)), 2);
    EXPECT_EQ(error, "DUzodev.cell: not an integer");
    error.clear();
    // 4294967295 is 2^32 - 1, which wraps to -1 as a signed 32-bit value and is no error.
    EXPECT_EQ(reader.ReadInteger("big", reader.Find("big")), -1);
    EXPECT_EQ(reader.ReadInteger("flag", reader.Find("flag")), 1);
    EXPECT_TRUE(std::isinf(reader.ReadFloat("f", reader.Find("f"))));
    // An absent member reads as 0 without a message, unlike one of the wrong kind.
    EXPECT_EQ(reader.ReadInteger("absent", reader.PairElement("absent", 1)), 0);
    EXPECT_EQ(reader.ReadText("name"), "n");
    // Ok() is true although this reader failed earlier, because the shared string has been cleared
    // since.
    EXPECT_TRUE(reader.Ok());

    const json player = json::parse(R"({"cash": "lots", "name": 5})");
    RecordReader second("Player", player, error);
    EXPECT_EQ(second.ReadFloat("cash", second.Find("cash")), 0.0f);
    EXPECT_EQ(second.ReadText("name"), "");
    EXPECT_EQ(error, "Player.cash: not a float");  // the later bad member leaves the first text
    error.clear();
    RecordReader third("Player", player, error);
    EXPECT_EQ(third.ReadText("name"), "");
    EXPECT_EQ(error, "Player.name: not a text");

    error.clear();
    const json not_an_object = json::array({1});
    RecordReader empty("Player", not_an_object, error);
    EXPECT_EQ(empty.Find("cash"), nullptr);
    EXPECT_TRUE(empty.Ok());
}

TEST(RecordReaderTest, ViewFlagsAndWideCuts) {
    nlohmann::ordered_json node = "old";
    std::string error = "earlier";
    // A refused value replaces the earlier error text and leaves the node as it was.
    EXPECT_FALSE(WriteViewBool("locked", 2, node, error));
    EXPECT_EQ(error, "DUzodev.locked: bool value 2");
    EXPECT_EQ(node, "old");
    EXPECT_TRUE(WriteViewBool("locked", 1, node, error));
    EXPECT_EQ(node, true);
    // The explicit length 5 keeps the NUL inside the string; built from the bare literal it would
    // already end at "ab".
    EXPECT_EQ(WideUntilNul(std::u16string(u"ab\0cd", 5)), u"ab");
    EXPECT_EQ(WideUntilNul(u"abc"), u"abc");
}

}  // namespace
}  // namespace tdm::save
