// The MP3 files of the music: decoded by libmpg123 to 32-bit float frames at
// the file's own rate and channel count, gaplessly. The music stream uses it
// under its stream lock, on the main thread or SDL's audio thread, never on
// both at once.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

struct mpg123_handle_struct;

namespace tdm::audio {

class Mp3Decoder {
public:
    Mp3Decoder() = default;
    ~Mp3Decoder();  // closes
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    // Opens the file and reads its format; the whole file is scanned once so
    // that the frame count is exact. False (closed) when the file cannot be
    // opened or holds no MP3 frame.
    [[nodiscard]] bool Open(std::string_view path);
    void Close();
    [[nodiscard]] bool IsOpen() const { return handle_ != nullptr; }
    [[nodiscard]] std::uint32_t Channels() const { return channels_; }
    [[nodiscard]] std::uint32_t SampleRate() const { return rate_; }
    // The file's length in frames.
    [[nodiscard]] std::uint64_t FrameCount() const { return frames_; }
    // Decodes up to `frames` frames of interleaved floats into `out`; the
    // number decoded, 0 at the end of the file or on an error.
    std::uint64_t ReadFrames(float* out, std::uint64_t frames);
    // The next read starts at this frame; false when the decoder refuses it.
    [[nodiscard]] bool SeekToFrame(std::uint64_t frame);

private:
    mpg123_handle_struct* handle_ = nullptr;
    std::FILE* file_ = nullptr;
    std::uint32_t channels_ = 0;
    std::uint32_t rate_ = 0;
    std::uint64_t frames_ = 0;
};

}  // namespace tdm::audio
