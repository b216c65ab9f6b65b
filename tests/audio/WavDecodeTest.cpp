// The decoder on every WAV case of the fixtures, against a python3
// transcription; the SDL hints it overrides are put back as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <SDL3/SDL.h>

#include "audio/AudioTestSupport.h"
#include "audio/WavDecode.h"

namespace tdm::audio {
namespace {

TEST(WavDecodeTest, EveryVariantGivesTheTranscriptionsChannelsRateAndSampleCount) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(test::FixtureVariants())) {
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 17u);
    std::string cases;
    std::vector<std::string> answers;
    for (const std::filesystem::path& file : files) {
        const std::vector<std::uint8_t> image = test::ReadBytes(file);
        DecodedWav pcm;
        const bool ok = DecodeWav(image.data(), image.size(), pcm);
        cases += file.string() + "\n";
        if (ok) {
            answers.push_back(std::to_string(pcm.channels) + " " + std::to_string(pcm.rate) + " " +
                              std::to_string(pcm.samples.size()));
        } else {
            EXPECT_EQ(pcm.channels, 0) << file;
            EXPECT_EQ(pcm.rate, 0) << file;
            EXPECT_TRUE(pcm.samples.empty()) << file;
            answers.push_back("rejected");
        }
    }
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_DECODE_WAV_SCRIPT}, cases, answers, "variant");
}

TEST(WavDecodeTest, KnownCasesDecodeAsWritten) {
    struct Case {
        const char* file;
        int channels;
        int rate;
        std::size_t samples;  // 0: rejected
    };
    // A few pinned outcomes, so that decoder and transcription cannot drift together.
    const Case cases[] = {
        {"mono16.wav", 1, 22050, 300},       {"stereo16.wav", 2, 44100, 512},
        {"fact_smaller.wav", 1, 11025, 100}, {"fact_larger.wav", 2, 11025, 800},
        {"half_frame.wav", 2, 22050, 180},   {"chunk_past_riff.wav", 0, 0, 0},
        {"huge_chunk.wav", 0, 0, 0},         {"pcm8.wav", 0, 0, 0},
        {"pcm24.wav", 0, 0, 0},              {"three_channels.wav", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> image = test::ReadBytes(test::FixtureVariants() / c.file);
        DecodedWav pcm;
        EXPECT_EQ(DecodeWav(image.data(), image.size(), pcm), c.samples != 0) << c.file;
        EXPECT_EQ(pcm.channels, c.channels) << c.file;
        EXPECT_EQ(pcm.rate, c.rate) << c.file;
        EXPECT_EQ(pcm.samples.size(), c.samples) << c.file;
    }
    // The samples are the data chunk's, in order: the fixture's first value is 20000.
    const std::vector<std::uint8_t> image = test::ReadBytes(test::FixtureVariants() / "mono16.wav");
    DecodedWav pcm;
    ASSERT_TRUE(DecodeWav(image.data(), image.size(), pcm));
    EXPECT_EQ(pcm.samples.front(), 20000);
    EXPECT_FALSE(DecodeWav(nullptr, 0, pcm));
}

TEST(WavDecodeTest, HintsArePutBackAsTheyWere) {
    SDL_SetHintWithPriority(SDL_HINT_WAVE_TRUNCATION, "verystrict", SDL_HINT_OVERRIDE);
    SDL_ResetHint(SDL_HINT_WAVE_FACT_CHUNK);
    const char* before_fact = SDL_GetHint(SDL_HINT_WAVE_FACT_CHUNK);
    const std::vector<std::uint8_t> image = test::ReadBytes(test::FixtureVariants() / "half_frame.wav");
    DecodedWav pcm;
    // The override drops the half frame although the caller asked for strict truncation.
    EXPECT_TRUE(DecodeWav(image.data(), image.size(), pcm));
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_WAVE_TRUNCATION), "verystrict");
    EXPECT_EQ(SDL_GetHint(SDL_HINT_WAVE_FACT_CHUNK), before_fact);
    SDL_ResetHint(SDL_HINT_WAVE_TRUNCATION);
}

}  // namespace
}  // namespace tdm::audio
