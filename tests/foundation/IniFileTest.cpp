/*
 * Checks reading and editing of INI text, first on strings and then through functions that take a
 * file path. Text is cut into line spans, keys are looked up by section, and an edit returns new
 * text in which the other lines keep their bytes. The path functions apply the same rules to a
 * file and return false, leaving what is there, when it cannot be read or replaced or when a name
 * or value holds a line break. The file tests work in a scratch folder of their own.
 */
#include "foundation/IniFile.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/FileRead.h"
#include "foundation/IniFile_internal.h"
#include "support/TestSupport.h"

namespace tdm::foundation {
namespace {

namespace fs = std::filesystem;

class IniFileTest : public ::testing::Test {
protected:
    // Names come in the order the directory iterator gives, which is unspecified, so comparing the
    // result with a list is reliable only for a folder with at most one entry.
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root_)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    // Declared before root_, which is initialized from its path.
    test::ScratchDirectory scratch_{"ini"};
    const fs::path root_ = scratch_.path();
};

TEST_F(IniFileTest, SplitLinesEndsLinesAtCrLfLfAndLoneCr) {
    struct Case {
        std::string text;
        std::vector<IniLineSpan> lines;
    };
    // A span holds start, content_end and next, and the line break lies between the last two. In
    // "a\r\nb\nc\rd" the first line is {0, 1, 3}: its content is byte 0 and CR LF takes bytes 1
    // and 2. The last line has no break, so its next equals its content_end, 8.
    const Case cases[] = {
        {"", {}},
        {"a", {{0, 1, 1}}},
        {"a\r\nb\nc\rd", {{0, 1, 3}, {3, 4, 5}, {5, 6, 7}, {7, 8, 8}}},
        {"a\n", {{0, 1, 2}}},         // no empty last line after a final break
        {"\n\r\n\r", {{0, 0, 1}, {1, 1, 3}, {3, 3, 4}}},
        {"a\r\r\nb", {{0, 1, 2}, {2, 2, 4}, {4, 5, 5}}},  // CR then CR LF: two breaks
        {"a\n\rb", {{0, 1, 2}, {2, 2, 3}, {3, 4, 4}}},    // LF CR is not one break
    };
    for (const Case& c : cases) {
        const std::vector<IniLineSpan> lines = IniSplitLines(c.text);
        // An assert, because the loop below uses the number of lines found as an index into the
        // expected ones.
        ASSERT_EQ(lines.size(), c.lines.size()) << testing::PrintToString(c.text);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].start, c.lines[i].start) << testing::PrintToString(c.text) << " line " << i;
            EXPECT_EQ(lines[i].content_end, c.lines[i].content_end) << testing::PrintToString(c.text) << " line " << i;
            EXPECT_EQ(lines[i].next, c.lines[i].next) << testing::PrintToString(c.text) << " line " << i;
        }
    }
}

TEST_F(IniFileTest, FindValueFollowsTheSectionAndKeyRules) {
    // The text mixes CR LF, LF and lone CR breaks. Blanks inside the brackets of "[ Display ]" and
    // around a key or value do not count, and names match in either case.
    const std::string text =
        "top=before any header\r\n"
        "[ Display ]\r\n"
        "  MaxFps = 0x3C  \r\n"
        "Quoted='x'\n"
        "Mixed=\"x'\n"
        "One=\"\n"
        "Inner=\"a\"b\"\n"
        "Empty=\n"
        ";Commented=1\n"
        "#Hash=2\n"
        "Dup=first\n"
        "Dup=second\n"
        "Eq=a=b\n"
        "NoEquals\n"
        "[Other\r"
        "key=other\r"
        "[display]\n"
        "Later=1\n";
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> value;
    };
    // A key with nothing after "=" is found with an empty value, while nullopt means that no such
    // key line exists in the first section of that name.
    const Case cases[] = {
        {"Display", "MaxFps", "0x3C"},
        {"DISPLAY", "maxfps", "0x3C"},
        {"Display", "Quoted", "x"},
        {"Display", "Mixed", "\"x'"},  // quotes that differ stay
        {"Display", "One", "\""},      // a single quote character stays
        {"Display", "Inner", "a\"b"},  // one pair removed, inner ones stay
        {"Display", "Empty", ""},
        {"Display", "Commented", std::nullopt},
        {"Display", "#Hash", "2"},     // "#" does not start a comment
        {"Display", "Dup", "first"},
        {"Display", "Eq", "a=b"},
        {"Display", "NoEquals", std::nullopt},
        {"Other", "key", "other"},     // header without "]", lone CR line ends
        {"Display", "Later", std::nullopt},  // second section of the same name
        {"", "top", std::nullopt},     // lines before the first header
        {"Missing", "MaxFps", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IniFindValue(text, c.section, c.key), c.value) << c.section << "/" << c.key;
        // The index has to give the same answer as the direct search for every case, absent keys
        // and sections included.
        EXPECT_EQ(IniSectionIndex(text, c.section).FindValue(c.key), c.value) << "index " << c.section << "/" << c.key;
    }
    const IniSectionIndex display(text, "display");
    EXPECT_EQ(display.GetString("Quoted", "d", 64), IniTextGetString(text, "display", "Quoted", "d", 64));
    EXPECT_EQ(display.GetString("Missing", " d \t", 64), " d");
    // The capacity counts a terminator, so 3 leaves room for two characters of "0x3C".
    EXPECT_EQ(display.GetString("MaxFps", "d", 3), "0x");
}

// Setting several keys in one pass gives the text that setting them one at a
// time gives, whatever the text holds.
TEST_F(IniFileTest, ReplaceValuesEqualsOneReplaceValueAfterAnother) {
    const std::string texts[] = {
        "",
        "[S]\nA=1\nB=2\n\nC=3\n[T]\nX=1\n",
        "[s]\r\n;note\r\nc = 3  \r\n[S]\r\nA=old\r\n",
        "top=1\n[T]\nX=1",
        "[S]\rA=1\r",
        "[S]\nA=1\njunk\n\nD=4\n[S]\nB=1\n",
    };
    // The third batch repeats names in another case, New1 and then NEW1, so an entry can meet a
    // line that an earlier entry of the same batch put in. A single pass that looked only at the
    // original text would go wrong there.
    const std::vector<IniEntry> batches[] = {
        {{"A", "x"}},
        {{"A", "x"}, {"B", "y"}, {"New", "z"}, {"C", "w"}},
        {{"New1", "1"}, {"a", "2"}, {"NEW1", "3"}, {"New2", "4"}, {"new2", "5"}},
        {{"D", ""}, {"X", "q"}, {"Z", "r"}},
    };
    for (const std::string& text : texts) {
        // "t" differs in case from the header "[T]", and "Absent" is in none of the texts, so a
        // whole section has to be appended.
        for (const char* section : {"S", "t", "Absent"}) {
            for (const std::vector<IniEntry>& batch : batches) {
                std::string one_by_one = text;
                for (const IniEntry& entry : batch) {
                    // Each call works on the result of the one before, which makes this the
                    // reference for the single pass.
                    one_by_one = IniReplaceValue(one_by_one, section, entry.key, entry.value);
                }
                EXPECT_EQ(IniReplaceValues(text, section, batch), one_by_one)
                    << testing::PrintToString(text) << " " << section << " " << batch.size();
            }
        }
    }
    EXPECT_EQ(IniReplaceValues("[S]\nA=1", "S", {}), "[S]\nA=1") << "no entries, no change";
}

TEST_F(IniFileTest, FindValueSurvivesMalformedBytes) {
    // The lengths are given because a string built from a bare literal would end at its first zero
    // byte.
    const std::string cases[] = {
        std::string("[", 1),
        std::string("[\0]\n\0=\0", 7),
        std::string("\r\r\r=\n[[]]\n==\n"),
        std::string("[S]\nk"),
        std::string("[S]\n=\n"),
    };
    for (const std::string& text : cases) {
        EXPECT_FALSE(IniFindValue(text, "S", "k").has_value()) << testing::PrintToString(text);
    }
    // A zero byte is an ordinary character in a section name, a key and a value.
    EXPECT_EQ(IniFindValue(std::string("[\0]\n\0=\0", 7), std::string("\0", 1), std::string("\0", 1)),
              std::string("\0", 1));
    // A line that starts with "=" holds a key whose name is empty, and it can be looked up.
    EXPECT_EQ(IniFindValue("[S]\n=\n", "S", ""), "");
}

TEST_F(IniFileTest, GetIntParsesSignsHexAndStopsAtTheFirstOtherCharacter) {
    struct Case {
        const char* line;
        std::int32_t expected;
    };
    // The number is built modulo 2^32 and then read as signed: 4294967297 is 2^32 + 1 and gives 1,
    // while 2147483648 is 2^31 and gives the lowest 32-bit value. The default 99 comes back only
    // for an absent key or an empty value, also one that is empty once its quotes are gone. Text
    // without digits gives 0, which a caller cannot tell from a stored 0.
    const Case cases[] = {
        {"V = 0x3C", 60},
        {"V=0X3c", 60},
        {"V=-12abc", -12},
        {"V=+7", 7},
        {"V=-0x10", -16},
        {"V=abc", 0},            // no digits: 0, not the default
        {"V=0x", 0},
        {"V=-", 0},
        {"V=0xZZ", 0},
        {"V=4294967297", 1},     // wraps in 32 bits
        {"V=2147483648", -2147483647 - 1},
        {"V=0xFFFFFFFF", -1},
        {"V='42'", 42},
        {"V=", 99},              // empty: the default
        {"V=''", 99},
        {"Other=5", 99},         // absent: the default
    };
    for (const Case& c : cases) {
        const std::optional<std::string> text = std::string("[S]\n") + c.line + "\n";
        EXPECT_EQ(IniTextGetInt(text, "S", "V", 99), c.expected) << c.line;
    }
    EXPECT_EQ(IniTextGetInt(std::nullopt, "S", "V", 99), 99);
}

TEST_F(IniFileTest, GetStringFallsBackAndCutsToCapacity) {
    const std::optional<std::string> text = "[S]\nLong=" + std::string(100, 'a') + "\nShort=ab\n";
    // A capacity of 64 keeps 63 characters. By the same count 3 still holds all of "ab", 2 cuts it
    // to "a", and 0 gives an empty string.
    EXPECT_EQ(IniTextGetString(text, "S", "Long", "d", 64), std::string(63, 'a'));
    EXPECT_EQ(IniTextGetString(text, "S", "Short", "d", 64), "ab");
    EXPECT_EQ(IniTextGetString(text, "S", "Short", "d", 3), "ab");
    EXPECT_EQ(IniTextGetString(text, "S", "Short", "d", 2), "a");
    EXPECT_EQ(IniTextGetString(text, "S", "Short", "d", 0), "");
    EXPECT_EQ(IniTextGetString(text, "S", "Missing", "  def \t ", 64), "  def");
    EXPECT_EQ(IniTextGetString(std::nullopt, "S", "Short", "default", 128), "default");
    // The default is cut like a stored value, and it also loses its trailing blanks but not its
    // leading ones.
    EXPECT_EQ(IniTextGetString(std::nullopt, "S", "Short", "default", 4), "def");
}

TEST_F(IniFileTest, ReplaceValueEditsInsertsOrAppends) {
    struct Case {
        const char* name;
        std::string text;
        const char* section;
        const char* key;
        const char* value;
        std::string expected;
    };
    // An edit replaces what stands between "=" and the trailing blanks, so "Windowed = 1  "
    // becomes "Windowed =0  ", and the line keeps its own break. A new key goes below the header
    // and the lines that follow it, stopping at the first blank line, comment or next header: D
    // lands after B=2, not after C=3. New lines end in CR LF whatever the text around them uses,
    // and a last line without a break gets one first.
    const Case cases[] = {
        {"edit keeps blanks before = and trailing blanks", "[display]\r\nWindowed = 1  \r\n", "Display", "Windowed",
         "0", "[display]\r\nWindowed =0  \r\n"},
        {"edit drops old quotes", "[S]\nName = \"old\"\n", "S", "Name", "new", "[S]\nName =new\n"},
        {"edit a value of blanks only", "[S]\nK=   \n", "S", "K", "v", "[S]\nK=v   \n"},
        {"insert after header followed by a comment", "[S]\n;note\nA=1\n", "S", "B", "2",
         "[S]\nB=2\r\n;note\nA=1\n"},
        {"insert after the run of key lines", "[S]\nA=1\nB=2\n\nC=3\n[T]\n", "S", "D", "4",
         "[S]\nA=1\nB=2\nD=4\r\n\nC=3\n[T]\n"},
        {"insert before the next header", "[S]\nA=1\n[T]\nX=1\n", "s", "B", "2", "[S]\nA=1\nB=2\r\n[T]\nX=1\n"},
        {"lines without = do not end the run", "[S]\nA=1\njunk\n\n", "S", "B", "2", "[S]\nA=1\njunk\nB=2\r\n\n"},
        {"empty text", "", "Display", "Windowed", "1", "[Display]\r\nWindowed=1\r\n"},
        {"append a section", "[S]\nA=1\n", "T", "B", "2", "[S]\nA=1\n[T]\r\nB=2\r\n"},
        {"last line without a break", "[S]\nA=1", "S", "B", "2", "[S]\nA=1\r\nB=2\r\n"},
        {"edit also ends the last line", "[S]\nA=1", "S", "A", "2", "[S]\nA=2\r\n"},
        {"lone CR ends the last line already", "[S]\rA=1\r", "S", "B", "2", "[S]\rA=1\rB=2\r\n"},
        {"only the first section of a name", "[S]\nA=1\n[S]\nB=1\n", "S", "B", "2", "[S]\nA=1\nB=2\r\n[S]\nB=1\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IniReplaceValue(c.text, c.section, c.key, c.value), c.expected) << c.name;
    }
}

TEST_F(IniFileTest, ReplaceValueKeepsEveryOtherByte) {
    const std::string before =
        "; Lidoria options\r\n"
        "[Sound]\r\n"
        "Volume=5\n"
        "Unknown = kept \t\r"
        "\r\n"
        "# not a comment\n"
        "[Video]\r\n"
        "Gamma=\"1.0\"\r\n";
    // Volume's line ends in a bare LF, and the edit leaves it so.
    const std::string edited = IniReplaceValue(before, "Sound", "Volume", "12");
    EXPECT_EQ(edited,
              "; Lidoria options\r\n[Sound]\r\nVolume=12\nUnknown = kept \t\r\r\n# not a comment\n[Video]\r\n"
              "Gamma=\"1.0\"\r\n");
    // The bytes \r\r\n after "kept" are two breaks: a lone CR that ends the Unknown line, then an
    // empty line ended by CR LF. The new key goes between them.
    const std::string inserted = IniReplaceValue(before, "Sound", "Music", "on");
    EXPECT_EQ(inserted,
              "; Lidoria options\r\n[Sound]\r\nVolume=5\nUnknown = kept \t\rMusic=on\r\n\r\n# not a comment\n"
              "[Video]\r\nGamma=\"1.0\"\r\n");
}

TEST_F(IniFileTest, PathFunctionsReadTheFileAnewOnEveryCall) {
    const fs::path path = root_ / "tidemoor.ini";
    // The file does not exist yet, so both calls give the default, which loses its trailing blank.
    EXPECT_EQ(IniGetInt(path, "Display", "MaxFps", 60), 60);
    EXPECT_EQ(IniGetString(path, "Display", "Scale", "1 ", 64), "1");

    // This call creates the file, starting from an empty text, so the section header is written as
    // well.
    ASSERT_TRUE(IniSetString(path, "Display", "MaxFps", "0x1E"));
    EXPECT_EQ(ReadTextFile(path), std::optional<std::string>("[Display]\r\nMaxFps=0x1E\r\n"));
    EXPECT_EQ(IniGetInt(path, "Display", "MaxFps", 60), 30);

    test::WriteFileBytes(path, "[Display]\nScale=2.5\n");
    EXPECT_EQ(IniGetString(path, "Display", "Scale", "1", 64), "2.5");
    // MaxFps is gone from the rewritten file; a remembered text would still give 30.
    EXPECT_EQ(IniGetInt(path, "Display", "MaxFps", 60), 60);
}

TEST_F(IniFileTest, SetStringKeepsUntouchedBytesOfTheFile) {
    const fs::path path = root_ / "Lidoria.ini";
    test::WriteFileBytes(path, "[Language]\r\nLanguage=1\r\n;c\n[Mouse]\rSystemCursor = 0\r");
    ASSERT_TRUE(IniSetString(path, "mouse", "SystemCursor", "1"));
    EXPECT_EQ(ReadTextFile(path),
              std::optional<std::string>("[Language]\r\nLanguage=1\r\n;c\n[Mouse]\rSystemCursor =1\r"));
    // Nothing is left in the folder besides the file itself.
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"Lidoria.ini"});
}

TEST_F(IniFileTest, SetStringFailsCleanlyWhenTheFileCannotBeReplaced) {
    // The target is a directory: nothing can be read from it or renamed over it.
    const fs::path as_directory = root_ / "tidemoor.ini";
    fs::create_directory(as_directory);
    test::WriteFileBytes(as_directory / "inside", "kept");
    EXPECT_FALSE(IniSetString(as_directory, "Display", "Windowed", "0"));
    EXPECT_TRUE(fs::is_directory(as_directory));
    EXPECT_EQ(ReadTextFile(as_directory / "inside"), std::optional<std::string>("kept"));
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"tidemoor.ini"});

    // A missing parent folder makes the call fail; it is not created on the way.
    EXPECT_FALSE(IniSetString(root_ / "missing-folder" / "tidemoor.ini", "Display", "Windowed", "0"));
    EXPECT_FALSE(fs::exists(root_ / "missing-folder"));
}

TEST_F(IniFileTest, SetStringDoesNotOverwriteAFileItCannotRead) {
    // Something is there but cannot be read (a link to itself stands in for an
    // unreadable file, since permission bits do not stop the tests' user):
    // starting from an empty text would throw away whatever it holds.
    const fs::path path = root_ / "Lidoria.ini";
    // The link's target is its own name, so following it never ends and opening the file fails,
    // although the path is taken.
    fs::create_symlink(path.filename(), path);
    EXPECT_FALSE(IniSetString(path, "Sound", "Volume", "5"));
    // symlink_status looks at the link itself, where a check that follows it would run into the
    // loop.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path)));
}

TEST_F(IniFileTest, SetStringRefusesLineBreaksThatWouldSplitTheKeyLine) {
    const fs::path path = root_ / "Lidoria.ini";
    const std::string original = "[Sound]\r\nTrack0=a.mp3\r\n";
    test::WriteFileBytes(path, original);
    // Written as it stands, this value would end the Track0 line and add a [Video] section with a
    // Gamma key.
    EXPECT_FALSE(IniSetString(path, "Sound", "Track0", "b.mp3\r\n[Video]\r\nGamma=9"));
    // A lone LF or a lone CR is enough to refuse, since either one ends a line, and the rule holds
    // for key and section names too.
    EXPECT_FALSE(IniSetString(path, "Sound", "Track\n0", "x"));
    EXPECT_FALSE(IniSetString(path, "So\rund", "Track0", "x"));
    EXPECT_EQ(ReadTextFile(path), original);
}

}  // namespace
}  // namespace tdm::foundation
