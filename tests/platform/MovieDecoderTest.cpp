// The movie decoder against ffprobe's reading of the same movies.
#include "platform/MovieDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/MovieFixtures.h"

namespace tdm::platform {
namespace {

using test::MovieFixtureDirectory;
using test::ProbeFigures;

// Gathers what the callbacks saw during one playback. The two flags are sticky: once a picture
// sets one, later good pictures do not clear it.
struct Decoded {
    std::int32_t pictures = 0;
    std::int64_t samples = 0;
    bool lateOrEarly = false;  // a picture handed out before its time, or out of order
    bool badPlanes = false;
};

// Plays the movie to its end in steps of `step` seconds.
Decoded PlayToEnd(MovieDecoder& decoder, double step) {
    Decoded result;
    // Below zero, so that a first picture at time 0 counts as later than the one before it.
    double last_time = -1.0;
    // The callbacks refer to result and last_time, which end with this function. Decoding further
    // with the same decoder needs new callbacks first.
    decoder.SetVideoCallback([&](const MoviePicture& picture) {
        ++result.pictures;
        // The clock has already moved on when a picture is handed out, so its time may equal the
        // clock but not exceed it. A repeated time counts as out of order.
        result.lateOrEarly = result.lateOrEarly || picture.time > decoder.Time() || picture.time <= last_time;
        // A pitch may be larger than the picture, never smaller; the colour planes are half as
        // wide as the brightness plane.
        result.badPlanes = result.badPlanes || picture.y == nullptr || picture.cb == nullptr ||
                           picture.cr == nullptr || picture.yPitch < picture.width ||
                           picture.cbPitch < picture.width / 2 || picture.width != decoder.Width() ||
                           picture.height != decoder.Height();
        last_time = picture.time;
    });
    decoder.SetAudioCallback([&](const float*, std::int32_t samples) { result.samples += samples; });
    decoder.SetAudioEnabled(true);
    decoder.SetAudioLeadTime(0.1);
    // The bound turns a decoder that never ends into a failed check instead of a hang. At 1/50 s a
    // step it allows 2000 s of movie.
    for (int guard = 0; guard < 100000 && !decoder.HasEnded(); ++guard) {
        decoder.Decode(step);
    }
    return result;
}

// Either failure is recorded here and gives null, so callers must assert on the result before
// using it.
std::unique_ptr<MovieDecoder> OpenFixture(const std::string& name) {
    std::string error;
    std::unique_ptr<MovieDecoder> decoder = MovieDecoder::Open((MovieFixtureDirectory() / name).string(), error);
    EXPECT_NE(decoder, nullptr) << name << ": " << error;
    if (decoder != nullptr && !decoder->Probe(5'120'000, error)) {
        ADD_FAILURE() << name << ": " << error;
        return nullptr;
    }
    return decoder;
}

TEST(MovieDecoderTest, FramesSizeRateDurationAndSoundMatchFfprobe) {
    ASSERT_FALSE(MovieFixtureDirectory().empty()) << "tests/fixtures/movies.py failed";
    // One packet of MPEG audio layer II holds 1152 samples.
    constexpr std::int64_t kPacketSamples = 1152;
    for (const char* name : {"sound.mpg", "silent.mpg", "cut.mpg"}) {
        SCOPED_TRACE(name);
        const test::ProbedMovie probe = ProbeFigures(name);
        // Without this, a probe that found nothing could agree with a decoder that found nothing.
        ASSERT_GT(probe.frames, 0);
        std::unique_ptr<MovieDecoder> decoder = OpenFixture(name);
        ASSERT_NE(decoder, nullptr);
        EXPECT_EQ(decoder->Width(), probe.width);
        EXPECT_EQ(decoder->Height(), probe.height);
        EXPECT_DOUBLE_EQ(decoder->FrameRate(), probe.rate);
        // One frame of tolerance, 0.04 s for a movie at 25 frames per second.
        EXPECT_NEAR(decoder->Duration(), probe.duration, 1.0 / probe.rate);
        EXPECT_EQ(decoder->HasAudio(), probe.audioSamples > 0);
        // At 25 frames per second a step is half a frame, so about every second call hands out a
        // picture.
        const Decoded decoded = PlayToEnd(*decoder, 1.0 / 50);
        EXPECT_TRUE(decoder->HasEnded());
        EXPECT_EQ(decoded.pictures, probe.frames);
        // The totals may differ by one packet, 1152 samples, in either direction.
        EXPECT_NEAR(static_cast<double>(decoded.samples), static_cast<double>(probe.audioSamples),
                    static_cast<double>(kPacketSamples));
        EXPECT_FALSE(decoded.lateOrEarly);
        EXPECT_FALSE(decoded.badPlanes);
        // The last picture is shown on time: the clock passed it by less than a step and a frame.
        EXPECT_LT(decoder->Time(), probe.duration + 2.0 / probe.rate + 0.1);
    }
}

TEST(MovieDecoderTest, PicturesFollowTheElapsedTimeAndSoundRunsItsLeadAhead) {
    ASSERT_FALSE(MovieFixtureDirectory().empty());
    std::unique_ptr<MovieDecoder> decoder = OpenFixture("sound.mpg");
    ASSERT_NE(decoder, nullptr);
    ASSERT_EQ(decoder->SampleRate(), 44100);
    std::int32_t pictures = 0;
    std::int64_t samples = 0;
    decoder->SetVideoCallback([&](const MoviePicture&) { ++pictures; });
    decoder->SetAudioCallback([&](const float*, std::int32_t count) { samples += count; });
    decoder->SetAudioEnabled(true);
    decoder->SetAudioLeadTime(0.25);
    // Time 0 shows the first picture; 0.5 s at 25 fps the pictures at 0, 0.04, .. 0.48.
    decoder->Decode(0.0);
    EXPECT_EQ(pictures, 1);
    decoder->Decode(0.5);
    // The first picture was already shown at time 0. Twelve more follow up to 12 * 0.04 = 0.48,
    // and the next, at 0.52, is not due yet.
    EXPECT_EQ(pictures, 13);
    EXPECT_FALSE(decoder->HasEnded());
    // Sound up to 0.75 s, give or take the packets in the demuxer's way.
    const double sound_seconds = static_cast<double>(samples) / 44100;
    // The clock at 0.5 plus the lead of 0.25 gives 0.75 s, which is 33075 samples at 44100 per
    // second. The upper limit, 0.95 s, keeps the decoder from running far ahead of its lead.
    EXPECT_GE(sound_seconds, 0.75);
    EXPECT_LT(sound_seconds, 0.75 + 0.2);
    // A negative step does not move the clock back.
    decoder->Decode(-1.0);
    EXPECT_DOUBLE_EQ(decoder->Time(), 0.5);
}

TEST(MovieDecoderTest, SoundStaysOffUntilEnabledAndForAMovieWithout) {
    ASSERT_FALSE(MovieFixtureDirectory().empty());
    for (const char* name : {"sound.mpg", "silent.mpg"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<MovieDecoder> decoder = OpenFixture(name);
        ASSERT_NE(decoder, nullptr);
        std::int64_t samples = 0;
        std::int32_t pictures = 0;
        decoder->SetVideoCallback([&](const MoviePicture&) { ++pictures; });
        decoder->SetAudioCallback([&](const float*, std::int32_t count) { samples += count; });
        // The two movies test different reasons for silence: sound.mpg has a stream that nobody
        // enabled, silent.mpg is enabled without having one.
        if (std::string(name) == "silent.mpg") {
            decoder->SetAudioEnabled(true);  // no stream: stays off
        }
        for (int guard = 0; guard < 1000 && !decoder->HasEnded(); ++guard) {
            // At 25 frames per second a step of 0.1 s spans two and a half frames. The picture
            // count checked below shows that such steps hand out every picture and drop none.
            decoder->Decode(0.1);
        }
        EXPECT_TRUE(decoder->HasEnded());
        EXPECT_EQ(samples, 0);
        EXPECT_EQ(pictures, ProbeFigures(name).frames);
    }
}

TEST(MovieDecoderTest, RefusesWhatIsNoProgramStreamOfMpegVideo) {
    ASSERT_FALSE(MovieFixtureDirectory().empty());
    const std::filesystem::path& dir = MovieFixtureDirectory();
    // The playlist names a playable segment beside it; it is never followed.
    struct Case {
        std::filesystem::path path;
        const char* what;
    };
    // The first path ends in .mpg although its content is a playlist, so the decision has to come
    // from the content and not from the name.
    const Case cases[] = {
        {dir / "playlist" / "intro.mpg", "an HLS playlist"},
        {dir / "sound.mpg.probe", "a text file"},
        {dir / "missing.mpg", "a missing file"},
        {dir / "playlist", "a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        std::unique_ptr<MovieDecoder> decoder = MovieDecoder::Open(c.path.string(), error);
        // A refusal may come from Open or, for a file that could be opened, from Probe. Both
        // count, and whichever refuses must leave a text in error.
        bool refused = decoder == nullptr;
        if (!refused) {
            refused = !decoder->Probe(5'120'000, error);
        }
        EXPECT_TRUE(refused);
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace tdm::platform
