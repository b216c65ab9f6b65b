// The live front end's calls of the sample layer and the music: each goes to the game
// core's sound system and is skipped (or answers no channel) without one. The
// positional one-shots go to the loop-sound manager's queue, the crowd values
// come from the running world's sound script. The play-list calls go to the
// GUI manager's music player and are skipped without one.
#include "audio/AudioSuspension.h"
#include "audio/LoopSounds.h"
#include "audio/MusicPlayer.h"
#include "audio/ScriptedSound.h"
#include "audio/SoundSystem.h"
#include "content/tuning/SoundScript.h"
#include "context/GameContext.h"
#include "game/Game.h"
#include "game/LiveFrontEnd.h"

namespace tdm::game {

namespace {

// The sound system's 3D range: every positional sound is heard up to 750
// units from the listener.
constexpr float kDefaultListenerRange = 750.0f;

}  // namespace

std::int32_t LiveFrontEnd::PlayLoop(const char* sample) {
    return game_.sound ? game_.sound->PlaySample(sample, audio::kPlayLoop, 0.0f) : -1;
}

void LiveFrontEnd::SetVolume(std::int32_t channel, float volume) {
    if (game_.sound) {
        game_.sound->SetChannelVolume(channel, volume);
    }
}

void LiveFrontEnd::StopAllSounds() {
    if (game_.sound) {
        game_.sound->StopAll();
    }
}

void LiveFrontEnd::UpdateSound(float delta) {
    if (game_.sound) {
        game_.sound->Update(delta);
    }
}

void LiveFrontEnd::PlayMusicPath(const std::string& path) {
    if (game_.sound) {
        game_.sound->PlayMusic(path.c_str());
    }
}

void LiveFrontEnd::StopMusic() {
    if (game_.sound) {
        game_.sound->StopMusic();
    }
}

void LiveFrontEnd::SuspendAudio() {
    if (game_.sound) {
        game_.sound->PauseMusic();
        game_.sound->MuteAll();
    }
}

void LiveFrontEnd::ResumeAudio() {
    if (game_.sound) {
        game_.sound->ResumeMusic();
        game_.sound->UnmuteAll();
    }
}

void LiveFrontEnd::NoteAudioSuspended() { audio::NoteAudioSuspended(); }

void LiveFrontEnd::NoteAudioResumed() { audio::NoteAudioResumed(); }

void LiveFrontEnd::FadeChannelTo(std::int32_t channel, float volume, float seconds) {
    if (game_.sound) {
        game_.sound->FadeChannelTo(channel, volume, seconds);
    }
}

// The in-game state's one-shots go to the loop-sound manager's queue, which
// starts them at its next update; its flags are the queue's limit, its owner
// the queue's group.
void LiveFrontEnd::QueuePositional(const char* sample, SoundPoint at, float volume, std::int32_t flags,
                                   std::int32_t owner) {
    if (game_.loopSounds) {
        game_.loopSounds->QueuePositional(sample, at.x, at.y, at.z, volume, flags, owner);
    }
}

SoundPoint LiveFrontEnd::ListenerPosition() {
    if (!game_.sound) {
        return {};
    }
    const audio::SoundPosition& listener = game_.sound->Listener();
    return {listener.x, listener.y, listener.z};
}

float LiveFrontEnd::ListenerRange() { return kDefaultListenerRange; }

// The running world's sound script; the defaults without one.
CrowdSettings LiveFrontEnd::Crowd() {
    CrowdSettings crowd;
    if (const content::SoundScript* script = audio::ScriptedSound::GetEngine()) {
        crowd.max_volume = script->crowd_max_volume;
        crowd.max_number = script->crowd_max_number;
        crowd.fade_time = script->crowd_fade_time;
    }
    return crowd;
}

std::optional<std::int32_t> LiveFrontEnd::PlayListMode() {
    if (const audio::MusicPlayer* player = GetMusicPlayer()) {
        return player->AllTracks();
    }
    return std::nullopt;
}

void LiveFrontEnd::MusicAction(std::int32_t code) {
    if (audio::MusicPlayer* player = GetMusicPlayer()) {
        player->DoAction(code);
    }
}

bool LiveFrontEnd::MusicNight() {
    const audio::MusicPlayer* player = GetMusicPlayer();
    return player != nullptr && player->Night();
}

void LiveFrontEnd::SetMusicNight(bool night) {
    if (audio::MusicPlayer* player = GetMusicPlayer()) {
        player->SetNight(night);
    }
}

void LiveFrontEnd::SetPlayAll(bool play_all) {
    if (audio::MusicPlayer* player = GetMusicPlayer()) {
        player->SetAllTracks(play_all);
    }
}

void LiveFrontEnd::SetPlaylistSet(std::int32_t set) {
    if (audio::MusicPlayer* player = GetMusicPlayer()) {
        player->GetPlaylist().SetFilter(set);
    }
}

void LiveFrontEnd::StartPlaylist() {
    if (audio::MusicPlayer* player = GetMusicPlayer()) {
        player->GetPlaylist().Start();
    }
}

void LiveFrontEnd::StopPlaylist() {
    if (audio::MusicPlayer* player = GetMusicPlayer()) {
        player->GetPlaylist().Stop();
    }
}

}  // namespace tdm::game
