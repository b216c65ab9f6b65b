// The music player on the fake panel of tests/audio/fakes/ and a recording
// music stream, over the game directory of tests/fixtures/music_tracks.py:
// the action codes, the rows, the selection and button states, the day/night
// switch, the folder scan and the settings file written when the panel
// closes; and one track played to its end on SDL's disk driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL3/SDL.h>

#include "audio/AudioCounters.h"
#include "audio/AudioTestSupport.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundSystem.h"
#include "audio/fakes/FakeMusicOutput.h"
#include "audio/fakes/FakeMusicPanel.h"
#include "foundation/Counter.h"
#include "foundation/Settings.h"
#include "support/TestSupport.h"
#include "world/WorldServices.h"

namespace tdm::audio {
namespace {

using test::FakeMusicOutput;
using test::FakeMusicPanelHost;
using test::FakeMusicState;
using test::FakeRowItem;

// Drives the music player by action codes, selections and per-frame updates, and checks what
// reaches its outputs. Those are the rows and buttons of a fake panel, the calls noted by a fake
// music stream, and the play list mirrored into the settings. A test builds the player through the
// fixture, puts a selection straight into the fake list box, acts, and reads the shared fakes
// back. Some work waits for the next Update, such as a folder refresh or the step to the next
// track. The last test swaps the fakes for a real sound system that writes to disk.
const std::filesystem::path kMusicGame = std::filesystem::path(TDM_MUSIC_FIXTURE_DIR) / "game";
// The buttons that AllEnabled checks; a name missing from this list is not looked at there.
const std::vector<std::string> kPanelButtonNames = {"MP3_MoveUp", "MP3_MoveDown", "MP3_Repeat", "MP3_Sun",
                                                    "MP3_Moon",   "MP3_Delete",   "MP3_Shuffle", "MP3_AmpPlay"};

// Holds the fakes and one player over a scratch settings file. The player is not built by the
// constructor, so a test can still change the settings or the host before calling Make or Opened.
class MusicPlayerTest : public ::testing::Test {
protected:
    MusicPlayerTest() {
        // Both variables are cleared before a player exists, so values from the shell that runs
        // the tests cannot reach it.
        script_.Unset();
        headless_.Unset();
        // Closing the panel writes to this path. The file starts with other sections and no play
        // list, so whatever list is read back later was written by the player.
        settings_.Path = scratch_.path() / "Lidoria.ini";
        tdm::test::WriteFileBytes(settings_.Path, "[Lidoria Options]\r\nVersion=1\r\n[Sound]\r\nMusicVolume=0.5\r\n");
    }
    // A player over the default play list, or over `entries`.
    MusicPlayer& Make(std::vector<foundation::PlayListEntry> entries = {}) {
        // An empty argument means the list the settings already hold, so an empty play list cannot
        // be asked for this way; the test that needs one clears the playlist afterwards.
        if (!entries.empty()) {
            settings_.PlayList = std::move(entries);
        }
        // The output moves into the player but shares state_ with the fixture, which is how tests
        // read its calls. Assignment builds the new player before the old one is destroyed, so a
        // test that makes a second one resets player_ first to empty the world's slot.
        player_ = std::make_unique<MusicPlayer>(settings_, &host_, kMusicGame, std::make_unique<FakeMusicOutput>(state_));
        return *player_;
    }
    MusicPlayer& Opened(std::vector<foundation::PlayListEntry> entries = {}) {
        MusicPlayer& player = Make(std::move(entries));
        player.SetPanelOpen(true);
        return player;
    }
    test::FakeListBox& Box() { return host_.listBox; }
    // Writes the selection without any click or event; the player finds it at its next action or
    // update.
    void Select(std::vector<std::int32_t> rows) { Box().selection = {rows.begin(), rows.end()}; }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const PlaylistTrack& track : player_->GetPlaylist().Tracks()) {
            names.push_back(track.fileName);
        }
        return names;
    }
    bool AllEnabled(bool enabled) {
        for (const std::string& name : kPanelButtonNames) {
            // A button that was never switched counts as a failure for either state. The contains
            // check also keeps operator[] from inserting an entry that reads as disabled.
            if (!host_.enabled.contains(name) || host_.enabled[name] != enabled) {
                return false;
            }
        }
        return true;
    }

    tdm::test::ScratchDirectory scratch_{"music-player"};
    tdm::test::ScopedEnv script_{"TDM_SCRIPT"};
    tdm::test::ScopedEnv headless_{"TDM_HEADLESS"};
    foundation::Settings settings_;
    FakeMusicPanelHost host_;
    std::shared_ptr<FakeMusicState> state_ = std::make_shared<FakeMusicState>();
    // Declared last and therefore destroyed first, while the settings and the host it was given
    // are still alive.
    std::unique_ptr<MusicPlayer> player_;
};

// The folder is fixed to the base music pack; a track from elsewhere is written out as a full
// entry, like Song.MP3 below.
foundation::PlayListEntry Entry(std::string name, std::int32_t set, std::int32_t length) {
    return {std::move(name), "packs/base/music/", set, length};
}

TEST_F(MusicPlayerTest, ConstructionLoadsTheSettingsListAndARefreshAddsTheFolderOnce) {
    MusicPlayer& player = Make();
    Playlist& playlist = player.GetPlaylist();
    ASSERT_EQ(playlist.Count(), 12);
    EXPECT_EQ(playlist.Filter(), kAllSets);
    EXPECT_EQ(playlist.EndMode(), 1);
    // Constructing the player is enough to put it in the world's music slot.
    EXPECT_EQ(playlist.TrackLength(0), 232520);
    EXPECT_EQ(playlist.TrackSet(6), kNightSet);
    EXPECT_EQ(world::GetWorldMusic() != nullptr, true);

    // The action only marks the refresh as pending. The scan and the closing of the MP3Refreshing
    // box come with the next Update.
    player.DoAction(kMusicRefresh);
    EXPECT_TRUE(player.RefreshPending());
    EXPECT_EQ(playlist.Count(), 12);  // the next update does it
    player.Update();
    ASSERT_EQ(playlist.Count(), 13);
    const PlaylistTrack& song = playlist.Tracks()[12];
    // The upper-case extension is accepted by the scan and kept as it is in the name.
    EXPECT_EQ(song.fileName, "Song.MP3");
    EXPECT_EQ(song.folder, "music\\");
    EXPECT_EQ(song.set, kDaySet);
    // An MP3 runs in whole frames and carries encoder padding, so the measured length is only near
    // one second.
    EXPECT_NEAR(song.lengthMs, 1000, 80);
    EXPECT_EQ(host_.closed, (std::vector<std::string>{"MP3Refreshing"}));
    // The mirror in the settings follows the scan at once, without the panel being closed.
    ASSERT_EQ(settings_.PlayList.size(), 13u);
    EXPECT_EQ(settings_.PlayList[12], (foundation::PlayListEntry{"Song.MP3", "music\\", 0, song.lengthMs}));

    player.DoAction(kMusicRefresh);  // a second scan finds Song.MP3 in the list
    player.Update();
    EXPECT_EQ(playlist.Count(), 13);
    // The box is closed again even though the second scan added nothing.
    EXPECT_EQ(host_.closed.size(), 2u);

    // A new player starts from the mirrored list; the scanned track keeps its length.
    player_.reset();
    EXPECT_EQ(world::GetWorldMusic(), nullptr);
    EXPECT_EQ(Make().GetPlaylist().Count(), 13);
}

TEST_F(MusicPlayerTest, RowsShowTextsIconsTimesAndTheRepeatColours) {
    // Four rows cover the cases: a day track with a time, a night track without one, a track from
    // the music folder, and a longer day track.
    MusicPlayer& player = Opened({Entry("day1.mp3", 0, 65432), Entry("night1.mp3", 1, 0),
                                  {"Song.MP3", "music\\", 0, 1000}, Entry("day2.mp3", 0, 232520)});
    EXPECT_TRUE(Box().multiple);
    // A row holds its items in drawing order: the text, then the set icon, then the time when
    // there is one. Only the first item starts a new row.
    std::vector<FakeRowItem> row = Box().Row(0);
    ASSERT_EQ(row.size(), 3u);
    EXPECT_EQ(row[0].value, "day1.mp3");
    EXPECT_EQ(row[0].x, 0);
    EXPECT_EQ(row[0].width, 240);
    EXPECT_EQ(row[0].height, 15);
    EXPECT_EQ(row[0].style, 2);
    EXPECT_TRUE(row[0].current);
    EXPECT_TRUE(row[0].newRow);
    EXPECT_EQ(row[0].colour, 0u);
    EXPECT_FALSE(row[1].text);
    EXPECT_EQ(row[1].x, 255);
    EXPECT_EQ(row[1].value, "UI3_mp3_icon_sun");
    // 65432 ms is 65 whole seconds, or 1:05; the remaining 432 ms are dropped, not rounded.
    EXPECT_EQ(row[2].value, "1:05");
    EXPECT_EQ(row[2].x, 285);
    EXPECT_EQ(row[2].width, 35);
    EXPECT_FALSE(row[2].newRow);
    row = Box().Row(1);  // no time for a length of 0
    ASSERT_EQ(row.size(), 2u);
    EXPECT_FALSE(row[0].current);
    EXPECT_EQ(row[1].value, "UI3_mp3_icon_moon");
    // This track is listed by artist and title instead of its file name.
    EXPECT_EQ(Box().Row(2)[0].value, "Tide Band - Beach Song");
    EXPECT_EQ(Box().Row(3)[2].value, "3:52");
    EXPECT_EQ(Box().selection, (std::set<std::int32_t>{0}));

    // A repeat mark dims every other row and every time column, and plays the marked track.
    Select({2});
    player.DoAction(kMusicRepeat);
    EXPECT_TRUE(player.GetPlaylist().IsRepeat(2));
    EXPECT_EQ(player.GetPlaylist().Current(), 2);
    // The stored folder is "music\", but the path that is played uses a forward slash.
    EXPECT_EQ(state_->calls.back(), "play " + (kMusicGame / "music").string() + "/Song.MP3");
    row = Box().Row(2);
    // The repeat icon goes in as item 1 at x 240, which moves the time from item 2 to item 3.
    ASSERT_EQ(row.size(), 4u);
    EXPECT_EQ(row[0].colour, 0u);
    EXPECT_EQ(row[1].value, "UI3_mp3_icon_repeat");
    EXPECT_EQ(row[1].x, 240);
    EXPECT_EQ(row[3].colour, 0x808080u);
    EXPECT_EQ(Box().Row(0)[0].colour, 0x808080u);
    EXPECT_EQ(Box().Row(3)[0].colour, 0x808080u);
    // Toggled again: the mark goes, nothing more is played.
    const std::size_t calls = state_->calls.size();
    player.DoAction(kMusicRepeat);
    EXPECT_FALSE(player.GetPlaylist().IsRepeat(2));
    EXPECT_EQ(state_->calls.size(), calls);
    EXPECT_EQ(Box().Row(0)[0].colour, 0u);

    // All-tracks mode shows no set icons.
    player.DoAction(kMusicSetsOff);
    // With the set icon gone only the text and the time remain.
    EXPECT_EQ(Box().Row(0).size(), 2u);
    EXPECT_EQ(FormatTrackTime(0), "");
    EXPECT_EQ(FormatTrackTime(65432), "1:05");
    EXPECT_EQ(FormatTrackTime(600000), "10:00");
}

TEST_F(MusicPlayerTest, SelectionsSwitchTheRowButtonsAndAnEmptyListDisablesThePanel) {
    MusicPlayer& player = Opened();
    Select({1, 2});
    host_.buttonCalls.clear();
    player.Update();
    // The three buttons go off when the selection grows from the single row 0 to two rows.
    EXPECT_EQ(host_.buttonCalls,
              (std::vector<std::string>{"disable MP3_MoveUp", "disable MP3_MoveDown", "disable MP3_Repeat"}));
    host_.buttonCalls.clear();
    Select({1, 2, 3});
    player.Update();
    // Going from two selected rows to three is no change between single and multiple, so no button
    // call is repeated.
    EXPECT_TRUE(host_.buttonCalls.empty());
    Select({3});
    player.Update();
    EXPECT_EQ(host_.buttonCalls,
              (std::vector<std::string>{"enable MP3_MoveUp", "enable MP3_MoveDown", "enable MP3_Repeat"}));

    player.GetPlaylist().Clear();
    for (int frame = 0; frame < 2; ++frame) {
        // Forgetting the states before each update shows that an empty list disables the buttons
        // on both frames and not just on the first.
        host_.enabled.clear();
        player.Update();
        EXPECT_TRUE(AllEnabled(false)) << frame;
    }
    // The default list refills the panel within the action itself; no Update is needed before the
    // buttons and the selection are back.
    player.DoAction(kMusicDefault);
    EXPECT_EQ(player.GetPlaylist().Count(), 12);
    EXPECT_TRUE(AllEnabled(true));
    EXPECT_EQ(Box().selection, (std::set<std::int32_t>{0}));
}

TEST_F(MusicPlayerTest, RemovalComparesTheRunningIndexWithEachRow) {
    MusicPlayer& player = Opened();
    // The rows are taken in rising order by their old numbers. Row 1 is below 5, so the index
    // drops to 4; row 2 is below 4, so it drops to 3; row 3 is not below 3, so it stays at 3.
    player.GetPlaylist().SetCurrent(5);
    Select({1, 2, 3});
    player.DoAction(kMusicDelete);
    EXPECT_EQ(player.GetPlaylist().Count(), 9);
    EXPECT_EQ(player.GetPlaylist().Current(), 3);
    EXPECT_EQ(Box().selection, (std::set<std::int32_t>{1}));
    // Nothing was playing, so the removal starts nothing.
    EXPECT_TRUE(state_->calls.empty());
    EXPECT_EQ(settings_.PlayList.size(), 9u);
    // The playing current track removed: the last removed row plays.
    ASSERT_TRUE(player.GetPlaylist().Play(false));
    // Row 3 now holds night1.mp3, row 6 of the first list. Once it is removed, night2.mp3 moves
    // into row 3 and is the one that plays.
    Select({3});
    player.DoAction(kMusicDelete);
    EXPECT_EQ(player.GetPlaylist().Current(), 3);
    EXPECT_EQ(Names()[3], "night2.mp3");
    EXPECT_EQ(state_->calls.back(), "play " + (kMusicGame / "packs/base/music").string() + "/night2.mp3");
    EXPECT_EQ(Box().selection, (std::set<std::int32_t>{3}));
    // Nothing selected: nothing removed.
    Box().selection.clear();
    player.DoAction(kMusicDelete);
    EXPECT_EQ(player.GetPlaylist().Count(), 8);
}

TEST_F(MusicPlayerTest, NightAndDayResumeEachSetWhereItWasLeft) {
    MusicPlayer& player = Opened();
    Playlist& playlist = player.GetPlaylist();
    // Opening the panel narrowed the filter to the day set; a player that was just built still has
    // all sets.
    EXPECT_EQ(playlist.Filter(), kDaySet);
    playlist.SetCurrent(2);
    ASSERT_TRUE(playlist.Play(false));
    player.SetNight(true);
    EXPECT_TRUE(player.Night());
    EXPECT_EQ(playlist.Filter(), kNightSet);
    // The first night starts at row 6, the first night track, and the day's row 2 is kept as the
    // other set's index.
    EXPECT_EQ(playlist.Current(), 6);
    EXPECT_EQ(player.OtherSetIndex(), 2);
    EXPECT_EQ(state_->calls.back(), "play " + (kMusicGame / "packs/base/music").string() + "/night1.mp3");
    player.SetNight(false);
    // Day goes on with the track after the one it was left at, 2 + 1 = 3, instead of starting row
    // 2 again.
    EXPECT_EQ(playlist.Current(), 3);
    EXPECT_EQ(player.OtherSetIndex(), 6);
    EXPECT_EQ(state_->calls.back(), "play " + (kMusicGame / "packs/base/music").string() + "/day4.mp3");
    // The world's slot is the player.
    world::GetWorldMusic()->SetNight(true);
    // The night set was left at 6 and moves on in the same way, to 7.
    EXPECT_EQ(playlist.Current(), 7);
    EXPECT_TRUE(world::GetWorldMusic()->Night());
}

TEST_F(MusicPlayerTest, AllTracksModeOnlyRecordsTheNight) {
    MusicPlayer& player = Make();
    player.DoAction(kMusicSetsOff);
    EXPECT_EQ(player.AllTracks(), 1);
    // The two values run opposite ways: AllTracks is 1 while the saved mode is 0.
    EXPECT_EQ(settings_.PlayListMode, 0);
    ASSERT_TRUE(player.GetPlaylist().Play(false));
    state_->calls.clear();
    // In all-tracks mode this neither filters nor plays. The recorded night takes effect only when
    // the sets are switched on again, which then picks the night filter.
    player.SetNight(true);
    EXPECT_TRUE(player.Night());
    EXPECT_EQ(player.GetPlaylist().Filter(), kAllSets);
    EXPECT_TRUE(state_->calls.empty());
    player.DoAction(kMusicSetsOn);
    EXPECT_EQ(player.GetPlaylist().Filter(), kNightSet);
    EXPECT_EQ(settings_.PlayListMode, 1);
    EXPECT_EQ(host_.enabled["MP3_Sun"], true);
}

TEST_F(MusicPlayerTest, EveryActionCodeDoesItsOwnThing) {
    MusicPlayer& player = Opened();
    Playlist& playlist = player.GetPlaylist();
    const std::string dir = (kMusicGame / "packs/base/music").string() + "/";
    foundation::Counter* actions = foundation::FindCounter(kCounterMusicPlayerActions);
    ASSERT_NE(actions, nullptr);

    // -1 and 16 do nothing but are counted.
    for (const std::int32_t code : {-1, 16}) {
        // Read anew for each code, since the first code has already raised the counter.
        const std::uint64_t before = actions->calls.load();
        player.DoAction(code);
        EXPECT_EQ(actions->calls.load(), before + 1) << code;
    }
    EXPECT_TRUE(state_->calls.empty());
    EXPECT_EQ(playlist.Count(), 12);

    Select({0, 1});
    // Rebuilding the rows must not lose the reader's place, so the list is expected to scroll back
    // to the row that was first visible.
    Box().firstVisible = 4;
    player.DoAction(kMusicMoonSet);  // 1
    EXPECT_EQ(playlist.TrackSet(0), kNightSet);
    EXPECT_EQ(playlist.TrackSet(1), kNightSet);
    EXPECT_EQ(Box().scrolls.back(), "to 4");
    player.DoAction(kMusicSunSet);  // 0
    EXPECT_EQ(playlist.TrackSet(1), kDaySet);

    Select({3});
    player.DoAction(kMusicMoveUp);  // 5
    EXPECT_EQ(Names()[2], "day4.mp3");
    // The selection travels with the moved track, so the move down that follows acts on the same
    // one and undoes the step.
    EXPECT_EQ(Box().selection, (std::set<std::int32_t>{2}));
    player.DoAction(kMusicMoveDown);  // 6
    EXPECT_EQ(Names()[3], "day4.mp3");
    Box().selection.clear();
    player.DoAction(kMusicMoveUp);  // row 0 without a selection: nothing moves
    EXPECT_EQ(Names()[0], "day1.mp3");

    Select({4});
    // With the panel open this code plays the selected row, not the current one.
    player.DoAction(kMusicPlay);  // 7, panel open
    EXPECT_EQ(playlist.Current(), 4);
    EXPECT_EQ(state_->calls.back(), "play " + dir + "day5.mp3");
    player.DoAction(kMusicNext);  // 10
    EXPECT_EQ(state_->calls.back(), "play " + dir + "day6.mp3");
    player.DoAction(kMusicPrevious);  // 11
    EXPECT_EQ(state_->calls.back(), "play " + dir + "day5.mp3");
    player.DoAction(kMusicPause);  // 13
    EXPECT_EQ(state_->calls.back(), "pause");
    // The same code again resumes, as the stream is now paused.
    player.DoAction(kMusicPause);
    EXPECT_EQ(state_->calls.back(), "resume");
    player.DoAction(kMusicStop);  // 12
    EXPECT_EQ(state_->calls.back(), "stop");
    EXPECT_FALSE(playlist.Playing());

    // Only the selected rows trade places: with rows 2, 5 and 7 picked, row 4 between them has to
    // keep its track.
    Select({2, 5, 7});
    foundation::SetGameRandGenerator([] { return 1; });
    player.DoAction(kMusicShuffle);  // 3: i=1 1%2=1, i=2 1%3=1 swaps rows 7 and 5
    // The generator is global, so it is put back before the later actions and tests could draw the
    // constant 1.
    foundation::SetGameRandGenerator(nullptr);
    EXPECT_EQ(Names()[5], "night2.mp3");
    EXPECT_EQ(Names()[7], "day6.mp3");
    EXPECT_EQ(Names()[4], "day5.mp3");

    player.DoAction(kMusicSetsOff);  // 9
    EXPECT_EQ(playlist.Filter(), kAllSets);
    EXPECT_FALSE(host_.enabled["MP3_Moon"]);
    player.DoAction(kMusicSetsOn);  // 8
    EXPECT_EQ(playlist.Filter(), kDaySet);

    Select({0});
    player.DoAction(kMusicRepeat);  // 2
    EXPECT_TRUE(playlist.IsRepeat(0));
    player.DoAction(kMusicDelete);  // 4
    EXPECT_EQ(playlist.Count(), 11);
    // No Update follows, so the scan never runs and the default list below has 12 tracks, not 13.
    player.DoAction(kMusicRefresh);  // 14
    EXPECT_TRUE(player.RefreshPending());
    player.DoAction(kMusicDefault);  // 15
    EXPECT_EQ(Names().front(), "day1.mp3");
    EXPECT_EQ(playlist.Count(), 12);

    // Code 7 with the panel closed resumes a paused track, else plays the current one.
    player.SetPanelOpen(false);
    // Set directly on the fake stream. The first play action resumes it and so ends the pause,
    // which is why the second one plays the current track from its start.
    state_->paused = true;
    player.DoAction(kMusicPlay);
    EXPECT_EQ(state_->calls.back(), "resume");
    player.DoAction(kMusicPlay);
    EXPECT_EQ(state_->calls.back(), "play " + dir + "day1.mp3");
}

TEST_F(MusicPlayerTest, ADoubleClickPlaysTheRowAndTheTrackEndRefreshesTheRows) {
    MusicPlayer& player = Opened();
    Select({3});
    // The flag stands for the double click, and the selection says which row it hit. Update clears
    // the flag, or the row would start again on every frame.
    Box().doubleClick = true;
    player.Update();
    EXPECT_EQ(player.GetPlaylist().Current(), 3);
    EXPECT_FALSE(Box().doubleClick);
    // Only the stream stops here while the playlist still counts as playing. Update takes that
    // difference as the end of the track and moves on from row 3 to row 4.
    state_->playing = false;  // the track ended
    player.Update();
    EXPECT_EQ(player.GetPlaylist().Current(), 4);
    EXPECT_TRUE(Box().Row(4)[0].current);
}

TEST_F(MusicPlayerTest, EachOperationBumpsItsOwnCounter) {
    MusicPlayer& player = Opened();
    Playlist& playlist = player.GetPlaylist();
    struct Case {
        const char* label;
        std::function<void()> call;
    };
    // The cases run in order on one player, so each starts from the state the earlier ones left.
    // The lambdas hold references to player and playlist, which live to the end of the test.
    const std::vector<Case> cases = {
        {kCounterMusicPlayerActions, [&] { player.DoAction(kMusicStop); }},
        {kCounterMusicPlayerActions, [&] { player.Update(); }},
        {kCounterMusicPlayerActions, [&] { player.EnableButtons(); }},
        {kCounterMusicPlayerActions, [&] { playlist.Start(); }},
        {kCounterMusicPlayer, [&] { player.SetNight(false); }},
        {kCounterMusicPanelRebuild, [&] { MusicPanel::Rebuild(player, false); }},
        {kCounterPlaylistState, [&] { (void)playlist.Count(); }},
        {kCounterPlaylistState, [&] { playlist.SetRepeat(1, false); }},
        {kCounterPlaylistPlayback, [&] { playlist.Next(); }},
        {kCounterPlaylistPlayback, [&] { (void)playlist.IsPlaying(); }},
        {kCounterPlaylistId3, [&] { (void)playlist.AddTrack("music\\", "Song.MP3", 0, 5); }},
        {kCounterPlaylistScan, [&] { player.ScanMusicFolder(false); }},
        {kCounterPlaylistSync, [&] { player.SyncPlaylist(); }},
    };
    for (const Case& c : cases) {
        foundation::Counter* counter = foundation::FindCounter(c.label);
        ASSERT_NE(counter, nullptr) << c.label;
        const std::uint64_t before = counter->calls.load();
        c.call();
        // More than before, not exactly one more, because an operation may pass through others
        // that bump the same counter.
        EXPECT_GT(counter->calls.load(), before) << c.label;
    }
}

TEST_F(MusicPlayerTest, WithoutTheListBoxThePanelOpensAndLeavesTheButtons) {
    // Has to be set before Opened, since opening the panel is what looks for the list box.
    host_.hasListBox = false;
    MusicPlayer& player = Opened();
    EXPECT_TRUE(player.PanelOpen());
    EXPECT_TRUE(host_.buttonCalls.empty());
    // Without the box, opening leaves the filter at all sets, where a normal opening narrows it to
    // the day set.
    EXPECT_EQ(player.GetPlaylist().Filter(), kAllSets);
    // Stops before 14: a refresh would let the Update below add Song.MP3 and spoil the count of
    // 12.
    for (std::int32_t code = 0; code <= 13; ++code) {
        player.DoAction(code);
    }
    player.Update();
    EXPECT_EQ(player.GetPlaylist().Count(), 12);  // code 4 removed nothing
    const std::vector<PlaylistTrack>& tracks = player.GetPlaylist().Tracks();
    EXPECT_EQ(std::count_if(tracks.begin(), tracks.end(), [](const PlaylistTrack& t) { return t.repeat; }),
              1);  // code 2 marked row 0 (which code 3 then shuffled)
    // One lookup in all: the failed search is not repeated by the actions or the update.
    EXPECT_EQ(host_.lookups, (std::vector<std::string>{"PlayList"}));
}

TEST_F(MusicPlayerTest, ClosingThePanelWritesThePlayListThatPythonReadsBack) {
    MusicPlayer& player = Opened();
    // Rows 1 and 4 change their set, row 7 goes and the mode becomes 0, so the file has to differ
    // from the default list in each of these ways.
    Select({1, 4});
    player.DoAction(kMusicMoonSet);
    Select({7});
    player.DoAction(kMusicDelete);
    player.DoAction(kMusicSetsOff);
    player.SetPanelOpen(false);
    EXPECT_FALSE(player.PanelOpen());
    const std::filesystem::path out = scratch_.path() / "list.txt";
    // A separate reader parses the file, so a mistake shared by the player's own writing and
    // reading would still show.
    ASSERT_EQ(tdm::test::RunProgram({TDM_PYTHON, TDM_READ_PLAY_LIST_SCRIPT, settings_.Path.string(), out.string()}), 0);
    std::string expected = "mode 0\n";
    for (const PlaylistTrack& track : player.GetPlaylist().Tracks()) {
        expected += track.fileName + "|" + track.folder + "|" + std::to_string(track.set) + "|" +
                    std::to_string(track.lengthMs) + "\n";
    }
    EXPECT_EQ(tdm::test::ReadFileBytes(out), expected);
    // The expected text above is built from the player's own tracks. This fixed line, with set 1
    // for day2.mp3, shows that the change itself reached the file.
    EXPECT_NE(expected.find("day2.mp3|packs/base/music/|1|297504\n"), std::string::npos);
    EXPECT_EQ(player.GetPlaylist().Count(), 11);
}

TEST_F(MusicPlayerTest, AFailedSettingsWriteOnClosingIsLoggedAndKeepsTheList) {
    MusicPlayer& player = Opened();
    Select({0});
    player.DoAction(kMusicDelete);
    // The directory "gone" is never created, so the write has nowhere to go. The path is changed
    // after the removal and before the panel closes, which is when the file is written.
    settings_.Path = scratch_.path() / "gone" / "Lidoria.ini";
    test::LogCapture log;
    player.SetPanelOpen(false);
    EXPECT_FALSE(player.PanelOpen());
    EXPECT_EQ(log.Count("MusicPlayer: the play list was not saved to " + settings_.Path.string()), 1);
    EXPECT_FALSE(std::filesystem::exists(settings_.Path));
    // 12 default tracks less the one deleted.
    EXPECT_EQ(settings_.PlayList.size(), 11u);  // the mirror stays for the next write
}

// The owner's teardown: the playlist and its tracks go first, the music
// keeps playing, and the player then ignores every call until it is gone.
TEST_F(MusicPlayerTest, DestroyingThePlaylistDeletesItAndLeavesTheMusicAlone) {
    MusicPlayer& player = Opened();
    player.GetPlaylist().Start();
    ASSERT_TRUE(state_->playing);
    // Taken after Start, so any stop or play sent during or after the teardown would raise the
    // count.
    const std::size_t calls = state_->calls.size();
    const std::vector<foundation::PlayListEntry> mirrored = settings_.PlayList;
    player.DestroyPlaylist();
    EXPECT_FALSE(player.HasPlaylist());
    // Runs through the codes 0 to 15 and the unused one on either side.
    for (std::int32_t code = -1; code <= 16; ++code) {
        player.DoAction(code);
    }
    player.Update();
    player.SetNight(true);
    player.RemoveSelectedTracks();
    player.ShuffleSelected();
    player.ToggleSelectedTrack();
    player.ScanMusicFolder(true);
    player.SyncPlaylist();
    player.SetPanelOpen(false);
    // The night is still recorded, although there is no playlist left to switch.
    EXPECT_TRUE(player.Night());
    EXPECT_EQ(state_->calls.size(), calls);  // no stop, no play
    EXPECT_TRUE(state_->playing);
    // The syncs and the closing panel must not replace the saved list with an empty one.
    EXPECT_EQ(settings_.PlayList, mirrored);
    player_.reset();
    // The slot is emptied by the end of the player, not by the end of its playlist.
    EXPECT_EQ(world::GetWorldMusic(), nullptr);
}

TEST(MusicPlayerDiskTest, TheShortTrackPlaysToItsEndAndTheUpdateStartsTheNext) {
    tdm::test::ScratchDirectory scratch("music-disk");
    test::ScopedSdlEnv file("SDL_AUDIO_DISK_OUTPUT_FILE");
    test::ScopedSdlEnv timescale("SDL_AUDIO_DISK_TIMESCALE");
    // Both variables must be set before the audio environment opens the disk driver, which reads
    // them at that point.
    file.Set((scratch.path() / "out.raw").string());
    timescale.Set("1");
    test::AudioEnvironment environment("disk");
    SoundSystem sound;
    sound.Construct(true);
    ASSERT_TRUE(sound.Enabled());
    sound.SetMusicVolume(1.0f);
    foundation::Settings settings;
    // A length of -1 marks a track not yet measured; the player fills it in while it is built, as
    // the check near 200 ms shows.
    settings.PlayList = {Entry("day1.mp3", 0, -1), Entry("day2.mp3", 0, -1)};
    {
        // No panel host and no output are passed, so the player uses its own output, which plays
        // through the sound system built above.
        MusicPlayer player(settings, nullptr, kMusicGame);
        Playlist& playlist = player.GetPlaylist();
        ASSERT_EQ(playlist.Count(), 2);
        EXPECT_NEAR(playlist.TrackLength(0), 200, 80);
        playlist.Start();
        ASSERT_TRUE(playlist.Playing());
        ASSERT_TRUE(playlist.IsPlaying());
        bool ended = false;
        // Waits at most 300 * 10 ms = 3 seconds for a track of about 200 ms, so a stream that
        // never ends fails the test instead of hanging it.
        for (int i = 0; i < 300 && !ended; ++i) {
            SDL_Delay(10);
            ended = !sound.IsMusicPlaying();
        }
        ASSERT_TRUE(ended);
        // The end of the stream alone changes nothing in the playlist; the step to the next track
        // is made by Update.
        EXPECT_EQ(playlist.Current(), 0);
        player.Update();
        EXPECT_EQ(playlist.Current(), 1);
        EXPECT_TRUE(playlist.Playing());
        EXPECT_TRUE(sound.IsMusicPlaying());
    }
    // The inner block has already destroyed the player, so no track is being driven when the sound
    // system shuts down.
    sound.Shutdown();
}

}  // namespace
}  // namespace tdm::audio
