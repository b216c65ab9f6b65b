// The media file checks against the readings of tests/fixtures/harness_media.py
// (its frame walk, its ID3v1 reading, ffprobe's frame counts, the picture
// headers), their refusals of unsafe paths, and the music commands and
// probes without a sound system.
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "HarnessLog.h"
#include "audio/MusicPlayer.h"
#include "audio/Playlist.h"
#include "audio/SoundSystem.h"
#include "audio/fakes/FakeMusicOutput.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "harness/media/MediaChecks.h"
#include "harness/media/MediaGameDirectory.h"
#include "harness/media/MusicCommand.h"
#include "harness/media/MusicPanelChecks.h"

namespace tdm::test {
namespace {

using Args = std::vector<std::string>;

// Paths are relative to the media fixture directory. A missing file leaves the stream unreadable
// and the parser throws, which fails the test at once instead of comparing against empty data.
nlohmann::json Reading(const char* relative) {
    std::ifstream in(std::string(TDM_HARNESS_MEDIA_DIR) + "/" + relative);
    return nlohmann::json::parse(in);
}

// The key=number words of a logged line.
std::map<std::string, long long> Numbers(const std::string& line) {
    std::map<std::string, long long> out;
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
        // Words without "=" are skipped, so "autotest: mp3-scan a.mp3 frames=12 valid=1" gives
        // frames 12 and valid 1. std::stoll stops at the first character that is not a digit, so a
        // fraction would lose its decimals, and it throws when no number follows the "=".
        const std::size_t equals = word.find('=');
        if (equals != std::string::npos) {
            out[word.substr(0, equals)] = std::stoll(word.substr(equals + 1));
        }
    }
    return out;
}

// Points the media commands at the fixture directory for each test and captures what they log. The
// directory is a process-wide setting, so TearDown sets it back to "." for the tests that follow.
class MediaChecks : public ::testing::Test {
protected:
    void SetUp() override { SetMediaGameDirectory(TDM_HARNESS_MEDIA_DIR); }
    void TearDown() override { SetMediaGameDirectory("."); }

    // The one line a handled command logged.
    std::string Run(bool (*command)(std::string_view, const Args&), const std::string& name,
                    const Args& args) {
        // "Handled" covers refusals too: a command that logs FAILED still returns true, so refusal
        // tests go through Run as well.
        EXPECT_TRUE(command(name, args)) << name;
        // Take empties the capture, so the next Run sees only its own line.
        const std::vector<std::string> lines = log_.Take();
        EXPECT_EQ(lines.size(), 1u) << name;
        // A failed EXPECT does not stop the function, and front() on an empty vector is undefined.
        return lines.empty() ? std::string{} : lines.front();
    }

    // A member, so the hook is in place before SetUp runs and is removed after TearDown.
    CapturedLog log_;
};

TEST_F(MediaChecks, Mp3ScanAgreesWithTheFrameWalkAndFfprobe) {
    const nlohmann::json readings = Reading("media/mp3.json");
    ASSERT_GE(readings.size(), 8u);
    for (const auto& [file, reading] : readings.items()) {
        SCOPED_TRACE(file);
        const std::string line = Run(&Mp3CheckCommand, "mp3-scan", {"media", file});
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        ASSERT_EQ(line.rfind("autotest: mp3-scan " + file + " frames=", 0), 0u) << line;
        auto n = Numbers(line);
        const auto& walk = reading["walk"];
        const auto& probe = reading["ffprobe"];
        // Two independent readings must agree with the scan, so an error shared with just one of
        // them still shows.
        EXPECT_EQ(n["frames"], probe["frames"].get<long long>());
        EXPECT_EQ(n["frames"], walk["frames"].get<long long>());
        EXPECT_EQ(n["rate"], probe["rate"].get<long long>());
        EXPECT_EQ(n["junk"], walk["junk"].get<long long>());
        EXPECT_EQ(n["bytes"], walk["bytes"].get<long long>());
        EXPECT_EQ(n["valid"], 1);
        // The game's length: samples per frame x frames / whole kHz.
        const long long per_frame = walk["version"] == 1 ? 1152 : 576;
        // Integer division drops the fraction of the rate first. 100 frames of 1152 samples at
        // 44100 Hz give 115200 / 44 = 2618 ms, where the exact rate would give 2612. The
        // expectation has to repeat that rounding, or it would miss by a few milliseconds.
        EXPECT_EQ(n["ms"],
                  per_frame * probe["frames"].get<long long>() / (probe["rate"].get<long long>() / 1000));
        // The first frame's bitrate while every frame has it (ffprobe's
        // stream bitrate for a constant one), 0 for a variable one.
        EXPECT_EQ(n["bitrate"], walk["bitrate"].get<long long>());
        // The scan reports kilobits and ffprobe bits per second, hence the factor 1000. For a
        // variable bitrate the scan's 0 has no counterpart in ffprobe's figure, so the comparison
        // is left out.
        if (walk["bitrate"] != 0) {
            EXPECT_EQ(n["bitrate"] * 1000, probe["bit_rate"].get<long long>());
        }
    }
    // Without one such file the zero case above would never be tried.
    EXPECT_EQ(readings["vbr.mp3"]["walk"]["bitrate"], 0) << "the VBR fixture has frames of several bitrates";
}

// Neither input is an error for the command; both log an ordinary line with valid=0. The missing
// file has no frames, while the JSON text is read and its bytes are counted as junk.
TEST_F(MediaChecks, Mp3ScanOfAFileThatIsNoStream) {
    const auto missing = Numbers(Run(&Mp3CheckCommand, "mp3-scan", {"media", "missing.mp3"}));
    // at() throws when the word is missing from the line, whereas operator[] would supply the
    // expected 0 by itself.
    EXPECT_EQ(missing.at("valid"), 0);
    EXPECT_EQ(missing.at("frames"), 0);
    const auto text = Numbers(Run(&Mp3CheckCommand, "mp3-scan", {"pictures", "layouts.json"}));
    EXPECT_EQ(text.at("valid"), 0);
    EXPECT_GT(text.at("junk"), 0);
}

TEST_F(MediaChecks, Id3ReadEqualsTheTagReading) {
    const nlohmann::json readings = Reading("media/mp3.json");
    int tagged = 0;
    for (const auto& [file, reading] : readings.items()) {
        SCOPED_TRACE(file);
        const auto& id3 = reading["id3"];
        // The whole line is compared, so the order and spelling of the words count as well.
        // Lengths and byte sums stand in for the text of the tag.
        const std::string expected = "autotest: id3-read " + file +
                                     " tag=" + std::to_string(id3["tag"].get<int>()) +
                                     " artist-len=" + std::to_string(id3["artist_len"].get<int>()) +
                                     " title-len=" + std::to_string(id3["title_len"].get<int>()) +
                                     " artist-sum=" + std::to_string(id3["artist_sum"].get<unsigned>()) +
                                     " title-sum=" + std::to_string(id3["title_sum"].get<unsigned>());
        // The directory is given with a trailing slash here and without one below; both forms have
        // to work.
        EXPECT_EQ(Run(&Mp3CheckCommand, "id3-read", {"media/", file}), expected);
        // The flag is 0 or 1, so the sum counts the tagged files and shows that tagged and
        // untagged ones both occur.
        tagged += id3["tag"].get<int>();
    }
    EXPECT_EQ(tagged, 3) << "ID3v1 on cbr, junk and silent; ID3v2 alone is no tag for the reader";
    // A missing file gives -1 for the lengths, which sets it apart from a name of length 0.
    EXPECT_EQ(Run(&Mp3CheckCommand, "id3-read", {"media", "missing.mp3"}),
              "autotest: id3-read missing.mp3 tag=0 artist-len=-1 title-len=-1 artist-sum=0 title-sum=0");
}

// The check reads the tag through the playlist's own reader, whose counter
// counts each reading.
TEST_F(MediaChecks, Id3ReadRunsThePlaylistsTagReader) {
    const foundation::Counter* reader = foundation::FindCounter("ui.playlist-id3");
    ASSERT_NE(reader, nullptr);
    // The counter runs for the whole process and other tests raise it too, so only the difference
    // is checked.
    const std::uint64_t before = reader->calls.load();
    (void)Run(&Mp3CheckCommand, "id3-read", {"media/", "cbr.mp3"});
    EXPECT_EQ(reader->calls.load(), before + 1);
}

// Each layout's "engine" flag says whether the picture is to load. Loaded pictures are compared
// with the separately read headers; refused ones must report zeros throughout and the hash
// recorded for "(empty)".
TEST_F(MediaChecks, ImageLoadFollowsTheEngineFlagAndTheHeaders) {
    std::ifstream in(std::string(TDM_HARNESS_MEDIA_DIR) + "/pictures/layouts.json");
    const nlohmann::json layouts = nlohmann::json::parse(in);
    const nlohmann::json headers = Reading("pictures/headers.json");
    ASSERT_GT(layouts.size(), 40u);
    int loaded = 0;
    for (const auto& layout : layouts) {
        const std::string file = layout["file"];
        SCOPED_TRACE(file);
        const std::string line = Run(&ImageLoadCommand, "image-load", {"pictures/" + file});
        // The command repeats the path as it was given, not joined with the game directory.
        ASSERT_EQ(line.rfind("autotest: image-load pictures/" + file + " loaded=", 0), 0u) << line;
        auto n = Numbers(line);
        EXPECT_EQ(n["loaded"] != 0, layout["engine"].get<bool>());
        if (n["loaded"] != 0) {
            const auto& header = headers[file];
            EXPECT_EQ(n["width"], header["width"].get<long long>());
            EXPECT_EQ(n["height"], header["height"].get<long long>());
            EXPECT_EQ(n["bpp"], header["bits"].get<long long>()) << line;
            EXPECT_EQ(n["palette"], header["palette"].get<long long>());
            ++loaded;
        } else {
            // Cutting at " loaded=" leaves the file name out, so one fixed ending serves every
            // refused layout.
            EXPECT_EQ(line.substr(line.find(" loaded=")),
                      " loaded=0 width=0 height=0 bpp=0 palette=0 hash=" +
                          std::to_string(headers["(empty)"]["hash"].get<unsigned>()));
        }
    }
    // Guards against a run in which nearly everything is refused and the header comparison hardly
    // takes place.
    EXPECT_GT(loaded, 10);
}

TEST_F(MediaChecks, ImageLoadExtensionsAndMissingFiles) {
    const nlohmann::json headers = Reading("pictures/headers.json");
    const std::string upper = Run(&ImageLoadCommand, "image-load", {"pictures/upper.TGA"});
    const std::string lower = Run(&ImageLoadCommand, "image-load", {"pictures/tga_type2_24.tga"});
    EXPECT_EQ(Numbers(upper).at("loaded"), 1);
    // The two lines differ only in the file name, so from " loaded=" on they must match, hash
    // included. The extension is therefore recognised whatever its case.
    EXPECT_EQ(upper.substr(upper.find(" loaded=")), lower.substr(lower.find(" loaded=")));
    // An unsupported extension is a logged failure, with empty quotes when there is none. A
    // supported extension on a missing file is not: it gives the ordinary line with loaded=0.
    EXPECT_EQ(Run(&ImageLoadCommand, "image-load", {"pictures/noext"}),
              "autotest: FAILED image-load: unsupported extension ''");
    EXPECT_EQ(Run(&ImageLoadCommand, "image-load", {"pictures/picture.png"}),
              "autotest: FAILED image-load: unsupported extension '.png'");
    EXPECT_EQ(Run(&ImageLoadCommand, "image-load", {"pictures/missing.tif"}),
              "autotest: image-load pictures/missing.tif loaded=0 width=0 height=0 bpp=0 palette=0 hash=" +
                  std::to_string(headers["(empty)"]["hash"].get<unsigned>()));
}

// A refused path is still a handled command with one line, and that line names the offending word.
// For the two-word commands this can be the directory or the file: in the last case the directory
// "media\" is accepted and "C:cbr.mp3" is the word reported.
TEST_F(MediaChecks, PathWordsMustStayBelowTheGameDirectory) {
    struct Case {
        bool (*command)(std::string_view, const Args&);
        std::string name;
        Args args;
        std::string line;
    };
    // Refused are a ".." or "." part, a path that starts at the root and a drive prefix.
    // "pictures/./a.tga" and "../media/cbr.mp3" are refused even though they would lead back below
    // the game directory, so the words are judged as written and not after resolving them.
    const std::vector<Case> cases{
        {&ImageLoadCommand, "image-load", {"../x.tga"}, "autotest: FAILED image-load unsafe path ../x.tga"},
        {&ImageLoadCommand,
         "image-load",
         {"/etc/passwd"},
         "autotest: FAILED image-load unsafe path /etc/passwd"},
        {&ImageLoadCommand,
         "image-load",
         {"pictures/./a.tga"},
         "autotest: FAILED image-load unsafe path pictures/./a.tga"},
        {&Mp3CheckCommand, "mp3-scan", {"..", "cbr.mp3"}, "autotest: FAILED mp3-scan unsafe path .."},
        {&Mp3CheckCommand,
         "mp3-scan",
         {"media", "../media/cbr.mp3"},
         "autotest: FAILED mp3-scan unsafe path ../media/cbr.mp3"},
        {&Mp3CheckCommand, "id3-read", {"/tmp", "cbr.mp3"}, "autotest: FAILED id3-read unsafe path /tmp"},
        {&Mp3CheckCommand,
         "id3-read",
         {"media\\", "C:cbr.mp3"},
         "autotest: FAILED id3-read unsafe path C:cbr.mp3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.command, c.name, c.args), c.line);
    }
}

// A wrong name or number of words returns false and logs nothing, which leaves the line free for
// another handler. The two functions do not answer each other's names.
TEST_F(MediaChecks, OtherFormsAreNotHandled) {
    EXPECT_FALSE(Mp3CheckCommand("mp3-scan", {"a"}));
    EXPECT_FALSE(Mp3CheckCommand("id3-read", {"a", "b", "c"}));
    EXPECT_FALSE(Mp3CheckCommand("image-load", {"a.tga"}));
    EXPECT_FALSE(ImageLoadCommand("image-load", {}));
    EXPECT_FALSE(ImageLoadCommand("image-load", {"a.tga", "b.tga"}));
    EXPECT_FALSE(ImageLoadCommand("mp3-scan", {"a.tga"}));
    EXPECT_TRUE(log_.Take().empty());
}

TEST(MusicCommands, WithoutASoundSystemEveryMusicCommandIsRefused) {
    CapturedLog log;
    // The sound system is a process-wide pointer; the call returns the old one, which is put back
    // at the end.
    audio::SoundSystem* previous = game::SetSoundSystem(nullptr);
    // The missing sound system is noticed before the name or the words are examined: the unknown
    // "music-no-such" and "music-actions" without a word get the same refusal, although both go
    // unhandled once a sound system exists.
    const std::vector<std::pair<std::string, Args>> commands{
        {"music-report", {}},         {"music-play", {"packs/base/music/day1.mp3"}},
        {"music-volume", {"0.5"}},    {"music-pause", {}},
        {"music-resume", {}},         {"music-close", {}},
        {"music-mute", {}},           {"music-unmute", {}},
        {"music-seek-end", {}},       {"music-playlist", {}},
        {"music-night-playlist", {}}, {"music-night", {"1"}},
        {"music-playlist-tick", {}},  {"music-disabled", {"0"}},
        {"music-no-such", {"x"}},     {"music-actions", {}},
    };
    for (const auto& [name, args] : commands) {
        EXPECT_TRUE(MusicCommand(name, args)) << name;
        EXPECT_EQ(log.Take(), std::vector<std::string>{"autotest: FAILED music: Sound not constructed"})
            << name;
    }
    // Only names that begin with "music-" belong to this handler. "music" lacks the dash, and
    // "musicplay" shows that the bare word is not enough.
    for (const char* name : {"music", "musi-x", "musicplay", "sound-play"}) {
        EXPECT_FALSE(MusicCommand(name, {})) << name;
    }
    EXPECT_TRUE(log.Take().empty());
    game::SetSoundSystem(previous);
}

// The panel checks need a world and the GUI's player: without them each logs
// its one refusal, keeps no lines and changes nothing; "music-actions" with
// one word is theirs, with a sound system or without one.
TEST(MusicCommands, ThePanelChecksRefuseWithoutAWorldOrAPlayer) {
    CapturedLog log;
    audio::SoundSystem* previous = game::SetSoundSystem(nullptr);
    // The drive has to be installed first, since call-drive finds it by its name.
    ASSERT_TRUE(InstallMusicPanelDrive());
    const std::vector<std::string> drive = {"ui.music-panel-drive", "30"};
    EXPECT_TRUE(foundation::HandleCallCommand("call-drive", drive));
    // The panel's refusal comes first because it is logged during the call, and the drive reports
    // afterwards. The call is counted even though the panel check refused to run.
    EXPECT_EQ(log.Take(),
              (std::vector<std::string>{"autotest: FAILED music-panel requires gameplay and a MusicPlayer",
                                        "autotest: call-drive ui.music-panel-drive 30 calls-delta=1"}));
    // Even the meaningless "x" gets this refusal, so the world and player are checked before the
    // word is.
    for (const char* word : {"record", "compare", "x"}) {
        EXPECT_TRUE(MusicCommand("music-actions", {word})) << word;
        EXPECT_EQ(
            log.Take(),
            std::vector<std::string>{"autotest: FAILED music-actions requires gameplay and a MusicPlayer"})
            << word;
    }
    // The refused "record" must not leave a partial recording behind for a later "compare".
    EXPECT_TRUE(RecordedMusicLines().empty());
    game::SetSoundSystem(previous);
}

TEST(MusicCommands, ProbesReadZeroWithoutAStream) {
    audio::SoundSystem* previous = game::SetSoundSystem(nullptr);
    for (const char* name : {"music-index", "music-panel-open", "music-active", "music-paused",
                             "music-seconds", "music-energy", "music-eof"}) {
        // Starts at -1, so a probe that returns true without writing a value would be caught.
        double value = -1.0;
        EXPECT_TRUE(ReadMusicProbe(name, value)) << name;
        EXPECT_EQ(value, 0.0) << name;
    }
    double value = 0.0;
    // "music-volume" is a command but no probe, and "music-index2" shows that names are matched
    // whole and not by their beginning.
    EXPECT_FALSE(ReadMusicProbe("music-volume", value));
    EXPECT_FALSE(ReadMusicProbe("music-index2", value));
    game::SetSoundSystem(previous);
}

// An inert sound system (sound off): the test lists are built from the
// pack's music folder but nothing plays; the night player keeps following
// the harness playlist when a playlist command replaces its tracks.
TEST(MusicCommands, PlaylistsOnASoundSystemWithSoundOff) {
    CapturedLog log;
    SetMediaGameDirectory(TDM_HARNESS_MEDIA_DIR);
    // Local to this test, so the global pointer must be moved off it before the function returns.
    audio::SoundSystem sound;
    audio::SoundSystem* previous = game::SetSoundSystem(&sound);
    // Eight commands but seven log lines: "music-volume" is silent, and its effect shows only as
    // stored=0.25 in the report. The played volume and the gain stay 0 because sound is off.
    const std::vector<std::pair<std::string, Args>> script{
        {"music-volume", {"0.25"}},      {"music-report", {}},
        {"music-night-playlist", {}},    {"music-night", {"1", "0", "1"}},
        {"music-playlist", {}},          {"music-night", {"0"}},
        {"music-seek-end", {"ignored"}}, {"music-play", {"packs/base/music/day1.mp3"}},
    };
    for (const auto& [name, args] : script) {
        EXPECT_TRUE(MusicCommand(name, args)) << name;
    }
    EXPECT_EQ(log.Take(),
              (std::vector<std::string>{
                  "autotest: music open=0 active=0 paused=0 seconds=0.000000 duration=0.000000 queued=0 "
                  "volume=0 stored=0.250000 gain=0.000000 eof=0 failed=0 decoded=0 energy=0.000000000 "
                  "pause-delta=0.000000 index=0",
                  "autotest: music-night-playlist success=0",
                  "autotest: music-night filter=1 index=0 last=-1",
                  "autotest: music-playlist success=0",
                  "autotest: music-night filter=0 index=0 last=-1",
                  "autotest: FAILED music-seek-end",
                  "autotest: music-play success=0",
              }));
    ASSERT_NE(HarnessPlaylist(), nullptr);
    // Both sides must be the same object: a player still holding an earlier list would go on
    // reading tracks that the playlist command has replaced.
    EXPECT_EQ(&HarnessMusicPlayer().GetPlaylist(), HarnessPlaylist());
    // The failed plays do not remove the tracks from the list.
    EXPECT_EQ(HarnessPlaylist()->Count(), 2);
    // Forms outside the table: the dispatcher goes on.
    EXPECT_FALSE(MusicCommand("music-night", {"1", "0"}));
    // The night command takes one word or three, so none and two are both left unhandled.
    EXPECT_FALSE(MusicCommand("music-night", {}));
    EXPECT_FALSE(MusicCommand("music-report", {"x"}));
    EXPECT_FALSE(MusicCommand("music-volume", {}));
    EXPECT_FALSE(MusicCommand("music-actions", {}));
    // Returns false here, whereas without a sound system the same name is handled and refused.
    EXPECT_FALSE(MusicCommand("music-no-such", {}));
    // music-disabled 0 turns sound on, any other number off.
    EXPECT_TRUE(MusicCommand("music-disabled", {"0"}));
    EXPECT_TRUE(sound.Enabled());
    EXPECT_TRUE(MusicCommand("music-disabled", {"7"}));
    EXPECT_FALSE(sound.Enabled());
    // Neither the unhandled forms nor "music-disabled" log anything.
    EXPECT_TRUE(log.Take().empty());
    game::SetSoundSystem(previous);
    SetMediaGameDirectory(".");
}

// "music-night" on the night list (day1.mp3 of the day set, night1.mp3 of
// the night set) playing through a recording music output in the harness's
// music player: each change of (night, manual) runs the music player's own
// switch ("ui.music-player" counts it) and gives (filter, current, other set
// index).
TEST(MusicCommands, NightCommandRunsTheMusicPlayersSwitch) {
    CapturedLog log;
    SetMediaGameDirectory(TDM_HARNESS_MEDIA_DIR);
    audio::SoundSystem sound;
    audio::SoundSystem* previous = game::SetSoundSystem(&sound);
    // Shared with the fake output, so the test can still read what was played after the playlist,
    // and the output inside it, have moved into the player.
    auto state = std::make_shared<audio::test::FakeMusicState>();
    auto playlist = std::make_unique<audio::Playlist>(TDM_HARNESS_MEDIA_DIR,
                                                      std::make_unique<audio::test::FakeMusicOutput>(state));
    ASSERT_TRUE(playlist->AddTrack("packs/base/music/", "day1.mp3", audio::kDaySet, -1));
    ASSERT_TRUE(playlist->AddTrack("packs/base/music/", "night1.mp3", audio::kNightSet, -1));
    // With the day filter set first, Play starts day1.mp3 at index 0, the starting point for the
    // first step below.
    playlist->SetFilter(audio::kDaySet);
    ASSERT_TRUE(playlist->Play(false));
    // Sets up the harness's own list before the player is fetched and its playlist exchanged for
    // the recording one.
    EXPECT_TRUE(MusicCommand("music-night-playlist", {}));
    audio::MusicPlayer& player = HarnessMusicPlayer();
    // Taken before the move, which leaves the unique_ptr empty; the address then proves that the
    // harness now uses this very list.
    audio::Playlist* const played = playlist.get();
    (void)player.SwapPlaylist(std::move(playlist));
    ASSERT_EQ(HarnessPlaylist(), played);
    const foundation::Counter* switches = foundation::FindCounter("ui.music-player");
    ASSERT_NE(switches, nullptr);
    // "filter" is 1 for the night set and 0 for the day set, "current" is the index of the playing
    // track, and "last" is the index at which the previously played set was left.
    struct Step {
        Args args;
        std::int32_t filter, current, last;
    };
    // The steps build on each other, so their order matters. A switch swaps the current and last
    // index: starting from day1 at 0, the first step plays 1 and remembers 0. Repeating night
    // finds 1 playing and remembers 1, and only then does going back to day report last=1.
    const Step steps[] = {
        {{"1"}, 1, 1, 0},            // dusk: night1 from the start of its set
        {{"1"}, 1, 1, 1},            // night again: the switch runs again, from where night was left
        {{"0"}, 0, 0, 1},            // dawn: back to day1, night left at 1
        {{"1", "1", "1"}, 0, 0, 1},  // manual (all tracks): the track and the filter stay
        {{"1", "0", "0"}, 1, 1, 0},  // the game's switch moves playing music whatever the third word
        {{"0", "0", "1"}, 0, 0, 1},  // the day set again, from where it was left
    };
    (void)log.Take();
    for (const Step& step : steps) {
        const std::uint64_t before = switches->calls.load();
        EXPECT_TRUE(MusicCommand("music-night", step.args));
        // The switch runs exactly once for every step, including the manual one that changes
        // neither the track nor the filter.
        EXPECT_EQ(switches->calls.load(), before + 1);
        EXPECT_EQ(log.Take(), std::vector<std::string>{"autotest: music-night filter=" + std::to_string(step.filter) +
                                                       " index=" + std::to_string(step.current) +
                                                       " last=" + std::to_string(step.last)});
        // The night flag follows the first word alone. In the manual step it turns true while the
        // day track goes on playing, so it cannot be derived from the filter.
        EXPECT_EQ(player.Night(), step.args[0] == "1");
        EXPECT_TRUE(state->playing);
    }
    // The last play was day1.mp3 of the pack.
    ASSERT_FALSE(state->calls.empty());
    // Searches for the name within the recorded call, which may hold more than the bare file name.
    EXPECT_NE(state->calls.back().find("day1.mp3"), std::string::npos) << state->calls.back();
    // Has to run while the sound system is still installed, because without one the command is
    // refused.
    EXPECT_TRUE(MusicCommand("music-night-playlist", {}));
    // The sound system is a local object, so the global pointer must let go of it before the test
    // ends.
    game::SetSoundSystem(previous);
    SetMediaGameDirectory(".");
}

}  // namespace
}  // namespace tdm::test
