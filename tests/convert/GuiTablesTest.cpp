// The built-in object-browser lists, the credits table search and the two
// documents written from them.
#include "convert/GuiTables.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/gui/ObjectBrowserAndCredits.h"
#include "convert/MemorySink.h"
#include "convert/executable/TestPeImage.h"

namespace tdm::convert {
namespace {

using Row = std::vector<std::uint32_t>;  // font, line, color, long_spacing, kind

// Lays the rows out as the search expects to find them: each field as four bytes, lowest byte
// first, with no gap between fields or rows. A row of five fields takes 20 bytes, and the line
// number 999 (0x3E7) becomes E7 03 00 00. The field count is not checked here, so a row with a
// field too few would shift all the rows after it.
std::vector<std::uint8_t> Records(const std::vector<Row>& rows) {
    std::vector<std::uint8_t> bytes;
    for (const Row& row : rows) {
        for (const std::uint32_t field : row) {
            for (int i = 0; i < 4; ++i) {
                bytes.push_back(static_cast<std::uint8_t>(field >> (8 * i)));
            }
        }
    }
    return bytes;
}

// The lines of the credits found in sections holding `sections` (each a
// list of records after 4 bytes of padding); or the error.
std::string Credits(const std::vector<std::vector<Row>>& sections) {
    // The sections are named .s0, .s1 and so on and lie 0x10000 apart from 0x1000 up, so the data
    // of one must stay below that size to keep clear of the next.
    std::vector<test::TestSection> parts;
    std::uint32_t address = 0x1000;
    for (const auto& rows : sections) {
        // The padding puts the first row at offset 4, so a search that only tried the start of a
        // section would miss it.
        std::vector<std::uint8_t> data = {0, 0, 0, 0};
        const std::vector<std::uint8_t> records = Records(rows);
        data.insert(data.end(), records.begin(), records.end());
        parts.push_back({".s" + std::to_string(parts.size()), address, 0, data});
        address += 0x10000;
    }
    std::string error;
    const std::optional<PeImage> image = ParsePeImage(test::BuildPeImage(0x400000, parts), error);
    // The prefix keeps a badly built test image from passing for an answer of the search, as both
    // come back as plain strings.
    if (!image) {
        return "image: " + error;
    }
    GuiTables tables;
    if (!ReadGuiTables(*image, tables, error)) {
        // A failed read must leave the built-in lists empty as well, so a caller never holds
        // tables that are only half filled.
        EXPECT_TRUE(tables.guest_filters.empty() && tables.buttons.empty());
        return error;
    }
    std::string lines;
    for (const CreditRecord& row : tables.credits) {
        lines += std::to_string(row.line) + " ";
    }
    return lines;
}

// The line number 999 is what marks a title. It also bounds the rows: one numbered 999 ends the
// run, while 998 is still taken.
const Row kTitle = {1, 999, 0xFFFFFF, 0, 0};
constexpr const char* kNoTable = "no credits table (a title row, then rows of rising line numbers from 0)";

TEST(FindCreditsTableTest, TakesTheTitleAndTheRisingLinesFromZero) {
    struct Case {
        const char* name;
        std::vector<std::vector<Row>> sections;
        std::string expected;
    };
    const Case cases[] = {
        {"title and row 0", {{kTitle, {0, 0, 0, 0, 1}}}, "999 0 "},
        {"first row 1", {{kTitle, {0, 1, 0, 0, 1}}}, kNoTable},
        {"lines 0 5 5", {{kTitle, {0, 0, 0, 0, 0}, {0, 5, 0, 0, 0}, {0, 5, 0, 0, 0}}}, "999 0 5 "},
        {"lines 0 3 998 999", {{kTitle, {0, 0, 0, 0, 0}, {0, 3, 0, 0, 0}, {0, 998, 0, 0, 1}, {0, 999, 0, 0, 0}}},
         "999 0 3 998 "},
        {"font 256 ends the run", {{kTitle, {0, 0, 0, 0, 0}, {256, 1, 0, 0, 0}}}, "999 0 "},
        {"color 0x1000000 ends the run", {{kTitle, {0, 0, 0, 0, 0}, {0, 1, 0x1000000, 0, 0}}}, "999 0 "},
        {"long spacing 2 ends the run", {{kTitle, {0, 0, 0, 0, 0}, {0, 1, 0, 2, 0}}}, "999 0 "},
        {"kind 256 ends the run", {{kTitle, {0, 0, 0, 0, 0}, {0, 1, 0, 0, 256}}}, "999 0 "},
        {"an invalid title", {{{0, 999, 0x1000000, 0, 0}, {0, 0, 0, 0, 0}}}, kNoTable},
        {"a title at the section's end", {{{0, 0, 0, 0, 0}, kTitle}}, kNoTable},
        {"two sections", {{kTitle, {0, 0, 0, 0, 1}}, {kTitle, {0, 0, 0, 0, 1}}}, "two credits tables"},
        {"twice in one section", {{kTitle, {0, 0, 0, 0, 1}, kTitle, {0, 0, 0, 0, 1}}}, "two credits tables"},
        {"no records", {{}}, kNoTable},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(Credits(test.sections), test.expected);
    }
}

TEST(GuiTablesTest, BuiltInListsHoldSeparatorsAndSignedCellValues) {
    GuiTables tables;
    SetBuiltInGuiLists(tables);
    // Gives the indexes of the entries with an empty key, which stand for separators, and checks
    // on the way that each has the value -1.
    const auto separators = [](const std::vector<GuiTableEntry>& list) {
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].key.empty()) {
                EXPECT_EQ(list[i].value, -1);
                at.push_back(i);
            }
        }
        return at;
    };
    EXPECT_EQ(separators(tables.guest_filters), (std::vector<std::size_t>{6, 14, 16}));
    EXPECT_EQ(separators(tables.building_filters), (std::vector<std::size_t>{1, 6, 11, 13}));
    // The cell values have the top bit set and must come out signed: 0x80000001 is -2147483647 and
    // 0x80000002 is -2147483646.
    EXPECT_EQ(tables.cell_types[0].value, -2147483647);
    EXPECT_EQ(tables.cell_types[7].value, -2147483646);
    EXPECT_EQ(tables.headings.size(), 27u);
    EXPECT_EQ(tables.buttons.size(), 8u);
}

GuiTables TablesWithCredits(std::size_t rows) {
    GuiTables tables;
    SetBuiltInGuiLists(tables);
    tables.credits.push_back({1, 999, 0xABCDEF, 0, 0});
    for (std::size_t line = 0; line < rows; ++line) {
        tables.credits.push_back({static_cast<std::uint32_t>(line % 4), static_cast<std::int32_t>(line), 0x102030,
                                  static_cast<std::uint32_t>(line % 2), line + 1 == rows ? 1u : 0u});
    }
    return tables;
}

TEST(GuiTablesTest, WritesBothDocumentsTheGameReads) {
    const GuiTables tables = TablesWithCredits(41);
    test::MemorySink sink;
    std::string error;
    ASSERT_TRUE(WriteGuiTableDocuments(tables, sink, error)) << error;
    const nlohmann::json browser = nlohmann::json::parse(sink.files["gui/object_browser.json"]);
    const nlohmann::json credits = nlohmann::json::parse(sink.files["gui/credits.json"]);
    // Checked on the raw text, since the parsed object sorts its keys and drops the spacing. The
    // 14 characters pin the two-space indent and "buttons" as the first key.
    EXPECT_EQ(sink.files["gui/object_browser.json"].substr(0, 14), "{\n  \"buttons\":");
    // Index 6 is the first separator of the guest list; in the document it becomes a lone flag,
    // without the empty key and the -1.
    EXPECT_EQ(browser["lists"]["guest"][6], nlohmann::json({{"separator", true}}));
    EXPECT_EQ(browser["lists"]["cell"][0], nlohmann::json({{"key", "CELL_LAND_TEXT"}, {"value", -2147483647}}));
    EXPECT_EQ(browser["headings"][7], nlohmann::json({{"filter", "guest_male"}, {"key", "OB_GF_HAPPY"}}));
    EXPECT_EQ(credits["rows"].size(), 42u);
    EXPECT_EQ(credits["rows"][0]["line"], 999);
    content::GuiContentDocuments read;
    // Reading both documents back with the game's own reader ties the two sides together: a change
    // of format in the writer alone fails here.
    ASSERT_TRUE(content::ReadObjectBrowserAndCreditsDocuments(browser, credits, read, error)) << error;
    EXPECT_EQ(read.lists[0].size(), 19u);
    EXPECT_EQ(read.credit_rows.size(), 42u);
    EXPECT_EQ(read.credit_rows[0].color, 0xABCDEF);
}

TEST(GuiTablesTest, RefusesCreditsTheGameWouldNotRead) {
    struct Case {
        const char* name;
        void (*change)(GuiTables&);
    };
    const Case cases[] = {
        {"last row of kind 0", [](GuiTables& t) { t.credits.back().kind = 0; }},
        {"an earlier row of kind 1", [](GuiTables& t) { t.credits[2].kind = 1; }},
        {"font 4", [](GuiTables& t) { t.credits[1].font = 4; }},
        {"kind 2", [](GuiTables& t) { t.credits.back().kind = 2; }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        GuiTables tables = TablesWithCredits(5);
        test.change(tables);
        test::MemorySink sink;
        std::string error;
        EXPECT_FALSE(WriteGuiTableDocuments(tables, sink, error));
        EXPECT_FALSE(error.empty());
        // The credits are checked before the first write, so not even the object browser's
        // document may be in the sink.
        EXPECT_TRUE(sink.files.empty());
    }
    // A failed store of the second document leaves the first one written.
    {
        test::MemorySink sink;
        sink.failing_write = "gui/credits.json";
        std::string error;
        EXPECT_FALSE(WriteGuiTableDocuments(TablesWithCredits(5), sink, error));
        EXPECT_EQ(error, "mem:gui/credits.json: cannot write");
        EXPECT_EQ(sink.files.count("gui/object_browser.json"), 1u);
    }
    // The loop above only asks for some message; this repeats its first case to pin the exact
    // words.
    GuiTables tables = TablesWithCredits(5);
    tables.credits.back().kind = 0;
    test::MemorySink sink;
    std::string error;
    EXPECT_FALSE(WriteGuiTableDocuments(tables, sink, error));
    EXPECT_EQ(error, "credits: only the final row must have kind 1");
}

}  // namespace
}  // namespace tdm::convert
