// The world's and the weather's sound slots as the sound system fills them,
// and the audio suspension notices.
#include <gtest/gtest.h>

#include "audio/AudioSuspension.h"
#include "audio/AudioTestSupport.h"
#include "audio/SoundSystem.h"
#include "object/script/ScriptServices.h"
#include "weather/WeatherServices.h"
#include "world/WorldServices.h"

namespace tdm::audio {
namespace {

// Exercises the sound system through the narrow interfaces that the world, the weather and the
// object scripts see. The members are built in the order written and destroyed in reverse, so
// environment_ is there before sound_ is created and outlives it.
class SimulationSoundsTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The freeing test has already emptied the registration through FreeSamples, so the
        // shutdown runs just for a test that leaves sound_ registered.
        if (SoundSystem::Get() == &sound_) {
            sound_.Shutdown();
        }
    }
    test::AudioEnvironment environment_;
    SoundSystem sound_;
};

TEST_F(SimulationSoundsTest, ConstructionFillsBothSlotsAndFreeingClearsThem) {
    EXPECT_EQ(world::GetWorldSound(), nullptr);
    EXPECT_EQ(weather::GetWeatherSound(), nullptr);
    sound_.Construct(true);
    sound_.SetEffectsVolume(1.0f);
    world::WorldSound* world_sound = world::GetWorldSound();
    weather::WeatherSound* weather_sound = weather::GetWeatherSound();
    ASSERT_NE(world_sound, nullptr);
    ASSERT_NE(weather_sound, nullptr);

    world_sound->PlaySampleAtVolume("arrested001", 0.5f, 1, 0);
    EXPECT_EQ(sound_.FindChannelByName("arrested001"), 0);
    // 0.5 * 127 = 63.5, truncated to 63.
    EXPECT_EQ(sound_.GetChannelStatus(0).level, 63);
    // The last argument is a fade-in time: a non-zero one leaves the channel fading towards its
    // target.
    world_sound->PlaySampleAtVolume("waves_loop", 1.0f, 2, 2);
    EXPECT_EQ(sound_.Channel(1)->fade, FadeState::ToTarget);

    const std::int32_t rain = weather_sound->Play("waves_loop", 0.25f, 2, 0.0f);
    // The world's two plays hold channels 0 and 1, and the weather draws from the same plain
    // channels, so it gets 2.
    EXPECT_EQ(rain, 2);
    // The lookup ignores case and answers the first match, here the world's channel 1 and not the
    // weather's own channel 2.
    EXPECT_EQ(weather_sound->ChannelPlaying("WAVES_LOOP"), 1);
    weather_sound->SetVolume(rain, 1.0f);
    EXPECT_EQ(sound_.GetChannelStatus(rain).level, 127);
    weather_sound->FadeOut(rain, 1.0f);
    EXPECT_EQ(sound_.Channel(rain)->fade, FadeState::OutThenClose);
    // Halt frees the channel at once, even in the middle of a fade-out, without waiting for an
    // update.
    weather_sound->Halt(rain);
    EXPECT_EQ(sound_.Channel(rain), nullptr);
    weather_sound->Halt(99);  // ignored

    // The object scripts' positional samples carry their tag as the owner.
    object::ScriptSoundServices* script_sound = object::GetScriptSoundServices();
    ASSERT_NE(script_sound, nullptr);
    // Positional channels are numbered from 16, after the sixteen plain ones, however few of those
    // are busy.
    EXPECT_EQ(script_sound->PlaySample3D("arrested001", 10.0f, 20.0f, 0.0f, 2, 42), 16);
    EXPECT_EQ(sound_.CountChannelsOfOwner(42), 1);

    sound_.FreeSamples();
    EXPECT_EQ(world::GetWorldSound(), nullptr);
    EXPECT_EQ(weather::GetWeatherSound(), nullptr);
    EXPECT_EQ(object::GetScriptSoundServices(), nullptr);
}

TEST_F(SimulationSoundsTest, TheWeatherGetsNoChannelForASampleThatDidNotPlay) {
    sound_.Construct(true);
    sound_.SetEffectsVolume(1.0f);
    weather::WeatherSound* weather_sound = weather::GetWeatherSound();
    // The layer answers the free channel 0 here; the weather must not hold it.
    EXPECT_EQ(sound_.PlaySample("no_such_rain", 2, 0.0f), 0);
    // With -1 the weather cannot later change or halt whatever sample takes channel 0 next.
    EXPECT_EQ(weather_sound->Play("no_such_rain", 1.0f, 2, 0.0f), -1);
    EXPECT_EQ(weather_sound->ChannelPlaying("no_such_rain"), -1);
    // The pointer fetched before this second construction is used again below, and with sound off
    // it answers -1 even for a sample that exists.
    sound_.Construct(false);
    EXPECT_EQ(weather_sound->Play("waves_loop", 1.0f, 2, 0.0f), -1);
}

TEST(AudioSuspensionTest, NoticesCountOncePerSuspensionAndLogEachLineOnce) {
    test::LogCapture log;
    // The counter outlives a single test, so the checks compare with its starting value and not
    // with zero.
    const std::int32_t before = *GetAudioSuspendCounter();
    // A resume with no suspension before it must stay silent: this call and the repeated one below
    // add nothing to the single "resumed" line.
    NoteAudioResumed();
    NoteAudioSuspended();
    NoteAudioSuspended();
    NoteAudioResumed();
    NoteAudioResumed();
    EXPECT_EQ(*GetAudioSuspendCounter(), before + 1);
    EXPECT_EQ(log.Count("audio output: suspended for a long frame"), 1);
    EXPECT_EQ(log.Count("audio output: resumed"), 1);
    // The resume above ended the first suspension, so this one is new and counts again.
    NoteAudioSuspended();
    NoteAudioResumed();
    EXPECT_EQ(*GetAudioSuspendCounter(), before + 2);
}

}  // namespace
}  // namespace tdm::audio
