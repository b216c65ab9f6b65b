/*
 * Plays named samples on numbered channels and one music stream, and keeps their volumes, fades
 * and 3D gains. A play call finds the lowest free slot, borrows the file image from the bank,
 * decodes it, opens the channel's voice and only then stores a record, so a stored record stands
 * for one Release still owed. StopChannel pays it and empties the slot. Update steps the fades
 * before it looks for inactive voices, so a finished fade-out frees its channel in the same call.
 * Samples need Construct first, as it builds the bank.
 */
#include "audio/SoundSystem.h"

#include <cmath>
#include <utility>

#include <SDL3/SDL.h>

#include "audio/SimulationSounds.h"
#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/Log.h"
#include "foundation/PlatformServices.h"

namespace tdm::audio {

namespace {

// The default 3D range, copied into every positional sound.
constexpr float kReferenceDistance = 250.0f;
constexpr float kMaximumDistance = 750.0f;

// One voice per channel number, for the whole run. Never destroyed: a game
// core destroyed at exit (after a fatal error) stops its channels, and a
// static array made after that clean-up was registered would be gone first.
std::array<SampleVoice, kSampleChannelCount>& Voices() {
    static auto* const voices = new std::array<SampleVoice, kSampleChannelCount>;
    return *voices;
}

// Does no range check: callers pass a loop index or test the channel first, since a negative
// number would become a huge index.
SampleVoice& Voice(std::int32_t channel) { return Voices()[static_cast<std::size_t>(channel)]; }

bool g_samplesMuted = false;

// The source of a positional channel (index channel - 16), with the
// distances copied from the sound system when the channel started.
struct SoundSource3D {
    SoundPosition position;
    // Being copies, these keep a playing sound's range when SetMaximumDistance changes the
    // setting; only later plays see the new value.
    float reference = 0.0f;
    float maximum = 0.0f;
};
// An entry is not cleared when its channel stops, so it means something only while the channel has
// a record.
std::array<SoundSource3D, kSampleChannelCount - kPlainChannelCount> g_sources;

SoundSource3D& Source(std::int32_t channel) { return g_sources[static_cast<std::size_t>(channel - kPlainChannelCount)]; }

bool IsSpatial(std::int32_t channel) { return channel >= kPlainChannelCount && channel < kSampleChannelCount; }

// The cast turns -1 into 4294967295, so one comparison rejects negative and too large numbers
// alike. The play calls return -1 when refused.
bool InRange(std::int32_t channel) { return static_cast<std::uint32_t>(channel) < kSampleChannelCount; }

}  // namespace

std::int32_t VolumeLevel(float volume) {
    // NaN fails both comparisons of the clamp below and would reach the integer conversion, which
    // is undefined for it.
    if (std::isnan(volume)) {
        return 0;
    }
    const float clamped = volume < 0.0f ? 0.0f : volume > 1.0f ? 1.0f : volume;
    // Truncates: 0.5 gives 63.5 and so 63. 0.02 gives 2.54, so 2, which the next line turns into
    // 0.
    const std::int32_t level = static_cast<std::int32_t>(clamped * 127.0f);
    return level < 3 ? 0 : level;
}

// Bank lookups, releases and name searches all use this key, so names come without extension:
// "door.wav" would become "door.wav.wav".
std::string SampleKey(const char* name) { return std::string(name != nullptr ? name : "") + ".wav"; }

void SetSamplesMuted(bool muted) {
    g_samplesMuted = muted;
    for (SampleVoice& voice : Voices()) {
        voice.SetMuted(muted);
    }
}

bool SamplesMuted() { return g_samplesMuted; }

bool SoundDeviceAvailable() {
    // SDL counts these initialisations, so the matching quit below leaves audio running for anyone
    // else who started it.
    if (!SDL_InitSubSystem(SDL_INIT_AUDIO)) {
        foundation::LogPrint("sound: SDL audio unavailable: %s", SDL_GetError());
        return false;
    }
    int count = 0;
    // Only the count is wanted, but the returned list belongs to the caller and must be freed. On
    // failure it is null, which SDL_free accepts.
    SDL_AudioDeviceID* devices = SDL_GetAudioPlaybackDevices(&count);
    SDL_free(devices);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (count <= 0) {
        foundation::LogPrint("sound: no SDL playback device");
        return false;
    }
    return true;
}

SoundSystem::SoundSystem() = default;

SoundSystem::~SoundSystem() {
    // After Shutdown, or once another system is registered, there is nothing of this object's to
    // withdraw, and the members free themselves.
    if (Get() == this) {
        FreeSamples();
    }
}

SoundSystem& SoundSystem::Construct(bool enable) {
    game::SetSoundSystem(this);
    RegisterSimulationSounds();
    // No Release is made for these records, because the bank that lent their images is itself
    // replaced below.
    for (std::unique_ptr<SampleChannel>& slot : channels_) {
        slot.reset();
    }
    listener_ = {};
    reservedHandle_ = nullptr;
    reservedValue_ = 0;
    reservedLink_ = nullptr;
    musicHandle_ = nullptr;
    musicVolume_ = 0.0f;
    // With level 0, PlaySample opens its voices silent until SetEffectsVolume is called.
    effectsLevel_ = 0;
    effectsVolume_ = 0.0f;
    referenceDistance_ = kReferenceDistance;
    maximumDistance_ = kMaximumDistance;
    const bool on = enable && SoundDeviceAvailable();
    enabled_ = provider_ = on ? 1 : 0;
    // Destroys the old bank before the new one is built, so that the two never exist together.
    bank_.reset();
    bank_ = std::make_unique<SampleBank>();
    return *this;
}

SoundSystem* SoundSystem::Get() { return game::GetSoundSystem(); }

void SoundSystem::FreeSamples() {
    // The records go before the bank, as their data pointers refer to images it lent.
    for (std::unique_ptr<SampleChannel>& slot : channels_) {
        slot.reset();
    }
    bank_.reset();
    // An object that is no longer the registered one must not withdraw its successor's
    // registration.
    if (Get() == this) {
        ClearSimulationSounds();
        game::SetSoundSystem(nullptr);
    }
}

void SoundSystem::Shutdown() {
    // Must come before FreeSamples, which deletes the records without closing voices; after that,
    // StopChannel would find no name to release.
    Close();
    ResetMusic();
    FreeSamples();
    if (foundation::GetEnvUtf8("TDM_SCRIPT")) {
        // PASS needs the music closed and SDL's audio subsystem fully released, so any user still
        // holding it makes the check fail.
        const int open = MusicStream::Get().Status().open ? 1 : 0;
        const int audio = SDL_WasInit(SDL_INIT_AUDIO) != 0 ? 1 : 0;
        foundation::LogPrint("autotest: %s music-cleanup open=%d audio-init=%d",
                             open == 0 && audio == 0 ? "PASS" : "FAILED", open, audio);
    }
}

bool SoundSystem::PlayMusic(const char* path) {
    if (enabled_ == 0) {
        return false;
    }
    MusicStream& music = MusicStream::Get();
    music.Close();
    // Cleared before opening, so that after a failed open the pause, stop and volume calls find no
    // track to act on.
    musicHandle_ = nullptr;
    if (!music.Open(path, musicVolume_)) {
        foundation::LogPrint("music: cannot play %s", path != nullptr ? path : "(null)");
        return false;
    }
    musicHandle_ = music.Handle();
    return true;
}

void SoundSystem::StopMusic() {
    // A non-null handle marks that PlayMusic started a track, so music opened by other means is
    // left alone.
    if (enabled_ != 0 && musicHandle_ != nullptr) {
        MusicStream::Get().Close();
        musicHandle_ = nullptr;
    }
}

void SoundSystem::ResetMusic() {
    // Has no test of enabled_, unlike StopMusic, so Shutdown also closes music after sound was
    // switched off.
    MusicStream::Get().Close();
    musicHandle_ = nullptr;
}

void SoundSystem::PauseMusic() {
    if (enabled_ != 0 && musicHandle_ != nullptr) {
        MusicStream::Get().Pause();
    }
}

void SoundSystem::ResumeMusic() {
    if (enabled_ != 0 && musicHandle_ != nullptr) {
        MusicStream::Get().Resume();
    }
}

bool SoundSystem::SeekMusic(double seconds) { return MusicStream::Get().Seek(seconds); }

void SoundSystem::SetMusicVolume(float volume) {
    // The negated comparison is also true for NaN. The value is stored even with sound off, and
    // the next PlayMusic opens at it.
    musicVolume_ = !(volume > 0.0f) ? 0.0f : volume > 1.0f ? 1.0f : volume;
    if (enabled_ != 0 && musicHandle_ != nullptr) {
        MusicStream::Get().SetVolume(musicVolume_);
    }
}

void SoundSystem::MuteAll() {
    SetSamplesMuted(true);
    if (enabled_ != 0) {
        MusicStream::Get().SetMuted(true);
    }
}

void SoundSystem::UnmuteAll() {
    SetSamplesMuted(false);
    if (enabled_ != 0) {
        MusicStream::Get().SetMuted(false);
    }
}

bool SoundSystem::IsMusicPlaying() const {
    // The handle stays set when a track ends by itself, so the stream's own status has the last
    // word.
    return enabled_ != 0 && musicHandle_ != nullptr && MusicStream::Get().Status().active;
}

bool SoundSystem::IsMusicPaused() const {
    return enabled_ != 0 && musicHandle_ != nullptr && MusicStream::Get().Status().paused;
}

MusicStatus SoundSystem::GetMusicStatus() const { return MusicStream::Get().Status(); }

std::int32_t SoundSystem::PlaySample(const char* name, std::uint8_t flags, float fade_in) {
    return PlayOnPlainChannel(name, effectsLevel_, flags, fade_in, effectsVolume_);
}

std::int32_t SoundSystem::PlaySampleAtVolume(const char* name, float volume, std::uint8_t flags, float fade_in) {
    // Volume 0.5 at effects volume 0.5 gives 0.25 * 127 = 31.75, so level 31. The plain 0.5 is
    // recorded, so that SetEffectsVolume can work out the level anew.
    return PlayOnPlainChannel(name, VolumeLevel(volume * effectsVolume_), flags, fade_in, volume);
}

std::int32_t SoundSystem::PlayOnPlainChannel(const char* name, std::int32_t level, std::uint8_t flags, float fade_in,
                                             float relative_volume) {
    if (enabled_ == 0) {
        return -1;
    }
    // Takes the first slot without a record. A busy channel is never cut off to make room.
    std::int32_t channel = 0;
    while (channel < kPlainChannelCount && channels_[static_cast<std::size_t>(channel)]) {
        ++channel;
    }
    if (channel == kPlainChannelCount) {
        return -1;
    }
    std::string key = SampleKey(name);
    std::uint32_t size = 0;
    const std::uint8_t* data = bank_ ? bank_->Acquire(key, size) : nullptr;
    if (data == nullptr) {
        // A channel number is no proof of sound: no record was stored, so the slot stays free and
        // the next plain play gets the same number. Channel() tells the two cases apart.
        return channel;
    }
    DecodedWav pcm;
    const bool decoded = DecodeWav(data, size, pcm);
    // A fade-in opens the voice at level 0, matching the record's default startLevel and
    // currentLevel of 0, from which UpdateFades climbs to targetLevel.
    const bool fading_in = fade_in > 0.0f;
    if (!decoded || !Voice(channel).Open(std::move(pcm), (flags & kPlayLoop) != 0, fading_in ? 0 : level,
                                          g_samplesMuted, std::nullopt)) {
        bank_->Release(key);
        foundation::LogPrint("samples: cannot play %s: %s", key.c_str(), SampleVoice::LastError());
        return channel;
    }
    auto record = std::make_unique<SampleChannel>();
    // The key is moved only now, because the failure path above still needs it for Release and the
    // log.
    record->name = std::move(key);
    record->data = data;
    record->size = size;
    record->relativeVolume = relative_volume;
    record->targetLevel = static_cast<float>(level);
    record->owner = -1;
    if (fading_in) {
        record->fade = FadeState::ToTarget;
        record->fadeDuration = record->fadeRemaining = fade_in;
    }
    channels_[static_cast<std::size_t>(channel)] = std::move(record);
    return channel;
}

std::int32_t SoundSystem::PlaySample3D(const char* name, const SoundPosition* position, std::uint8_t flags,
                                       std::int32_t owner) {
    return PlayOnSpatialChannel(name, effectsLevel_, position, flags, owner);
}

std::int32_t SoundSystem::PlaySample3DAtVolume(const char* name, float volume, const SoundPosition* position,
                                               std::uint8_t flags, std::int32_t owner) {
    return PlayOnSpatialChannel(name, VolumeLevel(volume * effectsVolume_), position, flags, owner);
}

std::int32_t SoundSystem::PlayOnSpatialChannel(const char* name, std::int32_t level, const SoundPosition* position,
                                               std::uint8_t flags, std::int32_t owner) {
    if (enabled_ == 0) {
        return -1;
    }
    std::int32_t channel = kPlainChannelCount;
    while (channel < kSampleChannelCount && channels_[static_cast<std::size_t>(channel)]) {
        ++channel;
    }
    if (channel == kSampleChannelCount) {
        return -1;
    }
    // Tested before Acquire, so this early return owes the bank nothing.
    if (position == nullptr) {
        return channel;
    }
    std::string key = SampleKey(name);
    std::uint32_t size = 0;
    const std::uint8_t* data = bank_ ? bank_->Acquire(key, size) : nullptr;
    if (data == nullptr) {
        return channel;
    }
    // The source must be written before SpatializeChannel reads it. The voice then opens with its
    // gains already right for the present listener.
    Source(channel) = SoundSource3D{*position, referenceDistance_, maximumDistance_};
    const SpatialGains gains = SpatializeChannel(channel);
    DecodedWav pcm;
    if (!DecodeWav(data, size, pcm) ||
        !Voice(channel).Open(std::move(pcm), (flags & kPlayLoop) != 0, level, g_samplesMuted, gains)) {
        bank_->Release(key);
        foundation::LogPrint("samples: cannot play 3D %s: %s", key.c_str(), SampleVoice::LastError());
        return channel;
    }
    // relativeVolume stays 0 here; SetEffectsVolume, which reads it, visits the plain channels
    // only.
    auto record = std::make_unique<SampleChannel>();
    record->name = std::move(key);
    record->data = data;
    record->size = size;
    record->owner = owner;
    channels_[static_cast<std::size_t>(channel)] = std::move(record);
    return channel;
}

void SoundSystem::SetListener(const SoundPosition& position) {
    listener_ = position;
    for (std::int32_t channel = kPlainChannelCount; channel < kSampleChannelCount; ++channel) {
        // The source entry of a free channel is left over from an earlier sound, so only channels
        // with a record are updated.
        if (channels_[static_cast<std::size_t>(channel)]) {
            Voice(channel).SetSpatialGains(SpatializeChannel(channel));
        }
    }
}

SpatialGains SoundSystem::SpatializeChannel(std::int32_t channel) const {
    if (!IsSpatial(channel)) {
        // The default gains are 1 on both sides, which leaves the sound unpanned and at full
        // strength.
        return {};
    }
    const SoundSource3D& source = Source(channel);
    return ComputeSpatialGains(source.position, listener_, source.reference, source.maximum);
}

void SoundSystem::SetChannelVolume(std::int32_t channel, float volume) {
    if (!InRange(channel) || !channels_[static_cast<std::size_t>(channel)]) {
        return;
    }
    // While a fade runs, the next UpdateFades replaces this level with one derived from the fade.
    Voice(channel).SetVolume(VolumeLevel(volume * effectsVolume_));
    channels_[static_cast<std::size_t>(channel)]->relativeVolume = volume;
}

void SoundSystem::FadeChannelTo(std::int32_t channel, float volume, float seconds) {
    if (!InRange(channel) || !channels_[static_cast<std::size_t>(channel)]) {
        return;
    }
    SampleChannel& record = *channels_[static_cast<std::size_t>(channel)];
    record.relativeVolume = volume;
    // The target is fixed with the effects volume of this moment; SetEffectsVolume skips fading
    // channels and does not move it.
    record.targetLevel = static_cast<float>(VolumeLevel(volume * effectsVolume_));
    // Starting from the voice's present level lets a new fade take over from a running one without
    // a jump.
    record.startLevel = record.currentLevel = static_cast<float>(Voice(channel).GetStatus().level);
    record.fadeDuration = record.fadeRemaining = seconds;
    record.fade = FadeState::ToTarget;
}

void SoundSystem::FadeOutChannel(std::int32_t channel, float seconds) {
    if (!InRange(channel) || !channels_[static_cast<std::size_t>(channel)]) {
        return;
    }
    SampleChannel& record = *channels_[static_cast<std::size_t>(channel)];
    record.targetLevel = 0.0f;
    record.startLevel = record.currentLevel = static_cast<float>(Voice(channel).GetStatus().level);
    record.fadeDuration = record.fadeRemaining = seconds;
    // UpdateFades closes the voice at the end but keeps the record; Update then finds the voice
    // inactive and frees the channel.
    record.fade = FadeState::OutThenClose;
}

void SoundSystem::RestartChannel(std::int32_t channel) {
    if (!InRange(channel) || !channels_[static_cast<std::size_t>(channel)]) {
        return;
    }
    Voice(channel).Start();
}

void SoundSystem::StopChannel(std::int32_t channel) {
    if (!InRange(channel)) {
        return;
    }
    // Done even for an empty slot, so a voice that lost its record is silenced too.
    Voice(channel).Close();
    std::unique_ptr<SampleChannel>& slot = channels_[static_cast<std::size_t>(channel)];
    if (slot) {
        if (bank_) {
            // Must precede the reset, since the name lives in the record.
            bank_->Release(slot->name);
        }
        slot.reset();
    }
}

void SoundSystem::StopAll() {
    if (enabled_ == 0) {
        return;
    }
    for (std::int32_t channel = 0; channel < kSampleChannelCount; ++channel) {
        StopChannel(channel);
    }
    // The slots are empty by now, so this reaches only the bank's upkeep, with no time added.
    Update(0.0f);
}

void SoundSystem::Close() {
    bool closed = true;
    for (std::int32_t channel = 0; channel < kSampleChannelCount; ++channel) {
        StopChannel(channel);
        // StopChannel is a statement of its own, so one failed check does not keep the later
        // channels from being closed.
        closed = closed && !Voice(channel).IsOpen() && !channels_[static_cast<std::size_t>(channel)];
    }
    if (foundation::GetEnvUtf8("TDM_SCRIPT")) {
        foundation::LogPrint("autotest: %s samples-cleanup closed=%d", closed ? "PASS" : "FAILED", closed ? 1 : 0);
    }
}

void SoundSystem::SetEffectsVolume(float volume) {
    effectsVolume_ = !(volume > 0.0f) ? 0.0f : volume > 1.0f ? 1.0f : volume;
    effectsLevel_ = VolumeLevel(effectsVolume_);
    // Positional channels are not visited and keep their level until SetChannelVolume or a fade
    // changes it.
    for (std::int32_t channel = 0; channel < kPlainChannelCount; ++channel) {
        const SampleChannel* record = channels_[static_cast<std::size_t>(channel)].get();
        if (record != nullptr && record->fade == FadeState::None) {
            Voice(channel).SetVolume(VolumeLevel(effectsVolume_ * record->relativeVolume));
        }
    }
}

void SoundSystem::Update(float seconds) {
    if (enabled_ == 0) {
        return;
    }
    UpdateFades(seconds);
    for (std::int32_t channel = 0; channel < kSampleChannelCount; ++channel) {
        if (channels_[static_cast<std::size_t>(channel)] && Voice(channel).GetStatus().active == 0) {
            // Goes through StopChannel rather than just clearing the slot, so that the bank gets
            // its Release.
            StopChannel(channel);
        }
    }
    if (bank_) {
        bank_->Update(seconds);
    }
}

void SoundSystem::UpdateFades(float seconds) {
    for (std::int32_t channel = 0; channel < kSampleChannelCount; ++channel) {
        SampleChannel* record = channels_[static_cast<std::size_t>(channel)].get();
        if (record == nullptr || record->fade == FadeState::None) {
            continue;
        }
        record->fadeRemaining -= seconds;
        // The test is strict: a 1 s fade in steps of 0.5 has 0.5, 0 and then -0.5 left, so it ends
        // on the third step. Setting the target itself removes rounding left by the added steps.
        if (record->fadeRemaining < 0.0f) {
            Voice(channel).SetVolume(static_cast<std::int32_t>(record->targetLevel));
            if (record->fade == FadeState::OutThenClose) {
                Voice(channel).Close();
            }
            // A duration of 0 comes here when the step is also 0, and must not reach the division
            // below.
            record->fade = FadeState::None;
        } else if (record->fadeDuration == 0.0f) {
            Voice(channel).SetVolume(0);
        } else {
            // Rising from 0 to 127 in 2 s, a step of 0.5 s adds 127 / 2 * 0.5 = 31.75. The
            // fraction stays in currentLevel and only the voice gets the truncated 31.
            record->currentLevel += (record->targetLevel - record->startLevel) / record->fadeDuration * seconds;
            Voice(channel).SetVolume(static_cast<std::int32_t>(record->currentLevel));
        }
    }
}

std::int32_t SoundSystem::FindChannelByName(const char* name) const {
    if (enabled_ == 0) {
        return -1;
    }
    const std::string key = SampleKey(name);
    for (std::int32_t channel = 0; channel < kSampleChannelCount; ++channel) {
        const SampleChannel* record = channels_[static_cast<std::size_t>(channel)].get();
        if (record != nullptr && foundation::EqualsIgnoringAsciiCase(record->name, key)) {
            return channel;
        }
    }
    return -1;
}

std::int32_t SoundSystem::CountChannelsOfOwner(std::int32_t owner) const {
    if (enabled_ == 0) {
        return 0;
    }
    std::int32_t count = 0;
    for (const std::unique_ptr<SampleChannel>& record : channels_) {
        // An owner of -1 also matches positional sounds that were started with -1.
        if (record && record->owner == owner) {
            ++count;
        }
    }
    return count;
}

bool SoundSystem::HasSample(const char* name) const { return bank_ && bank_->Contains(SampleKey(name)); }

SampleVoiceStatus SoundSystem::GetChannelStatus(std::int32_t channel) const {
    return InRange(channel) ? Voice(channel).GetStatus() : SampleVoiceStatus{};
}

std::int32_t SoundSystem::CountBusyPlainChannels() const {
    std::int32_t count = 0;
    for (std::int32_t channel = 0; channel < kPlainChannelCount; ++channel) {
        // Counts records, not audible voices: a sound that has ended still counts until Update
        // frees its channel.
        count += channels_[static_cast<std::size_t>(channel)] ? 1 : 0;
    }
    return count;
}

std::int32_t SoundSystem::CountBusySpatialChannels() const {
    std::int32_t count = 0;
    for (std::int32_t channel = kPlainChannelCount; channel < kSampleChannelCount; ++channel) {
        count += channels_[static_cast<std::size_t>(channel)] ? 1 : 0;
    }
    return count;
}

// The pointer dies with the record, so it must not be kept across StopChannel or Update.
const SampleChannel* SoundSystem::Channel(std::int32_t channel) const {
    return InRange(channel) ? channels_[static_cast<std::size_t>(channel)].get() : nullptr;
}

}  // namespace tdm::audio
