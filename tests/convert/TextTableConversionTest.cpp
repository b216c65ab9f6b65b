// The texts step on tables built here: the inverted UTF-16LE decoding, the
// widening of values through the code pages, the document the game reads
// back, every failure it words, and the choice of the import language.
#include "convert/TextTableConversion.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/text/TextDocument.h"
#include "content/text/TextTable.h"
#include "convert/InstalledLanguage.h"
#include "convert/MemorySink.h"
#include "convert/MemorySource.h"
#include "support/TestSupport.h"

namespace tdm::convert {
namespace {

using test::MemorySink;
using test::MemorySource;

// The file bytes of a table: each unit low byte first, every byte inverted.
std::string Table(std::u16string_view units) {
    std::string bytes;
    // unit is widened to int before the inversion, and the cast keeps the low byte. The letter A,
    // 0x0041, becomes 0xBE 0xFF.
    for (const char16_t unit : units) {
        bytes.push_back(static_cast<char>(~(unit & 0xFF)));
        bytes.push_back(static_cast<char>(~(unit >> 8)));
    }
    return bytes;
}

// Views the string's bytes without copying them, so the string must outlive the span. That is why
// the tests keep the table in a local variable before they pass it on.
std::span<const std::uint8_t> Bytes(const std::string& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

class TextTables : public ::testing::Test {
protected:
    // A fatal failure here makes the framework skip the test body, so no test runs without its
    // schemas.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(registry_.AddEmbeddedSchemas(error)) << error;
    }

    // The schemas that a converted document has to meet. The conversions get them as an argument,
    // and a language code outside them is refused.
    json_schema::Registry registry_;
};

TEST(TextTableDecoding, UnitsAreInvertedLowByteFirst) {
    // Bytes are inverted and joined in pairs: 0xBE 0xFF gives 0x41 0x00, the unit 0x0041, and 0x46
    // 0x26 gives 0xB9 0xD9, the unit 0xD9B9. That last one is half of a surrogate pair, which this
    // step lets through; the check comes with the conversion of values.
    const std::string bytes = {'\xBE', '\xFF', '\x00', '\x00', '\x46', '\x26'};
    std::u16string units;
    std::string error;
    ASSERT_TRUE(DecodeTextTableUnits(Bytes(bytes), units, error)) << error;
    EXPECT_EQ(units, (std::u16string{u'\x0041', u'\xFFFF', u'\xD9B9'}));
}

TEST(TextTableDecoding, StringsAlternateKeyAndValue) {
    struct Case {
        const char* name;
        std::u16string text;
        std::vector<std::pair<std::string, std::u16string>> pairs;
    };
    // In the leading quote case the mark at position 2 opens the first string, which is = and ends
    // at 4. The marks at 6 and 8 enclose the second =, and the mark at 10 opens a key that gets no
    // value and is dropped. In the NUL case the text stops early but the scan goes on to the
    // closing mark; otherwise that mark would be taken for the start of another string.
    const std::vector<Case> cases = {
        {"loose units between strings are skipped", u"x\"a\" junk \"1\"\r\n\"b\"\"2\"",
         {{"a", u"1"}, {"b", u"2"}}},
        // The first unit is never a string start: the first string found
        // begins after the closing mark of what looks like the first key.
        {"a leading quote", u"\"k\"=\"v\"=\"w\"", {{"=", u"="}}},
        {"a NUL ends the text of a string", std::u16string(u" \"ke\0y\" \"va\0lue\"", 16), {{"ke", u"va"}}},
        {"repeated keys stay in file order", u" \"k\" \"1\" \"k\" \"2\"", {{"k", u"1"}, {"k", u"2"}}},
        {"a key without a value is dropped", u" \"a\" \"1\" \"b\"", {{"a", u"1"}}},
        {"an unclosed value runs to the end", u" \"a\" \"open", {{"a", u"open"}}},
        {"empty strings pair up", u" \"\" \"\"", {{"", u""}}},
        {"no strings at all", u"\"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = Table(c.text);
        // The stale pair must be gone afterwards: the decoder replaces the contents and does not
        // append to them.
        std::vector<TextTablePair> pairs = {{"stale", u"stale"}};
        std::string error;
        ASSERT_TRUE(DecodeTextTable(Bytes(bytes), pairs, error)) << error;
        // Copied into std::pair so that one comparison covers keys, values, order and count.
        std::vector<std::pair<std::string, std::u16string>> got;
        for (const TextTablePair& pair : pairs) {
            got.emplace_back(pair.key, pair.value);
        }
        EXPECT_EQ(got, c.pairs);
    }
}

TEST(TextTableDecoding, StopsAtTheMostPairs) {
    // The space takes up the first unit, which cannot open a string. Without it the first opening
    // mark would be passed over and keys and values would shift.
    std::u16string text = u" ";
    // Three pairs more than the limit. Reaching the limit ends the reading with success, and the
    // surplus is left out without an error.
    for (std::size_t i = 0; i < kMaxTextTablePairs + 3; ++i) {
        text += u"\"k\"\"v\"";
    }
    text += u"\"\xE9\"";  // never reached, so no key error
    const std::string bytes = Table(text);
    std::vector<TextTablePair> pairs;
    std::string error;
    ASSERT_TRUE(DecodeTextTable(Bytes(bytes), pairs, error)) << error;
    EXPECT_EQ(pairs.size(), kMaxTextTablePairs);
}

TEST_F(TextTables, EveryFailureIsWorded) {
    struct Case {
        const char* name;
        std::string code;
        std::string bytes;
        std::string message;
    };
    // 0xDD is the inverted low byte of a quotation mark, so three bytes are one whole unit and
    // half of another. A high surrogate needs a low one straight after it, which the last three
    // cases break in different ways. The first of these has a good pair ahead of the bad one and
    // still leaves no file, so a table is written whole or not at all. Value errors name their
    // key; the key error quotes nothing.
    const std::vector<Case> cases = {
        {"no bytes", "en", "", "text table is empty or has an odd size"},
        {"one byte", "en", "\xDD", "text table is empty or has an odd size"},
        {"three bytes", "en", Table(u" ") + "\xDD", "text table is empty or has an odd size"},
        {"a key above 127", "fr", Table(u" \"cl\xE9\" \"v\""), "text key is not ASCII"},
        {"only a key", "en", Table(u" \"alone\""), "text table has no pairs"},
        {"no strings", "en", Table(u"just text"), "text table has no pairs"},
        {"a lone high surrogate at the end", "en", Table(u" \"ok\" \"v\" \"bad\" \"x\xD83D\""),
         "text value of bad has an unpaired surrogate"},
        {"a lone low surrogate", "de", Table(u" \"low\" \"\xDE00x\""), "text value of low has an unpaired surrogate"},
        {"reversed surrogates", "it", Table(u" \"rev\" \"\xDE00\xD83D\""),
         "text value of rev has an unpaired surrogate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySink sink;
        int count = 0;
        std::string error;
        EXPECT_FALSE(ConvertTextTable(c.code, Bytes(c.bytes), registry_, CountingFileWriter(sink, count), error));
        EXPECT_EQ(error, c.message);
        EXPECT_TRUE(sink.files.empty());
    }
}

TEST_F(TextTables, CodeOutsideTheSchemaAndFailingWriterAreReported) {
    const std::string bytes = Table(u" \"k\" \"v\"");
    MemorySink sink;
    int count = 0;
    std::string error;
    // The code is not folded to lower case, so EN fails where en passes. The error has to mention
    // the language, and nothing may have been written by then.
    EXPECT_FALSE(ConvertTextTable("EN", Bytes(bytes), registry_, CountingFileWriter(sink, count), error));
    EXPECT_NE(error.find("language"), std::string::npos) << error;
    EXPECT_TRUE(sink.files.empty());

    // The output path is text/ plus the code plus .json, and the sink is told to fail on this one.
    sink.failing_write = "text/en.json";
    error.clear();
    EXPECT_FALSE(ConvertTextTable("en", Bytes(bytes), registry_, CountingFileWriter(sink, count), error));
    EXPECT_FALSE(error.empty());
    // A failed write is not counted.
    EXPECT_EQ(count, 0);
}

TEST_F(TextTables, ValuesAreWidenedThroughTheTablesCodePage) {
    struct Case {
        const char* code;
        std::u16string value;
        std::string utf8;
    };
    // Units up to 0xFF are bytes of the language's code page, and those above are taken as they
    // are. 0xB9 shows why the code matters: under en it stays U+00B9, under pl it becomes U+0105,
    // which is C4 85 in UTF-8. 0x80 is the euro sign in both pages.
    const std::vector<Case> cases = {
        {"en", u"\x0080", "\xE2\x82\xAC"},          // euro sign in Windows-1252
        {"en", u"\x0081", "\xC2\x81"},              // unassigned there: stays U+0081
        {"en", u"\x00B9", "\xC2\xB9"},              // superscript one
        {"pl", u"\x00B9", "\xC4\x85"},              // a with ogonek in Windows-1250
        {"pl", u"\x0080", "\xE2\x82\xAC"},
        {"fr", u"\x0105", "\xC4\x85"},              // above 0xFF: taken as UTF-16
        {"es", u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},  // a pair: one four-byte character
        {"de", u"caf\x00E9", "caf\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.utf8);
        // The leading space is needed because a string cannot open at the first unit.
        const std::string bytes = Table(u" \"k\" \"" + c.value + u"\"");
        MemorySink sink;
        int count = 0;
        std::string error;
        ASSERT_TRUE(ConvertTextTable(c.code, Bytes(bytes), registry_, CountingFileWriter(sink, count), error))
            << error;
        const std::string path = std::string("text/") + c.code + ".json";
        ASSERT_EQ(sink.files.count(path), 1u);
        const auto document = nlohmann::json::parse(sink.files.at(path));
        // An entry is a list of key and value, so [0][1] is the value of the first pair.
        EXPECT_EQ(document["entries"][0][1].get<std::string>(), c.utf8);
    }
}

TEST_F(TextTables, DocumentTextIsExact) {
    // The byte order mark takes up the first unit, so the quotation mark behind it can open a
    // string. greet appears twice, which a list of pairs can hold and an object with unique keys
    // could not, and loose has no value and is left out. The comparison also fixes the field
    // order, the indent, the unescaped UTF-8 and the final newline.
    const std::string bytes = Table(u"\xFEFF\"greet\" \"\x0080 1\"\n\"greet\" \"two\"\n\"loose\"");
    MemorySink sink;
    int count = 0;
    std::string error;
    ASSERT_TRUE(ConvertTextTable("en", Bytes(bytes), registry_, CountingFileWriter(sink, count), error)) << error;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(sink.files.at("text/en.json"),
              "{\n"
              "  \"format\": \"tdm.text\",\n"
              "  \"version\": 1,\n"
              "  \"language\": \"en\",\n"
              "  \"entries\": [\n"
              "    [\n"
              "      \"greet\",\n"
              "      \"\xE2\x82\xAC 1\"\n"
              "    ],\n"
              "    [\n"
              "      \"greet\",\n"
              "      \"two\"\n"
              "    ]\n"
              "  ]\n"
              "}\n");
}

// A Data folder with two tables. Text_UK.lde must be found despite its capitals, and the .bak file
// must not count as a table. hello appears twice in the English table to show what reading and
// lookup do with equal keys. extra adds files such as Lidoria.ini.
MemorySource Installation(std::vector<MemorySource::File> extra = {}) {
    std::vector<MemorySource::File> files = {
        {"Data/Text_UK.lde", Table(u" \"hello\" \"\x0080\" \"hello\" \"again\"")},
        {"Data/text_polish.lde", Table(u" \"hello\" \"\x00B9\"")},
        {"Data/text_german.lde.bak", Table(u" \"x\" \"y\"")},
    };
    for (MemorySource::File& file : extra) {
        files.push_back(std::move(file));
    }
    return MemorySource(std::move(files));
}

TEST_F(TextTables, StepWritesEveryInstalledTableInOrderAndTheGameReadsThem) {
    const MemorySource source = Installation();
    MemorySink sink;
    // Starting at -1 shows that the step sets the count itself and does not add to it.
    int count = -1;
    std::string error;
    ASSERT_TRUE(ConvertTexts(source, sink, registry_, count, error)) << error;
    EXPECT_EQ(count, 2);
    // English is written first although text_polish.lde sorts before text_uk.lde, so the order
    // does not follow the file names.
    EXPECT_EQ(sink.order, (std::vector<std::string>{"text/en.json", "text/pl.json"}));

    const test::ScratchDirectory pack("texts");
    std::filesystem::create_directories(pack.path() / "text");
    // The sink's paths are relative to the pack's root, so the files land where the game's reader
    // looks for them, such as text/en.json.
    for (const auto& [path, text] : sink.files) {
        test::WriteFileBytes(pack.path() / path, text);
    }
    std::vector<content::TextEntry> entries;
    // Reading the table keeps both hello entries in file order, while Lookup further down returns
    // the first.
    ASSERT_TRUE(content::ReadTextTable(pack.path(), "en", entries, error)) << error;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].key, "hello");
    EXPECT_EQ(entries[0].text, u"\x0080");  // the euro sign folded back to its byte
    EXPECT_EQ(entries[1].text, u"again");

    const content::TextTableHolder polish = content::TextTable::Construct("pl", pack.path());
    ASSERT_NE(polish, nullptr);
    // 0xB9 was written as U+0105 and comes back as 0xB9, so reader and writer have to agree on the
    // code page for pl.
    EXPECT_EQ(std::u16string(polish->Lookup("hello")), u"\x00B9");
    const content::TextTableHolder english = content::TextTable::Construct("en", pack.path());
    EXPECT_EQ(std::u16string(english->Lookup("hello")), u"\x0080");  // the first of two equal keys
}

TEST_F(TextTables, StepFailuresNameTheTable) {
    struct Case {
        const char* name;
        std::vector<MemorySource::File> files;
        // Tables written before the failure, which the step does not take back; it is both the
        // reported count and the number of files in the sink.
        int count;
        std::string message;
    };
    // In the third case English is written before Polish fails, so the count is 1 and its file
    // stays. The message for a single table gets the file name in front, and without a table the
    // step fails as a whole.
    const std::vector<Case> cases = {
        {"no table", {{"Data/readme.txt", "x"}}, 0, "no text tables found in installation Data/"},
        {"no Data folder", {}, 0, "no text tables found in installation Data/"},
        {"a table without pairs after a good one",
         {{"Data/text_uk.lde", Table(u" \"k\" \"v\"")}, {"Data/text_polish.lde", Table(u" \"k\"")}}, 1,
         "text_polish.lde: text table has no pairs"},
        {"an odd table", {{"Data/text_french.lde", "abc"}}, 0, "text_french.lde: text table is empty or has an odd size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MemorySource source(c.files);
        MemorySink sink;
        int count = -1;
        std::string error;
        EXPECT_FALSE(ConvertTexts(source, sink, registry_, count, error));
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(static_cast<int>(sink.files.size()), c.count);
    }
}

TEST(TextLanguages, InstalledAndImportLanguage) {
    // ImportTextLanguage tries the language in Lidoria.ini first, then the preferred code, and
    // settles on en here when neither is installed. Language=5 therefore gives pl against a
    // preferred en, Language=1 has no table and leaves the preferred pl, and 9 is passed over. PL
    // finds nothing because codes match in lower case alone, and de is not installed because its
    // one file ends in .bak.
    struct Case {
        const char* name;
        std::string ini;  // empty: no Lidoria.ini
        // code is put to InstalledTextLanguage and preferred to ImportTextLanguage, so a row holds
        // two separate checks.
        std::string code;
        bool installed;
        std::string preferred;
        std::string import;
    };
    // The installation holds the English and Polish tables.
    const std::vector<Case> cases = {
        {"an installed code", "", "pl", true, "pl", "pl"},
        {"a code in upper case", "", "PL", false, "PL", "en"},
        {"a known code not installed", "", "de", false, "de", "en"},
        {"an unknown code", "", "xx", false, "", "en"},
        {"the settings' language wins", "[Language]\r\nLanguage=5\r\n", "en", true, "en", "pl"},
        {"the settings' language is not installed", "[Language]\nLanguage=1\n", "fr", false, "pl", "pl"},
        {"the settings' language is out of range", "[Language]\nLanguage=9\n", "pl", true, "", "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MemorySource::File> extra;
        if (!c.ini.empty()) {
            extra.emplace_back("Lidoria.ini", c.ini);
        }
        const MemorySource source = Installation(std::move(extra));
        EXPECT_EQ(InstalledTextLanguage(source, c.code), c.installed);
        EXPECT_EQ(ImportTextLanguage(source, c.preferred), c.import);
    }
    const MemorySource none(std::vector<MemorySource::File>{{"Data/readme.txt", "x"}});
    // With no table there is nothing to fall back on, and the empty string says so even when en is
    // preferred.
    EXPECT_EQ(ImportTextLanguage(none, "en"), "");
    EXPECT_FALSE(InstalledTextLanguage(none, "en"));
}

TEST(TextLanguages, LanguageOfATableWord) {
    // The accepted words are beginnings of the language's English name, in capitals or not: ger
    // gives de, while deu does not. A word that goes on past the name, such as frenchy, fails. uk
    // gives no code, so Text_UK.lde is not recognised as English through this lookup.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"fre", "fr"},     {"French", "fr"}, {"FRENCH", "fr"}, {"ger", "de"},    {"spa", "es"},
        {"POLISH", "pl"},  {"ital", "it"},   {"uk", ""},       {"UK", ""},       {"en", ""},
        {"x", ""},         {"", ""},         {"frenchy", ""},  {"deu", ""},      {"pol_x", ""},
    };
    for (const auto& [word, code] : cases) {
        EXPECT_EQ(TextTableLanguage(word), code) << word;
    }
}

}  // namespace
}  // namespace tdm::convert
