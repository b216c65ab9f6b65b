// The gui-layouts step on installations built here: which scripts are taken
// for which layout and language, the bytes of a layout file, the layout list,
// the failures, and the game's layout reader on what the step wrote.
#include "convert/GuiLayoutConversion.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/gui/GuiLayouts.h"
#include "convert/MemorySink.h"
#include "convert/MemorySource.h"
#include "support/TestSupport.h"

namespace tdm::convert {
namespace {

using test::MemorySink;
using test::MemorySource;

// A script as the installation stores it: every byte inverted.
std::string Stored(std::string_view text) {
    // Copies first, so literals can be passed. Inversion is its own opposite: the step gets the
    // text back by inverting again.
    std::string bytes(text);
    for (char& c : bytes) {
        c = static_cast<char>(~c);
    }
    return bytes;
}

// The name is kept as spelled, since upper and lower case in file names is part of what the tests
// vary.
MemorySource::File Script(const std::string& name, std::string_view text) {
    return {"Data/Script/GUI/" + name, Stored(text)};
}

// Only tests that run the whole step use this fixture; the index and decoding tests need no
// schemas. Should the schemas fail to load, the fatal check keeps the test body from running.
class GuiLayoutSteps : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(registry_.AddEmbeddedSchemas(error)) << error;
    }

    json_schema::Registry registry_;
};

TEST(GuiScriptIndex, ListingOrderNamesAndLanguages) {
    // When several names mean the same layout and language, the first in the listing is kept:
    // GUI_fre.lde before gui_french.lde, GUI.LDE before gui.lde. Case is ignored for matching.
    // Suffixes that name no known language, such as _x, _frenchy, _pol_x or an empty one, drop the
    // file instead of making it a fallback, and so does a different ending. Intro.lde fits by name
    // but is left out because its flag is true.
    const std::vector<ByteSource::Entry> entries = {
        {"GUI_fre.lde", false},  {"gui_french.lde", false}, {"GUI.LDE", false},      {"GUI_uk.lde", false},
        {"GUI_x.lde", false},    {"GUI_.lde", false},       {"GUI_frenchy.lde", false}, {"GUI.lde.bak", false},
        {".lde", false},         {"Intro.lde", true},       {"Intro.gui", false},    {"Intro.txt", false},
        {"MainMenu_POLISH.lde", false}, {"MainMenu_pol_x.lde", false}, {"gui.lde", false},
    };
    const GuiScriptIndex index = IndexGuiScripts(entries, "Data/Script/GUI");
    // Layout names are lowered, while paths keep the listing's spelling because they are used to
    // open the files. The star marks the script without a language suffix.
    const GuiScriptIndex expected = {
        {"gui", {{"*", "Data/Script/GUI/GUI.LDE"}, {"fr", "Data/Script/GUI/GUI_fre.lde"}}},
        {"mainmenu", {{"pl", "Data/Script/GUI/MainMenu_POLISH.lde"}}},
    };
    EXPECT_EQ(index, expected);
}

TEST(GuiScriptDecoding, BytesBecomeUtf8OfTheirCodePage) {
    struct Case {
        const char* name;
        std::string stored;
        bool polish;
        std::string utf8;
    };
    // The stored bytes are inverted: 7F is 80, the euro sign in Windows-1252, and 5A is A5, which
    // is a different letter in each code page. A byte without a character in its code page is not
    // an error but becomes the code point of the same number, so 81 gives U+0081, in UTF-8 C2 81.
    // The NUL case needs explicit lengths, or the strings would end at the first NUL.
    const std::vector<Case> cases = {
        {"euro sign after a line end", "\xBE\xF2\xF5\x7F", false, "A\r\n\xE2\x82\xAC"},
        {"0xA5 in Windows-1250", "\x5A", true, "\xC4\x84"},
        {"0xA5 in Windows-1252", "\x5A", false, "\xC2\xA5"},
        {"0x81 has no character in Windows-1252", "\x7E", false, "\xC2\x81"},
        {"0x81 has no character in Windows-1250", "\x7E", true, "\xC2\x81"},
        {"0x98 has none in Windows-1250 only", "\x67", true, "\xC2\x98"},
        {"0x98 is a tilde in Windows-1252", "\x67", false, "\xCB\x9C"},
        {"NUL bytes pass", std::string("\xFF\xBE\xFF", 3), false, std::string("\0A\0", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::u16string text;
        std::string error;
        const std::span bytes(reinterpret_cast<const std::uint8_t*>(c.stored.data()), c.stored.size());
        ASSERT_TRUE(DecodeGuiScript(bytes, c.polish, text, error)) << error;
        std::string utf8;
        // Both code pages map to characters that fit in one UTF-16 unit, so encoding unit by unit
        // loses nothing here.
        for (const char16_t unit : text) {
            AppendUtf8Unit(utf8, unit);
        }
        EXPECT_EQ(utf8, c.utf8);
    }
    std::u16string text;
    std::string error;
    EXPECT_FALSE(DecodeGuiScript({}, false, text, error));
    EXPECT_EQ(error, "GUI layout is empty");
}

TEST(GuiScriptDecoding, UnitsAreEncodedOneByOne) {
    // Pairs on both sides of each change in length: 7F is the last unit of one byte, 7FF the last
    // of two, FFFF the last of three. A surrogate gets three bytes of its own, which strict UTF-8
    // would not allow.
    const std::vector<std::pair<char16_t, std::string>> cases = {
        {u'\x7F', "\x7F"},
        {u'\x80', "\xC2\x80"},
        {u'\x7FF', "\xDF\xBF"},
        {u'\x800', "\xE0\xA0\x80"},
        {u'\xD83D', "\xED\xA0\xBD"},  // a surrogate is not paired
        {u'\xFFFF', "\xEF\xBF\xBF"},
    };
    for (const auto& [unit, bytes] : cases) {
        // Starts with a character already in place to show that the function appends and does not
        // overwrite.
        std::string out = "x";
        AppendUtf8Unit(out, unit);
        EXPECT_EQ(out, "x" + bytes) << static_cast<int>(unit);
    }
}

TEST_F(GuiLayoutSteps, LayoutsFilesAndTheGameReadsThemBack) {
    // Both texts hold one byte outside ASCII whose meaning depends on the code page: 80 is the
    // euro sign in Windows-1252, A5 a Polish letter in Windows-1250. They are kept to be compared
    // with what the game reads back.
    const std::string main_menu = "; main menu\r\nButton \x80\r\n";
    const std::string polish = "; menu\r\nButton \xA5\r\n";
    const MemorySource source({
        Script("GUI.lde", "; game\r\n"),
        Script("MainMenu.LDE", main_menu),
        Script("MainMenu_POLISH.lde", polish),
        Script("MainMenu_fre.lde", "; menu fr\r\n"),
        Script("Intro_ger.lde", "; intro without a fallback\r\n"),
    });
    MemorySink sink;
    int count = -1;
    std::string error;
    ASSERT_TRUE(ConvertGuiLayouts(source, sink, registry_, count, error)) << error;
    // Four layout files and the list. Intro_ger.lde adds nothing, because a layout without a
    // fallback script is left out altogether.
    EXPECT_EQ(count, 5);
    const std::vector<std::string> order = {"gui/in_game.gui", "gui/main_menu.gui", "gui/main_menu_fr.gui",
                                            "gui/main_menu_pl.gui", "gui/layouts.json"};
    // The list comes last, after the files it names.
    EXPECT_EQ(sink.order, order);
    // A header line ending in a bare LF is put in front; the script's own CRLF line ends stay as
    // they are.
    EXPECT_EQ(sink.files.at("gui/main_menu.gui"), "#tdm-gui 1\n; main menu\r\nButton \xE2\x82\xAC\r\n");
    EXPECT_EQ(sink.files.at("gui/main_menu_pl.gui"), "#tdm-gui 1\n; menu\r\nButton \xC4\x84\r\n");
    // reset_menu has no script in this installation and points to the main menu's files, but only
    // to the fallback and the Polish one; French is not listed for it.
    EXPECT_EQ(sink.files.at("gui/layouts.json"),
              "{\n"
              "  \"format\": \"tdm.gui_layouts\",\n"
              "  \"version\": 1,\n"
              "  \"layouts\": {\n"
              "    \"in_game\": {\n"
              "      \"*\": \"in_game.gui\"\n"
              "    },\n"
              "    \"main_menu\": {\n"
              "      \"*\": \"main_menu.gui\",\n"
              "      \"fr\": \"main_menu_fr.gui\",\n"
              "      \"pl\": \"main_menu_pl.gui\"\n"
              "    },\n"
              "    \"reset_menu\": {\n"
              "      \"*\": \"main_menu.gui\",\n"
              "      \"pl\": \"main_menu_pl.gui\"\n"
              "    }\n"
              "  }\n"
              "}\n");

    test::ScratchDirectory pack("gui-layouts-pack");
    for (const auto& [path, bytes] : sink.files) {
        std::filesystem::create_directories((pack.path() / path).parent_path());
        test::WriteFileBytes(pack.path() / path, bytes);
    }
    content::LayoutMap map;
    ASSERT_TRUE(content::LoadGuiLayouts(pack.path(), map, error)) << error;
    ASSERT_EQ(map.size(), 3u);
    // Fatal, since at() below would throw on a missing language.
    ASSERT_TRUE(map.at("reset_menu").contains("pl"));
    std::string text;
    ASSERT_TRUE(content::ReadConvertedLayout(pack.path(), map.at("reset_menu").at("pl"), text, error)) << error;
    // The game's reader drops the header and returns code page bytes, so the text equals the
    // original script: A5 became C4 84 in the file and is A5 again here.
    EXPECT_EQ(text, polish);
    ASSERT_TRUE(content::ReadConvertedLayout(pack.path(), map.at("main_menu").at("*"), text, error)) << error;
    EXPECT_EQ(text, main_menu);
}

TEST_F(GuiLayoutSteps, FailuresAreWorded) {
    struct Case {
        const char* name;
        std::vector<MemorySource::File> files;
        std::string failing_write;
        int count;
        std::string message;
    };
    // One byte above the limit of 4194304.
    const std::string too_large(4194305, '\0');
    // Scripts only for languages fail before anything is written, hence a count of 0. When the
    // list itself cannot be written the step fails too, although the layout file before it is
    // already in the sink and counted.
    const std::vector<Case> cases = {
        {"no script folder", {{"Data/Script/Object/a.lde", "x"}}, "", 0,
         "no GUI scripts found in installation Data/Script/GUI"},
        {"no script of a layout", {Script("Options.lde", "x"), Script("GUI.txt", "x")}, "", 0,
         "no GUI scripts found in installation Data/Script/GUI"},
        {"scripts only for languages", {Script("Intro_ger.lde", "x"), Script("GUI_pol.lde", "x")}, "", 0,
         "no GUI layout has a fallback file"},
        {"an empty script after a good one", {Script("GUI.lde", "x"), {"Data/Script/GUI/gamewon.lde", ""}}, "", 1,
         "gamewon.lde: GUI layout is empty"},
        {"a script above the limit", {{"Data/Script/GUI/GUI.lde", too_large}}, "", 0,
         "mem:Data/Script/GUI/GUI.lde: larger than 4194304 bytes"},
        {"a failing write", {Script("GUI.lde", "x"), Script("Intro.lde", "y")}, "gui/intro.gui", 1,
         "mem:gui/intro.gui: cannot write"},
        {"the list cannot be written", {Script("GUI.lde", "x")}, "gui/layouts.json", 1,
         "mem:gui/layouts.json: cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MemorySource source(c.files);
        MemorySink sink;
        sink.failing_write = c.failing_write;
        int count = -1;
        std::string error;
        EXPECT_FALSE(ConvertGuiLayouts(source, sink, registry_, count, error));
        EXPECT_EQ(error, c.message);
        // Count and sink must agree in each case: a file that failed is not counted, and files
        // written before it stay.
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(static_cast<int>(sink.files.size()), c.count);
    }
}

}  // namespace
}  // namespace tdm::convert
