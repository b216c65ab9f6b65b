// The settings-list reader on small texts in the original files' form: the
// records found, the game's decimal reading and the lookups by key.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "convert/graphics/KeyValueLines.h"

namespace tdm::convert {
namespace {

// Builds an expected record for a numeric value. The string side keeps its defaults, so a parsed
// line that also carried text would not be the record expected here.
KeyValueLine Number(std::string key, float number) {
    KeyValueLine line;
    line.key = std::move(key);
    line.type = kKeyValueNumber;
    line.has_number = true;
    line.number = number;
    return line;
}

// The text is given without its surrounding double quotes, which is how the reader is expected to
// store it.
KeyValueLine String(std::string key, std::string text) {
    KeyValueLine line;
    line.key = std::move(key);
    line.type = kKeyValueString;
    line.has_string = true;
    line.string = std::move(text);
    return line;
}

// Expected record when a key is found but its value is neither a number nor a closed quoted text.
// Type and both flags stay at their defaults, as for 'FLAG' TRUE, a key with nothing after it, or
// an unclosed quote.
KeyValueLine Untyped(std::string key) {
    KeyValueLine line;
    line.key = std::move(key);
    return line;
}

std::vector<KeyValueLine> Read(const std::string& text) {
    return ReadKeyValueLines(text.data(), static_cast<int>(text.size()));
}

// Each text goes through the counting function and the reading function, and both must agree with
// the expected list. Keys and types are compared along with the values.
TEST(KeyValueLines, TextsGiveTheGamesRecords) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<KeyValueLine> lines;
    };
    const std::vector<Case> cases = {
        {"number and quoted text with a space", "'SPEED' 1.5\r\n'NAME' \"Beach one\"\r\n",
         {Number("SPEED", 1.5f), String("NAME", "Beach one")}},
        {"unquoted word", "'FLAG' TRUE\r\n", {Untyped("FLAG")}},
        {"leading point and sign", "'A' -.5", {Number("A", -0.5f)}},
        {"number stops at a letter", "'A' 12abc", {Number("A", 12.0f)}},
        {"z separates, so the value starts at the 5", "'A' z5", {Number("A", 5.0f)}},
        {"a value needs a separator after it", "'A' 1'B' 2", {Number("A", 1.0f)}},
        {"comment skipped up to its carriage return", "// the 'old' value\r\n'A' 1\r\n", {Number("A", 1.0f)}},
        {"comment after a setting", "'A' 1 // 'B' 2\r\n'C' 3\r\n", {Number("A", 1.0f), Number("C", 3.0f)}},
        // The scan ends inside the comment and still reports the setting it
        // was looking for, with no key and no value.
        {"bare line feeds: a comment swallows the rest", "'A' 1\n// note\n'B' 2\n'C' 3\n",
         {Number("A", 1.0f), Untyped("")}},
        {"a '/' as the first scanned byte starts no comment", "/'A' 1", {Number("A", 1.0f)}},
        {"unclosed double quote runs to the end", "'S' \"open text", {Untyped("S")}},
        {"empty key", "'' 4", {Number("", 4.0f)}},
        {"key without value", "'A'", {Untyped("A")}},
        {"separators above 'y' and from 128 up", "\x7f~'A'{\xa0|7}", {Number("A", 7.0f)}},
        {"quoted text keeps its bytes", "'S' \"a\xe9'b\"", {String("S", "a\xe9'b")}},
        {"fewer than two single quotes", "'A 1\r\n", {}},
        {"empty text", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<KeyValueLine> lines = Read(c.text);
        EXPECT_EQ(CountKeyValueLines(c.text.data(), static_cast<int>(c.text.size())),
                  static_cast<int>(c.lines.size()));
        // Fatal on a mismatch, because the loop below indexes both lists with the same i.
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Filled by the comparison with the name of the differing field, so a failure tells
            // which part of the record is off.
            std::string field;
            EXPECT_TRUE(CompareKeyValueLines(lines[i], c.lines[i], &field))
                << "line " << i << " differs in " << field;
        }
    }
}

// The callback gets the offset of the key's opening quote, the offset of the value and the value's
// length. For a quoted value, offset and length include the double quotes: "v w" starts at 8 and
// is 5 long, while 42 starts at 19 and is 2 long.
TEST(KeyValueLines, WalkReportsPositionsInsideTheText) {
    const std::string text = "  'KEY'\t\"v w\"  'N' 42";
    std::vector<std::vector<int>> reports;
    const int count = ForEachKeyValueLine(text.data(), static_cast<int>(text.size()),
                                          [&](int q, int v, int m) { reports.push_back({q, v, m}); });
    EXPECT_EQ(count, 2);
    EXPECT_EQ(reports, (std::vector<std::vector<int>>{{2, 8, 5}, {15, 19, 2}}));
    // A length that cuts the text ends every scan there.
    EXPECT_EQ(CountKeyValueLines(text.data(), 6), 0);
    // A negative length counts as an empty text.
    EXPECT_EQ(CountKeyValueLines(text.data(), -3), 0);
}

TEST(KeyValueLines, DecimalsReadAsTheGameReadsThem) {
    // Expected values worked out with python3 from the game's rule: fraction
    // digits weighed by powers of the float nearest 0.1, in double.
    struct Case {
        const char* text;
        double value;
    };
    // For "-.5" the sum is 5 times the float nearest 0.1, about 0.5000000075, hence a value just
    // past -0.5. A lone "-" still applies its sign and gives -0.0. A leading plus is not read as a
    // sign, so "+5" ends before its first digit, and "1e5" stops at the letter because exponents
    // are not read.
    const Case cases[] = {
        {"9.81", 0x1.39eb852547ae1p+3},
        {"0.00001", 0x1.4f8b5a31a4be8p-17},
        {"-.5", -0x1.0000004p-1},
        {"12abc", 12.0},
        {"3000000000", 3000000000.0},
        {"-", -0.0},
        {"+5", 0.0},
        {"1e5", 1.0},
        {"7.", 7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const double value = ParseDecimal(c.text);
        // Bits are compared because == would accept 0.0 for -0.0 and hide a lost sign in the "-"
        // case.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(c.value)) << value;
    }
    // Rounded to single precision, 9.81 is the float nearest 9.81, and
    // 0.00001 is not (strtof would give 0x1.4f8b58p-17).
    EXPECT_EQ(Read("'G' 9.81").at(0).number, 9.81f);
    EXPECT_EQ(Read("'G' 0.00001").at(0).number, 0x1.4f8b5ap-17f);
}

// Sixty nines are about 1e60, which a double holds but a float, ending near 3.4e38, does not. The
// value must turn into an infinity of the right sign when it is stored, not be dropped or clamped.
TEST(KeyValueLines, NumbersBeyondFloatBecomeInfinities) {
    const std::string huge(60, '9');
    const std::vector<KeyValueLine> lines = Read("'A' " + huge + " 'B' -" + huge);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].number, std::numeric_limits<float>::infinity());
    EXPECT_EQ(lines[1].number, -std::numeric_limits<float>::infinity());
}

TEST(KeyValueLines, ComparisonNamesTheFirstFieldThatDiffers) {
    struct Case {
        KeyValueLine a;
        KeyValueLine b;
        const char* field;
    };
    // Same key, type and empty text as String("A", ""), differing only in has_string. The
    // comparison must tell an absent string from an empty one and report it as "string".
    KeyValueLine stringWithoutFlag = String("A", "");
    stringWithoutFlag.has_string = false;
    // The order of the checks shows in the second case: type and value both differ, and "type" is
    // reported. Keys are compared with case, unlike in the lookups, and 0.0 differs from -0.0.
    const Case cases[] = {
        {Number("A", 1.0f), Number("a", 1.0f), "key"},
        {Number("A", 1.0f), String("A", "1"), "type"},
        {String("A", "x"), String("A", "y"), "string"},
        {String("A", ""), stringWithoutFlag, "string"},
        {Number("A", 0.0f), Number("A", -0.0f), "number"},
        {Number("A", 1.0f), Number("A", 1.0f), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // A marker that must survive when the lines are equal: the comparison writes the field
        // name only on a difference.
        std::string field = "unchanged";
        const bool equal = CompareKeyValueLines(c.a, c.b, &field);
        EXPECT_EQ(equal, std::string(c.field).empty());
        EXPECT_EQ(field, equal ? "unchanged" : c.field);
        // The field pointer is optional, and leaving it out must not change the verdict.
        EXPECT_EQ(CompareKeyValueLines(c.a, c.b, nullptr), equal);
    }
}

TEST(KeyValueLines, LookupIgnoresCaseAndTakesTheLastLine) {
    const std::vector<KeyValueLine> lines =
        Read("'SPEED' 1\r\n'Name' \"first\"\r\n'speed' 2\r\n'name' \"second\"\r\n'FLAG' yes\r\n");
    ASSERT_EQ(lines.size(), 5u);
    const KeyValueLine* speed = FindKeyValue(lines, "Speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed, &lines[2]);
    // The whole key must match: neither a prefix of a key nor a key with an extra letter finds the
    // line.
    EXPECT_EQ(FindKeyValue(lines, "SPEE"), nullptr);
    EXPECT_EQ(FindKeyValue(lines, "SPEEDS"), nullptr);
    EXPECT_EQ(FindKeyValueNumber(lines, "speed"), 2.0f);
    // The typed lookups return nothing when the matching line holds the other type of value.
    EXPECT_EQ(FindKeyValueNumber(lines, "NAME"), std::nullopt);
    EXPECT_EQ(FindKeyValueString(lines, "NAME"), "second");
    EXPECT_EQ(FindKeyValueString(lines, "speed"), std::nullopt);
    // The line exists, but its unquoted word was stored neither as text nor as a number, so both
    // typed lookups come back empty.
    EXPECT_EQ(FindKeyValueString(lines, "flag"), std::nullopt);
    EXPECT_EQ(FindKeyValueNumber(lines, "flag"), std::nullopt);
    EXPECT_EQ(FindKeyValueNumber(lines, "missing"), std::nullopt);
}

}  // namespace
}  // namespace tdm::convert
