/*
 * Forwards the sound requests of the simulation and the sprite drawing to the sound system, the
 * loop-sound manager and the scripted sounds. The adapters keep no state and look up their target
 * at the time of the call, so a request made while it is absent does nothing or answers -1, false
 * or null. One static instance of each adapter is put into the matching slot by the two register
 * functions. The clear functions empty a slot only while it still holds that instance.
 */
#include "audio/SimulationSounds.h"

#include <string>

#include "audio/LoopSounds.h"
#include "audio/ScriptedSound.h"
#include "audio/SoundSystem.h"
#include "building/Building.h"
#include "building/BuildingServices.h"
#include "building/VehicleServices.h"
#include "context/GameContext.h"
#include "guest/GuestServices.h"
#include "object/script/ScriptServices.h"
#include "render/SpriteSounds.h"
#include "weather/WeatherServices.h"
#include "world/WorldServices.h"

namespace tdm::audio {

namespace {

class WorldSoundAdapter final : public world::WorldSound {
public:
    // Only the low 8 bits of the flags survive the cast: 0x101 arrives as 1. The channel number is
    // dropped, so the world cannot address the sound afterwards.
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
        // A string_view need not end in a zero byte, while the sound system takes a C string; the
        // copy adds the end and lives through the call.
        const std::string name(sample);
        const std::int32_t channel =
            sound->PlaySampleAtVolume(name.c_str(), relative_volume, static_cast<std::uint8_t>(flags), fade_in);
        // A number alone does not prove that something plays: if the answer is 3 but Channel(3) is
        // null, the weather gets -1.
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
        // The temporary string lives until the whole call has returned, so its c_str stays valid.
        // Without a sound system the answer is -1, the same value Play gives for no channel.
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
        // The position is a local passed by address, so the pointer is good only during the call.
        const SoundPosition at{x, y, z};
        return sound->PlaySample3D(name, &at, static_cast<std::uint8_t>(flags), tag);
    }
};

// The buildings' scripted loops and owner loops.
class BuildingSoundAdapter final : public building::BuildingSound {
public:
    void StartObjectLoop(building::Building& building) override {
        // The current engine may be null, between worlds for example; StartObjectLoop accepts that
        // and starts nothing.
        ScriptedSound::StartObjectLoop(ScriptedSound::GetEngine(), building.id);
    }
    void StopObjectLoop(building::Building& building) override { ScriptedSound::StopObjectLoop(building.id); }
    void StartLoop(std::string_view sound, std::int32_t owner, float volume, bool loop) override {
        if (LoopSounds* loops = LoopSounds::Get()) {
            loops->StartLoop(std::string(sound).c_str(), owner, volume, loop);
        }
    }
    // Ends in the same LoopSounds call as StopObjectLoop, so for a building's own id either method
    // stops its loop, whichever of the two started it.
    void StopLoop(std::int32_t owner) override {
        if (LoopSounds* loops = LoopSounds::Get()) {
            loops->StopLoop(owner);
        }
    }
};

// The vehicles' one-shots and engine loops (flags non-zero: under music).
class VehicleSoundsAdapter final : public building::VehicleSounds {
public:
    // The last two arguments are fixed here, so a vehicle chooses only sample, place and volume.
    // The result is dropped: a sound started this way cannot be stopped through this interface.
    void Play3D(std::string_view sound, object::WorldPoint point, float volume) override {
        if (SoundSystem* system = SoundSystem::Get()) {
            const SoundPosition at{point.x, point.y, point.z};
            (void)system->PlaySample3DAtVolume(std::string(sound).c_str(), volume, &at, 1, -1);
        }
    }
    void StartLoop(std::string_view sound, std::int32_t owner, float volume, std::int32_t flags) override {
        if (LoopSounds* loops = LoopSounds::Get()) {
            // Flags are reduced to a yes or no: 1 and 4 both become true, and only 0 becomes
            // false.
            loops->StartLoop(std::string(sound).c_str(), owner, volume, flags != 0);
        }
    }
    void StopLoop(std::int32_t owner) override {
        if (LoopSounds* loops = LoopSounds::Get()) {
            loops->StopLoop(owner);
        }
    }
};

// The guests' sound script and their queued sounds.
class GuestSoundsAdapter final : public guest::GuestSounds {
public:
    // Null while no engine is current. The pointer is borrowed, and its tables are freed by
    // ScriptedSound::Unload, so fetch it again instead of keeping it.
    const content::SoundScript* Script() const override { return ScriptedSound::GetEngine(); }
    void QueuePositional(std::string_view sample, object::WorldPoint point, float volume, std::int32_t group_limit,
                         std::int32_t group) override {
        if (LoopSounds* loops = LoopSounds::Get()) {
            loops->QueuePositional(std::string(sample).c_str(), point.x, point.y, point.z, volume, group_limit, group);
        }
    }
};

// The map view's listener and the sprite animations' scripted sounds.
class SpriteSoundsAdapter final : public render::SpriteSounds {
public:
    void SetListener(object::WorldPoint point) override {
        if (SoundSystem* system = SoundSystem::Get()) {
            system->SetListener({point.x, point.y, point.z});
        }
    }
    bool OnSpriteFrame(std::string_view sprite, std::int32_t animation, object::WorldPoint point) override {
        // False covers both a missing engine and an animation for which the script has no sound.
        return ScriptedSound::OnSpriteFrame(ScriptedSound::GetEngine(), sprite, animation, point.x, point.y, point.z);
    }
};

// The slots hold plain pointers to these objects. Static lifetime keeps the addresses valid while
// the game runs, and the clear functions compare against them to recognise their own entries.
WorldSoundAdapter g_worldSound;
WeatherSoundAdapter g_weatherSound;
ScriptSoundAdapter g_scriptSound;
BuildingSoundAdapter g_buildingSound;
VehicleSoundsAdapter g_vehicleSounds;
GuestSoundsAdapter g_guestSounds;
SpriteSoundsAdapter g_spriteSounds;

}  // namespace

// Overwrites what the slots held without saving it; clearing later leaves null, not the earlier
// entry.
void RegisterSimulationSounds() {
    world::SetWorldSound(&g_worldSound);
    weather::SetWeatherSound(&g_weatherSound);
    object::SetScriptSoundServices(&g_scriptSound);
}

void ClearSimulationSounds() {
    // An implementation that was registered after this one stays in place. A second clear finds
    // null in the slot and changes nothing.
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

// Kept apart from RegisterSimulationSounds because the loop-sound manager, not the sample layer,
// decides how long these four slots are filled.
void RegisterLoopSoundServices() {
    building::SetBuildingSound(&g_buildingSound);
    building::SetVehicleSounds(&g_vehicleSounds);
    guest::SetGuestSounds(&g_guestSounds);
    render::SetSpriteSounds(&g_spriteSounds);
}

void ClearLoopSoundServices() {
    // Every slot is tested by itself, so one that was taken over does not keep the other three
    // from being emptied.
    if (building::GetBuildingSound() == &g_buildingSound) {
        building::SetBuildingSound(nullptr);
    }
    if (building::GetVehicleSounds() == &g_vehicleSounds) {
        building::SetVehicleSounds(nullptr);
    }
    if (guest::GetGuestSounds() == &g_guestSounds) {
        guest::SetGuestSounds(nullptr);
    }
    if (render::GetSpriteSounds() == &g_spriteSounds) {
        render::SetSpriteSounds(nullptr);
    }
}

}  // namespace tdm::audio
