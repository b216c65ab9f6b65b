// The live front end's calls of the sample layer and the music: each goes to the game
// core's sound system and is skipped (or answers no channel) without one. The
// play-list calls go to the GUI manager's music player and are skipped
// without one.
#include "audio/AudioSuspension.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundSystem.h"
#include "context/GameContext.h"
#include "game/Game.h"
#include "game/LiveFrontEnd.h"

namespace tdm::game {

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
