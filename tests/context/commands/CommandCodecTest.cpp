// The command text form against the independent Python transcription
// (tests/fixtures/command_codec.py): every edge case byte for byte, and
// 20,000 random commands of all kinds both ways.

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "context/commands/CommandFixture.h"
#include "context/commands/CommandKinds.h"
#include "context/commands/CommandText.h"
#include "context/commands/CommandValues.h"
#include "foundation/NumberText.h"

namespace tdm::game {
namespace {

const std::string kFixtureDir = TDM_COMMAND_CODEC_DIR;

// Turns pairs of hex digits into bytes: "41" gives 4 * 16 + 1 = 65, the letter A. Writing the
// bound as i + 1 < size keeps an empty input from wrapping around, and a lone last digit is
// dropped.
std::string FromHex(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(foundation::HexDigitValue(hex[i]) * 16 + foundation::HexDigitValue(hex[i + 1]));
    }
    return bytes;
}

// Printable form of a line for failure messages.
std::string Shown(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        // Without the cast, a byte from 0x80 up could be negative where char is signed, and the
        // shift below would index before the digit table.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            text += c;
        } else {
            constexpr char kHex[] = "0123456789abcdef";
            text += "\\x";
            text += kHex[byte >> 4];
            text += kHex[byte & 15];
        }
    }
    return text;
}

// One row of the fixture. The expected text is the canonical command when ok is set and the error
// message otherwise.
struct EdgeCase {
    std::string line;
    bool ok = false;
    std::string expected;
};

// Reads rows of three tab-separated fields: the line in hex, the verdict and the expected text in
// hex. The hex form lets a line hold tabs, newlines or odd bytes without breaking the row. A
// missing file gives an empty list, which the caller's size check catches.
std::vector<EdgeCase> ReadEdgeCases() {
    std::vector<EdgeCase> cases;
    std::ifstream in(kFixtureDir + "/cases.txt", std::ios::binary);
    std::string row;
    while (std::getline(in, row)) {
        const std::size_t first = row.find('\t');
        const std::size_t second = row.find('\t', first + 1);
        cases.push_back(EdgeCase{FromHex(row.substr(0, first)), row.substr(first + 1, second - first - 1) == "ok",
                                 FromHex(row.substr(second + 1))});
    }
    return cases;
}

TEST(CommandCodecTest, EdgeCasesGiveTheTranscriptionsCanonicalTextOrError) {
    const auto cases = ReadEdgeCases();
    ASSERT_GT(cases.size(), 150u);
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE("line '" + Shown(c.line) + "'");
        // A marker value: a successful parse must leave the caller's error string alone.
        std::string error = "untouched";
        const auto command = ParseCommandText(c.line, &error);
        if (c.ok) {
            ASSERT_TRUE(command.has_value()) << error;
            EXPECT_EQ(FormatCommand(*command), c.expected);
            EXPECT_EQ(error, "untouched");
        } else {
            EXPECT_FALSE(command.has_value());
            EXPECT_EQ(error, c.expected);
            EXPECT_FALSE(ParseCommandText(c.line).has_value()) << "without an error sink";
        }
    }
}

TEST(CommandCodecTest, RandomCommandsWriteAndReadAsTheTranscriptionDoes) {
    std::vector<test::FixtureCommand> commands;
    std::string error;
    ASSERT_TRUE(test::ReadFixtureCommands(kFixtureDir + "/random.txt", commands, error)) << error;
    ASSERT_EQ(commands.size(), 20000u);
    // Records which command kinds occur, so that the test fails if the fixture stops covering one.
    std::vector<bool> kinds_seen(kCommandKindCount);
    for (const test::FixtureCommand& entry : commands) {
        SCOPED_TRACE(entry.text);
        kinds_seen[entry.kind] = true;
        EXPECT_EQ(CommandName(entry.command), entry.name);
        const std::string written = FormatCommand(entry.command);
        // Both directions are checked against the fixture's text: writing must give exactly that
        // text, and reading it must give the same kind and the same description as the fixture's
        // own command.
        ASSERT_EQ(written, entry.text);
        const auto parsed = ParseCommandText(entry.text, &error);
        ASSERT_TRUE(parsed.has_value()) << error;
        EXPECT_EQ(parsed->index(), entry.kind);
        EXPECT_EQ(test::DescribeCommand(*parsed), test::DescribeCommand(entry.command));
    }
    for (std::size_t kind = 0; kind < kCommandKindCount; ++kind) {
        EXPECT_TRUE(kinds_seen[kind]) << kCommandKindNames[kind];
    }
}

// Beyond the sampled floats of the fixture: a wide sweep over the bit
// patterns, each written and read back to the same bits.
TEST(CommandCodecTest, FloatTextsReadBackToTheSameBits) {
    // The counter is 64 bits wide because a 32-bit one would never exceed the limit and the loop
    // would not end. The odd step varies the low bits too and gives about 1.05 million patterns.
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 4093) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        const std::string text = FormatCommandFloat(value);
        const auto parsed = ParseCommandFloat(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        // A NaN only has to come back as a NaN with the same sign; its remaining bits may differ.
        if (std::isnan(value)) {
            ASSERT_TRUE(std::isnan(*parsed)) << text;
            ASSERT_EQ(std::signbit(*parsed), std::signbit(value)) << text;
        } else {
            ASSERT_EQ(std::bit_cast<std::uint32_t>(*parsed), bits) << text;
        }
    }
}

TEST(CommandCodecTest, TextValuesRoundTripEveryByte) {
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte) {
        bytes += static_cast<char>(byte);
    }
    const std::string text = PercentEncode(bytes);
    // Spaces, tabs and the equals sign separate the parts of a command line, so an encoded value
    // must not contain them.
    EXPECT_EQ(text.find_first_of(" \t="), std::string::npos);
    EXPECT_EQ(PercentDecode(text), bytes);
    EXPECT_EQ(PercentDecode(""), std::string());
    // A raw space is refused when decoding, not passed through.
    EXPECT_FALSE(PercentDecode("a b").has_value());

    // The same 256 bytes, the zero byte included, must also survive as a field of a whole command.
    const GameCommand command = commands::SetShow{CommandObjectId{3}, -1, bytes};
    const auto parsed = ParseCommandText(FormatCommand(command));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(std::get<commands::SetShow>(*parsed).key, bytes);
}

// The id is written as its 32 bits read unsigned, so -1 becomes 2^32 - 1 = 4294967295, and reading
// that text gives -1 again.
TEST(CommandCodecTest, IdMinusOneIsWrittenUnsigned) {
    const GameCommand command = commands::Demolish{CommandObjectId::FromObject(-1)};
    EXPECT_EQ(FormatCommand(command), "demolish object=4294967295");
    const auto parsed = ParseCommandText("demolish object=4294967295");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(std::get<commands::Demolish>(*parsed).object, kNoCommandObject);
    EXPECT_EQ(std::get<commands::Demolish>(*parsed).object.Object(), -1);
}

// A line of 500,000 items of one name length: read with one name
// comparison per pair of items, it would take many times the test's time
// limit, so a return to that form shows as a timed-out test. Each line still
// gives the first fault it holds.
TEST(CommandCodecTest, LinesOfHalfAMillionItemsGiveTheirFirstFault) {
    constexpr int kItems = 500000;
    std::string items;
    // An item takes 11 characters: a space, the f, seven digits and "=1". With its terminator it
    // also fits the 16-byte buffer.
    items.reserve(std::size_t{kItems} * 11);
    char name[16];
    for (int i = 0; i < kItems; ++i) {
        std::snprintf(name, sizeof name, " f%07d=1", i);
        items += name;
    }
    // The filler fields are all unknown to demolish, yet a duplicate or a malformed item at the
    // very end is what gets reported. The unknown name appears only on the third line, which has
    // neither. The repeated names sit at the end and at the start of the filler, so both a near
    // and a far duplicate must be found.
    const struct {
        std::string line;
        std::string error;
    } cases[] = {
        {"demolish object=1" + items + " f0499999=2", "duplicate field f0499999"},
        {"demolish" + items + " object=1 f0000000=2", "duplicate field f0000000"},
        {"demolish object=1" + items, "demolish: no such field f0000000"},
        {"demolish" + items + " bad", "expected field=value, got 'bad'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        std::string error;
        EXPECT_FALSE(ParseCommandText(c.line, &error).has_value());
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace tdm::game
