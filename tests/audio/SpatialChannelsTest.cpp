// The positional channels: the gains against a float32 python3
// transcription, and plays, owners, volumes, fades and the listener on SDL's
// dummy driver.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "audio/AudioTestSupport.h"
#include "audio/SoundSystem.h"
#include "audio/SpatialGains.h"

namespace tdm::audio {
namespace {

// Writes a float as the hex digits of its bits, so that comparing text compares exactly: 0.0 gives
// 00000000 and -0.0 gives 80000000. All NaNs become one word, because their bits may differ
// between two correct calculations.
std::string Bits(float value) {
    if (std::isnan(value)) {
        return "nan";
    }
    // Eight hex digits and the terminating zero.
    char text[9];
    std::snprintf(text, sizeof text, "%08x", std::bit_cast<std::uint32_t>(value));
    return text;
}

TEST(SpatialGainsTest, KnownSourcesGiveTheirGains) {
    const SoundPosition listener{1000.0f, 2000.0f, 0.0f};
    // 100 to the right, within the reference distance: all on the right.
    SpatialGains g = ComputeSpatialGains({1100.0f, 2000.0f, 0.0f}, listener, 250.0f, 750.0f);
    EXPECT_EQ(g.left, 0.0f);
    EXPECT_EQ(g.right, 1.0f);
    EXPECT_EQ(g.distance, 100.0f);
    // 500 straight along y: half on both.
    g = ComputeSpatialGains({1000.0f, 2500.0f, 0.0f}, listener, 250.0f, 750.0f);
    // Between the two distances the gain falls linearly: (750 - 500) / (750 - 250) = 0.5. With no
    // offset along x neither side is favoured.
    EXPECT_EQ(g.left, 0.5f);
    EXPECT_EQ(g.right, 0.5f);
    // 750 and more: silent.
    g = ComputeSpatialGains({1000.0f, 2750.0f, 0.0f}, listener, 250.0f, 750.0f);
    EXPECT_EQ(g.left, 0.0f);
    EXPECT_EQ(g.right, 0.0f);
    // At the listener, and fully to the left.
    g = ComputeSpatialGains(listener, listener, 250.0f, 750.0f);
    // At distance zero there is no direction to divide by, so both sides get the full gain.
    EXPECT_EQ(g.left, 1.0f);
    EXPECT_EQ(g.right, 1.0f);
    g = ComputeSpatialGains({500.0f, 2000.0f, 0.0f}, listener, 250.0f, 750.0f);
    EXPECT_EQ(g.right, 0.0f);
    // 500 away again, so the falloff is 0.5 as above, but now all of it goes to the left.
    EXPECT_FLOAT_EQ(g.left, 0.5f);
    const float inf = std::numeric_limits<float>::infinity();
    g = ComputeSpatialGains({inf, 0.0f, 0.0f}, listener, 250.0f, 750.0f);
    EXPECT_EQ(g.left, 0.0f);
    // A position that is not finite gives distance 0 as well as silence, so 0 here does not mean
    // close by.
    EXPECT_EQ(g.distance, 0.0f);
    // An infinite maximum would make the attenuation inf/inf: silent.
    g = ComputeSpatialGains({1000.0f, 3000.0f, 0.0f}, listener, 250.0f, inf);
    EXPECT_EQ(g.left, 0.0f);
}

TEST(SpatialGainsTest, RandomSourcesListenersAndDistancesEqualTheFloat32Transcription) {
    // The fixed seed repeats the same draws from run to run, so a failing case number can be found
    // again.
    std::mt19937 random(777u);
    std::uniform_real_distribution<float> coordinate(-500.0f, 8500.0f);
    std::uniform_real_distribution<float> near(-900.0f, 900.0f);
    std::uniform_real_distribution<float> distance(-100.0f, 1200.0f);
    const float specials[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN(), 0.0f, -0.0f, 1e30f, -1e30f, 3.0e38f};
    // Replaces about one value in forty by an extreme one. With eight inputs to a case, roughly 18
    // percent of the cases or more contain at least one.
    auto pick = [&](float usual) {
        return std::uniform_int_distribution<int>(0, 39)(random) == 0
                   ? specials[std::uniform_int_distribution<int>(0, 7)(random)]
                   : usual;
    };
    std::string cases;
    std::vector<std::string> answers;
    for (int i = 0; i < 10000; ++i) {
        // Braced initialisers are evaluated from left to right, which keeps the order of the
        // random draws fixed.
        const SoundPosition listener{pick(coordinate(random)), pick(coordinate(random)), pick(near(random) / 10.0f)};
        // Mostly near the listener, so that every band of the attenuation is seen.
        const SoundPosition source{pick(listener.x + near(random)), pick(listener.y + near(random)),
                                   pick(listener.z + near(random) / 10.0f)};
        // Even cases use the layer's default distances. Odd ones draw both freely, so the maximum
        // can be below the reference distance and either can be negative.
        const float reference = pick(i % 2 == 0 ? 250.0f : distance(random));
        const float maximum = pick(i % 2 == 0 ? 750.0f : distance(random));
        const SpatialGains g = ComputeSpatialGains(source, listener, reference, maximum);
        // The inputs go out as bit patterns too, so no decimal rounding can make the two sides
        // start from different numbers.
        for (float value : {source.x, source.y, source.z, listener.x, listener.y, listener.z, reference, maximum}) {
            // Eight digits, the space and the terminating zero.
            char word[10];
            std::snprintf(word, sizeof word, "%08x ", std::bit_cast<std::uint32_t>(value));
            cases += word;
        }
        cases += "\n";
        answers.push_back(Bits(g.left) + " " + Bits(g.right) + " " + Bits(g.distance));
        // Whatever goes in, NaN included, the gains must be numbers. The distance is not held to
        // that here.
        EXPECT_FALSE(std::isnan(g.left) || std::isnan(g.right)) << i;
    }
    // All 10000 cases go over in one call, with one line of input and one expected answer for
    // each.
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_SPATIAL_GAINS_SCRIPT}, cases, answers, "case");
}

// Same arrangement as for the plain channels, plus a fixed position. Where a test uses at_ for
// both source and listener, the distance is zero.
class SpatialChannelsTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (SoundSystem::Get() == &sound_) {
            sound_.Shutdown();
        }
    }
    test::AudioEnvironment environment_;
    SoundSystem sound_;
    const SoundPosition at_{100.0f, 0.0f, 0.0f};
};

TEST_F(SpatialChannelsTest, DisabledSoundPlaysNothingButStoresTheListener) {
    sound_.Construct(false);
    EXPECT_EQ(sound_.PlaySample3D("arrested001", &at_, kPlayLoop, 100), -1);
    EXPECT_EQ(sound_.CountChannelsOfOwner(100), 0);
    // The position is kept with sound off, although no channel exists that could use it.
    sound_.SetListener(at_);
    EXPECT_EQ(sound_.Listener().x, 100.0f);
}

TEST_F(SpatialChannelsTest, EightPlaysTakeChannels16To23WithTheirOwners) {
    sound_.Construct(true);
    sound_.SetEffectsVolume(1.0f);
    sound_.SetListener(at_);
    test::LogCapture log;
    // A missing sample and a null position are treated alike: the answer is the first free
    // positional channel, nothing is taken and nothing is logged.
    EXPECT_EQ(sound_.PlaySample3D("tdm_missing", &at_, kPlayLoop, 100), 16);
    EXPECT_EQ(sound_.PlaySample3D("arrested001", nullptr, kPlayLoop, 100), 16);
    EXPECT_EQ(sound_.CountBusySpatialChannels(), 0);
    EXPECT_TRUE(log.lines().empty());
    for (std::int32_t i = 0; i < 8; ++i) {
        // Owners alternate between 100 and 101, so each ends up with four of the eight channels.
        EXPECT_EQ(sound_.PlaySample3D("arrested001", &at_, kPlayLoop, 100 + i % 2), 16 + i);
        EXPECT_EQ(sound_.Channel(16 + i)->owner, 100 + i % 2);
        // A positional play without a volume records 0 here although it sounds at level 127, so
        // relativeVolume does not tell how loud such a channel is. A plain play records the
        // effects volume instead.
        EXPECT_EQ(sound_.Channel(16 + i)->relativeVolume, 0.0f);
    }
    // The sixteen plain channels are all free, but a positional play does not use them.
    EXPECT_EQ(sound_.PlaySample3D("arrested001", &at_, kPlayLoop, 102), -1);
    EXPECT_EQ(sound_.CountChannelsOfOwner(100), 4);
    EXPECT_EQ(sound_.CountChannelsOfOwner(101), 4);
    EXPECT_EQ(sound_.CountChannelsOfOwner(102), 0);
    EXPECT_EQ(sound_.CountBusyPlainChannels(), 0);
    EXPECT_EQ(sound_.GetChannelStatus(16).active, 1);
    EXPECT_EQ(sound_.GetChannelStatus(16).level, 127);

    sound_.SetChannelVolume(16, 0.5f);
    EXPECT_EQ(sound_.GetChannelStatus(16).level, 63);
    sound_.SetEffectsVolume(0.25f);
    // Unlike a plain channel, a positional one that is already playing is not rescaled when the
    // effects volume changes.
    EXPECT_EQ(sound_.GetChannelStatus(16).level, 63);
    sound_.FadeOutChannel(16, 1.0f);
    // Update moves the fades on as well: half of the one second takes 63 to 31.5, truncated to 31.
    sound_.Update(0.5f);
    EXPECT_EQ(sound_.GetChannelStatus(16).level, 31);
    EXPECT_EQ(sound_.CountChannelsOfOwner(100), 4);
    sound_.Update(0.5f);
    EXPECT_EQ(sound_.GetChannelStatus(16).level, 0);
    EXPECT_EQ(sound_.Channel(16)->fade, FadeState::OutThenClose);
    // The step past the end closes the voice and frees the channel within the same Update. The
    // earlier steps left it held, and its owner's count unchanged.
    sound_.Update(0.001f);
    EXPECT_EQ(sound_.Channel(16), nullptr);
    EXPECT_EQ(sound_.CountChannelsOfOwner(100), 3);
    EXPECT_EQ(sound_.PlaySample3DAtVolume("arrested001", 0.5f, &at_, kPlayLoop, 102), 16);
    // The effects volume does apply to a new play: 0.5 * 0.25 * 127 = 15.875, truncated to 15.
    EXPECT_EQ(sound_.GetChannelStatus(16).level, VolumeLevel(0.5f * 0.25f));
    sound_.StopAll();
    EXPECT_EQ(sound_.CountBusySpatialChannels(), 0);
}

TEST_F(SpatialChannelsTest, TheListenerMovesTheGainsOfPlayingChannels) {
    sound_.Construct(true);
    sound_.SetEffectsVolume(1.0f);
    const SoundPosition source{1100.0f, 2000.0f, 0.0f};
    sound_.SetListener({1000.0f, 2000.0f, 0.0f});
    const std::int32_t c = sound_.PlaySample3D("arrested001", &source, kPlayLoop, -1);
    ASSERT_EQ(c, 16);
    EXPECT_EQ(sound_.GetChannelStatus(c).leftGain, 0.0f);
    EXPECT_EQ(sound_.GetChannelStatus(c).rightGain, 1.0f);
    EXPECT_EQ(sound_.GetChannelStatus(c).distance, 100.0f);
    // The source is now 500 away, straight along y, which gives half on both sides. The gains
    // change inside SetListener; no Update is needed.
    sound_.SetListener({1100.0f, 1500.0f, 0.0f});
    EXPECT_EQ(sound_.GetChannelStatus(c).leftGain, 0.5f);
    EXPECT_EQ(sound_.GetChannelStatus(c).rightGain, 0.5f);
    EXPECT_EQ(sound_.GetChannelStatus(c).distance, 500.0f);
    // Plain channels keep unit gains.
    const std::int32_t plain = sound_.PlaySample("arrested001", kPlayLoop, 0.0f);
    sound_.SetListener({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(sound_.GetChannelStatus(plain).leftGain, 1.0f);
    // The source is about 2283 from the origin, far beyond the maximum of 750, so it falls silent
    // but keeps its channel.
    EXPECT_EQ(sound_.GetChannelStatus(c).leftGain, 0.0f);
    // A sample the decoder refuses.
    test::LogCapture log;
    // Channel 16 is still held by the silent voice, so the refused sample is answered with 17,
    // which stays free.
    EXPECT_EQ(sound_.PlaySample3D("broken", &source, 1, -1), 17);
    EXPECT_EQ(log.Count("samples: cannot play 3D broken.wav: "), 1);
    EXPECT_EQ(sound_.Channel(17), nullptr);
}

}  // namespace
}  // namespace tdm::audio
