// Labels of the instrumentation counters of the music player, its panel, the
// playlist, the MP3 scan, the loop sounds and the scripted sounds, and the counters themselves (one object per
// label, shared by every operation that bumps it).
#pragma once

#include "foundation/Counter.h"

namespace tdm::audio {

inline constexpr char kCounterMusicPlayer[] = "ui.music-player";
inline constexpr char kCounterMusicPlayerActions[] = "ui.music-player-actions";
inline constexpr char kCounterMusicPanelRebuild[] = "ui.music-panel-rebuild";
// The harness's music panel check drives it ("call-drive ui.music-panel-drive N").
inline constexpr char kCounterMusicPanelDrive[] = "ui.music-panel-drive";
inline constexpr char kCounterPlaylistState[] = "ui.playlist-state";
inline constexpr char kCounterPlaylistPlayback[] = "ui.playlist-playback";
inline constexpr char kCounterPlaylistId3[] = "ui.playlist-id3";
inline constexpr char kCounterPlaylistScan[] = "ui.playlist-scan";
inline constexpr char kCounterPlaylistSync[] = "ui.playlist-sync";
inline constexpr char kCounterMp3Scan[] = "ui.mp3-scan";
inline constexpr char kCounterLoopSounds[] = "ui.loop-sounds";
inline constexpr char kCounterScriptedSoundLoad[] = "ui.scripted-sound-load";
inline constexpr char kCounterScriptedSoundRuntime[] = "ui.scripted-sound-runtime";
inline constexpr char kCounterScriptedSoundChecks[] = "ui.scripted-sound-checks";

namespace counters {
extern foundation::Counter musicPlayer;
extern foundation::Counter musicPlayerActions;
extern foundation::Counter musicPanelRebuild;
extern foundation::Counter musicPanelDrive;
extern foundation::Counter playlistState;
extern foundation::Counter playlistPlayback;
extern foundation::Counter playlistId3;
extern foundation::Counter playlistScan;
extern foundation::Counter playlistSync;
extern foundation::Counter mp3Scan;
extern foundation::Counter loopSounds;
extern foundation::Counter scriptedSoundLoad;
extern foundation::Counter scriptedSoundRuntime;
extern foundation::Counter scriptedSoundChecks;
}  // namespace counters

}  // namespace tdm::audio
