/*
 * A flag and a counter work together: the flag makes a repeated notice do nothing, so suspend,
 * suspend, resume, suspend counts 2, and nothing here lowers the counter again.
 */
#include "audio/AudioSuspension.h"

#include "foundation/Log.h"

namespace tdm::audio {

namespace {

std::int32_t g_suspendCount = 0;
bool g_suspended = false;

}  // namespace

void NoteAudioSuspended() {
    if (g_suspended) {
        return;
    }
    ++g_suspendCount;
    g_suspended = true;
    foundation::LogPrint("audio output: suspended for a long frame");
}

void NoteAudioResumed() {
    if (!g_suspended) {
        return;
    }
    g_suspended = false;
    foundation::LogPrint("audio output: resumed");
}

std::int32_t* GetAudioSuspendCounter() { return &g_suspendCount; }

bool IsAudioSuspended() { return g_suspended; }

}  // namespace tdm::audio
