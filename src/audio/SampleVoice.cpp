/*
 * Plays one block of decoded 16-bit samples through its own SDL stream. Open stores the samples
 * and opens the device, Start queues the first 100 ms and resumes it, and from then on SDL's audio
 * thread calls Feed whenever it wants more. State is shared between that thread and the caller, so
 * once the stream runs, its changing fields are touched under the stream lock. Close detaches the
 * callback before it clears State, and Open calls it first, so a voice can be reused.
 */
#include "audio/SampleVoice.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include <SDL3/SDL.h>

#include "audio/SampleVoice_internal.h"
#include "audio/StreamLock.h"
#include "foundation/Log.h"

namespace tdm::audio {

namespace {

// The stereo mix-down's stack buffer: a chunk is at most this many frames.
constexpr std::size_t kChunkFrames = 4096;
constexpr std::int32_t kMaxLevel = 127;

// The driver's name is logged the first time a stream opens in the process.
bool g_driverLogged = false;

const char* DriverName() {
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver != nullptr ? driver : "none";
}

// Full scale counts as 1: -32768 gives 1.0 and 16384 gives 0.25.
double Energy(std::int16_t sample) {
    const double s = static_cast<double>(sample) / 32768.0;
    return s * s;
}

}  // namespace

// SDL holds this object's address as the callback's user data, so it must stay in place while a
// stream is open. Close resets it by assignment and keeps the address.
struct SampleVoice::State {
    std::int32_t channels = 0;
    std::int32_t rate = 0;
    std::vector<std::int16_t> samples;
    SDL_AudioStream* stream = nullptr;
    // Counts single samples, not frames: a stereo source moves it by 2 per frame. It returns to 0
    // at each loop, while framesSubmitted keeps growing.
    std::uint64_t position = 0;
    std::uint64_t framesSubmitted = 0;
    double energy = 0.0;
    double outputEnergyLeft = 0.0;
    double outputEnergyRight = 0.0;
    std::int32_t level = 0;
    bool spatial = false;
    float leftGain = 1.0f;
    float rightGain = 1.0f;
    float distance = 0.0f;
    // Set once SDL's audio subsystem has been initialised, so that Close gives back exactly the
    // one reference that was taken.
    bool audioHeld = false;
    bool loop = false;
    // Everything has been handed to SDL, which is not yet the same as heard; GetStatus reports the
    // voice active until the queue is empty too.
    bool finished = false;
    bool failed = false;
    bool muted = false;

    std::int32_t OutputChannels() const { return spatial ? 2 : channels; }
    float Gain() const { return muted ? 0.0f : static_cast<float>(level) / static_cast<float>(kMaxLevel); }

    // Sends up to `additional` bytes of output (at most 250 ms). Runs with
    // the stream lock held and allocates nothing.
    void Feed(SDL_AudioStream* target, int additional) {
        if (additional <= 0 || finished || failed) {
            return;
        }
        const std::int32_t out = OutputChannels();
        const int cap = (out * rate * 2) / 4;
        const int request = std::min(additional, cap);
        // Rounds down to whole output frames. At 22050 Hz stereo the cap is 88200 / 4 = 22050
        // bytes, which is 5512 frames of 4 bytes; a request smaller than one frame sends nothing.
        const std::uint64_t frames = static_cast<std::uint64_t>(request) / static_cast<std::uint64_t>(out * 2);
        const std::uint64_t source_channels = static_cast<std::uint64_t>(channels);
        std::uint64_t remaining = frames * source_channels;
        std::array<std::int16_t, kChunkFrames * 2> mixed;
        while (remaining > 0) {
            // Open refuses empty samples, so after a wrap there is always something to send and
            // the loop moves on. The end is noticed only when a further sample is needed: a
            // request that stops exactly at the end leaves finished unset until the next call.
            if (position >= samples.size()) {
                if (!loop) {
                    finished = true;
                    // The flush tells SDL that no more input follows, so it plays out the tail it
                    // would otherwise hold back for conversion.
                    failed = !SDL_FlushAudioStream(target);
                    return;
                }
                position = 0;
            }
            // The last limit keeps a chunk within the mix buffer: 5512 mono frames go out as 4096
            // and then 1416.
            const std::uint64_t chunk =
                std::min({remaining, samples.size() - position, source_channels * kChunkFrames});
            const std::int16_t* source = samples.data() + position;
            const std::int16_t* output = source;
            std::uint64_t output_count = chunk;
            if (spatial) {
                const std::uint64_t chunk_frames = chunk / source_channels;
                for (std::uint64_t f = 0; f < chunk_frames; ++f) {
                    std::int32_t sum = 0;
                    for (std::uint64_t c = 0; c < source_channels; ++c) {
                        sum += source[f * source_channels + c];
                    }
                    // The source channels are averaged to one value before the gains: a frame of
                    // 1000 and 3000 has mean 2000, and gains 0.5 and 0.25 give 1000 and 500. The
                    // conversion to integer cuts towards zero.
                    const float mean = static_cast<float>(sum) / static_cast<float>(channels);
                    mixed[2 * f] = static_cast<std::int16_t>(static_cast<std::int32_t>(leftGain * mean));
                    mixed[2 * f + 1] = static_cast<std::int16_t>(static_cast<std::int32_t>(rightGain * mean));
                }
                output = mixed.data();
                output_count = 2 * chunk_frames;
            }
            if (!SDL_PutAudioStreamData(target, output, static_cast<int>(output_count * 2))) {
                // The position and counters have not moved for this chunk. The flag makes later
                // calls return at once until Start clears it.
                failed = true;
                return;
            }
            for (std::uint64_t i = 0; i < chunk; ++i) {
                // Taken from the source, before the gains and over its channels. Level and mute
                // are applied later by SDL, so a muted voice still gathers energy.
                energy += Energy(source[i]);
            }
            for (std::uint64_t k = 0; k < output_count; ++k) {
                // Index 1 of each output frame counts as right. With a single output channel
                // everything goes to the left sum.
                if (out > 1 && k % static_cast<std::uint64_t>(out) == 1) {
                    outputEnergyRight += Energy(output[k]);
                } else {
                    outputEnergyLeft += Energy(output[k]);
                }
            }
            position += chunk;
            framesSubmitted += chunk / source_channels;
            remaining -= chunk;
        }
    }
};

namespace {

// SDL's get-callback, on its audio thread with the stream lock held.
void SDLCALL FeedStream(void* user_data, SDL_AudioStream* stream, int additional, int) {
    static_cast<SampleVoice::State*>(user_data)->Feed(stream, additional);
}


}  // namespace

SampleVoice::SampleVoice() : state_(std::make_unique<State>()) {}

// The stream must be gone before state_ is freed, as the callback uses it.
SampleVoice::~SampleVoice() { Close(); }

bool SampleVoice::Open(DecodedWav pcm, bool loop, std::int32_t level, bool muted, std::optional<SpatialGains> gains) {
    Close();
    if (pcm.samples.empty()) {
        return false;
    }
    State& s = *state_;
    s.channels = pcm.channels;
    s.rate = pcm.rate;
    s.samples = std::move(pcm.samples);
    s.loop = loop;
    s.level = std::clamp(level, 0, kMaxLevel);
    s.muted = muted;
    // Decides the output format for as long as the voice is open: with gains it is stereo,
    // otherwise the source's own channel count.
    s.spatial = gains.has_value();
    if (gains) {
        s.leftGain = gains->left;
        s.rightGain = gains->right;
        s.distance = gains->distance;
    }
    if (!SDL_InitSubSystem(SDL_INIT_AUDIO)) {
        Close();
        return false;
    }
    s.audioHeld = true;
    const SDL_AudioSpec spec{SDL_AUDIO_S16LE, s.OutputChannels(), s.rate};
    s.stream = SDL_OpenAudioDeviceStream(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &spec, &FeedStream, &s);
    if (s.stream == nullptr) {
        foundation::LogPrint("samples: SDL stream failed: %s (audio driver %s)", SDL_GetError(), DriverName());
        Close();
        return false;
    }
    if (!g_driverLogged) {
        g_driverLogged = true;
        foundation::LogPrint("samples: SDL audio driver %s", DriverName());
    }
    // Set before Start, so the first sound is not heard at SDL's default gain when the voice is
    // quiet or muted.
    SDL_SetAudioStreamGain(s.stream, s.Gain());
    Start();
    // Start returns nothing; a failed put, flush or resume shows up only in the status.
    if (GetStatus().failed != 0) {
        Close();
        return false;
    }
    return true;
}

void SampleVoice::Start() {
    State& s = *state_;
    if (s.stream == nullptr) {
        return;
    }
    {
        // Clearing, rewinding and refilling happen under one lock, so the callback cannot feed
        // from the old position in between. The device may already be running when this is a
        // restart.
        StreamLock lock(s.stream);
        SDL_ClearAudioStream(s.stream);
        s.position = 0;
        s.framesSubmitted = 0;
        s.energy = s.outputEnergyLeft = s.outputEnergyRight = 0.0;
        s.finished = false;
        s.failed = false;
        // 100 ms before the device runs.
        s.Feed(s.stream, (s.OutputChannels() * s.rate * 2) / 10);
    }
    if (!SDL_ResumeAudioStreamDevice(s.stream)) {
        StreamLock lock(s.stream);
        s.failed = true;
    }
}

void SampleVoice::Close() {
    State& s = *state_;
    if (s.stream != nullptr) {
        // Once this returns the callback no longer runs, so the State it points to can be reset
        // below.
        SDL_SetAudioStreamGetCallback(s.stream, nullptr, nullptr);
        SDL_DestroyAudioStream(s.stream);
        s.stream = nullptr;
    }
    if (s.audioHeld) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s = State{};
}

SampleVoiceStatus SampleVoice::GetStatus() const {
    const State& s = *state_;
    SampleVoiceStatus status;
    if (s.stream == nullptr) {
        return status;
    }
    StreamLock lock(s.stream);
    // SDL returns -1 on an error, which counts as nothing queued.
    const int queued = std::max(SDL_GetAudioStreamQueued(s.stream), 0);
    const int available = std::max(SDL_GetAudioStreamAvailable(s.stream), 0);
    status.open = 1;
    status.active = s.failed ? 0 : (!s.finished || queued > 0 || available > 0) ? 1 : 0;
    status.loop = s.loop ? 1 : 0;
    status.failed = s.failed ? 1 : 0;
    status.level = s.level;
    status.gain = SDL_GetAudioStreamGain(s.stream);
    const double queued_frames = static_cast<double>(queued) / static_cast<double>(s.OutputChannels() * 2);
    // Frames sent minus frames still waiting: 4410 sent and 2205 queued at 22050 Hz is 0.1
    // seconds. For a loop this keeps rising past the sample's length.
    status.seconds = std::max(0.0, (static_cast<double>(s.framesSubmitted) - queued_frames) / s.rate);
    status.energy = s.energy;
    status.framesSubmitted = s.framesSubmitted;
    status.leftGain = s.leftGain;
    status.rightGain = s.rightGain;
    status.distance = s.distance;
    status.outputEnergyLeft = s.outputEnergyLeft;
    status.outputEnergyRight = s.outputEnergyRight;
    status.device = SDL_GetAudioStreamDevice(s.stream);
    return status;
}

void SampleVoice::SetVolume(std::int32_t level) {
    State& s = *state_;
    // On a closed voice the call is dropped, not remembered; the next Open brings its own level.
    if (s.stream == nullptr) {
        return;
    }
    StreamLock lock(s.stream);
    s.level = std::clamp(level, 0, kMaxLevel);
    SDL_SetAudioStreamGain(s.stream, s.Gain());
}

void SampleVoice::SetMuted(bool muted) {
    State& s = *state_;
    if (s.stream == nullptr) {
        return;
    }
    StreamLock lock(s.stream);
    // The level is kept, so unmuting returns to it, including a change made while muted.
    s.muted = muted;
    SDL_SetAudioStreamGain(s.stream, s.Gain());
}

void SampleVoice::SetSpatialGains(const SpatialGains& gains) {
    State& s = *state_;
    if (s.stream == nullptr) {
        return;
    }
    StreamLock lock(s.stream);
    // Used by Feed for samples mixed from now on; what is already queued keeps the old gains. A
    // voice opened without gains stores them but does not apply them.
    s.leftGain = gains.left;
    s.rightGain = gains.right;
    s.distance = gains.distance;
}

bool SampleVoice::IsOpen() const { return state_->stream != nullptr; }

// SDL keeps its error text per thread, so a failure inside the callback on the audio thread does
// not appear here.
const char* SampleVoice::LastError() { return SDL_GetError(); }

void FeedVoiceNow(SampleVoice& voice, int bytes) {
    SampleVoice::State& s = *voice.state_;
    if (s.stream == nullptr) {
        return;
    }
    StreamLock lock(s.stream);
    s.Feed(s.stream, bytes);
    // Position, frame count and energies have moved on as if the data had played, but it is thrown
    // away, together with whatever was queued before.
    SDL_ClearAudioStream(s.stream);
}

}  // namespace tdm::audio
