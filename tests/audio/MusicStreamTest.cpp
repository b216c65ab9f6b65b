// The music stream on SDL's dummy driver with the tracks of
// tests/fixtures/music_tracks.py: priming, volumes and mute, the end and the
// drain, seeks, the duration against ffprobe's and the energy of a whole
// play against ffmpeg's decoding, and the failures that leave nothing open.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <SDL3/SDL.h>

#include "audio/AudioTestSupport.h"
#include "audio/SoundSystem.h"

namespace tdm::audio {
namespace {

// Drives one SoundSystem through its public calls and checks the outcome in snapshots from
// GetMusicStatus. PlayMusic opens a track and primes it, the device's thread then pulls the queued
// data, and the counters move on between two snapshots. Exact comparisons therefore need the
// device slowed, paused or drained first; elsewhere the tests use lower bounds. Track returns a
// temporary string, so its c_str() holds just for the call it is passed to.
std::string Track(const char* name) { return (std::filesystem::path(TDM_MUSIC_FIXTURE_DIR) / name).string(); }

class MusicStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        sound_.Construct(true);
        ASSERT_TRUE(sound_.Enabled());
        sound_.SetMusicVolume(1.0f);
    }
    void TearDown() override {
        // Runs after a failed assertion too, so a test that stopped while muted doesn't leave the
        // mute behind.
        sound_.UnmuteAll();
        // A test may have shut sound_ down itself, so it is shut down here only while it is still
        // the current instance.
        if (SoundSystem::Get() == &sound_) {
            sound_.Shutdown();
        }
    }
    // Waits (bounded) until the music is no longer active.
    bool WaitDrained() {
        // 500 polls of 10 ms give about five seconds; a stream that never drains then fails the
        // test instead of hanging it.
        for (int i = 0; i < 500; ++i) {
            if (!sound_.GetMusicStatus().active) {
                return true;
            }
            SDL_Delay(10);
        }
        return false;
    }
    // Declared before sound_, so it is set up first and outlives the sound system.
    test::AudioEnvironment environment_;
    SoundSystem sound_;
};

TEST_F(MusicStreamTest, WithoutAStreamTheStatusIsZeroAndNothingHappens) {
    const MusicStatus status = sound_.GetMusicStatus();
    EXPECT_FALSE(status.open);
    EXPECT_EQ(status.device, 0u);
    EXPECT_FALSE(sound_.SeekMusic(0.5));
    sound_.PauseMusic();
    sound_.ResumeMusic();
    EXPECT_FALSE(sound_.IsMusicPlaying());
    EXPECT_FALSE(sound_.GetMusicStatus().open);
}

TEST_F(MusicStreamTest, OpeningPrimesAHundredMillisecondsBeforeTheDeviceRuns) {
    // The dummy device sleeps long before it first pulls.
    test::ScopedSdlEnv timescale("SDL_AUDIO_DUMMY_TIMESCALE");
    // Has to be set before PlayMusic, because SDL reads it when the device opens.
    timescale.Set("100");
    // 100 ms are decoded and handed to SDL at the open. The device's thread
    // takes one buffer as it starts, before its first wait, and on a busy
    // machine it may have done so already: what is still queued and what has
    // played add up to the 100 ms, of which at most a buffer has played.
    const auto queued_and_played = [](const MusicStatus& status, int rate, int frame_bytes) {
        // Seconds times rate gives the frames played, rounded so that a floating error can't lose
        // one. With 1000 of 2205 mono frames played, 4820 bytes are queued and 4000 are added
        // back: 8820.
        return status.queued + static_cast<std::int32_t>(std::lround(status.seconds * rate)) * frame_bytes;
    };
    ASSERT_TRUE(sound_.PlayMusic(Track("mono22050.mp3").c_str()));
    MusicStatus status = sound_.GetMusicStatus();
    EXPECT_EQ(status.decoded, 2205u);
    EXPECT_EQ(queued_and_played(status, 22050, 4), 8820);
    EXPECT_GT(status.queued, 8820 / 2);
    EXPECT_TRUE(status.active);
    // Playing over an open track starts the counters again: 4410 frames, not 2205 more.
    ASSERT_TRUE(sound_.PlayMusic(Track("stereo44100.mp3").c_str()));
    status = sound_.GetMusicStatus();
    EXPECT_EQ(status.decoded, 4410u);
    EXPECT_EQ(queued_and_played(status, 44100, 8), 35280);
    EXPECT_GT(status.queued, 35280 / 2);
    // A track shorter than the priming ends in it, and stays active while SDL holds its data.
    ASSERT_TRUE(sound_.PlayMusic(Track("tiny.mp3").c_str()));
    status = sound_.GetMusicStatus();
    // Here eof means that the decoder has run out, not that the track has been heard.
    EXPECT_TRUE(status.eof);
    EXPECT_TRUE(status.active);
    EXPECT_GT(status.queued, 0);
    EXPECT_TRUE(sound_.IsMusicPlaying());
}

TEST_F(MusicStreamTest, VolumesClampAndMuteHoldsForTheNextTrack) {
    const struct {
        float volume;
        float stored;
        std::int32_t level;
    } cases[] = {{0.02f, 0.02f, 0}, {1.5f, 1.0f, 127}, {-1.0f, 0.0f, 0},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0}, {0.5f, 0.5f, 63}};
    ASSERT_TRUE(sound_.PlayMusic(Track("stereo44100.mp3").c_str()));
    for (const auto& c : cases) {
        sound_.SetMusicVolume(c.volume);
        EXPECT_EQ(sound_.GetMusicVolume(), c.stored) << c.volume;
        EXPECT_EQ(sound_.GetMusicStatus().volume, c.level) << c.volume;
        EXPECT_FLOAT_EQ(sound_.GetMusicStatus().gain, c.level / 127.0f) << c.volume;
    }
    // The last row left the volume at 0.5. Muting zeroes the gain but keeps level 63, from which
    // unmuting restores 63/127.
    sound_.MuteAll();
    ASSERT_TRUE(sound_.PlayMusic(Track("mono22050.mp3").c_str()));
    EXPECT_EQ(sound_.GetMusicStatus().volume, 63);
    EXPECT_EQ(sound_.GetMusicStatus().gain, 0.0f);
    sound_.UnmuteAll();
    EXPECT_FLOAT_EQ(sound_.GetMusicStatus().gain, 63.0f / 127.0f);
}

TEST_F(MusicStreamTest, ATrackEndsDrainsAndItsEnergyIsTheDecodedSamples) {
    ASSERT_TRUE(sound_.PlayMusic(Track("short.mp3").c_str()));
    EXPECT_TRUE(sound_.IsMusicPlaying());
    EXPECT_TRUE(WaitDrained());
    const MusicStatus status = sound_.GetMusicStatus();
    // A drained track stays open with eof set; it is just no longer active, and pausing it has no
    // effect.
    EXPECT_TRUE(status.open);
    EXPECT_TRUE(status.eof);
    EXPECT_FALSE(status.paused);
    EXPECT_FALSE(sound_.IsMusicPlaying());
    sound_.PauseMusic();
    EXPECT_FALSE(sound_.IsMusicPaused());

    // ffprobe's duration and ffmpeg's samples of the same file.
    const std::filesystem::path duration_file = std::filesystem::path(TDM_MUSIC_FIXTURE_DIR) / "short-duration.txt";
    ASSERT_EQ(tdm::test::RunProgram({TDM_FFPROBE, "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0",
                                     "-o", duration_file.string(), Track("short.mp3")}),
              0);
    EXPECT_NEAR(status.duration, std::stod(tdm::test::ReadFileBytes(duration_file)), 0.030);
    const std::filesystem::path pcm_file = std::filesystem::path(TDM_MUSIC_FIXTURE_DIR) / "short.f32";
    ASSERT_EQ(tdm::test::RunProgram({TDM_FFMPEG, "-nostdin", "-loglevel", "error", "-y", "-i", Track("short.mp3"),
                                     "-f", "f32le", pcm_file.string()}),
              0);
    const std::string bytes = tdm::test::ReadFileBytes(pcm_file);
    double energy = 0.0;
    // Raw 32-bit floats, copied out with memcpy because the byte buffer promises no float
    // alignment; an incomplete last sample is skipped.
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        float s = 0.0f;
        std::memcpy(&s, bytes.data() + i, 4);
        energy += static_cast<double>(s) * s;
    }
    // With zero energy the tolerance below would be zero too, and a silent play would pass.
    ASSERT_GT(energy, 0.0);
    EXPECT_NEAR(status.energy, energy, 0.01 * energy);
}

TEST_F(MusicStreamTest, SeeksClampToTheDurationAndRefuseBadTimes) {
    ASSERT_TRUE(sound_.PlayMusic(Track("mono22050.mp3").c_str()));
    const MusicStatus before = sound_.GetMusicStatus();
    for (const double bad : {-0.5, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_FALSE(sound_.SeekMusic(bad)) << bad;
    }
    // A refused seek must not move back; the running device may have decoded more meanwhile, so
    // this is no equality.
    EXPECT_GE(sound_.GetMusicStatus().decoded, before.decoded);
    // Paused, the device pulls nothing: the seek to the end is read before a
    // pull could find the track used up.
    sound_.PauseMusic();
    ASSERT_TRUE(sound_.IsMusicPaused());
    ASSERT_TRUE(sound_.SeekMusic(100.0));
    MusicStatus status = sound_.GetMusicStatus();
    // The seek lands on the duration cut to whole frames. Reaching it doesn't set eof, which takes
    // a further read.
    EXPECT_EQ(status.decoded, static_cast<std::uint64_t>(status.duration * 22050));
    EXPECT_FALSE(status.eof);
    EXPECT_GE(status.seconds, 0.0);
    sound_.ResumeMusic();
    EXPECT_FALSE(sound_.IsMusicPaused());
    EXPECT_TRUE(WaitDrained());
    EXPECT_TRUE(sound_.GetMusicStatus().eof);
    // Seeking revives a drained track without another PlayMusic. 0.25 s is 5512.5 frames, cut to
    // 5512, and priming may add more.
    ASSERT_TRUE(sound_.SeekMusic(0.25));
    status = sound_.GetMusicStatus();
    EXPECT_FALSE(status.eof);
    EXPECT_TRUE(status.active);
    EXPECT_GE(status.decoded, 5512u);
    sound_.PauseMusic();
    EXPECT_TRUE(sound_.IsMusicPaused());
    sound_.ResumeMusic();
    EXPECT_FALSE(sound_.IsMusicPaused());
}

TEST_F(MusicStreamTest, FilesThatCannotPlayLogAndLeaveNothingOpen) {
    sound_.StopAll();
    test::LogCapture log;
    EXPECT_FALSE(sound_.PlayMusic(nullptr));
    EXPECT_FALSE(sound_.PlayMusic(Track("missing.mp3").c_str()));
    EXPECT_FALSE(sound_.PlayMusic(Track("not_music.mp3").c_str()));
    EXPECT_EQ(log.Count("music: cannot play (null)"), 1);
    EXPECT_EQ(log.Count("music: cannot play " + Track("missing.mp3")), 1);
    EXPECT_EQ(log.Count("music: cannot play " + Track("not_music.mp3")), 1);
    EXPECT_FALSE(sound_.GetMusicStatus().open);
    {
        test::ScopedSdlEnv driver("SDL_AUDIO_DRIVER");
        // SDL picks its driver when its audio subsystem starts, so this relies on the failures
        // above having left audio uninitialised.
        driver.Set("no-such-driver");
        EXPECT_FALSE(sound_.PlayMusic(Track("short.mp3").c_str()));
        EXPECT_EQ(log.Count("music: SDL audio init failed: "), 1);
    }
    {
        test::ScopedSdlEnv driver("SDL_AUDIO_DRIVER");
        test::ScopedSdlEnv file("SDL_AUDIO_DISK_OUTPUT_FILE");
        driver.Set("disk");
        // The disk driver itself starts, but its output file can't be created in a folder that
        // doesn't exist, so the failure comes at the later stream step.
        file.Set((std::filesystem::path(TDM_MUSIC_FIXTURE_DIR) / "no-such-folder" / "out.raw").string());
        EXPECT_FALSE(sound_.PlayMusic(Track("short.mp3").c_str()));
        EXPECT_EQ(log.Count("music: SDL stream failed: "), 1);
        EXPECT_EQ(log.Count("(audio driver disk)"), 1);
    }
    // The two driver failures each log this general line besides their specific reason.
    EXPECT_EQ(log.Count("music: cannot play " + Track("short.mp3")), 2);
    sound_.ResetMusic();
    EXPECT_FALSE(sound_.GetMusicStatus().open);
    // Audio must be released even where its initialisation had succeeded before the stream failed.
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
}

TEST_F(MusicStreamTest, DisabledSoundStoresTheVolumeOnly) {
    sound_.Construct(false);
    test::LogCapture log;
    EXPECT_FALSE(sound_.PlayMusic(Track("short.mp3").c_str()));
    // Disabled sound refuses silently, unlike a file that cannot play.
    EXPECT_TRUE(log.lines().empty());
    sound_.SetMusicVolume(0.7f);
    EXPECT_EQ(sound_.GetMusicVolume(), 0.7f);
}

TEST_F(MusicStreamTest, ShutdownUnderAScriptReportsTheMusicCleanUp) {
    tdm::test::ScopedEnv script("TDM_SCRIPT");
    script.Set("1");
    ASSERT_TRUE(sound_.PlayMusic(Track("stereo44100.mp3").c_str()));
    // Leaves a looping sample running beside the music, so the shutdown has one of each to close.
    sound_.PlaySample("waves_loop", kPlayLoop, 0.0f);
    test::LogCapture log;
    sound_.Shutdown();
    EXPECT_EQ(log.Count("autotest: PASS samples-cleanup closed=1"), 1);
    EXPECT_EQ(log.Count("autotest: PASS music-cleanup open=0 audio-init=0"), 1);
}

}  // namespace
}  // namespace tdm::audio
