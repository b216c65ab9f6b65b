/*
 * Tests conversions between UTF-8, UTF-16 and the Windows-1252 and Windows-1250 code pages, ending
 * with JSON members read as engine text. The checks build on each other: the code page table is
 * first compared with a reference file, then supplies the expected values for the byte conversions
 * and reverse maps. Many results are compared as hex text, so NULs and unprintable characters show
 * up in a failure. Some conversions substitute a replacement for what they can't convert, while
 * others report failure, and the tests pin down which does what.
 */
#include "foundation/TextConversion.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tdm::foundation {
namespace {

using namespace std::string_view_literals;

// Takes numbers so that NUL and bytes above 0x7F can be listed plainly. Appending one by one keeps
// a NUL that construction from a C string would stop at.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (const int value : values) out.push_back(static_cast<char>(value));
    return out;
}

std::u16string Units(std::initializer_list<int> values) {
    std::u16string out;
    for (const int value : values) out.push_back(static_cast<char16_t>(value));
    return out;
}

std::string Hex(std::string_view bytes) {
    std::string out;
    char part[4];
    for (const char c : bytes) {
        // The inner cast to an unsigned byte is essential where char is signed: 0xE2 would
        // otherwise widen to FFFFFFE2 and be cut to "FFF". Two digits, a space and the terminator
        // fill the four-byte buffer exactly.
        std::snprintf(part, sizeof part, "%02X ", static_cast<unsigned>(static_cast<std::uint8_t>(c)));
        out += part;
    }
    return out;
}

std::string Hex(std::u16string_view units) {
    std::string out;
    // Four digits, a space and the terminator.
    char part[6];
    for (const char16_t unit : units) {
        std::snprintf(part, sizeof part, "%04X ", static_cast<unsigned>(unit));
        out += part;
    }
    return out;
}

// The reference table is written at build time from Python's cp1252 and
// cp1250 codecs; an unassigned byte is listed as FFFD.
TEST(CodePageTables, AgreeWithPythonCodecsOnEveryUpperByte) {
    std::ifstream in(TDM_CODEPAGES_TABLE);
    ASSERT_TRUE(in) << "cannot open " << TDM_CODEPAGES_TABLE;
    std::string page;
    std::string byteText;
    std::string codeText;
    int rows = 0;
    while (in >> page >> byteText >> codeText) {
        ASSERT_TRUE(page == "1252" || page == "1250") << page;
        const auto byte = static_cast<std::uint8_t>(std::stoul(byteText, nullptr, 16));
        const auto code = static_cast<char32_t>(std::stoul(codeText, nullptr, 16));
        const CodePage selector = page == "1250" ? CodePage::Windows1250 : CodePage::Windows1252;
        EXPECT_EQ(CodePageToUnicode(selector, byte), code) << page << " byte " << byteText;
        ++rows;
    }
    // 128 upper bytes for each of two pages. Without this count, an empty or shortened table would
    // pass unnoticed.
    EXPECT_EQ(rows, 256);
    // Below 0x80 both pages are plain ASCII, so the expected code is the byte itself.
    for (unsigned byte = 0; byte < 0x80; ++byte) {
        EXPECT_EQ(CodePageToUnicode(CodePage::Windows1252, static_cast<std::uint8_t>(byte)), byte);
        EXPECT_EQ(CodePageToUnicode(CodePage::Windows1250, static_cast<std::uint8_t>(byte)), byte);
    }
}

// One pair of equivalent texts, used in both directions: the decoding tests take utf8 as input and
// wide as the expected result, and the encoding test swaps them.
struct Utf8Case {
    const char* name;
    std::string utf8;
    std::u16string wide;
};

TEST(Utf8ToWide, ReplacesEveryByteOfABrokenSequence) {
    constexpr int R = 0xFFFD;
    // The replacement is per byte, not per sequence: E2 82 41 gives two replacements and then the
    // letter, which must not be swallowed. Well-formed bit patterns can still be invalid: F0 8F BF
    // BF spells U+FFFF in one byte too many, F4 90 80 80 would be U+110000, and ED A0 80 would be
    // the surrogate U+D800.
    const std::vector<Utf8Case> cases = {
        {"continuation missing", Bytes({0xE2, 0x82, 0x41}), Units({R, R, 'A'})},
        {"overlong two bytes", Bytes({0xC0, 0x80}), Units({R, R})},
        {"overlong three bytes", Bytes({0xE0, 0x80, 0x80}), Units({R, R, R})},
        {"overlong four bytes", Bytes({0xF0, 0x8F, 0xBF, 0xBF}), Units({R, R, R, R})},
        {"above U+10FFFF", Bytes({0xF4, 0x90, 0x80, 0x80}), Units({R, R, R, R})},
        {"encoded surrogate", Bytes({0xED, 0xA0, 0x80}), Units({R, R, R})},
        {"truncated two bytes", Bytes({'a', 0xC3}), Units({'a', R})},
        {"truncated three bytes", Bytes({0xE2, 0x82}), Units({R, R})},
        {"truncated four bytes", Bytes({0xF0, 0x9F, 0x98}), Units({R, R, R})},
        {"five-byte lead", Bytes({0xF8, 0x88, 0x80, 0x80, 0x80}), Units({R, R, R, R, R})},
        {"lead 0xFF", Bytes({0xFF, 'a'}), Units({R, 'a'})},
        {"lone continuation", Bytes({0x80}), Units({R})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hex(Utf8ToWide(c.utf8)), Hex(c.wide)) << c.name;
    }
}

TEST(Utf8ToWide, DecodesValidSequencesAtEveryLengthBoundary) {
    // Pairs of smallest and largest values catch limits that are off by one. For example C2 80 is
    // 2 * 64 + 0 = 0x80, the first code that needs two bytes, and the codes on either side of the
    // surrogate block must still decode.
    const std::vector<Utf8Case> cases = {
        {"empty", "", u""},
        {"embedded NUL", Bytes({'a', 0, 'b'}), Units({'a', 0, 'b'})},
        {"two-byte sequence ending the text", Bytes({0x43, 0x61, 0x66, 0xC3, 0xA9}), u"Caf\u00E9"},
        {"smallest two bytes", Bytes({0xC2, 0x80}), Units({0x80})},
        {"largest two bytes", Bytes({0xDF, 0xBF}), Units({0x7FF})},
        {"smallest three bytes", Bytes({0xE0, 0xA0, 0x80}), Units({0x800})},
        {"below the surrogates", Bytes({0xED, 0x9F, 0xBF}), Units({0xD7FF})},
        {"above the surrogates", Bytes({0xEE, 0x80, 0x80}), Units({0xE000})},
        {"largest three bytes", Bytes({0xEF, 0xBF, 0xBF}), Units({0xFFFF})},
        {"smallest four bytes", Bytes({0xF0, 0x90, 0x80, 0x80}), Units({0xD800, 0xDC00})},
        {"emoji", Bytes({0xF0, 0x9F, 0x98, 0x80}), Units({0xD83D, 0xDE00})},
        {"largest code point", Bytes({0xF4, 0x8F, 0xBF, 0xBF}), Units({0xDBFF, 0xDFFF})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hex(Utf8ToWide(c.utf8)), Hex(c.wide)) << c.name;
    }
}

TEST(WideToUtf8, EncodesShortestFormsAndReplacesUnpairedSurrogates) {
    // EF BF BD is U+FFFD in UTF-8. A surrogate without a partner costs exactly one unit: in D83D
    // D83D DE00 the first is replaced, and the second must still pair with DE00.
    const std::vector<Utf8Case> cases = {
        {"lone high surrogate", Bytes({0xEF, 0xBF, 0xBD}), Units({0xD83D})},
        {"high surrogate before a letter", Bytes({0xEF, 0xBF, 0xBD, 0x41}), Units({0xD83D, 0x41})},
        {"lone low surrogate", Bytes({0xEF, 0xBF, 0xBD}), Units({0xDE00})},
        {"low before high", Bytes({0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD}), Units({0xDE00, 0xD83D})},
        {"high surrogate before a pair", Bytes({0xEF, 0xBF, 0xBD, 0xF0, 0x9F, 0x98, 0x80}),
         Units({0xD83D, 0xD83D, 0xDE00})},
        {"embedded NUL", Bytes({'a', 0, 'b'}), Units({'a', 0, 'b'})},
        {"largest one byte", Bytes({0x7F}), Units({0x7F})},
        {"smallest two bytes", Bytes({0xC2, 0x80}), Units({0x80})},
        {"largest two bytes", Bytes({0xDF, 0xBF}), Units({0x7FF})},
        {"smallest three bytes", Bytes({0xE0, 0xA0, 0x80}), Units({0x800})},
        {"largest three bytes", Bytes({0xEF, 0xBF, 0xBF}), Units({0xFFFF})},
        {"largest code point", Bytes({0xF4, 0x8F, 0xBF, 0xBF}), Units({0xDBFF, 0xDFFF})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hex(WideToUtf8(c.wide)), Hex(c.utf8)) << c.name;
    }
}

TEST(TextConversion, RandomValidTextSurvivesBothRoundTrips) {
    // Code points drawn from every encoded length, surrogates excluded.
    constexpr std::array<std::pair<char32_t, char32_t>, 5> ranges = {{
        {0x0000, 0x007F}, {0x0080, 0x07FF}, {0x0800, 0xD7FF}, {0xE000, 0xFFFF}, {0x10000, 0x10FFFF},
    }};
    std::mt19937 random(20240611);
    // Picking the range before the code makes all five equally likely; a draw over all code points
    // would rarely give ASCII.
    std::uniform_int_distribution<std::size_t> pickRange(0, ranges.size() - 1);
    std::uniform_int_distribution<int> pickLength(0, 40);
    for (int round = 0; round < 500; ++round) {
        std::u16string wide;
        std::size_t expectedUtf8Length = 0;
        const int length = pickLength(random);
        for (int i = 0; i < length; ++i) {
            const auto [low, high] = ranges[pickRange(random)];
            const char32_t code = std::uniform_int_distribution<char32_t>(low, high)(random);
            if (code < 0x10000) {
                wide.push_back(static_cast<char16_t>(code));
            } else {
                // Splits the 20 bits above 0x10000 into two halves of ten. For U+1F600 the
                // remainder is 0xF600, whose upper bits 0x3D give D83D and lower bits 0x200 give
                // DE00.
                wide.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
                wide.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
            }
            // Counted by code point, not by unit: a surrogate pair is two units but four UTF-8
            // bytes.
            expectedUtf8Length += code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
        }
        const std::string utf8 = WideToUtf8(wide);
        ASSERT_EQ(utf8.size(), expectedUtf8Length) << Hex(wide);
        ASSERT_EQ(Hex(Utf8ToWide(utf8)), Hex(wide));
        // Together with the check above this covers both directions, starting from the wide text
        // and from the UTF-8 text.
        ASSERT_EQ(WideToUtf8(Utf8ToWide(utf8)), utf8);
    }
}

TEST(EngineText, BytesFollowWindows1252WithC1ControlsForUnassignedBytes) {
    for (unsigned value = 0; value < 256; ++value) {
        const auto byte = static_cast<std::uint8_t>(value);
        const char32_t published = CodePageToUnicode(CodePage::Windows1252, byte);
        // An unassigned byte stands for the control code of the same value, so 0x81 becomes
        // U+0081. This gives all 256 bytes a wide form that leads back to them.
        const auto expected = static_cast<char16_t>(published == U'\uFFFD' ? value : published);
        EXPECT_EQ(static_cast<unsigned>(EngineByteToWideChar(byte)), static_cast<unsigned>(expected)) << value;
        // Starts as the opposite of the expected answer, so the call has to set it.
        bool converted = false;
        EXPECT_EQ(WideCharToEngineByte(expected, &converted), byte) << value;
        EXPECT_TRUE(converted) << value;
    }
    EXPECT_EQ(EngineByteToWideChar(0x80), u'\u20AC');
    EXPECT_EQ(EngineByteToWideChar(0x81), u'\u0081');
}

TEST(EngineText, UnitsWithoutAByteBecomeQuestionMarks) {
    // U+0080 has no byte because 0x80 already means the euro sign. U+FFFD must be refused as well,
    // although the code page table uses it to mark unassigned bytes. Surrogates are judged singly.
    for (const char16_t unit : {u'\u0080', u'\u0100', u'\u0141', u'\uFFFD', char16_t{0xD83D}, char16_t{0xDE00}}) {
        bool converted = true;
        EXPECT_EQ(WideCharToEngineByte(unit, &converted), '?') << static_cast<unsigned>(unit);
        EXPECT_FALSE(converted) << static_cast<unsigned>(unit);
        EXPECT_EQ(WideCharToEngineByte(unit), '?');
    }
}

TEST(EngineText, StringConversionsKeepLengthAndNul) {
    EXPECT_EQ(Hex(EngineTextToWide(Bytes({'a', 0, 0x80, 0x9D, 0xE9}))), Hex(Units({'a', 0, 0x20AC, 0x9D, 0xE9})));
    // The sv suffix keeps the text going past the embedded NUL. U+1F600 is two units and becomes
    // two question marks, so with U+0141 there are three, and seven units give seven bytes.
    EXPECT_EQ(Hex(WideToEngineText(u"a\0\u20AC\u00E9\U0001F600\u0141"sv)), Hex(Bytes({'a', 0, 0x80, 0xE9, '?', '?', '?'})));
}

TEST(EngineText, BufferCopiesReportWhetherTheTextFitted) {
    struct Case {
        const char* text;
        std::size_t capacity;
        // Count written including the terminating NUL, or 0 if the text did not fit.
        std::size_t result;
        std::u16string wide;  // the whole buffer afterwards
    };
    constexpr char16_t S = u'~';  // never written by a correct copy
    // A text that is too long is cut but still terminated: "abc" with capacity 3 leaves "ab" and a
    // NUL and returns 0. With capacity 0 there is no room even for the NUL, so nothing may be
    // written.
    const std::vector<Case> cases = {
        {"abc", 5, 4, {u'a', u'b', u'c', 0, S, S}},
        {"abc", 4, 4, {u'a', u'b', u'c', 0, S, S}},
        {"abc", 3, 0, {u'a', u'b', 0, S, S, S}},
        {"abc", 1, 0, {0, S, S, S, S, S}},
        {"abc", 0, 0, {S, S, S, S, S, S}},
        {"", 1, 1, {0, S, S, S, S, S}},
        {"\x80\xE9", 3, 3, {u'\u20AC', u'\u00E9', 0, S, S, S}},
    };
    for (const auto& c : cases) {
        // Six units exceed the largest capacity tested, so a write past the capacity lands on a
        // marker and shows in the comparison.
        std::u16string wide(6, S);
        EXPECT_EQ(EngineTextToWideBuffer(c.text, wide.data(), c.capacity), c.result) << c.text << " " << c.capacity;
        EXPECT_EQ(Hex(wide), Hex(c.wide)) << c.text << " " << c.capacity;

        // The same text the other way, starting from its wide form.
        const std::u16string source = EngineTextToWide(c.text);
        std::string engine(6, '~');
        EXPECT_EQ(WideToEngineTextBuffer(source.c_str(), engine.data(), c.capacity), c.result) << c.text;
        // The expected wide buffer is converted to bytes, markers included, since '~' and NUL keep
        // their values. One expected column thus serves both directions.
        EXPECT_EQ(Hex(engine), Hex(WideToEngineText(c.wide))) << c.text << " " << c.capacity;
    }
    char engine[4] = {'~', '~', '~', '~'};
    // Three units become three question marks and, with the NUL, fill the buffer exactly. A
    // replaced character does not count as a failure to fit.
    EXPECT_EQ(WideToEngineTextBuffer(u"\u0141\U0001F600", engine, 4), 4u);
    EXPECT_EQ(Hex(std::string_view(engine, 4)), Hex(Bytes({'?', '?', '?', 0})));
}

TEST(CodePage, ReverseMapsHoldEveryByteUnderItsOwnKey) {
    for (const CodePage page : {CodePage::Windows1252, CodePage::Windows1250}) {
        const auto& map = CodePageReverseMap(page);
        // A full 256 entries means no two bytes share a key.
        EXPECT_EQ(map.size(), 256u);
        for (unsigned value = 0; value < 256; ++value) {
            const char32_t code = CodePageToUnicode(page, static_cast<std::uint8_t>(value));
            // Same rule as for engine text: an unassigned byte is filed under its own value
            // instead of U+FFFD, which would make such bytes collide.
            const auto key = static_cast<char16_t>(code == U'\uFFFD' ? value : code);
            std::uint8_t byte = 0;
            ASSERT_TRUE(UnicodeToCodePage(page, key, byte)) << value;
            EXPECT_EQ(byte, value);
        }
        std::uint8_t byte = 0;
        // Both pages give 0x80 to the euro sign, so U+0080 has no byte, while 0x81 is unassigned
        // in both and keeps U+0081.
        EXPECT_FALSE(UnicodeToCodePage(page, u'\u0080', byte));
        EXPECT_FALSE(UnicodeToCodePage(page, u'\uFFFD', byte));
        ASSERT_TRUE(UnicodeToCodePage(page, u'\u0081', byte));
        EXPECT_EQ(byte, 0x81);
    }
    std::uint8_t byte = 0;
    ASSERT_TRUE(UnicodeToCodePage(CodePage::Windows1250, u'\u0141', byte));
    EXPECT_EQ(byte, 0xA3);
    EXPECT_FALSE(UnicodeToCodePage(CodePage::Windows1252, u'\u0141', byte));
}

TEST(CodePage, WideToCodePageStopsAtTheFirstUnitWithoutAByte) {
    // Old content shows whether the call replaces the output or appends to it.
    std::string out = "stale";
    EXPECT_TRUE(WideToCodePage(CodePage::Windows1250, u"\u0141\u00F3d\u017A", out));
    EXPECT_EQ(Hex(out), Hex(Bytes({0xA3, 0xF3, 'd', 0x9F})));

    out = "stale";
    EXPECT_FALSE(WideToCodePage(CodePage::Windows1252, u"ab\u0141cd", out));
    // On failure the output holds the part converted before the offending unit, so callers must
    // check the result and not just look for an empty string.
    EXPECT_EQ(out, "ab");

    out = "stale";
    EXPECT_TRUE(WideToCodePage(CodePage::Windows1252, u"", out));
    EXPECT_EQ(out, "");
}

TEST(ToEngineCodePage, ReturnsEngineTextOrEmptyForAbsentMembers) {
    const auto document = nlohmann::json::parse(R"({
        "name": "Caf\u00e9",
        "price": "\u20ac 5?",
        "waiter": {"sprite": "w1"}
    })");
    EXPECT_EQ(Hex(ToEngineCodePage(document, "/name")), Hex(Bytes({0x43, 0x61, 0x66, 0xE9})));
    EXPECT_EQ(Hex(ToEngineCodePage(document, "/price")), Hex(Bytes({0x80, ' ', '5', '?'})));
    EXPECT_EQ(ToEngineCodePage(document, "/waiter/sprite"), "w1");
    // A missing member yields an empty text, not an exception, both at the top level and inside an
    // existing object.
    EXPECT_EQ(ToEngineCodePage(document, "/missing"), "");
    EXPECT_EQ(ToEngineCodePage(document, "/waiter/missing"), "");
}

TEST(ToEngineCodePage, RejectsTextTheCodePageCannotHold) {
    // The first literal is split before "d" because d is a hex digit and would otherwise join the
    // escape in front of it.
    const std::vector<std::pair<const char*, std::string>> texts = {
        {"Polish letter", "\xC5\x81\xC3\xB3" "d\xC5\xBA"},
        {"outside the basic plane", "sun \xF0\x9F\x98\x80"},
        {"replacement character", "\xEF\xBF\xBD"},
        {"invalid UTF-8", "\xC3"},
    };
    for (const auto& [name, text] : texts) {
        nlohmann::json document;
        // Assigned directly, since the JSON parser would reject the invalid UTF-8 case before the
        // conversion saw it.
        document["waiter"]["sprite"] = text;
        try {
            (void)ToEngineCodePage(document, "/waiter/sprite");
            // Reached only if the call returned without throwing.
            ADD_FAILURE() << name << ": accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "/waiter/sprite: text is not representable in the engine code page") << name;
        }
    }
}

TEST(ToEngineCodePage, PassesOnTheJsonLibrarysErrors) {
    const auto document = nlohmann::json::parse(R"({"count": 5, "list": ["a"]})");
    // The library's own exception types must come through: a type error for a number where text is
    // expected, a parse error for a pointer without its leading slash or with an escape other than
    // ~0 and ~1.
    EXPECT_THROW((void)ToEngineCodePage(document, "/count"), nlohmann::json::type_error);
    EXPECT_THROW((void)ToEngineCodePage(document, "count"), nlohmann::json::parse_error);
    EXPECT_THROW((void)ToEngineCodePage(document, "/list/~2"), nlohmann::json::parse_error);
    EXPECT_EQ(ToEngineCodePage(document, "/list/0"), "a");
}

TEST(EngineTextToUtf8, ReadsEachCodePage) {
    // Byte 0x81 shows the pages differing: for Windows-1252 it becomes U+0081, encoded C2 81, but
    // for Windows-1250 it becomes U+FFFD, encoded EF BF BD. The Windows-1250 result therefore
    // can't be turned back into the original byte.
    const struct {
        CodePage page;
        std::string_view engine;
        std::string_view utf8;
    } cases[] = {
        {CodePage::Windows1252, "Caf\xE9 \x80", "Caf\xC3\xA9 \xE2\x82\xAC"},
        {CodePage::Windows1252, "\x81", "\xC2\x81"},
        {CodePage::Windows1250, "\xA3\xF3" "d\x9F", "\xC5\x81\xC3\xB3" "d\xC5\xBA"},
        {CodePage::Windows1250, "\x81", "\xEF\xBF\xBD"},
        {CodePage::Windows1252, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EngineTextToUtf8(c.engine, c.page), c.utf8) << c.engine;
    }
}

}  // namespace
}  // namespace tdm::foundation
