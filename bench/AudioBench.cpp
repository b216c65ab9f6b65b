// Costs are the benchmark thread's CPU time, so that the shared machine's
// load does not count.
//
// The sample voices' feed: 24 looping voices (16 plain stereo, 8 positional
// mixing the stereo source down) each fed one second of output, as SDL's
// audio thread asks for it in steps of at most 250 ms. The counter
// percent_of_second is the feed's cost as a share of the second it fills;
// it should stay under 1.
//
// The music: the stereo 44100 Hz track of tests/fixtures/music_tracks.py
// decoded to float frames and put into an SDL audio stream, round again from
// its start until 10 s of output have gone; percent_of_10s should stay
// under 2.
//
// The playlist's MP3 scan of a 3-minute stereo 128 kbit/s track beside
// libmpg123's decoding of the same file, both timed in every iteration:
// scan_ms, decode_ms and percent_of_decode (the scan's share, which should
// stay under 2).
//
// The loop sounds: LoopSounds::Update over 200 loops (owners around the
// listener, some out of range) and 100 queued one-shots in four groups, on a
// sound system on the dummy driver, so the channels are real and no device
// waits; percent_of_frame is its cost as a share of a 60 fps frame (under 1).
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include <SDL3/SDL.h>

#include "audio/LoopSounds.h"
#include "audio/Mp3Decoder.h"
#include "audio/Mp3Scan.h"
#include "audio/SampleBank.h"
#include "audio/SampleVoice.h"
#include "audio/SoundSystem.h"
#include "audio/SampleVoice_internal.h"

namespace {

using tdm::audio::DecodedWav;

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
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
        const double start = ThreadSeconds();
        for (std::unique_ptr<SampleVoice>& voice : voices) {
            for (int quarter = 0; quarter < 4; ++quarter) {
                tdm::audio::FeedVoiceNow(*voice, kQuarterBytes);
            }
        }
        seconds += ThreadSeconds() - start;
    }
    state.counters["percent_of_second"] = 100.0 * seconds / static_cast<double>(state.iterations());
    for (std::unique_ptr<SampleVoice>& voice : voices) {
        voice->Close();
    }
}
BENCHMARK(BM_FeedTwentyFourVoicesOneSecond)->Unit(benchmark::kMicrosecond);

void BM_DecodeAndFeedTenSecondsOfMusic(benchmark::State& state) {
    tdm::audio::Mp3Decoder decoder;
    if (!decoder.Open(TDM_BENCH_MUSIC_TRACK)) {
        state.SkipWithError("no music track");
        return;
    }
    const SDL_AudioSpec spec{SDL_AUDIO_F32LE, static_cast<int>(decoder.Channels()),
                             static_cast<int>(decoder.SampleRate())};
    SDL_AudioStream* stream = SDL_CreateAudioStream(&spec, &spec);
    std::vector<float> buffer(4096 * 2);
    const std::uint64_t ten_seconds = 10ull * decoder.SampleRate();
    double seconds = 0.0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        std::uint64_t sent = 0;
        while (sent < ten_seconds) {
            const std::uint64_t n = decoder.ReadFrames(buffer.data(), 4096);
            if (n == 0) {
                (void)decoder.SeekToFrame(0);
                continue;
            }
            SDL_PutAudioStreamData(stream, buffer.data(), static_cast<int>(n * decoder.Channels() * 4));
            SDL_ClearAudioStream(stream);
            sent += n;
        }
        seconds += ThreadSeconds() - start;
    }
    state.counters["percent_of_10s"] = 100.0 * seconds / 10.0 / static_cast<double>(state.iterations());
    SDL_DestroyAudioStream(stream);
}
BENCHMARK(BM_DecodeAndFeedTenSecondsOfMusic)->Unit(benchmark::kMillisecond);

void BM_ScanBesideDecodingThreeMinutes(benchmark::State& state) {
    const std::filesystem::path track = TDM_BENCH_LONG_TRACK;
    std::vector<float> buffer(4096 * 2);
    double scan_seconds = 0.0;
    double decode_seconds = 0.0;
    for (auto _ : state) {
        double start = ThreadSeconds();
        tdm::audio::Mp3Scan scan;
        tdm::audio::ScanMp3(scan, track.parent_path().string(), track.filename().string());
        scan_seconds += ThreadSeconds() - start;
        if (!scan.IsUsable() || scan.lengthMs < 179000) {
            state.SkipWithError("the long track does not scan");
            return;
        }
        start = ThreadSeconds();
        tdm::audio::Mp3Decoder decoder;
        if (!decoder.Open(track.string())) {
            state.SkipWithError("the long track does not open");
            return;
        }
        std::uint64_t frames = 0;
        while (const std::uint64_t n = decoder.ReadFrames(buffer.data(), 4096)) {
            frames += n;
        }
        benchmark::DoNotOptimize(frames);
        decode_seconds += ThreadSeconds() - start;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["scan_ms"] = 1000.0 * scan_seconds / iterations;
    state.counters["decode_ms"] = 1000.0 * decode_seconds / iterations;
    state.counters["percent_of_decode"] = 100.0 * scan_seconds / decode_seconds;
    state.SetLabel("target: percent_of_decode under 2");
}
void BM_LoopSoundsUpdate(benchmark::State& state) {
    setenv("SDL_AUDIO_DRIVER", "dummy", 1);
    tdm::audio::InitSampleBackend(TDM_BENCH_LOOP_SOUNDS_GAME);
    tdm::audio::SoundSystem sound;
    sound.Construct(true);
    std::vector<tdm::audio::SoundPosition> owners(200);
    for (std::size_t i = 0; i < owners.size(); ++i) {
        owners[i] = {static_cast<float>((i * 37) % 1000) - 500.0f, static_cast<float>((i * 53) % 1000) - 500.0f, 0.0f};
    }
    tdm::audio::LoopSounds loops(true, [&owners](std::int32_t owner) -> std::optional<tdm::audio::SoundPosition> {
        return owners[static_cast<std::size_t>(owner)];
    });
    for (std::int32_t i = 0; i < 200; ++i) {
        loops.StartLoop("flies", i, 1.0f, i % 2 == 0);
    }
    loops.Update(1.0f / 60.0f);  // the loops in range take their channels
    double seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        for (std::int32_t i = 0; i < 100; ++i) {
            loops.QueuePositional("gull", static_cast<float>(i * 9), 0.0f, 0.0f, 1.0f, 2, i % 4);
        }
        state.ResumeTiming();
        const double start = ThreadSeconds();
        loops.Update(1.0f / 60.0f);
        seconds += ThreadSeconds() - start;
    }
    state.counters["percent_of_frame"] = 100.0 * seconds * 60.0 / static_cast<double>(state.iterations());
    state.SetLabel("target: percent_of_frame under 1");
    sound.Shutdown();
}
BENCHMARK(BM_LoopSoundsUpdate)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_ScanBesideDecodingThreeMinutes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
