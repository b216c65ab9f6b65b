// A sample voice on SDL's dummy driver: activity of one-shots and loops, the
// rewind, the stereo mix-down's energies, mute and level clamps, and what a
// stream that cannot open logs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include <SDL3/SDL.h>

#include "audio/AudioTestSupport.h"
#include "audio/SampleVoice.h"

namespace tdm::audio {
namespace {

// Opens SampleVoice objects on decoded fixture files and checks what GetStatus reports about them.
// Decode turns a file into PCM, Open starts the voice, and the device then pulls data at its own
// pace, so tests that depend on progress poll through WaitInactive or WaitFedPast. Energies are
// compared with sums computed here from the same samples. The last test swaps the SDL driver to
// make opening fail.
DecodedWav Decode(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> image = test::ReadBytes(path);
    DecodedWav pcm;
    // EXPECT is used because gtest's ASSERT macros return without a value and so cannot stand in a
    // function that returns one.
    EXPECT_TRUE(DecodeWav(image.data(), image.size(), pcm)) << path;
    return pcm;
}

// Waits (bounded) until the voice reports inactive; false when it never does.
bool WaitInactive(const SampleVoice& voice) {
    // 400 polls of 10 ms give the voice about 4 s before the wait is given up.
    for (int i = 0; i < 400; ++i) {
        if (voice.GetStatus().active == 0) {
            return true;
        }
        SDL_Delay(10);
    }
    return false;
}

// Waits (bounded) until the device has pulled more than the first `frames`.
bool WaitFedPast(const SampleVoice& voice, std::uint64_t frames) {
    for (int i = 0; i < 400; ++i) {
        // Strictly more: a voice that has only its first block queued, exactly `frames` long, does
        // not pass.
        if (voice.GetStatus().framesSubmitted > frames) {
            return true;
        }
        SDL_Delay(10);
    }
    return false;
}

// The count is in single samples, not frames, and must not exceed the vector's size. Dividing by
// 32768 maps the 16-bit range to -1 up to just under 1, the scale the voice's own energies use.
double SumOfSquares(const std::vector<std::int16_t>& samples, std::size_t count) {
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double s = samples[i] / 32768.0;
        sum += s * s;
    }
    return sum;
}

class SampleVoiceTest : public ::testing::Test {
protected:
    test::AudioEnvironment environment_;
};

TEST_F(SampleVoiceTest, AClosedVoiceReportsZerosAndUnitGains) {
    SampleVoice voice;
    const SampleVoiceStatus status = voice.GetStatus();
    EXPECT_EQ(status.open, 0);
    EXPECT_EQ(status.active, 0);
    EXPECT_EQ(status.level, 0);
    EXPECT_EQ(status.framesSubmitted, 0u);
    EXPECT_EQ(status.leftGain, 1.0f);
    EXPECT_EQ(status.rightGain, 1.0f);
    EXPECT_EQ(status.device, 0u);
    // Neither call may touch a closed voice: the level stays 0 and nothing opens.
    voice.SetVolume(50);
    voice.Start();
    EXPECT_EQ(voice.GetStatus().level, 0);
    // A format without samples is refused, and the voice stays closed.
    EXPECT_FALSE(voice.Open(DecodedWav{1, 22050, {}}, false, 127, false, std::nullopt));
    EXPECT_FALSE(voice.IsOpen());
}

TEST_F(SampleVoiceTest, AShortOneShotGoesInactiveOnceItsDataHasPlayedALoopStaysActive) {
    SampleVoice once;
    SampleVoice loop;
    ASSERT_TRUE(once.Open(Decode(test::FixturePackSounds() / "short_mono.wav"), false, 127, false, std::nullopt));
    ASSERT_TRUE(loop.Open(Decode(test::FixturePackSounds() / "arrested001.wav"), true, 127, false, std::nullopt));
    // No Start call is needed, as Open already sets the voice going. At 22050 Hz the first 100 ms
    // have room for 2205 frames, and the file's 1102 fit in whole.
    const SampleVoiceStatus started = once.GetStatus();
    EXPECT_EQ(started.open, 1);
    EXPECT_EQ(started.active, 1);
    EXPECT_NE(started.device, 0u);
    // The whole 0.05 s went into the first 100 ms.
    EXPECT_EQ(started.framesSubmitted, 1102u);
    EXPECT_TRUE(WaitInactive(once));
    const SampleVoiceStatus ended = once.GetStatus();
    // A one-shot that has run out is inactive but still open. Only Close, tested at the end, ends
    // that.
    EXPECT_EQ(ended.open, 1);
    EXPECT_EQ(ended.failed, 0);
    EXPECT_NEAR(ended.seconds, 1102.0 / 22050.0, 1e-9);
    // 0.2 s of source, fed round again.
    EXPECT_TRUE(WaitFedPast(loop, 2205));
    const SampleVoiceStatus looping = loop.GetStatus();
    EXPECT_EQ(looping.active, 1);
    EXPECT_EQ(looping.loop, 1);
    once.Close();
    EXPECT_EQ(once.GetStatus().open, 0);
}

TEST_F(SampleVoiceTest, StartRewindsMetersAndQueuesTheFirstHundredMilliseconds) {
    const DecodedWav pcm = Decode(test::FixturePackSounds() / "waves_loop.wav");
    const std::size_t first = 2205 * 2;  // 100 ms of stereo at 22050 Hz
    // Summed from the raw samples. The voice is opened at level 100, not 127, so equality with its
    // energy shows that the meter is taken before the volume.
    const double energy = SumOfSquares(pcm.samples, first);
    SampleVoice voice;
    ASSERT_TRUE(voice.Open(pcm, true, 100, false, std::nullopt));
    // Waits until more than the first block has been fed. Otherwise the count after Start would be
    // 2205 even if Start rewound nothing.
    EXPECT_TRUE(WaitFedPast(voice, 2205));
    voice.Start();
    const SampleVoiceStatus status = voice.GetStatus();
    EXPECT_EQ(status.framesSubmitted, 2205u);
    EXPECT_DOUBLE_EQ(status.energy, energy);
    // A stereo source on a plain voice goes out unchanged: even samples left, odd right.
    double left = 0.0;
    double right = 0.0;
    for (std::size_t i = 0; i < first; ++i) {
        const double s = pcm.samples[i] / 32768.0;
        (i % 2 == 0 ? left : right) += s * s;
    }
    EXPECT_DOUBLE_EQ(status.outputEnergyLeft, left);
    EXPECT_DOUBLE_EQ(status.outputEnergyRight, right);
    // What has been heard cannot exceed the 100 ms that were queued.
    EXPECT_LE(status.seconds, 0.1);
    EXPECT_EQ(status.level, 100);
}

TEST_F(SampleVoiceTest, SpatialMixDownSplitsTheMonoEnergyBySquaredGains) {
    const DecodedWav pcm = Decode(test::FixturePackSounds() / "arrested001.wav");
    SampleVoice hard_left;
    // The three values are the left gain, the right gain and the distance.
    ASSERT_TRUE(hard_left.Open(pcm, true, 127, false, SpatialGains{1.0f, 0.0f, 10.0f}));
    SampleVoiceStatus status = hard_left.GetStatus();
    EXPECT_EQ(status.outputEnergyRight, 0.0);
    // A left gain of 1 loses nothing to truncation, so the energies match without the tolerance
    // needed below.
    EXPECT_DOUBLE_EQ(status.outputEnergyLeft, status.energy);
    EXPECT_EQ(status.distance, 10.0f);

    // The squares are 0.36 and 0.64, which add up to 1, so the two sides together carry the energy
    // of the mono source.
    const float g = 0.6f;
    const float h = 0.8f;
    SampleVoice panned;
    ASSERT_TRUE(panned.Open(pcm, false, 127, false, SpatialGains{g, h, 0.0f}));
    status = panned.GetStatus();
    // With no frames the energies and the bound would all be 0, and the comparisons below would
    // pass without testing anything.
    ASSERT_GT(status.framesSubmitted, 0u);
    // Each output sample is truncated to 16 bits: (x - e)^2 differs from x^2 by under 2|x| + 1.
    double bound = 0.0;
    for (std::uint64_t i = 0; i < status.framesSubmitted; ++i) {
        // Indexing by frame works because the source is mono. For example, 1001 * 0.6 = 600.6 is
        // stored as 600; the squares differ by about 720, well under 2 * 1001 + 1 = 2003.
        bound += (2.0 * std::abs(pcm.samples[i]) + 1.0) / (32768.0 * 32768.0);
    }
    EXPECT_NEAR(status.outputEnergyLeft, g * g * status.energy, bound);
    EXPECT_NEAR(status.outputEnergyRight, h * h * status.energy, bound);
    panned.SetSpatialGains(SpatialGains{0.1f, 0.2f, 300.0f});
    status = panned.GetStatus();
    EXPECT_EQ(status.leftGain, 0.1f);
    EXPECT_EQ(status.rightGain, 0.2f);
    EXPECT_EQ(status.distance, 300.0f);
}

TEST_F(SampleVoiceTest, MuteForcesGainZeroAndLevelsClampTo127) {
    SampleVoice voice;
    ASSERT_TRUE(voice.Open(Decode(test::FixturePackSounds() / "arrested001.wav"), true, 300, false, std::nullopt));
    EXPECT_EQ(voice.GetStatus().level, 127);
    EXPECT_FLOAT_EQ(voice.GetStatus().gain, 1.0f);
    voice.SetVolume(63);
    EXPECT_FLOAT_EQ(voice.GetStatus().gain, 63.0f / 127.0f);
    voice.SetMuted(true);
    EXPECT_EQ(voice.GetStatus().gain, 0.0f);
    // Muting affects the gain alone. The level is kept, so it is still there when the mute ends.
    EXPECT_EQ(voice.GetStatus().level, 63);
    voice.SetVolume(-4);
    EXPECT_EQ(voice.GetStatus().level, 0);
    voice.SetVolume(1000);
    EXPECT_EQ(voice.GetStatus().level, 127);
    // The level went from 63 to 0 and then to 127 while muted, yet the gain stayed 0. Once unmuted
    // it follows the latest level, 127 / 127 = 1, not the one from before the mute.
    EXPECT_EQ(voice.GetStatus().gain, 0.0f);
    voice.SetMuted(false);
    EXPECT_FLOAT_EQ(voice.GetStatus().gain, 1.0f);

    // A voice can also be opened muted, and it still remembers its level of 90.
    SampleVoice muted;
    ASSERT_TRUE(muted.Open(Decode(test::FixturePackSounds() / "arrested001.wav"), true, 90, true, std::nullopt));
    EXPECT_EQ(muted.GetStatus().gain, 0.0f);
    EXPECT_EQ(muted.GetStatus().level, 90);
}

TEST_F(SampleVoiceTest, AStreamThatCannotOpenLogsTheDriverAndLeavesTheVoiceClosed) {
    test::ScopedSdlEnv driver("SDL_AUDIO_DRIVER");
    test::ScopedSdlEnv file("SDL_AUDIO_DISK_OUTPUT_FILE");
    driver.Set("disk");
    // SDL's disk driver writes its output to this file. The folder does not exist, so the file
    // cannot be created and the open fails.
    file.Set((std::filesystem::path(TDM_SAMPLE_FIXTURE_DIR) / "no-such-folder" / "out.raw").string());
    test::LogCapture log;
    SampleVoice voice;
    EXPECT_FALSE(voice.Open(Decode(test::FixturePackSounds() / "arrested001.wav"), false, 127, false, std::nullopt));
    EXPECT_FALSE(voice.IsOpen());
    ASSERT_EQ(log.Count("samples: SDL stream failed: "), 1);
    EXPECT_EQ(log.Count("(audio driver disk)"), 1);
    // The audio subsystem reference went with the voice.
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
}

}  // namespace
}  // namespace tdm::audio
