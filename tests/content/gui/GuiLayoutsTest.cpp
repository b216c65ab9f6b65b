/*
 * Checks the list that maps a layout name and a language to a GUI file, and the conversion of
 * those files from UTF-8 to single-byte text. The tests go from the parts to the whole: key lookup
 * on a hand-built map, parsing and validating the list, converting one file, then the GuiLayouts
 * class that joins them. Load reads only the list; layout files are opened when their text is
 * asked for. Using a list that failed to load ends the program with the stored reason.
 */
#include "content/gui/GuiLayouts.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/text/TextPackFixture.h"
#include "foundation/Log.h"
#include "support/TestSupport.h"

namespace tdm::content {
namespace {

namespace fs = std::filesystem;
using ::testing::ExitedWithCode;

// shared.gui is listed twice on purpose, under "pl" for main_menu and under "*" for intro, so its
// code page depends on which entry is found first.
constexpr const char* kLayouts = R"({
  "format": "tdm.gui_layouts",
  "version": 1,
  "layouts": {
    "main_menu": {"*": "main_menu.gui", "de": "main_menu_de.gui", "pl": "shared.gui"},
    "intro": {"*": "shared.gui"}
  },
  "fonts": {"pl": {"title": "arial_pol"}}
})";

// The result is used as a regular expression, and the message contains parentheses and dots that
// must match literally.
std::string Fatal(const std::string& reason) {
    return test::LiteralPattern("FatalError: Cannot load remaster GUI layouts (" + reason +
                                ").\r\nImport the game data again");
}

TEST(GuiLayoutKeyTest, LanguageKeysAndFallback) {
    // The position in this vector is the language index: 3 gives "de" and 5 gives "pl". Indexes on
    // either side of the range give "*".
    const std::vector<std::string> keys = {"*", "fr", "it", "de", "es", "pl"};
    for (std::int32_t index = 0; index < 6; ++index) {
        EXPECT_EQ(LayoutLanguageKey(index), keys[static_cast<std::size_t>(index)]);
    }
    EXPECT_STREQ(LayoutLanguageKey(-1), "*");
    EXPECT_STREQ(LayoutLanguageKey(6), "*");

    // The flag beside each file name selects the Polish code page. The entry only_pl has no "*",
    // which the list validation would refuse, to show that lookup itself copes with it.
    const LayoutMap map = {{"main_menu", {{"*", {"m.gui", false}}, {"de", {"m_de.gui", false}}}},
                           {"only_pl", {{"pl", {"p.gui", true}}}}};
    struct Case {
        const char* name;
        std::int32_t index;
        const char* expected;  // null: none
    };
    // An exact language match wins (3 gives m_de.gui), then "*" is tried (1 is "fr", which is not
    // listed, so m.gui). Without either the result is null. Names are case-sensitive, so Main_menu
    // finds nothing.
    const Case cases[] = {{"main_menu", 3, "m_de.gui"}, {"main_menu", 0, "m.gui"}, {"main_menu", 1, "m.gui"},
                          {"Main_menu", 3, nullptr},    {"only_pl", 5, "p.gui"},   {"only_pl", 0, nullptr},
                          {"absent", 0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.index));
        const LayoutFile* file = GuiLayouts::FindFile(map, c.name, c.index);
        if (c.expected == nullptr) {
            EXPECT_EQ(file, nullptr);
        } else {
            ASSERT_NE(file, nullptr);
            EXPECT_EQ(file->file_name, c.expected);
        }
    }
}

class GuiLayoutsTest : public ::testing::Test {
protected:
    void SetUp() override { pack_env_.Unset(); }

    void WriteList(std::string_view text) { test::WritePackFile(root_, "gui/layouts.json", text); }
    void WriteLayout(const std::string& name, std::string_view bytes) {
        test::WritePackFile(root_, "gui/" + name, bytes);
    }
    std::string PathOf(const std::string& name) const { return (root_ / "gui" / name).string(); }

    tdm::test::ScopedEnv pack_env_{"TDM_PACK"};
    tdm::test::ScratchDirectory scratch_{"gui-layouts"};
    const fs::path game_ = scratch_.path();
    // Depends on game_, which depends on scratch_, so the declaration order matters.
    const fs::path root_ = test::PackRootIn(game_);
};

TEST_F(GuiLayoutsTest, ListMapsLayoutsToFilesPerLanguage) {
    WriteList(kLayouts);
    LayoutMap map;
    std::string error;
    ASSERT_TRUE(LoadGuiLayouts(root_, map, error)) << error;
    // The Polish flag comes from the language key, not from the file: shared.gui has it under "pl"
    // and lacks it under "*". The fonts section is accepted but leaves no trace in the map.
    const LayoutMap expected = {
        {"intro", {{"*", {"shared.gui", false}}}},
        {"main_menu", {{"*", {"main_menu.gui", false}}, {"de", {"main_menu_de.gui", false}}, {"pl", {"shared.gui", true}}}},
    };
    EXPECT_EQ(map, expected);
}

TEST_F(GuiLayoutsTest, BrokenListsGiveTheirMessageAndKeepTheMap) {
    const std::string p = PathOf("layouts.json");
    // The layouts object and the outer object are left for each case to close, hence the extra
    // brace at the end of their texts.
    const std::string head = R"({"format": "tdm.gui_layouts", "version": 1, "layouts": )";
    struct Case {
        const char* name;
        std::string text;  // empty: no file
        std::string expected;
    };
    // Messages name the file, then the JSON pointer of the offending member, then the rule it
    // broke. The truncated case keeps 60 characters, which ends just after the "layouts" key.
    const Case cases[] = {
        {"no file", "", "cannot open " + p},
        {"truncated", std::string(kLayouts).substr(0, 60), p + ": invalid JSON"},
        {"no fallback", head + R"({"main_menu": {"pl": "m.gui"}}})",
         p + ": /layouts/main_menu: missing property \"*\""},
        {"name not a key", head + R"({"Main": {"*": "m.gui"}}})",
         p + ": /layouts/Main: string \"Main\" does not match ^[a-z0-9_]+$"},
        {"language not a tag", head + R"({"m": {"*": "m.gui", "PL": "p.gui"}}})",
         p + ": /layouts/m/PL: string \"PL\" does not match ^(\\*|[a-z]{2,3}(-[A-Za-z0-9]{2,8})*)$"},
        {"file leaves gui", head + R"({"m": {"*": "../m.gui"}}})",
         p + ": /layouts/m/*: string \"../m.gui\" does not match "
             "^(?!.*(^|/)\\.\\.?(/|$))[a-z0-9_.-]+(/[a-z0-9_.-]+)*$"},
        {"file not a string", head + R"({"m": {"*": 3}}})",
         p + ": /layouts/m/*: expected type string, got 3"},
        {"unknown member", head + R"({}, "extra": 1})", p + ": /extra: unrecognized property"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a list, so none can pass on a file written by an earlier one.
        fs::remove_all(root_);
        if (!c.text.empty()) {
            WriteList(c.text);
        }
        // The map starts with an entry that no list contains; finding it alone afterwards shows
        // that a failed load neither clears nor partly fills the caller's map.
        LayoutMap map = {{"kept", {}}};
        std::string error;
        EXPECT_FALSE(LoadGuiLayouts(root_, map, error));
        EXPECT_EQ(error, c.expected);
        EXPECT_EQ(map.size(), 1u);
    }
}

TEST_F(GuiLayoutsTest, LayoutFilesNeedTheirFirstLineAndACodePageForEveryCharacter) {
    const std::string p = PathOf("a.gui");
    const std::string not_converted = p + ": not a converted GUI layout (missing #tdm-gui 1)";
    const std::string no_character = p + ": a character the code page does not have";
    struct Case {
        const char* name;
        std::string bytes;
        bool polish;
        std::string text;   // when it converts
        std::string error;  // otherwise
    };
    // The first line must be exactly "#tdm-gui 1" and a line feed; it is removed and the rest
    // converted. The bytes C5 82 are U+0142, which is B3 in Windows-1250 but has no place in
    // Windows-1252, so the same letter converts or fails by the flag alone. A carriage return
    // before the first line feed is refused, while one in the body is kept.
    const Case cases[] = {
        {"header only", "#tdm-gui 1\n", false, "", ""},
        {"Polish letter", "#tdm-gui 1\nA \xC5\x82\r\n", true, "A \xB3\r\n", ""},
        {"Western letters", "#tdm-gui 1\n\xC3\xA9\xE2\x82\xAC", false, "\xE9\x80", ""},
        {"Polish letter in a Western file", "#tdm-gui 1\nA \xC5\x82", false, "", no_character},
        {"broken UTF-8", "#tdm-gui 1\n\xFF", false, "", no_character},
        {"carriage return", "#tdm-gui 1\r\nx", false, "", not_converted},
        {"ten bytes", "#tdm-gui 1", false, "", not_converted},
        {"empty", "", false, "", not_converted},
        {"other version", "#tdm-gui 2\nx", false, "", not_converted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteLayout("a.gui", c.bytes);
        // The old text makes sure a successful read replaces the output, even when the result is
        // empty as in the header-only case.
        std::string text = "stale";
        std::string error;
        const bool ok = ReadConvertedLayout(root_, {"a.gui", c.polish}, text, error);
        EXPECT_EQ(ok, c.error.empty());
        EXPECT_EQ(error, c.error);
        if (ok) {
            EXPECT_EQ(text, c.text);
        }
    }

    std::string text;
    std::string error;
    EXPECT_FALSE(ReadConvertedLayout(root_, {"missing.gui", false}, text, error));
    EXPECT_EQ(error, "cannot open " + PathOf("missing.gui"));
    // A path that climbs out of the gui directory is refused for its form, and the message shows
    // the path relative to the pack, not a full path.
    EXPECT_FALSE(ReadConvertedLayout(root_, {"../a.gui", false}, text, error));
    EXPECT_EQ(error, "gui/../a.gui: not a relative path inside the pack");

    // The base a.gui still holds the last case, whose version line is refused, so success here can
    // only come from the overlay copy.
    test::WritePackFile(test::OverlayIn(game_), "gui/a.gui", "#tdm-gui 1\nmod");
    ASSERT_TRUE(ReadConvertedLayout(root_, {"a.gui", false}, text, error)) << error;
    EXPECT_EQ(text, "mod");
}

TEST_F(GuiLayoutsTest, LoadedListAnswersFilesAndTexts) {
    WriteList(kLayouts);
    WriteLayout("shared.gui", "#tdm-gui 1\n\xC2\xA5");  // U+00A5: a Windows-1252 byte only
    // The line feed is left out so that reading this file fails. Load still succeeds, as it does
    // with main_menu.gui, which is never written.
    WriteLayout("main_menu_de.gui", "#tdm-gui 1");
    std::vector<std::string> log;
    foundation::SetLogRawHook([&log](const char* message) { log.emplace_back(message); });
    GuiLayouts layouts;
    // A null name gives null even before loading, and again after it below. An unknown name ends
    // the program instead.
    EXPECT_EQ(layouts.GetLayoutFile(nullptr, 0), nullptr);
    const bool loaded = layouts.Load(game_);
    // Removed before the assertion, which may leave the test early, because the hook refers to the
    // local log.
    foundation::SetLogRawHook(nullptr);
    ASSERT_TRUE(loaded) << layouts.Error();
    EXPECT_EQ(log, std::vector<std::string>{"gui layouts: 2 layouts"});
    EXPECT_EQ(layouts.Error(), "");

    EXPECT_STREQ(layouts.GetLayoutFile("main_menu", 3), "main_menu_de.gui");
    EXPECT_STREQ(layouts.GetLayoutFile("main_menu", 1), "main_menu.gui");
    EXPECT_STREQ(layouts.GetLayoutFile("intro", 5), "shared.gui");
    EXPECT_EQ(layouts.GetLayoutFile(nullptr, 3), nullptr);
    // Listed under "*" (intro) before "pl" (main_menu): read as Windows-1252.
    EXPECT_EQ(layouts.ReadLayoutText("shared.gui"), "\xA5");

    // The child process inherits the loaded list, so this reason concerns the missing name and not
    // the load.
    EXPECT_EXIT(
        {
            test::LogToStandardError();
            (void)layouts.GetLayoutFile("credits", 0);
        },
        ExitedWithCode(5), Fatal("no file for layout credits"));
    // Text can be read only for files the list names; this one is refused by name.
    EXPECT_EXIT(
        {
            test::LogToStandardError();
            (void)layouts.ReadLayoutText("main_menu_fr.gui");
        },
        ExitedWithCode(5), Fatal("no layout for file main_menu_fr.gui"));
    // A listed file that cannot be converted is also fatal, with the conversion error as the
    // reason.
    EXPECT_EXIT(
        {
            test::LogToStandardError();
            (void)layouts.ReadLayoutText("main_menu_de.gui");
        },
        ExitedWithCode(5),
        Fatal(PathOf("main_menu_de.gui") + ": not a converted GUI layout (missing #tdm-gui 1)"));
}

TEST_F(GuiLayoutsTest, UnloadedListEndsTheProgramAtFirstUse) {
    GuiLayouts layouts;
    // The free function accepts a null name too, without needing a loaded list.
    EXPECT_EQ(GetLayoutFile(nullptr, 0), nullptr);
    EXPECT_EXIT(
        {
            test::LogToStandardError();
            (void)layouts.GetLayoutFile("intro", 0);
        },
        ExitedWithCode(5), Fatal("not loaded"));

    // The entry that is present would answer the lookup for language 5, but the missing "*" makes
    // the whole list invalid. The lookup below must therefore fail with the load error, not return
    // m.gui.
    WriteList(R"({"format": "tdm.gui_layouts", "version": 1, "layouts": {"main_menu": {"pl": "m.gui"}}})");
    EXPECT_FALSE(layouts.Load(game_));
    const std::string reason = PathOf("layouts.json") + ": /layouts/main_menu: missing property \"*\"";
    EXPECT_EQ(layouts.Error(), reason);
    EXPECT_TRUE(layouts.Layouts().empty());
    EXPECT_EXIT(
        {
            test::LogToStandardError();
            (void)layouts.GetLayoutFile("main_menu", 5);
        },
        ExitedWithCode(5), Fatal(reason));
    EXPECT_EXIT(
        {
            test::LogToStandardError();
            (void)layouts.ReadLayoutText("m.gui");
        },
        ExitedWithCode(5), Fatal(reason));

    // A good list can be loaded into the same object after a failure.
    WriteList(kLayouts);
    EXPECT_TRUE(layouts.Load(game_));
}

}  // namespace
}  // namespace tdm::content
