// The music panel checks: the in-game panel "MP3Panel" and the GUI's music
// player held against fixed fixture playlists.
//
// MusicPanelDrive (the driver of "ui.music-panel-drive", run by
// "call-drive ui.music-panel-drive N") rebuilds the panel for N
// combinations of playlist length, current track, repeat mark, day/night
// icons and selection, and checks the rows, cells, selection, scrolling
// and the settings' play list. MusicActionsCheck ("music-actions record"
// or "music-actions compare") runs a fixed catalogue of panel actions and
// turns the player's state after each into one line; a record run keeps
// the lines for the process, a compare run checks the new ones against
// them. The shuffle lines follow the game's random numbers, so a record
// and a compare agree only from the same random state.
//
// Both open the panel when it is closed (and close it again at the end),
// put the player's playlist aside for a stand-in whose music goes nowhere,
// and give back the playlist, the player's switches, the list box's
// selection, cursor and scroll position as they found them. They need a
// world and the GUI's player with its "PlayList" box, else they log one
// FAILED line and change nothing. Main thread only, between two frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tdm::test {

// Logs "autotest: PASS|FAILED music-panel cases=... cells=... scroll-cases=... failures=...".
void MusicPanelDrive(std::int32_t count);

// Logs "autotest: PASS|FAILED music-actions record|compare cases=... failures=...".
void MusicActionsCheck(bool compare);

// The lines of the last record run; empty until one ran.
[[nodiscard]] const std::vector<std::string>& RecordedMusicLines();

// Sets MusicPanelDrive as the driver of "ui.music-panel-drive".
bool InstallMusicPanelDrive();

}  // namespace tdm::test
