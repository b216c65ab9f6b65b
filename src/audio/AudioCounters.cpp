/*
 * Gives the counters that the header declares extern their one definition, each built from its
 * label during static initialisation. The labels are compile-time constants and so are ready by
 * then, but static initialisers in other source files should not rely on these counters being
 * built already.
 */
#include "audio/AudioCounters.h"

namespace tdm::audio::counters {

foundation::Counter musicPlayer(kCounterMusicPlayer);
foundation::Counter musicPlayerActions(kCounterMusicPlayerActions);
foundation::Counter musicPanelRebuild(kCounterMusicPanelRebuild);
foundation::Counter musicPanelDrive(kCounterMusicPanelDrive);
foundation::Counter playlistState(kCounterPlaylistState);
foundation::Counter playlistPlayback(kCounterPlaylistPlayback);
foundation::Counter playlistId3(kCounterPlaylistId3);
foundation::Counter playlistScan(kCounterPlaylistScan);
foundation::Counter playlistSync(kCounterPlaylistSync);
foundation::Counter mp3Scan(kCounterMp3Scan);
foundation::Counter loopSounds(kCounterLoopSounds);
foundation::Counter scriptedSoundLoad(kCounterScriptedSoundLoad);
foundation::Counter scriptedSoundRuntime(kCounterScriptedSoundRuntime);
foundation::Counter scriptedSoundChecks(kCounterScriptedSoundChecks);

}  // namespace tdm::audio::counters
