// The conversion context's shared operations as one table: record texts,
// the original's 8-bit text by the origin's language, wide record texts and
// the catalogue lookups.
#include "save/oldsave/ConversionContext.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tdm::convert {
namespace {

// Takes `count` separately from the payload so that a case can make the two disagree, such as a
// count of 4 units over only 5 bytes.
StreamRecord TextRecord(RecordTag tag, const std::vector<std::uint8_t>& payload, std::uint32_t count) {
    StreamRecord record;
    record.tag = tag;
    record.count = count;
    record.payload = payload;
    return record;
}

// Holds one example of each shape the lookups must tell apart: a list with two texts and a number
// at index 2, and a kind whose value is a plain text instead of a list.
constexpr const char* kContextCatalog = R"({"buildings": ["hut", "bar", 7], "staff": "x"})";

// The context of a conversion into a pack of language `language`.
struct ContextInputs {
    OldSave save;
    nlohmann::json catalog;
    save::SaveOrigin origin;
    std::string error;
    // The context refers to the four members above, so it has to be declared after them. It also
    // sees what the constructor body stores later, and what it reports appears in `error`. A copy
    // of this struct would hold a context that still refers to the first object's members.
    ConversionContext context{save, catalog, origin, error};

    explicit ContextInputs(std::string language, const char* catalog_text = kContextCatalog) {
        origin.language = std::move(language);
        // Throws when the text is not valid JSON, so a mistyped catalogue fails the test instead
        // of acting as an empty one.
        catalog = nlohmann::json::parse(catalog_text);
    }
};

// Converts `bytes` under the given language. A byte the code page leaves undefined becomes the
// code point of the same number: 0x81 turns into U+0081, which is C2 81 in UTF-8.
std::string Utf8Of(std::string language, std::string_view bytes) {
    const ContextInputs inputs(std::move(language));
    return EngineTextToUtf8(inputs.context, bytes);
}

// Looks up an index in a small catalogue that a case may replace. Every kind of miss gives the
// empty string: a negative index, one past the end, an element that is not a text, or a missing
// kind.
std::string KeyAt(std::string_view kind, std::int64_t index, const char* catalog = kContextCatalog) {
    const ContextInputs inputs("en", catalog);
    return CatalogKeyAt(inputs.context, kind, index);
}

// Turns the answer into a word so that these cases fit the same table of strings as the others.
std::string HasKey(std::string_view kind, std::string_view key) {
    const ContextInputs inputs("en");
    return CatalogHasKey(inputs.context, kind, key) ? "yes" : "no";
}

TEST(ConversionContextTest, TextsAndCatalogueKeys) {
    // The 'C' after the zero byte tells stopping from skipping: the expected text is "AB", not
    // "ABC".
    const std::vector<std::uint8_t> abzc = {'A', 'B', 0, 'C'};
    const std::vector<std::uint8_t> abc = {'A', 'B', 'C'};
    const std::vector<std::uint8_t> none;
    // "A", "B" and half of "C" in UTF-16; "H", "i", 0, "!".
    const std::vector<std::uint8_t> half_unit = {'A', 0, 'B', 0, 'C'};
    // Four units with a zero in third place. A count of 4 gives "Hi", ending at the zero; a count
    // of 1 gives "H", ending at the count.
    const std::vector<std::uint8_t> zero_unit = {'H', 0, 'i', 0, 0, 0, '!', 0};
    // Units are stored low byte first, so 05 01 is 0x0105, which becomes C4 85 in UTF-8.
    const std::vector<std::uint8_t> polish = {0x05, 0x01};  // U+0105 LATIN SMALL LETTER A WITH OGONEK
    // Each case holds a function, so nothing is converted until the loop below calls it. The
    // lambdas that capture by reference use the vectors above, which must therefore outlive the
    // table.
    const struct {
        const char* what;
        std::function<std::string()> run;
        std::string want;
    } cases[] = {
        {"RecordText stops before the first zero byte",
         [&] { return std::string(RecordText(TextRecord(RecordTag::String, abzc, 4))); }, "AB"},
        {"RecordText without a zero byte is the whole payload",
         [&] { return std::string(RecordText(TextRecord(RecordTag::String, abc, 3))); }, "ABC"},
        {"RecordText of an empty payload",
         [&] { return std::string(RecordText(TextRecord(RecordTag::String, none, 0))); }, ""},
        {"0xB9 in Polish is Windows-1250's", [] { return Utf8Of("pl", "\xB9"); }, "\xC4\x85"},
        {"0xB9 under PL is Windows-1252's (the language compares exactly)",
         [] { return Utf8Of("PL", "\xB9"); }, "\xC2\xB9"},
        {"0xB9 in English is Windows-1252's", [] { return Utf8Of("en", "\xB9"); }, "\xC2\xB9"},
        {"0x81, undefined in Windows-1252, keeps its value", [] { return Utf8Of("en", "\x81"); }, "\xC2\x81"},
        {"0x81, undefined in Windows-1250, keeps its value", [] { return Utf8Of("pl", "\x81"); }, "\xC2\x81"},
        {"0x80 in Windows-1252 and 0x8C in Windows-1250",
         [] { return Utf8Of("en", "\x80") + Utf8Of("pl", "\x8C"); }, "\xE2\x82\xAC\xC5\x9A"},
        {"ASCII and a zero byte pass unchanged", [] { return Utf8Of("pl", std::string_view("a\0b", 3)); },
         std::string("a\0b", 3)},
        {"WideRecordText stops at the last whole unit inside the payload",
         [&] { return WideRecordText(TextRecord(RecordTag::WString, half_unit, 4)); }, "AB"},
        {"WideRecordText stops before the first zero unit",
         [&] { return WideRecordText(TextRecord(RecordTag::WString, zero_unit, 4)); }, "Hi"},
        {"WideRecordText reads no further than the item count",
         [&] { return WideRecordText(TextRecord(RecordTag::WString, zero_unit, 1)); }, "H"},
        {"WideRecordText of a UTF-16 unit above ASCII",
         [&] { return WideRecordText(TextRecord(RecordTag::WString, polish, 1)); }, "\xC4\x85"},
        {"CatalogKeyAt -1", [] { return KeyAt("buildings", -1); }, ""},
        {"CatalogKeyAt 0", [] { return KeyAt("buildings", 0); }, "hut"},
        {"CatalogKeyAt the last text", [] { return KeyAt("buildings", 1); }, "bar"},
        {"CatalogKeyAt an element that is not a text", [] { return KeyAt("buildings", 2); }, ""},
        {"CatalogKeyAt the end", [] { return KeyAt("buildings", 3); }, ""},
        {"CatalogKeyAt far past the end", [] { return KeyAt("buildings", std::int64_t{1} << 40); }, ""},
        {"CatalogKeyAt a missing kind", [] { return KeyAt("beers", 0); }, ""},
        {"CatalogKeyAt a kind that is not a list", [] { return KeyAt("staff", 0); }, ""},
        {"CatalogKeyAt in a catalogue that is not an object",
         [] { return KeyAt("buildings", 0, R"(["hut"])"); }, ""},
        {"CatalogHasKey a key", [] { return HasKey("buildings", "bar"); }, "yes"},
        {"CatalogHasKey compares case", [] { return HasKey("buildings", "Bar"); }, "no"},
        {"CatalogHasKey compares whole texts", [] { return HasKey("buildings", "ba"); }, "no"},
        {"CatalogHasKey a missing kind", [] { return HasKey("beers", "bar"); }, "no"},
        {"CatalogHasKey a kind that is not a list", [] { return HasKey("staff", "x"); }, "no"},
    };
    for (const auto& c : cases) {
        // The description is added to the message because the line number is the same for every
        // case.
        EXPECT_EQ(c.run(), c.want) << c.what;
    }
}

TEST(ConversionContextTest, FailingReplacesTheErrorAndAnswersFalse) {
    ContextInputs inputs("en");
    // The earlier text must be gone afterwards: a failure overwrites the error, neither keeping
    // the first one nor appending to it.
    inputs.error = "earlier";
    EXPECT_FALSE(FailConversion(inputs.context, "World.m_bStartup: bool value 2"));
    EXPECT_EQ(inputs.error, "World.m_bStartup: bool value 2");
}

}  // namespace
}  // namespace tdm::convert
