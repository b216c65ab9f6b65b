/*
 * Checks the launcher's settings store against real files in a scratch directory: writing the
 * default tidemoor.ini, parsing the scale text, reading settings and storing changes back. The
 * store tests hand over an old and a new LauncherSettings, and only keys that differ between the
 * two may be written. Stored files are compared byte for byte, so spacing, comments and CR LF
 * count as much as the values. The language goes to Lidoria.ini, the other options stored here to
 * tidemoor.ini.
 */
#include "foundation/SettingsFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/TestSupport.h"

namespace tdm::foundation {
namespace {

namespace fs = std::filesystem;

// The default text, typed in by hand (tests/golden/tidemoor.ini).
std::string GoldenDefaultText() {
    return test::ReadFileBytes(fs::path(TDM_SETTINGS_GOLDEN));
}

// Replaces just the first match. If from is not found the text comes back unchanged, so a wrong
// key name shows up as a failed comparison in the caller.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

class SettingsFileTest : public ::testing::Test {
protected:
    // Empties the test's directory.
    void Reset() {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }

    fs::path ini() const { return dir_ / "tidemoor.ini"; }

    test::ScratchDirectory scratch_{"settings-file"};
    const fs::path dir_ = scratch_.path();
};

TEST_F(SettingsFileTest, DefaultFileMatchesTheGoldenTextAndIsWrittenOnlyOnce) {
    const std::string golden = GoldenDefaultText();
    // Pins the length of the golden file itself: a checkout that turned CR LF into LF would
    // already fail here.
    ASSERT_EQ(golden.size(), 853u);

    ASSERT_TRUE(WriteDefaultSettingsFile(ini()));
    EXPECT_EQ(test::ReadFileBytes(ini()), golden);

    test::WriteFileBytes(ini(), "[Display]\r\nWindowed=0\r\n");
    EXPECT_TRUE(WriteDefaultSettingsFile(ini()));
    EXPECT_EQ(test::ReadFileBytes(ini()), "[Display]\r\nWindowed=0\r\n");
}

TEST_F(SettingsFileTest, DefaultFileFailureLeavesNothingBehind) {
    EXPECT_FALSE(WriteDefaultSettingsFile(dir_ / "missing" / "tidemoor.ini"));
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(SettingsFileTest, ScaleTextMustBeAWholeFiniteNumberFromOneToFour) {
    // The range is applied to the finished number, not to its digits: 0.4e1 is 4.0 and passes.
    // Leading blanks and one plus sign are allowed, and both ends of the range belong to it.
    const std::pair<const char*, double> accepted[] = {
        {"2.5", 2.5}, {"1e0", 1.0}, {"4", 4.0}, {"1", 1.0}, {" \t3", 3.0}, {"+2", 2.0}, {"1.", 1.0}, {"0.4e1", 4.0},
    };
    for (const auto& [text, value] : accepted) {
        EXPECT_EQ(ParseScaleText(text), value) << text;
    }
    // A leftover character, even a trailing blank, refuses the whole text, so 2x is not read as 2.
    // 1e999 is too big for a double, and 4.01 is just past the upper end.
    const char* rejected[] = {"2,5", "5", "0.5", "abc", "nan", "inf", "", "2 ", "4.01", "2x",
                              "0x2", "-2", "+-2", ".", "1e999", "e1", "1e", "- 2"};
    for (const char* text : rejected) {
        EXPECT_EQ(ParseScaleText(text), std::nullopt) << text;
    }
}

TEST_F(SettingsFileTest, LoadReadsTheFileKeysLikeTheIniReader) {
    const LauncherSettings defaults = ReadSettingsFiles(dir_);  // no files at all
    EXPECT_TRUE(defaults.languages.empty());
    EXPECT_EQ(defaults.language, 0);
    EXPECT_TRUE(defaults.windowed && defaults.confine_mouse && defaults.play_movie && defaults.show_settings);
    EXPECT_EQ(defaults.scale, 1.0);
    EXPECT_EQ(defaults.max_fps, 60);

    test::WriteFileBytes(ini(),
             "; hand-made\r\n[display]\r\nWindowed=yes\r\nScale=\"2\"\r\nMaxFps=0x3C\r\n[Launcher]\r\n"
             "ShowSettings=0\r\n[Display]\r\nConfineMouse=0\r\nPlayMovie=0\r\n");
    const LauncherSettings read = ReadSettingsFiles(dir_);
    EXPECT_FALSE(read.windowed);     // not a number: 0
    EXPECT_EQ(read.scale, 2.0);      // one pair of quotes removed
    EXPECT_EQ(read.max_fps, 60);     // hexadecimal
    EXPECT_FALSE(read.show_settings);
    EXPECT_TRUE(read.confine_mouse);  // the second [Display] is never read
    EXPECT_TRUE(read.play_movie);     // not in [Intro]

    // The frame limit is read up to the first non-digit, giving 60 from 60abc. The scale is
    // stricter: taking the quotes off leaves a 2 with a trailing blank, which is refused, so the
    // default 1.0 stays.
    test::WriteFileBytes(ini(), "[Display]\nMaxFps=60abc\nScale=\"2 \"\n");
    const LauncherSettings odd = ReadSettingsFiles(dir_);
    EXPECT_EQ(odd.max_fps, 60);
    EXPECT_EQ(odd.scale, 1.0);
}

TEST_F(SettingsFileTest, InstalledLanguageNeedsVersionOneAndARangeCheckedIndex) {
    struct LanguageCase {
        std::optional<std::string> text;  // absent: no Lidoria.ini
        int expected;
    };
    // An index outside the range gives 0 and is not moved to the nearest valid one: 6 and -1 both
    // end as 0. Text after the digits is ignored, so 4abc is 4.
    const LanguageCase cases[] = {
        {std::nullopt, 0},
        {"[Language]\r\nLanguage=3\r\n", 0},  // no version mark
        {"[Lidoria Options]\r\nVersion=2\r\n[Language]\r\nLanguage=3\r\n", 0},
        {"[Lidoria Options]\r\nVersion=1\r\n[Language]\r\nLanguage=3\r\n", 3},
        {"[Lidoria Options]\r\nVersion=1\r\n[Language]\r\nLanguage=4abc\r\n", 4},
        {"[Lidoria Options]\r\nVersion=1\r\n[Language]\r\nLanguage=default\r\n", 0},
        {"[Lidoria Options]\r\nVersion=1\r\n[Language]\r\nLanguage=6\r\n", 0},
        {"[Lidoria Options]\r\nVersion=1\r\n[Language]\r\nLanguage=-1\r\n", 0},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.text.value_or("(no file)"));
        Reset();
        if (c.text) {
            // The original game's files are found in any case.
            test::WriteFileBytes(dir_ / "LIDORIA.INI", *c.text);
        }
        EXPECT_EQ(ReadSettingsFiles(dir_).language, c.expected);
    }
}

TEST_F(SettingsFileTest, StoreWithoutChangesWritesNothing) {
    LauncherSettings settings;
    settings.max_fps = 90;
    settings.language = 2;
    // Old and new are the same object, with values away from the defaults: the two are compared
    // with each other, not with the defaults or the disk.
    EXPECT_TRUE(StoreSettings(dir_, settings, settings));
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(SettingsFileTest, StoreIntoMissingFileStartsFromTheDefaultText) {
    const LauncherSettings old_settings;
    LauncherSettings new_settings;
    new_settings.max_fps = 90;

    ASSERT_TRUE(StoreSettings(dir_, old_settings, new_settings));

    EXPECT_EQ(test::ReadFileBytes(ini()), Replaced(GoldenDefaultText(), "MaxFps=60\r\n", "MaxFps=90\r\n"));
    EXPECT_FALSE(fs::exists(dir_ / "Lidoria.ini"));
}

TEST_F(SettingsFileTest, StoreRewritesOnlyChangedKeysOfAHandEditedFile) {
    // The last line has no line break, so one has to be added before the new [Launcher] header, or
    // the header would run on from Keep=me.
    const std::string hand_made =
        "# not a comment\r\n[Display]\r\n; my scale\r\nScale = 2\r\nWindowed=1\r\n\r\n[Extra]\r\nKeep=me";
    test::WriteFileBytes(ini(), hand_made);
    const LauncherSettings old_settings = ReadSettingsFiles(dir_);
    LauncherSettings new_settings = old_settings;
    new_settings.scale = 1.75;
    new_settings.windowed = false;
    new_settings.show_settings = false;

    ASSERT_TRUE(StoreSettings(dir_, old_settings, new_settings));

    // The text up to the equals sign is kept and everything after it is replaced, blank included,
    // so "Scale = 2" turns into "Scale =1.75".
    EXPECT_EQ(test::ReadFileBytes(ini()),
              "# not a comment\r\n[Display]\r\n; my scale\r\nScale =1.75\r\nWindowed=0\r\n\r\n[Extra]\r\nKeep=me\r\n"
              "[Launcher]\r\nShowSettings=0\r\n");
    const LauncherSettings reread = ReadSettingsFiles(dir_);
    EXPECT_EQ(reread.scale, 1.75);
    EXPECT_FALSE(reread.windowed);
    EXPECT_FALSE(reread.show_settings);
}

TEST_F(SettingsFileTest, StoreAppendsAMissingDisplaySection) {
    test::WriteFileBytes(ini(), "[Intro]\r\nPlayMovie=0\r\n");
    LauncherSettings old_settings;
    LauncherSettings new_settings;
    new_settings.max_fps = 144;

    ASSERT_TRUE(StoreSettings(dir_, old_settings, new_settings));

    EXPECT_EQ(test::ReadFileBytes(ini()), "[Intro]\r\nPlayMovie=0\r\n[Display]\r\nMaxFps=144\r\n");
}

TEST_F(SettingsFileTest, StoreLanguageMarksTheVersionAndKeepsTheOriginalFile) {
    test::WriteFileBytes(dir_ / "lidoria.ini", "[Sound]\r\nMusicVolume=50\r\n");
    LauncherSettings old_settings;
    LauncherSettings new_settings;
    new_settings.language = 2;

    ASSERT_TRUE(StoreSettings(dir_, old_settings, new_settings));

    // Version=1 is stored along with the language, because ReadSettingsFiles takes a language only
    // from a file with that mark.
    EXPECT_EQ(test::ReadFileBytes(dir_ / "lidoria.ini"),
              "[Sound]\r\nMusicVolume=50\r\n[Lidoria Options]\r\nVersion=1\r\n[Language]\r\nLanguage=2\r\n");
    EXPECT_FALSE(fs::exists(dir_ / "Lidoria.ini"));
    EXPECT_FALSE(fs::exists(ini()));  // no file key changed
    EXPECT_EQ(ReadSettingsFiles(dir_).language, 2);
}

TEST_F(SettingsFileTest, StoreRefusesToRebuildAnUnreadableFileButStillStoresTheLanguage) {
    // A directory under the file's name cannot be read as a file, and it must not be mistaken for
    // a missing file that may start from the default text.
    fs::create_directory(ini());
    LauncherSettings old_settings;
    LauncherSettings new_settings;
    new_settings.windowed = false;
    new_settings.language = 5;

    // The two files are stored independently: the failure of tidemoor.ini makes the result false,
    // yet Lidoria.ini is still written.
    EXPECT_FALSE(StoreSettings(dir_, old_settings, new_settings));

    EXPECT_TRUE(fs::is_directory(ini()));
    EXPECT_EQ(test::ReadFileBytes(dir_ / "Lidoria.ini"),
              "[Lidoria Options]\r\nVersion=1\r\n[Language]\r\nLanguage=5\r\n");
}

}  // namespace
}  // namespace tdm::foundation
