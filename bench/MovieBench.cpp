// The intro movie's decoder beside a plain libavformat/libavcodec loop over
// the same fixture movie (2 s, 160 x 120, MPEG-1 video and layer II sound):
// both decode every picture and resample every sound frame to float stereo.
// The adapter should cost no more than 1.1 times the plain loop.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include "platform/MovieDecoder.h"

namespace {

// Both benchmarks open this one path, which keeps their times comparable. The macro has to expand
// to something a std::string can be built from.
const std::string kMovie = std::string(TDM_MOVIE_BENCH_DIR) + "/sound.mpg";

void BM_MovieDecoderWholeMovie(benchmark::State& state) {
    // Counts over all iterations and is averaged at the end. The plain loop reports the same
    // counter, so differing values show that the two did not decode the same pictures.
    std::int64_t pictures = 0;
    for (auto _ : state) {
        std::string error;
        // Opening and probing happen inside the timed loop, as opening and stream detection do in
        // the plain version. The null test comes first, so Probe is never called on a missing
        // decoder.
        auto decoder = tdm::platform::MovieDecoder::Open(kMovie, error);
        if (decoder == nullptr || !decoder->Probe(5'120'000, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        std::int64_t samples = 0;
        decoder->SetVideoCallback([&](const tdm::platform::MoviePicture& picture) {
            benchmark::DoNotOptimize(picture.y[0]);
            ++pictures;
        });
        decoder->SetAudioCallback([&](const float* data, std::int32_t count) {
            benchmark::DoNotOptimize(data[0]);
            samples += count;
        });
        decoder->SetAudioEnabled(true);
        decoder->SetAudioLeadTime(0.1);
        // Each turn passes a fixed step of 0.04 and no measured time, so the calls do not follow
        // the wall clock. The loop relies on HasEnded becoming true.
        while (!decoder->HasEnded()) {
            decoder->Decode(1.0 / 25);
        }
        benchmark::DoNotOptimize(samples);
    }
    state.counters["pictures"] = benchmark::Counter(static_cast<double>(pictures), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MovieDecoderWholeMovie)->Unit(benchmark::kMillisecond);

// The yardstick: demux, decode and resample with no clock and no queue.
void BM_PlainLibavcodecWholeMovie(benchmark::State& state) {
    // This level applies to the whole process, so it also silences libav messages in benchmarks
    // that run later.
    av_log_set_level(AV_LOG_QUIET);
    std::int64_t pictures = 0;
    for (auto _ : state) {
        AVFormatContext* format = nullptr;
        // Naming the demuxer spares libavformat from guessing the container format.
        if (avformat_open_input(&format, kMovie.c_str(), av_find_input_format("mpeg"), nullptr) < 0 ||
            avformat_find_stream_info(format, nullptr) < 0) {
            state.SkipWithError("cannot open the movie");
            return;
        }
        // Slot 0 holds the picture stream and slot 1 the sound stream. An index of -1 marks a slot
        // as still free and matches no packet.
        AVCodecContext* contexts[2] = {nullptr, nullptr};
        int indexes[2] = {-1, -1};
        for (unsigned i = 0; i < format->nb_streams; ++i) {
            const AVCodecParameters* parameters = format->streams[i]->codecpar;
            const int slot = parameters->codec_type == AVMEDIA_TYPE_VIDEO ? 0 : 1;
            // Only the first stream for each slot is decoded; further ones are ignored.
            if (indexes[slot] >= 0) {
                continue;
            }
            const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
            contexts[slot] = avcodec_alloc_context3(codec);
            // The stream's parameters have to be in the context before the codec is opened with
            // it.
            avcodec_parameters_to_context(contexts[slot], parameters);
            avcodec_open2(contexts[slot], codec, nullptr);
            indexes[slot] = static_cast<int>(i);
        }
        SwrContext* resampler = nullptr;
        std::vector<float> out;
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        // One packet can yield no frame, one or several, so this reads until the decoder returns
        // an error code. That covers both a need for more input and the end of the stream.
        auto drain = [&](int slot) {
            while (avcodec_receive_frame(contexts[slot], frame) >= 0) {
                if (slot == 0) {
                    benchmark::DoNotOptimize(frame->data[0][0]);
                    ++pictures;
                } else {
                    // Created on the first sound frame, because the input layout, format and rate
                    // are taken from that frame. Input and output rates are equal, so only the
                    // layout and sample format are converted.
                    if (resampler == nullptr) {
                        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
                        swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_FLT, frame->sample_rate,
                                            &frame->ch_layout, static_cast<AVSampleFormat>(frame->format),
                                            frame->sample_rate, 0, nullptr);
                        swr_init(resampler);
                    }
                    // The capacity is an upper bound in samples per channel, and interleaved
                    // stereo needs two floats for each. A capacity of 1152 therefore makes room
                    // for 2304 floats.
                    const int capacity = swr_get_out_samples(resampler, frame->nb_samples);
                    out.resize(static_cast<std::size_t>(capacity) * 2);
                    auto* target = reinterpret_cast<std::uint8_t*>(out.data());
                    benchmark::DoNotOptimize(swr_convert(resampler, &target, capacity,
                                                         const_cast<const std::uint8_t**>(frame->extended_data),
                                                         frame->nb_samples));
                }
                av_frame_unref(frame);
            }
        };
        while (av_read_frame(format, packet) >= 0) {
            for (int slot = 0; slot < 2; ++slot) {
                // The index test comes first, so a packet is sent only to the decoder of its own
                // stream.
                if (packet->stream_index == indexes[slot] && avcodec_send_packet(contexts[slot], packet) >= 0) {
                    drain(slot);
                }
            }
            av_packet_unref(packet);
        }
        for (int slot = 0; slot < 2; ++slot) {
            // A null packet switches the decoder to draining, which releases frames it still holds
            // back. Without it the last pictures could be missing from the count. The context may
            // be freed only after this drain.
            avcodec_send_packet(contexts[slot], nullptr);
            drain(slot);
            avcodec_free_context(&contexts[slot]);
        }
        // Everything allocated in the iteration is released within it, so setup and teardown count
        // towards the measured time.
        swr_free(&resampler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avformat_close_input(&format);
    }
    state.counters["pictures"] = benchmark::Counter(static_cast<double>(pictures), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlainLibavcodecWholeMovie)->Unit(benchmark::kMillisecond);

}  // namespace
