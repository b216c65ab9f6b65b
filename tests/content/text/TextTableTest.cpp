/*
 * Tests the in-memory text table from construction to lookup. A table holds the document's entries
 * first and then the built-in credit texts that the document doesn't replace. It can be searched
 * by key or read by index. The newest table becomes the current one, which the free lookup
 * functions use, so the lifetime of the holders decides what those functions see. The last part
 * drives the key search through the log-based test command and compares the lines it writes.
 */
#include "content/text/TextTable.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/text/DisplayResolutionLabels.h"
#include "content/text/TextCounters.h"
#include "content/text/TextPackFixture.h"
#include "foundation/Counter.h"
#include "foundation/Log.h"
#include "support/TestSupport.h"

namespace tdm::content {
namespace {

namespace fs = std::filesystem;
using ::testing::ExitedWithCode;

// Copies the text so that comparisons look at characters instead of addresses. The pointer must
// not be null.
std::u16string Text(const char16_t* text) { return text; }

// The counter has to be registered under this label, as the result is dereferenced at once. Counts
// run on for the whole process, so tests compare differences rather than absolute values.
std::uint64_t Calls(const char* label) { return foundation::FindCounter(label)->calls.load(); }

// Keys are unique, but the last digit of the text repeats every ten entries: K12 holds "t2".
std::vector<TextEntry> NumberedEntries(int count) {
    std::vector<TextEntry> entries;
    for (int i = 0; i < count; ++i) {
        entries.push_back({"K" + std::to_string(i), std::u16string(u"t") + static_cast<char16_t>(u'0' + i % 10)});
    }
    return entries;
}

TEST(TextTableTest, KeysMatchWithoutRegardToAsciiCase) {
    const TextTableHolder table = TextTable::Assemble("en", {{"Menu_Title", u"Hello"}, {"\xC4x", u"high"}});
    for (const char* key : {"Menu_Title", "menu_title", "MENU_TITLE", "mEnU_tItLe"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(Text(table->Lookup(key)), u"Hello");
        EXPECT_EQ(table->FindKey(key), 0);
    }
    // Bytes above 0x7F compare unchanged.
    EXPECT_EQ(Text(table->Lookup("\xC4X")), u"high");
    EXPECT_EQ(Text(table->Lookup("\xE4x")), u"");
    EXPECT_EQ(table->FindKey("\xE4x"), -1);
    for (const char* key : {"Menu_Titl", "Menu_Title_", ""}) {
        EXPECT_EQ(Text(table->Lookup(key)), u"") << key;
        EXPECT_EQ(table->FindKey(key), -1) << key;
    }
}

TEST(TextTableTest, DuplicateKeysAreKeptAndTheEarlierOneAnswers) {
    const TextTableHolder table = TextTable::Assemble("en", {{"A", u"first"}, {"a", u"second"}, {"A", u"third"}});
    // Three document entries plus the six built-in credit texts. None of the duplicates is dropped
    // from the list or from the index.
    ASSERT_EQ(table->Entries().size(), 3u + 6u);
    EXPECT_EQ(table->IndexedCount(), 9u);
    // FindKey gives the lowest position whose key is equal without regard to case. For "a" that is
    // entry 0, spelled "A", whereas Lookup below prefers entry 1.
    EXPECT_EQ(table->FindKey("a"), 0);
    EXPECT_EQ(Text(table->Lookup("A")), u"first");
    // The index hashes the key as spelled, so the entry spelled "a" answers "a" first.
    EXPECT_EQ(Text(table->Lookup("a")), u"second");
    EXPECT_EQ(Text(table->GetString(2)), u"third");
}

TEST(TextTableTest, DocumentEntryReplacesTheBuiltInCreditEntry) {
    const TextTableHolder table = TextTable::Assemble(
        "fr", {{"credit_entry_9001", u"Nous"}, {"X", u"x"}, {"Credit_Entry_9001", u"Nous encore"}});
    // One built-in text gives way however many document entries carry its key, so two spellings of
    // 9001 still leave 3 + 5 entries.
    ASSERT_EQ(table->Entries().size(), 3u + 5u);
    EXPECT_EQ(table->FindKey("CREDIT_ENTRY_9001"), 0);
    EXPECT_EQ(Text(table->Lookup("CREDIT_ENTRY_9001")), u"Nous");
    // The built-in entries follow the document's, and the replaced one leaves no hole: 9000 sits
    // at 3 and 9002 directly after it at 4.
    EXPECT_EQ(table->Entries()[3].key, "CREDIT_ENTRY_9000");
    EXPECT_EQ(table->Entries()[4].key, "CREDIT_ENTRY_9002");
    EXPECT_EQ(table->SourcePath(), "text/fr.json");
    // The recorded built-in texts take the last equal pack entry.
    ASSERT_EQ(BuiltInTexts().size(), 6u);
    EXPECT_EQ(BuiltInTexts()[1], (TextEntry{"CREDIT_ENTRY_9001", u"Nous encore"}));
    EXPECT_EQ(BuiltInTexts()[0].text, table->Entries()[3].text);
}

TEST(TextTableTest, MissesNullKeysAndBadIndicesGiveTheEmptyText) {
    const TextTableHolder table = TextTable::Assemble("en", {{"A", u"a"}});
    // The table has 1 + 6 entries, so valid indices run from 0 to 6 and 7 is the first one past
    // the end.
    const char16_t* const empties[] = {table->GetString(-1),         table->GetString(-2),
                                       table->GetString(7),          table->GetString(1 << 30),
                                       table->Lookup("B"),           table->Lookup(nullptr),
                                       table->LookupWideKey(nullptr), table->LookupWideKey(u"B")};
    for (const char16_t* text : empties) {
        // Callers get a readable empty text for each kind of miss, so they may use the result
        // without a null check. It has to be tested first because Text can't take null.
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(Text(text), u"");
    }
    EXPECT_EQ(table->FindKey(nullptr), -1);
    EXPECT_EQ(Text(table->GetString(0)), u"a");
}

TEST(TextTableTest, WideKeysAreLookedUpAsEngineTextCutTo255Bytes) {
    const std::string long_key(255, 'k');
    const TextTableHolder table =
        TextTable::Assemble("en", {{"caf\xE9", u"coffee"}, {long_key, u"long"}, {std::string(254, 'k'), u"short"}});
    // U+00E9 becomes the byte 0xE9 and matches. U+00C9 becomes 0xC9, which isn't folded to 0xE9,
    // so only the ASCII letters may differ in case.
    EXPECT_EQ(Text(table->LookupWideKey(u"CAF\u00E9")), u"coffee");
    EXPECT_EQ(Text(table->LookupWideKey(u"CAF\u00C9")), u"");
    // Of the 300 characters 255 are kept, which is exactly long_key. The entry of 254 characters
    // is there to catch a cut that is one byte too short.
    const std::u16string longer(300, u'K');
    EXPECT_EQ(Text(table->LookupWideKey(longer.c_str())), u"long");
    const std::u16string exact(255, u'K');
    EXPECT_EQ(Text(table->LookupWideKey(exact.c_str())), u"long");
}

// The display list's entries keep their name texts in storage of their own.
struct ResolutionEntry {
    char name[16];
    const char16_t* label;
};
ResolutionEntry g_resolutions[] = {{"800x600", u"800 x 600 (window)"}, {"1024x768", u"1024 x 768"}};

const char16_t* FindResolutionLabel(const char* key) {
    for (const ResolutionEntry& entry : g_resolutions) {
        // This compares addresses, not characters: only a pointer to the name array of an entry
        // matches.
        if (key == entry.name) {
            return entry.label;
        }
    }
    return nullptr;
}

TEST(TextTableTest, DisplayResolutionNamesAreKnownByIdentityNotByText) {
    const TextTableHolder table = TextTable::Assemble("en", {{"800x600", u"from the table"}});
    // The finder is set for the whole process and outlives the table, so the test has to take it
    // back before it ends.
    SetDisplayResolutionLabelFinder(FindResolutionLabel);
    const std::uint64_t lookups = Calls(kCounterTextLookup);
    EXPECT_EQ(Text(table->Lookup(g_resolutions[0].name)), u"800 x 600 (window)");
    EXPECT_EQ(Text(table->Lookup(g_resolutions[1].name)), u"1024 x 768");
    // A name known to the finder is answered before the table search, so the lookup counter
    // doesn't move.
    EXPECT_EQ(Calls(kCounterTextLookup), lookups);
    // Equal texts elsewhere are ordinary keys.
    EXPECT_EQ(Text(table->Lookup("800x600")), u"from the table");
    // The copy has the same characters at another address. The finder doesn't know it, and the
    // table has no such key, so the result is empty.
    const std::string copy = g_resolutions[1].name;
    EXPECT_EQ(Text(table->Lookup(copy.c_str())), u"");
    // Only the two lookups that reached the table were counted: the literal and the copy.
    EXPECT_EQ(Calls(kCounterTextLookup), lookups + 2);
    // Without the finder the names are ordinary keys.
    SetDisplayResolutionLabelFinder(nullptr);
    EXPECT_EQ(Text(table->Lookup(g_resolutions[0].name)), u"from the table");
    EXPECT_EQ(Text(table->Lookup(g_resolutions[1].name)), u"");
}

TEST(TextTableTest, CurrentTableFollowsConstructionAndDestruction) {
    // This holds only if each test before it in the same process has released its table.
    EXPECT_EQ(TextTable::Get(), nullptr);
    EXPECT_EQ(FindTextKey("A"), -1);
    EXPECT_EQ(Text(LookupText("A")), u"");
    EXPECT_EQ(Text(LookupTextWideKey(u"A")), u"");
    EXPECT_EQ(Text(GetTextString(0)), u"");

    TextTableHolder first = TextTable::Assemble("en", {{"A", u"first"}});
    EXPECT_EQ(TextTable::Get(), first.get());
    TextTableHolder second = TextTable::Assemble("en", {{"B", u"x"}, {"A", u"second"}});
    EXPECT_EQ(TextTable::Get(), second.get());
    // Destroying an older table must not clear the current one. Only the end of the current table
    // sets it back to null.
    first.reset();
    EXPECT_EQ(TextTable::Get(), second.get());
    // The index is a position in the second table, where "A" comes after "B". In the first table
    // it would have been 0.
    EXPECT_EQ(FindTextKey("a"), 1);
    EXPECT_EQ(Text(GetTextString(1)), u"second");
    EXPECT_EQ(Text(LookupText("a")), u"second");
    EXPECT_EQ(Text(LookupTextWideKey(u"b")), u"x");
    second.reset();
    EXPECT_EQ(TextTable::Get(), nullptr);
}

class TextTableConstructTest : public ::testing::Test {
protected:
    tdm::test::ScratchDirectory scratch_{"text-table"};
    const fs::path root_ = test::PackRootIn(scratch_.path());
};

TEST_F(TextTableConstructTest, ReadsTheDocumentOfTheLanguage) {
    test::WritePackFile(root_, "text/pl.json",
                        test::TextDocumentText("pl", {{"MENU_START", "Zacznij gr\xC4\x99"}}));  // U+0119
    const std::uint64_t constructs = Calls(kCounterTextTableConstruct);
    const TextTableHolder polish = TextTable::Construct("pl", root_);
    EXPECT_EQ(Calls(kCounterTextTableConstruct), constructs + 1);
    EXPECT_EQ(polish->SourcePath(), "text/pl.json");
    // One entry from the document and six built-in texts. Both sources give U+0119 as the unit
    // 0xEA, so document and built-in texts share one encoding.
    ASSERT_EQ(polish->Entries().size(), 7u);
    EXPECT_EQ(Text(polish->Lookup("menu_start")), u"Zacznij gr\u00EA");
    EXPECT_EQ(Text(polish->Lookup("CREDIT_ENTRY_9003")), u"Podzi\u00EAkowania");

    const TextTableHolder german = TextTable::Construct("de", root_);  // no document
    // A language without a document still gives a usable table made of the built-in texts alone,
    // and it becomes current while the Polish one is still alive.
    EXPECT_EQ(german->Entries().size(), 6u);
    EXPECT_EQ(TextTable::Get(), german.get());
}

TEST_F(TextTableConstructTest, AtMost4500EntriesAreKept) {
    test::TextPairs pairs;
    // 100 more than the limit. The surplus is cut from the end, and as the document fills the
    // table, no room is left for the built-in credit texts.
    for (int i = 0; i < 4600; ++i) {
        pairs.emplace_back("K" + std::to_string(i), "t" + std::to_string(i % 10));
    }
    test::WritePackFile(root_, "text/es.json", test::TextDocumentText("es", pairs));
    const TextTableHolder table = TextTable::Construct("es", root_);
    ASSERT_EQ(table->Entries().size(), 4500u);
    EXPECT_EQ(table->IndexedCount(), 4500u);
    EXPECT_EQ(table->Entries().back().key, "K4499");
    EXPECT_EQ(table->FindKey("CREDIT_ENTRY_9000"), -1);
    EXPECT_EQ(Text(table->Lookup("k4499")), u"t9");
    EXPECT_EQ(Text(table->Lookup("K4500")), u"");
    // Every entry is reachable through the index in both letter cases.
    for (std::size_t i = 0; i < table->Entries().size(); i += 97) {
        const TextEntry& entry = table->Entries()[i];
        EXPECT_EQ(table->Lookup(entry.key.c_str()), entry.text.c_str());
        std::string lower = entry.key;
        lower[0] = 'k';
        EXPECT_EQ(table->Lookup(lower.c_str()), entry.text.c_str());
    }
}

TEST_F(TextTableConstructTest, BrokenDocumentEndsTheProgram) {
    test::WritePackFile(root_, "text/en.json", "{");
    const std::string path = (root_ / "text" / "en.json").string();
    // The statement runs in a child process, so the exit doesn't end the test run. Logging is
    // redirected inside it because the pattern is matched against the child's standard error. The
    // path contains dots, which a regular expression would treat as wildcards, hence
    // LiteralPattern.
    EXPECT_EXIT(
        {
            test::LogToStandardError();
            (void)TextTable::Construct("en", root_);
        },
        ExitedWithCode(5),
        test::LiteralPattern("FatalError: Texts: " + path + ": " + path + ": invalid JSON. Import the game data again"));
}

class TextFindKeyDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InstallTextFindKeyDriver());
        // The hook captures this fixture, so TearDown has to remove it. A later log message would
        // otherwise reach a destroyed object.
        foundation::SetLogRawHook([this](const char* message) { log_.emplace_back(message); });
    }
    void TearDown() override { foundation::SetLogRawHook(nullptr); }

    // Runs the driver through the test command and returns its log lines.
    std::vector<std::string> Drive(const char* count) {
        log_.clear();
        const std::vector<std::string> arguments = {kCounterTextTableFindKey, count};
        // True means only that the command was handled. A failure found by the driver shows up in
        // the log lines, which is why these are returned.
        EXPECT_TRUE(foundation::HandleCallCommand("call-drive", arguments));
        return log_;
    }

    std::vector<std::string> log_;
};

TEST_F(TextFindKeyDriverTest, ReportsMissingTableMissingAndChangedOwnTexts) {
    using Lines = std::vector<std::string>;
    const std::string prefix = "autotest: FAILED call-drive ui.text-table-find-key: ";
    // Without a table the driver reports the reason and makes no call at all, though the closing
    // line still echoes the requested count.
    EXPECT_EQ(Drive("1"), (Lines{prefix + "no text table loaded",
                                 "autotest: call-drive ui.text-table-find-key 1 calls-delta=0"}));

    TextTableHolder table = TextTable::Assemble("it", {{"A", u"a"}});
    // Two rounds over 7 entries and 2 extra keys, then 6 own texts.
    EXPECT_EQ(Drive("2"), (Lines{"autotest: call-drive ui.text-table-find-key 2 calls-delta=24"}));

    // The new table is built before the assignment destroys the old one, which works because the
    // current table is the newest. With 4500 entries of its own it has no built-in texts, so all
    // six are reported missing.
    table = TextTable::Assemble("it", NumberedEntries(4500));
    Lines expected;
    for (int line = 9000; line <= 9005; ++line) {
        expected.push_back(prefix + "own text CREDIT_ENTRY_" + std::to_string(line) + " missing");
    }
    expected.push_back("autotest: call-drive ui.text-table-find-key 0 calls-delta=6");
    // A count of 0 skips the rounds but not the check of the six own texts, which explains the 6
    // calls.
    EXPECT_EQ(Drive("0"), expected);

    // The table answers with the first equal key, the own texts took the last.
    table = TextTable::Assemble("it", {{"CREDIT_ENTRY_9004", u"one"}, {"credit_entry_9004", u"two"}});
    // The table finds entry 0 with "one", while the recorded own text is "two" from the later
    // entry. The mismatch is reported for 9004 only, as the other five texts agree.
    EXPECT_EQ(Drive("0"), (Lines{prefix + "own text CREDIT_ENTRY_9004 wrong language or encoding",
                                 "autotest: call-drive ui.text-table-find-key 0 calls-delta=6"}));
}

}  // namespace
}  // namespace tdm::content
