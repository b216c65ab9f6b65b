/*
 * Covers how a language index is turned into a code, a table path and a code page, and how
 * ChooseTextLanguage replaces an index whose text document is absent. The choice tries the
 * requested language, then the pack's language, then the remaining ones in index order. The index,
 * the notice and the shown flag are in-out arguments, so the tests seed them and check what each
 * call leaves behind. Real files below a scratch directory decide which languages are present.
 */
#include "content/text/LanguageChoice.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/text/Language.h"
#include "content/text/TextPackFixture.h"
#include "support/TestSupport.h"

namespace tdm::content {
namespace {

namespace fs = std::filesystem;

TEST(LanguageTest, CodesAndIndicesOfTheSixLanguages) {
    const std::vector<std::string> codes = {"en", "fr", "it", "de", "es", "pl"};
    for (std::int32_t index = 0; index < kLanguageCount; ++index) {
        EXPECT_EQ(LanguageCode(index), codes[static_cast<std::size_t>(index)]);
        EXPECT_EQ(LanguageIndex(codes[static_cast<std::size_t>(index)]), index);
    }
    // Both directions fall back to English instead of failing: an index outside 0 to 5 gives "en",
    // and an unknown code gives 0. Codes have to match in full and in lower case, so "PL", "p" and
    // "pl " all count as unknown.
    EXPECT_STREQ(LanguageCode(7), "en");
    EXPECT_STREQ(LanguageCode(-1), "en");
    EXPECT_EQ(LanguageIndex("PL"), 0);
    EXPECT_EQ(LanguageIndex("p"), 0);
    EXPECT_EQ(LanguageIndex("pl "), 0);
    EXPECT_EQ(TextTablePath("es").generic_string(), "text/es.json");
    EXPECT_EQ(LanguageCodePage("pl"), foundation::CodePage::Windows1250);
    // An unknown code takes the code page of English here, so the spelling of "pl" decides between
    // Windows-1250 and Windows-1252.
    EXPECT_EQ(LanguageCodePage("PL"), foundation::CodePage::Windows1252);
}

class LanguageChoiceTest : public ::testing::Test {
protected:
    tdm::test::ScratchDirectory scratch_{"language-choice"};
    const fs::path root_ = test::PackRootIn(scratch_.path());
};

TEST_F(LanguageChoiceTest, FallsBackToPackLanguageThenIndexOrderAndNoticesOnce) {
    struct Case {
        const char* name;
        std::vector<std::string> present;
        const char* pack_language;
        bool shown;
        std::int32_t index;
        std::int32_t chosen;
        std::string notice;
    };
    const std::string fr_to_de =
        "The selected language (fr) was not imported from your copy of Lidoria. Using de instead.";
    // In "pack language before index order" Polish (5) is absent while en and it are present. The
    // pack names it, so the result is 2, although en has the lower index. "pack language not
    // imported" shows the next step: pl is absent too, so en (0) wins over fr (1).
    const Case cases[] = {
        {"chosen present", {"de", "fr"}, "de", false, 1, 1, ""},
        {"pack language used", {"de"}, "de", false, 1, 3, fr_to_de},
        {"notice already shown", {"de"}, "de", true, 1, 3, ""},
        {"pack language before index order", {"en", "it"}, "it", false, 5, 2,
         "The selected language (pl) was not imported from your copy of Lidoria. Using it instead."},
        {"unknown pack language", {"es"}, "xx", false, 0, 4,
         "The selected language (en) was not imported from your copy of Lidoria. Using es instead."},
        {"pack language not imported", {"fr", "en"}, "pl", false, 3, 0,
         "The selected language (de) was not imported from your copy of Lidoria. Using en instead."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Documents left by the previous case would still count as present, so each case starts
        // from an empty pack.
        fs::remove_all(root_);
        test::WriteTextDocuments(root_, c.present);
        bool shown = c.shown;
        std::int32_t index = c.index;
        // The stale values prove that a successful call overwrites both strings, even when there
        // is nothing to report.
        std::string notice = "stale";
        std::string error = "stale";
        ASSERT_TRUE(ChooseTextLanguage(shown, root_, index, notice, error, c.pack_language)) << error;
        EXPECT_EQ(index, c.chosen);
        EXPECT_EQ(notice, c.notice);
        EXPECT_EQ(error, "");
        // The flag is never lowered: it stays true when it came in true, and becomes true when a
        // notice is given.
        EXPECT_EQ(shown, c.shown || !c.notice.empty());
    }
}

TEST_F(LanguageChoiceTest, DocumentInTheOverlayCounts) {
    // Nothing is written below root_ itself, so Italian can only be found through the overlay
    // directory.
    test::WritePackFile(test::OverlayIn(scratch_.path()), "text/it.json", test::TextDocumentText("it", {}));
    bool shown = false;
    std::int32_t index = 2;
    std::string notice;
    std::string error;
    ASSERT_TRUE(ChooseTextLanguage(shown, root_, index, notice, error, ""));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(shown);
}

TEST_F(LanguageChoiceTest, FailsWithoutAnyDocumentOrWhenAStatusQueryFails) {
    fs::create_directories(root_ / "text" / "en.json");  // a directory is no document
    bool shown = false;
    std::int32_t index = 1;
    std::string notice;
    std::string error;
    EXPECT_FALSE(ChooseTextLanguage(shown, root_, index, notice, error, "en"));
    EXPECT_EQ(error, "No imported language tables in " + root_.string() + ". Import the game data again");
    // A failed call leaves the requested index and the flag as they were.
    EXPECT_EQ(index, 1);
    EXPECT_EQ(notice, "");
    EXPECT_FALSE(shown);

    // The relative target resolves to the link itself, so querying its status ends in a loop error
    // rather than "not found". The text directory it needs exists from the step above.
    fs::create_symlink("it.json", root_ / "text" / "it.json");
    // German would be a usable fallback, yet the failed query on the pack language has to surface
    // as an error instead of being passed over.
    test::WriteTextDocuments(root_, {"de"});
    EXPECT_FALSE(ChooseTextLanguage(shown, root_, index, notice, error, "it"));
    EXPECT_EQ(error, (root_ / "text" / "it.json").string() +
                         ": cannot query the file status (Too many levels of symbolic links)");
    EXPECT_EQ(index, 1);
}

}  // namespace
}  // namespace tdm::content
