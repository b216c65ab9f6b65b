/*
 * Runs LoadSettings against a complete game directory on disk and checks the languages it offers,
 * the one it selects and the notice it gives. The wish comes from Lidoria.ini, the available
 * languages from the text documents in the pack and its overlay, and the fallback from pack.json.
 * The caller owns the shown flag, which carries over from one call to the next and keeps the
 * notice from repeating. Other launcher values come from tidemoor.ini and must be unaffected by
 * the language logic.
 */
#include "content/text/SettingsLanguages.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/text/TextPackFixture.h"
#include "support/TestSupport.h"

namespace tdm::content {
namespace {

namespace fs = std::filesystem;

// Builds the full notice from the wanted and the chosen code, so the table below needs to state
// only the two codes.
std::string Moved(const char* from, const char* to) {
    return std::string("The selected language (") + from + ") was not imported from your copy of Lidoria. Using " +
           to + " instead.";
}

// Runs a scope in another current directory.
class CurrentDirectory {
public:
    // The old directory is read in the member initializer, which runs before the body changes it.
    // Swapping the two would save the new directory and restore nothing.
    explicit CurrentDirectory(const fs::path& directory) : previous_(fs::current_path()) {
        fs::current_path(directory);
    }
    ~CurrentDirectory() { fs::current_path(previous_); }
    // A copy would restore the directory a second time when it is destroyed, so copying is ruled
    // out.
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

private:
    fs::path previous_;
};

class SettingsLanguagesTest : public ::testing::Test {
protected:
    tdm::test::ScratchDirectory scratch_{"settings-languages"};
    // Members are initialized in declaration order, and each path is built from the member above
    // it, so these three lines can't be reordered.
    const fs::path game_ = scratch_.path();
    const fs::path root_ = test::PackRootIn(game_);
};

// The launcher's settings from the two INI files and the pack's text tables:
// the languages offered, the one chosen, and the notice when it was moved.
TEST_F(SettingsLanguagesTest, LanguagesAndChoiceFollowTheIniAndThePack) {
    struct Case {
        const char* name;
        std::optional<std::string> original_ini;  // Lidoria.ini; none: no file
        std::vector<std::string> tables;          // text documents in the pack
        std::vector<std::string> overlay_tables;  // text documents in the mod overlay
        const char* pack_language;                // pack.json "language"; null: no pack.json
        std::vector<std::int32_t> languages;
        std::int32_t language;
        std::string notice;
    };
    const std::string german = "[Lidoria Options]\r\nVersion=1\r\n[Language]\r\nLanguage=3\r\n";
    const std::string french = "[Lidoria Options]\r\nVersion=1\r\n[Language]\r\nLanguage=1\r\n";
    const std::string spanish = "[Lidoria Options]\r\nVersion=1\r\n[Language]\r\nLanguage=4\r\n";
    // Without the [Lidoria Options] section and its Version line, the Language value is
    // disregarded and English is the wish, whatever number the file holds.
    const std::string unversioned_polish = "[Language]\r\nLanguage=5\r\n";
    const std::string out_of_range = "[Lidoria Options]\r\nVersion=1\r\n[Language]\r\nLanguage=9\r\n";
    const std::vector<std::string> en_de_pl = {"en", "de", "pl"};
    // Two steps are at work in each row. For "English absent without a marker" the INI value 5 is
    // ignored and the wish becomes 0. As en has no table, the pack language pl is taken, giving 5
    // again, but this time with a notice that names en as the language that was moved.
    const Case cases[] = {
        {"installed language present", german, en_de_pl, {}, "pl", {0, 3, 5}, 3, ""},
        {"missing language moves to the pack's", french, en_de_pl, {}, "pl", {0, 3, 5}, 5, Moved("fr", "pl")},
        {"pack language absent too: first available", spanish, {"de", "pl"}, {}, "it", {3, 5}, 3, Moved("es", "de")},
        {"no pack.json: first available", french, en_de_pl, {}, nullptr, {0, 3, 5}, 0, Moved("fr", "en")},
        {"no Lidoria.ini: English", std::nullopt, en_de_pl, {}, "de", {0, 3, 5}, 0, ""},
        {"no version marker: English", unversioned_polish, en_de_pl, {}, "pl", {0, 3, 5}, 0, ""},
        {"index outside 0..5: English", out_of_range, en_de_pl, {}, "pl", {0, 3, 5}, 0, ""},
        {"English absent without a marker", unversioned_polish, {"de", "pl"}, {}, "pl", {3, 5}, 5, Moved("en", "pl")},
        {"overlay adds a language", french, {"en"}, {"fr"}, "en", {0, 1}, 1, ""},
        {"no text tables at all", german, {}, {}, "de", {}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears INI files, pack and overlay together, since they all lie below game_. Creating
        // root_ afterwards also brings back game_, which is its ancestor.
        fs::remove_all(game_);
        fs::create_directories(root_);
        if (c.original_ini) {
            tdm::test::WriteFileBytes(game_ / "Lidoria.ini", *c.original_ini);
        }
        test::WriteTextDocuments(root_, c.tables);
        test::WriteTextDocuments(test::OverlayIn(game_), c.overlay_tables);
        if (c.pack_language != nullptr) {
            // The raw string ends inside the JSON string, just after its opening quote. With "pl"
            // the pieces join to {"language": "pl"}.
            test::WritePackFile(root_, "pack.json", std::string(R"({"language": ")") + c.pack_language + "\"}");
        }
        tdm::test::WriteFileBytes(game_ / "tidemoor.ini", "[Display]\r\nMaxFps=30\r\n");

        bool shown = false;
        std::string notice = "stale";
        const foundation::LauncherSettings settings = LoadSettings(game_, root_, shown, notice);
        EXPECT_EQ(settings.languages, c.languages);
        // With no tables at all the list is empty and the language is 0 without a notice, even
        // though the INI asks for German: there is no language to move to.
        EXPECT_EQ(settings.language, c.language);
        EXPECT_EQ(notice, c.notice);
        EXPECT_EQ(shown, !c.notice.empty());
        EXPECT_EQ(settings.max_fps, 30);  // the file keys are read as before
    }
}

TEST_F(SettingsLanguagesTest, NoticeIsGivenOncePerFlagAndOnlyRegularFilesCount) {
    tdm::test::WriteFileBytes(game_ / "Lidoria.ini", "[Lidoria Options]\r\nVersion=1\r\n[Language]\r\nLanguage=0\r\n");
    test::WriteTextDocuments(root_, {"de", "pl"});
    fs::create_directories(root_ / "text" / "en.json");  // a directory is no text table

    // One flag serves both calls. The first gives the notice and raises it. The second makes the
    // same move from en to de but finds the flag raised and empties the notice.
    bool shown = false;
    std::string notice;
    foundation::LauncherSettings first = LoadSettings(game_, root_, shown, notice);
    // English is left out of the offer although a directory of that name exists, so the wish for
    // index 0 has to move.
    EXPECT_EQ(first.languages, (std::vector<std::int32_t>{3, 5}));
    EXPECT_EQ(first.language, 3);
    EXPECT_EQ(notice, Moved("en", "de"));

    const foundation::LauncherSettings second = LoadSettings(game_, root_, shown, notice);
    EXPECT_EQ(second.language, 3);
    EXPECT_EQ(notice, "");
}

TEST_F(SettingsLanguagesTest, WithoutAPackNothingIsOffered) {
    test::WriteTextDocuments(game_, {"fr"});  // would be found if the empty root meant the current directory
    tdm::test::WriteFileBytes(game_ / "Lidoria.ini", "[Lidoria Options]\r\nVersion=1\r\n[Language]\r\nLanguage=1\r\n");
    // With game_ as the current directory, the relative path text/fr.json would exist. As a local
    // object it is destroyed before the fixture's scratch_, so the process has left the directory
    // by then.
    const CurrentDirectory here(game_);
    bool shown = false;
    std::string notice;
    const foundation::LauncherSettings settings = LoadSettings(game_, fs::path(), shown, notice);
    EXPECT_TRUE(settings.languages.empty());
    // French is wished for, yet with no pack the result stays at 0 and no notice is given.
    EXPECT_EQ(settings.language, 0);
    EXPECT_EQ(notice, "");
}

}  // namespace
}  // namespace tdm::content
