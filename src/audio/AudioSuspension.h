// The notices with which the game core marks a frame it expects to be long
// (a switch into or out of the game, a saved game being loaded). They only
// count and log; the audio streams go on as they are. Main thread only.
#pragma once

#include <cstdint>

namespace tdm::audio {

// Counts one suspension and logs "audio output: suspended for a long frame",
// unless one is already marked.
void NoteAudioSuspended();
// Ends the mark and logs "audio output: resumed"; nothing when none is marked.
void NoteAudioResumed();
// The suspension counter, read by the test harness (the probe "audio-suspends").
std::int32_t* GetAudioSuspendCounter();
// Whether a suspension is marked now (the probe "audio-suspended").
bool IsAudioSuspended();

}  // namespace tdm::audio
