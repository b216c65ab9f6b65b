/*
 * Locks the stream in the constructor and unlocks it in the destructor.
 */
#include "audio/StreamLock.h"

#include <SDL3/SDL.h>

namespace tdm::audio {

StreamLock::StreamLock(SDL_AudioStream* stream) : stream_(stream) { SDL_LockAudioStream(stream_); }

StreamLock::~StreamLock() { SDL_UnlockAudioStream(stream_); }

}  // namespace tdm::audio
