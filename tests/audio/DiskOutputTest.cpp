// What the layer plays, read back from SDL's disk driver (S16LE stereo, no
// delay) and compared with sox's rendering of the same sample at the same
// gain: a one-shot at level 127 and at 63 comes out within 1 LSB a sample,
// then its voice goes inactive and Update frees the channel.
//
// SDL opens its disk device at S16LE stereo 44100 Hz and never below a
// stream's rate, whatever the format hints ask; the sample has that rate, so
// nothing is resampled.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <SDL3/SDL.h>

#include "audio/AudioTestSupport.h"
#include "audio/SoundSystem.h"
#include "audio/SpatialGains.h"

namespace tdm::audio {
namespace {

std::vector<std::int16_t> ReadRaw(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = test::ReadBytes(path);
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// Plays once through `play` on a layer at the effects volume and returns the
// output file's samples once the channel has played out and been freed.
template <class Play>
std::vector<std::int16_t> PlayToDisk(const std::filesystem::path& output, float effects, Play play) {
    test::ScopedSdlEnv file("SDL_AUDIO_DISK_OUTPUT_FILE");
    test::ScopedSdlEnv timescale("SDL_AUDIO_DISK_TIMESCALE");
    file.Set(output.string());
    timescale.Set("0");
    test::AudioEnvironment environment("disk");
    std::filesystem::remove(output);

    SoundSystem sound;
    sound.Construct(true);
    EXPECT_TRUE(sound.Enabled());
    sound.SetEffectsVolume(effects);
    const std::int32_t c = play(sound);
    EXPECT_GE(c, 0);
    bool inactive = false;
    for (int i = 0; i < 500 && !inactive; ++i) {
        inactive = sound.GetChannelStatus(c).active == 0;
        if (!inactive) {
            SDL_Delay(10);
        }
    }
    EXPECT_TRUE(inactive);
    EXPECT_NE(sound.Channel(c), nullptr);
    sound.Update(0.0f);
    EXPECT_EQ(sound.Channel(c), nullptr);
    sound.Shutdown();
    return ReadRaw(output);
}

std::vector<std::int16_t> PlayToneToDisk(const std::filesystem::path& output, float effects) {
    return PlayToDisk(output, effects, [](SoundSystem& sound) { return sound.PlaySample("tone_stereo", 1, 0.0f); });
}

// sox's rendering of a sample at a volume factor, as raw S16LE stereo at 44100 Hz.
std::vector<std::int16_t> SoxRendering(const std::filesystem::path& output, const std::string& factor,
                                       const char* sample = "tone_stereo.wav") {
    const int status = tdm::test::RunProgram({TDM_SOX, "-D", "-v", factor,
                                              (test::FixturePackSounds() / sample).string(), "-t", "raw",
                                              "-e", "signed-integer", "-b", "16", "-c", "2", "-r", "44100",
                                              output.string()});
    EXPECT_EQ(status, 0);
    return ReadRaw(output);
}

void ExpectWithinOneLsb(const std::vector<std::int16_t>& played, const std::vector<std::int16_t>& expected) {
    ASSERT_FALSE(expected.empty());
    std::size_t start = 0;
    while (start < played.size() && played[start] == 0) {
        ++start;
    }
    ASSERT_GE(played.size() - start, expected.size()) << "the sample is not all in the output";
    EXPECT_EQ(start % 2, 0u) << "the first sample is a left one";
    int worst = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        worst = std::max(worst, std::abs(played[start + i] - expected[i]));
    }
    EXPECT_LE(worst, 1);
    // Silence after the one-shot.
    for (std::size_t i = start + expected.size(); i < played.size(); ++i) {
        ASSERT_EQ(played[i], 0) << "at " << i;
    }
}

class DiskOutputTest : public ::testing::Test {
protected:
    std::filesystem::path Output(const char* name) const {
        return std::filesystem::path(TDM_SAMPLE_FIXTURE_DIR) / name;
    }
};

TEST_F(DiskOutputTest, AOneShotAtLevel127IsTheSampleItself) {
    const std::vector<std::int16_t> played = PlayToneToDisk(Output("disk-127.raw"), 1.0f);
    ExpectWithinOneLsb(played, SoxRendering(Output("sox-127.raw"), "1"));
}

TEST_F(DiskOutputTest, AOneShotAtLevel63IsScaledBy63Over127) {
    // Effects volume 0.5 gives level 63.
    const std::vector<std::int16_t> played = PlayToneToDisk(Output("disk-63.raw"), 0.5f);
    ExpectWithinOneLsb(played, SoxRendering(Output("sox-63.raw"), std::to_string(63.0 / 127.0)));
}

// The mono sweep as a positional sound heard from (1000, 2000, 0) at `source`;
// the output's left and right samples.
std::pair<std::vector<std::int16_t>, std::vector<std::int16_t>> PlaySweepAt(const std::filesystem::path& output,
                                                                            SoundPosition source) {
    const std::vector<std::int16_t> played = PlayToDisk(output, 1.0f, [&](SoundSystem& sound) {
        sound.SetListener({1000.0f, 2000.0f, 0.0f});
        return sound.PlaySample3D("sweep_mono", &source, 1, -1);
    });
    std::size_t start = 0;
    while (start < played.size() && played[start] == 0 && played[start + 1] == 0) {
        start += 2;
    }
    std::vector<std::int16_t> left;
    std::vector<std::int16_t> right;
    for (std::size_t i = start; i + 1 < played.size() && left.size() < 8820; i += 2) {
        left.push_back(played[i]);
        right.push_back(played[i + 1]);
    }
    return {left, right};
}

double Rms(const std::vector<std::int16_t>& samples) {
    double sum = 0.0;
    for (std::int16_t s : samples) {
        sum += static_cast<double>(s) * s;
    }
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

TEST_F(DiskOutputTest, ASweepToTheRightPlaysOnTheRightOnly) {
    const auto [left, right] = PlaySweepAt(Output("disk-right.raw"), {1100.0f, 2000.0f, 0.0f});
    // sox's stereo rendering of the mono sweep holds the sweep on both sides.
    const std::vector<std::int16_t> sweep = SoxRendering(Output("sox-sweep.raw"), "1", "sweep_mono.wav");
    ASSERT_EQ(right.size(), sweep.size() / 2);
    int worst = 0;
    for (std::size_t i = 0; i < right.size(); ++i) {
        EXPECT_EQ(left[i], 0) << i;
        worst = std::max(worst, std::abs(right[i] - sweep[2 * i]));
    }
    EXPECT_LE(worst, 1);
}

TEST_F(DiskOutputTest, ASweepStraightAheadAt500PlaysAtHalfOnBothSides) {
    const auto [left, right] = PlaySweepAt(Output("disk-ahead.raw"), {1000.0f, 2500.0f, 0.0f});
    const std::vector<std::int16_t> half = SoxRendering(Output("sox-sweep-half.raw"), "0.5", "sweep_mono.wav");
    ASSERT_EQ(left.size(), half.size() / 2);
    std::vector<std::int16_t> half_left;
    for (std::size_t i = 0; i < half.size(); i += 2) {
        half_left.push_back(half[i]);
    }
    EXPECT_NEAR(Rms(left), Rms(half_left), 0.01 * Rms(half_left));
    EXPECT_NEAR(Rms(right), Rms(half_left), 0.01 * Rms(half_left));
    int worst = 0;
    for (std::size_t i = 0; i < left.size(); ++i) {
        worst = std::max({worst, std::abs(left[i] - half_left[i]), std::abs(right[i] - half_left[i])});
    }
    EXPECT_LE(worst, 1);
}

TEST_F(DiskOutputTest, MovingTheListenerMovesAPlayingSweepToTheOtherSide) {
    const std::filesystem::path output = Output("disk-moved.raw");
    {
        test::ScopedSdlEnv file("SDL_AUDIO_DISK_OUTPUT_FILE");
        test::ScopedSdlEnv timescale("SDL_AUDIO_DISK_TIMESCALE");
        file.Set(output.string());
        timescale.Set("0");
        test::AudioEnvironment environment("disk");
        SoundSystem sound;
        sound.Construct(true);
        sound.SetEffectsVolume(1.0f);
        sound.SetListener({1000.0f, 2000.0f, 0.0f});
        const SoundPosition source{1100.0f, 2000.0f, 0.0f};
        const std::int32_t c = sound.PlaySample3D("sweep_mono", &source, kPlayLoop, -1);
        ASSERT_EQ(c, 16);
        SDL_Delay(50);
        // The listener goes 100 to the right of the source: the sweep is now on the left.
        sound.SetListener({1200.0f, 2000.0f, 0.0f});
        EXPECT_EQ(sound.GetChannelStatus(c).leftGain, 1.0f);
        EXPECT_EQ(sound.GetChannelStatus(c).rightGain, 0.0f);
        SDL_Delay(50);
        sound.Shutdown();
    }
    const std::vector<std::int16_t> played = ReadRaw(output);
    std::size_t right_only = 0;
    std::size_t left_only = 0;
    std::size_t first_left = played.size();
    std::size_t last_right = 0;
    for (std::size_t i = 0; i + 1 < played.size(); i += 2) {
        ASSERT_FALSE(played[i] != 0 && played[i + 1] != 0) << "frame " << i / 2 << " on both sides";
        if (played[i + 1] != 0) {
            ++right_only;
            last_right = i;
        } else if (played[i] != 0) {
            ++left_only;
            first_left = std::min(first_left, i);
        }
    }
    EXPECT_GT(right_only, 0u);
    EXPECT_GT(left_only, 0u);
    EXPECT_LT(last_right, first_left);
}

}  // namespace
}  // namespace tdm::audio
