// The game's sound object: the sample layer's 24 channels and the sample
// bank.
//
// Callers (the GUI, the world's objects, the weather, the loop sounds) play
// a sample by its name without extension and get a channel number back, with
// which they later change its volume, fade it, restart it or stop it.
// Channels 0-15 are plain channels; 16-23 play positional sounds whose
// stereo gains follow a listener that the map view sets. A
// busy channel holds a SampleChannel record and plays on its SampleVoice; a
// free channel holds no record. The game core calls Update once per frame,
// which runs the fades and frees the channels whose voices have gone quiet.
//
// Levels: a volume 0..1 becomes a level 0..127 by VolumeLevel; the voice
// plays at gain level / 127, or 0 while the samples are muted.
//
// The 24 voices, the mute flag and the positional sources are process-wide: only one SoundSystem
// plays at a time. A SoundSystem is inert until Construct, which registers
// it in the game context and builds its bank; FreeSamples undoes that.
// Shutdown (the game core's teardown) stops everything first. Main thread
// only; the voices' feeds run on SDL's audio thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "audio/MusicStream.h"
#include "audio/SampleBank.h"
#include "audio/SampleVoice.h"
#include "audio/SpatialGains.h"

namespace tdm::audio {

inline constexpr std::int32_t kSampleChannelCount = 24;
inline constexpr std::int32_t kPlainChannelCount = 16;
// Play flags: this bit loops the sample (callers pass 1 for a one-shot).
inline constexpr std::uint8_t kPlayLoop = 2;

// Fade states of a channel.
enum class FadeState : std::int32_t { None = 0, ToTarget = 1, OutThenClose = 2 };

// The record of a busy channel.
struct SampleChannel {
    std::string name;  // the sample key (SampleKey)
    const std::uint8_t* data = nullptr;  // the file image lent by the bank
    std::uint32_t size = 0;
    FadeState fade = FadeState::None;
    float relativeVolume = 0.0f;  // before the effects volume is applied
    float targetLevel = 0.0f;
    float startLevel = 0.0f;
    float currentLevel = 0.0f;
    float fadeDuration = 0.0f;
    float fadeRemaining = 0.0f;  // may go negative at the end of a fade
    std::int32_t owner = -1;     // -1 on plain channels
};

// truncate(clamp(v, 0, 1) * 127), 0 when that is under 3 or v is NaN.
[[nodiscard]] std::int32_t VolumeLevel(float volume);
// The name (empty for null) followed by ".wav".
[[nodiscard]] std::string SampleKey(const char* name);

// Sets the process-wide mute flag and mutes or unmutes every open voice;
// levels stay. A voice opened later takes the flag.
void SetSamplesMuted(bool muted);
[[nodiscard]] bool SamplesMuted();

// Whether SDL's audio subsystem starts and lists a playback device; the
// subsystem is released again. Logs why not.
[[nodiscard]] bool SoundDeviceAvailable();

class SoundSystem {
public:
    SoundSystem();
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // (Re)initialises the object: registers it in the game context and the
    // simulation's sound slots, deletes any channel records (without closing
    // voices), clears the listener and the effects values, sets sound on when
    // `enable` and SoundDeviceAvailable (the probe runs only when enabled),
    // and builds the sample bank, which ends the program when it finds no
    // usable samples. Returns the object.
    SoundSystem& Construct(bool enable);
    // The sound system registered in the game context, or null.
    static SoundSystem* Get();
    // Deletes the channel records without closing their voices (callers
    // close them first), destroys the bank and withdraws the registrations.
    void FreeSamples();
    // Close, ResetMusic, then FreeSamples; under TDM_SCRIPT logs
    // "autotest: PASS|FAILED music-cleanup open=%d audio-init=%d".
    void Shutdown();

    // Plays on the lowest free plain channel at the effects level, recording
    // the effects volume as the channel's relative volume. -1 when sound is
    // off or every plain channel is busy. A sample the bank cannot give
    // returns the free channel without playing; one that cannot be decoded
    // or opened does the same after logging "samples: cannot play ...".
    std::int32_t PlaySample(const char* name, std::uint8_t flags, float fade_in);
    // The same at VolumeLevel(volume x effects volume), relative volume `volume`.
    std::int32_t PlaySampleAtVolume(const char* name, float volume, std::uint8_t flags, float fade_in);

    // Positional plays on the lowest free channel of 16..23 at the effects
    // level, respectively at VolumeLevel(volume x effects volume), heard from
    // the listener (SpatialGains.h); the source keeps its position. `owner`
    // (an object id, or -1) lets the caller count its sounds. -1 when sound
    // is off or all eight are busy; a null position or a sample the bank
    // cannot give returns the free channel without playing; one that cannot
    // be decoded or opened does the same after logging
    // "samples: cannot play 3D ...". No fade-in.
    std::int32_t PlaySample3D(const char* name, const SoundPosition* position, std::uint8_t flags,
                              std::int32_t owner);
    std::int32_t PlaySample3DAtVolume(const char* name, float volume, const SoundPosition* position,
                                      std::uint8_t flags, std::int32_t owner);
    // Stores the listener, sound on or not, and hands every playing
    // positional channel its new gains.
    void SetListener(const SoundPosition& position);
    [[nodiscard]] const SoundPosition& Listener() const { return listener_; }
    // The gains of a positional channel (16..23) from its source and the listener.
    [[nodiscard]] SpatialGains SpatializeChannel(std::int32_t channel) const;

    // ---- Music (MusicStream.h).
    // When sound is on: the present music stops and the file starts at the
    // music volume; false with "music: cannot play <path>" when it cannot.
    bool PlayMusic(const char* path);
    // When sound is on and music was started: closes it.
    void StopMusic();
    // Closes the music whether sound is on or not.
    void ResetMusic();
    void PauseMusic();
    void ResumeMusic();
    bool SeekMusic(double seconds);
    // Stores clamp(volume, 0, 1) (NaN gives 0); applied to playing music when sound is on.
    void SetMusicVolume(float volume);
    [[nodiscard]] float GetMusicVolume() const { return musicVolume_; }
    // Mutes, respectively unmutes, the samples and (when sound is on) the music.
    void MuteAll();
    void UnmuteAll();
    [[nodiscard]] bool IsMusicPlaying() const;
    [[nodiscard]] bool IsMusicPaused() const;
    [[nodiscard]] MusicStatus GetMusicStatus() const;

    // These ignore a channel outside 0..23 and a free one. A running fade is
    // not cancelled by SetChannelVolume.
    void SetChannelVolume(std::int32_t channel, float volume);
    void FadeChannelTo(std::int32_t channel, float volume, float seconds);
    void FadeOutChannel(std::int32_t channel, float seconds);
    void RestartChannel(std::int32_t channel);
    // Closes the voice, releases the sample and frees the channel; a channel
    // outside 0..23 is ignored.
    void StopChannel(std::int32_t channel);
    // When sound is on: every channel stopped, then Update(0).
    void StopAll();
    // Every channel stopped, sound on or not; under TDM_SCRIPT logs
    // "autotest: PASS|FAILED samples-cleanup closed=1|0".
    void Close();

    // Clamps to 0..1 (NaN gives 0) and re-applies it to the plain channels
    // that are not fading.
    void SetEffectsVolume(float volume);
    [[nodiscard]] float GetEffectsVolume() const { return effectsVolume_; }
    [[nodiscard]] std::int32_t GetEffectsLevel() const { return effectsLevel_; }

    // Fades, then frees the channels whose voices are no longer active, then
    // the bank's upkeep. Nothing when sound is off.
    void Update(float seconds);
    // The fade step alone.
    void UpdateFades(float seconds);

    // The first channel whose key equals SampleKey(name), ASCII
    // case-insensitively; -1 when none or sound is off.
    [[nodiscard]] std::int32_t FindChannelByName(const char* name) const;
    // Busy channels of the owner (plain channels count for -1); 0 when off.
    [[nodiscard]] std::int32_t CountChannelsOfOwner(std::int32_t owner) const;
    [[nodiscard]] bool HasSample(const char* name) const;
    // A closed voice's status for a channel outside 0..23.
    [[nodiscard]] SampleVoiceStatus GetChannelStatus(std::int32_t channel) const;
    [[nodiscard]] std::int32_t CountBusyPlainChannels() const;
    [[nodiscard]] std::int32_t CountBusySpatialChannels() const;

    // The record of a busy channel; null for a free one or an index outside 0..23.
    [[nodiscard]] const SampleChannel* Channel(std::int32_t channel) const;
    [[nodiscard]] bool Enabled() const { return enabled_ != 0; }
    // Sound on or off without probing the device again (the test harness's
    // "music-disabled"); what plays is left alone.
    void SetEnabled(bool on) { enabled_ = on ? 1 : 0; }
    [[nodiscard]] bool Provider() const { return provider_ != 0; }
    [[nodiscard]] SampleBank* Bank() const { return bank_.get(); }
    [[nodiscard]] float ReferenceDistance() const { return referenceDistance_; }
    [[nodiscard]] float MaximumDistance() const { return maximumDistance_; }
    // The 3D distance setting the GUI's distance buttons step.
    void SetMaximumDistance(float distance) { maximumDistance_ = distance; }

private:
    friend struct SampleContracts;

    std::int32_t PlayOnPlainChannel(const char* name, std::int32_t level, std::uint8_t flags, float fade_in,
                                    float relative_volume);
    std::int32_t PlayOnSpatialChannel(const char* name, std::int32_t level, const SoundPosition* position,
                                      std::uint8_t flags, std::int32_t owner);

    std::uint8_t enabled_ = 0;
    std::uint8_t provider_ = 0;  // reported by the test commands; playing never depends on it
    // Kept clear by construction and checked by the lifecycle contract;
    // nothing else uses them.
    void* reservedHandle_ = nullptr;
    std::int64_t reservedValue_ = 0;
    SDL_AudioStream* musicHandle_ = nullptr;  // the stream of the track PlayMusic started
    float musicVolume_ = 0.0f;
    std::array<std::unique_ptr<SampleChannel>, kSampleChannelCount> channels_;
    std::int32_t effectsLevel_ = 0;
    float effectsVolume_ = 0.0f;
    void* reservedLink_ = nullptr;
    SoundPosition listener_;
    float referenceDistance_ = 0.0f;
    float maximumDistance_ = 0.0f;
    std::unique_ptr<SampleBank> bank_;
};

}  // namespace tdm::audio
