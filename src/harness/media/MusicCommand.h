// The music commands and probes: scripts play, pause, resume, seek, mute and
// close the sound system's music stream, run the harness's own two test
// playlists (apart from the GUI's music player), switch them between day and
// night, and read the stream's state as probes and as one report line.
//
// The harness playlist holds the day list (day1.mp3, day2.mp3) or the night
// list (day1.mp3 of the day set, night1.mp3 of the night set) of the pack's
// built-in music folder. It is the playlist of the harness's own music
// player (a second audio::MusicPlayer, without a panel, that never takes the
// world's music slot), so "music-night" runs the game's day/night switch on
// it: the player's all-tracks mode is the "manual" word (the current track
// stays), and its other set index is where the other set was left. The
// game's switch always moves playing music to the other set, so the word
// for automatic switching is read and has nothing to turn off. Both live
// for the process; a playlist command replaces the tracks.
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
class MusicPlayer;
class Playlist;
}

namespace tdm::test {

// The playlist the music commands run; null before the first playlist command.
[[nodiscard]] audio::Playlist* HarnessPlaylist();
// The harness's music player (made on first use), whose playlist the
// playlist commands replace.
[[nodiscard]] audio::MusicPlayer& HarnessMusicPlayer();

// True when the name (longer than five characters, starting "music-") and
// its argument count are this family's and the command ran.
bool MusicCommand(std::string_view name, const std::vector<std::string>& args);

// Logs "autotest: music open=... index=..." (the "music-report" line).
void MusicReport();

// "music-index", "music-panel-open", "music-active", "music-paused",
// "music-seconds", "music-energy", "music-eof"; false for any other name.
bool ReadMusicProbe(std::string_view name, double& out);

}  // namespace tdm::test
