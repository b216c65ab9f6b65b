// The intro movie's decoder: an MPEG-1/2 program stream read with FFmpeg.
//
// The decoder is driven by elapsed time, as a movie player needs it: each
// Decode(seconds) call moves the movie clock on and hands every picture whose
// time has come to the video callback (three planes, IYUV order) and the
// sound up to the clock plus the audio lead time to the audio callback, as
// interleaved 32-bit float stereo at the movie's own sample rate.
//
// Safe opening: the file is read only through FFmpeg's `file` protocol with
// the MPEG program-stream demuxer, and only the MPEG-1/2 video and MPEG
// audio decoders may run. A file that names a playlist, another protocol or
// another container is refused, never followed.
//
// One thread: the callbacks run inside Decode on the caller's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tdm::platform {

// One decoded picture: planes Y (width x height), Cb and Cr (half size each
// way), every row `pitch` bytes apart.
struct MoviePicture {
    const std::uint8_t* y = nullptr;
    const std::uint8_t* cb = nullptr;
    const std::uint8_t* cr = nullptr;
    std::int32_t yPitch = 0;
    std::int32_t cbPitch = 0;
    std::int32_t crPitch = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    double time = 0.0;  // seconds from the movie's start
};

class MovieDecoder {
public:
    using VideoCallback = std::function<void(const MoviePicture& picture)>;
    // `samples` stereo frames, 2 x samples floats.
    using AudioCallback = std::function<void(const float* interleaved, std::int32_t samples)>;

    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    // Opens the file with the program-stream demuxer over the file protocol.
    // Null with a one-line reason when it cannot be opened or read.
    [[nodiscard]] static std::unique_ptr<MovieDecoder> Open(const std::string& path, std::string& error);

    // Reads up to `bytes` of the file to find its streams and opens their
    // decoders; false with a reason when there is no MPEG-1/2 video stream
    // or a decoder cannot open. An audio stream that is not MPEG audio is
    // ignored. Must succeed before any other call but the destructor.
    [[nodiscard]] bool Probe(std::int64_t bytes, std::string& error);

    [[nodiscard]] bool HasVideo() const { return videoIndex_ >= 0; }
    [[nodiscard]] bool HasAudio() const { return audioIndex_ >= 0; }
    [[nodiscard]] std::int32_t Width() const { return width_; }
    [[nodiscard]] std::int32_t Height() const { return height_; }
    [[nodiscard]] double FrameRate() const { return frameRate_; }
    [[nodiscard]] std::int32_t SampleRate() const { return sampleRate_; }
    // The container's duration in seconds (0 when unknown).
    [[nodiscard]] double Duration() const { return duration_; }

    void SetVideoCallback(VideoCallback callback) { onVideo_ = std::move(callback); }
    void SetAudioCallback(AudioCallback callback) { onAudio_ = std::move(callback); }
    // Audio is off until enabled; without an audio stream it stays off.
    void SetAudioEnabled(bool enabled) { audioEnabled_ = enabled && HasAudio(); }
    // How far the sound runs ahead of the movie clock, seconds (0 or more).
    void SetAudioLeadTime(double seconds) { audioLead_ = seconds > 0.0 ? seconds : 0.0; }

    // Moves the movie clock on by `seconds` (negative counts as 0) and
    // decodes what falls due. A damaged or cut file ends the movie early;
    // that is not an error.
    void Decode(double seconds);
    // The clock has passed the last picture and every stream is drained.
    [[nodiscard]] bool HasEnded() const { return ended_; }
    [[nodiscard]] double Time() const { return clock_; }

private:
    struct Impl;
    MovieDecoder();

    bool WantVideo() const;
    bool WantAudio() const;
    // Reads and decodes one packet; false at the end of the input.
    bool Pump();
    void DrainVideo();
    void DrainAudio();
    void DeliverDuePicture();

    std::unique_ptr<Impl> impl_;
    std::int32_t videoIndex_ = -1;
    std::int32_t audioIndex_ = -1;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    double frameRate_ = 0.0;
    std::int32_t sampleRate_ = 0;
    double duration_ = 0.0;
    bool audioEnabled_ = false;
    double audioLead_ = 0.0;
    double clock_ = 0.0;
    double audioTime_ = 0.0;  // seconds of sound handed out
    bool inputEnded_ = false;
    bool ended_ = false;
    VideoCallback onVideo_;
    AudioCallback onAudio_;
};

}  // namespace tdm::platform
