// Credit rows: the lines the credits screens scroll.
//
// The rows of the imported game come from the pack's credits document (read
// with the GUI content); the game appends six lines of its own, 9000-9005,
// whose texts are built into the program in all six languages. A row names
// its text by number: the screens show the text-table entry
// "CREDIT_ENTRY_<line>". The built-in texts join the text table only where
// the pack's text document lacks the key, so a pack may replace any of them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "content/text/TextEntry.h"

namespace tdm::content {

struct CreditRow {
    std::int32_t font = 0;       // 0-3: which of the four credits fonts draws the row
    std::int32_t line = 0;       // text number: key "CREDIT_ENTRY_" + decimal line
    std::int32_t color = 0;      // 24-bit colour value, 0-16777215
    bool long_spacing = false;   // a longer gap follows this row
    std::int32_t kind = 0;       // 1 marks the final row of the list

    friend bool operator==(const CreditRow&, const CreditRow&) = default;
};

// The first and the number of the built-in credit lines.
inline constexpr std::int32_t kFirstBuiltInCreditLine = 9000;
inline constexpr std::int32_t kBuiltInCreditLineCount = 6;

// The six built-in entries "CREDIT_ENTRY_9000" to "CREDIT_ENTRY_9005" in the
// language of `code` (English for a code outside the six), their texts in the
// code-page units of that language.
std::vector<TextEntry> BuiltInCreditEntries(std::string_view code);

// A copy of `rows` followed by the six built-in rows. The last given row
// becomes an ordinary row (kind 0) followed by a long gap; the result's last
// row, line 9005, has kind 1 and is the only one that does.
std::vector<CreditRow> BuildCreditRows(const std::vector<CreditRow>& rows);

}  // namespace tdm::content
