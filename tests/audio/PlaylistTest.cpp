// The playlist on a recording music stream: stepping, starting and track
// ends against a python3 transcription over the listed cases and 200 random
// lists, the edits, and the tracks it takes or refuses from the files of
// tests/fixtures/music_tracks.py and mp3_frames.py.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "audio/AudioTestSupport.h"
#include "audio/Mp3Decoder.h"
#include "audio/Mp3Scan.h"
#include "audio/Playlist.h"
#include "audio/fakes/FakeMusicOutput.h"
#include "foundation/GameRandom.h"
#include "foundation/LaunchOptions.h"
#include "foundation/Log.h"
#include "support/TestSupport.h"

namespace tdm::audio {
namespace {

using test::FakeMusicOutput;
using test::FakeMusicState;

const std::filesystem::path kGame = std::filesystem::path(TDM_MUSIC_FIXTURE_DIR) / "game";

// A playlist over empty files t0.mp3 .. t<n-1>.mp3 of a scratch folder, taken
// with their lengths (so without a scan).
class TrackFolder {
public:
    TrackFolder() : scratch_("playlist") {}
    std::string Folder() const { return scratch_.path().string() + "/"; }
    std::string Name(int k) const { return "t" + std::to_string(k) + ".mp3"; }
    std::string Path(int k) const { return Folder() + Name(k); }
    void Fill(Playlist& playlist, const std::vector<std::int32_t>& sets) const {
        for (std::size_t k = 0; k < sets.size(); ++k) {
            tdm::test::WriteFileBytes(Path(static_cast<int>(k)), "");
            ASSERT_TRUE(playlist.AddTrack(Folder(), Name(static_cast<int>(k)), sets[k], 1000));
        }
    }

private:
    tdm::test::ScratchDirectory scratch_;
};

// The transcription's answer for one case line, from the playlist.
std::string RunCase(const std::string& line, const TrackFolder& folder) {
    std::istringstream in(line);
    std::string tracks, filter, current, playing, ops;
    in >> tracks >> filter >> current >> playing >> ops;
    auto state = std::make_shared<FakeMusicState>();
    Playlist playlist(".", std::make_unique<FakeMusicOutput>(state));
    std::vector<std::int32_t> sets;
    std::vector<int> repeats;
    std::stringstream list(tracks);
    for (std::string spec; std::getline(list, spec, ',');) {
        const int k = static_cast<int>(sets.size());
        sets.push_back(spec[0] - '0');
        if (spec.find('r') != std::string::npos) {
            repeats.push_back(k);
        }
        if (spec.find('f') != std::string::npos) {
            state->failing.insert(folder.Path(k));
        }
    }
    folder.Fill(playlist, sets);
    for (const int k : repeats) {
        playlist.SetRepeat(k, true);
    }
    playlist.SetFilter(std::stoi(filter));
    playlist.SetCurrent(std::stoi(current));
    if (playing == "1") {
        (void)playlist.Play(false);
    }
    std::string answer;
    std::stringstream steps(ops);
    for (std::string op; std::getline(steps, op, ',');) {
        state->calls.clear();
        const int arg = op.size() > 1 ? std::stoi(op.substr(1)) : 0;
        switch (op[0]) {
            case 'N': playlist.Next(); break;
            case 'P': playlist.Previous(); break;
            case 'S': playlist.Start(); break;
            case 'X': playlist.Stop(); break;
            case 'E':
                state->playing = false;
                (void)playlist.CheckTrackEnd();
                break;
            case 'Q': (void)playlist.CheckTrackEnd(); break;
            case 'C': playlist.SetCurrent(arg); break;
            case 'R':
                playlist.MarkForRemoval(arg);
                playlist.RemoveMarked();
                break;
            case 'M': playlist.SetRepeat(arg, true); break;
            default: ADD_FAILURE() << "unknown operation " << op;
        }
        std::string calls;
        for (const std::string& call : state->calls) {
            std::string item = call == "stop" ? "s" : "p";
            if (call.starts_with("play ")) {
                const std::string name = std::filesystem::path(call.substr(5)).stem().string();
                item += name.substr(1);
            }
            calls += (calls.empty() ? "" : ",") + item;
        }
        answer += (answer.empty() ? "" : " ") + std::to_string(playlist.Current()) +
                  (playlist.Playing() ? "+" : "-") + calls;
    }
    return answer;
}

TEST(PlaylistTest, SteppingStartingAndTrackEndsEqualTheTranscription) {
    std::vector<std::string> lines = {
        // Filter 1 over 0,1,0,1 from 1 while playing: 3, wrapping back to 1, then back to 3.
        "0,1,0,1 1 1 1 N,N,P",
        // The only day track among night tracks plays again; no day track stops the music.
        "1,0,1 0 1 1 N,E",
        "1,1,1 0 1 1 N",
        // A repeat-marked track replays on every step and at its end.
        "0,0r,0 2 1 1 N,P,E",
        // Without music the set filter's step only moves; filter 2 always starts.
        "0,1,0,1 0 0 0 N,N,P",
        "0,1 2 0 0 N,P",
        // Start finds the filter's first track, or stays at 0.
        "1,1,0 0 2 0 S",
        "1,1 0 1 0 S",
        // An empty list.
        "0 2 0 0 R0,S,N,P,E,C5",
        // A track that cannot play leaves playing clear; the end of a track then changes nothing.
        "0,0f,0 2 0 1 N,E,N",
        // Removals leave the index past the end: reads clamp it first.
        "0,1,0,1,0 0 4 1 R4,R3,N,E",
    };
    std::mt19937 random(8211);
    for (int c = 0; c < 200; ++c) {
        const int n = static_cast<int>(random() % 7);
        std::string tracks;
        for (int k = 0; k < std::max(n, 1); ++k) {
            tracks += (k == 0 ? "" : ",") + std::to_string(random() % 2);
            if (random() % 12 == 0) {
                tracks += "r";
            }
            if (random() % 10 == 0) {
                tracks += "f";
            }
        }
        std::string ops;
        const char kinds[] = "NNNPPSXEEQCRM";
        for (int o = 0; o < 12; ++o) {
            const char kind = kinds[random() % (sizeof kinds - 1)];
            ops += (o == 0 ? "" : ",") + std::string(1, kind);
            if (kind == 'C' || kind == 'R' || kind == 'M') {
                ops += std::to_string(random() % 7);
            }
        }
        lines.push_back(tracks + " " + std::to_string(random() % 3) + " " + std::to_string(random() % 7) + " " +
                        std::to_string(random() % 2) + " " + ops);
    }
    TrackFolder folder;
    std::string cases;
    std::vector<std::string> answers;
    for (const std::string& line : lines) {
        cases += line + "\n";
        answers.push_back(RunCase(line, folder));
    }
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_PLAYLIST_SCRIPT}, cases, answers, "case");
}

TEST(PlaylistTest, MovesKeepTheCurrentTrackAndRepeatMarksStayUnique) {
    TrackFolder folder;
    auto state = std::make_shared<FakeMusicState>();
    Playlist playlist(".", std::make_unique<FakeMusicOutput>(state));
    folder.Fill(playlist, {0, 0, 0, 0});
    playlist.SetCurrent(1);
    playlist.MoveDown(1);  // the current track moves and stays current
    EXPECT_EQ(playlist.Current(), 2);
    EXPECT_EQ(playlist.Tracks()[2].fileName, "t1.mp3");
    playlist.MoveUp(3);  // the track below the current one moves above it
    EXPECT_EQ(playlist.Current(), 3);
    EXPECT_EQ(playlist.Tracks()[3].fileName, "t1.mp3");
    playlist.MoveUp(0);
    playlist.MoveDown(3);
    playlist.MoveDown(-1);
    playlist.MoveUp(9);
    EXPECT_EQ(playlist.Tracks()[0].fileName, "t0.mp3");
    EXPECT_EQ(playlist.Tracks()[3].fileName, "t1.mp3");

    playlist.SetRepeat(0, true);
    playlist.SetRepeat(2, true);
    EXPECT_FALSE(playlist.IsRepeat(0));
    EXPECT_TRUE(playlist.IsRepeat(2));
    playlist.SetRepeat(2, false);
    for (int k = 0; k < 4; ++k) {
        EXPECT_FALSE(playlist.IsRepeat(k)) << k;
    }
    playlist.SetCurrent(-4);
    EXPECT_EQ(playlist.Current(), 0);
    playlist.SetCurrent(40);
    EXPECT_EQ(playlist.Current(), 3);
    playlist.Clear();
    EXPECT_EQ(playlist.Current(), 3);  // left as it was
    playlist.SetCurrent(5);
    EXPECT_EQ(playlist.Current(), 0);
    EXPECT_FALSE(playlist.Play(false));
    EXPECT_TRUE(state->calls.empty());
}

int g_draws[] = {5, 1, 7, 2, 8, 4};
int g_draw = 0;
int FixedRand() { return g_draws[g_draw++ % 6]; }

TEST(PlaylistTest, ShufflesDrawFisherYatesFromGameRand) {
    TrackFolder folder;
    Playlist playlist(".", std::make_unique<FakeMusicOutput>(std::make_shared<FakeMusicState>()));
    folder.Fill(playlist, {0, 0, 0, 0, 0});
    playlist.SetCurrent(3);
    g_draw = 0;
    foundation::SetGameRandGenerator(&FixedRand);
    playlist.ShuffleAll();
    // i=1: 5%2=1; i=2: 1%3=1 swap 2,1; i=3: 7%4=3; i=4: 2%5=2 swap 4,2.
    std::vector<std::string> order;
    for (const PlaylistTrack& track : playlist.Tracks()) {
        order.push_back(track.fileName.substr(1, 1));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"0", "2", "4", "3", "1"}));
    EXPECT_EQ(playlist.Current(), 3);
    // The selected rows 0, 2, 4: i=1: 8%2=0 swaps rows 2 and 0; i=2: 4%3=1 rows 4 and 2.
    const std::int32_t rows[] = {0, 2, 4};
    playlist.ShuffleRows(rows);
    order.clear();
    for (const PlaylistTrack& track : playlist.Tracks()) {
        order.push_back(track.fileName.substr(1, 1));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"4", "2", "1", "3", "0"}));
    foundation::SetGameRandGenerator(nullptr);
}

TEST(PlaylistTest, TracksAreTakenWithTheirScanAndTheirTag) {
    Playlist playlist(kGame, std::make_unique<FakeMusicOutput>(std::make_shared<FakeMusicState>()));
    const std::string frames = std::string(TDM_MP3_FRAME_DIR) + "/";
    // A scanned Layer III file takes its length; Layer II, text and junk are refused.
    EXPECT_TRUE(playlist.AddTrack(frames, "cbr128.mp3", 1, -1));
    EXPECT_FALSE(playlist.AddTrack(frames, "layer2.mp3", 0, -1));
    EXPECT_FALSE(playlist.AddTrack(frames, "junk.mp3", 0, -1));
    EXPECT_FALSE(playlist.AddTrack(std::string(TDM_MUSIC_FIXTURE_DIR) + "/", "not_music.mp3", 0, -1));
    EXPECT_FALSE(playlist.AddTrack(frames, "absent.mp3", 0, 1000));
    // A given length is taken without a scan.
    EXPECT_TRUE(playlist.AddTrack(frames, "layer2.mp3", 0, 4321));
    // The user's folder is found whatever its case, and the tag is read.
    EXPECT_TRUE(playlist.AddTrack("MUSIC\\", "Song.MP3", 0, -1));
    EXPECT_TRUE(playlist.AddTrack(frames, "tagged.mp3", 0, 10));
    ASSERT_EQ(playlist.Count(), 4);
    EXPECT_EQ(playlist.TrackLength(0), 26181);
    EXPECT_EQ(playlist.TrackSet(0), 1);
    EXPECT_EQ(playlist.TrackLength(1), 4321);
    EXPECT_EQ(playlist.TrackArtist(0), nullptr);
    EXPECT_EQ(playlist.TrackDisplayName(0), "cbr128.mp3");
    ASSERT_NE(playlist.TrackArtist(2), nullptr);
    EXPECT_EQ(*playlist.TrackArtist(2), "Tide Band");
    EXPECT_EQ(playlist.TrackDisplayName(2), "Beach Song");
    EXPECT_GT(playlist.TrackLength(2), 900);
    EXPECT_EQ(*playlist.TrackArtist(3), "");  // an empty field is an empty text
    EXPECT_EQ(playlist.TrackDisplayName(3), std::string(30, 'T'));
    EXPECT_TRUE(playlist.Contains("MUSIC\\", "Song.MP3"));
    EXPECT_FALSE(playlist.Contains("music\\", "Song.MP3"));  // exact bytes
    EXPECT_EQ(playlist.TrackPath(playlist.Tracks()[2]), (kGame / "music").string() + "/Song.MP3");
}

// A FIFO, a link to a device or a directory in a track's place is refused at
// once, by the play list, the scan, the tag reader and the decoder alike,
// with one line naming it: nothing waits for a writer or reads without end.
TEST(PlaylistTest, TracksThatAreNoRegularFilesAreRefusedAtOnce) {
    const tdm::test::ScratchDirectory scratch("hostile-tracks");
    const std::string folder = scratch.path().string() + "/";
    ASSERT_EQ(::mkfifo((scratch.path() / "fifo.mp3").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", scratch.path() / "zero.mp3");
    std::filesystem::create_directory(scratch.path() / "folder.mp3");
    std::vector<std::string> log;
    foundation::SetLogRawHook([&log](const char* line) { log.emplace_back(line); });
    Playlist playlist(kGame, std::make_unique<FakeMusicOutput>(std::make_shared<FakeMusicState>()));
    for (const char* name : {"fifo.mp3", "zero.mp3", "folder.mp3"}) {
        SCOPED_TRACE(name);
        log.clear();
        EXPECT_FALSE(playlist.AddTrack(folder, name, 0, -1));
        EXPECT_FALSE(playlist.AddTrack(folder, name, 0, 1000));
        EXPECT_EQ(log, std::vector<std::string>(2, "music: " + folder + name + ": not a readable regular file, left out"));
        Mp3Scan scan;
        ScanMp3(scan, scratch.path().string(), name);
        EXPECT_FALSE(scan.IsUsable());
        Id3v1Tag tag;
        EXPECT_FALSE(ReadId3v1Tag(folder, name, tag));
        Mp3Decoder decoder;
        EXPECT_FALSE(decoder.Open(folder + name));
    }
    foundation::SetLogRawHook({});
    EXPECT_EQ(playlist.Count(), 0);
}

TEST(PlaylistTest, BuiltInTracksResolveInThePack) {
    auto state = std::make_shared<FakeMusicState>();
    Playlist playlist(kGame, std::make_unique<FakeMusicOutput>(state));
    ASSERT_TRUE(playlist.AddTrack("packs/base/music/", "night2.mp3", 1, 5));
    playlist.Start();
    ASSERT_EQ(state->calls.size(), 1u);
    EXPECT_EQ(state->calls[0], "play " + (kGame / "packs/base/music").string() + "/night2.mp3");
    EXPECT_TRUE(playlist.Playing());
    state->paused = true;
    EXPECT_TRUE(playlist.Play(true));
    EXPECT_EQ(state->calls.back(), "resume");
    playlist.TogglePause();
    EXPECT_EQ(state->calls.back(), "pause");
}

class MissingBuiltInTrackTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"night2.mp3", "night4.mp3"}) {
            std::filesystem::create_directories(scratch_.path() / "packs/base/music");
            std::filesystem::copy_file(kGame / "packs/base/music" / name, scratch_.path() / "packs/base/music" / name);
        }
    }
    void TearDown() override { foundation::GetLaunchOptions().Headless = headless_; }
    tdm::test::ScratchDirectory scratch_{"missing-track"};
    bool headless_ = foundation::GetLaunchOptions().Headless;
};

TEST_F(MissingBuiltInTrackTest, EndsAWindowedRunWithFive) {
    foundation::GetLaunchOptions().Headless = false;
    const std::string path = (scratch_.path() / "packs/base/music").string() + "/night3.mp3";
    EXPECT_EXIT(
        {
            tdm::test::LogToStandardError();
            Playlist playlist(scratch_.path(), std::make_unique<FakeMusicOutput>(std::make_shared<FakeMusicState>()));
            (void)playlist.AddTrack("packs/base/music/", "night3.mp3", 1, 214167);
        },
        ::testing::ExitedWithCode(5), tdm::test::LiteralPattern(path + ": cannot open (Import the game data again)"));
}

TEST_F(MissingBuiltInTrackTest, IsDroppedInAHeadlessRun) {
    foundation::GetLaunchOptions().Headless = true;
    Playlist playlist(scratch_.path(), std::make_unique<FakeMusicOutput>(std::make_shared<FakeMusicState>()));
    EXPECT_TRUE(playlist.AddTrack("packs/base/music/", "night2.mp3", 1, 378720));
    EXPECT_FALSE(playlist.AddTrack("packs/base/music/", "night3.mp3", 1, 214167));
    EXPECT_TRUE(playlist.AddTrack("packs/base/music/", "night4.mp3", 1, 375394));
    EXPECT_EQ(playlist.Count(), 2);
}

}  // namespace
}  // namespace tdm::audio
