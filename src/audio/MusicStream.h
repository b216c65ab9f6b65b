// The music stream: one MP3 file at a time on an SDL audio stream of its own.
//
// One process-wide MusicStream decodes the file (Mp3Decoder) and feeds the
// stream from SDL's audio thread through its get-callback; everything else
// runs on the main thread and takes the stream's SDL lock around what the
// callback also touches. It plays what it is given until the file ends and
// knows nothing of tracks; its status tells when the end has been reached
// and the queued audio has drained. The mute flag survives Close. At process
// exit the stream is closed only while SDL's audio subsystem still runs, so
// an exit after SDL has gone never destroys a stream twice.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "audio/Mp3Decoder.h"

struct SDL_AudioStream;

namespace tdm::audio {

struct MusicStatus {
    bool open = false;    // a stream exists; everything else is zero when not
    bool active = false;  // not failed, and not ended with nothing left in SDL
    bool paused = false;
    bool eof = false;
    bool failed = false;
    double seconds = 0.0;  // play position
    double duration = 0.0;
    std::int32_t queued = 0;  // bytes still queued in SDL
    std::int32_t volume = 0;  // level 0..127
    float gain = 0.0f;
    std::uint64_t decoded = 0;  // frames handed to SDL since the open or the last seek
    double energy = 0.0;        // sum of the squares of every float sample handed to SDL
    std::uint32_t device = 0;
};

class MusicStream {
public:
    // The process's music stream.
    static MusicStream& Get();

    // Closes, then opens the file at the volume (0..1), primes 100 ms and
    // starts the device. False, closed, for a null path, a file that is not
    // a 1- or 2-channel MP3, no SDL audio ("music: SDL audio init failed:
    // ..."), no stream ("music: SDL stream failed: ... (audio driver ...)"),
    // or nothing decoded. Logs "music: <path> via SDL3/libmpg123 (...)" on success.
    [[nodiscard]] bool Open(const char* path, float volume);
    void Close();
    [[nodiscard]] MusicStatus Status() const;
    void Pause();
    void Resume();
    // Jumps to the time (clamped to the duration) and drops what SDL holds;
    // false without a stream, for a negative, infinite or NaN time, or when
    // the decoder refuses.
    [[nodiscard]] bool Seek(double seconds);
    void SetVolume(float volume);
    void SetMuted(bool muted);
    [[nodiscard]] SDL_AudioStream* Handle() const { return stream_; }

    MusicStream() = default;
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    // SDL's get-callback body, with the stream lock held.
    void Feed(SDL_AudioStream* stream, int additional);

private:
    float Gain() const;
    void Reset();

    Mp3Decoder decoder_;
    SDL_AudioStream* stream_ = nullptr;
    bool audioInitialised_ = false;
    bool paused_ = false;
    bool eof_ = false;
    bool failed_ = false;
    bool muted_ = false;
    std::uint64_t decoded_ = 0;
    std::int32_t volume_ = 0;
    double duration_ = 0.0;
    double energy_ = 0.0;
    std::array<float, 8192> buffer_{};  // 4096 frames of up to two channels
};

}  // namespace tdm::audio
