// The sample voices' feed: 24 looping voices (16 plain stereo, 8 positional
// mixing the stereo source down) each fed one second of output, as SDL's
// audio thread asks for it in steps of at most 250 ms. The counter
// percent_of_second is the feed's cost as a share of the second it fills;
// it should stay under 1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "audio/SampleVoice.h"
#include "audio/SampleVoice_internal.h"

namespace {

using tdm::audio::DecodedWav;
using tdm::audio::SampleVoice;

constexpr int kRate = 22050;
constexpr int kVoices = 24;
constexpr int kPlainVoices = 16;

DecodedWav OneSecondStereo() {
    DecodedWav pcm;
    pcm.channels = 2;
    pcm.rate = kRate;
    pcm.samples.resize(2 * kRate);
    std::uint32_t state = 12345;
    for (std::int16_t& sample : pcm.samples) {
        state = state * 1103515245u + 12345u;
        sample = static_cast<std::int16_t>((state >> 16) % 40000 - 20000);
    }
    return pcm;
}

void BM_FeedTwentyFourVoicesOneSecond(benchmark::State& state) {
    setenv("SDL_AUDIO_DRIVER", "dummy", 1);
    std::vector<std::unique_ptr<SampleVoice>> voices;
    for (int i = 0; i < kVoices; ++i) {
        auto voice = std::make_unique<SampleVoice>();
        std::optional<tdm::audio::SpatialGains> gains;
        if (i >= kPlainVoices) {
            gains = tdm::audio::SpatialGains{0.7f, 0.3f, 100.0f};
        }
        if (!voice->Open(OneSecondStereo(), true, 100, false, gains)) {
            state.SkipWithError("no audio stream");
            return;
        }
        voices.push_back(std::move(voice));
    }
    // A quarter second of stereo 16-bit output per request.
    constexpr int kQuarterBytes = 2 * kRate * 2 / 4;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (std::unique_ptr<SampleVoice>& voice : voices) {
            for (int quarter = 0; quarter < 4; ++quarter) {
                tdm::audio::FeedVoiceNow(*voice, kQuarterBytes);
            }
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["percent_of_second"] = 100.0 * seconds / static_cast<double>(state.iterations());
    for (std::unique_ptr<SampleVoice>& voice : voices) {
        voice->Close();
    }
}
BENCHMARK(BM_FeedTwentyFourVoicesOneSecond)->Unit(benchmark::kMicrosecond);

}  // namespace
