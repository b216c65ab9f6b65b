// 200 random sequences of plays, volume changes, fades, stops and updates on
// the plain channels, against a float32 python3 transcription of the levels
// and the fade step: every level, fade state, remaining time and target.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "audio/AudioTestSupport.h"
#include "audio/SoundSystem.h"

namespace tdm::audio {
namespace {

// Gives the eight hex digits of the float's bit pattern, so 1.0f becomes "3f800000". Comparing
// bits rather than decimals shows a difference in the last bit, and keeps NaN and -0 apart from
// other values.
std::string Bits(float value) {
    // Eight digits and the terminating null.
    char text[9];
    std::snprintf(text, sizeof text, "%08x", std::bit_cast<std::uint32_t>(value));
    return text;
}

// The answer line of the transcription for the layer's present state.
std::string Describe(const SoundSystem& sound, const std::string& result) {
    // The line holds the call's result, the effects level after " e", then "
    // channel=level,fade,remaining,target" for each channel that has a record. A channel without a
    // record adds no text, so one that ended on one side only still makes the lines differ.
    std::string line = result + " e" + std::to_string(sound.GetEffectsLevel());
    for (std::int32_t c = 0; c < kPlainChannelCount; ++c) {
        if (const SampleChannel* record = sound.Channel(c)) {
            line += " " + std::to_string(c) + "=" + std::to_string(sound.GetChannelStatus(c).level) + "," +
                    std::to_string(static_cast<std::int32_t>(record->fade)) + "," + Bits(record->fadeRemaining) + "," +
                    Bits(record->targetLevel);
        }
    }
    return line;
}

// One generator feeds every choice, so the order of the draws fixes the sequences: one more draw
// anywhere changes all that follows it. The script needs no generator of its own, since each drawn
// value is written into its input.
class Sequences {
public:
    explicit Sequences(std::uint32_t seed) : random_(seed) {}

    float Volume() {
        // Mostly inside 0..1, sometimes outside or NaN.
        const int kind = Pick(20);
        // Of the 20 equally likely kinds, 0 gives NaN, 1 and 2 give the wider range and the other
        // 17 stay within 0..1.
        if (kind == 0) {
            return std::bit_cast<float>(0x7fc00000u);
        }
        if (kind < 3) {
            return std::uniform_real_distribution<float>(-0.5f, 1.5f)(random_);
        }
        return std::uniform_real_distribution<float>(0.0f, 1.0f)(random_);
    }
    float Seconds() {
        // Two draws in three take one of these edge times, such as no time at all or one frame at
        // 60 Hz; the rest fall anywhere from 0 to 3 seconds.
        static constexpr float kTimes[] = {0.0f, 0.001f, 1.0f / 60.0f, 0.1f, 0.5f, 1.0f, 2.0f};
        return Pick(3) == 0 ? std::uniform_real_distribution<float>(0.0f, 3.0f)(random_) : kTimes[Pick(7)];
    }
    // One draw in ten is -1, which names no channel; the others are 0 to 5.
    std::int32_t Channel() { return Pick(10) == 0 ? -1 : Pick(6); }
    // The distribution includes both ends, hence count - 1; count must be at least 1.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

private:
    std::mt19937 random_;
};

// The script's input and the expected answers grow in step, one line each per operation. 200
// sequences of one reset and 16 steps make 3400 of each, and a line added to one alone would shift
// every later comparison.
TEST(VolumeFadesTest, RandomSequencesEqualTheFloat32Transcription) {
    test::AudioEnvironment environment;
    SoundSystem sound;
    sound.Construct(true);
    ASSERT_TRUE(sound.Enabled());
    // A voice of its own keeps SDL's audio and the device open between the
    // sequences, so that each play opens a stream only.
    const std::vector<std::uint8_t> image = test::ReadBytes(test::FixturePackSounds() / "arrested001.wav");
    DecodedWav pcm;
    ASSERT_TRUE(DecodeWav(image.data(), image.size(), pcm));
    SampleVoice keeper;
    ASSERT_TRUE(keeper.Open(std::move(pcm), true, 0, false, std::nullopt));
    // The fixed seed makes a failing run repeatable.
    Sequences random(20240611u);
    std::string cases;
    std::vector<std::string> answers;
    for (int sequence = 0; sequence < 200; ++sequence) {
        // Stops every sample channel, not just the plain ones that Describe prints, so that no
        // sound is carried over from the sequence before.
        for (std::int32_t c = 0; c < kSampleChannelCount; ++c) {
            sound.StopChannel(c);
        }
        const float effects = random.Volume();
        sound.SetEffectsVolume(effects);
        // One "reset" line stands for both the stops and the new effects volume.
        cases += "reset " + Bits(effects) + "\n";
        answers.push_back(Describe(sound, "-"));
        for (int step = 0; step < 16; ++step) {
            std::string op;
            std::string result = "-";
            // Kinds 0 and 1 both play, so plays come up twice as often as any other operation.
            const int kind = random.Pick(10);
            if (kind < 2) {
                const float fade = random.Pick(2) == 0 ? 0.0f : random.Seconds();
                result = std::to_string(sound.PlaySample("waves_loop", kPlayLoop, fade));
                op = "play " + Bits(fade);
            } else if (kind == 2) {
                // Values are drawn into locals before the call: C++ leaves the order in which
                // arguments are evaluated open, and the op line must carry the same values.
                const float volume = random.Volume();
                const float fade = random.Pick(2) == 0 ? 0.0f : random.Seconds();
                result = std::to_string(sound.PlaySampleAtVolume("waves_loop", volume, kPlayLoop, fade));
                op = "playv " + Bits(volume) + " " + Bits(fade);
            } else if (kind == 3) {
                const std::int32_t c = random.Channel();
                const float volume = random.Volume();
                sound.SetChannelVolume(c, volume);
                op = "setvol " + std::to_string(c) + " " + Bits(volume);
            } else if (kind == 4) {
                const std::int32_t c = random.Channel();
                const float volume = random.Volume();
                const float seconds = random.Seconds();
                sound.FadeChannelTo(c, volume, seconds);
                op = "fade " + std::to_string(c) + " " + Bits(volume) + " " + Bits(seconds);
            } else if (kind == 5) {
                const std::int32_t c = random.Channel();
                const float seconds = random.Seconds();
                sound.FadeOutChannel(c, seconds);
                op = "fadeout " + std::to_string(c) + " " + Bits(seconds);
            } else if (kind == 6) {
                const float volume = random.Volume();
                sound.SetEffectsVolume(volume);
                op = "effects " + Bits(volume);
            } else if (kind == 7) {
                const float seconds = random.Seconds();
                sound.Update(seconds);
                op = "update " + Bits(seconds);
            } else if (kind == 8) {
                const float seconds = random.Seconds();
                // Has a word of its own, "fades", so the script can tell this call from Update.
                sound.UpdateFades(seconds);
                op = "fades " + Bits(seconds);
            } else {
                const std::int32_t c = random.Channel();
                sound.StopChannel(c);
                op = "stop " + std::to_string(c);
            }
            cases += op + "\n";
            // Taken after the operation, so each answer shows the state that its own line led to.
            answers.push_back(Describe(sound, result));
        }
    }
    sound.Shutdown();
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_VOLUME_FADES_SCRIPT}, cases, answers, "operation");
}

}  // namespace
}  // namespace tdm::audio
