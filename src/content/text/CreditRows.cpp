/*
 * Supplies the built-in credit lines in two matching halves: text entries for one language and the
 * rows that show them. Both walk the same table and number its lines from kFirstBuiltInCreditLine,
 * so the key made by BuiltInCreditEntries meets the line number set by BuildCreditRows. Reordering
 * the table therefore moves texts and row styles together.
 */
#include "content/text/CreditRows.h"

#include <array>
#include <string>

#include "content/text/Language.h"
#include "content/text/TextDocument.h"

namespace tdm::content {

namespace {

// One built-in credit line: its text in the six languages (order en, fr, it,
// de, es, pl, as UTF-16) and how its row is drawn.
struct BuiltInCreditLine {
    // Indexed by LanguageIndex, so the order of the texts must follow that function's numbering.
    std::array<const char16_t*, kLanguageCount> texts;
    std::int32_t font;
    std::int32_t color;
    bool long_spacing;
};

// Lines 9000 and 9002 are names and read the same in every language.
constexpr std::array<BuiltInCreditLine, kBuiltInCreditLineCount> kBuiltInCreditLines = {{
    {{u"Tidemoor", u"Tidemoor", u"Tidemoor", u"Tidemoor", u"Tidemoor", u"Tidemoor"}, 2, 0, true},
    {{u"Engine and importer", u"Moteur et importateur", u"Motore e importatore", u"Engine und Importer",
      u"Motor e importador", u"Silnik i importer"},
     0, 0xFF0000, false},
    {{u"The Tidemoor developers", u"The Tidemoor developers", u"The Tidemoor developers",
      u"The Tidemoor developers", u"The Tidemoor developers", u"The Tidemoor developers"},
     0, 0, true},
    {{u"Thanks", u"Remerciements", u"Ringraziamenti", u"Dank", u"Agradecimientos", u"Podziękowania"},
     0, 0xFF0000, false},
    {{u"To everyone who still plays", u"À tous ceux qui jouent encore", u"A chi gioca ancora",
      u"An alle, die noch spielen", u"A todos los que siguen jugando", u"Wszystkim, którzy wciąż grają"},
     0, 0, false},
    {{u"Thank you for playing!", u"Merci d'avoir joué !", u"Grazie per aver giocato!", u"Danke fürs Spielen!",
      u"¡Gracias por jugar!", u"Dziękujemy za grę!"},
     0, 0, true},
}};

std::string CreditEntryKey(std::int32_t line) { return "CREDIT_ENTRY_" + std::to_string(line); }

}  // namespace

std::vector<TextEntry> BuiltInCreditEntries(std::string_view code) {
    // Column and code page come from the same code, so a text is converted with the page of its
    // own language.
    const auto column = static_cast<std::size_t>(LanguageIndex(code));
    const foundation::CodePage page = LanguageCodePage(code);
    std::vector<TextEntry> entries;
    entries.reserve(kBuiltInCreditLines.size());
    for (std::size_t i = 0; i < kBuiltInCreditLines.size(); ++i) {
        // Table position sets the number: index 3 yields "CREDIT_ENTRY_9003", the thanks heading.
        entries.push_back({CreditEntryKey(kFirstBuiltInCreditLine + static_cast<std::int32_t>(i)),
                           WideToCodePageWide(kBuiltInCreditLines[i].texts[column], page)});
    }
    return entries;
}

std::vector<CreditRow> BuildCreditRows(const std::vector<CreditRow>& rows) {
    std::vector<CreditRow> result = rows;
    result.reserve(rows.size() + kBuiltInCreditLines.size());
    // An empty list has no last row to change, and calling back() on it would be undefined.
    if (!result.empty()) {
        // The given list's final row may carry the end mark, which would otherwise sit in the
        // middle of the longer list.
        result.back().kind = 0;
        result.back().long_spacing = true;
    }
    for (std::size_t i = 0; i < kBuiltInCreditLines.size(); ++i) {
        const BuiltInCreditLine& line = kBuiltInCreditLines[i];
        // Values follow the member order of CreditRow: font, line, color, long_spacing, kind.
        // Swapping its integer members would still compile but misassign them.
        result.push_back({line.font, kFirstBuiltInCreditLine + static_cast<std::int32_t>(i), line.color,
                          line.long_spacing, 0});
    }
    // The table is not empty, so a last row exists even when `rows` was empty. Ten given rows
    // yield sixteen, with the mark on index 15.
    result.back().kind = 1;
    return result;
}

}  // namespace tdm::content
