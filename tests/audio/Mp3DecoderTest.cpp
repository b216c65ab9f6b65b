// The music decoder on streams whose channel count changes part-way: every
// frame comes out in the channel count the stream opened with, so the tone
// keeps its pitch and the track its length.
#include "audio/Mp3Decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tdm::audio {
namespace {

const std::filesystem::path kTracks = TDM_MUSIC_FIXTURE_DIR;

// Rising zero crossings per second of channel 0 over [from, to) seconds: the
// tone's frequency.
double ToneHz(const std::vector<float>& samples, std::uint32_t channels, std::uint32_t rate, double from, double to) {
    const auto first = static_cast<std::size_t>(from * rate);
    const auto last = static_cast<std::size_t>(to * rate);
    int rises = 0;
    for (std::size_t frame = first + 1; frame < last && frame * channels < samples.size(); ++frame) {
        if (samples[(frame - 1) * channels] < 0.0f && samples[frame * channels] >= 0.0f) {
            ++rises;
        }
    }
    return rises / (to - from);
}

TEST(Mp3DecoderTest, AChannelCountThatChangesPartWayKeepsTheFirstOne) {
    struct Case {
        const char* file;
        std::uint32_t channels;
    };
    const Case cases[] = {{"mono_then_stereo.mp3", 1}, {"stereo_then_mono.mp3", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Mp3Decoder decoder;
        ASSERT_TRUE(decoder.Open((kTracks / c.file).string()));
        EXPECT_EQ(decoder.Channels(), c.channels);
        EXPECT_EQ(decoder.SampleRate(), 44100u);
        std::vector<float> samples;
        std::vector<float> piece(4096 * c.channels);
        std::uint64_t frames = 0;
        for (std::uint64_t got = 0; (got = decoder.ReadFrames(piece.data(), 4096)) > 0;) {
            samples.insert(samples.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(got * c.channels));
            frames += got;
        }
        // Two seconds, give or take the encoders' padding.
        EXPECT_NEAR(static_cast<double>(frames), 2.0 * 44100, 0.1 * 44100);
        EXPECT_EQ(frames, decoder.FrameCount());
        EXPECT_NEAR(ToneHz(samples, c.channels, 44100, 0.2, 0.8), 440.0, 10.0) << "first part";
        EXPECT_NEAR(ToneHz(samples, c.channels, 44100, 1.2, 1.8), 440.0, 10.0) << "after the switch";
    }
}

}  // namespace
}  // namespace tdm::audio
