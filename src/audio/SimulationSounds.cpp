#include "audio/SimulationSounds.h"

#include <string>

#include "audio/SoundSystem.h"
#include "object/script/ScriptServices.h"
#include "weather/WeatherServices.h"
#include "world/WorldServices.h"

namespace tdm::audio {

namespace {

class WorldSoundAdapter final : public world::WorldSound {
public:
    void PlaySampleAtVolume(const char* sample, float volume, std::int32_t flags, std::int32_t fade) override {
        if (SoundSystem* sound = SoundSystem::Get()) {
            (void)sound->PlaySampleAtVolume(sample, volume, static_cast<std::uint8_t>(flags),
                                            static_cast<float>(fade));
        }
    }
};

class WeatherSoundAdapter final : public weather::WeatherSound {
public:
    // The layer answers a free channel when the bank cannot give the sample;
    // the weather sees -1 then, so that it never fades or halts a channel
    // that another sound may take.
    std::int32_t Play(std::string_view sample, float relative_volume, std::int32_t flags, float fade_in) override {
        SoundSystem* sound = SoundSystem::Get();
        if (sound == nullptr) {
            return -1;
        }
        const std::string name(sample);
        const std::int32_t channel =
            sound->PlaySampleAtVolume(name.c_str(), relative_volume, static_cast<std::uint8_t>(flags), fade_in);
        return sound->Channel(channel) != nullptr ? channel : -1;
    }
    void SetVolume(std::int32_t channel, float volume) override {
        if (SoundSystem* sound = SoundSystem::Get()) {
            sound->SetChannelVolume(channel, volume);
        }
    }
    void FadeOut(std::int32_t channel, float seconds) override {
        if (SoundSystem* sound = SoundSystem::Get()) {
            sound->FadeOutChannel(channel, seconds);
        }
    }
    void Halt(std::int32_t channel) override {
        if (SoundSystem* sound = SoundSystem::Get()) {
            sound->StopChannel(channel);
        }
    }
    std::int32_t ChannelPlaying(std::string_view sample) const override {
        SoundSystem* sound = SoundSystem::Get();
        return sound != nullptr ? sound->FindChannelByName(std::string(sample).c_str()) : -1;
    }
};

// The object scripts' positional samples; the script's tag is the owner.
class ScriptSoundAdapter final : public object::ScriptSoundServices {
public:
    std::int32_t PlaySample3D(const char* name, float x, float y, float z, std::uint32_t flags,
                              std::int32_t tag) override {
        SoundSystem* sound = SoundSystem::Get();
        if (sound == nullptr) {
            return -1;
        }
        const SoundPosition at{x, y, z};
        return sound->PlaySample3D(name, &at, static_cast<std::uint8_t>(flags), tag);
    }
};

WorldSoundAdapter g_worldSound;
WeatherSoundAdapter g_weatherSound;
ScriptSoundAdapter g_scriptSound;

}  // namespace

void RegisterSimulationSounds() {
    world::SetWorldSound(&g_worldSound);
    weather::SetWeatherSound(&g_weatherSound);
    object::SetScriptSoundServices(&g_scriptSound);
}

void ClearSimulationSounds() {
    if (world::GetWorldSound() == &g_worldSound) {
        world::SetWorldSound(nullptr);
    }
    if (weather::GetWeatherSound() == &g_weatherSound) {
        weather::SetWeatherSound(nullptr);
    }
    if (object::GetScriptSoundServices() == &g_scriptSound) {
        object::SetScriptSoundServices(nullptr);
    }
}

}  // namespace tdm::audio
