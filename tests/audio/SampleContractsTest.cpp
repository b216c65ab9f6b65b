// The three self-checks on SDL's dummy driver: every line passes with the
// fixture pack's samples and a working device, and the checks fail without
// the samples or without a device (they are not vacuous).
#include <gtest/gtest.h>

#include "audio/AudioTestSupport.h"
#include "audio/SampleContracts.h"
#include "audio/SoundSystem.h"

namespace tdm::audio {
namespace {

// Runs the audio layer's self-checks and judges them by the lines they log. RunAll constructs the
// sound system and then calls the four contract functions in order, while a LogCapture created
// beforehand collects their PASS and FAILED lines for counting. One test expects a full set of
// passes; the other two take away the samples or the device and expect particular checks to fail.
// TearDown undoes the mute that the checks leave behind.
class SampleContractsTest : public ::testing::Test {
protected:
    void TearDown() override {
        sound_.UnmuteAll();
        if (SoundSystem::Get() == &sound_) {
            sound_.Shutdown();
        }
    }
    void RunAll() {
        sound_.Construct(true);
        RunSamplesContract(sound_);
        RunSampleQueriesContract(sound_);
        RunSoundLifecycleContract();
        RunSpatialContract(sound_);
    }
    test::AudioEnvironment environment_;
    // Declared after environment_, so it is destroyed first, while the environment still stands.
    SoundSystem sound_;
};

TEST_F(SampleContractsTest, EveryCheckPassesOnTheFixturePack) {
    test::LogCapture log;
    RunAll();
    EXPECT_EQ(log.Count("autotest: PASS samples-contract "), 45);
    EXPECT_EQ(log.Count("autotest: PASS lifecycle-contract "), 7);
    EXPECT_EQ(log.Count("autotest: PASS spatial-contract "), 31);
    EXPECT_EQ(log.Count("FAILED"), 0);
    // Goes over the lines one by one so that a failure prints the text of the offending line.
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("FAILED"), std::string::npos) << line;
    }
    // The live layer is left registered, muted and at full effects volume.
    EXPECT_EQ(SoundSystem::Get(), &sound_);
    EXPECT_TRUE(SamplesMuted());
    EXPECT_EQ(sound_.GetEffectsVolume(), 1.0f);
}

TEST_F(SampleContractsTest, WithoutTheSamplesTheLevelChecksFail) {
    tdm::test::ScratchDirectory scratch("contracts");
    std::filesystem::create_directories(scratch.path() / "packs" / "base" / "sounds");
    // One sample is kept because a bank that finds none at all ends the program. The checks that
    // need other samples can then fail and be logged.
    std::filesystem::copy_file(test::FixturePackSounds() / "short_mono.wav",
                               scratch.path() / "packs" / "base" / "sounds" / "short_mono.wav");
    InitSampleBackend(scratch.path());
    test::LogCapture log;
    RunAll();
    EXPECT_EQ(log.Count("autotest: FAILED samples-contract fade-in-start"), 1);
    EXPECT_EQ(log.Count("autotest: FAILED samples-contract fade-out-half"), 1);
    EXPECT_EQ(log.Count("autotest: FAILED spatial-contract playing-sample"), 1);
    EXPECT_EQ(log.Count("autotest: PASS lifecycle-contract enabled-uses-sdl"), 1);
}

TEST_F(SampleContractsTest, WithoutADeviceTheEnabledCheckFails) {
    // Constructed before the driver name is changed, so the bad driver is in force only for the
    // lifecycle check that follows.
    sound_.Construct(true);
    test::ScopedSdlEnv driver("SDL_AUDIO_DRIVER");
    driver.Set("no-such-driver");
    test::LogCapture log;
    RunSoundLifecycleContract();
    EXPECT_EQ(log.Count("autotest: FAILED lifecycle-contract enabled-uses-sdl"), 1);
    // Even when the enabled check fails, the sound system that was current before must be put
    // back.
    EXPECT_EQ(log.Count("autotest: PASS lifecycle-contract fixture-restores-current-sound"), 1);
    EXPECT_EQ(SoundSystem::Get(), &sound_);
}

}  // namespace
}  // namespace tdm::audio
