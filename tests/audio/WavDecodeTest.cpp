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

// SDL's allocations pass through these while a case decodes: the largest
// request is kept. They hand every call to SDL's own functions, so memory
// taken before or after is freed as usual.
struct SdlAllocations {
    static inline SDL_malloc_func malloc_call = nullptr;
    static inline SDL_calloc_func calloc_call = nullptr;
    static inline SDL_realloc_func realloc_call = nullptr;
    static inline SDL_free_func free_call = nullptr;
    static inline std::size_t largest = 0;
    static void* Malloc(std::size_t size) {
        largest = std::max(largest, size);
        return malloc_call(size);
    }
    static void* Calloc(std::size_t count, std::size_t size) {
        largest = std::max(largest, count * size);
        return calloc_call(count, size);
    }
    static void* Realloc(void* memory, std::size_t size) {
        largest = std::max(largest, size);
        return realloc_call(memory, size);
    }
};

std::vector<std::uint8_t> Le32(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// A RIFF/WAVE image of the given chunk bytes; its RIFF length is the file's.
std::vector<std::uint8_t> Riff(const std::vector<std::vector<std::uint8_t>>& chunks) {
    std::vector<std::uint8_t> body = {'W', 'A', 'V', 'E'};
    for (const std::vector<std::uint8_t>& chunk : chunks) {
        body.insert(body.end(), chunk.begin(), chunk.end());
    }
    std::vector<std::uint8_t> file = {'R', 'I', 'F', 'F'};
    const std::vector<std::uint8_t> length = Le32(static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), length.begin(), length.end());
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// A chunk header stating `size` followed by `body` (which may be shorter).
std::vector<std::uint8_t> Chunk(const char* tag, std::uint32_t size, std::vector<std::uint8_t> body) {
    std::vector<std::uint8_t> chunk(tag, tag + 4);
    const std::vector<std::uint8_t> length = Le32(size);
    chunk.insert(chunk.end(), length.begin(), length.end());
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

// 16-bit PCM, mono, 22050 Hz.
std::vector<std::uint8_t> Format() {
    return Chunk("fmt ", 16, {1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0});
}

// A chunk whose stated size runs far past the end of a small file is refused
// before SDL takes memory for that size: no request passes what the file holds.
TEST(WavDecodeTest, ChunkSizesPastTheFileAskForNoMemory) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> image;
    };
    const std::vector<std::uint8_t> pcm(900, 1);
    const Case cases[] = {
        {"data chunk of 4 GB", Riff({Format(), Chunk("data", 0xFFFFFF00u, pcm)})},
        {"data chunk of 4 GB after a fact chunk",
         Riff({Format(), Chunk("fact", 4, Le32(450)), Chunk("data", 0xFFFFFFF0u, pcm)})},
        {"format chunk of 4 GB", Riff({Chunk("fmt ", 0xFFFFFFF0u, pcm)})},
    };
    SDL_GetOriginalMemoryFunctions(&SdlAllocations::malloc_call, &SdlAllocations::calloc_call,
                                   &SdlAllocations::realloc_call, &SdlAllocations::free_call);
    ASSERT_TRUE(SDL_SetMemoryFunctions(&SdlAllocations::Malloc, &SdlAllocations::Calloc, &SdlAllocations::Realloc,
                                       SdlAllocations::free_call));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SdlAllocations::largest = 0;
        DecodedWav pcm_out;
        EXPECT_FALSE(DecodeWav(c.image.data(), c.image.size(), pcm_out));
        EXPECT_LE(SdlAllocations::largest, std::max<std::size_t>(4096, 8 * c.image.size()));
    }
    EXPECT_TRUE(SDL_SetMemoryFunctions(SdlAllocations::malloc_call, SdlAllocations::calloc_call,
                                       SdlAllocations::realloc_call, SdlAllocations::free_call));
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
