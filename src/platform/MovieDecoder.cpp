/*
 * Plays an MPEG-1 or MPEG-2 program stream through FFmpeg, pushing pictures and stereo float sound
 * to callbacks as a clock advances. Open loads the libraries and opens the container, Probe picks
 * the streams and opens their decoders, and Decode then moves the clock and does the work. Each
 * round of Decode hands out the pictures that are due, then has Pump read one packet while a
 * picture or sound is still wanted. Pump feeds the decoders, whose pictures wait in a queue until
 * their time, while sound goes out as soon as it is converted. Every FFmpeg call goes through one
 * shared function table, which must be set before a decoder exists.
 */
#include "platform/MovieDecoder.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "platform/MovieLibraries.h"

namespace tdm::platform {

namespace {

// The loaded libraries; set by the first Open that loads them, before any
// decoder exists.
const MovieLibraries* g_libraries = nullptr;

// Dereferences without a check, so nothing here may run before Open has stored a loaded table.
const MovieLibraries& Ff() { return *g_libraries; }

// What FFmpeg may use for an intro movie, and nothing else.
constexpr const char* kDemuxer = "mpeg";
constexpr const char* kProtocols = "file";
// Decoders are looked up by codec id but checked against this list by name, so both the
// fixed-point and the float variants have to be named.
constexpr const char* kDecoders = "mpeg1video,mpeg2video,mp1,mp1float,mp2,mp2float,mp3,mp3float";

std::string AvErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    Ff().av_strerror(code, text, sizeof text);
    return text;
}

bool IsMpegVideo(AVCodecID id) { return id == AV_CODEC_ID_MPEG1VIDEO || id == AV_CODEC_ID_MPEG2VIDEO; }
bool IsMpegAudio(AVCodecID id) { return id == AV_CODEC_ID_MP1 || id == AV_CODEC_ID_MP2 || id == AV_CODEC_ID_MP3; }

}  // namespace

// Owns every FFmpeg object of one movie. Open and Probe store each object here as soon as it
// exists, so an early return at any step leaves the cleanup to the destructor.
struct MovieDecoder::Impl {
    struct FrameFree {
        void operator()(AVFrame* frame) const { Ff().av_frame_free(&frame); }
    };
    using FramePtr = std::unique_ptr<AVFrame, FrameFree>;

    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    // Scratch frame shared by both decoders; each drain loop moves it out or unreferences it
    // before leaving.
    AVFrame* frame = nullptr;
    struct Picture {
        FramePtr frame;
        double time = 0.0;  // seconds from the movie's start
    };
    std::deque<Picture> pictures;  // decoded, not yet due
    std::vector<float> samples;     // the resampler's output
    AVRational videoBase{1, 1};
    double startSeconds = 0.0;
    // Starts far enough below zero that a first picture without a timestamp is clamped to 0: with
    // a step of 0.04, -1.0 + 0.04 = -0.96 becomes 0.0, and the next one gets 0.04.
    double lastPictureTime = -1.0;
    bool videoDone = false;
    bool audioDone = false;

    // FFmpeg's free functions accept null handles, so a half-opened movie is fine here. The queued
    // pictures are freed after this body, also through the library table, which must therefore
    // still be in place.
    ~Impl() {
        Ff().swr_free(&resampler);
        Ff().avcodec_free_context(&video);
        Ff().avcodec_free_context(&audio);
        Ff().avformat_close_input(&format);
        Ff().av_packet_free(&packet);
        Ff().av_frame_free(&frame);
    }
};

MovieDecoder::MovieDecoder() : impl_(std::make_unique<Impl>()) {}
// Defined here because the unique_ptr can only delete Impl where the type is complete.
MovieDecoder::~MovieDecoder() = default;

// Only opens the container. Until Probe has opened the video decoder, Decode returns without doing
// anything.
std::unique_ptr<MovieDecoder> MovieDecoder::Open(const std::string& path, std::string& error) {
    g_libraries = LoadMovieLibraries(error);
    if (g_libraries == nullptr) {
        return nullptr;
    }
    // A damaged movie makes FFmpeg talk on standard error; the caller logs
    // what matters.
    Ff().av_log_set_level(AV_LOG_QUIET);
    std::unique_ptr<MovieDecoder> decoder(new MovieDecoder());
    Impl& impl = *decoder->impl_;
    impl.packet = Ff().av_packet_alloc();
    impl.frame = Ff().av_frame_alloc();
    impl.format = Ff().avformat_alloc_context();
    if (impl.packet == nullptr || impl.frame == nullptr || impl.format == nullptr) {
        error = "out of memory";
        return nullptr;
    }
    const AVInputFormat* demuxer = Ff().av_find_input_format(kDemuxer);
    if (demuxer == nullptr) {
        // Without it FFmpeg would guess the format from the file.
        error = "FFmpeg has no MPEG program-stream demuxer";
        return nullptr;
    }
    AVDictionary* options = nullptr;
    Ff().av_dict_set(&options, "protocol_whitelist", kProtocols, 0);
    Ff().av_dict_set(&options, "format_whitelist", kDemuxer, 0);
    Ff().av_dict_set(&options, "codec_whitelist", kDecoders, 0);
    // The "file:" prefix keeps a name with a colon from naming a protocol.
    const std::string url = "file:" + path;
    const int opened = Ff().avformat_open_input(&impl.format, url.c_str(), demuxer, &options);
    // FFmpeg takes out the options it used and leaves the rest, so the dictionary is freed on
    // success and failure alike.
    Ff().av_dict_free(&options);
    if (opened < 0) {
        error = AvErrorText(opened);
        return nullptr;  // avformat_open_input freed the context
    }
    return decoder;
}

// Keeps the first usable video stream and the first usable sound stream. Video is required, sound
// is optional.
bool MovieDecoder::Probe(std::int64_t bytes, std::string& error) {
    Impl& impl = *impl_;
    // 32 is the smallest probe size FFmpeg's own option accepts; a zero or negative request is
    // raised to it.
    impl.format->probesize = std::max<std::int64_t>(bytes, 32);
    const int found = Ff().avformat_find_stream_info(impl.format, nullptr);
    if (found < 0) {
        error = "no stream information: " + AvErrorText(found);
        return false;
    }
    for (unsigned index = 0; index < impl.format->nb_streams; ++index) {
        AVStream* stream = impl.format->streams[index];
        const AVCodecParameters* parameters = stream->codecpar;
        // The pixel format is checked because DeliverDuePicture passes on exactly three planes, Y,
        // Cb and Cr.
        if (videoIndex_ < 0 && IsMpegVideo(parameters->codec_id) && parameters->format == AV_PIX_FMT_YUV420P) {
            videoIndex_ = static_cast<std::int32_t>(index);
        } else if (audioIndex_ < 0 && IsMpegAudio(parameters->codec_id) && parameters->sample_rate > 0) {
            audioIndex_ = static_cast<std::int32_t>(index);
        } else {
            // The demuxer drops the packets of discarded streams, so Pump need not read through
            // them.
            stream->discard = AVDISCARD_ALL;
        }
    }
    if (videoIndex_ < 0) {
        error = "no MPEG-1/2 video stream";
        return false;
    }
    auto open_decoder = [&](std::int32_t index, AVCodecContext*& context) {
        const AVStream* stream = impl.format->streams[index];
        const AVCodec* codec = Ff().avcodec_find_decoder(stream->codecpar->codec_id);
        context = codec != nullptr ? Ff().avcodec_alloc_context3(codec) : nullptr;
        if (context == nullptr || Ff().avcodec_parameters_to_context(context, stream->codecpar) < 0) {
            error = "no decoder";
            return false;
        }
        AVDictionary* options = nullptr;
        Ff().av_dict_set(&options, "codec_whitelist", kDecoders, 0);
        const int result = Ff().avcodec_open2(context, codec, &options);
        Ff().av_dict_free(&options);
        if (result < 0) {
            error = "decoder: " + AvErrorText(result);
            return false;
        }
        return true;
    };
    if (!open_decoder(videoIndex_, impl.video)) {
        return false;
    }
    if (audioIndex_ >= 0 && !open_decoder(audioIndex_, impl.audio)) {
        // A movie whose sound cannot be decoded still plays silently.
        Ff().avcodec_free_context(&impl.audio);
        impl.format->streams[audioIndex_]->discard = AVDISCARD_ALL;
        audioIndex_ = -1;
        error.clear();
    }
    const AVStream* video = impl.format->streams[videoIndex_];
    impl.videoBase = video->time_base;
    width_ = video->codecpar->width;
    height_ = video->codecpar->height;
    const AVRational rate = Ff().av_guess_frame_rate(impl.format, const_cast<AVStream*>(video), nullptr);
    // An unknown rate stays 0, and DrainVideo then uses its own default step.
    frameRate_ = rate.den > 0 ? av_q2d(rate) : 0.0;
    if (audioIndex_ >= 0) {
        sampleRate_ = impl.format->streams[audioIndex_]->codecpar->sample_rate;
    }
    if (impl.format->duration != AV_NOPTS_VALUE && impl.format->duration > 0) {
        // FFmpeg counts the duration in microseconds: 12,500,000 gives 12.5 seconds.
        duration_ = static_cast<double>(impl.format->duration) / AV_TIME_BASE;
    }
    // The movie's time 0 is its first picture.
    if (video->start_time != AV_NOPTS_VALUE) {
        impl.startSeconds = static_cast<double>(video->start_time) * av_q2d(video->time_base);
    } else if (impl.format->start_time != AV_NOPTS_VALUE) {
        impl.startSeconds = static_cast<double>(impl.format->start_time) / AV_TIME_BASE;
    }
    if (width_ <= 0 || height_ <= 0) {
        error = "no picture size";
        return false;
    }
    return true;
}

// Keeps at least one picture waiting until the input ends, so that the time of the next one is
// known.
bool MovieDecoder::WantVideo() const { return impl_->pictures.empty() && !impl_->videoDone; }

bool MovieDecoder::WantAudio() const {
    return audioEnabled_ && !impl_->audioDone && audioTime_ < clock_ + audioLead_;
}

void MovieDecoder::Decode(double seconds) {
    if (ended_ || impl_->video == nullptr) {
        return;
    }
    // The clock never runs backwards. A step of 0 still does a full round, which is how a picture
    // at time 0 can appear at once.
    clock_ += seconds > 0.0 ? seconds : 0.0;
    for (;;) {
        // Delivery comes first because emptying the queue is what makes WantVideo ask for more.
        DeliverDuePicture();
        if (!WantVideo() && !WantAudio()) {
            break;
        }
        if (!Pump()) {
            break;
        }
    }
    // Pictures may still be queued after the last packet, so the movie ends only in the call that
    // delivers the last of them.
    ended_ = impl_->videoDone && impl_->pictures.empty() && (!audioEnabled_ || impl_->audioDone);
}

// Hands out every picture that is due, oldest first. With times 0.00, 0.04 and 0.08 queued and the
// clock at 0.05, the first two go out and the third waits.
void MovieDecoder::DeliverDuePicture() {
    Impl& impl = *impl_;
    while (!impl.pictures.empty()) {
        const AVFrame* frame = impl.pictures.front().frame.get();
        const double time = impl.pictures.front().time;
        if (time > clock_) {
            return;
        }
        if (onVideo_) {
            MoviePicture picture;
            picture.y = frame->data[0];
            picture.cb = frame->data[1];
            picture.cr = frame->data[2];
            picture.yPitch = frame->linesize[0];
            picture.cbPitch = frame->linesize[1];
            picture.crPitch = frame->linesize[2];
            picture.width = frame->width;
            picture.height = frame->height;
            picture.time = time;
            onVideo_(picture);
        }
        // Frees the planes the callback was given, so those pointers are valid only during the
        // call. Without a callback the picture is dropped here, which keeps the movie moving.
        impl.pictures.pop_front();
    }
}

bool MovieDecoder::Pump() {
    Impl& impl = *impl_;
    if (inputEnded_) {
        // Flushed already: nothing more can arrive.
        impl.videoDone = true;
        impl.audioDone = true;
        return false;
    }
    const int read = Ff().av_read_frame(impl.format, impl.packet);
    if (read < 0) {
        // The end of the file, or a cut or damaged one: the decoders give
        // out what they still hold.
        inputEnded_ = true;
        // A null packet tells the decoder that no more input follows and makes it release the
        // pictures it held back for reordering.
        Ff().avcodec_send_packet(impl.video, nullptr);
        DrainVideo();
        if (impl.audio != nullptr) {
            Ff().avcodec_send_packet(impl.audio, nullptr);
            DrainAudio();
        }
        impl.videoDone = true;
        impl.audioDone = true;
        // Returns true although the input is over, so that Decode goes round once more and
        // delivers flushed pictures that are already due.
        return true;
    }
    if (impl.packet->stream_index == videoIndex_) {
        // A damaged packet is skipped; the decoder resynchronises.
        if (Ff().avcodec_send_packet(impl.video, impl.packet) >= 0) {
            DrainVideo();
        }
    } else if (impl.packet->stream_index == audioIndex_ && audioEnabled_) {
        if (Ff().avcodec_send_packet(impl.audio, impl.packet) >= 0) {
            DrainAudio();
        }
    }
    // Reached for packets of every stream, decoded or not; the packet's data must be released
    // before the next read.
    Ff().av_packet_unref(impl.packet);
    return true;
}

// Takes out everything the decoder has ready. Draining fully after each packet keeps the decoder
// able to accept the next one.
void MovieDecoder::DrainVideo() {
    Impl& impl = *impl_;
    // 0.04 seconds, 25 pictures a second, stands in when the rate is unknown.
    const double step = frameRate_ > 0.0 ? 1.0 / frameRate_ : 0.04;
    while (Ff().avcodec_receive_frame(impl.video, impl.frame) >= 0) {
        Impl::FramePtr picture(Ff().av_frame_alloc());
        if (picture == nullptr) {
            Ff().av_frame_unref(impl.frame);
            return;
        }
        // Moves the reference without copying pixels and leaves the scratch frame blank for the
        // next receive.
        Ff().av_frame_move_ref(picture.get(), impl.frame);
        // A picture without a time follows the last one.
        double time = impl.lastPictureTime + step;
        if (picture->best_effort_timestamp != AV_NOPTS_VALUE) {
            // Ticks become seconds from the movie's start: 99,000 ticks at 1/90,000 are 1.1 s, and
            // with a start of 1.0 s the picture is due at 0.1.
            time = picture->best_effort_timestamp * av_q2d(impl.videoBase) - impl.startSeconds;
        }
        time = std::max(time, 0.0);
        impl.lastPictureTime = time;
        impl.pictures.push_back({std::move(picture), time});
    }
}

void MovieDecoder::DrainAudio() {
    Impl& impl = *impl_;
    while (Ff().avcodec_receive_frame(impl.audio, impl.frame) >= 0) {
        // Built from the first decoded frame, which carries the actual sample format and channel
        // layout.
        if (impl.resampler == nullptr) {
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            if (Ff().swr_alloc_set_opts2(&impl.resampler, &stereo, AV_SAMPLE_FMT_FLT, sampleRate_, &impl.frame->ch_layout,
                                    static_cast<AVSampleFormat>(impl.frame->format), impl.frame->sample_rate, 0,
                                    nullptr) < 0 ||
                Ff().swr_init(impl.resampler) < 0) {
                Ff().swr_free(&impl.resampler);
                // From here on the movie is silent: WantAudio stays false and the end no longer
                // waits for the sound.
                audioEnabled_ = false;
                Ff().av_frame_unref(impl.frame);
                return;
            }
        }
        const int capacity = Ff().swr_get_out_samples(impl.resampler, impl.frame->nb_samples);
        // The capacity counts samples per channel, and the output is interleaved stereo: 1152
        // samples need 2304 floats.
        impl.samples.resize(static_cast<std::size_t>(std::max(capacity, 0)) * 2);
        auto* out = reinterpret_cast<std::uint8_t*>(impl.samples.data());
        const int converted = Ff().swr_convert(impl.resampler, &out, capacity,
                                          const_cast<const std::uint8_t**>(impl.frame->extended_data),
                                          impl.frame->nb_samples);
        Ff().av_frame_unref(impl.frame);
        if (converted > 0) {
            // Sound time is counted from the samples produced, not from timestamps: 1152 samples
            // at 44,100 Hz add about 0.026 s.
            audioTime_ += static_cast<double>(converted) / sampleRate_;
            if (onAudio_) {
                // The buffer is reused for the next frame, so the callback must take what it needs
                // before it returns. The count is per channel.
                onAudio_(impl.samples.data(), converted);
            }
        }
    }
}

}  // namespace tdm::platform
