// The section reader's field operations: fixed arrays, texts, fixed texts,
// wide-or-narrow texts, lists and the record entry.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/TextConversion.h"
#include "save/SectionReader.h"

namespace tdm::save {
namespace {

using nlohmann::json;

// Converts UTF-8 to wide text and then to the code page. The callback's result says whether that
// worked; a character the code page lacks ends up as the "outside the pack's code page" error in
// the tests below.
world_save::ReadContext Windows1252() {
    world_save::ReadContext context;
    context.to_engine_text = [](std::string_view utf8, std::string& out) {
        return foundation::WideToCodePage(foundation::CodePage::Windows1252, foundation::Utf8ToWide(utf8), out);
    };
    return context;
}

// A list of modifiers of the given length, entry i holding i + 1.
json Modifiers(int count) {
    json list = json::array();
    for (int i = 0; i < count; ++i) list.push_back(i + 1);
    return list;
}

TEST(SectionReaderFieldsTest, FixedArrayCounts) {
    // Only exactly 26 entries are read; any other length keeps the old modifiers.
    const struct {
        int count;
        const char* error;
    } cases[] = {
        {26, ""},
        {25, "Weather.desire_modifiers: not a list of 26"},
        {27, "Weather.desire_modifiers: not a list of 26"},
        {0, "Weather.desire_modifiers: not a list of 26"},
    };
    for (const auto& c : cases) {
        const json section = {{"desire_modifiers", Modifiers(c.count)}};
        // Nested braces can build a json value of another shape than intended, so the length is
        // checked before the reader sees it.
        ASSERT_EQ(section["desire_modifiers"].size(), static_cast<std::size_t>(c.count));
        std::string error;
        SectionReader reader = SectionReader::Open("Weather", nullptr, section, error);
        std::array<float, 26> modifiers;
        // A preset shows whether a refused list leaves the target alone: with 25 or 27 entries,
        // all 26 floats must still be 6, not just those beyond the given length.
        modifiers.fill(6.0f);
        reader.ReadFloatArray("desire_modifiers", modifiers);
        EXPECT_EQ(error, c.error) << c.count;
        for (int i = 0; i < 26; ++i) {
            EXPECT_EQ(modifiers[i], c.count == 26 ? static_cast<float>(i + 1) : 6.0f) << c.count << " entry " << i;
        }
    }
}

TEST(SectionReaderFieldsTest, FixedArrays) {
    const json section = json::parse(R"({"suppressed": [1, "x", 3], "f": ["f32:3f800000", true],
        "modifiers": [1.5, 2]})");
    std::string error;
    SectionReader reader = SectionReader::Open("Weather", nullptr, section, error);
    std::array<float, 26> modifiers;
    modifiers.fill(6.0f);
    // An absent key and a wrong length differ: the first clears the array without an error, the
    // second reports an error and keeps the old values.
    reader.ReadFloatArray("absent", modifiers);
    EXPECT_EQ(modifiers[25], 0.0f);  // missing: zeros, no error
    EXPECT_EQ(error, "");

    // The reader records a failure only while the error is empty, so it has to be cleared for the
    // next failure to be seen.
    error.clear();
    // The nines show that the bad middle entry is written as 0, and that the entry behind it is
    // still read.
    std::array<std::int32_t, 3> suppressed{9, 9, 9};
    reader.ReadIntArray("suppressed", suppressed);
    EXPECT_EQ(suppressed, (std::array<std::int32_t, 3>{1, 0, 3}));
    EXPECT_EQ(error, "Weather.suppressed: not an integer");

    error.clear();
    // 3f800000 is the bit pattern of 1.0. The boolean is refused here, although an integer field
    // takes true as 1.
    std::array<float, 2> floats{};
    reader.ReadFloatArray("f", floats);
    EXPECT_EQ(floats[0], 1.0f);
    EXPECT_EQ(error, "Weather.f: not a float");
    error.clear();
    // The list has the expected two entries, so the error comes from the 1.5, not from the count.
    std::array<std::int32_t, 2> ints{};
    reader.ReadIntArray("modifiers", ints);
    EXPECT_EQ(error, "Weather.modifiers: not an integer");
}

TEST(SectionReaderFieldsTest, TextsAndFixedTexts) {
    const world_save::ReadContext context = Windows1252();
    // The buffer has 64 bytes including the terminator, so 63 characters fit and 64 are refused. A
    // refused text leaves "old" in place. The accented letter takes two bytes in UTF-8 but becomes
    // the single byte e9, while the snowman has no place in Windows-1252. A null text means that
    // the value itself is expected.
    const struct {
        json value;
        const char* text;   // the buffer afterwards
        const char* error;
    } cases[] = {
        {"beach", "beach", ""},
        {std::string(63, 'a'), nullptr, ""},
        {std::string(64, 'a'), "old", "FerryManager.guest_keywords[]: text of 64 bytes"},
        {"\u2603", "old", "FerryManager.guest_keywords[]: text outside the pack's code page"},
        {5, "old", "FerryManager.guest_keywords[]: not a text"},
        {"caf\u00e9", "caf\xe9", ""},
    };
    for (const auto& c : cases) {
        const json section = {{"guest_keywords", {c.value}}};
        std::string error;
        SectionReader reader = SectionReader::Open("FerryManager", &context, section, error);
        char buffer[64] = "old";
        reader.ReadFixedText("guest_keywords[]", buffer);
        EXPECT_EQ(error, c.error) << c.value;
        EXPECT_EQ(std::string(buffer), c.text != nullptr ? std::string(c.text) : c.value.get<std::string>());
    }
    // Twenty keyword reads of a list of three: three keywords, seventeen empty.
    const json section = {{"guest_keywords", {"a", "b", "c"}}};
    std::string error;
    SectionReader reader = SectionReader::Open("FerryManager", &context, section, error);
    int empty = 0;
    // Every read of the same key moves one element on. Past the end the buffer is emptied without
    // an error, so a short list clears the remaining keywords, unlike a refused text, which keeps
    // the old one.
    for (int i = 0; i < 20; ++i) {
        char buffer[64] = "old";
        reader.ReadFixedText("guest_keywords[]", buffer);
        empty += buffer[0] == '\0' ? 1 : 0;
        if (i < 3) {
            EXPECT_EQ(buffer[0], 'a' + i);
        }
    }
    EXPECT_EQ(empty, 17);
    EXPECT_EQ(error, "");
    // Without a context no text converts.
    SectionReader bare = SectionReader::Open("FerryManager", nullptr, section, error);
    std::string out;
    // Even plain "a" is refused, because the conversion lives in the context. The key "x" is not
    // in the section; it only labels the error.
    EXPECT_FALSE(bare.ToEngineText("x", "a", out));
    EXPECT_EQ(error, "FerryManager.x: text outside the pack's code page");
}

TEST(SectionReaderFieldsTest, WideOrNarrowTexts) {
    const world_save::ReadContext context = Windows1252();
    // Narrow texts may have 127 bytes and wide ones 511 units; one more is refused and leaves the
    // text empty. The flag is stored in a byte, so 256 keeps only its low eight bits, which are 0,
    // and the text is read as narrow. The snowman fails as narrow text but fits into one UTF-16
    // unit as wide text.
    const struct {
        json record;
        std::uint8_t wide;
        std::size_t wide_units;
        std::size_t narrow_bytes;
        const char* error;
    } cases[] = {
        {{{"wide", false}, {"text", std::string(127, 'n')}}, 0, 0, 127, ""},
        {{{"wide", false}, {"text", std::string(128, 'n')}}, 0, 0, 0, "FeedbackManager.text: text of 128 bytes"},
        {{{"wide", true}, {"text", std::string(511, 'w')}}, 1, 511, 0, ""},
        {{{"wide", true}, {"text", std::string(512, 'w')}}, 1, 0, 0, "FeedbackManager.text: text of 512 units"},
        {{{"wide", 256}, {"text", "narrow"}}, 0, 0, 6, ""},
        {{{"wide", false}, {"text", "\u2603"}}, 0, 0, 0, "FeedbackManager.text: text outside the pack's code page"},
        {{{"wide", true}, {"text", "\u2603"}}, 1, 1, 0, ""},
        {{{"wide", true}, {"text", 3}}, 1, 0, 0, "FeedbackManager.text: not a text"},
    };
    for (const auto& c : cases) {
        std::string error;
        SectionReader reader = SectionReader::Open("FeedbackManager", &context, c.record, error);
        // Presets unlike any result show that the flag is written and both texts are replaced: the
        // form not chosen ends up empty, and so does a refused text.
        std::uint8_t wide = 7;
        std::u16string wide_text = u"old";
        std::string text = "old";
        ReadWideOrNarrowText(reader, wide, wide_text, text);
        EXPECT_EQ(wide, c.wide) << c.record;
        EXPECT_EQ(wide_text.size(), c.wide_units) << c.record;
        EXPECT_EQ(text.size(), c.narrow_bytes) << c.record;
        EXPECT_EQ(error, c.error) << c.record;
    }
}

TEST(SectionReaderFieldsTest, ListsStopAfterTheFailingElementAndRecordsReportTheirErrors) {
    const json section = json::parse(R"({"jobs": [{"type": 1}, {"type": 2.5, "x": 3}, {"type": 4}], "n": 5})");
    std::vector<std::pair<std::int32_t, std::int32_t>> jobs;
    std::string error;
    // Opens a reader, hands it to the callback and returns whether the error stayed empty, so the
    // callback needs no error handling of its own.
    const bool ok = ReadSectionRecord("RepairManager", nullptr, section, error, [&jobs](SectionReader& reader) {
        reader.ReadList("jobs", reader.Find("jobs"), [&](const json&) {
            // The job is added before its fields are read, so the failing element stays in the
            // vector. Its type 2.5 reads as 0 and sets the error, its x still reads 3, and the
            // list stops before the third element.
            jobs.emplace_back();
            jobs.back().first = reader.ReadIntOrState("type");
            jobs.back().second = reader.ReadIntOrState("x");
        });
        // Reading goes on after the failed list, but a later success doesn't remove the recorded
        // error.
        reader.ReadIntOrState("n");
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "RepairManager.type: not an integer");
    ASSERT_EQ(jobs.size(), 2u);  // the second partly read, the third not at all
    EXPECT_EQ(jobs[1], (std::pair<std::int32_t, std::int32_t>{0, 3}));

    // The callback must not run for a value that is not an object. The error left by the call
    // before is replaced, and the next call clears it again on success.
    EXPECT_FALSE(ReadSectionRecord("RepairManager", nullptr, json(4), error, [](SectionReader&) { FAIL(); }));
    EXPECT_EQ(error, "RepairManager.section is not an object");
    EXPECT_TRUE(ReadSectionRecord("RepairManager", nullptr, json::object(), error, [](SectionReader&) {}));
    EXPECT_EQ(error, "");
}

}  // namespace
}  // namespace tdm::save
