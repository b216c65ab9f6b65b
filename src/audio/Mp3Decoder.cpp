#include "audio/Mp3Decoder.h"

#include <mpg123.h>

#include "foundation/PlatformServices.h"

namespace tdm::audio {

Mp3Decoder::~Mp3Decoder() { Close(); }

bool Mp3Decoder::Open(std::string_view path) {
    Close();
    file_ = foundation::OpenFile(path, "rb");
    if (file_ == nullptr) {
        return false;
    }
    int error = MPG123_OK;
    handle_ = mpg123_new(nullptr, &error);
    if (handle_ == nullptr) {
        Close();
        return false;
    }
    // Float output only, at whatever rate and channel count the file has.
    mpg123_param(handle_, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    mpg123_format_none(handle_);
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i) {
        mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_open_fd(handle_, fileno(file_)) != MPG123_OK ||
        mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK || encoding != MPG123_ENC_FLOAT_32 ||
        mpg123_scan(handle_) != MPG123_OK) {
        Close();
        return false;
    }
    // The output keeps the format the stream opened with: frames with another
    // channel count are mixed down or spread by the decoder instead of being
    // handed out in a layout the caller does not expect.
    if (mpg123_format_none(handle_) != MPG123_OK ||
        mpg123_format(handle_, rate, channels, MPG123_ENC_FLOAT_32) != MPG123_OK) {
        Close();
        return false;
    }
    const off_t length = mpg123_length(handle_);
    channels_ = static_cast<std::uint32_t>(channels);
    rate_ = static_cast<std::uint32_t>(rate);
    frames_ = length > 0 ? static_cast<std::uint64_t>(length) : 0;
    return true;
}

void Mp3Decoder::Close() {
    if (handle_ != nullptr) {
        mpg123_close(handle_);
        mpg123_delete(handle_);
        handle_ = nullptr;
    }
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    channels_ = rate_ = 0;
    frames_ = 0;
}

std::uint64_t Mp3Decoder::ReadFrames(float* out, std::uint64_t frames) {
    if (handle_ == nullptr || channels_ == 0) {
        return 0;
    }
    const std::size_t frame_bytes = channels_ * sizeof(float);
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    std::size_t wanted = static_cast<std::size_t>(frames) * frame_bytes;
    std::size_t got = 0;
    while (got < wanted) {
        std::size_t done = 0;
        const int result = mpg123_read(handle_, bytes + got, wanted - got, &done);
        got += done;
        if (result == MPG123_NEW_FORMAT) {
            // Only the format of the open is allowed: anything else ends the read.
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK ||
                static_cast<std::uint32_t>(channels) != channels_ || static_cast<std::uint32_t>(rate) != rate_ ||
                encoding != MPG123_ENC_FLOAT_32) {
                break;
            }
            continue;
        }
        if (result != MPG123_OK || done == 0) {
            break;
        }
    }
    return got / frame_bytes;
}

bool Mp3Decoder::SeekToFrame(std::uint64_t frame) {
    return handle_ != nullptr && mpg123_seek(handle_, static_cast<off_t>(frame), SEEK_SET) >= 0;
}

}  // namespace tdm::audio
