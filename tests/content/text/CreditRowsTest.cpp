/*
 * Checks the credits' built-in content from two sides: the rows that BuildCreditRows appends after
 * a document's own rows, and the texts that BuiltInCreditEntries supplies for those rows in each
 * language. Rows and texts meet through a number: the second field of a row, such as 9003, is the
 * suffix of the text key CREDIT_ENTRY_9003. The six numbers 9000 to 9005 therefore have to agree
 * on both sides.
 */
#include "content/text/CreditRows.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/text/Language.h"

namespace tdm::content {
namespace {

// Both row tests compare against this list, so order matters as well as content. Only the last row
// has 1 in its final field.
const std::vector<CreditRow> kBuiltInRows = {
    {2, 9000, 0, true, 0},         {0, 9001, 0xFF0000, false, 0}, {0, 9002, 0, true, 0},
    {0, 9003, 0xFF0000, false, 0}, {0, 9004, 0, false, 0},        {0, 9005, 0, true, 1},
};

TEST(CreditRowsTest, EmptyInputGivesTheSixBuiltInRows) {
    EXPECT_EQ(BuildCreditRows({}), kBuiltInRows);
}

TEST(CreditRowsTest, DocumentsFinalRowBecomesOrdinaryWithLongGap) {
    // The last document row ends in 1. Since built-in rows follow it, the expected result has that
    // field cleared and the fourth field turned true, while the two rows before it pass through
    // unchanged: 3 + 6 = 9 rows.
    const std::vector<CreditRow> rows = {{1, 10, 0x123456, false, 0}, {3, 11, 7, true, 0}, {0, 12, 0, false, 1}};
    const std::vector<CreditRow> built = BuildCreditRows(rows);
    ASSERT_EQ(built.size(), 9u);
    EXPECT_EQ(built[0], rows[0]);
    EXPECT_EQ(built[1], rows[1]);
    EXPECT_EQ(built[2], (CreditRow{0, 12, 0, true, 0}));
    EXPECT_EQ(std::vector<CreditRow>(built.begin() + 3, built.end()), kBuiltInRows);
}

TEST(CreditRowsTest, BuiltInEntriesCoverEveryLanguageInItsCodePage) {
    std::vector<std::set<std::u16string>> texts_by_line(kBuiltInCreditLineCount);
    for (std::int32_t language = 0; language < kLanguageCount; ++language) {
        const std::vector<TextEntry> entries = BuiltInCreditEntries(LanguageCode(language));
        ASSERT_EQ(entries.size(), 6u);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].key, "CREDIT_ENTRY_" + std::to_string(9000 + i));
            EXPECT_FALSE(entries[i].text.empty());
            texts_by_line[i].insert(entries[i].text);
        }
    }
    // Lines 9000 and 9002 read the same everywhere, the others differ by language.
    const std::vector<std::size_t> distinct = {1, 6, 1, 6, 6, 6};
    // A set drops repeated texts, so its size after six languages tells how many wordings exist: 1
    // means shared by all, 6 means that no two languages agree.
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        EXPECT_EQ(texts_by_line[i].size(), distinct[i]) << "line " << 9000 + i;
    }

    // A code outside the six reads English.
    EXPECT_EQ(BuiltInCreditEntries("xx"), BuiltInCreditEntries("en"));
    // Polish is folded to Windows-1250 units: U+0119 is 0xEA there.
    const std::vector<TextEntry> polish = BuiltInCreditEntries("pl");
    EXPECT_EQ(polish[3].text, u"Podzi\u00EAkowania");
    for (const TextEntry& entry : polish) {
        for (const char16_t unit : entry.text) {
            EXPECT_LT(unit, 0x100) << entry.key;
        }
    }
    // Windows-1252 keeps its own letters as bytes too.
    EXPECT_EQ(BuiltInCreditEntries("de")[5].text, u"Danke f\u00FCrs Spielen!");
}

}  // namespace
}  // namespace tdm::content
