/*
 * Plays one MP3 at a time through an SDL audio stream that asks for data as it needs it. Open
 * starts the decoder and the device, decodes the first piece itself and only then lets the device
 * run; after that SDL calls Feed from its audio thread. Feed shares the decoder and the progress
 * fields with the other methods, so Status and Seek hold the stream's lock. Close undoes all of it
 * and is also the way out of a failed Open.
 */
#include "audio/MusicStream.h"

#include <algorithm>
#include <cmath>

#include <SDL3/SDL.h>

#include "audio/SoundSystem.h"
#include "audio/StreamLock.h"
#include "foundation/Log.h"

namespace tdm::audio {

namespace {

constexpr std::uint64_t kBufferFrames = 4096;

void SDLCALL FeedMusic(void* user_data, SDL_AudioStream* stream, int additional, int) {
    static_cast<MusicStream*>(user_data)->Feed(stream, additional);
}


}  // namespace

MusicStream& MusicStream::Get() {
    static MusicStream stream;
    return stream;
}

MusicStream::~MusicStream() {
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) {
        Close();
    }
}

float MusicStream::Gain() const {
    // Level 127 gives gain 1.0 and 64 about 0.5; muting leaves volume_ as it is, so unmuting
    // brings the old level back.
    return muted_ ? 0.0f : static_cast<float>(volume_) / 127.0f;
}

bool MusicStream::Open(const char* path, float volume) {
    Close();
    if (path == nullptr || !decoder_.Open(path)) {
        Close();
        return false;
    }
    const std::uint32_t channels = decoder_.Channels();
    const std::uint32_t rate = decoder_.SampleRate();
    if ((channels != 1 && channels != 2) || rate == 0) {
        Close();
        return false;
    }
    duration_ = static_cast<double>(decoder_.FrameCount()) / rate;
    if (!SDL_InitSubSystem(SDL_INIT_AUDIO)) {
        foundation::LogPrint("music: SDL audio init failed: %s", SDL_GetError());
        Close();
        return false;
    }
    // Set only after a successful init, so that Close makes exactly one matching SDL_QuitSubSystem
    // call.
    audioInitialised_ = true;
    const SDL_AudioSpec spec{SDL_AUDIO_F32LE, static_cast<int>(channels), static_cast<int>(rate)};
    stream_ = SDL_OpenAudioDeviceStream(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &spec, &FeedMusic, this);
    if (stream_ == nullptr) {
        const char* driver = SDL_GetCurrentAudioDriver();
        foundation::LogPrint("music: SDL stream failed: %s (audio driver %s)", SDL_GetError(),
                             driver != nullptr ? driver : "none");
        Close();
        return false;
    }
    SetVolume(volume);
    bool primed = false;
    {
        StreamLock lock(stream_);
        // The device stream starts paused, so a tenth of a second is decoded ahead: 44100 * 2 * 4
        // / 10 = 35280 bytes for stereo at 44100 Hz. A file that yields no frame fails here.
        Feed(stream_, static_cast<int>(rate * channels * 4 / 10));
        primed = decoded_ != 0 && !failed_;
    }
    if (!primed || !SDL_ResumeAudioStreamDevice(stream_)) {
        Close();
        return false;
    }
    foundation::LogPrint("music: %s via SDL3/libmpg123 (%u Hz, %u channels, %.3f s)", path, rate, channels,
                         duration_);
    return true;
}

void MusicStream::Feed(SDL_AudioStream* stream, int additional) {
    if (eof_ || failed_ || additional <= 0) {
        return;
    }
    const std::uint64_t channels = decoder_.Channels();
    const std::uint64_t frame_bytes = channels * 4;
    // Limits one call to about a quarter of a second: 2 * 44100 = 88200 bytes, or 11025 stereo
    // frames of 8 bytes.
    std::uint64_t want = std::min<std::uint64_t>(static_cast<std::uint64_t>(additional),
                                                 channels * decoder_.SampleRate());
    while (want > 0) {
        // Rounds up to whole frames: 10 bytes wanted in stereo become 2 frames, or 16 bytes, which
        // is why the subtraction below is capped at want.
        const std::uint64_t frames = std::min((want + frame_bytes - 1) / frame_bytes, kBufferFrames);
        const std::uint64_t n = decoder_.ReadFrames(buffer_.data(), frames);
        if (n == 0) {
            eof_ = true;
            failed_ = !SDL_FlushAudioStream(stream);
            return;
        }
        if (!SDL_PutAudioStreamData(stream, buffer_.data(), static_cast<int>(n * frame_bytes))) {
            failed_ = true;
            return;
        }
        decoded_ += n;
        for (std::uint64_t i = 0; i < n * channels; ++i) {
            const double s = buffer_[i];
            energy_ += s * s;
        }
        want -= std::min(want, n * frame_bytes);
    }
}

void MusicStream::Close() {
    if (stream_ != nullptr) {
        // The callback goes first and the decoder last, since Feed reads from the decoder.
        SDL_SetAudioStreamGetCallback(stream_, nullptr, nullptr);
        SDL_DestroyAudioStream(stream_);
        stream_ = nullptr;
    }
    decoder_.Close();
    if (audioInitialised_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    Reset();
}

// muted_ is left alone, so muting lasts into the next track.
void MusicStream::Reset() {
    audioInitialised_ = false;
    paused_ = eof_ = failed_ = false;
    decoded_ = 0;
    volume_ = 0;
    duration_ = 0.0;
    energy_ = 0.0;
}

MusicStatus MusicStream::Status() const {
    MusicStatus status;
    if (stream_ == nullptr) {
        return status;
    }
    StreamLock lock(stream_);
    const int queued = std::max(SDL_GetAudioStreamQueued(stream_), 0);
    const int available = std::max(SDL_GetAudioStreamAvailable(stream_), 0);
    status.open = true;
    // The end of the file alone does not end playback; the stream must also have run empty.
    status.active = !failed_ && !(eof_ && queued == 0 && available == 0);
    status.paused = status.active && paused_;
    status.eof = eof_;
    status.failed = failed_;
    const double frame_bytes = static_cast<double>(decoder_.Channels()) * 4.0;
    // Decoded frames less those still queued: 88200 decoded and 352800 bytes queued in stereo
    // leave 44100 frames, 1.0 s at 44100 Hz.
    status.seconds = std::max(0.0, (static_cast<double>(decoded_) - queued / frame_bytes) / decoder_.SampleRate());
    status.duration = duration_;
    status.queued = queued;
    status.volume = volume_;
    status.gain = SDL_GetAudioStreamGain(stream_);
    status.decoded = decoded_;
    status.energy = energy_;
    status.device = SDL_GetAudioStreamDevice(stream_);
    return status;
}

void MusicStream::Pause() {
    if (stream_ != nullptr && Status().active && SDL_PauseAudioStreamDevice(stream_)) {
        paused_ = true;
    }
}

void MusicStream::Resume() {
    if (stream_ != nullptr && paused_ && SDL_ResumeAudioStreamDevice(stream_)) {
        paused_ = false;
    }
}

bool MusicStream::Seek(double seconds) {
    // The negated comparison also turns away NaN.
    if (stream_ == nullptr || !(seconds >= 0.0) || std::isinf(seconds)) {
        return false;
    }
    StreamLock lock(stream_);
    const auto target = static_cast<std::uint64_t>(std::min(duration_, seconds) * decoder_.SampleRate());
    if (!decoder_.SeekToFrame(target)) {
        return false;
    }
    // Drops the sound queued from the old position; clearing eof_ then lets Feed decode again
    // after the end was reached.
    SDL_ClearAudioStream(stream_);
    decoded_ = target;
    eof_ = failed_ = false;
    return true;
}

void MusicStream::SetVolume(float volume) {
    volume_ = VolumeLevel(volume);
    if (stream_ != nullptr) {
        SDL_SetAudioStreamGain(stream_, Gain());
    }
}

void MusicStream::SetMuted(bool muted) {
    muted_ = muted;
    if (stream_ != nullptr) {
        SDL_SetAudioStreamGain(stream_, Gain());
    }
}

}  // namespace tdm::audio
