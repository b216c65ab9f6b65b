// One sample playing on one channel of the sample layer.
//
// A voice opens its own SDL audio stream on the default playback device and
// lets SDL pull the data: SDL's audio thread calls the voice's feed, which
// copies the next part of the PCM into the stream, loops or flushes at the
// end, and keeps the meters that the automatic tests read. The channel's
// level 0..127 becomes the stream gain level / 127 (0 while muted). A voice
// given stereo gains (a positional channel) mixes the sample down to mono and
// writes it as stereo with those gains.
//
// The state behind a voice stays at one address for the voice's life (SDL
// holds it as the feed's user data). Every operation runs on the main
// thread; whatever the feed also touches is changed only under the stream's
// SDL lock, which SDL holds while the feed runs. Close unhooks the feed
// before the stream goes, so the feed never runs on a closed voice.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "audio/SpatialGains.h"
#include "audio/WavDecode.h"

namespace tdm::audio {

// What a voice reports; a closed voice reports all zero but gains 1.0.
struct SampleVoiceStatus {
    std::uint8_t open = 0;
    std::uint8_t active = 0;  // still sounding: not failed, and not finished or SDL still holds data
    std::uint8_t loop = 0;
    std::uint8_t failed = 0;
    std::int32_t level = 0;
    float gain = 0.0f;     // the stream gain as SDL reports it
    double seconds = 0.0;  // source time that has left the stream
    double energy = 0.0;   // sum of (s / 32768)^2 over the source samples sent
    std::uint64_t framesSubmitted = 0;
    float leftGain = 1.0f;
    float rightGain = 1.0f;
    float distance = 0.0f;
    double outputEnergyLeft = 0.0;
    double outputEnergyRight = 0.0;
    std::uint32_t device = 0;  // the stream's logical audio device, 0 when none
};

class SampleVoice {
public:
    SampleVoice();
    ~SampleVoice();  // closes the voice
    SampleVoice(const SampleVoice&) = delete;
    SampleVoice& operator=(const SampleVoice&) = delete;

    // Reopens the voice from scratch on the PCM (taken over): loop, level
    // (clamped to 0..127), muted, and the gains of a positional voice. Takes
    // a reference on SDL's audio subsystem for as long as the voice is open,
    // opens the stream and starts it. False for empty PCM, no audio
    // subsystem, a stream SDL refuses (logged with the driver's name) or a
    // start that fails; the voice is then closed and LastError tells why.
    [[nodiscard]] bool Open(DecodedWav pcm, bool loop, std::int32_t level, bool muted,
                            std::optional<SpatialGains> gains);
    // Plays from the beginning: clears the stream, resets the meters, queues
    // the first 100 ms and resumes the device. Nothing without a stream.
    void Start();
    // Destroys the stream, releases the audio reference and drops the PCM.
    void Close();
    [[nodiscard]] SampleVoiceStatus GetStatus() const;
    // Nothing without a stream.
    void SetVolume(std::int32_t level);
    void SetMuted(bool muted);
    void SetSpatialGains(const SpatialGains& gains);
    [[nodiscard]] bool IsOpen() const;

    // SDL's error text.
    static const char* LastError();

    struct State;

private:
    friend void FeedVoiceNow(SampleVoice& voice, int bytes);
    std::unique_ptr<State> state_;
};

}  // namespace tdm::audio
