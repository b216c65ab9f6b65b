/*
 * Turns the test script's text commands into calls on the current sound system and logs the
 * results, and answers numeric probes about it. Commands starting with "spatial-" go to their own
 * table, the rest are handled in RunSamplesTestCommand. Two file-level variables remember the
 * selected plain and spatial channel: a play or select command sets them, and later volume, fade,
 * start and report commands and the probes act on them, so the order of a script's commands
 * matters.
 */
#include "audio/SampleTestCommands.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include <SDL3/SDL.h>

#include "audio/SampleContracts.h"
#include "audio/SoundSystem.h"
#include "foundation/Log.h"
#include "platform/SystemServices.h"

namespace tdm::audio {

namespace {

// Takes on whatever a play returned or a select command named, without a range check. After a
// refused play it is -1, and later commands pass that on until another play or select.
std::int32_t g_sampleChannel = 0;
std::int32_t g_spatialChannel = kPlainChannelCount;

std::string_view SkipBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    return text;
}

// The leading number of an argument after blanks, with an optional "+" or
// "-"; 0 when there is none (what follows it is ignored).
std::string_view NumberText(const std::string& text) {
    // The result is a view into the caller's string and is valid only as long as that string is.
    std::string_view t = SkipBlanks(text);
    // from_chars reads a leading minus but not a plus, so a plus is dropped: "+5" becomes "5". In
    // "+-5" it stays, so the text has no number at its start and reads as 0 instead of -5.
    if (t.size() > 1 && t.front() == '+' && t[1] != '-' && t[1] != '+') {
        t.remove_prefix(1);
    }
    return t;
}

std::int32_t Int(const std::string& text) {
    const std::string_view t = NumberText(text);
    std::int32_t value = 0;
    // On failure from_chars leaves the value alone, so both text without a number and a number too
    // large for 32 bits give 0. Reading is decimal and stops at the first other character: "12abc"
    // is 12 and "0x10" is 0.
    std::from_chars(t.data(), t.data() + t.size(), value);
    return value;
}

// Only finite numbers: "inf", "nan" and numbers beyond the float range read as 0.
float Float(const std::string& text) {
    const std::string_view t = NumberText(text);
    float value = 0.0f;
    std::from_chars(t.data(), t.data() + t.size(), value);
    // from_chars accepts "inf" and "nan" as numbers, so this test is what keeps them from reaching
    // volumes, times and positions.
    return std::isfinite(value) ? value : 0.0f;
}

// substr cuts at the end of the text, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

void SamplesReport(const SoundSystem& sound) {
    const std::int32_t c = g_sampleChannel;
    const SampleVoiceStatus status = sound.GetChannelStatus(c);
    // The record is looked up only for a plain channel number. Otherwise fade, remaining and scale
    // are logged as 0, so fade=0 can mean no record as well as no fade.
    const SampleChannel* record = c >= 0 && c < kPlainChannelCount ? sound.Channel(c) : nullptr;
    foundation::LogPrint(
        "autotest: samples channel=%d occupied=%d active=%d volume=%d gain=%.6f seconds=%.6f energy=%.9f "
        "submitted=%llu fade=%d remaining=%.6f scale=%.6f cached=%u",
        c, sound.CountBusyPlainChannels(), status.active, status.level, status.gain, status.seconds, status.energy,
        static_cast<unsigned long long>(status.framesSubmitted), record ? static_cast<int>(record->fade) : 0,
        record ? record->fadeRemaining : 0.0f, record ? record->relativeVolume : 0.0f,
        sound.Bank() ? sound.Bank()->CachedBytes() : 0u);
}

void SpatialReport(const SoundSystem& sound) {
    // In the line below, left and right are the gains in force now, while out-left and out-right
    // are the energies summed since the voice started, after those gains were applied.
    const SampleVoiceStatus s = sound.GetChannelStatus(g_spatialChannel);
    foundation::LogPrint(
        "autotest: spatial provider=%d enabled=%d occupied=%d channel=%d active=%d volume=%d gain=%.6f left=%.6f "
        "right=%.6f distance=%.6f seconds=%.6f energy=%.9f out-left=%.9f out-right=%.9f",
        sound.Provider() ? 1 : 0, sound.Enabled() ? 1 : 0, sound.CountBusySpatialChannels(), g_spatialChannel,
        s.active, s.level, s.gain, s.leftGain, s.rightGain, s.distance, s.seconds, s.energy, s.outputEnergyLeft,
        s.outputEnergyRight);
}

// Checks the energy sent to each side against the expected gains. The sums run from the voice's
// start, so the gains must have been the same since then for the numbers to fit. A mode other than
// "mono" is treated as stereo.
void ExpectMix(const SoundSystem& sound, const std::string& mode, float gl, float gr) {
    const bool mono = mode == "mono";
    const SampleVoiceStatus s = sound.GetChannelStatus(g_spatialChannel);
    const double e = s.energy;
    const double l = s.outputEnergyLeft;
    const double r = s.outputEnergyRight;
    // Without this floor a voice that has fed silence or nothing would satisfy the comparisons
    // below, since each side would be 0.
    bool ok = s.open != 0 && e > 0.001;
    if (ok && mono) {
        // With one source channel the mix is the sample times the gain, so the energy scales by
        // the gain squared. For gl 0.5 and e 0.04, l should be 0.01, give or take 2 % of e
        // (0.0008).
        ok = std::fabs(l - gl * gl * e) <= 0.02 * e + 0.000001 && std::fabs(r - gr * gr * e) <= 0.02 * e + 0.000001;
    } else if (ok && (gl > 0.0f || gr > 0.0f)) {
        const double gl2 = static_cast<double>(gl) * gl;
        const double gr2 = static_cast<double>(gr) * gr;
        // Averaging two source channels changes the energy by an amount that depends on the sound,
        // so only the ratio l : r = gl² : gr² can be checked. It is cross-multiplied to avoid
        // dividing by zero: with gains 1 and 0.5, l 0.02 and r 0.005, both products are 0.005. A
        // side must also have output exactly when its gain is above zero.
        ok = std::fabs(gr2 * l - gl2 * r) <= 0.02 * (gl2 * r + gr2 * l) + 0.000000001 && (gl > 0.0f) == (l > 0.0) &&
             (gr > 0.0f) == (r > 0.0);
    } else if (ok) {
        // A zero gain turns each sample into integer 0, so the comparison can be exact.
        ok = l == 0.0 && r == 0.0;
    }
    foundation::LogPrint("autotest: %s spatial-expect-mix %s gains=%.4f/%.4f energy=%.6f out=%.6f/%.6f",
                         ok ? "PASS" : "FAILED", mono ? "mono" : "stereo", gl, gr, e, l, r);
}

void BankRefs(const SoundSystem& sound, const std::string& key) {
    // These starting values are what is logged when there is no bank to ask.
    std::int32_t references = -1;
    std::uint32_t size = 0;
    const bool found = sound.Bank() != nullptr && sound.Bank()->Query(key, references, size);
    foundation::LogPrint("autotest: spatial-bank available=%d refs=%d size=%u cached=%u", found ? 1 : 0, references,
                         size, sound.Bank() ? sound.Bank()->CachedBytes() : 0u);
}

void SharedData(const SoundSystem& sound, std::int32_t a, std::int32_t b) {
    const SampleChannel* first = sound.Channel(a);
    const SampleChannel* second = sound.Channel(b);
    // The comparisons below are made only when both records exist. With both=0, the two zeros
    // after it say nothing about the data.
    const bool both = first != nullptr && second != nullptr;
    foundation::LogPrint("autotest: spatial-shared-data both=%d same-data=%d same-size=%d", both ? 1 : 0,
                         both && first->data == second->data ? 1 : 0, both && first->size == second->size ? 1 : 0);
}

std::string DeviceName(std::uint32_t device) {
    const char* name = device != 0 ? SDL_GetAudioDeviceName(device) : nullptr;
    // A std::string cannot be built from a null pointer, so no device and no name both give an
    // empty string.
    return name != nullptr ? name : "";
}

void MixedReport(const SoundSystem& sound, std::int32_t p, std::int32_t q) {
    const MusicStatus music = sound.GetMusicStatus();
    const SampleVoiceStatus plain = sound.GetChannelStatus(p);
    const SampleVoiceStatus spatial = sound.GetChannelStatus(q);
    const int available = (music.device != 0) + (plain.device != 0) + (spatial.device != 0);
    // SDL gives each opened stream its own logical device id, even on the same hardware. Sharing
    // therefore means three different ids whose device names are equal.
    const bool shared = available == 3 && DeviceName(music.device) == DeviceName(plain.device) &&
                        DeviceName(plain.device) == DeviceName(spatial.device) && music.device != plain.device &&
                        plain.device != spatial.device && music.device != spatial.device;
    const char* driver = SDL_GetCurrentAudioDriver();
    foundation::LogPrint(
        "autotest: spatial-mixed available=%d shared=%d music-active=%d music-gain=%.6f music-seconds=%.6f "
        "music-volume=%d s2d-active=%d s2d-gain=%.6f s2d-seconds=%.6f s2d-volume=%d s3d-active=%d s3d-gain=%.6f "
        "s3d-seconds=%.6f s3d-volume=%d sound-music=%.6f driver=%s",
        available, shared ? 1 : 0, music.active ? 1 : 0, music.gain, music.seconds, music.volume, plain.active,
        plain.gain, plain.seconds, plain.level, spatial.active, spatial.gain, spatial.seconds, spatial.level,
        sound.GetMusicVolume(), driver != nullptr ? driver : "-");
}

bool RunSpatialTestCommand(std::string_view command, std::span<const std::string> a) {
    SoundSystem* sound = SoundSystem::Get();
    if (sound == nullptr) {
        foundation::LogPrint("autotest: FAILED spatial: Sound missing");
        return true;
    }
    const std::size_t n = a.size();
    if (command == "spatial-contract") {
        RunSpatialContract(*sound);
    } else if (command == "spatial-listener" && n == 3) {
        sound->SetListener({Float(a[0]), Float(a[1]), Float(a[2])});
    } else if ((command == "spatial-play" || command == "spatial-scaled") && n == 6) {
        const SoundPosition at{Float(a[1]), Float(a[2]), Float(a[3])};
        // Only the low eight bits are kept, so 257 arrives as 1.
        const auto flags = static_cast<std::uint8_t>(Int(a[4]));
        // The result becomes the selected channel even when the play was refused. Both commands
        // log the same "spatial-play" line; "spatial-scaled" differs only in its fixed volume of
        // 0.5.
        g_spatialChannel = command == "spatial-play"
                               ? sound->PlaySample3D(a[0].c_str(), &at, flags, Int(a[5]))
                               : sound->PlaySample3DAtVolume(a[0].c_str(), 0.5f, &at, flags, Int(a[5]));
        foundation::LogPrint("autotest: spatial-play channel=%d", g_spatialChannel);
    } else if (command == "spatial-owner" && n == 1) {
        foundation::LogPrint("autotest: spatial-owner count=%d", sound->CountChannelsOfOwner(Int(a[0])));
    } else if (command == "spatial-select" && n == 1) {
        g_spatialChannel = Int(a[0]);
    } else if (command == "spatial-start") {
        // Commands tested without a count, like this one and the reports, ignore extra arguments.
        // Those tested with one fall through to the final return false when the count is wrong.
        sound->RestartChannel(g_spatialChannel);
    } else if (command == "spatial-expect-mix" && n == 3) {
        ExpectMix(*sound, a[0], Float(a[1]), Float(a[2]));
    } else if (command == "spatial-bank-refs" && n == 1) {
        BankRefs(*sound, a[0]);
    } else if (command == "spatial-shared-data" && n == 2) {
        SharedData(*sound, Int(a[0]), Int(a[1]));
    } else if (command == "spatial-mixed-report" && n == 2) {
        MixedReport(*sound, Int(a[0]), Int(a[1]));
    } else if (command == "spatial-report") {
        SpatialReport(*sound);
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool RunSamplesTestCommand(std::string_view command, std::span<const std::string> a) {
    if (StartsWith(command, "spatial-")) {
        return RunSpatialTestCommand(command, a);
    }
    // "sample" covers both the "sample-" and the "samples-" commands. This test comes before the
    // sound system is looked up, so commands of other layers are passed on even when there is no
    // sound.
    if (!StartsWith(command, "sample") && command != "sound-lifecycle-contract") {
        return false;
    }
    SoundSystem* sound = SoundSystem::Get();
    if (sound == nullptr) {
        foundation::LogPrint("autotest: FAILED samples: Sound missing");
        return true;
    }
    const std::size_t n = a.size();
    if (command == "samples-contract") {
        // The order matters: the queries contract neither mutes nor turns sound on at its start,
        // and relies on the first one having left the layer muted and enabled.
        RunSamplesContract(*sound);
        RunSampleQueriesContract(*sound);
    } else if (command == "samples-report") {
        SamplesReport(*sound);
    } else if (command == "samples-mss-report") {
        foundation::LogPrint("autotest: samples-mss loaded=%d", platform::IsModuleLoaded(u"Mss32.dll") ? 1 : 0);
    } else if (command == "sound-lifecycle-contract") {
        RunSoundLifecycleContract();
    } else if (command == "samples-stop") {
        sound->StopAll();
    } else if (command == "samples-volume" && n == 1) {
        sound->SetEffectsVolume(Float(a[0]));
    } else if (command == "samples-disabled" && n == 1) {
        // The argument is inverted: 1 turns sound off and 0 turns it on. Text without a number
        // reads as 0 and so turns it on.
        SetSoundEnabledForTests(*sound, Int(a[0]) == 0);
    } else if (command == "sample-select" && n == 1) {
        g_sampleChannel = Int(a[0]);
    } else if (command == "sample-play" && n >= 1) {
        // Flags and fade-in seconds are optional and default to 0, which is a single play at once.
        const auto flags = static_cast<std::uint8_t>(n > 1 ? Int(a[1]) : 0);
        g_sampleChannel = sound->PlaySample(a[0].c_str(), flags, n > 2 ? Float(a[2]) : 0.0f);
        foundation::LogPrint("autotest: sample-play channel=%d", g_sampleChannel);
    } else if (command == "sample-volume" && n == 1) {
        sound->SetChannelVolume(g_sampleChannel, Float(a[0]));
    } else if (command == "sample-fade" && n == 2) {
        sound->FadeChannelTo(g_sampleChannel, Float(a[0]), Float(a[1]));
    } else if (command == "sample-out" && n == 1) {
        sound->FadeOutChannel(g_sampleChannel, Float(a[0]));
    } else if (command == "sample-start") {
        sound->RestartChannel(g_sampleChannel);
    } else if (command == "samples-tick" && n == 1) {
        // Moves fades on by the given seconds and releases finished channels, so a script can step
        // time itself.
        sound->Update(Float(a[0]));
    } else {
        return false;
    }
    return true;
}

bool RunSamplesCommand(std::string_view probe, double& value) {
    const SoundSystem* sound = SoundSystem::Get();
    const bool spatial = StartsWith(probe, "spatial-");
    const std::int32_t channel = spatial ? g_spatialChannel : g_sampleChannel;
    // Without a sound system a default status stands in, so a known probe is still answered with
    // true. The probe's prefix has already picked the channel, which is why the spatial and plain
    // names can share a branch below.
    const SampleVoiceStatus status = sound != nullptr ? sound->GetChannelStatus(channel) : SampleVoiceStatus{};
    if (probe == "spatial-occupied") {
        value = sound != nullptr ? sound->CountBusySpatialChannels() : 0;
    } else if (probe == "spatial-active" || probe == "sample-active") {
        value = status.active;
    } else if (probe == "spatial-seconds" || probe == "sample-seconds") {
        value = status.seconds;
    } else if (probe == "spatial-out-left") {
        value = status.outputEnergyLeft;
    } else if (probe == "spatial-out-right") {
        value = status.outputEnergyRight;
    } else if (probe == "samples-occupied") {
        value = sound != nullptr ? sound->CountBusyPlainChannels() : 0;
    } else if (probe == "sample-energy") {
        value = status.energy;
    } else {
        // The caller's value is left as it was for an unknown probe.
        return false;
    }
    return true;
}

}  // namespace tdm::audio
