// The music commands and probes: scripts play, pause, resume, seek, mute and
// close the sound system's music stream, run the harness's own two test
// playlists (apart from the GUI's music player), switch them between day and
// night, and read the stream's state as probes and as one report line.
//
// The harness playlist holds the day list (day1.mp3, day2.mp3) or the night
// list (day1.mp3 of the day set, night1.mp3 of the night set) of the pack's
// built-in music folder; the night player is the harness's record of the
// music player's day/night rule with its own switches: `manual` keeps the
// current track on a change, `autoSwitch` lets a change move playing music
// to a track of the other set, `lastIndex` is where the other set was left.
// Both live for the process; a playlist command replaces the tracks.
//
// Every "music-" command without a sound system in the game context logs
// "autotest: FAILED music: Sound not constructed" and counts as handled;
// "music-actions <word>" (MusicActionsCheck) needs none. Main thread only;
// the stream is fed on SDL's audio thread, so its position and energy move
// between two reads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::audio {
class Playlist;
}

namespace tdm::test {

// The harness's night test player.
struct HarnessNightPlayer {
    audio::Playlist* playlist = nullptr;
    std::int32_t manual = 0;
    std::int32_t autoSwitch = 0;
    std::int32_t lastIndex = -1;
    std::int32_t night = 0;

    // The music player's switch at dusk and dawn (MusicPlayer::SetNight):
    // unless manual, a repeat-marked current track or an empty list keeps
    // things as they are, the filter follows (1 night, 0 day); then, with
    // auto switching, playing music that has tracks of both sets stops and
    // the next track of the new set plays from where that set was left.
    void SetNight(bool on);
};

// The playlist the music commands run; null before the first playlist command.
[[nodiscard]] audio::Playlist* HarnessPlaylist();
[[nodiscard]] HarnessNightPlayer& HarnessMusicPlayer();

// True when the name (longer than five characters, starting "music-") and
// its argument count are this family's and the command ran.
bool MusicCommand(std::string_view name, const std::vector<std::string>& args);

// Logs "autotest: music open=... index=..." (the "music-report" line).
void MusicReport();

// "music-index", "music-panel-open", "music-active", "music-paused",
// "music-seconds", "music-energy", "music-eof"; false for any other name.
bool ReadMusicProbe(std::string_view name, double& out);

}  // namespace tdm::test
