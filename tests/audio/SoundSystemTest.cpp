// The sound system's plain channels on SDL's dummy driver: construction and
// registration, disabled sound, plays, volumes, fades, restarts, release of
// finished channels, lookups, the mute flag, the clean-up report and the
// device probe.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <SDL3/SDL.h>

#include "audio/AudioTestSupport.h"
#include "audio/SoundSystem.h"
#include "context/GameContext.h"

namespace tdm::audio {
namespace {

// Each test gets its own sound_ inside its own environment_. Tests that need audible levels call
// ConstructOn first; the construction and disabled-sound tests call Construct themselves because
// they check the state it leaves.
class SoundSystemTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Some tests free or shut down the layer themselves, after which Get() is null and there
        // is nothing left to do here.
        if (SoundSystem::Get() == &sound_) {
            sound_.Shutdown();
        }
    }
    // The layer at effects volume 1.0.
    void ConstructOn() {
        // A fresh layer has effects volume 0, so without the call below plays would start at level
        // 0. A failed ASSERT in this helper returns from the helper alone; the calling test runs
        // on.
        sound_.Construct(true);
        ASSERT_TRUE(sound_.Enabled());
        sound_.SetEffectsVolume(1.0f);
    }
    std::int32_t Level(std::int32_t channel) const { return sound_.GetChannelStatus(channel).level; }
    // Channel() is null for a free channel, so this may be called just for a channel that is still
    // held. Level() has no such limit, because GetChannelStatus answers for free channels too.
    FadeState Fade(std::int32_t channel) const { return sound_.Channel(channel)->fade; }

    test::AudioEnvironment environment_;
    SoundSystem sound_;
};

TEST(VolumeLevelTest, TruncatesClampsAndSilencesUnderThree) {
    // The level is volume * 127, truncated: 0.999 gives 126.87 and so 126. Results under three
    // become 0: 0.02 gives 2.54 and is silent, while 3/127 sits on the boundary and stays 3. NaN
    // counts as silence and infinity is clamped to 127.
    const struct {
        float volume;
        std::int32_t level;
    } cases[] = {{0.0f, 0},        {1.0f, 127},  {2.0f, 127},     {-1.0f, 0},   {0.5f, 63},
                 {0.02f, 0},       {3.0f / 127.0f, 3}, {2.99f / 127.0f, 0}, {0.999f, 126},
                 {std::numeric_limits<float>::quiet_NaN(), 0}, {std::numeric_limits<float>::infinity(), 127}};
    for (const auto& c : cases) {
        EXPECT_EQ(VolumeLevel(c.volume), c.level) << c.volume;
    }
    EXPECT_EQ(SampleKey("waves_loop"), "waves_loop.wav");
    // A null name is treated as an empty one and leaves the bare extension.
    EXPECT_EQ(SampleKey(nullptr), ".wav");
}

TEST_F(SoundSystemTest, ConstructionRegistersAndSetsTheDefaults) {
    // Creating the object registers nothing; Construct does that, and the game context then hands
    // out the same object.
    EXPECT_EQ(SoundSystem::Get(), nullptr);
    EXPECT_EQ(&sound_.Construct(true), &sound_);
    EXPECT_EQ(SoundSystem::Get(), &sound_);
    EXPECT_EQ(game::GetSoundSystem(), &sound_);
    EXPECT_TRUE(sound_.Enabled());
    EXPECT_TRUE(sound_.Provider());
    EXPECT_EQ(sound_.GetEffectsVolume(), 0.0f);
    EXPECT_EQ(sound_.GetEffectsLevel(), 0);
    EXPECT_EQ(sound_.ReferenceDistance(), 250.0f);
    EXPECT_EQ(sound_.MaximumDistance(), 750.0f);
    ASSERT_NE(sound_.Bank(), nullptr);
    EXPECT_EQ(sound_.Bank()->EntryCount(), 7);
    // Sample names match without regard to case, and a name that is no sample in the bank is
    // refused.
    EXPECT_TRUE(sound_.HasSample("WAVES_LOOP"));
    EXPECT_FALSE(sound_.HasSample("readme"));
    // The audio probe gives the subsystem back.
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
    // Freeing also ends the registration and drops the bank, so HasSample has to cope with having
    // no bank.
    sound_.FreeSamples();
    EXPECT_EQ(SoundSystem::Get(), nullptr);
    EXPECT_EQ(sound_.Bank(), nullptr);
    EXPECT_FALSE(sound_.HasSample("waves_loop"));
}

TEST_F(SoundSystemTest, DisabledSoundPlaysNothingButKeepsTheEffectsVolume) {
    test::LogCapture log;
    sound_.Construct(false);
    EXPECT_FALSE(sound_.Enabled());
    EXPECT_EQ(log.Count("sound: "), 0);  // no probe
    // The bank is opened even with sound off, so -1 from the plays below comes from the disabled
    // state and not from a missing sample.
    EXPECT_NE(sound_.Bank(), nullptr);
    EXPECT_EQ(sound_.PlaySample("waves_loop", kPlayLoop, 0.0f), -1);
    EXPECT_EQ(sound_.PlaySampleAtVolume("waves_loop", 1.0f, kPlayLoop, 0.0f), -1);
    EXPECT_EQ(sound_.FindChannelByName("waves_loop"), -1);
    // Plain plays carry owner -1, so this would count any channel that had been taken after all.
    EXPECT_EQ(sound_.CountChannelsOfOwner(-1), 0);
    // The setter clamps to the range 0 to 1 and turns NaN into 0, and it does so with sound off as
    // well.
    sound_.SetEffectsVolume(-1.0f);
    EXPECT_EQ(sound_.GetEffectsVolume(), 0.0f);
    EXPECT_EQ(sound_.GetEffectsLevel(), 0);
    sound_.SetEffectsVolume(2.0f);
    EXPECT_EQ(sound_.GetEffectsVolume(), 1.0f);
    EXPECT_EQ(sound_.GetEffectsLevel(), 127);
    sound_.SetEffectsVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(sound_.GetEffectsVolume(), 0.0f);
    // There is no result to check here: both calls must simply get through with no voice open.
    sound_.Update(1.0f);
    sound_.StopAll();
}

TEST_F(SoundSystemTest, AMissingSampleReturnsTheFreeChannelWithoutPlayingOrLogging) {
    ConstructOn();
    test::LogCapture log;
    // The answer 0 is the channel the sample would have used, the same number a successful first
    // play returns. A caller has to look at the channel itself to tell the two apart, as the busy
    // count does here.
    EXPECT_EQ(sound_.PlaySample("no_such_sample", 1, 0.0f), 0);
    EXPECT_EQ(sound_.PlaySampleAtVolume("no_such_sample", 0.5f, 1, 0.0f), 0);
    EXPECT_EQ(sound_.CountBusyPlainChannels(), 0);
    EXPECT_TRUE(log.lines().empty());
    // A sample the decoder refuses: logged, reference given back, channel free.
    EXPECT_EQ(sound_.PlaySample("broken", 1, 0.0f), 0);
    EXPECT_EQ(log.Count("samples: cannot play broken.wav: "), 1);
    EXPECT_EQ(sound_.CountBusyPlainChannels(), 0);
    // Starting from -1 makes sure that the 0 checked below was written by Query.
    std::int32_t references = -1;
    std::uint32_t size = 0;
    ASSERT_TRUE(sound_.Bank()->Query("broken.wav", references, size));
    EXPECT_EQ(references, 0);
}

TEST_F(SoundSystemTest, FadeInReachesItsTargetAndEndsOnTheStepPastIt) {
    ConstructOn();
    // The third argument is the fade-in time in seconds, so the voice starts at level 0 and climbs
    // to 127 over two seconds.
    const std::int32_t c = sound_.PlaySample("waves_loop", kPlayLoop, 2.0f);
    ASSERT_EQ(c, 0);
    EXPECT_EQ(Level(c), 0);
    EXPECT_EQ(Fade(c), FadeState::ToTarget);
    // relativeVolume holds the volume asked for from the start; it does not follow the fade.
    EXPECT_EQ(sound_.Channel(c)->relativeVolume, 1.0f);
    sound_.UpdateFades(1.0f);
    // Half of the two seconds gives 127 * 0.5 = 63.5, truncated to 63.
    EXPECT_EQ(Level(c), 63);
    sound_.UpdateFades(1.0f);
    EXPECT_EQ(Level(c), 127);
    // Landing exactly on the end time reaches the target but keeps the fade state; it takes a step
    // beyond two seconds to clear it.
    EXPECT_EQ(Fade(c), FadeState::ToTarget);
    sound_.UpdateFades(0.001f);
    EXPECT_EQ(Fade(c), FadeState::None);
    EXPECT_EQ(Level(c), 127);

    // Fading to half; the effects volume does not touch a fading channel.
    sound_.FadeChannelTo(c, 0.5f, 2.0f);
    // The target is truncated like any level: 0.5 * 127 = 63.5 is stored as 63.
    EXPECT_EQ(sound_.Channel(c)->targetLevel, 63.0f);
    sound_.SetEffectsVolume(0.5f);
    EXPECT_EQ(Level(c), 127);
    sound_.UpdateFades(1.0f);
    // Halfway from 127 down to 63 is 95.
    EXPECT_EQ(Level(c), 95);
    // The total is now 2.001 seconds, past the end, so the level stops at the target and does not
    // overshoot it. The target still stems from effects volume 1.0, when the fade began.
    sound_.UpdateFades(1.001f);
    EXPECT_EQ(Level(c), 63);
    EXPECT_EQ(Fade(c), FadeState::None);
    // The same value as before, but the fade is over, so it now applies: 0.5 * 0.5 * 127 = 31.75,
    // truncated to 31.
    sound_.SetEffectsVolume(0.5f);
    EXPECT_EQ(Level(c), 31);
    sound_.SetChannelVolume(c, 0.02f);
    // Even at full effects volume 0.02 gives just 2.54, under the limit of three. The requested
    // 0.02 is still kept, so silence does not lose the setting.
    EXPECT_EQ(Level(c), 0);
    EXPECT_EQ(sound_.Channel(c)->relativeVolume, 0.02f);
}

TEST_F(SoundSystemTest, FadeOutClosesTheVoiceAndTheNextUpdateFreesTheChannel) {
    ConstructOn();
    const std::int32_t c = sound_.PlaySample("waves_loop", kPlayLoop, 0.0f);
    ASSERT_EQ(Level(c), 127);
    sound_.FadeOutChannel(c, 2.0f);
    sound_.UpdateFades(1.0f);
    EXPECT_EQ(Level(c), 63);
    sound_.UpdateFades(1.0f);
    EXPECT_EQ(Level(c), 0);
    // At exactly two seconds the voice is silent but still open, as with a fade-in that has just
    // reached its target.
    EXPECT_EQ(sound_.GetChannelStatus(c).active, 1);
    EXPECT_EQ(Fade(c), FadeState::OutThenClose);
    // The step past the end closes the voice, yet the channel stays held. UpdateFades does not
    // free channels.
    sound_.UpdateFades(0.001f);
    EXPECT_EQ(sound_.GetChannelStatus(c).open, 0);
    ASSERT_NE(sound_.Channel(c), nullptr);
    // No time needs to pass for this: Update frees a channel whose voice is closed even when given
    // a zero step.
    sound_.Update(0.0f);
    EXPECT_EQ(sound_.Channel(c), nullptr);

    // A zero-second fade-out silences at once and closes on the next step that has time in it.
    const std::int32_t d = sound_.PlaySample("waves_loop", kPlayLoop, 0.0f);
    sound_.FadeOutChannel(d, 0.0f);
    sound_.UpdateFades(0.0f);
    EXPECT_EQ(Level(d), 0);
    EXPECT_EQ(sound_.GetChannelStatus(d).active, 1);
    EXPECT_EQ(Fade(d), FadeState::OutThenClose);
    sound_.UpdateFades(0.01f);
    EXPECT_EQ(sound_.GetChannelStatus(d).open, 0);
}

TEST_F(SoundSystemTest, SixteenPlaysFillThePlainChannelsInOrder) {
    ConstructOn();
    for (std::int32_t i = 0; i < kPlainChannelCount; ++i) {
        EXPECT_EQ(sound_.PlaySample("waves_loop", kPlayLoop, 0.0f), i);
    }
    // The eight positional channels are still free, but a plain play does not fall back to them.
    EXPECT_EQ(sound_.PlaySample("waves_loop", kPlayLoop, 0.0f), -1);
    EXPECT_EQ(sound_.CountBusyPlainChannels(), 16);
    EXPECT_EQ(sound_.CountBusySpatialChannels(), 0);
    EXPECT_EQ(sound_.CountChannelsOfOwner(-1), 16);
    EXPECT_EQ(sound_.CountChannelsOfOwner(7), 0);
    // One image serves all sixteen.
    std::int32_t references = 0;
    std::uint32_t size = 0;
    ASSERT_TRUE(sound_.Bank()->Query("waves_loop.wav", references, size));
    EXPECT_EQ(references, 16);
    // The cache holds the size of one image, so the sixteen plays share it by reference count and
    // do not copy it.
    EXPECT_EQ(sound_.Bank()->CachedBytes(), size);
    // Stopping frees the channel at once, and the next play takes the first free number, here 5.
    sound_.StopChannel(5);
    EXPECT_EQ(sound_.PlaySample("arrested001", 1, 0.0f), 5);
    sound_.StopAll();
    EXPECT_EQ(sound_.CountBusyPlainChannels(), 0);
    ASSERT_TRUE(sound_.Bank()->Query("waves_loop.wav", references, size));
    // StopAll must give back each voice's reference; one left over would show here as a count
    // above zero.
    EXPECT_EQ(references, 0);
}

TEST_F(SoundSystemTest, PlayAtVolumeScalesByTheEffectsVolume) {
    ConstructOn();
    sound_.SetEffectsVolume(0.5f);
    const std::int32_t c = sound_.PlaySampleAtVolume("waves_loop", 0.5f, kPlayLoop, 0.0f);
    ASSERT_GE(c, 0);
    EXPECT_EQ(sound_.Channel(c)->relativeVolume, 0.5f);
    // The effects volume goes into the target but not into relativeVolume: 0.5 * 0.5 * 127 =
    // 31.75, truncated to 31. With no fade-in the level starts there.
    EXPECT_EQ(sound_.Channel(c)->targetLevel, 31.0f);
    EXPECT_EQ(Fade(c), FadeState::None);
    EXPECT_EQ(Level(c), 31);
    EXPECT_EQ(sound_.Channel(c)->owner, -1);
    // PlaySample records the effects volume, so a later change scales it again.
    const std::int32_t d = sound_.PlaySample("waves_loop", kPlayLoop, 0.0f);
    // 0.5 * 127 = 63.5, truncated to 63.
    EXPECT_EQ(Level(d), 63);
    sound_.SetEffectsVolume(0.8f);
    // d was played at effects volume 0.5 and keeps that as its relative volume, so it now gets 0.8
    // * 0.5 * 127 = 50.8, level 50, the same as c. Without the recorded 0.5 it would be 101.
    EXPECT_EQ(Level(d), VolumeLevel(0.8f * 0.5f));
    EXPECT_EQ(Level(c), VolumeLevel(0.8f * 0.5f));
}

TEST_F(SoundSystemTest, LookupsAndChannelArgumentsOutsideTheRange) {
    ConstructOn();
    EXPECT_EQ(sound_.FindChannelByName("waves_loop"), -1);
    sound_.PlaySample("arrested001", kPlayLoop, 0.0f);
    const std::int32_t c = sound_.PlaySample("waves_loop", kPlayLoop, 0.0f);
    EXPECT_EQ(sound_.FindChannelByName("WAVES_LOOP"), c);
    // The whole name has to match; a prefix finds nothing.
    EXPECT_EQ(sound_.FindChannelByName("waves"), -1);
    // Valid channels are 0 to 15 for plain and 16 to 23 for positional samples, so 24 is the first
    // number past the end.
    for (const std::int32_t bad : {-1, 24, 1000}) {
        sound_.SetChannelVolume(bad, 0.1f);
        sound_.FadeChannelTo(bad, 0.1f, 1.0f);
        sound_.FadeOutChannel(bad, 1.0f);
        sound_.RestartChannel(bad);
        sound_.StopChannel(bad);
        EXPECT_EQ(sound_.GetChannelStatus(bad).open, 0);
        // An invalid channel gets a default status, closed and with unit gains, so callers may
        // read it without checking the number first.
        EXPECT_EQ(sound_.GetChannelStatus(bad).leftGain, 1.0f);
        EXPECT_EQ(sound_.Channel(bad), nullptr);
    }
    // A free channel ignores them too.
    sound_.FadeOutChannel(9, 1.0f);
    EXPECT_EQ(sound_.Channel(9), nullptr);
    EXPECT_EQ(sound_.CountBusyPlainChannels(), 2);
}

TEST_F(SoundSystemTest, RestartRewindsAndFinishedOneShotsAreFreedByUpdate) {
    ConstructOn();
    const std::int32_t loop = sound_.PlaySample("waves_loop", kPlayLoop, 0.0f);
    // Frames are submitted in real time, so the test polls, for at most 400 * 10 ms, about four
    // seconds.
    for (int i = 0; i < 400 && sound_.GetChannelStatus(loop).framesSubmitted <= 2205; ++i) {
        SDL_Delay(10);
    }
    const std::uint64_t before = sound_.GetChannelStatus(loop).framesSubmitted;
    // If the wait ran out, the comparison after the restart would prove nothing, so the test stops
    // here.
    ASSERT_GT(before, 2205u);
    sound_.RestartChannel(loop);
    // The count drops back with the rewind. Playback goes on meanwhile and may have submitted new
    // frames already, so the check asks for fewer and not for zero.
    EXPECT_LT(sound_.GetChannelStatus(loop).framesSubmitted, before);
    const std::int32_t once = sound_.PlaySample("short_mono", 1, 0.0f);
    ASSERT_EQ(once, 1);
    bool freed = false;
    for (int i = 0; i < 400 && !freed; ++i) {
        SDL_Delay(10);
        // A one-shot that has run out keeps its channel until Update collects it, so the wait has
        // to call Update on each turn.
        sound_.Update(0.01f);
        freed = sound_.Channel(once) == nullptr;
    }
    EXPECT_TRUE(freed);
    // The looping voice went through the same updates and must not be collected.
    EXPECT_NE(sound_.Channel(loop), nullptr);
}

TEST_F(SoundSystemTest, MutingSilencesOpenAndLaterVoicesKeepingTheirLevels) {
    ConstructOn();
    const std::int32_t c = sound_.PlaySample("waves_loop", kPlayLoop, 0.0f);
    // Muting is a free function, not a setting of sound_. It zeroes the output gain and leaves the
    // level alone, which is how unmuting can bring back the old loudness.
    SetSamplesMuted(true);
    EXPECT_TRUE(SamplesMuted());
    EXPECT_EQ(sound_.GetChannelStatus(c).gain, 0.0f);
    EXPECT_EQ(Level(c), 127);
    // A voice opened while muted has to pick up the flag as well, or it would be heard.
    const std::int32_t d = sound_.PlaySample("arrested001", kPlayLoop, 0.0f);
    EXPECT_EQ(sound_.GetChannelStatus(d).gain, 0.0f);
    SetSamplesMuted(false);
    EXPECT_FLOAT_EQ(sound_.GetChannelStatus(c).gain, 1.0f);
    EXPECT_FLOAT_EQ(sound_.GetChannelStatus(d).gain, 1.0f);
}

TEST_F(SoundSystemTest, CloseUnderAScriptReportsTheCleanUp) {
    tdm::test::ScopedEnv script("TDM_SCRIPT");
    ConstructOn();
    sound_.PlaySample("waves_loop", kPlayLoop, 0.0f);
    {
        test::LogCapture log;
        // TDM_SCRIPT has not been set yet, so closing an open voice reports nothing. The layer can
        // still play afterwards.
        sound_.Close();
        EXPECT_EQ(log.Count("samples-cleanup"), 0);
    }
    script.Set("");
    sound_.PlaySample("waves_loop", kPlayLoop, 0.0f);
    test::LogCapture log;
    sound_.Shutdown();
    // One voice is counted, the one played after Close; the earlier voice was closed then and must
    // not be counted again.
    EXPECT_EQ(log.Count("autotest: PASS samples-cleanup closed=1"), 1);
    EXPECT_EQ(SoundSystem::Get(), nullptr);
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
}

TEST_F(SoundSystemTest, ADiskFileInAMissingFolderLeavesTheChannelFree) {
    ConstructOn();
    // The driver is changed after ConstructOn, so construction succeeds and the failure comes when
    // the play opens its stream.
    test::ScopedSdlEnv driver("SDL_AUDIO_DRIVER");
    test::ScopedSdlEnv file("SDL_AUDIO_DISK_OUTPUT_FILE");
    driver.Set("disk");
    file.Set((std::filesystem::path(TDM_SAMPLE_FIXTURE_DIR) / "no-such-folder" / "out.raw").string());
    test::LogCapture log;
    // As with a missing sample, the answer is the free channel's number although nothing plays on
    // it.
    EXPECT_EQ(sound_.PlaySample("waves_loop", kPlayLoop, 0.0f), 0);
    EXPECT_EQ(sound_.Channel(0), nullptr);
    // The failure is logged twice: once for the stream, naming the driver, and once for the sample
    // that could not be played.
    EXPECT_EQ(log.Count("samples: SDL stream failed: "), 1);
    EXPECT_EQ(log.Count("(audio driver disk)"), 1);
    EXPECT_EQ(log.Count("samples: cannot play waves_loop.wav: "), 1);
}

TEST(SoundDeviceProbeTest, NoPlaybackDeviceRunsSilent) {
    test::ScopedSdlEnv driver("SDL_AUDIO_DRIVER");
    // SDL cannot start its audio subsystem with a driver name it does not know.
    driver.Set("no-such-driver");
    test::LogCapture log;
    EXPECT_FALSE(SoundDeviceAvailable());
    EXPECT_EQ(log.Count("sound: SDL audio unavailable: "), 1);
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
    // The second probe sees the new driver, so the first failure is not remembered. Failed or not,
    // a probe leaves the subsystem shut down.
    driver.Set("dummy");
    EXPECT_TRUE(SoundDeviceAvailable());
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
}

}  // namespace
}  // namespace tdm::audio
