/*
 * Puts a sound system through fixed sequences of calls and logs PASS or FAILED for each
 * expectation about its return values, levels, fade states, owners and channel counts.
 * SampleContracts reads and sets the system's private fields, so a run can switch sound off, fake
 * an owner or plant stale values; the small helpers after it read a channel's state through public
 * calls. Steps within a contract build on each other: a level or channel number expected late in a
 * run follows from the plays, volumes and fades before it, so moving or adding a call shifts the
 * later numbers.
 */
#include "audio/SampleContracts.h"

#include <memory>

#include "audio/SimulationSounds.h"
#include "audio/SoundSystem.h"
#include "context/GameContext.h"
#include "foundation/Log.h"

namespace tdm::audio {

namespace {

// Played with kPlayLoop throughout, so the sample does not run out between two checks and a
// channel becomes free only when a contract stops or fades it.
constexpr const char* kLoop = "waves_loop";
constexpr const char* kSpatialSample = "arrested001";
// Has to be a name the bank lacks; the "query-empty" check confirms that.
constexpr const char* kMissing = "tdm_missing";

void Report(const char* contract, bool ok, const char* label) {
    foundation::LogPrint("autotest: %s %s %s", ok ? "PASS" : "FAILED", contract, label);
}

}  // namespace

// The contracts' view of the sound system's fields.
struct SampleContracts {
    static void SetEnabled(SoundSystem& sound, std::uint8_t on) { sound.enabled_ = on; }
    static std::uint8_t Enabled(const SoundSystem& sound) { return sound.enabled_; }
    static void SetProvider(SoundSystem& sound, std::uint8_t on) { sound.provider_ = on; }
    static std::uint8_t Provider(const SoundSystem& sound) { return sound.provider_; }
    static void SetOwner(SoundSystem& sound, std::int32_t channel, std::int32_t owner) {
        // A free channel has no record, and then nothing is set. The index is not range-checked
        // here, so the caller must pass a real channel number.
        if (SampleChannel* record = sound.channels_[static_cast<std::size_t>(channel)].get()) {
            record->owner = owner;
        }
    }
    static std::int32_t PlaySpatial(SoundSystem& sound, const char* name, const SoundPosition& at,
                                    std::int32_t owner) {
        // Level 127 and kPlayLoop are fixed, so the checks start from a full level and the channel
        // stays busy until something releases it.
        return sound.PlayOnSpatialChannel(name, 127, &at, kPlayLoop, owner);
    }
    // Stale values, as fresh memory might hold them.
    static void Spoil(SoundSystem& sound) {
        // Construct is expected to write 0 or 1 here, so 0xCC (204) left behind shows that a field
        // was skipped. The negative distances and the non-null reserved fields below serve the
        // same purpose.
        sound.enabled_ = sound.provider_ = 0xCC;
        sound.reservedHandle_ = &sound;
        sound.reservedValue_ = 1;
        sound.reservedLink_ = &sound;
        sound.referenceDistance_ = sound.maximumDistance_ = -1.0f;
        // One occupied channel, so the checks for empty channels can fail if Construct leaves old
        // records in place.
        sound.channels_[3] = std::make_unique<SampleChannel>();
    }
    static bool ReservedClear(const SoundSystem& sound) {
        return sound.reservedHandle_ == nullptr && sound.reservedValue_ == 0 && sound.reservedLink_ == nullptr;
    }
};

namespace {

std::int32_t Level(const SoundSystem& sound, std::int32_t channel) { return sound.GetChannelStatus(channel).level; }
bool Active(const SoundSystem& sound, std::int32_t channel) { return sound.GetChannelStatus(channel).active != 0; }
// The fade state of a channel, -1 for a free one.
std::int32_t State(const SoundSystem& sound, std::int32_t channel) {
    const SampleChannel* record = sound.Channel(channel);
    // The checks below rely on 0 for no fade, 1 for a fade towards a target and 2 for a fade out,
    // so -1 cannot be mistaken for any of them.
    return record != nullptr ? static_cast<std::int32_t>(record->fade) : -1;
}

}  // namespace

void SetSoundEnabledForTests(SoundSystem& sound, bool enabled) { SampleContracts::SetEnabled(sound, enabled ? 1 : 0); }

void RunSamplesContract(SoundSystem& sound) {
    const char* const k = "samples-contract";
    // The checks compare levels, not loudness: a muted voice has a gain of 0 but still reports its
    // level, so the run can be silent and still expect 127.
    sound.MuteAll();
    sound.StopAll();
    SampleContracts::SetEnabled(sound, 0);
    Report(k, sound.PlaySample(kLoop, kPlayLoop, 0.0f) == -1, "disabled");
    sound.SetEffectsVolume(-1.0f);
    Report(k, sound.GetEffectsVolume() == 0.0f && sound.GetEffectsLevel() == 0, "clamp-disabled");
    SampleContracts::SetEnabled(sound, 1);
    sound.SetEffectsVolume(2.0f);
    Report(k, sound.GetEffectsVolume() == 1.0f && sound.GetEffectsLevel() == 127, "clamp-high");
    // A missing sample gives back the first free channel's number, here 0, and occupies nothing.
    // The return value alone therefore does not tell a caller that something plays; the busy count
    // does.
    Report(k, sound.PlaySample(kMissing, 0, 0.0f) == 0 && sound.CountBusyPlainChannels() == 0,
           "missing-return-index");
    const std::int32_t c = sound.PlaySample(kLoop, kPlayLoop, 2.0f);
    Report(k, c == 0 && sound.CountBusyPlainChannels() == 1 && Level(sound, 0) == 0, "fade-in-start");
    // Halfway through the two seconds the level is 127 * 0.5 = 63.5, cut to 63.
    sound.UpdateFades(1.0f);
    Report(k, Level(sound, c) == 63 && State(sound, c) == 1, "fade-in-half");
    // The fade time is now used up exactly and the level is full, but the state must still be 1. A
    // fade ends only on an update that goes past zero, which is why a 0.001 step follows.
    sound.UpdateFades(1.0f);
    Report(k, Level(sound, c) == 127 && State(sound, c) == 1, "fade-in-zero-boundary");
    sound.UpdateFades(0.001f);
    Report(k, State(sound, c) == 0, "fade-in-finish");
    // The target is fixed when the fade starts, at effects volume 1.0: 127 * 0.5 = 63.5. Halving
    // the effects volume during the fade must change neither the current level nor that target, so
    // the fade passes 95 (midway between 127 and 63.5) and ends at 63, not 31.
    sound.FadeChannelTo(c, 0.5f, 2.0f);
    sound.SetEffectsVolume(0.5f);
    Report(k, Level(sound, c) == 127, "global-volume-preserves-active-fade");
    sound.UpdateFades(1.0f);
    Report(k, Level(sound, c) == 95, "fade-to-half");
    sound.UpdateFades(1.001f);
    Report(k, Level(sound, c) == 63 && State(sound, c) == 0, "fade-to-target");
    // The same value as before, but no fade is running now, so it does reach the channel: 127 *
    // 0.5 * 0.5 = 31.75, cut to 31.
    sound.SetEffectsVolume(0.5f);
    Report(k, Level(sound, c) == 31, "global-volume-scales-record");
    // Plain truncation would give 127 * 0.5 * 0.02 = 1.27, so level 1. The check wants 0, which
    // means very quiet settings have to become silence.
    sound.SetChannelVolume(c, 0.02f);
    Report(k, Level(sound, c) == 0, "silent-threshold");
    sound.SetChannelVolume(c, 1.0f);
    sound.SetEffectsVolume(1.0f);
    sound.FadeOutChannel(c, 2.0f);
    sound.UpdateFades(1.0f);
    Report(k, Level(sound, c) == 63, "fade-out-half");
    // At exactly zero the channel is silent but still active in state 2. The next small step stops
    // it, and only the Update after that gives the channel back, so stopping and releasing are
    // checked apart.
    sound.UpdateFades(1.0f);
    Report(k, Level(sound, c) == 0 && Active(sound, c) && State(sound, c) == 2, "fade-out-zero-boundary");
    sound.UpdateFades(0.001f);
    Report(k, !Active(sound, c), "fade-out-stop");
    sound.Update(0.0f);
    Report(k, sound.CountBusyPlainChannels() == 0, "finished-channel-release");
    const std::int32_t h = sound.PlaySample(kLoop, kPlayLoop, 0.0f);
    // A fade out of no length followed by an update of no time sits on the same boundary: level 0,
    // still active. It takes an update with time in it to finish.
    sound.FadeOutChannel(h, 0.0f);
    sound.UpdateFades(0.0f);
    Report(k, Active(sound, h) && Level(sound, h) == 0 && State(sound, h) == 2, "zero-duration-zero-dt");
    sound.UpdateFades(0.01f);
    sound.Update(0.0f);
    Report(k, sound.CountBusyPlainChannels() == 0, "zero-duration-out");
    for (std::int32_t i = 0; i < kPlainChannelCount; ++i) {
        Report(k, sound.PlaySample(kLoop, kPlayLoop, 0.0f) == i, "first-free-channel");
    }
    // Each plain channel is busy now, so the play must be refused with -1 rather than take over a
    // channel in use.
    const std::int32_t extra = sound.PlaySample(kLoop, kPlayLoop, 0.0f);
    Report(k, sound.CountBusyPlainChannels() == kPlainChannelCount && extra == -1, "sixteen-channel-capacity");
    sound.StopAll();
    Report(k, sound.CountBusyPlainChannels() == 0, "stop-all-release");
}

void RunSampleQueriesContract(SoundSystem& sound) {
    const char* const k = "samples-contract";
    sound.StopAll();
    sound.SetEffectsVolume(0.5f);
    Report(k, sound.GetEffectsVolume() == 0.5f, "get-effects-volume");
    Report(k, sound.FindChannelByName(kLoop) == -1 && sound.HasSample(kLoop) && !sound.HasSample(kMissing),
           "query-empty");
    // The volume given and the effects volume multiply: 127 * 0.5 * 0.5 = 31.75. The record's
    // target is expected to be the cut value 31.0, not 31.75.
    const std::int32_t b = sound.PlaySampleAtVolume(kLoop, 0.5f, kPlayLoop, 0.0f);
    const SampleChannel* record = sound.Channel(b);
    Report(k,
           b == 0 && record != nullptr && record->relativeVolume == 0.5f && record->targetLevel == 31.0f &&
               record->fade == FadeState::None,
           "play-scaled-record");
    Report(k, Level(sound, b) == 31, "play-scaled-volume");
    Report(k, sound.FindChannelByName("waves_loop") == b && sound.FindChannelByName("WAVES_LOOP") == b,
           "find-channel-case");
    const std::int32_t e = sound.PlaySample(kLoop, kPlayLoop, 1.0f);
    const SampleChannel* scaled = sound.Channel(1);
    Report(k, e == 1 && scaled != nullptr && scaled->relativeVolume == 0.5f && scaled->fade == FadeState::ToTarget,
           "play-effects-volume");
    // SetOwner indexes the channels directly, so a refused play (-1) must not reach it. The second
    // sample keeps owner -1, which is what the count for -1 finds.
    if (b >= 0) {
        SampleContracts::SetOwner(sound, b, 7);
    }
    Report(k,
           sound.CountChannelsOfOwner(7) == 1 && sound.CountChannelsOfOwner(-1) == 1 &&
               sound.CountChannelsOfOwner(0) == 0,
           "count-owner");
    // Both samples still hold their channels here. With sound off, the lookups must nevertheless
    // answer as if there were none.
    SampleContracts::SetEnabled(sound, 0);
    Report(k,
           sound.PlaySampleAtVolume(kLoop, 1.0f, kPlayLoop, 0.0f) == -1 && sound.FindChannelByName(kLoop) == -1 &&
               sound.CountChannelsOfOwner(7) == 0,
           "queries-disabled");
    SampleContracts::SetEnabled(sound, 1);
    sound.StopAll();
    sound.SetEffectsVolume(1.0f);
}

void RunSoundLifecycleContract() {
    const char* const k = "lifecycle-contract";
    // Construct makes its own object the current sound system and FreeSamples clears it, so the
    // live one is kept here and put back at the end, before the two extra objects are destroyed.
    SoundSystem* const remembered = game::GetSoundSystem();
    auto first = std::make_unique<SoundSystem>();
    auto second = std::make_unique<SoundSystem>();
    SampleContracts::Spoil(*first);
    SampleContracts::Spoil(*second);

    first->Construct(false);
    Report(k, game::GetSoundSystem() == first.get(), "sets-current-sound");
    bool empty = true;
    for (std::int32_t c = 0; c < kSampleChannelCount; ++c) {
        empty = empty && first->Channel(c) == nullptr;
    }
    Report(k, empty, "disabled-channels-empty");
    Report(k, first->Bank() != nullptr && first->Bank()->EntryCount() != 0, "bank-built");
    Report(k,
           SampleContracts::Enabled(*first) == 0 && SampleContracts::Provider(*first) == 0 &&
               first->ReferenceDistance() == 250.0f && first->MaximumDistance() == 750.0f,
           "disabled-values");
    // Sets the starting point for the release check explicitly, so it does not depend on the
    // "sets-current-sound" check having passed.
    game::SetSoundSystem(first.get());
    first->FreeSamples();
    Report(k, game::GetSoundSystem() == nullptr && first->Bank() == nullptr, "release-sound");

    second->Construct(true);
    Report(k,
           SampleContracts::Enabled(*second) == 1 && SampleContracts::Provider(*second) == 1 &&
               SampleContracts::ReservedClear(*second),
           "enabled-uses-sdl");
    // Logs only when a channel is still occupied, once for each such channel; a good run prints no
    // line for this.
    for (std::int32_t c = 0; c < kSampleChannelCount; ++c) {
        if (second->Channel(c) != nullptr) {
            Report(k, false, "channels-empty");
        }
    }
    second->FreeSamples();
    game::SetSoundSystem(remembered);
    if (remembered != nullptr) {
        RegisterSimulationSounds();
    }
    Report(k, game::GetSoundSystem() == remembered, "fixture-restores-current-sound");
}

void RunSpatialContract(SoundSystem& sound) {
    const char* const k = "spatial-contract";
    const SoundPosition p{100.0f, 0.0f, 0.0f};
    sound.MuteAll();
    sound.StopAll();
    // The flag is put back as it was found, not forced to 1, so the play checks after that need
    // sound to be on when the contract starts.
    const std::uint8_t enabled = SampleContracts::Enabled(sound);
    SampleContracts::SetEnabled(sound, 0);
    Report(k, SampleContracts::PlaySpatial(sound, kSpatialSample, p, 100) == -1, "disabled");
    Report(k, sound.CountChannelsOfOwner(100) == 0, "disabled-owner");
    sound.SetListener(p);
    Report(k, sound.Listener().x == p.x && sound.Listener().y == p.y && sound.Listener().z == p.z,
           "listener-disabled");
    SampleContracts::SetEnabled(sound, enabled);
    Report(k,
           SampleContracts::PlaySpatial(sound, kMissing, p, 100) == 16 && sound.CountBusySpatialChannels() == 0,
           "missing-first-free");
    sound.SetEffectsVolume(1.0f);
    const std::uint8_t provider = SampleContracts::Provider(sound);
    // Without a provider the play must still take the first spatial channel and be active. The
    // StopAll after it frees channel 16 again, which the loop below counts from.
    SampleContracts::SetProvider(sound, 0);
    const std::int32_t lone = SampleContracts::PlaySpatial(sound, kSpatialSample, p, 100);
    Report(k, lone == 16 && Active(sound, 16), "without-provider");
    sound.StopAll();
    SampleContracts::SetProvider(sound, provider);
    for (std::int32_t i = 0; i < 8; ++i) {
        // Owners alternate between 100 and 101 over the eight channels, four each, with 100 on
        // channels 16, 18, 20 and 22.
        const std::int32_t owner = 100 + i % 2;
        const std::int32_t c = SampleContracts::PlaySpatial(sound, kSpatialSample, p, owner);
        Report(k, c == kPlainChannelCount + i, "first-free");
        const SampleChannel* record = sound.Channel(c);
        Report(k, record != nullptr && record->owner == owner, "owner-record");
    }
    const std::int32_t ninth = SampleContracts::PlaySpatial(sound, kSpatialSample, p, 102);
    Report(k, sound.CountBusySpatialChannels() == 8 && ninth == -1, "eight-channel-capacity");
    Report(k, Active(sound, 16), "playing-sample");
    Report(k,
           sound.CountChannelsOfOwner(100) == 4 && sound.CountChannelsOfOwner(101) == 4 &&
               sound.CountChannelsOfOwner(102) == 0,
           "owner-counts");
    sound.SetChannelVolume(16, 0.5f);
    Report(k, Level(sound, 16) == 63, "volume");
    // Unlike a plain channel, a spatial one keeps its level of 63 when the effects volume changes.
    sound.SetEffectsVolume(0.25f);
    Report(k, Level(sound, 16) == 63, "global-volume-preserves-3D");
    sound.FadeOutChannel(16, 1.0f);
    // Update moves the fade and releases finished channels in one call. Half a second brings 63
    // down to 31, the next half ends exactly at zero with owner 100 still counted four times, and
    // the last 0.001 releases channel 16, leaving three.
    sound.Update(0.5f);
    Report(k, Level(sound, 16) == 31 && sound.CountChannelsOfOwner(100) == 4, "fade-keeps-owner");
    sound.Update(0.5f);
    Report(k, sound.CountChannelsOfOwner(100) == 4 && State(sound, 16) == 2, "fade-zero-boundary");
    sound.Update(0.001f);
    Report(k, sound.Channel(16) == nullptr && sound.CountChannelsOfOwner(100) == 3, "fade-release-owner");
    Report(k,
           SampleContracts::PlaySpatial(sound, kSpatialSample, p, 102) == 16 && sound.CountChannelsOfOwner(102) == 1,
           "reuse-owner");
    sound.StopAll();
    Report(k,
           sound.CountBusySpatialChannels() == 0 && sound.CountChannelsOfOwner(100) == 0 &&
               sound.CountChannelsOfOwner(101) == 0 && sound.CountChannelsOfOwner(102) == 0,
           "stop-release-owners");
    sound.SetEffectsVolume(1.0f);
}

}  // namespace tdm::audio
