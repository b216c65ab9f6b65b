/*
 * Checks how the game's Settings load from and save to Lidoria.ini. A typical test writes a text
 * into a scratch directory, lets Settings::Construct read it, changes members and calls Save, then
 * looks at the bytes on disk, the captured log lines or a second load. Stored values are taken
 * only from a file that carries the version marker, and Save writes only if the text would differ
 * from what is there. Save also depends on the TDM_SCRIPT and TDM_HEADLESS variables, so the
 * fixture unsets both before each test.
 */
#include "foundation/Settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Log.h"
#include "support/TestSupport.h"

namespace tdm::foundation {
namespace {

namespace fs = std::filesystem;

// Files in the original game's style end their lines with CR LF; the texts
// below are written with LF for readability.
std::string CrLf(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // Puts a CR before every LF without looking at what precedes it, so the input has to be
        // plain LF text; a CR LF would come out as CR CR LF.
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

// Gives each test its own directory, log and environment. Load writes Lidoria.ini first when given
// a text and otherwise reads what is there, which lets a test save and then load again.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        no_script_.Unset();
        no_headless_.Unset();
        // The hook keeps a pointer to the fixture, so TearDown has to clear it before the fixture
        // and its log_ are gone.
        SetLogRawHook([this](const char* message) { log_.emplace_back(message); });
    }
    void TearDown() override { SetLogRawHook({}); }

    std::unique_ptr<Settings> Load(std::string_view file_text) {
        test::WriteFileBytes(dir_ / "Lidoria.ini", file_text);
        return Load();
    }
    std::unique_ptr<Settings> Load() {
        std::unique_ptr<Settings> settings;
        Settings::Construct(settings, dir_);
        return settings;
    }
    bool Logged(std::string_view text) const {
        for (const std::string& line : log_) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    test::ScratchDirectory scratch_{"settings"};
    // Members are built in declaration order, so dir_ has to follow scratch_, whose path it takes.
    const fs::path dir_ = scratch_.path();
    std::vector<std::string> log_;
    // Saves are written for real only outside scripted hosts.
    test::ScopedEnv no_script_{"TDM_SCRIPT"};
    test::ScopedEnv no_headless_{"TDM_HEADLESS"};
};

// The whole file a first save must produce, in order and with every default. It is compared after
// CrLf, so a change to a default, to the key order or to the six decimals of a volume has to be
// made here too. Tracks 0 to 5 carry attribute 0 and tracks 6 to 11 carry 1.
constexpr std::string_view kDefaultFile = R"([Lidoria Options]
Version=1
[Language]
Language=0
[Sound]
MusicVol=0.500000
EffectsVol=0.750000
3DProvider=DirectSound3D Software Emulation
PlayListMode=1
PlayListCount=12
PlayListTrack0=day1.mp3
PlayListDirectory0=packs/base/music/
PlayListAttribute0=0
PlayListTime0=232520
PlayListTrack1=day2.mp3
PlayListDirectory1=packs/base/music/
PlayListAttribute1=0
PlayListTime1=297504
PlayListTrack2=day3.mp3
PlayListDirectory2=packs/base/music/
PlayListAttribute2=0
PlayListTime2=249408
PlayListTrack3=day4.mp3
PlayListDirectory3=packs/base/music/
PlayListAttribute3=0
PlayListTime3=213486
PlayListTrack4=day5.mp3
PlayListDirectory4=packs/base/music/
PlayListAttribute4=0
PlayListTime4=272002
PlayListTrack5=day6.mp3
PlayListDirectory5=packs/base/music/
PlayListAttribute5=0
PlayListTime5=400581
PlayListTrack6=night1.mp3
PlayListDirectory6=packs/base/music/
PlayListAttribute6=1
PlayListTime6=572570
PlayListTrack7=night2.mp3
PlayListDirectory7=packs/base/music/
PlayListAttribute7=1
PlayListTime7=378720
PlayListTrack8=night3.mp3
PlayListDirectory8=packs/base/music/
PlayListAttribute8=1
PlayListTime8=214167
PlayListTrack9=night4.mp3
PlayListDirectory9=packs/base/music/
PlayListAttribute9=1
PlayListTime9=375394
PlayListTrack10=night5.mp3
PlayListDirectory10=packs/base/music/
PlayListAttribute10=1
PlayListTime10=344788
PlayListTrack11=night6.mp3
PlayListDirectory11=packs/base/music/
PlayListAttribute11=1
PlayListTime11=458024
[Dialog]
DialogCount=0
DialogScreen=800x600
[Video]
ResWidth=800
ResHeight=600
NudgeScroll=1
SeaEffects=1
LightEffects=1
Keyline=0
[Mouse]
SystemCursor=1
)";

TEST_F(SettingsTest, MissingFileGivesDefaultsAndTheFirstSaveWritesEveryKey) {
    const std::unique_ptr<Settings> settings = Load();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->Loaded);
    EXPECT_EQ(settings->Path, dir_ / "Lidoria.ini");
    EXPECT_EQ(settings->MusicVolume, 0.5f);
    EXPECT_EQ(settings->EffectsVolume, 0.75f);
    EXPECT_EQ(settings->PlayList.size(), 12u);
    EXPECT_EQ(settings->PlayList.front(), (PlayListEntry{"day1.mp3", "packs/base/music/", 0, 232520}));
    EXPECT_EQ(settings->PlayList.back(), (PlayListEntry{"night6.mp3", "packs/base/music/", 1, 458024}));

    ASSERT_TRUE(settings->Save());
    EXPECT_EQ(test::ReadFileBytes(dir_ / "Lidoria.ini"), CrLf(kDefaultFile));
    EXPECT_TRUE(Logged("Settings: save " + (dir_ / "Lidoria.ini").string() + " Language.Language=0"));

    // Whatever it wrote reads back as loaded.
    EXPECT_TRUE(Load()->Loaded);
}

// A save that would leave the file as it is writes and logs nothing; one
// changed option writes the file again.
TEST_F(SettingsTest, OnlyAChangedOptionIsSaved) {
    const std::unique_ptr<Settings> settings = Load();
    ASSERT_TRUE(settings->Save());
    const fs::path file = dir_ / "Lidoria.ini";
    const fs::file_time_type written = fs::last_write_time(file);
    // Moves the time stamp back an hour, since a rewrite within the clock's resolution could leave
    // an equal stamp and go unnoticed.
    fs::last_write_time(file, written - std::chrono::hours(1));
    log_.clear();
    ASSERT_TRUE(settings->Save());
    ASSERT_TRUE(Load()->Save());
    // front is evaluated only when the check fails, and then log_ is not empty.
    EXPECT_TRUE(log_.empty()) << log_.front();
    EXPECT_EQ(fs::last_write_time(file), written - std::chrono::hours(1));

    settings->MusicVolume = 0.25f;
    ASSERT_TRUE(settings->Save());
    EXPECT_TRUE(Logged("Settings: save " + file.string() + " Language.Language=0"));
    EXPECT_NE(fs::last_write_time(file), written - std::chrono::hours(1));
    EXPECT_EQ(Load()->MusicVolume, 0.25f);

    // Scripted hosts skip only a save that would change the file.
    test::ScopedEnv scripted("TDM_SCRIPT");
    scripted.Set("");
    log_.clear();
    // The file already holds 0.25, so there is nothing to skip and no message. Keyline then
    // differs from the file: Save still returns true, but the next load sees the old 0.
    ASSERT_TRUE(settings->Save());
    EXPECT_TRUE(log_.empty()) << log_.front();
    settings->Keyline = 1;
    ASSERT_TRUE(settings->Save());
    EXPECT_TRUE(Logged("Settings: skip persistent save in scripted host"));
    EXPECT_EQ(Load()->Keyline, 0);
}

TEST_F(SettingsTest, SaveKeepsForeignSectionsAndKeysByteForByte) {
    // Mixes LF and CR LF, an indented key, a semicolon inside a value, an empty value and a blank
    // line, all of which could change if the save reprinted lines it does not own.
    const std::string foreign_head = "; written by hand\n[Other]\r\n  weird = spaced ; kept\nEmpty=\n\n";
    const std::string foreign_tail = "[Tools]\r\nPath=C:\\x\r\n";
    const std::string original = foreign_head +
                                 CrLf("[Lidoria Options]\nVersion=1\n[Sound]\nMusicVol=0.25\nMine=yes\n"
                                      "[Video]\nResWidth=1024\n") +
                                 foreign_tail;
    std::unique_ptr<Settings> settings = Load(original);
    ASSERT_TRUE(settings->Loaded);
    EXPECT_EQ(settings->MusicVolume, 0.25f);
    EXPECT_EQ(settings->ResolutionWidth, 1024);

    settings->EffectsVolume = 0.125f;
    settings->StoredLanguage = 3;
    settings->Keyline = 1;
    ASSERT_TRUE(settings->Save());

    const std::string saved = test::ReadFileBytes(dir_ / "Lidoria.ini");
    EXPECT_EQ(saved.substr(0, foreign_head.size()), foreign_head);
    EXPECT_NE(saved.find(foreign_tail), std::string::npos);
    EXPECT_NE(saved.find("Mine=yes\r\n"), std::string::npos);
    EXPECT_NE(saved.find("MusicVol=0.250000\r\n"), std::string::npos) << "six decimals";

    const std::unique_ptr<Settings> again = Load();
    ASSERT_TRUE(again->Loaded);
    EXPECT_EQ(again->MusicVolume, 0.25f);
    EXPECT_EQ(again->EffectsVolume, 0.125f);
    EXPECT_EQ(again->StoredLanguage, 3);
    EXPECT_EQ(again->LanguageInUse, 3);
    EXPECT_EQ(again->Keyline, 1);
    EXPECT_EQ(again->ResolutionWidth, 1024);
    EXPECT_EQ(again->PlayList, settings->PlayList);

    // A second save of unchanged settings changes nothing.
    ASSERT_TRUE(again->Save());
    EXPECT_EQ(test::ReadFileBytes(dir_ / "Lidoria.ini"), saved);
}

TEST_F(SettingsTest, NothingIsReadWithoutTheVersionMarker) {
    // Every value here differs from its default, so reading even one of them would show;
    // PlayListCount=0, for instance, would leave an empty list in place of twelve tracks.
    const std::string body = "[Language]\nLanguage=4\n[Sound]\nMusicVol=0.1\nPlayListCount=0\n[Video]\nResWidth=640\n";
    // The marker is compared as text and not as a number, since 1.0 is refused, and it counts only
    // inside its own section.
    for (const std::string header : {"", "[Lidoria Options]\nVersion=2\n", "[Lidoria Options]\nVersion=1.0\n",
                                     "[Lidoria Options]\nVersion=default\n", "[Other]\nVersion=1\n"}) {
        const std::unique_ptr<Settings> settings = Load(CrLf(header + body));
        EXPECT_FALSE(settings->Loaded) << header;
        EXPECT_EQ(settings->StoredLanguage, 0) << header;
        EXPECT_EQ(settings->MusicVolume, 0.5f) << header;
        EXPECT_EQ(settings->PlayList.size(), 12u) << header;
        EXPECT_EQ(settings->ResolutionWidth, 800) << header;
    }
    const std::unique_ptr<Settings> settings = Load(CrLf("[lidoria options]\nVersion = \"1\" \n" + body));
    EXPECT_TRUE(settings->Loaded) << "names ignore case; values are trimmed and unquoted";
    EXPECT_EQ(settings->StoredLanguage, 4);
}

TEST_F(SettingsTest, ValuesReadAsTheCFunctionsGiveThem) {
    // Numbers are read up to the first character that does not fit: 5th gives 5 and 1e-1x gives
    // 0.1. A text with no number gives 0 and not the default, so loud ends as 0.0 where an absent
    // key would give 0.75. Switches are reduced to 0 or 1, so -3, 2 and 7 all end as 1.
    const std::unique_ptr<Settings> settings = Load(CrLf(
        "[Lidoria Options]\nVersion=1\n[Language]\nLanguage= 5th\n"
        "[Sound]\nMusicVol=1e-1x\nEffectsVol=loud\n3DProvider=default\nPlayListMode=7\n"
        "[Video]\nResWidth=  1280px\nResHeight=-20\nNudgeScroll=0\nSeaEffects=abc\nLightEffects=-3\nKeyline=2\n"
        "[Mouse]\nSystemCursor=0\n"));
    ASSERT_TRUE(settings->Loaded);
    EXPECT_EQ(settings->StoredLanguage, 5);
    EXPECT_EQ(settings->LanguageInUse, 5);
    EXPECT_FLOAT_EQ(settings->MusicVolume, 0.1f);
    EXPECT_EQ(settings->EffectsVolume, 0.0f);
    EXPECT_EQ(settings->Provider3D, "DirectSound3D Software Emulation") << "the text default counts as absent";
    EXPECT_EQ(settings->PlayListMode, 1);
    EXPECT_EQ(settings->ResolutionWidth, 1280);
    EXPECT_EQ(settings->ResolutionHeight, -20) << "no range limits";
    EXPECT_EQ(settings->NudgeScroll, 0);
    EXPECT_EQ(settings->SeaEffects, 0);
    EXPECT_EQ(settings->LightEffects, 1);
    EXPECT_EQ(settings->Keyline, 1);
    EXPECT_EQ(settings->SystemCursor, 0);
}

TEST_F(SettingsTest, StoredPlayListReplacesTheDefaultOnlyWhenCounted) {
    const std::string head = "[Lidoria Options]\nVersion=1\n[Sound]\n";
    struct Case {
        const char* name;
        std::string sound;
        std::vector<PlayListEntry> expected;  // empty with use_default: the twelve defaults
        bool use_default;
    };
    // The count decides: without it, or above 1000, the default list stays, and zero or less gives
    // an empty list. Within a counted list each missing field gets its own fallback, so an entry
    // with no keys at all still takes its place as default, default, 0, -1.
    const Case cases[] = {
        {"no count", "PlayListTrack0=x.mp3\n", {}, true},
        {"count 0", "PlayListCount=0\nPlayListTrack0=x.mp3\n", {}, false},
        {"negative count", "PlayListCount=-4\n", {}, false},
        {"only entry 1 stored", "PlayListCount=2\nPlayListTrack1=b.mp3\nPlayListDirectory1=music\\\n"
                                "PlayListAttribute1=1\nPlayListTime1=1234\n",
         {{"default", "default", 0, -1}, {"b.mp3", "music\\", 1, 1234}}, false},
        {"time stored as -1", "PlayListCount=1\nPlayListTrack0=a.mp3\nPlayListTime0=-1\n",
         {{"a.mp3", "default", 0, -1}}, false},
        {"count past 1000", "PlayListCount=1001\nPlayListTrack0=x.mp3\n", {}, true},
        {"huge count", "PlayListCount=2147483647\n", {}, true},
    };
    const std::vector<PlayListEntry> defaults = Settings().PlayList;
    for (const Case& c : cases) {
        log_.clear();
        const std::unique_ptr<Settings> settings = Load(CrLf(head + c.sound));
        EXPECT_EQ(settings->PlayList, c.use_default ? defaults : c.expected) << c.name;
        EXPECT_EQ(settings->PlayListInUse, 1) << c.name;
    }
    // log_ is cleared before each case, so the message looked for comes from the last one.
    EXPECT_TRUE(Logged("PlayListCount 2147483647")) << "a damaged count is reported";
}

TEST_F(SettingsTest, DialogPositionsAreFoundWithoutProbingEveryId) {
    const std::string head = "[Lidoria Options]\nVersion=1\n[Dialog]\n";
    // Ids run up to 65535, so 70000 is passed over, and 05 is not taken for 5: its 99 must not
    // replace the 10.
    const std::string entries =
        "DialogXPos900=30\nDialogYPos900=40\nDialogXPos5=10\n"   // id 5 has no y: 0
        "DialogXPos05=99\nDialogXPos70000=1\nDialogXPos7=default\n";  // never written forms, and an absent x
    struct Case {
        const char* count;
        std::vector<DialogPosition> expected;
    };
    // Id 900 stands before id 5 in the file, yet 5 comes first in the results: positions are
    // ordered by id, and the count then keeps the lowest ones. DialogCount=1 leaves only id 5, and
    // a count of 3 does not invent a third position.
    const Case cases[] = {
        {"DialogCount=2\n", {{10, 0, 5}, {30, 40, 900}}},
        {"DialogCount=3\n", {{10, 0, 5}, {30, 40, 900}}},
        {"DialogCount=1\n", {{10, 0, 5}}},
        {"DialogCount=0\n", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<Settings> settings = Load(CrLf(head + c.count + entries));
        EXPECT_EQ(settings->DialogPositions, c.expected) << c.count;
    }
}

TEST_F(SettingsTest, PositionsSavedForAnotherScreenMoveOnceToStayCentred) {
    // The file's screen is 1024x768 and the default resolution 800x600, so each position moves by
    // half the difference: (1024 - 800) / 2 = 112 and (768 - 600) / 2 = 84. Position 1 goes from
    // 500, 400 to 388, 316. Position 2 goes from 0, 1 to -112, -83, as the result is not clamped
    // to the screen.
    std::unique_ptr<Settings> settings = Load(CrLf(
        "[Lidoria Options]\nVersion=1\n[Dialog]\nDialogCount=2\nDialogXPos1=500\nDialogYPos1=400\n"
        "DialogXPos2=0\nDialogYPos2=1\nDialogScreen=1024x768\n"));
    std::int32_t x = 0;
    std::int32_t y = 0;
    ASSERT_TRUE(settings->GetDialogPosition(1, x, y));
    EXPECT_EQ(x, 388);
    EXPECT_EQ(y, 316);
    ASSERT_TRUE(settings->GetDialogPosition(2, x, y));
    EXPECT_EQ(x, -112);
    EXPECT_EQ(y, -83);
    ASSERT_TRUE(settings->GetDialogPosition(1, x, y));
    EXPECT_EQ(x, 388) << "the shift happens once per run";

    ASSERT_TRUE(settings->Save());
    // The moved positions are saved together with the new screen size. With the old size left in
    // the file, the next load would move them a second time.
    const std::string saved = test::ReadFileBytes(dir_ / "Lidoria.ini");
    EXPECT_NE(saved.find("DialogXPos1=388\r\nDialogYPos1=316\r\n"), std::string::npos);
    EXPECT_NE(saved.find("DialogScreen=800x600\r\n"), std::string::npos);

    // Screens that are not two positive sizes leave the positions where they are.
    for (const char* screen : {"0x768", "1024", "x768", "1024X768", "-5x-5", "default"}) {
        settings = Load(CrLf(std::string("[Lidoria Options]\nVersion=1\n[Dialog]\nDialogCount=1\n"
                                         "DialogXPos1=500\nDialogYPos1=400\nDialogScreen=") +
                             screen + "\n"));
        ASSERT_TRUE(settings->GetDialogPosition(1, x, y)) << screen;
        EXPECT_EQ(x, 500) << screen;
        EXPECT_EQ(y, 400) << screen;
    }
}

TEST_F(SettingsTest, SaveDropsItsOwnLeftoverEntries) {
    // Numbered keys past the new count belong to Settings and must go, or a later, higher count
    // would pick them up again. PlayListTrackNotes has no number and DialogXPos08 has a leading
    // zero, so neither is a form Save writes, and both stay.
    std::unique_ptr<Settings> settings = Load(CrLf(
        "[Lidoria Options]\nVersion=1\n[Sound]\nPlayListCount=3\nPlayListTrack0=a\nPlayListTrack1=b\n"
        "PlayListTrack2=c\nPlayListTime2=5\nPlayListTrackNotes=keep\n"
        "[Dialog]\nDialogCount=2\nDialogXPos3=1\nDialogYPos3=2\nDialogXPos8=3\nDialogYPos8=4\nDialogXPos08=keep\n"));
    ASSERT_EQ(settings->PlayList.size(), 3u);
    settings->PlayList.resize(1);
    settings->ClearDialogPositions();
    settings->SetDialogPosition(50, 60, 9);
    ASSERT_TRUE(settings->Save());

    const std::string saved = test::ReadFileBytes(dir_ / "Lidoria.ini");
    for (const char* gone : {"PlayListTrack1", "PlayListTrack2", "PlayListTime2", "DialogXPos3", "DialogYPos8"}) {
        EXPECT_EQ(saved.find(gone), std::string::npos) << gone;
    }
    EXPECT_NE(saved.find("PlayListTrackNotes=keep"), std::string::npos);
    EXPECT_NE(saved.find("DialogXPos08=keep"), std::string::npos);

    const std::unique_ptr<Settings> again = Load();
    EXPECT_EQ(again->PlayList, (std::vector<PlayListEntry>{{"a", "default", 0, -1}}));
    EXPECT_EQ(again->DialogPositions, (std::vector<DialogPosition>{{50, 60, 9}}));
}

// Every dialog id the file can hold and the longest play list: read and
// saved key by key over the whole text, such a file takes many times the
// test's time limit, so a return to that form shows as a timed-out test.
TEST_F(SettingsTest, AFileOfEveryDialogIdAndTheLongestPlayListIsReadAndSavedWhole) {
    constexpr std::int32_t kIds = 65536;
    constexpr std::int32_t kTracks = Settings::kMaxPlayListEntries;
    std::string text = "[Lidoria Options]\r\nVersion=1\r\n[Sound]\r\nPlayListCount=" + std::to_string(kTracks) + "\r\n";
    for (std::int32_t i = 0; i < kTracks; ++i) {
        const std::string n = std::to_string(i);
        text += "PlayListTrack" + n + "=t" + n + ".mp3\r\nPlayListDirectory" + n + "=music/\r\nPlayListAttribute" + n +
                "=" + std::to_string(i % 2) + "\r\nPlayListTime" + n + "=" + std::to_string(1000 + i) + "\r\n";
    }
    text += "[Dialog]\r\nDialogCount=" + std::to_string(kIds) + "\r\n";
    // Writes the ids from the highest down, so the check below that index equals id holds only if
    // loading sorts them.
    for (std::int32_t id = kIds - 1; id >= 0; --id) {
        const std::string n = std::to_string(id);
        text += "DialogXPos" + n + "=" + std::to_string(id % 700) + "\r\nDialogYPos" + n + "=" +
                std::to_string(id % 500) + "\r\n";
    }
    text += "DialogScreen=800x600\r\n";

    std::unique_ptr<Settings> settings = Load(text);
    ASSERT_EQ(settings->DialogPositions.size(), static_cast<std::size_t>(kIds));
    ASSERT_EQ(settings->PlayList.size(), static_cast<std::size_t>(kTracks));
    for (std::int32_t id = 0; id < kIds; id += 4099) {
        EXPECT_EQ(settings->DialogPositions[static_cast<std::size_t>(id)], (DialogPosition{id % 700, id % 500, id}));
    }
    EXPECT_EQ(settings->PlayList[999], (PlayListEntry{"t999.mp3", "music/", 1, 1999}));

    // A save with one position fewer and one track fewer drops their keys and keeps the rest.
    settings->DialogPositions.pop_back();
    settings->PlayList.pop_back();
    settings->SetDialogPosition(7, 8, 1);
    ASSERT_TRUE(settings->Save());
    const std::string saved = test::ReadFileBytes(dir_ / "Lidoria.ini");
    EXPECT_EQ(saved.find("DialogXPos65535="), std::string::npos);
    EXPECT_EQ(saved.find("PlayListTrack999="), std::string::npos);
    // The line break in front and the equals sign pin the whole key; DialogXPos1 alone would also
    // match DialogXPos10.
    EXPECT_NE(saved.find("\r\nDialogXPos1=7\r\nDialogYPos1=8\r\n"), std::string::npos);
    EXPECT_NE(saved.find("\r\nPlayListCount=999\r\n"), std::string::npos);

    const std::unique_ptr<Settings> again = Load();
    EXPECT_EQ(again->DialogPositions.size(), static_cast<std::size_t>(kIds - 1));
    EXPECT_EQ(again->PlayList, settings->PlayList);
    std::int32_t x = 0;
    std::int32_t y = 0;
    ASSERT_TRUE(again->GetDialogPosition(1, x, y));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    ASSERT_TRUE(again->GetDialogPosition(65534, x, y));
    // 65534 % 700 is 434. This is the highest id left, so the far end of the range survived the
    // save as well.
    EXPECT_EQ(x, 65534 % 700);
}

TEST_F(SettingsTest, DialogPositionOperations) {
    Settings settings;
    // Values that no call here sets, so a failed lookup can be seen to leave both untouched.
    std::int32_t x = -7;
    std::int32_t y = -8;
    EXPECT_FALSE(settings.GetDialogPosition(4, x, y));
    EXPECT_EQ(x, -7);
    EXPECT_EQ(y, -8);
    settings.SetDialogPosition(1, 2, 4);
    settings.SetDialogPosition(3, 4, 6);
    // Id 4 is already present: its position is overwritten in its old slot, ahead of 6, and no
    // second entry is added.
    settings.SetDialogPosition(5, 6, 4);
    EXPECT_EQ(settings.DialogPositions, (std::vector<DialogPosition>{{5, 6, 4}, {3, 4, 6}}));
    ASSERT_TRUE(settings.GetDialogPosition(6, x, y));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    settings.ClearDialogPositions();
    EXPECT_FALSE(settings.GetDialogPosition(6, x, y));

    settings.PlayList.clear();
    // Called twice, as a reset that appended would give 24 tracks and still look right after one
    // call on an empty list.
    settings.ResetPlaylist();
    settings.ResetPlaylist();
    EXPECT_EQ(settings.PlayList, Settings().PlayList);
}

TEST_F(SettingsTest, ScriptedHostsNeverWriteTheFile) {
    // Either variable alone is enough. Save reports success although it wrote nothing, so a
    // scripted run does not look like a failed save.
    for (const char* variable : {"TDM_SCRIPT", "TDM_HEADLESS"}) {
        test::ScopedEnv scripted(variable);
        scripted.Set("");
        log_.clear();
        const std::unique_ptr<Settings> settings = Load();
        EXPECT_TRUE(settings->Save()) << variable;
        EXPECT_FALSE(fs::exists(dir_ / "Lidoria.ini")) << variable;
        EXPECT_TRUE(Logged("Settings: skip persistent save in scripted host")) << variable;
    }
}

TEST_F(SettingsTest, ExistingFileIsFoundWhateverItsCase) {
    test::WriteFileBytes(dir_ / "LIDORIA.INI",
                         CrLf("[Lidoria Options]\nVersion=1\n[Language]\nLanguage=2\n"));
    std::unique_ptr<Settings> settings = Load();
    ASSERT_TRUE(settings->Loaded);
    EXPECT_EQ(settings->StoredLanguage, 2);
    // The save has to go back to the file under the name it was found by, or two files differing
    // in case would hold different languages.
    settings->StoredLanguage = 1;
    ASSERT_TRUE(settings->Save());
    EXPECT_FALSE(fs::exists(dir_ / "Lidoria.ini"));
    EXPECT_EQ(Load()->StoredLanguage, 1);
}

TEST_F(SettingsTest, FailedSaveIsLoggedAndReportedWithTheOldFileWhole) {
    // A game directory that does not exist: nothing can be written.
    std::unique_ptr<Settings> settings;
    Settings::Construct(settings, dir_ / "missing");
    EXPECT_FALSE(settings->Save());
    EXPECT_TRUE(Logged("Settings: cannot save "));

    // Something that cannot be read as a file is not replaced.
    log_.clear();
    // A directory takes the file's name. Loading falls back to no stored settings, but Save must
    // notice that something is there and refuse.
    fs::create_directory(dir_ / "Lidoria.ini");
    settings = Load();
    EXPECT_FALSE(settings->Loaded);
    EXPECT_FALSE(settings->Save());
    EXPECT_TRUE(Logged("Settings: cannot save "));
    EXPECT_TRUE(fs::is_directory(dir_ / "Lidoria.ini"));
}

TEST_F(SettingsTest, TruncatedOrCorruptFilesReadWithDefaults) {
    // The arrays hold NUL bytes, so the strings below are made with an explicit length; from a
    // plain pointer they would stop at the first NUL. The minus 1 leaves out the literal's closing
    // NUL.
    constexpr char kNulBytes[] = "[Lidoria Options]\nVersion=1\n\0\0[Sound]\nMusicVol=\0 0.3\n";
    constexpr char kBinary[] = "\xff\xfe\x00\x01[\x80]=\n=\n[";
    struct Case {
        const char* name;
        std::string text;
        bool loaded;
    };
    // Loaded depends on whether the marker was read whole, so a file damaged after it still counts
    // as loaded, and lost keys fall back to defaults. A lone CR ends a line just as LF does.
    const Case cases[] = {
        {"cut inside a key", "[Lidoria Options]\r\nVersion=1\r\n[Sound]\r\nPlayListCount=3\r\nPlayListTra", true},
        {"cut inside a header", "[Lidoria Options]\r\nVersion=1\r\n[Vid", true},
        {"cut before the marker", "[Lidoria Opt", false},
        {"nul bytes", std::string(kNulBytes, sizeof kNulBytes - 1), true},
        {"lone CRs", "[Lidoria Options]\rVersion=1\r[Video]\rResWidth=1024\r", true},
        {"binary", std::string(kBinary, sizeof kBinary - 1), false},
        {"huge value", "[Lidoria Options]\nVersion=1\n[Sound]\n3DProvider=" + std::string(5000, 'p') + "\n", true},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<Settings> settings = Load(c.text);
        EXPECT_EQ(settings->Loaded, c.loaded) << c.name;
        EXPECT_LE(settings->Provider3D.size(), 1023u) << c.name;
        EXPECT_EQ(settings->MusicVolume, 0.5f) << c.name;
        if (std::string_view(c.name) == "cut inside a key") {
            // The count of 3 survived but no track key did, so three entries made of fallbacks are
            // built, not the default list.
            EXPECT_EQ(settings->PlayList, (std::vector<PlayListEntry>(3, {"default", "default", 0, -1})));
        }
        if (std::string_view(c.name) == "lone CRs") {
            EXPECT_EQ(settings->ResolutionWidth, 1024);
        }
    }
}

}  // namespace
}  // namespace tdm::foundation
